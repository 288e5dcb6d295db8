// tools/zemjs/Browser.h: the simulated browser: one window (the scripts' global object)
// with its document, location, history and navigator, made with JS_CreateObject, and
// the host callbacks that answer for them. Properties are read and written through the
// table in PropertyCodes.h; methods are carried out by one handler per method code.
// What the page does shows on the two streams of Console.h.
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
    bool confirmAnswer = true;  // what confirm answers without a terminal
    bool showStatus = false;    // print window.status changes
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

    Value *window() const { return pageObjects[OBJECT_WINDOW]; }
    TimerQueue &timers() { return timerQueue; }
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
        Value *object;  // one count, the host's
        std::map<int32_t, std::string> texts;  // the stored texts (ROLE_TEXT, ROLE_STATUS) by code
    };

    int32_t makeObject(int32_t type, Value *link);  // the new handle, or 0
    HostRecord *recordOf(int32_t hostHandle);
    std::string *textOf(HostRecord &record, int32_t code);
    int32_t answerText(const std::string &text, const char **outText);
    int64_t wallClock() const;
    void navigate(const char *verb, UrlPart part, const std::string &text);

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
    Value *ignore(const MethodCall &call);

    static const MethodRow methodRows[];

    BrowserSettings settings;
    std::vector<HostRecord> records;
    Value *pageObjects[PAGE_OBJECT_COUNT] = {};  // not counted: the records hold them
    PageLocation location;
    CookieJar cookies;
    TimerQueue timerQueue;
    std::string runningOrigin;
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
