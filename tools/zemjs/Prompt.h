// tools/zemjs/Prompt.h: the interactive prompt. Each line is loaded and run as a script
// of its own in the same window, so what one line defines the next one sees; its final
// value is printed (nothing for null or undefined), and timers it set run after it.
#pragma once

#include "Runner.h"

namespace zemjs_cli {

// Reads lines until the end of input; false when any line reported an error.
bool runPrompt(Runner &runner, bool terminal);

}  // namespace zemjs_cli
