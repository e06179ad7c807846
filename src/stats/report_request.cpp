/*
 * Turns the form's text answers into the typed request a report works from, and answers which
 * listings that request needs. Most answers fall back to a default when they are not recognised;
 * the statistic alone is refused with an exception.
 */
#include "stats/report_request.h"

#include <stdexcept>

#include "data/number_text.h"

namespace reelkeep::stats {

namespace {

long wholeAnswer(std::string_view answer) {
    return static_cast<long>(data::readWhole(answer));
}

// Anything but "A" or "B", a blank included, means period C.
data::Period periodOf(std::string_view answer) {
    if (answer == "A") return data::Period::kA;
    if (answer == "B") return data::Period::kB;
    return data::Period::kC;
}

Statistic statisticOf(std::string_view answer) {
    const long number = wholeAnswer(answer);
    // Statistics are numbered from 1, and the number is cast straight to the enum. Without this
    // check a 0 would reach statisticName, whose subtraction of 1 would wrap round to an index far
    // outside the table.
    if (number < 1 || number > kStatistics)
        throw std::invalid_argument("no statistic " + std::string(answer));
    return static_cast<Statistic>(number);
}

// A blank answer includes the copies; only "N" leaves them out.
bool included(std::string_view answer) {
    return answer != "N";
}

// Rewrites the text only when it asks for too many: "50" with 12 found becomes "12", while "10"
// stays as typed.
void lowerCount(std::string& count, long titlesFound) {
    if (data::readWhole(count) > titlesFound)
        count = data::numberText(static_cast<double>(titlesFound));
}

}  // namespace

std::string_view statisticName(Statistic statistic) {
    // Statistic 1 is the first name, at index 0.
    return kStatisticNames[static_cast<std::size_t>(statistic) - 1];
}

ReportRequest reportRequest(const ReportCriteria& answers, std::string_view startPurchasedBefore) {
    ReportRequest request;
    request.firstMovie = wholeAnswer(answers[MovieField::kStartAt]);
    request.lastMovie = wholeAnswer(answers[MovieField::kEndAt]);
    request.statistic = statisticOf(answers[MovieField::kStatistic]);
    request.period = periodOf(answers[MovieField::kPeriod]);
    request.purchasedBefore = answers[MovieField::kPurchasedBefore];
    request.purchasedAfter = answers[MovieField::kPurchasedAfter];
    request.rentedAfter = answers[MovieField::kRentedAfter];
    request.includeCheckedIn = included(answers[MovieField::kIncludeIn]);
    request.includeCheckedOut = included(answers[MovieField::kIncludeOut]);
    request.includeSold = included(answers[MovieField::kIncludeSold]);
    request.includeDamaged = included(answers[MovieField::kIncludeDamaged]);
    request.includeOtherStore = included(answers[MovieField::kIncludeOtherStore]);
    request.kind = answers.titlesChosen() ? ReportKind::kTitles : ReportKind::kCopies;
    request.topCount = wholeAnswer(answers[ListingField::kTopCount]);
    request.bottomCount = wholeAnswer(answers[ListingField::kBottomCount]);
    request.notRentedSince = answers[ListingField::kNotRentedSince];
    request.startPurchasedBefore = std::string(startPurchasedBefore);
    return request;
}

bool listingsWanted(const ReportRequest& request) {
    return request.topCount != 0 || request.bottomCount != 0;
}

// The earliest date stands for no listing; any other text, even a blank one, asks for it.
bool notRentedListingWanted(const ReportRequest& request) {
    return request.notRentedSince != kEarliestDate;
}

void lowerListingCounts(ReportCriteria& answers, long titlesFound) {
    lowerCount(answers[ListingField::kTopCount], titlesFound);
    lowerCount(answers[ListingField::kBottomCount], titlesFound);
}

}  // namespace reelkeep::stats
