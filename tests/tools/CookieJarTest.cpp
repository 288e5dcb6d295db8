/*
 * Checks the cookie jar and its date parser directly, without running a script. Assignments go in
 * as a page would write them, together with the page's path and a time, and the jar is read back
 * as one string for a chosen path and time. The caller passes the time on each call, so expiry is
 * tested without waiting and the results do not depend on the machine's clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/zemjs/CookieJar.h"

using zemjs_cli::CookieJar;
using zemjs_cli::parseCookieDate;

namespace {

constexpr int64_t NOW = 1000000000;  // 2001-09-09 01:46:40 UTC

struct CookieCase {
    const char *what;
    std::vector<const char *> assignments;  // made from the page /docs/index.html at NOW
    const char *readAt;                     // the page path that reads the cookies
    // Assignments are made at NOW, so a later time here is what lets a cookie expire between
    // writing and reading.
    int64_t readTime;
    const char *expected;
};

}  // namespace

TEST(CliCookieJar, CookieStringsFollowTheUsualRules) {
    // A cookie is gone at the very second it expires: with max-age=10 it is read at NOW + 9 and
    // missing at NOW + 10, and the expiry 01:46:50 is likewise NOW + 10. In "a=3; b=2" the
    // replaced cookie keeps its first position, while on two paths the longer one comes first,
    // whatever the order of setting.
    const CookieCase cases[] = {
        {"one cookie", {"a=1"}, "/docs/index.html", NOW, "a=1"},
        {"a replacement keeps its place", {"a=1", "b=2", "a=3"}, "/docs/index.html", NOW, "a=3; b=2"},
        {"attributes are never shown, blanks are trimmed", {" c = 3 ; path=/; secure"}, "/docs/index.html", NOW, "c=3"},
        {"an empty value is kept", {"a="}, "/docs/index.html", NOW, "a="},
        {"without '=' only the value shows", {"lonely", "a=1"}, "/docs/index.html", NOW, "lonely; a=1"},
        {"a past expiry deletes", {"a=1", "b=2", "a=x; expires=Thu, 01 Jan 1970 00:00:00 GMT"}, "/docs/index.html", NOW, "b=2"},
        {"a past expiry sets nothing new", {"z=1; expires=Thu, 01-Jan-70 00:00:01 GMT"}, "/docs/index.html", NOW, ""},
        {"a future expiry keeps", {"a=1; expires=Fri, 01 Jan 2038 00:00:00 GMT"}, "/docs/index.html", NOW, "a=1"},
        {"it goes when its time comes", {"a=1; expires=Sun, 09 Sep 2001 01:46:50 GMT", "b=2"}, "/docs/index.html", NOW + 10, "b=2"},
        {"max-age 0 deletes", {"a=1", "a=1; max-age=0"}, "/docs/index.html", NOW, ""},
        {"max-age counts from now", {"a=1; max-age=10", "b=2"}, "/docs/index.html", NOW + 9, "a=1; b=2"},
        {"max-age runs out", {"a=1; max-age=10", "b=2"}, "/docs/index.html", NOW + 10, "b=2"},
        {"max-age wins over expires", {"a=1; max-age=100; expires=Thu, 01 Jan 1970 00:00:00 GMT"}, "/docs/index.html", NOW, "a=1"},
        {"the default path is the page's folder", {"a=1"}, "/docs/other.html", NOW, "a=1"},
        {"other folders do not see it", {"a=1"}, "/elsewhere/page.html", NOW, ""},
        {"a path is a whole folder, not a prefix", {"a=1; path=/doc"}, "/docs/index.html", NOW, ""},
        {"path / is seen everywhere", {"a=1; path=/"}, "/elsewhere/page.html", NOW, "a=1"},
        {"one name on two paths is two cookies, longer path first", {"a=root; path=/", "a=docs; path=/docs"}, "/docs/x.html", NOW, "a=docs; a=root"},
        {"an empty assignment does nothing", {"", "a=1", "  "}, "/docs/index.html", NOW, "a=1"},
    };
    for (const CookieCase &test : cases) {
        SCOPED_TRACE(test.what);
        // A new jar for each case, so no cookie carries over to the next row.
        CookieJar jar;
        for (const char *assignment : test.assignments) jar.set(assignment, "/docs/index.html", NOW);
        EXPECT_EQ(jar.cookieString(test.readAt, test.readTime), test.expected);
    }
}

TEST(CliCookieJar, PageWithoutAPathCountsAsTheRoot) {
    // about:blank has the pathname "blank": cookies set there are at "/".
    CookieJar jar;
    jar.set("a=1", "blank", NOW);
    EXPECT_EQ(jar.cookieString("blank", NOW), "a=1");
    EXPECT_EQ(jar.cookieString("/any/page.html", NOW), "a=1");
}

TEST(CliCookieJar, DatesInTheFormsPagesWrite) {
    struct DateCase {
        const char *text;
        bool valid;
        int64_t time;
    };
    // Two-digit years are completed: 21 is read as 2021 and 99 as 1999. Month names match in any
    // case, and a date without a zone counts as GMT. The 2069 row lies above 2147483647, so it
    // fails if the time passes through a signed 32-bit number.
    const DateCase cases[] = {
        {"Wed, 09 Jun 2021 10:18:14 GMT", true, 1623233894},
        {"Wednesday, 09-Jun-21 10:18:14 GMT", true, 1623233894},
        {"Thu Jan 01 00:00:00 1970", true, 0},
        {"Tue, 22 Dec 2026 17:40:41 GMT", true, 1797961241},
        {"1 january 99 0:0:0", true, 915148800},
        {"Sat, 31 Dec 2069 23:59:59 GMT", true, 3155759999},
        {"no date at all", false, 0},
        {"Wed, 09 Jun 2021", false, 0},          // no clock
        {"Wed, 32 Jun 2021 10:18:14", false, 0}, // no such day
        {"Wed, 09 Jun 2021 25:18:14", false, 0}, // no such hour
        {"Wed, 09 Jun 1500 10:18:14", false, 0}, // before cookies could be
    };
    for (const DateCase &test : cases) {
        SCOPED_TRACE(test.text);
        // Starts at a value that no row expects, so a parser that returns true without setting the
        // time fails, even in the row whose time is 0.
        int64_t time = -1;
        EXPECT_EQ(parseCookieDate(test.text, time), test.valid);
        // What a refused date leaves in time is not checked, so callers should go by the result.
        if (test.valid) {
            EXPECT_EQ(time, test.time);
        }
    }
}
