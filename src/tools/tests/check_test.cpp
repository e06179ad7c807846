/*
 * Runs the check on small data directories, first undamaged and then damaged in known places, and
 * compares its exit status and its findings with what the damage must cause. ConsistentStore
 * builds the undamaged state through the data library; the tests then overwrite single fields with
 * DataDirectory's patch, which takes the file, record length, record number, offset and new bytes.
 * Because the undamaged store yields no finding, whatever a damaged one reports comes from the
 * patch. One test skips the full run and calls finishStoreCheck directly, to prove the merging
 * order with thousands of customers.
 */
#include "tools/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "data/invoices.h"
#include "tool_fixture.h"
#include "tools/check_customers.h"

namespace reelkeep::tools {
namespace {

using data::CopyField;
using data::CustomerA;
using data::CustomerB;
using data::TitleField;
using testing::DataDirectory;

// The patches need the record length to find a record's start; a wrong length would damage a
// neighboring record and produce other findings.
constexpr std::size_t kLengthA = data::CustomerRecordA::kLength;
constexpr std::size_t kLengthB = data::CustomerRecordB::kLength;

std::size_t offsetA(CustomerA field) {
    return data::CustomerRecordA::span(field).offset;
}
std::size_t offsetB(CustomerB field) {
    return data::CustomerRecordB::span(field).offset;
}
std::size_t keysField(int field) {
    return data::KeyRecord::span(field).offset;
}
// The slot where the search for a key begins. The name key is the first four letters ("JONE" for
// JONES), and the phone index is hashed from the last four digits in the same way. It is the
// customer's own slot only while no other key collided there, so of the two SMITHs just one can be
// found with it.
long nameSlot(std::string_view key) {
    return data::indexHash(key);
}

// A small store that is consistent: two SMITHs, JONES, LEE without a home
// phone, an empty cell 5 and customer 6 (of 40 cells unless told); two
// titles with three copies, and one day file holding customer 1's last
// invoice.
class ConsistentStore {
  public:
    // The order matters: customers need the store made by init, and the invoice refers to both
    // customer 1 and copy 1001. Cells 1-4 and 6 are filled, so the highest number is 6 with one
    // empty cell below it, figures that the counter findings repeat.
    explicit ConsistentStore(DataDirectory& directory, long cells = 40) : d(directory) {
        d.init(1, cells);
        for (const testing::NewCustomer& c :
             std::initializer_list<testing::NewCustomer>{{1, "SMITH", "209-555-1234"},
                                                         {2, "SMITH", "209-555-9876"},
                                                         {3, "JONES", "209-555-4321"},
                                                         {4, "LEE", ""},
                                                         {6, "GARCIA", "209-555-1111"}})
            d.add(1, c);
        addStock();
        addInvoice();
    }

    // Writes both directions of the link between titles and copies, since the check compares them:
    // title 1 lists copies 1 and 2, title 2 lists copy 3, and each copy names its title. A change
    // to one side alone makes the store inconsistent.
    void addStock() {
        auto& files = d.files();
        data::kTitleFile.open(files);
        data::kCopyFile.open(files);
        data::TitleRecord title;
        title.setText(TitleField::kTitle, "NIGHT HARBOR");
        title.setText(TitleField::kRating, "4");
        title.setText(TitleField::kCategory, "1");
        title.setText(TitleField::kDateAdded, "03-01-1990");
        const long first[] = {1, 2};
        data::setTitleCopies(title, first);
        data::kTitleFile.write(files, 1, title);
        // The same record is used again, so the second title keeps the rating, category and date
        // of the first; only its name and copies differ.
        title.setText(TitleField::kTitle, "THE LONG ROAD");
        const long second[] = {3};
        data::setTitleCopies(title, second);
        data::kTitleFile.write(files, 2, title);
        for (long record : {1L, 2L, 3L}) {
            data::CopyRecord copy;
            copy.setText(CopyField::kMediaType, "1");
            copy.setText(CopyField::kPriceCode, "A");
            copy.setText(CopyField::kDateAdded, "03-01-1990");
            copy.setText(CopyField::kSaleType, "1");
            copy.setText(CopyField::kStatus, "I");
            // Must agree with the lists given to setTitleCopies above: records 1 and 2 name title
            // 1, record 3 names title 2.
            copy.setNumber(CopyField::kTitle, record < 3 ? 1 : 2);
            data::kCopyFile.write(files, record, copy);
        }
        data::kKeyFile.open(files);
        // The counters in KEYS.FIL must equal the record counts just written, three copies and two
        // titles, or every test would start with a finding.
        data::setCopiesInUse(files, 3);
        data::setTitlesInUse(files, 2);
        files.closeAll();
    }

    // A void function of its own because ASSERT_TRUE returns from the function it stands in, which
    // a constructor does not allow. A failure here ends only this function; the constructor
    // carries on.
    void addInvoice() {
        auto& files = d.files();
        ASSERT_TRUE(data::openDayInvoices(files, "09-14-1995", data::OpenMode::kCreate));
        data::InvoiceRecord record;
        // The day file's first record is a header with the number of invoices, here 1. Invoice 1
        // therefore lies in record 2, which is why the patches and findings below speak of record
        // 2.
        data::markHeader(record, 1);
        data::writeInvoiceHeader(files, record);
        data::InvoiceRecord invoice;
        invoice.setText(data::InvoiceField::kStore, "1");
        invoice.setText(data::InvoiceField::kCustomer, "1");
        invoice.setText(data::InvoiceField::kLinesUsed, "1");
        auto line = data::salesLine(invoice, 1);
        // Item numbers are the copy's record number plus 1000, so 1001 is record 1 of MOVIES.FIL.
        line.setText(data::SalesLineField::kItemNumber, "1001");
        line.setText(data::SalesLineField::kUnit, "R");
        line.setText(data::SalesLineField::kCharge, "3");
        line.setText(data::SalesLineField::kDueDate, "09-15-1995");
        data::returnLine(invoice, 1).setText(data::ReturnLineField::kReturnDate, "09-15-1995");
        data::writeInvoice(files, 1, invoice);
        // Closed before the patches, so that none of the fixture's files is still open while their
        // bytes are changed.
        files.closeAll();
        // The customer's side of the link: date and number must lead to an invoice that names
        // store 1 and customer 1, as the one above does.
        d.patch("PATRB-1.FIL", kLengthB, 1, offsetB(CustomerB::kInvoiceDate1), "09-14-1995");
        d.patch("PATRB-1.FIL", kLengthB, 1, offsetB(CustomerB::kInvoiceNumber1), "1");
    }

    // Held by reference, so the directory must outlive the store.
    DataDirectory& d;
};

class Consistent : public ::testing::Test {
  protected:
    // Members are built in the order they are declared, so the directory must stay above the store
    // that fills it.
    DataDirectory d;
    ConsistentStore store{d};
};

// The ground for the damage tests: a finding in the undamaged store would turn up in their lists
// as well.
TEST_F(Consistent, ReportsNothingAndEndsWithStatus0) {
    const testing::ToolRun run = d.check();
    EXPECT_EQ(run.status, exit_status::kDone);
    EXPECT_EQ(run.out, d.path() + ": consistent.\n");
}

TEST(Check, EachDamageIsReportedWithItsFileAndRecord) {
    // One kind of damage and the complete list of findings it must cause, in order. Some damage
    // breaks a link that is checked from both ends, or a count that depends on another, and so has
    // more than one finding.
    struct Case {
        const char* damage;
        std::function<void(DataDirectory&)> apply;
        std::vector<std::string> findings;
    };
    const std::vector<Case> cases{
        {"customer missing from the name index",
         [](DataDirectory& d) { d.patch("PATR-1.NDX", 4, nameSlot("JONE"), 0, "****"); },
         {"PATRA-1.FIL record 3: \"JONES\" is missing from the name index PATR-1.NDX"}},
        {"store counter off",
         [](DataDirectory& d) { d.patch("KEYS.FIL", 80, 7, keysField(3), "0 "); },
         {"KEYS.FIL record 7: store 1 empty cells is 0, but 1 of the cells up to the highest "
          "number 6 are empty"}},
        {"a date that is no date",
         [](DataDirectory& d) {
             // The form is right, two digits, two digits and four, so only the calendar can reject
             // month 13 and day 45.
             d.patch("PATRB-1.FIL", kLengthB, 2, offsetB(CustomerB::kFirstVisitDate), "13-45-1990");
         },
         {"PATRB-1.FIL record 2 field 4 (first visit): \"13-45-1990\" is no date"}},
        {"a code outside 0-25",
         [](DataDirectory& d) {
             // A readable number just past the range, so it is the limit of 25 that is tested and
             // not the reading of the text.
             d.patch("PATRA-1.FIL", kLengthA, 1, offsetA(CustomerA::kCity), "31");
         },
         {"PATRA-1.FIL record 1 field 14 (city): \"31\" is not a code 0-25"}},
        {"an index entry pointing to an empty cell",
         [](DataDirectory& d) { d.patch("PATR-1.NDX", 4, 1, 0, "5   "); },
         {"PATR-1.NDX slot 1: points to customer 5, an empty cell"}},
        {"an index entry no search reaches",
         [](DataDirectory& d) { d.patch("PATR-1.NDX", 4, 1, 0, "3   "); },
         {"PATR-1.NDX slot 1: points to customer 3, but a search for \"JONES\" never reaches "
          "this slot"}},
        {"an index slot holding neither a number nor a mark",
         [](DataDirectory& d) { d.patch("PHN-1.NDX", 4, 77, 0, "3AB "); },
         {"PHN-1.NDX slot 77: \"3AB\" is neither a customer number nor \"XXXX\" (unused) or "
          "\"****\" (deleted)"}},
        {"a customer filed twice",
         [](DataDirectory& d) {
             // Filed through the index's own insert, so the second entry lands where a search for
             // SMITH passes: slot 11545 is taken, and it goes to 11549. An entry patched into some
             // distant slot would be reported as unreachable instead, as in the case with slot 1
             // above.
             data::CustomerFiles customers(d.files(), "1");
             data::StoreIndexes(customers).insert(data::IndexKind::kName, 1, "SMITH");
         },
         {"PATRA-1.FIL record 1: \"SMITH\" is filed 2 times in PATR-1.NDX (slots 11545, 11549)"}},
        {"a customer missing from the phone index",
         [](DataDirectory& d) { d.patch("PHN-1.NDX", 4, data::indexHash("1111"), 0, "XXXX"); },
         {"PATRA-1.FIL record 6: the home phone \"209-555-1111\" is missing from the phone index "
          "PHN-1.NDX"}},
        {"a half-empty cell",
         [](DataDirectory& d) {
             // Cell 5 is empty, its fields marked "X". Giving the city a value leaves the other
             // two marks in place, so the cell is neither empty nor a customer.
             d.patch("PATRA-1.FIL", kLengthA, 5, offsetA(CustomerA::kCity), "1 ");
         },
         {"PATRA-1.FIL record 5: the cell is half empty: the last name and main card holder "
          "marked empty (\"X\"), the city not"}},
        {"a scan start past an empty cell",
         [](DataDirectory& d) { d.patch("KEYS.FIL", 80, 7, keysField(4), "6 "); },
         {"KEYS.FIL record 7: store 1 scan start 6 passes over the empty cell 5, which the free "
          "cell search would never offer"}},
        {"a highest number below a customer",
         [](DataDirectory& d) { d.patch("KEYS.FIL", 80, 7, keysField(2), "4 "); },
         {"KEYS.FIL record 7: store 1 highest number is 4, but cell 6 holds a customer",
          "KEYS.FIL record 7: store 1 empty cells is 1, but 0 of the cells up to the highest "
          "number 4 are empty"}},
        {"a title number beyond TITLES.FIL",
         [](DataDirectory& d) {
             // Breaks the link at the copy's end only. Title 1 still lists copy 1, so the title
             // reports the mismatch too.
             d.patch("MOVIES.FIL", 158, 1, data::CopyRecord::span(CopyField::kTitle).offset,
                     "9    ");
         },
         {"MOVIES.FIL record 1 field 28 (title): copy 1001 names title 9, beyond the 2 titles in "
          "TITLES.FIL",
          "TITLES.FIL record 1 field 20 (copies): lists copy record 1 (copy 1001), which belongs "
          "to title 9"}},
        {"a last title beyond TITLES.FIL",
         [](DataDirectory& d) {
             // The field is a row of slots five characters wide, so an offset of 5 is the start of
             // slot 2.
             d.patch("PATRB-1.FIL", kLengthB, 3, offsetB(CustomerB::kLastTitles) + 5, "12");
         },
         {"PATRB-1.FIL record 3 field 27 (last titles): slot 2 names title 12, beyond the 2 titles "
          "in TITLES.FIL"}},
        {"a last invoice whose day file is missing",
         [](DataDirectory& d) {
             // Customer 3 has no last invoice, and only a date is added. The missing day file is
             // reported before the blank invoice number could matter, so there is one finding.
             d.patch("PATRB-1.FIL", kLengthB, 3, offsetB(CustomerB::kInvoiceDate1), "01-02-1995");
         },
         {"PATRB-1.FIL record 3 field 30 (last invoice 1): 01-02-95.INV is not in the data "
          "directory"}},
        {"a last invoice of another customer",
         [](DataDirectory& d) {
             // Customer 2 exists, so the invoice by itself raises no finding; only customer 1's
             // reference to it no longer fits.
             d.patch("09-14-95.INV", 1112, 2, data::InvoiceRecord::span(4).offset, "2   ");
         },
         {"PATRB-1.FIL record 1 field 30 (last invoice 1): invoice 1 of 09-14-95.INV belongs to "
          "customer 2 of store 1"}},
        {"a day file counting more invoices than it holds",
         [](DataDirectory& d) {
             // Record 1 is the header, and its field 5 is the invoice count.
             d.patch("09-14-95.INV", 1112, 1, data::InvoiceRecord::span(5).offset, "5");
         },
         {"09-14-95.INV record 1: counts 5 invoices, but the file holds 1"}},
        {"an invoice line naming no copy on file",
         [](DataDirectory& d) {
             // 1009 less 1000 is record 9, past the three copies on file.
             d.patch("09-14-95.INV", 1112, 2, data::InvoiceRecord::span(10).offset, "1009");
         },
         {"09-14-95.INV record 2 (invoice 1) field 10 (sales line 1): item 1009 is record 9 of "
          "MOVIES.FIL, which holds only 3 records"}},
        {"a copy its title does not list",
         [](DataDirectory& d) {
             // Title 2 now lists copy 1 in place of copy 3. Copy 3 is left unlisted, and copy 1 is
             // claimed by a title it does not name; title 1, which rightly lists copy 1, gets no
             // finding.
             d.patch("TITLES.FIL", 195, 2, data::TitleRecord::span(TitleField::kCopies).offset,
                     "1    ");
         },
         {"MOVIES.FIL record 3 field 28 (title): copy 1003 belongs to title 2, which does not list "
          "it among its copies",
          "TITLES.FIL record 2 field 20 (copies): lists copy record 1 (copy 1001), which belongs "
          "to title 1"}},
        {"copies in use that disagree with the file",
         [](DataDirectory& d) { d.patch("KEYS.FIL", 80, 1, keysField(2), "4 "); },
         {"KEYS.FIL record 1: 4 copies are in use, but MOVIES.FIL holds 3 records"}},
        {"a file cut short",
         [](DataDirectory& d) {
             // Two records of 195 bytes are 390, and five more make 395. The broken rest counts as
             // a third record, so the title counter of 2 disagrees as well.
             std::string bytes = d.dir().read("TITLES.FIL");
             d.dir().write("TITLES.FIL", bytes + "NIGHT");
         },
         {"TITLES.FIL: 395 bytes are not whole records of 195 bytes (record 3 is cut short)",
          "KEYS.FIL record 2: 2 titles are in use, but TITLES.FIL holds 3 records"}},
        {"a missing index",
         [](DataDirectory& d) { std::filesystem::remove(d.dir().path() / "PHN-1.NDX"); },
         {"PHN-1.NDX: the file is missing"}},
        {"an index of the wrong length",
         [](DataDirectory& d) {
             // 4000 bytes are 1000 slots of the 14999. All five customers are then reported as
             // missing from the name index, while the phone index, left whole, adds nothing.
             d.dir().write("PATR-1.NDX", d.dir().read("PATR-1.NDX").substr(0, 4000));
         },
         {"PATR-1.NDX: holds 4000 bytes; an index is 14999 slots of 4 bytes (59996 bytes)",
          "PATRA-1.FIL record 1: \"SMITH\" is missing from the name index PATR-1.NDX",
          "PATRA-1.FIL record 2: \"SMITH\" is missing from the name index PATR-1.NDX",
          "PATRA-1.FIL record 3: \"JONES\" is missing from the name index PATR-1.NDX",
          "PATRA-1.FIL record 4: \"LEE\" is missing from the name index PATR-1.NDX",
          "PATRA-1.FIL record 6: \"GARCIA\" is missing from the name index PATR-1.NDX"}},
        {"an option file of too few lines",
         [](DataDirectory& d) { d.dir().write("OPTIONS.DTA", "ACTION\r\nCOMEDY\r\n"); },
         {"OPTIONS.DTA: has 2 lines, but the option lists take 208"}},
        {"a skip mark that is neither stop nor skip",
         [](DataDirectory& d) {
             // The replacement is as long as the text it replaces, so later marks keep their
             // columns. If no stop mark were found, replace would throw and fail the test instead
             // of checking an unharmed file.
             std::string skip = d.dir().read("SKIP.DTA");
             skip.replace(skip.find(" 21 "), 4, " 7  ");
             d.dir().write("SKIP.DTA", skip);
         },
         {"SKIP.DTA line 1: \" 7\" is neither 21 (the cursor stops) nor 29 (it skips)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // A new directory for each case, so one case's damage cannot add findings to the next.
        DataDirectory dir;
        ConsistentStore fixture(dir);
        c.apply(dir);
        const testing::ToolRun run = dir.check();
        EXPECT_EQ(run.status, exit_status::kProblems);
        std::vector<std::string> findings = run.lines();
        // Calling pop_back on an empty vector is undefined, so a run without output is let through
        // to fail in the comparison below.
        if (!findings.empty()) findings.pop_back();  // the closing count
        EXPECT_EQ(findings, c.findings);
    }
}

// The parts of the check may run at the same time, but their findings come
// in one order: the settings, the stock, the day files, then each store's
// cells (a customer's last invoices among the other findings of its
// record), counters and indexes.
TEST(Check, FindingsOfEveryPartComeInTheOrderOfTheFiles) {
    DataDirectory d;
    ConsistentStore store(d, 1200);
    // Cells far apart, read in different runs.
    d.add(1, {622, "BROWN", "209-555-2222"});
    // From here on the damage is done in another order than the findings are expected in, so the
    // order cannot simply be that of the changes.
    d.patch("PATRB-1.FIL", kLengthB, 622, offsetB(CustomerB::kInvoiceDate1), "01-03-1995");
    // Cell 935 lies above the highest customer, 622. It is still examined and reported, but being
    // no customer it does not raise the highest number.
    d.patch("PATRA-1.FIL", kLengthA, 935, offsetA(CustomerA::kCity), "1 ");
    std::string skip = d.dir().read("SKIP.DTA");
    skip.replace(skip.find(" 21 "), 4, " 7  ");
    d.dir().write("SKIP.DTA", skip);
    d.patch("KEYS.FIL", 80, 1, keysField(2), "4 ");
    // Two faults in one invoice that belong to different parts: the item is a finding of the day
    // file, while the wrong customer shows up only at customer 1's last invoice, among the store's
    // records.
    d.patch("09-14-95.INV", 1112, 2, data::InvoiceRecord::span(10).offset, "1009");
    d.patch("09-14-95.INV", 1112, 2, data::InvoiceRecord::span(4).offset, "2   ");
    d.patch("PATRB-1.FIL", kLengthB, 1, offsetB(CustomerB::kFirstVisitDate), "13-45-1990");
    d.patch("PATRA-1.FIL", kLengthA, 2, offsetA(CustomerA::kCity), "31");
    d.patch("PATRB-1.FIL", kLengthB, 2, offsetB(CustomerB::kInvoiceDate1), "01-02-1995");
    // Customer 3 gets three faults, two in file B and, below, one in file A. The finding from A
    // must come first, then those from B by field number.
    d.patch("PATRB-1.FIL", kLengthB, 3, offsetB(CustomerB::kLastTitles) + 5, "12");
    d.patch("PATRB-1.FIL", kLengthB, 3, offsetB(CustomerB::kInvoiceNumber2), "A");
    d.patch("PATRA-1.FIL", kLengthA, 3, offsetA(CustomerA::kBankCardType), "40");
    // Four characters, because the right count has three digits: 622 cells less the 6 customers is
    // 616, and a shorter "0 " would leave its last digit standing.
    d.patch("KEYS.FIL", 80, 7, keysField(3), "0   ");
    d.patch("PATR-1.NDX", 4, nameSlot("JONE"), 0, "****");
    d.patch("PHN-1.NDX", 4, 77, 0, "3AB ");

    const testing::ToolRun run = d.check();
    std::vector<std::string> findings = run.lines();
    findings.pop_back();  // the closing count
    EXPECT_EQ(findings,
              (std::vector<std::string>{
                  "SKIP.DTA line 1: \" 7\" is neither 21 (the cursor stops) nor 29 (it skips)",
                  "KEYS.FIL record 1: 4 copies are in use, but MOVIES.FIL holds 3 records",
                  "09-14-95.INV record 2 (invoice 1) field 10 (sales line 1): item 1009 is record "
                  "9 of MOVIES.FIL, which holds only 3 records",
                  "PATRB-1.FIL record 1 field 4 (first visit): \"13-45-1990\" is no date",
                  "PATRB-1.FIL record 1 field 30 (last invoice 1): invoice 1 of 09-14-95.INV "
                  "belongs to customer 2 of store 1",
                  "PATRA-1.FIL record 2 field 14 (city): \"31\" is not a code 0-25",
                  "PATRB-1.FIL record 2 field 30 (last invoice 1): 01-02-95.INV is not in the "
                  "data directory",
                  "PATRA-1.FIL record 3 field 22 (bank card type): \"40\" is not a code 0-25",
                  "PATRB-1.FIL record 3 field 27 (last titles): slot 2 names title 12, beyond the "
                  "2 titles in TITLES.FIL",
                  "PATRB-1.FIL record 3 field 34 (last invoice 2 number): \"A\" is no number",
                  "PATRB-1.FIL record 622 field 30 (last invoice 1): 01-03-95.INV is not in the "
                  "data directory",
                  "PATRA-1.FIL record 935: the cell is half empty: the last name and main card "
                  "holder marked empty (\"X\"), the city not",
                  "KEYS.FIL record 7: store 1 empty cells is 0, but 616 of the cells up to the "
                  "highest number 622 are empty",
                  "PATRA-1.FIL record 3: \"JONES\" is missing from the name index PATR-1.NDX",
                  "PHN-1.NDX slot 77: \"3AB\" is neither a customer number nor \"XXXX\" "
                  "(unused) or \"****\" (deleted)",
              }));
}

// Enough customers for their last invoices to be judged in several runs at
// once: each one's finding still comes between the store findings around it.
TEST(Check, LastInvoicesComeAmongTheStoreFindingsWhereTheirRecordsAre) {
    // Left without init, so the day file the customers name does not exist and each of them yields
    // the same kind of finding.
    DataDirectory d;
    CheckReport report;
    CheckContext context{d.files(), report, Calendar(), {}};
    constexpr long kCustomers = 2500;
    CheckReport found;
    std::vector<LastInvoicesToCheck> lastInvoices(kCustomers);
    std::vector<std::string> expected;
    for (long k = 1; k <= kCustomers; ++k) {
        const std::string before = "finding before " + std::to_string(k);
        found.note(before, "", "");
        LastInvoicesToCheck& kept = lastInvoices[static_cast<std::size_t>(k - 1)];
        // Remembers how many store findings came before this customer, which is where its own must
        // be inserted. For customer 1 that is 1, so its finding follows "finding before 1".
        kept.findingsBefore = found.findings().size();
        kept.store = 1;
        kept.cell = k;
        kept.fields.fill(' ');
        const std::string_view date = "01-02-1995";
        // The kept fields begin with the date of last invoice 1; everything after it stays blank,
        // so no second invoice is judged.
        std::copy(date.begin(), date.end(), kept.fields.begin());
        expected.push_back(before + ": ");
        expected.push_back("PATRB-1.FIL record " + std::to_string(k) +
                           " field 30 (last invoice 1): 01-02-95.INV is not in the data directory");
    }
    // A finding behind the last customer shows that the rest of the store's findings is still
    // copied once no insertions are left. The report then has 2 x 2500 + 1 lines.
    found.note("after the last", "", "");
    expected.push_back("after the last: ");

    finishStoreCheck(context, found, lastInvoices, {});
    EXPECT_EQ(report.findings(), expected);
}

TEST_F(Consistent, AFileThatCannotBeReadIsReportedAndTheCheckGoesOn) {
    const std::filesystem::path nameIndex = d.dir().path() / "PATR-1.NDX";
    std::filesystem::remove(nameIndex);
    // A directory under the index's name exists but cannot be read as a file, which makes the read
    // fail without relying on permissions. Unlike an index of the wrong length, it yields one
    // finding and no missing customers, and the phone index is still checked.
    std::filesystem::create_directory(nameIndex);
    d.patch("PHN-1.NDX", 4, 77, 0, "3AB ");
    const testing::ToolRun run = d.check();
    EXPECT_EQ(run.status, exit_status::kProblems);
    EXPECT_EQ(run.lines(),
              (std::vector<std::string>{
                  "PATR-1.NDX: cannot be read: " + nameIndex.string() + ": Is a directory",
                  "PHN-1.NDX slot 77: \"3AB\" is neither a customer number nor \"XXXX\" "
                  "(unused) or \"****\" (deleted)",
                  d.path() + ": 2 inconsistencies found."}));
}

// A damaged capacity reads as 0, a closed store: every counter that is no
// whole number in its range is a finding of its own, and a store closed by
// its capacity while its customers are on file is checked all the same.
TEST(Check, CountersThatAreNoWholeNumberInTheirRangeAreFindings) {
    struct Case {
        int field;
        const char* text;
        std::string finding;
    };
    // Capacity 0 is the odd case out: it is a whole number in range, so it passes the first test
    // and fails only against the five customers on file. The scan start may reach 10000, one more
    // than the highest number.
    const std::string capacity = "KEYS.FIL record 7 field 1 (capacity): ";
    const Case cases[] = {
        {1, "abc", capacity + "\"abc\" is not a whole number 0-9999"},
        {1, "-1", capacity + "\"-1\" is not a whole number 0-9999"},
        {1, "NaN", capacity + "\"NaN\" is not a whole number 0-9999"},
        {1, "0", "KEYS.FIL record 7: store 1 capacity 0 is below the 5 customers on file"},
        {2, "268.9",
         "KEYS.FIL record 7 field 2 (highest number): \"268.9\" is not a whole number 0-9999"},
        {4, "10001",
         "KEYS.FIL record 7 field 4 (scan start): \"10001\" is not a whole number 0-10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataDirectory dir;
        ConsistentStore fixture(dir);
        std::string text = c.text;
        // Padded with blanks so that no digit of the old value survives: "0" written over "40"
        // would otherwise read as "00".
        text.resize(10, ' ');
        dir.patch("KEYS.FIL", 80, 7, keysField(c.field), text);
        const testing::ToolRun run = dir.check();
        EXPECT_EQ(run.status, exit_status::kProblems);
        const auto lines = run.lines();
        // Only looks for the one line, since a damaged counter can cause further findings that are
        // not the subject here.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.finding), lines.end()) << run.out;
    }
}

// A finding quotes the bytes it found: an escape sequence written into a
// record must not retitle or clear the terminal the check is read on.
TEST_F(Consistent, RecordBytesReachTheTerminalOnlyAsVisibleEscapes) {
    // Ten bytes, the length of a stored date, so the sequence fills the date and leaves the next
    // field alone.
    d.patch("PATRB-1.FIL", kLengthB, 1, offsetB(CustomerB::kInvoiceDate1), "\x1B]0;X\x07\x1B[2J");
    const testing::ToolRun run = d.check();
    EXPECT_EQ(run.status, exit_status::kProblems);
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x07'), std::string::npos) << run.out;
    // The bytes must also appear in escaped form; output that merely dropped them would pass the
    // two checks above.
    EXPECT_NE(run.out.find("\\x1B]0;X\\x07\\x1B[2J"), std::string::npos) << run.out;
}

// Each of these two changes causes exactly one finding in the cases above, so the count must be 2.
TEST_F(Consistent, TheClosingLineCountsTheFindings) {
    d.patch("KEYS.FIL", 80, 7, keysField(3), "0 ");
    d.patch("PATRA-1.FIL", kLengthA, 1, offsetA(CustomerA::kCity), "31");
    const testing::ToolRun run = d.check();
    EXPECT_EQ(run.lines().back(), d.path() + ": 2 inconsistencies found.");
}

}  // namespace
}  // namespace reelkeep::tools
