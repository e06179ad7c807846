#pragma once
// The profiles of a copy report: what the selected copies are as a whole
// (the movie profile: their statuses, prices, rentals and takings in every
// period) and how they divide by category, rating, media type, rental
// price code and age. Each copy that meets the criteria is added once
// during the copy pass; a printer section formats the figures below.
//
// Totals are double precision. Every percentage and average guards its
// division: an empty selection, or a period without rentals, gives 0.

#include <array>
#include <string>

#include "data/stock.h"

namespace reelkeep::stats {

// Copies with a price of one kind, and what those prices add up to.
struct PriceTotals {
    double count = 0;
    double sum = 0;

    void add(double price);
    double average() const;
};

inline constexpr int kStores = 9;

// A copy's rentals and takings, by period.
struct PeriodFigures {
    std::array<double, 3> rentals{};
    std::array<double, 3> dollars{};
};

struct MovieProfile {
    double copies = 0;
    double checkedOut = 0;
    double checkedIn = 0;
    double sold = 0;
    double damaged = 0;
    std::array<double, kStores + 1> atStore{};  // by store number 1-9
    PriceTotals cost;
    PriceTotals retail;
    PriceTotals sale;                 // only copies for sale (sale type other than "not for sale")
    std::array<double, 3> rentals{};  // by period
    std::array<double, 3> dollars{};

    // Gives back the copy's figures by period as they were added.
    PeriodFigures add(const data::CopyRecord& copy);

    // x as a percentage of the copies.
    double percentOfCopies(double x) const;
    double averageRentals(data::Period period) const;
    double averageDollars(data::Period period) const;
    // The takings per rental. A period without rentals divides by 0.0001,
    // so that takings without rentals still show.
    double averageRentalPrice(data::Period period) const;
};

enum class ProfileKind { kCategory, kRating, kMediaType, kPriceCode, kAge };
inline constexpr int kProfileKinds = 5;
// Codes 0-25 of every profile (price codes use 1-4: "A", "B", "C", any other).
inline constexpr int kProfileCodes = 26;
inline constexpr int kOldestAgeBand = kProfileCodes - 1;
inline constexpr int kAgeBandDays = 60;

// One code of a profile: its copies, and their rentals and takings in the
// chosen period.
struct ProfileCell {
    double movies = 0;
    double rentals = 0;
    double dollars = 0;
};

// A profile line as printed: the cell with each figure's share of the whole.
struct ProfileRow {
    ProfileCell cell;
    double moviesPercent = 0;
    double rentalsPercent = 0;
    double dollarsPercent = 0;
};

// The codes of one copy in every profile.
struct ProfileCodes {
    int category = 0;
    int rating = 0;
    int mediaType = 0;
    int priceCode = 0;
    int ageBand = 0;
};

// The price code (1-4) of a copy.
int priceCodeOf(const data::CopyRecord& copy);
// The age band (0-25) of a copy: its age in whole 60-day steps; a copy
// without a purchase date, bought in the future or older than 25 steps is
// in the last band.
int ageBandOf(bool hasDateAdded, double addedDay, double today);
// "0 TO 2 MONTHS", "3 TO 4 MONTHS" ... "51 TO 52 MONTHS".
std::string ageBandName(int band);

class Profiles {
  public:
    explicit Profiles(data::Period period) : period_(period) {}

    data::Period period() const { return period_; }
    const MovieProfile& movies() const { return movies_; }

    // Adds a copy that met the criteria to the movie profile and to the
    // cell of each of its codes (already checked to lie in 0-25).
    void add(const data::CopyRecord& copy, const ProfileCodes& codes);

    const ProfileCell& cell(ProfileKind kind, int code) const;
    ProfileRow row(ProfileKind kind, int code) const;

  private:
    data::Period period_;
    MovieProfile movies_;
    std::array<std::array<ProfileCell, kProfileCodes>, kProfileKinds> cells_{};
};

}  // namespace reelkeep::stats
