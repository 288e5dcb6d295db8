// builtins/StringClass.h: the String class: the class object that answers the String
// method names, the body of new String(...), the text operations the methods share,
// and the method handlers themselves (codes 1026 to 1046).
// Positions are byte offsets into a string's first chunk; nothing reads past it. The
// methods that need the receiver's string value (charAt, indexOf, lastIndexOf,
// substring) yield no value without one; the others work on any receiver's text.
// Case conversion maps ASCII letters only, whatever locale the process runs in.
#pragma once
#include <cstddef>
#include <cstdint>

#include "builtins/BuiltinCall.h"
#include "builtins/ClassObject.h"

class StringValue;


// The String method names; getPredefined answers the method object of the code.
inline constexpr PredefinedMethodRow stringMemberRows[] = {
    {"anchor",      82,  1026},
    {"big",         10,  1027},
    {"blink",       62,  1028},
    {"bold",        29,  1029},
    {"charAt",      75,  1030},
    {"fixed",       51,  1031},
    {"fontcolor",   175, 1032},
    {"fontsize",    153, 1033},
    {"indexOf",     137, 1034},
    {"italics",     139, 1035},
    {"lastIndexOf", 188, 1036},
    {"link",        32,  1037},
    {"small",       60,  1038},
    {"split",       59,  1039},
    {"strike",      109, 1040},
    {"sub",         18,  1041},
    {"substring",   176, 1042},
    {"sup",         20,  1043},
    {"toLowerCase", 194, 1044},
    {"toUpperCase", 195, 1045},
    {"valueOf",     115, 1046},
};

class StringClass final : public ClassObject {
public:
    Value *getPredefined(int32_t nameIndex) override;
    int32_t typeNumber() override { return JS_TYPE_STRING; }
};

// The method code getPredefined looks up for a name index, or 0 for a name that is
// not a String method.
int32_t stringMemberCode(int32_t nameIndex);

// new String(...): a string argument 1 becomes the instance's inner value; anything
// else is ignored. Either way the instance gets an own "length" (0 without inner value).
void initStringInstance(ObjectValue *instance, ObjectValue *arguments);

// The sum of the chunk lengths; 0 for a null value.
uint32_t textLength(StringValue *value);
// The character at the position of the first chunk, or NUL outside it.
char charAtIndex(StringValue *value, int32_t position);
// The first occurrence of the pattern at or after start, or -1. Deliberate: a start
// that is not strictly inside the text (negative, 0, at or past the end) searches
// from the beginning.
int32_t findText(StringValue *value, const char *pattern, int32_t start);
// A new string of the characters from start to end, after clamping (start below 0,
// end above the length) and then exchanging the two when start > end; a new empty
// string when they still leave the text. Null when memory is refused.
StringValue *substringOf(StringValue *value, int32_t start, int32_t end);
// Converts every chunk in place, ASCII letters only.
void changeCase(StringValue *value, bool toLower);

Value *stringCharAt(BuiltinCall &call);
Value *stringIndexOf(BuiltinCall &call);
Value *stringLastIndexOf(BuiltinCall &call);
Value *stringSubstring(BuiltinCall &call);
Value *stringSplit(BuiltinCall &call);
Value *stringToLowerCase(BuiltinCall &call);
Value *stringToUpperCase(BuiltinCall &call);
Value *stringValueOf(BuiltinCall &call);
// The thirteen markup wrappers (anchor, big, ... sup): one handler, whose tags come
// from the row of call.methodCode.
Value *stringHtmlWrapper(BuiltinCall &call);
