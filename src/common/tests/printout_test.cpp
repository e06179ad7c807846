/*
 * Writes lines, texts and control sequences through a printout and compares what reached the
 * harness's printer, byte for byte, including where blanks replace control characters and when the
 * printer is told to finish.
 */
#include "common/printout.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace reelkeep::common {
namespace {

using testing::Harness;

TEST(Printout, LinesEndWithCrLfAndControlTextsGoOutAsTheyAre) {
    Harness h;
    h.block().printerSetup = std::string("\x12\x1b\x32", 3);
    h.block().formFeed = "\x0C";
    Printout printout(h.frame());
    printout.setUp();
    printout.line("HEADING");
    printout.emptyLines(2);
    printout.text("NAME ");
    printout.line("'S");
    printout.formFeed();
    printout.line("NEXT SHEET");
    EXPECT_EQ(h.printer().finishes, 0) << "nothing is finished before the end";
    printout.finish();
    EXPECT_EQ(h.printer().output, "\x12\x1b\x32HEADING\r\n\r\n\r\nNAME 'S\r\n\x0CNEXT SHEET\r\n");
    EXPECT_EQ(h.printer().finishes, 1);
}

TEST(Printout, ControlCharactersOfADataLineArePrintedAsBlanks) {
    Harness h;
    Printout printout(h.frame());
    printout.text("\x0F");  // condensed print, sent by the program
    // The literal is split because the E would otherwise be read as part of the hexadecimal escape
    // before it. The length of 12 is given because the data holds a null character, where a plain
    // C string would end.
    printout.dataLine(
        std::string("SMITH\x1B"
                    "E\x0C\x7F\0JO",
                    12));
    EXPECT_EQ(h.printer().output, "\x0FSMITH E   JO\r\n");
}

TEST(Printout, NoEmptyLinesForACountBelowOne) {
    for (int count : {0, -3}) {
        Harness h;
        Printout printout(h.frame());
        // A negative count must print nothing rather than run on.
        printout.emptyLines(count);
        EXPECT_EQ(h.printer().output, "") << count;
    }
}

}  // namespace
}  // namespace reelkeep::common
