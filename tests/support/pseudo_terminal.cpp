/*
 * Forks a program onto a new pseudo-terminal and keeps the master end, through which keys go in
 * and drawn bytes come back. Reading happens only inside readSome, which waitFor and finish call
 * in a loop, so the screen and the collected output stand still between those calls. finish also
 * collects the exit status and marks the child as reaped, which tells the destructor whether there
 * is still a process to kill.
 */
#include "support/pseudo_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace reelkeep::testing {

namespace {

[[noreturn]] void becomeProgram(const std::vector<std::string>& arguments,
                                const Environment& environment) {
    // TERM goes in first, so an entry for TERM in the given environment overrides it.
    setenv("TERM", "xterm", 1);
    for (const auto& [name, value] : environment) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A program started from a shell has only the terminal open; what the
    // test process holds stays with it.
    closefrom(3);
    execv(argv[0], argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied from
    // the test process; the outcome then shows status 127.
    _exit(127);
}

}  // namespace

TerminalProgram::TerminalProgram(const std::vector<std::string>& arguments,
                                 const Environment& environment) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) becomeProgram(arguments, environment);
}

TerminalProgram::~TerminalProgram() {
    if (!reaped_) {
        ::kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close(terminal_);
}

void TerminalProgram::type(std::string_view keys) {
    // write may take only part of the keys, so the loop goes on with the rest.
    while (!keys.empty()) {
        const ssize_t n = write(terminal_, keys.data(), keys.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the program is gone; what it drew tells the test
        keys.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool TerminalProgram::readSome(std::chrono::milliseconds wait) {
    if (ended_) return false;
    pollfd terminal{terminal_, POLLIN, 0};
    const int ready = poll(&terminal, 1, static_cast<int>(wait.count()));
    // A timeout or an interrupted poll counts as true: nothing came, but the terminal is still
    // open.
    if (ready <= 0) return ready == 0 || errno == EINTR;
    char buffer[8192];
    const ssize_t n = read(terminal_, buffer, sizeof buffer);
    if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
        screen_.feed({buffer, static_cast<std::size_t>(n)});
        return true;
    }
    // The terminal reads as ended (EIO) once the program and everything it
    // started have closed it.
    if (n < 0 && errno == EINTR) return true;
    ended_ = true;
    return false;
}

bool TerminalProgram::waitFor(const std::function<bool(const TerminalScreen&)>& seen,
                              std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + patience;
    while (!seen(screen_)) {
        // The time left is worked out anew each round, so a program that keeps drawing without
        // satisfying `seen` cannot stretch the patience.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !readSome(left)) return seen(screen_);
    }
    return true;
}

bool TerminalProgram::waitForText(std::string_view text, std::chrono::milliseconds patience) {
    return waitFor([&](const TerminalScreen& screen) { return screen.shows(text); }, patience);
}

void TerminalProgram::kill(int signal) {
    ::kill(pid_, signal);
}

ProgramOutcome TerminalProgram::finish() {
    // Draining comes before waitpid, since a program blocked on a full terminal would never exit.
    // An hour without output just starts another round.
    while (readSome(std::chrono::hours(1))) {
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once waited for, the pid may pass to another process, so the destructor must not signal it.
    reaped_ = true;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0, output_};
}

ProgramOutcome runInPseudoTerminal(const std::vector<std::string>& arguments,
                                   const Environment& environment) {
    return TerminalProgram(arguments, environment).finish();
}

std::string builtPrograms() {
    const char* bin = std::getenv("REELKEEP_BIN");
    return bin ? bin : "";
}

}  // namespace reelkeep::testing
