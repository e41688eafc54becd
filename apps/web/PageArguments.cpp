/*
 * Splits a page's query at each "&" and at the first "=" of an item, decodes both halves, then
 * turns the pairs into command-line words. Both public functions walk the same pair list, so they
 * agree on what counts as a name. Unknown names are not rejected here; they pass through as
 * options.
 */
#include "apps/web/PageArguments.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for a negative char, hence the cast.
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "+" is a space; a "%" without two hex digits stays as it is
std::string decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            // "%2C" gives 2 * 16 + 12 = 44, a comma; i then skips the two digits.
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Each name=value pair of the query, in order
std::vector<std::pair<std::string, std::string>> pairs(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::pair<std::string, std::string>> out;
    while (!query.empty()) {
        size_t end = query.find('&');
        std::string_view item = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (item.empty()) continue;
        size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            out.emplace_back(decode(item), std::string());
        } else {
            // Decoding after the split keeps an encoded "&" or "=" inside its value; "a=b=c" gives
            // the value "b=c".
            out.emplace_back(decode(item.substr(0, equals)), decode(item.substr(equals + 1)));
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> pageArguments(const std::string& query) {
    std::vector<std::string> args;
    for (auto& [name, value] : pairs(query)) {
        if (name == "ads" || name == "fast") continue;
        args.push_back("--" + name);
        // "name=" and a bare "name" both give the flag alone.
        if (!value.empty()) args.push_back(value);
    }
    return args;
}

bool pageWantsFast(const std::string& query) {
    for (auto& [name, value] : pairs(query)) {
        if (name == "fast") return true;
    }
    return false;
}
