#include "LineEditor.h"

#include <cstdio>
#include <cstdlib>

// The build defines one of these after looking for the libraries.
#if defined(ZEMJS_WITH_LIBEDIT)
#include <editline/readline.h>
#elif defined(ZEMJS_WITH_READLINE)
#include <readline/history.h>
#include <readline/readline.h>
#endif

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

}  // namespace

bool LineEditor::readLine(const char *prompt, std::string &line) {
    std::fflush(stdout);
    if (!terminal) return readPlainLine(nullptr, line);
#if defined(ZEMJS_WITH_LIBEDIT) || defined(ZEMJS_WITH_READLINE)
    char *read = readline(prompt);
    if (read == nullptr) return false;
    line = read;
    std::free(read);
    return true;
#else
    return readPlainLine(prompt, line);
#endif
}

void LineEditor::remember(const std::string &line) {
#if defined(ZEMJS_WITH_LIBEDIT) || defined(ZEMJS_WITH_READLINE)
    if (terminal) add_history(line.c_str());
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
