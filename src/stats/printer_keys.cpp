/*
 * Lets the operator start, hold or abandon a printout from the keyboard. The printer check and a
 * hold wait for one of two keys, while the checks made during printing or reading only poll and
 * return at once. Abandoning at the printer throws ReportAbandoned through the caller;
 * `escPressed` only reports the key and leaves the decision to its caller.
 */
#include "stats/printer_keys.h"

#include <string>

#include "common/ask.h"
#include "common/screen.h"
#include "platform/glyphs.h"

namespace reelkeep::stats {

namespace {

using common::pair::kCursor;
using common::pair::kNormal;
using common::pair::kValue;
using platform::kEnter;
using platform::kEsc;

constexpr int kKeysRow = 24;
constexpr int kReadyRow = 15;
constexpr std::string_view kAbortKey = "[Esc] = Abort & Exit.";
constexpr platform::Key kHold = platform::character('H');
constexpr platform::Key kContinue = platform::character('C');

// A text in the normal colours, followed by the block cursor.
void writeWithCursor(common::Frame& frame, int row, std::string_view text) {
    common::write(frame, row, 1, text, kNormal);
    // The text starts in column 1, so the 36 characters of the ENTER prompt put the cursor in
    // column 37.
    common::write(frame, row, 1 + static_cast<int>(text.size()),
                  std::string(1, platform::glyph::kFullBlock), kCursor);
}

void showHoldKey(common::Frame& frame, std::string_view text) {
    common::write(frame, kKeysRow, 1, text, kNormal);
}

}  // namespace

void printerCheck(ReportPrinter& printer, std::string_view reportName) {
    if (!printer.attended()) return;
    common::Frame& frame = printer.frame();
    common::bell(frame);
    common::titleFrame(frame, "CHECK PRINTER", common::line::kSingle);
    common::write(frame, kKeysRow, 1, kAbortKey, kNormal);
    constexpr std::string_view kReportLabel = "Report To Print: ";
    common::write(frame, 3, 1, kReportLabel, kNormal);
    common::write(frame, 3, 1 + static_cast<int>(kReportLabel.size()), reportName, kValue);
    common::write(frame, 7, 1, "Check to make sure:", kNormal);
    common::write(frame, 9, 1, "   your printer is on,", kNormal);
    common::write(frame, 10, 1, "      your printer has paper,", kNormal);
    common::write(frame, 11, 1, "         and the paper is aligned.", kNormal);
    writeWithCursor(frame, kReadyRow, "Press [ENTER] when ready to print...");

    if (common::waitForKeyRingingBell(frame, {kEnter, kEsc}) == kEsc) throw ReportAbandoned{};

    // Blanks the prompt together with its cursor block before the hold key is offered.
    common::write(frame, kReadyRow, 1, std::string(75, ' '), kValue);
    showHoldKey(frame, "[Esc] = Abort & Exit.      [H] = Hold Print.");
}

void holdCheck(ReportPrinter& printer) {
    if (!printer.attended()) return;
    common::Frame& frame = printer.frame();
    const auto key = frame.console.keyboard.poll();
    if (!key) return;
    if (*key == kEsc) {
        // Ejects the sheet in progress before the exception leaves, so later output does not start
        // in the middle of it.
        printer.printout().formFeed();
        throw ReportAbandoned{};
    }
    if (*key != kHold) return;
    writeWithCursor(frame, kKeysRow, "[Esc] = Abort & Exit.       [C] = Continue Printing. ");
    if (common::waitForKeyRingingBell(frame, {kEsc, kContinue}) == kEsc) throw ReportAbandoned{};
    // The hold text takes 53 columns and its cursor the 54th. The trailing blanks bring this text
    // to 54, so nothing of either remains.
    showHoldKey(frame, "[Esc] = Abort & Exit.      [H] = Hold Printing.       ");
}

bool escPressed(common::Frame& frame) {
    const auto key = frame.console.keyboard.poll();
    return key && *key == kEsc;
}

}  // namespace reelkeep::stats
