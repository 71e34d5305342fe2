// UTF-8 of the game's 16-bit text, for backends whose output is bytes.
#pragma once

#include <string>

// Appends the UTF-8 of one 16-bit code unit. A lone surrogate (the game writes none) becomes
// U+FFFD rather than invalid UTF-8.
inline void AppendUtf8(std::string& out, char16_t unit) {
    const auto code = static_cast<unsigned>(unit);
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        const unsigned printable = (code >= 0xD800 && code <= 0xDFFF) ? 0xFFFDu : code;
        out += static_cast<char>(0xE0 | (printable >> 12));
        out += static_cast<char>(0x80 | ((printable >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (printable & 0x3F));
    }
}

inline std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        AppendUtf8(out, unit);
    }
    return out;
}
