#pragma once
// Which copies a report includes: by status, purchase date and last rental.
//
// The copy report applies a date filter only when its answer was changed
// from the default, and lets a copy without the date through (a copy with
// no purchase date, or never rented, stays in). The title report always
// makes all three date tests, and a blank date is day 0 there, so with the
// default answers it leaves out every copy without a purchase date and
// every copy never rented.

#include "common/handoff.h"
#include "data/stock.h"
#include "stats/figures.h"
#include "stats/report_request.h"

namespace reelkeep::stats {

class CopyFilter {
  public:
    CopyFilter(const common::HandOffBlock& block, const ReportRequest& request);

    bool inCopyReport(const data::CopyRecord& copy, const CopyDates& dates) const;
    // The title report does not look at the deleted mark: its copies are
    // the ones their titles list.
    bool inTitleReport(const data::CopyRecord& copy, const CopyDates& dates) const;

  private:
    bool statusIncluded(const data::CopyRecord& copy) const;

    const ReportRequest& request_;
    // Day numbers of the answers; 0 where the copy report leaves a filter off.
    double purchasedBefore_;
    double purchasedAfter_;
    double rentedAfter_;
    double copyReportPurchasedBefore_;
    double copyReportPurchasedAfter_;
    double copyReportRentedAfter_;
};

}  // namespace reelkeep::stats
