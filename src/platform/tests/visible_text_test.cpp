// Control characters from outside the program never reach a terminal as
// such: they are shown as escapes, whole texts and streamed texts alike.

#include "platform/visible_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace reelkeep::platform {
namespace {

struct Case {
    std::string text;
    std::string shown;
};

const Case kCases[] = {
    {"PATRA-1.FIL record 3: \"12-01-1995\"\n", "PATRA-1.FIL record 3: \"12-01-1995\"\n"},
    {"\x1B]0;owned\x07\x1B[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
    {std::string("a\0b\rc\x7F", 6), "a\\x00b\\x0Dc\\x7F"},
    {"col\tumn", "col\tumn"},
    {"\xC2\x9B"
     "31m and \xC3\xA9",
     "\\u009B31m and \xC3\xA9"},  // a C1 CSI; an e acute stays
    {"C:\\DATA\\", "C:\\DATA\\"},
    {"\xC2", "\xC2"},
};

TEST(VisibleText, ControlCharactersAreShownAsEscapes) {
    for (const Case& c : kCases) {
        EXPECT_EQ(visibleText(c.text), c.shown) << c.shown;
        std::ostringstream target;
        {
            VisibleTextStream stream(target);
            for (char byte : c.text) stream << byte;  // a byte at a time
        }
        EXPECT_EQ(target.str(), c.shown) << "streamed: " << c.shown;
    }
}

}  // namespace
}  // namespace reelkeep::platform
