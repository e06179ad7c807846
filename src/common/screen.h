#pragma once
// Drawing on the 80 x 25 screen every screen of both programs shares: direct
// cell writes, the window clear, the screen save area, the title frame (title
// and date in row 1, frame lines in rows 1 and 22), the key bar (rows 23-25)
// and the framed box, all in the colours of the block's colour scheme.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "common/frame.h"
#include "common/handoff.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace reelkeep::common {

// ---- Colour scheme ----------------------------------------------------------
// The scheme holds nine colour pairs (foreground, background) in entries
// 1-18, the attribute byte of each pair in entries 21-29 and the framed box's
// attribute in entry 30. A pair is named by its first entry.
namespace pair {
inline constexpr int kNormal = 1;        // labels, prompts, titles, the password box
inline constexpr int kValue = 3;         // values on display; every entry returns to it
inline constexpr int kEditing = 5;       // the field being edited, key bar labels
inline constexpr int kHighlight = 7;     // left to the programs' own screens
inline constexpr int kCursor = 9;        // the block cursor, "TOO LARGE!" / "TOO SMALL!"
inline constexpr int kAccent = 11;       // left to the programs' own screens
inline constexpr int kBackground = 13;   // screen background and frame lines
inline constexpr int kKeyNames = 15;     // key bar key names and message
inline constexpr int kSecondLabel = 17;  // labels of fields the cursor skips
}  // namespace pair

// Attribute entries: the attribute of pair p is entry 20 + (p + 1) / 2.
namespace attr {
inline constexpr int kNormal = 21;
inline constexpr int kValue = 22;
inline constexpr int kEditing = 23;
inline constexpr int kHighlight = 24;
inline constexpr int kCursor = 25;
inline constexpr int kAccent = 26;
inline constexpr int kBackground = 27;
inline constexpr int kKeyNames = 28;
inline constexpr int kSecondLabel = 29;
inline constexpr int kBox = 30;
}  // namespace attr

inline constexpr std::string_view kColorDisplay = "GRAPHICS/COLOR";
inline constexpr std::string_view kMonochromeDisplay = "MONOCHROME";

// Fills the colour scheme and its whole-number copy for the block's display
// mode: the colour row for "GRAPHICS/COLOR", the monochrome row for anything
// else, the attributes from the pairs, 48 for the box.
void fillColorScheme(HandOffBlock& block);
// Fills line styles 1-4 (full blocks, double line, single line, angles).
void fillLineStyles(HandOffBlock& block);

// The field cursor as the block delivers it (its cursor text, a full block),
// one character; a block without one gets the full block.
std::string cursorText(const HandOffBlock& block);

// The attribute byte the scheme holds for a colour pair.
inline std::uint8_t pairAttribute(const HandOffBlock& block, int pair) {
    return block.attribute(20 + (pair + 1) / 2);
}

// The current colours for ordinary output become the pair's.
void setPair(platform::Video& video, const HandOffBlock& block, int pair);
inline void setPair(Frame& frame, int pair) {
    setPair(frame.console.video, frame.block, pair);
}

// ---- Output at a place, beep and bell ---------------------------------------
// What every screen of both programs writes with.

// Ordinary output at a place in the colours of a pair; the value colours,
// to which every entry and message returns, are set again afterwards.
void write(Frame& frame, int row, int column, std::string_view text, int pair);
// Direct output on page 0 in the attribute of a colour scheme entry (21-30).
void put(Frame& frame, int row, int column, std::string_view text, int entry);
// The speaker's short beep.
void beep(Frame& frame);
// The bell every refusal rings: the block's bell text written to the screen.
void bell(Frame& frame);

// ---- Line styles ------------------------------------------------------------
namespace line {
inline constexpr int kBlocks = 1;
inline constexpr int kDouble = 2;  // menus and working screens
inline constexpr int kSingle = 3;  // the error screen
inline constexpr int kAngles = 4;  // the message screen of a program switch
}  // namespace line

// ---- Direct output ----------------------------------------------------------
// Writes the text into the cells of a text page (0-3) from the row and column
// on, every character in the attribute; past column 80 it goes on in column 1
// of the next row. The cursor and the current colours stay as they are. A page
// outside 0-3 or an empty text writes nothing.
void PutText(platform::Video& video, int page, std::string_view text, int row, int column,
             std::uint8_t attribute);

// Blanks rows top-bottom, columns left-right (inclusive) in light grey on
// black.
void clearWindow(platform::Video& video, int top, int left, int bottom, int right);

// One saved screen; a second save replaces the first.
using ScreenSaveArea = platform::Page;
void saveScreen(const platform::Video& video, ScreenSaveArea& area);
void restoreScreen(platform::Video& video, const ScreenSaveArea& area);

// Switches Caps Lock and Num Lock on, so typed letters arrive as the
// installation's letters setting says (capitals, by default).
void capsAndNumLock(platform::Keyboard& keyboard);

// ---- Frame and key bar ------------------------------------------------------
// Clears the screen and paints the frame lines of the line style in rows 1 and
// 22 with the title and today's date in row 1; the cursor then waits at row
// 3, column 1 in the value colours.
void titleFrame(Frame& frame, std::string_view title, int lineStyle);

// The texts shown under F1-F10. A screen sets the labels it needs; the key
// bar shows them and empties them, so no label outlives its screen.
class KeyLabels {
  public:
    KeyLabels() = default;
    KeyLabels(std::initializer_list<std::pair<int, std::string>> labels);
    // Key 1-10.
    std::string& operator[](int key) { return labels_.at(key - 1); }
    const std::string& operator[](int key) const { return labels_.at(key - 1); }
    void clear();
    bool empty() const;

  private:
    std::array<std::string, 10> labels_{};
};

// The labels of a form's keys: F1 and F2 move the cursor up and down, F10
// aborts, and with the page keys F3 and F4 move to the page before and after.
enum class FormKeys { kCursor, kCursorAndPages };
KeyLabels formKeyLabels(FormKeys keys);

// Paints rows 23-25: the message in row 23 (an empty message leaves the row
// as it is), the key names in row 24 and the labels in row 25, each label
// from its key's column on (a label longer than 7 characters runs into the
// next key's place; an empty one shows 7 blanks). Leaves the normal colours
// set and the labels empty.
void keyBar(Frame& frame, std::string_view message, KeyLabels& labels);
void keyBar(Frame& frame, std::string_view message, KeyLabels&& labels = {});

// A double-line box at row, column of the given height and width, either
// grown from its centre outwards or drawn at once; the clear-inside flag then
// blanks its inside (one column in from each side).
void framedBox(Frame& frame, int row, int column, int height, int width, bool atOnce,
               bool clearInside);
// The lines of the same double-line box, drawn at once in the attribute of a
// colour scheme entry; what lies inside them stays as it is.
void boxLines(Frame& frame, int row, int column, int height, int width, int entry);

}  // namespace reelkeep::common
