// tools/zemjs/LineEditor.h: reads the prompt's lines. On a terminal, line editing and
// history come from the line-editing library found at build time (libedit, else
// readline), loaded at the first line read from a terminal so that no other run maps
// it; without one, or when standard input is not a terminal, lines are read plainly
// (with the prompt shown on a terminal only).
#pragma once
#include <string>

namespace zemjs_cli {

class LineEditor {
public:
    explicit LineEditor(bool terminal) : terminal(terminal) {}
    // The next line without its line end; false at the end of input.
    bool readLine(const char *prompt, std::string &line);
    // Adds a line to the history that the arrow keys go through.
    void remember(const std::string &line);
    // The library this build edits lines with, for --help's sake: "libedit", "readline" or "none".
    static const char *libraryName();

private:
    bool terminal;
};

}  // namespace zemjs_cli
