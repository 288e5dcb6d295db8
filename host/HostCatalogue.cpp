/*
 * Describes at compile time which predefined properties the host object types have, and answers
 * lookups in that description. The row tables are gathered by type number in catalogueTable; from
 * it rowPositions maps a type and a name index to a row, and windowNames classifies every name
 * index as the window sees it. findCatalogueRow therefore needs array reads where a search would
 * walk the rows. All of it is constant data: no set-up call is needed, and row pointers handed out
 * stay valid for the whole run.
 */
#include "host/HostCatalogue.h"

#include <array>
#include <iterator>

#include "core/Engine.h"
#include "core/NameTable.h"
#include "core/ObjectValue.h"
#include "core/RowTable.h"

namespace {

// Short names that keep a table row on one line. In the tables below METHOD, CONSTRUCTOR and FIXED
// rows carry a code of their own, while HOST_OBJECT and HOST_VALUE rows carry NO_CODE, so the name
// index is what tells those apart.
constexpr PropertyKind METHOD = PROPERTY_METHOD;
constexpr PropertyKind CONSTRUCTOR = PROPERTY_CONSTRUCTOR;
constexpr PropertyKind FIXED = PROPERTY_FIXED;
constexpr PropertyKind HOST_OBJECT = PROPERTY_HOST_OBJECT;
constexpr PropertyKind HOST_VALUE = PROPERTY_HOST_VALUE;
constexpr bool WRITABLE = true;
constexpr bool READ_ONLY = false;

// Several names may share one code: "self" and "window" are both FIXED_SELF, and "sun", "java",
// "netscape" and "Packages" are all FIXED_NULL. Among the HOST_OBJECT rows only "location" is
// writable. The event properties are HOST_VALUE here, where forms, elements, images and links have
// them as HOST_OBJECT. This table also feeds windowNameOf, so changing a row's kind or code
// changes windowNames too.
constexpr CatalogueRow windowRows[] = {
    {"open",          JS_NAME_OPEN,           METHOD,      JS_METHOD_OPEN,          WRITABLE},
    {"eval",          JS_NAME_EVAL,           METHOD,      METHOD_EVAL,             WRITABLE},
    {"blur",          JS_NAME_BLUR,           METHOD,      JS_METHOD_BLUR,          WRITABLE},
    {"isNaN",         JS_NAME_IS_NAN,         METHOD,      METHOD_IS_NAN,           WRITABLE},
    {"taint",         JS_NAME_TAINT,          METHOD,      METHOD_TAINT,            WRITABLE},
    {"alert",         JS_NAME_ALERT,          METHOD,      JS_METHOD_ALERT,         WRITABLE},
    {"close",         JS_NAME_CLOSE,          METHOD,      JS_METHOD_CLOSE,         WRITABLE},
    {"focus",         JS_NAME_FOCUS,          METHOD,      JS_METHOD_FOCUS,         WRITABLE},
    {"escape",        JS_NAME_ESCAPE,         METHOD,      METHOD_ESCAPE,           WRITABLE},
    {"prompt",        JS_NAME_PROMPT,         METHOD,      JS_METHOD_PROMPT,        WRITABLE},
    {"scroll",        JS_NAME_SCROLL,         METHOD,      JS_METHOD_SCROLL,        WRITABLE},
    {"untaint",       JS_NAME_UNTAINT,        METHOD,      METHOD_UNTAINT,          WRITABLE},
    {"confirm",       JS_NAME_CONFIRM,        METHOD,      JS_METHOD_CONFIRM,       WRITABLE},
    {"parseInt",      JS_NAME_PARSE_INT,      METHOD,      METHOD_PARSE_INT,        WRITABLE},
    {"unescape",      JS_NAME_UNESCAPE,       METHOD,      METHOD_UNESCAPE,         WRITABLE},
    {"parseFloat",    JS_NAME_PARSE_FLOAT,    METHOD,      METHOD_PARSE_FLOAT,      WRITABLE},
    {"setTimeout",    JS_NAME_SET_TIMEOUT,    METHOD,      JS_METHOD_SET_TIMEOUT,   WRITABLE},
    {"clearTimeout",  JS_NAME_CLEAR_TIMEOUT,  METHOD,      JS_METHOD_CLEAR_TIMEOUT, WRITABLE},
    {"Date",          JS_NAME_DATE,           CONSTRUCTOR, CONSTRUCTOR_DATE,        WRITABLE},
    {"Math",          JS_NAME_MATH,           CONSTRUCTOR, CONSTRUCTOR_MATH,        WRITABLE},
    {"Array",         JS_NAME_ARRAY,          CONSTRUCTOR, CONSTRUCTOR_ARRAY,       WRITABLE},
    {"Image",         JS_NAME_IMAGE,          CONSTRUCTOR, JS_CONSTRUCTOR_IMAGE,    WRITABLE},
    {"Object",        JS_NAME_OBJECT,         CONSTRUCTOR, CONSTRUCTOR_OBJECT,      WRITABLE},
    {"Number",        JS_NAME_NUMBER,         CONSTRUCTOR, CONSTRUCTOR_NUMBER,      WRITABLE},
    {"String",        JS_NAME_STRING,         CONSTRUCTOR, CONSTRUCTOR_STRING,      WRITABLE},
    {"Function",      JS_NAME_FUNCTION,       CONSTRUCTOR, CONSTRUCTOR_FUNCTION,    WRITABLE},
    {"self",          JS_NAME_SELF,           FIXED,       FIXED_SELF,              READ_ONLY},
    {"window",        JS_NAME_WINDOW,         FIXED,       FIXED_SELF,              READ_ONLY},
    {"sun",           JS_NAME_SUN,            FIXED,       FIXED_NULL,              READ_ONLY},
    {"java",          JS_NAME_JAVA,           FIXED,       FIXED_NULL,              READ_ONLY},
    {"netscape",      JS_NAME_NETSCAPE,       FIXED,       FIXED_NULL,              READ_ONLY},
    {"Packages",      JS_NAME_PACKAGES,       FIXED,       FIXED_NULL,              READ_ONLY},
    {"closed",        JS_NAME_CLOSED,         FIXED,       FIXED_CLOSED,            READ_ONLY},
    {"location",      JS_NAME_LOCATION,       HOST_OBJECT, NO_CODE,                 WRITABLE},
    {"top",           JS_NAME_TOP,            HOST_OBJECT, NO_CODE,                 READ_ONLY},
    {"parent",        JS_NAME_PARENT,         HOST_OBJECT, NO_CODE,                 READ_ONLY},
    {"frames",        JS_NAME_FRAMES,         HOST_OBJECT, NO_CODE,                 READ_ONLY},
    {"opener",        JS_NAME_OPENER,         HOST_OBJECT, NO_CODE,                 READ_ONLY},
    {"history",       JS_NAME_HISTORY,        HOST_OBJECT, NO_CODE,                 READ_ONLY},
    {"document",      JS_NAME_DOCUMENT,       HOST_OBJECT, NO_CODE,                 READ_ONLY},
    {"navigator",     JS_NAME_NAVIGATOR,      HOST_OBJECT, NO_CODE,                 READ_ONLY},
    {"name",          JS_NAME_NAME,           HOST_VALUE,  NO_CODE,                 WRITABLE},
    {"status",        JS_NAME_STATUS,         HOST_VALUE,  NO_CODE,                 WRITABLE},
    {"onload",        JS_NAME_ONLOAD,         HOST_VALUE,  NO_CODE,                 WRITABLE},
    {"onblur",        JS_NAME_ONBLUR,         HOST_VALUE,  NO_CODE,                 WRITABLE},
    {"onerror",       JS_NAME_ONERROR,        HOST_VALUE,  NO_CODE,                 WRITABLE},
    {"onfocus",       JS_NAME_ONFOCUS,        HOST_VALUE,  NO_CODE,                 WRITABLE},
    {"onunload",      JS_NAME_ONUNLOAD,       HOST_VALUE,  NO_CODE,                 WRITABLE},
    {"length",        JS_NAME_LENGTH,         HOST_VALUE,  NO_CODE,                 READ_ONLY},
    {"defaultStatus", JS_NAME_DEFAULT_STATUS, HOST_VALUE,  NO_CODE,                 READ_ONLY},
};

// "open", "close" and "location" have the same name indices as on the window but other meanings:
// "open" is JS_METHOD_DOCUMENT_OPEN here and JS_METHOD_OPEN there, and "location" is a host value
// instead of a host object. A name index therefore means nothing without its type number. "embeds"
// and "plugins" are two names for one collection.
constexpr CatalogueRow documentRows[] = {
    {"open",         JS_NAME_OPEN,          METHOD,     JS_METHOD_DOCUMENT_OPEN,  WRITABLE},
    {"clear",        JS_NAME_CLEAR,         METHOD,     JS_METHOD_DOCUMENT_CLEAR, WRITABLE},
    {"close",        JS_NAME_CLOSE,         METHOD,     JS_METHOD_DOCUMENT_CLOSE, WRITABLE},
    {"write",        JS_NAME_WRITE,         METHOD,     JS_METHOD_WRITE,          WRITABLE},
    {"writeln",      JS_NAME_WRITELN,       METHOD,     JS_METHOD_WRITELN,        WRITABLE},
    {"anchors",      JS_NAME_ANCHORS,       FIXED,      DOCUMENT_ANCHORS,         READ_ONLY},
    {"applets",      JS_NAME_APPLETS,       FIXED,      DOCUMENT_APPLETS,         READ_ONLY},
    {"embeds",       JS_NAME_EMBEDS,        FIXED,      DOCUMENT_EMBEDS,          READ_ONLY},
    {"plugins",      JS_NAME_PLUGINS,       FIXED,      DOCUMENT_EMBEDS,          READ_ONLY},
    {"forms",        JS_NAME_FORMS,         FIXED,      DOCUMENT_FORMS,           READ_ONLY},
    {"images",       JS_NAME_IMAGES,        FIXED,      DOCUMENT_IMAGES,          READ_ONLY},
    {"links",        JS_NAME_LINKS,         FIXED,      DOCUMENT_LINKS,           READ_ONLY},
    {"URL",          JS_NAME_URL,           HOST_VALUE, NO_CODE,                  WRITABLE},
    {"title",        JS_NAME_TITLE,         HOST_VALUE, NO_CODE,                  WRITABLE},
    {"domain",       JS_NAME_DOMAIN,        HOST_VALUE, NO_CODE,                  WRITABLE},
    {"cookie",       JS_NAME_COOKIE,        HOST_VALUE, NO_CODE,                  WRITABLE},
    {"onload",       JS_NAME_ONLOAD,        HOST_VALUE, NO_CODE,                  WRITABLE},
    {"bgColor",      JS_NAME_BG_COLOR,      HOST_VALUE, NO_CODE,                  WRITABLE},
    {"fgColor",      JS_NAME_FG_COLOR,      HOST_VALUE, NO_CODE,                  WRITABLE},
    {"onunload",     JS_NAME_ONUNLOAD,      HOST_VALUE, NO_CODE,                  WRITABLE},
    {"location",     JS_NAME_LOCATION,      HOST_VALUE, NO_CODE,                  WRITABLE},
    {"referrer",     JS_NAME_REFERRER,      HOST_VALUE, NO_CODE,                  WRITABLE},
    {"linkColor",    JS_NAME_LINK_COLOR,    HOST_VALUE, NO_CODE,                  WRITABLE},
    {"vlinkColor",   JS_NAME_VLINK_COLOR,   HOST_VALUE, NO_CODE,                  WRITABLE},
    {"alinkColor",   JS_NAME_ALINK_COLOR,   HOST_VALUE, NO_CODE,                  WRITABLE},
    {"lastModified", JS_NAME_LAST_MODIFIED, HOST_VALUE, NO_CODE,                  WRITABLE},
};

// Unlike the window's and the document's, these methods are read-only. OWN_COLLECTION is not
// particular to forms: select, plug-in and element group rows use it too, under other names, so
// the code alone does not tell which collection is meant.
constexpr CatalogueRow formRows[] = {
    {"reset",    JS_NAME_RESET,    METHOD,      JS_METHOD_RESET,  READ_ONLY},
    {"submit",   JS_NAME_SUBMIT,   METHOD,      JS_METHOD_SUBMIT, READ_ONLY},
    {"elements", JS_NAME_ELEMENTS, FIXED,       OWN_COLLECTION,   READ_ONLY},
    {"onreset",  JS_NAME_ONRESET,  HOST_OBJECT, NO_CODE,          WRITABLE},
    {"onsubmit", JS_NAME_ONSUBMIT, HOST_OBJECT, NO_CODE,          WRITABLE},
    {"target",   JS_NAME_TARGET,   HOST_VALUE,  NO_CODE,          WRITABLE},
    {"method",   JS_NAME_METHOD,   HOST_VALUE,  NO_CODE,          WRITABLE},
    {"action",   JS_NAME_ACTION,   HOST_VALUE,  NO_CODE,          WRITABLE},
    {"encoding", JS_NAME_ENCODING, HOST_VALUE,  NO_CODE,          WRITABLE},
    {"name",     JS_NAME_NAME,     HOST_VALUE,  NO_CODE,          READ_ONLY},
};

// Form elements: the rows each kind adds to what every element answers, joined into
// one table per kind below. The select has "options" where the others have "value".
constexpr CatalogueRow elementIdentityRows[] = {
    {"name", JS_NAME_NAME, HOST_VALUE,  NO_CODE, READ_ONLY},
    {"type", JS_NAME_TYPE, HOST_VALUE,  NO_CODE, READ_ONLY},
    {"form", JS_NAME_FORM, HOST_OBJECT, NO_CODE, READ_ONLY},
};

// Kept apart from the identity rows because the select takes those without this one.
constexpr CatalogueRow elementValueRows[] = {
    {"value", JS_NAME_VALUE, HOST_VALUE, NO_CODE, WRITABLE},
};

// Shared by the click and check elements; the edit and text elements have no "onclick" row.
constexpr CatalogueRow clickRows[] = {
    {"onclick", JS_NAME_ONCLICK, HOST_OBJECT, NO_CODE, WRITABLE},
};

// Only the present state can be written; "defaultChecked" is read-only, as "defaultValue" is for
// text elements.
constexpr CatalogueRow checkRows[] = {
    {"checked",        JS_NAME_CHECKED,         HOST_VALUE, NO_CODE, WRITABLE},
    {"defaultChecked", JS_NAME_DEFAULT_CHECKED, HOST_VALUE, NO_CODE, READ_ONLY},
};

// The methods have element codes of their own: "blur" is JS_METHOD_ELEMENT_BLUR here, though the
// window's "blur", under the same name index, is JS_METHOD_BLUR.
constexpr CatalogueRow editRows[] = {
    {"blur",     JS_NAME_BLUR,     METHOD,      JS_METHOD_ELEMENT_BLUR,   WRITABLE},
    {"focus",    JS_NAME_FOCUS,    METHOD,      JS_METHOD_ELEMENT_FOCUS,  WRITABLE},
    {"select",   JS_NAME_SELECT,   METHOD,      JS_METHOD_ELEMENT_SELECT, WRITABLE},
    {"onblur",   JS_NAME_ONBLUR,   HOST_OBJECT, NO_CODE,                  WRITABLE},
    {"onfocus",  JS_NAME_ONFOCUS,  HOST_OBJECT, NO_CODE,                  WRITABLE},
    {"onchange", JS_NAME_ONCHANGE, HOST_OBJECT, NO_CODE,                  WRITABLE},
};

// A part of its own because JS_TYPE_EDIT_ELEMENT has the edit rows without it, while the two text
// element types have both.
constexpr CatalogueRow defaultValueRows[] = {
    {"defaultValue", JS_NAME_DEFAULT_VALUE, HOST_VALUE, NO_CODE, READ_ONLY},
};

// "length" and "selectedIndex" are both read-only, so a selection is changed through the
// "selected" row of an option, which is writable.
constexpr CatalogueRow selectOwnRows[] = {
    {"options",       JS_NAME_OPTIONS,        FIXED,       OWN_COLLECTION, READ_ONLY},
    {"onchange",      JS_NAME_ONCHANGE,       HOST_OBJECT, NO_CODE,        WRITABLE},
    {"length",        JS_NAME_LENGTH,         HOST_VALUE,  NO_CODE,        READ_ONLY},
    {"selectedIndex", JS_NAME_SELECTED_INDEX, HOST_VALUE,  NO_CODE,        READ_ONLY},
};

// The parts in order, as one table.
template <size_t... N>
constexpr std::array<CatalogueRow, (N + ...)> joinRows(const CatalogueRow (&...parts)[N]) {
    // The length is the sum of the parts' lengths, worked out from their types, so a row added to
    // a part lengthens every table joined from it. The braces give every row a value from the
    // start, which a constant expression needs before C++20.
    std::array<CatalogueRow, (N + ...)> joined{};
    // Shared by all the append calls below, so each part starts where the one before it ended.
    size_t at = 0;
    // Generic because every part is an array of another length, and so of another type. The fold
    // over the comma operator runs the calls from left to right, which keeps the parts in argument
    // order.
    auto append = [&](const auto &part) {
        for (const CatalogueRow &row : part) joined[at++] = row;
    };
    (append(parts), ...);
    return joined;
}

// Each joined table is a named constant because a Catalogue keeps only a pointer to the rows: a
// table joined on the spot would be gone once the expression ended. The identity rows come first
// in all six, so "name", "type" and "form" are at positions 1 to 3 in each.
constexpr auto plainElementRows = joinRows(elementIdentityRows, elementValueRows);
constexpr auto clickElementRows = joinRows(elementIdentityRows, elementValueRows, clickRows);
constexpr auto checkElementRows = joinRows(elementIdentityRows, elementValueRows, clickRows, checkRows);
constexpr auto editElementRows = joinRows(elementIdentityRows, elementValueRows, editRows);
// The longest of the joined tables: 3 + 1 + 6 + 1 = 11 rows, with "defaultValue" last.
constexpr auto textElementRows = joinRows(elementIdentityRows, elementValueRows, editRows, defaultValueRows);
constexpr auto selectRows = joinRows(elementIdentityRows, selectOwnRows);

// A script can change an option's value and whether it is selected, but not its text, its index or
// its default.
constexpr CatalogueRow optionRows[] = {
    {"value",           JS_NAME_VALUE,            HOST_VALUE, NO_CODE, WRITABLE},
    {"selected",        JS_NAME_SELECTED,         HOST_VALUE, NO_CODE, WRITABLE},
    {"text",            JS_NAME_TEXT,             HOST_VALUE, NO_CODE, READ_ONLY},
    {"index",           JS_NAME_INDEX,            HOST_VALUE, NO_CODE, READ_ONLY},
    {"defaultSelected", JS_NAME_DEFAULT_SELECTED, HOST_VALUE, NO_CODE, READ_ONLY},
};

// Nothing here is writable, the methods included.
constexpr CatalogueRow historyRows[] = {
    {"go",      JS_NAME_GO,      METHOD,     JS_METHOD_GO,      READ_ONLY},
    {"back",    JS_NAME_BACK,    METHOD,     JS_METHOD_BACK,    READ_ONLY},
    {"forward", JS_NAME_FORWARD, METHOD,     JS_METHOD_FORWARD, READ_ONLY},
    {"length",  JS_NAME_LENGTH,  HOST_VALUE, NO_CODE,           READ_ONLY},
};

// Only the handlers and the two addresses, "src" and "lowsrc", can be written; the measures and
// "complete" are read-only. An object made with the window's "Image" constructor gets these rows
// as well if the host gives it JS_TYPE_IMAGE.
constexpr CatalogueRow imageRows[] = {
    {"onload",   JS_NAME_ONLOAD,   HOST_OBJECT, NO_CODE, WRITABLE},
    {"onabort",  JS_NAME_ONABORT,  HOST_OBJECT, NO_CODE, WRITABLE},
    {"onerror",  JS_NAME_ONERROR,  HOST_OBJECT, NO_CODE, WRITABLE},
    {"src",      JS_NAME_SRC,      HOST_VALUE,  NO_CODE, WRITABLE},
    {"lowsrc",   JS_NAME_LOWSRC,   HOST_VALUE,  NO_CODE, WRITABLE},
    {"name",     JS_NAME_NAME,     HOST_VALUE,  NO_CODE, READ_ONLY},
    {"width",    JS_NAME_WIDTH,    HOST_VALUE,  NO_CODE, READ_ONLY},
    {"hspace",   JS_NAME_HSPACE,   HOST_VALUE,  NO_CODE, READ_ONLY},
    {"vspace",   JS_NAME_VSPACE,   HOST_VALUE,  NO_CODE, READ_ONLY},
    {"border",   JS_NAME_BORDER,   HOST_VALUE,  NO_CODE, READ_ONLY},
    {"height",   JS_NAME_HEIGHT,   HOST_VALUE,  NO_CODE, READ_ONLY},
    {"complete", JS_NAME_COMPLETE, HOST_VALUE,  NO_CODE, READ_ONLY},
};

// The address parts are the same eight names as in locationRows, with "target" added; a part added
// to one table does not appear in the other by itself.
constexpr CatalogueRow linkRows[] = {
    {"onclick",     JS_NAME_ONCLICK,     HOST_OBJECT, NO_CODE, WRITABLE},
    {"onmouseout",  JS_NAME_ONMOUSEOUT,  HOST_OBJECT, NO_CODE, WRITABLE},
    {"onmouseover", JS_NAME_ONMOUSEOVER, HOST_OBJECT, NO_CODE, WRITABLE},
    {"hash",        JS_NAME_HASH,        HOST_VALUE,  NO_CODE, WRITABLE},
    {"href",        JS_NAME_HREF,        HOST_VALUE,  NO_CODE, WRITABLE},
    {"host",        JS_NAME_HOST,        HOST_VALUE,  NO_CODE, WRITABLE},
    {"port",        JS_NAME_PORT,        HOST_VALUE,  NO_CODE, WRITABLE},
    {"target",      JS_NAME_TARGET,      HOST_VALUE,  NO_CODE, WRITABLE},
    {"search",      JS_NAME_SEARCH,      HOST_VALUE,  NO_CODE, WRITABLE},
    {"pathname",    JS_NAME_PATHNAME,    HOST_VALUE,  NO_CODE, WRITABLE},
    {"hostname",    JS_NAME_HOSTNAME,    HOST_VALUE,  NO_CODE, WRITABLE},
    {"protocol",    JS_NAME_PROTOCOL,    HOST_VALUE,  NO_CODE, WRITABLE},
};

// Every row is writable, the methods too. There are no event rows, and "target" belongs to links
// only.
constexpr CatalogueRow locationRows[] = {
    {"reload",   JS_NAME_RELOAD,   METHOD,     JS_METHOD_RELOAD,  WRITABLE},
    {"assign",   JS_NAME_ASSIGN,   METHOD,     METHOD_ASSIGN,     WRITABLE},
    {"replace",  JS_NAME_REPLACE,  METHOD,     JS_METHOD_REPLACE, WRITABLE},
    {"hash",     JS_NAME_HASH,     HOST_VALUE, NO_CODE,           WRITABLE},
    {"href",     JS_NAME_HREF,     HOST_VALUE, NO_CODE,           WRITABLE},
    {"host",     JS_NAME_HOST,     HOST_VALUE, NO_CODE,           WRITABLE},
    {"port",     JS_NAME_PORT,     HOST_VALUE, NO_CODE,           WRITABLE},
    {"search",   JS_NAME_SEARCH,   HOST_VALUE, NO_CODE,           WRITABLE},
    {"pathname", JS_NAME_PATHNAME, HOST_VALUE, NO_CODE,           WRITABLE},
    {"hostname", JS_NAME_HOSTNAME, HOST_VALUE, NO_CODE,           WRITABLE},
    {"protocol", JS_NAME_PROTOCOL, HOST_VALUE, NO_CODE,           WRITABLE},
};

// "enabledPlugin" has a code of its own and not OWN_COLLECTION, since it names a single plug-in.
constexpr CatalogueRow mimeTypeRows[] = {
    {"enabledPlugin", JS_NAME_ENABLED_PLUGIN, FIXED,      MIME_TYPE_PLUGIN, READ_ONLY},
    {"name",          JS_NAME_NAME,           HOST_VALUE, NO_CODE,          READ_ONLY},
    {"suffixes",      JS_NAME_SUFFIXES,       HOST_VALUE, NO_CODE,          READ_ONLY},
    {"description",   JS_NAME_DESCRIPTION,    HOST_VALUE, NO_CODE,          READ_ONLY},
};

// "plugins" has the same name index as the document's row but another code: here it is the
// navigator's own collection, there the document's embeds.
constexpr CatalogueRow navigatorRows[] = {
    {"javaEnabled",  JS_NAME_JAVA_ENABLED,  METHOD,     METHOD_JAVA_ENABLED,  READ_ONLY},
    {"taintEnabled", JS_NAME_TAINT_ENABLED, METHOD,     METHOD_TAINT_ENABLED, READ_ONLY},
    {"mimeTypes",    JS_NAME_MIME_TYPES,    FIXED,      NAVIGATOR_MIME_TYPES, READ_ONLY},
    {"plugins",      JS_NAME_PLUGINS,       FIXED,      NAVIGATOR_PLUGINS,    READ_ONLY},
    {"appName",      JS_NAME_APP_NAME,      HOST_VALUE, NO_CODE,              READ_ONLY},
    {"userAgent",    JS_NAME_USER_AGENT,    HOST_VALUE, NO_CODE,              READ_ONLY},
    {"appVersion",   JS_NAME_APP_VERSION,   HOST_VALUE, NO_CODE,              READ_ONLY},
    {"appCodeName",  JS_NAME_APP_CODE_NAME, HOST_VALUE, NO_CODE,              READ_ONLY},
};

// The reverse of mimeTypeRows: a plug-in has a collection of MIME types, a MIME type one plug-in.
constexpr CatalogueRow pluginRows[] = {
    {"mimeTypes",   JS_NAME_MIME_TYPES,  FIXED,      OWN_COLLECTION, READ_ONLY},
    {"name",        JS_NAME_NAME,        HOST_VALUE, NO_CODE,        READ_ONLY},
    {"filename",    JS_NAME_FILENAME,    HOST_VALUE, NO_CODE,        READ_ONLY},
    {"description", JS_NAME_DESCRIPTION, HOST_VALUE, NO_CODE,        READ_ONLY},
};

// Everything else a group answers goes through the group rules (host/HostClasses.cpp).
constexpr CatalogueRow elementGroupRows[] = {
    {"elements", JS_NAME_ELEMENTS, FIXED, OWN_COLLECTION, READ_ONLY},
};

// The row count is taken from the array's type, so it cannot fall out of step with the rows. The
// rows are not copied: the array passed must outlive the Catalogue.
template <size_t N>
constexpr Catalogue catalogue(const CatalogueRow (&rows)[N]) {
    return Catalogue{rows, N};
}
// The same for the joined tables, which are std::array and would not match the overload above.
template <size_t N>
constexpr Catalogue catalogue(const std::array<CatalogueRow, N> &rows) {
    return Catalogue{rows.data(), N};
}

// One entry of the list below, which pairs a type number with its rows. Since the table is only a
// pointer and a count, types that share rows, such as the three click element types, share the
// same memory.
struct TypeCatalogueRow {
    int32_t typeNumber;
    Catalogue table;
};

// Several type numbers share one table: the host picks among them, the engine treats
// them alike but for the type number it passes back and the event-handler rule.
constexpr TypeCatalogueRow typeCatalogueRows[] = {
    {JS_TYPE_WINDOW,          catalogue(windowRows)},
    {JS_TYPE_DOCUMENT,        catalogue(documentRows)},
    {JS_TYPE_FORM,            catalogue(formRows)},
    {JS_TYPE_CLICK_ELEMENT,   catalogue(clickElementRows)},
    {JS_TYPE_CHECK_ELEMENT,   catalogue(checkElementRows)},
    {JS_TYPE_PLAIN_ELEMENT,   catalogue(plainElementRows)},
    {JS_TYPE_EDIT_ELEMENT,    catalogue(editElementRows)},
    {JS_TYPE_CHECK_ELEMENT_2, catalogue(checkElementRows)},
    {JS_TYPE_CLICK_ELEMENT_2, catalogue(clickElementRows)},
    {JS_TYPE_SELECT,          catalogue(selectRows)},
    {JS_TYPE_CLICK_ELEMENT_3, catalogue(clickElementRows)},
    {JS_TYPE_TEXT_ELEMENT,    catalogue(textElementRows)},
    {JS_TYPE_TEXT_ELEMENT_2,  catalogue(textElementRows)},
    {JS_TYPE_OPTION,          catalogue(optionRows)},
    {JS_TYPE_HISTORY,         catalogue(historyRows)},
    {JS_TYPE_IMAGE,           catalogue(imageRows)},
    {JS_TYPE_LINK,            catalogue(linkRows)},
    {JS_TYPE_LOCATION,        catalogue(locationRows)},
    {JS_TYPE_MIME_TYPE,       catalogue(mimeTypeRows)},
    {JS_TYPE_NAVIGATOR,       catalogue(navigatorRows)},
    {JS_TYPE_PLUGIN,          catalogue(pluginRows)},
    {JS_TYPE_ELEMENT_GROUP,   catalogue(elementGroupRows)},
};

// From here on a type number is used directly as an index, so it must be checked against
// JS_TYPE_COUNT first, as the public lookups do.
constexpr auto catalogueTable =
    tableFromRows<JS_TYPE_COUNT>(typeCatalogueRows, &TypeCatalogueRow::typeNumber, &TypeCatalogueRow::table);

// For each type number and name index, one more than the position of the name's
// first row in the type's table, 0 where it has none: a read of a predefined name on
// a host object (a page's every Math and Date on the window) is one index, not a walk.
using RowPositions = std::array<std::array<uint8_t, NAME_COUNT>, JS_TYPE_COUNT>;

// Checks what catalogueRowPositions relies on: a position must fit in a uint8_t and a name index
// must lie inside the inner array.
constexpr bool catalogueRowsIndexable() {
    for (const Catalogue &table : catalogueTable) {
        // Positions start at 1, so the largest one equals the row count. A table of 256 rows would
        // have its last position wrap to 0, which means "no row"; the limit allows at most 254.
        if (table.count >= 255) return false;
        for (size_t i = 0; i < table.count; ++i)
            if (table.rows[i].nameIndex < 0 || table.rows[i].nameIndex >= NAME_COUNT) return false;
    }
    return true;
}
static_assert(catalogueRowsIndexable(), "a catalogue is too long, or a row's name lies outside the name table");

// Rows are written from the last to the first, so a later write replaces an earlier one: were a
// name listed at positions 2 and 5, 5 would be stored first and then overwritten by 2, as a
// forward search would find it.
constexpr RowPositions catalogueRowPositions() {
    // Everything starts at 0, so a name that no row mentions stays marked as absent.
    RowPositions positions{};
    for (size_t type = 0; type < positions.size(); ++type)
        for (size_t i = catalogueTable[type].count; i > 0; --i)  // backwards: the first row of a name wins
            positions[type][size_t(catalogueTable[type].rows[i - 1].nameIndex)] = uint8_t(i);
    return positions;
}
constexpr RowPositions rowPositions = catalogueRowPositions();

// Sorts one name index by how the window answers it. The window's own rows are tried first, then
// the methods every object has, and what is left is a name the window has only if a script gives
// it one.
constexpr WindowName windowNameOf(size_t nameIndex) {
    uint8_t position = rowPositions[JS_TYPE_WINDOW][nameIndex];
    if (position != 0) {
        // Positions count from 1. "Math" is the twentieth row, so its position is 20 and its row
        // is windowRows[19].
        const CatalogueRow &row = windowRows[position - 1];
        // For "alert" this gives WINDOW_NAME_CLASS_ROW with JS_METHOD_ALERT.
        if (row.kind == METHOD || row.kind == CONSTRUCTOR) return WindowName{WINDOW_NAME_CLASS_ROW, row.code};
        // "closed" is left out although its kind is FIXED; it falls through to WINDOW_NAME_ROW
        // with FIXED_CLOSED as its code.
        if (row.kind == FIXED && row.code != FIXED_CLOSED) return WindowName{WINDOW_NAME_FIXED_ROW, row.code};
        // Also the answer for host objects and host values, whose code is NO_CODE: "location" ends
        // here.
        return WindowName{WINDOW_NAME_ROW, row.code};
    }
    // Reached only when the window has no row of the name, so a window row hides an object method
    // of the same name.
    for (const PredefinedMethodRow &method : objectMethodRows)
        if (size_t(method.nameIndex) == nameIndex) return WindowName{WINDOW_NAME_OBJECT_METHOD, method.methodCode};
    return WindowName{WINDOW_NAME_OWN, NO_CODE};
}

// Runs windowNameOf once for each name index while compiling, so the walk over objectMethodRows
// costs nothing at run time.
constexpr std::array<WindowName, JS_NAME_COUNT> windowNameTable() {
    // rowPositions is sized by NAME_COUNT and this table by JS_NAME_COUNT. If the second were
    // larger, windowNameOf would read past the end of a row of positions; if it were smaller, the
    // last names would have no entry.
    static_assert(NAME_COUNT == JS_NAME_COUNT, "the window's names are indexed by every name index");
    std::array<WindowName, JS_NAME_COUNT> names{};
    for (size_t nameIndex = 0; nameIndex < names.size(); ++nameIndex) names[nameIndex] = windowNameOf(nameIndex);
    return names;
}

}  // namespace

// Stands outside the unnamed namespace, unlike the tables it is made from. A constexpr variable is
// still local to its source file unless an earlier declaration made it extern.
constexpr std::array<WindowName, JS_NAME_COUNT> windowNames = windowNameTable();

// A type number out of range gets an empty catalogue, so a caller that loops up to count needs no
// check of its own and must not touch rows when count is 0.
Catalogue catalogueOf(int32_t typeNumber) {
    if (typeNumber < 0 || typeNumber >= JS_TYPE_COUNT) return Catalogue{nullptr, 0};
    return catalogueTable[typeNumber];
}

// Null means that the type number or the name index is out of range, or that the type has no row
// of that name; the caller cannot tell these apart. The row belongs to the constant tables and is
// never freed.
const CatalogueRow *findCatalogueRow(int32_t typeNumber, int32_t nameIndex) {
    // The check comes before the casts below, because a negative number cast to size_t would
    // become a huge index.
    if (typeNumber < 0 || typeNumber >= JS_TYPE_COUNT || nameIndex < 0 || nameIndex >= NAME_COUNT) return nullptr;
    // For JS_TYPE_WINDOW and JS_NAME_OPEN this reads 1, which leads to rows[0]; a 0 leads to null.
    uint8_t position = rowPositions[size_t(typeNumber)][size_t(nameIndex)];
    return position != 0 ? &catalogueTable[size_t(typeNumber)].rows[position - 1] : nullptr;
}

// True only when the type is one of eventTypeNumbers and the name is one of eventNameRows. The
// catalogue is not consulted, so a true answer does not promise that the type has a row of that
// name; findCatalogueRow tells that.
bool isEventProperty(int32_t typeNumber, int32_t nameIndex) {
    bool eventType = false;
    for (int32_t type : eventTypeNumbers) eventType = eventType || type == typeNumber;
    if (!eventType) return false;
    // The names are one list for all event types: which type asked no longer matters at this
    // point.
    for (const EventNameRow &row : eventNameRows)
        if (row.nameIndex == nameIndex) return true;
    return false;
}
