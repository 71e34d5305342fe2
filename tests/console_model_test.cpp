// The console model every backend keeps its screens in: the normal console's text layout, and
// handles the console never gave out.
#include "platform/console_model.h"

#include <gtest/gtest.h>

#include <string>

#include "posix/row_name.h"

namespace {

// The normal console's row `row` as text, trailing blanks cut.
std::string NormalRow(const ConsoleModel& console, int row) {
    // Reads the normal console, index 0 of cells, narrowing each cell to char; the texts printed
    // here are plain ASCII.
    std::string text;
    for (int col = 0; col < kScreenColumns; ++col) {
        text += static_cast<char>(console.cells[0][row * kScreenColumns + col]);
    }
    // An all-blank row gives npos + 1 = 0, so an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct PrintCase {
    std::string name;
    std::string text;
    int row;  // a row to look at after printing, and what it must hold
    std::string rowText;
    int cursor;  // where the next character goes
};

// The cursor is a cell index, row * kScreenColumns + column: after "one\ntwo" it is row 1, column
// 3, and after 120 'a' and a 'b' it is 121. The two scroll cases print the same text: after the
// scroll, row 0 holds the old row 1, which was blank, so "first" is gone.
const PrintCase kPrintCases[] = {
    {"PlainTextAtTheTopLeft", "Loading", 0, "Loading", 7},
    {"LineEndStartsTheNextRow", "one\ntwo", 1, "two", kScreenColumns + 3},
    {"CarriageReturnGoesBackToTheRowStart", "abc\rX", 0, "Xbc", 1},
    {"FullRowWrapsOntoTheNext", std::string(kScreenColumns, 'a') + "b", 1, "b", kScreenColumns + 1},
    // 40 line ends leave the cursor below the last row; the next character scrolls up one row.
    {"TextBelowTheLastRowScrollsUp", "first\n" + std::string(kScreenRows - 1, '\n') + "last",
     kScreenRows - 1, "last", (kScreenRows - 1) * kScreenColumns + 4},
    {"ScrolledOffRowIsGone", "first\n" + std::string(kScreenRows - 1, '\n') + "last", 0, "",
     (kScreenRows - 1) * kScreenColumns + 4},
};

class NormalConsolePrint : public testing::TestWithParam<PrintCase> {};

TEST_P(NormalConsolePrint, PlacesTextAsAConsoleDoes) {
    ConsoleModel console;
    PrintToNormalConsole(console, GetParam().text.c_str());
    EXPECT_EQ(NormalRow(console, GetParam().row), GetParam().rowText);
    EXPECT_EQ(console.cursor, GetParam().cursor);
}

INSTANTIATE_TEST_SUITE_P(Texts, NormalConsolePrint, testing::ValuesIn(kPrintCases),
                         RowName<PrintCase>);

TEST(NormalConsole, ClearBlanksItAndHomesTheCursor) {
    ConsoleModel console;
    PrintToNormalConsole(console, "text\nmore");
    ClearNormalConsole(console);
    EXPECT_EQ(NormalRow(console, 0), "");
    EXPECT_EQ(NormalRow(console, 1), "");
    EXPECT_EQ(console.cursor, 0);
    EXPECT_TRUE(ShowsNormalConsole(console));
}

// Screen buffer handles start at 1 because 0 names the normal console; a shown buffer that was
// never written equals BlankScreenCells.
TEST(ScreenBuffers, HandlesCountFromOneAndStartBlank) {
    ConsoleModel console;
    EXPECT_EQ(AddScreenBuffer(console), 1);
    EXPECT_EQ(AddScreenBuffer(console), 2);
    EXPECT_TRUE(ShowScreenBuffer(console, 2));
    EXPECT_EQ(ShownCells(console), ConsoleModel::BlankScreenCells());
    EXPECT_FALSE(ShowsNormalConsole(console));
}

TEST(ScreenBuffers, UnknownHandlesChangeNothing) {
    ConsoleModel console;
    const ScreenHandle screen = AddScreenBuffer(console);
    ASSERT_TRUE(ShowScreenBuffer(console, screen));
    // Copied before the calls, so any change to the shown screen or to any cells is caught.
    const ConsoleModel before = console;
    // Filled with 'x' so that a write that got through would show in the cells comparison.
    const ScreenCells cells = [] {
        ScreenCells filled;
        filled.fill(u'x');
        return filled;
    }();
    // 0 is the normal console, screen + 1 the next handle not yet given out, and -1 and 1 << 30
    // lie outside any handle given so far.
    for (const ScreenHandle unknown : {0, -1, screen + 1, 1 << 30}) {
        EXPECT_FALSE(ShowScreenBuffer(console, unknown)) << unknown;
        EXPECT_FALSE(WriteScreenBuffer(console, unknown, cells.data(), kScreenCells)) << unknown;
    }
    EXPECT_EQ(console.shown, before.shown);
    EXPECT_EQ(console.cells, before.cells) << "the normal console (0) is no screen buffer either";
}

struct WriteCase {
    std::string name;
    int count;
    int cellsChanged;
};

// Counts as passed to WriteScreenBuffer: below zero writes nothing, above a screen writes only the
// screen's cells, and the call returns true in every case.
const WriteCase kWriteCases[] = {
    {"Whole", kScreenCells, kScreenCells},
    {"FirstRowOnly", kScreenColumns, kScreenColumns},
    {"NoneForZero", 0, 0},
    {"NoneForANegativeCount", -5, 0},
    {"AtMostAScreenForMore", kScreenCells + 100, kScreenCells},
};

class ScreenBufferWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ScreenBufferWrite, PlacesCellsFromTheTopLeft) {
    ConsoleModel console;
    const ScreenHandle screen = AddScreenBuffer(console);
    // 100 cells longer than a screen, so the largest count still reads inside the source.
    std::u16string source(kScreenCells + 100, u'x');
    EXPECT_TRUE(WriteScreenBuffer(console, screen, source.data(), GetParam().count));
    int changed = 0;
    for (int cell = 0; cell < kScreenCells; ++cell) {
        changed += console.cells[screen][cell] == u'x' ? 1 : 0;
    }
    EXPECT_EQ(changed, GetParam().cellsChanged);
    // The count above says how many cells changed; this ties them to the start of the buffer.
    EXPECT_EQ(console.cells[screen][0] == u'x', GetParam().cellsChanged > 0) << "from the top-left";
}

INSTANTIATE_TEST_SUITE_P(Counts, ScreenBufferWrite, testing::ValuesIn(kWriteCases),
                         RowName<WriteCase>);

}  // namespace
