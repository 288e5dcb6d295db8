// platform/Ascii.h: the character classes of the "C" locale, and the digit tests built
// on them. Written out because <cctype> follows the process locale, which a host may
// set, and is undefined for negative chars: here bytes >= 0x80 belong to no class, and
// only A-Z and a-z change case, so no locale decides what a page's text means.
#pragma once
#include <cstdint>

constexpr bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isAsciiAlphanumeric(char c) { return isAsciiLetter(c) || isAsciiDigit(c); }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The digit's value in bases up to 36, or 36 for a character that is no digit at all.
constexpr uint32_t digitValue(char c) {
    if (isAsciiDigit(c)) return uint32_t(c - '0');
    if (c >= 'a' && c <= 'z') return uint32_t(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z') return uint32_t(c - 'A' + 10);
    return 36;
}
constexpr bool isAsciiHexDigit(char c) { return digitValue(c) < 16; }

// Whether the text is digits only; the empty text and null count as such, and callers
// that need a digit add that test.
constexpr bool isDigitName(const char *name) {
    if (name == nullptr) return true;
    for (; *name != '\0'; ++name)
        if (!isAsciiDigit(*name)) return false;
    return true;
}
