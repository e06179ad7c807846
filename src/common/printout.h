#pragma once
// A printout on the installation's printer, as both programs print: the
// printer's set-up text, lines that end with carriage return and line feed,
// form feeds between sheets, and the finish that hands the whole printout to
// its destination. The texts go out byte for byte; the block's control texts
// (set-up, form feed, and whatever a report adds) are sent as they are.
//
// A printer that fails throws its device run-time error (platform/printer.h)
// from the write or the finish that meets it; like every run-time failure it
// reaches the error screen, and the next printout starts afresh.

#include <string_view>

#include "common/frame.h"

namespace reelkeep::common {

class Printout {
  public:
    explicit Printout(Frame& frame) : frame_(frame) {}

    // The block's printer set-up text, without a line end.
    void setUp();
    // A text as it is, without a line end: a control text, or a piece of a
    // line that the next text goes on.
    void text(std::string_view text);
    // A text and the line end.
    void line(std::string_view text = {});
    // A line made from data (names, titles, the company name): a control
    // character in it is printed as a blank, so that a text typed into a
    // record cannot switch the printer's modes or eject a sheet.
    void dataLine(std::string_view text);
    void emptyLines(int count);
    // The block's form-feed text, without a line end: the next line starts
    // a new sheet.
    void formFeed();
    // Ends the printout: everything printed reaches the destination.
    void finish();

  private:
    Frame& frame_;
};

}  // namespace reelkeep::common
