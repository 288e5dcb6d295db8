// The cycle collector: garbage cycles of every shape are freed whole and nothing held
// from outside is touched (counts and colours as they were), the engine's shared
// values and built-in objects stay external, refused memory changes nothing, chains
// and rings of 300,000 values are walked on a small stack, and a page that a host
// tears down in any order is freed with all its functions and cycles.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "api/Engine.h"
#include "core/Cycles.h"
#include "core/StringValue.h"
#include "core/ObjectValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "host/HostCatalogue.h"
#include "support/TestHost.h"
#include "zemjs.h"

namespace {

int32_t tracedDestroyed = 0;

// An object whose destruction the tests can count.
class TracedObject final : public ObjectValue {
protected:
    ~TracedObject() override { ++tracedDestroyed; }
};

TracedObject *newTraced() { return new TracedObject; }

void refer(Value *from, const char *name, Value *to) { from->putProperty(name, to, KIND_ASSIGN, true); }

// A count the test takes and gives back like any holder.
void hold(Value *value) { ++value->count; }
void letGo(Value *value) {
    Value *held = value;
    assignReference(held, nullptr);
}

// The counts the engine itself holds: its shared values and the built-in tables.
std::vector<int32_t> engineCounts() {
    std::vector<int32_t> counts;
    for (Value *value : engine.shared) counts.push_back(value->count);
    for (Value *value : engine.constructorTable) counts.push_back(value != nullptr ? value->count : -1);
    for (Value *value : engine.classObjectTable) counts.push_back(value != nullptr ? value->count : -1);
    for (Value *value : engine.methodTable) counts.push_back(value != nullptr ? value->count : -1);
    return counts;
}

// The host of the page tests: one window and its document, which the window's
// "document" property answers.
constexpr int32_t WINDOW_HANDLE = 1;
constexpr int32_t DOCUMENT_HANDLE = 2;
Value *pageDocument = nullptr;  // not counted: the test holds the host's count
std::vector<std::string> errorReports;

Value *getObject(int32_t handle, int32_t propertyCode, int32_t) {
    return handle == WINDOW_HANDLE && propertyCode == JS_NAME_DOCUMENT ? pageDocument : nullptr;
}
int32_t getValue(int32_t, int32_t, int32_t, const char **, int32_t *) { return 0; }
void reportError(int32_t, int32_t code, const char *text) {
    errorReports.push_back(std::to_string(code) + " " + (text != nullptr ? text : ""));
}

class Cycles : public ::testing::Test {
protected:
    void SetUp() override {
        tracedDestroyed = 0;
        errorReports.clear();
        pageDocument = nullptr;
        JS_Init(getValue, getObject, nullptr, nullptr, nullptr, reportError);
    }
    void TearDown() override {
        limitCollectorAllocations(-1);
        JS_Destroy();
    }
};

// A graph of traced objects given as named edges. Every node has an edge coming in
// and is reached from node 0, the candidate.
struct Edge {
    int32_t from, to;
    const char *name;
};
struct Shape {
    const char *title;
    int32_t nodes;
    std::vector<Edge> edges;
};

const Shape shapes[] = {
    {"self loop", 1, {{0, 0, "self"}}},
    {"ring of three", 3, {{0, 1, "next"}, {1, 2, "next"}, {2, 0, "next"}}},
    {"two cycles joined", 4, {{0, 1, "a"}, {1, 0, "b"}, {1, 2, "c"}, {2, 3, "d"}, {3, 2, "e"}}},
    {"cycle with a tail", 3, {{0, 1, "a"}, {1, 0, "b"}, {1, 2, "tail"}}},
    {"two references to one value", 2, {{0, 1, "a"}, {0, 1, "b"}, {1, 0, "back"}}},
    {"candidate outside the cycle it enters", 3, {{0, 1, "in"}, {1, 2, "a"}, {2, 1, "b"}, {2, 0, "back"}}},
};

// Which nodes an outside holder keeps alive: what it reaches.
std::vector<bool> reachedFrom(const Shape &shape, int32_t start) {
    std::vector<bool> reached(size_t(shape.nodes), false);
    if (start < 0) return reached;
    std::vector<int32_t> pending{start};
    reached[size_t(start)] = true;
    while (!pending.empty()) {
        int32_t node = pending.back();
        pending.pop_back();
        for (const Edge &edge : shape.edges)
            if (edge.from == node && !reached[size_t(edge.to)]) {
                reached[size_t(edge.to)] = true;
                pending.push_back(edge.to);
            }
    }
    return reached;
}

TEST_F(Cycles, GarbageOfEveryShapeIsFreedAndWhatIsHeldKeepsItsCounts) {
    for (const Shape &shape : shapes)
        for (int32_t outside = -1; outside < shape.nodes; ++outside) {
            SCOPED_TRACE(std::string(shape.title) + ", held from outside: " + std::to_string(outside));
            tracedDestroyed = 0;
            std::vector<Value *> nodes;
            for (int32_t i = 0; i < shape.nodes; ++i) {
                nodes.push_back(newTraced());
                hold(nodes.back());
            }
            for (const Edge &edge : shape.edges) refer(nodes[size_t(edge.from)], edge.name, nodes[size_t(edge.to)]);
            for (int32_t i = 0; i < shape.nodes; ++i)
                if (i != outside) letGo(nodes[size_t(i)]);
            ASSERT_EQ(tracedDestroyed, 0) << "every node has an edge coming in";

            std::vector<bool> alive = reachedFrom(shape, outside);
            int32_t garbage = 0;
            for (bool kept : alive) garbage += kept ? 0 : 1;
            EXPECT_EQ(collectCycles(nodes[0]), garbage);
            EXPECT_EQ(tracedDestroyed, garbage);

            // A survivor is counted by the outside holder and by the survivors' edges.
            for (int32_t i = 0; i < shape.nodes; ++i) {
                if (!alive[size_t(i)]) continue;
                int32_t expected = i == outside ? 1 : 0;
                for (const Edge &edge : shape.edges)
                    if (edge.to == i && alive[size_t(edge.from)]) ++expected;
                EXPECT_EQ(nodes[size_t(i)]->count, expected) << "node " << i;
                EXPECT_EQ(nodes[size_t(i)]->colour, 0) << "node " << i;
            }
            // A second collection from a survivor finds nothing more.
            for (int32_t i = 0; i < shape.nodes; ++i)
                if (alive[size_t(i)]) {
                    EXPECT_EQ(collectCycles(nodes[size_t(i)]), 0);
                }
            // The outside holder lets go as the host does: the rest goes with it.
            if (outside >= 0) releaseAndCollect(nodes[size_t(outside)]);
            EXPECT_EQ(tracedDestroyed, shape.nodes);
        }
}

TEST_F(Cycles, SharedValuesAndBuiltinObjectsStayExternal) {
    const std::vector<int32_t> before = engineCounts();
    Value *parseIntObject = methodObject(1015);
    Value *objectConstructor = engine.constructorTable[2];
    Value *mathClass = engine.classObjectTable[7];
    ASSERT_NE(parseIntObject, nullptr);
    ASSERT_NE(objectConstructor, nullptr);
    ASSERT_NE(mathClass, nullptr);

    Value *a = newTraced();
    Value *b = newTraced();
    hold(a);
    hold(b);
    refer(a, "b", b);
    refer(b, "a", a);
    refer(a, "nothing", sharedNull());
    refer(a, "undefined", sharedUndefined());
    refer(b, "empty", engine.shared[SHARED_EMPTY_STRING]);
    refer(b, "typeName", engine.shared[SHARED_OBJECT_NAME]);
    refer(a, "parseInt", parseIntObject);
    refer(b, "parseIntAgain", parseIntObject);
    refer(a, "Object", objectConstructor);
    refer(b, "Math", mathClass);
    const std::vector<int32_t> whileHeld = engineCounts();
    ASSERT_NE(whileHeld, before);

    // Held from outside: the collection walks into the built-in objects and must put
    // every count back as it was.
    letGo(a);
    EXPECT_EQ(collectCycles(a), 0);
    EXPECT_EQ(engineCounts(), whileHeld);
    EXPECT_EQ(parseIntObject->colour, 0);
    EXPECT_EQ(mathClass->colour, 0);

    // Garbage: the shared values and built-in objects lose exactly the references the
    // garbage held, and stay alive on the engine's own count.
    letGo(b);
    EXPECT_EQ(tracedDestroyed, 0);
    EXPECT_EQ(collectCycles(a), 2);
    EXPECT_EQ(tracedDestroyed, 2);
    EXPECT_EQ(engineCounts(), before);
    EXPECT_EQ(parseIntObject->count, 1);
    EXPECT_EQ(mathClass->count, 1);
    EXPECT_EQ(sharedNull()->isNull(), true);
}

TEST_F(Cycles, ABuiltinObjectThatHoldsACycleKeepsItAlive) {
    // The class object is held by the engine's table, which no walk subtracts.
    Value *mathClass = engine.classObjectTable[7];
    Value *kept = newTraced();
    hold(kept);
    refer(kept, "self", kept);
    refer(mathClass, "keep", kept);
    refer(kept, "Math", mathClass);
    releaseAndCollect(kept);
    EXPECT_EQ(tracedDestroyed, 0);
    EXPECT_EQ(kept->count, 2);
    EXPECT_EQ(mathClass->count, 2);

    refer(mathClass, "keep", sharedNull());
    EXPECT_EQ(kept->count, 1);
    EXPECT_EQ(collectCycles(kept), 1);
    EXPECT_EQ(tracedDestroyed, 1);
    EXPECT_EQ(mathClass->count, 1);
}

TEST_F(Cycles, RefusedMemoryLeavesEveryCountAsItWas) {
    // A ring with chords, large enough that the working array grows several times.
    constexpr int32_t NODES = 1000;
    std::vector<Value *> nodes;
    for (int32_t i = 0; i < NODES; ++i) {
        nodes.push_back(newTraced());
        hold(nodes.back());
    }
    for (int32_t i = 0; i < NODES; ++i) {
        refer(nodes[size_t(i)], "next", nodes[size_t((i + 1) % NODES)]);
        refer(nodes[size_t(i)], "chord", nodes[size_t((i * 7 + 3) % NODES)]);
        refer(nodes[size_t(i)], "nothing", sharedNull());
    }
    for (Value *node : nodes) letGo(node);
    std::vector<int32_t> counts;
    for (Value *node : nodes) counts.push_back(node->count);
    const std::vector<int32_t> engineBefore = engineCounts();

    int32_t granted = 0;
    for (; granted < 32; ++granted) {
        SCOPED_TRACE("allocations granted: " + std::to_string(granted));
        limitCollectorAllocations(granted);
        int32_t freed = collectCycles(nodes[0]);
        if (freed != 0) {
            EXPECT_EQ(freed, NODES);
            break;
        }
        EXPECT_EQ(tracedDestroyed, 0);
        for (int32_t i = 0; i < NODES; ++i) {
            ASSERT_EQ(nodes[size_t(i)]->count, counts[size_t(i)]) << "node " << i;
            ASSERT_EQ(nodes[size_t(i)]->colour, 0) << "node " << i;
        }
        EXPECT_EQ(engineCounts(), engineBefore);
    }
    // Refused at the first allocation, while growing during the walk, and when the
    // phase after the walk needs its room: all of them before it succeeded.
    EXPECT_GE(granted, 3);
    EXPECT_EQ(tracedDestroyed, NODES);
}

TEST_F(Cycles, ARefusedCollectionStillLetsGoOfTheHostCount) {
    Value *ring[2] = {newTraced(), newTraced()};
    refer(ring[0], "next", ring[1]);
    refer(ring[1], "next", ring[0]);
    Value *holder = newTraced();
    hold(holder);
    refer(holder, "ring", ring[0]);

    limitCollectorAllocations(0);
    releaseAndCollect(holder);  // freed by counting alone; the ring it held stays
    EXPECT_EQ(tracedDestroyed, 1);
    EXPECT_EQ(ring[0]->count, 1);
    EXPECT_EQ(ring[1]->count, 1);

    limitCollectorAllocations(-1);
    EXPECT_EQ(collectCycles(ring[1]), 2);
    EXPECT_EQ(tracedDestroyed, 3);
}

// Runs the work on a thread with a small stack: a walk that recursed once per value
// would overflow it long before 300,000 values.
constexpr size_t SMALL_STACK = 512 * 1024;

template <class Work>
void onSmallStack(Work &work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, SMALL_STACK), 0);
    pthread_t thread;
    auto run = [](void *argument) -> void * {
        (*static_cast<Work *>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

constexpr int32_t LONG = 300000;

TEST_F(Cycles, LongChainsAndRingsAreCollectedOnASmallStack) {
    struct Case {
        const char *title;
        bool ring;        // the last value points back at the first
        int32_t outside;  // the position held from outside, or -1
    };
    const Case cases[] = {
        {"a self loop with a chain hanging from it", false, -1},
        {"a ring", true, -1},
        {"a ring held at its far end", true, LONG - 1},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.title);
        tracedDestroyed = 0;
        std::vector<Value *> nodes;
        nodes.reserve(LONG);
        for (int32_t i = 0; i < LONG; ++i) nodes.push_back(newTraced());
        hold(nodes[0]);
        for (int32_t i = 0; i + 1 < LONG; ++i) refer(nodes[size_t(i)], "next", nodes[size_t(i + 1)]);
        if (row.ring)
            refer(nodes[LONG - 1], "next", nodes[0]);
        else
            refer(nodes[0], "self", nodes[0]);
        if (row.outside >= 0) hold(nodes[size_t(row.outside)]);

        // The host's count on the first value goes back; the collection runs from it.
        auto release = [&] { releaseAndCollect(nodes[0]); };
        onSmallStack(release);
        if (row.outside < 0) {
            EXPECT_EQ(tracedDestroyed, LONG);
            continue;
        }
        EXPECT_EQ(tracedDestroyed, 0);
        for (int32_t i = 0; i < LONG; ++i) {
            ASSERT_EQ(nodes[size_t(i)]->count, i == row.outside ? 2 : 1) << "node " << i;
            ASSERT_EQ(nodes[size_t(i)]->colour, 0) << "node " << i;
        }
        auto releaseOutside = [&] { releaseAndCollect(nodes[size_t(row.outside)]); };
        onSmallStack(releaseOutside);
        EXPECT_EQ(tracedDestroyed, LONG);
    }
}

// Host objects hold collections (and a MIME type its plug-in) in counted fields: a
// cycle through a field is found, so deleting the object frees it.
TEST_F(Cycles, CyclesThroughHostFieldsAreFreed) {
    struct FieldRow {
        int32_t type;
        int32_t argument;  // the handle; a MIME type's carries its plug-in's too
        int32_t nameIndex;
        const char *name;
    };
    const FieldRow rows[] = {
        {1, 2, 138, "document.anchors"},       {1, 2, 128, "document.applets"},
        {1, 2, 87, "document.embeds"},         {1, 2, 63, "document.forms"},
        {1, 2, 89, "document.images"},         {1, 2, 57, "document.links"},
        {10, 3, 163, "form.elements"},         {18, 4, 140, "select.options"},
        {30, (6 << 16) | 5, 201, "mimeType.enabledPlugin"},
        {31, 7, 172, "navigator.mimeTypes"},   {31, 7, 125, "navigator.plugins"},
        {32, 8, 172, "plugin.mimeTypes"},      {33, 9, 163, "group.elements"},
    };
    for (const FieldRow &row : rows) {
        SCOPED_TRACE(row.name);
        tracedDestroyed = 0;
        Value *object = JS_CreateObject(row.type, row.argument, nullptr);
        ASSERT_NE(object, nullptr);
        Value *field = object->getPredefined(row.nameIndex);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isObject());
        refer(field, "owner", object);
        refer(object, "marker", newTraced());
        JS_DeleteObject(object);
        EXPECT_EQ(tracedDestroyed, 1);
    }
}

// A page: a window and its document, a Script run on the window with top-level
// functions, an object that holds itself, and a traced marker in the middle of it.
const char pageSource[] =
    "function f(x) { return g(x) + 1; }\n"
    "function g(x) { return x; }\n"
    "o = new Object();\n"
    "o.self = o;\n"
    "o.f = f;\n"
    "o.w = window;\n"
    "o.d = document;\n"
    "o.marker = marker;\n"
    "marker.back = o;\n"
    "f.data = o;\n"
    "made = new f(2);\n"
    "list = new Array(3);\n"
    "list[0] = o;\n"
    "o.list = list;\n"
    "document.note = o;\n"
    "p = parseInt;\n"
    "M = Math;\n"
    "O = Object;\n"
    "n = null;\n"
    "e = '';\n"
    "t = true;\n"
    "total = f(1) + p('4');\n";

enum Step { DELETE_CONTEXT, DELETE_SCRIPT, DELETE_HANDLER, DELETE_DOCUMENT, DELETE_WINDOW, DELETE_HELD_OBJECT };

const char *stepName(Step step) {
    const char *const names[] = {"context", "Script", "handler", "document", "window", "held object"};
    return names[step];
}

struct Page {
    Value *window = nullptr;    // the host's counts, until the steps give them back
    Value *document = nullptr;
    Value *handler = nullptr;
    Script *script = nullptr;
    EvalContext *context = nullptr;
    Value *heldObject = nullptr;  // "o", when the host takes a count on it
};

// Makes the page and runs its Script to the end.
void openPage(Page &page, bool holdObject) {
    page.window = JS_CreateObject(JS_TYPE_WINDOW, WINDOW_HANDLE, nullptr);
    ASSERT_NE(page.window, nullptr);
    page.document = JS_CreateObject(JS_TYPE_DOCUMENT, DOCUMENT_HANDLE, page.window);
    ASSERT_NE(page.document, nullptr);
    pageDocument = page.document;
    refer(page.window, "marker", newTraced());

    page.script = JS_CreateScript(0);
    const char *cursor = pageSource;
    ASSERT_EQ(JS_LoadScript(page.script, &cursor, pageSource + strlen(pageSource), 0), STATUS_COMPLETE);
    page.context = JS_CreateEvalContext(page.window, page.script, nullptr, nullptr);
    ASSERT_NE(page.context, nullptr);
    int32_t status = STATUS_PAUSED;
    for (int32_t call = 0; call < 100 && status == STATUS_PAUSED; ++call) {
        Value *result = nullptr;
        status = JS_Evaluate(page.context, &result);
        JS_DeleteObject(result);
    }
    ASSERT_EQ(status, STATUS_FINISHED);
    ASSERT_EQ(errorReports, std::vector<std::string>{});
    Value *total = JS_GetObjectByName(page.window, "total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->toNumber(), 6.0);

    const char handlerText[] = "o.clicked = f";
    page.handler = JS_LoadEventHandler(7, handlerText, int32_t(strlen(handlerText)), page.window);
    ASSERT_NE(page.handler, nullptr);
    if (holdObject) page.heldObject = JS_NewInstance(JS_GetObjectByName(page.window, "o"));
}

void takeStep(Page &page, Step step) {
    switch (step) {
    case DELETE_CONTEXT: JS_DeleteEvalContext(page.context); page.context = nullptr; break;
    case DELETE_SCRIPT: JS_DeleteScript(page.script); page.script = nullptr; break;
    case DELETE_HANDLER: JS_DeleteObject(page.handler); page.handler = nullptr; break;
    case DELETE_DOCUMENT: JS_DeleteObject(page.document); page.document = nullptr; break;
    case DELETE_WINDOW: JS_DeleteObject(page.window); page.window = nullptr; break;
    case DELETE_HELD_OBJECT: JS_DeleteObject(page.heldObject); page.heldObject = nullptr; break;
    }
}

TEST_F(Cycles, APageIsFreedWhicheverOrderTheHostTearsItDown) {
    const std::vector<Step> orders[] = {
        {DELETE_CONTEXT, DELETE_SCRIPT, DELETE_HANDLER, DELETE_DOCUMENT, DELETE_WINDOW},
        {DELETE_CONTEXT, DELETE_SCRIPT, DELETE_WINDOW, DELETE_DOCUMENT, DELETE_HANDLER},
        {DELETE_WINDOW, DELETE_HANDLER, DELETE_DOCUMENT, DELETE_SCRIPT, DELETE_CONTEXT},
        {DELETE_SCRIPT, DELETE_DOCUMENT, DELETE_WINDOW, DELETE_HANDLER, DELETE_CONTEXT},
    };
    const std::vector<int32_t> engineBefore = engineCounts();
    for (const std::vector<Step> &order : orders) {
        std::string title;
        for (Step step : order) title += std::string(stepName(step)) + " ";
        SCOPED_TRACE(title);
        tracedDestroyed = 0;
        Page page;
        openPage(page, false);
        if (HasFatalFailure()) return;
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(tracedDestroyed, 0) << "the page went before " << stepName(order[i]);
            takeStep(page, order[i]);
        }
        EXPECT_EQ(tracedDestroyed, 1);
        EXPECT_EQ(engineCounts(), engineBefore);
    }
}

TEST_F(Cycles, APageHeldThroughOneOfItsObjectsSurvivesUnchanged) {
    Page page;
    openPage(page, true);
    if (HasFatalFailure()) return;
    const char *const names[] = {"o", "f", "g", "made", "list", "marker"};
    std::vector<Value *> values{page.window};
    for (const char *name : names) values.push_back(JS_GetObjectByName(page.window, name));
    const Step steps[] = {DELETE_CONTEXT, DELETE_SCRIPT, DELETE_HANDLER, DELETE_DOCUMENT};
    for (Step step : steps) takeStep(page, step);

    std::vector<int32_t> counts;
    for (Value *value : values) counts.push_back(value->count);
    counts[0] -= 1;  // the host's count on the window is the one given back
    const std::vector<int32_t> engineBefore = engineCounts();
    takeStep(page, DELETE_WINDOW);
    EXPECT_EQ(tracedDestroyed, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "window" : names[i - 1]);
        EXPECT_EQ(values[i]->count, counts[i]);
        EXPECT_EQ(values[i]->colour, 0);
    }
    EXPECT_EQ(engineCounts(), engineBefore);
    // Still whole: the held object reaches the rest of the page.
    Value *o = values[1];
    EXPECT_EQ(o->getProperty("self"), o);
    EXPECT_EQ(o->getProperty("w"), values[0]);

    takeStep(page, DELETE_HELD_OBJECT);
    EXPECT_EQ(tracedDestroyed, 1);
}

TEST_F(Cycles, ACollectionOfEverythingFreesWhatNoCandidateReaches) {
    // Two dropped rings, one ring held from outside, and one held only by a value
    // without counts: one an operation has made and not stored yet.
    auto ring = [](int32_t size) {
        std::vector<Value *> nodes;
        for (int32_t i = 0; i < size; ++i) nodes.push_back(newTraced());
        for (int32_t i = 0; i < size; ++i) refer(nodes[size_t(i)], "next", nodes[size_t((i + 1) % size)]);
        return nodes;
    };
    ring(1);
    ring(3);
    std::vector<Value *> held = ring(2);
    hold(held[0]);
    Value *unstored = newTraced();
    std::vector<Value *> ofUnstored = ring(2);
    refer(unstored, "ring", ofUnstored[0]);
    const std::vector<int32_t> engineBefore = engineCounts();

    EXPECT_EQ(collectAllCycles(), 4);
    EXPECT_EQ(tracedDestroyed, 4);
    EXPECT_EQ(held[0]->count, 2);
    EXPECT_EQ(held[1]->count, 1);
    EXPECT_EQ(unstored->count, 0);
    EXPECT_EQ(ofUnstored[0]->count, 2);
    EXPECT_EQ(ofUnstored[1]->count, 1);
    for (Value *value : {held[0], held[1], unstored, ofUnstored[0], ofUnstored[1]}) EXPECT_EQ(value->colour, 0);
    EXPECT_EQ(engineCounts(), engineBefore);

    // Once stored and let go, the unstored value goes by counting; its ring is dropped.
    hold(unstored);
    letGo(unstored);
    letGo(held[0]);
    EXPECT_EQ(tracedDestroyed, 5);
    EXPECT_EQ(collectAllCycles(), 4);
    EXPECT_EQ(tracedDestroyed, 9);

    // Refused memory changes nothing.
    ring(2);
    limitCollectorAllocations(0);
    EXPECT_EQ(collectAllCycles(), 0);
    limitCollectorAllocations(-1);
    EXPECT_EQ(collectAllCycles(), 2);
}

// Runs a script on a fresh window to its end and gives everything back.
void runOnWindow(const char *source) {
    Value *window = JS_CreateObject(JS_TYPE_WINDOW, WINDOW_HANDLE, nullptr);
    ASSERT_NE(window, nullptr);
    int32_t status = testhost::runScript(source, window).status;
    EXPECT_TRUE(status == STATUS_FINISHED || status == STATUS_FINISHED_TRUE || status == STATUS_FINISHED_FALSE)
        << status;
    EXPECT_EQ(errorReports, std::vector<std::string>{});
    JS_DeleteObject(window);
}

TEST_F(Cycles, CyclesAScriptDropsAreFreedAsTheyPileUp) {
    const int32_t builtins = collectableValueCount();
    // Each turn makes an object holding itself and an array holding itself.
    runOnWindow("for (i = 0; i < 50000; i++) { o = new Object(); o.self = o; a = new Array(1); a[0] = a; }");
    if (HasFatalFailure()) return;
    EXPECT_LT(collectableValueCount(), builtins + 2 * GROWTH_BEFORE_COLLECTION);
    // Too few to be collected on the way: they wait for a collection of everything.
    runOnWindow("for (i = 0; i < 10; i++) { o = new Object(); o.self = o; }");
    if (HasFatalFailure()) return;
    EXPECT_GE(collectableValueCount(), builtins + 10);
    collectAllCycles();
    EXPECT_EQ(collectableValueCount(), builtins);
}

TEST_F(Cycles, WhatScriptsStoreOnBuiltinObjectsGoesWithTheEngine) {
    // Objects made by built-in constructors hold those constructors, which the engine's
    // tables hold too: JS_Destroy frees them all in any order they reach each other.
    // The test's end checks that nothing outlived JS_Destroy.
    runOnWindow("String.prototype.kept = new Array(2); String.prototype.kept[0] = String;"
                " Object.prototype.back = Object; Date.prototype.d = new Date(0);");
}

TEST_F(Cycles, WhatTheHostStillHoldsIsFreedByJSDestroyAllTheSame) {
    // A page whose window, final value and a method object the host never gives back.
    Value *window = JS_CreateObject(JS_TYPE_WINDOW, WINDOW_HANDLE, nullptr);
    ASSERT_NE(window, nullptr);
    refer(window, "marker", newTraced());
    const char source[] = "function f() { return o } o = new Object(); o.self = o; o.f = f; o.p = parseInt; f()";
    int32_t status = 0;
    Script *script = testhost::loadScript(source, status);
    ASSERT_NE(script, nullptr) << status;
    EvalContext *context = JS_CreateEvalContext(window, script, nullptr, nullptr);
    Value *result = nullptr;
    ASSERT_EQ(JS_Evaluate(context, &result), STATUS_FINISHED);
    ASSERT_NE(result, nullptr);
    JS_DeleteEvalContext(context);
    JS_DeleteScript(script);
    JS_NewInstance(methodObject(1015));

    JS_Destroy();
    EXPECT_EQ(tracedDestroyed, 1);
    EXPECT_EQ(collectableValueCount(), 0);
    // The window, its marker, o, f with its prototype and own-properties objects, and
    // the Object constructor (o's) and parseInt, held on top of the tables' counts.
    EXPECT_EQ(takeValuesLeftAtDestroy(), 8);
    // The engine starts again from nothing.
    JS_Init(getValue, getObject, nullptr, nullptr, nullptr, reportError);
    EXPECT_EQ(methodObject(1015)->count, 1);
}

}  // namespace
