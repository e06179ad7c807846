#pragma once
// Printed sheets drawn into a PDF document: one letter-size page a sheet,
// the carriage's 8 inches in the middle of it, every character in DejaVu
// Sans Mono at its place and width (10 or 17.1 per inch, double width),
// PC characters as their Unicode glyphs, underlines beneath their runs.

#include <string>
#include <vector>

#include "platform/printed_sheets.h"

namespace reelkeep::platform {

// Writes the document to the open file; what went wrong, or empty.
std::string writePdf(const std::vector<PrintedSheet>& sheets, int fd);

}  // namespace reelkeep::platform
