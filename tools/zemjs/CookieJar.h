// tools/zemjs/CookieJar.h: the cookies of the page, kept in memory for the run, with
// the cookie-string rules scripts expect of document.cookie. Assigning sets one cookie
// ("name=value; path=/; expires=...; max-age=..."): a cookie of the same name and path
// is replaced in its place, an expiry in the past or a max-age of 0 or less deletes it.
// Reading gives "name=value" of every live cookie whose path covers the page's path,
// longer paths first and otherwise in the order the cookies were first set, joined by
// "; "; attributes are never shown. A cookie without '=' has an empty name and shows as
// its value alone. Times are seconds since 1970 (UTC), given by the caller.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zemjs_cli {

class CookieJar {
public:
    // pagePath is the page's pathname: it gives the default path of a cookie.
    void set(const std::string &assignment, const std::string &pagePath, int64_t now);
    std::string cookieString(const std::string &pagePath, int64_t now) const;

private:
    struct Cookie {
        std::string name;
        std::string value;
        std::string path;
        int64_t expires;  // NO_EXPIRY: for the whole run
        uint64_t order;   // when first set: a replacement keeps it
    };
    std::vector<Cookie> cookies;
    uint64_t nextOrder = 0;
};

constexpr int64_t NO_EXPIRY = INT64_MAX;

// The time a cookie date names ("Wed, 09 Jun 2021 10:18:14 GMT", "Wednesday,
// 09-Jun-21 10:18:14 GMT", "Thu Jan 01 00:00:00 1970", two-digit years from 1970
// to 2069), or false for a text that is not a date.
bool parseCookieDate(const std::string &text, int64_t &time);

}  // namespace zemjs_cli
