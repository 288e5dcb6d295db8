// The command-line host's tables against the engine's own: every property code the
// host answers is the index of the name in its row, and is a property the engine asks
// the host for, in the way the row's role answers it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/NameTable.h"
#include "host/HostCatalogue.h"
#include "tools/zemjs/PropertyCodes.h"

using namespace zemjs_cli;

TEST(CliPropertyCodes, EveryRowIsAHostPropertyOfItsType) {
    for (const PropertyRow &row : propertyRows) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.name);
        EXPECT_EQ(lookupName(row.name, std::strlen(row.name)), row.code);
        const CatalogueRow *entry = findCatalogueRow(row.type, row.code);
        ASSERT_NE(entry, nullptr);
        bool objectRole = row.role == ROLE_OBJECT || row.role == ROLE_LOCATION;
        EXPECT_EQ(entry->kind, objectRole ? PROPERTY_HOST_OBJECT : PROPERTY_HOST_VALUE);
        // A property the host lets scripts change must be one the engine lets them assign.
        bool changes = row.role == ROLE_STATUS || row.role == ROLE_COOKIE || row.role == ROLE_URL_PART ||
                       row.role == ROLE_LOCATION;
        if (changes) {
            EXPECT_TRUE(entry->writable);
        }
    }
}

TEST(CliPropertyCodes, MethodCodesAreTheEnginesForTheirNames) {
    struct MethodName {
        int32_t code;
        int32_t type;
        const char *name;
    };
    const MethodName methods[] = {
        {METHOD_ALERT, HOST_WINDOW, "alert"},           {METHOD_BLUR, HOST_WINDOW, "blur"},
        {METHOD_CLEAR_TIMEOUT, HOST_WINDOW, "clearTimeout"}, {METHOD_CLOSE, HOST_WINDOW, "close"},
        {METHOD_CONFIRM, HOST_WINDOW, "confirm"},       {METHOD_FOCUS, HOST_WINDOW, "focus"},
        {METHOD_OPEN, HOST_WINDOW, "open"},             {METHOD_PROMPT, HOST_WINDOW, "prompt"},
        {METHOD_SCROLL, HOST_WINDOW, "scroll"},         {METHOD_SET_TIMEOUT, HOST_WINDOW, "setTimeout"},
        {METHOD_DOCUMENT_CLEAR, HOST_DOCUMENT, "clear"}, {METHOD_DOCUMENT_CLOSE, HOST_DOCUMENT, "close"},
        {METHOD_DOCUMENT_OPEN, HOST_DOCUMENT, "open"},  {METHOD_WRITE, HOST_DOCUMENT, "write"},
        {METHOD_WRITELN, HOST_DOCUMENT, "writeln"},     {METHOD_RELOAD, HOST_LOCATION, "reload"},
        {METHOD_REPLACE, HOST_LOCATION, "replace"},     {METHOD_BACK, HOST_HISTORY, "back"},
        {METHOD_FORWARD, HOST_HISTORY, "forward"},      {METHOD_GO, HOST_HISTORY, "go"},
        {METHOD_NEW_IMAGE, HOST_WINDOW, "Image"},
    };
    for (const MethodName &method : methods) {
        SCOPED_TRACE(method.name);
        const CatalogueRow *entry = findCatalogueRow(method.type, lookupName(method.name, std::strlen(method.name)));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->code, method.code);
    }
}

TEST(CliPropertyCodes, EventsCollectionsAndNamedCodesAreTheEnginesNames) {
    struct Named {
        int32_t code;
        const char *name;
    };
    std::vector<Named> named = {
        {COLLECTION_LINKS, "links"},     {COLLECTION_FORMS, "forms"},     {COLLECTION_EMBEDS, "embeds"},
        {COLLECTION_IMAGES, "images"},   {COLLECTION_FRAMES, "frames"},   {COLLECTION_APPLETS, "applets"},
        {COLLECTION_ANCHORS, "anchors"}, {COLLECTION_OPTIONS, "options"}, {COLLECTION_ELEMENTS, "elements"},
        {CODE_SRC, "src"},               {CODE_NAME, "name"},             {CODE_HREF, "href"},
        {CODE_TYPE, "type"},             {CODE_TEXT, "text"},             {CODE_VALUE, "value"},
        {CODE_TITLE, "title"},           {CODE_TARGET, "target"},         {CODE_METHOD, "method"},
        {CODE_ACTION, "action"},         {CODE_CHECKED, "checked"},       {CODE_SELECTED, "selected"},
        {CODE_REFERRER, "referrer"},     {CODE_DEFAULT_VALUE, "defaultValue"}, {CODE_LAST_MODIFIED, "lastModified"},
    };
    // An event's attribute, in lower case, is the name of the property that keeps its handler.
    for (const EventRow &event : eventRows) named.push_back({event.code, event.attribute});
    for (const Named &entry : named) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(lookupName(entry.name, std::strlen(entry.name)), entry.code);
    }
}

TEST(CliPropertyCodes, FormAndFieldMethodCodesAreTheEngines) {
    struct MethodName {
        int32_t code;
        int32_t type;
        const char *name;
    };
    const MethodName methods[] = {
        {METHOD_FORM_RESET, HOST_FORM, "reset"},      {METHOD_FORM_SUBMIT, HOST_FORM, "submit"},
        {METHOD_ELEMENT_BLUR, HOST_TEXT, "blur"},     {METHOD_ELEMENT_FOCUS, HOST_TEXTAREA, "focus"},
        {METHOD_ELEMENT_SELECT, HOST_PASSWORD, "select"},
    };
    for (const MethodName &method : methods) {
        SCOPED_TRACE(method.name);
        const CatalogueRow *entry = findCatalogueRow(method.type, lookupName(method.name, std::strlen(method.name)));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->code, method.code);
    }
}
