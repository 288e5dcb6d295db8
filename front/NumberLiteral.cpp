#include "front/NumberLiteral.h"

#include "core/StringValue.h"
#include "front/KindCodes.h"
#include "platform/Runtime.h"

double numberFromLiteral(int32_t kind, const char *text) {
    if (text == nullptr) return 0.0;
    switch (kind) {
    case KIND_NUMBER:
    case KIND_FLOAT_NUMBER: return decimalToNumber(text);
    // Base 0 reads the leading 0 or 0x itself; beyond 32 bits the value saturates.
    case KIND_OCTAL_NUMBER:
    case KIND_HEX_NUMBER: return double(parseUnsigned32(text, nullptr, 0));
    default: return 0.0;
    }
}
