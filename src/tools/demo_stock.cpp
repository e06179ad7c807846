#include "tools/demo_stock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "tools/demo_words.h"

namespace reelkeep::tools {

namespace {

using data::CopyField;
using data::TitleField;

constexpr double kNewReleaseDays = 120;
constexpr std::size_t kTitleWidth = 35;
constexpr double kSecondRunDays = 730;

enum Media { kNoMedia = 0, kVhs = 1, kBeta = 2, kLaser = 3, kEightMm = 4, kVideoCd = 5 };

// Rentals a copy of each price group gets per day, on average.
struct PriceGroup {
    const char* code;
    double rentalsPerDay;
};
constexpr PriceGroup kGroupA{"A", 0.30};
constexpr PriceGroup kGroupB{"B", 0.12};
constexpr PriceGroup kGroupC{"C", 0.05};
// Children's tapes rented for next to nothing: the fourth price group.
constexpr PriceGroup kGroupOther{"F", 0.03};
constexpr Cents kOtherGroupPrice = 99;

std::string madeUpTitle(DemoRandom& random) {
    namespace w = demo_words;
    std::string name;
    const auto adjective = std::string(random.pick(w::adjectives()));
    const auto noun = std::string(random.pick(w::nouns()));
    switch (random.below(8)) {
        case 0:
        case 1:
            name = "THE " + adjective + " " + noun;
            break;
        case 2:
            name = adjective + " " + noun;
            break;
        case 3:
            name = noun + " OF THE " + std::string(random.pick(w::nouns()));
            break;
        case 4:
            name = "RETURN TO " + std::string(random.pick(w::places()));
            break;
        case 5:
            name = std::string(random.pick(w::heroes())) + "'S " + noun;
            break;
        case 6:
            name = noun + " IN " + std::string(random.pick(w::places()));
            break;
        default:
            name = "THE " + noun + (random.chance(50) ? " II" : " 3");
            break;
    }
    name.resize(std::min<std::size_t>(name.size(), kTitleWidth));
    return name;
}

// A title no other title has. A large stock runs out of made-up names, and
// then the store's sequels are told apart by their chapter number.
std::string titleName(DemoRandom& random, std::set<std::string>& used) {
    constexpr int kTries = 40;
    std::string name;
    for (int i = 0; i < kTries; ++i) {
        name = madeUpTitle(random);
        if (used.insert(name).second) return name;
    }
    for (long chapter = 2;; ++chapter) {
        const std::string suffix = " CHAPTER " + std::to_string(chapter);
        std::string sequel = name.substr(0, kTitleWidth - suffix.size()) + suffix;
        if (used.insert(sequel).second) return sequel;
    }
}

int ratingCode(DemoRandom& random) {
    // G, PG, PG-13, R, NC-17, X, NOT RATED and now and then none assigned.
    static constexpr std::array<int, 8> kShares{8, 25, 25, 35, 1, 1, 3, 2};
    static constexpr std::array<int, 8> kCodes{1, 2, 3, 4, 5, 6, 7, 0};
    long roll = random.below(100);
    for (std::size_t i = 0; i < kShares.size(); ++i) {
        if (roll < kShares[i]) return kCodes[i];
        roll -= kShares[i];
    }
    return 4;
}

int mediaType(DemoRandom& random, double added, const DemoDays& days) {
    if (added < days.lastBeta && random.chance(20)) return kBeta;
    if (random.chance(8)) return kLaser;
    if (random.chance(2)) return kEightMm;
    if (added >= days.firstVideoCd && random.chance(4)) return kVideoCd;
    if (random.chance(2)) return kNoMedia;
    return kVhs;
}

const PriceGroup& priceGroupOf(DemoRandom& random, double age) {
    if (random.chance(4)) return kGroupOther;
    if (age < kNewReleaseDays) return kGroupA;
    if (age < kSecondRunDays) return kGroupB;
    return kGroupC;
}

// The rental price of a price group, from the company table the store
// starts with; the fourth group has its own.
Cents groupPrice(const DemoWorld& world, const PriceGroup& group) {
    if (&group == &kGroupOther) return kOtherGroupPrice;
    data::CopyRecord copy;
    copy.setText(CopyField::kPriceCode, group.code);
    const auto& terms = rentalTerms(world.starter, data::priceGroup(copy));
    return static_cast<Cents>(data::readNumber(terms[0]) * 100 + 0.5);
}

void setSale(DemoRandom& random, data::CopyRecord& copy) {
    const long roll = random.below(100);
    if (roll < 70) {
        copy.setText(CopyField::kSaleType, "1");
        copy.setText(CopyField::kSalePrice, "0");
    } else if (roll < 85) {
        copy.setText(CopyField::kSaleType, "2");
        copy.setText(CopyField::kSalePrice, money(random.between(9, 15) * 100 - 5));
    } else if (roll < 95) {
        copy.setText(CopyField::kSaleType, "3");
        copy.setText(CopyField::kSalePrice, money(random.between(3, 8) * 100));
    } else {
        copy.setText(CopyField::kSaleType, "4");
        copy.setText(CopyField::kSalePrice, std::to_string(random.between(4, 6) * 5));
    }
}

const char* statusOf(DemoRandom& random, const data::CopyRecord& copy) {
    if (copy.trimmed(CopyField::kSaleType) != "1" && random.chance(15)) return "S";
    if (random.chance(2)) return "D";
    if (random.chance(6)) return "2";
    return "I";
}

// How many of the latest periods (A, then B) an old tape has not gone out
// in: some have stopped being asked for and gather dust on the shelf.
std::size_t idlePeriods(DemoRandom& random, double age) {
    if (age < kSecondRunDays || !random.chance(15)) return 0;
    return random.chance(50) ? 2 : 1;
}

// Rentals from the day the copy came into the store, per period, each
// period a part of the one before it (C is since the opening).
void setRentals(DemoRandom& random, DemoCopy& c, const DemoDays& days, double added,
                const PriceGroup& group) {
    const double jitter = static_cast<double>(random.between(60, 140)) / 100.0;
    const bool neverRented = random.chance(2);
    const std::size_t idle = idlePeriods(random, days.today - added);
    c.dusty = idle > 0;
    const std::array<double, 3> since{std::max(added, days.periodA), std::max(added, days.periodB),
                                      std::max(added, days.opened)};
    std::array<long, 3> rentals{};
    for (std::size_t p = 0; p < 3; ++p) {
        const double perDay = group.rentalsPerDay * jitter;
        rentals[p] = neverRented || p < idle
                         ? 0
                         : std::min<long>(999, static_cast<long>((days.today - since[p]) * perDay));
    }
    for (data::Period period : data::kPeriods) {
        const long n = rentals[static_cast<std::size_t>(period)];
        c.record.setNumber(data::rentalsField(period), static_cast<double>(n));
        const Cents taken = n * c.price * random.between(92, 100) / 100;
        c.record.setText(data::takingsField(period), money(taken));
    }
    if (rentals[0] > 0) {
        c.lastRented =
            days.today - static_cast<double>(random.below(
                             static_cast<long>(std::min(days.today - since[0], 20.0)) + 1));
    } else if (rentals[1] > 0) {
        c.lastRented = since[1] + static_cast<double>(random.below(
                                      static_cast<long>(std::max(days.periodA - since[1], 1.0))));
    } else if (rentals[2] > 0) {
        c.lastRented = since[2] + static_cast<double>(random.below(
                                      static_cast<long>(std::max(days.periodB - since[2], 1.0))));
    }
}

DemoCopy makeCopy(DemoWorld& world, DemoRandom& random, long title, double titleAdded) {
    const DemoDays& days = world.days;
    DemoCopy c;
    c.title = title;
    const double added = std::min(
        days.today - 1, titleAdded + static_cast<double>(random.below(random.chance(80) ? 3 : 60)));
    const PriceGroup& group = priceGroupOf(random, days.today - added);
    c.price = groupPrice(world, group);
    data::CopyRecord& copy = c.record;
    copy.setNumber(CopyField::kMediaType, mediaType(random, added, days));
    copy.setText(CopyField::kPriceCode, group.code);
    if (!random.chance(2)) copy.setText(CopyField::kDateAdded, days.text(added));
    if (random.chance(3)) {
        // A screener the distributor sent free: nothing paid, no retail price.
        copy.setText(CopyField::kCost, "0");
    } else {
        const Cents cost = days.today - added < kNewReleaseDays ? random.between(6, 9) * 1000 - 5
                                                                : random.between(3, 6) * 1000 - 5;
        copy.setText(CopyField::kCost, money(cost));
        copy.setText(CopyField::kRetailPrice, money(cost + 1000));
    }
    setSale(random, copy);
    copy.setText(CopyField::kStatus, statusOf(random, copy));
    copy.setNumber(CopyField::kTitle, static_cast<double>(title));
    setRentals(random, c, days, added, group);
    return c;
}

long copiesOfTitle(DemoRandom& random, double age, long title) {
    // The newest big title of the season, bought by the dozen.
    if (title == kDemoTitles - 3) return 12;
    if (age < kNewReleaseDays) return random.between(3, 8);
    const long roll = random.below(100);
    return roll < 50 ? 1 : roll < 85 ? 2 : 3;
}

// The titles came in evenly from the opening to two weeks ago; each one's
// copies within a few days of it.
class TitleDays {
  public:
    TitleDays(const DemoDays& days, long titles)
        : today_(days.today),
          opened_(days.opened),
          span_(days.today - 14 - days.opened),
          titles_(titles) {}

    long titles() const { return titles_; }
    // Title t's day before its few days' jitter.
    double planned(long t) const {
        return std::floor(opened_ +
                          span_ * static_cast<double>(t - 1) / static_cast<double>(titles_));
    }
    bool newRelease(long t) const { return today_ - planned(t) < kNewReleaseDays; }

  private:
    double today_;
    double opened_;
    double span_;
    long titles_;
};

// Exactly `copies` copies spread over the titles, one to nine each: a new
// release gets its handful as the store buys them, an older title one to
// three, and what rounding leaves over goes one copy a round to the newest
// titles first.
std::vector<long> allotCopies(const TitleDays& titleDays, long copies) {
    constexpr double kNewReleaseExtra = 4.5;  // 3 to 8 copies
    constexpr double kOlderExtra = 0.65;      // 1 to 3 copies
    constexpr auto kMost = static_cast<long>(data::kMaxTitleCopies);
    const long titles = titleDays.titles();
    std::vector<double> weights;
    double totalWeight = 0;
    for (long t = 1; t <= titles; ++t) {
        weights.push_back(titleDays.newRelease(t) ? kNewReleaseExtra : kOlderExtra);
        totalWeight += weights.back();
    }
    const auto extra = static_cast<double>(copies - titles);
    std::vector<long> allotted;
    long left = copies;
    for (double weight : weights) {
        allotted.push_back(std::min(kMost, 1 + static_cast<long>(extra * weight / totalWeight)));
        left -= allotted.back();
    }
    while (left > 0) {
        for (auto it = allotted.rbegin(); it != allotted.rend() && left > 0; ++it) {
            if (*it == kMost) continue;
            ++*it;
            --left;
        }
    }
    return allotted;
}

}  // namespace

void makeStock(DemoWorld& world, DemoRandom& random, const DemoStock& stock) {
    const DemoDays& days = world.days;
    const TitleDays titleDays(days, stock.titles);
    std::vector<long> allotted;
    if (stock.copies) allotted = allotCopies(titleDays, *stock.copies);
    std::set<std::string> used;
    for (long t = 1; t <= stock.titles; ++t) {
        DemoTitle title;
        const double added = titleDays.planned(t) + static_cast<double>(random.below(10));
        title.record.setText(TitleField::kTitle, titleName(random, used));
        title.record.setNumber(TitleField::kRating, ratingCode(random));
        title.record.setNumber(TitleField::kCategory,
                               random.chance(2) ? 0 : static_cast<double>(random.between(1, 19)));
        title.record.setText(TitleField::kDateAdded, days.text(added));
        title.deleted = random.chance(2);
        const long count = stock.copies ? allotted[static_cast<std::size_t>(t - 1)]
                                        : copiesOfTitle(random, days.today - added, t);
        for (long i = 0; i < count; ++i) {
            DemoCopy copy = makeCopy(world, random, t, added);
            // A worn-out copy taken off the shelf; a deleted title's copies go with it.
            copy.deleted = title.deleted || random.chance(3);
            world.copies.push_back(copy);
            title.copies.push_back(static_cast<long>(world.copies.size()));
        }
        world.titles.push_back(title);
    }
}

void makeItems(DemoWorld& world) {
    auto fill = [](std::vector<DemoItem>& items, std::span<const demo_words::Good> goods) {
        for (const auto& good : goods) items.push_back({std::string(good.description), good.cents});
    };
    fill(world.players, demo_words::players());
    fill(world.misc, demo_words::miscItems());
    fill(world.merch, demo_words::merchandise());
}

void finishStock(DemoWorld& world, DemoRandom& random) {
    const DemoDays& days = world.days;
    for (DemoCopy& c : world.copies) {
        data::CopyRecord& copy = c.record;
        if (c.out) copy.setText(CopyField::kStatus, "O");
        if (c.lastRented != 0) copy.setText(CopyField::kLastRented, days.text(c.lastRented));
        // A copy on a recent invoice has at least that rental in each period.
        if (c.lastRented >= days.periodA && copy.whole(CopyField::kRentalsA) == 0) {
            for (data::Period period : data::kPeriods) {
                copy.setNumber(data::rentalsField(period),
                               static_cast<double>(copy.whole(data::rentalsField(period)) + 1));
                copy.setText(
                    data::takingsField(period),
                    money(static_cast<Cents>(copy.number(data::takingsField(period)) * 100 + 0.5) +
                          c.price));
            }
        }
        if (c.deleted) data::markDeleted(copy);
    }
    for (DemoTitle& title : world.titles) {
        std::vector<long> listed;
        for (long record : title.copies) {
            const DemoCopy& c = world.copies[static_cast<std::size_t>(record - 1)];
            if ((!c.deleted || title.deleted) && listed.size() < data::kMaxTitleCopies)
                listed.push_back(record);
        }
        data::setTitleCopies(title.record, listed);
        // About one renter in ten hands in a rating card, of one to five points.
        for (data::Period period : data::kPeriods) {
            long rentals = 0;
            for (long record : title.copies) {
                rentals += world.copies[static_cast<std::size_t>(record - 1)].record.whole(
                    data::rentalsField(period));
            }
            const long cards = std::min<long>(rentals / 10, 9999);
            long points = 0;
            for (long i = 0; i < cards; ++i) points += random.between(1, 5);
            title.record.setNumber(data::cardsField(period), static_cast<double>(cards));
            title.record.setNumber(data::pointsField(period),
                                   static_cast<double>(std::min<long>(points, 9999)));
        }
        if (title.deleted) data::markDeleted(title.record);
    }
}

}  // namespace reelkeep::tools
