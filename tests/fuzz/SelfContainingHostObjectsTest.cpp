// Host objects that contain each other. A host may put a document into its own forms
// collection, answer two windows as each other's frames, or put a group of form
// elements into its own elements. A name search for a name nobody has must then end
// with nothing found, a name that does exist beyond the circle must still be found,
// and a group's reads and writes, which go to its only element, must end too.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zemjs.h"

namespace {

constexpr int32_t DOCUMENT_CODE = 145;
constexpr int32_t FRAMES_CODE = 107;
constexpr int32_t FORMS_INDEX = 63;
constexpr int32_t ELEMENTS_INDEX = 163;
constexpr int32_t VALUE_INDEX = 65;
constexpr int32_t NAME_INDEX = 24;
constexpr int32_t GROUP_TYPE = 33;

// Host objects by handle and property code, and host names by handle.
std::map<std::pair<int32_t, int32_t>, Value *> hostObjects;
std::map<int32_t, std::string> hostNames;

int32_t valueReads = 0;

int32_t getValue(int32_t handle, int32_t code, int32_t, const char **outText, int32_t *) {
    ++valueReads;
    auto named = hostNames.find(handle);
    if (code != NAME_PROPERTY_CODE || named == hostNames.end()) return 0;
    *outText = named->second.c_str();
    return 1;
}

int32_t valueWrites = 0;

const char *setValue(int32_t, int32_t, int32_t, const char *, Value *, int32_t) {
    ++valueWrites;
    return "stored";
}

Value *getObject(int32_t handle, int32_t code, int32_t) {
    auto found = hostObjects.find({handle, code});
    return found != hostObjects.end() ? found->second : nullptr;
}

class SelfContainingHostObjects : public ::testing::Test {
protected:
    void SetUp() override {
        hostObjects.clear();
        hostNames.clear();
        valueReads = 0;
        valueWrites = 0;
        JS_Init(getValue, getObject, setValue, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        for (Value *object : made) JS_DeleteObject(object);
        JS_Destroy();
    }
    Value *make(int32_t type, int32_t handle, Value *link = nullptr) {
        Value *object = JS_CreateObject(type, handle, link);
        made.push_back(object);
        return object;
    }
    // Runs the statement on the window and answers its final value, with the host's count.
    Value *runOnWindow(Value *window, const char *source) {
        Script *script = JS_CreateScript(0);
        const char *cursor = source;
        EXPECT_EQ(JS_LoadScript(script, &cursor, source + strlen(source), 0), STATUS_COMPLETE);
        EvalContext *context = JS_CreateEvalContext(window, script, nullptr, nullptr);
        Value *result = nullptr;
        EXPECT_EQ(JS_Evaluate(context, &result), STATUS_FINISHED);
        JS_DeleteEvalContext(context);
        JS_DeleteScript(script);
        return result;
    }

    std::vector<Value *> made;  // the host's counts, given back in TearDown
};

TEST_F(SelfContainingHostObjects, ADocumentInItsOwnFormsEndsTheSearch) {
    Value *window = make(0, 1);
    Value *document = make(1, 2, window);
    hostObjects[{1, DOCUMENT_CODE}] = document;
    ASSERT_EQ(JS_AddObjectIdx(document, FORMS_INDEX, 1, 0, 2, document), document);
    Value *form = JS_AddObjectIdx(document, FORMS_INDEX, 10, 0, 3, nullptr);
    ASSERT_NE(form, nullptr);
    Value *field = JS_AddObjectIdx(form, ELEMENTS_INDEX, 20, 0, 4, nullptr);
    ASSERT_NE(field, nullptr);
    hostNames[4] = "user";

    EXPECT_EQ(JS_GetObjectByName(document, "nobody"), nullptr);
    EXPECT_EQ(JS_GetObjectByName(window, "nobody"), nullptr);
    EXPECT_EQ(JS_GetObjectByName(document, "user"), field);
    EXPECT_EQ(JS_GetObjectByName(window, "user"), field);
}

TEST_F(SelfContainingHostObjects, TwoDocumentsInEachOthersFormsEndTheSearch) {
    Value *first = make(1, 1);
    Value *second = make(1, 2);
    ASSERT_EQ(JS_AddObjectIdx(first, FORMS_INDEX, 1, 0, 2, second), second);
    ASSERT_EQ(JS_AddObjectIdx(second, FORMS_INDEX, 1, 0, 1, first), first);
    EXPECT_EQ(JS_GetObjectByName(first, "nobody"), nullptr);
    EXPECT_EQ(JS_GetObjectByName(second, "nobody"), nullptr);
}

TEST_F(SelfContainingHostObjects, WindowsThatAreEachOthersFramesEndTheSearch) {
    Value *first = make(0, 1);
    Value *second = make(0, 2);
    Value *document = make(1, 3, second);
    hostObjects[{1, FRAMES_CODE}] = second;
    hostObjects[{2, FRAMES_CODE}] = first;
    hostObjects[{2, DOCUMENT_CODE}] = document;
    Value *image = JS_AddObjectIdx(document, 89, 27, 0, 4, nullptr);
    ASSERT_NE(image, nullptr);
    hostNames[4] = "logo";

    EXPECT_EQ(JS_GetObjectByName(first, "nobody"), nullptr);
    EXPECT_EQ(JS_GetObjectByName(second, "nobody"), nullptr);
    // The second window's document is one frame away from the first.
    EXPECT_EQ(JS_GetObjectByName(first, "logo"), image);
}

TEST_F(SelfContainingHostObjects, AGroupInItsOwnElementsEndsItsReadsAndWrites) {
    Value *group = make(GROUP_TYPE, 1);
    ASSERT_EQ(JS_AddObjectIdx(group, ELEMENTS_INDEX, GROUP_TYPE, 0, 1, group), group);
    // Its only element is itself: the read goes round once and finds nothing.
    EXPECT_EQ(JS_GetObjectStringValue(group, VALUE_INDEX, 0), nullptr);
    EXPECT_EQ(valueReads, 0);

    Value *window = make(0, 2);
    Value *document = make(1, 3, window);
    hostObjects[{2, DOCUMENT_CODE}] = document;
    Value *form = JS_AddObjectIdx(document, FORMS_INDEX, 10, 0, 4, nullptr);
    ASSERT_NE(JS_AddObjectIdx(form, ELEMENTS_INDEX, GROUP_TYPE, 0, 1, group), nullptr);
    hostNames[1] = "choice";
    // The group hands a write to its only element, itself, which has no "value" of its
    // own class: the write lands in an own property, and the read finds it there.
    Value *written = runOnWindow(window, "document.forms[0].choice.value = 'x'; document.forms[0].choice.value");
    EXPECT_EQ(valueWrites, 0);
    EXPECT_STREQ(JS_GetStringValue(written), "x");
    JS_DeleteObject(written);
}

TEST_F(SelfContainingHostObjects, TwoGroupsInEachOthersElementsEndTheirReads) {
    Value *first = make(GROUP_TYPE, 1);
    Value *second = make(GROUP_TYPE, 2);
    ASSERT_EQ(JS_AddObjectIdx(first, ELEMENTS_INDEX, GROUP_TYPE, 0, 2, second), second);
    ASSERT_EQ(JS_AddObjectIdx(second, ELEMENTS_INDEX, GROUP_TYPE, 0, 1, first), first);
    EXPECT_EQ(JS_GetObjectStringValue(first, VALUE_INDEX, 0), nullptr);
    EXPECT_EQ(JS_GetObjectStringValue(second, NAME_INDEX, 0), nullptr);
}

}  // namespace
