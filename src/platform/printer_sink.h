#pragma once
// The printer on Linux: the printout's bytes go where the printer setting
// says, unchanged (form feeds and control texts included):
//   file:PATH      appended to the file, which is created when missing
//   pipe:COMMAND   fed to COMMAND run by /bin/sh, one run per printout (for
//                  example "pipe:lp -d frontdesk -o raw"); its output is discarded so
//                  it cannot disturb the screen, its error output is kept for
//                  the error's detail text
//   device:PATH    written to an existing device such as /dev/usb/lp0
//   pdf:PATH       drawn as the printer would print it (platform/printed_sheets.h)
//                  into a PDF document, one file a printout: PATH, or when a
//                  file of that name is there, the first free one of PATH-2,
//                  PATH-3, ... (the number before the extension: out-2.pdf),
//                  so no printout replaces an earlier one. The file is made
//                  at the first byte and written when the printout finishes;
//                  a printout that puts nothing on paper leaves no file.
// The destination is opened at the first byte of a printout and closed by
// finish(), so a printer that is off only matters when something is printed.
//
// Failures are the printer's run-time errors. Their device text is "LPT1:",
// the destination and the system's reason ("LPT1: /dev/usb/lp0: No such
// device"):
//   68 device unavailable  the destination cannot be opened (missing device,
//                          no permission, no such directory, PATH of pdf: a
//                          directory or all its numbered names taken), or the print
//                          command cannot be run or found (shell status 126
//                          or 127)
//   24 device timeout      the device is busy or does not answer
//   25 device fault        a write fails, closing the destination fails, or
//                          the print command stops reading or ends with
//                          another non-zero status or a signal, or the PDF
//                          cannot be written (the file is then removed)
// After a failure the next printout starts afresh.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/printed_sheets.h"
#include "platform/printer.h"
#include "platform/run_error.h"

namespace reelkeep::platform {

inline constexpr const char* kPrinterDevice = "LPT1:";

struct PrinterDestination {
    enum class Kind { File, Pipe, Device, Pdf };
    Kind kind = Kind::File;
    std::string target;  // the path or the command
};

// nullopt when the setting is none of the three forms or names nothing.
std::optional<PrinterDestination> parsePrinterDestination(std::string_view setting);

class PrinterSink final : public Printer {
  public:
    // Throws std::invalid_argument for a setting parsePrinterDestination refuses.
    explicit PrinterSink(std::string_view setting);
    ~PrinterSink() override;
    PrinterSink(const PrinterSink&) = delete;
    PrinterSink& operator=(const PrinterSink&) = delete;

    void write(std::string_view bytes) override;
    void finish() override;

  private:
    void open();
    void startCommand();
    void claimPdfFile();
    // Ends the printout's destination; the run-time error code of what went
    // wrong, or 0.
    int close(std::string& detail);
    int waitForCommand(std::string& detail);
    int writePdfFile(std::string& detail);
    RunError printerError(int code, const std::string& reason) const;
    [[noreturn]] void fail(int code, const std::string& detail);

    PrinterDestination destination_;
    int fd_ = -1;
    pid_t command_ = -1;
    int commandErrors_ = -1;
    PrinterPaper paper_;
    std::string pdfFile_;
};

}  // namespace reelkeep::platform
