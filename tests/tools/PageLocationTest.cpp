/*
 * Checks how page addresses are taken apart, resolved and changed. A PageLocation holds one
 * absolute address: setAddress takes it or refuses it, part and href read it back in normal form,
 * and addressWithPart works out a new address without storing it. resolveUrl does the same for a
 * reference against a page given as text, and fileUrl makes an address from a file's name. Refusal
 * is a false result throughout, so the tests look at an answer only where success is expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/zemjs/PageLocation.h"

using namespace zemjs_cli;

TEST(CliPageLocation, PartsOfAnAddress) {
    struct PartsCase {
        const char *address;
        const char *href, *protocol, *host, *hostname, *port, *pathname, *search, *hash;
    };
    // In the first row the host turns to small letters, /a/b/../c.html loses the step into b and
    // becomes /a/c.html, and host is hostname and port joined by a colon. The protocol keeps its
    // colon, the search its question mark and the hash its #, while the port is bare digits.
    const PartsCase cases[] = {
        {"http://Example.COM:8080/a/b/../c.html?q=1&r=2#top",
         "http://example.com:8080/a/c.html?q=1&r=2#top", "http:", "example.com:8080", "example.com", "8080", "/a/c.html",
         "?q=1&r=2", "#top"},
        // An address with a host always has a path.
        {"http://example.com", "http://example.com/", "http:", "example.com", "example.com", "", "/", "", ""},
        {"file:///tmp/a%20b.js", "file:///tmp/a%20b.js", "file:", "", "", "", "/tmp/a%20b.js", "", ""},
        {"about:blank", "about:blank", "about:", "", "", "", "blank", "", ""},
        {"mailto:someone@example.org", "mailto:someone@example.org", "mailto:", "", "", "", "someone@example.org", "", ""},
        {"http://[::1]:81/x", "http://[::1]:81/x", "http:", "[::1]:81", "[::1]", "81", "/x", "", ""},
        // A bare '?' or '#' shows as nothing; the user's part stays in href.
        {"ftp://user:pw@host/dir/?#", "ftp://user:pw@host/dir/", "ftp:", "host", "host", "", "/dir/", "", ""},
    };
    for (const PartsCase &test : cases) {
        SCOPED_TRACE(test.address);
        PageLocation location;
        // The parts below mean nothing without an address, so a refusal ends the test.
        ASSERT_TRUE(location.setAddress(test.address));
        EXPECT_EQ(location.part(PART_HREF), test.href);
        EXPECT_EQ(location.part(PART_PROTOCOL), test.protocol);
        EXPECT_EQ(location.part(PART_HOST), test.host);
        EXPECT_EQ(location.part(PART_HOSTNAME), test.hostname);
        EXPECT_EQ(location.part(PART_PORT), test.port);
        EXPECT_EQ(location.part(PART_PATHNAME), test.pathname);
        EXPECT_EQ(location.part(PART_SEARCH), test.search);
        EXPECT_EQ(location.part(PART_HASH), test.hash);
    }
}

TEST(CliPageLocation, OnlyAbsoluteAddressesAreTaken) {
    // Relative forms have no page here to resolve against, and the last two have a blank inside
    // the host or the scheme.
    const char *const refused[] = {"", "page.html", "/tmp/a.js", "//host/path", "http://exa mple.com/", "ht tp://x/"};
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        PageLocation location;
        // A good address goes in first, so that the check of href can tell a refusal that keeps
        // the old address from one that clears or half replaces it.
        ASSERT_TRUE(location.setAddress("http://kept.example/"));
        EXPECT_FALSE(location.setAddress(text));
        EXPECT_EQ(location.href(), "http://kept.example/");
    }
}

TEST(CliPageLocation, ReferencesResolveAgainstThePage) {
    struct ResolveCase {
        const char *reference;
        const char *absolute;
    };
    // A reference replaces the address from its own first part on: c.html takes the place of
    // b.html and drops the query, ?q=2 keeps the path, and #end keeps path and query. The page's
    // own #top is in none of the results.
    const ResolveCase cases[] = {
        {"c.html", "http://h.example/a/c.html"},
        {"../x.html", "http://h.example/x.html"},
        {"/top.html", "http://h.example/top.html"},
        {"?q=2", "http://h.example/a/b.html?q=2"},
        {"#end", "http://h.example/a/b.html?q=1#end"},
        {"//other.example/p", "http://other.example/p"},
        {"https://secure.example/", "https://secure.example/"},
    };
    for (const ResolveCase &test : cases) {
        SCOPED_TRACE(test.reference);
        std::string absolute;
        ASSERT_TRUE(resolveUrl("http://h.example/a/b.html?q=1#top", test.reference, absolute));
        EXPECT_EQ(absolute, test.absolute);
    }
}

TEST(CliPageLocation, AssigningAPartMakesTheNewAddress) {
    struct PartCase {
        UrlPart part;
        const char *text;
        const char *absolute;  // null: refused
    };
    // PART_HOST sets name and port at once, so plain.example drops the 8080, while PART_HOSTNAME
    // keeps it. The mark in front of a hash or search may be given or left out, and an empty hash
    // takes its # away too. PART_HREF is resolved against the page: from /a/b.html, ../up.html
    // gives /up.html, without the old query and hash.
    const PartCase cases[] = {
        {PART_HASH,     "section2",       "http://h.example:8080/a/b.html?q=1#section2"},
        {PART_HASH,     "#s",             "http://h.example:8080/a/b.html?q=1#s"},
        {PART_HASH,     "",               "http://h.example:8080/a/b.html?q=1"},
        {PART_SEARCH,   "x=1",            "http://h.example:8080/a/b.html?x=1#top"},
        {PART_SEARCH,   "?y=2",           "http://h.example:8080/a/b.html?y=2#top"},
        {PART_PATHNAME, "c/d.html",       "http://h.example:8080/c/d.html?q=1#top"},
        {PART_HOST,     "other.example:81", "http://other.example:81/a/b.html?q=1#top"},
        {PART_HOST,     "plain.example",  "http://plain.example/a/b.html?q=1#top"},
        {PART_HOSTNAME, "name.example",   "http://name.example:8080/a/b.html?q=1#top"},
        {PART_PORT,     "9090",           "http://h.example:9090/a/b.html?q=1#top"},
        {PART_PORT,     "",               "http://h.example/a/b.html?q=1#top"},
        {PART_PROTOCOL, "https:",         "https://h.example:8080/a/b.html?q=1#top"},
        {PART_HREF,     "../up.html",     "http://h.example:8080/up.html"},
        {PART_HOSTNAME, "bad host",       nullptr},
        {PART_PORT,     "eighty",         nullptr},
    };
    // One location serves all the rows, so each result must start from this address and not from
    // the row before.
    PageLocation location;
    ASSERT_TRUE(location.setAddress("http://h.example:8080/a/b.html?q=1#top"));
    for (const PartCase &test : cases) {
        SCOPED_TRACE(std::string(test.text) + " as part " + std::to_string(test.part));
        std::string absolute;
        EXPECT_EQ(location.addressWithPart(test.part, test.text, absolute), test.absolute != nullptr);
        // After a refusal the content of absolute is left open; only the false result counts.
        if (test.absolute != nullptr) {
            EXPECT_EQ(absolute, test.absolute);
        }
    }
    EXPECT_EQ(location.href(), "http://h.example:8080/a/b.html?q=1#top");  // asking changes nothing
}

TEST(CliPageLocation, FileNamesBecomeFileAddresses) {
    std::string url;
    ASSERT_TRUE(fileUrl("/tmp/a b/page#1.js", url));
    // A bare # would start the hash and cut the name short, so it becomes %23, as the blank
    // becomes %20. The slashes stay, since they divide the path.
    EXPECT_EQ(url, "file:///tmp/a%20b/page%231.js");
    // Without a leading slash the name does not say which folder it starts from, so it is refused.
    EXPECT_FALSE(fileUrl("relative/page.js", url));
}
