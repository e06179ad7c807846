#include "platform/terminal_session.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/curses_wide.h"

// term.h declares tigetstr and tiparm; it must come after curses.h.
#include <term.h>

namespace reelkeep::platform {

namespace {

constexpr std::array<int, 9> kFatalSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                              SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// What a signal handler needs to give the terminal back. Everything is
// prepared while the session opens, so the handler itself only writes bytes
// and sets the terminal modes, both safe inside a signal handler.
struct Restore {
    std::atomic<bool> active{false};
    bool open = false;
    termios shellModes{};
    std::array<char, 512> bytes{};
    std::size_t length = 0;
    std::array<struct sigaction, kFatalSignals.size()> previousActions{};
    std::terminate_handler previousTerminate = nullptr;
    SCREEN* screen = nullptr;
};
Restore restore;

void restoreNow() noexcept {
    if (!restore.active.exchange(false)) return;
    std::size_t written = 0;
    while (written < restore.length) {
        const ssize_t n =
            ::write(STDOUT_FILENO, restore.bytes.data() + written, restore.length - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &restore.shellModes);
}

extern "C" void onFatalSignal(int signal) {
    restoreNow();
    // The signal goes on to whatever handled it before (the default action
    // or a sanitizer's report) once this handler returns.
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (kFatalSignals[i] == signal) ::sigaction(signal, &restore.previousActions[i], nullptr);
    }
    ::raise(signal);
}

void onTerminate() {
    restoreNow();
    if (restore.previousTerminate) restore.previousTerminate();
    std::abort();
}

extern "C" void restoreAtExit() {
    restoreNow();
}

// The terminal's string for a capability; null where it has none (tigetstr
// also answers -1 for a name that is no string capability).
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

void appendCapability(std::string& out, const char* name) {
    if (const char* value = capability(name)) out += value;
}

// The bytes endwin would send: plain attributes, the cursor to the bottom
// line and shown, the keypad back in local mode, the main screen.
void prepareRestoreBytes() {
    std::string bytes;
    appendCapability(bytes, "sgr0");
    if (const char* moveTo = capability("cup")) bytes += tiparm(moveTo, LINES - 1, 0);
    appendCapability(bytes, "cnorm");
    appendCapability(bytes, "rmkx");
    appendCapability(bytes, "rmcup");
    bytes += "\r\n";
    restore.length = std::min(bytes.size(), restore.bytes.size());
    std::memcpy(restore.bytes.data(), bytes.data(), restore.length);
}

void useUtf8Characters() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void installHandlers() {
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        ::sigaction(kFatalSignals[i], &action, &restore.previousActions[i]);
    }
    restore.previousTerminate = std::set_terminate(onTerminate);
    static bool atExitRegistered = false;
    if (!atExitRegistered) {
        std::atexit(restoreAtExit);
        atExitRegistered = true;
    }
}

void removeHandlers() {
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
        ::sigaction(kFatalSignals[i], &restore.previousActions[i], nullptr);
    }
    std::set_terminate(restore.previousTerminate);
}

bool present(const char* name) {
    return capability(name) != nullptr;
}

}  // namespace

// The same judgement curses makes of colours, made without opening a screen.
TerminalType lookUpTerminal() {
    TerminalType type;
    if (const char* name = std::getenv("TERM")) type.name = name;
    int found = 0;
    TERMINAL* before = cur_term;
    if (setupterm(nullptr, STDOUT_FILENO, &found) != OK || found != 1) {
        set_curterm(before);
        return type;
    }
    type.known = true;
    type.placesCursor = present("cup");
    type.colours = tigetnum("colors") > 0 && tigetnum("pairs") > 0 &&
                   ((present("setaf") && present("setab")) ||
                    (present("setf") && present("setb")) || present("scp"));
    del_curterm(set_curterm(before));
    return type;
}

void requireTerminal() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw std::runtime_error("standard input and output must be a terminal");
    }
}

void endAsOnHangup() {
    restoreNow();
    ::signal(SIGHUP, SIG_DFL);
    sigset_t onlyHangup;
    sigemptyset(&onlyHangup);
    sigaddset(&onlyHangup, SIGHUP);
    ::sigprocmask(SIG_UNBLOCK, &onlyHangup, nullptr);
    ::raise(SIGHUP);
    std::_Exit(128 + SIGHUP);
}

TerminalSession::TerminalSession() {
    if (restore.open) throw std::logic_error("the terminal is already in use");
    requireTerminal();
    useUtf8Characters();
    ::tcgetattr(STDIN_FILENO, &restore.shellModes);
    // Ours go in first, so that curses keeps its hands off these signals.
    installHandlers();
    restore.screen = newterm(nullptr, stdout, stdin);
    if (restore.screen == nullptr) {
        removeHandlers();
        const char* type = std::getenv("TERM");
        throw std::runtime_error(std::string("unknown terminal type \"") + (type ? type : "") +
                                 "\"");
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    // A wait of curses' own after an ESC would come before the key
    // decoder's, and Esc would answer only after both.
    set_escdelay(0);
    prepareRestoreBytes();
    restore.open = true;
    restore.active = true;
}

TerminalSession::~TerminalSession() {
    if (restore.active.exchange(false)) endwin();
    delscreen(restore.screen);
    restore.screen = nullptr;
    removeHandlers();
    restore.open = false;
}

void TerminalSession::suspend() {
    if (!restore.active.exchange(false)) return;
    def_prog_mode();
    endwin();
}

void TerminalSession::resume() {
    if (restore.active) return;
    reset_prog_mode();
    // Whatever ran meanwhile drew over the screen: paint all of it.
    clearok(curscr, TRUE);
    wrefresh(stdscr);
    restore.active = true;
}

}  // namespace reelkeep::platform
