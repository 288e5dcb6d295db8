// tools/zemjs/Page.h: pages made from markup. A Page is one window's document: its
// markup as a tree (Markup.h), walked in document order once it has arrived, with a
// host object made for each form, form element, option, link, anchor, image, embed
// and applet it meets (through the browser, so with the catalogue's type numbers and
// in the document's collections), each on* attribute compiled as a handler of its
// element, each script run where it stands, and what a script writes parsed as markup
// and put into the tree right after the script, where the walk goes on with it.
// A frameset's frames are windows of their own, each with a Page loaded from its src.
//
// The PageSet holds the pages of one run, answers the browser's page hooks (writing,
// a form's submit() and reset()), carries out the user's actions on them (Actions.h)
// and prints them: as HTML, with each element's state put back into its markup, or as
// plain text (PageText.h).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Actions.h"
#include "Browser.h"
#include "Markup.h"
#include "Runner.h"

namespace zemjs_cli {

struct PageSettings {
    int64_t chunk = 0;       // bytes per piece of markup, and of each script; 0: whole
    int32_t maxFrames = 16;  // windows of frames one page may open, nested ones included
    int64_t maxScripts = 0;  // scripts one page may run (written ones too); 0: no end
    bool readFiles = true;   // frames and scripts may be read from files beside the page
};

class PageSet;

class Page {
public:
    Page(Browser &browser, Runner &runner, PageSet &pages, const PageSettings &settings, int32_t window,
         const std::string &fileName);
    ~Page();
    Page(const Page &) = delete;
    Page &operator=(const Page &) = delete;

    // Parses the markup and walks it; false when the markup could not be parsed or any
    // script or handler reported an error. The window's load event is not fired here.
    bool load(const std::string &markup);
    // Text a script wrote into this page's document. What a script of the walk writes
    // goes in after it; what handlers and timers write waits for writeLater.
    void written(const std::string &text);
    // What was written after the page had loaded, added at the end of its body and
    // walked; false when a script in it reported an error.
    bool writeLater();
    bool hasLaterWrite() const { return !laterWrite.empty(); }
    int32_t window() const { return windowNumber; }
    int32_t documentHandle() const { return browser.documentHandle(windowNumber); }
    const std::string &fileName() const { return name; }

    // Runs the handler the element keeps for the event; true when it ran cleanly or
    // there is none. answeredFalse: the handler answered false.
    bool fire(int32_t handle, int32_t event, bool &answeredFalse);
    // The window's load or unload handler (from the markup's body or frameset, or
    // assigned by a script).
    bool fireWindowEvent(int32_t event);

    // The objects the user's actions name: a form by name or position; a form's
    // field by name (the index-th of that name) or by position among all fields; a
    // link by its name, its text or the name of an image in it; an image by its name.
    // 0 when there is none.
    int32_t findForm(const std::string &key);
    int32_t findField(int32_t form, const std::string &key, int32_t index);
    int32_t findLink(const std::string &key);
    int32_t findImage(const std::string &key);
    const std::vector<int32_t> &fieldsOf(int32_t form);
    // The browser's handles of the options of a select, in order.
    const std::vector<int32_t> &optionsOf(int32_t select) { return browser.membersOf(select); }
    // The element's markup back to its first state, as a form's reset does.
    void resetField(int32_t handle);

    // Every element's state back into its markup, then the document as HTML or text.
    std::string printed(bool asText);

private:
    struct Element {
        xmlNode *node;
        int32_t handle;
        int32_t line;                         // where its markup starts, for error messages
        std::map<int32_t, std::string> built; // its shown properties as the markup gave them
    };

    // From the node on in document order; with a root, only within it.
    void walk(xmlNode *from, const xmlNode *root);
    bool enter(xmlNode *node);  // true: the walk skips its children
    void runScript(xmlNode *node);
    void insertWritten(xmlNode *after, const std::string &text, int32_t line);
    xmlNode *bodyElement();  // made when the page has none
    void makeForm(xmlNode *node);
    void makeField(xmlNode *node);
    void makeOptions(xmlNode *select, int32_t selectHandle);
    void makeLink(xmlNode *node);
    void openFrame(xmlNode *node);
    int32_t makeElement(xmlNode *node, int32_t owner, int32_t collection, int32_t type);
    void readMarkup(int32_t handle, int32_t type, xmlNode *node);
    void compileHandlers(int32_t handle, int32_t type, xmlNode *node, bool forWindow);
    void remember(xmlNode *node, int32_t handle);
    void putBackState();
    Source sourceAt(const std::string &text, int32_t line) const;
    int32_t lineOf(const xmlNode *node) const;

    Browser &browser;
    Runner &runner;
    PageSet &pages;
    PageSettings settings;
    int32_t windowNumber;
    std::string name;  // the page file, as messages name it
    std::string pageAddress;  // where the page came from: its links are resolved against it
    xmlDocPtr document = nullptr;
    std::vector<Element> elements;      // in document order
    std::map<int32_t, size_t> elementOf; // handle to its place in elements
    std::vector<int32_t> forms;
    std::map<const xmlNode *, int32_t> formOfNode;
    std::map<int32_t, std::vector<int32_t>> fields;  // a form's fields in document order, each on its own
    std::map<std::string, int32_t> groups;           // form handle and name to the group made for them
    std::map<int32_t, std::map<std::string, int32_t>> namesInForm;  // how often each name occurs in a form
    std::vector<int32_t> links;
    std::vector<int32_t> images;
    int32_t lastForm = 0;       // fields outside any form join the form opened last
    int32_t windowEventLine = 0;  // where the body or frameset with the window's handlers starts
    bool collecting = false;    // a script of the walk runs: its writes are kept
    std::string pendingWrite;   // what the running script wrote so far
    std::string laterWrite;     // what handlers and timers wrote since the last writeLater
    int64_t scriptsRun = 0;
    xmlNode *headWriteEnd = nullptr;  // the last node scripts in the head wrote into the body
    bool clean = true;
    std::vector<int32_t> noFields;
};

class PageSet final : public PageHooks {
public:
    PageSet(Browser &browser, Runner &runner, const PageSettings &settings);
    ~PageSet();

    // The top page, from its file; false when it could not be read or a script or
    // handler of it (or of its frames) reported an error.
    bool loadTop(const std::string &fileName, const std::string &markup);
    // A frame of a page: its window, its file read from the folder of the page.
    bool loadFrame(int32_t window, const std::string &fileName);
    bool canOpenFrame() const;
    // The user's action; false when it could not be carried out or a handler reported
    // an error (a message says which).
    bool act(const Action &action);
    bool unload();
    // What handlers and timers wrote, into every page; false when a script in it failed.
    bool writeLater();
    std::string printed(bool asText);

    void written(int32_t documentHandle, const std::string &text) override;
    void submitCalled(int32_t formHandle) override;
    void resetCalled(int32_t formHandle) override;

private:
    bool carryOut(const Action &action);
    Page *pageOf(int32_t window);
    // The page and the rest of a dotted name: a leading frame name picks the frame.
    Page *pageFor(const std::string &target, std::vector<std::string> &rest);
    bool field(const Action &action, Page *&page, int32_t &handle);
    bool submit(Page &page, int32_t form, int32_t button, bool fireEvent);
    bool reset(Page &page, int32_t form, bool fireEvent);
    bool click(Page &page, int32_t handle);
    bool follow(Page &page, int32_t link);

    Browser &browser;
    Runner &runner;
    PageSettings settings;
    std::vector<std::unique_ptr<Page>> pages;  // by window number; null for a frame without a page
    int32_t framesOpened = 0;
};

}  // namespace zemjs_cli
