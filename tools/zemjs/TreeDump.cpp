#include "TreeDump.h"

#include <vector>

#include "api/Script.h"
#include "front/TreePrinter.h"

std::string dumpTree(Script *script) {
    if (script == nullptr || script->root == nullptr) return std::string();
    // The printer answers the length the whole text needs, so one retry always fits.
    std::vector<char> buffer(256);
    size_t length = printTree(script->root, buffer.data(), buffer.size());
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        printTree(script->root, buffer.data(), buffer.size());
    }
    return std::string(buffer.data(), length);
}
