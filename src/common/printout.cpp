/*
 * Sends each piece of a printout through text() to the console's printer, in the order of the
 * calls, until finish() ends it.
 */
#include "common/printout.h"

#include <algorithm>
#include <string>

namespace reelkeep::common {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void Printout::setUp() {
    text(frame_.block.printerSetup);
}

void Printout::text(std::string_view text) {
    frame_.console.printer.write(text);
}

void Printout::line(std::string_view text) {
    this->text(text);
    this->text(kLineEnd);
}

void Printout::dataLine(std::string_view text) {
    std::string printable(text);
    // The cast keeps bytes from 0x80 up, which are negative where char is signed, from counting as
    // control characters and being blanked.
    std::replace_if(
        printable.begin(), printable.end(),
        [](char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7F'; }, ' ');
    line(printable);
}

void Printout::emptyLines(int count) {
    for (int n = 0; n < count; ++n) line();
}

void Printout::formFeed() {
    text(frame_.block.formFeed);
}

void Printout::finish() {
    frame_.console.printer.finish();
}

}  // namespace reelkeep::common
