// fuzz/EvalFuzzer.cpp: the evaluation target. The input is a script. It runs against a
// mock host that answers every callback: host values as texts, numbers or nothing,
// host objects of every type number (made on demand, with their collections filled
// through JS_AddObjectIdx), method calls whose arguments it reads back through the
// value-reading exports, and scripts of its own that it evaluates from inside a call
// (the re-entrant JS_Evaluate of a page's setTimeout or document.write). The same text
// is also compiled as an event handler and run against the window. A run is cut off
// after a few pauses; then the host deletes its contexts, Scripts and objects and
// the engine stops. A crash, a leak, undefined behaviour or a broken host contract
// (checked below with abort) is a finding.
//
// The host's answers rotate through small tables, driven by a counter and the codes
// asked for, so one input always meets the same host. Everything is reset per input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "api/Engine.h"
#include "core/Cycles.h"
#include "core/NameTable.h"
#include "zemjs.h"
#include "zemjs_ext.h"
#include "zemjs_codes.h"

namespace {

// A run is cut off as a browser leaving a page cuts it off: the context is deleted
// while paused. The bounds keep a looping input to about a second under the sanitizers.
constexpr int32_t MAX_PAUSES = 20;          // slices of the script's run before the host gives up on it
constexpr int32_t HANDLER_PAUSES = 5;       // the same for the handler run
constexpr int32_t NESTED_SLICE_BUDGET = 10; // slices all nested runs of one input may take together
constexpr int32_t MAX_NESTING = 2;          // scripts run from inside a host call, one within another
constexpr size_t MAX_OBJECTS = 96;          // host objects made per input; then old ones are answered
constexpr uint32_t HOST_MEMORY = 9;         // the allocator handle of host-memory Scripts
// The longest text a run may make: a loop that appends to a text and joins it again
// each pass copies it every time, which slices do not bound.
constexpr uint32_t LONGEST_TEXT = 1u << 16;


const char *const hostTexts[] = {
    "", "0", "12", "-7", "3.5e2x", "text", "a b.c", "%41%zz%00", "javascript:1+1", "name", "0x1F",
    "a rather longer text that goes on for a while, with commas, 'quotes' and \"double quotes\" in it",
};
const int32_t hostNumbers[] = {0, 1, -1, 7, 65535, INT32_MAX, INT32_MIN};
const char *const objectNames[] = {"f", "img", "0", "1", "", "elements", "name", "b"};
const char *const collectionNames[] = {"anchors",  "applets", "embeds",  "forms",     "images",
                                       "links",    "elements", "options", "mimeTypes", "plugins"};
const char *promptAnswer = "typed";

struct HostRecord {
    Value *object;  // one count, the host's
    int32_t type;
};

struct MockHost {
    std::vector<HostRecord> objects;  // handle = place + 1
    std::vector<void *> hostBlocks;   // memory given to host-memory Scripts
    uint32_t turn = 0;                // rotates the answers
    int32_t nesting = 0;
    int32_t nestedSlicesLeft = 0;
    EvalContext *runningContext = nullptr;  // the outermost run, for the busy check
    int32_t collectionIndices[sizeof collectionNames / sizeof collectionNames[0]] = {};
};
MockHost host;

uint32_t nextTurn() { return host.turn++; }

Value *objectOf(int32_t handle) {
    if (handle < 1 || size_t(handle) > host.objects.size()) return nullptr;
    return host.objects[size_t(handle) - 1].object;
}

int32_t keepObject(Value *object, int32_t type) {
    host.objects.push_back({object, type});
    return int32_t(host.objects.size());
}

// A new host object of the type, kept with the host's count; its collections get a
// few elements. Null for a type without a class.
Value *makeObject(int32_t type, Value *link) {
    if (host.objects.size() >= MAX_OBJECTS) return nullptr;
    int32_t handle = int32_t(host.objects.size()) + 1;
    Value *object = JS_CreateObject(type, handle, link);
    if (object == nullptr) return nullptr;
    keepObject(object, type);
    for (int32_t nameIndex : host.collectionIndices) {
        uint32_t elements = nextTurn() % 3;
        for (uint32_t i = 0; i < elements && host.objects.size() < MAX_OBJECTS; ++i) {
            int32_t elementType = int32_t(nextTurn() % JS_TYPE_COUNT);
            // Sometimes an object the host already has, as a form's element sits in a group.
            Value *existing = nextTurn() % 4 == 0 ? objectOf(int32_t(nextTurn() % host.objects.size()) + 1) : nullptr;
            Value *element = JS_AddObjectIdx(object, nameIndex, elementType, 0,
                                             int32_t(host.objects.size()) + 1, existing);
            if (element != nullptr && existing == nullptr) keepObject(JS_NewInstance(element), elementType);
        }
    }
    return object;
}

// One of the host's objects, a new one, or none.
Value *answerObject(int32_t code) {
    switch ((nextTurn() + uint32_t(code)) % 6) {
    case 0: return nullptr;
    case 1: return objectOf(1);
    case 2: return objectOf(2);
    case 3: return objectOf(int32_t(nextTurn() % host.objects.size()) + 1);
    default: {
        int32_t type = int32_t((uint32_t(code) + nextTurn()) % JS_TYPE_COUNT);
        Value *made = makeObject(type, type == JS_TYPE_DOCUMENT ? objectOf(1) : nullptr);
        return made != nullptr ? made : objectOf(int32_t(nextTurn() % host.objects.size()) + 1);
    }
    }
}

// Touches a text the engine hands over, so a dangling or unterminated one is caught.
void touch(const char *text) {
    if (text != nullptr) (void)strlen(text);
}

// Runs a script of the host's own from inside a callback, on the window, for a few
// slices at most. Heap Scripts only: a host frees host memory only at the very end.
void runNested(const char *text, size_t length, bool asHandler, Value *thisObject) {
    if (host.nesting >= MAX_NESTING || host.nestedSlicesLeft <= 0 || text == nullptr) return;
    ++host.nesting;
    Script *script = nullptr;
    Value *handler = nullptr;
    EvalContext *context = nullptr;
    if (asHandler) {
        handler = JS_LoadEventHandler(METHOD_CODE_BASE + int32_t(nextTurn() % 117), text, int32_t(length), objectOf(1));
        if (handler != nullptr) context = JS_CreateEvalContext(objectOf(1), nullptr, handler, thisObject);
    } else {
        script = JS_CreateScript(0);
        const char *cursor = text;
        if (JS_LoadScript(script, &cursor, text + length, 0) == STATUS_COMPLETE)
            context = JS_CreateEvalContext(objectOf(1), script, nullptr, thisObject);
    }
    int32_t status = STATUS_PAUSED;
    while (context != nullptr && status == STATUS_PAUSED && host.nestedSlicesLeft-- > 0) {
        Value *result = nullptr;
        status = JS_Evaluate(context, &result);
        // While a modal method is inside the host, every evaluation is refused at once.
        if (engine.modalCallActive && (status != STATUS_PAUSED || result != nullptr)) abort();
        JS_DeleteObject(result);
    }
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
    JS_DeleteObject(handler);
    --host.nesting;
}

int32_t getValue(int32_t hostHandle, int32_t code, int32_t type, const char **outText, int32_t *outNumber) {
    if (*outText != nullptr || *outNumber != 0) abort();  // both cleared before the call
    (void)hostHandle;
    (void)type;
    uint32_t choice = nextTurn() + uint32_t(code);
    if (code == NAME_PROPERTY_CODE) {
        if (choice % 4 == 0) return 0;
        *outText = objectNames[choice % (sizeof objectNames / sizeof objectNames[0])];
        return 1;
    }
    switch (choice % 5) {
    case 0: return 0;
    case 1:
    case 2: *outText = hostTexts[choice % (sizeof hostTexts / sizeof hostTexts[0])]; return 1;
    default: *outNumber = hostNumbers[choice % (sizeof hostNumbers / sizeof hostNumbers[0])]; return 1;
    }
}

Value *getObject(int32_t, int32_t code, int32_t) { return answerObject(code); }

const char *setValue(int32_t, int32_t code, int32_t, const char *text, Value *object, int32_t op) {
    touch(text);
    if (object != nullptr) touch(JS_GetStringValue(object));
    (void)op;
    uint32_t choice = nextTurn() + uint32_t(code);
    return choice % 3 == 0 ? nullptr : hostTexts[choice % (sizeof hostTexts / sizeof hostTexts[0])];
}

Value *callMethod(int32_t receiverHandle, int32_t secondHandle, int32_t code, Value *arguments,
                  intptr_t *inOutWord, int32_t *outWord) {
    (void)receiverHandle;
    (void)secondHandle;
    if (inOutWord == nullptr || outWord == nullptr) abort();
    // The arguments, read back the ways a host reads them.
    const char *firstText = nullptr;
    for (int32_t position = 0; position <= 4; ++position) {
        const char *text = JS_GetObjectStringValue(arguments, position, 1);
        touch(text);
        if (position == 1) firstText = text;
        touch(JS_GetStringValue(JS_GetObjectHandleValue(arguments, position, 1)));
    }
    touch(JS_GetStringValue(JS_GetObjectByName(arguments, "length")));
    touch(JS_GetObjectStringValue(arguments, int32_t(nextTurn() % NAME_COUNT), 0));

    // A page's script may run again from inside a method: a timer firing, a document
    // written with a script in it. The running context itself is busy and refuses.
    if (host.runningContext != nullptr && nextTurn() % 3 == 0) {
        Value *result = nullptr;
        if (JS_Evaluate(host.runningContext, &result) != STATUS_PAUSED || result != nullptr) abort();
    }
    if (firstText != nullptr && (code == JS_METHOD_WRITE || code == JS_METHOD_WRITELN || code == JS_METHOD_SET_TIMEOUT || code == JS_METHOD_OPEN ||
                                 code == JS_METHOD_ALERT || code == JS_METHOD_PROMPT)) {
        // Copied: the argument's text may go while the nested script runs.
        size_t length = strlen(firstText);
        std::vector<char> copy(firstText, firstText + length + 1);
        runNested(copy.data(), length, nextTurn() % 2 == 0, JS_GetObjectHandleValue(arguments, 1, 1));
    }

    uint32_t choice = nextTurn() + uint32_t(code);
    if (code == WINDOW_CLOSED_QUERY) return choice % 2 == 0 ? objectOf(1) : nullptr;
    if (code == JS_METHOD_PROMPT && choice % 3 != 0) *inOutWord = choice % 3 == 1 ? reinterpret_cast<intptr_t>(promptAnswer) : 0;
    if (code == JS_METHOD_SET_TIMEOUT) *outWord = int32_t(choice % 1000);
    if (code == JS_CONSTRUCTOR_IMAGE) return choice % 4 == 0 ? nullptr : makeObject(JS_TYPE_IMAGE, nullptr);
    if (code == JS_METHOD_CONFIRM) return choice % 2 == 0 ? objectOf(1) : nullptr;
    switch (choice % 4) {
    case 0: return nullptr;
    case 1: return JS_GetObjectHandleValue(arguments, 1, 1);  // held by the arguments while the call lasts
    default: return answerObject(code);
    }
}

void *allocate(uint32_t allocatorHandle, size_t size) {
    if (allocatorHandle != HOST_MEMORY) abort();
    void *block = malloc(size);
    if (block == nullptr) abort();
    host.hostBlocks.push_back(block);
    return block;
}

void reportError(int32_t, int32_t code, const char *text) {
    if ((code != STATUS_SYNTAX_ERROR && code != REPORT_RUNTIME_ERROR && code != REPORT_LIMIT_REACHED) || text == nullptr)
        abort();
    touch(text);
}

// Evaluates until the run ends or the pauses have passed.
// Only from the top, never from inside a host call. Between two slices the engine may
// collect everything (it does once enough objects were made): here it does after every
// slice, so a value a paused run keeps without a count would be freed under it.
int32_t runToEnd(EvalContext *context, int32_t maxPauses) {
    int32_t status = STATUS_PAUSED;
    for (int32_t pauses = 0; status == STATUS_PAUSED && pauses < maxPauses; ++pauses) {
        Value *result = nullptr;
        status = JS_Evaluate(context, &result);
        if (result != nullptr) {
            // The host holds a count on a final value, which is never null or undefined.
            touch(JS_GetStringValue(result));
            JS_DeleteObject(result);
        }
        collectAllCycles();
    }
    return status;
}

void resetHost() {
    host.objects.clear();
    host.turn = 0;
    host.nesting = 0;
    host.nestedSlicesLeft = NESTED_SLICE_BUDGET;
    host.runningContext = nullptr;
    for (size_t i = 0; i < sizeof collectionNames / sizeof collectionNames[0]; ++i)
        host.collectionIndices[i] = lookupName(collectionNames[i], strlen(collectionNames[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    JS_Init(getValue, getObject, setValue, callMethod, allocate, reportError);
    JS_SetStringLengthLimit(LONGEST_TEXT);
    resetHost();
    Value *window = makeObject(JS_TYPE_WINDOW, nullptr);
    makeObject(JS_TYPE_DOCUMENT, window);
    const char *text = reinterpret_cast<const char *>(data);

    // Half the inputs keep their nodes in host memory.
    Script *script = JS_CreateScript(size % 2 == 1 ? HOST_MEMORY : 0);
    const char *cursor = text;
    if (JS_LoadScript(script, &cursor, text + size, 0) == STATUS_COMPLETE) {
        EvalContext *context = JS_CreateEvalContext(window, script, nullptr, objectOf(2));
        if (context != nullptr) {
            host.runningContext = context;
            // A finished context runs its script again when evaluated again.
            if (runToEnd(context, MAX_PAUSES) != STATUS_PAUSED) runToEnd(context, MAX_PAUSES);
            host.runningContext = nullptr;
        }
        JS_DeleteEvalContext(context);
    }
    JS_DeleteScript(script);

    // The same text as an event handler, with the document as this.
    Value *handler = JS_LoadEventHandler(1020, text, int32_t(size), window);
    if (handler != nullptr) {
        EvalContext *context = JS_CreateEvalContext(window, nullptr, handler, objectOf(2));
        if (context != nullptr) runToEnd(context, HANDLER_PAUSES);
        JS_DeleteEvalContext(context);
        JS_DeleteObject(handler);
    }

    // The page goes: the host gives back every count it holds, the window's last.
    for (size_t i = host.objects.size(); i > 0; --i) JS_DeleteObject(host.objects[i - 1].object);
    host.objects.clear();
    JS_Destroy();
    // Everything was given back, so JS_Destroy must have found nothing still counted:
    // an object left over is a lost count, which JS_Destroy frees all the same.
    if (takeValuesLeftAtDestroy() != 0) abort();
    for (void *block : host.hostBlocks) free(block);
    host.hostBlocks.clear();
    return 0;
}
