/* examples/host.c: the smallest whole host, in plain C against the public headers: a page
 * of one window and its document, whose scripts arrive in pieces and run in slices.
 * Start a browser's binding from this file; tools/zemjs is the full one. */
#include <stdio.h>
#include <string.h>

#include <zemjs.h>
/* The numbers of the callbacks by name: type numbers, property codes (the index of
 * the predefined name), method codes and the operators of a write. */
#include <zemjs_codes.h>

/* The handles are ours; the engine only hands them back. 0 stays free because error
 * reports without an object (syntax errors) carry it. */
enum { HANDLE_WINDOW = 1, HANDLE_DOCUMENT = 2 };

static Value *document;      /* the host's count, from JS_CreateObject */
static char title[256] = "Example";

static int32_t getValue(int32_t handle, int32_t code, int32_t type, const char **outText, int32_t *outNumber) {
    (void)outNumber;
    /* The engine copies the text at once, so a buffer of ours may answer it. Zero
     * means "no value": the script reads null. */
    if (handle == HANDLE_DOCUMENT && type == JS_TYPE_DOCUMENT && code == JS_NAME_TITLE) {
        *outText = title;
        return 1;
    }
    return 0;
}

static Value *getObject(int32_t handle, int32_t code, int32_t type) {
    /* Answered as it is, without a count: the page keeps the document until it goes. */
    if (handle == HANDLE_WINDOW && type == JS_TYPE_WINDOW && code == JS_NAME_DOCUMENT) return document;
    return NULL;
}

static const char *setValue(int32_t handle, int32_t code, int32_t type, const char *text, Value *object,
                            int32_t assignOperator) {
    (void)object;  /* set only for properties that hold objects, such as event handlers */
    if (handle != HANDLE_DOCUMENT || type != JS_TYPE_DOCUMENT || code != JS_NAME_TITLE || text == NULL) return text;
    /* "+=" arrives as an operator with the right-hand text, not as the sum. */
    if (assignOperator == JS_OP_ASSIGN) title[0] = '\0';
    if (assignOperator == JS_OP_ASSIGN || assignOperator == JS_OP_ADD_ASSIGN)
        strncat(title, text, sizeof title - strlen(title) - 1);
    return title;  /* what the assignment answers to the script */
}

/* Arguments are counted from 1. A number's text lasts only until the next number is
 * converted, so each one is used before the next is asked for. */
static void printArguments(Value *arguments) {
    const char *text;
    for (int32_t position = 1; (text = JS_GetObjectStringValue(arguments, position, 1)) != NULL; ++position)
        fputs(text, stdout);
}

static Value *callMethod(int32_t receiver, int32_t second, int32_t methodCode, Value *arguments, intptr_t *inOutWord,
                         int32_t *outWord) {
    (void)receiver, (void)second, (void)inOutWord, (void)outWord;  /* prompt and setTimeout answer through the words */
    /* A browser shows alert as a modal dialog; until it returns, every JS_Evaluate
     * answers STATUS_PAUSED at once, so timers and events that fire meanwhile wait. */
    if (methodCode == JS_METHOD_ALERT) fputs("alert: ", stdout);
    if (methodCode == JS_METHOD_ALERT || methodCode == JS_METHOD_WRITE || methodCode == JS_METHOD_WRITELN) printArguments(arguments);
    if (methodCode == JS_METHOD_ALERT || methodCode == JS_METHOD_WRITELN) fputc('\n', stdout);
    return NULL;  /* the call's value; null reads as null */
}

/* Only Scripts made with a nonzero allocator handle take their nodes from the host, which
 * must then always answer memory and free it itself once those Scripts are deleted. This
 * page makes its Scripts with 0, so their trees live and die with them and the engine
 * never calls this. */
static void *allocate(uint32_t allocatorHandle, size_t size) {
    (void)allocatorHandle, (void)size;
    return NULL;
}

static void reportError(int32_t handle, int32_t code, const char *text) {
    (void)handle;  /* the global object of the failed run; 0 for a syntax error */
    printf("error %d: %s\n", (int)code, text);
}

/* One script of the page: loaded as its text arrives, a line at a time, then run until
 * it is done. */
static void runScript(Value *window, const char *text) {
    Script *script = JS_CreateScript(0);
    const char *cursor = text, *end = text, *last = text + strlen(text);
    int32_t loaded, pieces = 0;
    /* The engine leaves the cursor before what it has not consumed, and that text is
     * presented again with the next piece: one growing buffer does it (keep the offset
     * if the buffer may move). A piece may end anywhere except where the parser expects
     * a name: after var, function, new, a comma, or a function's name and a blank.
     * Line ends are safe in these scripts; tools/zemjs/PieceCuts.cpp finds safe cuts in
     * any text. */
    do {
        const char *lineEnd = strchr(end, '\n');
        end = lineEnd != NULL ? lineEnd + 1 : last;
        loaded = JS_LoadScript(script, &cursor, end, end < last);
        ++pieces;
    } while (loaded == STATUS_NEED_MORE && end < last);
    printf("loaded: %d in %d pieces\n", (int)loaded, (int)pieces);
    if (loaded == STATUS_COMPLETE) {
        EvalContext *context = JS_CreateEvalContext(window, script, NULL, NULL);
        Value *result = NULL;
        int32_t status, slices = 0;
        /* A paused run goes on where it stopped; a browser paints and handles input
         * between two slices instead of freezing on a long script. */
        do {
            status = JS_Evaluate(context, &result);
            ++slices;
        } while (status == STATUS_PAUSED);
        printf("finished: %d in %d slices, final value %s\n", (int)status, (int)slices,
               result != NULL ? JS_GetStringValue(result) : "(none)");
        JS_DeleteObject(result);  /* the final value carries a count for us */
        JS_DeleteEvalContext(context);
    }
    /* The functions the script defined stay on the window and keep what they need of
     * its tree: the second script still calls triangle. */
    JS_DeleteScript(script);
}

static const char pageScript[] =
    "document.title += ' - loading';\n"
    "document.writeln('<h1>', document.title, '</h1>');\n"
    "function triangle(n) { var sum = 0; for (var i = 1; i <= n; i++) sum += i; return sum }\n"
    "alert('triangle(3000) is ' + triangle(3000));\n"
    "document.title = 'Example';\n"
    "triangle(10)\n";
static const char failingScript[] = "document.writeln(triangle(4));\nmissing(1)\n";

int main(void) {
    JS_Init(getValue, getObject, setValue, callMethod, allocate, reportError);
    Value *window = JS_CreateObject(JS_TYPE_WINDOW, HANDLE_WINDOW, NULL);
    document = JS_CreateObject(JS_TYPE_DOCUMENT, HANDLE_DOCUMENT, window);  /* a document knows its window */
    if (window == NULL || document == NULL) return 1;
    runScript(window, pageScript);
    runScript(window, failingScript);
    printf("title: %s\n", title);
    /* The page goes: the document before the window it links to; then the engine. */
    JS_DeleteObject(document);
    JS_DeleteObject(window);
    JS_Destroy();
    return 0;
}
