/*
 * Tests host objects from both sides of the C interface: the tests read and write properties as
 * the engine does, while a recording host logs each callback and answers from maps that the test
 * filled. SetUp puts in a fresh recording before JS_Init registers the callbacks, so the logs of a
 * test start empty. Ownership is split between two holders: Held for counted values, and HostHeld
 * for the count that JS_CreateObject gives to the host. Objects in the recording's map are not
 * counted, so the test has to hold them for as long as the engine may ask for them. The script
 * tests at the end build a small page on the same fixture and run source text against it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ArrayObject.h"
#include "core/NameTable.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "front/KindCodes.h"
#include "host/HostClasses.h"
#include "host/HostObject.h"
#include "interp/FunctionObject.h"
#include "support/TestHost.h"
#include "zemjs.h"

namespace {

using testhost::Held;
using testsupport::textOf;

int32_t indexOf(const char *name) { return lookupName(name, strlen(name)); }

// A host that records every callback and answers from what a test told it.
struct ValueRead {
    int32_t handle, code, type;
    bool cellsCleared;  // both result cells were empty when the call came
};
struct ObjectRead {
    int32_t handle, code, type;
};
struct ValueWrite {
    int32_t handle, code, type;
    bool hasText;
    std::string text;
    Value *object;  // not counted: compared only
    int32_t op;
    bool objectIsHandlerCopy;  // seen during the call: a new function with the count the engine gave it
};
struct MethodCall {
    int32_t receiver, second, code;
    Value *arguments;
};

// One answer of hostGetValue: zero, a text, or a number.
struct HostAnswer {
    // Nonzero from the start, so an entry made by text() or number() counts as an answer; zero()
    // is what turns it off.
    int32_t answer = 1;
    bool hasText = false;
    std::string text;
    int32_t number = 0;
};

struct RecordingHost {
    std::vector<ValueRead> valueReads;
    std::vector<ObjectRead> objectReads;
    std::vector<ValueWrite> writes;
    std::vector<MethodCall> methodCalls;
    // The type is not part of the key. A read with a wrong type still gets its answer, so a test
    // that cares about the type has to look at the log.
    std::map<std::pair<int32_t, int32_t>, HostAnswer> values;  // by handle and property code
    std::map<std::pair<int32_t, int32_t>, Value *> objects;   // not counted: the test holds them
    // Each write is answered with this text, whatever was written. That lets a test tell the
    // host's answer from the value it assigned.
    std::string setAnswer = "stored";
    // Answered through recordCallMethod: true gives a value, false gives null.
    bool windowOpen = true;

    // A text takes precedence over a number in the same entry, and number() does not clear
    // hasText. Use another handle or code to go from a text to a number.
    void text(int32_t handle, int32_t code, const char *text) {
        HostAnswer &answer = values[{handle, code}];
        answer.hasText = true;
        answer.text = text;
    }
    void number(int32_t handle, int32_t code, int32_t number) { values[{handle, code}].number = number; }
    // Leaves a text set earlier in place, so recordGetValue still fills the text cell while it
    // answers zero. A reader that went by the cell and not by the answer would show up.
    void zero(int32_t handle, int32_t code) { values[{handle, code}].answer = 0; }
    void name(int32_t handle, const char *name) { text(handle, NAME_PROPERTY_CODE, name); }
    // Covers all four logs, so zero proves that the engine answered without the host.
    size_t callbacks() const { return valueReads.size() + objectReads.size() + writes.size() + methodCalls.size(); }
    // Reads of one property code, names excluded unless asked for.
    size_t readsOf(int32_t code) const {
        size_t reads = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const ValueRead &read : valueReads) reads += read.code == code;
        return reads;
    }
};

// The callbacks are plain functions without a context argument, so they reach the test's state
// through this one shared object. It is made on first use and emptied by SetUp, not by TearDown.
RecordingHost &host() {
    static RecordingHost recording;
    return recording;
}

int32_t recordGetValue(int32_t handle, int32_t code, int32_t type, const char **text, int32_t *number) {
    // Logged before the cells are filled, so cellsCleared tells what the engine passed in. A text
    // or number left from an earlier read would make it false.
    host().valueReads.push_back({handle, code, type, *text == nullptr && *number == 0});
    auto found = host().values.find({handle, code});
    // With no entry the answer is zero and neither cell is touched.
    if (found == host().values.end()) return 0;
    if (found->second.hasText)
        *text = found->second.text.c_str();
    else
        *number = found->second.number;
    // The text cell points into the map entry, not to a copy. It holds until the test changes that
    // entry or the recording is replaced.
    return found->second.answer;
}

Value *recordGetObject(int32_t handle, int32_t code, int32_t type) {
    host().objectReads.push_back({handle, code, type});
    auto found = host().objects.find({handle, code});
    return found != host().objects.end() ? found->second : nullptr;
}

const char *recordSetValue(int32_t handle, int32_t code, int32_t type, const char *text, Value *object, int32_t op) {
    // The count has to be read during the call. A handler copy arrives before anybody holds it,
    // with count 0, and the Held of the test raises the count as soon as putProperty returns. A
    // function passed on unchanged is still held by its owner, so its count is not 0 here.
    bool copy = object != nullptr && object->isFunction() && object->count == 0;
    // A null text and an empty one are both kept as "", and hasText tells them apart.
    host().writes.push_back({handle, code, type, text != nullptr, text != nullptr ? text : "", object, op, copy});
    return host().setAnswer.c_str();
}

Value *recordCallMethod(int32_t receiver, int32_t second, int32_t code, Value *arguments, intptr_t *, int32_t *) {
    host().methodCalls.push_back({receiver, second, code, arguments});
    // Every method code gets the same answer. For the closed query, a value means that the window
    // is open and null that it is closed.
    return host().windowOpen ? sharedUndefined() : nullptr;
}

class HostObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replacing the whole object also resets windowOpen and drops the answers of the previous
        // test, not just its logs.
        host() = RecordingHost{};
        testhost::receivedReports().clear();
        JS_Init(recordGetValue, recordGetObject, recordSetValue, recordCallMethod, nullptr, testhost::recordReport);
    }
    // Runs after the test body has returned, so the holders declared there have let go of their
    // values while the engine still exists.
    void TearDown() override { JS_Destroy(); }
};

// The host's count on an object from JS_CreateObject, given back at the end of the
// scope. A page's script may have stored functions on it that hold it in turn, so,
// like a host tearing down a page, its own properties go first.
class HostHeld {
public:
    explicit HostHeld(Value *object) : held(object) {}
    // A copy would give the same count back a second time.
    HostHeld(const HostHeld &) = delete;
    HostHeld &operator=(const HostHeld &) = delete;
    ~HostHeld() {
        // Null is possible, since JS_CreateObject refuses some types and links. Only an object has
        // a property list to empty.
        if (held != nullptr && held->isObject())
            while (ListLink *slot = object()->properties.first()) {
                // The slot leaves the list before it is destroyed, and the loop takes the head
                // anew each time, so it never follows a link out of a freed slot.
                unlink(slot);
                slot->destroy(DESTROY_FREE);
            }
        JS_DeleteObject(held);
    }
    Value *get() const { return held; }
    Value *operator->() const { return held; }
    // An unchecked cast: call it only when the held value is an object.
    ObjectValue *object() const { return static_cast<ObjectValue *>(held); }

private:
    Value *held;
};

// Appends to a named collection of the owner. With no existing object, JS_AddObjectIdx makes one
// of the given type and handle; with one, the type and handle passed here do not change it. The
// result is held by the collection and not for the caller, so a test must not give it back.
Value *add(Value *owner, const char *collection, int32_t type, int32_t handle, Value *existing = nullptr) {
    return JS_AddObjectIdx(owner, indexOf(collection), type, 0, handle, existing);
}

// Reads of host values ------------------------------------------------------------

TEST_F(HostObjectTest, HostValuesAreAskedWithTheHandleThePropertyCodeAndTheType) {
    struct Case { int32_t type; const char *name; };
    const Case cases[] = {
        {0, "name"},       {0, "defaultStatus"}, {1, "cookie"},   {10, "action"},  {11, "value"},
        {12, "checked"},   {18, "selectedIndex"}, {20, "defaultValue"}, {22, "selected"},
        {26, "length"},    {27, "complete"},     {28, "href"},    {29, "protocol"}, {30, "suffixes"},
        {31, "userAgent"}, {32, "filename"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.name);
        host().valueReads.clear();
        // Each type gets a handle of its own, such as 98 for type 28, so a handle mixed up with
        // the type or taken from another object cannot match.
        HostHeld object(JS_CreateObject(row.type, 70 + row.type, nullptr));
        host().text(70 + row.type, indexOf(row.name), "answer");
        Value *value = object->getProperty(row.name);
        EXPECT_EQ(textOf(value), "answer");
        // Exactly one read: the property is answered at once, without a name search through the
        // host first.
        ASSERT_EQ(host().valueReads.size(), 1u);
        EXPECT_EQ(host().valueReads[0].handle, 70 + row.type);
        EXPECT_EQ(host().valueReads[0].code, indexOf(row.name));
        EXPECT_EQ(host().valueReads[0].type, row.type);
        EXPECT_TRUE(host().valueReads[0].cellsCleared);
        // A value made for the answer has no holder yet. Held takes a count and gives it back at
        // the end of the scope, which frees the value.
        Held dropped(value);
    }
}

TEST_F(HostObjectTest, HostTextsAreCopiedNumbersAreSigned32BitAndZeroIsNull) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    host().text(7, 24, "main");
    Held name(window->getProperty("name"));
    ASSERT_TRUE(name->isString());
    host().values[{7, 24}].text = "changed";  // the host's buffer changes; the string keeps its copy
    EXPECT_EQ(textOf(name.get()), "main");

    host().number(7, 97, -5);
    Held length(window->getProperty("length"));
    ASSERT_TRUE(length->isNumber());
    // Taken as unsigned, the same 32 bits would read 4294967291.
    EXPECT_EQ(length->toNumber(), -5.0);
    // The lowest 32-bit number, which has no positive counterpart in 32 bits; a conversion that
    // negates it on the way would overflow.
    host().number(7, 97, INT_MIN);
    Held lowest(window->getProperty("length"));
    EXPECT_EQ(lowest->toNumber(), -2147483648.0);

    host().zero(7, 101);
    // The null value is shared, so the test can compare addresses and needs no Held for the
    // result.
    EXPECT_EQ(window->getProperty("status"), sharedNull());
    // Nothing registered at all reads the same as a zero answer.
    EXPECT_EQ(window->getProperty("defaultStatus"), sharedNull());
}

TEST_F(HostObjectTest, FixedPropertiesNeedNoCallback) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    EXPECT_EQ(window->getProperty("self"), window.get());
    EXPECT_EQ(window->getProperty("window"), window.get());
    for (const char *name : {"sun", "java", "netscape", "Packages"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(window->getProperty(name), sharedNull());
        PropertyDescriptor descriptor;
        EXPECT_TRUE(window->describeProperty(indexOf(name), descriptor));
        // The descriptor itself carries the answer here, so nothing has to be asked to read it.
        EXPECT_EQ(descriptor.immediate, sharedNull());
        EXPECT_FALSE(descriptor.writable);
    }
    EXPECT_EQ(host().callbacks(), 0u);
}

TEST_F(HostObjectTest, HostObjectsAreAnsweredAsTheHostGivesThem) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld document(JS_CreateObject(1, 8, window.get()));
    HostHeld button(JS_CreateObject(11, 9, nullptr));
    // 145 is the name index of "document", which serves as the property code the host sees.
    host().objects[{7, 145}] = document.get();
    EXPECT_EQ(window->getPredefined(indexOf("document")), document.get());
    EXPECT_EQ(button->getPredefined(indexOf("form")), nullptr);  // the host has none
    // The read of "form" was logged too: a missing object is the host's decision, not the
    // engine's.
    ASSERT_EQ(host().objectReads.size(), 2u);
    EXPECT_EQ(host().objectReads[0].handle, 7);
    EXPECT_EQ(host().objectReads[0].code, 145);
    EXPECT_EQ(host().objectReads[0].type, 0);
    EXPECT_EQ(host().objectReads[1].handle, 9);
    EXPECT_EQ(host().objectReads[1].code, 35);
    EXPECT_EQ(host().objectReads[1].type, 11);
    // Object properties go to hostGetObject alone; hostGetValue is not tried before or after it.
    EXPECT_TRUE(host().valueReads.empty());
}

TEST_F(HostObjectTest, MethodsAndConstructorsAnswerTheSharedObjects) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld document(JS_CreateObject(1, 8, window.get()));
    HostHeld form(JS_CreateObject(10, 9, nullptr));
    HostHeld text(JS_CreateObject(20, 10, nullptr));
    struct Case { Value *object; const char *name; int32_t code; };
    const Case cases[] = {
        {window.get(), "alert", 1000},   {window.get(), "parseInt", 1015}, {window.get(), "isNaN", 1116},
        {window.get(), "Image", 2027},   {window.get(), "Function", 2009}, {window.get(), "toString", 1024},
        {document.get(), "write", 1020}, {document.get(), "open", 1019},   {form.get(), "submit", 1085},
        {text.get(), "select", 1091},    {text.get(), "eval", 1023},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The expected object comes straight from the engine's tables, where the place is the code
        // less the base of its kind. Equal addresses then show that the objects share one method
        // or constructor instead of each making its own.
        Value *expected = row.code >= CONSTRUCTOR_CODE_BASE ? engine.constructorTable[row.code - CONSTRUCTOR_CODE_BASE]
                                                            : engine.methodTable[row.code - METHOD_CODE_BASE];
        // Without this check a table place left empty would equal a property that was not found,
        // and the row would pass.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(row.object->getProperty(row.name), expected);
    }
    EXPECT_EQ(host().callbacks(), 0u);
}

TEST_F(HostObjectTest, HostNameIsTheHostsOwnTextOrNull) {
    HostHeld image(JS_CreateObject(27, 12, nullptr));
    host().name(12, "logo");
    const char *name = image->hostName();
    const char *kept = host().values[{12, NAME_PROPERTY_CODE}].text.c_str();
    EXPECT_EQ(name, kept);  // the host's own text, not a copy
    ASSERT_EQ(host().valueReads.size(), 1u);
    EXPECT_EQ(host().valueReads[0].code, NAME_PROPERTY_CODE);
    EXPECT_EQ(host().valueReads[0].type, 27);
    EXPECT_TRUE(host().valueReads[0].cellsCleared);
    // The entry keeps its text "logo" and still fills the text cell, but the answer is now zero.
    // The null name shows that the return value decides.
    host().zero(12, NAME_PROPERTY_CODE);
    EXPECT_EQ(image->hostName(), nullptr);
}

TEST_F(HostObjectTest, WindowClosedAsksTheHostEachTime) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    Value *open = window->getProperty("closed");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->isBoolean());
    EXPECT_FALSE(open->toBoolean());
    host().windowOpen = false;
    EXPECT_TRUE(window->getProperty("closed")->toBoolean());
    // The answer is also written to the object's own field. The two logged calls below show that a
    // read does not rely on that field but asks again.
    EXPECT_TRUE(static_cast<HostWindow *>(window.get())->closed);
    ASSERT_EQ(host().methodCalls.size(), 2u);
    EXPECT_EQ(host().methodCalls[1].receiver, 7);
    EXPECT_EQ(host().methodCalls[1].second, 0);
    EXPECT_EQ(host().methodCalls[1].code, WINDOW_CLOSED_QUERY);
    EXPECT_EQ(host().methodCalls[1].arguments, nullptr);

    // Read-only: the write lands in an own property and the host is not told.
    Held yes(sharedBoolean(false));
    window->putProperty("closed", yes.get(), KIND_ASSIGN, true);
    EXPECT_TRUE(host().writes.empty());
    // The own property just stored holds false, so true can come only from the predefined one.
    EXPECT_TRUE(window->getProperty("closed")->toBoolean());
}

// Writes ---------------------------------------------------------------------------

TEST_F(HostObjectTest, WritesTellTheHostTheTextOrTheObjectAndTheOperator) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld image(JS_CreateObject(27, 12, nullptr));
    HostHeld button(JS_CreateObject(11, 13, nullptr));
    Held top(newString("top"));
    Held five(newNumber(5));
    Held plain(newObject());
    Held page(newString("page.html"));

    Held answer(window->putProperty("name", top.get(), KIND_ASSIGN, true));
    EXPECT_EQ(textOf(answer.get()), "stored");  // a copy of what the host answered
    answer = window->putProperty("status", five.get(), KIND_ADD_ASSIGN, true);
    EXPECT_EQ(textOf(answer.get()), "stored");
    // An object-valued property that is not an event passes the object unchanged.
    answer = image->putProperty("onerror", plain.get(), KIND_ASSIGN, true);
    EXPECT_EQ(answer.get(), plain.get());
    // The window's location is given both as text and as the value.
    answer = window->putProperty("location", page.get(), KIND_ASSIGN, true);
    EXPECT_EQ(answer.get(), page.get());
    // An event property receives no object for a value that is no function.
    button->putProperty("onclick", plain.get(), KIND_ASSIGN, true);

    struct Expected { int32_t handle, code, type; bool hasText; const char *text; Value *object; int32_t op; };
    // The text is that of the value handed to putProperty, with the operator beside it: the number
    // 5 written with KIND_ADD_ASSIGN arrives as "5", not as a sum. The last row has no text and no
    // object, yet the host is still called.
    const Expected expected[] = {
        {7,  24,  0,  true,  "top",       nullptr,     KIND_ASSIGN},
        {7,  101, 0,  true,  "5",         nullptr,     KIND_ADD_ASSIGN},
        {12, 133, 27, false, "",          plain.get(), KIND_ASSIGN},
        {7,  151, 0,  true,  "page.html", page.get(),  KIND_ASSIGN},
        {13, 132, 11, false, "",          nullptr,     KIND_ASSIGN},
    };
    // Stops the test on a wrong count, since the loop indexes both lists with the same i.
    ASSERT_EQ(host().writes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const ValueWrite &write = host().writes[i];
        EXPECT_EQ(write.handle, expected[i].handle);
        EXPECT_EQ(write.code, expected[i].code);
        EXPECT_EQ(write.type, expected[i].type);
        EXPECT_EQ(write.hasText, expected[i].hasText);
        EXPECT_EQ(write.text, expected[i].text);
        EXPECT_EQ(write.object, expected[i].object);
        EXPECT_EQ(write.op, expected[i].op);
    }
    // The host was told; nothing was stored on the objects but for the refused
    // onclick, which became an own property.
    EXPECT_EQ(window.object()->properties.count(), 0u);
    // The object passed for onerror went to the host and was not kept on the image as well.
    EXPECT_EQ(image.object()->properties.count(), 0u);
    EXPECT_EQ(button.object()->properties.count(), 1u);
}

TEST_F(HostObjectTest, ReadOnlyWritesCallNothingAndLandWhereReadsNeverLook) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld form(JS_CreateObject(10, 9, nullptr));
    HostHeld history(JS_CreateObject(26, 10, nullptr));
    Held five(newNumber(5));
    struct Case { Value *object; const char *name; };
    const Case cases[] = {
        {window.get(), "length"}, {window.get(), "self"},
        {form.get(), "name"},     {form.get(), "elements"}, {history.get(), "back"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Value *stored = row.object->putProperty(row.name, five.get(), KIND_ASSIGN, true);
        ASSERT_NE(stored, nullptr);
        // The write still answers the value as an assignment does, though later reads do not see
        // it.
        EXPECT_EQ(stored->toNumber(), 5.0);
        // The host has no entry for these names yet, so the reads of length and name make no new
        // number or string that would need a Held.
        EXPECT_NE(row.object->getProperty(row.name), stored);
    }
    EXPECT_TRUE(host().writes.empty());
    // One own property for each window row, length and self.
    EXPECT_EQ(window.object()->properties.count(), 2u);

    host().number(7, 97, 2);
    // The window now has both an own length of 5 and a host length of 2, and the host's wins. The
    // temporary Held lives to the end of the whole expression, so the number exists while it is
    // compared.
    EXPECT_EQ(Held(window->getProperty("length"))->toNumber(), 2.0);
    EXPECT_EQ(window->getProperty("self"), window.get());
}

TEST_F(HostObjectTest, AReassignedMethodStillReadsAsTheMethod) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld location(JS_CreateObject(29, 8, nullptr));
    Held replacement(newString("mine"));
    Value *stored = window->putProperty("alert", replacement.get(), KIND_ASSIGN, true);
    EXPECT_EQ(stored, replacement.get());
    // Two nulls would make the next comparison pass, so the method has to exist first.
    ASSERT_NE(methodObject(1000), nullptr);
    EXPECT_EQ(window->getProperty("alert"), methodObject(1000));
    EXPECT_EQ(window.object()->properties.count(), 1u);
    // A compound operator does not create the property.
    EXPECT_EQ(location->putProperty("reload", replacement.get(), KIND_ADD_ASSIGN, false), nullptr);
    EXPECT_EQ(location.object()->properties.count(), 0u);
    EXPECT_TRUE(host().writes.empty());
}

// Follows one function through the ways a property can take it: as a copy for an event property,
// as text for a host value, and unchanged for an object property outside the event types.
TEST_F(HostObjectTest, AScriptFunctionOnAnEventPropertyReachesTheHostAsAHandlerCopy) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld button(JS_CreateObject(11, 13, nullptr));
    HostHeld form(JS_CreateObject(10, 14, nullptr));
    Held function(compileFunction("return 1;", window.get()));
    ASSERT_NE(function.get(), nullptr);
    FunctionObject *original = static_cast<FunctionObject *>(function.get());

    Held copy(button->putProperty("onclick", function.get(), KIND_ASSIGN, true));
    ASSERT_EQ(host().writes.size(), 1u);
    // The assignment answers the very object that the host received, so its value is the copy and
    // not the function that was assigned.
    EXPECT_EQ(host().writes[0].object, copy.get());
    EXPECT_TRUE(host().writes[0].objectIsHandlerCopy);
    EXPECT_FALSE(host().writes[0].hasText);
    ASSERT_NE(copy.get(), nullptr);
    ASSERT_NE(copy.get(), function.get());
    FunctionObject *handler = static_cast<FunctionObject *>(copy.get());
    // The copy is a separate object but shares the compiled node and the script with the original,
    // and it keeps the window it was compiled for. The handler therefore runs the same code
    // against the same globals.
    EXPECT_EQ(handler->node, original->node);
    EXPECT_EQ(handler->script, original->script);
    EXPECT_EQ(handler->globalObject, window.get());

    // An object whose inner value is the function is copied the same way.
    Held wrapper(newObject());
    wrapper.object()->setInner(function.get());
    Held wrapped(button->putProperty("onclick", wrapper.get(), KIND_ASSIGN, true));
    // The wrapper itself does not reach the host; the copy is made from the function inside it.
    EXPECT_TRUE(host().writes[1].objectIsHandlerCopy);
    EXPECT_EQ(static_cast<FunctionObject *>(wrapped.get())->node, original->node);

    // The window's onload is a host value: the host gets the function's text.
    Held answer(window->putProperty("onload", function.get(), KIND_ASSIGN, true));
    EXPECT_EQ(textOf(answer.get()), "stored");
    ASSERT_EQ(host().writes.size(), 3u);
    EXPECT_TRUE(host().writes[2].hasText);
    EXPECT_EQ(host().writes[2].text, function->toText());
    EXPECT_EQ(host().writes[2].object, nullptr);

    // A form is not among the types whose handlers are copied: it gets the function.
    Value *passed = form->putProperty("onsubmit", function.get(), KIND_ASSIGN, true);
    // The answer is the function that the test already holds, so it is compared directly and not
    // taken into another Held.
    EXPECT_EQ(passed, function.get());
    EXPECT_EQ(host().writes[3].object, function.get());
}

// Collections and the exports ------------------------------------------------------

TEST_F(HostObjectTest, DocumentCollectionsAreItsOwnAndPluginsAreTheEmbeds) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld document(JS_CreateObject(1, 8, window.get()));
    EXPECT_EQ(window->count, 2);  // the host's and the document's
    EXPECT_EQ(windowOfDocument(document.get()), window.get());
    EXPECT_EQ(document->getProperty("plugins"), document->getProperty("embeds"));
    std::vector<Value *> seen;
    for (const char *name : {"anchors", "applets", "embeds", "forms", "images", "links"}) {
        SCOPED_TRACE(name);
        Value *collection = document->getProperty(name);
        ASSERT_NE(collection, nullptr);
        EXPECT_TRUE(collection->isTyped());
        // The collections are arrays owned by the engine, with no handle for the host to know them
        // by.
        EXPECT_FALSE(collection->isHost());
        EXPECT_EQ(collection->typeNumber(), JS_TYPE_ARRAY);
        // Each collection is compared with all the earlier ones, so two names that shared a list
        // would be found. Only plugins may do so, and it is left out of this loop.
        for (Value *other : seen) EXPECT_NE(collection, other);
        seen.push_back(collection);
    }
    EXPECT_EQ(host().callbacks(), 0u);
    // A link that is not an object is refused; no link at all is allowed.
    Held number(newNumber(3));
    EXPECT_EQ(JS_CreateObject(1, 9, number.get()), nullptr);
    HostHeld alone(JS_CreateObject(1, 9, nullptr));
    EXPECT_EQ(windowOfDocument(alone.get()), nullptr);
}

TEST_F(HostObjectTest, CreateObjectMakesEveryHostTypeAndNothingForTheOthers) {
    // The list includes a number below the range of types and the unused ones between, so each
    // must answer null.
    for (int32_t type : {2, 3, 4, 5, 7, 8, 9, 13, 23, 24, 25, 34, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(JS_CreateObject(type, 1, nullptr), nullptr);
    }
    for (int32_t type : {0, 1, 6, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 26, 27, 28, 29, 30, 31, 32, 33}) {
        SCOPED_TRACE(type);
        // 600 also fits in the low 16 bits. Type 30, which splits its argument, therefore still
        // has 600 as its handle and 0 in the upper half.
        HostHeld object(JS_CreateObject(type, 600, nullptr));
        ASSERT_NE(object.get(), nullptr);
        EXPECT_EQ(object->count, 1);
        EXPECT_TRUE(object->isTyped());
        EXPECT_EQ(object->typeNumber(), type);
        // Type 6, the array, is created like the rest but is no host object. Its handle argument
        // is dropped and reads as 0.
        EXPECT_EQ(object->isHost(), type != JS_TYPE_ARRAY);
        EXPECT_EQ(hostHandleOf(object.get()), type == JS_TYPE_ARRAY ? 0 : 600);
    }
}

TEST_F(HostObjectTest, MimeTypeSplitsItsArgumentIntoItsHandleAndItsPlugin) {
    // 327683 is 5 * 65536 + 3: the low 16 bits give the handle 3 and the high 16 bits the
    // plug-in's handle 5.
    HostHeld mimeType(JS_CreateObject(30, 327683, nullptr));
    EXPECT_EQ(hostHandleOf(mimeType.get()), 3);
    Value *plugin = mimeType->getProperty("enabledPlugin");
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->typeNumber(), JS_TYPE_PLUGIN);
    EXPECT_EQ(hostHandleOf(plugin), 5);
    // The plug-in is made together with the MIME type, so reading it asks the host for nothing.
    EXPECT_EQ(host().callbacks(), 0u);
    host().text(5, 24, "Viewer");
    Held name(plugin->getProperty("name"));
    EXPECT_EQ(textOf(name.get()), "Viewer");
    // The plug-in uses its own handle and type for its reads, not those of the MIME type it came
    // from.
    EXPECT_EQ(host().valueReads.back().handle, 5);
    EXPECT_EQ(host().valueReads.back().type, JS_TYPE_PLUGIN);

    host().valueReads.clear();
    // The low half is 3 again, while the high half 0xFFFF means that there is no plug-in. The sign
    // of the argument must not leak into the handle.
    HostHeld alone(JS_CreateObject(30, -65533, nullptr));  // 0xFFFF0003
    EXPECT_EQ(hostHandleOf(alone.get()), 3);
    EXPECT_TRUE(alone->getProperty("enabledPlugin")->isNull());
    // The property reads as the null value, and the export turns everything that is not an object
    // into a null pointer.
    EXPECT_EQ(JS_GetObjectHandleValue(alone.get(), indexOf("enabledPlugin"), 0), nullptr);
    EXPECT_TRUE(host().valueReads.empty());
}

TEST_F(HostObjectTest, AddObjectIdxAppendsToACollectionOfTheOwner) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld document(JS_CreateObject(1, 8, window.get()));
    Value *forms = document->getProperty("forms");
    Value *form = add(document.get(), "forms", 10, 40);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->typeNumber(), JS_TYPE_FORM);
    EXPECT_EQ(hostHandleOf(form), 40);
    EXPECT_EQ(form->count, 1);  // the collection's only: the host got none
    EXPECT_EQ(forms->getProperty("0"), form);
    // An object the host already has is appended as it is.
    EXPECT_EQ(add(document.get(), "links", 28, 0, form), form);
    // One count for each collection that holds it, forms and links. The type 28 and handle 0 given
    // with it made no second object.
    EXPECT_EQ(form->count, 2);
    // Appending to links left the forms list as it was.
    EXPECT_EQ(Held(forms->getProperty("length"))->toNumber(), 1.0);
}

TEST_F(HostObjectTest, AddObjectIdxRefusesOwnersAndNamesThatAreNoCollection) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld document(JS_CreateObject(1, 8, window.get()));
    HostHeld form(JS_CreateObject(10, 9, nullptr));
    Held plain(newObject());
    Held text(newString("x"));
    // Gives "document" a real answer, so the refusal below comes from what the answer is and not
    // from its absence. The text for "name" does the same.
    host().objects[{7, 145}] = document.get();
    host().text(7, 24, "main");
    Value *forms = document->getProperty("forms");

    EXPECT_EQ(add(nullptr, "forms", 10, 40), nullptr);
    EXPECT_EQ(add(plain.get(), "forms", 10, 40), nullptr);
    EXPECT_EQ(add(window.get(), "document", 10, 40), nullptr);  // a document, not a collection
    EXPECT_EQ(add(window.get(), "name", 10, 40), nullptr);      // a host text
    EXPECT_EQ(add(window.get(), "self", 10, 40), nullptr);
    EXPECT_EQ(add(document.get(), "forms", 5, 40), nullptr);    // a type without a class
    EXPECT_EQ(add(document.get(), "forms", 10, 40, text.get()), nullptr);
    EXPECT_EQ(JS_AddObjectIdx(document.get(), -1, 10, 0, 40, nullptr), nullptr);
    // None of the refused calls may leave half a change behind: the list is still empty.
    EXPECT_EQ(Held(forms->getProperty("length"))->toNumber(), 0.0);
    EXPECT_EQ(plain.object()->properties.count(), 0u);
    EXPECT_EQ(form->count, 1);
    // The refused text was not counted either, so its Held is still the sole holder.
    EXPECT_EQ(text->count, 1);
}

TEST_F(HostObjectTest, ValueReadingExportsSelectByPositionOrByNameIndex) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld document(JS_CreateObject(1, 8, window.get()));
    host().objects[{7, 145}] = document.get();
    host().text(7, 24, "main");
    Held arguments(newArray());
    Held first(newString("first"));
    Held two(newNumber(2));
    // The list becomes "first", 2 and the window, at positions 1 to 3 as the exports count them.
    arguments.object()->appendProperty("", first.get());
    arguments.object()->appendProperty("", two.get());
    arguments.object()->appendProperty("", window.get());

    struct Case { int32_t index; const char *text; };
    // Positions start at 1, and 0 is taken as the first too. 2 gives the number as text, 3 an
    // object's general text, and 4 lies past the end and gives null.
    const Case byPosition[] = {{0, "first"}, {1, "first"}, {2, "2"}, {3, "object"}, {4, nullptr}};
    for (const Case &row : byPosition) {
        SCOPED_TRACE(row.index);
        const char *text = JS_GetObjectStringValue(arguments.get(), row.index, 1);
        if (row.text == nullptr)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_STREQ(text, row.text);
    }
    // By name index: only host objects answer. The text outlives the call.
    const char *name = JS_GetObjectStringValue(window.get(), 24, 0);
    EXPECT_STREQ(name, "main");
    // 24 is a name index here, not a position, and an array has no host property to answer it.
    EXPECT_EQ(JS_GetObjectStringValue(arguments.get(), 24, 0), nullptr);
    EXPECT_EQ(JS_GetObjectStringValue(nullptr, 1, 1), nullptr);
    EXPECT_EQ(JS_GetObjectStringValue(first.get(), 1, 1), nullptr);  // not an object

    EXPECT_EQ(JS_GetObjectHandleValue(arguments.get(), 3, 1), window.get());
    // The first argument is a string, and this export hands out objects only.
    EXPECT_EQ(JS_GetObjectHandleValue(arguments.get(), 1, 1), nullptr);
    EXPECT_EQ(JS_GetObjectHandleValue(window.get(), 145, 0), document.get());
    EXPECT_EQ(JS_GetObjectHandleValue(window.get(), 24, 0), nullptr);
    EXPECT_EQ(JS_GetObjectHandleValue(two.get(), 1, 1), nullptr);

    EXPECT_EQ(JS_GetStringValue(nullptr), nullptr);
    EXPECT_STREQ(JS_GetStringValue(two.get()), "2");
    EXPECT_EQ(JS_GetObjectByName(nullptr, "self"), nullptr);
    EXPECT_EQ(JS_GetObjectByName(window.get(), "self"), window.get());
    EXPECT_EQ(JS_GetObjectByName(two.get(), "self"), nullptr);
    // A value made for the answer is kept until the next answer; the host that wants it
    // longer takes a count of its own.
    Value *made = JS_GetObjectByName(window.get(), "name");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(textOf(made), "main");
    EXPECT_EQ(made->count, 1);
    // The count goes from 1 to 2. The next answer lets go of the engine's one, which leaves the
    // host's, and JS_DeleteObject then frees the string.
    JS_NewInstance(made);
    EXPECT_EQ(JS_GetObjectByName(window.get(), "self"), window.get());
    EXPECT_EQ(made->count, 1);
    JS_DeleteObject(made);

    // Given back only what the host holds: a value without counts is left alone.
    JS_DeleteObject(nullptr);
    Held kept(newString("kept"));
    JS_NewInstance(kept.get());
    JS_DeleteObject(kept.get());
    EXPECT_EQ(kept->count, 1);
    Value *fresh = newString("fresh");
    JS_DeleteObject(fresh);
    // The count stays at 0: giving back a count that was never taken neither frees the value nor
    // drives the count below zero.
    EXPECT_EQ(fresh->count, 0);
    // Takes the first count on the string and gives it back, which frees it.
    Held release(fresh);
}

// Name searches ---------------------------------------------------------------------

TEST_F(HostObjectTest, FormPositionsCountTheMembersOfAGroup) {
    HostHeld form(JS_CreateObject(10, 9, nullptr));
    Value *button = add(form.get(), "elements", 11, 101);
    Value *group = add(form.get(), "elements", 33, 102);
    Value *radios[] = {add(group, "elements", 12, 111), add(group, "elements", 12, 112), add(group, "elements", 12, 113)};
    Value *text = add(form.get(), "elements", 20, 103);
    host().name(103, "q");
    host().name(102, "choice");
    // The first radio bears the same name as its group, yet the search has to answer the group.
    host().name(111, "choice");

    struct Case { const char *name; Value *found; };
    const Case cases[] = {
        {"0", button},   {"1", radios[0]}, {"2", radios[1]}, {"3", radios[2]}, {"4", text},
        {"5", nullptr},  {"99999999999", nullptr},
        {"q", text},     {"choice", group}, {"nothing", nullptr},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(form->getProperty(row.name), row.found);
    }
    // The same "1" asked of the collection gives the group itself.
    EXPECT_EQ(form->getProperty("elements")->getProperty("1"), group);
}

// A group with a single element stands in for that element when a property is read or written.
// With two elements it cannot know which one is meant, so most properties are not passed on.
TEST_F(HostObjectTest, AGroupReadsAndWritesThroughItsOnlyElement) {
    HostHeld one(JS_CreateObject(33, 50, nullptr));
    HostHeld two(JS_CreateObject(33, 51, nullptr));
    Value *only = add(one.get(), "elements", 12, 111);
    Value *a = add(two.get(), "elements", 12, 121);
    Value *b = add(two.get(), "elements", 12, 122);
    // 126 is the code of "checked".
    host().number(111, 126, 1);
    host().text(121, 24, "size");

    Held checked(one->getProperty("checked"));
    ASSERT_NE(checked.get(), nullptr);
    EXPECT_EQ(checked->toNumber(), 1.0);
    EXPECT_EQ(host().valueReads.back().handle, 111);
    // The host sees the element's type 12 and its handle, not the group's 33 and 50.
    EXPECT_EQ(host().valueReads.back().type, 12);
    EXPECT_EQ(one->getProperty("0"), only);

    host().valueReads.clear();
    EXPECT_EQ(two->getPredefined(126), nullptr);
    // Besides the null result, no element was asked: the group does not try them in turn.
    EXPECT_EQ(host().readsOf(126), 0u);
    Held name(two->getProperty("name"));
    // The name is still answered with two elements, taken from the first one.
    EXPECT_EQ(textOf(name.get()), "size");
    EXPECT_EQ(Held(two->getProperty("length"))->toNumber(), 2.0);
    EXPECT_EQ(two->getProperty("elements")->getProperty("1"), b);
    EXPECT_EQ(two->getProperty("1"), b);
    EXPECT_EQ(two->getProperty("0"), a);

    Held yes(sharedBoolean(true));
    Held answer(one->putProperty("checked", yes.get(), KIND_ASSIGN, true));
    ASSERT_EQ(host().writes.size(), 1u);
    EXPECT_EQ(host().writes[0].handle, 111);
    EXPECT_EQ(host().writes[0].code, 126);
    EXPECT_EQ(host().writes[0].text, "true");
    // With two elements the write reaches neither of them and ends as an own property of the
    // group.
    two->putProperty("checked", yes.get(), KIND_ASSIGN, true);
    EXPECT_EQ(host().writes.size(), 1u);
    EXPECT_EQ(two.object()->properties.count(), 1u);
}

// A bare name read from the window has to be found in several places: a form of the document, an
// element inside a form, an image, and a frame. Each handle gets a name of its own, so a match
// shows which place was searched.
TEST_F(HostObjectTest, WindowNameSearchesReachTheDocumentAndTheFrames) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld document(JS_CreateObject(1, 8, window.get()));
    HostHeld frames(JS_CreateObject(6, 0, nullptr));
    HostHeld frame(JS_CreateObject(0, 30, nullptr));
    host().objects[{7, 145}] = document.get();
    // 107 is the code of "frames". The host owns this array, unlike the collections that a
    // document makes for itself.
    host().objects[{7, 107}] = frames.get();
    Value *form = add(document.get(), "forms", 10, 40);
    // Puts another element before the text field, so that it stands at position 1 in the
    // script-like read below.
    add(form, "elements", 11, 44);
    Value *field = add(form, "elements", 20, 41);
    Value *image = add(document.get(), "images", 27, 42);
    // The host fills a collection of its own through the window property that answers it.
    ASSERT_EQ(add(window.get(), "frames", 0, 0, frame.get()), frame.get());
    host().name(40, "login");
    host().name(41, "user");
    host().name(42, "logo");
    host().name(30, "left");

    struct Case { const char *name; Value *found; };
    const Case cases[] = {
        {"login", form}, {"user", field}, {"logo", image}, {"left", frame.get()}, {"right", nullptr},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(window->getProperty(row.name), row.found);
    }

    // document.forms[0].elements[1].value, as a script reads it.
    host().text(41, 65, "typed");
    // Each step answers an object that something else already holds; the string at the end is the
    // one new value, and it is released below.
    Value *value = window->getProperty("document")->getProperty("forms")->getProperty("0")->getProperty("elements")
                       ->getProperty("1")->getProperty("value");
    EXPECT_EQ(textOf(value), "typed");
    EXPECT_EQ(host().valueReads.back().handle, 41);
    EXPECT_EQ(host().valueReads.back().code, 65);
    EXPECT_EQ(host().valueReads.back().type, 20);
    Held dropped(value);
}

TEST_F(HostObjectTest, ASearchThatComesBackToTheWindowEnds) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    // The window is given as its own document and as its own frames, so both ways of the search
    // lead back to the start. The search has to notice this and answer null instead of calling
    // itself until the stack runs out.
    host().objects[{7, 145}] = window.get();
    host().objects[{7, 107}] = window.get();
    EXPECT_EQ(window->getProperty("anywhere"), nullptr);
}

TEST_F(HostObjectTest, SelectHasNoValueButFindsItsOptionsByName) {
    HostHeld select(JS_CreateObject(18, 60, nullptr));
    Value *red = add(select.get(), "options", 22, 61);
    host().name(61, "red");
    PropertyDescriptor descriptor;
    // The property is unknown to the type, which differs from a known property that the host
    // answers with zero: that one would read as the null value.
    EXPECT_FALSE(select->describeProperty(indexOf("value"), descriptor));
    EXPECT_EQ(select->getProperty("value"), nullptr);
    // 65 is the code of "value". The host was not asked while the name was looked for.
    EXPECT_EQ(host().readsOf(65), 0u);
    EXPECT_EQ(select->getProperty("red"), red);
    EXPECT_EQ(select->getProperty("options")->getProperty("0"), red);
}

TEST_F(HostObjectTest, NavigatorListsFindTheLastElementOfAName) {
    HostHeld navigator(JS_CreateObject(31, 70, nullptr));
    Value *first = add(navigator.get(), "plugins", 32, 71);
    Value *second = add(navigator.get(), "plugins", 32, 72);
    Value *numbered = add(navigator.get(), "plugins", 32, 73);
    Value *unnamed = add(navigator.get(), "mimeTypes", 30, 74);
    host().text(71, 24, "Viewer");
    host().text(72, 24, "Viewer");
    // The list has three elements, so there is no position 7. "7" can match only through the name.
    host().number(73, 24, 7);
    host().zero(74, 24);
    Value *plugins = navigator->getProperty("plugins");
    Value *mimeTypes = navigator->getProperty("mimeTypes");

    // Both plug-ins 71 and 72 bear this name, and the later one wins.
    EXPECT_EQ(plugins->getProperty("Viewer"), second);
    EXPECT_EQ(plugins->getProperty("7"), numbered);     // a number answer is compared as text
    EXPECT_EQ(plugins->getProperty("0"), first);         // then positions, as any array
    EXPECT_EQ(Held(plugins->getProperty("length"))->toNumber(), 3.0);
    EXPECT_EQ(mimeTypes->getProperty("null"), unnamed);  // a zero answer reads as the null value
    // The two lists are searched apart: the name belongs to plug-ins only.
    EXPECT_EQ(mimeTypes->getProperty("Viewer"), nullptr);
}

// Lifetime ------------------------------------------------------------------------

// Tells the test that it was destroyed.
class Sentinel final : public ObjectValue {
public:
    // Keeps a reference, so the flag has to be declared before the object and outlive it.
    explicit Sentinel(bool &gone) : gone(gone) {}

protected:
    // Protected, so a test cannot delete the object directly; it goes when its last count is given
    // back.
    ~Sentinel() override { gone = true; }

private:
    bool &gone;
};

TEST_F(HostObjectTest, DestroyingAnObjectReleasesEachOfItsCollections) {
    struct Case { int32_t type; const char *collection; };
    const Case cases[] = {
        {1, "anchors"}, {1, "applets"}, {1, "embeds"}, {1, "forms"}, {1, "images"}, {1, "links"},
        {10, "elements"}, {18, "options"}, {31, "mimeTypes"}, {31, "plugins"}, {32, "mimeTypes"}, {33, "elements"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.collection);
        // Declared inside the loop and before the owner, so each row starts from false and the
        // reference stays valid until the owner is gone.
        bool gone = false;
        Value *owner = JS_CreateObject(row.type, 1, nullptr);
        // The sentinel is made without a count, and the collection takes the only one. Its
        // destruction therefore proves that the collection let go of its elements. Because an
        // object is given, the type and handle of 0 make nothing.
        ASSERT_NE(add(owner, row.collection, 0, 0, new Sentinel(gone)), nullptr);
        EXPECT_FALSE(gone);
        JS_DeleteObject(owner);
        EXPECT_TRUE(gone);
    }
    // The MIME type's plug-in goes with it.
    bool gone = false;
    Value *mimeType = JS_CreateObject(30, 0x10002, nullptr);
    // 0x10002 means handle 2 with plug-in 1. The sentinel sits in a list of that plug-in, so it
    // goes only if both the plug-in and its list are released.
    add(mimeType->getProperty("enabledPlugin"), "mimeTypes", 0, 0, new Sentinel(gone));
    JS_DeleteObject(mimeType);
    EXPECT_TRUE(gone);
}

// Each group holds the next one in its elements, 100000 deep. If freeing a group called the
// release of its child directly, each level would add stack frames, and a chain this long could
// exhaust the stack.
TEST_F(HostObjectTest, ALongChainOfGroupsIsFreedWithoutRecursion) {
    bool gone = false;
    Value *head = JS_CreateObject(33, 0, nullptr);
    Value *last = head;
    // The test for null ends the loop early when a group could not be made; the assertion after it
    // then reports this.
    for (int32_t i = 1; i < 100000 && last != nullptr; ++i) last = add(last, "elements", 33, i);
    ASSERT_NE(last, nullptr);
    // Sits in the innermost group, so it goes only when the whole chain has been walked.
    add(last, "elements", 0, 0, new Sentinel(gone));
    JS_DeleteObject(head);
    EXPECT_TRUE(gone);
}

TEST_F(HostObjectTest, ADocumentKeepsItsWindowUntilItGoes) {
    Value *window = JS_CreateObject(0, 7, nullptr);
    Value *document = JS_CreateObject(1, 8, window);
    // The window had two counts, the host's and the document's. Giving back the first leaves the
    // window alive with 1.
    JS_DeleteObject(window);
    ASSERT_EQ(windowOfDocument(document), window);
    EXPECT_EQ(hostHandleOf(window), 7);
    EXPECT_EQ(window->count, 1);
    JS_DeleteObject(document);  // and the window with it: the sanitizer build sees a leak otherwise
}

class HostObjectWithoutCallbacks : public ::testing::Test {
protected:
    // Neither reads nor writes have a callback here. The method callback is still given.
    void SetUp() override { JS_Init(nullptr, nullptr, nullptr, recordCallMethod, nullptr, nullptr); }
    void TearDown() override { JS_Destroy(); }
};

TEST_F(HostObjectWithoutCallbacks, ReadsAreMissingAndWritesBecomeOwnProperties) {
    HostHeld window(JS_CreateObject(0, 7, nullptr));
    HostHeld image(JS_CreateObject(27, 12, nullptr));
    // Without a callback the answer is a null pointer, meaning not found. With a callback that
    // answers zero it would be the shared null value, which counts as found and hides own
    // properties.
    EXPECT_EQ(window->getPredefined(indexOf("name")), nullptr);
    EXPECT_EQ(window->getPredefined(indexOf("document")), nullptr);
    EXPECT_EQ(window->hostName(), nullptr);
    // Fixed properties do not depend on the callbacks.
    EXPECT_EQ(window->getProperty("self"), window.get());
    Held text(newString("main"));
    // The answer is the assigned value itself, as there is no host text to copy.
    EXPECT_EQ(window->putProperty("name", text.get(), KIND_ASSIGN, true), text.get());
    EXPECT_EQ(window->getProperty("name"), text.get());  // the own property, as nothing else answers
    Held plain(newObject());
    // With no host to tell, the object is kept on the image, where the same kind of write would
    // otherwise store nothing.
    EXPECT_EQ(image->putProperty("onload", plain.get(), KIND_ASSIGN, true), plain.get());
    EXPECT_EQ(image.object()->properties.count(), 1u);
}

}  // namespace

// Scripts against a window and its document, as a browser host makes them ----------

class HostScriptTest : public HostObjectTest {
protected:
    // A window (7) with its document (8), a form "login" (40) holding a button (44)
    // and a text field "user" (41), and an image "logo" (42).
    void SetUp() override {
        // Comes first: it empties the recording and starts the engine that the objects below are
        // made in.
        HostObjectTest::SetUp();
        window = JS_CreateObject(0, 7, nullptr);
        document = JS_CreateObject(1, 8, window);
        // The map takes no count. The fixture's own count on the document keeps it alive for the
        // scripts.
        host().objects[{7, 145}] = document;
        Value *form = add(document, "forms", 10, 40);
        // The button goes in before the text field, which gives them positions 0 and 1 in the
        // form's elements.
        add(form, "elements", 11, 44);
        add(form, "elements", 20, 41);
        add(document, "images", 27, 42);
        host().name(40, "login");
        host().name(41, "user");
        host().name(42, "logo");
        host().text(7, 24, "main");
        host().text(41, 65, "typed");
        host().text(40, 96, "/send");
    }
    void TearDown() override {
        // Functions the scripts defined hold the window they were stored on.
        ObjectValue *global = static_cast<ObjectValue *>(window);
        while (ListLink *slot = global->properties.first()) {
            unlink(slot);
            slot->destroy(DESTROY_FREE);
        }
        // The document also holds the window, so the window goes with the last of the two calls.
        JS_DeleteObject(document);
        JS_DeleteObject(window);
        // Shuts the engine down only after the page's objects have been given back.
        HostObjectTest::TearDown();
    }

    Value *window = nullptr;
    Value *document = nullptr;
};

TEST_F(HostScriptTest, ScriptsReadAndWriteThroughTheHost) {
    struct Case { const char *source; const char *finalText; };
    // The final text shows strings in quotes, so 'null' is the text that typeof answers while
    // false is a boolean.
    const Case cases[] = {
        {"document.forms[0].elements[1].value", "'typed'"},
        {"self.name + '/' + window.name", "'main/main'"},
        {"login.action", "'/send'"},                      // a form found by its name from the window
        {"document.login.elements.user.value", "'typed'"},
        {"document.logo == document.images[0]", "true"},
        {"document.plugins == document.embeds", "true"},
        {"typeof sun", "'null'"},
        {"closed", "false"},
        {"alert = 5; typeof alert", "'function'"},        // the method still answers
        {"length = 5; typeof length", "'null'"},          // read-only; the host answers zero
        {"status = 'busy'", "'stored'"},                  // the host's answer to the write
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.source);
        // All rows run on one window, so own properties left by a row such as alert = 5 are still
        // there for the rows after it.
        testhost::ScriptRun run = testhost::runScript(row.source, window);
        EXPECT_EQ(run.reports, std::vector<std::string>{});
        // Tells a script without a final value from one whose value has the expected text.
        EXPECT_TRUE(run.hasFinal);
        EXPECT_EQ(run.finalText, row.finalText);
    }
}

TEST_F(HostScriptTest, LaterPassesOfALoopReadAndWriteHostObjectsAsTheFirstDid) {
    // From the second pass on, each name is read and written through the slot cache
    // the first pass left, and a predefined name must still hide the own property the
    // write made. The host holds "name" (24) and "length" (97) of the window and the
    // text field's "value" (65).
    struct Case { const char *source; const char *finalText; size_t hostReads, hostWrites; };
    // Most sums come to 3 in one of two ways: a comparison or a call that gives 1 on each of three
    // passes, or the counter itself added up as 0 + 1 + 2. In the row with length * 2 + i the
    // host's null counts as 0, so i alone remains. One missed or stale read changes the result.
    const Case cases[] = {
        {"var s = ''; for (var i = 0; i < 3; i++) { name = i; s = s + name } s", "'mainmainmain'", 3, 3},
        {"var s = 0; for (var i = 0; i < 3; i++) { length = i; s = s + (length == null) } s", "3", 3, 0},
        {"var s = 0; for (var i = 0; i < 3; i++) { hash = i; s = s + hash } s", "3", 0, 0},
        {"var s = 0; for (var i = 0; i < 3; i++) s = s + (length * 2 + i); s", "3", 3, 0},
        {"var s = 0; for (var i = 0; i < 3; i++) { Math = i; s = s + Math.floor(1.5) } s", "3", 0, 0},
        {"var s = ''; for (var i = 0; i < 3; i++) { valueOf = i; s = s + typeof valueOf } s",
         "'functionfunctionfunction'", 0, 0},
        {"var s = 0; for (var i = 0; i < 3; i++) { self = i; s = s + (self == window) } s", "3", 0, 0},
        {"var s = ''; for (var i = 0; i < 3; i++) { alert = i; s = s + typeof alert } s",
         "'functionfunctionfunction'", 0, 0},
        {"var s = ''; for (var i = 0; i < 3; i++) { login.user.value = i; s = s + login.user.value } s",
         "'typedtypedtyped'", 3, 3},
        {"var s = 0; for (var i = 0; i < 3; i++) { document.mark = i; s = s + document.mark } s", "3", 0, 0},
        {"var s = 0; for (var i = 0; i < 3; i++) { document.forms = i; s = s + document.forms.length } s", "3", 0, 0},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.source);
        // Cleared for each row, because the window and the recording are shared and the expected
        // counts are those of a single script.
        host().valueReads.clear();
        host().writes.clear();
        testhost::ScriptRun run = testhost::runScript(row.source, window);
        EXPECT_EQ(run.reports, std::vector<std::string>{});
        EXPECT_EQ(run.finalText, row.finalText);
        // Adds up the reads of these three codes alone. The lookups that find login and user by
        // name read NAME_PROPERTY_CODE and do not count here.
        EXPECT_EQ(host().readsOf(24) + host().readsOf(97) + host().readsOf(65), row.hostReads);
        // Rows that assign a read-only or unknown name expect 0: their writes end as own
        // properties.
        EXPECT_EQ(host().writes.size(), row.hostWrites);
    }
}

TEST_F(HostScriptTest, AnEventHandlerAssignedInAScriptReachesTheHost) {
    host().writes.clear();
    testhost::ScriptRun run = testhost::runScript(
        "function pressed() { return 1; }\n"
        "document.forms[0].elements[0].onclick = pressed;\n"
        "onload = pressed;\n",
        window);
    EXPECT_EQ(run.reports, std::vector<std::string>{});
    // Declaring pressed is not a third write: the window has no host property of that name, so the
    // function becomes an own property.
    ASSERT_EQ(host().writes.size(), 2u);
    EXPECT_EQ(host().writes[0].handle, 44);
    EXPECT_EQ(host().writes[0].code, 132);
    // Type 11 is among the event types, so the button's handler arrives as a copy, as it does
    // without a script.
    EXPECT_TRUE(host().writes[0].objectIsHandlerCopy);
    EXPECT_EQ(host().writes[1].handle, 7);
    EXPECT_EQ(host().writes[1].code, 104);
    // The window's onload is a host value, so the function is passed as its short text, with the
    // body left out, and no object goes with it.
    EXPECT_EQ(host().writes[1].object, nullptr);
    EXPECT_EQ(host().writes[1].text, "function pressed() {...}");
}
