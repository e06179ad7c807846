#include "common/prompts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "common/fieldeditor.h"
#include "common/jumps.h"
#include "common/screen.h"
#include "data/number_text.h"
#include "platform/glyphs.h"

namespace reelkeep::common {

namespace {

namespace glyph = platform::glyph;

void printAt(platform::Video& video, int row, int column, std::string_view text) {
    video.locate(row, column);
    video.print(text);
}

// Blanks that centre a text of the given length in a line of the given
// room; halves round to even, as the PC runtime rounds.
std::string centring(int room, std::size_t length) {
    const double blanks = std::nearbyint((room - static_cast<double>(length)) / 2);
    return std::string(blanks > 0 ? static_cast<std::size_t>(blanks) : 0, ' ');
}

}  // namespace

void breakScreen(Frame& frame) {
    auto& video = frame.console.video;
    video.clearScreen();
    bell(frame);
    setPair(frame, pair::kNormal);
    video.print("CTRL-C PRESSED");
    video.newLine();
    video.newLine();
    video.print("PRESS [X] TO EXIT TO SYSTEM - OR - ANY OTHER KEY TO RESUME PROGRAM");
    // Only the capital leaves: a stray lower-case x with Caps Lock off must
    // not end the program.
    if (frame.console.keyboard.wait() == platform::character('X')) throw ExitToSystem{};
    throw ResetToFirstScreen{};
}

namespace {

constexpr int kCommandLength = 30;

// Ctrl-D in the command field itself starts the screen afresh.
struct RestartCommandScreen {};

// The working directory the commands run in, as the operator should see it.
std::string currentDirectory() {
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

void paintCommandScreen(Frame& frame) {
    auto& video = frame.console.video;
    titleFrame(frame, "PERFORM DOS FUNCTION", line::kDouble);
    setPair(frame, pair::kNormal);
    printAt(video, 24, 1, "[Esc] = Exit.");
    printAt(video, 3, 1, "Current drive and directory: ");
    video.print(currentDirectory());
    printAt(video, 9, 1,
            "Pressing [ENTER] without a command will cause you to exit to DOS.  To return");
    printAt(video, 10, 1, "to the program, enter \"EXIT\" at the DOS prompt.");
    printAt(video, 5, 1, "Enter DOS function to perform: ");
    // Host commands and file names are case-sensitive: they must arrive as
    // typed, not turned to capitals by the Caps Lock the title frame set.
    frame.console.keyboard.setCapsLock(false);
}

std::string readCommand(Frame& frame) {
    FieldEditor editor(frame);
    editor.setInterrupts({[&frame] { breakScreen(frame); }, [] { throw RestartCommandScreen{}; }});
    const EntryResult result = editor.edit({.kind = FieldKind::Text,
                                            .row = 5,
                                            .column = 31,
                                            .length = kCommandLength,
                                            .endingKeys = {KeyClass::Esc}});
    if (result.esc()) throw ResetToFirstScreen{};
    return result.text;
}

// After a command, its output stays in view until Enter or Esc.
void waitToReturn(Frame& frame) {
    auto& video = frame.console.video;
    printAt(video, 25, 1, "Press [ENTER] to return to Reelkeep...");
    video.setColors(31, video.background());
    video.print(std::string(1, glyph::kFullBlock));
    for (;;) {
        const platform::Key key = frame.console.keyboard.wait();
        if (key == platform::kEnter || key == platform::kEsc) return;
        bell(frame);
    }
}

void runCommandOnce(Frame& frame) {
    auto& video = frame.console.video;
    auto& programs = frame.console.programs;
    paintCommandScreen(frame);
    const std::string command = readCommand(frame);
    video.clearScreen();
    if (command.empty()) {
        video.locate(1, 1);
        video.showCursor(true, 0, 7);
        programs.runInteractiveShell();
    } else {
        video.locate(1, 1);
        video.print(programs.runCommand(command));
    }
    setPair(frame, pair::kNormal);
    video.locate(25, 1);
    video.showCursor(false);
    if (!command.empty()) waitToReturn(frame);
}

}  // namespace

void dosFunctionScreen(Frame& frame) {
    if (!checkPassword(frame, slot::kDosFunction, "PERFORM DOS FUNCTION", 12, 1))
        throw ResetToFirstScreen{};
    for (;;) {
        try {
            runCommandOnce(frame);
        } catch (const RestartCommandScreen&) {
        }
    }
}

namespace {

constexpr std::string_view kPasswordTune = "MF O2 T255 L16;A";
constexpr std::size_t kLongestPassword = 16;
constexpr int kAllowedTries = 5;
constexpr int kBoxWidth = 45;
// The level password of level k is company settings entry 28 + k.
constexpr int kLevelPasswordBase = 28;

// The required level of a function slot: the value of its text (an empty or
// non-numeric text is 0, no password), kept to the levels an installation
// can have so that a damaged entry cannot overflow the count.
int requiredLevel(const HandOffBlock& block, int slot) {
    constexpr double kMostLevels = 1000;
    const double level = data::readNumber(block.requiredLevels.at(slot));
    return static_cast<int>(std::clamp(level, -kMostLevels, kMostLevels));
}

// Letters usually arrive as capitals, so a password stored in lower case
// is also taken typed in capitals.
bool isPassword(const std::string& typed, const std::string& stored) {
    return typed == stored || typed == platform::inCapitals(stored);
}

bool passwordMatches(const Frame& frame, int level, const std::string& typed) {
    if (isPassword(typed, frame.masterPassword)) return true;
    const auto& company = frame.block.companySettings;
    for (int k = 1; k <= level && kLevelPasswordBase + k < static_cast<int>(company.size()); ++k)
        if (isPassword(typed, company[kLevelPasswordBase + k])) return true;
    return false;
}

class PasswordBox {
  public:
    PasswordBox(Frame& frame, std::string_view caption, int level, int row, int column)
        : frame_(frame),
          caption_(caption),
          level_(std::to_string(level)),
          row_(row),
          column_(column) {}

    void draw() {
        auto& video = frame_.console.video;
        setPair(frame_, pair::kNormal);
        printAt(video, row_, column_, centring(32, caption_.size()) + "  <<< " + caption_ + " >>>");
        const std::string rule(kBoxWidth - 2, glyph::kDoubleHorizontal);
        printAt(video, row_ + 1, 1, glyph::kDoubleTopLeft + rule + glyph::kDoubleTopRight);
        printAt(video, row_ + 2, column_,
                glyph::kDoubleVertical + std::string(" ENTER PASSWORD: "));
        cursor();
        video.print(std::string(25, ' ') + glyph::kDoubleVertical);
        printAt(video, row_ + 3, column_,
                glyph::kDoubleBottomLeft + rule + glyph::kDoubleBottomRight);
        const std::string levelLine = "LEVEL  " + level_ + "  REQUIRED";
        printAt(video, row_ + 4, column_, centring(31, levelLine.size()) + "  <<< LEVEL ");
        setPair(frame_, pair::kEditing);
        video.print(" " + level_ + " ");
        setPair(frame_, pair::kNormal);
        video.print(" REQUIRED >>>");
    }

    // One mark per typed character, never the characters themselves.
    void showTyped(std::size_t length) {
        auto& video = frame_.console.video;
        setPair(frame_, pair::kNormal);
        printAt(video, row_ + 2, column_ + 18, std::string(length, '*'));
        cursor();
        video.print(" ");
    }

  private:
    void cursor() {
        setPair(frame_, pair::kCursor);
        frame_.console.video.print(cursorText(frame_.block));
        setPair(frame_, pair::kNormal);
    }

    Frame& frame_;
    std::string caption_;
    std::string level_;
    int row_;
    int column_;
};

// Reads one password into typed; false when the operator gave up.
bool readPassword(Frame& frame, PasswordBox& box, std::string& typed) {
    auto& speaker = frame.console.speaker;
    for (;;) {
        const platform::Key key = frame.console.keyboard.wait();
        if (key.extended()) {
            speaker.beep();
        } else if (key == platform::kEsc) {
            return false;
        } else if (key == platform::kEnter) {
            return !typed.empty();
        } else if (key == platform::kBackspace) {
            if (typed.empty()) {
                speaker.beep();
                continue;
            }
            typed.pop_back();
            box.showTyped(typed.size());
        } else {
            if (typed.size() == kLongestPassword) return false;
            typed.push_back(static_cast<char>(key.code));
            box.showTyped(typed.size());
        }
    }
}

}  // namespace

bool checkPassword(Frame& frame, int slot, std::string_view caption, int row, int column) {
    const int level = requiredLevel(frame.block, slot);
    capsAndNumLock(frame.console.keyboard);
    bool accepted = true;
    if (level != 0) {
        auto& speaker = frame.console.speaker;
        speaker.play(kPasswordTune);
        PasswordBox box(frame, caption, level, row, column);
        for (int tries = 1;; ++tries) {
            std::string typed;
            box.draw();
            if (!readPassword(frame, box, typed)) {
                accepted = false;
                break;
            }
            if (passwordMatches(frame, level, typed)) break;
            if (tries < kAllowedTries) {
                speaker.beep();
                continue;
            }
            for (int i = 0; i < 3; ++i) speaker.beep();
            frame.console.video.clearScreen();
            throw ExitToSystem{kWrongPasswordsStatus,
                               std::to_string(kAllowedTries) + " wrong passwords for " +
                                   std::string(caption) + "; the program ended"};
        }
    }
    setPair(frame, pair::kValue);
    return accepted;
}

}  // namespace reelkeep::common
