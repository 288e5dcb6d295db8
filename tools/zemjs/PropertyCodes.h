// tools/zemjs/PropertyCodes.h: the numbers a host meets in the callbacks, as named
// tables: the type numbers of the objects this browser makes, every property code it
// answers (a property code is the index of the property's predefined name) with what
// the host keeps behind it and where a page's markup gives it, the collections it
// fills, the events it fires, and the method codes it carries out.
// This is the host's reference: each row gives the name as scripts write it next to
// its number, and the browser (Browser.cpp) reads the rows; it has no code per property.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "zemjs.h"

namespace zemjs_cli {

// The type numbers of the objects the simulated browser makes with JS_CreateObject.
enum HostType : int32_t {
    HOST_WINDOW     = 0,
    HOST_DOCUMENT   = 1,
    HOST_COLLECTION = 6,   // a collection the host fills: the window's frames
    HOST_FORM       = 10,
    HOST_BUTTON     = 11,
    HOST_CHECKBOX   = 12,
    HOST_HIDDEN     = 14,
    HOST_PASSWORD   = 15,  // and file fields: editable, without a default value
    HOST_RADIO      = 16,
    HOST_SUBMIT     = 17,
    HOST_SELECT     = 18,
    HOST_RESET      = 19,
    HOST_TEXT       = 20,
    HOST_TEXTAREA   = 21,
    HOST_OPTION     = 22,
    HOST_HISTORY    = 26,
    HOST_IMAGE      = 27,  // made by new Image() and by <img>, <embed>, <applet>
    HOST_LINK       = 28,  // <a href> and <a name> (links and anchors)
    HOST_LOCATION   = 29,
    HOST_NAVIGATOR  = 31,
    HOST_GROUP      = 33,  // the same-named elements of a form
};

// The objects the browser keeps for the whole run; a property of role ROLE_OBJECT names
// one of them in its detail column.
enum PageObject : int32_t {
    OBJECT_NONE,  // reads as null: this window has no opener
    OBJECT_WINDOW,
    OBJECT_DOCUMENT,
    OBJECT_LOCATION,
    OBJECT_HISTORY,
    OBJECT_NAVIGATOR,
    OBJECT_FRAMES,
    PAGE_OBJECT_COUNT,
    // Not kept per window but found from the object asked about:
    OBJECT_PARENT,   // the window that holds this one as a frame (itself at the top)
    OBJECT_TOP,      // the outermost window
    OBJECT_FORM,     // the form a form element belongs to
    OBJECT_HANDLER,  // the event handler stored under this code (attribute or assignment)
};

// The parts of an address that a location answers; the detail column of ROLE_URL_PART.
enum UrlPart : int32_t {
    PART_HREF,
    PART_PROTOCOL,
    PART_HOST,
    PART_HOSTNAME,
    PART_PORT,
    PART_PATHNAME,
    PART_SEARCH,
    PART_HASH,
};

// What the host keeps behind a property, and so what a read answers and a write does.
enum PropertyRole : int32_t {
    ROLE_TEXT,      // a text the host stores; initial text in the row (null: no value yet)
    ROLE_NUMBER,    // a number that never changes; the number is the detail column
    ROLE_STATUS,    // the status line: a stored text (initial text in the row) whose changes --status shows
    ROLE_COOKIE,    // the document's cookies: the cookie jar reads and writes them
    ROLE_ADDRESS,   // one part of the page's address (detail: a UrlPart); assigning it changes nothing
    ROLE_URL_PART,  // one part of the page's address (detail: a UrlPart); assigning it navigates
    ROLE_OBJECT,    // a host object the browser keeps (detail column: a PageObject)
    ROLE_LOCATION,  // the location object; assigning a text to it navigates
    ROLE_FLAG,            // a yes/no state read as 1 or 0 (a boolean attribute in the markup)
    ROLE_SELECTED_INDEX,  // the position of a select's first selected option, or -1
    ROLE_MEMBER_COUNT,    // how many members the object has: a select's options, a window's frames
    ROLE_POSITION,        // the object's place among its owner's members: an option's index
    ROLE_LINK_PART,       // one part (detail: a UrlPart) of the object's href; assigning it changes href
};

// A page's element takes the property's first value from its markup: the attribute
// named in the row (CONTENT_SOURCE: the element's text), and, when the row is shown,
// the value a script left there goes back into the markup that is printed.
constexpr const char *CONTENT_SOURCE = "#content";

struct PropertyRow {
    int32_t type;           // a HostType
    const char *name;       // the predefined name; its index is the code
    int32_t code;
    PropertyRole role;
    int32_t detail;         // ROLE_NUMBER: the number; address roles: a UrlPart; object roles: a PageObject
    const char *initial;    // ROLE_TEXT: the text at start, null for none
    const char *attribute;  // the markup it comes from, or null
    bool shown;             // its value at the end goes back into the markup
};

// Every property the browser answers, by type, in rising code order. A predefined
// host property missing here reads as null and ignores writes.
constexpr PropertyRow propertyRows[] = {
    {HOST_WINDOW,    "top",             16,  ROLE_OBJECT,         OBJECT_TOP,       nullptr,   nullptr,        false},
    {HOST_WINDOW,    "name",            24,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_WINDOW,    "parent",          91,  ROLE_OBJECT,         OBJECT_PARENT,    nullptr,   nullptr,        false},
    {HOST_WINDOW,    "length",          97,  ROLE_MEMBER_COUNT,   0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "status",          101, ROLE_STATUS,         0,                "",        nullptr,        false},
    {HOST_WINDOW,    "onload",          104, ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "frames",          107, ROLE_OBJECT,         OBJECT_FRAMES,    nullptr,   nullptr,        false},
    {HOST_WINDOW,    "opener",          108, ROLE_OBJECT,         OBJECT_NONE,      nullptr,   nullptr,        false},
    {HOST_WINDOW,    "onblur",          110, ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "history",         112, ROLE_OBJECT,         OBJECT_HISTORY,   nullptr,   nullptr,        false},
    {HOST_WINDOW,    "onerror",         133, ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "onfocus",         141, ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "document",        145, ROLE_OBJECT,         OBJECT_DOCUMENT,  nullptr,   nullptr,        false},
    {HOST_WINDOW,    "onunload",        147, ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "location",        151, ROLE_LOCATION,       OBJECT_LOCATION,  nullptr,   nullptr,        false},
    {HOST_WINDOW,    "navigator",       170, ROLE_OBJECT,         OBJECT_NAVIGATOR, nullptr,   nullptr,        false},
    {HOST_WINDOW,    "defaultStatus",   203, ROLE_TEXT,           0,                "",        nullptr,        false},

    {HOST_DOCUMENT,  "URL",             4,   ROLE_ADDRESS,        PART_HREF,        nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "title",           58,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_DOCUMENT,  "domain",          78,  ROLE_ADDRESS,        PART_HOSTNAME,    nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "cookie",          95,  ROLE_COOKIE,         0,                nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "onload",          104, ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "bgColor",         134, ROLE_TEXT,           0,                "#ffffff", "bgcolor",      false},
    {HOST_DOCUMENT,  "fgColor",         135, ROLE_TEXT,           0,                "#000000", "text",         false},
    {HOST_DOCUMENT,  "onunload",        147, ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "location",        151, ROLE_URL_PART,       PART_HREF,        nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "referrer",        165, ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_DOCUMENT,  "linkColor",       171, ROLE_TEXT,           0,                "#0000ee", "link",         false},
    {HOST_DOCUMENT,  "vlinkColor",      178, ROLE_TEXT,           0,                "#551a8b", "vlink",        false},
    {HOST_DOCUMENT,  "alinkColor",      179, ROLE_TEXT,           0,                "#ff0000", "alink",        false},
    {HOST_DOCUMENT,  "lastModified",    200, ROLE_TEXT,           0,                "",        nullptr,        false},

    {HOST_FORM,      "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_FORM,      "target",          83,  ROLE_TEXT,           0,                "",        "target",       true},
    {HOST_FORM,      "method",          92,  ROLE_TEXT,           0,                "get",     "method",       true},
    {HOST_FORM,      "action",          96,  ROLE_TEXT,           0,                "",        "action",       true},
    {HOST_FORM,      "onreset",         127, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_FORM,      "onsubmit",        143, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_FORM,      "encoding",        148, ROLE_TEXT,           0,                "application/x-www-form-urlencoded", "enctype", true},

    {HOST_BUTTON,    "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_BUTTON,    "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_BUTTON,    "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_BUTTON,    "value",           65,  ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_BUTTON,    "onclick",         132, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_CHECKBOX,  "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_CHECKBOX,  "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_CHECKBOX,  "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_CHECKBOX,  "value",           65,  ROLE_TEXT,           0,                "on",      "value",        true},
    {HOST_CHECKBOX,  "checked",         126, ROLE_FLAG,           0,                nullptr,   "checked",      true},
    {HOST_CHECKBOX,  "onclick",         132, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_CHECKBOX,  "defaultChecked",  204, ROLE_FLAG,           0,                nullptr,   "checked",      false},

    {HOST_HIDDEN,    "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_HIDDEN,    "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_HIDDEN,    "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_HIDDEN,    "value",           65,  ROLE_TEXT,           0,                "",        "value",        true},

    {HOST_PASSWORD,  "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_PASSWORD,  "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_PASSWORD,  "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_PASSWORD,  "value",           65,  ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_PASSWORD,  "onblur",          110, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_PASSWORD,  "onfocus",         141, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_PASSWORD,  "onchange",        149, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_RADIO,     "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_RADIO,     "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_RADIO,     "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_RADIO,     "value",           65,  ROLE_TEXT,           0,                "on",      "value",        true},
    {HOST_RADIO,     "checked",         126, ROLE_FLAG,           0,                nullptr,   "checked",      true},
    {HOST_RADIO,     "onclick",         132, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_RADIO,     "defaultChecked",  204, ROLE_FLAG,           0,                nullptr,   "checked",      false},

    {HOST_SUBMIT,    "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_SUBMIT,    "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_SUBMIT,    "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_SUBMIT,    "value",           65,  ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_SUBMIT,    "onclick",         132, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_SELECT,    "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_SELECT,    "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_SELECT,    "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_SELECT,    "length",          97,  ROLE_MEMBER_COUNT,   0,                nullptr,   nullptr,        false},
    {HOST_SELECT,    "onchange",        149, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_SELECT,    "selectedIndex",   202, ROLE_SELECTED_INDEX, 0,                nullptr,   nullptr,        false},

    {HOST_RESET,     "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_RESET,     "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_RESET,     "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_RESET,     "value",           65,  ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_RESET,     "onclick",         132, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_TEXT,      "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_TEXT,      "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_TEXT,      "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_TEXT,      "value",           65,  ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_TEXT,      "onblur",          110, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXT,      "onfocus",         141, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXT,      "onchange",        149, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXT,      "defaultValue",    196, ROLE_TEXT,           0,                "",        "value",        false},

    {HOST_TEXTAREA,  "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_TEXTAREA,  "type",            33,  ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_TEXTAREA,  "form",            35,  ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_TEXTAREA,  "value",           65,  ROLE_TEXT,           0,                "",        CONTENT_SOURCE, true},
    {HOST_TEXTAREA,  "onblur",          110, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXTAREA,  "onfocus",         141, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXTAREA,  "onchange",        149, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXTAREA,  "defaultValue",    196, ROLE_TEXT,           0,                "",        CONTENT_SOURCE, false},

    {HOST_OPTION,    "text",            39,  ROLE_TEXT,           0,                "",        CONTENT_SOURCE, false},
    {HOST_OPTION,    "index",           54,  ROLE_POSITION,       0,                nullptr,   nullptr,        false},
    {HOST_OPTION,    "value",           65,  ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_OPTION,    "selected",        146, ROLE_FLAG,           0,                nullptr,   "selected",     true},
    {HOST_OPTION,    "defaultSelected", 206, ROLE_FLAG,           0,                nullptr,   "selected",     false},

    {HOST_HISTORY,   "length",          97,  ROLE_NUMBER,         1,                nullptr,   nullptr,        false},

    {HOST_IMAGE,     "src",             17,  ROLE_TEXT,           0,                "",        "src",          true},
    {HOST_IMAGE,     "name",            24,  ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_IMAGE,     "width",           68,  ROLE_NUMBER,         0,                nullptr,   "width",        false},
    {HOST_IMAGE,     "lowsrc",          74,  ROLE_TEXT,           0,                "",        "lowsrc",       true},
    {HOST_IMAGE,     "hspace",          84,  ROLE_NUMBER,         0,                nullptr,   "hspace",       false},
    {HOST_IMAGE,     "vspace",          85,  ROLE_NUMBER,         0,                nullptr,   "vspace",       false},
    {HOST_IMAGE,     "border",          86,  ROLE_NUMBER,         0,                nullptr,   "border",       false},
    {HOST_IMAGE,     "height",          93,  ROLE_NUMBER,         0,                nullptr,   "height",       false},
    {HOST_IMAGE,     "onload",          104, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_IMAGE,     "onabort",         131, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_IMAGE,     "onerror",         133, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_IMAGE,     "complete",        157, ROLE_NUMBER,         1,                nullptr,   nullptr,        false},

    {HOST_LINK,      "hash",            27,  ROLE_LINK_PART,      PART_HASH,        nullptr,   nullptr,        false},
    {HOST_LINK,      "href",            31,  ROLE_TEXT,           0,                "",        "href",         true},
    {HOST_LINK,      "host",            44,  ROLE_LINK_PART,      PART_HOST,        nullptr,   nullptr,        false},
    {HOST_LINK,      "port",            45,  ROLE_LINK_PART,      PART_PORT,        nullptr,   nullptr,        false},
    {HOST_LINK,      "target",          83,  ROLE_TEXT,           0,                "",        "target",       true},
    {HOST_LINK,      "search",          102, ROLE_LINK_PART,      PART_SEARCH,      nullptr,   nullptr,        false},
    {HOST_LINK,      "onclick",         132, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_LINK,      "pathname",        150, ROLE_LINK_PART,      PART_PATHNAME,    nullptr,   nullptr,        false},
    {HOST_LINK,      "hostname",        156, ROLE_LINK_PART,      PART_HOSTNAME,    nullptr,   nullptr,        false},
    {HOST_LINK,      "protocol",        164, ROLE_LINK_PART,      PART_PROTOCOL,    nullptr,   nullptr,        false},
    {HOST_LINK,      "onmouseout",      180, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_LINK,      "onmouseover",     190, ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_LOCATION,  "hash",            27,  ROLE_URL_PART,       PART_HASH,        nullptr,   nullptr,        false},
    {HOST_LOCATION,  "href",            31,  ROLE_URL_PART,       PART_HREF,        nullptr,   nullptr,        false},
    {HOST_LOCATION,  "host",            44,  ROLE_URL_PART,       PART_HOST,        nullptr,   nullptr,        false},
    {HOST_LOCATION,  "port",            45,  ROLE_URL_PART,       PART_PORT,        nullptr,   nullptr,        false},
    {HOST_LOCATION,  "search",          102, ROLE_URL_PART,       PART_SEARCH,      nullptr,   nullptr,        false},
    {HOST_LOCATION,  "pathname",        150, ROLE_URL_PART,       PART_PATHNAME,    nullptr,   nullptr,        false},
    {HOST_LOCATION,  "hostname",        156, ROLE_URL_PART,       PART_HOSTNAME,    nullptr,   nullptr,        false},
    {HOST_LOCATION,  "protocol",        164, ROLE_URL_PART,       PART_PROTOCOL,    nullptr,   nullptr,        false},

    {HOST_NAVIGATOR, "appName",         123, ROLE_TEXT,           0,                "Zemjs",   nullptr,        false},
    {HOST_NAVIGATOR, "userAgent",       177, ROLE_TEXT,           0,                "Zemjs/0.1 (command line)",nullptr,        false},
    {HOST_NAVIGATOR, "appVersion",      186, ROLE_TEXT,           0,                "0.1 (command line)",nullptr,        false},
    {HOST_NAVIGATOR, "appCodeName",     192, ROLE_TEXT,           0,                "Zemjs",   nullptr,        false},
};

constexpr bool propertyRowsInOrder() {
    for (size_t i = 1; i < std::size(propertyRows); ++i) {
        const PropertyRow &before = propertyRows[i - 1];
        const PropertyRow &row = propertyRows[i];
        if (row.type == before.type ? row.code <= before.code : row.type < before.type) return false;
    }
    return true;
}
static_assert(propertyRowsInOrder(), "property rows must rise by type, then by code, without repeats");

// The codes the browser names in its code, besides reading the table.
enum PropertyCode : int32_t {
    CODE_SRC           = 17,
    CODE_NAME          = 24,   // an object's name, which is also its own name in searches
    CODE_HREF          = 31,
    CODE_TYPE          = 33,
    CODE_TEXT          = 39,
    CODE_VALUE         = 65,
    CODE_TITLE         = 58,
    CODE_TARGET        = 83,
    CODE_METHOD        = 92,
    CODE_ACTION        = 96,
    CODE_CHECKED       = 126,
    CODE_SELECTED      = 146,
    CODE_REFERRER      = 165,
    CODE_DEFAULT_VALUE = 196,
    CODE_LAST_MODIFIED = 200,  // the document's lastModified, from the file's time
};

// The collections a page's objects sit in, by the name index of their property.
enum CollectionCode : int32_t {
    COLLECTION_LINKS    = 57,
    COLLECTION_FORMS    = 63,
    COLLECTION_EMBEDS   = 87,
    COLLECTION_IMAGES   = 89,
    COLLECTION_FRAMES   = 107,
    COLLECTION_APPLETS  = 128,
    COLLECTION_ANCHORS  = 138,
    COLLECTION_OPTIONS  = 140,
    COLLECTION_ELEMENTS = 163,
};

// The events a page fires, by the property code under which an element keeps its
// handler, and the attribute that sets one in the markup.
enum EventCode : int32_t {
    EVENT_LOAD       = 104,
    EVENT_BLUR       = 110,
    EVENT_RESET      = 127,
    EVENT_ABORT      = 131,
    EVENT_CLICK      = 132,
    EVENT_ERROR      = 133,
    EVENT_FOCUS      = 141,
    EVENT_SUBMIT     = 143,
    EVENT_UNLOAD     = 147,
    EVENT_CHANGE     = 149,
    EVENT_MOUSE_OUT  = 180,
    EVENT_MOUSE_OVER = 190,
};
struct EventRow {
    const char *attribute;  // in lower case, as markup is compared
    EventCode code;
};
constexpr EventRow eventRows[] = {
    {"onload",      EVENT_LOAD},
    {"onblur",      EVENT_BLUR},
    {"onreset",     EVENT_RESET},
    {"onabort",     EVENT_ABORT},
    {"onclick",     EVENT_CLICK},
    {"onerror",     EVENT_ERROR},
    {"onfocus",     EVENT_FOCUS},
    {"onsubmit",    EVENT_SUBMIT},
    {"onunload",    EVENT_UNLOAD},
    {"onchange",    EVENT_CHANGE},
    {"onmouseout",  EVENT_MOUSE_OUT},
    {"onmouseover", EVENT_MOUSE_OVER},
};

// The row of a property code of a type, or null when the browser keeps nothing there.
inline const PropertyRow *findPropertyRow(int32_t type, int32_t code) {
    for (const PropertyRow &row : propertyRows)
        if (row.type == type && row.code == code) return &row;
    return nullptr;
}

// The method codes hostCallMethod receives from this browser's objects.
enum MethodCode : int32_t {
    METHOD_ALERT          = 1000,
    METHOD_BLUR           = 1001,
    METHOD_CLEAR_TIMEOUT  = 1002,
    METHOD_CLOSE          = 1003,
    METHOD_CONFIRM        = 1004,
    METHOD_FOCUS          = 1005,
    METHOD_OPEN           = 1006,
    METHOD_PROMPT         = 1007,
    METHOD_SCROLL         = 1008,
    METHOD_SET_TIMEOUT    = 1009,
    METHOD_DOCUMENT_CLEAR = 1017,
    METHOD_DOCUMENT_CLOSE = 1018,
    METHOD_DOCUMENT_OPEN  = 1019,
    METHOD_WRITE          = 1020,
    METHOD_WRITELN        = 1021,
    METHOD_FORM_RESET     = 1084,
    METHOD_FORM_SUBMIT    = 1085,
    METHOD_ELEMENT_BLUR   = 1089,
    METHOD_ELEMENT_FOCUS  = 1090,
    METHOD_ELEMENT_SELECT = 1091,
    METHOD_RELOAD         = 1102,
    METHOD_REPLACE        = 1103,
    METHOD_BACK           = 1107,
    METHOD_FORWARD        = 1108,
    METHOD_GO             = 1109,
    METHOD_CLOSED_QUERY   = WINDOW_CLOSED_QUERY,               // is this window closed?
    METHOD_NEW_IMAGE      = CONSTRUCTOR_CODE_BASE + HOST_IMAGE,  // new Image()
};

// The operator codes hostSetValue receives with an assigned text.
enum AssignOperator : int32_t {
    ASSIGN_ADD   = 302,  // +=
    ASSIGN_SUB   = 305,  // -=
    ASSIGN_DIV   = 307,  // /=
    ASSIGN_MUL   = 309,  // *=
    ASSIGN_MOD   = 311,  // %=
    ASSIGN_AND   = 314,  // &=
    ASSIGN_OR    = 317,  // |=
    ASSIGN_XOR   = 319,  // ^=
    ASSIGN_PLAIN = 322,  // =
    ASSIGN_SHL   = 327,  // <<=
    ASSIGN_SHR   = 331,  // >>=
    ASSIGN_USHR  = 333,  // >>>=
};

}  // namespace zemjs_cli
