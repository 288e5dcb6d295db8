// builtins/MethodTable.h: every built-in method code with its name and the handler
// that runs it, in code order. Method objects carry nothing but their code; this one
// table decides what a call of each does. The class modules check their member names
// against it at compile time.
#pragma once
#include <iterator>

#include "builtins/ArrayMethods.h"
#include "builtins/DateClass.h"
#include "builtins/Dispatch.h"
#include "builtins/MathClass.h"
#include "builtins/MethodCodes.h"
#include "builtins/StringClass.h"
#include "core/Engine.h"

// One row per method code, in code order. A row without a handler yields no value:
// the codes without a method, and taint and untaint.
inline constexpr BuiltinRow methodRows[] = {
    {1000, "alert",             callWindowMethod},
    {1001, "blur",              callWindowMethod},
    {1002, "clearTimeout",      callWindowMethod},
    {1003, "close",             callWindowMethod},
    {1004, "confirm",           callWindowMethod},
    {1005, "focus",             callWindowMethod},
    {1006, "open",              callWindowMethod},
    {1007, "prompt",            callWindowMethod},
    {1008, "scroll",            callWindowMethod},
    {1009, "setTimeout",        callWindowMethod},
    {1010, "",                  nullptr},
    {1011, "",                  nullptr},
    {1012, "",                  nullptr},
    {1013, "",                  nullptr},
    {1014, "",                  nullptr},
    {1015, "parseInt",          callParseInt},
    {1016, "parseFloat",        callParseFloat},
    {1017, "clear",             callDocumentMethod},
    {1018, "close",             callDocumentMethod},
    {1019, "open",              callDocumentMethod},
    {1020, "write",             callDocumentMethod},
    {1021, "writeln",           callDocumentMethod},
    {1022, "assign",            callAssign},
    {1023, "eval",              callEval},
    {1024, "toString",          callToString},
    {1025, "valueOf",           callValueOf},
    {1026, "anchor",            stringHtmlWrapper},
    {1027, "big",               stringHtmlWrapper},
    {1028, "blink",             stringHtmlWrapper},
    {1029, "bold",              stringHtmlWrapper},
    {1030, "charAt",            stringCharAt},
    {1031, "fixed",             stringHtmlWrapper},
    {1032, "fontcolor",         stringHtmlWrapper},
    {1033, "fontsize",          stringHtmlWrapper},
    {1034, "indexOf",           stringIndexOf},
    {1035, "italics",           stringHtmlWrapper},
    {1036, "lastIndexOf",       stringLastIndexOf},
    {1037, "link",              stringHtmlWrapper},
    {1038, "small",             stringHtmlWrapper},
    {1039, "split",             stringSplit},
    {1040, "strike",            stringHtmlWrapper},
    {1041, "sub",               stringHtmlWrapper},
    {1042, "substring",         stringSubstring},
    {1043, "sup",               stringHtmlWrapper},
    {1044, "toLowerCase",       stringToLowerCase},
    {1045, "toUpperCase",       stringToUpperCase},
    {1046, "valueOf",           stringValueOf},
    {1047, "abs",               mathOneArgument},
    {1048, "acos",              mathOneArgument},
    {1049, "asin",              mathOneArgument},
    {1050, "atan",              mathOneArgument},
    {1051, "ceil",              mathOneArgument},
    {1052, "cos",               mathOneArgument},
    {1053, "exp",               mathOneArgument},
    {1054, "floor",             mathOneArgument},
    {1055, "log",               mathOneArgument},
    {1056, "max",               mathTwoArguments},
    {1057, "min",               mathTwoArguments},
    {1058, "pow",               mathTwoArguments},
    {1059, "random",            mathRandom},
    {1060, "round",             mathOneArgument},
    {1061, "sin",               mathOneArgument},
    {1062, "sqrt",              mathOneArgument},
    {1063, "tan",               mathOneArgument},
    {1064, "getDate",           dateGetField},
    {1065, "getDay",            dateGetField},
    {1066, "getHours",          dateGetField},
    {1067, "getMinutes",        dateGetField},
    {1068, "getMonth",          dateGetField},
    {1069, "getSeconds",        dateGetField},
    {1070, "getTime",           dateGetField},
    {1071, "getTimezoneOffset", dateGetTimezoneOffset},
    {1072, "getYear",           dateGetField},
    {1073, "parse",             dateParse},
    {1074, "setDate",           dateSetField},
    {1075, "setHours",          dateSetField},
    {1076, "setMinutes",        dateSetField},
    {1077, "setMonth",          dateSetField},
    {1078, "setSeconds",        dateSetField},
    {1079, "setTime",           dateSetField},
    {1080, "setYear",           dateSetField},
    {1081, "toGMTString",       dateToGmtString},
    {1082, "toLocaleString",    dateToLocaleString},
    {1083, "UTC",               dateUtc},
    {1084, "reset",             callElementMethod},
    {1085, "submit",            callElementMethod},
    {1086, "",                  nullptr},
    {1087, "",                  nullptr},
    {1088, "",                  nullptr},
    {1089, "blur",              callElementMethod},
    {1090, "focus",             callElementMethod},
    {1091, "select",            callElementMethod},
    {1092, "",                  nullptr},
    {1093, "",                  callElementMethod},  // no script name reaches it
    {1094, "",                  nullptr},
    {1095, "",                  nullptr},
    {1096, "join",              arrayJoin},
    {1097, "reverse",           arrayReverse},
    {1098, "sort",              arraySort},
    {1099, "",                  nullptr},
    {1100, "",                  nullptr},
    {1101, "",                  nullptr},
    {1102, "reload",            callElementMethod},
    {1103, "replace",           callElementMethod},
    {1104, "",                  nullptr},
    {1105, "",                  nullptr},
    {1106, "",                  nullptr},
    {1107, "back",              callElementMethod},
    {1108, "forward",           callElementMethod},
    {1109, "go",                callElementMethod},
    {1110, "javaEnabled",       callAnswerFalse},
    {1111, "taintEnabled",      callAnswerFalse},
    {1112, "escape",            callEscape},
    {1113, "unescape",          callUnescape},
    {1114, "taint",             nullptr},
    {1115, "untaint",           nullptr},
    {1116, "isNaN",             callIsNaN},
};

// Proves at compile time that a row's index is its code minus METHOD_CODE_BASE, which is what lets
// methodRowOf reach a row by subtraction instead of a search. It looks at the row count, the codes
// and the names. Handlers are left out on purpose of the rule, since a null handler is a valid row
// that yields no value, as for taint at 1114.
inline constexpr bool methodRowsInOrder() {
    // The array takes its size from its initialiser, so a row lost from the end would leave the
    // remaining codes in perfect order and the loop below would still pass. Without the row for
    // 1116, for example, 116 rows stand where the codes 1000 to 1116 need 117; only this
    // comparison notices that. A surplus row at the end is caught here too.
    if (std::size(methodRows) != size_t(METHOD_COUNT)) return false;
    // Each code must be exactly the base plus the index: index 24 has to hold 1024, toString. A
    // swapped, repeated or skipped code breaks the equality at the first row it displaces. This is
    // why codes without a method keep a placeholder row: dropping 1010 would shift every later row
    // down by one. Such a row has the empty text as its name, not null, so that a name can be
    // compared as text without a null test first.
    for (size_t i = 0; i < std::size(methodRows); ++i)
        if (methodRows[i].code != METHOD_CODE_BASE + int32_t(i) || methodRows[i].name == nullptr) return false;
    // From here on, subtraction is an exact lookup: 1047 - 1000 gives index 47, the row of abs.
    return true;
}
// Adding a method code at the end means changing METHOD_COUNT and the table together, or the build
// stops here. methodRowOf has no range check of its own, so its callers must still pass a code
// inside the table.
static_assert(methodRowsInOrder(), "a method row is missing or out of place");

// The row a member name leads to, for the class modules' compile-time checks.
constexpr const BuiltinRow &methodRowOf(int32_t code) { return methodRows[code - METHOD_CODE_BASE]; }

// The order check ties codes to positions but knows nothing of the named constants, so these
// comparisons tie the constants to the rows. If METHOD_WRITE were 1021 instead of 1020, the table
// would still be in order, yet the constant would lead to writeln; the text comparison fails the
// build instead. Each name compared here occurs in only one row, so a match settles the code. That
// would not hold for close, open, blur, focus or valueOf, which stand in two rows each. A constant
// outside the table also fails to compile, because a constant expression may not read past an
// array.
static_assert(sameText(methodRowOf(METHOD_ALERT).name, "alert") &&
                  sameText(methodRowOf(METHOD_CONFIRM).name, "confirm") &&
                  sameText(methodRowOf(METHOD_PROMPT).name, "prompt") &&
                  sameText(methodRowOf(METHOD_SET_TIMEOUT).name, "setTimeout") &&
                  sameText(methodRowOf(METHOD_WRITE).name, "write") &&
                  sameText(methodRowOf(METHOD_WRITELN).name, "writeln") &&
                  sameText(methodRowOf(METHOD_RESET).name, "reset") &&
                  sameText(methodRowOf(METHOD_SUBMIT).name, "submit") &&
                  sameText(methodRowOf(METHOD_GO).name, "go"),
              "a named method code is not the method of that name");
