// host/HostCatalogue.h: the predefined properties of every host type, as data.
// One table per class lists each predefined name it knows and what the name is: a
// shared method or constructor object, a value the engine holds itself (the object,
// the shared null, one of its collections), or a value that lives on the host side
// (an object read with hostGetObject, or a text or number read with hostGetValue),
// and whether scripts may assign it. A name that is not in its class's table is not
// predefined there. Host read and host write (host/HostObject.cpp) are the only code
// that interprets the tables.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "zemjs.h"
#include "zemjs_codes.h"

enum PropertyKind : int8_t {
    PROPERTY_METHOD,       // code: the shared method object's code
    PROPERTY_CONSTRUCTOR,  // code: the shared constructor object's code
    PROPERTY_FIXED,        // code: which value the engine answers (FixedValue or a field)
    PROPERTY_HOST_OBJECT,  // the host holds an object: read with hostGetObject, written with it
    PROPERTY_HOST_VALUE,   // the host holds a text or number: read with hostGetValue, written as text
};

// What a fixed row answers. Codes from 0 up name the object's counted field of that
// number (the enums below); an empty field reads as the shared null.
enum FixedValue : int16_t {
    FIXED_CLOSED = -3,  // the window's closed state, asked of the host each time
    FIXED_NULL   = -2,  // the shared null
    FIXED_SELF   = -1,  // the object itself
};
constexpr int16_t NO_CODE = -1;  // the code column of host object and host value rows

// The counted fields of the classes that have any, by number.
enum DocumentField : int16_t {
    DOCUMENT_ANCHORS,
    DOCUMENT_APPLETS,
    DOCUMENT_EMBEDS,  // also answers "plugins"
    DOCUMENT_FORMS,
    DOCUMENT_IMAGES,
    DOCUMENT_LINKS,
    DOCUMENT_WINDOW,  // the window given at creation; no row reads it
    DOCUMENT_FIELD_COUNT,
};
// A form's elements, a select's options, a plug-in's MIME types, a group's elements.
enum CollectionField : int16_t { OWN_COLLECTION, COLLECTION_FIELD_COUNT };
enum MimeTypeField : int16_t { MIME_TYPE_PLUGIN, MIME_TYPE_FIELD_COUNT };
enum NavigatorField : int16_t { NAVIGATOR_MIME_TYPES, NAVIGATOR_PLUGINS, NAVIGATOR_FIELD_COUNT };

// Every fact about one predefined name of a class. Rows not marked writable are
// read-only.
struct CatalogueRow {
    const char *name;
    int16_t nameIndex;
    PropertyKind kind;
    int16_t code;
    bool writable;
};

struct Catalogue {
    const CatalogueRow *rows;
    size_t count;
};

// The table of a type number; empty for a number without a host class, the
// collection type 6 among them (collections answer as arrays).
Catalogue catalogueOf(int32_t typeNumber);

// The row of a name in the table of a type number, or null.
const CatalogueRow *findCatalogueRow(int32_t typeNumber, int32_t nameIndex);

// What a read or write of a name on the window meets first, by name index: every
// global name a page reads or writes is asked of the window first, so this is one
// index, made from the window's table and the names every object answers.
enum WindowNameKind : uint8_t {
    WINDOW_NAME_OWN,            // nothing predefined: the own property answers
    WINDOW_NAME_OBJECT_METHOD,  // no row, a method every object answers: read as it, written as own
    WINDOW_NAME_CLASS_ROW,      // a method or constructor row: read as its shared object
    WINDOW_NAME_FIXED_ROW,      // the window itself or the shared null
    WINDOW_NAME_ROW,            // any other row (the closed state, what the host holds)
};
struct WindowName {
    WindowNameKind kind;
    int16_t code;  // the row's code (the object method's for WINDOW_NAME_OBJECT_METHOD)
};
extern const std::array<WindowName, JS_NAME_COUNT> windowNames;

// A script function stored into one of these event properties of one of these types
// reaches the host as a handler copy of itself.
struct EventNameRow {
    const char *name;
    int16_t nameIndex;
};
inline constexpr EventNameRow eventNameRows[] = {
    {"onload",      JS_NAME_ONLOAD},
    {"onblur",      JS_NAME_ONBLUR},
    {"onreset",     JS_NAME_ONRESET},
    {"onabort",     JS_NAME_ONABORT},
    {"onclick",     JS_NAME_ONCLICK},
    {"onfocus",     JS_NAME_ONFOCUS},
    {"onsubmit",    JS_NAME_ONSUBMIT},
    {"onunload",    JS_NAME_ONUNLOAD},
    {"onchange",    JS_NAME_ONCHANGE},
    {"onmouseout",  JS_NAME_ONMOUSEOUT},
    {"onmouseover", JS_NAME_ONMOUSEOVER},
};
inline constexpr int32_t eventTypeNumbers[] = {
    JS_TYPE_CLICK_ELEMENT,   JS_TYPE_CHECK_ELEMENT,   JS_TYPE_EDIT_ELEMENT,    JS_TYPE_CHECK_ELEMENT_2,
    JS_TYPE_CLICK_ELEMENT_2, JS_TYPE_SELECT,          JS_TYPE_CLICK_ELEMENT_3, JS_TYPE_TEXT_ELEMENT,
    JS_TYPE_TEXT_ELEMENT_2,  JS_TYPE_IMAGE,           JS_TYPE_LINK,
};

bool isEventProperty(int32_t typeNumber, int32_t nameIndex);
