#include "stats/profiles.h"

#include <cmath>
#include <utility>

namespace reelkeep::stats {

namespace {

constexpr double kPercent = 100;
// What a period without rentals divides its takings by.
constexpr double kNoRentals = 0.0001;

double percentOf(double part, double whole) {
    return whole == 0 ? 0 : part / whole * kPercent;
}

double ratio(double part, double whole) {
    return whole == 0 ? 0 : part / whole;
}

std::size_t index(data::Period period) {
    return static_cast<std::size_t>(period);
}

bool priced(const data::CopyRecord& copy, data::CopyField field) {
    return !copy.trimmed(field).empty() && copy.number(field) != 0;
}

constexpr double kNotForSale = 1;

}  // namespace

void PriceTotals::add(double price) {
    ++count;
    sum += price;
}

double PriceTotals::average() const {
    return ratio(sum, count);
}

void MovieProfile::add(const data::CopyRecord& copy) {
    ++copies;
    switch (data::copyStatus(copy)) {
        case data::CopyStatus::kCheckedOut:
            ++checkedOut;
            break;
        case data::CopyStatus::kCheckedIn:
            ++checkedIn;
            break;
        case data::CopyStatus::kSold:
            ++sold;
            break;
        case data::CopyStatus::kDamaged:
            ++damaged;
            break;
        case data::CopyStatus::kAtOtherStore:
            ++atStore[static_cast<std::size_t>(data::holdingStore(copy))];
            break;
        case data::CopyStatus::kUnknown:
            break;
    }
    using data::CopyField;
    if (priced(copy, CopyField::kCost)) cost.add(copy.number(CopyField::kCost));
    if (priced(copy, CopyField::kRetailPrice)) retail.add(copy.number(CopyField::kRetailPrice));
    if (priced(copy, CopyField::kSalePrice) && copy.number(CopyField::kSaleType) != kNotForSale)
        sale.add(copy.number(CopyField::kSalePrice));
    for (const data::Period period : data::kPeriods) {
        rentals[index(period)] += copy.number(data::rentalsField(period));
        dollars[index(period)] += copy.number(data::takingsField(period));
    }
}

double MovieProfile::percentOfCopies(double x) const {
    return percentOf(x, copies);
}

double MovieProfile::averageRentals(data::Period period) const {
    return ratio(rentals[index(period)], copies);
}

double MovieProfile::averageDollars(data::Period period) const {
    return ratio(dollars[index(period)], copies);
}

double MovieProfile::averageRentalPrice(data::Period period) const {
    const double count = rentals[index(period)];
    return dollars[index(period)] / (count == 0 ? kNoRentals : count);
}

int priceCodeOf(const data::CopyRecord& copy) {
    return static_cast<int>(data::priceGroup(copy)) + 1;
}

int ageBandOf(bool hasDateAdded, double addedDay, double today) {
    if (!hasDateAdded) return kOldestAgeBand;
    const double band = std::floor((today - addedDay) / kAgeBandDays);
    return band < 0 || band > kOldestAgeBand ? kOldestAgeBand : static_cast<int>(band);
}

std::string ageBandName(int band) {
    // A band of 60 days is named as two months.
    const std::string first = band == 0 ? "0" : std::to_string(2 * band + 1);
    return first + " TO " + std::to_string(2 * band + 2) + " MONTHS";
}

void Profiles::add(const data::CopyRecord& copy, const ProfileCodes& codes) {
    movies_.add(copy);
    const double rents = copy.number(data::rentalsField(period_));
    const double takings = copy.number(data::takingsField(period_));
    for (const auto& [kind, code] : {std::pair{ProfileKind::kCategory, codes.category},
                                     std::pair{ProfileKind::kRating, codes.rating},
                                     std::pair{ProfileKind::kMediaType, codes.mediaType},
                                     std::pair{ProfileKind::kPriceCode, codes.priceCode},
                                     std::pair{ProfileKind::kAge, codes.ageBand}}) {
        ProfileCell& c = cells_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(code)];
        ++c.movies;
        c.rentals += rents;
        c.dollars += takings;
    }
}

const ProfileCell& Profiles::cell(ProfileKind kind, int code) const {
    return cells_.at(static_cast<std::size_t>(kind)).at(static_cast<std::size_t>(code));
}

ProfileRow Profiles::row(ProfileKind kind, int code) const {
    ProfileRow row;
    row.cell = cell(kind, code);
    row.moviesPercent = movies_.percentOfCopies(row.cell.movies);
    row.rentalsPercent = percentOf(row.cell.rentals, movies_.rentals[index(period_)]);
    row.dollarsPercent = percentOf(row.cell.dollars, movies_.dollars[index(period_)]);
    return row;
}

}  // namespace reelkeep::stats
