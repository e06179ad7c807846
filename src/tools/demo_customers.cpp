/*
 * Fills the demo world with customers in two passes. makeCustomers walks the cells of each store,
 * frees some and gives the others their visit dates, then record A, then record B, which reads
 * both. Between the passes makeInvoices adds rentals, out counts and invoice numbers to the same
 * DemoCustomer objects. finishCustomers then copies these into record B, so it has to run last.
 * Both passes draw from the DemoRandom handed in, so an added, dropped or moved draw changes the
 * values that come after it.
 */
#include "tools/demo_customers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "data/company_file.h"
#include "tools/demo_words.h"

namespace reelkeep::tools {

namespace {

using data::CustomerA;
using data::CustomerB;

// Size of one store: cells less customers is the number of cells freed by removals, and cells must
// not exceed capacity.
struct StorePlan {
    int number;
    long capacity;
    long cells;  // the highest customer number given out
    long customers;
};
// The first store has 268 - 257 = 11 freed cells, the second 164 - 157 = 7.
constexpr std::array<StorePlan, 2> kStores{{{1, 600, 268, 257}, {2, 400, 164, 157}}};

// Store 1 with exactly `customers`: about one cell in 25 freed by a removal
// among them, as long as customer numbers last, in a file with as many
// cells again for the customers still to come.
StorePlan sizedStore(long customers) {
    // For 100 customers this gives 104 cells and room for 208. Below 25 customers the whole-number
    // division adds nothing, so no cell is freed. Near the highest customer number the cap leaves
    // fewer freed cells, down to none when the customers reach it; more customers than that would
    // not fit.
    const long cells = std::min(data::kHighestCustomerNumber, customers + customers / 25);
    return {1, std::min(data::kHighestCustomerNumber, 2 * cells), cells, customers};
}

// Turns membership months into days and spans of visits into months, so both are approximate and
// ignore real month lengths.
constexpr double kDaysPerMonth = 30.42;
constexpr double kDaysPerYear = 365.25;
// Membership prices of types 1-3.
constexpr std::array<Cents, 3> kMembershipPrice{2500, 1500, 4000};
// The limit makeInvoices also uses to choose who gets invoices, so the rental rate here and the
// invoices there agree on who is active.
constexpr long kActiveDays = kDemoActiveDays;

// Built as text so that leading zeros stay; a count of zero gives an empty string.
std::string digits(DemoRandom& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random.below(10));
    return text;
}

std::string phone(DemoRandom& random) {
    return "209-" + std::string(random.pick(demo_words::phoneExchanges())) + "-" +
           digits(random, 4);
}

std::string name(DemoRandom& random, std::span<const std::string_view> names) {
    return std::string(random.pick(names));
}

// A year counts as 365 days here, so ages 18 to 75 fall 6570 to 27375 days before today.
// Anniversaries are drawn the same way.
double birthDay(DemoRandom& random, const DemoDays& days, long youngest, long oldest) {
    return days.today - static_cast<double>(random.between(youngest * 365, oldest * 365));
}

// Three customers in ten get no card, marked by type "0" with number and expiration left unset.
// recordB tests for that "0" when it decides on a deposit.
void setBankCard(DemoRandom& random, const DemoDays& days, data::CustomerRecordA& a) {
    if (random.chance(30)) {
        a.setText(CustomerA::kBankCardType, "0");
        return;
    }
    const long type = random.between(1, 5);
    static constexpr std::array<const char*, 5> kPrefix{"4", "5", "37", "6011", "30"};
    // The prefix is filled up to 16 digits whatever its length, 14 more after "37" and 12 after
    // "6011", so that the four groups of four below are complete.
    std::string number = kPrefix[static_cast<std::size_t>(type - 1)];
    number += digits(random, static_cast<int>(16 - number.size()));
    const std::string grouped = number.substr(0, 4) + " " + number.substr(4, 4) + " " +
                                number.substr(8, 4) + " " + number.substr(12, 4);
    a.setNumber(CustomerA::kBankCardType, static_cast<double>(type));
    a.setText(CustomerA::kBankCardNumber, grouped);
    // Cards run out at the end of a month, some of them already.
    const long year = random.between(days.date.year, days.date.year + 3);
    const long month = random.between(1, 12);
    // The last day of a month is found as the day before the first of the next, which leaves month
    // lengths and leap years to the calendar. Month 12 gives 12 % 12 + 1 = 1 in the following
    // year, and the day before that is December 31.
    char next[32];
    std::snprintf(next, sizeof next, "%02ld-01-%04ld", month % 12 + 1,
                  month == 12 ? year + 1 : year);
    a.setText(CustomerA::kBankCardExpiration, days.text(days.calendar.dayNumber(next) - 1));
}

// Makes the part of the customer that does not depend on visits. It must be stored in the customer
// before recordB runs, which reads the card type from it.
data::CustomerRecordA recordA(DemoWorld& world, DemoRandom& random) {
    const DemoDays& days = world.days;
    namespace w = demo_words;
    data::CustomerRecordA a;
    a.setText(CustomerA::kLastName, w::lastName(random.below(w::kSurnameRolls)));
    a.setText(CustomerA::kCardHolderName, name(random, w::firstNames()));
    a.setText(CustomerA::kCardHolderBirthDate, days.text(birthDay(random, days, 18, 75)));
    // Birth date and anniversary are drawn only for customers with a spouse, and separately, so a
    // spouse may have either, both or neither.
    if (random.chance(50)) {
        a.setText(CustomerA::kSpouseName, name(random, w::firstNames()));
        if (random.chance(80))
            a.setText(CustomerA::kSpouseBirthDate, days.text(birthDay(random, days, 18, 75)));
        if (random.chance(30))
            a.setText(CustomerA::kAnniversaryDate, days.text(birthDay(random, days, 1, 40)));
    }
    const std::array<std::pair<CustomerA, CustomerA>, 3> children{
        {{CustomerA::kPersonCName, CustomerA::kPersonCBirthDate},
         {CustomerA::kPersonDName, CustomerA::kPersonDBirthDate},
         {CustomerA::kPersonEName, CustomerA::kPersonEBirthDate}}};
    // The first child has a chance of 35 in 100 and each further one 40, so about 35% of customers
    // have at least one, 14% at least two and 5.6% three. Stopping at the first miss fills the
    // person fields in order without gaps.
    long chance = 35;
    for (const auto& [person, born] : children) {
        if (!random.chance(chance)) break;
        a.setText(person, name(random, w::childNames()));
        a.setText(born, days.text(birthDay(random, days, 2, 17)));
        chance = 40;
    }
    a.setText(CustomerA::kStreetAddress, std::to_string(random.between(100, 9999)) + " " +
                                             name(random, w::streets()) + " " +
                                             name(random, w::streetKinds()));
    // The city number counts from 1 and is also the index into the zip code options, so city and
    // zip code belong together.
    const long city = random.between(1, starterCityCount());
    a.setNumber(CustomerA::kCity, static_cast<double>(city));
    a.setText(CustomerA::kZipCode,
              world.starter.options[data::options::kZipCodes][static_cast<std::size_t>(city)]);
    // 94% get CA, and the rest split evenly between NV and OR. The license below takes the same
    // state as the address.
    const std::string state = random.chance(94) ? "CA" : random.chance(50) ? "NV" : "OR";
    a.setText(CustomerA::kState, state);
    if (!random.chance(3)) a.setText(CustomerA::kHomePhone, phone(random));
    if (random.chance(50)) {
        a.setText(CustomerA::kWorkPhone, phone(random));
        a.setText(CustomerA::kEmployer, name(random, w::employers()));
    }
    a.setText(CustomerA::kLicenseNumber,
              std::string(1, static_cast<char>('A' + random.below(26))) + digits(random, 7));
    a.setText(CustomerA::kLicenseState, state);
    setBankCard(random, days, a);
    return a;
}

// A whole day from `first` to `last`.
double dayBetween(DemoRandom& random, double first, double last) {
    // From 100.5 to 103.2 the result is 101, 102 or 103: the floor of the end less 101 is 2, and
    // below(3) adds 0 to 2. When no whole day lies in the range the span counts as zero and the
    // first day rounded up comes back, which may then lie after `last`.
    const double from = std::ceil(first);
    return from + static_cast<double>(
                      random.below(static_cast<long>(std::max(std::floor(last) - from, 0.0)) + 1));
}

// Of 100 customers about 45 have no membership, 30 have type 1, 15 type 2 and 10 type 3. The visit
// dates must be set already, as the membership starts between them.
void setMembership(DemoWorld& world, DemoRandom& random, DemoCustomer& c) {
    const DemoDays& days = world.days;
    data::CustomerRecordB& b = c.b;
    const long roll = random.below(100);
    const int type = roll < 45 ? 0 : roll < 75 ? 1 : roll < 90 ? 2 : 3;
    b.setNumber(CustomerB::kMembershipType, type);
    // Without a membership both dates hold the first visit rather than staying blank.
    if (type == 0) {
        b.setText(CustomerB::kMembershipStartDate, days.text(c.firstVisit));
        b.setText(CustomerB::kMembershipExpirationDate, days.text(c.firstVisit));
        b.setText(CustomerB::kMembershipFeesPaid, "0");
        return;
    }
    // The length comes from the starter company data, so the expiration follows the terms the demo
    // store is set up with. Twelve months, for instance, add 12 x 30.42 = 365.04 days.
    const double months = data::readNumber(
        world.starter
            .company[static_cast<std::size_t>(data::company::membershipMonthsEntry(type))]);
    const double start = dayBetween(random, c.firstVisit, c.lastVisit);
    b.setText(CustomerB::kMembershipStartDate, days.text(start));
    b.setText(CustomerB::kMembershipExpirationDate, days.text(start + months * kDaysPerMonth));
    // One year's price is paid for each begun year between the first visit and the start. A start
    // 800 days after the first visit gives 1 + 2 = 3 years, so type 1 has paid 3 x 2500 = 7500
    // cents.
    const long years = 1 + static_cast<long>((start - c.firstVisit) / kDaysPerYear);
    b.setText(CustomerB::kMembershipFeesPaid,
              money(kMembershipPrice[static_cast<std::size_t>(type - 1)] * years));
}

// Late invoices, hours and fees are derived from one another so that they agree: 60% of customers
// have no late invoice, about 35% have 1 to 5 and about 5% have 6 to 20.
void setAccount(DemoRandom& random, data::CustomerRecordB& b, bool bankCard) {
    const long late = random.chance(60)   ? 0
                      : random.chance(88) ? random.between(1, 5)
                                          : random.between(6, 20);
    b.setNumber(CustomerB::kLateInvoices, static_cast<double>(late));
    // The most these draws can reach is 20 x 30 = 600 hours, under the cap of 999, which matters
    // only if the ranges grow. Each hour is charged 25 cents, so no late invoices means no hours
    // and no fees.
    const long hours = std::min<long>(999, late * random.between(2, 30));
    b.setNumber(CustomerB::kLateHours, static_cast<double>(hours));
    b.setText(CustomerB::kCheckInFeesCharged, money(hours * 25));
    const long credits = random.chance(85) ? 0 : random.between(1, 3);
    b.setNumber(CustomerB::kMovieCredits, static_cast<double>(credits));
    const long balance = random.below(100);
    // 85% are at zero, 10% below it and 5% above. The sign matters later: addCharges puts an
    // account payment on an invoice only when this balance is negative.
    b.setText(CustomerB::kCheckOutBalance, balance < 85   ? "0"
                                           : balance < 95 ? money(-random.between(100, 2500))
                                                          : money(random.between(100, 1000)));
    b.setText(CustomerB::kCheckInBalance,
              random.chance(92) ? "0" : money(-random.between(50, 1200)));
    // Customers with a bank card leave no deposit; the others leave 25 or 50.
    b.setText(CustomerB::kDeposit, bankCard ? "0" : random.chance(50) ? "25" : "50");
}

// Rentals grow with the months a customer has been coming in, the
// periods each a part of the one before.
void setRentals(const DemoDays& days, DemoRandom& random, DemoCustomer& c) {
    data::CustomerRecordB& b = c.b;
    // The factor runs from 0.5 to 1.5, so a customer seen within the active days rents 2.5 to 7.5
    // movies a month and the others 0.75 to 2.25.
    const double perMonth =
        (days.today - c.lastVisit < kActiveDays ? 5.0 : 1.5) * random.between(50, 150) / 100.0;
    // Only customers without a VCR of their own rent players, so kOwnsVcr must be set before this
    // runs.
    const bool players = b.text(CustomerB::kOwnsVcr) == "N";
    // No period starts before the first visit, so a new customer is not credited with rentals from
    // before signing up. The order of the starts must match the field arrays below, which share
    // the index.
    const std::array<double, 3> since{std::max(c.firstVisit, days.periodA),
                                      std::max(c.firstVisit, days.periodB), c.firstVisit};
    const std::array<CustomerB, 3> movies{CustomerB::kMovieRentalsA, CustomerB::kMovieRentalsB,
                                          CustomerB::kMovieRentalsC};
    const std::array<CustomerB, 3> playerRentals{
        CustomerB::kPlayerRentalsA, CustomerB::kPlayerRentalsB, CustomerB::kPlayerRentalsC};
    const std::array<CustomerB, 3> spent{CustomerB::kDollarsSpentA, CustomerB::kDollarsSpentB,
                                         CustomerB::kDollarsSpentC};
    for (std::size_t p = 0; p < 3; ++p) {
        const double months =
            std::max(std::min(c.lastVisit, days.today) - since[p], 0.0) / kDaysPerMonth;
        // A last visit before the period gives zero months and so zero rentals. 30 movies without
        // a VCR mean 10 player rentals and 30 x 265 + 10 x 995 = 17900 cents spent. At the cap of
        // 999 movies the sum is 596070, still below the limit on the amount.
        const long rented = std::min<long>(999, static_cast<long>(months * perMonth));
        const long played = players ? std::min<long>(999, rented / 3) : 0;
        b.setNumber(movies[p], static_cast<double>(rented));
        b.setNumber(playerRentals[p], static_cast<double>(played));
        b.setText(spent[p], money(std::min<Cents>(999999, rented * 265 + played * 995)));
    }
}

// Works directly on c.b through a reference, because the helpers that take the customer write to
// the same record. The order counts: setRentals reads the VCR field, and the credit date reads the
// credits that setAccount drew.
data::CustomerRecordB recordB(DemoWorld& world, DemoRandom& random, DemoCustomer& c) {
    const DemoDays& days = world.days;
    data::CustomerRecordB& b = c.b;
    b.setText(CustomerB::kOwnsVcr, random.chance(85) ? "Y" : "N");
    if (random.chance(2)) b.setText(CustomerB::kTaxExemptNumber, "EX" + digits(random, 6));
    const bool message = random.chance(8);
    if (message)
        b.setText(CustomerB::kClerkMessage, std::string(random.pick(demo_words::clerkMessages())));
    b.setText(CustomerB::kFirstVisitDate, days.text(c.firstVisit));
    b.setText(CustomerB::kLastVisitDate, days.text(c.lastVisit));
    setMembership(world, random, c);
    setAccount(random, b, c.a.trimmed(CustomerA::kBankCardType) != "0");
    setRentals(days, random, c);
    b.fillField(CustomerB::kUnused, data::kEmptyMark);
    // Only customers who hold credits get a credit date, on some day between the first and last
    // visit.
    if (b.whole(CustomerB::kMovieCredits) > 0)
        b.setText(CustomerB::kLastCreditDate,
                  days.text(dayBetween(random, c.firstVisit, c.lastVisit)));
    b.setNumber(CustomerB::kWarningBeeps, message ? static_cast<double>(random.between(1, 3)) : 0);
    // The counts start at zero because no invoice exists yet; finishCustomers writes the real
    // ones.
    data::setItemsOut(b, 0, 0);
    return b;
}

// 65% of the rolls ask for a visit within the active days, 25% for one within a year and 10% for
// one at any time since the opening. A customer who signed up later than that start is drawn from
// the first visit on instead.
double lastVisit(DemoRandom& random, const DemoDays& days, double firstVisit) {
    const long roll = random.below(100);
    // The + 1 keeps the oldest such day kActiveDays - 1 days back, inside the strict comparison
    // that setRentals and makeInvoices make.
    const double recent = roll < 65   ? days.today - kActiveDays + 1
                          : roll < 90 ? days.today - kDaysPerYear
                                      : days.opened;
    return dayBetween(random, std::max(firstVisit, recent), days.today);
}

// The rentals counted in each period are at least those of the
// customer's invoices in it.
void countInvoiceRentals(const DemoDays& days, DemoCustomer& c) {
    // The invoices are drawn apart from the estimate in setRentals and can exceed it, above all
    // for new customers. A rental from the current period counts in the earlier ones too, as each
    // is tested only by its start.
    const std::array<std::pair<CustomerB, double>, 3> periods{
        {{CustomerB::kMovieRentalsA, days.periodA},
         {CustomerB::kMovieRentalsB, days.periodB},
         {CustomerB::kMovieRentalsC, days.opened}}};
    for (const auto& [field, since] : periods) {
        const auto onInvoices =
            static_cast<double>(std::count_if(c.rentals.begin(), c.rentals.end(),
                                              [&](const DemoRental& r) { return r.day >= since; }));
        // Counts are only raised; a higher estimate stands for rentals older than the invoices.
        if (c.b.number(field) < onInvoices) c.b.setNumber(field, onInvoices);
    }
}

}  // namespace

// Replaces world data only by adding stores, in the order of the plans. A size asked for changes
// the first store alone; the second keeps its plan.
void makeCustomers(DemoWorld& world, DemoRandom& random, std::optional<long> storeOneCustomers) {
    const DemoDays& days = world.days;
    std::array<StorePlan, 2> plans = kStores;
    if (storeOneCustomers) plans[0] = sizedStore(*storeOneCustomers);
    for (const StorePlan& plan : plans) {
        DemoStore store;
        store.number = plan.number;
        store.capacity = plan.capacity;
        store.highest = plan.cells;
        // Customers signed up one after the other since the opening. The
        // removals fall anywhere before the highest cell, each remaining cell
        // as likely as the next to be one, so that exactly the planned
        // number of cells stays filled.
        const double span = days.today - 30 - days.opened;
        long removals = plan.cells - plan.customers;
        for (long cell = 1; cell <= plan.cells; ++cell) {
            // Cells from this one up to the one before the highest number plan.cells - cell, so
            // each is freed with the chance of removals left over cells left. Store 1 begins with
            // 11 in 267. The chance reaches certainty when as many removals as cells remain, so
            // none is left over. The highest cell is exempt, which keeps it filled and avoids a
            // draw from an empty range.
            if (cell < plan.cells && random.below(plan.cells - cell) < removals) {
                --removals;
                store.emptyCells.push_back(cell);
                continue;
            }
            DemoCustomer c;
            c.cell = cell;
            // Whole days, so that one day's invoices share one day file.
            c.firstVisit = std::max(days.opened,
                                    std::floor(days.opened + span * static_cast<double>(cell) /
                                                                 static_cast<double>(plan.cells)) +
                                        static_cast<double>(random.between(-20, 20)));
            // Each of these steps needs the one before: the last visit needs the first, and record
            // B needs both visits and record A.
            c.lastVisit = lastVisit(random, days, c.firstVisit);
            c.a = recordA(world, random);
            c.b = recordB(world, random, c);
            store.customers.push_back(std::move(c));
        }
        world.stores.push_back(std::move(store));
    }
}

// Needs the titles and the finished invoices, with each customer's invoices newest first as
// makeInvoices leaves them.
void finishCustomers(DemoWorld& world, DemoRandom& random) {
    const DemoDays& days = world.days;
    const auto titles = static_cast<long>(world.titles.size());
    for (DemoStore& store : world.stores) {
        for (DemoCustomer& c : store.customers) {
            data::CustomerRecordB& b = c.b;
            data::setItemsOut(b, c.moviesOut, c.playersOut);
            // Must come before the list of titles is sized below, which reads the period C count
            // that this may raise.
            countInvoiceRentals(days, c);
            // The titles of the invoices first, those still out at the
            // front, most recent first; then older rentals.
            std::vector<DemoRental> recent = c.rentals;
            // The pairs compare out before day, and true ranks above false, so a title still out
            // from last week precedes one returned yesterday. The stable sort keeps titles of the
            // same invoice in line order when they tie.
            std::stable_sort(recent.begin(), recent.end(),
                             [](const DemoRental& x, const DemoRental& y) {
                                 return std::make_pair(x.out, x.day) > std::make_pair(y.out, y.day);
                             });
            // A title rented more than once is listed once, at the place of its highest-ranked
            // rental.
            std::vector<long> last;
            for (const DemoRental& rental : recent) {
                if (std::find(last.begin(), last.end(), rental.title) == last.end())
                    last.push_back(rental.title);
            }
            // A stock of fewer titles than the list has slots fills only
            // as many.
            const long rented = std::min<long>({static_cast<long>(data::kLastTitleSlots), titles,
                                                std::max<long>(b.whole(CustomerB::kMovieRentalsC),
                                                               static_cast<long>(last.size()))});
            // Fills up with made-up older rentals. The loop ends because `rented` is at most the
            // number of titles, so an unlisted one remains while it runs. Deleted titles are
            // mostly redrawn but get through 30 times in 100, so they cannot block it either.
            while (static_cast<long>(last.size()) < rented) {
                const long title = random.between(1, titles);
                if (world.titles[static_cast<std::size_t>(title - 1)].deleted && random.chance(70))
                    continue;
                if (std::find(last.begin(), last.end(), title) == last.end()) last.push_back(title);
            }
            // Titles from the invoices may outnumber the slots, since the loop above adds but does
            // not trim. Taking the smaller size also keeps the resize from padding the list with
            // zeros.
            last.resize(std::min<std::size_t>(last.size(), data::kLastTitleSlots));
            for (std::size_t i = 0; i < last.size(); ++i)
                data::setLastTitle(b, static_cast<int>(i + 1), last[i]);
            // Slot 1 takes the newest invoice; slots beyond the customer's invoices are not
            // written.
            for (std::size_t i = 0;
                 i < c.invoices.size() && i < std::size_t{data::kLastInvoiceSlots}; ++i) {
                const auto slot = static_cast<int>(i + 1);
                b.setText(data::lastInvoiceDateField(slot), days.text(c.invoices[i].day));
                b.setNumber(data::lastInvoiceNumberField(slot),
                            static_cast<double>(c.invoices[i].number));
            }
        }
    }
}

}  // namespace reelkeep::tools
