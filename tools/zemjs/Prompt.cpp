#include "Prompt.h"

#include "Console.h"
#include "LineEditor.h"

namespace zemjs_cli {

bool runPrompt(Runner &runner, bool terminal) {
    LineEditor editor(terminal);
    bool clean = true;
    std::string line;
    // Errors name the line by its number in the session.
    for (int32_t number = 1; editor.readLine("zemjs> ", line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        editor.remember(line);
        Source source{"<stdin>", "<stdin>", line, number};
        if (!runner.run(source, true)) clean = false;
        if (!runner.runTimers()) clean = false;
        endPageLine();  // the next prompt starts a line of its own
    }
    if (terminal) writePage("\n");  // the end of input left the cursor after the prompt
    return clean;
}

}  // namespace zemjs_cli
