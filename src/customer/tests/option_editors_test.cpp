// The city and bank card option editors: the screen, walking through the
// entries, what is saved on Esc and what F10 throws away.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "customer/editor.h"
#include "customer/program.h"
#include "customer/start_up.h"
#include "customer_fixture.h"
#include "data/options.h"
#include "platform/glyphs.h"

namespace reelkeep::customer {
namespace {

namespace glyph = platform::glyph;

using testing::CustomerFixture;
using namespace reelkeep::testing;
namespace options = data::options;

// OPTIONS.DTA lines (from 1) of list entries, as the file orders them.
int lineOf(int fileList, int entry) {
    return 26 * (fileList - 1) + entry + 1;
}
constexpr int kZipFileList = 8;

// Gives the entries texts that name their own place, such as CARD12, so a value on the screen or
// in the file tells where it came from. Disk and block start from the same table, and the saved
// bytes show later whether an editor wrote the file. The script must be queued before runCities or
// runBankCards is called.
class OptionsFixture : public CustomerFixture {
  public:
    OptionsFixture() {
        data::OptionTable table{};
        for (int i = 1; i <= 25; ++i) {
            table[options::kCities][i] = "CITY" + std::to_string(i);
            table[options::kZipCodes][i] = "ZIP" + std::to_string(i);
            table[options::kBankCards][i] = "CARD" + std::to_string(i);
        }
        // Entry 0 cannot be edited. The editors show NONE ASSIGNED there and a saved file holds
        // that text too, whatever is put in here.
        table[options::kCities][0] = "WHATEVER LINE 1 HELD";
        data::saveOptions(setup, table);
        fileBytes_ = dir.read("OPTIONS.DTA");
        // What the block brought: the table as the file holds it.
        data::loadOptions(setup, h.block().options);
        common::capsAndNumLock(h.keyboard());
    }

    std::vector<std::string> fileLines() { return setup.readLines(data::files::kOptions, 208); }
    bool fileUnchanged() { return dir.read("OPTIONS.DTA") == fileBytes_; }

    // The block cursor of the field editor stands at the place.
    bool cursorAt(int row, int column) {
        // Character and colour must both match, so ordinary text in that cell is not taken for the
        // cursor.
        return h.text(row, column, 1) == std::string(1, glyph::kFullBlock) &&
               h.attributeAt(row, column) == h.block().attribute(common::attr::kCursor);
    }

    std::string& entry(int list, int i) { return h.block().options[list][i]; }

    void runCities() {
        h.run([&] { runCityOptionsEditor(program()); });
    }
    void runBankCards() {
        h.run([&] { runBankCardOptionsEditor(program()); });
    }

  private:
    std::string fileBytes_;
};

// Entries 0 to 12 run down from row 3 at column 1, and 13 to 25 from row 3 at column 40, so entry
// 25 is on row 3 + 25 - 13 = 15. Number, colon and blank take 4 columns, and the cursor starts on
// that blank: column 4 on the left, 43 on the right.
TEST(BankCardOptions, ShowsAllEntriesInTwoColumnsAndStartsAtEntry1) {
    OptionsFixture f;
    f.h.then([&] {
        EXPECT_TRUE(f.h.shows("EDIT BANK CARD OPTIONS"));
        EXPECT_EQ(f.h.text(23, 1, 20), "[Esc] = SAVE & EXIT.");
        EXPECT_EQ(f.h.text(25, 1, 15),
                  std::string("CURSOR") + glyph::kArrowUp + " CURSOR" + glyph::kArrowDown);
        EXPECT_EQ(f.h.text(25, 73, 7), " ABORT ");
        EXPECT_EQ(f.h.text(3, 1, 25), " 0: NONE ASSIGNED        ");
        EXPECT_EQ(f.h.attributeAt(3, 5), f.h.block().attribute(common::attr::kNormal));
        EXPECT_EQ(f.h.text(15, 1, 25), "12: CARD12               ");
        EXPECT_EQ(f.h.attributeAt(15, 5), f.h.block().attribute(common::attr::kValue));
        EXPECT_EQ(f.h.text(3, 40, 25), "13: CARD13               ");
        EXPECT_EQ(f.h.text(15, 40, 25), "25: CARD25               ");
        EXPECT_TRUE(f.cursorAt(4, 4)) << "entry 0 is never offered";
    });
    f.h.press(F(1)).then([&] { EXPECT_TRUE(f.cursorAt(15, 43)) << "before entry 1 comes 25"; });
    f.h.press(kEnter).then([&] { EXPECT_TRUE(f.cursorAt(4, 4)) << "after 25 comes entry 1"; });
    f.h.press(F(2)).then([&] { EXPECT_TRUE(f.cursorAt(5, 4)) << "F2 is Enter"; });
    f.h.press(kEsc);
    f.runBankCards();
}

// Two heading rows push the list down: entry n on the left is on row 5 + n, and entry 25 on row 5
// + 25 - 13 = 17. The right half lies 39 columns further on, so the cursor columns 4 and 27 become
// 43 and 66.
TEST(CityOptions, WalksNameThenZipCodeOfEachEntry) {
    OptionsFixture f;
    f.h.then([&] {
        EXPECT_TRUE(f.h.shows("EDIT CITY OPTIONS"));
        EXPECT_EQ(f.h.text(3, 1, 74),
                  "    CITY OPTION            ZIP CODE        CITY OPTION            ZIP CODE");
        EXPECT_EQ(f.h.text(4, 1, 38), "    " + std::string(21, glyph::kSingleHorizontal) + "  " +
                                          std::string(10, glyph::kSingleHorizontal) + " ");
        EXPECT_EQ(f.h.text(5, 1, 38), " 0: NONE ASSIGNED" + std::string(21, ' '));
        EXPECT_EQ(f.h.text(17, 40, 38), "25: CITY25" + std::string(17, ' ') + "ZIP25      ");
        EXPECT_TRUE(f.cursorAt(6, 4));
    });
    struct Place {
        int row;
        int column;
    };
    // Entry 1 name, its zip code, entry 2 name; then back the same way and
    // past entry 1 to the zip code of entry 25.
    for (const Place at : {Place{6, 27}, Place{7, 4}}) {
        // The position is captured by copy because the step runs later, inside runCities, when the
        // loop variable is gone. The fixture outlives the script and can be captured by reference.
        f.h.press(kEnter).then([&f, at] { EXPECT_TRUE(f.cursorAt(at.row, at.column)); });
    }
    for (const Place at : {Place{6, 27}, Place{6, 4}, Place{17, 66}, Place{17, 43}}) {
        f.h.press(F(1)).then([&f, at] { EXPECT_TRUE(f.cursorAt(at.row, at.column)); });
    }
    f.h.press(kEsc);
    f.runCities();
    EXPECT_TRUE(f.fileUnchanged()) << "nothing typed, nothing saved";
}

TEST(CityOptions, TypedValuesAreShownAndSavedOnEsc) {
    OptionsFixture f;
    f.h.type("Joe\"s Ferry").press(kEnter);  // entry 1 name
    f.h.type("12345-6789").press(kEnter);    // its zip code
    f.h.press(kEnter);                       // entry 2 name kept
    f.h.then([&] {
        // Number, name and padding take 4 + 11 + 12 = 27 columns, so the zip code starts at column
        // 28. Its 10 characters just fill the width ruled under the heading.
        EXPECT_EQ(f.h.text(6, 1, 38), " 1: JOE'S FERRY" + std::string(12, ' ') + "12345-6789 ");
    });
    f.h.press(kEsc);
    f.runCities();
    const auto lines = f.fileLines();
    EXPECT_EQ(lines[lineOf(options::kCities, 1) - 1], "JOE'S FERRY") << "a quote is stored as '";
    EXPECT_EQ(lines[lineOf(kZipFileList, 1) - 1], "12345-6789");
    EXPECT_EQ(lines[lineOf(options::kCities, 2) - 1], "CITY2");
    EXPECT_EQ(lines[lineOf(options::kCities, 0) - 1], "NONE ASSIGNED");
    EXPECT_EQ(f.entry(options::kCities, 1), "JOE'S FERRY") << "the block carries it on";
    EXPECT_EQ(f.entry(options::kSaleTypes, 1), "NOT FOR SALE");
}

// F10 reads the file again instead of undoing single answers. The whole table goes back, so the
// city changed outside this editor is restored along with the two typed cards, and nothing is left
// marked as changed.
TEST(BankCardOptions, AbortRestoresTheListsAsLastSavedAndSavesNothing) {
    OptionsFixture f;
    // Changed in memory earlier, never saved: F10 brings back the file.
    f.entry(options::kCities, 7) = "UNSAVED";
    f.h.type("VISA").press(kEnter).type("AMEX").press(kEnter);
    f.h.press(F(10));
    f.runBankCards();
    EXPECT_TRUE(f.fileUnchanged());
    EXPECT_EQ(f.entry(options::kBankCards, 1), "CARD1");
    EXPECT_EQ(f.entry(options::kBankCards, 2), "CARD2");
    EXPECT_EQ(f.entry(options::kCities, 7), "CITY7");
    EXPECT_FALSE(f.program().state.optionsChanged);
}

// Abort restores by reading, so it depends on the file. When the file is gone, the editor ends in
// a RunError with code 53, the file not found error, which passes through run to the test.
TEST(BankCardOptions, AbortWithoutTheFileIsAFileError) {
    OptionsFixture f;
    std::filesystem::remove(f.dir.path() / "OPTIONS.DTA");
    f.h.press(F(10));
    try {
        f.runBankCards();
        ADD_FAILURE() << "no error";
    } catch (const platform::RunError& error) {
        EXPECT_EQ(error.code(), 53);
    }
}

// The file has one entry a line, so a line break inside an answer would shift the entries behind
// it, and character 1A is the end-of-file mark of DOS text files. Both answers leave the cursor on
// entry 1 at row 4, while the empty one moves on to row 5.
TEST(BankCardOptions, AnswersThatCannotBeStoredAreRefused) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    for (const Case& c : {
             Case{"", "CARD1"},  // an empty answer keeps the old value
             Case{"ONE\nTWO", "CARD1"},
             Case{std::string("EOF") + '\x1A', "CARD1"},
         }) {
        OptionsFixture f;
        f.h.type(c.typed).press(kEnter);
        f.h.then([&] { EXPECT_TRUE(f.cursorAt(c.typed.empty() ? 5 : 4, 4)); });
        f.h.press(kEsc);
        f.runBankCards();
        EXPECT_EQ(f.entry(options::kBankCards, 1), c.kept);
        EXPECT_TRUE(f.fileUnchanged());
    }
}

// With the reload switch on, the editor reads the lists from the file at its start, so the text
// planted in entry 3 gives way to CARD3 on row 3 + 3 = 6. The second editor uses the same program,
// whose levelAsked flag is still set.
TEST(OptionEditors, PasswordIsAskedOncePerVisitAndReloadSwitchReadsTheFile) {
    OptionsFixture f;
    auto& block = f.h.block();
    block.requiredLevels[common::slot::kEditOptions] = "1";
    block.companySettings[29] = "SECRET";
    block.settings[common::setting::kOptionsReload] = "ON";
    f.entry(options::kBankCards, 3) = "NOT IN THE FILE";
    f.h.then([&] { EXPECT_TRUE(f.h.shows("EDIT CUSTOMER OPTIONS")); }).type("secret").press(kEnter);
    f.h.then([&] { EXPECT_EQ(f.h.text(6, 5, 15), "CARD3          "); });
    f.h.press(kEsc);
    f.runBankCards();
    EXPECT_TRUE(f.program().state.levelAsked);
    // Again in the same visit: no password.
    f.h.then([&] { EXPECT_TRUE(f.h.shows("EDIT CITY OPTIONS")); }).press(kEsc);
    f.runCities();
}

TEST(OptionEditors, RefusedPasswordLeavesWithoutTheScreen) {
    OptionsFixture f;
    f.h.block().requiredLevels[common::slot::kEditOptions] = "1";
    f.h.block().companySettings[29] = "SECRET";
    f.h.press(kEsc);
    // True shows that the editor returned by itself after the refusal, without asking for more
    // input.
    EXPECT_TRUE(f.h.run([&] { runCityOptionsEditor(f.program()); }));
    EXPECT_FALSE(f.h.shows("EDIT CITY OPTIONS"));
}

// Two workstations on one data directory: the option lists are held by the
// one that edits them from before they are read until they are saved or
// thrown away; the other is told who has them and waits, or goes back.
class SharedOptionsFixture : public OptionsFixture {
  public:
    // The keyword puts this workstation in network mode, as the true passed to other does for the
    // second one. The claim is created but not yet taken, so a test decides when terminal 2 holds
    // the lists.
    SharedOptionsFixture() {
        h.block().settings[common::setting::kNetworkKeyword] = "NETBIOS";
        otherClaim.emplace(other, data::files::kOptions);
    }

    platform::ErrorContext otherErrors;
    // The order of these members matters: other is built on otherErrors and the claim on other,
    // and they are destroyed in reverse. The claim is optional so that a test can replace it.
    data::DataFiles other{dir.prefix(), true, otherErrors};
    std::optional<data::FileClaim> otherClaim;
    static constexpr std::string_view kWaiting = "THE OPTION LISTS ARE BEING EDITED AT TERMINAL 2!";
};

TEST(SharedOptions, AWorkstationWaitsForTheOneEditingTheListsAndThenHoldsThemItself) {
    SharedOptionsFixture f;
    ASSERT_TRUE(f.otherClaim->tryTake("TERMINAL 2"));
    f.h.then([&] {
        EXPECT_TRUE(f.h.shows(SharedOptionsFixture::kWaiting)) << f.h.screen();
        EXPECT_FALSE(f.h.shows("ZIP CODE")) << "the lists are not read yet";
    });
    // Emplacing a new claim destroys the one that was taken and so frees the lists. The waiting
    // editor tries again when its wait runs out, without a key being pressed.
    f.h.timeout().then([&] { f.otherClaim.emplace(f.other, data::files::kOptions); });
    f.h.timeout().then([&] {
        EXPECT_TRUE(f.h.shows("ZIP CODE")) << f.h.screen();
        EXPECT_FALSE(f.otherClaim->tryTake("TERMINAL 2"));
        EXPECT_EQ(f.otherClaim->holder(), "TERMINAL 1");
    });
    f.h.type("Hilltown").press(kEnter).press(kEsc);
    f.runCities();
    EXPECT_EQ(f.fileLines()[lineOf(options::kCities, 1) - 1], "HILLTOWN");
    EXPECT_TRUE(f.otherClaim->tryTake("TERMINAL 2")) << "given back on leaving";
}

TEST(SharedOptions, EscWhileWaitingGoesBackWithoutTouchingTheLists) {
    SharedOptionsFixture f;
    ASSERT_TRUE(f.otherClaim->tryTake("TERMINAL 2"));
    f.h.then([&] { EXPECT_TRUE(f.h.shows(SharedOptionsFixture::kWaiting)) << f.h.screen(); });
    f.h.press(kEsc);
    EXPECT_TRUE(f.h.run([&] { runBankCardOptionsEditor(f.program()); }));
    EXPECT_TRUE(f.fileUnchanged());
    EXPECT_EQ(f.otherClaim->holder(), "TERMINAL 2");
}

// Started by hand, the program reads COMPANY.DTA, DAILY.DTA and
// OPTIONS.DTA into an empty block. When one of them cannot be read, the
// error screen's reset reads them again rather than running on with lists
// that were never read, so a save in an option editor never cuts OPTIONS.DTA
// down to the one list it edits.
TEST(OptionsReadAtStartUp, AFailedReadIsRetriedByTheResetAndTheSavedFileKeepsEveryList) {
    struct Case {
        const char* name;
        std::function<void(OptionsFixture&)> damage;
    };
    const Case cases[] = {
        {"company file one line short",
         [](OptionsFixture& f) { f.dir.write("COMPANY.DTA", "ACME\r\n"); }},
        {"daily file a directory",
         [](OptionsFixture& f) { std::filesystem::create_directory(f.dir.path() / "DAILY.DTA"); }},
        {"options file of 50 lines",
         [](OptionsFixture& f) {
             f.dir.write("OPTIONS.DTA", f.dir.read("OPTIONS.DTA").substr(0, 50 * 9));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsFixture f;
        const std::string goodOptions = f.dir.read("OPTIONS.DTA");
        // The fixture has already loaded the lists into the block. Emptying them means that CITY1
        // on the screen later has to come from the read at start-up.
        f.h.block().options = {};
        c.damage(f);
        auto& h = f.h;
        h.then([&] { EXPECT_TRUE(h.shows("ERROR DETECTED")) << h.screen(); }).press(kEnter);
        // The damage is undone only after the second error screen has shown that the reset met it
        // again. One repair serves the three cases, since removing a path that does not exist is
        // no error, and the program starts without a company or daily file.
        h.then([&] {
            EXPECT_TRUE(h.shows("ERROR DETECTED")) << "the reset reads the files again";
            std::filesystem::remove_all(f.dir.path() / "DAILY.DTA");
            std::filesystem::remove(f.dir.path() / "COMPANY.DTA");
            f.dir.write("OPTIONS.DTA", goodOptions);
        });
        h.press(kEnter).timeout();
        h.then([&] { EXPECT_TRUE(h.shows("EDIT CUSTOMERS MENU")) << h.screen(); });
        h.type("4").then([&] { EXPECT_EQ(h.text(6, 5, 5), "CITY1") << h.screen(); });
        h.type("Hilltown").press(kEnter).press(kEsc).timeout();
        EXPECT_FALSE(h.run([&] { runCustomerProgram(h.frame()); }));
        const auto lines = f.fileLines();
        EXPECT_EQ(lines[lineOf(options::kCities, 1) - 1], "HILLTOWN");
        EXPECT_EQ(lines[lineOf(options::kBankCards, 1) - 1], "CARD1");
        EXPECT_EQ(lines[lineOf(kZipFileList, 25) - 1], "ZIP25");
    }
}

TEST(OptionsReadAtStartUp, WithoutAnOptionsFileTheEditorsSaveNothing) {
    // A missing options file does not stop the program from starting, unlike one cut short. The
    // block then has no lists from disk, so Esc in the editor shows a message and must not create
    // a file holding little more than the typed card.
    OptionsFixture f;
    std::filesystem::remove(f.dir.path() / "OPTIONS.DTA");
    f.h.block().options = {};
    auto& h = f.h;
    h.timeout().type("5").type("vISA").press(kEnter).press(kEsc);
    h.then([&] {
        EXPECT_TRUE(h.shows("CHANGES NOT SAVED: OPTIONS.DTA COULD NOT BE READ WHOLE!"))
            << h.screen();
    });
    h.timeout().then([&] { EXPECT_TRUE(h.shows("EDIT CUSTOMERS MENU")) << h.screen(); });
    EXPECT_FALSE(h.run([&] { runCustomerProgram(h.frame()); }));
    EXPECT_FALSE(f.dir.exists("OPTIONS.DTA"));
}

}  // namespace
}  // namespace reelkeep::customer
