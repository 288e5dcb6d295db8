// The command-line host's property rows against the engine's catalogue: every row is a
// property the engine asks the host for, in the way the row's role answers it (its
// numbers are the public header's, so only the roles can disagree).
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
