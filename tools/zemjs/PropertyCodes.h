// tools/zemjs/PropertyCodes.h: the numbers a host meets in the callbacks, as named
// tables: the type numbers of the objects this browser makes, every property code it
// answers (a property code is the index of the property's predefined name) with what
// the host keeps behind it, and the method codes it carries out.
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
    HOST_COLLECTION = 6,   // an empty collection: the window's frames
    HOST_HISTORY    = 26,
    HOST_IMAGE      = 27,  // made by new Image()
    HOST_LOCATION   = 29,
    HOST_NAVIGATOR  = 31,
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
};

struct PropertyRow {
    int32_t type;         // a HostType
    const char *name;     // the predefined name; its index is the code
    int32_t code;
    PropertyRole role;
    int32_t detail;       // ROLE_NUMBER: the number; address roles: a UrlPart; object roles: a PageObject
    const char *initial;  // ROLE_TEXT: the text at start, null for none
};

// Every property the browser answers, by type, in rising code order. A predefined
// host property missing here reads as null and ignores writes.
constexpr PropertyRow propertyRows[] = {
    {HOST_WINDOW,    "top",           16,  ROLE_OBJECT,   OBJECT_WINDOW,    nullptr},
    {HOST_WINDOW,    "name",          24,  ROLE_TEXT,     0,                ""},
    {HOST_WINDOW,    "parent",        91,  ROLE_OBJECT,   OBJECT_WINDOW,    nullptr},
    {HOST_WINDOW,    "length",        97,  ROLE_NUMBER,   0,                nullptr},
    {HOST_WINDOW,    "status",        101, ROLE_STATUS,   0,                ""},
    {HOST_WINDOW,    "onload",        104, ROLE_TEXT,     0,                nullptr},
    {HOST_WINDOW,    "frames",        107, ROLE_OBJECT,   OBJECT_FRAMES,    nullptr},
    {HOST_WINDOW,    "opener",        108, ROLE_OBJECT,   OBJECT_NONE,      nullptr},
    {HOST_WINDOW,    "onblur",        110, ROLE_TEXT,     0,                nullptr},
    {HOST_WINDOW,    "history",       112, ROLE_OBJECT,   OBJECT_HISTORY,   nullptr},
    {HOST_WINDOW,    "onerror",       133, ROLE_TEXT,     0,                nullptr},
    {HOST_WINDOW,    "onfocus",       141, ROLE_TEXT,     0,                nullptr},
    {HOST_WINDOW,    "document",      145, ROLE_OBJECT,   OBJECT_DOCUMENT,  nullptr},
    {HOST_WINDOW,    "onunload",      147, ROLE_TEXT,     0,                nullptr},
    {HOST_WINDOW,    "location",      151, ROLE_LOCATION, OBJECT_LOCATION,  nullptr},
    {HOST_WINDOW,    "navigator",     170, ROLE_OBJECT,   OBJECT_NAVIGATOR, nullptr},
    {HOST_WINDOW,    "defaultStatus", 203, ROLE_TEXT,     0,                ""},

    {HOST_DOCUMENT,  "URL",           4,   ROLE_ADDRESS,  PART_HREF,        nullptr},
    {HOST_DOCUMENT,  "title",         58,  ROLE_TEXT,     0,                ""},
    {HOST_DOCUMENT,  "domain",        78,  ROLE_ADDRESS,  PART_HOSTNAME,    nullptr},
    {HOST_DOCUMENT,  "cookie",        95,  ROLE_COOKIE,   0,                nullptr},
    {HOST_DOCUMENT,  "onload",        104, ROLE_TEXT,     0,                nullptr},
    {HOST_DOCUMENT,  "bgColor",       134, ROLE_TEXT,     0,                "#ffffff"},
    {HOST_DOCUMENT,  "fgColor",       135, ROLE_TEXT,     0,                "#000000"},
    {HOST_DOCUMENT,  "onunload",      147, ROLE_TEXT,     0,                nullptr},
    {HOST_DOCUMENT,  "location",      151, ROLE_URL_PART, PART_HREF,        nullptr},
    {HOST_DOCUMENT,  "referrer",      165, ROLE_TEXT,     0,                ""},
    {HOST_DOCUMENT,  "linkColor",     171, ROLE_TEXT,     0,                "#0000ee"},
    {HOST_DOCUMENT,  "vlinkColor",    178, ROLE_TEXT,     0,                "#551a8b"},
    {HOST_DOCUMENT,  "alinkColor",    179, ROLE_TEXT,     0,                "#ff0000"},
    {HOST_DOCUMENT,  "lastModified",  200, ROLE_TEXT,     0,                ""},

    {HOST_HISTORY,   "length",        97,  ROLE_NUMBER,   1,                nullptr},

    {HOST_IMAGE,     "src",           17,  ROLE_TEXT,     0,                ""},
    {HOST_IMAGE,     "name",          24,  ROLE_TEXT,     0,                ""},
    {HOST_IMAGE,     "width",         68,  ROLE_NUMBER,   0,                nullptr},
    {HOST_IMAGE,     "lowsrc",        74,  ROLE_TEXT,     0,                ""},
    {HOST_IMAGE,     "hspace",        84,  ROLE_NUMBER,   0,                nullptr},
    {HOST_IMAGE,     "vspace",        85,  ROLE_NUMBER,   0,                nullptr},
    {HOST_IMAGE,     "border",        86,  ROLE_NUMBER,   0,                nullptr},
    {HOST_IMAGE,     "height",        93,  ROLE_NUMBER,   0,                nullptr},
    {HOST_IMAGE,     "complete",      157, ROLE_NUMBER,   1,                nullptr},

    {HOST_LOCATION,  "hash",          27,  ROLE_URL_PART, PART_HASH,        nullptr},
    {HOST_LOCATION,  "href",          31,  ROLE_URL_PART, PART_HREF,        nullptr},
    {HOST_LOCATION,  "host",          44,  ROLE_URL_PART, PART_HOST,        nullptr},
    {HOST_LOCATION,  "port",          45,  ROLE_URL_PART, PART_PORT,        nullptr},
    {HOST_LOCATION,  "search",        102, ROLE_URL_PART, PART_SEARCH,      nullptr},
    {HOST_LOCATION,  "pathname",      150, ROLE_URL_PART, PART_PATHNAME,    nullptr},
    {HOST_LOCATION,  "hostname",      156, ROLE_URL_PART, PART_HOSTNAME,    nullptr},
    {HOST_LOCATION,  "protocol",      164, ROLE_URL_PART, PART_PROTOCOL,    nullptr},

    {HOST_NAVIGATOR, "appName",       123, ROLE_TEXT,     0,                "Zemjs"},
    {HOST_NAVIGATOR, "userAgent",     177, ROLE_TEXT,     0,                "Zemjs/0.1 (command line)"},
    {HOST_NAVIGATOR, "appVersion",    186, ROLE_TEXT,     0,                "0.1 (command line)"},
    {HOST_NAVIGATOR, "appCodeName",   192, ROLE_TEXT,     0,                "Zemjs"},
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
    CODE_NAME          = 24,   // an object's name, which is also its own name in searches
    CODE_LAST_MODIFIED = 200,  // the document's lastModified, from the file's time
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
    ASSIGN_PLAIN = 322,  // =
};

}  // namespace zemjs_cli
