#pragma once
// The customer editor: three pages over the CustomerWorkCopy, and the screens
// reached from them. The page protocol:
//
// - runEditor() runs runPage1/2/3 by MaintenanceState::editorPage until it is
//   0. The add and edit functions set editorPage to 1 before calling it.
// - A page returns normally once its leave routine has run; before that the
//   key that left it set editorPage: Esc and F10 to 0, F3/F4 to the target
//   page (and cleared editorFrameDrawn).
// - Customer stepping (F5/F6) runs the leave routine, steps to the next
//   non-empty cell, loads it into the work copy, sets editorPage to the page
//   before stepping, sets EditorState::stepping, and throws RestartEditorPage
//   (flow.h); runEditor runs that page again, which sees stepping set and
//   keeps its labels.
// - A leave routine that refuses (page 1's last-name rule) does not return:
//   the page goes on with its field loop.
// - F9 on page 2 calls runInvoiceReview() and, when it returns, page 2 is
//   entered again (with EditorState::invoiceReturn set by the review).
// - Page 3's F9 printout returns into page 3 with the frame repainted.
//
// Records are read and written through records.h; page 1's save (records,
// a new customer's store counters, then the index upkeep) is
// saveCustomerFromPage1().

namespace reelkeep::customer {

struct CustomerProgram;

// The page loop of the add and edit functions.
void runEditor(CustomerProgram& program);

// ---- Pages (each returns with MaintenanceState::editorPage set) -----------
// Page 1, identity and contact: CustomerRecordA.
void runPage1(CustomerProgram& program);
// Page 2, account and membership: CustomerRecordB fields 1-16, 36.
void runPage2(CustomerProgram& program);
// Page 3, rental statistics and the last 20 titles, with the printout.
void runPage3(CustomerProgram& program);

// ---- Shared by the pages ----------------------------------------------------
// Title frame "EDIT CUSTOMER NUMBER s-n", the row-23 message and the key bar
// (F5/F6 only when program.steppingOffered()).
void paintEditorFrame(CustomerProgram& program);
// Rewrites the store and number part of the title for the current customer.
void rewriteTitleNumber(CustomerProgram& program);
// F5 (direction -1) and F6 (+1) after the page's leave routine has run:
// steps over empty cells to the previous or next customer, loads it, and
// throws RestartEditorPage to run the page before stepping for it. Esc
// typed during a long step stops it, and the page runs again for the
// customer it was on.
[[noreturn]] void stepCustomer(CustomerProgram& program, int direction);

// ---- Reached from the pages --------------------------------------------------
// Page 2's F9: asks which of the invoiceCount last invoices to show and shows
// it; returns when the user leaves it, page 2 then runs again.
void runInvoiceReview(CustomerProgram& program, int invoiceCount);

// ---- Reached from the menu -----------------------------------------------
// Menu items 4 and 5; return when the editor is left (to the menu entry).
void runCityOptionsEditor(CustomerProgram& program);
void runBankCardOptionsEditor(CustomerProgram& program);

}  // namespace reelkeep::customer
