// The city and bank card option editors of the menu: all 26 entries of the
// list on one screen, entries 1-25 walked through with the field editor;
// Esc saves OPTIONS.DTA when anything changed, F10 throws the changes away
// by reading the file again.

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "common/fieldeditor.h"
#include "common/fixed_text.h"
#include "common/form_loop.h"
#include "common/screen.h"
#include "customer/editor.h"
#include "customer/functions.h"
#include "customer/program.h"
#include "data/options.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {

namespace {

using common::leftIn;
using common::rightIn;

namespace glyph = platform::glyph;

namespace pair = common::pair;

constexpr int kEntries = 25;
constexpr int kNameWidth = 20;
constexpr int kZipWidth = 10;

// Below the lists, above the key bar.
constexpr int kMessageRow = 20;
// Where a workstation that waits for another one says so.
constexpr int kWaitRow = 5;
// How often a waiting workstation looks whether the lists are free.
constexpr std::chrono::milliseconds kClaimRetry{500};
constexpr std::string_view kNotSaved = " CHANGES NOT SAVED: OPTIONS.DTA COULD NOT BE READ WHOLE! ";

// What sets the two editors apart.
struct OptionList {
    std::string_view title;
    int list;
    bool withZipCodes;
    int firstRow;  // the row of entry 0
};

constexpr OptionList kBankCards{"EDIT BANK CARD OPTIONS", data::options::kBankCards, false, 3};
constexpr OptionList kCities{"EDIT CITY OPTIONS", data::options::kCities, true, 5};

// The places of the cursor in order: entries 1-25, in the city editor each
// entry's name and then its zip code.
constexpr std::array<int, 2 * kEntries> kPlaces = [] {
    std::array<int, 2 * kEntries> places{};
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = static_cast<int>(i);
    return places;
}();

class OptionEditor final : public common::FormPage {
  public:
    OptionEditor(CustomerProgram& program, const OptionList& kind)
        : program_(program), kind_(kind), options_(program.block().options) {}

    void run() {
        if (!passwordAccepted(program_, common::slot::kEditOptions, "EDIT CUSTOMER OPTIONS"))
            return;
        // Held from before the lists are read until they are saved or
        // thrown away, however the editor is left.
        data::FileClaim claim(program_.files, data::files::kOptions);
        if (!waitForClaim(claim)) return;
        paint();
        common::runForm(program_.fieldEditor, *this);
    }

    // ---- The form loop's part -----------------------------------------------

    std::span<const int> order() const override {
        return std::span(kPlaces).first(static_cast<std::size_t>(kEntries * columns()));
    }

    common::EntryRequest entry(int place) override {
        position_ = place;
        const int i = entryNumber();
        return {
            .kind = common::FieldKind::Text,
            .row = rowOf(i),
            .column = leftOf(i) + (column() == 1 ? 3 : 26),
            .length = column() == 1 ? kNameWidth : kZipWidth,
            .initialText = value(i, column()),
            .quoteAsApostrophe = true,
        };
    }

    common::EndingKeys keys() const override {
        using K = common::KeyClass;
        return {K::F1, K::F10, K::Esc};
    }

    // Stores a typed value. The file keeps one entry per line, so a
    // control character (a line feed, the end-of-file mark) would shift or
    // cut off every entry after it: such an answer is refused.
    bool take(int /*place*/, std::string typed) override {
        const bool control = std::any_of(
            typed.begin(), typed.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
        if (control) {
            program_.beep();
            return false;
        }
        program_.state.optionsChanged = true;
        value(entryNumber(), column()) = std::move(typed);
        return true;
    }

    void show(int /*place*/) override { redisplay(); }

    // Esc keeps the changes, F10 throws them away; either leaves.
    common::FormStep handle(common::KeyClass key, int /*place*/) override {
        redisplay();
        if (key != common::KeyClass::Esc) abandonChanges();
        if (program_.state.optionsChanged) save();
        return common::FormStep::leave();
    }

  private:
    // ---- Entries and places -------------------------------------------------

    int columns() const { return kind_.withZipCodes ? 2 : 1; }
    // The place of the cursor: entry 1-25, and in the city editor the name
    // (column 1) or the zip code (column 2).
    int entryNumber() const { return position_ / columns() + 1; }
    int column() const { return position_ % columns() + 1; }

    int rowOf(int i) const { return kind_.firstRow + (i < 13 ? i : i - 13); }
    int leftOf(int i) const { return i < 13 ? 1 : 40; }

    std::string& value(int i, int column) {
        return options_[column == 1 ? kind_.list : data::options::kZipCodes][i];
    }

    // Entry i after its number: name (and zip code) in their widths.
    std::string entryText(int i) {
        std::string text = leftIn(value(i, 1), kNameWidth);
        if (kind_.withZipCodes) text += "   " + leftIn(value(i, 2), kZipWidth);
        return text + " ";
    }

    // ---- Other workstations -------------------------------------------------

    // Waits while another workstation edits the lists, saying which one;
    // false when the clerk goes back with Esc instead.
    bool waitForClaim(data::FileClaim& claim) {
        const std::string self = program_.workstationName();
        bool told = false;
        while (!claim.tryTake(self)) {
            if (!told) tellWhoHoldsTheLists(claim.holder());
            told = true;
            const auto key = program_.keyboard().waitFor(kClaimRetry);
            if (key == platform::kEsc) return false;
        }
        return true;
    }

    void tellWhoHoldsTheLists(const std::string& holder) {
        common::titleFrame(program_.frame, kind_.title, common::line::kDouble);
        program_.beep();
        program_.put(kWaitRow, 1, " THE OPTION LISTS ARE BEING EDITED AT " + holder + "! ",
                     common::attr::kCursor);
        program_.write(kWaitRow + 2, 1, "WAITING UNTIL THEY ARE SAVED...   [Esc] = GO BACK.",
                       pair::kNormal);
    }

    // ---- Screen -------------------------------------------------------------

    void paint() {
        auto& frame = program_.frame;
        common::titleFrame(frame, kind_.title, common::line::kDouble);
        common::setPair(frame, pair::kNormal);
        common::keyBar(frame, "[Esc] = SAVE & EXIT.",
                       common::formKeyLabels(common::FormKeys::kCursor));
        if (program_.block().settings[common::setting::kOptionsReload] == "ON") load();
        if (kind_.withZipCodes) paintColumnHeads();
        for (int i = 0; i <= kEntries; ++i) {
            program_.write(rowOf(i), leftOf(i), rightIn(std::to_string(i), 2) + ": ",
                           pair::kNormal);
            program_.write(rowOf(i), leftOf(i) + 4, entryText(i),
                           i == 0 ? pair::kNormal : pair::kValue);
        }
    }

    void paintColumnHeads() {
        const std::string name(21, glyph::kSingleHorizontal);
        const std::string zip(10, glyph::kSingleHorizontal);
        program_.write(3, 1,
                       "    CITY OPTION            ZIP CODE        CITY OPTION            ZIP CODE",
                       pair::kSecondLabel);
        program_.write(4, 1, "    " + name + "  " + zip + "      " + name + "  " + zip,
                       pair::kSecondLabel);
    }

    void redisplay() {
        const int i = entryNumber();
        program_.write(rowOf(i), leftOf(i) + 3, " " + entryText(i), pair::kValue);
    }

    // Back to the lists as last saved.
    void abandonChanges() {
        load();
        program_.state.optionsChanged = false;
    }

    // A failed read leaves the table as it was (the error screen follows).
    void load() {
        data::loadOptions(program_.files, options_);
        program_.optionsWhole = true;
    }

    // The file holds the lists of every program of the suite, so only a
    // table that holds them all may replace it.
    void save() {
        if (program_.optionsWhole) {
            data::saveOptions(program_.files, options_);
            return;
        }
        program_.beep();
        program_.put(kMessageRow, 1, kNotSaved, common::attr::kCursor);
        program_.pauseForMessage(3);
    }

    CustomerProgram& program_;
    const OptionList& kind_;
    data::OptionTable& options_;
    int position_ = 0;
};

}  // namespace

void runCityOptionsEditor(CustomerProgram& program) {
    OptionEditor(program, kCities).run();
}

void runBankCardOptionsEditor(CustomerProgram& program) {
    OptionEditor(program, kBankCards).run();
}

}  // namespace reelkeep::customer
