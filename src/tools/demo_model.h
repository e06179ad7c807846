#pragma once
// What the demo store is made of while it is being made: the records of
// every file with the few facts the generator keeps beside them (prices in
// cents, days as day numbers), before they are written out.

#include <array>
#include <string>
#include <vector>

#include "data/customers.h"
#include "data/invoices.h"
#include "data/items.h"
#include "data/stock.h"
#include "tools/calendar.h"
#include "tools/demo_random.h"
#include "tools/starter_files.h"

namespace reelkeep::tools {

// The demo's calendar, counted back from the day the demo is made, so that
// the ages of the stock and the periods mean the same whenever the programs
// are tried on it: the store opened six and a half years before, period C
// has counted since the opening, period B since the first of the month eight
// months before and period A since the first of the month two months before.
// Made on 09-15-1995: opened 04-01-1989, B closed 01-01-1995, A 07-01-1995.
struct DemoDays {
    Calendar calendar;
    platform::CivilDate date;
    double today;
    double opened;
    double periodA;
    double periodB;
    // Beta tapes were still bought before this day, video CDs from this one.
    double lastBeta;
    double firstVideoCd;

    explicit DemoDays(platform::CivilDate madeOn);
    std::string text(double day) const { return calendar.dateText(day); }
    // The first day of the month `months` before the demo's month.
    double monthsBefore(int months) const;
};

// Customers who came in within this many days before the demo's day are
// the active ones, whose last invoices are on file.
inline constexpr long kDemoActiveDays = 45;

// Money is counted in cents while the demo is made.
using Cents = long;
std::string money(Cents amount);

// The company table row of a price group's rental terms: its price, the
// nights it is rented for and its late fee per day (rows 1-3: groups A, B
// and C; the fourth group rents on the terms of C).
const std::array<std::string, data::kCompanyTableColumns>& rentalTerms(const StarterFiles& starter,
                                                                       data::PriceGroup group);

struct DemoCopy {
    data::CopyRecord record;
    long title = 0;         // record number in TITLES.FIL
    Cents price = 0;        // for one rental
    double lastRented = 0;  // day number, 0 = never
    bool deleted = false;
    bool out = false;    // on an invoice line that is not back yet
    bool dusty = false;  // no longer asked for: not rented in the latest periods
};

struct DemoTitle {
    data::TitleRecord record;
    std::vector<long> copies;  // MOVIES.FIL records of its copies
    bool deleted = false;
};

struct DemoItem {
    std::string description;
    Cents price = 0;
    bool out = false;  // rented on an invoice line that is not back yet
    double lastRented = 0;
};

struct DemoRental {
    bool out;  // not back yet
    double day;
    long title;
};

struct DemoInvoiceRef {
    double day;
    long number;  // within the day file
};

struct DemoCustomer {
    long cell = 0;
    data::CustomerRecordA a;
    data::CustomerRecordB b;
    double firstVisit = 0;
    double lastVisit = 0;
    int moviesOut = 0;
    int playersOut = 0;
    std::vector<DemoRental> rentals;       // the movies on the customer's invoices
    std::vector<DemoInvoiceRef> invoices;  // most recent first
};

struct DemoStore {
    int number = 0;
    long capacity = 0;
    long highest = 0;
    std::vector<DemoCustomer> customers;  // live cells only, in cell order
    std::vector<long> emptyCells;         // removed cells below the highest
};

struct DemoInvoice {
    double day = 0;
    int minutes = 0;           // time of day
    std::size_t store = 0;     // in DemoWorld::stores
    std::size_t customer = 0;  // in DemoStore::customers
    data::InvoiceRecord record;
};

struct DemoWorld {
    explicit DemoWorld(const DemoDays& madeOn) : days(madeOn) {}

    DemoDays days;
    StarterFiles starter;
    std::vector<DemoTitle> titles;  // record t at t - 1
    std::vector<DemoCopy> copies;   // record r at r - 1
    std::vector<DemoItem> players;
    std::vector<DemoItem> misc;
    std::vector<DemoItem> merch;
    std::vector<DemoStore> stores;
    std::vector<DemoInvoice> invoices;
};

}  // namespace reelkeep::tools
