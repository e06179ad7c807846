#pragma once
// The error screen: where every run-time failure of either program ends up.
// No routine handles its own file, device or arithmetic failure; it throws a
// platform::RunError, the program's main loop (main_loop.h) catches it and
// shows the "ERROR DETECTED" screen with the code, where it happened and the
// file involved. The user then resets to the program's first screen
// (Enter, Esc), leaves to the system (X) or starts the diagnostic program
// GLANCE.EXE (D).
//
// Codes. Operating-system failures become the code of their class
// (platform::runErrorCodeForErrno):
//   53 FILE NOT FOUND       no such file or directory (ENOENT, ENOTDIR,
//                           ENAMETOOLONG, ELOOP), and a program to start
//                           that cannot be found
//   61 DISK FULL            no space left, quota, file too large (ENOSPC,
//                           EDQUOT, EFBIG)
//   70 DISK WRITE PROTECT   read-only file system, no permission (EROFS,
//                           EACCES, EPERM)
//   71 DISK NOT READY       the device is not there or busy (ENXIO, ENODEV,
//                           ENOMEDIUM, EAGAIN, EBUSY)
//   72 DISK MEDIA ERROR     an input/output error (EIO) and every other
//                           errno
//    7 OUT OF MEMORY        ENOMEM
// The printer reports its own device codes (24 timeout, 25 fault, 27 out of
// paper, 68 unavailable) with the device text. An exception the program did
// not expect (a fault in the program itself) is shown as code 99, which has
// no text of its own; its description is shown on a line of its own.
//
// Location numbers ("ON LINE NUMBER") say which kind of operation failed:
//   1000 + 10 x slot + operation   a data file in handle slot 1-15; the
//                                  operation is 1 open, 2 read, 3 write,
//                                  4 flush, 5 text read, 6 text write
//                                  (data/access.h)
//   kProgramStart (10)             starting another program of the suite
//   kUnexpectedFault (90)          a fault in the program itself (code 99)
//   0                              the printer, whose failures carry the
//                                  device text instead: "LPT1:", the
//                                  destination and the system's reason
//
// The two counters after the code ("ERROR NUMBER: 53/4/2") show where in the
// session the failure came: the first is the number of screens run since the
// program last began at its first screen, the second how many times it has
// begun there (1 after the start-up, one more for every reset). "53/1/1" is
// thus a failure on the very first screen after the start.

#include <string>
#include <string_view>

#include "common/frame.h"
#include "platform/run_error.h"

namespace reelkeep::common {

namespace location {
inline constexpr int kProgramStart = 10;
inline constexpr int kUnexpectedFault = 90;
}  // namespace location

// One failure as the error screen shows it.
struct Failure {
    int code = 0;
    int location = 0;
    std::string device;  // the failing device for device errors, else empty
    // What went wrong, for a failure without a text of its own (code 99, a
    // damaged record).
    std::string detail;
};

Failure failureOf(const platform::RunError& error);
// An exception nobody expected: code 99 at kUnexpectedFault.
Failure failureOf(const std::exception& fault);

// The error text of the code, with the recorded file where the code names a
// file (" FILE NOT FOUND - PATRA-1.FIL "); empty for a code without a text.
std::string errorText(int code, std::string_view recordedFile);

enum class ErrorChoice { Reset, Exit };

// Shows the error screen and waits for the user's choice. D starts
// GLANCE.EXE from the block's program directory with the block as it is (it
// never returns then); when that program cannot be started the screen says
// so and waits for the next key. X clears the screen and gives Exit.
ErrorChoice errorScreen(Frame& frame, const Failure& failure);

}  // namespace reelkeep::common
