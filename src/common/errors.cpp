/*
 * Turns a caught exception into a Failure and shows it on a screen of its own until the user
 * resets or leaves. failureOf builds the Failure; errorScreen then plays the tune unless sound is
 * off, draws once and loops on keys. One table of texts decides whether failureOf keeps the
 * detail, which words stand beside the error number and whether the recorded file follows them.
 * The file name and the counters are read from the Frame while drawing, so they must still be
 * those of the failure at that time.
 */
#include "common/errors.h"

#include <map>

#include "common/program_switch.h"
#include "common/screen.h"
#include "platform/glyphs.h"

namespace reelkeep::common {

namespace {

namespace glyph = platform::glyph;

constexpr std::string_view kTune = "mB o3 t116 l16;D O2 E";
// Rows below the screen's own lines, for what only this implementation
// shows: the description of an unexpected fault, and the report of a
// diagnostic program that could not be started.
constexpr int kDetailRow = 17;
constexpr int kGlanceRow = 19;

// The views point at string literals, so they stay valid for the whole run. Where namesFile is set
// the text ends in " - ", ready for the recorded file.
struct Text {
    std::string_view text;
    bool namesFile;
};

// Built at the first call and shared by errorText, errorTextFitted and failureOf. A code added
// here also loses its detail line, since failureOf keeps the detail only for codes that are not in
// the table.
const std::map<int, Text>& errorTexts() {
    static const std::map<int, Text> texts{
        {platform::kOverflow, {" OVERFLOW ", false}},
        {platform::kOutOfMemory, {" OUT OF MEMORY ", false}},
        {platform::kDivisionByZero, {" DIVISION BY ZERO ", false}},
        {platform::kOutOfStringSpace, {" OUT OF STRING SPACE ", false}},
        {platform::kDeviceTimeout, {" DEVICE TIMEOUT ", false}},
        {platform::kDeviceFault, {" DEVICE FAULT ", false}},
        {platform::kOutOfPaper, {" OUT OF PAPER ", false}},
        {platform::kFileNotFound, {" FILE NOT FOUND - ", true}},
        {platform::kDiskFull, {" DISK FULL - ", true}},
        {platform::kInputPastEnd, {" INPUT PAST END - ", true}},
        {platform::kDeviceUnavailable, {" DEVICE UNAVAILABLE ", false}},
        {platform::kDiskWriteProtect, {" DISK WRITE PROTECT ", false}},
        {platform::kDiskNotReady, {" DISK NOT READY - ", true}},
        {platform::kDiskMediaError, {" DISK MEDIA ERROR - ", true}},
    };
    return texts;
}

// Holds references to the frame and the failure, so both must outlive it; errorScreen creates and
// runs it within one expression.
class ErrorScreen {
  public:
    ErrorScreen(Frame& frame, const Failure& failure) : frame_(frame), failure_(failure) {}

    ErrorChoice run() {
        if (frame_.block.soundSwitch != "OFF") frame_.console.speaker.play(kTune);
        draw();
        // The screen is drawn once, before the loop: a refused key only rings the bell, and a
        // GLANCE.EXE that fails to start adds its message to what already stands there.
        for (;;) {
            const platform::Key key = frame_.console.keyboard.wait();
            using platform::character;
            if (key == character('D') || key == character('d')) {
                startGlance();
            } else if (key == character('X') || key == character('x')) {
                video().setColors(7, 0);
                video().clearScreen();
                return ErrorChoice::Exit;
            } else if (key == platform::kEnter || key == platform::kEsc) {
                // The error screen is left standing on a reset, while X clears it.
                return ErrorChoice::Reset;
            } else {
                bell(frame_);
            }
        }
    }

  private:
    platform::Video& video() { return frame_.console.video; }
    void label(std::string_view text) {
        setPair(frame_, pair::kNormal);
        video().print(text);
    }
    // The blank on each side makes a value two cells wider than its text, which the widths and
    // columns worked out in draw allow for.
    void value(std::string_view text) {
        setPair(frame_, pair::kEditing);
        video().print(" ");
        video().print(text);
        video().print(" ");
    }
    // A blank line, then the label and its value on a line of their own.
    void entry(std::string_view labelText, std::string_view valueText) {
        video().newLine();
        label(labelText);
        value(valueText);
        video().newLine();
    }

    // Rows follow from the line feeds after row 3, so a device entry pushes the lines under it
    // down by two. The error text goes last because its column depends on the counters' lengths.
    void draw() {
        titleFrame(frame_, "ERROR DETECTED", line::kSingle);
        video().locate(23, 1);
        label("Note:  If you can't reset from this error by pressing [ENTER], press [X] to");
        video().locate(24, 1);
        label("re-start the program.");

        const auto& errors = frame_.errors;
        const std::string first = std::to_string(errors.counter1);
        const std::string second = std::to_string(errors.counter2);
        video().locate(3, 1);
        label("           ERROR NUMBER: ");
        value(std::to_string(failure_.code) + "/" + first + "/" + second);
        video().newLine();
        entry("         ON LINE NUMBER: ", std::to_string(failure_.location));
        entry("             IN PROGRAM: ", frame_.programName);
        // A printer's device text names its destination and the system's
        // reason after "LPT1:"; it keeps to its own row.
        if (!failure_.device.empty())
            entry("           ERROR DEVICE: ", fitted(failure_.device, platform::kColumns - 27));
        video().newLine();
        video().newLine();
        label("Record the above information and refer to your user's manual (Appendix F).");
        video().newLine();
        video().newLine();
        label("Press [ENTER] to reset...");
        setPair(frame_, pair::kCursor);
        video().print(std::string(1, glyph::kFullBlock));

        if (!failure_.detail.empty()) {
            video().locate(kDetailRow, 1);
            label("           ERROR DETAIL: ");
            setPair(frame_, pair::kEditing);
            // Only the label's 25 columns are taken off here, as the blanks are already part of
            // the fitted text; a long detail loses its end and the closing blank.
            video().print(fitted(" " + failure_.detail + " ", platform::kColumns - 25));
        }

        // With 53/4/2 the label fills columns 1-25 and the value with its blanks 26-33; the
        // counters have one digit each, so the text starts at 34 + 2 = 36, and every further
        // counter digit moves it one to the right.
        const int column = 34 + static_cast<int>(first.size() + second.size());
        video().locate(3, column);
        setPair(frame_, pair::kEditing);
        // The text may run on into the empty row below, never further.
        const int room = 2 * platform::kColumns - column + 1;
        video().print(errorTextFitted(room));
        setPair(frame_, pair::kValue);
    }

    // The error text in at most room characters: a long recorded file name
    // loses its beginning, since its end names the file.
    std::string errorTextFitted(int room) const {
        std::string text = errorText(failure_.code, frame_.errors.recordedFile);
        if (static_cast<int>(text.size()) <= room) return text;
        const auto& found = errorTexts().at(failure_.code);
        const std::string& file = frame_.errors.recordedFile;
        // On 80 columns, column 36 leaves room for 125; " FILE NOT FOUND - " takes 18, so the last
        // 103 characters of the name are kept and 18 + 3 + 103 + 1 fills the room exactly. The
        // name is longer than keep whenever the whole text did not fit, so the start given to
        // substr is not negative.
        const int keep = room - static_cast<int>(found.text.size()) - 4;  // "..." and " "
        return std::string(found.text) + "..." + file.substr(file.size() - keep) + " ";
    }

    // Cuts the end, whereas errorTextFitted drops the beginning of the file name.
    static std::string fitted(const std::string& text, int room) {
        return static_cast<int>(text.size()) <= room ? text : text.substr(0, room);
    }

    void startGlance() {
        const ProgramSwitch glance{frame_.block.programDirectory, "GLANCE.EXE", "", false};
        try {
            switchProgram(frame_, glance);
        } catch (const platform::RunError& error) {
            // The row is blanked first so that a shorter message leaves nothing of an earlier one
            // when D is pressed again.
            video().clearWindow(kGlanceRow, 1, kGlanceRow, platform::kColumns,
                                video().currentAttribute());
            video().locate(kGlanceRow, 1);
            setPair(frame_, pair::kEditing);
            video().print(fitted(" CANNOT START " + glance.directory + glance.file + " (ERROR " +
                                     std::to_string(error.code()) + ") ",
                                 platform::kColumns));
            setPair(frame_, pair::kValue);
        }
    }

    Frame& frame_;
    const Failure& failure_;
};

}  // namespace

Failure failureOf(const platform::RunError& error) {
    // A failure without a text of its own (a damaged record's) would show
    // only its number: its detail tells the file and the record.
    const bool hasText = errorTexts().contains(error.code());
    return {error.code(), error.location(), error.device(),
            hasText ? std::string() : error.detail()};
}

// Whatever is handed over as a std::exception becomes code 99, even if its real type is more
// specific. The description is copied, so the Failure can outlive the exception.
Failure failureOf(const std::exception& fault) {
    return {platform::kInternalFault, location::kUnexpectedFault, {}, fault.what()};
}

std::string errorText(int code, std::string_view recordedFile) {
    const auto found = errorTexts().find(code);
    // The empty result for an unknown code always fits, so errorTextFitted returns before it looks
    // the code up with at(), which would throw.
    if (found == errorTexts().end()) return {};
    std::string text(found->second.text);
    if (found->second.namesFile) {
        text += recordedFile;
        text += ' ';
    }
    return text;
}

ErrorChoice errorScreen(Frame& frame, const Failure& failure) {
    return ErrorScreen(frame, failure).run();
}

}  // namespace reelkeep::common
