#pragma once
// A customer program on a data directory of its own: KEYS.FIL, and for each
// opened store its customer files (every cell empty) and empty indexes,
// built through the data layer; helpers to file customers as the program
// would and to look at what the program wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "common/jumps.h"
#include "common/main_loop.h"
#include "common/settings.h"
#include "customer/program.h"
#include "customer/start_up.h"
#include "data/customers.h"
#include "data/indexes.h"
#include "data/stock.h"
#include "data/store_counters.h"
#include "data/tests/scratch_dir.h"
#include "support/harness.h"

namespace reelkeep::customer::testing {

using namespace reelkeep::testing;

class CustomerFixture {
  public:
    CustomerFixture() {
        common::fillBlockFromSettings(h.block(), common::Settings{});
        h.block().dataDirectory = dir.prefix();
        h.block().programDirectory = "/progs/";
        h.block().settings[common::setting::kTerminalNumber] = "1";
        data::kKeyFile.open(setup, data::OpenMode::kCreate);
        data::KeyRecord blank;
        for (long r = 1; r <= data::keys::kRecordCount; ++r)
            setup.write(data::slot::kKeys, r, blank.data());
    }

    // The program, made on first use so that a test can set up the block
    // first; KEYS.FIL is open as after the start-up.
    CustomerProgram& program() {
        if (!program_) {
            program_.emplace(h.frame());
            data::kKeyFile.open(program_->files);
        }
        return *program_;
    }

    // The program with store n chosen, as its store prompt leaves it.
    CustomerProgram& programInStore(int store) {
        CustomerProgram& p = program();
        p.state.storeText = std::to_string(store);
        p.state.storeNumber = store;
        return p;
    }

    // Store n with `capacity` empty cells and empty indexes.
    void openStore(int store, double capacity) {
        const std::string text = std::to_string(store);
        data::CustomerFiles customers(setup, text);
        setup.open(data::slot::kCustomerA, data::files::customerFileA(text),
                   data::CustomerRecordA::kLength, data::OpenMode::kReplace);
        setup.open(data::slot::kCustomerB, data::files::customerFileB(text),
                   data::CustomerRecordB::kLength, data::OpenMode::kReplace);
        for (long cell = 1; cell <= static_cast<long>(capacity); ++cell)
            customers.writeEmptyCell(cell);
        data::createEmptyIndex(setup, data::files::nameIndex(text));
        data::createEmptyIndex(setup, data::files::phoneIndex(text));
        setCounters(store, {capacity, 0, 0, 0});
    }

    void setCounters(int store, const data::StoreCounters& counters) {
        data::writeStoreCounters(setup, store, counters);
    }
    data::StoreCounters counters(int store) { return data::readStoreCounters(setup, store); }

    // Files a customer in a cell as the editor's first save does: both
    // records, the index entries and the store counters.
    void fileCustomer(int store, long cell, const std::string& lastName,
                      const std::string& homePhone = "", const std::string& cardHolder = "PAT",
                      const std::string& spouse = "", const std::string& street = "") {
        const std::string text = std::to_string(store);
        data::CustomerFiles customers(setup, text);
        data::CustomerRecordA a;
        a.setText(data::CustomerA::kLastName, lastName);
        a.setText(data::CustomerA::kCardHolderName, cardHolder);
        a.setText(data::CustomerA::kSpouseName, spouse);
        a.setText(data::CustomerA::kStreetAddress, street);
        a.setText(data::CustomerA::kCity, "0");
        a.setText(data::CustomerA::kBankCardType, "0");
        a.setText(data::CustomerA::kHomePhone, homePhone);
        data::CustomerRecordB b;
        b.setText(data::CustomerB::kOwnsVcr, "Y");
        b.setText(data::CustomerB::kItemsOut, "2  1");
        customers.writeA(cell, a);
        customers.writeB(cell, b);
        data::StoreIndexes indexes(customers);
        indexes.insert(data::IndexKind::kName, cell,
                       lastName.empty() ? std::string(" ") : lastName);
        if (!homePhone.empty()) indexes.insert(data::IndexKind::kPhone, cell, homePhone);
        auto stored = counters(store);
        stored.noteFirstSave(cell);
        setCounters(store, stored);
    }

    // A cell emptied behind the program's back (its index entries stay).
    void emptyCell(int store, long cell) {
        data::CustomerFiles(setup, std::to_string(store)).writeEmptyCell(cell);
    }

    data::CustomerRecordA recordA(int store, long cell) {
        data::CustomerRecordA a;
        data::CustomerFiles(setup, std::to_string(store)).readA(cell, a);
        return a;
    }
    data::CustomerRecordB recordB(int store, long cell) {
        data::CustomerRecordB b;
        data::CustomerFiles(setup, std::to_string(store)).readB(cell, b);
        return b;
    }

    // The text of an index slot.
    std::string indexSlot(int store, data::IndexKind kind, long slot) {
        data::CustomerFiles customers(setup, std::to_string(store));
        data::StoreIndexes indexes(customers);
        indexes.open(kind);
        return indexes.slotAt(slot);
    }
    // The customers a search of the index finds, in probe order.
    std::vector<long> indexed(int store, data::IndexKind kind, const std::string& text) {
        data::CustomerFiles customers(setup, std::to_string(store));
        data::StoreIndexes indexes(customers);
        data::IndexSearch search(kind, text);
        std::vector<long> found;
        for (auto m = indexes.first(search); m; m = indexes.next(search))
            found.push_back(m.customer);
        return found;
    }

    // Runs the whole program on the screen loop from the menu entry, as
    // after its start-up (program() has opened KEYS.FIL, and the block
    // stands for the one handed over), until it starts another program or
    // the script ends: the program it started, if any. No test that runs it
    // expects a failure, so one that reaches the error trap fails the test.
    std::optional<RecordingPrograms::Start> runWholeProgram() {
        common::ProgramPlaces<Place> places = programPlaces(program());
        places.startUp = nullptr;
        places.run = [run = places.run](common::Frame& frame, Place place) {
            try {
                return run(frame, place);
            } catch (const std::exception& failure) {
                ADD_FAILURE() << "the error screen for: " << failure.what();
                throw;
            }
        };
        return h.runUntilProgramStart([&] { common::runProgram(h.frame(), places); });
    }

    // How often the speaker has sounded `sound` (a tune, "beep", "bell").
    int played(std::string_view sound) {
        const auto& events = h.speaker().played;
        return static_cast<int>(std::count(events.begin(), events.end(), sound));
    }
    int beeps() { return played("beep"); }
    int bells() { return played("bell"); }

    Harness h;
    data::testing::ScratchDir dir;
    platform::ErrorContext setupErrors;
    data::DataFiles setup{dir.prefix(), false, setupErrors};

  private:
    std::optional<CustomerProgram> program_;
};

// The program switch a run ended with, if any.
template <typename Code>
std::optional<common::ProgramSwitch> switchOf(Harness& h, Code code) {
    std::optional<common::ProgramSwitch> taken;
    h.run([&] {
        try {
            code();
        } catch (const common::ProgramSwitch& target) {
            taken = target;
        }
    });
    return taken;
}

}  // namespace reelkeep::customer::testing
