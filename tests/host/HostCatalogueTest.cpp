/*
 * Checks the static tables of host properties against the name table and against the types that
 * really make host objects. The first three tests look up every name anew and compare it with the
 * index written in a row or a constant, so an index that no longer fits its name fails here. The
 * last test runs on the engine fixture, because it has to create an object of each type before it
 * can compare the outcome with the presence of a table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/NameTable.h"
#include "host/HostCatalogue.h"
#include "host/HostClasses.h"
#include "support/EngineFixture.h"
#include "zemjs.h"

namespace {

int32_t indexOf(const char *name) { return lookupName(name, strlen(name)); }

TEST(HostCatalogue, EveryRowNamesItsIndexAndHasACodeOfItsKind) {
    for (int32_t type = 0; type < JS_TYPE_COUNT; ++type) {
        Catalogue table = catalogueOf(type);
        std::set<int32_t> seen;
        for (size_t i = 0; i < table.count; ++i) {
            const CatalogueRow &row = table.rows[i];
            SCOPED_TRACE("type " + std::to_string(type) + " " + row.name);
            EXPECT_EQ(indexOf(row.name), row.nameIndex);
            // insert answers false in second when the index was already there. Two rows with one
            // index could not both be found by findCatalogueRow.
            EXPECT_TRUE(seen.insert(row.nameIndex).second) << "a name twice in one table";
            // Compares addresses: the search has to answer this very row of the table, not an
            // equal one elsewhere.
            EXPECT_EQ(findCatalogueRow(type, row.nameIndex), &row);
            switch (row.kind) {
            case PROPERTY_METHOD:
                // The code less METHOD_CODE_BASE is a place in the engine's method table, so both
                // bounds count.
                EXPECT_GE(row.code, METHOD_CODE_BASE);
                EXPECT_LT(row.code, METHOD_CODE_BASE + METHOD_COUNT);
                break;
            case PROPERTY_CONSTRUCTOR:
                EXPECT_GE(row.code, CONSTRUCTOR_CODE_BASE);
                EXPECT_LT(row.code, CONSTRUCTOR_CODE_BASE + JS_TYPE_COUNT);
                break;
            case PROPERTY_FIXED:
                EXPECT_GE(row.code, FIXED_CLOSED);
                EXPECT_FALSE(row.writable) << "a fixed value is never assigned";
                if (row.code == FIXED_CLOSED) {
                    EXPECT_EQ(type, JS_TYPE_WINDOW);
                }
                break;
            case PROPERTY_HOST_OBJECT:
            case PROPERTY_HOST_VALUE:
                // The host is asked with the name index for these kinds, so the row carries no
                // code of its own.
                EXPECT_EQ(row.code, NO_CODE);
                break;
            }
        }
    }
}

TEST(HostCatalogue, NamesUsedInCodeMatchTheNameTable) {
    struct NamedIndex { const char *name; int32_t index; };
    const NamedIndex used[] = {
        {"name", JS_NAME_NAME},         {"length", JS_NAME_LENGTH},
        {"frames", JS_NAME_FRAMES},     {"document", JS_NAME_DOCUMENT},
        {"location", JS_NAME_LOCATION}, {"elements", JS_NAME_ELEMENTS},
    };
    for (const NamedIndex &entry : used) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(indexOf(entry.name), entry.index);
    }
    for (const EventNameRow &row : eventNameRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(indexOf(row.name), row.nameIndex);
    }
}

TEST(HostCatalogue, EventHandlersAreCopiedOnlyForTheListedTypesAndNames) {
    const int32_t onclick = indexOf("onclick");
    const int32_t onerror = indexOf("onerror");
    // Type and name both decide: onclick is an event property for type 11 but not for type 22.
    EXPECT_TRUE(isEventProperty(11, onclick));
    EXPECT_TRUE(isEventProperty(28, indexOf("onmouseover")));
    EXPECT_TRUE(isEventProperty(18, indexOf("onchange")));
    EXPECT_FALSE(isEventProperty(27, onerror));             // an image's onerror is passed as it is
    EXPECT_FALSE(isEventProperty(JS_TYPE_FORM, indexOf("onsubmit")));  // forms are not among the types
    EXPECT_FALSE(isEventProperty(JS_TYPE_WINDOW, indexOf("onload")));
    EXPECT_FALSE(isEventProperty(22, onclick));
}

class HostCatalogueMakers : public EngineTest {};

// Every type that makes a host object has a table, and no other type has one.
TEST_F(HostCatalogueMakers, TypesWithATableAreTheTypesWithAHostClass) {
    for (int32_t type = 0; type < JS_TYPE_COUNT; ++type) {
        SCOPED_TRACE(type);
        Value *object = JS_CreateObject(type, 1, nullptr);
        // An array is created as well but is no host object, so a test for null alone would not
        // do.
        bool hostClass = object != nullptr && object->isHost();
        EXPECT_EQ(catalogueOf(type).count > 0, hostClass);
        JS_DeleteObject(object);
    }
    // A type just outside either end of the range gets an empty table.
    EXPECT_EQ(catalogueOf(-1).count, 0u);
    EXPECT_EQ(catalogueOf(JS_TYPE_COUNT).count, 0u);
}

}  // namespace
