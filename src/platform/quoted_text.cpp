/*
 * Quotes text for a terminal by walking it one character at a time. PrintableCharacterLength
 * decodes one UTF-8 sequence and judges whether it is printable. Quoted copies such characters
 * whole, putting a backslash before a quote or a backslash, and turns every other byte into a \xNN
 * escape through AppendEscapedByte.
 */
#include "platform/quoted_text.h"

#include <array>

namespace {

constexpr unsigned char kFirstPrintableAscii = 0x20;
constexpr unsigned char kDelete = 0x7F;
// Code points 0x80 to 0x9F are the C1 controls, so printable text above ASCII starts at 0xA0.
constexpr unsigned kFirstPrintableAfterC1 = 0xA0;
constexpr unsigned kLastCodePoint = 0x10FFFF;

bool IsSurrogate(unsigned code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

// The length of the printable character whose UTF-8 starts at text[at], or 0 when the bytes
// there are a control, a stray byte or a malformed, overlong or surrogate sequence.
std::size_t PrintableCharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return lead >= kFirstPrintableAscii && lead != kDelete ? 1 : 0;
    }
    std::size_t length = 0;
    unsigned code = 0;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start an overlong two-byte
    // form of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text, or by maxBytes in Quoted, fails here, and each
    // of its bytes is then escaped alone.
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // Indexed by length, this gives the smallest code a sequence of that length may carry: E0 80
    // 80 decodes to 0, which is below 0x800, so it is rejected as overlong.
    constexpr std::array<unsigned, 5> kSmallestCode{0, 0, 0x80, 0x800, 0x10000};
    const bool printable = code >= kSmallestCode[length] && code >= kFirstPrintableAfterC1 &&
                           code <= kLastCodePoint && !IsSurrogate(code);
    return printable ? length : 0;
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
    constexpr char kHexDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0Fu];
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t maxBytes) {
    const std::string_view shown = text.substr(0, maxBytes);
    std::string out = "'";
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t length = PrintableCharacterLength(shown, at);
        if (length == 0) {
            AppendEscapedByte(out, static_cast<unsigned char>(shown[at]));
            at += 1;
            continue;
        }
        if (shown[at] == '\'' || shown[at] == '\\') {
            out += '\\';
        }
        out.append(shown.substr(at, length));
        at += length;
    }
    out += '\'';
    if (shown.size() < text.size()) {
        out += "... (cut; " + std::to_string(text.size()) + " bytes in all)";
    }
    return out;
}
