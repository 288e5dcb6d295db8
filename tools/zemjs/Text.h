// tools/zemjs/Text.h: text helpers that more than one part of the host uses.
#pragma once
#include <cctype>
#include <string>

namespace zemjs_cli {

// Cookie attribute names and the scheme and host of an address compare without case.
inline std::string lowerCase(std::string text) {
    for (char &c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace zemjs_cli
