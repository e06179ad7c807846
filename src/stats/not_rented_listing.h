#pragma once
// The listing of copies not rented since a date (or never), printed while
// the copy pass reads the stock, in movie-number order, 46 copies a page.
// Its first line brings up the printer check and starts the report on the
// printer; its closing lines are printed whenever it was asked for, also
// when no copy was listed.

#include <string>

#include "stats/report_printer.h"

namespace reelkeep::stats {

// What the listing shows of a copy.
struct NotRentedLine {
    long movieNumber = 0;
    std::string title;
    double mediaType = 0;  // the code
    std::string mediaTypeName;
    std::string lastRented;  // blank when never rented
    double idleDays = 0;     // 9999 for a copy never rented
    double rentals = 0;      // in the report's period
    double dollars = 0;
};

struct NotRentedRequest {
    std::string since;  // MM-DD-YYYY
    char periodLetter = 'C';
    bool condensedPrint = false;
    bool specialPrint = false;
};

class NotRentedListing {
  public:
    NotRentedListing(ReportPrinter& printer, NotRentedRequest request)
        : printer_(printer), request_(std::move(request)) {}

    void print(const NotRentedLine& line);
    void end();

  private:
    void startReport();
    void startPage();

    ReportPrinter& printer_;
    const NotRentedRequest request_;
    bool started_ = false;
    bool pageOpen_ = false;
    int lines_ = 0;
};

}  // namespace reelkeep::stats
