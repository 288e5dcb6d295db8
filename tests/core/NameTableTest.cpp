#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "core/NameTable.h"

namespace {

int32_t lookupText(const std::string &text) { return lookupName(text.data(), text.size()); }

}  // namespace

TEST(NameTable, HashOfKnownTexts) {
    struct Case { std::string text; uint16_t hash; };
    const Case cases[] = {
        {"", 0},
        {"PI", 20553},                           // trailing bytes only
        {"java", 9304},                          // one whole word, folded by the modulus
        {"abcde", 10956},                        // a word and a trailing byte
        {"\x80", 128},                           // a high trailing byte is sign-extended
        {"a\x80", 128},                          // ...and swamps the trailing byte before it
        {"\x80" "a", 32671},                     // ...or fills the bits above the next one
        {std::string("\0\0\0\x80", 4), 65534},   // the most negative fold
        {"\xff\xff\xff\xff", 1},                 // a word of -1
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_EQ(nameHash(row.text.data(), row.text.size()), row.hash);
    }
    EXPECT_EQ(nameHash(nullptr, 0), 0);
}

TEST(NameTable, OrderAndGroupsHoldAtRunTime) {
    // The first index of each length's group, as other modules rely on it.
    const int32_t lengthStarts[] = {0, 0, 1, 3, 22, 49, 74, 112, 143, 170,
                                    178, 188, 196, 201, 204, 206, 207, 207, 210};
    for (size_t length = 0; length + 1 < std::size(lengthStarts); ++length)
        for (int32_t i = lengthStarts[length]; i < lengthStarts[length + 1]; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(nameText(i), nullptr);
            EXPECT_EQ(strlen(nameText(i)), length);
            if (i > lengthStarts[length]) {
                EXPECT_LT(nameHash(nameText(i - 1), length), nameHash(nameText(i), length));
            }
        }
    EXPECT_EQ(lengthStarts[std::size(lengthStarts) - 1], NAME_COUNT);
}

TEST(NameTable, EveryNameFindsItsOwnIndex) {
    for (int32_t i = 0; i < NAME_COUNT; ++i) {
        SCOPED_TRACE(nameText(i));
        EXPECT_EQ(lookupName(nameText(i), strlen(nameText(i))), i);
    }
    EXPECT_EQ(nameText(-1), nullptr);
    EXPECT_EQ(nameText(NAME_COUNT), nullptr);
}

// Element reads and writes by a number key skip the name table (core/ArrayObject.cpp):
// a name that began with a digit would be missed there.
TEST(NameTable, NoNameBeginsWithADigit) {
    for (int32_t i = 0; i < NAME_COUNT; ++i) {
        SCOPED_TRACE(nameText(i));
        char first = nameText(i)[0];
        EXPECT_FALSE(first >= '0' && first <= '9');
    }
    for (const char *digits : {"0", "7", "12", "4095", "2147483647"}) {
        SCOPED_TRACE(digits);
        EXPECT_EQ(lookupName(digits, strlen(digits)), -1);
    }
}

TEST(NameTable, NamedIndicesFindTheirText) {
    struct Case { int32_t nameIndex; const char *text; };
    const Case cases[] = {
        {JS_NAME_JOIN, "join"},       {JS_NAME_EVAL, "eval"},         {JS_NAME_SORT, "sort"},
        {JS_NAME_LENGTH, "length"},   {JS_NAME_ASSIGN, "assign"},     {JS_NAME_VALUE_OF, "valueOf"},
        {JS_NAME_REVERSE, "reverse"}, {JS_NAME_TO_STRING, "toString"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(lookupName(row.text, strlen(row.text)), row.nameIndex);
    }
}

TEST(NameTable, TextsThatAreNotNamesAnswerMinusOne) {
    struct Case { std::string text; int32_t nameIndex; };
    const Case cases[] = {
        {"E", 0},
        {"POSITIVE_INFINITY", 209},
        {"length", 97},
        {"Length", -1},
        {"LENGTH", -1},
        {"", -1},
        {"POSITIVE_INFINITYX", -1},            // 18 characters: past the longest group
        {std::string(1000, 'a'), -1},
        {"abcdefghijklmnop", -1},              // 16 characters: an empty group
        {"len", -1},                           // a prefix of a name
        {"lengthy", -1},                       // a name followed by more text
        {"toStringX", -1},
        {std::string("length\0", 7), -1},      // a NUL inside the counted length
        {"\x80", -1},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_EQ(lookupText(row.text), row.nameIndex);
    }
    EXPECT_EQ(lookupName(nullptr, 0), -1);
    // Only the counted bytes take part, whatever follows them.
    EXPECT_EQ(lookupName("lengthy", 6), 97);
}

TEST(NameTable, EqualHashWithOtherTextAnswersMinusOne) {
    // Three-byte texts fold modulo 65534, so printable ones collide with the
    // three-letter names; such a text must fail on the text comparison.
    uint16_t nameHashes[22] = {};
    for (int32_t i = 3; i < 22; ++i) nameHashes[i] = nameHash(nameText(i), 3);
    int32_t collisions = 0;
    char text[4] = {};
    for (int a = ' '; a <= '~'; ++a)
        for (int b = ' '; b <= '~'; ++b)
            for (int c = ' '; c <= '~'; ++c) {
                text[0] = char(a), text[1] = char(b), text[2] = char(c);
                uint16_t hash = nameHash(text, 3);
                for (int32_t i = 3; i < 22; ++i) {
                    if (nameHashes[i] != hash || strcmp(nameText(i), text) == 0)
                        continue;
                    SCOPED_TRACE(std::string(text) + " collides with " + nameText(i));
                    EXPECT_EQ(lookupName(text, 3), -1);
                    ++collisions;
                }
            }
    EXPECT_GT(collisions, 0);
}
