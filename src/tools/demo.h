#pragma once
// The demo data directory: a store as it looks after some years of
// business, the same files on every run, for trying the programs out and
// for tests and screenshots that rely on its contents.

#include <string>

namespace reelkeep::tools {

// Two stores of a few hundred customers each (names, phones, addresses,
// memberships, balances, last titles and last three invoices, some cells
// freed by removals), several hundred titles with copies in every status,
// media type, price code and age, rentals, takings and rating cards in all
// three periods, the day invoice files of the customers' invoices with
// every kind of line, players, other rental items and merchandise; the
// name and phone indexes built as the programs file customers.
// The directory is made ready as for a fresh one (`force` replaces an
// existing data directory's files). Returns what was made, for the user.
std::string makeDemoDataDirectory(const std::string& directory, bool force);

}  // namespace reelkeep::tools
