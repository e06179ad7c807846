// Bad input through the program's real screen loop: records and index slots
// full of garbage, hostile answers at every prompt, and data files that have
// gone missing. None of it may crash the program, hang it, or make it write
// anything it did not mean to.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/jumps.h"
#include "common/main_loop.h"
#include "customer/start_up.h"
#include "data/invoices.h"
#include "data/items.h"
#include "data/stock.h"
#include "editor_fixture.h"

namespace reelkeep::customer {
namespace {

using data::CustomerA;
using data::CustomerB;
using data::IndexKind;
using testing::EditorFixture;
using namespace reelkeep::testing;

constexpr const char* kInvoiceDate = "12-21-1988";

// Bytes that look like nothing a program wrote: every value from 0 to 255
// once, in shuffled order, then more at random; the same for every run.
class Garbage {
  public:
    explicit Garbage(std::uint32_t seed) : random_(seed) {}

    template <std::size_t N>
    void fill(std::array<char, N>& bytes) {
        std::array<std::uint8_t, 256> all{};
        for (std::size_t v = 0; v < all.size(); ++v) all[v] = static_cast<std::uint8_t>(v);
        for (std::size_t i = all.size() - 1; i > 0; --i)
            std::swap(all[i], all[random_() % (i + 1)]);
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = static_cast<char>(i < all.size() ? all[i] : random_() & 0xFF);
    }
    std::string text(std::size_t length) {
        std::string t(length, ' ');
        for (char& c : t) c = static_cast<char>(random_() & 0xFF);
        return t;
    }
    bool coin() { return (random_() & 1) != 0; }

  private:
    std::mt19937 random_;
};

// Store 1 with two customers of garbage (1 and 2) and a sound one (3); the
// last name of customer 1 begins with "G" and the home phone of customer 2
// ends in "9-1234", so that both can be found by a search. Half the slots
// of both indexes hold garbage; the others are never-used.
class GarbledStore : public EditorFixture {
  public:
    static constexpr long kNameFound = 1;
    static constexpr long kPhoneFound = 2;
    static constexpr long kSound = 3;

    GarbledStore() : GarbledStore(kSeed) {}

  protected:
    static constexpr std::uint32_t kSeed = 20261222;
    static constexpr std::uint32_t kNoGarbage = 0;

    // kNoGarbage leaves the store empty but for the item files.
    explicit GarbledStore(std::uint32_t seed) {
        fileItems();
        if (seed == kNoGarbage) return;
        fileCustomers(3);
        Garbage garbage(seed);
        garbleIndexes(garbage);
        garble(garbage, kNameFound, CustomerA::kLastName, "G");
        garble(garbage, kPhoneFound, CustomerA::kHomePhone, "");
        setA(kPhoneFound, CustomerA::kHomePhone, garbage.text(6) + "9-1234");
        fileEntry(IndexKind::kName, "G", kNameFound);
        fileEntry(IndexKind::kPhone, "1234", kPhoneFound);
        // Customer 1's most recent invoice is on file, and is garbage too.
        setB(kNameFound, CustomerB::kInvoiceDate1, kInvoiceDate);
        setB(kNameFound, CustomerB::kInvoiceNumber1, "1");
        EXPECT_TRUE(data::openDayInvoices(setup, kInvoiceDate, data::OpenMode::kReplace));
        data::InvoiceRecord header, invoice;
        garbage.fill(header.raw());
        data::markHeader(header, 1);
        data::writeInvoiceHeader(setup, header);
        garbage.fill(invoice.raw());
        data::writeInvoice(setup, 1, invoice);
        setup.close(data::slot::kInvoices);
        keepSoundCustomer();
    }

  public:
    // Both records of a cell garbage, but for one field that begins with
    // `prefix` so that a search can find the cell.
    void garble(Garbage& garbage, long cell, CustomerA keyField, const std::string& prefix) {
        data::CustomerRecordA a;
        data::CustomerRecordB b;
        garbage.fill(a.raw());
        garbage.fill(b.raw());
        std::string key(a.text(keyField));
        key.replace(0, prefix.size(), prefix);
        a.setText(keyField, key);
        data::CustomerFiles customers(setup, "1");
        customers.writeA(cell, a);
        customers.writeB(cell, b);
    }

    // Empty item files: the invoice review looks items up in them.
    void fileItems() {
        data::kPlayerFile.open(setup, data::OpenMode::kCreate);
        data::kMiscFile.open(setup, data::OpenMode::kCreate);
        data::kMerchFile.open(setup, data::OpenMode::kCreate);
        data::kTitleFile.open(setup, data::OpenMode::kCreate);
        data::kCopyFile.open(setup, data::OpenMode::kCreate);
    }

    void garbleIndexes(Garbage& garbage) {
        for (const std::string& name :
             {data::files::nameIndex("1"), data::files::phoneIndex("1")}) {
            setup.open(data::slot::kIndex, name, data::IndexSlot::kLength);
            for (long slot = 1; slot <= data::kIndexSlots; ++slot) {
                if (!garbage.coin()) continue;
                data::IndexSlot garbled;
                garbage.fill(garbled.raw());
                setup.write(data::slot::kIndex, slot, garbled.data());
            }
        }
        setup.close(data::slot::kIndex);
    }

    // An entry for `customer` at the slot its key hashes to, so that a
    // search meets it first.
    void fileEntry(IndexKind kind, const std::string& key, long customer) {
        setup.open(
            data::slot::kIndex,
            kind == IndexKind::kName ? data::files::nameIndex("1") : data::files::phoneIndex("1"),
            data::IndexSlot::kLength);
        data::IndexSlot entry;
        entry.setText(1, data::slotText(customer));
        setup.write(data::slot::kIndex, data::indexHash(key), entry.data());
        setup.close(data::slot::kIndex);
    }

    long bytesOf(const std::string& name) {
        return static_cast<long>(std::filesystem::file_size(dir.prefix() + name));
    }

    // What must hold after any walk: the sound customer as filed, and every
    // file still of its length.
    void expectNothingCorrupted() {
        EXPECT_EQ(recordA(kStore, kSound), sound_) << "the sound customer was overwritten";
        EXPECT_EQ(bytesOf(data::files::customerFileA("1")),
                  cells_ * static_cast<long>(data::CustomerRecordA::kLength));
        EXPECT_EQ(bytesOf(data::files::customerFileB("1")),
                  cells_ * static_cast<long>(data::CustomerRecordB::kLength));
        for (const std::string& name : {data::files::nameIndex("1"), data::files::phoneIndex("1")})
            EXPECT_EQ(bytesOf(name),
                      data::kIndexSlots * static_cast<long>(data::IndexSlot::kLength))
                << name;
    }

  protected:
    void keepSoundCustomer() { sound_ = recordA(kStore, kSound); }
    long cells_ = kCells;

  private:
    data::CustomerRecordA sound_;
};

// Every key of the editor pages with nothing left out: the cursor keys, the
// prompt mark toggle twice (the marks end as they began), F8 (no function)
// and a walk through the fields with Enter.
void everyPageKey(Harness& h) {
    for (int i = 0; i < 30; ++i) h.press(kEnter);
    h.press({F(1), F(2), F(2), F(7), F(7), F(8), kUp, kDown, kHome, kEnd, kTab, kBackspace});
}

TEST(GarbledRecords, TheWholeProgramWalksOverThemWithoutHarm) {
    GarbledStore f;
    auto& h = f.h;
    h.timeout().type("2").press(kEnter);                // menu: edit, store 1
    h.type("g").press(kEnter).timeout().press(kEnter);  // by name: the one match
    h.then([&] { EXPECT_TRUE(h.shows("EDIT CUSTOMER NUMBER 1-1")); });
    everyPageKey(h);
    h.press(F(9));              // page 1: jump to the street address
    h.press(F(6)).press(F(5));  // step to the next customer and back
    h.press(F(4));              // page 2
    everyPageKey(h);
    h.press(F(9)).press(kEnter);  // the invoice review: the garbage invoice
    h.then([&] { EXPECT_TRUE(h.shows("Inv. No. 1 of 1")); });
    h.press({kEnter, kEnter, kEnter, F(1), kEsc});  // both pages, a key without function
    h.press(F(4));                                  // page 3
    everyPageKey(h);
    h.press(F(9)).type("y").press(kEnter);  // the printout
    h.press(F(5)).press(F(6));
    h.press(F(3)).press(F(3)).press(F(10));                  // back to page 1, abort
    h.press(kEnter);                                         // store 1
    h.type("9-1234").press(kEnter).timeout().press(kEnter);  // by phone
    h.then([&] { EXPECT_TRUE(h.shows("EDIT CUSTOMER NUMBER 1-2")); });
    everyPageKey(h);
    h.press(kEsc);                            // save what the page shows
    h.press(kEnter).type("2").press(kEnter);  // by number
    h.press(F(4)).press(F(4)).press(F(9)).type("y").press(kEnter).press(F(10));
    h.press(kEsc);                                                // store prompt: menu
    h.timeout().type("3").press(kEnter).type("1").press(kEnter);  // remove customer 1
    h.then([&] { EXPECT_TRUE(h.shows("REMOVE AN EXISTING CUSTOMER")); }).type("y");
    h.press(kEsc);            // store prompt: menu
    h.timeout().press(kEsc);  // menu: exit

    const auto taken = f.runWholeProgram();
    ASSERT_TRUE(taken) << h.screen();
    EXPECT_EQ(taken->path, "/progs/HUB.EXE");
    EXPECT_NE(h.printer().output.find("LAST 20 MOVIE TITLES RENTED"), std::string::npos);
    EXPECT_TRUE(f.recordA(1, 1).filledWith(CustomerA::kLastName, 'X')) << "customer 1 removed";
    EXPECT_TRUE(f.indexed(1, IndexKind::kName, "G").empty());
    f.expectNothingCorrupted();
}

// ---- Hostile answers at every prompt ---------------------------------------

// A sound store of three customers in room enough to add more; customer
// 1's most recent invoice is on file, so that the review can be reached.
class SoundStore : public GarbledStore {
  public:
    SoundStore() : GarbledStore(kNoGarbage) {
        openStore(kStore, kRoomyCells);
        cells_ = kRoomyCells;
        fileCustomers(3);
        setB(1, CustomerB::kInvoiceDate1, kInvoiceDate);
        setB(1, CustomerB::kInvoiceNumber1, "1");
        EXPECT_TRUE(data::openDayInvoices(setup, kInvoiceDate, data::OpenMode::kReplace));
        data::InvoiceRecord header;
        data::markHeader(header, 1);
        data::writeInvoiceHeader(setup, header);
        data::writeInvoice(setup, 1, data::InvoiceRecord{});
        setup.close(data::slot::kInvoices);
        keepSoundCustomer();
    }

  private:
    static constexpr long kRoomyCells = 40;
};

struct Prompt {
    const char* name;
    // Queues the keys that bring the program from its start to the prompt.
    void (*reach)(Harness&);
    // Shown for as long as the program waits at the prompt.
    const char* label;
};

const Prompt kPrompts[] = {
    {"menu", [](Harness& h) { h.timeout(); }, "EDIT CUSTOMERS MENU"},
    {"add: store", [](Harness& h) { h.timeout().type("1"); },
     "Enter the store number for the new customer"},
    {"add: cell", [](Harness& h) { h.timeout().type("1").press(kEnter); }, "ADD A NEW CUSTOMER"},
    {"edit: number", [](Harness& h) { h.timeout().type("2").press(kEnter); },
     "Enter NUMBER of customer to edit"},
    {"remove: number", [](Harness& h) { h.timeout().type("3").press(kEnter); },
     "Enter NUMBER of customer to remove"},
    {"page 1: birth date",
     [](Harness& h) {
         h.timeout().type("2").press(kEnter).type("1").press({kEnter, kEnter, kEnter});
     },
     "PAGE 1 of 3"},
    {"invoice review: which",
     [](Harness& h) {
         h.timeout().type("2").press(kEnter).type("1").press({kEnter, F(4), F(9)});
     },
     "Enter invoice to review"},
    {"page 3: printout question",
     [](Harness& h) {
         h.timeout().type("2").press(kEnter).type("1").press({kEnter, F(4), F(4), F(9)});
     },
     "Do you wish to print"},
};

struct Hostile {
    const char* what;
    std::vector<Key> keys;
};

std::vector<Key> typed(const std::string& text) {
    std::vector<Key> keys;
    for (char c : text) keys.push_back(platform::character(c));
    keys.push_back(kEnter);
    return keys;
}

std::vector<Hostile> hostileAnswers() {
    std::vector<Hostile> answers;
    for (const char* text :
         {"99999999999999999999", "-1", "-99999", "2.5", "0.0001", "1a", "a1", "1e99", "1d308",
          "-1e99", "02-30-2023", "13-01-2020", "00-00-0000", "99-99-9999", "--", ".", "", " "})
        answers.push_back({text, typed(text)});
    for (int n = 1; n <= 10; ++n) {
        answers.push_back({"a function key", {F(n)}});
        answers.push_back({"an Alt digit with no macro", {Alt(n), kEnter}});
    }
    answers.push_back({"cursor keys", {kLeft, kRight, kUp, kDown, kHome, kEnd, kTab, kBackspace}});
    return answers;
}

// Whatever the answer, the program takes it or refuses it and goes on:
// Esc after Esc then brings it back through the menu to its exit.
TEST(HostileAnswers, EveryPromptSurvivesThemAndStillLeadsToTheExit) {
    for (const Prompt& prompt : kPrompts) {
        for (const Hostile& answer : hostileAnswers()) {
            SoundStore f;
            auto& h = f.h;
            prompt.reach(h);
            h.then([&] {
                ASSERT_TRUE(h.shows(prompt.label)) << prompt.name << "\n" << h.screen();
            });
            for (const Key key : answer.keys) h.press(key);
            for (int i = 0; i < 8; ++i) h.press(kEsc);
            const auto taken = f.runWholeProgram();
            ASSERT_TRUE(taken) << prompt.name << ", answered " << answer.what << "\n" << h.screen();
            EXPECT_EQ(taken->path, "/progs/HUB.EXE") << prompt.name << ", answered " << answer.what;
            f.expectNothingCorrupted();
        }
    }
}

TEST(HostileAnswers, CtrlCAndCtrlDAtEveryPromptGoThroughTheirHooksToTheMenu) {
    for (const Prompt& prompt : kPrompts) {
        for (const Key key : {kCtrlC, kCtrlD}) {
            SoundStore f;
            auto& h = f.h;
            int breaks = 0;
            int commands = 0;
            f.program().fieldEditor.setInterrupts({
                [&] {
                    ++breaks;
                    throw common::ResetToFirstScreen{};
                },
                [&] {
                    ++commands;
                    throw common::ResetToFirstScreen{};
                },
            });
            prompt.reach(h);
            h.press(key).timeout().then([&] {
                EXPECT_TRUE(h.shows("EDIT CUSTOMERS MENU")) << prompt.name << "\n" << h.screen();
            });
            EXPECT_FALSE(f.runWholeProgram());
            EXPECT_EQ(breaks + commands, 1) << prompt.name;
            EXPECT_EQ(breaks, key == kCtrlC ? 1 : 0) << prompt.name;
            EXPECT_EQ(h.frame().errors.counter2, 2) << prompt.name << ": one new beginning";
            f.expectNothingCorrupted();
        }
    }
}

}  // namespace
}  // namespace reelkeep::customer
