// tools/zemjs/PropertyCodes.h: the numbers a host meets in the callbacks, as named
// tables: the type numbers of the objects this browser makes, every property code it
// answers (a property code is the index of the property's predefined name) with what
// the host keeps behind it and where a page's markup gives it, the collections it
// fills, the events it fires, and the method codes it carries out.
// This is the host's reference: each row gives the name as scripts write it next to
// its code from zemjs_codes.h, and the browser (Browser.cpp) reads the rows; it has no
// code per property. The numbers themselves are the library's, never typed here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "zemjs.h"
#include "zemjs_codes.h"

namespace zemjs_cli {

// The type numbers of the objects the simulated browser makes with JS_CreateObject.
enum HostType : int32_t {
    HOST_WINDOW     = JS_TYPE_WINDOW,
    HOST_DOCUMENT   = JS_TYPE_DOCUMENT,
    HOST_COLLECTION = JS_TYPE_ARRAY,   // a collection the host fills: the window's frames
    HOST_FORM       = JS_TYPE_FORM,
    HOST_BUTTON     = JS_TYPE_CLICK_ELEMENT,
    HOST_CHECKBOX   = JS_TYPE_CHECK_ELEMENT,
    HOST_HIDDEN     = JS_TYPE_PLAIN_ELEMENT,
    HOST_PASSWORD   = JS_TYPE_EDIT_ELEMENT,  // and file fields: editable, without a default value
    HOST_RADIO      = JS_TYPE_CHECK_ELEMENT_2,
    HOST_SUBMIT     = JS_TYPE_CLICK_ELEMENT_2,
    HOST_SELECT     = JS_TYPE_SELECT,
    HOST_RESET      = JS_TYPE_CLICK_ELEMENT_3,
    HOST_TEXT       = JS_TYPE_TEXT_ELEMENT,
    HOST_TEXTAREA   = JS_TYPE_TEXT_ELEMENT_2,
    HOST_OPTION     = JS_TYPE_OPTION,
    HOST_HISTORY    = JS_TYPE_HISTORY,
    HOST_IMAGE      = JS_TYPE_IMAGE,  // made by new Image() and by <img>, <embed>, <applet>
    HOST_LINK       = JS_TYPE_LINK,  // <a href> and <a name> (links and anchors)
    HOST_LOCATION   = JS_TYPE_LOCATION,
    HOST_NAVIGATOR  = JS_TYPE_NAVIGATOR,
    HOST_GROUP      = JS_TYPE_ELEMENT_GROUP,  // the same-named elements of a form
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
    {HOST_WINDOW,    "top",             JS_NAME_TOP,              ROLE_OBJECT,         OBJECT_TOP,       nullptr,   nullptr,        false},
    {HOST_WINDOW,    "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_WINDOW,    "parent",          JS_NAME_PARENT,           ROLE_OBJECT,         OBJECT_PARENT,    nullptr,   nullptr,        false},
    {HOST_WINDOW,    "length",          JS_NAME_LENGTH,           ROLE_MEMBER_COUNT,   0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "status",          JS_NAME_STATUS,           ROLE_STATUS,         0,                "",        nullptr,        false},
    {HOST_WINDOW,    "onload",          JS_NAME_ONLOAD,           ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "frames",          JS_NAME_FRAMES,           ROLE_OBJECT,         OBJECT_FRAMES,    nullptr,   nullptr,        false},
    {HOST_WINDOW,    "opener",          JS_NAME_OPENER,           ROLE_OBJECT,         OBJECT_NONE,      nullptr,   nullptr,        false},
    {HOST_WINDOW,    "onblur",          JS_NAME_ONBLUR,           ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "history",         JS_NAME_HISTORY,          ROLE_OBJECT,         OBJECT_HISTORY,   nullptr,   nullptr,        false},
    {HOST_WINDOW,    "onerror",         JS_NAME_ONERROR,          ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "onfocus",         JS_NAME_ONFOCUS,          ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "document",        JS_NAME_DOCUMENT,         ROLE_OBJECT,         OBJECT_DOCUMENT,  nullptr,   nullptr,        false},
    {HOST_WINDOW,    "onunload",        JS_NAME_ONUNLOAD,         ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_WINDOW,    "location",        JS_NAME_LOCATION,         ROLE_LOCATION,       OBJECT_LOCATION,  nullptr,   nullptr,        false},
    {HOST_WINDOW,    "navigator",       JS_NAME_NAVIGATOR,        ROLE_OBJECT,         OBJECT_NAVIGATOR, nullptr,   nullptr,        false},
    {HOST_WINDOW,    "defaultStatus",   JS_NAME_DEFAULT_STATUS,   ROLE_TEXT,           0,                "",        nullptr,        false},

    {HOST_DOCUMENT,  "URL",             JS_NAME_URL,              ROLE_ADDRESS,        PART_HREF,        nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "title",           JS_NAME_TITLE,            ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_DOCUMENT,  "domain",          JS_NAME_DOMAIN,           ROLE_ADDRESS,        PART_HOSTNAME,    nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "cookie",          JS_NAME_COOKIE,           ROLE_COOKIE,         0,                nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "onload",          JS_NAME_ONLOAD,           ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "bgColor",         JS_NAME_BG_COLOR,         ROLE_TEXT,           0,                "#ffffff", "bgcolor",      false},
    {HOST_DOCUMENT,  "fgColor",         JS_NAME_FG_COLOR,         ROLE_TEXT,           0,                "#000000", "text",         false},
    {HOST_DOCUMENT,  "onunload",        JS_NAME_ONUNLOAD,         ROLE_TEXT,           0,                nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "location",        JS_NAME_LOCATION,         ROLE_URL_PART,       PART_HREF,        nullptr,   nullptr,        false},
    {HOST_DOCUMENT,  "referrer",        JS_NAME_REFERRER,         ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_DOCUMENT,  "linkColor",       JS_NAME_LINK_COLOR,       ROLE_TEXT,           0,                "#0000ee", "link",         false},
    {HOST_DOCUMENT,  "vlinkColor",      JS_NAME_VLINK_COLOR,      ROLE_TEXT,           0,                "#551a8b", "vlink",        false},
    {HOST_DOCUMENT,  "alinkColor",      JS_NAME_ALINK_COLOR,      ROLE_TEXT,           0,                "#ff0000", "alink",        false},
    {HOST_DOCUMENT,  "lastModified",    JS_NAME_LAST_MODIFIED,    ROLE_TEXT,           0,                "",        nullptr,        false},

    {HOST_FORM,      "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_FORM,      "target",          JS_NAME_TARGET,           ROLE_TEXT,           0,                "",        "target",       true},
    {HOST_FORM,      "method",          JS_NAME_METHOD,           ROLE_TEXT,           0,                "get",     "method",       true},
    {HOST_FORM,      "action",          JS_NAME_ACTION,           ROLE_TEXT,           0,                "",        "action",       true},
    {HOST_FORM,      "onreset",         JS_NAME_ONRESET,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_FORM,      "onsubmit",        JS_NAME_ONSUBMIT,         ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_FORM,      "encoding",        JS_NAME_ENCODING,         ROLE_TEXT,           0,                "application/x-www-form-urlencoded","enctype",      true},

    {HOST_BUTTON,    "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_BUTTON,    "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_BUTTON,    "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_BUTTON,    "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_BUTTON,    "onclick",         JS_NAME_ONCLICK,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_CHECKBOX,  "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_CHECKBOX,  "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_CHECKBOX,  "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_CHECKBOX,  "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "on",      "value",        true},
    {HOST_CHECKBOX,  "checked",         JS_NAME_CHECKED,          ROLE_FLAG,           0,                nullptr,   "checked",      true},
    {HOST_CHECKBOX,  "onclick",         JS_NAME_ONCLICK,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_CHECKBOX,  "defaultChecked",  JS_NAME_DEFAULT_CHECKED,  ROLE_FLAG,           0,                nullptr,   "checked",      false},

    {HOST_HIDDEN,    "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_HIDDEN,    "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_HIDDEN,    "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_HIDDEN,    "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "",        "value",        true},

    {HOST_PASSWORD,  "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_PASSWORD,  "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_PASSWORD,  "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_PASSWORD,  "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_PASSWORD,  "onblur",          JS_NAME_ONBLUR,           ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_PASSWORD,  "onfocus",         JS_NAME_ONFOCUS,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_PASSWORD,  "onchange",        JS_NAME_ONCHANGE,         ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_RADIO,     "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_RADIO,     "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_RADIO,     "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_RADIO,     "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "on",      "value",        true},
    {HOST_RADIO,     "checked",         JS_NAME_CHECKED,          ROLE_FLAG,           0,                nullptr,   "checked",      true},
    {HOST_RADIO,     "onclick",         JS_NAME_ONCLICK,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_RADIO,     "defaultChecked",  JS_NAME_DEFAULT_CHECKED,  ROLE_FLAG,           0,                nullptr,   "checked",      false},

    {HOST_SUBMIT,    "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_SUBMIT,    "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_SUBMIT,    "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_SUBMIT,    "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_SUBMIT,    "onclick",         JS_NAME_ONCLICK,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_SELECT,    "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_SELECT,    "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_SELECT,    "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_SELECT,    "length",          JS_NAME_LENGTH,           ROLE_MEMBER_COUNT,   0,                nullptr,   nullptr,        false},
    {HOST_SELECT,    "onchange",        JS_NAME_ONCHANGE,         ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_SELECT,    "selectedIndex",   JS_NAME_SELECTED_INDEX,   ROLE_SELECTED_INDEX, 0,                nullptr,   nullptr,        false},

    {HOST_RESET,     "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_RESET,     "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_RESET,     "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_RESET,     "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_RESET,     "onclick",         JS_NAME_ONCLICK,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_TEXT,      "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_TEXT,      "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_TEXT,      "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_TEXT,      "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_TEXT,      "onblur",          JS_NAME_ONBLUR,           ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXT,      "onfocus",         JS_NAME_ONFOCUS,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXT,      "onchange",        JS_NAME_ONCHANGE,         ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXT,      "defaultValue",    JS_NAME_DEFAULT_VALUE,    ROLE_TEXT,           0,                "",        "value",        false},

    {HOST_TEXTAREA,  "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_TEXTAREA,  "type",            JS_NAME_TYPE,             ROLE_TEXT,           0,                "",        nullptr,        false},
    {HOST_TEXTAREA,  "form",            JS_NAME_FORM,             ROLE_OBJECT,         OBJECT_FORM,      nullptr,   nullptr,        false},
    {HOST_TEXTAREA,  "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "",        CONTENT_SOURCE, true},
    {HOST_TEXTAREA,  "onblur",          JS_NAME_ONBLUR,           ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXTAREA,  "onfocus",         JS_NAME_ONFOCUS,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXTAREA,  "onchange",        JS_NAME_ONCHANGE,         ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_TEXTAREA,  "defaultValue",    JS_NAME_DEFAULT_VALUE,    ROLE_TEXT,           0,                "",        CONTENT_SOURCE, false},

    {HOST_OPTION,    "text",            JS_NAME_TEXT,             ROLE_TEXT,           0,                "",        CONTENT_SOURCE, false},
    {HOST_OPTION,    "index",           JS_NAME_INDEX,            ROLE_POSITION,       0,                nullptr,   nullptr,        false},
    {HOST_OPTION,    "value",           JS_NAME_VALUE,            ROLE_TEXT,           0,                "",        "value",        true},
    {HOST_OPTION,    "selected",        JS_NAME_SELECTED,         ROLE_FLAG,           0,                nullptr,   "selected",     true},
    {HOST_OPTION,    "defaultSelected", JS_NAME_DEFAULT_SELECTED, ROLE_FLAG,           0,                nullptr,   "selected",     false},

    {HOST_HISTORY,   "length",          JS_NAME_LENGTH,           ROLE_NUMBER,         1,                nullptr,   nullptr,        false},

    {HOST_IMAGE,     "src",             JS_NAME_SRC,              ROLE_TEXT,           0,                "",        "src",          true},
    {HOST_IMAGE,     "name",            JS_NAME_NAME,             ROLE_TEXT,           0,                "",        "name",         false},
    {HOST_IMAGE,     "width",           JS_NAME_WIDTH,            ROLE_NUMBER,         0,                nullptr,   "width",        false},
    {HOST_IMAGE,     "lowsrc",          JS_NAME_LOWSRC,           ROLE_TEXT,           0,                "",        "lowsrc",       true},
    {HOST_IMAGE,     "hspace",          JS_NAME_HSPACE,           ROLE_NUMBER,         0,                nullptr,   "hspace",       false},
    {HOST_IMAGE,     "vspace",          JS_NAME_VSPACE,           ROLE_NUMBER,         0,                nullptr,   "vspace",       false},
    {HOST_IMAGE,     "border",          JS_NAME_BORDER,           ROLE_NUMBER,         0,                nullptr,   "border",       false},
    {HOST_IMAGE,     "height",          JS_NAME_HEIGHT,           ROLE_NUMBER,         0,                nullptr,   "height",       false},
    {HOST_IMAGE,     "onload",          JS_NAME_ONLOAD,           ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_IMAGE,     "onabort",         JS_NAME_ONABORT,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_IMAGE,     "onerror",         JS_NAME_ONERROR,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_IMAGE,     "complete",        JS_NAME_COMPLETE,         ROLE_NUMBER,         1,                nullptr,   nullptr,        false},

    {HOST_LINK,      "hash",            JS_NAME_HASH,             ROLE_LINK_PART,      PART_HASH,        nullptr,   nullptr,        false},
    {HOST_LINK,      "href",            JS_NAME_HREF,             ROLE_TEXT,           0,                "",        "href",         true},
    {HOST_LINK,      "host",            JS_NAME_HOST,             ROLE_LINK_PART,      PART_HOST,        nullptr,   nullptr,        false},
    {HOST_LINK,      "port",            JS_NAME_PORT,             ROLE_LINK_PART,      PART_PORT,        nullptr,   nullptr,        false},
    {HOST_LINK,      "target",          JS_NAME_TARGET,           ROLE_TEXT,           0,                "",        "target",       true},
    {HOST_LINK,      "search",          JS_NAME_SEARCH,           ROLE_LINK_PART,      PART_SEARCH,      nullptr,   nullptr,        false},
    {HOST_LINK,      "onclick",         JS_NAME_ONCLICK,          ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_LINK,      "pathname",        JS_NAME_PATHNAME,         ROLE_LINK_PART,      PART_PATHNAME,    nullptr,   nullptr,        false},
    {HOST_LINK,      "hostname",        JS_NAME_HOSTNAME,         ROLE_LINK_PART,      PART_HOSTNAME,    nullptr,   nullptr,        false},
    {HOST_LINK,      "protocol",        JS_NAME_PROTOCOL,         ROLE_LINK_PART,      PART_PROTOCOL,    nullptr,   nullptr,        false},
    {HOST_LINK,      "onmouseout",      JS_NAME_ONMOUSEOUT,       ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},
    {HOST_LINK,      "onmouseover",     JS_NAME_ONMOUSEOVER,      ROLE_OBJECT,         OBJECT_HANDLER,   nullptr,   nullptr,        false},

    {HOST_LOCATION,  "hash",            JS_NAME_HASH,             ROLE_URL_PART,       PART_HASH,        nullptr,   nullptr,        false},
    {HOST_LOCATION,  "href",            JS_NAME_HREF,             ROLE_URL_PART,       PART_HREF,        nullptr,   nullptr,        false},
    {HOST_LOCATION,  "host",            JS_NAME_HOST,             ROLE_URL_PART,       PART_HOST,        nullptr,   nullptr,        false},
    {HOST_LOCATION,  "port",            JS_NAME_PORT,             ROLE_URL_PART,       PART_PORT,        nullptr,   nullptr,        false},
    {HOST_LOCATION,  "search",          JS_NAME_SEARCH,           ROLE_URL_PART,       PART_SEARCH,      nullptr,   nullptr,        false},
    {HOST_LOCATION,  "pathname",        JS_NAME_PATHNAME,         ROLE_URL_PART,       PART_PATHNAME,    nullptr,   nullptr,        false},
    {HOST_LOCATION,  "hostname",        JS_NAME_HOSTNAME,         ROLE_URL_PART,       PART_HOSTNAME,    nullptr,   nullptr,        false},
    {HOST_LOCATION,  "protocol",        JS_NAME_PROTOCOL,         ROLE_URL_PART,       PART_PROTOCOL,    nullptr,   nullptr,        false},

    {HOST_NAVIGATOR, "appName",         JS_NAME_APP_NAME,         ROLE_TEXT,           0,                "Zemjs",   nullptr,        false},
    {HOST_NAVIGATOR, "userAgent",       JS_NAME_USER_AGENT,       ROLE_TEXT,           0,                "Zemjs/0.1 (command line)",nullptr,        false},
    {HOST_NAVIGATOR, "appVersion",      JS_NAME_APP_VERSION,      ROLE_TEXT,           0,                "0.1 (command line)",nullptr,        false},
    {HOST_NAVIGATOR, "appCodeName",     JS_NAME_APP_CODE_NAME,    ROLE_TEXT,           0,                "Zemjs",   nullptr,        false},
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
    CODE_SRC           = JS_NAME_SRC,
    CODE_NAME          = JS_NAME_NAME,   // an object's name, which is also its own name in searches
    CODE_HREF          = JS_NAME_HREF,
    CODE_TYPE          = JS_NAME_TYPE,
    CODE_TEXT          = JS_NAME_TEXT,
    CODE_VALUE         = JS_NAME_VALUE,
    CODE_TITLE         = JS_NAME_TITLE,
    CODE_TARGET        = JS_NAME_TARGET,
    CODE_METHOD        = JS_NAME_METHOD,
    CODE_ACTION        = JS_NAME_ACTION,
    CODE_CHECKED       = JS_NAME_CHECKED,
    CODE_SELECTED      = JS_NAME_SELECTED,
    CODE_REFERRER      = JS_NAME_REFERRER,
    CODE_DEFAULT_VALUE = JS_NAME_DEFAULT_VALUE,
    CODE_LAST_MODIFIED = JS_NAME_LAST_MODIFIED,  // the document's lastModified, from the file's time
};

// The collections a page's objects sit in, by the name index of their property.
enum CollectionCode : int32_t {
    COLLECTION_LINKS    = JS_NAME_LINKS,
    COLLECTION_FORMS    = JS_NAME_FORMS,
    COLLECTION_EMBEDS   = JS_NAME_EMBEDS,
    COLLECTION_IMAGES   = JS_NAME_IMAGES,
    COLLECTION_FRAMES   = JS_NAME_FRAMES,
    COLLECTION_APPLETS  = JS_NAME_APPLETS,
    COLLECTION_ANCHORS  = JS_NAME_ANCHORS,
    COLLECTION_OPTIONS  = JS_NAME_OPTIONS,
    COLLECTION_ELEMENTS = JS_NAME_ELEMENTS,
};

// The events a page fires, by the property code under which an element keeps its
// handler, and the attribute that sets one in the markup.
enum EventCode : int32_t {
    EVENT_LOAD       = JS_NAME_ONLOAD,
    EVENT_BLUR       = JS_NAME_ONBLUR,
    EVENT_RESET      = JS_NAME_ONRESET,
    EVENT_ABORT      = JS_NAME_ONABORT,
    EVENT_CLICK      = JS_NAME_ONCLICK,
    EVENT_ERROR      = JS_NAME_ONERROR,
    EVENT_FOCUS      = JS_NAME_ONFOCUS,
    EVENT_SUBMIT     = JS_NAME_ONSUBMIT,
    EVENT_UNLOAD     = JS_NAME_ONUNLOAD,
    EVENT_CHANGE     = JS_NAME_ONCHANGE,
    EVENT_MOUSE_OUT  = JS_NAME_ONMOUSEOUT,
    EVENT_MOUSE_OVER = JS_NAME_ONMOUSEOVER,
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
    METHOD_ALERT          = JS_METHOD_ALERT,
    METHOD_BLUR           = JS_METHOD_BLUR,
    METHOD_CLEAR_TIMEOUT  = JS_METHOD_CLEAR_TIMEOUT,
    METHOD_CLOSE          = JS_METHOD_CLOSE,
    METHOD_CONFIRM        = JS_METHOD_CONFIRM,
    METHOD_FOCUS          = JS_METHOD_FOCUS,
    METHOD_OPEN           = JS_METHOD_OPEN,
    METHOD_PROMPT         = JS_METHOD_PROMPT,
    METHOD_SCROLL         = JS_METHOD_SCROLL,
    METHOD_SET_TIMEOUT    = JS_METHOD_SET_TIMEOUT,
    METHOD_DOCUMENT_CLEAR = JS_METHOD_DOCUMENT_CLEAR,
    METHOD_DOCUMENT_CLOSE = JS_METHOD_DOCUMENT_CLOSE,
    METHOD_DOCUMENT_OPEN  = JS_METHOD_DOCUMENT_OPEN,
    METHOD_WRITE          = JS_METHOD_WRITE,
    METHOD_WRITELN        = JS_METHOD_WRITELN,
    METHOD_FORM_RESET     = JS_METHOD_RESET,
    METHOD_FORM_SUBMIT    = JS_METHOD_SUBMIT,
    METHOD_ELEMENT_BLUR   = JS_METHOD_ELEMENT_BLUR,
    METHOD_ELEMENT_FOCUS  = JS_METHOD_ELEMENT_FOCUS,
    METHOD_ELEMENT_SELECT = JS_METHOD_ELEMENT_SELECT,
    METHOD_RELOAD         = JS_METHOD_RELOAD,
    METHOD_REPLACE        = JS_METHOD_REPLACE,
    METHOD_BACK           = JS_METHOD_BACK,
    METHOD_FORWARD        = JS_METHOD_FORWARD,
    METHOD_GO             = JS_METHOD_GO,
    METHOD_CLOSED_QUERY   = WINDOW_CLOSED_QUERY,               // is this window closed?
    METHOD_NEW_IMAGE      = JS_CONSTRUCTOR_IMAGE,  // new Image()
};

// The operator codes hostSetValue receives with an assigned text.
enum AssignOperator : int32_t {
    ASSIGN_ADD   = JS_OP_ADD_ASSIGN,  // +=
    ASSIGN_SUB   = JS_OP_SUB_ASSIGN,  // -=
    ASSIGN_DIV   = JS_OP_DIV_ASSIGN,  // /=
    ASSIGN_MUL   = JS_OP_MUL_ASSIGN,  // *=
    ASSIGN_MOD   = JS_OP_MOD_ASSIGN,  // %=
    ASSIGN_AND   = JS_OP_AND_ASSIGN,  // &=
    ASSIGN_OR    = JS_OP_OR_ASSIGN,  // |=
    ASSIGN_XOR   = JS_OP_XOR_ASSIGN,  // ^=
    ASSIGN_PLAIN = JS_OP_ASSIGN,  // =
    ASSIGN_SHL   = JS_OP_SHL_ASSIGN,  // <<=
    ASSIGN_SHR   = JS_OP_SHR_ASSIGN,  // >>=
    ASSIGN_USHR  = JS_OP_USHR_ASSIGN,  // >>>=
};

}  // namespace zemjs_cli
