/*
 * Checks how the bytes sent to a printer turn into sheets of placed text runs, without any printer
 * or file. Each test feeds a paper, takes its sheets and compares the runs by place, pitch,
 * underlining and text. Expected places are built from the pitch and line spacing constants, so
 * each shows how many characters or lines the printer has moved.
 */
#include "platform/printed_sheets.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace reelkeep::platform {

// Stands in the namespace of PrintedRun and outside the unnamed one, since the test library finds
// it through the type of its argument.
void PrintTo(const PrintedRun& run, std::ostream* out) {
    *out << "{left " << run.left << ", top " << run.top << ", pitch " << run.pitch
         << (run.underlined ? ", underlined" : "") << ", \"" << run.text << "\"}";
}

namespace {

const std::string kEsc = "\x1b";
constexpr int kLine = kSixLinesPerInch;

std::vector<PrintedSheet> printed(const std::string& bytes) {
    PrinterPaper paper;
    paper.feed(bytes);
    return paper.takeSheets();
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int n = 0; n < times; ++n) all += text;
    return all;
}

// The defaults describe plain text, so a case spells out only what differs. The text comes last in
// PrintedRun but third here.
PrintedRun run(int left, int top, std::string text, int pitch = kPica, bool underlined = false) {
    return {left, top, pitch, underlined, std::move(text)};
}

TEST(PrinterPaper, ControlTextsSetTheStyleAndPlaceOfTheRuns) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<PrintedRun> runs;
    };
    // Places follow from the widths before them. A double-width A takes two cells and a plain B
    // one, so C starts at 3 * kPica. Blanks that are not underlined move the carriage without
    // starting a run, while underlined ones are part of it. New line spacing counts from the next
    // line feed: B at 8 lines per inch is still at kLine, and C lies one narrower step below. The
    // byte count 4 is given because the text holds a NUL, which would otherwise end it.
    const std::vector<Case> cases = {
        {"a line in one run, blanks inside it kept",
         "HELLO  WORLD\r\n",
         {run(0, 0, "HELLO  WORLD")}},
        {"blanks around a line only move the carriage", "   AB   \r\n", {run(3 * kPica, 0, "AB")}},
        {"control codes and unknown commands print nothing",
         std::string("\x07"
                     "A\x00"
                     "B",
                     4) +
             kEsc +
             "@C\x7f"
             "D",
         {run(0, 0, "ABCD")}},
        {"condensed print on and off",
         "\x0f"
         "AB\x12"
         "CD",
         {run(0, 0, "AB", kCondensed), run(2 * kCondensed, 0, "CD")}},
        {"double width, plain and condensed",
         "\x0e"
         "A\x14"
         "B\x0f\x0e"
         "C",
         {run(0, 0, "A", 2 * kPica), run(2 * kPica, 0, "B"),
          run(3 * kPica, 0, "C", 2 * kCondensed)}},
        {"underline by code and by digit, blanks underlined too",
         "A" + kEsc + "-\x01 B" + kEsc + "-0 C" + kEsc + "-1D  " + kEsc + "-" +
             std::string(1, '\0'),
         {run(0, 0, "A"), run(kPica, 0, " B", kPica, true), run(4 * kPica, 0, "C"),
          run(5 * kPica, 0, "D  ", kPica, true)}},
        {"special print on and off is dropped",
         kEsc +
             "X\x01"
             "SPECIAL" +
             kEsc + "X" + std::string(1, '\0'),
         {run(0, 0, "SPECIAL")}},
        {"8 and 6 lines per inch",
         "A\r\n" + kEsc + "0B\r\nC" + kEsc + "2\r\nD",
         {run(0, 0, "A"), run(0, kLine, "B"), run(0, kLine + kEightLinesPerInch, "C"),
          run(0, 2 * kLine + kEightLinesPerInch, "D")}},
        {"carriage return prints over the line", "ABC\rX", {run(0, 0, "ABC"), run(0, 0, "X")}},
        {"line feed alone starts the next line at the left",
         "AB\nC",
         {run(0, 0, "AB"), run(0, kLine, "C")}},
        {"PC characters above 127 are characters", "\xdb\x82\xc9", {run(0, 0, "\xdb\x82\xc9")}},
        {"a line longer than the carriage goes on on the next line",
         std::string(81, 'X') + "\r\n",
         {run(0, 0, std::string(80, 'X')), run(0, kLine, "X")}},
        {"a condensed line of 137 characters fits the carriage",
         "\x0f" + std::string(138, '=') + "\r\n",
         {run(0, 0, std::string(137, '='), kCondensed), run(0, kLine, "=", kCondensed)}},
    };
    for (const Case& c : cases) {
        const auto sheets = printed(c.bytes);
        ASSERT_EQ(sheets.size(), 1u) << c.what;
        // Runs are compared in the order they were printed, so text printed over a line stays a
        // run of its own at the same place.
        EXPECT_EQ(sheets[0].runs, c.runs) << c.what;
    }
}

TEST(PrinterPaper, FormFeedsAndFullSheetsStartNewSheets) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t sheets;
        int lastSheetsFirstTop;  // -1: the last sheet is blank
    };
    const std::string line = "LINE\r\n";
    const std::vector<Case> cases = {
        {"nothing printed", "", 0, -1},
        {"only control texts and line ends", "\x12" + kEsc + "2\r\n\r\n", 0, -1},
        {"a printout ending with a form feed", "A\r\nB\r\n\f", 1, 0},
        {"a form feed on a blank sheet ejects it", "\f", 1, -1},
        {"two printed sheets", "A\fB\f", 2, 0},
        {"a blank sheet between", "A\f\fB", 3, 0},
        {"text after the last form feed", "A\fB\r\nC", 2, 0},
        {"66 lines fill a sheet and its form feed adds none", repeated(line, 66) + "\f", 1, 0},
        {"the 67th line tops the next sheet", repeated(line, 67), 2, 0},
        {"88 lines at 8 per inch fill a sheet", kEsc + "0" + repeated(line, 88) + "\f", 1, 0},
        {"line feeds past the end go on into the next sheet", std::string(70, '\n') + "X", 2,
         4 * kLine},
        {"a form feed there ejects the sheet they reached", std::string(70, '\n') + "\fX", 3, 0},
        {"a line across the perforation starts the next sheet",
         kEsc + "0" + std::string(87, '\n') + kEsc + "2X", 2, 0},
    };
    for (const Case& c : cases) {
        const auto sheets = printed(c.bytes);
        ASSERT_EQ(sheets.size(), c.sheets) << c.what;
        // A printout without sheets has no last sheet to look at.
        if (sheets.empty()) continue;
        const auto& runs = sheets.back().runs;
        EXPECT_EQ(runs.empty() ? -1 : runs.front().top, c.lastSheetsFirstTop) << c.what;
    }
}

TEST(PrinterPaper, EachPrintoutStartsOnFreshPaperInTheStartingStyle) {
    PrinterPaper paper;
    // Leaves condensed, double width, underlining and 8 lines per inch switched on, and ends in
    // the middle of a command.
    paper.feed("\x0f\x0e" + kEsc + "0" + kEsc + "-1FIRST\r\n" + kEsc);
    ASSERT_EQ(paper.takeSheets().size(), 1u);
    // The unfinished escape is gone too: "-" is a character again.
    paper.feed("-SECOND\r\nX");
    const auto sheets = paper.takeSheets();
    ASSERT_EQ(sheets.size(), 1u);
    // run() expects plain pica without underlining, and the X at kLine shows 6 lines per inch:
    // each setting of the first printout is back at its start. Had the escape been kept, the "-"
    // would have gone into a command and been missing from the text.
    EXPECT_EQ(sheets[0].runs, (std::vector{run(0, 0, "-SECOND"), run(0, kLine, "X")}));
}

}  // namespace
}  // namespace reelkeep::platform
