#include "platform/printer_sink.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/pdf_sheets.h"
#include "platform/run_error.h"

extern char** environ;

namespace reelkeep::platform {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

int openErrorCode(int error) {
    return error == EBUSY || error == EAGAIN || error == ETIMEDOUT ? kDeviceTimeout
                                                                   : kDeviceUnavailable;
}

int writeErrorCode(int error) {
    return error == EAGAIN || error == ETIMEDOUT || error == EBUSY ? kDeviceTimeout : kDeviceFault;
}

// Writes with SIGPIPE held back: a print command that stopped reading is a
// printer fault to report, not a reason for the program to die.
ssize_t writeWithoutSigpipe(int fd, const char* data, std::size_t length) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t written;
    do {
        written = ::write(fd, data, length);
    } while (written < 0 && errno == EINTR);
    const int error = errno;
    // The signal may come with a broken pipe and also with a write that
    // got part of its bytes through before the reader went away.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE)) {
        const timespec noWait{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

// The run-time error code of the print command's exit status, 0 for success.
int commandStatusCode(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
    // The shell's statuses for a command it cannot run or cannot find.
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127)) {
        return kDeviceUnavailable;
    }
    return kDeviceFault;
}

// A store's folder of printouts holds far fewer; the bound keeps a folder
// full of them from being searched without end.
constexpr int kMostNumberedPdfFiles = 9999;

// PATH itself as the first, then PATH with "-2", "-3", ... before the
// extension of its file name.
std::string numberedPdfFile(const std::string& path, int number) {
    if (number == 1) return path;
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    const bool extension =
        dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    const std::size_t stem = extension ? dot : path.size();
    return path.substr(0, stem) + "-" + std::to_string(number) + path.substr(stem);
}

bool isDirectory(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string firstLine(int fd) {
    char text[201] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string line(text, static_cast<std::size_t>(n));
    return line.substr(0, line.find('\n'));
}

}  // namespace

std::optional<PrinterDestination> parsePrinterDestination(std::string_view setting) {
    struct Form {
        std::string_view prefix;
        PrinterDestination::Kind kind;
    };
    for (auto form : {Form{"file:", PrinterDestination::Kind::File},
                      Form{"pipe:", PrinterDestination::Kind::Pipe},
                      Form{"device:", PrinterDestination::Kind::Device},
                      Form{"pdf:", PrinterDestination::Kind::Pdf}}) {
        if (!startsWith(setting, form.prefix)) continue;
        const std::string_view target = setting.substr(form.prefix.size());
        if (target.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
        return PrinterDestination{form.kind, std::string(target)};
    }
    return std::nullopt;
}

PrinterSink::PrinterSink(std::string_view setting) {
    auto destination = parsePrinterDestination(setting);
    if (!destination) {
        throw std::invalid_argument("printer setting \"" + std::string(setting) +
                                    "\" is not file:PATH, pipe:COMMAND, device:PATH or pdf:PATH");
    }
    destination_ = std::move(*destination);
}

PrinterSink::~PrinterSink() {
    std::string ignored;
    close(ignored);
}

// The clerk can act only on the real destination and the system's reason,
// so both follow the printer's PC name on the error screen's device line.
RunError PrinterSink::printerError(int code, const std::string& reason) const {
    const std::string where = destination_.target + ": " + reason;
    return RunError(code, 0, std::string(kPrinterDevice) + " " + where, "printer " + where);
}

void PrinterSink::fail(int code, const std::string& detail) {
    std::string ignored;
    close(ignored);
    throw printerError(code, detail);
}

void PrinterSink::startCommand() {
    int feed[2];
    if (::pipe2(feed, O_CLOEXEC) != 0) fail(kDeviceUnavailable, std::strerror(errno));
    FILE* errors = std::tmpfile();
    commandErrors_ = errors ? ::dup(fileno(errors)) : -1;
    if (errors) std::fclose(errors);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, feed[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (commandErrors_ >= 0)
        posix_spawn_file_actions_adddup2(&actions, commandErrors_, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const char* argv[] = {"sh", "-c", destination_.target.c_str(), nullptr};
    const int error = posix_spawn(&command_, "/bin/sh", &actions, &attributes,
                                  const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(feed[0]);
    if (error != 0) {
        command_ = -1;
        ::close(feed[1]);
        fail(kDeviceUnavailable, std::strerror(error));
    }
    fd_ = feed[1];
}

void PrinterSink::claimPdfFile() {
    const std::string& path = destination_.target;
    if (isDirectory(path)) fail(kDeviceUnavailable, std::strerror(EISDIR));
    for (int number = 1; number <= kMostNumberedPdfFiles; ++number) {
        const std::string file = numberedPdfFile(path, number);
        // Made only when no file has the name, so no earlier printout, nor
        // one another workstation makes at the same time, is replaced.
        fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd_ >= 0) {
            pdfFile_ = file;
            return;
        }
        if (errno != EEXIST) {
            const int error = errno;
            fail(openErrorCode(error), std::strerror(error));
        }
    }
    fail(kDeviceUnavailable, "every numbered file name is taken");
}

void PrinterSink::open() {
    if (destination_.kind == PrinterDestination::Kind::Pipe) return startCommand();
    if (destination_.kind == PrinterDestination::Kind::Pdf) return claimPdfFile();
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY |
                      (destination_.kind == PrinterDestination::Kind::File ? O_CREAT : 0);
    fd_ = ::open(destination_.target.c_str(), flags, 0644);
    if (fd_ < 0) {
        const int error = errno;
        fail(openErrorCode(error), std::strerror(error));
    }
}

void PrinterSink::write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (fd_ < 0) open();
    if (destination_.kind == PrinterDestination::Kind::Pdf) return paper_.feed(bytes);
    while (!bytes.empty()) {
        const ssize_t written = writeWithoutSigpipe(fd_, bytes.data(), bytes.size());
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            // A print command that failed says more than the broken pipe.
            std::string detail;
            const int code = close(detail);
            if (code == 0 || detail.empty()) detail = std::strerror(error);
            throw printerError(code ? code : writeErrorCode(error), detail);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

int PrinterSink::close(std::string& detail) {
    int code =
        fd_ >= 0 && destination_.kind == PrinterDestination::Kind::Pdf ? writePdfFile(detail) : 0;
    if (fd_ >= 0 && ::close(fd_) != 0 && command_ < 0 && code == 0) {
        code = kDeviceFault;
        detail = std::strerror(errno);
    }
    fd_ = -1;
    if (command_ >= 0) code = waitForCommand(detail);
    if (commandErrors_ >= 0) ::close(commandErrors_);
    commandErrors_ = -1;
    return code;
}

int PrinterSink::waitForCommand(std::string& detail) {
    int status = 0;
    while (::waitpid(command_, &status, 0) < 0 && errno == EINTR) {
    }
    command_ = -1;
    const int code = commandStatusCode(status);
    if (code != 0) {
        const std::string said = commandErrors_ >= 0 ? firstLine(commandErrors_) : std::string();
        detail = "the print command failed" + (said.empty() ? "" : ": " + said);
    }
    return code;
}

// A printout that stops before its finish is written as far as it came:
// the printer keeps what it has received.
int PrinterSink::writePdfFile(std::string& detail) {
    const std::string file = std::exchange(pdfFile_, {});
    const auto sheets = paper_.takeSheets();
    if (!sheets.empty()) detail = writePdf(sheets, fd_);
    // Neither an empty file nor half a document stays behind.
    if (sheets.empty() || !detail.empty()) ::unlink(file.c_str());
    return detail.empty() ? 0 : kDeviceFault;
}

void PrinterSink::finish() {
    std::string detail;
    if (const int code = close(detail)) {
        throw printerError(code, detail);
    }
}

}  // namespace reelkeep::platform
