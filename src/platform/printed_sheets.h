#pragma once
// What a dot-matrix printer makes of a printout's bytes: sheets of letter-size
// continuous paper with runs of text at their places, ready to be drawn.
//
// The printer understands the control texts of both printer types:
//   15 / 18        condensed print on / off: 17.1 characters per inch
//                  instead of 10
//   14 / 20        double width on / off: each character twice as wide
//   ESC 0 / ESC 2  8 / 6 lines per inch (6 at the start)
//   ESC - n        underline on (n = 1 or "1") / off (0 or "0"); underlined
//                  blanks are underlined too
//   ESC X n        special print: understood and dropped, as the sheet
//                  shows no difference
//   13             carriage return: back to the left edge, the next
//                  characters print over the line's
//   10             line feed: the next line, at the left edge
//   12             form feed: the next sheet
// Other control codes and other ESC commands are dropped, so no control
// code ever shows as text; every other byte is a character of the PC
// character set.
//
// The carriage is 8 inches wide: a character that would pass its end goes
// to the start of the next line, as the printer breaks an over-long line.
// A sheet is 11 inches long (66 lines at 6 per inch, 88 at 8); a line that
// would not fit on it any more goes to the top of the next sheet. A form
// feed always ejects the sheet in the printer, even a blank one, except
// when the line feeds before it have just reached the top of a new sheet:
// 66 lines and a form feed make one sheet, not a sheet and a blank one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep::platform {

// Places on the sheet are counted in 1/720 inch from the top left corner
// of the carriage's printing width.
inline constexpr int kUnitsPerInch = 720;
inline constexpr int kSheetLength = 11 * kUnitsPerInch;
inline constexpr int kCarriageWidth = 8 * kUnitsPerInch;
inline constexpr int kPica = kUnitsPerInch / 10;  // 10 characters per inch
inline constexpr int kCondensed = 42;             // about 17.1 per inch
inline constexpr int kSixLinesPerInch = kUnitsPerInch / 6;
inline constexpr int kEightLinesPerInch = kUnitsPerInch / 8;

// Characters printed side by side in one style. Blanks that are not
// underlined only move the carriage: a run never starts or ends with one.
struct PrintedRun {
    int left = 0;       // of the first character
    int top = 0;        // of the line
    int pitch = kPica;  // the width of each character
    bool underlined = false;
    std::string text;  // PC character codes

    bool operator==(const PrintedRun&) const = default;
};

struct PrintedSheet {
    std::vector<PrintedRun> runs;

    bool operator==(const PrintedSheet&) const = default;
};

class PrinterPaper {
  public:
    void feed(std::string_view bytes);
    // The sheets the printout made: every sheet ejected by a form feed and
    // the sheet in the printer when something is printed on it. The paper
    // is then fresh for the next printout.
    std::vector<PrintedSheet> takeSheets();

  private:
    enum class Expecting { Character, EscapeCommand, UnderlineSwitch, SpecialPrintSwitch };

    void control(std::uint8_t code);
    void escape(std::uint8_t command);
    void character(std::uint8_t code);
    int pitch() const;
    void lineFeed();
    void formFeed();
    void turnSheet();
    // Brings the line the carriage is on onto the sheet before printing.
    void keepLineOnSheet();

    Expecting expecting_ = Expecting::Character;
    bool condensed_ = false;
    bool doubleWidth_ = false;
    bool underlined_ = false;
    int lineSpacing_ = kSixLinesPerInch;
    int left_ = 0;
    int top_ = 0;
    PrintedSheet sheet_;
    std::vector<PrintedSheet> ejected_;
};

}  // namespace reelkeep::platform
