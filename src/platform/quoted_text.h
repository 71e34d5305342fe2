// Input quoted inside a message, in a form that is safe to print on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` between single quotes, showing as \xNN every byte that a terminal could take as a
// control (C0 and C1 controls, DEL) or that is not part of well-formed UTF-8, and a quote or
// backslash after a backslash. Text longer than `maxBytes` is cut there, and the cut is marked
// after the closing quote with "..." and the length of the whole text.
std::string Quoted(std::string_view text, std::size_t maxBytes);
