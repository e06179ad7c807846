/*
 * Draws one diagnostic screen from the hand-off block and then echoes keys until Esc is pressed
 * twice running. The program's single place builds a GlanceScreen, whose run draws everything once
 * and afterwards rewrites only the key row. Text reaches the screen through put, and the values
 * are first cut or padded to a fixed width. Leaving hands control to the main menu; if that call
 * returns, the place reports no successor and the program ends.
 */
#include "diagnostics/glance.h"

#include <cstdio>

#include "common/program_switch.h"
#include "common/screen.h"
#include "platform/key_names.h"

namespace reelkeep::diagnostics {

namespace {

using common::Frame;

// Rows and columns count from 1. The left values end at column 44, before the right labels at 48,
// and the right values end at 58 + 23 - 1 = 80.
constexpr int kLeftLabel = 2;
constexpr int kLeftValue = 15;
constexpr int kLeftWidth = 30;
constexpr int kRightLabel = 48;
constexpr int kRightValue = 58;
constexpr int kRightWidth = 23;
constexpr int kPairsRow = 10;
constexpr int kCharactersRow = 12;
constexpr int kKeyRow = 21;
constexpr int kKeyValue = 12;

// A text cut to width; a long one keeps its end, which is the telling part
// of a path, and says that it was cut.
std::string fitted(const std::string& text, int width) {
    // Shorter text is padded so that it covers what stood there before. With width 30, a
    // 47-character path becomes "..." and its last 27 characters. Width must be at least 3 when
    // text is longer, because room is unsigned.
    const auto room = static_cast<std::size_t>(width);
    if (text.size() <= room) return text + std::string(room - text.size(), ' ');
    return "..." + text.substr(text.size() - (room - 3));
}

std::string directory(const std::string& text) {
    return text.empty() ? "(CURRENT DIRECTORY)" : text;
}

std::string orNone(const std::string& text) {
    return text.empty() ? "(NONE)" : text;
}

class GlanceScreen {
  public:
    explicit GlanceScreen(Frame& frame) : frame_(frame), block_(frame.block) {}

    // Shows every key until Esc twice in a row, then leaves.
    void run() {
        draw();
        // Any other key sets the count back to 0: Esc, x, Esc gives 1, 0, 1, and only one more Esc
        // ends the loop.
        for (int escapes = 0; escapes < 2;) {
            const platform::Key key = frame_.console.keyboard.wait();
            escapes = key == platform::kEsc ? escapes + 1 : 0;
            // The hint belongs to the first Esc only; on the second the count is already 2.
            showKey(key, escapes == 1);
        }
        common::returnToMainMenu(frame_);
    }

  private:
    void put(int row, int column, std::string_view text, int attributeEntry) {
        common::put(frame_, row, column, text, attributeEntry);
    }
    void value(int row, int labelColumn, std::string_view label, int valueColumn,
               const std::string& text, int width) {
        put(row, labelColumn, label, common::attr::kNormal);
        put(row, valueColumn, fitted(text, width), common::attr::kValue);
    }

    void draw() {
        common::titleFrame(frame_, "GLANCE - SUITE DIAGNOSTICS", common::line::kDouble);
        frame_.console.keyboard.setCapsLock(false);
        namespace s = common::setting;
        value(3, kLeftLabel, "PROGRAM DIR", kLeftValue, directory(block_.programDirectory),
              kLeftWidth);
        value(4, kLeftLabel, "DATA DIR", kLeftValue, directory(block_.dataDirectory), kLeftWidth);
        value(5, kLeftLabel, "WORK DIR", kLeftValue, directory(block_.workDirectory), kLeftWidth);
        value(6, kLeftLabel, "LEND DIR", kLeftValue, directory(block_.settings[s::kLendDirectory]),
              kLeftWidth);
        value(7, kLeftLabel, "INTAKE DIR", kLeftValue,
              directory(block_.settings[s::kIntakeDirectory]), kLeftWidth);
        // The printer has no neighbour on the right of row 8, so its value may run to the last
        // column.
        value(8, kLeftLabel, "PRINTER", kLeftValue, orNone(block_.settings[s::kPrinterDestination]),
              platform::kColumns - kLeftValue + 1);
        value(3, kRightLabel, "DISPLAY", kRightValue, orNone(block_.displayMode), kRightWidth);
        value(4, kRightLabel, "NETWORK", kRightValue, orNone(block_.settings[s::kNetworkKeyword]),
              kRightWidth);
        value(5, kRightLabel, "TERMINAL", kRightValue, orNone(block_.settings[s::kTerminalNumber]),
              kRightWidth);
        value(6, kRightLabel, "SOUND", kRightValue, orNone(block_.soundSwitch), kRightWidth);
        drawPairs();
        drawCharacters();
        put(kKeyRow, kLeftLabel, "KEY TEST", common::attr::kNormal);
        common::keyBar(frame_, "PRESS ANY KEY TO SEE ITS CODE - ESC TWICE LEAVES");
    }

    void drawPairs() {
        put(kPairsRow, kLeftLabel, "COLOUR PAIRS", common::attr::kNormal);
        for (int pair = 1; pair <= 9; ++pair) {
            // Pair n is held in entries 2n - 1 and 2n, so pair 9 uses 17 and 18. Its ready-made
            // attribute is entry 20 + n. Samples are 7 wide and 8 apart, which leaves a gap
            // between them.
            const std::string sample = " " + std::to_string(block_.colorNumbers[2 * pair - 1]) +
                                       "," + std::to_string(block_.colorNumbers[2 * pair]);
            put(kPairsRow + 1, kLeftLabel + 8 * (pair - 1), fitted(sample, 7), 20 + pair);
        }
        // The tenth place in the same spacing, column 74.
        put(kPairsRow + 1, kLeftLabel + 8 * 9, " BOX ", common::attr::kBox);
    }

    void drawCharacters() {
        put(kCharactersRow, kLeftLabel, "CHARACTERS", common::attr::kNormal);
        for (int row = 0; row < 8; ++row) {
            char label[8];
            std::snprintf(label, sizeof label, "%3d", 32 * row);
            put(kCharactersRow + 1 + row, kLeftLabel, label, common::attr::kNormal);
            for (int i = 0; i < 32; ++i) {
                // Codes from 128 up may turn negative as char, but the byte is the same. The
                // explicit length of 1 matters for code 0, which would end a C string at once.
                const char c = static_cast<char>(32 * row + i);
                put(kCharactersRow + 1 + row, 7 + 2 * i, std::string_view(&c, 1),
                    common::attr::kValue);
            }
        }
    }

    void showKey(platform::Key key, bool firstEscape) {
        char codes[32];
        // With three-digit numbers this makes 20 characters and the closing null, within the 32 of
        // the buffer.
        std::snprintf(codes, sizeof codes, "CODE %3d  SCAN %3d  ", key.code, key.scan);
        std::string text = codes + platform::keyName(key);
        if (firstEscape) text += "  (ESC AGAIN LEAVES)";
        // Padding to the end of the row wipes a longer name left by the key before.
        put(kKeyRow, kKeyValue, fitted(text, platform::kColumns - kKeyValue + 1),
            common::attr::kValue);
    }

    // Both are references, so the frame must outlive the screen; block_ is the frame's own block,
    // not a copy.
    Frame& frame_;
    common::HandOffBlock& block_;
};

}  // namespace

common::ProgramPlaces<GlancePlace> glanceProgram() {
    common::ProgramPlaces<GlancePlace> places;
    places.first = GlancePlace::Diagnostics;
    places.run = [](Frame& frame, GlancePlace) -> std::optional<GlancePlace> {
        GlanceScreen(frame).run();
        // No next place: reached only when returnToMainMenu came back, and it ends the program.
        return std::nullopt;
    };
    return places;
}

}  // namespace reelkeep::diagnostics
