#include "Page.h"

#include <libxml/tree.h>

#include <cctype>
#include <cstring>
#include <iterator>
#include <new>

#include "Console.h"
#include "PageLocation.h"
#include "PageText.h"
#include "Text.h"

namespace zemjs_cli {

namespace {

// The form fields, by element and by the type attribute of <input>: the type number
// the engine knows them by and what their type property answers. An <input> of a
// type not listed is a text field, as browsers took it.
struct FieldKindRow {
    const char *element;
    const char *inputType;  // for <input> and <button>; null for the others
    int32_t type;
    const char *typeText;
};
constexpr FieldKindRow fieldKindRows[] = {
    {"input",    "text",     HOST_TEXT,     "text"},
    {"input",    "password", HOST_PASSWORD, "password"},
    {"input",    "file",     HOST_PASSWORD, "file"},
    {"input",    "hidden",   HOST_HIDDEN,   "hidden"},
    {"input",    "checkbox", HOST_CHECKBOX, "checkbox"},
    {"input",    "radio",    HOST_RADIO,    "radio"},
    {"input",    "submit",   HOST_SUBMIT,   "submit"},
    {"input",    "image",    HOST_SUBMIT,   "image"},
    {"input",    "reset",    HOST_RESET,    "reset"},
    {"input",    "button",   HOST_BUTTON,   "button"},
    {"button",   "submit",   HOST_SUBMIT,   "submit"},
    {"button",   "reset",    HOST_RESET,    "reset"},
    {"button",   "button",   HOST_BUTTON,   "button"},
    {"textarea", nullptr,    HOST_TEXTAREA, "textarea"},
    {"select",   nullptr,    HOST_SELECT,   "select-one"},
};

// The first row of an element is what it is without a type attribute (or with one
// not listed): text for <input>, submit for <button>.
const FieldKindRow *fieldKind(const xmlNode *node) {
    std::string element = elementName(node);
    bool isFieldElement = false;
    for (const FieldKindRow &row : fieldKindRows) isFieldElement = isFieldElement || element == row.element;
    if (!isFieldElement) return nullptr;
    std::string inputType = attributeOf(node, "type");
    for (char &letter : inputType) letter = char(std::tolower(static_cast<unsigned char>(letter)));
    const FieldKindRow *first = nullptr;
    for (const FieldKindRow &row : fieldKindRows) {
        if (element != row.element) continue;
        if (first == nullptr) first = &row;
        if (row.inputType == nullptr || inputType == row.inputType) return &row;
    }
    return first;
}

// The other objects of a document, by element: the collection they join. An <a> is
// a link when it has an href and an anchor when it has a name, or both at once.
struct DocumentObjectRow {
    const char *element;
    int32_t collection;
};
constexpr DocumentObjectRow documentObjectRows[] = {
    {"img",    COLLECTION_IMAGES},
    {"embed",  COLLECTION_EMBEDS},
    {"applet", COLLECTION_APPLETS},
};

// The languages a script element may name and still run, as the browsers of the time
// ran them: this dialect's, under the names it went by. Others are skipped.
constexpr const char *runnableLanguages[] = {"javascript", "javascript1.0"};

bool isRunnable(const xmlNode *script) {
    bool hasLanguage = false;
    std::string language = attributeOf(script, "language", &hasLanguage);
    if (hasLanguage) {
        for (char &letter : language) letter = char(std::tolower(static_cast<unsigned char>(letter)));
        for (const char *runnable : runnableLanguages)
            if (language == runnable) return true;
        return false;
    }
    bool hasType = false;
    std::string type = attributeOf(script, "type", &hasType);
    for (char &letter : type) letter = char(std::tolower(static_cast<unsigned char>(letter)));
    return !hasType || type == "text/javascript";
}

// Elements whose content the walk does not enter: it is no part of the document model.
constexpr const char *unwalkedElements[] = {"style", "noscript", "xmp", "iframe"};

bool isUnwalked(const std::string &element) {
    for (const char *unwalked : unwalkedElements)
        if (element == unwalked) return true;
    return false;
}

// A text as a browser shows it in one line: white space runs as one space, none at the ends.
std::string collapsed(const std::string &text) {
    std::string shown;
    bool space = false;
    for (char letter : text) {
        if (std::isspace(static_cast<unsigned char>(letter))) {
            space = !shown.empty();
            continue;
        }
        if (space) shown += ' ';
        space = false;
        shown += letter;
    }
    return shown;
}

// A file a page refers to (a script's or a frame's src), beside the page: only plain
// relative or absolute paths, never another scheme.
bool localPath(const std::string &pageFile, const std::string &reference, std::string &path) {
    if (reference.empty() || reference.find(':') != std::string::npos) return false;
    std::string clean = reference.substr(0, reference.find_first_of("?#"));
    if (clean.empty()) return false;
    if (clean[0] == '/') {
        path = clean;
        return true;
    }
    size_t slash = pageFile.rfind('/');
    path = (slash == std::string::npos ? std::string() : pageFile.substr(0, slash + 1)) + clean;
    return true;
}

// Links a node into parent after where (at its start for null). Done by hand, as
// libxml2's own insertions merge a text node into the text beside it, which would put
// the texts written next out of order.
void linkAfter(xmlNode *parent, xmlNode *where, xmlNode *node) {
    node->parent = parent;
    node->prev = where;
    node->next = where != nullptr ? where->next : parent->children;
    if (node->next != nullptr) {
        node->next->prev = node;
    } else {
        parent->last = node;
    }
    if (where != nullptr) {
        where->next = node;
    } else {
        parent->children = node;
    }
}

void setLines(xmlNode *node, int32_t line) {
    // Written markup has no lines of the page: its handlers name the writing script's.
    for (xmlNode *at = node; at != nullptr; at = nextInOrder(at, node, false))
        at->line = static_cast<unsigned short>(line > 65535 ? 65535 : line);
}

}  // namespace

Page::Page(Browser &browser, Runner &runner, PageSet &pages, const PageSettings &settings, int32_t window,
           const std::string &fileName)
    : browser(browser), runner(runner), pages(pages), settings(settings), windowNumber(window), name(fileName) {}

Page::~Page() {
    if (document != nullptr) libxml.xmlFreeDoc(document);
}

Source Page::sourceAt(const std::string &text, int32_t line) const {
    Source source;
    source.name = name;
    source.origin = name;
    source.text = text;
    source.firstLine = line > 0 ? line : 1;
    source.window = windowNumber;
    source.pageLine = line;
    return source;
}

int32_t Page::lineOf(const xmlNode *node) const { return node != nullptr ? int32_t(libxml.xmlGetLineNo(node)) : 0; }

bool Page::load(const std::string &markup) {
    pageAddress = browser.address(windowNumber);
    std::string why;
    if (!loadMarkupLibrary(why)) {
        notice("zemjs: " + name + ": pages need libxml2, which could not be loaded (" + why + ")");
        return false;
    }
    document = parseMarkup(markup, settings.chunk, false);
    if (document == nullptr) {
        notice("zemjs: " + name + ": the markup could not be parsed (out of memory)");
        return false;
    }
    walk(libxml.xmlDocGetRootElement(document), nullptr);
    return clean;
}

void Page::walk(xmlNode *from, const xmlNode *root) {
    xmlNode *node = from;
    while (node != nullptr) {
        bool skipChildren = node->type != XML_ELEMENT_NODE || enter(node);
        node = nextInOrder(node, root, skipChildren);
    }
}

bool Page::enter(xmlNode *node) {
    std::string element = elementName(node);
    if (element == "script") {
        runScript(node);
        return true;
    }
    if (element == "title") {
        const std::string *title = browser.storedText(documentHandle(), CODE_TITLE);
        if (title == nullptr || title->empty()) browser.storeText(documentHandle(), CODE_TITLE, collapsed(contentOf(node)));
        return true;
    }
    if (element == "body" || element == "frameset") {
        if (element == "body") readMarkup(documentHandle(), HOST_DOCUMENT, node);
        windowEventLine = lineOf(node);
        compileHandlers(browser.windowHandle(windowNumber), HOST_WINDOW, node, true);
        return false;
    }
    if (element == "frame") {
        openFrame(node);
        return true;
    }
    if (element == "form") {
        makeForm(node);
        return false;
    }
    if (element == "a") {
        makeLink(node);
        return false;
    }
    if (fieldKind(node) != nullptr) {
        makeField(node);
        return true;
    }
    for (const DocumentObjectRow &row : documentObjectRows)
        if (element == row.element) {
            int32_t handle = makeElement(node, documentHandle(), row.collection, HOST_IMAGE);
            if (handle != 0 && row.collection == COLLECTION_IMAGES) images.push_back(handle);
            return false;
        }
    return isUnwalked(element);
}

void Page::runScript(xmlNode *node) {
    if (!isRunnable(node)) return;
    if (settings.maxScripts > 0 && scriptsRun >= settings.maxScripts) {
        if (scriptsRun++ == settings.maxScripts) notice("zemjs: " + name + ": no more scripts run: the page ran " +
                                                        std::to_string(settings.maxScripts));
        return;
    }
    ++scriptsRun;
    bool hasSource = false;
    std::string reference = attributeOf(node, "src", &hasSource);
    Source source = sourceAt(contentOf(node), lineOf(node));
    if (hasSource) {
        std::string path;
        std::string text;
        if (!settings.readFiles || !localPath(name, reference, path) || !readLocalFile(path, text)) {
            notice("zemjs: " + name + ":" + std::to_string(lineOf(node)) + ": cannot read the script '" + reference +
                   "' (only files beside the page are read)");
            clean = false;
            return;
        }
        source.name = source.origin = path;
        source.text = text;
        source.firstLine = 1;
        source.pageLine = 0;
    }
    collecting = true;
    pendingWrite.clear();
    Script *script = runner.load(source);
    if (script == nullptr || !runner.evaluate(source, script, false)) clean = false;
    collecting = false;
    if (!pendingWrite.empty()) {
        std::string text;
        text.swap(pendingWrite);
        insertWritten(node, text, lineOf(node));
    }
}

xmlNode *Page::bodyElement() {
    xmlNode *root = libxml.xmlDocGetRootElement(document);
    if (root == nullptr) return nullptr;
    for (xmlNode *at = root->children; at != nullptr; at = at->next)
        if (isElement(at, "body") || isElement(at, "frameset")) return at;
    return libxml.xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar *>("body"), nullptr);
}

void Page::insertWritten(xmlNode *after, const std::string &text, int32_t line) {
    // Where the written nodes go: right after the script; for a script in the head, at
    // the start of the body (after what earlier head scripts wrote), where a browser
    // shows it; after the page has loaded, at the end of the body.
    bool fromHead = after != nullptr && ancestorNamed(after, "head") != nullptr;
    xmlNode *parent = after != nullptr && !fromHead ? after->parent : bodyElement();
    xmlNode *where = fromHead ? headWriteEnd : after != nullptr ? after : parent != nullptr ? parent->last : nullptr;
    if (parent == nullptr) return;
    xmlDocPtr fragment = parseMarkup(text, settings.chunk, true);
    if (fragment == nullptr) return;
    std::vector<xmlNode *> placed;
    xmlNode *written = libxml.xmlDocGetRootElement(fragment);
    for (xmlNode *child = written != nullptr ? written->children : nullptr; child != nullptr; child = child->next) {
        // Copied into the page's own document: the parser's names and texts belong to
        // the document it parsed them for.
        xmlNode *copy = libxml.xmlDocCopyNode(child, document, 1);
        if (copy == nullptr) break;
        setLines(copy, line);
        linkAfter(parent, where, copy);
        where = copy;
        placed.push_back(copy);
    }
    libxml.xmlFreeDoc(fragment);
    if (fromHead && !placed.empty()) headWriteEnd = placed.back();
    // After a script of the walk the walk reaches the nodes by itself; written after
    // the page has loaded, each is walked now.
    if (after == nullptr)
        for (xmlNode *node : placed) walk(node, node);
}

void Page::written(const std::string &text) {
    // Not walked from inside the engine's call: a script in it would run within the
    // handler that wrote it.
    (collecting ? pendingWrite : laterWrite) += text;
}

bool Page::writeLater() {
    clean = true;
    while (!laterWrite.empty()) {
        std::string text;
        text.swap(laterWrite);
        insertWritten(nullptr, text, 0);
    }
    return clean;
}

void Page::remember(xmlNode *node, int32_t handle) {
    Element element{node, handle, lineOf(node), {}};
    int32_t type = browser.typeOf(handle);
    for (const PropertyRow &row : propertyRows)
        if (row.type == type && row.shown)
            if (const std::string *text = browser.storedText(handle, row.code)) element.built[row.code] = *text;
    elementOf[handle] = elements.size();
    elements.push_back(element);
}

int32_t Page::makeElement(xmlNode *node, int32_t owner, int32_t collection, int32_t type) {
    int32_t handle = browser.addMember(owner, collection, type);
    if (handle == 0) {
        notice("zemjs: " + name + ":" + std::to_string(lineOf(node)) + ": the engine refused the object of <" +
               elementName(node) + ">");
        clean = false;
        return 0;
    }
    readMarkup(handle, type, node);
    compileHandlers(handle, type, node, false);
    if (type != HOST_OPTION && type != HOST_LINK) remember(node, handle);
    return handle;
}

void Page::readMarkup(int32_t handle, int32_t type, xmlNode *node) {
    for (const PropertyRow &row : propertyRows) {
        if (row.type != type || row.attribute == nullptr) continue;
        bool present = false;
        std::string value;
        if (std::strcmp(row.attribute, CONTENT_SOURCE) == 0) {
            value = contentOf(node);
            present = true;
            if (type == HOST_OPTION) value = collapsed(value);
            // A line end right after <textarea> is not part of its text.
            if (!value.empty() && value[0] == '\n') value.erase(0, 1);
        } else {
            value = attributeOf(node, row.attribute, &present);
        }
        if (row.role == ROLE_FLAG) {
            browser.storeText(handle, row.code, present ? "1" : "");
        } else if (present) {
            browser.storeText(handle, row.code, value);
        }
    }
}

void Page::compileHandlers(int32_t handle, int32_t type, xmlNode *node, bool forWindow) {
    for (xmlAttr *attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        if (attribute->name == nullptr) continue;
        std::string attributeName = reinterpret_cast<const char *>(attribute->name);
        for (char &letter : attributeName) letter = char(std::tolower(static_cast<unsigned char>(letter)));
        for (const EventRow &event : eventRows) {
            if (attributeName != event.attribute) continue;
            const PropertyRow *row = findPropertyRow(type, event.code);
            // A window keeps its load and unload handlers as texts scripts can assign;
            // the body's attributes give the first ones.
            bool takes = forWindow ? (event.code == EVENT_LOAD || event.code == EVENT_UNLOAD)
                                   : row != nullptr && row->role == ROLE_OBJECT && row->detail == OBJECT_HANDLER;
            if (!takes) continue;
            Value *handler = runner.compileHandler(sourceAt(attributeOf(node, event.attribute), lineOf(node)), event.code);
            if (handler == nullptr) {
                clean = false;
                continue;
            }
            browser.keepHandler(handle, event.code, handler);
        }
    }
}

void Page::makeForm(xmlNode *node) {
    int32_t form = makeElement(node, documentHandle(), COLLECTION_FORMS, HOST_FORM);
    if (form == 0) return;
    forms.push_back(form);
    formOfNode[node] = form;
    lastForm = form;
    fields[form];
    // Same-named fields are one element group: the names are counted before any of
    // them is made, so the first of them already goes into its group.
    std::map<std::string, int32_t> &names = namesInForm[form];
    for (xmlNode *at = node->children; at != nullptr; at = nextInOrder(at, node, false))
        if (fieldKind(at) != nullptr && ancestorNamed(at, "form") == node) {
            std::string fieldName = attributeOf(at, "name");
            if (!fieldName.empty()) ++names[fieldName];
        }
}

void Page::makeField(xmlNode *node) {
    auto enclosing = formOfNode.find(ancestorNamed(node, "form"));
    int32_t form = enclosing != formOfNode.end() ? enclosing->second : lastForm;
    if (form == 0) return;  // outside any form a field is no object scripts can reach
    const FieldKindRow *kind = fieldKind(node);
    std::string fieldName = attributeOf(node, "name");
    int32_t owner = form;
    if (!fieldName.empty() && namesInForm[form][fieldName] > 1) {
        std::string key = std::to_string(form) + "." + fieldName;
        auto found = groups.find(key);
        if (found == groups.end()) {
            int32_t group = browser.addMember(form, COLLECTION_ELEMENTS, HOST_GROUP);
            if (group == 0) {
                clean = false;
                return;
            }
            browser.storeText(group, CODE_NAME, fieldName);
            found = groups.emplace(key, group).first;
        }
        owner = found->second;
    }
    int32_t handle = browser.addMember(owner, COLLECTION_ELEMENTS, kind->type);
    if (handle == 0) {
        notice("zemjs: " + name + ":" + std::to_string(lineOf(node)) + ": the engine refused the object of <" +
               elementName(node) + ">");
        clean = false;
        return;
    }
    bool multiple = false;
    attributeOf(node, "multiple", &multiple);
    browser.storeText(handle, CODE_TYPE, kind->type == HOST_SELECT && multiple ? "select-multiple" : kind->typeText);
    readMarkup(handle, kind->type, node);
    compileHandlers(handle, kind->type, node, false);
    if (kind->type == HOST_SELECT) makeOptions(node, handle);
    // A <button>'s label is its content.
    if (isElement(node, "button") && browser.storedText(handle, CODE_VALUE) == nullptr)
        browser.storeText(handle, CODE_VALUE, collapsed(contentOf(node)));
    remember(node, handle);
    fields[form].push_back(handle);
}

void Page::makeOptions(xmlNode *select, int32_t selectHandle) {
    std::vector<std::pair<xmlNode *, int32_t>> made;
    for (xmlNode *at = select->children; at != nullptr; at = nextInOrder(at, select, isElement(at, "option"))) {
        if (!isElement(at, "option")) continue;
        int32_t option = browser.addMember(selectHandle, COLLECTION_OPTIONS, HOST_OPTION);
        if (option == 0) {
            clean = false;
            return;
        }
        readMarkup(option, HOST_OPTION, at);
        bool hasValue = false;
        attributeOf(at, "value", &hasValue);
        if (!hasValue) browser.storeText(option, CODE_VALUE, *browser.storedText(option, CODE_TEXT));
        made.push_back({at, option});
    }
    // A list that shows one option at a time always shows one: the first, unless the
    // markup selected another.
    bool anySelected = false;
    for (const auto &option : made) anySelected = anySelected || browser.flag(option.second, CODE_SELECTED);
    const std::string *type = browser.storedText(selectHandle, CODE_TYPE);
    if (!anySelected && !made.empty() && type != nullptr && *type == "select-one")
        browser.setFlag(made.front().second, CODE_SELECTED, true);
    for (const auto &option : made) remember(option.first, option.second);
}

void Page::makeLink(xmlNode *node) {
    bool hasHref = false;
    bool hasName = false;
    std::string href = attributeOf(node, "href", &hasHref);
    attributeOf(node, "name", &hasName);
    int32_t link = 0;
    if (hasHref) {
        link = makeElement(node, documentHandle(), COLLECTION_LINKS, HOST_LINK);
        if (link == 0) return;
        // A link answers its address resolved against the page's.
        std::string absolute;
        if (resolveUrl(pageAddress, href, absolute)) browser.storeText(link, CODE_HREF, absolute);
        browser.storeText(link, CODE_NAME, attributeOf(node, "name"));
        remember(node, link);
        links.push_back(link);
    }
    if (!hasName) return;
    if (link != 0) {
        if (!browser.addExisting(documentHandle(), COLLECTION_ANCHORS, link)) clean = false;
        return;
    }
    int32_t anchor = makeElement(node, documentHandle(), COLLECTION_ANCHORS, HOST_LINK);
    if (anchor != 0) browser.storeText(anchor, CODE_NAME, attributeOf(node, "name"));
}

void Page::openFrame(xmlNode *node) {
    std::string reference = attributeOf(node, "src");
    std::string frameName = attributeOf(node, "name");
    std::string address;
    if (!resolveUrl(pageAddress, reference.empty() ? "about:blank" : reference, address))
        address = "about:blank";
    if (!pages.canOpenFrame()) {
        notice("zemjs: " + name + ":" + std::to_string(lineOf(node)) + ": too many frames; '" + reference +
               "' is not loaded");
        return;
    }
    int32_t frame = browser.openFrame(windowNumber, address, frameName);
    if (frame < 0) {
        notice("zemjs: " + name + ": the engine refused the window of a frame");
        clean = false;
        return;
    }
    std::string path;
    if (!settings.readFiles || !localPath(name, reference, path)) {
        notice("zemjs: " + name + ":" + std::to_string(lineOf(node)) + ": the frame '" + frameName +
               "' shows no local file ('" + reference + "'): it stays empty");
        return;
    }
    if (!pages.loadFrame(frame, path)) clean = false;
}

bool Page::fire(int32_t handle, int32_t event, bool &answeredFalse) {
    answeredFalse = false;
    Value *handler = browser.handlerOf(handle, event);
    if (handler == nullptr) return true;
    auto found = elementOf.find(handle);
    int32_t line = found != elementOf.end() ? elements[found->second].line : 0;
    if (handle == browser.windowHandle(windowNumber)) line = windowEventLine;
    // The handler stays kept while it runs, even if it assigns another in its place.
    Value *held = JS_NewInstance(handler);
    bool ran = runner.runHandler(sourceAt("", line), held, browser.objectOf(handle), answeredFalse);
    JS_DeleteObject(held);
    return ran;
}

bool Page::fireWindowEvent(int32_t event) {
    int32_t window = browser.windowHandle(windowNumber);
    const std::string *assigned = browser.storedText(window, event);
    if (assigned == nullptr || assigned->empty()) {
        bool answeredFalse = false;
        return fire(window, event, answeredFalse);
    }
    // A function assigned to window.onload arrives as its text, "function start() {...}":
    // the handler calls the function of that name.
    std::string text = *assigned;
    if (text.rfind("function ", 0) == 0) {
        size_t open = text.find('(');
        text = collapsed(text.substr(9, open == std::string::npos ? std::string::npos : open - 9)) + "()";
    }
    Value *handler = runner.compileHandler(sourceAt(text, 0), event);
    if (handler == nullptr) return false;
    bool answeredFalse = false;
    bool ran = runner.runHandler(sourceAt(text, 0), handler, browser.objectOf(window), answeredFalse);
    JS_DeleteObject(handler);
    return ran;
}

int32_t Page::findForm(const std::string &key) {
    for (int32_t form : forms) {
        const std::string *formName = browser.storedText(form, CODE_NAME);
        if (formName != nullptr && *formName == key) return form;
    }
    char *end = nullptr;
    long position = std::strtol(key.c_str(), &end, 10);
    if (key.empty() || *end != '\0' || position < 0 || size_t(position) >= forms.size()) return 0;
    return forms[size_t(position)];
}

const std::vector<int32_t> &Page::fieldsOf(int32_t form) {
    auto found = fields.find(form);
    return found != fields.end() ? found->second : noFields;
}

int32_t Page::findField(int32_t form, const std::string &key, int32_t index) {
    const std::vector<int32_t> &all = fieldsOf(form);
    int32_t seen = 0;
    for (int32_t field : all) {
        const std::string *fieldName = browser.storedText(field, CODE_NAME);
        if (fieldName == nullptr || *fieldName != key) continue;
        if (index < 0 || seen == index) return field;
        ++seen;
    }
    char *end = nullptr;
    long position = std::strtol(key.c_str(), &end, 10);
    if (key.empty() || *end != '\0' || index >= 0 || position < 0 || size_t(position) >= all.size()) return 0;
    return all[size_t(position)];
}

int32_t Page::findLink(const std::string &key) {
    for (int32_t link : links) {
        const std::string *linkName = browser.storedText(link, CODE_NAME);
        if (linkName != nullptr && *linkName == key) return link;
    }
    for (int32_t link : links)
        if (collapsed(contentOf(elements[elementOf[link]].node)) == key) return link;
    // A rollover's link is named by the image it holds.
    int32_t image = findImage(key);
    for (xmlNode *at = image != 0 ? elements[elementOf[image]].node : nullptr; at != nullptr; at = at->parent) {
        if (!isElement(at, "a")) continue;
        for (int32_t link : links)
            if (elements[elementOf[link]].node == at) return link;
    }
    return 0;
}

int32_t Page::findImage(const std::string &key) {
    for (int32_t image : images) {
        const std::string *imageName = browser.storedText(image, CODE_NAME);
        if (imageName != nullptr && *imageName == key) return image;
    }
    return 0;
}

void Page::resetField(int32_t handle) {
    auto found = elementOf.find(handle);
    if (found == elementOf.end()) return;
    readMarkup(handle, browser.typeOf(handle), elements[found->second].node);
    for (int32_t option : browser.membersOf(handle)) resetField(option);
}

void Page::putBackState() {
    for (Element &element : elements) {
        int32_t type = browser.typeOf(element.handle);
        for (const PropertyRow &row : propertyRows) {
            if (row.type != type || !row.shown || row.attribute == nullptr) continue;
            const std::string *now = browser.storedText(element.handle, row.code);
            std::string current = now != nullptr ? *now : std::string();
            auto built = element.built.find(row.code);
            if (built != element.built.end() && built->second == current) continue;
            if (built == element.built.end() && current.empty()) continue;
            if (std::strcmp(row.attribute, CONTENT_SOURCE) == 0) {
                setContent(element.node, current);
            } else if (row.role == ROLE_FLAG && current.empty()) {
                removeAttribute(element.node, row.attribute);
            } else {
                setAttribute(element.node, row.attribute, row.role == ROLE_FLAG ? row.attribute : current);
            }
            element.built[row.code] = current;
        }
    }
}

std::string Page::printed(bool asText) {
    if (document == nullptr) return std::string();
    putBackState();
    return asText ? pageText(document, pageAddress) : printedMarkup(document);
}

}  // namespace zemjs_cli
