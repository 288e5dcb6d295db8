/*
 * Simulates the browser side for the script engine: it makes the host objects of each window,
 * keeps their state in records, and answers the engine when a script reads, assigns or calls
 * something on them. An object's handle is its place in records plus one, and it is the only link
 * between an engine object and its record. Callbacks enter through the free functions at the end,
 * go to the browser that open registered, and are resolved by property row and role or by method
 * row. Records only grow until close, so handles stay valid all that time, but pointers and
 * references into records last only until the next object is made. open must come before any
 * callback can be answered, and close gives back the counts and empties the lists.
 */
#include "Browser.h"

#include <cmath>
#include <cstdio>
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

// An argument exists when the engine has a text for its position, so an empty text still counts as
// present. allArgumentTexts relies on this to find the end of the arguments.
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

// A text as a number, as the dialect converts one: blanks around it allowed, empty is
// 0, hexadecimal with 0x, anything else that is no number NaN.
double textNumber(const std::string &text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    std::string trimmed = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    char *end = nullptr;
    // The size test leaves a bare "0x" to strtod, which stops at the x, so it ends as NaN.
    bool hex = trimmed.size() > 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X');
    double number = hex ? double(std::strtoll(trimmed.c_str() + 2, &end, 16)) : std::strtod(trimmed.c_str(), &end);
    // Both conversions leave end at the first character they could not use, so only a text used up
    // to its last character is a number: "0x1F" gives 31, "12px" stops at the p and gives NaN.
    return *end == '\0' ? number : NAN;
}

// A number as the engine writes one: "%.16g", NaN and Infinity by name, no "-0".
std::string numberText(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    // Minus zero compares equal to zero, so it leaves here without its sign.
    if (number == 0) return "0";
    // The longest result has a sign, 16 digits, a point and an exponent such as e-308, 23
    // characters in all, so 32 bytes hold it with its end mark. Sixteen digits also round off
    // small binary errors: 0.1 + 0.2 is written 0.3.
    char text[32];
    std::snprintf(text, sizeof text, "%.16g", number);
    return text;
}

// Wraps a number into 32 bits, as the bitwise operators need it: the fraction is cut off, the
// remainder by 2 to the 32nd fits an int64_t, and the unsigned step keeps the low 32 bits.
// 4294967295 gives -1, 2147483648 gives -2147483648, and NaN or an infinity gives 0.
int32_t int32Of(double number) {
    if (!std::isfinite(number)) return 0;
    return int32_t(uint32_t(int64_t(std::fmod(std::trunc(number), 4294967296.0))));
}

// The arithmetic of the compound assignments on a stored text and the assigned one,
// as the dialect applies them to numbers; division by zero gives NaN, as it does there.
using Arithmetic = double (*)(double old, double assigned);
struct CompoundRow {
    int32_t op;
    Arithmetic apply;
};
// Shift counts are masked to 0 to 31, since a C++ shift by 32 or more is undefined: a count of 33
// shifts by 1. The left shift works on unsigned bits so that a bit may move into the sign, and the
// two right shifts differ only in the sign: -1 >> 28 stays -1, while -1 >>> 28 gives 15.
constexpr CompoundRow compoundRows[] = {
    {ASSIGN_SUB,  [](double a, double b) { return a - b; }},
    {ASSIGN_DIV,  [](double a, double b) { return b == 0 ? NAN : a / b; }},
    {ASSIGN_MUL,  [](double a, double b) { return a * b; }},
    {ASSIGN_MOD,  [](double a, double b) { return b == 0 ? NAN : std::fmod(a, b); }},
    {ASSIGN_AND,  [](double a, double b) { return double(int32Of(a) & int32Of(b)); }},
    {ASSIGN_OR,   [](double a, double b) { return double(int32Of(a) | int32Of(b)); }},
    {ASSIGN_XOR,  [](double a, double b) { return double(int32Of(a) ^ int32Of(b)); }},
    {ASSIGN_SHL,  [](double a, double b) { return double(int32_t(uint32_t(int32Of(a)) << (int32Of(b) & 31))); }},
    {ASSIGN_SHR,  [](double a, double b) { return double(int32Of(a) >> (int32Of(b) & 31)); }},
    {ASSIGN_USHR, [](double a, double b) { return double(uint32_t(int32Of(a)) >> (int32Of(b) & 31)); }},
};

// A stored text after an assignment: "+=" appends, as to any text; the other compound
// operators work on the two as numbers.
std::string assignedText(const std::string &old, const std::string &assigned, int32_t op) {
    if (op == ASSIGN_PLAIN) return assigned;
    if (op == ASSIGN_ADD) return old + assigned;
    // Both texts are converted, combined and written back as text: "5" with *= "3" becomes "15",
    // and "page" with -= "1" becomes "NaN". An operator without a row leaves the old text.
    for (const CompoundRow &row : compoundRows)
        if (row.op == op) return numberText(row.apply(textNumber(old), textNumber(assigned)));
    return old;
}

// What a script's true, 1 or "yes" sets a yes/no state to: anything but false, zero
// and the empty text, as the value would test in a condition.
bool isYes(const std::string &text) {
    return !text.empty() && text != "false" && text != "0" && text != "null" && text != "undefined" && text != "NaN";
}

}  // namespace

// callMethod searches this table from the top and runs the first row whose code matches, so a new
// method needs a row here and a handler with the common signature. The codes are what counts, not
// the order of the rows.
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
    {METHOD_FORM_RESET,     "form.reset",     &Browser::resetForm},
    {METHOD_FORM_SUBMIT,    "form.submit",    &Browser::submitForm},
    // Fields have no focus to move and no text to select without a screen.
    {METHOD_ELEMENT_BLUR,   "element.blur",   &Browser::ignore},
    {METHOD_ELEMENT_FOCUS,  "element.focus",  &Browser::ignore},
    {METHOD_ELEMENT_SELECT, "element.select", &Browser::ignore},
    {METHOD_RELOAD,         "reload",         &Browser::reload},
    {METHOD_REPLACE,        "replace",        &Browser::replace},
    {METHOD_BACK,           "back",           &Browser::back},
    {METHOD_FORWARD,        "forward",        &Browser::forward},
    {METHOD_GO,             "go",             &Browser::go},
    {METHOD_CLOSED_QUERY,   "closed",         &Browser::closedQuery},
    {METHOD_NEW_IMAGE,      "new Image",      &Browser::newImage},
};

// The settings are stored first because makeWindow copies the document's texts from them. The top
// window must get number 0, so opening a browser that still has windows fails too, and closes it.
// The browser is registered for the callbacks only when all page objects exist; after a failure
// close gives back those already made.
bool Browser::open(const BrowserSettings &chosen) {
    settings = chosen;
    if (makeWindow(settings.address, 0) != 0) {
        close();
        return false;
    }
    openBrowser = this;
    return true;
}

// Makes a window's whole set of page objects. The address is tested before anything is added, so a
// refused one leaves windows and records as they were.
int32_t Browser::makeWindow(const std::string &address, int32_t parentHandle) {
    WindowSet set;
    if (!set.location.setAddress(address)) return -1;
    int32_t number = int32_t(windows.size());
    windows.push_back(set);
    for (const PageObjectRow &row : pageObjectRows) {
        // The window's row comes first in the table, so its handle is already stored when the
        // document's row asks for the object to link to.
        Value *link = row.object == OBJECT_DOCUMENT ? objectOf(windows.back().handles[OBJECT_WINDOW]) : nullptr;
        int32_t handle = makeObject(row.type, link, number);
        if (handle == 0) return -1;
        windows.back().handles[row.object] = handle;
        if (row.object == OBJECT_DOCUMENT) {
            // These replace whatever initial texts makeObject gave the new document. Documents of
            // frames get the same two texts, as there is one set of settings.
            records[size_t(handle - 1)].texts[CODE_LAST_MODIFIED] = settings.lastModified;
            records[size_t(handle - 1)].texts[CODE_REFERRER] = settings.referrer;
        }
    }
    // The top window gets owner 0, which objectFor reads as being its own parent; a frame gets its
    // parent window's handle.
    records[size_t(windows.back().handles[OBJECT_WINDOW] - 1)].owner = parentHandle;
    return number;
}

// Makes a full window first and then enters it twice: in the engine's frames collection, for
// scripts, and in the parent record's members, for the host. The parent is checked here because
// windowHandle indexes without a check.
int32_t Browser::openFrame(int32_t parent, const std::string &address, const std::string &name) {
    if (parent < 0 || parent >= windowCount()) return -1;
    int32_t parentHandle = windowHandle(parent);
    int32_t number = makeWindow(address, parentHandle);
    if (number < 0) return -1;
    int32_t handle = windowHandle(number);
    records[size_t(handle - 1)].texts[CODE_NAME] = name;
    if (JS_AddObjectIdx(objectOf(parentHandle), COLLECTION_FRAMES, HOST_WINDOW, 0, handle, objectOf(handle)) == nullptr)
        return -1;
    // This reference may be taken only now: makeWindow appends to records, which can move them all
    // and would leave an earlier reference pointing at freed memory.
    HostRecord &owner = records[size_t(parentHandle - 1)];
    // The position is read before the frame joins the members, so the first frame gets 0.
    records[size_t(handle - 1)].position = int32_t(owner.members.size());
    owner.members.push_back(handle);
    return number;
}

Value *Browser::window(int32_t number) const {
    if (number < 0 || size_t(number) >= windows.size()) return nullptr;
    return records[size_t(windows[size_t(number)].handles[OBJECT_WINDOW] - 1)].object;
}

// Handlers go first, each with the one count its record holds. Objects that are not counted are
// passed over, because their collection holds them and giving back a count here would be one too
// many. A second call finds empty lists, and after a new open the handles start at 1 again, so old
// ones must not be kept.
void Browser::close() {
    if (openBrowser == this) openBrowser = nullptr;
    for (HostRecord &record : records)
        for (auto &kept : record.handlers) JS_DeleteObject(kept.second);
    // In the reverse order of making: the document before the window it links to.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        if (record->counted) JS_DeleteObject(record->object);
    records.clear();
    windows.clear();
}

// Gives a new record the starting texts of its type. A text property without an initial value
// stays absent, which getValue reports as no answer, unlike an empty text. Flags need no entry,
// since flag reads a missing text as off.
void Browser::initialiseTexts(HostRecord &record) {
    for (const PropertyRow &row : propertyRows)
        if (row.type == record.type && (row.role == ROLE_TEXT || row.role == ROLE_STATUS) && row.initial != nullptr)
            record.texts[row.code] = row.initial;
}

// The handle is worked out before the record exists, because the engine needs it to make the
// object: with no records yet it is 1, and the record lands at index 0. No other record may be
// added in between, or the handle would name the wrong one. A refused object leaves records
// unchanged.
int32_t Browser::makeObject(int32_t type, Value *link, int32_t window) {
    int32_t handle = int32_t(records.size()) + 1;
    Value *object = JS_CreateObject(type, handle, link);
    if (object == nullptr) return 0;
    HostRecord record{type, object, true, window, 0, 0, {}, {}, {}};
    initialiseTexts(record);
    records.push_back(record);
    return handle;
}

int32_t Browser::addMember(int32_t ownerHandle, int32_t collection, int32_t type) {
    HostRecord *owner = recordOf(ownerHandle);
    if (owner == nullptr) return 0;
    int32_t handle = int32_t(records.size()) + 1;
    // The collection holds the only count: the member goes with its owner.
    Value *object = JS_AddObjectIdx(owner->object, collection, type, 0, handle, nullptr);
    if (object == nullptr) return 0;
    HostRecord record{type, object, false, owner->window, ownerHandle, int32_t(owner->members.size()), {}, {}, {}};
    initialiseTexts(record);
    // The owner's list must be extended before the record is added: growing records can move them,
    // after which owner would no longer point at a record.
    owner->members.push_back(handle);
    records.push_back(record);
    return handle;
}

// The member's own record stays untouched: it keeps its first owner and position and does not join
// the second owner's members, so formOf and the position property still answer from the place
// where it was made.
bool Browser::addExisting(int32_t ownerHandle, int32_t collection, int32_t memberHandle) {
    HostRecord *owner = recordOf(ownerHandle);
    HostRecord *member = recordOf(memberHandle);
    if (owner == nullptr || member == nullptr) return false;
    return JS_AddObjectIdx(owner->object, collection, member->type, 0, memberHandle, member->object) != nullptr;
}

Value *Browser::objectOf(int32_t handle) {
    HostRecord *record = recordOf(handle);
    return record != nullptr ? record->object : nullptr;
}

int32_t Browser::typeOf(int32_t handle) {
    HostRecord *record = recordOf(handle);
    return record != nullptr ? record->type : -1;
}

int32_t Browser::ownerOf(int32_t handle) {
    HostRecord *record = recordOf(handle);
    return record != nullptr ? record->owner : 0;
}

int32_t Browser::windowOf(int32_t handle) {
    HostRecord *record = recordOf(handle);
    return record != nullptr ? record->window : 0;
}

// Climbs from owner to owner until a form turns up, starting above the object itself, so a form's
// own handle does not answer itself. A radio button in a group takes two steps: the group, then
// the form. The climb ends because an owner is made before its members and so has the lower
// handle.
int32_t Browser::formOf(int32_t handle) {
    // An option belongs to a select, a radio button to its group: the form is further up.
    for (int32_t owner = ownerOf(handle); owner != 0; owner = ownerOf(owner))
        if (typeOf(owner) == HOST_FORM) return owner;
    return 0;
}

// The reference points into the record, so it must not be held while objects are added. An unknown
// handle gets a list that stays empty.
const std::vector<int32_t> &Browser::membersOf(int32_t handle) {
    HostRecord *record = recordOf(handle);
    return record != nullptr ? record->members : noMembers;
}

// The pointer is for use at once: storing to the property changes the text behind it, and making
// another object may move the record.
const std::string *Browser::storedText(int32_t handle, int32_t code) {
    HostRecord *record = recordOf(handle);
    return record != nullptr ? textOf(*record, code) : nullptr;
}

void Browser::storeText(int32_t handle, int32_t code, const std::string &text) {
    if (HostRecord *record = recordOf(handle)) record->texts[code] = text;
}

// A flag is kept as a text: "1" is on, and an empty or missing text is off.
bool Browser::flag(int32_t handle, int32_t code) {
    const std::string *text = storedText(handle, code);
    return text != nullptr && !text->empty();
}

// Switching on clears the same flag on siblings of the same type where only one may be on;
// switching off touches no other object, so a group can end up with none on. With three radio
// buttons, checking the second stores "1" there and an empty text in the first and third. A select
// whose stored type is not "select-multiple" counts as single.
void Browser::setFlag(int32_t handle, int32_t code, bool on) {
    HostRecord *record = recordOf(handle);
    if (record == nullptr) return;
    record->texts[code] = on ? "1" : "";
    HostRecord *owner = recordOf(record->owner);
    if (!on || owner == nullptr) return;
    bool exclusive = (record->type == HOST_RADIO && owner->type == HOST_GROUP) ||
                     (record->type == HOST_OPTION && owner->type == HOST_SELECT &&
                      owner->texts[CODE_TYPE] != "select-multiple");
    if (!exclusive) return;
    for (int32_t other : owner->members)
        if (other != handle && typeOf(other) == record->type) records[size_t(other - 1)].texts[code] = "";
}

Value *Browser::handlerOf(int32_t handle, int32_t event) {
    HostRecord *record = recordOf(handle);
    if (record == nullptr) return nullptr;
    auto found = record->handlers.find(event);
    return found != record->handlers.end() ? found->second : nullptr;
}

// Takes over the caller's count in every case: an unknown handle gives it back at once, and a
// known one stores it after giving back the count on the handler it replaces. Null empties the
// slot, and handlerOf then answers null.
void Browser::keepHandler(int32_t handle, int32_t event, Value *handler) {
    HostRecord *record = recordOf(handle);
    if (record == nullptr) {
        JS_DeleteObject(handler);
        return;
    }
    Value *&slot = record->handlers[event];
    if (slot != nullptr) JS_DeleteObject(slot);
    slot = handler;
}

// Every handle from the engine or the host is checked here: below 1 or past the last record gives
// null. The pointer is good until another object is made.
Browser::HostRecord *Browser::recordOf(int32_t hostHandle) {
    if (hostHandle < 1 || size_t(hostHandle) > records.size()) return nullptr;
    return &records[size_t(hostHandle - 1)];
}

std::string *Browser::textOf(HostRecord &record, int32_t code) {
    auto found = record.texts.find(code);
    return found != record.texts.end() ? &found->second : nullptr;
}

// Most answers are temporaries, such as a cookie string or a part of an address, so the text moves
// into a member that outlives the call. The pointer holds until the next answer or assignment
// overwrites that member. The result 1 tells the engine that there is an answer.
int32_t Browser::answerText(const std::string &text, const char **outText) {
    answered = text;
    *outText = answered.c_str();
    return 1;
}

int64_t Browser::wallClock() const { return int64_t(std::time(nullptr)); }

// Builds the complete new address from the window's present one with one part replaced, and
// changes the location only when that succeeds. With PART_HREF the text stands for the whole
// address.
void Browser::navigate(HostRecord &record, const char *verb, UrlPart part, const std::string &text) {
    PageLocation &location = windows[size_t(record.window)].location;
    std::string target;
    if (!location.addressWithPart(part, text, target)) {
        notice("location: cannot go to '" + text + "': it makes no address");
        return;
    }
    // The page stays, as the scripts after it would otherwise never run; it only
    // shows the new address from now on.
    location.setAddress(target);
    std::string frame;
    if (record.window != 0) frame = " (frame " + records[size_t(windowHandle(record.window) - 1)].texts[CODE_NAME] + ")";
    notice(std::string("location: ") + verb + " " + target + frame);
}

// The number must be that of an opened window, as windowHandle does not check it.
void Browser::goTo(int32_t window, const std::string &address) {
    if (HostRecord *record = recordOf(windowHandle(window))) navigate(*record, "go to", PART_HREF, address);
}

// Finds the object behind a property such as parent, top or form. The record must be the element
// of records itself, not a copy, because the form case works out the handle from the record's
// place in memory.
Value *Browser::objectFor(const HostRecord &record, int32_t pageObject) {
    switch (pageObject) {
    case OBJECT_PARENT:
        return record.owner != 0 ? objectOf(record.owner) : record.object;
    case OBJECT_TOP:
        return window(0);
    case OBJECT_FORM:
        return objectOf(formOf(int32_t(&record - records.data()) + 1));
    case OBJECT_NONE:
        return nullptr;
    default:
        return pageObject < PAGE_OBJECT_COUNT ? objectOf(windows[size_t(record.window)].handles[pageObject]) : nullptr;
    }
}

// Answers 1 after filling outText or outNumber, whichever fits the property's role, and 0 when
// there is no value here. The type picks the row, so one code can mean different things on
// different types.
int32_t Browser::getValue(int32_t hostHandle, int32_t code, int32_t type, const char **outText, int32_t *outNumber) {
    HostRecord *record = recordOf(hostHandle);
    if (record == nullptr) return 0;
    // The own name is what name searches in collections compare; an element group
    // has one although scripts cannot read it as a property.
    if (code == NAME_PROPERTY_CODE) {
        const std::string *name = textOf(*record, CODE_NAME);
        return name != nullptr ? answerText(*name, outText) : 0;
    }
    const PropertyRow *row = findPropertyRow(type, code);
    if (row == nullptr) return 0;
    PageLocation &location = windows[size_t(record->window)].location;
    switch (row->role) {
    case ROLE_TEXT:
    case ROLE_STATUS:
        if (const std::string *text = textOf(*record, code)) return answerText(*text, outText);
        return 0;
    case ROLE_NUMBER:
        // A stored text wins over the row's detail, which serves as the default. Only the leading
        // digits count: "12px" gives 12, and a text without any gives 0.
        if (const std::string *text = textOf(*record, code)) {
            *outNumber = int32_t(std::strtol(text->c_str(), nullptr, 10));
            return 1;
        }
        *outNumber = row->detail;
        return 1;
    case ROLE_FLAG:
        *outNumber = flag(hostHandle, code) ? 1 : 0;
        return 1;
    case ROLE_SELECTED_INDEX: {
        *outNumber = -1;
        // Stops at the first selected option, so a select with options 1 and 3 selected answers 1;
        // with none selected the -1 set before stays.
        for (int32_t member : record->members)
            if (flag(member, CODE_SELECTED)) {
                *outNumber = records[size_t(member - 1)].position;
                break;
            }
        return 1;
    }
    case ROLE_MEMBER_COUNT:
        *outNumber = int32_t(record->members.size());
        return 1;
    case ROLE_POSITION:
        *outNumber = record->position;
        return 1;
    case ROLE_LINK_PART: {
        UrlParts parts;
        const std::string *href = textOf(*record, CODE_HREF);
        // A link without a usable href still has its parts: each reads as an empty text, not as a
        // missing property.
        if (href == nullptr || !parseUrl(*href, parts)) return answerText("", outText);
        return answerText(urlPart(parts, UrlPart(row->detail)), outText);
    }
    case ROLE_COOKIE:
        return answerText(cookies.cookieString(location.part(PART_PATHNAME), wallClock()), outText);
    case ROLE_ADDRESS:
    case ROLE_URL_PART:
        return answerText(location.part(UrlPart(row->detail)), outText);
    case ROLE_OBJECT:
    // Objects have no text or number; getObject answers for these two roles.
    case ROLE_LOCATION:
        return 0;
    }
    return 0;
}

Value *Browser::getObject(int32_t hostHandle, int32_t code, int32_t type) {
    HostRecord *record = recordOf(hostHandle);
    const PropertyRow *row = findPropertyRow(type, code);
    if (record == nullptr || row == nullptr || (row->role != ROLE_OBJECT && row->role != ROLE_LOCATION)) return nullptr;
    if (row->detail == OBJECT_HANDLER) return handlerOf(hostHandle, code);
    return objectFor(*record, row->detail);
}

// Carries out an assignment by the property's role and returns a text for the engine, held in
// answered until the next answer. For an unknown handle or property that is the assigned text,
// with nothing stored.
const char *Browser::setValue(int32_t hostHandle, int32_t code, int32_t type, const char *text, Value *object,
                              int32_t op) {
    HostRecord *record = recordOf(hostHandle);
    const PropertyRow *row = findPropertyRow(type, code);
    answered = text != nullptr ? text : "";
    if (record == nullptr || row == nullptr) return answered.c_str();
    PageLocation &location = windows[size_t(record->window)].location;
    switch (row->role) {
    case ROLE_TEXT:
    case ROLE_STATUS:
        // A compound operator needs an old text. With none stored, the assigned text is kept as it
        // is, whatever the operator.
        if (std::string *stored = textOf(*record, code)) {
            *stored = assignedText(*stored, answered, op);
            answered = *stored;
        } else {
            record->texts[code] = answered;
        }
        // An assigned handler text replaces the one the markup gave.
        if (record->handlers.count(code) != 0) keepHandler(hostHandle, code, nullptr);
        if (row->role == ROLE_STATUS && settings.showStatus) notice("status: " + answered);
        break;
    case ROLE_FLAG:
        setFlag(hostHandle, code, isYes(answered));
        break;
    case ROLE_LINK_PART: {
        // Only the href is stored, so a part is changed by taking the href apart in a temporary
        // location and writing the complete new address back. If the href is missing or the change
        // gives no address, the link keeps what it had.
        PageLocation link;
        std::string changed;
        const std::string *href = textOf(*record, CODE_HREF);
        if (href != nullptr && link.setAddress(*href) &&
            link.addressWithPart(UrlPart(row->detail), assignedText(link.part(UrlPart(row->detail)), answered, op), changed))
            record->texts[CODE_HREF] = changed;
        break;
    }
    case ROLE_COOKIE: {
        std::string path = location.part(PART_PATHNAME);
        // A compound assignment works on the cookie string a script would read at this moment, and
        // the result is then set like a plainly assigned one.
        cookies.set(assignedText(cookies.cookieString(path, wallClock()), answered, op), path, wallClock());
        break;
    }
    case ROLE_URL_PART:
    case ROLE_LOCATION: {
        // window.location = text and location.assign(text) both arrive here, as the
        // window's location property.
        UrlPart part = row->role == ROLE_LOCATION ? PART_HREF : UrlPart(row->detail);
        // navigate may refuse the target; the address answered next is then the old one.
        navigate(*record, "go to", part, assignedText(location.part(part), answered, op));
        answered = location.href();
        break;
    }
    case ROLE_OBJECT:
        // The engine hands over a handler copy of an assigned function (or null), made for
        // this call: the browser takes a count to keep it.
        if (row->detail == OBJECT_HANDLER) keepHandler(hostHandle, code, object != nullptr ? JS_NewInstance(object) : nullptr);
        break;
    // These are read-only: the assignment changes nothing, yet the assigned text is still
    // returned.
    case ROLE_NUMBER:
    case ROLE_ADDRESS:
    case ROLE_SELECTED_INDEX:
    case ROLE_MEMBER_COUNT:
    case ROLE_POSITION:
        break;
    }
    return answered.c_str();
}

// The second handle is not needed by any handler, so it has no name. A code without a row answers
// null.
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
    // A missing argument or one that is no number arrives as 0.
    timerQueue.clear(int32_t(argumentInteger(call.arguments, 1, INT32_MIN, INT32_MAX)));
    return nullptr;
}

// Only notes the closing: the page's objects stay until close, so scripts can go on, and
// closedQuery answers differently from now on.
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
    // Without a terminal the configured answer is given and printed. With one, an empty line takes
    // that same answer, the one shown as a capital letter, and any other line is a yes only when
    // it begins with y or Y.
    if (!hasTerminal()) {
        notice("confirm: " + question + (yes ? " (yes)" : " (no)"));
    } else if (!askTerminal("confirm: " + question + (yes ? " [Y/n] " : " [y/N] "), answer)) {
        yes = false;  // the end of input cancels
    } else if (!answer.empty()) {
        yes = answer[0] == 'y' || answer[0] == 'Y';
    }
    return yes ? window() : nullptr;
}

// Only announces the window and makes none, so the script gets null. A relative address is
// completed from the address of the calling window; one that cannot be resolved is shown as
// written.
Value *Browser::openWindow(const MethodCall &call) {
    std::string address = argumentText(call.arguments, 1);
    std::string resolved;
    std::string base = windows[size_t(windowOf(call.receiverHandle))].location.href();
    if (!address.empty() && resolveUrl(base, address, resolved)) address = resolved;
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
        // An empty line takes the offered text, so only the end of input cancels. The text is kept
        // in a member because a pointer to it is handed out, good until the next prompt.
        promptAnswer = answer.empty() ? offered : answer;
    }
    *call.inOutWord = reinterpret_cast<intptr_t>(promptAnswer.c_str());
    return nullptr;
}

Value *Browser::setTimeout(const MethodCall &call) {
    // A delay longer than a century is as good as one.
    constexpr int64_t LONGEST_DELAY = INT64_C(100) * 365 * 24 * 60 * 60 * 1000;
    std::string text = argumentText(call.arguments, 1);
    // A missing or negative delay becomes 0. The timer also remembers the window it was set in and
    // the running file, and its number goes back through the out word, not as an object.
    int64_t delay = argumentInteger(call.arguments, 2, 0, LONGEST_DELAY);
    *call.outWord = timerQueue.add(delay, text, runningOrigin, windowOf(call.receiverHandle));
    return nullptr;
}

// A page loaded from markup has hooks, which receive the text with the handle of the document
// written to; otherwise it goes straight to the output. The arguments are joined without a
// separator: "a" and 1 give "a1".
Value *Browser::write(const MethodCall &call) {
    if (hooks != nullptr) {
        hooks->written(call.receiverHandle, allArgumentTexts(call.arguments));
    } else {
        writePage(allArgumentTexts(call.arguments));
    }
    return nullptr;
}

Value *Browser::writeln(const MethodCall &call) {
    if (hooks != nullptr) {
        hooks->written(call.receiverHandle, allArgumentTexts(call.arguments) + "\n");
    } else {
        writePage(allArgumentTexts(call.arguments) + "\n");
    }
    return nullptr;
}

// What submitting means is left to the hooks; without them the call does nothing.
Value *Browser::submitForm(const MethodCall &call) {
    if (hooks != nullptr) hooks->submitCalled(call.receiverHandle);
    return nullptr;
}

Value *Browser::resetForm(const MethodCall &call) {
    if (hooks != nullptr) hooks->resetCalled(call.receiverHandle);
    return nullptr;
}

Value *Browser::reload(const MethodCall &call) {
    notice("location: reload " + windows[size_t(windowOf(call.receiverHandle))].location.href());
    return nullptr;
}

// Takes the same path as assigning the location, in the receiver's own window, and differs only in
// the word printed.
Value *Browser::replace(const MethodCall &call) {
    if (HostRecord *record = recordOf(call.receiverHandle))
        navigate(*record, "replace with", PART_HREF, argumentText(call.arguments, 1));
    return nullptr;
}

// No list of visited pages is kept, so the history methods print what was asked and leave the
// address alone.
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

// Yes and no are told apart as in confirm: an object is yes and null is no, so the window stands
// for closed.
Value *Browser::closedQuery(const MethodCall &) { return windowClosed ? nullptr : window(); }

// The image belongs to the calling window but has no owner, so formOf answers 0 for it and it
// appears in no members list.
Value *Browser::newImage(const MethodCall &call) {
    // The browser keeps its count on the image until the page closes, as it keeps
    // the images it loaded.
    int32_t handle = makeObject(HOST_IMAGE, nullptr, windowOf(call.receiverHandle));
    return handle != 0 ? records[size_t(handle - 1)].object : nullptr;
}

Value *Browser::ignore(const MethodCall &) { return nullptr; }

// The engine passes no context, so these four functions find the browser through openBrowser. With
// none open, reads and calls answer nothing.
int32_t browserGetValue(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char **outText,
                        int32_t *outNumber) {
    return openBrowser != nullptr ? openBrowser->getValue(hostHandle, propertyCode, typeNumber, outText, outNumber) : 0;
}

Value *browserGetObject(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber) {
    return openBrowser != nullptr ? openBrowser->getObject(hostHandle, propertyCode, typeNumber) : nullptr;
}

const char *browserSetValue(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char *text,
                            Value *object, int32_t assignOperator) {
    // With no browser open the assignment still has a result: the engine's own text, handed back
    // unchanged.
    if (openBrowser == nullptr) return text;
    return openBrowser->setValue(hostHandle, propertyCode, typeNumber, text, object, assignOperator);
}

Value *browserCallMethod(int32_t receiverHandle, int32_t secondHandle, int32_t methodCode, Value *arguments,
                         intptr_t *inOutWord, int32_t *outWord) {
    if (openBrowser == nullptr) return nullptr;
    return openBrowser->callMethod(receiverHandle, secondHandle, methodCode, arguments, inOutWord, outWord);
}

}  // namespace zemjs_cli
