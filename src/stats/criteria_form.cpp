/*
 * Runs the two pages of questions that fill program.criteria before a report. Each page is a
 * CriteriaPage: it draws itself, then the form loop asks it which fields to visit, how to enter
 * each one and what to do with the typed text and the keys, until handle() names the next place.
 * prepareCriteria must have run before either page, since the prompts use the stock files and the
 * highest movie number. The pages share program.form, whose marks tell whether the frame is still
 * on the screen and whether page 2 has been shown.
 */
#include "stats/criteria_form.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/dates.h"
#include "common/fieldeditor.h"
#include "common/fixed_text.h"
#include "common/form_loop.h"
#include "common/screen.h"
#include "data/stock.h"
#include "stats/criteria_answers.h"
#include "stats/program.h"
#include "stats/start_up.h"

namespace reelkeep::stats {

namespace {

using common::leftIn;
using common::rightIn;
namespace pair = common::pair;

constexpr std::string_view kFormTitle = "PRINT MOVIE STATISTICS ROUTINE";
constexpr std::string_view kStartReport = "[Esc] = SAVE & PRINT";
constexpr int kMoviePage = 1;
constexpr int kListingPage = 2;
// The fixed prompts of page 1 are 43 characters long and those of page 2 are 44, each ending in a
// blank. An answer is written over that last blank with a blank of its own in front, so its first
// character stands in column 44 or 45.
constexpr int kMovieAnswerColumn = 43;
constexpr int kListingAnswerColumn = 44;

// The sort options shown beside the statistic field.
constexpr int kSortOptionsColumn = 56;
// One row above the statistic's own row 7: the dashes under this title fall on row 7 and the
// options start on row 8.
constexpr int kSortOptionsTitleRow = 6;
constexpr int kStatisticNameColumn = 45;
constexpr int kStatisticNameWidth = 25;
// With the number and the dash in front, an option is 25 characters long, which from column 56
// just reaches column 80.
constexpr int kSortOptionNameWidth = 23;

// With titles chosen the profile rows show "NA" in place of their answers.
constexpr int kNotApplicableColumn = 45;
constexpr int kNotApplicableWidth = 11;

struct Question {
    int row;
    // The prompt, or empty where it is made of the form's numbers.
    std::string_view prompt;
};

// Looked up by field number less one, so the entries must stay in the order of MovieField. Rows 12
// and 18 are left out to set the groups of questions apart.
constexpr std::array<Question, kMovieFields> kMovieQuestions{{
    {5, ""},
    {6, ""},
    {7, "         WHICH STATISTIC TO SORT BY (1-6): "},
    {8, "         WHICH PERIOD TO USE (A, B, or C): "},
    {9, "     INCLUDE ONLY MOVIES PURCHASED BEFORE: "},
    {10, "      INCLUDE ONLY MOVIES PURCHASED AFTER: "},
    {11, "         INCLUDE ONLY MOVIES RENTED AFTER: "},
    {13, "                 INCLUDE \"IN\" ITEMS (Y/N): "},
    {14, "                INCLUDE \"OUT\" ITEMS (Y/N): "},
    {15, "               INCLUDE \"SOLD\" ITEMS (Y/N): "},
    {16, "            INCLUDE \"DAMAGED\" ITEMS (Y/N): "},
    {17, "        INCLUDE \"OTHER STORE\" ITEMS (Y/N): "},
    {19, "                USE CONDENSED PRINT (Y/N): "},
    {20, "                  USE SPECIAL PRINT (Y/N): "},
}};

// The fields a title report also uses must stay at the front, because fieldsInUse cuts the page
// off by field number.
constexpr std::array<Question, kListingFields> kListingQuestions{{
    {5, "       USE MOVIE TITLES OR COPIES (T or C): "},
    {7, ""},
    {8, ""},
    {9, "  PRINT LISTING OF MOVIES NOT RENTED SINCE: "},
    {10, "                 PRINT MOVIE PROFILE (Y/N): "},
    {11, "        PRINT MOVIE CATEGORY PROFILE (Y/N): "},
    {12, "          PRINT MOVIE RATING PROFILE (Y/N): "},
    {13, "      PRINT MOVIE MEDIA TYPE PROFILE (Y/N): "},
    {14, "            PRINT PRICE CODE PROFILE (Y/N): "},
    {15, "             PRINT MOVIE AGE PROFILE (Y/N): "},
}};

int fieldCount(int page) {
    return page == kMoviePage ? kMovieFields : kListingFields;
}

// Fields count from 1. A number outside the page throws std::out_of_range from at(), and so does
// field 0, since -1 turns into a huge unsigned index.
const Question& question(int page, int field) {
    const auto at = static_cast<std::size_t>(field - 1);
    return page == kMoviePage ? kMovieQuestions.at(at) : kListingQuestions.at(at);
}

int answerColumn(int page) {
    return page == kMoviePage ? kMovieAnswerColumn : kListingAnswerColumn;
}

int statisticRow() {
    return question(kMoviePage, static_cast<int>(MovieField::kStatistic)).row;
}

int fieldsInUse(const StatisticsProgram& program, int page) {
    return page == kMoviePage ? kMovieFields : program.criteria.listingFieldsInUse();
}

std::string highestText(const StatisticsProgram& program) {
    return std::to_string(program.highestMovieNumber.value_or(data::kMovieNumberBase));
}

std::string rangeText(const StatisticsProgram& program) {
    return std::to_string(program.criteria.rangeSize());
}

// The number of titles as KEYS.FIL holds it, read afresh each time.
std::string titleCountText(StatisticsProgram& program) {
    // Needs the keys file that prepareCriteria opened. With titles chosen, each drawing of page 2
    // comes here twice, once for each count prompt.
    data::KeyRecord keys;
    data::kKeyFile.read(program.files, data::keys::kTitlesRecord, keys);
    return std::string(keys.trimmed(data::keys::kInUseField));
}

// The prompts of the movie range: one blank more in front of a 4-digit
// highest number, so that every prompt ends in the answer column.
std::string rangePrompt(const StatisticsProgram& program, std::string_view words) {
    const std::string highest = highestText(program);
    // A highest number of 4250 gives 1 + 29 + 6 + 4 + 3 = 43 characters; 12500 needs no blank and
    // gives 43 as well.
    const std::string pad = highest.size() < 5 ? " " : "";
    return pad + std::string(words) + "(1001-" + highest + "): ";
}

// The prompts of the counts, padded in front to end in the answer column
// whatever the length of the count they offer.
std::string countPrompt(StatisticsProgram& program, std::string_view words) {
    const bool titles = program.criteria.titlesChosen();
    const std::string offered = titles ? titleCountText(program) : rangeText(program);
    // The cap of 5 keeps the unsigned subtraction from wrapping round to a huge length when the
    // text is longer. An offered count of "250" gets two blanks in front, which makes the prompt
    // 44 characters long.
    const std::string pad(5 - std::min<std::size_t>(offered.size(), 5), ' ');
    return pad + std::string(words) + (titles ? "TITLES" : "MOVIES") + " TO PRINT (1-" + offered +
           "): ";
}

std::string promptOf(StatisticsProgram& program, int page, int field) {
    if (isField(page, field, MovieField::kStartAt))
        return rangePrompt(program, "       START AT MOVIE NUMBER ");
    if (isField(page, field, MovieField::kEndAt))
        return rangePrompt(program, "         END AT MOVIE NUMBER ");
    if (isField(page, field, ListingField::kTopCount))
        return countPrompt(program, "   NUMBER OF TOP ");
    if (isField(page, field, ListingField::kBottomCount))
        return countPrompt(program, "NUMBER OF BOTTOM ");
    return std::string(question(page, field).prompt);
}

bool isCount(int page, int field) {
    return isField(page, field, ListingField::kTopCount) ||
           isField(page, field, ListingField::kBottomCount);
}

bool isMovieNumber(int page, int field) {
    return isField(page, field, MovieField::kStartAt) || isField(page, field, MovieField::kEndAt);
}

// ---- Showing the answers ---------------------------------------------------

std::string shownAnswer(const std::string& answer, int page, int field) {
    if (isMovieNumber(page, field)) return " " + rightIn(answer, 5);
    // The blanks behind a count wipe the digits of a longer entry that stood there, as show()
    // writes over the field without clearing it first.
    if (isCount(page, field)) return " " + answer + "     ";
    return " " + answer;
}

void showStatisticName(StatisticsProgram& program) {
    const std::string_view name = statisticName(program.criteria[MovieField::kStatistic]);
    // Follows straight on the one-digit answer, which ends in column 44. The padding covers a
    // longer name shown before.
    common::write(program.frame, statisticRow(), kStatisticNameColumn,
                  "-" + leftIn(name, kStatisticNameWidth), pair::kNormal);
}

void showNotApplicable(StatisticsProgram& program) {
    // Starts at the first field that a title report has no use for; showAnswer has written nothing
    // on these rows.
    for (int field = kTitleListingFields + 1; field <= kListingFields; ++field)
        common::write(program.frame, question(kListingPage, field).row, kNotApplicableColumn,
                      leftIn("NA", kNotApplicableWidth), pair::kValue);
}

void showAnswer(StatisticsProgram& program, int page, int field) {
    if (field > fieldsInUse(program, page)) return;
    common::write(program.frame, question(page, field).row, answerColumn(page),
                  shownAnswer(program.criteria.answer(page, field), page, field), pair::kValue);
    // The name is not an answer of its own, so it is redrawn here whenever the statistic is shown
    // and cannot fall behind it.
    if (isField(page, field, MovieField::kStatistic)) showStatisticName(program);
}

void showSortOptions(StatisticsProgram& program) {
    auto& frame = program.frame;
    const int row = statisticRow();
    // The statistic's name takes up columns 45 to 70 of this row. These blanks clear 45 to 60, and
    // the dashes with their trailing blanks cover 56 to 76. The blanks have to come first, or they
    // would cut into the dashes.
    common::write(frame, row, kStatisticNameColumn, std::string(16, ' '), pair::kNormal);
    common::write(frame, kSortOptionsTitleRow, kSortOptionsColumn, "SORT OPTIONS         ",
                  pair::kNormal);
    common::write(frame, row, kSortOptionsColumn, "----------------     ", pair::kNormal);
    for (std::size_t k = 0; k < kStatisticNames.size(); ++k) {
        const std::string option =
            std::to_string(k + 1) + "-" + leftIn(kStatisticNames[k], kSortOptionNameWidth);
        common::write(frame, row + 1 + static_cast<int>(k), kSortOptionsColumn, option,
                      pair::kNormal);
    }
}

void hideSortOptions(StatisticsProgram& program) {
    // The columns right of the answers, from the first row of the form down
    // past the last option.
    common::clearWindow(program.frame.console.video, 5, 55, 14, 80);
    // The cleared window also took the end of the statistic's name, from column 55 on, so the
    // answer and its name are written again.
    showAnswer(program, kMoviePage, static_cast<int>(MovieField::kStatistic));
}

void drawFrame(StatisticsProgram& program) {
    auto& frame = program.frame;
    common::titleFrame(frame, kFormTitle, common::line::kDouble);
    common::keyBar(frame, kStartReport, common::formKeyLabels(common::FormKeys::kCursorAndPages));
}

void drawPage(StatisticsProgram& program, int page) {
    auto& form = program.form;
    if (form.frameDrawn) {
        // With the frame still standing, only the inside is cleared, which saves drawing the
        // border and the key bar again on a change of page or of titles and copies.
        common::clearWindow(program.frame.console.video, 2, 1, 21, 80);
    } else {
        drawFrame(program);
        form.frameDrawn = true;
    }
    common::write(program.frame, 3, 1, " PAGE " + std::to_string(page) + " OF 2 ", pair::kEditing);
    for (int field = 1; field <= fieldCount(page); ++field)
        common::write(program.frame, question(page, field).row, 1, promptOf(program, page, field),
                      pair::kNormal);
    for (int field = 1; field <= fieldCount(page); ++field) showAnswer(program, page, field);
    // Comes after the answers, since showAnswer passes over the fields not in use and would leave
    // these rows empty.
    if (page == kListingPage && program.criteria.titlesChosen()) showNotApplicable(program);
}

// ---- Entries ----------------------------------------------------------------

// The typed text as the answer to keep, or nothing when it is refused (the
// bell has rung).
std::optional<std::string> keptAnswer(StatisticsProgram& program, int page, int field,
                                      std::string typed) {
    auto answer = checkedAnswer(program.frame, page, field, std::move(typed));
    if (!answer) common::bell(program.frame);
    return answer;
}

// The fields are visited in number order. Those not in use stay in the list and are skipped
// through stop(), so the order need not change with the choice of titles or copies.
constexpr std::array<int, kMovieFields> kMovieOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr std::array<int, kListingFields> kListingOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// One page of the form on the common form loop; `next` is the place the
// page was left for.
class CriteriaPage final : public common::FormPage {
  public:
    CriteriaPage(StatisticsProgram& program, int page) : program_(program), page_(page) {}

    // The page is drawn before the loop starts because the loop shows single fields only. The loop
    // ends when handle() returns leave, and by then handle() has set next_.
    Place run() {
        drawPage(program_, page_);
        common::runForm(program_.fieldEditor, *this);
        return next_;
    }

    std::span<const int> order() const override {
        if (page_ == kMoviePage) return kMovieOrder;
        return kListingOrder;
    }

    // Worked out from the current criteria at each call, so a new choice in the first field of
    // page 2 opens or closes the later fields at once.
    common::FieldStop stop(int field) const override {
        return field > fieldsInUse(program_, page_) ? common::FieldStop::OutOfReach
                                                    : common::FieldStop::Always;
    }

    common::EntryRequest entry(int field) override {
        // Done first, on the way into each field: this is where the list of statistics appears or
        // goes, before the entry itself begins.
        showSortOptionsAt(field);
        const Question& asked = question(page_, field);
        common::EntryRequest request =
            answerEntry({program_.criteria, program_.highestMovieNumber.value_or(0)}, page_, field);
        request.row = asked.row;
        request.column = answerColumn(page_);
        request.initialText = program_.criteria.answer(page_, field);
        return request;
    }

    common::EndingKeys keys() const override {
        using K = common::KeyClass;
        return {K::F1, K::F3, K::F4, K::F10, K::Esc};
    }

    bool take(int field, std::string typed) override {
        auto answer = keptAnswer(program_, page_, field, std::move(typed));
        // A refused entry leaves the criteria untouched, since nothing has been stored yet.
        if (!answer) return false;
        std::string& kept = program_.criteria.answer(page_, field);
        // Has to be compared before the next statement, because `kept` refers to the stored answer
        // itself and is overwritten there.
        const bool choiceChanged =
            isField(page_, field, ListingField::kTitlesOrCopies) && *answer != kept;
        kept = std::move(*answer);
        // Titles and copies differ in the counts they offer and in the
        // fields in use, so the whole page shows the new choice.
        if (choiceChanged) drawPage(program_, page_);
        return true;
    }

    void show(int field) override { showAnswer(program_, page_, field); }

    common::FormStep handle(common::KeyClass key, int field) override {
        using K = common::KeyClass;
        auto& form = program_.form;
        // With only two pages, the previous and the next page are the same one, so both keys do
        // the same.
        if (key == K::F3 || key == K::F4) {
            next_ = page_ == kMoviePage ? Place::CriteriaPage2 : Place::CriteriaPage1;
        } else if (key == K::F10) {
            next_ = Place::Exit;
        } else if (!form.listingPageShown) {
            // Esc before page 2 has ever been shown leads there instead of to the report, so that
            // its answers are seen and the counts for a short range are set by runListingPage
            // first.
            next_ = Place::CriteriaPage2;
        } else {
            // Puts the kept answer back over whatever was typed, as the typed text is dropped.
            show(field);
            // Makes the next drawPage draw the frame and key bar in full, instead of only clearing
            // the inside of a screen that the report may have changed.
            form.frameDrawn = false;
            next_ = Place::Report;
        }
        return common::FormStep::leave();
    }

    // The direction is kept in program.form and not in this object, so it outlives the page and
    // carries over to the next one.
    bool* movingBackward() override { return &program_.form.movingBackward; }
    void goingBack() override { program_.form.movingBackward = true; }

  private:
    // The list of the statistics stands beside the statistic while it is
    // entered, and goes when the cursor moves on to another field.
    void showSortOptionsAt(int field) {
        if (isField(page_, field, MovieField::kStatistic)) {
            showSortOptions(program_);
            sortOptionsShown_ = true;
        } else if (sortOptionsShown_) {
            hideSortOptions(program_);
            sortOptionsShown_ = false;
        }
    }

    StatisticsProgram& program_;
    int page_;
    Place next_ = Place::CriteriaPage1;
    // Keeps hideSortOptions from clearing and redrawing at every move between other fields. A new
    // page can start with false, because drawPage clears the whole inside, list included.
    bool sortOptionsShown_ = false;
};

}  // namespace

void prepareCriteria(StatisticsProgram& program) {
    auto& files = program.files;
    if (!files.isOpen(data::slot::kKeys)) data::kKeyFile.open(files, data::OpenMode::kReadOnly);
    if (!files.isOpen(data::slot::kMovies)) data::kCopyFile.open(files, data::OpenMode::kReadOnly);
    if (!files.isOpen(data::slot::kTitles)) data::kTitleFile.open(files, data::OpenMode::kReadOnly);
    loadStartingValues(program);
    // The highest number doubles as the mark of the first time: once it is set, the answers given
    // for an earlier report stay as they are. The files and loads above are still seen to on each
    // call.
    if (program.highestMovieNumber) return;
    // Read only after the files are open. If the read throws, the number stays unset and the next
    // call tries again.
    program.highestMovieNumber = data::highestMovieNumber(files);
    program.criteria = defaultCriteria(*program.highestMovieNumber, startPurchasedBefore(program));
}

Place runMoviePage(StatisticsProgram& program) {
    prepareCriteria(program);
    return CriteriaPage(program, kMoviePage).run();
}

Place runListingPage(StatisticsProgram& program) {
    program.form.listingPageShown = true;
    // Comes before the page is built and drawn, so the counts it sets are the ones shown. Counts
    // typed earlier for a short range are replaced on each entry.
    setShortRangeCounts(program.criteria);
    return CriteriaPage(program, kListingPage).run();
}

}  // namespace reelkeep::stats
