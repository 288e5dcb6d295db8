/*
 * Lays out an HTML document, parsed by libxml2, as plain text. PageRenderer walks the tree, and
 * the table of styles decides what each element does with its content. The output goes through a
 * TextBuilder, which holds spaces and breaks back until text follows them, so renderer code can
 * ask for breaks freely. Headings, table cells and button labels are first rendered into a builder
 * of their own and joined into one line, because their width or their place on a line matters.
 * pageText starts the walk and then trims line ends and folds empty lines.
 */
#include "PageText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "Markup.h"
#include "PageLocation.h"

namespace zemjs_cli {

namespace {

// render and element call each other once for each level, so this also bounds how deep the stack
// goes.
constexpr int32_t DEEPEST = 200;  // deeper markup is shown as its text alone

enum TextStyle : int32_t {
    STYLE_INLINE,
    STYLE_SKIP,        // shows nothing
    STYLE_BLOCK,       // a paragraph of its own
    STYLE_LINE,        // a line of its own
    STYLE_BREAK,       // ends the line
    STYLE_RULE,        // a line of dashes
    STYLE_HEADING,     // a paragraph of its own, underlined for the first two levels
    STYLE_LIST_ITEM,
    STYLE_TABLE,
    STYLE_PRE,
    STYLE_LINK,
    STYLE_IMAGE,
    STYLE_FIELD,
};

struct StyleRow {
    const char *element;
    TextStyle style;
    char underline;  // headings: the underline's character, or 0
};
constexpr StyleRow styleRows[] = {
    {"head", STYLE_SKIP, 0},     {"script", STYLE_SKIP, 0},   {"style", STYLE_SKIP, 0},
    {"noscript", STYLE_SKIP, 0}, {"title", STYLE_SKIP, 0},    {"option", STYLE_SKIP, 0},
    {"frameset", STYLE_SKIP, 0}, {"map", STYLE_SKIP, 0},      {"applet", STYLE_SKIP, 0},
    {"p", STYLE_BLOCK, 0},       {"ul", STYLE_BLOCK, 0},      {"ol", STYLE_BLOCK, 0},
    {"dl", STYLE_BLOCK, 0},      {"blockquote", STYLE_BLOCK, 0}, {"center", STYLE_BLOCK, 0},
    {"address", STYLE_BLOCK, 0}, {"form", STYLE_LINE, 0},     {"div", STYLE_LINE, 0},
    {"dt", STYLE_LINE, 0},       {"dd", STYLE_LINE, 0},       {"caption", STYLE_LINE, 0},
    {"tr", STYLE_LINE, 0},       {"br", STYLE_BREAK, 0},      {"hr", STYLE_RULE, 0},
    {"h1", STYLE_HEADING, '='},  {"h2", STYLE_HEADING, '-'},  {"h3", STYLE_HEADING, 0},
    {"h4", STYLE_HEADING, 0},    {"h5", STYLE_HEADING, 0},    {"h6", STYLE_HEADING, 0},
    {"li", STYLE_LIST_ITEM, 0},  {"table", STYLE_TABLE, 0},   {"pre", STYLE_PRE, 0},
    {"xmp", STYLE_PRE, 0},       {"a", STYLE_LINK, 0},        {"img", STYLE_IMAGE, 0},
    {"input", STYLE_FIELD, 0},   {"select", STYLE_FIELD, 0},  {"textarea", STYLE_FIELD, 0},
    {"button", STYLE_FIELD, 0},
};

// Null for an element without a row, which is then shown inline, as its content alone. Names are
// compared exactly, so the rows must be spelled as elementName gives them.
const StyleRow *styleOf(const std::string &element) {
    for (const StyleRow &row : styleRows)
        if (element == row.element) return &row;
    return nullptr;
}

// The texts are 8-bit: one byte is one column.
size_t shownWidth(const std::string &text) { return text.size(); }

// Lines of text as they are made: inline text joins the open line, blocks and
// breaks wait until the next text, so that empty elements leave no empty lines.
class TextBuilder {
public:
    void text(const std::string &content, bool preformatted) {
        for (char letter : content) {
            // Preformatted text keeps its spaces, which go through put as letters; only the line
            // break acts as one.
            if (preformatted && letter == '\n') {
                endLine();
                continue;
            }
            // White space is only noted, so a run of it becomes one space, or none at the start of
            // a line: "  a \n b" gives "a b". The cast is needed because isspace is undefined for
            // the negative values that 8-bit letters can have as char.
            if (!preformatted && std::isspace(static_cast<unsigned char>(letter))) {
                spaceWaits = true;
                continue;
            }
            put(std::string(1, letter), preformatted);
        }
    }
    // A field or mark: shown as it is, apart from the text before it.
    void word(const std::string &shown) {
        // Returns before touching the waiting space, so a hidden field leaves no gap. Other words
        // get a space on both sides: "a", "[x]" and "b" give "a [x] b".
        if (shown.empty()) return;
        spaceWaits = true;
        put(shown, false);
        spaceWaits = true;
    }
    // The max keeps a waiting paragraph: a line break asked for after it must not take its empty
    // line away.
    void breakLine() { breakWaits = std::max(breakWaits, 1); }
    void paragraph() { breakWaits = 2; }
    // Acts at once, unlike breakLine, and pushes the line even when it is empty, so two <br> in a
    // row leave an empty line. A waiting break is carried out first, because it belongs before
    // this line.
    void endLine() {
        if (breakWaits > 0) flushBreak();
        done.push_back(line);
        line.clear();
        spaceWaits = false;
    }
    // Every line, the open one included.
    std::vector<std::string> finish() {
        // Breaks still waiting are dropped, so closing blocks add nothing after the last text.
        if (!line.empty()) done.push_back(line);
        line.clear();
        return done;
    }

private:
    void flushBreak() {
        if (!line.empty()) done.push_back(line);
        line.clear();
        // An empty line goes only between texts: not at the top, and not after a line that is
        // empty already.
        if (breakWaits == 2 && !done.empty() && !done.back().empty()) done.push_back(std::string());
        breakWaits = 0;
        spaceWaits = false;
    }
    void put(const std::string &shown, bool preformatted) {
        // The break comes first because it clears the line and the waiting space; the other way
        // round, the space would end up on the old line.
        if (breakWaits > 0) flushBreak();
        if (spaceWaits && !line.empty() && !preformatted) line += ' ';
        spaceWaits = false;
        line += shown;
    }

    std::vector<std::string> done;
    std::string line;
    bool spaceWaits = false;
    // 0 for none, 1 when the next text starts a new line, 2 when it starts after an empty line.
    int breakWaits = 0;
};

class PageRenderer {
public:
    explicit PageRenderer(const std::string &address) : address(address) {}

    void render(const xmlNode *node, TextBuilder &out, int32_t depth, bool preformatted) {
        // Comments and other kinds of node match neither branch and show nothing.
        for (const xmlNode *child = node->children; child != nullptr; child = child->next) {
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
                out.text(contentOf(child), preformatted);
            } else if (child->type == XML_ELEMENT_NODE) {
                element(child, out, depth + 1, preformatted);
            }
        }
    }

private:
    // Renders into a separate builder and joins the lines that are not empty with a space, so a
    // cell with the paragraphs "a" and "b" gives "a b". The depth is passed on, so content
    // rendered this way counts towards the same limit.
    std::string oneLine(const xmlNode *node, int32_t depth) {
        TextBuilder inner;
        // A counter and not a flag, because calls nest: a cell may hold a table whose cells come
        // through here again.
        ++inOneLine;
        render(node, inner, depth, false);
        --inOneLine;
        std::string joined;
        for (const std::string &part : inner.finish()) {
            if (part.empty()) continue;
            if (!joined.empty()) joined += ' ';
            joined += part;
        }
        return joined;
    }

    void element(const xmlNode *node, TextBuilder &out, int32_t depth, bool preformatted) {
        if (depth > DEEPEST) {
            out.text(contentOf(node), preformatted);
            return;
        }
        std::string name = elementName(node);
        const StyleRow *row = styleOf(name);
        switch (row != nullptr ? row->style : STYLE_INLINE) {
        case STYLE_INLINE:
            render(node, out, depth, preformatted);
            return;
        case STYLE_SKIP:
            return;
        case STYLE_BLOCK:
        case STYLE_LINE:
            if (row->style == STYLE_BLOCK) out.paragraph(); else out.breakLine();
            render(node, out, depth, preformatted);
            if (row->style == STYLE_BLOCK) out.paragraph(); else out.breakLine();
            return;
        case STYLE_BREAK:
            out.endLine();
            return;
        case STYLE_RULE:
            out.breakLine();
            out.word(std::string(40, '-'));
            out.breakLine();
            return;
        case STYLE_HEADING: {
            // Made first, because the underline needs the width of the finished text: "News" in an
            // h1 gets "====" under it.
            std::string heading = oneLine(node, depth);
            out.paragraph();
            out.word(heading);
            // Only a heading of its own is underlined: one inside a heading or a cell
            // would double the text at each level.
            if (row->underline != 0 && !heading.empty() && inOneLine == 0) {
                out.breakLine();
                out.word(std::string(shownWidth(heading), row->underline));
            }
            out.paragraph();
            return;
        }
        case STYLE_LIST_ITEM: {
            out.breakLine();
            int32_t number = 1;
            // The number is found by counting the li elements before this one, so the third gets
            // "3."; white space and other nodes between them do not count.
            for (const xmlNode *before = node->prev; before != nullptr; before = before->prev)
                if (isElement(before, "li")) ++number;
            bool numbered = node->parent != nullptr && isElement(node->parent, "ol");
            out.word(numbered ? std::to_string(number) + "." : "-");
            render(node, out, depth, preformatted);
            out.breakLine();
            return;
        }
        case STYLE_TABLE:
            table(node, out, depth);
            return;
        case STYLE_PRE:
            out.paragraph();
            // Everything below inherits the preformatted mode, except what oneLine renders, which
            // starts without it.
            render(node, out, depth, true);
            out.paragraph();
            return;
        case STYLE_LINK: {
            render(node, out, depth, preformatted);
            bool hasHref = false;
            std::string href = attributeOf(node, "href", &hasHref);
            std::string absolute;
            if (hasHref) out.word("<" + (resolveUrl(address, href, absolute) ? absolute : href) + ">");
            return;
        }
        case STYLE_IMAGE: {
            bool hasAlt = false;
            std::string alt = attributeOf(node, "alt", &hasAlt);
            // An alt that is given wins even when it is empty; src stands in only when there is
            // none.
            out.word("[" + (hasAlt ? alt : attributeOf(node, "src")) + "]");
            return;
        }
        case STYLE_FIELD:
            out.word(field(node, depth));
            return;
        }
    }

    std::string field(const xmlNode *node, int32_t depth) {
        std::string name = elementName(node);
        if (name == "textarea") return "[" + contentOf(node) + "]";
        if (name == "button") return "[ " + oneLine(node, depth) + " ]";
        if (name == "select") {
            std::string chosen;
            // Walks everything below the select and not just its children, so options inside a
            // group are found too. The cast only suits nextInOrder's parameter; nothing is changed
            // here.
            for (const xmlNode *at = node->children; at != nullptr; at = nextInOrder(const_cast<xmlNode *>(at), node, false)) {
                bool selected = false;
                attributeOf(at, "selected", &selected);
                if (!isElement(at, "option") || !selected) continue;
                if (!chosen.empty()) chosen += ", ";
                chosen += oneLine(at, depth);
            }
            return "[" + chosen + "]";
        }
        std::string type = attributeOf(node, "type");
        for (char &letter : type) letter = char(std::tolower(static_cast<unsigned char>(letter)));
        bool checked = false;
        attributeOf(node, "checked", &checked);
        bool hasValue = false;
        std::string value = attributeOf(node, "value", &hasValue);
        // word ignores the empty string, so a hidden field leaves no trace. A missing or unknown
        // type falls through all the tests and is shown as a text field.
        if (type == "hidden") return std::string();
        if (type == "checkbox") return checked ? "[x]" : "[ ]";
        if (type == "radio") return checked ? "(x)" : "( )";
        if (type == "submit" || type == "image") return "[ " + (hasValue ? value : std::string("Submit")) + " ]";
        if (type == "reset") return "[ " + (hasValue ? value : std::string("Reset")) + " ]";
        if (type == "button") return "[ " + value + " ]";
        // One star for each byte of the value, so the length shows but not the text.
        if (type == "password") return "[" + std::string(shownWidth(value), '*') + "]";
        return "[" + value + "]";
    }

    // The rows of a table, its own only: a table inside a cell is the cell's.
    void collectRows(const xmlNode *node, std::vector<const xmlNode *> &rows, const xmlNode *&caption) {
        // Goes down only into row groups and a form around rows. Rows and cells are not entered,
        // which keeps the rows of inner tables out. Of several captions the first one counts.
        for (const xmlNode *child = node->children; child != nullptr; child = child->next) {
            std::string name = elementName(child);
            if (name == "tr") rows.push_back(child);
            else if (name == "caption" && caption == nullptr) caption = child;
            else if (name == "thead" || name == "tbody" || name == "tfoot" || name == "form") collectRows(child, rows, caption);
        }
    }

    void table(const xmlNode *node, TextBuilder &out, int32_t depth) {
        std::vector<const xmlNode *> rows;
        const xmlNode *caption = nullptr;
        collectRows(node, rows, caption);
        // All cells are made before the first line is written, because a column's width is known
        // only after its last row.
        std::vector<std::vector<std::string>> cells;
        std::vector<size_t> widths;
        for (const xmlNode *row : rows) {
            std::vector<std::string> line;
            for (const xmlNode *cell = row->children; cell != nullptr; cell = cell->next) {
                // Each cell takes one column, whatever span its attributes ask for. Rows may
                // differ in length.
                if (!isElement(cell, "td") && !isElement(cell, "th")) continue;
                line.push_back(oneLine(cell, depth + 1));
                // line has just grown by one cell, so a single new entry is enough to cover its
                // column.
                if (widths.size() < line.size()) widths.push_back(0);
                widths[line.size() - 1] = std::max(widths[line.size() - 1], shownWidth(line.back()));
            }
            cells.push_back(line);
        }
        out.paragraph();
        if (caption != nullptr) {
            out.word(oneLine(caption, depth));
            out.breakLine();
        }
        for (const std::vector<std::string> &line : cells) {
            std::string shown;
            for (size_t column = 0; column < line.size(); ++column) {
                shown += line[column];
                // Pads to the column's width and two more: in a column 5 wide, "ab" gets 5 - 2 + 2
                // = 5 spaces and the next cell starts at column 7. The width is the largest in the
                // column, so the unsigned subtraction cannot go below zero. The last cell gets no
                // padding.
                if (column + 1 < line.size()) shown += std::string(widths[column] - shownWidth(line[column]) + 2, ' ');
            }
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            if (shown.empty()) continue;
            // Given as one word because text() would fold the padding into single spaces.
            out.word(shown);
            out.breakLine();
        }
        out.paragraph();
    }

    std::string address;
    int32_t inOneLine = 0;  // the text is made into one line: a heading's or a cell's
};

}  // namespace

std::string pageText(xmlDocPtr document, const std::string &address) {
    TextBuilder out;
    PageRenderer renderer(address);
    // libxml2 lays a document out as a node up to its children, and walks it so too.
    renderer.render(reinterpret_cast<const xmlNode *>(document), out, 0, false);
    std::vector<std::string> lines = out.finish();
    std::string text;
    bool blank = false;
    for (std::string &line : lines) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) {
            // An empty line is only remembered, and written once another line follows. The lines
            // "a", "", "", "b" give "a\n\nb\n", and none is left at the top or the end. This holds
            // for preformatted text too.
            blank = !text.empty();
            continue;
        }
        if (blank) text += '\n';
        blank = false;
        text += line + '\n';
    }
    return text;
}

}  // namespace zemjs_cli
