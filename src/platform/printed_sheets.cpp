#include "platform/printed_sheets.h"

#include <utility>

namespace reelkeep::platform {

namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kDoubleWidthOn = 14;
constexpr std::uint8_t kCondensedOn = 15;
constexpr std::uint8_t kCondensedOff = 18;
constexpr std::uint8_t kDoubleWidthOff = 20;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kDelete = 127;

bool isControl(std::uint8_t code) {
    return code < ' ' || code == kDelete;
}

// ESC - and ESC X take their switch as a code or as a digit.
bool switchedOn(std::uint8_t parameter) {
    return parameter == 1 || parameter == '1';
}

int end(const PrintedRun& run) {
    return run.left + static_cast<int>(run.text.size()) * run.pitch;
}

}  // namespace

void PrinterPaper::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        switch (std::exchange(expecting_, Expecting::Character)) {
            case Expecting::Character:
                if (code == kEscape) {
                    expecting_ = Expecting::EscapeCommand;
                } else if (isControl(code)) {
                    control(code);
                } else {
                    character(code);
                }
                break;
            case Expecting::EscapeCommand:
                escape(code);
                break;
            case Expecting::UnderlineSwitch:
                underlined_ = switchedOn(code);
                break;
            case Expecting::SpecialPrintSwitch:
                break;
        }
    }
}

void PrinterPaper::control(std::uint8_t code) {
    switch (code) {
        case kLineFeed:
            lineFeed();
            break;
        case kFormFeed:
            formFeed();
            break;
        case kCarriageReturn:
            left_ = 0;
            break;
        case kDoubleWidthOn:
        case kDoubleWidthOff:
            doubleWidth_ = code == kDoubleWidthOn;
            break;
        case kCondensedOn:
        case kCondensedOff:
            condensed_ = code == kCondensedOn;
            break;
        default:
            break;  // a bell or any other code prints nothing
    }
}

void PrinterPaper::escape(std::uint8_t command) {
    switch (command) {
        case '0':
            lineSpacing_ = kEightLinesPerInch;
            break;
        case '2':
            lineSpacing_ = kSixLinesPerInch;
            break;
        case '-':
            expecting_ = Expecting::UnderlineSwitch;
            break;
        case 'X':
            expecting_ = Expecting::SpecialPrintSwitch;
            break;
        default:
            break;  // a command this printer does not know is dropped whole
    }
}

int PrinterPaper::pitch() const {
    return (condensed_ ? kCondensed : kPica) * (doubleWidth_ ? 2 : 1);
}

void PrinterPaper::character(std::uint8_t code) {
    const int width = pitch();
    if (left_ + width > kCarriageWidth) lineFeed();
    const int left = left_;
    left_ += width;
    if (code == ' ' && !underlined_) return;

    keepLineOnSheet();
    auto& runs = sheet_.runs;
    // The blanks since the last character of the same line and style
    // join the run, so a line in one style is one run.
    if (!runs.empty()) {
        PrintedRun& last = runs.back();
        const int gap = left - end(last);
        if (last.top == top_ && last.pitch == width && last.underlined == underlined_ && gap >= 0 &&
            gap % width == 0) {
            last.text.append(static_cast<std::size_t>(gap / width), ' ');
            last.text.push_back(static_cast<char>(code));
            return;
        }
    }
    runs.push_back({left, top_, width, underlined_, std::string(1, static_cast<char>(code))});
}

void PrinterPaper::lineFeed() {
    left_ = 0;
    top_ += lineSpacing_;
}

void PrinterPaper::keepLineOnSheet() {
    while (top_ + lineSpacing_ > kSheetLength) {
        turnSheet();
        // Line feeds that went past the sheet's end went on into the next
        // one; a line across the perforation starts the next sheet.
        top_ = top_ >= kSheetLength ? top_ - kSheetLength : 0;
    }
}

void PrinterPaper::formFeed() {
    if (top_ >= kSheetLength) {
        keepLineOnSheet();
        // The line feeds already brought the paper to the top of a sheet.
        if (top_ == 0) return;
    }
    turnSheet();
    top_ = 0;
}

void PrinterPaper::turnSheet() {
    ejected_.push_back(std::move(sheet_));
    sheet_ = {};
    left_ = 0;
}

std::vector<PrintedSheet> PrinterPaper::takeSheets() {
    if (!sheet_.runs.empty()) ejected_.push_back(std::move(sheet_));
    std::vector<PrintedSheet> sheets = std::move(ejected_);
    *this = PrinterPaper();
    return sheets;
}

}  // namespace reelkeep::platform
