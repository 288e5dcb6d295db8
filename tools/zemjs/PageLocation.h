// tools/zemjs/PageLocation.h: the page's address and the parts a location object shows
// (protocol, host, hostname, port, pathname, search, hash, href). Addresses are parsed
// and resolved by uriparser; this module only maps its result onto the parts scripts
// read, in the form browsers give them: protocol with its ':', search with its '?',
// hash with its '#', host with its port, and an address with a host always has a path.
#pragma once
#include <string>

#include "PropertyCodes.h"

namespace zemjs_cli {

struct UrlParts {
    std::string protocol;  // "http:"
    std::string userInfo;  // kept for href; no location part shows it
    std::string hostname;  // lower case; an IPv6 address in its brackets
    std::string port;      // "" when the address names none
    std::string pathname;  // "/a/b.html"
    std::string search;    // "" or "?q=1"
    std::string hash;      // "" or "#top"
    bool hasAuthority = false;  // the address has a "//" part (file:/// has an empty one)
};

// An absolute address (it has a scheme) into its parts, normalised (scheme and host in
// lower case, "." and ".." segments removed). False for anything else.
bool parseUrl(const std::string &text, UrlParts &parts);

// The address the parts make, as href shows it.
std::string composeHref(const UrlParts &parts);

// One part, as the location object answers it.
std::string urlPart(const UrlParts &parts, UrlPart part);

// The absolute address a reference (relative or absolute) names, seen from base.
bool resolveUrl(const std::string &base, const std::string &reference, std::string &absolute);

// The file: address of an absolute file name ("/tmp/a b.js" gives "file:///tmp/a%20b.js").
bool fileUrl(const std::string &absolutePath, std::string &url);

// The page's current address.
class PageLocation {
public:
    // False, and nothing changes, when the text is not an absolute address.
    bool setAddress(const std::string &absolute);
    // What a script's assignment to one part would make the address: href is resolved
    // against the current address, the other parts replace their own. False when the
    // result is no address.
    bool addressWithPart(UrlPart part, const std::string &text, std::string &absolute) const;
    std::string part(UrlPart which) const { return urlPart(parts, which); }
    std::string href() const { return composeHref(parts); }

private:
    UrlParts parts;
};

}  // namespace zemjs_cli
