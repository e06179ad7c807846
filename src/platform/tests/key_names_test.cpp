/*
 * Checks the names of keys given as pairs of character code and scan code, where a character code
 * of 0 leaves the scan code to decide the name.
 */
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include <string>

namespace reelkeep::platform {
namespace {

TEST(KeyNames, ShiftedFunctionAndAltKeys) {
    struct Case {
        Key key;
        std::string name;
    };
    // Scan code 200 and character 127 have no name of their own and get the general one.
    const Case cases[] = {
        {{0, 84}, "SHIFT-F1"},   {{0, 103}, "CTRL-F10"},     {{0, 113}, "ALT-F10"},
        {{0, 133}, "F11"},       {{0, 140}, "ALT-F12"},      {{0, 16}, "ALT-Q"},
        {{0, 38}, "ALT-L"},      {{0, 50}, "ALT-M"},         {{0, 15}, "SHIFT-TAB"},
        {{0, 163}, "ALT-DEL"},   {{0, 200}, "EXTENDED KEY"}, {{26, 0}, "CTRL-Z"},
        {{28, 0}, "CTRL-\\"},    {{32, 0}, "SPACE"},         {{126, 0}, "'~'"},
        {{127, 0}, "CHARACTER"},
    };
    for (const auto& c : cases) EXPECT_EQ(keyName(c.key), c.name) << int(c.key.scan);
}

}  // namespace
}  // namespace reelkeep::platform
