/* A host of a few lines, built against the installed engine only: it runs "6 * 7". */
#include <stdio.h>
#include <zemjs.h>
#include <zemjs_codes.h>
int main(void) {
    JS_Init(0, 0, 0, 0, 0, 0);
    Value *window = JS_CreateObject(JS_TYPE_WINDOW, 1, 0), *result = 0;
    Script *script = JS_CreateScript(0);
    const char *text = "6 * 7", *cursor = text;
    int loaded = JS_LoadScript(script, &cursor, text + 5, 0);
    EvalContext *context = JS_CreateEvalContext(window, script, 0, 0);
    int status = JS_Evaluate(context, &result);
    printf("%d %d %s\n", loaded, status, result ? JS_GetStringValue(result) : "(none)");
    JS_DeleteObject(result), JS_DeleteEvalContext(context), JS_DeleteScript(script), JS_DeleteObject(window);
    JS_Destroy();
    return 0;
}
