/*
 * Checks the small text files by reading each one whole into lines and noting on the report what
 * does not fit. A file with too few lines gets one finding for the file as a whole; single values
 * are then judged line by line, with lines counted from 1. The option lists and the daily values
 * are checked for length only. The skip table is the one file that may be absent without going
 * through requireFile.
 */
#include "tools/check_settings.h"

#include <string>
#include <vector>

#include "data/company_file.h"
#include "data/options.h"

namespace reelkeep::tools {

namespace {

// The lines of a text file; false when it has fewer than `needed`.
bool linesOf(CheckContext& context, std::string_view name, std::size_t needed,
             std::string_view what, std::vector<std::string>& lines) {
    // The lines read are handed over even when the result is false, so a caller can still check
    // the part that is there. Surplus lines are no finding.
    lines = context.files.readLines(name);
    if (lines.size() >= needed) return true;
    context.report.note(name, "",
                        "has " + std::to_string(lines.size()) + " lines, but " + std::string(what) +
                            " take " + std::to_string(needed));
    return false;
}

void checkOptions(CheckContext& context) {
    std::vector<std::string> lines;
    linesOf(context, data::files::kOptions, data::options::kFileLines, "the option lists", lines);
}

void checkSkipTable(CheckContext& context) {
    std::vector<std::string> lines;
    const std::size_t needed = data::kSkipGroups * data::kSkipItems;
    linesOf(context, data::files::kSkip, needed, "the skip table's marks", lines);
    // A short table is checked as far as it goes, and lines after the last mark are left alone.
    for (std::size_t i = 0; i < std::min(lines.size(), needed); ++i) {
        const std::string& line = lines[i];
        // Text that is no number goes straight to the finding, so readNumber sees numbers only.
        // Zero passes besides the two marks.
        if (isNumberText(line)) {
            const double value = data::readNumber(line);
            if (value == 0 || value == data::skip::kStops || value == data::skip::kSkipped)
                continue;
        }
        context.report.note(data::files::kSkip, linePlace(static_cast<long>(i + 1)),
                            quoted(line) + " is neither 21 (the cursor stops) nor 29 (it skips)");
    }
}

void checkCompany(CheckContext& context) {
    std::vector<std::string> lines;
    // A short file ends this check, because entry below indexes the lines without a test of its
    // own.
    if (!linesOf(context, data::files::kCompany, data::kCompanyLines,
                 "the company settings and table", lines))
        return;
    // Entries count from 1, so entry(1) is lines[0], and the same number can be given to
    // linePlace.
    auto entry = [&](int number) -> const std::string& {
        return lines[static_cast<std::size_t>(number - 1)];
    };
    for (data::Period period : data::kPeriods) {
        const int number = data::company::periodClosedEntry(period);
        if (!context.calendar.isDateOrBlank(entry(number))) {
            context.report.note(
                data::files::kCompany, linePlace(number),
                "the date a counting period was closed, " + quoted(entry(number)) + ", is no date");
        }
    }
    // The lines that must hold a number or be blank: the fixed settings, the two entries of
    // membership types 1 to 3, and each line after the first kCompanyEntries. Type 0 adds only its
    // rentals per free rental.
    std::vector<int> numbers{data::company::kTitlesPrintoutBlankLines,
                             data::company::rentalsPerFreeEntry(0)};
    for (int type = 1; type <= 3; ++type) {
        numbers.push_back(data::company::membershipMonthsEntry(type));
        numbers.push_back(data::company::rentalsPerFreeEntry(type));
    }
    for (std::size_t line = data::kCompanyEntries + 1; line <= data::kCompanyLines; ++line)
        numbers.push_back(static_cast<int>(line));
    for (int number : numbers) {
        const std::string& text = entry(number);
        if (isNumberOrBlank(text)) continue;
        context.report.note(data::files::kCompany, linePlace(number),
                            quoted(text) + " is no number");
    }
}

void checkDaily(CheckContext& context) {
    std::vector<std::string> lines;
    linesOf(context, data::files::kDaily, data::kDailyEntries, "the daily values", lines);
}

void checkRequired(CheckContext& context, std::string_view name, void (*check)(CheckContext&)) {
    // The check runs only when requireFile has returned true, so the functions passed in can read
    // the file at once.
    if (requireFile(context, name)) checkGuarded(context, name, [&] { check(context); });
}

}  // namespace

void checkSettingsFiles(CheckContext& context) {
    checkRequired(context, data::files::kOptions, checkOptions);
    // A data directory without a skip table is one in which no field is skipped.
    if (context.files.exists(data::files::kSkip))
        checkGuarded(context, data::files::kSkip, [&] { checkSkipTable(context); });
    checkRequired(context, data::files::kCompany, checkCompany);
    checkRequired(context, data::files::kDaily, checkDaily);
}

}  // namespace reelkeep::tools
