#include "LineEditor.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

// The build defines ZEMJS_LINE_EDITOR_SONAME, and one of these, after looking for the
// libraries; the library itself is loaded only when a prompt on a terminal starts.
#if defined(ZEMJS_WITH_LIBEDIT)
#include <editline/readline.h>
#elif defined(ZEMJS_WITH_READLINE)
#include <readline/history.h>
#include <readline/readline.h>
#endif

#include "LoadedLibrary.h"

namespace zemjs_cli {

namespace {

bool readPlainLine(const char *prompt, std::string &line) {
    if (prompt != nullptr) {
        std::fputs(prompt, stdout);
        std::fflush(stdout);
    }
    line.clear();
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') line += char(c);
    return c != EOF || !line.empty();
}

#if defined(ZEMJS_WITH_LIBEDIT) || defined(ZEMJS_WITH_READLINE)
struct EditingLibrary {
    decltype(&::readline) readline;
    decltype(&::add_history) add_history;
};
EditingLibrary editing;

constexpr SymbolRow editingRows[] = {
    {"readline",    offsetof(EditingLibrary, readline)},
    {"add_history", offsetof(EditingLibrary, add_history)},
};

// Whether lines are edited: the library loads once, at the first prompt; when it is
// missing the prompt says so once and reads lines plainly.
bool editingLoaded() {
    static int loaded = -1;
    if (loaded < 0) {
        std::string why;
        loaded = bindSymbols(ZEMJS_LINE_EDITOR_SONAME, editingRows, editing, why);
        if (!loaded)
            std::fprintf(stderr, "zemjs: lines are read without editing: %s could not be loaded (%s)\n",
                         LineEditor::libraryName(), why.c_str());
    }
    return loaded != 0;
}
#else
bool editingLoaded() { return false; }
#endif

}  // namespace

bool LineEditor::readLine(const char *prompt, std::string &line) {
    std::fflush(stdout);
    if (!terminal) return readPlainLine(nullptr, line);
    if (!editingLoaded()) return readPlainLine(prompt, line);
#if defined(ZEMJS_WITH_LIBEDIT) || defined(ZEMJS_WITH_READLINE)
    char *read = editing.readline(prompt);
    if (read == nullptr) return false;
    line = read;
    std::free(read);
#endif
    return true;
}

void LineEditor::remember(const std::string &line) {
#if defined(ZEMJS_WITH_LIBEDIT) || defined(ZEMJS_WITH_READLINE)
    if (terminal && editingLoaded()) editing.add_history(line.c_str());
#else
    (void)line;
#endif
}

const char *LineEditor::libraryName() {
#if defined(ZEMJS_WITH_LIBEDIT)
    return "libedit";
#elif defined(ZEMJS_WITH_READLINE)
    return "readline";
#else
    return "none";
#endif
}

}  // namespace zemjs_cli
