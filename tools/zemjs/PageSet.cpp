/*
 * Keeps the pages of all windows and plays a user's actions on them. The vector pages is indexed
 * by window number, with the top page at 0, and a handle from a script is led to its page through
 * its window. An action is resolved from its dotted target to a page and an object, changes the
 * object's state, fires the event and, for clicks and submits, goes on to what a browser does by
 * default unless the handler answered false. Text that scripts write can wait in the pages;
 * loadTop, act and unload finish by draining it with writeLater. The bool results carry failure
 * upwards, and a handler's answer of false does not count as one.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Console.h"
#include "Page.h"
#include "PageLocation.h"
#include "Text.h"

namespace zemjs_cli {

namespace {

// Relies on the codes from HOST_BUTTON to HOST_TEXTAREA lying in one run. A text-like field
// numbered outside it would be left out of what submit sends.
bool isField(int32_t type) { return type >= HOST_BUTTON && type <= HOST_TEXTAREA; }

}  // namespace

PageSet::PageSet(Browser &browser, Runner &runner, const PageSettings &settings)
    : browser(browser), runner(runner), settings(settings) {
    browser.setHooks(this);
}

// The browser must not keep a pointer to an object that is gone, so it has to outlive this one.
PageSet::~PageSet() { browser.setHooks(nullptr); }

// Null for a window out of range and for one without a page, such as a frame whose file could not
// be read. Callers have to check.
Page *PageSet::pageOf(int32_t window) {
    if (window < 0 || size_t(window) >= pages.size()) return nullptr;
    return pages[size_t(window)].get();
}

bool PageSet::loadTop(const std::string &fileName, const std::string &markup) {
    pages.resize(size_t(browser.windowCount()));
    Page *page = new (std::nothrow) Page(browser, runner, *this, settings, 0, fileName);
    if (page == nullptr) return false;
    // The page is in its slot before load runs, so that calls made by its scripts meanwhile find
    // it through pageOf.
    pages[0].reset(page);
    bool clean = page->load(markup);
    // The call stands to the left of && here and in the methods below, so it is made even after a
    // failure. The other way round, a false clean would skip the event.
    clean = page->fireWindowEvent(EVENT_LOAD) && clean;
    return writeLater() && clean;
}

bool PageSet::writeLater() {
    bool clean = true;
    // A page's written scripts may write into other pages: until nothing waits.
    for (bool waiting = true; waiting;) {
        // The loop ends after a whole pass in which no page had anything waiting. A failed write
        // only lowers clean; the remaining pages still get their turn.
        waiting = false;
        for (auto &page : pages)
            if (page != nullptr && page->hasLaterWrite()) {
                waiting = true;
                if (!page->writeLater()) clean = false;
            }
    }
    return clean;
}

// framesOpened counts calls of loadFrame, failed ones too, not frames that are open now, so pages
// that load each other in a ring come to an end. loadFrame does not test the limit itself; its
// caller has to ask here first.
bool PageSet::canOpenFrame() const { return framesOpened < settings.maxFrames; }

bool PageSet::loadFrame(int32_t window, const std::string &fileName) {
    ++framesOpened;
    // The window must already be counted by the browser, because the slot used below exists only
    // up to windowCount().
    if (pages.size() < size_t(browser.windowCount())) pages.resize(size_t(browser.windowCount()));
    std::string markup;
    if (!readLocalFile(fileName, markup)) {
        notice("zemjs: cannot read the frame's page " + fileName + ": it stays empty");
        return false;
    }
    Page *page = new (std::nothrow) Page(browser, runner, *this, settings, window, fileName);
    if (page == nullptr) return false;
    // Destroys the page the window held before, so pointers to that page end here.
    pages[size_t(window)].reset(page);
    bool clean = page->load(markup);
    return page->fireWindowEvent(EVENT_LOAD) && clean;
}

void PageSet::written(int32_t documentHandle, const std::string &text) {
    Page *page = pageOf(browser.windowOf(documentHandle));
    if (page != nullptr) page->written(text);
}

void PageSet::submitCalled(int32_t formHandle) {
    Page *page = pageOf(browser.windowOf(formHandle));
    // A script's submit() sends the form without asking its onSubmit, as browsers did.
    if (page != nullptr) submit(*page, formHandle, 0, false);
}

void PageSet::resetCalled(int32_t formHandle) {
    Page *page = pageOf(browser.windowOf(formHandle));
    // As with submit(), a script's call fires no event: the fields go back without onReset being
    // asked.
    if (page != nullptr) reset(*page, formHandle, false);
}

// With a frame named "menu", the target "menu.search.q" gives that frame's page and leaves
// "search" and "q" in rest. The last part is held back from the walk, so a frame's name alone
// selects nothing. An unknown frame name is no error here: it stays in rest, where the caller
// counts the parts or looks the name up as a form's.
Page *PageSet::pageFor(const std::string &target, std::vector<std::string> &rest) {
    rest = dottedParts(target);
    int32_t window = 0;
    // Leading frame names, as deep as the frames go.
    while (rest.size() > 1) {
        int32_t frame = -1;
        for (int32_t member : browser.membersOf(browser.windowHandle(window))) {
            const std::string *frameName = browser.storedText(member, CODE_NAME);
            // There is no break, so of several members with the same name the last one counts.
            if (frameName != nullptr && *frameName == rest.front()) frame = browser.windowOf(member);
        }
        if (frame < 0) break;
        window = frame;
        rest.erase(rest.begin());
    }
    return pageOf(window);
}

bool PageSet::field(const Action &action, Page *&page, int32_t &handle) {
    std::vector<std::string> parts;
    page = pageFor(action.target, parts);
    handle = 0;
    // Exactly two parts must be left after the frame names: the form and the field, the latter
    // with an optional index. On failure handle is 0 and the notice has been given, so callers
    // just return false.
    if (page != nullptr && parts.size() == 2) {
        int32_t index = -1;
        std::string key = withoutIndex(parts[1], index);
        int32_t form = page->findForm(parts[0]);
        if (form != 0) handle = page->findField(form, key, index);
    }
    if (handle == 0) notice("zemjs: " + action.given + ": the page has no such field");
    return handle != 0;
}

bool PageSet::act(const Action &action) {
    bool clean = carryOut(action);
    return writeLater() && clean;
}

bool PageSet::carryOut(const Action &action) {
    Page *page = nullptr;
    int32_t handle = 0;
    // fire needs a place for the handler's answer, but the events fired directly in this method
    // have no default to stop, so it is not read here.
    bool answeredFalse = false;
    switch (action.kind) {
    case ACTION_TYPE: {
        if (!field(action, page, handle)) return false;
        // Stored before the event, so that the onChange handler reads the new value.
        browser.storeText(handle, CODE_VALUE, action.value);
        return page->fire(handle, EVENT_CHANGE, answeredFalse);
    }
    case ACTION_SELECT: {
        if (!field(action, page, handle)) return false;
        const std::vector<int32_t> &options = page->optionsOf(handle);
        char *end = nullptr;
        // The whole text must be a number from 0: "2" picks the third option, while "2x" leaves
        // end at the 'x' and is refused. Empty text is tested by itself, since strtol gives 0 for
        // it with end at the terminator. A number too large becomes LONG_MAX and fails the size
        // test.
        long index = std::strtol(action.value.c_str(), &end, 10);
        if (browser.typeOf(handle) != HOST_SELECT || action.value.empty() || *end != '\0' || index < 0 ||
            size_t(index) >= options.size()) {
            notice("zemjs: " + action.given + ": no such option");
            return false;
        }
        browser.setFlag(options[size_t(index)], CODE_SELECTED, true);
        return page->fire(handle, EVENT_CHANGE, answeredFalse);
    }
    case ACTION_CLICK: {
        std::vector<std::string> parts;
        page = pageFor(action.target, parts);
        // One part names a link and two a form's field. For a field, the call below resolves the
        // target afresh, so parts is not used again.
        if (page != nullptr && parts.size() == 1) {
            int32_t link = page->findLink(parts[0]);
            if (link == 0) {
                notice("zemjs: " + action.given + ": the page has no such link");
                return false;
            }
            return follow(*page, link);
        }
        if (!field(action, page, handle)) return false;
        return click(*page, handle);
    }
    case ACTION_SUBMIT: {
        std::vector<std::string> parts;
        page = pageFor(action.target, parts);
        int32_t form = page != nullptr && parts.size() == 1 ? page->findForm(parts[0]) : 0;
        if (form == 0) {
            notice("zemjs: " + action.given + ": the page has no such form");
            return false;
        }
        // Button 0 stands for none: no button's value is sent, but onSubmit is still asked.
        return submit(*page, form, 0, true);
    }
    case ACTION_FOCUS:
    case ACTION_BLUR:
        if (!field(action, page, handle)) return false;
        return page->fire(handle, action.kind == ACTION_FOCUS ? EVENT_FOCUS : EVENT_BLUR, answeredFalse);
    case ACTION_OVER:
    case ACTION_OUT: {
        std::vector<std::string> parts;
        page = pageFor(action.target, parts);
        int32_t link = page != nullptr && parts.size() == 1 ? page->findLink(parts[0]) : 0;
        if (link == 0) {
            notice("zemjs: " + action.given + ": the page has no such link");
            return false;
        }
        return page->fire(link, action.kind == ACTION_OVER ? EVENT_MOUSE_OVER : EVENT_MOUSE_OUT, answeredFalse);
    }
    }
    return false;
}

bool PageSet::click(Page &page, int32_t handle) {
    int32_t type = browser.typeOf(handle);
    // A checkbox or radio button changes first, so that its onClick sees the new state.
    if (type == HOST_CHECKBOX) browser.setFlag(handle, CODE_CHECKED, !browser.flag(handle, CODE_CHECKED));
    if (type == HOST_RADIO) browser.setFlag(handle, CODE_CHECKED, true);
    bool answeredFalse = false;
    bool clean = page.fire(handle, EVENT_CLICK, answeredFalse);
    // An answer of false holds back the submit or reset but does not undo the change of a checkbox
    // or radio button made above.
    if (answeredFalse) return clean;
    // Submits even when the onClick handler failed; the failure still shows in the result.
    if (type == HOST_SUBMIT) return submit(page, browser.formOf(handle), handle, true) && clean;
    if (type == HOST_RESET) return reset(page, browser.formOf(handle), true) && clean;
    return clean;
}

bool PageSet::follow(Page &page, int32_t link) {
    bool answeredFalse = false;
    bool clean = page.fire(link, EVENT_CLICK, answeredFalse);
    if (answeredFalse) return clean;
    const std::string *href = browser.storedText(link, CODE_HREF);
    if (href == nullptr) return clean;
    // A javascript: link runs its text in the window the link is in.
    if (href->rfind("javascript:", 0) == 0) {
        Source source;
        source.name = source.origin = page.fileName() + " (link)";
        source.text = href->substr(11);
        source.window = page.window();
        return runner.run(source, false) && clean;
    }
    int32_t window = page.window();
    const std::string *target = browser.storedText(link, CODE_TARGET);
    if (target != nullptr && !target->empty()) {
        std::vector<std::string> rest;
        // pageFor holds the last part back, so ".x" is added to have the whole target read as
        // frame names: "menu" becomes "menu.x" and gives the menu frame's page. A name no frame
        // has ends the walk at window 0, the top page. Only when the window found has no page does
        // the link's own window stay the goal.
        Page *framePage = pageFor(*target + ".x", rest);
        if (framePage != nullptr) window = framePage->window();
    }
    browser.goTo(window, *href);
    return clean;
}

// Nothing is sent: the request a browser would make is shown as a notice. Form 0 means no form and
// counts as done.
bool PageSet::submit(Page &page, int32_t form, int32_t button, bool fireEvent) {
    if (form == 0) return true;
    if (fireEvent) {
        bool answeredFalse = false;
        bool clean = page.fire(form, EVENT_SUBMIT, answeredFalse);
        // A failed handler stops the submit just as an answer of false does; the two differ only
        // in the result, false for the failure and true for the answer.
        if (!clean || answeredFalse) return clean;
    }
    // The fields a browser sends: named ones with a value, checked boxes and buttons,
    // the selected options, and the button that submitted.
    std::vector<std::pair<std::string, std::string>> sent;
    for (int32_t field : page.fieldsOf(form)) {
        const std::string *fieldName = browser.storedText(field, CODE_NAME);
        if (fieldName == nullptr || fieldName->empty()) continue;
        const std::string *value = browser.storedText(field, CODE_VALUE);
        std::string text = value != nullptr ? *value : std::string();
        int32_t type = browser.typeOf(field);
        if (type == HOST_CHECKBOX || type == HOST_RADIO) {
            if (browser.flag(field, CODE_CHECKED)) sent.push_back({*fieldName, text});
        } else if (type == HOST_SELECT) {
            // Each selected option makes a pair of its own, so a select with two choices sends its
            // name twice.
            for (int32_t option : page.optionsOf(field))
                if (browser.flag(option, CODE_SELECTED)) sent.push_back({*fieldName, *browser.storedText(option, CODE_VALUE)});
        } else if (type == HOST_SUBMIT || type == HOST_RESET || type == HOST_BUTTON) {
            if (field == button) sent.push_back({*fieldName, text});
        } else if (isField(type)) {
            sent.push_back({*fieldName, text});
        }
    }
    const std::string *action = browser.storedText(form, CODE_ACTION);
    const std::string *method = browser.storedText(form, CODE_METHOD);
    std::string address = browser.address(page.window());
    std::string target = address;
    // A missing or empty action means the page's own address. One that cannot be resolved is shown
    // as it was written.
    if (action != nullptr && !action->empty() && !resolveUrl(address, *action, target)) target = *action;
    std::string verb = method != nullptr && (*method == "post" || *method == "POST" || *method == "Post") ? "POST" : "GET";
    std::string encoded = urlEncoded(sent);
    if (verb == "GET") {
        target = target.substr(0, target.find_first_of("?#")) + "?" + encoded;
        notice("submit: GET " + target);
    } else {
        notice("submit: POST " + target + " " + encoded);
    }
    return true;
}

bool PageSet::reset(Page &page, int32_t form, bool fireEvent) {
    if (form == 0) return true;
    bool clean = true;
    if (fireEvent) {
        bool answeredFalse = false;
        clean = page.fire(form, EVENT_RESET, answeredFalse);
        if (!clean || answeredFalse) return clean;
    }
    for (int32_t field : page.fieldsOf(form)) page.resetField(field);
    return clean;
}

bool PageSet::unload() {
    bool clean = true;
    // Each page gets its event, whether or not an earlier one failed.
    for (auto &page : pages)
        if (page != nullptr && !page->fireWindowEvent(EVENT_UNLOAD)) clean = false;
    return writeLater() && clean;
}

std::string PageSet::printed(bool asText) {
    std::string text;
    // Goes by window number, so the top page comes first and without a label. A frame without a
    // page still shows its label, with nothing under it.
    for (size_t window = 0; window < pages.size(); ++window) {
        Page *page = pages[window].get();
        std::string shown = page != nullptr ? page->printed(asText) : std::string();
        if (window > 0) {
            const std::string *frameName = browser.storedText(browser.windowHandle(int32_t(window)), CODE_NAME);
            std::string label = "frame " + (frameName != nullptr ? *frameName : std::string()) + ": " +
                                browser.address(int32_t(window));
            // In the text form, text ending in a single line break gets one more, which makes the
            // empty line before the label; text already ending in two is left alone. The min keeps
            // the start of the comparison in range when text is shorter than two characters.
            if (!asText) {
                text += "<!-- " + label + " -->\n";
            } else {
                // Each frame's text a paragraph of its own, under its label.
                if (!text.empty() && text.compare(text.size() - std::min<size_t>(text.size(), 2), 2, "\n\n") != 0) text += "\n";
                text += "[" + label + "]\n" + (shown.empty() ? "" : "\n");
            }
        }
        text += shown;
    }
    return text;
}

}  // namespace zemjs_cli
