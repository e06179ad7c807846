/*
 * Lays out what the report sections have in common: set-up texts, page headers, rules and endings.
 * The width of headers follows page.wide, which startWidePage sets and endWidePages takes back, so
 * the two belong in pairs around the wide pages. Rules and closing lines outside the header take
 * their width from the caller.
 */
#include "stats/report_printer.h"

#include <string>

#include "common/handoff.h"
#include "data/company_file.h"

namespace reelkeep::stats {

namespace {

constexpr std::string_view kPageNumberLabel = "Page Number: ";
// The label ends 3 columns before the page's last column whatever the page
// number, as long as it has up to three digits.
constexpr int kPageNumberColumnsFromEnd = 16;

// A negative count gives no blanks; cast unchecked, it would become a huge length.
std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(count > 0 ? count : 0), ' ');
}

}  // namespace

// Condensed print is sent without a line end, so it shares the line that the special text or the
// empty string then ends.
void ReportPrinter::startReport(bool condensed, bool special) {
    const auto& texts = frame_.block.printerSettings;
    printout_.setUp();
    if (condensed) printout_.text(texts[common::printer_text::kCondensedOn]);
    printout_.line(special ? texts[common::printer_text::kSpecialOn] : std::string());
}

void ReportPrinter::startWidePage() {
    printout_.setUp();
    printout_.line(frame_.block.printerSettings[common::printer_text::kCondensedOn]);
    page.wide = true;
}

void ReportPrinter::endWidePages() {
    printout_.setUp();
    page.wide = false;
}

// A text centred on the page; of an odd number of blanks left over, the
// extra one goes in front.
void ReportPrinter::centred(std::string_view text) {
    // A 20-character text on 79 columns leaves 59 blanks, and (59 + 1) / 2 puts 30 in front. A
    // text wider than the page starts at column 1.
    const int spare = pageWidth() - static_cast<int>(text.size());
    printout_.dataLine(blanks((spare + 1) / 2) + std::string(text));
}

void ReportPrinter::pageHeader() {
    const int width = pageWidth();
    rule(width);
    centred(frame_.block.companySettings[data::company::kName]);
    const std::string dateLine = "   " + frame_.todayText;
    // On 79 columns the date and blanks fill 62, the label takes 63 to 75 and the number starts at
    // 76.
    printout_.line(
        dateLine +
        blanks(width - kPageNumberColumnsFromEnd - 1 - static_cast<int>(dateLine.size())) +
        std::string(kPageNumberLabel) + std::to_string(page.number));
    centred(page.title);
    if (!page.secondTitle.empty()) centred(page.secondTitle);
    rule(width);
}

void ReportPrinter::rule(int width) {
    printout_.line(std::string(static_cast<std::size_t>(width), '='));
}

void ReportPrinter::closingLines(int width, std::string_view text) {
    rule(width);
    printout_.line();
    printout_.line(text);
}

void ReportPrinter::endOfReport(int width) {
    closingLines(width, "End of Report.");
    printout_.formFeed();
}

std::string pictured(std::initializer_list<PicturedValue> pieces) {
    std::string line;
    for (const auto& [picture, value] : pieces) line += common::formatPicture(picture, {value});
    return line;
}

std::string periodTitle(char periodLetter, std::string_view closeDate) {
    return std::string("Period ") + periodLetter + " (Closed on " + std::string(closeDate) + ")";
}

}  // namespace reelkeep::stats
