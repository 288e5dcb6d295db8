#include "builtins/Dispatch.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>

#include "builtins/ArrayMethods.h"
#include "builtins/DateClass.h"
#include "builtins/MathClass.h"
#include "builtins/StringClass.h"
#include "core/ArrayObject.h"
#include "core/Engine.h"
#include "core/FixedText.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/Parser.h"
#include "front/Script.h"
#include "front/SyntaxNode.h"
#include "host/HostCatalogue.h"
#include "host/HostClasses.h"
#include "host/HostObject.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"
#include "platform/Ascii.h"
#include "platform/Runtime.h"

namespace {

constexpr int32_t LAST_METHOD_CODE = METHOD_CODE_BASE + METHOD_COUNT - 1;
constexpr int32_t LAST_CONSTRUCTOR_CODE = CONSTRUCTOR_CODE_BASE + JS_TYPE_COUNT - 1;


// What new with a built-in constructor does to the instance, by constructor code.
// Codes without a row leave the instance without inner value.
struct InstanceRow {
    int32_t code;
    void (*initialise)(ObjectValue *instance, ObjectValue *arguments);
};

void initFunctionInstance(ObjectValue *instance, ObjectValue *arguments);

constexpr InstanceRow instanceRows[] = {
    {CONSTRUCTOR_STRING,   initStringInstance},
    {CONSTRUCTOR_DATE,     initDateInstance},
    {CONSTRUCTOR_FUNCTION, initFunctionInstance},
};

// A new string of the first length bytes of a buffer made for it; the buffer is freed.
Value *stringFromBuffer(char *buffer, size_t length) {
    buffer[length] = '\0';
    StringValue *made = newString(buffer);
    freeArray(buffer);
    return made;
}

// The window a document belongs to, or the document itself when it has none.
int32_t windowHandleOfDocument(Value *document) {
    Value *window = windowOfDocument(document);
    return window != nullptr ? hostHandleOf(window) : hostHandleOf(document);
}

// The methods whose names other tables predefine, each code with its handler: the
// host types' catalogues (host/HostCatalogue.cpp) name the window's methods and the
// global functions, and the methods of documents, forms, elements, location, history
// and the navigator. taint and untaint have no handler and yield no value, as the
// codes that nothing names do.
constexpr BuiltinRow hostMemberRows[] = {
    {JS_METHOD_ALERT,          callWindowMethod},
    {JS_METHOD_BLUR,           callWindowMethod},
    {JS_METHOD_CLEAR_TIMEOUT,  callWindowMethod},
    {JS_METHOD_CLOSE,          callWindowMethod},
    {JS_METHOD_CONFIRM,        callWindowMethod},
    {JS_METHOD_FOCUS,          callWindowMethod},
    {JS_METHOD_OPEN,           callWindowMethod},
    {JS_METHOD_PROMPT,         callWindowMethod},
    {JS_METHOD_SCROLL,         callWindowMethod},
    {JS_METHOD_SET_TIMEOUT,    callWindowMethod},
    {METHOD_PARSE_INT,         callParseInt},
    {METHOD_PARSE_FLOAT,       callParseFloat},
    {JS_METHOD_DOCUMENT_CLEAR, callDocumentMethod},
    {JS_METHOD_DOCUMENT_CLOSE, callDocumentMethod},
    {JS_METHOD_DOCUMENT_OPEN,  callDocumentMethod},
    {JS_METHOD_WRITE,          callDocumentMethod},
    {JS_METHOD_WRITELN,        callDocumentMethod},
    {JS_METHOD_RESET,          callElementMethod},
    {JS_METHOD_SUBMIT,         callElementMethod},
    {JS_METHOD_ELEMENT_BLUR,   callElementMethod},
    {JS_METHOD_ELEMENT_FOCUS,  callElementMethod},
    {JS_METHOD_ELEMENT_SELECT, callElementMethod},
    {1093,                     callElementMethod},  // no script name reaches it
    {JS_METHOD_RELOAD,         callElementMethod},
    {JS_METHOD_REPLACE,        callElementMethod},
    {JS_METHOD_BACK,           callElementMethod},
    {JS_METHOD_FORWARD,        callElementMethod},
    {JS_METHOD_GO,             callElementMethod},
    {METHOD_JAVA_ENABLED,      callAnswerFalse},
    {METHOD_TAINT_ENABLED,     callAnswerFalse},
    {METHOD_ESCAPE,            callEscape},
    {METHOD_UNESCAPE,          callUnescape},
    {METHOD_IS_NAN,            callIsNaN},
};


// The code that one of core's member rows gives a name; 0, which the join refuses, for
// a name none of them has.
template <size_t N>
constexpr int32_t codeNamed(const PredefinedMethodRow (&rows)[N], const char *name) {
    for (const PredefinedMethodRow &row : rows)
        if (sameFixedText(row.name, name)) return row.methodCode;
    return 0;
}

// core/ names every object's members and every array's, and cannot see the handlers
// here: each handler is given the code of its name there.
constexpr BuiltinRow coreMemberRows[] = {
    {codeNamed(objectMethodRows, "assign"),   callAssign},
    {codeNamed(objectMethodRows, "eval"),     callEval},
    {codeNamed(objectMethodRows, "toString"), callToString},
    {codeNamed(objectMethodRows, "valueOf"),  callValueOf},
    {codeNamed(arrayMethodRows, "join"),      arrayJoin},
    {codeNamed(arrayMethodRows, "reverse"),   arrayReverse},
    {codeNamed(arrayMethodRows, "sort"),      arraySort},
};

// Every member core names runs something.
template <size_t N>
constexpr bool eachHasHandler(const PredefinedMethodRow (&rows)[N]) {
    for (const PredefinedMethodRow &member : rows) {
        bool found = false;
        for (const BuiltinRow &row : coreMemberRows) found = found || row.code == member.methodCode;
        if (!found) return false;
    }
    return true;
}
static_assert(eachHasHandler(objectMethodRows) && eachHasHandler(arrayMethodRows),
              "a member that core names has no handler here");

// The dispatcher's table, one row per code in code order, joined from the rows above
// and the class modules' member rows. A code no row has keeps a null handler.
struct DispatchTable {
    std::array<BuiltinRow, METHOD_COUNT> rows;
    bool eachCodeOnce;  // every code of the parts lies in the table and comes once
};

// Placed codes are marked apart from the handlers: with the sanitizers, whether a
// function's address is null is no constant the compiler will fold.
template <class... Parts>
constexpr DispatchTable joinMethodRows(const Parts &...parts) {
    DispatchTable table{};
    table.eachCodeOnce = true;
    bool placed[METHOD_COUNT] = {};
    for (size_t i = 0; i < table.rows.size(); ++i) table.rows[i] = {METHOD_CODE_BASE + int32_t(i), nullptr};
    auto place = [&](const auto &part) {
        for (const auto &row : part) {
            size_t position = size_t(row.code - METHOD_CODE_BASE);
            if (position >= table.rows.size() || placed[position]) {
                table.eachCodeOnce = false;
                continue;
            }
            placed[position] = true;
            table.rows[position].handler = row.handler;
        }
    };
    (place(parts), ...);
    return table;
}

constexpr DispatchTable dispatchTable =
    joinMethodRows(hostMemberRows, coreMemberRows, stringMemberRows, mathMemberRows, dateMemberRows);
static_assert(dispatchTable.eachCodeOnce, "a method code is out of range or comes twice");

// The codes of the String methods, the only handlers that ask whether their this is an
// unwrapped string: every other call (each Math call among them) skips the question.
constexpr std::array<bool, METHOD_COUNT> stringMethodCodes() {
    std::array<bool, METHOD_COUNT> marked{};
    for (const StringMemberRow &row : stringMemberRows) marked[size_t(row.code - METHOD_CODE_BASE)] = true;
    return marked;
}
constexpr std::array<bool, METHOD_COUNT> isStringMethod = stringMethodCodes();

// Whether a built-in's this is a string standing for its String wrapper. A call gives
// a built-in a string as this only for a String method of a string, run without the
// wrapper (interp/Expressions.cpp), whether the body runs in the call's frame or in
// one of its own above it; a host's this for a context of its own, whose bottom frame
// is the body, stands for nothing else.
bool runsOnUnwrappedString(EvalFrame &frame) {
    if (frame.thisObject == nullptr || !frame.thisObject->isString()) return false;
    EvalFrame *caller = frame.node != nullptr && frame.node->kind == KIND_CALL ? &frame : frameBelow(frame);
    return caller != nullptr && caller->node != nullptr && caller->node->kind == KIND_CALL;
}

}  // namespace

const BuiltinRow *builtinRow(int32_t code) {
    if (code < METHOD_CODE_BASE || code > LAST_METHOD_CODE) return nullptr;
    return &dispatchTable.rows[code - METHOD_CODE_BASE];
}

Value *callBuiltin(EvalContext &context, EvalFrame &frame, Script **scriptOut) {
    if (frame.function == nullptr) return nullptr;
    int32_t code = frame.function->methodCode;
    const BuiltinRow *row = builtinRow(code);
    if (row == nullptr || row->handler == nullptr) return nullptr;
    BuiltinCall call{&context, frame.thisObject, asObject(frame.arguments), code, scriptOut};
    call.receiverUnwrapped = isStringMethod[size_t(code - METHOD_CODE_BASE)] && runsOnUnwrappedString(frame);
    return row->handler(call);
}

// The global functions.

Value *callParseInt(BuiltinCall &call) {
    Value *argument = presentArgument(call, 1);
    if (argument == nullptr) return nullptr;
    int32_t radix = 0;
    if (Value *radixArgument = givenArgument(call, 2))
        if (const char *radixText = radixArgument->toText()) radix = parseSigned32(radixText);
    // Taken after the radix: a number's text lives in the buffer the radix's text
    // would overwrite.
    const char *text = argument->toText();
    if (text == nullptr) return newNumber(0.0);
    bool negative = text[0] == '-';
    if (negative) ++text;
    if (radix <= 0) {
        // Deliberate: only a lower-case "0x" chooses hexadecimal here.
        if (text[0] == '0' && text[1] == 'x')
            radix = 16;
        else if (text[0] == '0')
            radix = 8;
        else
            radix = 10;
    }
    if (radix == 1 || radix > 36) return newNaN();
    // Deliberate: a text without digits gives 0, not NaN.
    double number = double(parseUnsigned32(text, nullptr, radix));
    return newNumber(negative ? -number : number);
}

Value *callParseFloat(BuiltinCall &call) {
    Value *argument = presentArgument(call, 1);
    if (argument == nullptr) return nullptr;
    const char *text = argument->toText();
    // Never NaN: a text that starts with no number gives 0.
    return newNumber(text != nullptr ? decimalToNumber(text) : 0.0);
}

Value *callAssign(BuiltinCall &call) {
    Value *receiver = call.receiver;
    Value *target = givenArgument(call, 1);
    if (receiver == nullptr || !receiver->isTyped() || receiver->typeNumber() != JS_TYPE_LOCATION ||
        target == nullptr || engine.host.setValue == nullptr)
        return nullptr;
    const char *answer = engine.host.setValue(hostHandleOf(receiver), JS_NAME_LOCATION, JS_TYPE_WINDOW,
                                              target->toText(), nullptr, KIND_ASSIGN);
    return newString(answer != nullptr ? answer : "");
}

Value *callEval(BuiltinCall &call) {
    Value *argument = givenArgument(call, 1);
    if (argument == nullptr || call.scriptOut == nullptr) return nullptr;
    if (argument->isFunction()) {
        int32_t code = static_cast<FunctionObject *>(argument)->methodCode;
        bool builtIn = (code >= METHOD_CODE_BASE && code <= LAST_METHOD_CODE) ||
                       (code >= CONSTRUCTOR_CODE_BASE && code <= LAST_CONSTRUCTOR_CODE);
        if (builtIn) return sharedString(SHARED_FUNCTION_NAME);
    }
    const char *text = argument->toText();
    if (text == nullptr) return nullptr;
    // Parsed as the body of a handler, so a return is allowed anywhere in it.
    Script *script = newScript(true, 0);
    if (script == nullptr) return nullptr;
    const char *cursor = text;
    if (parseText(script, cursor, text + strlen(text), false) != STATUS_COMPLETE) {
        releaseScript(script);  // count 0: the tree and the Script go; the parser reported
        return nullptr;
    }
    ++script->count;  // the interpreter's frame takes this count
    *call.scriptOut = script;
    return nullptr;
}

Value *callToString(BuiltinCall &call) {
    const char *text = call.receiver != nullptr ? call.receiver->toText() : nullptr;
    return text != nullptr ? newString(text) : nullptr;
}

Value *callValueOf(BuiltinCall &) { return nullptr; }

Value *callAnswerFalse(BuiltinCall &) { return sharedBoolean(false); }

Value *callEscape(BuiltinCall &call) {
    Value *argument = presentArgument(call, 1);
    const char *text = argument != nullptr ? argument->toText() : nullptr;
    if (text == nullptr) return nullptr;
    size_t length = 0;
    for (const char *c = text; *c != '\0'; ++c) length += isAsciiAlphanumeric(static_cast<unsigned char>(*c)) ? 1 : 3;
    char *buffer = allocateArray<char>(length + 1);
    if (buffer == nullptr) return nullptr;
    static const char hexDigits[] = "0123456789ABCDEF";
    size_t out = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        if (isAsciiAlphanumeric(*c)) {
            buffer[out++] = char(byte);
            continue;
        }
        buffer[out++] = '%';
        buffer[out++] = hexDigits[byte >> 4];
        buffer[out++] = hexDigits[byte & 15];
    }
    return stringFromBuffer(buffer, out);
}

Value *callUnescape(BuiltinCall &call) {
    Value *argument = presentArgument(call, 1);
    const char *text = argument != nullptr ? argument->toText() : nullptr;
    if (text == nullptr) return nullptr;
    char *buffer = allocateArray<char>(strlen(text) + 1);
    if (buffer == nullptr) return nullptr;
    size_t out = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c == '%') {
            uint32_t high = digitValue(c[1]);
            uint32_t low = high < 16 ? digitValue(c[2]) : 16;
            // Deliberate: %00 is copied as it stands; no text holds a NUL.
            if (low < 16 && high * 16 + low != 0) {
                buffer[out++] = char(high * 16 + low);
                c += 2;
                continue;
            }
        }
        buffer[out++] = *c;
    }
    return stringFromBuffer(buffer, out);
}

Value *callIsNaN(BuiltinCall &call) {
    Value *argument = givenArgument(call, 1);
    // Only a number marked NaN is: strings, "abc" among them, are not.
    return sharedBoolean(argument != nullptr && argument->isNotANumber());
}

// The host's methods.

Value *callWindowMethod(BuiltinCall &call) {
    Value *receiver = call.receiver;
    Value *target = receiver != nullptr && receiver->isHost() && receiver->typeNumber() == JS_TYPE_WINDOW
                        ? receiver
                        : (call.context != nullptr ? call.context->globalObject : nullptr);
    if (target == nullptr || engine.host.callMethod == nullptr) return nullptr;
    int32_t code = call.methodCode;
    int32_t handle = hostHandleOf(target);
    intptr_t inOutWord = code;
    int32_t outWord = 0;
    bool modal = code == JS_METHOD_ALERT || code == JS_METHOD_CONFIRM || code == JS_METHOD_PROMPT;
    if (modal) engine.modalCallActive = true;
    Value *answer = engine.host.callMethod(handle, handle, code, call.arguments, &inOutWord, &outWord);
    if (modal) engine.modalCallActive = false;

    if (code == JS_METHOD_CONFIRM) return sharedBoolean(answer != nullptr);
    if (code == JS_METHOD_SET_TIMEOUT) return newNumber(double(outWord));
    // The host puts a pointer to the entered text in place of the code, or 0. A word
    // still holding the code was not written, and is no text.
    if (code == JS_METHOD_PROMPT && inOutWord != 0 && inOutWord != code)
        return newString(reinterpret_cast<const char *>(inOutWord));
    return answer;
}

Value *callDocumentMethod(BuiltinCall &call) {
    Value *document = call.receiver;
    if (document == nullptr || !document->isHost() || document->typeNumber() != JS_TYPE_DOCUMENT ||
        engine.host.callMethod == nullptr)
        return nullptr;
    intptr_t inOutWord = call.methodCode;
    int32_t scratchWord = 0;
    return engine.host.callMethod(hostHandleOf(document), windowHandleOfDocument(document), call.methodCode,
                                  call.arguments, &inOutWord, &scratchWord);
}

Value *callElementMethod(BuiltinCall &call) {
    Value *element = call.receiver;
    if (element == nullptr || !element->isHost() || engine.host.callMethod == nullptr) return nullptr;
    // history.go navigates the window the script runs in.
    int32_t secondHandle = 0;
    if (call.methodCode == JS_METHOD_GO && call.context != nullptr) secondHandle = hostHandleOf(call.context->globalObject);
    intptr_t inOutWord = call.methodCode;
    return engine.host.callMethod(hostHandleOf(element), secondHandle, call.methodCode, call.arguments, &inOutWord,
                                  &secondHandle);
}

// new with a built-in constructor.

namespace {

// new Function(p1, ..., pn, body): the last argument is the body text, the ones
// before it name the parameters in order. The compiled function is the instance's
// inner value, so the instance is called and printed as that function.
void initFunctionInstance(ObjectValue *instance, ObjectValue *arguments) {
    int32_t given = arguments != nullptr ? int32_t(arguments->properties.count()) : 0;
    Value *bodyArgument = given > 0 ? arguments->argumentAt(given) : nullptr;
    const char *bodyText = bodyArgument != nullptr ? bodyArgument->toText() : nullptr;
    // Compiled before any parameter text is taken: a number's text lives in one
    // shared buffer.
    ConstructedFunction *function = compileFunction(bodyText != nullptr ? bodyText : "", nullptr);
    if (function == nullptr) return;
    instance->setInner(function);
    // The slots before the last, walked once rather than found by position each.
    ListLink *link = arguments != nullptr ? arguments->properties.first() : nullptr;
    for (int32_t n = 1; n < given && link != nullptr; ++n, link = nextOf(link))
        if (Value *parameter = static_cast<PropertySlot *>(link)->value) addParameter(function, parameter->toText());
}

}  // namespace

void fillFromConstructor(ObjectValue *instance, int32_t code, ObjectValue *arguments) {
    for (const InstanceRow &row : instanceRows)
        if (row.code == code) {
            row.initialise(instance, arguments);
            return;
        }
}
