/*
 * Turns a key into the text a person reads for it. Extended keys are looked up by scan code in a
 * table that is built on the first lookup and then kept for the life of the process. Character
 * keys are named by a chain of tests on their code, in which the named keys come before the
 * general ranges.
 */
#include "platform/key_names.h"

#include <map>

namespace reelkeep::platform {

namespace {

const std::map<int, std::string>& extendedNames() {
    static const auto names = [] {
        std::map<int, std::string> n{
            {14, "ALT-BACKSPACE"}, {15, "SHIFT-TAB"},   {71, "HOME"},      {72, "UP"},
            {73, "PGUP"},          {75, "LEFT"},        {77, "RIGHT"},     {79, "END"},
            {80, "DOWN"},          {81, "PGDN"},        {82, "INS"},       {83, "DEL"},
            {115, "CTRL-LEFT"},    {116, "CTRL-RIGHT"}, {117, "CTRL-END"}, {118, "CTRL-PGDN"},
            {119, "CTRL-HOME"},    {130, "ALT--"},      {131, "ALT-="},    {132, "CTRL-PGUP"},
            {141, "CTRL-UP"},      {145, "CTRL-DOWN"},  {146, "CTRL-INS"}, {147, "CTRL-DEL"},
            {151, "ALT-HOME"},     {152, "ALT-UP"},     {153, "ALT-PGUP"}, {155, "ALT-LEFT"},
            {157, "ALT-RIGHT"},    {159, "ALT-END"},    {160, "ALT-DOWN"}, {161, "ALT-PGDN"},
            {162, "ALT-INS"},      {163, "ALT-DEL"},
        };
        // Each row is the scan code of its F1 and the prefix of its names; the ten keys follow on
        // in order, so 84 is SHIFT-F1 and 93 is SHIFT-F10.
        const std::pair<int, std::string> functionRows[] = {
            {59, ""}, {84, "SHIFT-"}, {94, "CTRL-"}, {104, "ALT-"}};
        for (const auto& [first, prefix] : functionRows)
            for (int k = 0; k < 10; ++k) n[first + k] = prefix + "F" + std::to_string(k + 1);
        // F11 and F12 lie outside the runs of ten, as pairs: 135 is SHIFT-F11 and 136 SHIFT-F12.
        const std::pair<int, std::string> elevenAndTwelve[] = {
            {133, ""}, {135, "SHIFT-"}, {137, "CTRL-"}, {139, "ALT-"}};
        for (const auto& [first, prefix] : elevenAndTwelve) {
            n[first] = prefix + "F11";
            n[first + 1] = prefix + "F12";
        }
        // The digit row ends in 0, hence the remainder: 120 gives ALT-1, 128 gives ALT-9 and 129
        // gives ALT-0.
        for (int k = 0; k < 10; ++k) n[120 + k] = "ALT-" + std::to_string((k + 1) % 10);
        // The letter keys in their rows on the keyboard, as their scan codes run.
        const std::pair<int, std::string_view> letterRows[] = {
            {16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};
        for (const auto& [first, letters] : letterRows)
            for (std::size_t i = 0; i < letters.size(); ++i)
                n[first + static_cast<int>(i)] = std::string("ALT-") + letters[i];
        return n;
    }();
    return names;
}

}  // namespace

std::string keyName(Key key) {
    if (key.extended()) {
        // Searching with find keeps an unknown scan code from being added to the shared table.
        const auto found = extendedNames().find(key.scan);
        return found == extendedNames().end() ? "EXTENDED KEY" : found->second;
    }
    // These must precede the control range below, which would call code 8 CTRL-H, 9 CTRL-I and 13
    // CTRL-M.
    if (key == kBackspace) return "BACKSPACE";
    if (key == kTab) return "TAB";
    if (key == kEnter) return "ENTER";
    if (key == kEsc) return "ESC";
    if (key == character(' ')) return "SPACE";
    // Code 0 was taken by the extended branch, so 1 to 26 map to A to Z: 3 gives CTRL-C.
    if (key.code < 27) return std::string("CTRL-") + static_cast<char>('A' + key.code - 1);
    // Codes 28 to 31 index the four signs after Z and [ in ASCII: 29 gives CTRL-].
    if (key.code < 32) return std::string("CTRL-") + "\\]^_"[key.code - 28];
    if (key.code < 127) return std::string("'") + static_cast<char>(key.code) + "'";
    return "CHARACTER";
}

}  // namespace reelkeep::platform
