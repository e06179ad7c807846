#pragma once
// The operator's hold on a report: the printer check screen before the
// first line, the hold and abort keys while it prints, and Esc while the
// stock is read or sorted. Abandoning throws ReportAbandoned; the report
// run takes it and the criteria form comes back on page 1. What the
// printer has received stays printed.

#include <string_view>

#include "common/frame.h"
#include "stats/report_printer.h"

namespace reelkeep::stats {

struct ReportAbandoned {};

// Shows the printer check for the report and waits: Enter goes on and the
// screen then offers the hold key; Esc abandons the report; any other key
// rings the alert. An unattended printer has nobody to check it: printing
// starts at once.
void printerCheck(ReportPrinter& printer, std::string_view reportName);

// Before a printed line. A key typed meanwhile is taken: Esc abandons the
// report after a form feed; "H" holds the printer until "C" continues (Esc
// while held abandons without a form feed, any other key rings the alert);
// any other key is dropped, so a stray key cannot hold a long report. An
// unattended printer is never held: the keyboard is not looked at.
void holdCheck(ReportPrinter& printer);

// Takes a key typed meanwhile: true when it is Esc (any other is dropped).
bool escPressed(common::Frame& frame);

}  // namespace reelkeep::stats
