/*
 * Turns a user's action, given as a verb and argument or as a line of text, into an Action, and
 * encodes form fields for sending. A line is trimmed and split into verb and argument, then goes
 * through the same table lookup as a ready-split pair. Separate helpers break a target name into
 * parts and take off a trailing index.
 */
#include "Actions.h"

#include <cctype>
#include <cstdio>

namespace zemjs_cli {

namespace {

std::string encodedPart(const std::string &text) {
    std::string encoded;
    for (unsigned char letter : text) {
        if (std::isalnum(letter) || letter == '*' || letter == '-' || letter == '.' || letter == '_') {
            encoded += char(letter);
        } else if (letter == ' ') {
            encoded += '+';
        } else {
            // Room for '%', two hex digits and the terminating null; the unsigned letter keeps
            // bytes above 127 to two digits.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", letter);
            encoded += escape;
        }
    }
    return encoded;
}

std::string trimmed(const std::string &text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

bool parseAction(const std::string &verb, const std::string &argument, Action &action, std::string &problem) {
    for (const ActionRow &row : actionRows) {
        if (verb != row.verb) continue;
        action.kind = row.kind;
        action.given = verb + " " + argument;
        // Only the first '=' splits, so "order.note=a=b" gives the value "a=b"; an empty value is
        // accepted, an empty target is not.
        size_t equals = argument.find('=');
        if (row.takesValue && equals == std::string::npos) {
            problem = "--" + verb + " expects NAME=VALUE, not '" + argument + "'";
            return false;
        }
        action.target = row.takesValue ? argument.substr(0, equals) : argument;
        action.value = row.takesValue ? argument.substr(equals + 1) : std::string();
        if (action.target.empty()) {
            problem = "--" + verb + " needs the name of what it acts on";
            return false;
        }
        return true;
    }
    problem = "unknown action '" + verb + "'";
    return false;
}

bool parseActionLine(const std::string &line, Action &action, std::string &problem) {
    // An empty problem with a false result tells the caller the line was skipped, not wrong.
    problem.clear();
    std::string text = trimmed(line);
    if (text.empty() || text[0] == '#') return false;
    if (text.rfind("--", 0) == 0) text = text.substr(2);
    size_t split = text.find_first_of(" \t=");
    // "--type=order.qty=3" as on the command line, or "type order.qty=3"
    std::string verb = text.substr(0, split);
    std::string argument = split == std::string::npos ? std::string() : trimmed(text.substr(split + 1));
    return parseAction(verb, argument, action, problem);
}

// Empty parts are kept: "a..b" gives three parts, and an empty name gives one empty part.
std::vector<std::string> dottedParts(const std::string &name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = name.find('.', start);
        parts.push_back(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

std::string withoutIndex(const std::string &part, int32_t &index) {
    index = -1;
    size_t open = part.rfind('[');
    // At least one character must stand between the brackets: "qty[]" comes back whole with index
    // -1, while "qty[2]" gives "qty" and 2.
    if (open == std::string::npos || part.empty() || part.back() != ']' || open + 2 > part.size() - 1) return part;
    std::string digits = part.substr(open + 1, part.size() - open - 2);
    for (char digit : digits)
        if (!std::isdigit(static_cast<unsigned char>(digit))) return part;
    // Six digits at most keep the number within int32_t and stol from throwing.
    if (digits.size() > 6) return part;
    index = int32_t(std::stol(digits));
    return part.substr(0, open);
}

std::string urlEncoded(const std::vector<std::pair<std::string, std::string>> &fields) {
    std::string encoded;
    for (const auto &field : fields) {
        // Every pair adds at least its '=', so only the first finds the text empty.
        if (!encoded.empty()) encoded += '&';
        encoded += encodedPart(field.first) + "=" + encodedPart(field.second);
    }
    return encoded;
}

}  // namespace zemjs_cli
