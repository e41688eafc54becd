#pragma once

#include <string>
#include <string_view>

namespace engine {

// Real UTF-8, not the JVM's modified form: characters outside the Basic Multilingual Plane take
// four bytes and U+0000 one. What cannot be decoded (bad bytes, lone surrogates) becomes U+FFFD
std::string utf16ToUtf8(std::u16string_view text);
std::u16string utf8ToUtf16(std::string_view text);

}  // namespace engine
