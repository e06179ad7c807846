#pragma once
// A harness with a block as a program started by hand fills it, the
// company named, and the report printer on it; and the printer bytes of a
// run of lines, for expected printouts written out in the tests.

#include <string>
#include <vector>

#include "common/settings.h"
#include "data/company_file.h"
#include "stats/report_printer.h"
#include "support/harness.h"

namespace reelkeep::stats::testing {

using reelkeep::testing::Harness;

inline constexpr std::string_view kCompany = "MAIN STREET VIDEO CO.";  // 21 characters

inline std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}

// Each line with its CR LF.
inline std::string printed(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

inline constexpr std::string_view kFormFeed = "\x0c";
// The set-up text of printer type 1: condensed off, 6 lines per inch.
inline constexpr std::string_view kSetUp = "\x12\x1b\x32";
inline constexpr std::string_view kCondensed = "\x0f";

struct ReportFixture {
    explicit ReportFixture(int printerType = 1) {
        common::Settings settings;
        settings.printerType = printerType;
        common::fillBlockFromSettings(h.block(), settings);
        h.block().companySettings[data::company::kName] = std::string(kCompany);
    }
    std::string& output() { return h.printer().output; }
    int bells() {
        int count = 0;
        for (const auto& sound : h.speaker().played) count += sound == "bell";
        return count;
    }

    Harness h;
    ReportPrinter printer{h.frame()};
};

}  // namespace reelkeep::stats::testing
