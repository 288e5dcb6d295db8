/*
 * Parses cookie assignments into a list of records and builds the page's cookie text from that
 * list. A call to set starts from a default path and no expiry, lets the attributes override
 * these, then adds, replaces or erases one record. Reading changes nothing: cookieString filters
 * and sorts pointers to the records, so a cookie whose time has run out stays in the list, unseen,
 * until an assignment with its name and path replaces or erases it. Both pass the page's path
 * through pathOfPage, so the path helpers can count on a leading '/'.
 */
#include "CookieJar.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

#include "Text.h"

namespace zemjs_cli {

namespace {

std::string trimmed(const std::string &text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// An empty text is not a number, so "max-age=" is ignored instead of being read as 0, which would
// delete the cookie.
bool allDigits(const std::string &text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// A page whose address has no path of its own ("about:blank") counts as being at "/".
std::string pathOfPage(const std::string &pagePath) {
    return pagePath.empty() || pagePath[0] != '/' ? std::string("/") : pagePath;
}

// A path covers the page's path when it is a prefix ending at a '/' of the page's path.
bool pathCovers(const std::string &cookiePath, const std::string &pagePath) {
    if (pagePath.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    // "/docs" covers "/docs" and "/docs/a" but not "/docsx". back() needs a path that is not
    // empty, which set ensures: it stores the default path or one that starts with '/'.
    return pagePath.size() == cookiePath.size() || cookiePath.back() == '/' || pagePath[cookiePath.size()] == '/';
}

// The default path: the page's path up to, not including, its last '/', or "/".
std::string defaultPath(const std::string &pagePath) {
    size_t slash = pagePath.rfind('/');
    // "/index.html" gives "/", where the cut below would give an empty path; "/a/b.html" gives
    // "/a".
    if (slash == 0) return "/";
    return pagePath.substr(0, slash);
}

bool isDateDelimiter(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // The ranges leave out ':' (0x3A), so "10:18:14" stays one token, while the '-' in "09-Jun-21"
    // splits it into three.
    return u == 0x09 || (u >= 0x20 && u <= 0x2F) || (u >= 0x3B && u <= 0x40) || (u >= 0x5B && u <= 0x60) ||
           (u >= 0x7B && u <= 0x7E);
}

// "hh:mm:ss", each one or two digits.
bool readClock(const std::string &token, int &hour, int &minute, int &second) {
    int fields[3] = {0, 0, 0};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        size_t start = at;
        while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at]))) ++at;
        if (at == start || at - start > 2) return false;
        fields[i] = std::atoi(token.substr(start, at - start).c_str());
        if (i < 2) {
            if (at >= token.size() || token[at] != ':') return false;
            ++at;
        }
    }
    if (at != token.size()) return false;
    // The results are written only once the whole token fits, so a token that fails leaves the
    // caller's values alone.
    hour = fields[0];
    minute = fields[1];
    second = fields[2];
    return true;
}

constexpr const char *monthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};

// Only the first three letters count, in either case: "June" gives 5. Months run from 0, as tm_mon
// wants them.
int monthOf(const std::string &token) {
    if (token.size() < 3) return -1;
    std::string prefix = lowerCase(token.substr(0, 3));
    for (int month = 0; month < 12; ++month)
        if (prefix == monthNames[month]) return month;
    return -1;
}

}  // namespace

bool parseCookieDate(const std::string &text, int64_t &time) {
    // Each token is tried as the clock, the day, the month and the year in turn, and
    // fills the first of them still missing that it fits.
    bool haveClock = false, haveDay = false, haveMonth = false, haveYear = false;
    int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isDateDelimiter(text[at])) ++at;
        size_t start = at;
        while (at < text.size() && !isDateDelimiter(text[at])) ++at;
        // Delimiters at the end of the text leave no token to read.
        if (at == start) break;
        std::string token = text.substr(start, at - start);
        if (!haveClock && readClock(token, hour, minute, second)) {
            haveClock = true;
        } else if (!haveDay && allDigits(token) && token.size() <= 2) {
            day = std::atoi(token.c_str());
            haveDay = true;
        } else if (!haveMonth && monthOf(token) >= 0) {
            month = monthOf(token);
            haveMonth = true;
        } else if (!haveYear && allDigits(token) && token.size() >= 2 && token.size() <= 4) {
            year = std::atoi(token.c_str());
            haveYear = true;
        }
    }
    if (!haveClock || !haveDay || !haveMonth || !haveYear) return false;
    // Two-digit years are widened before the range check: 99 becomes 1999 and 21 becomes 2021,
    // while a three-digit year such as 121 stays as it is and is refused below.
    if (year >= 70 && year <= 99) year += 1900;
    if (year >= 0 && year <= 69) year += 2000;
    if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59) return false;
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm takes the fields as UTC, so the machine's time zone has no effect.
    time = int64_t(timegm(&fields));
    return true;
}

void CookieJar::set(const std::string &assignment, const std::string &pagePath, int64_t now) {
    // The first piece is the cookie itself, the rest its attributes.
    size_t semicolon = assignment.find(';');
    std::string pair = assignment.substr(0, semicolon);
    size_t equals = pair.find('=');
    Cookie cookie;
    // The first '=' divides the pair, so "a=b=c" is named "a" and has the value "b=c".
    cookie.name = equals == std::string::npos ? std::string() : trimmed(pair.substr(0, equals));
    cookie.value = trimmed(equals == std::string::npos ? pair : pair.substr(equals + 1));
    cookie.path = defaultPath(pathOfPage(pagePath));
    cookie.expires = NO_EXPIRY;
    bool haveMaxAge = false;

    while (semicolon != std::string::npos) {
        size_t next = assignment.find(';', semicolon + 1);
        std::string attribute = assignment.substr(semicolon + 1, next == std::string::npos ? std::string::npos : next - semicolon - 1);
        // Moved on before the attribute is examined, so that the continue below goes to the next
        // attribute instead of repeating this one.
        semicolon = next;
        size_t attributeEquals = attribute.find('=');
        std::string key = lowerCase(trimmed(attribute.substr(0, attributeEquals)));
        std::string value = attributeEquals == std::string::npos ? std::string() : trimmed(attribute.substr(attributeEquals + 1));
        if (key == "path" && !value.empty() && value[0] == '/') {
            cookie.path = value;
        } else if (key == "max-age") {
            // max-age wins over expires, wherever each stands.
            bool negative = !value.empty() && value[0] == '-';
            std::string digits = negative ? value.substr(1) : value;
            if (!allDigits(digits)) continue;
            // More than 12 digits are capped, which keeps atoll within its range and leaves room
            // for adding now.
            int64_t seconds = digits.size() > 12 ? INT64_C(999999999999) : std::atoll(digits.c_str());
            // INT64_MIN is at or before any now, so the cookie counts as expired whatever the
            // clock says.
            cookie.expires = (negative || seconds <= 0) ? INT64_MIN : now + seconds;
            haveMaxAge = true;
        } else if (key == "expires" && !haveMaxAge) {
            int64_t time = 0;
            // A date that cannot be read leaves the expiry as it was.
            if (parseCookieDate(value, time)) cookie.expires = time;
        }
    }
    if (cookie.name.empty() && cookie.value.empty()) return;

    auto same = std::find_if(cookies.begin(), cookies.end(), [&](const Cookie &kept) {
        return kept.name == cookie.name && kept.path == cookie.path;
    });
    // A cookie expires at the very second named, matching the strict comparison in cookieString.
    bool expired = cookie.expires <= now;
    if (same != cookies.end()) {
        if (expired) {
            cookies.erase(same);
            return;
        }
        // The old order must be taken over before the whole record is overwritten, or the cookie
        // would lose its place in the listing.
        cookie.order = same->order;
        *same = cookie;
        return;
    }
    // Deleting a cookie that is not there adds nothing and uses up no order number.
    if (expired) return;
    cookie.order = nextOrder++;
    cookies.push_back(cookie);
}

std::string CookieJar::cookieString(const std::string &pagePath, int64_t now) const {
    std::vector<const Cookie *> shown;
    for (const Cookie &cookie : cookies)
        if (cookie.expires > now && pathCovers(cookie.path, pathOfPage(pagePath))) shown.push_back(&cookie);
    // With "/" set first and "/docs" second, a page at "/docs/a" lists the "/docs" cookie first.
    std::stable_sort(shown.begin(), shown.end(), [](const Cookie *a, const Cookie *b) {
        if (a->path.size() != b->path.size()) return a->path.size() > b->path.size();
        return a->order < b->order;
    });
    std::string text;
    for (const Cookie *cookie : shown) {
        // set refuses a cookie with neither name nor value, so the text is empty only before the
        // first cookie.
        if (!text.empty()) text += "; ";
        text += cookie->name.empty() ? cookie->value : cookie->name + "=" + cookie->value;
    }
    return text;
}

}  // namespace zemjs_cli
