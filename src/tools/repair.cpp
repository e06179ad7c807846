/*
 * Brings a store's cells, counters and indexes back into agreement, with record A deciding whether
 * a cell holds a customer. StoreRepairRun::run takes a hold on the store; repairCells settles each
 * cell and keeps its final state in states_, recountCounters works out the counters from those
 * states, and rebuildIndexes files the live customers again. That order is needed: the counters
 * rest on a complete states_, and the indexes are read from the repaired cells. What was changed
 * is gathered as lines of text in result_, which is handed to the caller.
 */
#include "tools/repair.h"

#include <algorithm>

#include "data/customers.h"
#include "data/number_text.h"
#include "data/stock.h"
#include "data/store_counters.h"
#include "data/store_hold.h"
#include "tools/cell_state.h"
#include "tools/check_fields.h"
#include "tools/reindex.h"

namespace reelkeep::tools {

namespace {

using data::CustomerA;
using data::CustomerB;

// Blanks, zero bytes and empty marks don't count as text, in any mixture, so a field cut off
// between padding and marks holds nothing.
bool holdsText(std::string_view field) {
    return std::any_of(field.begin(), field.end(),
                       [](char c) { return c != ' ' && c != '\0' && c != data::kEmptyMark; });
}

// The fields by which a clerk could tell whose cell it is.
constexpr CustomerA kIdentity[] = {CustomerA::kLastName, CustomerA::kCardHolderName,
                                   CustomerA::kStreetAddress, CustomerA::kHomePhone};

// One field with text is enough: a cell with only a phone number left is kept as a customer.
bool identifiesACustomer(const data::CustomerRecordA& a) {
    return std::any_of(std::begin(kIdentity), std::end(kIdentity),
                       [&](CustomerA field) { return holdsText(a.text(field)); });
}

bool isBlank(const data::CustomerRecordB& b) {
    return std::all_of(b.bytes().begin(), b.bytes().end(),
                       [](char c) { return c == ' ' || c == '\0'; });
}

// The account of a customer whose record B was never written: what a new
// customer starts with, without dates, which nobody knows any more.
data::CustomerRecordB freshAccount() {
    data::CustomerRecordB b;
    b.setText(CustomerB::kOwnsVcr, "Y");
    b.setText(CustomerB::kMembershipType, "0");
    // Relies on the order of the enum: each field from kLateInvoices to kDollarsSpentC is set to 0
    // as a number, so a text field placed between them would be overwritten.
    for (auto field = static_cast<int>(CustomerB::kLateInvoices);
         field <= static_cast<int>(CustomerB::kDollarsSpentC); ++field)
        b.setNumber(field, 0);
    data::setItemsOut(b, 0, 0);
    b.fillField(CustomerB::kUnused, data::kEmptyMark);
    b.setText(CustomerB::kWarningBeeps, "0");
    return b;
}

// A record A written only in part (its write cut short when the program was
// killed) holds what the clerk typed beside the empty marks of the cell it
// went into, or the other way round on a removal. Nothing that names the
// customer may be thrown away, so the cell becomes a customer with what it
// holds: a field still marked empty is made blank, and the option codes
// "none".
data::CustomerRecordA keptCustomer(const data::CustomerRecordA& a) {
    data::CustomerRecordA kept = a;
    // Only a field that is marks throughout is made blank; one that was cut off midway keeps what
    // it holds.
    for (int field = 1; field <= static_cast<int>(data::CustomerRecordA::kFieldCount); ++field)
        if (kept.filledWith(field, data::kEmptyMark)) kept.setText(field, "");
    // Has to follow the loop above, which may just have blanked these codes; a code that holds
    // something stays as it is.
    for (CustomerA code : {CustomerA::kCity, CustomerA::kBankCardType})
        if (kept.trimmed(code).empty()) kept.setText(code, "0");
    return kept;
}

class StoreRepairRun {
  public:
    StoreRepairRun(data::DataFiles& files, int store)
        : files_(files), store_(store), customers_(files, std::to_string(store)) {}

    StoreRepair run() {
        {
            // Nobody may work on the store while its cells are put right.
            const auto hold = data::StoreHold::takeWhole(files_, std::to_string(store_));
            if (!hold) {
                result_.changes.push_back(prefix() +
                                          "the store is in use on another workstation; "
                                          "nothing is changed");
                result_.complete = false;
                // Moves the result out of the object, so run() serves for one call; repairStore
                // makes a new object each time.
                return std::move(result_);
            }
            repairCells();
            recountCounters();
            // Closes the files while the hold still stands. The scope ends here because
            // rebuildStoreIndexes takes the same whole-store hold for itself.
            files_.closeAll();
        }
        rebuildIndexes();
        return std::move(result_);
    }

  private:
    void note(long cell, const std::string& what) {
        result_.changes.push_back(prefix() + "cell " + std::to_string(cell) + ": " + what);
    }
    std::string prefix() const { return "store " + std::to_string(store_) + ": "; }

    void repairCells() {
        const long cells = customers_.cellsOnFile();
        data::CustomerRecordA a;
        data::CustomerRecordB b;
        states_.resize(static_cast<std::size_t>(cells));
        for (long cell = 1; cell <= cells; ++cell) {
            customers_.readA(cell, a);
            customers_.readB(cell, b);
            // The state after the repair is kept, not the one found; cell 1 is at index 0.
            states_[static_cast<std::size_t>(cell - 1)] = repairCell(cell, a, b);
        }
    }

    // A customer whose record B was never written gets a new customer's
    // account.
    void keepAccount(long cell, const data::CustomerRecordA& a, const data::CustomerRecordB& b) {
        // A record B with anything but marks, or anything but blanks and zero bytes, is taken as a
        // real account and left alone.
        if (!allEmptyMarks(b) && !isBlank(b)) return;
        customers_.writeB(cell, freshAccount());
        note(cell, "record B was empty for the customer \"" +
                       std::string(a.trimmed(CustomerA::kLastName)) +
                       "\"; it now holds a new customer's account");
    }

    // Returns only kLive or kEmpty: a half-written cell is settled as one or the other, so the
    // recount never meets a third state.
    CellState repairCell(long cell, const data::CustomerRecordA& a,
                         const data::CustomerRecordB& b) {
        const CellState state = stateOf(a);
        if (state == CellState::kLive) {
            keepAccount(cell, a, b);
            return state;
        }
        if (state == CellState::kEmpty) {
            // A record B of blanks also counts as not empty here, since an empty cell is marks
            // throughout in both records.
            if (!allEmptyMarks(b)) {
                customers_.writeEmptyCell(cell);
                note(cell,
                     "record B still held a customer that record A no longer names; "
                     "cleared");
            }
            return state;
        }
        if (identifiesACustomer(a)) {
            const data::CustomerRecordA kept = keptCustomer(a);
            customers_.writeA(cell, kept);
            note(cell, "record A was half written for the customer \"" +
                           std::string(a.trimmed(CustomerA::kLastName)) +
                           "\"; kept, with its fields still marked empty made blank");
            // Record B may be missing as well when the write was cut short, so the customer just
            // kept gets the same check as a live one.
            keepAccount(cell, kept, b);
            return CellState::kLive;
        }
        customers_.writeEmptyCell(cell);
        note(cell, "record A was half empty and named no customer; cleared");
        return CellState::kEmpty;
    }

    void recountCounters() {
        data::kKeyFile.open(files_);
        data::KeyRecord keys;
        data::kKeyFile.read(files_, data::storeCountersRecord(store_), keys);
        // Checked before the counters are read as numbers: with a damaged field `before` stays at
        // its defaults, and countedFromCells goes by the cells alone.
        const bool sound = damagedCounterFields(keys).empty();
        const data::StoreCounters before =
            sound ? data::readStoreCounters(files_, store_) : data::StoreCounters{};
        const data::StoreCounters after = countedFromCells(before, sound);
        data::writeStoreCounters(files_, store_, after);
        files_.close(data::slot::kKeys);
        noteCounter("capacity", sound, before.capacity, after.capacity);
        noteCounter("highest number", sound, before.highestNumber, after.highestNumber);
        noteCounter("empty cells", sound, before.emptyCells, after.emptyCells);
        noteCounter("scan start", sound, before.scanStart, after.scanStart);
    }

    // With 10 cells, customers in 1, 2 and 4, a highest number of 6 and a scan from 5, the highest
    // stays 6, the empty cells are 3 (cells 3, 5 and 6) and the scan starts at 3. Had the counters
    // been damaged, the highest would be 4, with 1 empty cell, and the capacity 10.
    data::StoreCounters countedFromCells(const data::StoreCounters& before, bool sound) const {
        const auto cells = static_cast<long>(states_.size());
        long highestLive = 0;
        long firstFree = 0;
        for (long k = 1; k <= cells; ++k) {
            const CellState state = states_[static_cast<std::size_t>(k - 1)];
            if (state == CellState::kLive) highestLive = k;
            // Takes the first empty cell only; 0 means that there is none, as cells count from 1.
            if (state == CellState::kEmpty && firstFree == 0) firstFree = k;
        }
        data::StoreCounters after;
        // The highest number ever given out is kept where the cells allow.
        const auto keptHighest = static_cast<long>(before.highestNumber);
        // At least the last live cell, at most the cells on file. Damaged counters put in 0, which
        // the clamp raises to the last live cell.
        const long highest = std::clamp(sound ? keptHighest : 0L, highestLive, cells);
        long empty = 0;
        for (long k = 1; k <= highest; ++k)
            if (states_[static_cast<std::size_t>(k - 1)] != CellState::kLive) ++empty;
        after.highestNumber = static_cast<double>(highest);
        after.emptyCells = static_cast<double>(empty);
        // Worked out from the two counters set just above, so it can't be moved before them. It is
        // the lower bound of the capacity, which may not fall below the customers on file.
        const double onFile = after.customersOnFile();
        after.capacity = sound ? std::clamp(before.capacity, onFile, static_cast<double>(cells))
                               : static_cast<double>(cells);
        const double scan = sound ? before.firstCellToScan() : 1;
        // The scan start only ever moves back, to a free cell that lies before it; with no free
        // cell, or a later one, it stays.
        after.scanStart = firstFree != 0 && static_cast<double>(firstFree) < scan
                              ? static_cast<double>(firstFree)
                              : scan;
        return after;
    }

    void noteCounter(const char* name, bool sound, double before, double after) {
        // Damaged counters are noted even when the new value equals the default in `before`, as
        // that default was never on file.
        if (sound && before == after) return;
        const std::string was = sound ? data::numberText(before) : "damaged";
        result_.changes.push_back(prefix() + name + " " + was + " -> " + data::numberText(after));
    }

    void rebuildIndexes() {
        const IndexRebuild rebuild = rebuildStoreIndexes(files_, store_);
        // The repaired cells and counters stay as written; only the old indexes remain, and the
        // result is marked incomplete.
        if (!rebuild.complete) {
            result_.changes.push_back(prefix() + rebuild.problem);
            result_.complete = false;
            return;
        }
        const std::string text = std::to_string(store_);
        result_.changes.push_back(
            prefix() + "indexes rebuilt from the cells: " + std::to_string(rebuild.namesFiled) +
            " names in " + data::files::nameIndex(text) + ", " +
            std::to_string(rebuild.phonesFiled) + " phones in " + data::files::phoneIndex(text));
    }

    data::DataFiles& files_;
    int store_;
    data::CustomerFiles customers_;
    std::vector<CellState> states_;
    StoreRepair result_;
};

}  // namespace

StoreRepair repairStore(data::DataFiles& files, int store) {
    return StoreRepairRun(files, store).run();
}

}  // namespace reelkeep::tools
