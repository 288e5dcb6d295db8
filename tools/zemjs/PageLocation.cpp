/*
 * Splits absolute addresses into the parts scripts read and puts them back together, leaving the
 * grammar to uriparser. parseUrl turns text into UrlParts and composeHref goes the other way;
 * resolveUrl, fileUrl and addressWithPart each make a candidate address first and then send it
 * through that pair, so what they hand out is in normalised form. PageLocation holds the current
 * parts. Its addressWithPart only computes an address and changes nothing, so the new one takes
 * effect when a caller passes it to setAddress.
 */
#include "PageLocation.h"

#include <uriparser/Uri.h>

#include <cctype>
#include <vector>

#include "Text.h"

namespace zemjs_cli {

namespace {

// An unset range gives the same empty string as a part that is there but empty; isPresent tells
// the two apart.
std::string textOf(const UriTextRangeA &range) {
    if (range.first == nullptr || range.afterLast == nullptr || range.afterLast < range.first) return std::string();
    return std::string(range.first, size_t(range.afterLast - range.first));
}

bool isPresent(const UriTextRangeA &range) { return range.first != nullptr; }

// The path as one text: segments joined by '/', with the leading '/' that an address
// with a host always has (an empty path becomes "/", as browsers show it).
std::string pathOf(const UriUriA &uri, bool hasAuthority) {
    std::string path;
    bool first = true;
    for (const UriPathSegmentA *segment = uri.pathHead; segment != nullptr; segment = segment->next) {
        // The first segment gets a '/' only when a host or an absolute path calls for it, so the
        // path of "mailto:x" stays "x". With a host, the segments a and b grow to "/a" and then
        // "/a/b".
        if (!first || hasAuthority || uri.absolutePath) path += '/';
        path += textOf(segment->text);
        first = false;
    }
    if (path.empty() && (hasAuthority || uri.absolutePath)) path = "/";
    return path;
}

// uriparser frees what it owns in its result; this holder makes sure it does on every path.
class ParsedUri {
public:
    ParsedUri() = default;
    // Two holders of the same members would free them twice, so copying is off.
    ParsedUri(const ParsedUri &) = delete;
    ParsedUri &operator=(const ParsedUri &) = delete;
    ~ParsedUri() {
        if (parsed) uriFreeUriMembersA(&uri);
    }
    bool parse(const std::string &text) {
        const char *errorAt = nullptr;
        // uriparser's ranges point into the given text instead of copying it, so text has to
        // outlive the use of uri. Parse once per object: a second call would overwrite members
        // that have not been freed.
        parsed = uriParseSingleUriExA(&uri, text.data(), text.data() + text.size(), &errorAt) == URI_SUCCESS;
        return parsed;
    }
    UriUriA uri{};
    bool parsed = false;
};

std::string uriText(const UriUriA &uri) {
    // Two passes: the first asks for the length, which leaves out the terminator, and the second
    // writes. That is why both the buffer and the limit are one larger. An empty result means
    // failure, and resolveUrl reads it so.
    int required = 0;
    if (uriToStringCharsRequiredA(&uri, &required) != URI_SUCCESS) return std::string();
    std::vector<char> buffer(size_t(required) + 1, '\0');
    if (uriToStringA(buffer.data(), &uri, required + 1, nullptr) != URI_SUCCESS) return std::string();
    return std::string(buffer.data());
}

// A part's text with its marker ('?', '#', ':') at the front or back, or empty.
std::string withoutLeading(const std::string &text, char marker) {
    return !text.empty() && text[0] == marker ? text.substr(1) : text;
}

}  // namespace

bool parseUrl(const std::string &text, UrlParts &parts) {
    ParsedUri parsed;
    // uriparser also accepts relative text such as "a/b.html"; the test for a scheme is what
    // refuses it here.
    if (!parsed.parse(text) || !isPresent(parsed.uri.scheme)) return false;
    if (uriNormalizeSyntaxA(&parsed.uri) != URI_SUCCESS) return false;
    const UriUriA &uri = parsed.uri;
    UrlParts result;
    result.protocol = lowerCase(textOf(uri.scheme)) + ":";
    result.userInfo = textOf(uri.userInfo);
    result.hasAuthority = isPresent(uri.hostText);
    result.hostname = lowerCase(textOf(uri.hostText));
    // The host text comes without the brackets of an IP literal. They are put back because the
    // colons of an IPv6 host would otherwise run into the port's in composeHref.
    bool bracketed = uri.hostData.ip6 != nullptr || isPresent(uri.hostData.ipFuture);
    if (bracketed) result.hostname = "[" + result.hostname + "]";
    result.port = textOf(uri.portText);
    result.pathname = pathOf(uri, result.hasAuthority);
    if (isPresent(uri.query)) result.search = "?" + textOf(uri.query);
    if (isPresent(uri.fragment)) result.hash = "#" + textOf(uri.fragment);
    // A bare "?" or "#" shows as nothing, as in browsers.
    if (result.search == "?") result.search.clear();
    if (result.hash == "#") result.hash.clear();
    parts = result;
    return true;
}

std::string composeHref(const UrlParts &parts) {
    std::string href = parts.protocol;
    // The flag decides about the "//", not the hostname: a file address has an empty host and
    // still needs it, as in "file:" + "//" + "" + "/tmp/x".
    if (parts.hasAuthority) {
        href += "//";
        if (!parts.userInfo.empty()) href += parts.userInfo + "@";
        href += parts.hostname;
        if (!parts.port.empty()) href += ":" + parts.port;
    }
    return href + parts.pathname + parts.search + parts.hash;
}

std::string urlPart(const UrlParts &parts, UrlPart part) {
    switch (part) {
    case PART_HREF:     return composeHref(parts);
    case PART_PROTOCOL: return parts.protocol;
    case PART_HOST:     return parts.port.empty() ? parts.hostname : parts.hostname + ":" + parts.port;
    case PART_HOSTNAME: return parts.hostname;
    case PART_PORT:     return parts.port;
    case PART_PATHNAME: return parts.pathname;
    case PART_SEARCH:   return parts.search;
    case PART_HASH:     return parts.hash;
    }
    return std::string();
}

bool resolveUrl(const std::string &base, const std::string &reference, std::string &absolute) {
    ParsedUri baseUri;
    ParsedUri referenceUri;
    if (!baseUri.parse(base) || !referenceUri.parse(reference)) return false;
    ParsedUri resolved;
    if (uriAddBaseUriA(&resolved.uri, &referenceUri.uri, &baseUri.uri) != URI_SUCCESS) return false;
    // uriAddBaseUriA fills the members without going through parse, so the flag is set by hand;
    // otherwise the destructor would not free them.
    resolved.parsed = true;
    std::string text = uriText(resolved.uri);
    UrlParts parts;
    if (text.empty() || !parseUrl(text, parts)) return false;
    absolute = composeHref(parts);
    return true;
}

bool fileUrl(const std::string &absolutePath, std::string &url) {
    if (absolutePath.empty() || absolutePath[0] != '/') return false;
    // "file://" and at most three characters for each character of the name.
    std::vector<char> buffer(7 + 3 * absolutePath.size() + 1, '\0');
    if (uriUnixFilenameToUriStringA(absolutePath.c_str(), buffer.data()) != URI_SUCCESS) return false;
    UrlParts parts;
    if (!parseUrl(buffer.data(), parts)) return false;
    url = composeHref(parts);
    return true;
}

bool PageLocation::setAddress(const std::string &absolute) {
    UrlParts parsed;
    if (!parseUrl(absolute, parsed)) return false;
    parts = parsed;
    return true;
}

bool PageLocation::addressWithPart(UrlPart part, const std::string &text, std::string &absolute) const {
    if (part == PART_HREF) return resolveUrl(href(), text, absolute);
    UrlParts changed = parts;
    switch (part) {
    case PART_PROTOCOL: {
        // "https" and "https:" both give "https:". Without a ':' find returns npos, and substr
        // then takes the whole text.
        std::string scheme = text.substr(0, text.find(':'));
        changed.protocol = scheme + ":";
        break;
    }
    case PART_HOST: {
        // The port follows the last ':' that is not inside an IPv6 address's brackets.
        size_t colon = text.rfind(':');
        // In "[::1]:80" the last ':' is at 5 and the ']' at 4, so the port is "80"; in "[::1]" the
        // last ':' is at 2, so there is none. A host given without a port clears the old port,
        // while PART_HOSTNAME keeps it.
        size_t bracket = text.rfind(']');
        bool hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
        changed.hostname = hasPort ? text.substr(0, colon) : text;
        changed.port = hasPort ? text.substr(colon + 1) : std::string();
        changed.hasAuthority = true;
        break;
    }
    case PART_HOSTNAME:
        changed.hostname = text;
        changed.hasAuthority = true;
        break;
    case PART_PORT:
        changed.port = text;
        break;
    case PART_PATHNAME:
        changed.pathname = (changed.hasAuthority && (text.empty() || text[0] != '/')) ? "/" + text : text;
        break;
    case PART_SEARCH: {
        std::string query = withoutLeading(text, '?');
        changed.search = query.empty() ? std::string() : "?" + query;
        break;
    }
    case PART_HASH: {
        std::string fragment = withoutLeading(text, '#');
        changed.hash = fragment.empty() ? std::string() : "#" + fragment;
        break;
    }
    case PART_HREF:
        break;
    }
    // The parts are put together and parsed again, so a part that breaks the address
    // is refused rather than shown.
    UrlParts checked;
    if (!parseUrl(composeHref(changed), checked)) return false;
    absolute = composeHref(checked);
    return true;
}

}  // namespace zemjs_cli
