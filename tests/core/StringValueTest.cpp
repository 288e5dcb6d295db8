#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "core/StringValue.h"
#include "front/KindCodes.h"
#include "front/NumberLiteral.h"
#include "support/EngineFixture.h"
#include "zemjs_ext.h"
#include "support/Values.h"

namespace {

using testsupport::Held;
using testsupport::HeldAs;
using testsupport::makeValue;

TextChunk *chunkAt(StringValue *string, size_t index) {
    ListLink *link = string->chunks.first();
    for (; link != nullptr && index > 0; --index) link = nextOf(link);
    return static_cast<TextChunk *>(link);
}

// A string whose only chunk claims a length near the 32-bit limit while holding a short
// text: the refusals can then be checked without gigabytes of text, because a refused
// concatenation never reads the characters its pieces claim.
StringValue *stringClaimingLength(const char *text, uint32_t claimedLength) {
    StringValue *string = newString(text);
    if (string != nullptr && chunkAt(string, 0) != nullptr) chunkAt(string, 0)->length = claimedLength;
    return string;
}

int signOf(int32_t value) { return (value > 0) - (value < 0); }

class StringValueTest : public EngineTest {};

TEST_F(StringValueTest, NullTextMakesOneEmptyChunk) {
    HeldAs string(newString(nullptr));
    ASSERT_NE(string.get(), nullptr);
    EXPECT_EQ(string->chunks.count(), 1u);
    EXPECT_STREQ(string->toText(), "");
    EXPECT_EQ(string->length(), 0u);
    EXPECT_FALSE(string->toBoolean());
    EXPECT_FALSE(string->isNumeric());
    EXPECT_EQ(string->toNumber(), -2147483648.0);
    EXPECT_TRUE(string->isString());
    EXPECT_FALSE(string->isNumber());
    ASSERT_EQ(string->typeName(), engine.shared[SHARED_STRING_NAME]);
    ASSERT_NE(string->typeName(), nullptr);
    EXPECT_STREQ(string->typeName()->toText(), "string");
}

TEST_F(StringValueTest, NumericTextsAndTheirNumbers) {
    // Only the start of a text decides whether it is numeric; atof then reads the
    // longest decimal prefix of the whole text, sign included.
    struct Row { const char *text; bool numeric; double number; };
    constexpr double NO_NUMBER = -2147483648.0;
    const Row rows[] = {
        {"-.5",   true,  -0.5},
        {"--5",   false, NO_NUMBER},
        {"+-5",   false, NO_NUMBER},
        {"0x10",  true,  0.0},
        {"12px",  true,  12.0},
        {"1e3",   true,  1000.0},
        {".x",    true,  0.0},
        {".5",    true,  0.5},
        {"+7",    true,  7.0},
        {"-",     false, NO_NUMBER},
        {".",     false, NO_NUMBER},
        {" 12",   false, NO_NUMBER},
        {"abc",   false, NO_NUMBER},
        {"",      false, NO_NUMBER},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("'") + row.text + "'");
        EXPECT_EQ(isNumericText(row.text), row.numeric);
        HeldAs string(newString(row.text));
        ASSERT_NE(string.get(), nullptr);
        EXPECT_EQ(string->isNumeric(), row.numeric);
        EXPECT_EQ(string->toNumber(), row.number);
        EXPECT_EQ(string->toBoolean(), row.text[0] != '\0');
    }
    EXPECT_FALSE(isNumericText(nullptr));
}

TEST_F(StringValueTest, TextsReadAsDecimalOnly) {
    // The host C library would read hexadecimal, infinities and NaNs; the engine does not.
    struct Row { const char *text; double number; };
    const Row rows[] = {
        {"0x1F",    0.0},
        {"0X10",    0.0},
        {"0x1p3",   0.0},
        {"inf",     0.0},
        {"-nan",    0.0},
        {"007",     7.0},
        {" \t12",  12.0},
        {"-.5e1",  -5.0},
        {"1e3x",    1000.0},
        {"1e",      1.0},
        {"",        0.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("'") + row.text + "'");
        EXPECT_EQ(decimalToNumber(row.text), row.number);
    }
    EXPECT_TRUE(std::signbit(decimalToNumber("-0x10")));
    EXPECT_FALSE(std::signbit(decimalToNumber("0x10")));
}

TEST_F(StringValueTest, LiteralNumbersByKind) {
    struct Row { int32_t kind; const char *text; double number; };
    const Row rows[] = {
        {KIND_NUMBER,       "42",            42.0},
        {KIND_FLOAT_NUMBER, "1.5e2",         150.0},
        {KIND_FLOAT_NUMBER, ".25",           0.25},
        {KIND_OCTAL_NUMBER, "010",           8.0},
        {KIND_OCTAL_NUMBER, "077777777777",  4294967295.0},  // 36 bits: saturates
        {KIND_HEX_NUMBER,   "0x10",          16.0},
        {KIND_HEX_NUMBER,   "0xFFFFFFFF",    4294967295.0},
        {KIND_HEX_NUMBER,   "0xFFFFFFFFF",   4294967295.0},
        {KIND_HEX_NUMBER,   nullptr,         0.0},
        {KIND_NUMBER,       nullptr,         0.0},
        {KIND_STRING,       "5",             0.0},
        {KIND_ERROR,        "0x10",          0.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " " + (row.text ? row.text : "(null)"));
        EXPECT_EQ(numberFromLiteral(row.kind, row.text), row.number);
    }
}

TEST_F(StringValueTest, ComparesTextsAndNumbers) {
    HeldAs nine(newNumber(9.0));
    HeldAs ten(newNumber(10.0));
    HeldAs zero(newNumber(0.0));
    HeldAs notANumber(newNaN());
    HeldAs textNine(newString("9"));
    HeldAs empty(newString(""));
    HeldAs letterA(newString("a"));
    HeldAs chunkless(new (std::nothrow) StringValue);
    ASSERT_NE(nine.get(), nullptr);
    ASSERT_NE(ten.get(), nullptr);
    ASSERT_NE(zero.get(), nullptr);
    ASSERT_NE(notANumber.get(), nullptr);
    ASSERT_NE(chunkless.get(), nullptr);

    // text null: the string without a chunk.
    struct Row { const char *text; Value *other; int expectedSign; };
    const Row rows[] = {
        {"10",    nine.get(),         1},  // digit-only text against a number: numeric
        {"10",    textNine.get(),    -1},  // two texts: byte order
        {"10",    ten.get(),          0},
        {"9",     ten.get(),         -1},
        {"1a",    nine.get(),        -1},  // not digit-only: byte order against "9"
        {"",      empty.get(),        0},
        {"",      letterA.get(),     -1},
        {"a",     empty.get(),        1},
        {"a",     nullptr,            1},
        {"",      nullptr,            1},
        {nullptr, letterA.get(),     -1},
        {nullptr, chunkless.get(),    0},
        {nullptr, empty.get(),        0},
        {"a",     chunkless.get(),    1},
        {"null",  sharedNull(),       0},  // other values compare by their text
        {"b",     sharedNull(),      -1},
        // The empty text counts as digit-only and reads as the no-number mark,
        // -2147483648, which lies below 0.
        {"",      zero.get(),        -1},
        // The number's "unordered" answer is negated like any other: kept as it is.
        {"10",    notANumber.get(),  -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.text ? row.text : "(no chunk)") + " vs " +
                     (row.other ? (row.other->toText() ? row.other->toText() : "(no chunk)") : "(none)"));
        HeldAs string(row.text ? newString(row.text) : new (std::nothrow) StringValue);
        ASSERT_NE(string.get(), nullptr);
        EXPECT_EQ(signOf(string->compare(row.other)), row.expectedSign);
    }
}

TEST_F(StringValueTest, MakersTreatNullPiecesAsEmpty) {
    HeldAs ab(newString("ab"));
    HeldAs cd(newString("cd"));
    HeldAs chunkless(new (std::nothrow) StringValue);
    ASSERT_NE(ab.get(), nullptr);
    ASSERT_NE(cd.get(), nullptr);
    ASSERT_NE(chunkless.get(), nullptr);

    struct Row { const char *maker; StringValue *made; const char *text; };
    const Row rows[] = {
        {"text",              newString("abc"),                                 "abc"},
        {"text null",         newString(nullptr),                               ""},
        {"slice",             newStringSlice("hello", 3),                       "hel"},
        {"slice empty",       newStringSlice("hello", 0),                       ""},
        {"slice null",        newStringSlice(nullptr, 5),                       ""},
        {"join",              joinStrings(ab.get(), cd.get()),                  "abcd"},
        {"join chunkless",    joinStrings(chunkless.get(), cd.get()),           "cd"},
        {"join null left",    joinStrings(nullptr, cd.get()),                   "cd"},
        {"join null right",   joinStrings(ab.get(), nullptr),                   "ab"},
        {"join both null",    joinStrings(nullptr, nullptr),                    ""},
        {"string text",       newStringThenText(ab.get(), "xy"),                "abxy"},
        {"string null text",  newStringThenText(ab.get(), nullptr),             "ab"},
        {"null string text",  newStringThenText(nullptr, "xy"),                 "xy"},
        {"chunkless text",    newStringThenText(chunkless.get(), "xy"),         "xy"},
        {"text string",       newTextThenString("xy", cd.get()),                "xycd"},
        {"null text string",  newTextThenString(nullptr, cd.get()),             "cd"},
        {"text null string",  newTextThenString("xy", nullptr),                 "xy"},
        {"text chunkless",    newTextThenString("xy", chunkless.get()),         "xy"},
        {"five texts",        newStringOfTexts("a", "b", "c", "d", "e"),        "abcde"},
        {"five with nulls",   newStringOfTexts(nullptr, "b", nullptr, "d", nullptr), "bd"},
        {"five all null",     newStringOfTexts(nullptr, nullptr, nullptr, nullptr, nullptr), ""},
        {"two texts",         newStringOfTexts("<B>", "hi"),                    "<B>hi"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.maker);
        EXPECT_NE(row.made, nullptr);
        if (row.made == nullptr) continue;
        EXPECT_EQ(row.made->count, 0);
        HeldAs made(row.made);
        EXPECT_EQ(made->chunks.count(), 1u);
        EXPECT_STREQ(made->toText(), row.text);
        EXPECT_EQ(made->length(), strlen(row.text));
    }
    // The pieces are copied, never shared or changed.
    EXPECT_STREQ(ab->toText(), "ab");
    EXPECT_STREQ(cd->toText(), "cd");
    EXPECT_TRUE(chunkless->chunks.isEmpty());
}

TEST_F(StringValueTest, SliceCopiesExactlyItsCharacters) {
    const char source[] = "abcdef";
    HeldAs slice(newStringSlice(source + 1, 3));
    ASSERT_NE(slice.get(), nullptr);
    EXPECT_STREQ(slice->toText(), "bcd");
    EXPECT_EQ(slice->length(), 3u);
    EXPECT_NE(slice->toText(), source + 1);
}

TEST_F(StringValueTest, AppendTextGrowsTheOneChunk) {
    HeldAs string(newString("ab"));
    ASSERT_NE(string.get(), nullptr);
    const char *const pieces[] = {"cd", nullptr, "", "efg"};
    for (const char *piece : pieces) string->appendText(piece);
    EXPECT_EQ(string->chunks.count(), 1u);
    EXPECT_STREQ(string->toText(), "abcdefg");
    EXPECT_EQ(string->length(), 7u);
}

TEST_F(StringValueTest, ManyAppendsKeepOneChunkOfEveryPiece) {
    // The chunk grows with room to spare: pieces that fit are written behind the text,
    // the string's own text among them, and the text stays whole and terminated.
    HeldAs string(newString("x"));
    ASSERT_NE(string.get(), nullptr);
    std::string expected = "x";
    for (int i = 0; i < 2000; ++i) {
        const std::string piece = std::to_string(i);
        ASSERT_TRUE(string->appendText(piece.c_str()));
        expected += piece;
        if (i % 500 == 0) {
            std::string own = string->toText();
            ASSERT_TRUE(string->appendText(string->toText()));
            expected += own;
        }
    }
    EXPECT_EQ(string->chunks.count(), 1u);
    EXPECT_EQ(std::string(string->toText()), expected);
    EXPECT_EQ(string->length(), expected.size());
    EXPECT_EQ(strlen(string->toText()), expected.size());
}

TEST_F(StringValueTest, AppendInPlaceReadsAsTheJoinOrRefuses) {
    // Where the join of the two is one chunk of both texts, appending in place gives
    // that text; a number's text, a string's first chunk and the string itself are the
    // operands a join reads.
    struct Row { const char *left; const char *operandShape; const char *expected; };
    const Row rows[] = {
        {"ab", "s:cd", "abcd"}, {"ab", "s:", "ab"}, {"", "s:cd", "cd"}, {"n", "n:2.5", "n2.5"},
        {"t", "b:1", "ttrue"}, {"u", "null", "unull"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.left) + " += " + row.operandShape);
        HeldAs left(newString(row.left));
        Held operand(makeValue(row.operandShape));
        ASSERT_NE(left.get(), nullptr);
        HeldAs joined(operand->isString() ? joinStrings(left.get(), static_cast<StringValue *>(operand.get()))
                                          : newStringThenText(left.get(), operand->toText()));
        ASSERT_TRUE(left->appendInPlace(operand.get()));
        EXPECT_STREQ(left->toText(), row.expected);
        EXPECT_STREQ(left->toText(), joined->toText());
        EXPECT_EQ(left->length(), joined->length());
        EXPECT_EQ(left->chunks.count(), 1u);
    }
    HeldAs doubled(newString("ab"));
    ASSERT_TRUE(doubled->appendInPlace(doubled.get()));
    ASSERT_TRUE(doubled->appendInPlace(doubled.get()));
    EXPECT_STREQ(doubled->toText(), "abababab");

    // A chunkless string has no text to extend, and past the length limit the join is
    // refused too: both are left as they were.
    HeldAs piece(newString("z"));
    HeldAs chunkless(new (std::nothrow) StringValue);
    EXPECT_FALSE(chunkless->appendInPlace(piece.get()));
    EXPECT_TRUE(chunkless->chunks.isEmpty());
    HeldAs nearLimit(stringClaimingLength("abc", 4294967284u));
    EXPECT_FALSE(nearLimit->appendInPlace(piece.get()));
    EXPECT_EQ(nearLimit->chunks.count(), 1u);
}

TEST_F(StringValueTest, AJoinWithRoomTakesAppendsUpToItsRoomOnly) {
    // The join reads as the join without room. A short one has the room of its own
    // buffer, a long one the room asked for; appends within it read as the join of
    // all the pieces, and the first that does not fit changes nothing.
    HeldAs number(newNumber(7));
    HeldAs pair(newString("cd"));
    HeldAs empty(newString(""));
    struct Row { const char *name; std::string left; uint32_t spare; uint32_t room; };
    const std::string longText(40, 'x');
    const Row rows[] = {
        {"short", "ab", 4, uint32_t(TextChunk::INLINE_TEXT_SIZE - 1 - 3)},
        {"long", longText, 4, 4},
        {"long, more room", longText, 9, 9},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        HeldAs left(newString(row.left.c_str()));
        HeldAs plain(newStringThenText(left.get(), "7"));
        HeldAs roomy(joinWithRoom(left.get(), number.get(), row.spare));
        ASSERT_NE(roomy.get(), nullptr);
        EXPECT_STREQ(roomy->toText(), plain->toText());
        std::string expected = row.left + "7";
        EXPECT_TRUE(roomy->appendWithinRoom(empty.get()));
        for (uint32_t used = 0; used + 2 <= row.room; used += 2) {
            EXPECT_TRUE(roomy->appendWithinRoom(pair.get()));
            expected += "cd";
        }
        if (row.room % 2 == 1) {
            EXPECT_FALSE(roomy->appendWithinRoom(pair.get()));
            EXPECT_TRUE(roomy->appendWithinRoom(number.get()));
            expected += "7";
        }
        EXPECT_FALSE(roomy->appendWithinRoom(number.get()));
        EXPECT_STREQ(roomy->toText(), expected.c_str());
        EXPECT_EQ(roomy->length(), expected.size());
        EXPECT_EQ(strlen(roomy->toText()), expected.size());
    }

    // A text not asked for room has none, short or long, and a chunkless string has no
    // text to extend.
    for (const char *text : {"ab", longText.c_str()}) {
        HeldAs plain(newString(text));
        EXPECT_FALSE(plain->appendWithinRoom(number.get()));
        EXPECT_STREQ(plain->toText(), text);
    }
    HeldAs chunkless(new (std::nothrow) StringValue);
    EXPECT_FALSE(chunkless->appendWithinRoom(number.get()));
    EXPECT_TRUE(chunkless->chunks.isEmpty());
}

TEST_F(StringValueTest, RoomNeverLetsATextPassTheLengthLimit) {
    // The room stops at the limit, and a limit lowered after the room was made still
    // refuses: the join that follows a refused append is what refuses, and notes why.
    JS_SetStringLengthLimit(6);
    HeldAs left(newString("abcd"));
    HeldAs piece(newString("e"));
    HeldAs roomy(joinWithRoom(left.get(), piece.get(), 32));
    ASSERT_NE(roomy.get(), nullptr);
    EXPECT_TRUE(roomy->appendWithinRoom(piece.get()));
    EXPECT_FALSE(roomy->appendWithinRoom(piece.get()));
    EXPECT_STREQ(roomy->toText(), "abcdee");

    JS_SetStringLengthLimit(100);
    HeldAs wide(joinWithRoom(left.get(), piece.get(), 32));
    ASSERT_NE(wide.get(), nullptr);
    JS_SetStringLengthLimit(6);
    EXPECT_TRUE(wide->appendWithinRoom(piece.get()));
    EXPECT_FALSE(wide->appendWithinRoom(piece.get()));
    EXPECT_STREQ(wide->toText(), "abcdee");

    engine.limitReached = LIMIT_NONE;
    HeldAs past(joinWithRoom(left.get(), left.get(), 32));
    EXPECT_EQ(past.get(), nullptr);
    EXPECT_EQ(engine.limitReached, LIMIT_STRING_LENGTH);
    JS_SetStringLengthLimit(0);
}

TEST_F(StringValueTest, AppendTextGivesAChunklessStringItsFirstChunk) {
    struct Row { const char *text; const char *expected; };
    const Row rows[] = {{nullptr, ""}, {"", ""}, {"x", "x"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text ? row.text : "(null)");
        HeldAs string(new (std::nothrow) StringValue);
        ASSERT_NE(string.get(), nullptr);
        EXPECT_EQ(string->toText(), nullptr);
        string->appendText(row.text);
        EXPECT_EQ(string->chunks.count(), 1u);
        EXPECT_STREQ(string->toText(), row.expected);
    }
}

TEST_F(StringValueTest, TextsPastTheLongestStringAreRefused) {
    // Every maker and both appends refuse a text one character past the host's limit,
    // note why, and leave the string they would extend as it was; one at the limit is
    // made. Claimed lengths near 2^32 must not wrap round to a small sum.
    struct Row {
        const char *name;
        uint32_t limit;
        StringValue *(*make)();
    };
    const Row rows[] = {
        {"new string",   10, [] { return newString("abcdefghijk"); }},
        {"slice",        10, [] { return newStringSlice("abcdefghijkl", 11); }},
        {"string, text", 10, [] { HeldAs left(newString("abcdef")); return newStringThenText(left.get(), "ghijk"); }},
        {"text, string", 10, [] { HeldAs right(newString("ghijk")); return newTextThenString("abcdef", right.get()); }},
        {"five texts",   10, [] { return newStringOfTexts("ab", "cd", "ef", "gh", "ijk"); }},
        {"join",         10, [] {
             HeldAs left(newString("abcdef")), right(newString("ghijk"));
             return joinStrings(left.get(), right.get());
         }},
        {"join of two 2^31", LONGEST_STRING_POSSIBLE, [] {
             HeldAs left(stringClaimingLength("abc", 2147483648u)), right(stringClaimingLength("xyz", 2147483648u));
             return joinStrings(left.get(), right.get());
         }},
        {"join of 2^32 - 1", LONGEST_STRING_POSSIBLE, [] {
             HeldAs left(stringClaimingLength("abc", 4294967292u)), right(stringClaimingLength("xyz", 3u));
             return joinStrings(left.get(), right.get());
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        JS_SetStringLengthLimit(row.limit);
        engine.limitReached = LIMIT_NONE;
        HeldAs made(row.make());
        EXPECT_EQ(made.get(), nullptr);
        EXPECT_EQ(engine.limitReached, LIMIT_STRING_LENGTH);
    }

    JS_SetStringLengthLimit(10);
    engine.limitReached = LIMIT_NONE;
    HeldAs atLimit(newStringOfTexts("ab", "cd", "ef", "gh", "ij"));
    ASSERT_NE(atLimit.get(), nullptr);
    EXPECT_STREQ(atLimit->toText(), "abcdefghij");
    EXPECT_EQ(engine.limitReached, LIMIT_NONE);

    HeldAs appended(newString("abcdefgh"));
    ASSERT_NE(appended.get(), nullptr);
    EXPECT_TRUE(appended->appendText("ij"));
    EXPECT_FALSE(appended->appendText("k"));
    HeldAs piece(newString("k"));
    EXPECT_FALSE(appended->appendInPlace(piece.get()));
    EXPECT_STREQ(appended->toText(), "abcdefghij");
    EXPECT_EQ(appended->chunks.count(), 1u);
    EXPECT_EQ(engine.limitReached, LIMIT_STRING_LENGTH);
}

}  // namespace
