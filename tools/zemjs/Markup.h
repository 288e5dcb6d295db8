// tools/zemjs/Markup.h: a page's markup as a tree, made by libxml2's HTML parser, which
// recovers from malformed markup the way it always does and never fails on any byte
// sequence. The text is fed through the push parser, whole or in pieces as it would
// arrive over the network; a piece is made longer where the parser cannot resume
// (see markupCutFrom), so the tree is the same for every piece size. Markup is taken
// as ISO-8859-1, the web's default of the time; the tree keeps UTF-8, and the texts
// read from it and written into it here are ISO-8859-1 again, as scripts see them.
// libxml2 is loaded with the first page, not at start-up: a bare script never maps it
// or the libraries it pulls in. Its functions are called through libxml.
#pragma once
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zemjs_cli {

// The libxml2 functions the pages call, by their own names.
struct MarkupLibrary {
    decltype(&::htmlCreatePushParserCtxt) htmlCreatePushParserCtxt;
    decltype(&::htmlCtxtUseOptions) htmlCtxtUseOptions;
    decltype(&::htmlParseChunk) htmlParseChunk;
    decltype(&::htmlFreeParserCtxt) htmlFreeParserCtxt;
    decltype(&::htmlDocDumpMemoryFormat) htmlDocDumpMemoryFormat;
    decltype(&::xmlSetGenericErrorFunc) xmlSetGenericErrorFunc;
    decltype(&::xmlFreeDoc) xmlFreeDoc;
    decltype(&::xmlDocGetRootElement) xmlDocGetRootElement;
    decltype(&::xmlDocCopyNode) xmlDocCopyNode;
    decltype(&::xmlNewChild) xmlNewChild;
    decltype(&::xmlGetLineNo) xmlGetLineNo;
    decltype(&::xmlNodeListGetString) xmlNodeListGetString;
    decltype(&::xmlNodeGetContent) xmlNodeGetContent;
    decltype(&::xmlNodeSetContent) xmlNodeSetContent;
    decltype(&::xmlEncodeSpecialChars) xmlEncodeSpecialChars;
    decltype(&::xmlSetProp) xmlSetProp;
    decltype(&::xmlRemoveProp) xmlRemoveProp;
    xmlFreeFunc *freeHook;  // the library's variable xmlFree, which its own memory is freed through
};
// Valid once loadMarkupLibrary has succeeded, which every document's making implies.
extern MarkupLibrary libxml;
// Loads libxml2 the first time; false, with why saying what is missing, when it cannot.
bool loadMarkupLibrary(std::string &why);

// The first cut at or after proposed where a piece may end, given the cut before it
// (from, 0 at first; itself a cut outside any tag). The push parser loses an end tag
// whose name a piece cuts (a script's "</scr" + "ipt>" is taken as script text), so a
// cut inside a tag moves on past the tag's '>'.
size_t markupCutFrom(const std::string &text, size_t from, size_t proposed);

// The markup as a document, fed in pieces of chunk bytes (0: at once). A fragment is
// parsed without the html and body elements the parser would otherwise add (what a
// script writes is inserted into a page that has them), as the children of one
// element named FRAGMENT_ELEMENT. Null only when memory runs out or libxml2 cannot be
// loaded.
constexpr const char *FRAGMENT_ELEMENT = "zemjs-written-markup";
xmlDocPtr parseMarkup(const std::string &text, int64_t chunk, bool fragment);

// The element's name in lower case (the parser's form), or "" for other nodes.
std::string elementName(const xmlNode *node);
bool isElement(const xmlNode *node, const char *name);
// An attribute's value; present says whether the element has it at all.
std::string attributeOf(const xmlNode *node, const char *name, bool *present = nullptr);
void setAttribute(xmlNode *node, const char *name, const std::string &value);
void removeAttribute(xmlNode *node, const char *name);
// Every text inside the element, as it stands.
std::string contentOf(const xmlNode *node);
void setContent(xmlNode *node, const std::string &text);
// The node after this one in document order, below root: its first child unless
// skipping them, else the next sibling of it or of the nearest ancestor that has one.
xmlNode *nextInOrder(xmlNode *node, const xmlNode *root, bool skipChildren);
// The nearest ancestor element of the name, or null.
xmlNode *ancestorNamed(xmlNode *node, const char *name);
// The document as HTML.
std::string printedMarkup(xmlDocPtr document);

}  // namespace zemjs_cli
