/*
 * Gathers the figures of a copy report's profiles and works out their averages and percentages.
 * Each copy goes through Profiles::add, which first counts it into the overall movie profile and
 * then, with the period figures that returns, into one cell of each breakdown. The rows divide a
 * cell by the overall totals, so they are right only once the last copy has been added.
 */
#include "stats/profiles.h"

#include <cmath>
#include <utility>

namespace reelkeep::stats {

namespace {

constexpr double kPercent = 100;
// What a period without rentals divides its takings by.
constexpr double kNoRentals = 0.0001;

double percentOf(double part, double whole) {
    // A whole of 0 gives 0 percent instead of a division by zero; 30 of 120 gives 25.
    return whole == 0 ? 0 : part / whole * kPercent;
}

double ratio(double part, double whole) {
    return whole == 0 ? 0 : part / whole;
}

std::size_t index(data::Period period) {
    // The period's enumerator value is used directly as the array position.
    return static_cast<std::size_t>(period);
}

constexpr double kNotForSale = 1;

}  // namespace

void PriceTotals::add(double price) {
    ++count;
    sum += price;
}

double PriceTotals::average() const {
    // The count holds only prices that were added, so copies without a price do not pull the
    // average down.
    return ratio(sum, count);
}

// Counts the copy for all periods and hands its figures back, which spares Profiles::add reading
// the same fields again.
PeriodFigures MovieProfile::add(const data::CopyRecord& copy) {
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
            // Such a copy counts in `copies` but under no status, so the status counts can add up
            // to less than the total.
            break;
    }
    using data::CopyField;
    // A blank price reads as 0: no price.
    if (const double price = copy.number(CopyField::kCost); price != 0) cost.add(price);
    if (const double price = copy.number(CopyField::kRetailPrice); price != 0) retail.add(price);
    // A sale price is left out when the sale type is 1, even if one is entered.
    if (const double price = copy.number(CopyField::kSalePrice);
        price != 0 && copy.number(CopyField::kSaleType) != kNotForSale)
        sale.add(price);
    PeriodFigures figures;
    for (const data::Period period : data::kPeriods) {
        const std::size_t p = index(period);
        figures.rentals[p] = copy.number(data::rentalsField(period));
        figures.dollars[p] = copy.number(data::takingsField(period));
        rentals[p] += figures.rentals[p];
        dollars[p] += figures.dollars[p];
    }
    return figures;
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
    // Takings of 5.00 without a rental come out as 50000, unlike the other averages, which give 0
    // when their divisor is 0.
    return dollars[index(period)] / (count == 0 ? kNoRentals : count);
}

int priceCodeOf(const data::CopyRecord& copy) {
    // Price codes start at 1, so the group with value 0 is counted in cell 1.
    return static_cast<int>(data::priceGroup(copy)) + 1;
}

int ageBandOf(bool hasDateAdded, double addedDay, double today) {
    if (!hasDateAdded) return kOldestAgeBand;
    // A copy added 130 days ago falls in band 2, as 130 / 60 rounds down to 2. Floor takes a date
    // in the future to a negative band, where a plain cast could give 0; such copies join the
    // oldest band, as do those beyond it or without a date.
    const double band = std::floor((today - addedDay) / kAgeBandDays);
    return band < 0 || band > kOldestAgeBand ? kOldestAgeBand : static_cast<int>(band);
}

std::string ageBandName(int band) {
    // A band of 60 days is named as two months.
    const std::string first = band == 0 ? "0" : std::to_string(2 * band + 1);
    // Band 0 reads "0 TO 2 MONTHS", band 1 "3 TO 4 MONTHS" and band 2 "5 TO 6 MONTHS".
    return first + " TO " + std::to_string(2 * band + 2) + " MONTHS";
}

void Profiles::add(const data::CopyRecord& copy, const ProfileCodes& codes) {
    const PeriodFigures figures = movies_.add(copy);
    const double rents = figures.rentals[index(period_)];
    const double takings = figures.dollars[index(period_)];
    // Each copy enters exactly one cell per kind, so the cells of a kind add up to the overall
    // totals.
    for (const auto& [kind, code] : {std::pair{ProfileKind::kCategory, codes.category},
                                     std::pair{ProfileKind::kRating, codes.rating},
                                     std::pair{ProfileKind::kMediaType, codes.mediaType},
                                     std::pair{ProfileKind::kPriceCode, codes.priceCode},
                                     std::pair{ProfileKind::kAge, codes.ageBand}}) {
        // The codes index without a range check, so the caller must have checked them; `cell`
        // below throws on a bad one.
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
    // Uses the totals of the same period the cells were filled with; another period would give
    // shares that do not add up to 100.
    row.rentalsPercent = percentOf(row.cell.rentals, movies_.rentals[index(period_)]);
    row.dollarsPercent = percentOf(row.cell.dollars, movies_.dollars[index(period_)]);
    return row;
}

}  // namespace reelkeep::stats
