#pragma once
// Page 3's F9: the customer's last 20 titles on the printer, exactly as the
// page shows them.

namespace reelkeep::customer {

struct CustomerProgram;

// Asks whether to print and, on "Y", prints the heading, the customer's name
// and screen rows 10-21 as they stand, then a form feed. Returns when done
// or declined (any other answer, Esc); the page is then painted afresh.
void printLastTitles(CustomerProgram& program);

}  // namespace reelkeep::customer
