/*
 * Parses an address with libcurl's URL API into its lower-case scheme, its host, a flag for a user
 * or password, and the whole address as the parser writes it back. An address the parser refuses
 * gives no value.
 */
#include "platform/curl_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

namespace keyhole {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part of the parsed address; "" when the address has none.
std::optional<std::string> part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    const CURLUcode code = curl_url_get(url, which, &text, 0);
    if (code != CURLUE_OK) {
        // A missing part is normal and reads as empty; any other error gives nullopt, which makes
        // parse refuse the whole address.
        const bool absent = code == CURLUE_NO_HOST || code == CURLUE_NO_USER ||
                            code == CURLUE_NO_PASSWORD || code == CURLUE_NO_SCHEME;
        return absent ? std::optional<std::string>("") : std::nullopt;
    }
    std::string out(text);
    curl_free(text);
    return out;
}

}  // namespace

std::optional<AddressParts> CurlAddressParser::parse(std::string_view address) const {
    const std::string text(address);
    // libcurl takes a C string and would stop at an embedded zero byte, judging only the text
    // before it.
    if (text.find('\0') != std::string::npos) return std::nullopt;
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const auto scheme = part(url.get(), CURLUPART_SCHEME);
    const auto host = part(url.get(), CURLUPART_HOST);
    const auto user = part(url.get(), CURLUPART_USER);
    const auto password = part(url.get(), CURLUPART_PASSWORD);
    const auto whole = part(url.get(), CURLUPART_URL);
    if (!scheme || !host || !user || !password || !whole) return std::nullopt;
    std::string lower = *scheme;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Either a user or a password alone sets the flag.
    return AddressParts{lower, *host, !user->empty() || !password->empty(), *whole};
}

}  // namespace keyhole
