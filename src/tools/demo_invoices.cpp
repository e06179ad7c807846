/*
 * Makes the invoices of customers seen within the active days and leaves their traces in the rest
 * of the world. For each chosen day an InvoiceMaker fills one record and marks copies, items and
 * the customer with what went out, so what one invoice takes is gone for the next. makeInvoices
 * then sorts the whole set by time, numbers it day by day and gives each customer the dates and
 * numbers. Customers, copies, players, other items and merchandise must exist beforehand, and
 * finishCustomers relies on the results.
 */
#include "tools/demo_invoices.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

#include "data/company_file.h"
#include "tools/demo_words.h"

namespace reelkeep::tools {

namespace {

using data::InvoiceField;
using data::ReturnLineField;
using data::SalesLineField;

constexpr Cents kTaxPercentHundredths = 725;  // 7.25 % on sales and taxable fees
constexpr std::string_view kTaxFlags = "NYYYYYN";
// An item number is its base plus the index plus 1, so players start at 1, other items at 501 and
// merchandise at 18001, with the movies at 1001 to 18000 between. More than 500 players or 500
// other items would run into the next range.
constexpr long kPlayerItemBase = 0;
constexpr long kMiscItemBase = 500;
constexpr long kMerchItemBase = 18000;
// Times are minutes since midnight; 21 * 60 + 45 = 1305 stands for 9:45 in the evening.
constexpr int kFirstMinute = 10 * 60;
constexpr int kLastMinute = 21 * 60 + 45;
// Amounts in cents, indexed by kind - 1, so kind 2 takes 100. The first entry is unused, as the
// loop in addCharges begins at kind 2.
constexpr std::array<Cents, 5> kFeeAmounts{0, 100, 500, 300, 200};  // fee kinds 2-5

// Gives twelve-hour time without the half of the day, which callers write to a field of its own
// using morning(). 1305 minutes gives hour 21, shown as "9:45"; hours 0 and 12 are both shown as
// 12.
std::string clockText(int minutes) {
    const int hour = minutes / 60 % 24;
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", shown, minutes % 60);
    return text;
}

bool morning(int minutes) {
    return minutes / 60 % 24 < 12;
}

// The chance in 100 that a rental of `age` days ago is not back yet.
long outChance(double age) {
    // Indexed by whole days: a rental from two days ago is still out 60 times in 100, and from the
    // eighth day on none is. The age must not be negative, which holds because no invoice day lies
    // after today.
    static constexpr std::array<long, 8> kChance{95, 80, 60, 30, 8, 8, 8, 8};
    return age < static_cast<double>(kChance.size()) ? kChance[static_cast<std::size_t>(age)] : 0;
}

// The nights of one rental period and the fee in cents for each day a return is overdue.
struct RentalTerms {
    long nights;
    Cents lateFee;
};
// The fee is stored in dollars. Adding 0.5 before the cut to whole cents rounds to the nearest:
// 1.15 x 100 comes out just under 115 in floating point and would otherwise become 114.
RentalTerms termsOf(const DemoWorld& world, const data::CopyRecord& copy) {
    const auto& terms = rentalTerms(world.starter, data::priceGroup(copy));
    return {static_cast<long>(data::readWhole(terms[1])),
            static_cast<Cents>(data::readNumber(terms[2]) * 100 + 0.5)};
}

// Builds a single invoice: the constructor draws its time and whether it is void, and make() may
// be called once, because the line counts and totals only grow. It holds references into the
// world's stores and customers, so those vectors must not be resized while it lives.
class InvoiceMaker {
  public:
    InvoiceMaker(DemoWorld& world, DemoRandom& random, std::size_t store, std::size_t customer,
                 double day)
        : world_(world),
          random_(random),
          store_(world.stores[store]),
          customer_(store_.customers[customer]),
          day_(day),
          age_(world.days.today - day) {
        invoice_.day = day;
        invoice_.minutes = static_cast<int>(random.between(kFirstMinute, kLastMinute));
        invoice_.store = store;
        invoice_.customer = customer;
        // Settled before any line is added, because staysOut() asks for it: a void invoice leaves
        // nothing out.
        voided_ = random.chance(2);
    }

    // Lines come first, since addCharges needs the rental and sales totals and setStatus the
    // counts of lines out and in. At most 4 movies, a player, another item and 2 sales are tried,
    // and each adder stops when the record's lines are full.
    DemoInvoice make() {
        data::InvoiceRecord& r = invoice_.record;
        r.setText(InvoiceField::kCashier, std::string(random_.pick(demo_words::cashiers())));
        r.setText(InvoiceField::kSalesperson, std::string(random_.pick(demo_words::cashiers())));
        r.setNumber(InvoiceField::kStore, store_.number);
        r.setNumber(InvoiceField::kCustomer, static_cast<double>(customer_.cell));
        r.setText(InvoiceField::kTime, clockText(invoice_.minutes));
        r.setText(InvoiceField::kHalfDay, morning(invoice_.minutes) ? "A.M." : "P.M.");

        const long movies = random_.between(1, 4);
        // Only the first movie can be paid with a credit; for the others wantsCredit() is not
        // called and uses up no draw.
        for (long i = 0; i < movies; ++i) addMovie(i == 0 && wantsCredit());
        // Customers without a VCR rent a player on 60 of 100 invoices, the others on 4.
        if (random_.chance(customer_.b.text(data::CustomerB::kOwnsVcr) == "N" ? 60 : 4))
            addRentalItem(world_.players, kPlayerItemBase, true);
        if (random_.chance(5)) addRentalItem(world_.misc, kMiscItemBase, false);
        const long sales = random_.chance(20) ? random_.between(1, 2) : 0;
        for (long i = 0; i < sales; ++i) addSale();
        addCharges();
        r.setNumber(InvoiceField::kLinesUsed, lines_);
        setStatus();
        return invoice_;
    }

  private:
    bool wantsCredit() {
        return customer_.b.whole(data::CustomerB::kMovieCredits) > 0 ? random_.chance(50)
                                                                     : random_.chance(3);
    }

    bool staysOut() { return !voided_ && random_.chance(outChance(age_)); }

    // A copy on the shelf that customers still ask for: checked in, not
    // deleted and not out already.
    DemoCopy* shelfCopy() {
        // The limit on tries keeps this from running without end when nearly everything is out. On
        // failure the caller drops the movie, so a small stock gives shorter invoices. Skipping
        // copies already out keeps a copy from being out on two invoices at once.
        for (int tries = 0; tries < 200; ++tries) {
            DemoCopy& c = world_.copies[static_cast<std::size_t>(
                random_.below(static_cast<long>(world_.copies.size())))];
            if (!c.deleted && !c.out && !c.dusty && c.record.text(data::CopyField::kStatus) == "I")
                return &c;
        }
        return nullptr;
    }

    void addMovie(bool credit) {
        if (lines_ == data::kInvoiceLines) return;
        DemoCopy* copy = shelfCopy();
        if (!copy) return;
        // Copies are numbered by their place in the vector, counting from 1, so the pointer
        // difference gives the record number.
        const long record = static_cast<long>(copy - world_.copies.data()) + 1;
        // A digit as the unit: that many rental periods paid at once.
        const bool twoNights = !credit && random_.chance(6);
        // A copy at 250 cents with three nights becomes 500 cents and six nights when two periods
        // are paid. The late fee for a day stays the same.
        const Cents charge = credit ? 0 : twoNights ? 2 * copy->price : copy->price;
        const RentalTerms terms = termsOf(world_, copy->record);
        const bool out = staysOut();
        copy->out = copy->out || out;
        // Invoices are made customer by customer, not by date, so the later day has to win or an
        // older invoice would set the date back.
        copy->lastRented = std::max(copy->lastRented, day_);
        customer_.moviesOut += out ? 1 : 0;
        // This list later supplies the customer's last titles and the least counts for the
        // periods.
        customer_.rentals.push_back({out, day_, copy->title});
        rentals_ += charge;
        rentalLine(data::movieNumberOf(record),
                   credit      ? "C"
                   : twoNights ? "2"
                               : "R",
                   charge, terms.nights * (twoNights ? 2 : 1), terms.lateFee, out);
    }

    // One item is drawn from the list, which must not be empty. If it is already out the line is
    // skipped rather than drawn again. These items go for one night with a late fee of 300 cents a
    // day.
    void addRentalItem(std::vector<DemoItem>& items, long base, bool player) {
        if (lines_ == data::kInvoiceLines) return;
        const auto index = static_cast<std::size_t>(random_.below(static_cast<long>(items.size())));
        DemoItem& item = items[index];
        if (item.out) return;
        const bool out = staysOut();
        item.out = out;
        item.lastRented = std::max(item.lastRented, day_);
        // Only players count towards the customer's items out here; the other rental items do not.
        if (player && out) ++customer_.playersOut;
        rentals_ += item.price;
        rentalLine(base + static_cast<long>(index) + 1, "R", item.price, 1, 300, out);
    }

    // Writes both halves of one line, the sale at check-out and the return. Callers check for a
    // free line first, as the count is raised here at once and lines are numbered from 1.
    void rentalLine(long itemNumber, const char* unit, Cents charge, long nights, Cents lateFee,
                    bool out) {
        ++lines_;
        const double due = day_ + static_cast<double>(nights);
        auto sales = data::salesLine(invoice_.record, lines_);
        sales.setNumber(SalesLineField::kItemNumber, static_cast<double>(itemNumber));
        sales.setText(SalesLineField::kUnit, unit);
        sales.setText(SalesLineField::kCharge, money(charge));
        sales.setText(SalesLineField::kDueDate, world_.days.text(due));
        sales.setText(SalesLineField::kDueTime, "7:00");
        sales.setText(SalesLineField::kDueHalfDay, "P");
        sales.setText(SalesLineField::kItemStatus, out ? "O" : "I");
        auto back = data::returnLine(invoice_.record, lines_);
        back.setText(ReturnLineField::kReceivedAtCheckOut, money(charge));
        back.setText(ReturnLineField::kDeposit, "0");
        // The return half of a line still out keeps only what was received at check-out; the
        // check-in fields stay unset.
        if (out) {
            ++outLines_;
            return;
        }
        ++inLines_;
        const double late = random_.chance(15) ? static_cast<double>(random_.between(1, 4)) : 0;
        // The day is the due day plus any lateness less up to nights - 1 days, held between the
        // rental day and today. Rented on day 100 for 3 nights it is due on 103; 2 days late less
        // 1 gives 104, so one day's fee is owed. An early return counts as zero days, not as a
        // refund. The draw needs at least one night.
        const double returned =
            std::min(world_.days.today,
                     std::max(day_, due + late - static_cast<double>(random_.below(nights))));
        const Cents fees = static_cast<Cents>(std::max(returned - due, 0.0)) * lateFee;
        back.setNumber(ReturnLineField::kCa, static_cast<double>(nights));
        closeLine(back, returned);
        back.setText(ReturnLineField::kFeesAtCheckIn, money(fees));
        // One time in five the fee is left unpaid at check-in, with 0 received.
        back.setText(ReturnLineField::kReceivedAtCheckIn, money(random_.chance(80) ? fees : 0));
    }

    // A line comes back on the day at a time within the opening hours, with
    // no tax charged at check-in.
    void closeLine(data::ReturnLineEditor& back, double day) {
        // Shared by returned rentals and sales taken home; the caller writes the fees and what was
        // received.
        back.setText(ReturnLineField::kTr, "0");
        back.setText(ReturnLineField::kReturnDate, world_.days.text(day));
        const int minutes = static_cast<int>(random_.between(kFirstMinute, kLastMinute));
        back.setText(ReturnLineField::kReturnTime, clockText(minutes));
        back.setText(ReturnLineField::kReturnHalfDay, morning(minutes) ? "A" : "P");
        back.setText(ReturnLineField::kTaxAtCheckIn, "0");
    }

    void addSale() {
        if (lines_ == data::kInvoiceLines) return;
        ++lines_;
        const auto index =
            static_cast<std::size_t>(random_.below(static_cast<long>(world_.merch.size())));
        const DemoItem& item = world_.merch[index];
        sales_ += item.price;
        auto sales = data::salesLine(invoice_.record, lines_);
        sales.setNumber(SalesLineField::kItemNumber,
                        static_cast<double>(kMerchItemBase + static_cast<long>(index) + 1));
        sales.setText(SalesLineField::kUnit, "S");
        sales.setText(SalesLineField::kCharge, money(item.price));
        // Now and then a sale set aside for the customer to pay later.
        const bool takenHome = random_.chance(90);
        // Sales use lower-case marks where rentals use capitals. They raise neither outLines_ nor
        // inLines_, so the invoice status goes by the rentals alone.
        sales.setText(SalesLineField::kItemStatus, takenHome ? "i" : "o");
        auto back = data::returnLine(invoice_.record, lines_);
        back.setText(ReturnLineField::kReceivedAtCheckOut, money(item.price));
        back.setText(ReturnLineField::kDeposit, "0");
        // For a sale set aside the return half stays open, though its price already counts in the
        // sales total.
        if (!takenHome) return;
        // A sale the customer took home is closed on the day it was made.
        back.setText(ReturnLineField::kCa, "0");
        closeLine(back, day_);
        back.setText(ReturnLineField::kFeesAtCheckIn, "0");
        back.setText(ReturnLineField::kReceivedAtCheckIn, "0");
    }

    // Collects two sums side by side. Total fees take the late fees, the fee kinds and the other
    // charge; the taxable sum starts from the sales and takes the fee kinds and the first other
    // charge. Rentals and late fees are not taxed, and membership fees and account payments enter
    // neither sum.
    void addCharges() {
        data::InvoiceRecord& r = invoice_.record;
        Cents fees = 0;
        Cents taxable = sales_;
        // Late fees of earlier rentals, paid with this invoice.
        const Cents late = random_.chance(10) ? random_.between(1, 6) * 100 : 0;
        r.setText(InvoiceField::kLateFees, money(late));
        r.setText(InvoiceField::kLateFeePayments, money(late));
        fees += late;
        for (int kind = 2; kind <= data::kFeeKinds; ++kind) {
            const Cents amount =
                random_.chance(3) ? kFeeAmounts[static_cast<std::size_t>(kind - 1)] : 0;
            r.setText(data::feeField(kind), money(amount));
            fees += amount;
            taxable += amount;
        }
        if (random_.chance(3)) {
            const int charge = static_cast<int>(random_.between(1, data::kOtherCharges));
            const Cents amount = random_.between(1, 5) * 100;
            r.setText(data::otherChargeNameField(charge),
                      std::string(random_.pick(demo_words::otherCharges())));
            r.setText(data::otherChargeAmountField(charge), money(amount));
            fees += amount;
            // The charge is the slot number, and only slot 1 is taxable.
            if (charge == 1) taxable += amount;
        }
        const data::CustomerRecordB& b = customer_.b;
        const long type = b.whole(data::CustomerB::kMembershipType);
        if (type > 0 && random_.chance(3))
            r.setText(InvoiceField::kMembershipFee, "25");
        else
            r.setText(InvoiceField::kMembershipFee, "0");
        // A payment of 1 to 10 dollars appears only for a customer whose check-out balance is
        // below zero.
        r.setText(InvoiceField::kAccountPayments,
                  money(b.number(data::CustomerB::kCheckOutBalance) < 0 && random_.chance(30)
                            ? random_.between(1, 10) * 100
                            : 0));
        r.setText(InvoiceField::kDeposits, "0");
        // The rate is in hundredths of a percent, hence the division by 10000, and the 5000 rounds
        // to the nearest cent. 1100 cents taxable gives 797500 + 5000 = 802500, so 80 cents.
        const Cents tax = (taxable * kTaxPercentHundredths + 5000) / 10000;
        r.setText(InvoiceField::kTotalRentals, money(rentals_));
        r.setText(InvoiceField::kTotalSales, money(sales_));
        r.setText(InvoiceField::kTotalFees, money(fees));
        r.setText(InvoiceField::kSalesTax, money(tax));
        // About 60% pay by "1", 15% by check with a number and 25% by card.
        const long pay = random_.below(100);
        r.setText(InvoiceField::kPayment,
                  pay < 60   ? "1"
                  : pay < 75 ? "2 CHK " + std::to_string(random_.between(1001, 4999))
                             : "3 CARD");
        // Store 2 has terminal 1 only; in store 1 about 40% of the invoices come from terminal 2.
        r.setNumber(InvoiceField::kTerminal, store_.number == 1 && random_.chance(40) ? 2 : 1);
        r.setText(InvoiceField::kTaxFlags, kTaxFlags);
    }

    void setStatus() {
        // Void outranks the rest. With nothing out the status is "I", which also covers an invoice
        // without rentals; with everything out it is blank, and a mix, such as two movies back and
        // one out, gives "S".
        const char* status = voided_ ? "V" : outLines_ == 0 ? "I" : inLines_ == 0 ? "" : "S";
        invoice_.record.setText(InvoiceField::kStatus, status);
    }

    // The order of these members matters: they are initialized as declared, and customer_ is
    // looked up through store_.
    DemoWorld& world_;
    DemoRandom& random_;
    DemoStore& store_;
    DemoCustomer& customer_;
    double day_;
    double age_;
    bool voided_ = false;
    DemoInvoice invoice_;
    int lines_ = 0;
    int outLines_ = 0;
    int inLines_ = 0;
    Cents rentals_ = 0;
    Cents sales_ = 0;
};

// The days of a customer's last invoices: the last visit and up to two
// earlier days within the active days.
std::vector<double> invoiceDays(const DemoDays& days, DemoRandom& random, const DemoCustomer& c) {
    // 40% of customers are meant to have one invoice, 35% two and 25% three.
    const long roll = random.below(100);
    const std::size_t wanted = roll < 40 ? 1 : roll < 75 ? 2 : 3;
    const double earliest = std::max(c.firstVisit, days.today - kDemoActiveDays + 1);
    std::vector<double> chosen{c.lastVisit};
    // Ten tries at most, because a customer who signed up recently may have too few days to choose
    // from and then gets fewer invoices. Repeated days are refused, so a customer has at most one
    // invoice a day.
    for (int tries = 0; tries < 10 && chosen.size() < wanted; ++tries) {
        const double day = c.lastVisit - static_cast<double>(random.between(1, kDemoActiveDays));
        if (day < earliest || std::find(chosen.begin(), chosen.end(), day) != chosen.end())
            continue;
        chosen.push_back(day);
    }
    // Oldest first, so that the customer's rentals are recorded in date order.
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

}  // namespace

// Numbers can be given only after every invoice exists, because customers are handled one at a
// time while numbers run by day across both stores.
void makeInvoices(DemoWorld& world, DemoRandom& random) {
    const DemoDays& days = world.days;
    for (std::size_t s = 0; s < world.stores.size(); ++s) {
        for (std::size_t c = 0; c < world.stores[s].customers.size(); ++c) {
            const DemoCustomer& customer = world.stores[s].customers[c];
            if (days.today - customer.lastVisit >= kDemoActiveDays) continue;
            for (double day : invoiceDays(days, random, customer))
                world.invoices.push_back(InvoiceMaker(world, random, s, c, day).make());
        }
    }
    // Within a day the invoices are numbered in the order they were made.
    auto key = [&](const DemoInvoice& i) {
        // Store and cell settle invoices made in the same minute, so their order is fixed by the
        // data.
        return std::make_tuple(i.day, i.minutes, i.store,
                               world.stores[i.store].customers[i.customer].cell);
    };
    std::stable_sort(world.invoices.begin(), world.invoices.end(),
                     [&](const DemoInvoice& x, const DemoInvoice& y) { return key(x) < key(y); });
    long number = 0;
    double day = 0;
    for (const DemoInvoice& invoice : world.invoices) {
        // The count starts again at 1 when the day changes: invoices on days 100, 100 and 101 get
        // 1, 2 and 1. This works only on the sorted list, where a day's invoices lie together.
        number = invoice.day == day ? number + 1 : 1;
        day = invoice.day;
        world.stores[invoice.store].customers[invoice.customer].invoices.push_back({day, number});
    }
    // The numbers were added oldest first; turning them round puts the newest at the front, where
    // finishCustomers takes slot 1 from.
    for (DemoStore& store : world.stores) {
        for (DemoCustomer& customer : store.customers) {
            std::reverse(customer.invoices.begin(), customer.invoices.end());
        }
    }
}

}  // namespace reelkeep::tools
