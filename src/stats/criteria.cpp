/*
 * Looks up, addresses and sets the report answers, which stay texts and are read as numbers only
 * where one is needed. Page and field numbers count from 1 and map onto the enum values, which in
 * turn give the array places.
 */
#include "stats/criteria.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "data/number_text.h"

namespace reelkeep::stats {

std::string_view statisticName(std::string_view answer) {
    const std::int64_t number = data::readWhole(answer);
    // Checked before the subtraction, so the index stays within the table: answer 3 gives entry 2,
    // while 0 and 7 give an empty name.
    if (number < 1 || number > static_cast<std::int64_t>(kStatisticNames.size())) return {};
    return kStatisticNames[static_cast<std::size_t>(number - 1)];
}

std::string& ReportCriteria::answer(int page, int field) {
    // A field outside the page throws std::out_of_range as well, from at(): field 0 wraps round to
    // a huge index.
    if (page == 1) return (*this)[static_cast<MovieField>(field)];
    if (page == 2) return (*this)[static_cast<ListingField>(field)];
    throw std::out_of_range("the criteria form has two pages");
}

const std::string& ReportCriteria::answer(int page, int field) const {
    return const_cast<ReportCriteria&>(*this).answer(page, field);
}

long ReportCriteria::rangeSize() const {
    // Both ends count: 1001 to 1020 is 20 movies. 1020 to 1001 gives -18, which becomes 0.
    const std::int64_t size = data::readWhole((*this)[MovieField::kEndAt]) -
                              data::readWhole((*this)[MovieField::kStartAt]) + 1;
    return static_cast<long>(std::max<std::int64_t>(size, 0));
}

ReportCriteria defaultCriteria(long highestMovieNumber, std::string_view purchasedBefore) {
    ReportCriteria criteria;
    // The values stand in the order of MovieField, so a new field needs its default at the same
    // place.
    criteria.movies = {"1001",
                       std::to_string(highestMovieNumber),
                       "1",
                       "C",
                       std::string(purchasedBefore),
                       std::string(kEarliestDate),
                       std::string(kEarliestDate),
                       "Y",
                       "Y",
                       "Y",
                       "Y",
                       "Y",
                       "N",
                       "N"};
    criteria.listings = {
        std::string(kCopies), "20", "20", std::string(kEarliestDate), "Y", "Y", "Y", "Y", "Y", "Y"};
    return criteria;
}

}  // namespace reelkeep::stats
