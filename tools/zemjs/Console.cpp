#include "Console.h"

#include <unistd.h>

#include <cstdio>

namespace zemjs_cli {

namespace {

bool pageLineOpen = false;  // the page's output so far does not end with a line end

}  // namespace

void writePage(const std::string &text) {
    if (text.empty()) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    pageLineOpen = text.back() != '\n';
}

void endPageLine() {
    if (pageLineOpen) writePage("\n");
}

void notice(const std::string &line) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

bool hasTerminal() { return isatty(STDIN_FILENO) != 0; }

bool askTerminal(const std::string &question, std::string &answer) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s", question.c_str());
    std::fflush(stderr);
    answer.clear();
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') answer += char(c);
    if (c == EOF && answer.empty()) {
        std::clearerr(stdin);  // a later question may still be answered
        std::fputc('\n', stderr);
        return false;
    }
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return true;
}

}  // namespace zemjs_cli
