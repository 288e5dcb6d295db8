/* zemjs.h: the script engine's interface for its host browser.
 * Plain C. The host registers six callbacks with JS_Init, feeds script text to
 * Scripts, evaluates them in contexts against a global object it made, and mirrors
 * its document model as host objects. Every call comes from the host's thread. */
#ifndef ZEMJS_H
#define ZEMJS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZEMJS_BUILDING)
#define ZEMJS_EXPORT __attribute__((visibility("default")))
#else
#define ZEMJS_EXPORT
#endif

typedef struct Value Value;
typedef struct Script Script;
typedef struct EvalContext EvalContext;

/* The six host callbacks, in the order JS_Init takes them. A hostHandle is the host's
 * own value for one of its objects, as given to JS_CreateObject. */
typedef int32_t (*HostGetValueFn)(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char **outText, int32_t *outNumber);
typedef Value *(*HostGetObjectFn)(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber);
typedef const char *(*HostSetValueFn)(int32_t hostHandle, int32_t propertyCode, int32_t typeNumber, const char *text, Value *object, int32_t assignOperator);
typedef Value *(*HostCallMethodFn)(int32_t receiverHandle, int32_t secondHandle, int32_t methodCode, Value *arguments, intptr_t *inOutWord, int32_t *outWord);
typedef void *(*HostAllocateFn)(uint32_t allocatorHandle, size_t size);
typedef void (*HostReportErrorFn)(int32_t hostHandle, int32_t code, const char *text);

/* Result codes of JS_LoadScript and JS_Evaluate, and the codes of error reports. */
enum {
    STATUS_NEED_MORE      = 700,  /* text used up, more was announced: call again with more */
    STATUS_SYNTAX_ERROR   = 1000, /* reported through hostReportError with this code */
    REPORT_RUNTIME_ERROR  = 1001, /* reported through hostReportError with this code */
    STATUS_COMPLETE       = 1111, /* all text parsed, none more expected */
    STATUS_PAUSED         = 1234, /* the step budget ran out, or the call was refused: call again */
    STATUS_FINISHED       = 1789, /* finished; the final value is in the result cell unless null */
    STATUS_NULL_ARGUMENT  = 5555, /* the Script or context argument was null */
    STATUS_FINISHED_TRUE  = 7777, /* finished with the final value true */
    STATUS_FINISHED_FALSE = 9000  /* finished with the final value false */
};

/* Codes that reach hostCallMethod and hostGetValue. */
enum {
    METHOD_CODE_BASE      = 1000,  /* built-in and host methods carry 1000 to 1116 */
    CONSTRUCTOR_CODE_BASE = 2000,  /* the constructor of type number t carries 2000 + t */
    WINDOW_CLOSED_QUERY   = 500,   /* hostCallMethod code asking whether a window is closed */
    NAME_PROPERTY_CODE    = 65535  /* hostGetValue property code asking for an object's own name */
};

ZEMJS_EXPORT void JS_Init(HostGetValueFn, HostGetObjectFn, HostSetValueFn, HostCallMethodFn, HostAllocateFn, HostReportErrorFn);
ZEMJS_EXPORT void JS_Destroy(void);
ZEMJS_EXPORT Value *JS_NewInstance(Value *value);
ZEMJS_EXPORT Script *JS_CreateScript(uint32_t allocatorHandle);
ZEMJS_EXPORT int32_t JS_LoadScript(Script *script, const char **cursor, const char *end, int32_t moreFollows);
ZEMJS_EXPORT void JS_DeleteScript(Script *script);
ZEMJS_EXPORT Value *JS_LoadEventHandler(int32_t methodCode, const char *text, int32_t length, Value *globalObject);
ZEMJS_EXPORT EvalContext *JS_CreateEvalContext(Value *globalObject, Script *script, Value *handlerFunction, Value *thisObject);
ZEMJS_EXPORT void JS_DeleteEvalContext(EvalContext *context);
ZEMJS_EXPORT int32_t JS_Evaluate(EvalContext *context, Value **result);
ZEMJS_EXPORT Value *JS_CreateObject(int32_t typeNumber, int32_t hostHandle, Value *link);
ZEMJS_EXPORT void JS_DeleteObject(Value *object);
ZEMJS_EXPORT Value *JS_AddObjectIdx(Value *owner, int32_t collectionNameIndex, int32_t typeNumber, int32_t unused, int32_t hostHandle, Value *existing);
ZEMJS_EXPORT const char *JS_GetObjectStringValue(Value *object, int32_t index, int32_t byPosition);
ZEMJS_EXPORT Value *JS_GetObjectHandleValue(Value *object, int32_t index, int32_t byPosition);
ZEMJS_EXPORT const char *JS_GetStringValue(Value *value);
ZEMJS_EXPORT Value *JS_GetObjectByName(Value *object, const char *name);

#ifdef __cplusplus
}
#endif

#endif
