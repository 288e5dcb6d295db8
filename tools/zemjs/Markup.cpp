/*
 * Binds libxml2's functions at run time and wraps them into parsing, searching, changing and
 * printing an HTML tree. parseMarkup binds the library itself, so code that holds a document may
 * use the other functions, which call through the shared table libxml without checking it. Text is
 * converted at this border: latinText narrows what is read from the tree, utf8Text widens what is
 * written into it. Strings the library allocates are copied into a std::string and freed through
 * freeXml before the function returns.
 */
#include "Markup.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "LoadedLibrary.h"

namespace zemjs_cli {

MarkupLibrary libxml;

namespace {

// Each row pairs an exported name with the slot its address goes to. The last one is of another
// kind: xmlFree is a variable holding a function pointer, so its slot receives the variable's
// address and freeXml has to dereference it.
constexpr SymbolRow libxmlRows[] = {
    {"htmlCreatePushParserCtxt", offsetof(MarkupLibrary, htmlCreatePushParserCtxt)},
    {"htmlCtxtUseOptions",       offsetof(MarkupLibrary, htmlCtxtUseOptions)},
    {"htmlParseChunk",           offsetof(MarkupLibrary, htmlParseChunk)},
    {"htmlFreeParserCtxt",       offsetof(MarkupLibrary, htmlFreeParserCtxt)},
    {"htmlDocDumpMemoryFormat",  offsetof(MarkupLibrary, htmlDocDumpMemoryFormat)},
    {"xmlSetGenericErrorFunc",   offsetof(MarkupLibrary, xmlSetGenericErrorFunc)},
    {"xmlFreeDoc",               offsetof(MarkupLibrary, xmlFreeDoc)},
    {"xmlDocGetRootElement",     offsetof(MarkupLibrary, xmlDocGetRootElement)},
    {"xmlDocCopyNode",           offsetof(MarkupLibrary, xmlDocCopyNode)},
    {"xmlNewChild",              offsetof(MarkupLibrary, xmlNewChild)},
    {"xmlGetLineNo",             offsetof(MarkupLibrary, xmlGetLineNo)},
    {"xmlNodeListGetString",     offsetof(MarkupLibrary, xmlNodeListGetString)},
    {"xmlNodeGetContent",        offsetof(MarkupLibrary, xmlNodeGetContent)},
    {"xmlNodeSetContent",        offsetof(MarkupLibrary, xmlNodeSetContent)},
    {"xmlEncodeSpecialChars",    offsetof(MarkupLibrary, xmlEncodeSpecialChars)},
    {"xmlSetProp",               offsetof(MarkupLibrary, xmlSetProp)},
    {"xmlRemoveProp",            offsetof(MarkupLibrary, xmlRemoveProp)},
    {"xmlFree",                  offsetof(MarkupLibrary, freeHook)},
};

void freeXml(void *memory) { (*libxml.freeHook)(memory); }

// The parser's complaints about the markup are its own business: a browser shows
// the page it recovered.
void ignoreMessage(void *, const char *, ...) {}

// Tells a tag from a bare '<': "<b", "</" and "<!" open one, while "a < 5" does not. A '<' as the
// last byte counts as text, as nothing follows it to judge by.
bool opensTag(const std::string &text, size_t at) {
    if (text[at] != '<' || at + 1 >= text.size()) return false;
    unsigned char next = static_cast<unsigned char>(text[at + 1]);
    return std::isalpha(next) || next == '/' || next == '!' || next == '?';
}

const xmlChar *asXml(const char *text) { return reinterpret_cast<const xmlChar *>(text); }

// The tree keeps UTF-8; the page, its scripts and what it prints keep the 8-bit texts
// of the markup. A character beyond ISO-8859-1 (written as a numeric reference) is '?'.
std::string latinText(const xmlChar *utf8) {
    std::string text;
    if (utf8 == nullptr) return text;
    for (const unsigned char *at = utf8; *at != 0;) {
        unsigned char lead = *at;
        if (lead < 0x80) {
            text += char(lead);
            ++at;
            continue;
        }
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        uint32_t code = length == 2 ? (lead & 0x1Fu) : length == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
        // The terminating zero is not a continuation byte, so a sequence cut short stops the loop
        // before it can read past the end. taken starts at 1, which keeps the outer loop moving
        // even on a stray byte.
        size_t taken = 1;
        while (taken < length && (at[taken] & 0xC0) == 0x80) code = (code << 6) | (at[taken++] & 0x3Fu);
        text += taken == length && length > 1 && code < 0x100 ? char(code) : '?';
        at += taken;
    }
    return text;
}

// The inverse of latinText: 0xE9 becomes 0xC0 | 3 = C3 and 0x80 | 0x29 = A9. Two bytes are enough
// for any 8-bit letter.
std::string utf8Text(const std::string &latin) {
    std::string text;
    for (unsigned char letter : latin) {
        if (letter < 0x80) {
            text += char(letter);
        } else {
            text += char(0xC0 | (letter >> 6));
            text += char(0x80 | (letter & 0x3F));
        }
    }
    return text;
}

}  // namespace

// In "a<b>c" with from 0 and proposed 2, the scan meets the '<' at 1, which opens a tag, finds its
// '>' at 3 and returns 4.
size_t markupCutFrom(const std::string &text, size_t from, size_t proposed) {
    if (proposed >= text.size()) return text.size();
    // Back from the cut to the nearest '<' or '>': a '<' that opens a tag means the cut
    // is inside one. Back to the cut before at most, which was outside any tag: the
    // scan stays linear in the text however long its runs without markup.
    for (size_t at = proposed; at > from; --at) {
        char before = text[at - 1];
        if (before == '>') return proposed;
        if (before == '<') {
            if (!opensTag(text, at - 1)) return proposed;
            size_t close = text.find('>', proposed);
            // A tag that is never closed leaves no place to cut, so the rest of the text goes as
            // one piece.
            return close == std::string::npos ? text.size() : close + 1;
        }
    }
    return proposed;
}

bool loadMarkupLibrary(std::string &why) {
    static bool loaded = false;
    // Only success is remembered: after a failure the next call tries again and fills why anew.
    if (!loaded) loaded = bindSymbols(ZEMJS_LIBXML2_SONAME, libxmlRows, libxml, why);
    return loaded;
}

xmlDocPtr parseMarkup(const std::string &markup, int64_t chunk, bool fragment) {
    std::string why;
    if (!loadMarkupLibrary(why)) return nullptr;
    // Without the implied elements the parser keeps one top element only: a fragment
    // gets one of its own, of a name no page uses, that no end tag in it can close.
    const std::string &text = fragment ? "<" + std::string(FRAGMENT_ELEMENT) + ">" + markup : markup;
    libxml.xmlSetGenericErrorFunc(nullptr, ignoreMessage);
    htmlParserCtxtPtr parser = libxml.htmlCreatePushParserCtxt(nullptr, nullptr, nullptr, 0, nullptr, XML_CHAR_ENCODING_8859_1);
    if (parser == nullptr) return nullptr;
    int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    if (fragment) options |= HTML_PARSE_NOIMPLIED | HTML_PARSE_NODEFDTD;
    libxml.htmlCtxtUseOptions(parser, options);
    // Makes the parser record a line for each node, which xmlGetLineNo reads later.
    parser->linenumbers = 1;
    size_t size = chunk > 0 ? size_t(chunk) : text.size();
    // size is at least 1 whenever there is text, and a cut never falls before the proposed place,
    // so each round advances. With chunk 0 the first proposal is already the end of the text.
    for (size_t at = 0; at < text.size();) {
        size_t next = markupCutFrom(text, at, at + size);
        libxml.htmlParseChunk(parser, text.data() + at, int(next - at), 0);
        at = next;
    }
    libxml.htmlParseChunk(parser, nullptr, 0, 1);
    xmlDocPtr document = parser->myDoc;
    // The tree is detached before its parser is freed and then belongs to the caller, who releases
    // it with xmlFreeDoc.
    parser->myDoc = nullptr;
    libxml.htmlFreeParserCtxt(parser);
    return document;
}

std::string elementName(const xmlNode *node) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE || node->name == nullptr) return std::string();
    std::string name = reinterpret_cast<const char *>(node->name);
    for (char &letter : name) letter = char(std::tolower(static_cast<unsigned char>(letter)));
    return name;
}

// name must be given in lower case, as only the node's side is lowered.
bool isElement(const xmlNode *node, const char *name) { return elementName(node) == name; }

std::string attributeOf(const xmlNode *node, const char *name, bool *present) {
    if (present != nullptr) *present = false;
    if (node == nullptr || node->type != XML_ELEMENT_NODE) return std::string();
    // HTML attribute names are compared without case.
    for (xmlAttr *attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        if (attribute->name == nullptr || strcasecmp(reinterpret_cast<const char *>(attribute->name), name) != 0) continue;
        if (present != nullptr) *present = true;
        // An attribute's value is a list of child nodes; this joins them, entities replaced, into
        // a new string that has to be freed here.
        xmlChar *value = libxml.xmlNodeListGetString(node->doc, attribute->children, 1);
        std::string text = latinText(value);
        freeXml(value);
        return text;
    }
    return std::string();
}

void setAttribute(xmlNode *node, const char *name, const std::string &value) {
    // In its place when the element has it, under the name as the markup wrote it.
    const xmlChar *written = asXml(name);
    for (xmlAttr *attribute = node->properties; attribute != nullptr; attribute = attribute->next)
        if (attribute->name != nullptr && strcasecmp(reinterpret_cast<const char *>(attribute->name), name) == 0)
            written = attribute->name;
    libxml.xmlSetProp(node, written, asXml(utf8Text(value).c_str()));
}

void removeAttribute(xmlNode *node, const char *name) {
    for (xmlAttr *attribute = node->properties; attribute != nullptr; attribute = attribute->next)
        if (attribute->name != nullptr && strcasecmp(reinterpret_cast<const char *>(attribute->name), name) == 0) {
            // This frees the attribute, so the loop must not go on to read its next.
            libxml.xmlRemoveProp(attribute);
            return;
        }
}

std::string contentOf(const xmlNode *node) {
    xmlChar *content = libxml.xmlNodeGetContent(node);
    std::string text = latinText(content);
    freeXml(content);
    return text;
}

void setContent(xmlNode *node, const std::string &text) {
    // Escaped as text: the content of a field is never markup.
    xmlChar *escaped = libxml.xmlEncodeSpecialChars(node->doc, asXml(utf8Text(text).c_str()));
    // This call decodes entity references in what it is given: "a&b" has to arrive as "a&amp;b" to
    // be stored as "a&b" again.
    libxml.xmlNodeSetContent(node, escaped);
    freeXml(escaped);
}

// The links are read at the time of the call, so nodes inserted after this one since it was
// visited are still reached. The climb stops at root without looking at root's own siblings; with
// a null root it runs up to the document.
xmlNode *nextInOrder(xmlNode *node, const xmlNode *root, bool skipChildren) {
    if (!skipChildren && node->children != nullptr) return node->children;
    for (xmlNode *at = node; at != nullptr && at != root; at = at->parent)
        if (at->next != nullptr) return at->next;
    return nullptr;
}

xmlNode *ancestorNamed(xmlNode *node, const char *name) {
    // Starts at the parent, so a node is never its own ancestor; a null node gives null.
    for (xmlNode *at = node != nullptr ? node->parent : nullptr; at != nullptr; at = at->parent)
        if (isElement(at, name)) return at;
    return nullptr;
}

std::string printedMarkup(xmlDocPtr document) {
    xmlChar *printed = nullptr;
    int size = 0;
    // The final 0 asks for no added indentation, which would put white space into the page. If
    // nothing could be printed, the result is an empty text.
    libxml.htmlDocDumpMemoryFormat(document, &printed, &size, 0);
    std::string text = printed != nullptr ? std::string(reinterpret_cast<const char *>(printed), size_t(size)) : "";
    freeXml(printed);
    return text;
}

}  // namespace zemjs_cli
