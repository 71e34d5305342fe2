// Reads characters back from the pixels of a drawn grid, for tests that see only pixels: each
// cell is the character whose drawing, at that very place in a grid of the same size, is
// nearest to the cell's pixels. Blocks and shades are told by their exact pixels; text is told
// against every printable ASCII character of the same font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/window_cells.h"

inline constexpr char16_t kUnreadable = u'\uFFFD';

using CellRows = std::vector<std::u16string>;

// `pixels` shows a grid of `reference.layout`'s size (ARGB or XRGB, grey), `stride` pixels a
// row. `reference` is a painter sized to that grid; its own pixels are used as scratch. A cell
// that no character draws closely enough reads as kUnreadable.
CellRows ReadCells(window::CellPainter& reference, window::WindowFont& font,
                   const std::uint32_t* pixels, int stride);

// One cell, read as ReadCells reads it.
char16_t ReadCell(window::CellPainter& reference, window::WindowFont& font,
                  const std::uint32_t* pixels, int stride, int column, int row);

// The rows of a frame as ReadCells gives them: a cell holding 0 shows, and reads, as a blank.
CellRows FrameRows(const char16_t* cells);

// The rows as UTF-8 lines, for messages.
std::string RowsText(const CellRows& rows);

// Empty when equal; else each differing row as expected and as read, with a marker under
// each differing cell.
std::string DescribeDifferences(const CellRows& expected, const CellRows& actual);
