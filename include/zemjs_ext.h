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

#ifdef __cplusplus
}
#endif

#endif
