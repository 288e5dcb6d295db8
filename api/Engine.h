// api/Engine.h: start-up and tear-down as the exports see them. The engine state
// itself is core's (core/Engine.h); JS_Init fills it and hands the lower layers what
// they need from the layers above.
// JS_Init is all or nothing: when any allocation is refused, what was made is freed
// and the engine stays stopped. Until it has started, and from JS_Destroy on, every
// export refuses: the answer it gives for a null argument, or nothing. A second JS_Init
// while started is refused too: it would free objects the host still holds, and keeps
// the callbacks and everything made. JS_Destroy frees everything, the contexts,
// Scripts and values the host still holds included.
// A host callback runs inside an export. JS_Destroy from inside one is postponed, not
// refused, because the host goes on as if the engine were gone: from then on every
// export refuses, each running context stops at its next push, and the engine is torn
// down when the outermost export returns; that export answers null (no final value
// from JS_Evaluate). A running context deleted from inside a callback likewise stops
// at its next push and goes when its JS_Evaluate returns.
#pragma once
#include "core/Engine.h"

struct EvalContext;
struct Script;

// One lives in every export from its first line. refused(): the engine is not
// started or is being torn down; the export answers as for a null argument.
class ExportCall {
public:
    ExportCall();
    ~ExportCall();
    ExportCall(const ExportCall &) = delete;
    ExportCall &operator=(const ExportCall &) = delete;

    bool refused() const { return !admitted; }
    // What the export hands out, unless a JS_Destroy came meanwhile and will free it.
    template <class T>
    T *answer(T *value) const { return destroyWaits() ? nullptr : value; }
    static bool destroyWaits();

private:
    bool admitted;
};

// api/Objects.cpp: gives back the answers the value-reading exports keep until their
// next call, so that JS_Destroy frees them with everything else.
void releaseKeptAnswers();

// api/Contexts.cpp: frees a context the host deleted, which is not running.
void deleteContext(EvalContext *context);
// api/Script.cpp: gives back the host's count on a Script it deleted (cutting a
// host-memory Script off its tree first).
void deleteHostScript(Script *script);
