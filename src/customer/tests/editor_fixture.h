#pragma once
// A customer program editing customers of store 1 in the editor pages: a
// store of ten cells, customers filed through the data layer, and helpers
// to start the editor on one of them and to see where the cursor waits.

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/dates.h"
#include "common/screen.h"
#include "customer/add_remove.h"
#include "customer/editor.h"
#include "customer_fixture.h"
#include "data/options.h"
#include "platform/glyphs.h"

namespace reelkeep::customer::testing {

class EditorFixture : public CustomerFixture {
  public:
    static constexpr int kStore = 1;
    static constexpr int kCells = 10;

    EditorFixture() {
        openStore(kStore, kCells);
        setToday({2026, 12, 22});
    }

    void setToday(platform::CivilDate date) {
        h.clock().setToday(date);
        h.frame().todayText = common::todayText(date);
        h.frame().todayNumber = common::todayNumber(h.block(), date);
    }

    // Customers 1..count named by their letters ("A", "B", ...), each with a
    // home phone of its number.
    void fileCustomers(int count) {
        for (int cell = 1; cell <= count; ++cell)
            fileCustomer(kStore, cell, std::string(1, static_cast<char>('A' + cell - 1)) + "NAME",
                         "555-000" + std::to_string(cell));
    }

    // The editor on a filed customer, from `page`, as the edit function
    // starts it after the lookup.
    void edit(long customer, int page = 1) {
        CustomerProgram& p = programInStore(kStore);
        p.state.highestNumber = counters(kStore).highestNumber;
        p.state.customerNumber = customer;
        p.state.adding = false;
        loadCustomer(p, customer);
        p.state.editorPage = page;
        // As the screens before the editor left it.
        common::capsAndNumLock(h.keyboard());
    }

    // The editor on a new customer in cell `cell`, as the add function
    // starts it after its number prompt.
    void editNewCustomer(long cell) {
        CustomerProgram& p = programInStore(kStore);
        p.state.highestNumber = counters(kStore).highestNumber;
        p.state.customerNumber = cell;
        p.state.newCustomerStored = false;
        p.state.customerSaved = false;
        newCustomerDefaults(p);
        p.state.editorPage = 1;
        common::capsAndNumLock(h.keyboard());
    }

    // Runs the editor; true when it was left (by Esc or F10).
    bool runEditor() {
        return h.run([&] { customer::runEditor(program()); });
    }

    // The field editor's block cursor stands at the place.
    bool cursorAt(int row, int column) {
        return h.text(row, column, 1) == std::string(1, platform::glyph::kFullBlock) &&
               h.attributeAt(row, column) == h.block().attribute(common::attr::kCursor);
    }

    void skip(int page, int field, bool skipped = true) {
        data::skipMark(h.block().skipTable, page - 1, field) =
            skipped ? data::skip::kSkipped : data::skip::kStops;
    }
    std::int16_t mark(int page, int field) {
        return data::skipMark(h.block().skipTable, page - 1, field);
    }

    std::string fieldA(long cell, data::CustomerA field) {
        return std::string(recordA(kStore, cell).text(field));
    }
    std::string fieldB(long cell, data::CustomerB field) {
        return std::string(recordB(kStore, cell).text(field));
    }

    void setA(long cell, data::CustomerA field, std::string_view text) {
        data::CustomerFiles customers(setup, std::to_string(kStore));
        data::CustomerRecordA a = recordA(kStore, cell);
        a.setText(field, text);
        customers.writeA(cell, a);
    }
    void setB(long cell, data::CustomerB field, std::string_view text) {
        data::CustomerFiles customers(setup, std::to_string(kStore));
        data::CustomerRecordB b = recordB(kStore, cell);
        b.setText(field, text);
        customers.writeB(cell, b);
    }

    // Types what the program is to receive, lower-case letters too: the
    // letters arrive as typed from here on.
    Harness& typeReceived(std::string_view text) {
        h.keyboard().setLetters(platform::Letters::AsTyped);
        return h.type(text);
    }
};

// A place of the screen and the colour scheme entry it must be shown in.
struct ColourAt {
    const char* what;
    int row;
    int column;
    int entry;
};

inline void expectColours(Harness& h, std::initializer_list<ColourAt> places) {
    for (const ColourAt& place : places)
        EXPECT_EQ(h.attributeAt(place.row, place.column), h.block().attribute(place.entry))
            << place.what;
}

}  // namespace reelkeep::customer::testing
