/*
 * Writes a syntax tree as one line of nested parentheses: a parent named K with leaves a and b
 * becomes "(K a b)". The walk sends each piece through one writer, which goes on counting once the
 * buffer is full, so the result is the full length without the terminator. A result of size or
 * more means the text was cut. A null root gives an empty text and 0.
 */
#include "front/TreePrinter.h"

#include "front/KindCodes.h"
#include "front/SyntaxNode.h"

namespace {

// Counts every character, stores those that fit and keeps room for the terminator.
struct CountingWriter {
    char *buffer;
    size_t size;
    size_t length;

    void put(char c) {
        // Adding to length rather than subtracting from size keeps a size of 0 from wrapping
        // around.
        if (length + 1 < size) buffer[length] = c;
        ++length;
    }
    void put(const char *text) {
        while (*text != '\0') put(*text++);
    }
    void putNumber(int32_t number) {
        char digits[12];
        size_t count = 0;
        // Negated as unsigned, because the lowest int32_t has no positive counterpart: it gives
        // 2147483648 here.
        uint32_t rest = number < 0 ? 0u - uint32_t(number) : uint32_t(number);
        do {
            digits[count++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (number < 0) put('-');
        while (count > 0) put(digits[--count]);
    }
    void finish() {
        // With size 4 and length 10 the terminator lands at index 3; with size 0 the buffer is not
        // touched.
        if (size > 0) buffer[length < size ? length : size - 1] = '\0';
    }
};

void putKindName(CountingWriter &out, int32_t kind) {
    const char *name = kindName(kind);
    if (name != nullptr) {
        out.put(name);
        return;
    }
    out.put('?');
    out.putNumber(kind);
}

void putString(CountingWriter &out, const char *text) {
    out.put('"');
    for (; *text != '\0'; ++text) {
        switch (*text) {
        case '"': out.put("\\\""); break;
        case '\\': out.put("\\\\"); break;
        case '\n': out.put("\\n"); break;
        case '\r': out.put("\\r"); break;
        case '\t': out.put("\\t"); break;
        default: out.put(*text); break;
        }
    }
    out.put('"');
}

void putLeaf(CountingWriter &out, const SyntaxNode *node) {
    int32_t kind = node->kind;
    // A string node without text falls through to its kind name.
    if (node->text != nullptr && kind == KIND_STRING)
        putString(out, node->text);
    else if (node->text != nullptr && hasFact(kind, FACT_KEEPS_TEXT))
        out.put(node->text);
    else
        putKindName(out, kind);
}

}  // namespace

const char *kindName(int32_t kind) { return kindRowOf(kind).name; }

// Walks by the tree's own links instead of a stack: down to the first child, on to
// the next sibling, up to the parent (closing its parenthesis) when a node has none.
size_t printTree(const SyntaxNode *root, char *buffer, size_t size) {
    CountingWriter out = {buffer, size, 0};
    const SyntaxNode *node = root;
    while (node != nullptr) {
        if (const SyntaxNode *child = node->firstChild()) {
            out.put('(');
            putKindName(out, node->kind);
            out.put(' ');
            node = child;
            continue;
        }
        putLeaf(out, node);
        for (;;) {
            // Tested before the sibling, so that printing a subtree never runs on into the root's
            // own siblings.
            if (node == root) {
                node = nullptr;
                break;
            }
            if (const SyntaxNode *next = node->nextSibling()) {
                out.put(' ');
                node = next;
                break;
            }
            node = node->parentNode();
            out.put(')');
        }
    }
    out.finish();
    return out.length;
}
