// builtins/StringClass.h: the String class: the class object that answers the String
// method names, the body of new String(...), the text operations the methods share,
// and the method handlers themselves, one row each.
// Positions are byte offsets into a string's first chunk; nothing reads past it. The
// methods that need the receiver's string value (charAt, indexOf, lastIndexOf,
// substring) yield no value without one; the others work on any receiver's text. A
// string the call runs on in place of its wrapper (BuiltinCall) is its own string
// value.
// Case conversion maps ASCII letters only, whatever locale the process runs in.
#pragma once
#include <cstddef>
#include <cstdint>

#include "builtins/BuiltinCall.h"
#include "builtins/ClassObject.h"

class StringValue;


class StringClass final : public ClassObject {
public:
    Value *getPredefined(int32_t nameIndex) override;
    int32_t typeNumber() override { return JS_TYPE_STRING; }
};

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
// The last occurrence of the pattern at or before limit, or -1: what findText finds
// from 0, then from each match plus 1, for as long as the match is at or before limit.
int32_t findTextBackwards(StringValue *value, const char *pattern, int32_t limit);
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
// The markup wrappers (anchor, big, ... sup): one handler, which takes the tags from
// the row of call.methodCode.
Value *stringHtmlWrapper(BuiltinCall &call);

// A String method: the columns of a MemberRow and, for a markup wrapper, its tags.
// The wrapper's result is opening, then for those that take one the argument and
// ">", then the receiver's text, then closing; the argument is inserted as it comes.
struct StringMemberRow {
    const char *name;
    int16_t nameIndex;
    int16_t code;
    BuiltinMethod handler;
    const char *opening = nullptr;
    bool takesArgument = false;
    const char *closing = nullptr;
};

// The String methods; getPredefined answers the method object of the code.
inline constexpr StringMemberRow stringMemberRows[] = {
    {"anchor",      JS_NAME_ANCHOR,        1026, stringHtmlWrapper, "<A NAME=",     true,  "</A>"},
    {"big",         JS_NAME_BIG,           1027, stringHtmlWrapper, "<BIG>",        false, "</BIG>"},
    {"blink",       JS_NAME_BLINK,         1028, stringHtmlWrapper, "<BLINK>",      false, "</BLINK>"},
    {"bold",        JS_NAME_BOLD,          1029, stringHtmlWrapper, "<B>",          false, "</B>"},
    {"charAt",      JS_NAME_CHAR_AT,       1030, stringCharAt},
    {"fixed",       JS_NAME_FIXED,         1031, stringHtmlWrapper, "<TT>",         false, "</TT>"},
    {"fontcolor",   JS_NAME_FONTCOLOR,     1032, stringHtmlWrapper, "<FONT COLOR=", true,  "</FONT>"},
    {"fontsize",    JS_NAME_FONTSIZE,      1033, stringHtmlWrapper, "<FONT SIZE=",  true,  "</FONT>"},
    {"indexOf",     JS_NAME_INDEX_OF,      1034, stringIndexOf},
    {"italics",     JS_NAME_ITALICS,       1035, stringHtmlWrapper, "<I>",          false, "</I>"},
    {"lastIndexOf", JS_NAME_LAST_INDEX_OF, 1036, stringLastIndexOf},
    {"link",        JS_NAME_LINK,          1037, stringHtmlWrapper, "<A HREF=",     true,  "</A>"},
    {"small",       JS_NAME_SMALL,         1038, stringHtmlWrapper, "<SMALL>",      false, "</SMALL>"},
    {"split",       JS_NAME_SPLIT,         1039, stringSplit},
    {"strike",      JS_NAME_STRIKE,        1040, stringHtmlWrapper, "<STRIKE>",     false, "</STRIKE>"},
    {"sub",         JS_NAME_SUB,           1041, stringHtmlWrapper, "<SUB>",        false, "</SUB>"},
    {"substring",   JS_NAME_SUBSTRING,     1042, stringSubstring},
    {"sup",         JS_NAME_SUP,           1043, stringHtmlWrapper, "<SUP>",        false, "</SUP>"},
    {"toLowerCase", JS_NAME_TO_LOWER_CASE, 1044, stringToLowerCase},
    {"toUpperCase", JS_NAME_TO_UPPER_CASE, 1045, stringToUpperCase},
    {"valueOf",     JS_NAME_VALUE_OF,      1046, stringValueOf},
};
