// The criteria form as the operator meets it: prompts and answers where the
// store's printed instructions put them, the checks of what is typed, the
// keys of both pages, and the way the counts follow a short range.

#include "stats/criteria_form.h"

#include <gtest/gtest.h>

#include <string>

#include "common/screen.h"
#include "stats_fixture.h"

namespace reelkeep::stats {
namespace {

using testing::StatsFixture;
using namespace reelkeep::testing;

// The columns where the cursor stands on page 1 and page 2. A kept answer is shown from the column
// after it, with a blank in the cursor's place.
constexpr int kMovieColumn = 43;
constexpr int kListingColumn = 44;

// From field 1 of a page to field n with Enter.
void toField(Harness& h, int n) {
    // Field 1 has the cursor already, so field 5 takes four presses. Nothing is typed on the way,
    // so the fields passed keep their answers.
    for (int i = 1; i < n; ++i) h.press(kEnter);
}

TEST(CriteriaForm, PromptsEndInTheAnswerColumnHoweverLongTheHighestNumber) {
    struct Case {
        long copies;
        std::string startPrompt;  // up to the cursor
        std::string endPrompt;
        std::string endAnswer;
        std::string topPrompt;
        std::string bottomPrompt;
    };
    // The highest number is 1000 more than the copies, so 9000 copies give 10000, one digit more
    // than 1500. The start prompt then has 7 leading blanks instead of 8 and still ends in column
    // 42.
    const Case cases[] = {
        {500, "        START AT MOVIE NUMBER (1001-1500):",
         "          END AT MOVIE NUMBER (1001-1500): ", "  1500",
         "     NUMBER OF TOP MOVIES TO PRINT (1-500): ",
         "  NUMBER OF BOTTOM MOVIES TO PRINT (1-500): "},
        {9000, "       START AT MOVIE NUMBER (1001-10000):",
         "         END AT MOVIE NUMBER (1001-10000): ", " 10000",
         "    NUMBER OF TOP MOVIES TO PRINT (1-9000): ",
         " NUMBER OF BOTTOM MOVIES TO PRINT (1-9000): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copies);
        StatsFixture f(c.copies);
        auto& h = f.h;
        // The checks are queued between the keys and take place while runWholeProgram runs, each
        // on the screen as the keys before it left it.
        h.then([&] {
            // The cursor stands in the answer column of the first field.
            EXPECT_EQ(h.text(5, 1, kMovieColumn - 1), c.startPrompt);
            EXPECT_EQ(h.text(6, 1, kMovieColumn), c.endPrompt);
            // The number is padded to five places after the cursor's blank: 1500 has two blanks
            // before it, 10000 only one.
            EXPECT_EQ(h.text(6, kMovieColumn, 6), c.endAnswer);
            EXPECT_EQ(h.text(8, 1, kMovieColumn), "         WHICH PERIOD TO USE (A, B, or C): ");
        });
        h.press(F(3)).then([&] {
            EXPECT_EQ(h.text(7, 1, kListingColumn), c.topPrompt);
            EXPECT_EQ(h.text(8, 1, kListingColumn), c.bottomPrompt);
        });
        f.runWholeProgram();
    }
}

TEST(CriteriaForm, ShowsTheDefaultsInTheValueColoursBesideTheirPrompts) {
    StatsFixture f;
    auto& h = f.h;
    const auto value = f.h.block().attribute(common::attr::kValue);
    const auto normal = f.h.block().attribute(common::attr::kNormal);
    h.then([&] {
        EXPECT_TRUE(h.shows("PRINT MOVIE STATISTICS ROUTINE"));
        EXPECT_EQ(h.text(3, 1, 13), " PAGE 1 OF 2 ");
        EXPECT_EQ(h.attributeAt(3, 2), h.block().attribute(common::attr::kEditing));
        EXPECT_EQ(h.text(7, kMovieColumn, 28), " 1-# OF RENTS" + std::string(15, ' '));
        EXPECT_EQ(h.text(8, kMovieColumn, 2), " C");
        EXPECT_EQ(h.text(9, kMovieColumn, 11), " 03-22-2027") << "today + 90 days";
        EXPECT_EQ(h.text(10, kMovieColumn, 11), " 01-01-1980");
        EXPECT_EQ(h.text(17, kMovieColumn, 2), " Y");
        EXPECT_EQ(h.text(20, kMovieColumn, 2), " N");
        EXPECT_EQ(h.attributeAt(9, 44), value);
        EXPECT_EQ(h.attributeAt(9, 10), normal);
        // Column 44 holds the answer's digit and column 45 the hyphen after it, where the label's
        // colour has already begun.
        EXPECT_EQ(h.attributeAt(7, 45), normal) << "the statistic's name is a label";
        EXPECT_EQ(h.text(23, 1, 20), "[Esc] = SAVE & PRINT");
        EXPECT_EQ(h.text(25, 73, 7), " ABORT ");
    });
    // F4 turns to page 2 from page 1, as F3 does in the test before.
    h.press(F(4)).then([&] {
        EXPECT_EQ(h.text(3, 1, 13), " PAGE 2 OF 2 ");
        EXPECT_TRUE(f.cursorAt(5, kListingColumn));
        EXPECT_EQ(h.text(5, kListingColumn + 1, 1), "C");
        EXPECT_EQ(h.text(7, kListingColumn, 8), " 20     ");
        EXPECT_EQ(h.text(9, kListingColumn, 11), " 01-01-1980");
        EXPECT_EQ(h.text(15, kListingColumn, 2), " Y");
    });
    f.runWholeProgram();
}

TEST(CriteriaForm, ListsTheSortOptionsOnlyWhileTheStatisticIsBeingEntered) {
    StatsFixture f;
    auto& h = f.h;
    // The heading in row 6 and the last option in row 13 stand for the whole list. listGone looks
    // one column further left, and also checks that the statistic's name, which ends in column 55,
    // is whole again.
    const auto listShown = [&] {
        return h.text(6, 56, 12) == "SORT OPTIONS" &&
               h.text(13, 56, 25) == "6-RATING CARD AVG.       ";
    };
    const auto listGone = [&] {
        return h.text(6, 55, 26) == std::string(26, ' ') &&
               h.text(13, 55, 26) == std::string(26, ' ') &&
               h.text(7, kMovieColumn + 1, 12) == "1-# OF RENTS";
    };
    h.then([&] { EXPECT_FALSE(listShown()); });
    toField(h, 3);
    h.then([&] { EXPECT_TRUE(listShown()) << h.screen(); }).press(kEnter);
    h.then([&] { EXPECT_TRUE(listGone()) << h.screen(); }).press(F(1));
    h.then([&] { EXPECT_TRUE(listShown()) << h.screen(); }).type("5").press(F(2));
    // The new name fills columns 44 to 65 and so reaches into the columns the list stood in. It
    // can only be read whole here if the list was cleared before the name was drawn.
    h.then([&] {
         EXPECT_TRUE(h.text(6, 55, 26) == std::string(26, ' ')) << h.screen();
         EXPECT_EQ(h.text(7, kMovieColumn, 24), " 5-RETURN ON INVESTMENT ");
     }).press({F(1), F(1)});
    // F2 had moved on to field 4, so the two F1 presses go back through field 3, where the list
    // opens once more, to field 2 in row 6. The 5 has to survive that second visit.
    h.then([&] {
        EXPECT_TRUE(f.cursorAt(6, kMovieColumn));
        EXPECT_EQ(h.text(7, kMovieColumn, 24), " 5-RETURN ON INVESTMENT ") << h.screen();
        EXPECT_EQ(h.text(6, 56, 12), std::string(12, ' '));
    });
    f.runWholeProgram();
}

TEST(CriteriaChecks, DatesAreNormalisedAndABadOneIsEnteredAgain) {
    struct Case {
        std::string typed;
        std::string kept;
        bool refused;
    };
    // A month and year alone mean the last day of that month, so 5-88 becomes 05-31-1988. The year
    // 2000 was a leap year and 1900 was not, so only one of the two February dates is kept. A
    // refused date leaves the starting answer, 03-22-2027.
    const Case cases[] = {
        {"1-5-88", "01-05-1988", false},
        {"1 5 88", "01-05-1988", false},  // a blank is the separator here
        {"12/25.1995", "12-25-1995", false},
        {"5-88", "05-31-1988", false},
        {"02-29-2000", "02-29-2000", false},
        {"02-29-1900", "03-22-2027", true},
        {"13-45-2026", "03-22-2027", true},
        {"12-01-988", "03-22-2027", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        StatsFixture f;
        auto& h = f.h;
        toField(h, 5);
        h.type(c.typed).press(kEnter).then([&] {
            // Shown after a blank, or after the cursor of the new entry.
            EXPECT_EQ(h.text(9, kMovieColumn + 1, 10), c.kept);
            EXPECT_EQ(f.program().criteria[MovieField::kPurchasedBefore], c.kept);
            EXPECT_EQ(f.bells(), c.refused ? 1 : 0);
            // Field 5 is in row 9: a refused date holds the cursor there, an accepted one lets it
            // go on to row 10.
            EXPECT_TRUE(f.cursorAt(c.refused ? 9 : 10, kMovieColumn)) << h.screen();
        });
        f.runWholeProgram();
    }
}

TEST(CriteriaChecks, PeriodAndChoiceTakeOnlyTheirExactLetters) {
    // Letters arrive as typed, so small letters reach the form too.
    struct Case {
        int page;
        int field;
        std::string typed;
        std::string kept;
        bool refused;
    };
    const Case cases[] = {
        {1, 4, "B", "B", false}, {1, 4, "A", "A", false}, {1, 4, "a", "C", true},
        {1, 4, "D", "C", true},  {1, 4, " ", "C", true},  {2, 1, "T", "T", false},
        {2, 1, "c", "C", true},  {2, 1, "X", "C", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " in field " + std::to_string(c.field));
        StatsFixture f;
        auto& h = f.h;
        // In other tests a typed t is taken as T. Without this setting the small a and c would not
        // put the form's own check to the test.
        h.keyboard().setLetters(platform::Letters::AsTyped);
        if (c.page == 2) h.press(F(3));
        toField(h, c.field);
        h.type(c.typed).press(kEnter).then([&] {
            EXPECT_EQ(f.program().criteria.answer(c.page, c.field), c.kept);
            EXPECT_EQ(f.bells(), c.refused ? 1 : 0);
            // Only field 4 of page 1 and field 1 of page 2 are tried, so the page alone tells the
            // row.
            const int row = c.page == 1 ? 8 : 5;
            const int column = c.page == 1 ? kMovieColumn : kListingColumn;
            EXPECT_EQ(f.cursorAt(row, column), c.refused) << h.screen();
        });
        f.runWholeProgram();
    }
}

TEST(CriteriaKeys, OnlyEnterAndF2KeepWhatWasTyped) {
    struct Case {
        const char* name;
        Key key;
        std::string kept;
    };
    const Case cases[] = {
        {"Enter", kEnter, "4"}, {"F2", F(2), "4"},  {"F1", F(1), "1"},   {"F3", F(3), "1"},
        {"F4", F(4), "1"},      {"Esc", kEsc, "1"}, {"F10", F(10), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatsFixture f;
        auto& h = f.h;
        toField(h, 3);
        h.type("4").press(c.key);
        f.runWholeProgram();
        // Read after the program has ended, since Esc and F10 leave the form; one check then
        // serves all the keys. The starting answer 1 shows that the typed 4 was dropped.
        EXPECT_EQ(f.program().criteria[MovieField::kStatistic], c.kept);
    }
}

TEST(CriteriaKeys, BackspaceAtTheFirstPlaceRingsTheBellInsteadOfBeeping) {
    StatsFixture f;
    f.h.press(kBackspace).then([&] {
        EXPECT_EQ(f.bells(), 1);
        // The list of sounds shows that nothing else was played beside the one bell.
        EXPECT_EQ(f.h.speaker().played, std::vector<std::string>{"bell"});
        EXPECT_TRUE(f.cursorAt(5, kMovieColumn));
    });
    f.runWholeProgram();
}

TEST(CriteriaKeys, TheCursorGoesRoundTheFieldsInUse) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> keys;
        int row;
        int column;
    };
    const Case cases[] = {
        {"F1 on page 1, field 1", [](Harness& h) { h.press(F(1)); }, 20, kMovieColumn},
        {"Enter after page 1, field 14", [](Harness& h) { h.press(F(1)).press(kEnter); }, 5,
         kMovieColumn},
        {"F1 on page 2, field 1, copies",
         [](Harness& h) {
             // F4 lands on field 1 of page 2, and F1 from there goes round to the last copy
             // answer, in row 15.
             h.press({F(4), F(1)});
         },
         15, kListingColumn},
        {"F1 on page 2, field 1, titles",
         [](Harness& h) {
             // With titles only rows 5, 7 and 8 are in use. Enter after the t goes to row 7, the
             // first F1 back to row 5 and the second round to row 8.
             h.press(F(4)).type("t").press({kEnter, F(1), F(1)});
         },
         8, kListingColumn},
        {"Enter after page 2, field 3, titles",
         [](Harness& h) {
             h.press(F(4)).type("t").press({kEnter, kEnter, kEnter});
         },
         5, kListingColumn},
        {"F3 from page 2 starts page 1 at field 1",
         [](Harness& h) {
             // Each page is left from its second field, so ending in row 5 shows that page 1 does
             // not remember where the cursor was.
             h.press({kEnter, F(3), kEnter, F(4)});
         },
         5, kMovieColumn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatsFixture f;
        c.keys(f.h);
        f.h.then([&] { EXPECT_TRUE(f.cursorAt(c.row, c.column)) << f.h.screen(); });
        f.runWholeProgram();
    }
}

TEST(ListingPage, TitlesOfferTheTitleCountAndShowNaForTheCopyAnswers) {
    // 500 copies and 37 titles: the two numbers differ so that the prompts show which of them
    // bounds the counts.
    StatsFixture f(500, 37);
    auto& h = f.h;
    h.press(F(3)).type("t").press(kEnter).then([&] {
        EXPECT_EQ(h.text(7, 1, kListingColumn - 1), "      NUMBER OF TOP TITLES TO PRINT (1-37):");
        EXPECT_EQ(h.text(8, 1, kListingColumn), "   NUMBER OF BOTTOM TITLES TO PRINT (1-37): ");
        for (int row = 9; row <= 15; ++row)
            EXPECT_EQ(h.text(row, 45, 11), "NA         ") << "row " << row;
        EXPECT_EQ(h.text(8, kListingColumn, 3), " 20") << "the range still bounds the counts";
    });
    // The cursor is in the top count after Enter, so F1 returns to the choice. Going back to
    // copies must bring the answers hidden behind NA back with their values.
    h.press(F(1)).type("c").press(kEnter).then([&] {
        EXPECT_EQ(h.text(8, 1, kListingColumn), "  NUMBER OF BOTTOM MOVIES TO PRINT (1-500): ");
        EXPECT_EQ(h.text(9, kListingColumn, 11), " 01-01-1980");
        EXPECT_EQ(h.text(15, kListingColumn, 2), " Y");
    });
    f.runWholeProgram();
}

TEST(ListingPage, AShortRangeSetsTheCountsEachTimeThePageIsEntered) {
    struct Case {
        std::string start;
        std::string end;
        std::string top;
        std::string bottom;
        std::string offered;
        // The top count on entering the page again after 0 was typed there.
        std::string topAgain;
    };
    // From 1001 to 1010 there are 10 movies, fewer than 21, so every entry sets the counts to 10
    // and 0 and overwrites the 0 typed in between. From 1001 to 1021 there are 21, so the counts
    // are left alone and the typed 0 is still there.
    const Case cases[] = {
        {"", "1010", "10", "0", "10", "10"},
        {"1001", "1001", "1", "0", "1", "1"},
        {"", "1021", "20", "20", "21", "0"},
        // A range that runs backwards holds no movie at all.
        {"1400", "1010", "0", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + "-" + c.end);
        StatsFixture f;
        auto& h = f.h;
        // An empty start types nothing, and Enter then keeps the starting 1001.
        h.type(c.start).press(kEnter).type(c.end).press({kEnter, F(3)});
        const auto countsShown = [&](const std::string& top) {
            // The count is copied into the check, which runs long after this call has returned.
            return [&h, &c, top] {
                // The blanks on both sides are compared as well, so that a 10 on the screen cannot
                // pass for a 1.
                EXPECT_EQ(h.text(7, kListingColumn, 2 + static_cast<int>(top.size())),
                          " " + top + " ");
                EXPECT_EQ(h.text(8, kListingColumn, 2 + static_cast<int>(c.bottom.size())),
                          " " + c.bottom + " ");
                EXPECT_NE(h.row(7).find("(1-" + c.offered + "): "), std::string::npos) << h.row(7);
            };
        };
        // Enter leads from the choice to the top count, where 0 is accepted although the prompt's
        // range begins at 1. F3 then goes to page 1 and F4 enters page 2 again.
        h.then(countsShown(c.top)).press(kEnter).type("0").press({kEnter, F(3), F(4)});
        h.then(countsShown(c.topAgain));
        f.runWholeProgram();
    }
}

}  // namespace
}  // namespace reelkeep::stats
