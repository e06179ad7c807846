#pragma once
// The printer side of a statistics report: the shared printout with what
// every report section adds to it. A section prints its page headers (the
// company, today, the page number and its title lines, 79 columns wide or
// 131 on the wide pages of the ranked listings), starts the report with
// the printer's control texts the criteria ask for, and ends with its
// closing lines, so that every section starts on a new sheet.
//
// The page state belongs to one report: the page number runs on through
// the sections that share it until a section starts it again at 1.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "common/frame.h"
#include "common/picture.h"
#include "common/printout.h"

namespace reelkeep::stats {

inline constexpr int kNarrowPage = 79;
inline constexpr int kWidePage = 131;

// What the next page header shows.
struct PageState {
    int number = 1;
    // On the wide pages of the ranked listings, printed condensed.
    bool wide = false;
    std::string title;
    std::string secondTitle;  // none when empty
};

class ReportPrinter {
  public:
    // Attended, someone stands at the printer to check it and hold it; a
    // report run without the screen prints unattended.
    explicit ReportPrinter(common::Frame& frame, bool attended = true)
        : frame_(frame), printout_(frame), attended_(attended) {}

    PageState page;

    bool attended() const { return attended_; }

    common::Printout& printout() { return printout_; }
    common::Frame& frame() { return frame_; }

    // The printer's set-up text, then condensed print and special print
    // when the criteria ask for them; special print ends its line, and
    // without it an empty line stands in its place.
    void startReport(bool condensed, bool special);
    // A wide page: the set-up text, condensed print (with its line end),
    // and the page header is 131 columns wide from now on.
    void startWidePage();
    // Narrow pages again, after the printer's set-up text.
    void endWidePages();

    void pageHeader();
    // A line of `width` "=".
    void rule(int width);
    // How a sheet ends: the rule, an empty line and the closing text ("End
    // of Report.", or the note that the listing goes on).
    void closingLines(int width, std::string_view text);
    // The closing lines of a section with "End of Report.", and a form feed.
    void endOfReport(int width);

    // Everything printed reaches the printer's destination.
    void finish() { printout_.finish(); }

  private:
    int pageWidth() const { return page.wide ? kWidePage : kNarrowPage; }
    void centred(std::string_view text);

    common::Frame& frame_;
    common::Printout printout_;
    bool attended_;
};

// The pieces of a printed line, each value through its own picture, one
// after another.
using PicturedValue = std::pair<std::string_view, common::PictureValue>;
std::string pictured(std::initializer_list<PicturedValue> pieces);

// The second title line of the ranked listings and the profiles: the
// counting period and the day it was last closed.
std::string periodTitle(char periodLetter, std::string_view closeDate);

}  // namespace reelkeep::stats
