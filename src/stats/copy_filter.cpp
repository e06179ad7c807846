/*
 * Decides copy by copy whether a report counts it, from its status and its dates as day numbers.
 * The constructor converts the date answers once, and the two report tests then only compare
 * numbers. Both tests share the status check, which reads the request's include answers at each
 * call.
 */
#include "stats/copy_filter.h"

#include "common/dates.h"

namespace reelkeep::stats {

namespace {

// The day number of an answer when it differs from its default, else 0.
double changedDay(const common::HandOffBlock& block, const std::string& answer,
                  std::string_view defaultAnswer) {
    // The comparison is between texts, not dates, so an answer counts as unchanged only when
    // written exactly like its default. The 0 returned then is what inCopyReport() takes as
    // "filter off".
    return answer == defaultAnswer ? 0 : common::dayNumberOf(block, answer);
}

}  // namespace

// The request is kept by reference and must outlive the filter. Its dates are converted here, so a
// date changed later has no effect, while a changed include answer does.
CopyFilter::CopyFilter(const common::HandOffBlock& block, const ReportRequest& request)
    : request_(request),
      purchasedBefore_(common::dayNumberOf(block, request.purchasedBefore)),
      purchasedAfter_(common::dayNumberOf(block, request.purchasedAfter)),
      rentedAfter_(common::dayNumberOf(block, request.rentedAfter)),
      copyReportPurchasedBefore_(
          changedDay(block, request.purchasedBefore, request.startPurchasedBefore)),
      copyReportPurchasedAfter_(changedDay(block, request.purchasedAfter, kEarliestDate)),
      copyReportRentedAfter_(changedDay(block, request.rentedAfter, kEarliestDate)) {}

bool CopyFilter::statusIncluded(const data::CopyRecord& copy) const {
    switch (data::copyStatus(copy)) {
        case data::CopyStatus::kCheckedIn:
            return request_.includeCheckedIn;
        case data::CopyStatus::kCheckedOut:
            return request_.includeCheckedOut;
        case data::CopyStatus::kSold:
            return request_.includeSold;
        case data::CopyStatus::kDamaged:
            return request_.includeDamaged;
        case data::CopyStatus::kAtOtherStore:
            return request_.includeOtherStore;
        case data::CopyStatus::kUnknown:
            // No include answer covers an unknown status, so such a copy passes.
            return true;
    }
    return true;
}

bool CopyFilter::inCopyReport(const data::CopyRecord& copy, const CopyDates& dates) const {
    if (data::isDeleted(copy) || !statusIncluded(copy)) return false;
    if (dates.hasDateAdded) {
        // Both limits are inclusive: a copy added on the very day of either answer stays in.
        if (copyReportPurchasedBefore_ != 0 && dates.added > copyReportPurchasedBefore_)
            return false;
        if (copyReportPurchasedAfter_ != 0 && dates.added < copyReportPurchasedAfter_) return false;
    }
    return !(dates.rented && copyReportRentedAfter_ != 0 &&
             dates.lastRented < copyReportRentedAfter_);
}

bool CopyFilter::inTitleReport(const data::CopyRecord& copy, const CopyDates& dates) const {
    if (!statusIncluded(copy)) return false;
    if (dates.added > purchasedBefore_ || dates.added < purchasedAfter_) return false;
    return !(dates.lastRented < rentedAfter_);
}

}  // namespace reelkeep::stats
