// tools/zemjs/Actions.h: what the user does to a page, as the command line and an
// events file give it ("--type order.qty=3", or "type order.qty=3" on a line of its
// own), and what a form sends when it is submitted. An action names its object with
// a dotted name: FORM.FIELD, FORM.FIELD[I] for the I-th field of that name, FRAME.FORM.FIELD
// inside a frame, or a link or image by itself; a form or field without a name is
// named by its position from 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zemjs_cli {

enum ActionKind : int32_t {
    ACTION_TYPE,    // FIELD=TEXT: the field's value, then its onChange
    ACTION_CLICK,   // a button, checkbox, radio button or link
    ACTION_SELECT,  // SELECT=INDEX: that option selected, then onChange
    ACTION_SUBMIT,  // FORM: onSubmit, then the submission unless it answered false
    ACTION_FOCUS,
    ACTION_BLUR,
    ACTION_OVER,    // onMouseOver of a link
    ACTION_OUT,     // onMouseOut of a link
};

struct Action {
    ActionKind kind;
    std::string target;  // the dotted name
    std::string value;   // after '=' for type and select
    std::string given;   // the action as given, for messages
};

// The verbs, as options ("--click") take them and without the dashes in events files.
struct ActionRow {
    const char *verb;
    ActionKind kind;
    bool takesValue;     // NAME=VALUE
    const char *help;
};
constexpr ActionRow actionRows[] = {
    {"type",   ACTION_TYPE,   true,  "type TEXT into a field (FORM.FIELD=TEXT) and fire its onChange"},
    {"click",  ACTION_CLICK,  false, "click a button, checkbox or radio button (FORM.FIELD, FORM.FIELD[I]) or a link (by name or text)"},
    {"select", ACTION_SELECT, true,  "select the option at INDEX of a selection list (FORM.FIELD=INDEX) and fire its onChange"},
    {"submit", ACTION_SUBMIT, false, "submit FORM: fire its onSubmit, then show what it sends"},
    {"focus",  ACTION_FOCUS,  false, "fire a field's onFocus (FORM.FIELD)"},
    {"blur",   ACTION_BLUR,   false, "fire a field's onBlur (FORM.FIELD)"},
    {"over",   ACTION_OVER,   false, "move the mouse over a link (by name or text): its onMouseOver"},
    {"out",    ACTION_OUT,    false, "move the mouse off a link: its onMouseOut"},
};

constexpr bool actionRowsInOrder() {
    for (size_t i = 0; i < sizeof actionRows / sizeof actionRows[0]; ++i)
        if (actionRows[i].kind != ActionKind(i)) return false;
    return true;
}
static_assert(actionRowsInOrder(), "an action row is missing or out of place");

// The action of a verb (without dashes) and its argument; false with a message when
// the verb is unknown or the argument lacks its '='.
bool parseAction(const std::string &verb, const std::string &argument, Action &action, std::string &problem);
// One line of an events file: "click order.add" or "--click order.add"; blank lines
// and lines starting with '#' give no action (false, with an empty problem).
bool parseActionLine(const std::string &line, Action &action, std::string &problem);

// The parts of a dotted name; a part may end in "[I]", taken off into index (else -1).
std::vector<std::string> dottedParts(const std::string &name);
std::string withoutIndex(const std::string &part, int32_t &index);

// Fields as a form sends them: name=value pairs joined by '&', each side encoded as
// application/x-www-form-urlencoded (a space as '+', other bytes but letters, digits
// and "*-._" as %XX).
std::string urlEncoded(const std::vector<std::pair<std::string, std::string>> &fields);

}  // namespace zemjs_cli
