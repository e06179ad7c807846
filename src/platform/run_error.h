#pragma once
// Run-time failures. Like the PC runtime, no routine handles its own file,
// device or arithmetic failure: it throws a RunError, and the program's error
// trap shows the error screen with the code, the location and the file.

#include <stdexcept>
#include <string>

namespace reelkeep::platform {

// The failure classes the error screen knows by number.
enum RunErrorCode : int {
    kOverflow = 6,
    kOutOfMemory = 7,
    // A code or count outside the table it indexes (a damaged record field).
    kSubscriptOutOfRange = 9,
    kDivisionByZero = 11,
    kOutOfStringSpace = 14,
    kDeviceTimeout = 24,
    kDeviceFault = 25,
    kOutOfPaper = 27,
    kFileNotFound = 53,
    kDiskFull = 61,
    kInputPastEnd = 62,
    // A record number outside 1 to 2147483647; it has no text of its own.
    kBadRecordNumber = 63,
    kDeviceUnavailable = 68,
    kDiskWriteProtect = 70,
    kDiskNotReady = 71,
    kDiskMediaError = 72,
    // Failures that have no number of their own (an unexpected fault in the
    // program) are shown under this code, which has no text.
    kInternalFault = 99,
};

class RunError : public std::runtime_error {
  public:
    RunError(int code, int location, std::string device = {}, std::string detail = {})
        : std::runtime_error(detail.empty() ? "run-time error " + std::to_string(code) : detail),
          code_(code),
          location_(location),
          device_(std::move(device)),
          detail_(std::move(detail)) {}

    int code() const { return code_; }
    // The location number of the failing operation, shown as "ON LINE NUMBER".
    int location() const { return location_; }
    // The failing device ("LPT1:") for device errors, empty otherwise.
    const std::string& device() const { return device_; }
    // What the failing operation met (the record and what was wrong with
    // it, the printer's reason), empty when nothing more is known.
    const std::string& detail() const { return detail_; }

  private:
    int code_;
    int location_;
    std::string device_;
    std::string detail_;
};

// What the error screen shows besides the error itself: the name of the file
// most recently opened or used, and two small counters that help locate the
// failure (the record or loop position the program was at).
struct ErrorContext {
    std::string recordedFile;
    int counter1 = 0;
    int counter2 = 0;
};

// The run-time code for an operating-system errno value (ENOENT -> 53, ...).
int runErrorCodeForErrno(int errnoValue);

// A write past the file size limit (ulimit -f) would kill the program with
// SIGXFSZ before it could give the terminal back or remove its work files.
// With the signal ignored the write fails with EFBIG instead, which reaches
// the error screen as DISK FULL like any other full disk. Called once at
// start-up by every program that writes.
void takeFileSizeLimitAsDiskFull();

}  // namespace reelkeep::platform
