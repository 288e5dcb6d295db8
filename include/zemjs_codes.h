/* zemjs_codes.h: the numbers a host meets in the callbacks of zemjs.h, each defined
 * once. The engine is built on these same definitions, so a host that names a number
 * from here cannot drift from the library it runs.
 * Plain C; every name starts with JS_. The numbers never change: hosts and pages
 * rely on them. */
#ifndef ZEMJS_CODES_H
#define ZEMJS_CODES_H

#include "zemjs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Type numbers: the kinds of typed objects. The host passes one to JS_CreateObject
 * and receives it in every callback about the object. 2, 3, 4, 7 and 8 are the
 * engine's own class objects and 9 names the Function constructor; JS_CreateObject
 * makes nothing for them, nor for 5, 13, 23, 24 and 25, which have no class. The
 * numbers of one element class (11, 17, 19; 12, 16; 20, 21) behave alike: which
 * element kinds a host reports under which of them is its own choice. */
enum JS_TypeNumber {
    JS_TYPE_WINDOW          = 0,
    JS_TYPE_DOCUMENT        = 1,
    JS_TYPE_OBJECT          = 2,
    JS_TYPE_STRING          = 3,
    JS_TYPE_NUMBER          = 4,
    JS_TYPE_ARRAY           = 6,   /* script arrays, and the collections a host fills */
    JS_TYPE_MATH            = 7,
    JS_TYPE_DATE            = 8,
    JS_TYPE_FUNCTION        = 9,
    JS_TYPE_FORM            = 10,
    JS_TYPE_CLICK_ELEMENT   = 11,  /* a form element that is clicked */
    JS_TYPE_CHECK_ELEMENT   = 12,  /* a form element that is checked */
    JS_TYPE_PLAIN_ELEMENT   = 14,  /* a form element with a value only */
    JS_TYPE_EDIT_ELEMENT    = 15,  /* an editable form element without a default value */
    JS_TYPE_CHECK_ELEMENT_2 = 16,
    JS_TYPE_CLICK_ELEMENT_2 = 17,
    JS_TYPE_SELECT          = 18,
    JS_TYPE_CLICK_ELEMENT_3 = 19,
    JS_TYPE_TEXT_ELEMENT    = 20,  /* an editable form element with a default value */
    JS_TYPE_TEXT_ELEMENT_2  = 21,
    JS_TYPE_OPTION          = 22,
    JS_TYPE_HISTORY         = 26,
    JS_TYPE_IMAGE           = 27,
    JS_TYPE_LINK            = 28,
    JS_TYPE_LOCATION        = 29,
    JS_TYPE_MIME_TYPE       = 30,
    JS_TYPE_NAVIGATOR       = 31,
    JS_TYPE_PLUGIN          = 32,
    JS_TYPE_ELEMENT_GROUP   = 33,  /* form elements that share one name */
    JS_TYPE_COUNT           = 34   /* every type number is below this */
};

/* Property codes: the index of a property's predefined name, as hostGetValue,
 * hostGetObject and hostSetValue receive it and as JS_AddObjectIdx takes a
 * collection's name. NAME_PROPERTY_CODE (zemjs.h) asks for an object's own name. */
enum JS_NameIndex {
    JS_NAME_E                   = 0,   /* "E" */
    JS_NAME_PI                  = 1,   /* "PI" */
    JS_NAME_GO                  = 2,   /* "go" */
    JS_NAME_LN2                 = 3,   /* "LN2" */
    JS_NAME_URL                 = 4,   /* "URL" */
    JS_NAME_UTC                 = 5,   /* "UTC" */
    JS_NAME_NAN                 = 6,   /* "NaN" */
    JS_NAME_MAX                 = 7,   /* "max" */
    JS_NAME_TAN                 = 8,   /* "tan" */
    JS_NAME_ABS                 = 9,   /* "abs" */
    JS_NAME_BIG                 = 10,  /* "big" */
    JS_NAME_MIN                 = 11,  /* "min" */
    JS_NAME_SIN                 = 12,  /* "sin" */
    JS_NAME_COS                 = 13,  /* "cos" */
    JS_NAME_LOG                 = 14,  /* "log" */
    JS_NAME_POW                 = 15,  /* "pow" */
    JS_NAME_TOP                 = 16,  /* "top" */
    JS_NAME_SRC                 = 17,  /* "src" */
    JS_NAME_SUB                 = 18,  /* "sub" */
    JS_NAME_SUN                 = 19,  /* "sun" */
    JS_NAME_SUP                 = 20,  /* "sup" */
    JS_NAME_EXP                 = 21,  /* "exp" */
    JS_NAME_JAVA                = 22,  /* "java" */
    JS_NAME_DATE                = 23,  /* "Date" */
    JS_NAME_NAME                = 24,  /* "name" */
    JS_NAME_MATH                = 25,  /* "Math" */
    JS_NAME_SELF                = 26,  /* "self" */
    JS_NAME_HASH                = 27,  /* "hash" */
    JS_NAME_BACK                = 28,  /* "back" */
    JS_NAME_BOLD                = 29,  /* "bold" */
    JS_NAME_CEIL                = 30,  /* "ceil" */
    JS_NAME_HREF                = 31,  /* "href" */
    JS_NAME_LINK                = 32,  /* "link" */
    JS_NAME_TYPE                = 33,  /* "type" */
    JS_NAME_ACOS                = 34,  /* "acos" */
    JS_NAME_FORM                = 35,  /* "form" */
    JS_NAME_JOIN                = 36,  /* "join" */
    JS_NAME_OPEN                = 37,  /* "open" */
    JS_NAME_NEXT                = 38,  /* "next" */
    JS_NAME_TEXT                = 39,  /* "text" */
    JS_NAME_EVAL                = 40,  /* "eval" */
    JS_NAME_ASIN                = 41,  /* "asin" */
    JS_NAME_ATAN                = 42,  /* "atan" */
    JS_NAME_BLUR                = 43,  /* "blur" */
    JS_NAME_HOST                = 44,  /* "host" */
    JS_NAME_PORT                = 45,  /* "port" */
    JS_NAME_SORT                = 46,  /* "sort" */
    JS_NAME_SQRT                = 47,  /* "sqrt" */
    JS_NAME_LN10                = 48,  /* "LN10" */
    JS_NAME_CLEAR               = 49,  /* "clear" */
    JS_NAME_RESET               = 50,  /* "reset" */
    JS_NAME_FIXED               = 51,  /* "fixed" */
    JS_NAME_ARRAY               = 52,  /* "Array" */
    JS_NAME_IS_NAN              = 53,  /* "isNaN" */
    JS_NAME_INDEX               = 54,  /* "index" */
    JS_NAME_IMAGE               = 55,  /* "Image" */
    JS_NAME_TAINT               = 56,  /* "taint" */
    JS_NAME_LINKS               = 57,  /* "links" */
    JS_NAME_TITLE               = 58,  /* "title" */
    JS_NAME_SPLIT               = 59,  /* "split" */
    JS_NAME_SMALL               = 60,  /* "small" */
    JS_NAME_PARSE               = 61,  /* "parse" */
    JS_NAME_BLINK               = 62,  /* "blink" */
    JS_NAME_FORMS               = 63,  /* "forms" */
    JS_NAME_FLOOR               = 64,  /* "floor" */
    JS_NAME_VALUE               = 65,  /* "value" */
    JS_NAME_ROUND               = 66,  /* "round" */
    JS_NAME_ALERT               = 67,  /* "alert" */
    JS_NAME_WIDTH               = 68,  /* "width" */
    JS_NAME_CLOSE               = 69,  /* "close" */
    JS_NAME_FOCUS               = 70,  /* "focus" */
    JS_NAME_WRITE               = 71,  /* "write" */
    JS_NAME_LOG2E               = 72,  /* "LOG2E" */
    JS_NAME_SQRT2               = 73,  /* "SQRT2" */
    JS_NAME_LOWSRC              = 74,  /* "lowsrc" */
    JS_NAME_CHAR_AT             = 75,  /* "charAt" */
    JS_NAME_GET_DAY             = 76,  /* "getDay" */
    JS_NAME_ESCAPE              = 77,  /* "escape" */
    JS_NAME_DOMAIN              = 78,  /* "domain" */
    JS_NAME_OBJECT              = 79,  /* "Object" */
    JS_NAME_WINDOW              = 80,  /* "window" */
    JS_NAME_SELECT              = 81,  /* "select" */
    JS_NAME_ANCHOR              = 82,  /* "anchor" */
    JS_NAME_TARGET              = 83,  /* "target" */
    JS_NAME_HSPACE              = 84,  /* "hspace" */
    JS_NAME_VSPACE              = 85,  /* "vspace" */
    JS_NAME_BORDER              = 86,  /* "border" */
    JS_NAME_EMBEDS              = 87,  /* "embeds" */
    JS_NAME_NUMBER              = 88,  /* "Number" */
    JS_NAME_IMAGES              = 89,  /* "images" */
    JS_NAME_RANDOM              = 90,  /* "random" */
    JS_NAME_PARENT              = 91,  /* "parent" */
    JS_NAME_METHOD              = 92,  /* "method" */
    JS_NAME_HEIGHT              = 93,  /* "height" */
    JS_NAME_PROMPT              = 94,  /* "prompt" */
    JS_NAME_COOKIE              = 95,  /* "cookie" */
    JS_NAME_ACTION              = 96,  /* "action" */
    JS_NAME_LENGTH              = 97,  /* "length" */
    JS_NAME_LOG10E              = 98,  /* "LOG10E" */
    JS_NAME_RELOAD              = 99,  /* "reload" */
    JS_NAME_ASSIGN              = 100, /* "assign" */
    JS_NAME_STATUS              = 101, /* "status" */
    JS_NAME_SEARCH              = 102, /* "search" */
    JS_NAME_STRING              = 103, /* "String" */
    JS_NAME_ONLOAD              = 104, /* "onload" */
    JS_NAME_SCROLL              = 105, /* "scroll" */
    JS_NAME_CLOSED              = 106, /* "closed" */
    JS_NAME_FRAMES              = 107, /* "frames" */
    JS_NAME_OPENER              = 108, /* "opener" */
    JS_NAME_STRIKE              = 109, /* "strike" */
    JS_NAME_ONBLUR              = 110, /* "onblur" */
    JS_NAME_SUBMIT              = 111, /* "submit" */
    JS_NAME_HISTORY             = 112, /* "history" */
    JS_NAME_WRITELN             = 113, /* "writeln" */
    JS_NAME_FORWARD             = 114, /* "forward" */
    JS_NAME_VALUE_OF            = 115, /* "valueOf" */
    JS_NAME_GET_DATE            = 116, /* "getDate" */
    JS_NAME_SET_DATE            = 117, /* "setDate" */
    JS_NAME_GET_TIME            = 118, /* "getTime" */
    JS_NAME_SET_TIME            = 119, /* "setTime" */
    JS_NAME_SET_YEAR            = 120, /* "setYear" */
    JS_NAME_GET_YEAR            = 121, /* "getYear" */
    JS_NAME_SQRT1_2             = 122, /* "SQRT1_2" */
    JS_NAME_APP_NAME            = 123, /* "appName" */
    JS_NAME_UNTAINT             = 124, /* "untaint" */
    JS_NAME_PLUGINS             = 125, /* "plugins" */
    JS_NAME_CHECKED             = 126, /* "checked" */
    JS_NAME_ONRESET             = 127, /* "onreset" */
    JS_NAME_APPLETS             = 128, /* "applets" */
    JS_NAME_REPLACE             = 129, /* "replace" */
    JS_NAME_REVERSE             = 130, /* "reverse" */
    JS_NAME_ONABORT             = 131, /* "onabort" */
    JS_NAME_ONCLICK             = 132, /* "onclick" */
    JS_NAME_ONERROR             = 133, /* "onerror" */
    JS_NAME_BG_COLOR            = 134, /* "bgColor" */
    JS_NAME_FG_COLOR            = 135, /* "fgColor" */
    JS_NAME_CONFIRM             = 136, /* "confirm" */
    JS_NAME_INDEX_OF            = 137, /* "indexOf" */
    JS_NAME_ANCHORS             = 138, /* "anchors" */
    JS_NAME_ITALICS             = 139, /* "italics" */
    JS_NAME_OPTIONS             = 140, /* "options" */
    JS_NAME_ONFOCUS             = 141, /* "onfocus" */
    JS_NAME_CURRENT             = 142, /* "current" */
    JS_NAME_ONSUBMIT            = 143, /* "onsubmit" */
    JS_NAME_FILENAME            = 144, /* "filename" */
    JS_NAME_DOCUMENT            = 145, /* "document" */
    JS_NAME_SELECTED            = 146, /* "selected" */
    JS_NAME_ONUNLOAD            = 147, /* "onunload" */
    JS_NAME_ENCODING            = 148, /* "encoding" */
    JS_NAME_ONCHANGE            = 149, /* "onchange" */
    JS_NAME_PATHNAME            = 150, /* "pathname" */
    JS_NAME_LOCATION            = 151, /* "location" */
    JS_NAME_PREVIOUS            = 152, /* "previous" */
    JS_NAME_FONTSIZE            = 153, /* "fontsize" */
    JS_NAME_TO_STRING           = 154, /* "toString" */
    JS_NAME_NETSCAPE            = 155, /* "netscape" */
    JS_NAME_HOSTNAME            = 156, /* "hostname" */
    JS_NAME_COMPLETE            = 157, /* "complete" */
    JS_NAME_FUNCTION            = 158, /* "Function" */
    JS_NAME_PACKAGES            = 159, /* "Packages" */
    JS_NAME_PARSE_INT           = 160, /* "parseInt" */
    JS_NAME_SUFFIXES            = 161, /* "suffixes" */
    JS_NAME_UNESCAPE            = 162, /* "unescape" */
    JS_NAME_ELEMENTS            = 163, /* "elements" */
    JS_NAME_PROTOCOL            = 164, /* "protocol" */
    JS_NAME_REFERRER            = 165, /* "referrer" */
    JS_NAME_GET_MONTH           = 166, /* "getMonth" */
    JS_NAME_SET_MONTH           = 167, /* "setMonth" */
    JS_NAME_GET_HOURS           = 168, /* "getHours" */
    JS_NAME_SET_HOURS           = 169, /* "setHours" */
    JS_NAME_NAVIGATOR           = 170, /* "navigator" */
    JS_NAME_LINK_COLOR          = 171, /* "linkColor" */
    JS_NAME_MIME_TYPES          = 172, /* "mimeTypes" */
    JS_NAME_MAX_VALUE           = 173, /* "MAX_VALUE" */
    JS_NAME_MIN_VALUE           = 174, /* "MIN_VALUE" */
    JS_NAME_FONTCOLOR           = 175, /* "fontcolor" */
    JS_NAME_SUBSTRING           = 176, /* "substring" */
    JS_NAME_USER_AGENT          = 177, /* "userAgent" */
    JS_NAME_VLINK_COLOR         = 178, /* "vlinkColor" */
    JS_NAME_ALINK_COLOR         = 179, /* "alinkColor" */
    JS_NAME_ONMOUSEOUT          = 180, /* "onmouseout" */
    JS_NAME_PARSE_FLOAT         = 181, /* "parseFloat" */
    JS_NAME_SET_SECONDS         = 182, /* "setSeconds" */
    JS_NAME_GET_SECONDS         = 183, /* "getSeconds" */
    JS_NAME_SET_MINUTES         = 184, /* "setMinutes" */
    JS_NAME_GET_MINUTES         = 185, /* "getMinutes" */
    JS_NAME_APP_VERSION         = 186, /* "appVersion" */
    JS_NAME_SET_TIMEOUT         = 187, /* "setTimeout" */
    JS_NAME_LAST_INDEX_OF       = 188, /* "lastIndexOf" */
    JS_NAME_JAVA_ENABLED        = 189, /* "javaEnabled" */
    JS_NAME_ONMOUSEOVER         = 190, /* "onmouseover" */
    JS_NAME_DESCRIPTION         = 191, /* "description" */
    JS_NAME_APP_CODE_NAME       = 192, /* "appCodeName" */
    JS_NAME_TO_GMT_STRING       = 193, /* "toGMTString" */
    JS_NAME_TO_LOWER_CASE       = 194, /* "toLowerCase" */
    JS_NAME_TO_UPPER_CASE       = 195, /* "toUpperCase" */
    JS_NAME_DEFAULT_VALUE       = 196, /* "defaultValue" */
    JS_NAME_ELEMENT_NAME        = 197, /* "element_name" */
    JS_NAME_TAINT_ENABLED       = 198, /* "taintEnabled" */
    JS_NAME_CLEAR_TIMEOUT       = 199, /* "clearTimeout" */
    JS_NAME_LAST_MODIFIED       = 200, /* "lastModified" */
    JS_NAME_ENABLED_PLUGIN      = 201, /* "enabledPlugin" */
    JS_NAME_SELECTED_INDEX      = 202, /* "selectedIndex" */
    JS_NAME_DEFAULT_STATUS      = 203, /* "defaultStatus" */
    JS_NAME_DEFAULT_CHECKED     = 204, /* "defaultChecked" */
    JS_NAME_TO_LOCALE_STRING    = 205, /* "toLocaleString" */
    JS_NAME_DEFAULT_SELECTED    = 206, /* "defaultSelected" */
    JS_NAME_GET_TIMEZONE_OFFSET = 207, /* "getTimezoneOffset" */
    JS_NAME_NEGATIVE_INFINITY   = 208, /* "NEGATIVE_INFINITY" */
    JS_NAME_POSITIVE_INFINITY   = 209, /* "POSITIVE_INFINITY" */
    JS_NAME_COUNT               = 210
};

/* Operator codes: the assignment operator that hostSetValue receives with a stored
 * value. A plain "=" is JS_OP_ASSIGN; "x.p += v" on a host property arrives as
 * JS_OP_ADD_ASSIGN, and so on. */
enum JS_OperatorCode {
    JS_OP_ADD_ASSIGN  = 302,  /* += */
    JS_OP_SUB_ASSIGN  = 305,  /* -= */
    JS_OP_DIV_ASSIGN  = 307,  /* /= */
    JS_OP_MUL_ASSIGN  = 309,  /* *= */
    JS_OP_MOD_ASSIGN  = 311,  /* %= */
    JS_OP_AND_ASSIGN  = 314,  /* &= */
    JS_OP_OR_ASSIGN   = 317,  /* |= */
    JS_OP_XOR_ASSIGN  = 319,  /* ^= */
    JS_OP_ASSIGN      = 322,  /* = */
    JS_OP_SHL_ASSIGN  = 327,  /* <<= */
    JS_OP_SHR_ASSIGN  = 331,  /* >>= */
    JS_OP_USHR_ASSIGN = 333   /* >>>= */
};

/* Method and constructor codes, as hostCallMethod receives them. A script's call of
 * one of the host's methods reaches hostCallMethod with the method's code; the
 * receiver is the object the method was read from (a window method read as a global
 * name goes to the window the script runs in). */
enum JS_MethodCode {
    /* window */
    JS_METHOD_ALERT          = 1000,
    JS_METHOD_BLUR           = 1001,
    JS_METHOD_CLEAR_TIMEOUT  = 1002,
    JS_METHOD_CLOSE          = 1003,
    JS_METHOD_CONFIRM        = 1004, /* the answer: any non-null value is yes */
    JS_METHOD_FOCUS          = 1005,
    JS_METHOD_OPEN           = 1006,
    JS_METHOD_PROMPT         = 1007, /* the answer: a pointer to the text in the in-out word, or 0 */
    JS_METHOD_SCROLL         = 1008,
    JS_METHOD_SET_TIMEOUT    = 1009, /* the answer: the timer number in the out word */

    /* document */
    JS_METHOD_DOCUMENT_CLEAR = 1017,
    JS_METHOD_DOCUMENT_CLOSE = 1018,
    JS_METHOD_DOCUMENT_OPEN  = 1019,
    JS_METHOD_WRITE          = 1020,
    JS_METHOD_WRITELN        = 1021,

    /* form */
    JS_METHOD_RESET          = 1084,
    JS_METHOD_SUBMIT         = 1085,

    /* form elements */
    JS_METHOD_ELEMENT_BLUR   = 1089,
    JS_METHOD_ELEMENT_FOCUS  = 1090,
    JS_METHOD_ELEMENT_SELECT = 1091,

    /* location */
    JS_METHOD_RELOAD         = 1102,
    JS_METHOD_REPLACE        = 1103,

    /* history */
    JS_METHOD_BACK           = 1107,
    JS_METHOD_FORWARD        = 1108,
    JS_METHOD_GO             = 1109, /* the second handle is the window the script runs in */

    /* new Image(): a constructor's code is CONSTRUCTOR_CODE_BASE plus the type
     * number of what it makes */
    JS_CONSTRUCTOR_IMAGE     = CONSTRUCTOR_CODE_BASE + JS_TYPE_IMAGE
};

#ifdef __cplusplus
}
#endif

#endif
