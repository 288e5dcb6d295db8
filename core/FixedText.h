// core/FixedText.h: the length and the equality of texts known at compile time, for the
// tables that are built from rows and checked by the compiler (<cstring> is not
// constexpr). Both work at run time as well.
#pragma once
#include <cstddef>

constexpr size_t fixedTextLength(const char *text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

constexpr bool sameFixedText(const char *a, const char *b) {
    size_t i = 0;
    for (; a[i] != '\0' && a[i] == b[i]; ++i) {}
    return a[i] == b[i];
}
