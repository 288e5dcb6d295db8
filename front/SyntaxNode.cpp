#include "front/SyntaxNode.h"

#include <cstring>
#include <new>

#include "core/Engine.h"
#include "front/KindCodes.h"
#include "front/Script.h"

size_t resolveEscapes(char *text, size_t length) {
    size_t out = 0;
    for (size_t in = 0; in < length; ++in) {
        char c = text[in];
        if (c == '\\') {
            if (++in == length) break;  // a backslash at the very end is dropped
            c = text[in];
            switch (c) {
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            default: break;  // any other character stands for itself, digits included
            }
        }
        text[out++] = c;
    }
    text[out] = '\0';
    return out;
}

// Copies the token text into place and resolves escapes of an escaped string.
static void fillText(char *copy, int32_t kind, const char *text, size_t length) {
    memcpy(copy, text, length);
    copy[length] = '\0';
    if (kind == KIND_ESCAPED_STRING) resolveEscapes(copy, length);
}

static int32_t storedKind(int32_t kind) {
    return kind == KIND_ESCAPED_STRING ? KIND_STRING : kind;
}

SyntaxNode *newHeapNode(int32_t kind, const char *text, size_t length) {
    size_t textBytes = text != nullptr ? length + 1 : 0;
    void *block = allocateMemory(sizeof(SyntaxNode) + textBytes);
    if (block == nullptr) return nullptr;
    char *copy = nullptr;
    if (text != nullptr) {
        copy = static_cast<char *>(block) + sizeof(SyntaxNode);
        fillText(copy, kind, text, length);
    }
    return new (block) SyntaxNode(storedKind(kind), copy);
}

SyntaxNode *newNode(Script *script, int32_t kind, const char *text, size_t length) {
    if (script == nullptr || script->allocatorHandle == 0) return newHeapNode(kind, text, length);
    // Host memory: one block per node, the text right behind the record.
    if (engine.host.allocate == nullptr) return nullptr;
    size_t textBytes = (text != nullptr && length > 0) ? length + 1 : 0;
    void *block = engine.host.allocate(script->allocatorHandle, sizeof(SyntaxNode) + textBytes);
    if (block == nullptr) return nullptr;
    char *copy = nullptr;
    if (textBytes > 0) {
        copy = static_cast<char *>(block) + sizeof(SyntaxNode);
        fillText(copy, kind, text, length);
    } else if (text != nullptr) {
        // The host never gives these nodes back, so an empty text must not be a heap copy.
        static char emptyText[1];
        copy = emptyText;
    }
    return new (block) SyntaxNode(storedKind(kind), copy);
}
