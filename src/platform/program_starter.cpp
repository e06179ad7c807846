#include "platform/program_starter.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cp437.h"
#include "platform/run_error.h"

extern char** environ;

namespace reelkeep::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHandOffFileName = "handoff";
constexpr std::string_view kHandOffFolderPrefix = "reelkeep-";
// mkdtemp's six characters.
constexpr std::size_t kUniqueCharacters = 6;

// A file named as writeHandOffFile names its files.
bool madeByTheSuite(const fs::path& file) {
    const std::string folder = file.parent_path().filename().string();
    return file.filename() == kHandOffFileName && folder.starts_with(kHandOffFolderPrefix) &&
           folder.size() == kHandOffFolderPrefix.size() + kUniqueCharacters;
}

bool isExecutableFile(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// HUB.EXE -> hub
std::string linuxName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view suffix : {".exe", ".com"}) {
        if (name.size() > suffix.size() && name.ends_with(suffix))
            name.resize(name.size() - suffix.size());
    }
    return name;
}

bool privateToUs(const struct stat& info) {
    return info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

fs::path temporaryBase() {
    const char* base = std::getenv("TMPDIR");
    if (base != nullptr && base[0] == '/') return base;
    return "/tmp";
}

[[noreturn]] void failWithErrno(int error, const std::string& what) {
    throw RunError(runErrorCodeForErrno(error), 0, {}, what + ": " + std::strerror(error));
}

// Spawn attributes for a command of the operator's: nothing blocked, and the
// keyboard, pipe, hang-up and file size signals back at their default actions whatever
// this program does with them, so that the command can be interrupted.
class CommandAttributes {
  public:
    CommandAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes_, &signals);
        for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGXFSZ})
            sigaddset(&signals, signal);
        posix_spawnattr_setsigdefault(&attributes_, &signals);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~CommandAttributes() { posix_spawnattr_destroy(&attributes_); }
    CommandAttributes(const CommandAttributes&) = delete;
    CommandAttributes& operator=(const CommandAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

// While a command runs, the interrupts typed at the keyboard are the
// command's, as at the command processor: this program lets them pass.
class KeyboardInterruptsToTheCommand {
  public:
    KeyboardInterruptsToTheCommand() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &oldInterrupt_);
        ::sigaction(SIGQUIT, &ignore, &oldQuit_);
    }
    ~KeyboardInterruptsToTheCommand() {
        ::sigaction(SIGINT, &oldInterrupt_, nullptr);
        ::sigaction(SIGQUIT, &oldQuit_, nullptr);
    }
    KeyboardInterruptsToTheCommand(const KeyboardInterruptsToTheCommand&) = delete;
    KeyboardInterruptsToTheCommand& operator=(const KeyboardInterruptsToTheCommand&) = delete;

  private:
    struct sigaction oldInterrupt_ {};
    struct sigaction oldQuit_ {};
};

// A command whose output is captured runs while the terminal stays in the
// program's raw mode, where Ctrl-C is only a character. So that the operator
// can still stop a command that runs too long, Ctrl-C is the terminal's
// interrupt key meanwhile; no other key sends a signal, and what else is
// typed stays typed ahead.
class CtrlCInterrupts {
  public:
    CtrlCInterrupts() {
        active_ = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (!active_) return;
        termios modes = saved_;
        modes.c_lflag |= ISIG;
        modes.c_cc[VINTR] = 3;
        modes.c_cc[VQUIT] = _POSIX_VDISABLE;
        modes.c_cc[VSUSP] = _POSIX_VDISABLE;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    ~CtrlCInterrupts() {
        if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    CtrlCInterrupts(const CtrlCInterrupts&) = delete;
    CtrlCInterrupts& operator=(const CtrlCInterrupts&) = delete;

  private:
    bool active_ = false;
    termios saved_{};
};

void waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// Runs argv with the terminal handed over, as the command processor would.
void runOnTerminal(TerminalHandover& terminal, const std::vector<const char*>& argv) {
    const CommandAttributes attributes;
    terminal.suspend();
    {
        const KeyboardInterruptsToTheCommand interrupts;
        pid_t child = -1;
        const int error = posix_spawn(&child, argv[0], nullptr, attributes.get(),
                                      const_cast<char* const*>(argv.data()), environ);
        if (error != 0) {
            std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(error));
        } else {
            waitFor(child);
        }
    }
    terminal.resume();
}

void removeHandOff(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
    fs::remove(file.parent_path(), ignored);
}

// Runs argv with standard input from /dev/null and standard output and
// error into a pipe, and gives back the last kKeptOutput bytes it wrote (a
// screen shows only its last lines anyway); Ctrl-C stops it.
std::string runCapturingOutput(const std::vector<const char*>& argv) {
    constexpr std::size_t kKeptOutput = 64 * 1024;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) failWithErrno(errno, "pipe for a command");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    const CommandAttributes attributes;
    const KeyboardInterruptsToTheCommand interrupts;
    const CtrlCInterrupts ctrlC;
    pid_t child = -1;
    const int error = posix_spawn(&child, argv[0], &actions, attributes.get(),
                                  const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string output;
    if (error != 0) {
        output = std::string(argv[0]) + ": " + std::strerror(error) + "\n";
    } else {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            output.append(buffer, static_cast<std::size_t>(got));
            if (output.size() > 2 * kKeptOutput) output.erase(0, output.size() - kKeptOutput);
        }
        waitFor(child);
    }
    ::close(pipeEnds[0]);
    if (output.size() > kKeptOutput) output.erase(0, output.size() - kKeptOutput);
    return output;
}

}  // namespace

std::optional<fs::path> findProgram(const std::string& path, const fs::path& ownDirectory) {
    const std::size_t split = path.find_last_of("/\\");
    std::string directory = split == std::string::npos ? std::string() : path.substr(0, split + 1);
    std::replace(directory.begin(), directory.end(), '\\', '/');
    const std::string name = split == std::string::npos ? path : path.substr(split + 1);
    if (name.empty()) return std::nullopt;

    std::vector<fs::path> candidates = {directory + name, directory + linuxName(name)};
    if (directory.empty()) {
        candidates.push_back(ownDirectory / name);
        candidates.push_back(ownDirectory / linuxName(name));
    }
    for (const fs::path& candidate : candidates) {
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

fs::path runningProgramDirectory() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path();
}

fs::path writeHandOffFile(std::string_view block) {
    std::string directory =
        (temporaryBase() / (std::string(kHandOffFolderPrefix) + "XXXXXX")).string();
    if (::mkdtemp(directory.data()) == nullptr) failWithErrno(errno, "hand-off directory");
    const fs::path file = fs::path(directory) / kHandOffFileName;
    // A block that could not be written whole is not left behind.
    auto giveUp = [&file](int error) {
        removeHandOff(file);
        failWithErrno(error, "hand-off file");
    };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) giveUp(errno);
    while (!block.empty()) {
        const ssize_t written = ::write(fd, block.data(), block.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            ::close(fd);
            giveUp(error);
        }
        block.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0) giveUp(errno);
    return file;
}

std::optional<std::string> takeHandOffFile(const fs::path& file) {
    struct stat directoryInfo {};
    if (::lstat(file.parent_path().c_str(), &directoryInfo) != 0 ||
        !S_ISDIR(directoryInfo.st_mode) || !privateToUs(directoryInfo)) {
        return std::nullopt;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !privateToUs(info)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string block;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        block.append(buffer, static_cast<std::size_t>(n));
        if (!block.starts_with(kHandOffMark.substr(0, std::min(block.size(), kHandOffMark.size()))))
            break;
    }
    ::close(fd);
    if (block.starts_with(kHandOffMark) && madeByTheSuite(file)) removeHandOff(file);
    return block;
}

void HostProgramStarter::startProgram(const std::string& path, std::string_view handOff) {
    const auto program = findProgram(path, runningProgramDirectory());
    if (!program) throw RunError(kFileNotFound, 0, {}, "program " + path + " not found");
    const fs::path file = writeHandOffFile(handOff);
    ::setenv(kHandOffVariable, file.c_str(), 1);
    // Files still open stay with this program, not with the next one.
    ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    terminal_.suspend();
    std::fflush(nullptr);
    const char* argv[] = {program->c_str(), nullptr};
    ::execv(argv[0], const_cast<char* const*>(argv));
    const int error = errno;
    terminal_.resume();
    ::unsetenv(kHandOffVariable);
    removeHandOff(file);
    throw RunError(kFileNotFound, 0, {},
                   "program " + program->string() + " cannot start: " + std::strerror(error));
}

std::string HostProgramStarter::runCommand(const std::string& command) {
    return cp437FromTerminalText(runCapturingOutput({"/bin/sh", "-c", command.c_str(), nullptr}));
}

void HostProgramStarter::runInteractiveShell() {
    const char* shell = std::getenv("SHELL");
    const std::string program = shell != nullptr && shell[0] == '/' ? shell : "/bin/sh";
    // The screen tells the user to type EXIT to come back, as at the DOS
    // prompt; bash takes this exported function from its environment so the
    // capitals work there too (other shells pass it over).
    constexpr const char* kExitInCapitals = "BASH_FUNC_EXIT%%";
    ::setenv(kExitInCapitals, "() { builtin exit \"$@\"; }", 1);
    runOnTerminal(terminal_, {program.c_str(), nullptr});
    ::unsetenv(kExitInCapitals);
}

std::string receiveHandOff() {
    const char* file = std::getenv(kHandOffVariable);
    if (file == nullptr) return {};
    const fs::path path = file;
    ::unsetenv(kHandOffVariable);
    return takeHandOffFile(path).value_or(std::string());
}

std::string HostProgramStarter::receivedHandOff() {
    if (!received_) received_ = receiveHandOff();
    return *received_;
}

}  // namespace reelkeep::platform
