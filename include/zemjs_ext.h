/* zemjs_ext.h: extensions of the engine's interface, beyond the exports of zemjs.h.
 * Plain C, like zemjs.h, and as binding for the host: each export here is kept once
 * it is published. A host that uses none of them needs only zemjs.h. */
#ifndef ZEMJS_EXT_H
#define ZEMJS_EXT_H

#include "zemjs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The clock the engine reads for the current time (new Date(), Date's defaults, the
 * seeding of Math.random). With hostSet nonzero the engine's clock stands at seconds
 * (since 1970, UTC) until the next call, so that a host running a page on a clock of
 * its own, such as a virtual one for timers, shows that time to the page; with
 * hostSet 0 it follows the real clock again (seconds is then ignored). The real
 * clock is the start; JS_Init and JS_Destroy leave the choice as it is. */
ZEMJS_EXPORT void JS_SetClock(int32_t hostSet, int32_t seconds);

/* The code of the report a run ends with when it reaches one of the limits below, or
 * when memory is refused anywhere in the engine (JS_Evaluate then answers it too).
 * Its text names the limit, then the failing expression as a run-time error has it:
 * "too much recursion in: f()", "out of memory in: s += s", "string too long in:
 * s += s". The run's frames and what they held are freed; what the script stored on
 * the page stays, and the next script, handler or timer runs normally. A load that
 * memory is refused to reports it with this code ("out of memory while loading") and
 * JS_LoadScript answers it, never STATUS_SYNTAX_ERROR. */
enum {
    REPORT_LIMIT_REACHED = 1002
};

/* Limits a host sets to keep a hostile page from taking it down. JS_Init puts back
 * the defaults, so they are set after it; 0 (or a negative depth) sets the default.
 * Each takes effect at once, for runs already paused too. */

/* Calls nested inside one run (script functions, built-in methods, constructors,
 * eval and toString alike); default 100000. */
ZEMJS_EXPORT void JS_SetCallDepthLimit(int32_t calls);

/* Bytes the engine may hold at once, for everything it allocates (values, frames,
 * texts, syntax trees not in host memory); default 512 MB. */
ZEMJS_EXPORT void JS_SetMemoryLimit(size_t bytes);

/* Characters of the longest string a script may make; default 2^28. At most
 * 4294967294. */
ZEMJS_EXPORT void JS_SetStringLengthLimit(uint32_t characters);

#ifdef __cplusplus
}
#endif

#endif
