// tools/zemjs/Browser.h: the simulated browser: a window (the scripts' global object)
// with its document, location, history and navigator, made with JS_CreateObject, the
// frames a page opens in it (each a window of its own), the objects of a page's markup
// (forms and their elements, links, images), and the host callbacks that answer for
// them all. Properties are read and written through the table in PropertyCodes.h;
// methods are carried out by one handler per method code. What the page does shows on
// the two streams of Console.h, or goes to the page's hooks when a page is loaded
// from markup.
// The engine calls the callbacks without a context argument, so one browser is open
// at a time, between JS_Init and JS_Destroy.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CookieJar.h"
#include "PageLocation.h"
#include "PropertyCodes.h"
#include "TimerQueue.h"
#include "zemjs.h"

namespace zemjs_cli {

struct BrowserSettings {
    std::string address;       // the page's address: an absolute URL
    std::string lastModified;  // document.lastModified
    std::string referrer;      // document.referrer
    bool confirmAnswer = true;  // what confirm answers without a terminal
    bool showStatus = false;    // print window.status changes
};

// What a page made from markup does that only the page's owner can carry out. The
// handles are the browser's, of the document written to and of the form.
class PageHooks {
public:
    virtual void written(int32_t documentHandle, const std::string &text) = 0;
    virtual void submitCalled(int32_t formHandle) = 0;
    virtual void resetCalled(int32_t formHandle) = 0;

protected:
    ~PageHooks() = default;
};

class Browser {
public:
    Browser() = default;
    Browser(const Browser &) = delete;
    Browser &operator=(const Browser &) = delete;

    // Makes the page's objects and answers the callbacks from now on. False when the
    // engine refuses an object or the address is no absolute URL.
    bool open(const BrowserSettings &settings);
    // Gives back the counts on every object this browser made.
    void close();

    // The windows are numbered from 0, the top window, in the order they are opened.
    Value *window(int32_t number = 0) const;
    int32_t windowCount() const { return int32_t(windows.size()); }
    int32_t windowHandle(int32_t number) const { return windows[size_t(number)].handles[OBJECT_WINDOW]; }
    int32_t documentHandle(int32_t number) const { return windows[size_t(number)].handles[OBJECT_DOCUMENT]; }
    // A frame of the window: a window of its own with its document, at the address,
    // in the window's frames under the name. Its number, or -1 when the engine refuses.
    int32_t openFrame(int32_t parent, const std::string &address, const std::string &name);
    TimerQueue &timers() { return timerQueue; }
    void setHooks(PageHooks *pageHooks) { hooks = pageHooks; }

    // The objects of a page's markup. addMember makes an object of the type in the
    // owner's collection (a document's forms, a form's elements, a select's options)
    // and answers its handle, 0 when the engine refuses; addExisting puts an object
    // made before into another collection too (a named link is also an anchor).
    int32_t addMember(int32_t ownerHandle, int32_t collection, int32_t type);
    bool addExisting(int32_t ownerHandle, int32_t collection, int32_t memberHandle);
    Value *objectOf(int32_t handle);
    int32_t typeOf(int32_t handle);
    int32_t ownerOf(int32_t handle);  // the form of an element, a select of an option; 0 for none
    int32_t windowOf(int32_t handle);
    int32_t formOf(int32_t handle);    // the form an element, option or group belongs to, or 0
    const std::vector<int32_t> &membersOf(int32_t handle);
    // The stored text of a property (null when none), as the property's row keeps it.
    const std::string *storedText(int32_t handle, int32_t code);
    void storeText(int32_t handle, int32_t code, const std::string &text);
    bool flag(int32_t handle, int32_t code);
    // Sets a yes/no state as a script's assignment does: checking a radio button clears
    // the others of its group, selecting an option of a single select the others.
    void setFlag(int32_t handle, int32_t code, bool on);
    // The event handler kept for an event (from the markup, or assigned), or null.
    Value *handlerOf(int32_t handle, int32_t event);
    // Keeps a handler the host holds one count on; the browser gives it back.
    void keepHandler(int32_t handle, int32_t event, Value *handler);
    std::string address(int32_t window) const { return windows[size_t(window)].location.href(); }
    // The window goes to the address (a link followed), as a script's assignment to
    // its location does.
    void goTo(int32_t window, const std::string &address);
    // The file whose script runs now: timers it sets remember it.
    void setRunningOrigin(const std::string &origin) { runningOrigin = origin; }

    int32_t getValue(int32_t hostHandle, int32_t code, int32_t type, const char **outText, int32_t *outNumber);
    Value *getObject(int32_t hostHandle, int32_t code, int32_t type);
    const char *setValue(int32_t hostHandle, int32_t code, int32_t type, const char *text, Value *object, int32_t op);
    Value *callMethod(int32_t receiverHandle, int32_t secondHandle, int32_t code, Value *arguments,
                      intptr_t *inOutWord, int32_t *outWord);

private:
    // One method call as the handlers see it.
    struct MethodCall {
        int32_t receiverHandle;
        Value *arguments;  // the call's arguments object: read by position from 1
        intptr_t *inOutWord;
        int32_t *outWord;
    };
    using MethodHandler = Value *(Browser::*)(const MethodCall &call);
    struct MethodRow {
        int32_t code;
        const char *name;
        MethodHandler handler;
    };

    // What the browser keeps for one of its objects; its handle is its place plus one.
    struct HostRecord {
        int32_t type;
        Value *object;    // one count, the host's, when counted; else its collection holds it
        bool counted;
        int32_t window;   // the number of the window it belongs to
        int32_t owner;    // the handle of the object whose member it is, or 0
        int32_t position; // its place among the owner's members
        std::map<int32_t, std::string> texts;  // the stored texts (ROLE_TEXT, ROLE_STATUS, ROLE_FLAG) by code
        std::map<int32_t, Value *> handlers;   // event handlers by code, each with one count, the host's
        std::vector<int32_t> members;          // the options of a select, the frames of a window
    };
    // The objects of one window, by handle.
    struct WindowSet {
        int32_t handles[PAGE_OBJECT_COUNT] = {};
        PageLocation location;
    };

    int32_t makeObject(int32_t type, Value *link, int32_t window);  // the new handle, or 0
    int32_t makeWindow(const std::string &address, int32_t parentHandle);  // its number, or -1
    void initialiseTexts(HostRecord &record);
    Value *objectFor(const HostRecord &record, int32_t pageObject);
    HostRecord *recordOf(int32_t hostHandle);
    std::string *textOf(HostRecord &record, int32_t code);
    int32_t answerText(const std::string &text, const char **outText);
    int64_t wallClock() const;
    void navigate(HostRecord &record, const char *verb, UrlPart part, const std::string &text);

    Value *alert(const MethodCall &call);
    Value *clearTimeout(const MethodCall &call);
    Value *closeWindow(const MethodCall &call);
    Value *confirm(const MethodCall &call);
    Value *openWindow(const MethodCall &call);
    Value *prompt(const MethodCall &call);
    Value *setTimeout(const MethodCall &call);
    Value *write(const MethodCall &call);
    Value *writeln(const MethodCall &call);
    Value *reload(const MethodCall &call);
    Value *replace(const MethodCall &call);
    Value *back(const MethodCall &call);
    Value *forward(const MethodCall &call);
    Value *go(const MethodCall &call);
    Value *closedQuery(const MethodCall &call);
    Value *newImage(const MethodCall &call);
    Value *submitForm(const MethodCall &call);
    Value *resetForm(const MethodCall &call);
    Value *ignore(const MethodCall &call);

    static const MethodRow methodRows[];

    BrowserSettings settings;
    std::vector<HostRecord> records;
    std::vector<WindowSet> windows;
    PageHooks *hooks = nullptr;
    CookieJar cookies;
    TimerQueue timerQueue;
    std::string runningOrigin;
    std::vector<int32_t> noMembers;
    std::string answered;      // the text last answered to the engine, which copies it at once
    std::string promptAnswer;  // prompt's answer, read by the engine after the call
    bool windowClosed = false;
};

// The host callbacks of JS_Init, answering for the open browser.
int32_t browserGetValue(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char **outText,
                        int32_t *outNumber);
Value *browserGetObject(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber);
const char *browserSetValue(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char *text,
                            Value *object, int32_t assignOperator);
Value *browserCallMethod(int32_t receiverHandle, int32_t secondHandle, int32_t methodCode, Value *arguments,
                         intptr_t *inOutWord, int32_t *outWord);

}  // namespace zemjs_cli
