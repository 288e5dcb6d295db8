#include "host/HostCatalogue.h"

#include <array>
#include <iterator>

namespace {

constexpr PropertyKind METHOD = PROPERTY_METHOD;
constexpr PropertyKind CONSTRUCTOR = PROPERTY_CONSTRUCTOR;
constexpr PropertyKind FIXED = PROPERTY_FIXED;
constexpr PropertyKind HOST_OBJECT = PROPERTY_HOST_OBJECT;
constexpr PropertyKind HOST_VALUE = PROPERTY_HOST_VALUE;
constexpr bool WRITABLE = true;
constexpr bool READ_ONLY = false;

constexpr CatalogueRow windowRows[] = {
    {"open",          37,  METHOD,      1006,         WRITABLE},
    {"eval",          40,  METHOD,      1023,         WRITABLE},
    {"blur",          43,  METHOD,      1001,         WRITABLE},
    {"isNaN",         53,  METHOD,      1116,         WRITABLE},
    {"taint",         56,  METHOD,      1114,         WRITABLE},
    {"alert",         67,  METHOD,      1000,         WRITABLE},
    {"close",         69,  METHOD,      1003,         WRITABLE},
    {"focus",         70,  METHOD,      1005,         WRITABLE},
    {"escape",        77,  METHOD,      1112,         WRITABLE},
    {"prompt",        94,  METHOD,      1007,         WRITABLE},
    {"scroll",        105, METHOD,      1008,         WRITABLE},
    {"untaint",       124, METHOD,      1115,         WRITABLE},
    {"confirm",       136, METHOD,      1004,         WRITABLE},
    {"parseInt",      160, METHOD,      1015,         WRITABLE},
    {"unescape",      162, METHOD,      1113,         WRITABLE},
    {"parseFloat",    181, METHOD,      1016,         WRITABLE},
    {"setTimeout",    187, METHOD,      1009,         WRITABLE},
    {"clearTimeout",  199, METHOD,      1002,         WRITABLE},
    {"Date",          23,  CONSTRUCTOR, 2008,         WRITABLE},
    {"Math",          25,  CONSTRUCTOR, 2007,         WRITABLE},
    {"Array",         52,  CONSTRUCTOR, 2006,         WRITABLE},
    {"Image",         55,  CONSTRUCTOR, 2027,         WRITABLE},
    {"Object",        79,  CONSTRUCTOR, 2002,         WRITABLE},
    {"Number",        88,  CONSTRUCTOR, 2004,         WRITABLE},
    {"String",        103, CONSTRUCTOR, 2003,         WRITABLE},
    {"Function",      158, CONSTRUCTOR, 2009,         WRITABLE},
    {"self",          26,  FIXED,       FIXED_SELF,   READ_ONLY},
    {"window",        80,  FIXED,       FIXED_SELF,   READ_ONLY},
    {"sun",           19,  FIXED,       FIXED_NULL,   READ_ONLY},
    {"java",          22,  FIXED,       FIXED_NULL,   READ_ONLY},
    {"netscape",      155, FIXED,       FIXED_NULL,   READ_ONLY},
    {"Packages",      159, FIXED,       FIXED_NULL,   READ_ONLY},
    {"closed",        106, FIXED,       FIXED_CLOSED, READ_ONLY},
    {"location",      151, HOST_OBJECT, NO_CODE,      WRITABLE},
    {"top",           16,  HOST_OBJECT, NO_CODE,      READ_ONLY},
    {"parent",        91,  HOST_OBJECT, NO_CODE,      READ_ONLY},
    {"frames",        107, HOST_OBJECT, NO_CODE,      READ_ONLY},
    {"opener",        108, HOST_OBJECT, NO_CODE,      READ_ONLY},
    {"history",       112, HOST_OBJECT, NO_CODE,      READ_ONLY},
    {"document",      145, HOST_OBJECT, NO_CODE,      READ_ONLY},
    {"navigator",     170, HOST_OBJECT, NO_CODE,      READ_ONLY},
    {"name",          24,  HOST_VALUE,  NO_CODE,      WRITABLE},
    {"status",        101, HOST_VALUE,  NO_CODE,      WRITABLE},
    {"onload",        104, HOST_VALUE,  NO_CODE,      WRITABLE},
    {"onblur",        110, HOST_VALUE,  NO_CODE,      WRITABLE},
    {"onerror",       133, HOST_VALUE,  NO_CODE,      WRITABLE},
    {"onfocus",       141, HOST_VALUE,  NO_CODE,      WRITABLE},
    {"onunload",      147, HOST_VALUE,  NO_CODE,      WRITABLE},
    {"length",        97,  HOST_VALUE,  NO_CODE,      READ_ONLY},
    {"defaultStatus", 203, HOST_VALUE,  NO_CODE,      READ_ONLY},
};

constexpr CatalogueRow documentRows[] = {
    {"open",         37,  METHOD,     1019,             WRITABLE},
    {"clear",        49,  METHOD,     1017,             WRITABLE},
    {"close",        69,  METHOD,     1018,             WRITABLE},
    {"write",        71,  METHOD,     1020,             WRITABLE},
    {"writeln",      113, METHOD,     1021,             WRITABLE},
    {"anchors",      138, FIXED,      DOCUMENT_ANCHORS, READ_ONLY},
    {"applets",      128, FIXED,      DOCUMENT_APPLETS, READ_ONLY},
    {"embeds",       87,  FIXED,      DOCUMENT_EMBEDS,  READ_ONLY},
    {"plugins",      125, FIXED,      DOCUMENT_EMBEDS,  READ_ONLY},
    {"forms",        63,  FIXED,      DOCUMENT_FORMS,   READ_ONLY},
    {"images",       89,  FIXED,      DOCUMENT_IMAGES,  READ_ONLY},
    {"links",        57,  FIXED,      DOCUMENT_LINKS,   READ_ONLY},
    {"URL",          4,   HOST_VALUE, NO_CODE,          WRITABLE},
    {"title",        58,  HOST_VALUE, NO_CODE,          WRITABLE},
    {"domain",       78,  HOST_VALUE, NO_CODE,          WRITABLE},
    {"cookie",       95,  HOST_VALUE, NO_CODE,          WRITABLE},
    {"onload",       104, HOST_VALUE, NO_CODE,          WRITABLE},
    {"bgColor",      134, HOST_VALUE, NO_CODE,          WRITABLE},
    {"fgColor",      135, HOST_VALUE, NO_CODE,          WRITABLE},
    {"onunload",     147, HOST_VALUE, NO_CODE,          WRITABLE},
    {"location",     151, HOST_VALUE, NO_CODE,          WRITABLE},
    {"referrer",     165, HOST_VALUE, NO_CODE,          WRITABLE},
    {"linkColor",    171, HOST_VALUE, NO_CODE,          WRITABLE},
    {"vlinkColor",   178, HOST_VALUE, NO_CODE,          WRITABLE},
    {"alinkColor",   179, HOST_VALUE, NO_CODE,          WRITABLE},
    {"lastModified", 200, HOST_VALUE, NO_CODE,          WRITABLE},
};

constexpr CatalogueRow formRows[] = {
    {"reset",    50,  METHOD,      1084,           READ_ONLY},
    {"submit",   111, METHOD,      1085,           READ_ONLY},
    {"elements", 163, FIXED,       OWN_COLLECTION, READ_ONLY},
    {"onreset",  127, HOST_OBJECT, NO_CODE,        WRITABLE},
    {"onsubmit", 143, HOST_OBJECT, NO_CODE,        WRITABLE},
    {"target",   83,  HOST_VALUE,  NO_CODE,        WRITABLE},
    {"method",   92,  HOST_VALUE,  NO_CODE,        WRITABLE},
    {"action",   96,  HOST_VALUE,  NO_CODE,        WRITABLE},
    {"encoding", 148, HOST_VALUE,  NO_CODE,        WRITABLE},
    {"name",     24,  HOST_VALUE,  NO_CODE,        READ_ONLY},
};

// Form elements: the rows each kind adds to what every element answers, joined into
// one table per kind below. The select has "options" where the others have "value".
constexpr CatalogueRow elementIdentityRows[] = {
    {"name", 24, HOST_VALUE,  NO_CODE, READ_ONLY},
    {"type", 33, HOST_VALUE,  NO_CODE, READ_ONLY},
    {"form", 35, HOST_OBJECT, NO_CODE, READ_ONLY},
};

constexpr CatalogueRow elementValueRows[] = {
    {"value", 65, HOST_VALUE, NO_CODE, WRITABLE},
};

constexpr CatalogueRow clickRows[] = {
    {"onclick", 132, HOST_OBJECT, NO_CODE, WRITABLE},
};

constexpr CatalogueRow checkRows[] = {
    {"checked",        126, HOST_VALUE, NO_CODE, WRITABLE},
    {"defaultChecked", 204, HOST_VALUE, NO_CODE, READ_ONLY},
};

constexpr CatalogueRow editRows[] = {
    {"blur",     43,  METHOD,      1089,    WRITABLE},
    {"focus",    70,  METHOD,      1090,    WRITABLE},
    {"select",   81,  METHOD,      1091,    WRITABLE},
    {"onblur",   110, HOST_OBJECT, NO_CODE, WRITABLE},
    {"onfocus",  141, HOST_OBJECT, NO_CODE, WRITABLE},
    {"onchange", 149, HOST_OBJECT, NO_CODE, WRITABLE},
};

constexpr CatalogueRow defaultValueRows[] = {
    {"defaultValue", 196, HOST_VALUE, NO_CODE, READ_ONLY},
};

constexpr CatalogueRow selectOwnRows[] = {
    {"options",       140, FIXED,       OWN_COLLECTION, READ_ONLY},
    {"onchange",      149, HOST_OBJECT, NO_CODE,        WRITABLE},
    {"length",        97,  HOST_VALUE,  NO_CODE,        READ_ONLY},
    {"selectedIndex", 202, HOST_VALUE,  NO_CODE,        READ_ONLY},
};

// The parts in order, as one table.
template <size_t... N>
constexpr std::array<CatalogueRow, (N + ...)> joinRows(const CatalogueRow (&...parts)[N]) {
    std::array<CatalogueRow, (N + ...)> joined{};
    size_t at = 0;
    auto append = [&](const auto &part) {
        for (const CatalogueRow &row : part) joined[at++] = row;
    };
    (append(parts), ...);
    return joined;
}

constexpr auto plainElementRows = joinRows(elementIdentityRows, elementValueRows);
constexpr auto clickElementRows = joinRows(elementIdentityRows, elementValueRows, clickRows);
constexpr auto checkElementRows = joinRows(elementIdentityRows, elementValueRows, clickRows, checkRows);
constexpr auto editElementRows = joinRows(elementIdentityRows, elementValueRows, editRows);
constexpr auto textElementRows = joinRows(elementIdentityRows, elementValueRows, editRows, defaultValueRows);
constexpr auto selectRows = joinRows(elementIdentityRows, selectOwnRows);

constexpr CatalogueRow optionRows[] = {
    {"value",           65,  HOST_VALUE, NO_CODE, WRITABLE},
    {"selected",        146, HOST_VALUE, NO_CODE, WRITABLE},
    {"text",            39,  HOST_VALUE, NO_CODE, READ_ONLY},
    {"index",           54,  HOST_VALUE, NO_CODE, READ_ONLY},
    {"defaultSelected", 206, HOST_VALUE, NO_CODE, READ_ONLY},
};

constexpr CatalogueRow historyRows[] = {
    {"go",      2,   METHOD,     1109,    READ_ONLY},
    {"back",    28,  METHOD,     1107,    READ_ONLY},
    {"forward", 114, METHOD,     1108,    READ_ONLY},
    {"length",  97,  HOST_VALUE, NO_CODE, READ_ONLY},
};

constexpr CatalogueRow imageRows[] = {
    {"onload",   104, HOST_OBJECT, NO_CODE, WRITABLE},
    {"onabort",  131, HOST_OBJECT, NO_CODE, WRITABLE},
    {"onerror",  133, HOST_OBJECT, NO_CODE, WRITABLE},
    {"src",      17,  HOST_VALUE,  NO_CODE, WRITABLE},
    {"lowsrc",   74,  HOST_VALUE,  NO_CODE, WRITABLE},
    {"name",     24,  HOST_VALUE,  NO_CODE, READ_ONLY},
    {"width",    68,  HOST_VALUE,  NO_CODE, READ_ONLY},
    {"hspace",   84,  HOST_VALUE,  NO_CODE, READ_ONLY},
    {"vspace",   85,  HOST_VALUE,  NO_CODE, READ_ONLY},
    {"border",   86,  HOST_VALUE,  NO_CODE, READ_ONLY},
    {"height",   93,  HOST_VALUE,  NO_CODE, READ_ONLY},
    {"complete", 157, HOST_VALUE,  NO_CODE, READ_ONLY},
};

constexpr CatalogueRow linkRows[] = {
    {"onclick",     132, HOST_OBJECT, NO_CODE, WRITABLE},
    {"onmouseout",  180, HOST_OBJECT, NO_CODE, WRITABLE},
    {"onmouseover", 190, HOST_OBJECT, NO_CODE, WRITABLE},
    {"hash",        27,  HOST_VALUE,  NO_CODE, WRITABLE},
    {"href",        31,  HOST_VALUE,  NO_CODE, WRITABLE},
    {"host",        44,  HOST_VALUE,  NO_CODE, WRITABLE},
    {"port",        45,  HOST_VALUE,  NO_CODE, WRITABLE},
    {"target",      83,  HOST_VALUE,  NO_CODE, WRITABLE},
    {"search",      102, HOST_VALUE,  NO_CODE, WRITABLE},
    {"pathname",    150, HOST_VALUE,  NO_CODE, WRITABLE},
    {"hostname",    156, HOST_VALUE,  NO_CODE, WRITABLE},
    {"protocol",    164, HOST_VALUE,  NO_CODE, WRITABLE},
};

constexpr CatalogueRow locationRows[] = {
    {"reload",   99,  METHOD,     1102,    WRITABLE},
    {"assign",   100, METHOD,     1022,    WRITABLE},
    {"replace",  129, METHOD,     1103,    WRITABLE},
    {"hash",     27,  HOST_VALUE, NO_CODE, WRITABLE},
    {"href",     31,  HOST_VALUE, NO_CODE, WRITABLE},
    {"host",     44,  HOST_VALUE, NO_CODE, WRITABLE},
    {"port",     45,  HOST_VALUE, NO_CODE, WRITABLE},
    {"search",   102, HOST_VALUE, NO_CODE, WRITABLE},
    {"pathname", 150, HOST_VALUE, NO_CODE, WRITABLE},
    {"hostname", 156, HOST_VALUE, NO_CODE, WRITABLE},
    {"protocol", 164, HOST_VALUE, NO_CODE, WRITABLE},
};

constexpr CatalogueRow mimeTypeRows[] = {
    {"enabledPlugin", 201, FIXED,      MIME_TYPE_PLUGIN, READ_ONLY},
    {"name",          24,  HOST_VALUE, NO_CODE,          READ_ONLY},
    {"suffixes",      161, HOST_VALUE, NO_CODE,          READ_ONLY},
    {"description",   191, HOST_VALUE, NO_CODE,          READ_ONLY},
};

constexpr CatalogueRow navigatorRows[] = {
    {"javaEnabled",  189, METHOD,     1110,                 READ_ONLY},
    {"taintEnabled", 198, METHOD,     1111,                 READ_ONLY},
    {"mimeTypes",    172, FIXED,      NAVIGATOR_MIME_TYPES, READ_ONLY},
    {"plugins",      125, FIXED,      NAVIGATOR_PLUGINS,    READ_ONLY},
    {"appName",      123, HOST_VALUE, NO_CODE,              READ_ONLY},
    {"userAgent",    177, HOST_VALUE, NO_CODE,              READ_ONLY},
    {"appVersion",   186, HOST_VALUE, NO_CODE,              READ_ONLY},
    {"appCodeName",  192, HOST_VALUE, NO_CODE,              READ_ONLY},
};

constexpr CatalogueRow pluginRows[] = {
    {"mimeTypes",   172, FIXED,      OWN_COLLECTION, READ_ONLY},
    {"name",        24,  HOST_VALUE, NO_CODE,        READ_ONLY},
    {"filename",    144, HOST_VALUE, NO_CODE,        READ_ONLY},
    {"description", 191, HOST_VALUE, NO_CODE,        READ_ONLY},
};

// Everything else a group answers goes through the group rules (host/HostClasses.cpp).
constexpr CatalogueRow elementGroupRows[] = {
    {"elements", 163, FIXED, OWN_COLLECTION, READ_ONLY},
};

template <size_t N>
constexpr Catalogue catalogue(const CatalogueRow (&rows)[N]) {
    return Catalogue{rows, N};
}
template <size_t N>
constexpr Catalogue catalogue(const std::array<CatalogueRow, N> &rows) {
    return Catalogue{rows.data(), N};
}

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

constexpr std::array<Catalogue, JS_TYPE_COUNT> buildCatalogueTable() {
    std::array<Catalogue, JS_TYPE_COUNT> table{};
    for (const TypeCatalogueRow &row : typeCatalogueRows) table[row.typeNumber] = row.table;
    return table;
}
constexpr auto catalogueTable = buildCatalogueTable();

}  // namespace

Catalogue catalogueOf(int32_t typeNumber) {
    if (typeNumber < 0 || typeNumber >= JS_TYPE_COUNT) return Catalogue{nullptr, 0};
    return catalogueTable[typeNumber];
}

const CatalogueRow *findCatalogueRow(int32_t typeNumber, int32_t nameIndex) {
    Catalogue table = catalogueOf(typeNumber);
    for (size_t i = 0; i < table.count; ++i)
        if (table.rows[i].nameIndex == nameIndex) return &table.rows[i];
    return nullptr;
}

bool isEventProperty(int32_t typeNumber, int32_t nameIndex) {
    bool eventType = false;
    for (int32_t type : eventTypeNumbers) eventType = eventType || type == typeNumber;
    if (!eventType) return false;
    for (const EventNameRow &row : eventNameRows)
        if (row.nameIndex == nameIndex) return true;
    return false;
}
