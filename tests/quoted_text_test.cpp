// Script input quoted in messages: safe to print on a terminal, and short.
#include <gtest/gtest.h>

#include <string>

#include "platform/quoted_text.h"

namespace {

struct QuoteCase {
    std::string text;
    std::size_t maxBytes;
    std::string quoted;
};

TEST(QuotedText, ShowsControlsAndBrokenUtf8EscapedAndCutsLongText) {
    const QuoteCase cases[] = {
        {"JUMP", 48, "'JUMP'"},
        {"", 48, "''"},
        {"\x1b[2J", 48, "'\\x1b[2J'"},                     // clears the screen if printed
        {"\x1b]2;title\x07", 48, "'\\x1b]2;title\\x07'"},  // sets the window title
        {std::string("a\0b", 3), 48, "'a\\x00b'"},
        {"\t\r\n\x7f", 48, "'\\x09\\x0d\\x0a\\x7f'"},
        {"it's a\\b", 48, "'it\\'s a\\\\b'"},
        {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80", 48,
         "'caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80'"},
        {"\xc2\x9b"
         "2J",
         48, "'\\xc2\\x9b2J'"},                              // U+009B, a one-character CSI
        {"\xc2\xa0", 48, "'\xc2\xa0'"},                      // U+00A0, the first after the C1 set
        {"\xff\xfe", 48, "'\\xff\\xfe'"},                    // never in UTF-8
        {"\xc0\xaf", 48, "'\\xc0\\xaf'"},                    // overlong '/'
        {"\xed\xa0\x80", 48, "'\\xed\\xa0\\x80'"},           // a surrogate
        {"\xf4\x90\x80\x80", 48, "'\\xf4\\x90\\x80\\x80'"},  // past U+10FFFF
        {"\xe2\x86", 48, "'\\xe2\\x86'"},                    // cut short
        {"\xe2\x41\x42", 48, "'\\xe2AB'"},                   // a lead byte without its tail
        {std::string(100, 'A'), 10, "'AAAAAAAAAA'... (cut; 100 bytes in all)"},
        {"ab\xc3\xa9", 3, "'ab\\xc3'... (cut; 4 bytes in all)"},  // the cut splits a character
        {std::string(10, 'A'), 10, "'AAAAAAAAAA'"},
    };
    for (const QuoteCase& c : cases) {
        EXPECT_EQ(Quoted(c.text, c.maxBytes), c.quoted) << testing::PrintToString(c.text);
    }
}

}  // namespace
