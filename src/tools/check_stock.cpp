/*
 * Loads the copy and title files into memory and checks the links between them in both directions:
 * a copy must name an existing title that is not deleted, and a copy listed by a title must exist
 * and name that title back. Record n sits at index n - 1 in both vectors. Their sizes go into
 * context.stock and are then compared with the counts in the key file. The player, miscellaneous
 * and merchandise files are only measured, not read record by record.
 */
#include "tools/check_stock.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "data/items.h"
#include "data/number_text.h"
#include "data/stock.h"

namespace reelkeep::tools {

namespace {

using data::CopyField;
using data::TitleField;

// The limits given to checkItemFile: a file of 500 records passes, one of 501 gets a finding.
constexpr long kHighestPlayerRecord = 500;
constexpr long kHighestMiscRecord = 500;

// The labels of the fields kept for each period, by period.
using PeriodLabels = std::array<std::string_view, data::kPeriods.size()>;
constexpr PeriodLabels kRentalsLabels = {"rentals in period A", "rentals in period B",
                                         "rentals in period C"};
constexpr PeriodLabels kTakingsLabels = {"takings in period A", "takings in period B",
                                         "takings in period C"};
constexpr PeriodLabels kPointsLabels = {"rating points in period A", "rating points in period B",
                                        "rating points in period C"};
constexpr PeriodLabels kCardsLabels = {"rating cards in period A", "rating cards in period B",
                                       "rating cards in period C"};

// The period's value is the index, so each label array must list its texts in the order of the
// enumerators of data::Period.
std::string_view periodLabel(const PeriodLabels& labels, data::Period period) {
    return labels[static_cast<std::size_t>(period)];
}

// Returns the records in file order and closes the file again. If reading throws, the caller's
// vector is not assigned and keeps what it had.
template <typename Rec>
std::vector<Rec> readAll(CheckContext& context, const data::RecordFile<Rec>& file) {
    file.open(context.files, data::OpenMode::kReadOnly);
    checkWholeRecords(context, file.slot, file.name, Rec::kLength);
    // The count sets the size before the scan, so record i + 1 on file lands in records[i].
    std::vector<Rec> records(static_cast<std::size_t>(context.files.recordCount(file.slot)));
    data::RecordScan<Rec> scan(context.files, file.slot);
    for (std::size_t i = 0; i < records.size(); ++i)
        scan.read(static_cast<long>(i + 1), records[i]);
    context.files.close(file.slot);
    return records;
}

// KEYS.FIL record 1 or 2: how many records of a stock file are in use.
void checkInUse(CheckContext& context, long keysRecord, std::string_view stockFile,
                std::string_view what, long recordsOnFile) {
    data::KeyRecord keys;
    data::kKeyFile.read(context.files, keysRecord, keys);
    FieldCheck check(context, data::files::kKeys, keysRecord);
    // A count that is not readable as a number is settled here; only one that passed is converted
    // and compared.
    if (!check.number(data::keys::kInUseField, std::string(what) + " in use",
                      keys.text(data::keys::kInUseField)))
        return;
    const long inUse = static_cast<long>(keys.whole(data::keys::kInUseField));
    // The count must match exactly: with 300 records on file, both 299 and 301 in use are
    // findings.
    if (inUse == recordsOnFile) return;
    check.fault(std::to_string(inUse) + " " + std::string(what) + " are in use, but " +
                std::string(stockFile) + " holds " + std::to_string(recordsOnFile) + " records");
}

void checkCopyFields(FieldCheck& check, const data::CopyRecord& copy) {
    check.code(1, "media type", copy.text(CopyField::kMediaType), 0, 25);
    check.date(5, "date added", copy.text(CopyField::kDateAdded));
    check.number(6, "cost", copy.text(CopyField::kCost));
    check.number(7, "retail price", copy.text(CopyField::kRetailPrice));
    // A blank sale type is allowed, so the range 1 to 4 is applied only to a field that holds
    // something.
    if (!copy.trimmed(CopyField::kSaleType).empty())
        check.code(8, "sale type", copy.text(CopyField::kSaleType), 1, 4);
    check.number(9, "sale price", copy.text(CopyField::kSalePrice));
    if (data::copyStatus(copy) == data::CopyStatus::kUnknown) {
        check.fieldFault(12, "status",
                         quoted(copy.text(CopyField::kStatus)) +
                             " is no status (I, O, S, D or the store 1-9 holding the copy)");
    }
    check.date(18, "last rented", copy.text(CopyField::kLastRented));
    for (data::Period period : data::kPeriods) {
        const CopyField rentals = data::rentalsField(period);
        const CopyField takings = data::takingsField(period);
        // The enumerator's value doubles as the field number, which is why the fields of each
        // period need no numbers written out here.
        check.number(static_cast<int>(rentals), periodLabel(kRentalsLabels, period),
                     copy.text(rentals));
        check.number(static_cast<int>(takings), periodLabel(kTakingsLabels, period),
                     copy.text(takings));
    }
}

bool listsCopy(const data::TitleRecord& title, long copyRecord) {
    // The list holds record numbers, so the search must be given the copy's record and not its
    // movie number.
    const data::TitleCopies copies = data::titleCopies(title);
    return std::find(copies.begin(), copies.end(), copyRecord) != copies.end();
}

void checkCopies(CheckContext& context, const std::vector<data::CopyRecord>& copies,
                 const std::vector<data::TitleRecord>& titles) {
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const data::CopyRecord& copy = copies[i];
        // Neither the fields nor the title link of a deleted copy are checked. A title that still
        // lists such a copy is reported by checkTitles.
        if (data::isDeleted(copy)) continue;
        const long record = static_cast<long>(i + 1);
        FieldCheck check(context, data::files::kMovies, record);
        checkCopyFields(check, copy);
        // Findings name the copy by its movie number, while the FieldCheck above already gives the
        // record number.
        const std::string movie = "copy " + std::to_string(data::movieNumberOf(record));
        const std::optional<long> title = data::titleOf(copy);
        const long titleCount = static_cast<long>(titles.size());
        if (!title) {
            check.fieldFault(28, "title", movie + " names no title");
        } else if (*title > titleCount) {
            check.fieldFault(28, "title",
                             movie + " names title " + std::to_string(*title) + ", beyond the " +
                                 std::to_string(titleCount) + " titles in TITLES.FIL");
        } else {
            // Titles count from 1, so title 5 is titles[4]; a number past the end was turned away
            // in the branch above.
            const data::TitleRecord& t = titles[static_cast<std::size_t>(*title - 1)];
            const std::string named = "title " + std::to_string(*title);
            if (data::isDeleted(t)) {
                check.fieldFault(28, "title", movie + " belongs to the deleted " + named);
            } else if (data::titleCopies(t).count < data::kMaxTitleCopies &&
                       !listsCopy(t, record)) {
                // Reached only while the title's list has room. A title whose list is full cannot
                // show a further copy, so with kMaxTitleCopies listed, a copy missing from the
                // list is no finding.
                check.fieldFault(
                    28, "title",
                    movie + " belongs to " + named + ", which does not list it among its copies");
            }
        }
    }
}

void checkTitleFields(FieldCheck& check, const data::TitleRecord& title) {
    check.code(2, "rating", title.text(TitleField::kRating), 0, 25);
    check.code(3, "category", title.text(TitleField::kCategory), 0, 25);
    check.date(9, "date added", title.text(TitleField::kDateAdded));
    for (data::Period period : data::kPeriods) {
        const TitleField points = data::pointsField(period);
        const TitleField cards = data::cardsField(period);
        check.number(static_cast<int>(points), periodLabel(kPointsLabels, period),
                     title.text(points));
        check.number(static_cast<int>(cards), periodLabel(kCardsLabels, period), title.text(cards));
    }
    // A digit, an X or a blank is accepted here; the count is not compared with the number of
    // copies listed.
    const char count = title.text(TitleField::kCopyCount)[0];
    if (!data::isDigit(count) && count != 'X' && count != ' ') {
        check.fieldFault(19, "number of copies",
                         quoted(title.text(TitleField::kCopyCount)) + " is no count of copies");
    }
}

void checkTitles(CheckContext& context, const std::vector<data::TitleRecord>& titles,
                 const std::vector<data::CopyRecord>& copies) {
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const data::TitleRecord& title = titles[i];
        if (data::isDeleted(title)) continue;
        const long record = static_cast<long>(i + 1);
        FieldCheck check(context, data::files::kTitles, record);
        checkTitleFields(check, title);
        for (long copy : data::titleCopies(title)) {
            const std::string listed = "lists copy record " + std::to_string(copy);
            // The range test has to come before the lookup, and continue skips the tests that need
            // the copy's record. With 300 copies on file, 0 and 301 are both turned away.
            if (copy < 1 || copy > static_cast<long>(copies.size())) {
                check.fieldFault(20, "copies",
                                 listed + ", beyond the " + std::to_string(copies.size()) +
                                     " copies in MOVIES.FIL");
                continue;
            }
            const data::CopyRecord& c = copies[static_cast<std::size_t>(copy - 1)];
            // The owner may be absent. An absent owner is unequal to every record number, so such
            // a copy is reported too, as belonging to title 0.
            const std::optional<long> owner = data::titleOf(c);
            // Deletion is tested first, so a deleted copy gives one finding and its owner is not
            // compared.
            if (data::isDeleted(c)) {
                check.fieldFault(20, "copies", listed + ", a deleted copy");
            } else if (owner != record) {
                check.fieldFault(20, "copies",
                                 listed + " (copy " + std::to_string(data::movieNumberOf(copy)) +
                                     "), which belongs to title " +
                                     std::to_string(owner.value_or(0)));
            }
        }
    }
}

template <typename Rec>
long checkItemFile(CheckContext& context, const data::RecordFile<Rec>& file, long highest,
                   std::string_view kind) {
    // A file that requireFile turns down counts as 0 records in context.stock.
    if (!requireFile(context, file.name)) return 0;
    // Declared outside the guarded part so that the count can be returned; it stays 0 if that part
    // ends before counting.
    long records = 0;
    checkGuarded(context, file.name, [&] {
        file.open(context.files, data::OpenMode::kReadOnly);
        checkWholeRecords(context, file.slot, file.name, Rec::kLength);
        records = context.files.recordCount(file.slot);
        context.files.close(file.slot);
        if (records > highest) {
            context.report.note(file.name, "",
                                "holds " + std::to_string(records) + " records, but item numbers " +
                                    "reach only " + std::string(kind) + " " +
                                    std::to_string(highest));
        }
    });
    return records;
}

}  // namespace

void checkStock(CheckContext& context) {
    std::vector<data::CopyRecord> copies;
    std::vector<data::TitleRecord> titles;
    // When requireFile turns a file down, its vector stays empty and the link checks still run:
    // with no titles loaded, a copy naming title 7 is reported as beyond the 0 titles.
    if (requireFile(context, data::files::kMovies)) {
        checkGuarded(context, data::files::kMovies,
                     [&] { copies = readAll(context, data::kCopyFile); });
    }
    if (requireFile(context, data::files::kTitles)) {
        checkGuarded(context, data::files::kTitles,
                     [&] { titles = readAll(context, data::kTitleFile); });
    }
    // The sizes must be set before the key file is checked, since checkInUse is given these values
    // to compare with.
    context.stock.copyRecords = static_cast<long>(copies.size());
    context.stock.titleRecords = static_cast<long>(titles.size());
    checkCopies(context, copies, titles);
    checkTitles(context, titles, copies);

    // The key file is tested with exists and not with requireFile, so its absence merely skips the
    // comparison at this point.
    if (context.files.exists(data::files::kKeys)) {
        checkGuarded(context, data::files::kKeys, [&] {
            data::kKeyFile.open(context.files, data::OpenMode::kReadOnly);
            checkInUse(context, data::keys::kCopiesRecord, data::files::kMovies, "copies",
                       context.stock.copyRecords);
            checkInUse(context, data::keys::kTitlesRecord, data::files::kTitles, "titles",
                       context.stock.titleRecords);
            context.files.close(data::slot::kKeys);
        });
    }

    context.stock.playerRecords =
        checkItemFile(context, data::kPlayerFile, kHighestPlayerRecord, "player");
    context.stock.miscRecords =
        checkItemFile(context, data::kMiscFile, kHighestMiscRecord, "miscellaneous item");
    // Merchandise has no upper limit: no count can exceed the largest long, so the finding about
    // item numbers cannot arise for this file.
    context.stock.merchRecords = checkItemFile(
        context, data::kMerchFile, std::numeric_limits<long>::max(), "merchandise item");
}

}  // namespace reelkeep::tools
