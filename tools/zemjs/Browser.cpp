#include "Browser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "Console.h"

namespace zemjs_cli {

namespace {

Browser *openBrowser = nullptr;  // the browser the callbacks answer for

// The page objects in the order they are made, with their type numbers. A document is
// linked to its window when it is made.
struct PageObjectRow {
    PageObject object;
    int32_t type;
};
constexpr PageObjectRow pageObjectRows[] = {
    {OBJECT_WINDOW,    HOST_WINDOW},
    {OBJECT_DOCUMENT,  HOST_DOCUMENT},
    {OBJECT_LOCATION,  HOST_LOCATION},
    {OBJECT_HISTORY,   HOST_HISTORY},
    {OBJECT_NAVIGATOR, HOST_NAVIGATOR},
    {OBJECT_FRAMES,    HOST_COLLECTION},
};

bool hasArgument(Value *arguments, int32_t position) {
    return JS_GetObjectStringValue(arguments, position, 1) != nullptr;
}

// The text of an argument, counted from 1; empty when the call has no such argument.
// Copied at once: a number's text lasts only until the next number is converted.
std::string argumentText(Value *arguments, int32_t position) {
    const char *text = JS_GetObjectStringValue(arguments, position, 1);
    return text != nullptr ? std::string(text) : std::string();
}

// An argument as a whole number from lowest to highest: a text that is no number
// counts as 0, and one beyond either end as that end.
int64_t argumentInteger(Value *arguments, int32_t position, int64_t lowest, int64_t highest) {
    double number = std::strtod(argumentText(arguments, position).c_str(), nullptr);
    if (std::isnan(number)) return 0;
    if (number <= double(lowest)) return lowest;
    if (number >= double(highest)) return highest;
    return int64_t(number);
}

// Every argument's text, one after the other: what write puts on the page.
std::string allArgumentTexts(Value *arguments) {
    std::string text;
    for (int32_t position = 1; hasArgument(arguments, position); ++position) text += argumentText(arguments, position);
    return text;
}

// A stored text after an assignment: "+=" appends; the arithmetic operators mean
// nothing for a text and leave it as it was.
std::string assignedText(const std::string &old, const std::string &assigned, int32_t op) {
    if (op == ASSIGN_PLAIN) return assigned;
    if (op == ASSIGN_ADD) return old + assigned;
    return old;
}

}  // namespace

const Browser::MethodRow Browser::methodRows[] = {
    {METHOD_ALERT,          "alert",          &Browser::alert},
    {METHOD_BLUR,           "blur",           &Browser::ignore},
    {METHOD_CLEAR_TIMEOUT,  "clearTimeout",   &Browser::clearTimeout},
    {METHOD_CLOSE,          "close",          &Browser::closeWindow},
    {METHOD_CONFIRM,        "confirm",        &Browser::confirm},
    {METHOD_FOCUS,          "focus",          &Browser::ignore},
    {METHOD_OPEN,           "open",           &Browser::openWindow},
    {METHOD_PROMPT,         "prompt",         &Browser::prompt},
    {METHOD_SCROLL,         "scroll",         &Browser::ignore},
    {METHOD_SET_TIMEOUT,    "setTimeout",     &Browser::setTimeout},
    // The page is standard output, which has nothing to open, clear or close.
    {METHOD_DOCUMENT_CLEAR, "document.clear", &Browser::ignore},
    {METHOD_DOCUMENT_CLOSE, "document.close", &Browser::ignore},
    {METHOD_DOCUMENT_OPEN,  "document.open",  &Browser::ignore},
    {METHOD_WRITE,          "write",          &Browser::write},
    {METHOD_WRITELN,        "writeln",        &Browser::writeln},
    {METHOD_RELOAD,         "reload",         &Browser::reload},
    {METHOD_REPLACE,        "replace",        &Browser::replace},
    {METHOD_BACK,           "back",           &Browser::back},
    {METHOD_FORWARD,        "forward",        &Browser::forward},
    {METHOD_GO,             "go",             &Browser::go},
    {METHOD_CLOSED_QUERY,   "closed",         &Browser::closedQuery},
    {METHOD_NEW_IMAGE,      "new Image",      &Browser::newImage},
};

bool Browser::open(const BrowserSettings &chosen) {
    settings = chosen;
    if (!location.setAddress(settings.address)) return false;
    for (const PageObjectRow &row : pageObjectRows) {
        Value *link = row.object == OBJECT_DOCUMENT ? pageObjects[OBJECT_WINDOW] : nullptr;
        int32_t handle = makeObject(row.type, link);
        if (handle == 0) {
            close();
            return false;
        }
        pageObjects[row.object] = records[size_t(handle - 1)].object;
        if (row.object == OBJECT_DOCUMENT) records[size_t(handle - 1)].texts[CODE_LAST_MODIFIED] = settings.lastModified;
    }
    openBrowser = this;
    return true;
}

void Browser::close() {
    if (openBrowser == this) openBrowser = nullptr;
    // In the reverse order of making: the document before the window it links to.
    for (auto record = records.rbegin(); record != records.rend(); ++record) JS_DeleteObject(record->object);
    records.clear();
    for (Value *&object : pageObjects) object = nullptr;
}

int32_t Browser::makeObject(int32_t type, Value *link) {
    int32_t handle = int32_t(records.size()) + 1;
    Value *object = JS_CreateObject(type, handle, link);
    if (object == nullptr) return 0;
    HostRecord record{type, object, {}};
    for (const PropertyRow &row : propertyRows)
        if (row.type == type && (row.role == ROLE_TEXT || row.role == ROLE_STATUS) && row.initial != nullptr)
            record.texts[row.code] = row.initial;
    records.push_back(record);
    return handle;
}

Browser::HostRecord *Browser::recordOf(int32_t hostHandle) {
    if (hostHandle < 1 || size_t(hostHandle) > records.size()) return nullptr;
    return &records[size_t(hostHandle - 1)];
}

std::string *Browser::textOf(HostRecord &record, int32_t code) {
    auto found = record.texts.find(code);
    return found != record.texts.end() ? &found->second : nullptr;
}

int32_t Browser::answerText(const std::string &text, const char **outText) {
    answered = text;
    *outText = answered.c_str();
    return 1;
}

int64_t Browser::wallClock() const { return int64_t(std::time(nullptr)); }

void Browser::navigate(const char *verb, UrlPart part, const std::string &text) {
    std::string target;
    if (!location.addressWithPart(part, text, target)) {
        notice("location: cannot go to '" + text + "': it makes no address");
        return;
    }
    // The page stays, as the scripts after it would otherwise never run; it only
    // shows the new address from now on.
    location.setAddress(target);
    notice(std::string("location: ") + verb + " " + target);
}

int32_t Browser::getValue(int32_t hostHandle, int32_t code, int32_t type, const char **outText, int32_t *outNumber) {
    HostRecord *record = recordOf(hostHandle);
    if (record == nullptr) return 0;
    // The own name is what name searches in collections compare.
    if (code == NAME_PROPERTY_CODE) code = CODE_NAME;
    const PropertyRow *row = findPropertyRow(type, code);
    if (row == nullptr) return 0;
    switch (row->role) {
    case ROLE_TEXT:
    case ROLE_STATUS:
        if (const std::string *text = textOf(*record, code)) return answerText(*text, outText);
        return 0;
    case ROLE_NUMBER:
        *outNumber = row->detail;
        return 1;
    case ROLE_COOKIE:
        return answerText(cookies.cookieString(location.part(PART_PATHNAME), wallClock()), outText);
    case ROLE_ADDRESS:
    case ROLE_URL_PART:
        return answerText(location.part(UrlPart(row->detail)), outText);
    case ROLE_OBJECT:
    case ROLE_LOCATION:
        return 0;
    }
    return 0;
}

Value *Browser::getObject(int32_t, int32_t code, int32_t type) {
    const PropertyRow *row = findPropertyRow(type, code);
    if (row == nullptr || (row->role != ROLE_OBJECT && row->role != ROLE_LOCATION)) return nullptr;
    return pageObjects[row->detail];
}

const char *Browser::setValue(int32_t hostHandle, int32_t code, int32_t type, const char *text, Value *, int32_t op) {
    HostRecord *record = recordOf(hostHandle);
    const PropertyRow *row = findPropertyRow(type, code);
    answered = text != nullptr ? text : "";
    if (record == nullptr || row == nullptr) return answered.c_str();
    switch (row->role) {
    case ROLE_TEXT:
    case ROLE_STATUS:
        if (std::string *stored = textOf(*record, code)) {
            *stored = assignedText(*stored, answered, op);
            answered = *stored;
        } else {
            record->texts[code] = answered;
        }
        if (row->role == ROLE_STATUS && settings.showStatus) notice("status: " + answered);
        break;
    case ROLE_COOKIE: {
        std::string path = location.part(PART_PATHNAME);
        cookies.set(assignedText(cookies.cookieString(path, wallClock()), answered, op), path, wallClock());
        break;
    }
    case ROLE_URL_PART:
    case ROLE_LOCATION: {
        // window.location = text and location.assign(text) both arrive here, as the
        // window's location property.
        UrlPart part = row->role == ROLE_LOCATION ? PART_HREF : UrlPart(row->detail);
        navigate("go to", part, assignedText(location.part(part), answered, op));
        answered = location.href();
        break;
    }
    case ROLE_NUMBER:
    case ROLE_ADDRESS:
    case ROLE_OBJECT:
        break;
    }
    return answered.c_str();
}

Value *Browser::callMethod(int32_t receiverHandle, int32_t, int32_t code, Value *arguments, intptr_t *inOutWord,
                           int32_t *outWord) {
    for (const MethodRow &row : methodRows)
        if (row.code == code) return (this->*row.handler)(MethodCall{receiverHandle, arguments, inOutWord, outWord});
    return nullptr;
}

Value *Browser::alert(const MethodCall &call) {
    notice("alert: " + argumentText(call.arguments, 1));
    return nullptr;
}

Value *Browser::clearTimeout(const MethodCall &call) {
    timerQueue.clear(int32_t(argumentInteger(call.arguments, 1, INT32_MIN, INT32_MAX)));
    return nullptr;
}

Value *Browser::closeWindow(const MethodCall &) {
    notice("window: close");
    windowClosed = true;
    return nullptr;
}

Value *Browser::confirm(const MethodCall &call) {
    // Any object answers yes; null answers no.
    std::string question = argumentText(call.arguments, 1);
    bool yes = settings.confirmAnswer;
    std::string answer;
    if (!hasTerminal()) {
        notice("confirm: " + question + (yes ? " (yes)" : " (no)"));
    } else if (!askTerminal("confirm: " + question + (yes ? " [Y/n] " : " [y/N] "), answer)) {
        yes = false;  // the end of input cancels
    } else if (!answer.empty()) {
        yes = answer[0] == 'y' || answer[0] == 'Y';
    }
    return yes ? window() : nullptr;
}

Value *Browser::openWindow(const MethodCall &call) {
    std::string address = argumentText(call.arguments, 1);
    std::string resolved;
    if (!address.empty() && resolveUrl(location.href(), address, resolved)) address = resolved;
    std::string name = argumentText(call.arguments, 2);
    notice("window: open " + address + (name.empty() ? "" : " as '" + name + "'"));
    return nullptr;
}

Value *Browser::prompt(const MethodCall &call) {
    // The answer goes back through the in-out word; 0 there means cancelled.
    std::string question = argumentText(call.arguments, 1);
    std::string offered = argumentText(call.arguments, 2);
    *call.inOutWord = 0;
    if (!hasTerminal()) {
        notice("prompt: " + question + " (" + offered + ")");
        promptAnswer = offered;
    } else {
        std::string answer;
        if (!askTerminal("prompt: " + question + " [" + offered + "] ", answer)) return nullptr;
        promptAnswer = answer.empty() ? offered : answer;
    }
    *call.inOutWord = reinterpret_cast<intptr_t>(promptAnswer.c_str());
    return nullptr;
}

Value *Browser::setTimeout(const MethodCall &call) {
    // A delay longer than a century is as good as one.
    constexpr int64_t LONGEST_DELAY = INT64_C(100) * 365 * 24 * 60 * 60 * 1000;
    std::string text = argumentText(call.arguments, 1);
    int64_t delay = argumentInteger(call.arguments, 2, 0, LONGEST_DELAY);
    *call.outWord = timerQueue.add(delay, text, runningOrigin);
    return nullptr;
}

Value *Browser::write(const MethodCall &call) {
    writePage(allArgumentTexts(call.arguments));
    return nullptr;
}

Value *Browser::writeln(const MethodCall &call) {
    writePage(allArgumentTexts(call.arguments) + "\n");
    return nullptr;
}

Value *Browser::reload(const MethodCall &) {
    notice("location: reload " + location.href());
    return nullptr;
}

Value *Browser::replace(const MethodCall &call) {
    navigate("replace with", PART_HREF, argumentText(call.arguments, 1));
    return nullptr;
}

Value *Browser::back(const MethodCall &) {
    notice("history: back");
    return nullptr;
}

Value *Browser::forward(const MethodCall &) {
    notice("history: forward");
    return nullptr;
}

Value *Browser::go(const MethodCall &call) {
    notice("history: go " + argumentText(call.arguments, 1));
    return nullptr;
}

Value *Browser::closedQuery(const MethodCall &) { return windowClosed ? nullptr : window(); }

Value *Browser::newImage(const MethodCall &) {
    // The browser keeps its count on the image until the page closes, as it keeps
    // the images it loaded.
    int32_t handle = makeObject(HOST_IMAGE, nullptr);
    return handle != 0 ? records[size_t(handle - 1)].object : nullptr;
}

Value *Browser::ignore(const MethodCall &) { return nullptr; }

int32_t browserGetValue(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char **outText,
                        int32_t *outNumber) {
    return openBrowser != nullptr ? openBrowser->getValue(hostHandle, propertyCode, typeNumber, outText, outNumber) : 0;
}

Value *browserGetObject(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber) {
    return openBrowser != nullptr ? openBrowser->getObject(hostHandle, propertyCode, typeNumber) : nullptr;
}

const char *browserSetValue(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char *text,
                            Value *object, int32_t assignOperator) {
    if (openBrowser == nullptr) return text;
    return openBrowser->setValue(hostHandle, propertyCode, typeNumber, text, object, assignOperator);
}

Value *browserCallMethod(int32_t receiverHandle, int32_t secondHandle, int32_t methodCode, Value *arguments,
                         intptr_t *inOutWord, int32_t *outWord) {
    if (openBrowser == nullptr) return nullptr;
    return openBrowser->callMethod(receiverHandle, secondHandle, methodCode, arguments, inOutWord, outWord);
}

}  // namespace zemjs_cli
