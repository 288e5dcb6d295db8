#include "front/TreePrinter.h"

#include "front/KindCodes.h"
#include "front/SyntaxNode.h"

namespace {

struct KindNameRow { int32_t kind; const char *name; };
constexpr KindNameRow kindNameRows[] = {
    {KIND_LPAREN,         "LPAREN"},
    {KIND_RPAREN,         "RPAREN"},
    {KIND_COMMA,          "COMMA"},
    {KIND_DOT,            "DOT"},
    {KIND_COLON,          "COLON"},
    {KIND_SEMICOLON,      "SEMICOLON"},
    {KIND_QUESTION,       "QUESTION"},
    {KIND_LBRACKET,       "LBRACKET"},
    {KIND_RBRACKET,       "RBRACKET"},
    {KIND_LBRACE,         "LBRACE"},
    {KIND_RBRACE,         "RBRACE"},
    {KIND_BITNOT,         "BITNOT"},
    {KIND_POST_INC,       "POST_INC"},
    {KIND_SUB,            "SUB"},
    {KIND_POST_DEC,       "POST_DEC"},
    {KIND_INDEX,          "INDEX"},
    {KIND_PLUS,           "PLUS"},
    {KIND_INC,            "INC"},
    {KIND_ADD_ASSIGN,     "ADD_ASSIGN"},
    {KIND_MINUS,          "MINUS"},
    {KIND_DEC,            "DEC"},
    {KIND_SUB_ASSIGN,     "SUB_ASSIGN"},
    {KIND_DIV,            "DIV"},
    {KIND_DIV_ASSIGN,     "DIV_ASSIGN"},
    {KIND_MUL,            "MUL"},
    {KIND_MUL_ASSIGN,     "MUL_ASSIGN"},
    {KIND_MOD,            "MOD"},
    {KIND_MOD_ASSIGN,     "MOD_ASSIGN"},
    {KIND_BITAND,         "BITAND"},
    {KIND_AND,            "AND"},
    {KIND_AND_ASSIGN,     "AND_ASSIGN"},
    {KIND_BITOR,          "BITOR"},
    {KIND_OR,             "OR"},
    {KIND_OR_ASSIGN,      "OR_ASSIGN"},
    {KIND_BITXOR,         "BITXOR"},
    {KIND_XOR_ASSIGN,     "XOR_ASSIGN"},
    {KIND_NOT,            "NOT"},
    {KIND_NE,             "NE"},
    {KIND_ASSIGN,         "ASSIGN"},
    {KIND_EQ,             "EQ"},
    {KIND_LT,             "LT"},
    {KIND_LE,             "LE"},
    {KIND_SHL,            "SHL"},
    {KIND_SHL_ASSIGN,     "SHL_ASSIGN"},
    {KIND_GT,             "GT"},
    {KIND_GE,             "GE"},
    {KIND_SHR,            "SHR"},
    {KIND_SHR_ASSIGN,     "SHR_ASSIGN"},
    {KIND_USHR,           "USHR"},
    {KIND_USHR_ASSIGN,    "USHR_ASSIGN"},
    {KIND_CONDITIONAL,    "CONDITIONAL"},
    {KIND_TYPEOF,         "TYPEOF"},
    {KIND_NEW,            "NEW"},
    {KIND_VOID,           "VOID"},
    {KIND_BREAK,          "BREAK"},
    {KIND_CONTINUE,       "CONTINUE"},
    {KIND_FOR,            "FOR"},
    {KIND_IN,             "IN"},
    {KIND_FUNCTION,       "FUNCTION"},
    {KIND_IF,             "IF"},
    {KIND_ELSE,           "ELSE"},
    {KIND_RETURN,         "RETURN"},
    {KIND_VAR,            "VAR"},
    {KIND_WHILE,          "WHILE"},
    {KIND_WITH,           "WITH"},
    {KIND_FOR_IN,         "FOR_IN"},
    {KIND_COMMENT,        "COMMENT"},
    {KIND_CALL,           "CALL"},
    {KIND_BLOCK,          "BLOCK"},
    {KIND_EMPTY,          "EMPTY"},
    {KIND_NATIVE_BODY,    "NATIVE_BODY"},
    {KIND_END_OF_INPUT,   "END_OF_INPUT"},
    {KIND_IDENTIFIER,     "IDENTIFIER"},
    {KIND_PROGRAM,        "PROGRAM"},
    {KIND_NULL,           "NULL"},
    {KIND_FALSE,          "FALSE"},
    {KIND_TRUE,           "TRUE"},
    {KIND_THIS,           "THIS"},
    {KIND_NUMBER,         "NUMBER"},
    {KIND_OCTAL_NUMBER,   "OCTAL_NUMBER"},
    {KIND_HEX_NUMBER,     "HEX_NUMBER"},
    {KIND_FLOAT_NUMBER,   "FLOAT_NUMBER"},
    {KIND_STRING,         "STRING"},
    {KIND_ESCAPED_STRING, "ESCAPED_STRING"},
    {KIND_ERROR,          "ERROR"},
};

constexpr size_t KIND_NAME_COUNT = sizeof kindNameRows / sizeof kindNameRows[0];

constexpr bool kindNameRowsInOrder() {
    for (size_t i = 1; i < KIND_NAME_COUNT; ++i)
        if (kindNameRows[i].kind <= kindNameRows[i - 1].kind) return false;
    return kindNameRows[KIND_NAME_COUNT - 1].kind < KIND_TABLE_SIZE;
}
static_assert(kindNameRowsInOrder(), "a kind name row is out of order or out of range");

// Names by kind; null where a number names no kind.
struct NameTable { const char *names[KIND_TABLE_SIZE]; };
constexpr NameTable buildNameTable() {
    NameTable table{};
    for (const KindNameRow &row : kindNameRows) table.names[size_t(row.kind)] = row.name;
    return table;
}
constexpr NameTable nameTable = buildNameTable();

// Counts every character, stores those that fit and keeps room for the terminator.
struct Writer {
    char *buffer;
    size_t size;
    size_t length;

    void put(char c) {
        if (length + 1 < size) buffer[length] = c;
        ++length;
    }
    void put(const char *text) {
        while (*text != '\0') put(*text++);
    }
    void putNumber(int32_t number) {
        char digits[12];
        size_t count = 0;
        uint32_t rest = number < 0 ? 0u - uint32_t(number) : uint32_t(number);
        do {
            digits[count++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (number < 0) put('-');
        while (count > 0) put(digits[--count]);
    }
    void finish() {
        if (size > 0) buffer[length < size ? length : size - 1] = '\0';
    }
};

void putKindName(Writer &out, int32_t kind) {
    const char *name = kindName(kind);
    if (name != nullptr) {
        out.put(name);
        return;
    }
    out.put('?');
    out.putNumber(kind);
}

void putString(Writer &out, const char *text) {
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

void putLeaf(Writer &out, const SyntaxNode *node) {
    int32_t kind = node->kind;
    bool showsText = kind == KIND_IDENTIFIER || (kind >= KIND_NUMBER && kind <= KIND_FLOAT_NUMBER);
    if (node->text != nullptr && kind == KIND_STRING)
        putString(out, node->text);
    else if (node->text != nullptr && showsText)
        out.put(node->text);
    else
        putKindName(out, kind);
}

}  // namespace

const char *kindName(int32_t kind) {
    return (kind >= 0 && kind < KIND_TABLE_SIZE) ? nameTable.names[size_t(kind)] : nullptr;
}

// Walks by the tree's own links instead of a stack: down to the first child, on to
// the next sibling, up to the parent (closing its parenthesis) when a node has none.
size_t printTree(const SyntaxNode *root, char *buffer, size_t size) {
    Writer out = {buffer, size, 0};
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
