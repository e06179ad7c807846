#pragma once
// Owning the terminal: raw full-screen mode while a program runs, and the
// terminal as it was found on every way out.
//
// In raw mode every key reaches the program as a character: Ctrl-C, Ctrl-D,
// Ctrl-Z, Ctrl-S and Ctrl-Q are keys, never signals or flow control. Esc is
// told from the start of a key sequence by the key decoder's escape wait.
//
// The terminal is restored when the session ends, when the program calls
// exit(), before another program is started in its place, on a fatal signal
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT: restored, then the signal takes its course as before) and on
// std::terminate. A terminal that has gone away (its input at end-of-file)
// ends the program as its hangup would, even where SIGHUP is ignored. Only the character type of
// the locale is set (UTF-8, falling back to C.UTF-8), so number formatting stays that of the C
// locale.

#include <string>

namespace reelkeep::platform {

// What the terminal named by TERM can do, looked up in its terminfo entry
// before anything is drawn. A terminal that cannot move the cursor to a row
// and column (TERM=dumb, a printing terminal) would show the screen as a
// stream of garbage.
struct TerminalType {
    std::string name;    // TERM as set, empty when unset
    bool known = false;  // the terminfo database describes it
    bool placesCursor = false;
    bool colours = false;  // it can show colour pairs
};
TerminalType lookUpTerminal();

// Throws std::runtime_error when standard input or output is not a terminal.
void requireTerminal();

// Giving the terminal up for something else to run on it, and taking it back.
class TerminalHandover {
  public:
    virtual ~TerminalHandover() = default;
    // The terminal as it was found: normal mode, cursor shown, main screen.
    virtual void suspend() = 0;
    // Raw mode again, with the screen painted anew over whatever ran.
    virtual void resume() = 0;
};

class TerminalSession final : public TerminalHandover {
  public:
    // Throws std::runtime_error when standard input or output is not a
    // terminal, or the terminal type is unknown; std::logic_error when a
    // session is already open. Curses decodes a key sequence only when it has
    // come whole and never waits for the rest of one: the key decoder does
    // the escape wait, once, so Esc answers as soon as that wait is over.
    TerminalSession();
    ~TerminalSession() override;
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    void suspend() override;
    void resume() override;
};

// The terminal is gone while SIGHUP is ignored (nohup), so no hangup will
// ever end the program and nobody is left to type a key: ends it as a
// hangup does, the terminal given back first.
[[noreturn]] void endAsOnHangup();

}  // namespace reelkeep::platform
