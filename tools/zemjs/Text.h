// tools/zemjs/Text.h: text helpers that more than one part of the host uses.
#pragma once
#include <cctype>
#include <cstdio>
#include <string>

namespace zemjs_cli {

// Cookie attribute names and the scheme and host of an address compare without case.
inline std::string lowerCase(std::string text) {
    for (char &c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The rest of a stream appended to text; false on a read error.
inline bool readStream(std::FILE *stream, std::string &text) {
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, count);
    return std::ferror(stream) == 0;
}

// A whole file appended to text; false when it cannot be opened or read (errno says why).
inline bool readLocalFile(const std::string &path, std::string &text) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    bool read = readStream(file, text);
    std::fclose(file);
    return read;
}

}  // namespace zemjs_cli
