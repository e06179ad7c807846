// The bytes every report section shares: the page header, the control
// texts a report starts with on either printer type, the wide pages and
// the closing lines.

#include "stats/report_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "stats/tests/report_fixture.h"

namespace reelkeep::stats {
namespace {

using namespace testing;

using PrinterFixture = ReportFixture;

TEST(PageHeader, CentresCompanyAndTitlesAndPlacesThePageNumberFromTheRight) {
    PrinterFixture f;
    f.printer.page.number = 3;
    f.printer.page.title = "MOVIE PROFILE";  // 13: 33 blanks either side
    f.printer.pageHeader();
    EXPECT_EQ(f.output(), printed({std::string(79, '='), blanks(29) + "MAIN STREET VIDEO CO.",
                                   "   12-22-2026" + blanks(49) + "Page Number: 3",
                                   blanks(33) + "MOVIE PROFILE", std::string(79, '=')}));
}

TEST(PageHeader, WidePagesAreCentredOn131ColumnsAndShowTheSecondTitle) {
    PrinterFixture f;
    f.printer.page = {12, true,
                      "Top 5 Movies by # OF RENTS",        // 26: 105 spare, the odd one in front
                      "Period C (Closed on 07-01-2026)"};  // 31: 50 blanks
    f.printer.pageHeader();
    EXPECT_EQ(f.output(),
              printed({std::string(131, '='), blanks(55) + "MAIN STREET VIDEO CO.",
                       "   12-22-2026" + blanks(101) + "Page Number: 12",
                       blanks(53) + "Top 5 Movies by # OF RENTS",
                       blanks(50) + "Period C (Closed on 07-01-2026)", std::string(131, '=')}));
    const std::string numberLine = f.output().substr(f.output().find("   12-22"));
    EXPECT_EQ(numberLine.find("Page Number: "), 114u);  // column 115
}

TEST(PageHeader, ACompanyNameWiderThanThePageIsNotIndented) {
    PrinterFixture f;
    f.h.block().companySettings[data::company::kName] = std::string(90, 'N');
    f.printer.pageHeader();
    EXPECT_NE(f.output().find("\r\n" + std::string(90, 'N') + "\r\n"), std::string::npos);
}

TEST(ReportStart, SendsTheControlTextsOfThePrinterTypeTheCriteriaAskFor) {
    const std::string setUp1 = "\x12\x1b\x32";  // condensed off, 6 lines per inch
    const std::string setUp2 = std::string("\x12\x1b\x58\x00", 4);  // condensed off, special off
    struct Case {
        int printerType;
        bool condensed;
        bool special;
        std::string expected;
    };
    const Case cases[] = {
        {1, false, false, setUp1 + "\r\n"},  // the set-up and one empty line
        {1, true, false, setUp1 + "\x0f\r\n"},
        {1, false, true, setUp1 + "\r\n"},  // type 1 has no special print
        {2, false, true, setUp2 + "\x1b\x58\x01\r\n"},
        {2, true, true, setUp2 + "\x1b\x58\x01\r\n"},  // type 2 has no condensed print
    };
    for (const auto& c : cases) {
        PrinterFixture f(c.printerType);
        f.printer.startReport(c.condensed, c.special);
        EXPECT_EQ(f.output(), c.expected)
            << "type " << c.printerType << " condensed " << c.condensed << " special " << c.special;
    }
}

TEST(WidePages, StartCondensedAndEndWithTheSetUpText) {
    PrinterFixture f;
    f.printer.startWidePage();
    EXPECT_TRUE(f.printer.page.wide);
    f.printer.endWidePages();
    EXPECT_FALSE(f.printer.page.wide);
    EXPECT_EQ(f.output(), "\x12\x1b\x32\x0f\r\n\x12\x1b\x32");
}

TEST(ClosingLines, EndASectionWithAFormFeedAndNoLineEnd) {
    PrinterFixture f;
    f.printer.endOfReport(79);
    EXPECT_EQ(f.output(), printed({std::string(79, '='), "", "End of Report."}) + "\x0c");
}

}  // namespace
}  // namespace reelkeep::stats
