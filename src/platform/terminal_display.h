#pragma once
// The terminal as the PC's screen: page 0 of the Video, mirrored.
//
// Only cells that changed since the last drawing are written (the Video's
// generation tells whether anything changed at all), then the cursor is put
// where the Video has it, shown as an underline or a block, or hidden.
// The 80 x 25 screen stands in the middle of a larger terminal (the margins
// blank); a smaller one shows only "Please enlarge the terminal to at least
// 80 x 25" and the size it has until it is resized.
//
// Colours: the attribute byte is foreground (bits 0-3), background (bits
// 4-6) and blink (bit 7, shown as blinking text). The PC's colour numbers
// (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey, and
// 8-15 their bright forms) become curses colours; a terminal with 16 colours
// shows the bright ones as such, one with 8 shows them in bold so that they
// stay distinct. A terminal without colours, and the display mode
// MONOCHROME, show the monochrome adapter's attributes (monochromeLook of
// platform/video.h).

#include <cstdint>

#include "platform/video.h"

namespace reelkeep::platform {

inline constexpr const char* kEnlargeMessage = "Please enlarge the terminal to at least 80 x 25";

class TerminalDisplay {
  public:
    // Needs curses started (a TerminalSession).
    TerminalDisplay(const Video& video, bool monochrome);

    void setMonochrome(bool monochrome);
    // Brings the terminal up to date with page 0 and the cursor.
    void refresh();
    // Draws everything anew: after a resize, or when the terminal was given
    // back by a command that ran on it.
    void redrawAll();
    bool tooSmall() const;
    // How many cells the last refresh wrote (minimal updates are visible).
    int cellsDrawn() const { return cellsDrawn_; }

  private:
    enum class Palette { Monochrome, Eight, Sixteen };
    // Where the screen's top left cell stands on the terminal, 0-based.
    struct Origin {
        int row = 0;
        int column = 0;
        bool operator==(const Origin&) const = default;
    };
    static Origin centred();
    void drawCell(int index, Cell cell);
    void placeCursor();
    void showEnlargeMessage();
    short pairFor(int foreground, int background) const;

    const Video& video_;
    Palette terminalPalette_ = Palette::Monochrome;
    bool monochrome_ = false;
    short firstPair_ = 1;
    Page drawn_{};
    Origin origin_{};
    bool valid_ = false;
    bool enlargeShown_ = false;
    std::uint64_t drawnGeneration_ = 0;
    int cursorShape_ = -1;
    int cellsDrawn_ = 0;
};

}  // namespace reelkeep::platform
