// tools/zemjs/Console.h: the two streams and the terminal. The page's output
// (document.write) goes to standard output; everything the host says about the page
// (alerts, dialogs, navigation, status, errors, statistics) goes to standard error as
// whole lines, after the page's output so far has been flushed, so that both streams
// sent to one place keep their order. Dialog answers come from the terminal when
// standard input is one.
#pragma once
#include <string>

namespace zemjs_cli {

void writePage(const std::string &text);
// Ends the page's last line when it was left open, so that what follows starts a line.
void endPageLine();

// One line on standard error; the line end is added.
void notice(const std::string &line);

// Standard input is a terminal someone can answer at.
bool hasTerminal();

// Shows the question on standard error and reads one line from the terminal, without
// its line end. False at the end of input.
bool askTerminal(const std::string &question, std::string &answer);

}  // namespace zemjs_cli
