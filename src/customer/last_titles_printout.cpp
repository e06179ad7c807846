#include "customer/last_titles_printout.h"

#include <string>
#include <string_view>

#include "common/ask.h"
#include "common/fixed_text.h"
#include "common/printout.h"
#include "common/screen.h"
#include "customer/program.h"
#include "data/company_file.h"

namespace reelkeep::customer {

using common::FieldKind;

namespace {

using common::trimmed;

constexpr int kQuestionRow = 6;
constexpr int kFirstListRow = 10;
constexpr int kLastListRow = 21;
constexpr int kPrintedColumns = 78;

bool wantsPrintout(CustomerProgram& program) {
    program.put(3, 1, std::string(69, ' '), common::attr::kSecondLabel);
    common::framedBox(program.frame, 4, 1, 5, 80, true, true);
    program.put(kQuestionRow, 12, "Do you wish to print this customer's last 20 movies (Y/N)?",
                common::attr::kSecondLabel);

    // Esc goes back to the page as No does.
    const auto answer =
        common::askField(program.fieldEditor, {.kind = FieldKind::YesNo,
                                               .row = kQuestionRow,
                                               .column = 70,
                                               .movingBackward = &program.editor.movingBackward});
    return answer && *answer == "Y";
}

void print(CustomerProgram& program) {
    const auto& block = program.block();
    common::Printout printout(program.frame);
    printout.setUp();
    printout.line(block.settings[common::setting::kPrintoutHeading]);
    printout.emptyLines(data::titlesPrintoutBlankLines(block.companySettings) + 2);
    // The customer the page shows: the work copy holds the name as edited,
    // where the record read last may be an empty cell (a new customer) or
    // the name before an edit.
    const auto& a = program.work.a;
    printout.dataLine(std::string(trimmed(a[data::CustomerA::kCardHolderName])) + " " +
                      std::string(trimmed(a[data::CustomerA::kLastName])) + "'S");
    printout.line();
    for (int row = kFirstListRow; row <= kLastListRow; ++row)
        printout.dataLine(program.video().text(row, 1, kPrintedColumns));
    printout.formFeed();
    printout.finish();
}

}  // namespace

void printLastTitles(CustomerProgram& program) {
    if (!wantsPrintout(program)) return;
    program.put(kQuestionRow, 12, "- - - Wait for Printing - - -                               ",
                common::attr::kCursor);
    print(program);
}

}  // namespace reelkeep::customer
