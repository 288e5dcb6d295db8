// tools/zemjs/PageText.h: a page as plain text, as a text browser shows it: headings
// and paragraphs apart (a first-level heading underlined with '=', a second-level one
// with '-'), lists with their marks, tables as aligned columns, form fields as
// [value] (a password as stars), check boxes as [x] or [ ], radio buttons as (x) or
// ( ), buttons as [ label ], a selection list as [the selected option], images as
// [alt text] (or [src] without one), and links as "text <address>". White space runs
// are one space, except inside <pre>. No line is wrapped.
#pragma once
#include <libxml/tree.h>

#include <string>

namespace zemjs_cli {

// The document as text, its links resolved against the address; ends in a line end
// unless it is empty.
std::string pageText(xmlDocPtr document, const std::string &address);

}  // namespace zemjs_cli
