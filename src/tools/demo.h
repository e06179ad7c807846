#pragma once
// The demo data directory: a store as it looks after some years of
// business, the same files on every run of the same day, for trying the
// programs out and for tests and screenshots that rely on its contents.

#include <optional>
#include <string>

#include "platform/clock.h"

namespace reelkeep::tools {

// The store's own stock is this many titles with as many copies as their
// ages call for.
inline constexpr long kDemoTitles = 360;
// Copies are numbered 1001 up to 18000, the item numbers of movies.
inline constexpr long kMostDemoCopies = 17000;

// How much stock the demo holds: the store's own, or exactly `copies`
// copies over `titles` titles (each title one to nine copies, so that
// titles <= copies <= 9 x titles), for trying the programs on a large store.
struct DemoStock {
    long titles = kDemoTitles;
    std::optional<long> copies;
};

// Two stores of a few hundred customers each (names, phones, addresses,
// memberships, balances, last titles and last three invoices, some cells
// freed by removals), several hundred titles with copies in every status,
// media type, price code and age, rentals, takings and rating cards in all
// three periods, the day invoice files of the customers' invoices with
// every kind of line, players, other rental items and merchandise; the
// name and phone indexes built as the programs file customers.
// Every date counts back from `today`, the day the demo is made. The
// directory is made ready as for a fresh one (`force` replaces an existing
// data directory's files). Returns what was made, for the user.
// With `storeOneCustomers`, store 1 holds exactly that many customers (1 to
// 9999), with names as a town's are spread, for trying and measuring the
// lookups and the index tools on a full-sized store.
std::string makeDemoDataDirectory(const std::string& directory, bool force,
                                  platform::CivilDate today, const DemoStock& stock = {},
                                  std::optional<long> storeOneCustomers = std::nullopt);

}  // namespace reelkeep::tools
