// The exports of include/zemjs_ext.h.
#include "platform/Runtime.h"
#include "zemjs_ext.h"

void JS_SetClock(int32_t hostSet, int32_t seconds) { setHostClock(hostSet != 0, seconds); }
