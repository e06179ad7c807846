#pragma once
// The ranked listings: the top and the bottom copies, or titles, by the
// report's statistic, on wide condensed pages of at most 45 lines. The
// listings print what they are given line by line; where the figures come
// from (the sorted work file, the stock records) is the report run's.

#include <functional>
#include <string>
#include <string_view>

#include "stats/report_printer.h"

namespace reelkeep::stats {

// Which ranks a listing prints, in order: the top n from 1 up, or the
// bottom n from the last rank down.
struct RankRun {
    long first = 1;
    long count = 0;
    int step = 1;
};
RankRun topRanks(long count);
RankRun bottomRanks(long found, long count);

// The figures both listings show in the same columns: of a copy, or
// summed over a title's copies.
struct ListedFigures {
    double rents = 0;
    double dollars = 0;
    double rentsPer30Days = 0;
    double dollarsPer30Days = 0;
    double returnOnInvestment = 0;
    double cost = 0;
};

// What a copy listing line shows of the copy at a rank.
struct CopyListingLine {
    long movieNumber = 0;
    std::string title;
    ListedFigures figures;
    std::string dateAdded;
    double days = 0;
    std::string status;
};

// What a title listing line shows: the sums over the title's copies that
// met the criteria, and the title's own rating-card average.
struct TitleListingLine {
    long titleNumber = 0;
    std::string title;
    ListedFigures figures;
    std::string dateAdded;
    double days = 0;
    long copies = 0;
    double ratingCardAverage = 0;
};

struct ListingTitles {
    std::string title;        // "Top 5 Movies by # OF RENTS"
    std::string secondTitle;  // the period line
};

// A copy listing, with the hold check before every line. The page number
// goes on from where the printer's page state has it, so the bottom
// listing follows the top one's pages; the printer is set up again after
// the last line.
void printCopyListing(ReportPrinter& printer, const ListingTitles& titles, RankRun ranks,
                      const std::function<CopyListingLine(long rank)>& lineAt);

// A title listing, from page 1, without the hold check: the line source
// reads the title's copies again and notices Esc there.
void printTitleListing(ReportPrinter& printer, const ListingTitles& titles, RankRun ranks,
                       const std::function<TitleListingLine(long rank)>& lineAt);

}  // namespace reelkeep::stats
