/*
 * Checks, from outside the process that holds it, that a terminal session switches the terminal to
 * raw input and puts the old modes back however the program ends. Most tests fork a child on a
 * pseudo-terminal through PtyChild, whose constructor does not return until the child has ended,
 * so the test body then looks at finished results. What the child finds out comes back over pipes
 * opened before the fork, as memory is not shared. The hangup test forks by hand, since it must
 * close the terminal while its child is still reading.
 */
#include "platform/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/program_starter.h"
#include "platform/terminal_display.h"
#include "platform/terminal_keys.h"
#include "platform/video.h"

namespace reelkeep::platform {
namespace {

// Runs a program part in a child process on a pseudo-terminal of 80 x 25,
// as a user's terminal would be, and watches the terminal's modes from
// outside: while the session is open, and after the child has gone.
class PtyChild {
  public:
    // step runs in the child once the session is open and the parent has
    // looked at the modes; it decides how the child ends.
    // typed is what the user types once the child goes on, or, with a cue,
    // once the cue (a pipe's reading end) has something to read.
    explicit PtyChild(const std::function<void(TerminalSession&)>& step,
                      const std::string& typed = {}, int cue = -1) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
            throw std::runtime_error("openpty");
        // Taken before the fork, so that nothing the child does can already show in the modes that
        // the others are compared with.
        tcgetattr(slave_, &before_);
        // ready carries a byte from the child once its session is open; go carries one back once
        // the parent has looked at the modes.
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            // A process can take a controlling terminal only as the leader of a session that has
            // none yet. With the terminal as its own, the child's foreground group gets the SIGINT
            // that a typed Ctrl-C makes in normal mode.
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            // Standard error is left alone, so messages of the child do not mix with the screen
            // output that the tests search.
            dup2(slave_, 0);
            dup2(slave_, 1);
            setenv("TERM", "xterm", 1);
            // As in a freshly started program (curses screens of earlier
            // tests in this process leave handlers of their own).
            for (int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
            {
                // The inner block ends the session before _exit, which runs no destructors. A step
                // that returns therefore tests the restoring done by the destructor.
                TerminalSession session;
                char byte = 'R';
                (void)!write(ready[1], &byte, 1);
                (void)!read(go[0], &byte, 1);
                step(session);
            }
            // Leaves without running the exit handlers or flushing the output buffers that the
            // child inherited from the test program.
            _exit(0);
        }
        // With this copy closed the child holds the last writing end, so the read of ready[0]
        // meets end of file instead of blocking if the child dies before it reports.
        close(ready[1]);
        close(go[0]);
        char byte = 0;
        drainUntilReadable(ready[0]);
        (void)!read(ready[0], &byte, 1);
        // The child is blocked reading go[0] at this point, so the modes cannot change while they
        // are being read.
        tcgetattr(slave_, &during_);
        (void)!write(go[1], &byte, 1);
        if (cue >= 0) drainUntilReadable(cue);
        if (!typed.empty()) (void)!write(master_, typed.data(), typed.size());
        drainUntilReadable(-1);
        // A child can be waited for once only. If the drain has already collected it, status_ is
        // set and a second wait would fail.
        if (!reaped_) waitpid(pid_, &status_, 0);
        // The parent has kept slave_ open, so the terminal and its modes outlive the child and can
        // still be read here.
        tcgetattr(slave_, &after_);
        close(ready[0]);
        close(go[1]);
    }
    ~PtyChild() {
        close(master_);
        close(slave_);
    }

    const termios& before() const { return before_; }
    const termios& during() const { return during_; }
    const termios& after() const { return after_; }
    int status() const { return status_; }
    const std::string& output() const { return output_; }

  private:
    // Reads what the child writes (it would block on a full terminal) until
    // fd has something, or until the child has ended and all it wrote is read.
    void drainUntilReadable(int fd) {
        // Each round waits at most 10 ms, so a silent child is given about ten seconds before the
        // drain gives up and leaves the waiting to the caller.
        for (int round = 0; round < 1000; ++round) {
            pollfd fds[2] = {{master_, POLLIN, 0}, {fd, POLLIN, 0}};
            // Without an fd the array's second entry is left out and the master alone is polled.
            if (poll(fds, fd < 0 ? 1 : 2, 10) < 0) return;
            // Looked at before the output, so some may stay unread when this returns; a later
            // drain picks it up.
            if (fd >= 0 && (fds[1].revents & POLLIN)) return;
            if (fds[0].revents & POLLIN) readOutput();
            if (fd < 0) {
                int status = 0;
                // The end of the child has to be asked for: slave_ is still open in the parent, so
                // the master reports no hangup when the child goes.
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    status_ = status;
                    reaped_ = true;
                    // Its last bytes may have come after the poll.
                    while (poll(fds, 1, 0) > 0 && (fds[0].revents & POLLIN) && readOutput()) {
                    }
                    return;
                }
            }
        }
    }
    // Returns false on end of file or an error, which also stops the loop that collects the last
    // bytes.
    bool readOutput() {
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
        return n > 0;
    }

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    termios before_{}, during_{}, after_{};
    std::string output_;
};

// All five flags must be off. Without ISIG, Ctrl-C is a character and not a signal; without IXON,
// Ctrl-S and Ctrl-Q do not stop and restart the output.
bool rawMode(const termios& modes) {
    return (modes.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 && (modes.c_iflag & IXON) == 0;
}

// Compares the local, input and output flag words as a whole, so a single bit left changed fails
// the test. Control characters and line speed are not compared.
void expectRestored(const PtyChild& child) {
    EXPECT_TRUE(rawMode(child.during())) << "keys such as Ctrl-C must arrive as characters";
    EXPECT_EQ(child.after().c_lflag, child.before().c_lflag);
    EXPECT_EQ(child.after().c_iflag, child.before().c_iflag);
    EXPECT_EQ(child.after().c_oflag, child.before().c_oflag);
    // xterm leaves the alternate screen.
    EXPECT_NE(child.output().find("\x1b[?1049l"), std::string::npos);
}

TEST(TerminalType, TheEntryTellsWhetherTheScreenCanBeDrawn) {
    const char* before = std::getenv("TERM");
    // Copied because the setenv calls below may invalidate the pointer that getenv gave.
    const std::string saved = before ? before : "";
    struct Case {
        const char* term;
        bool known, placesCursor, colours;
    };
    // The answers come from the terminal descriptions installed on the machine. The name is
    // expected back even for a type that has no description.
    for (const Case c : {Case{"dumb", true, false, false}, Case{"vt100", true, true, false},
                         Case{"xterm-256color", true, true, true},
                         Case{"no-such-terminal-type", false, false, false}}) {
        setenv("TERM", c.term, 1);
        const TerminalType type = lookUpTerminal();
        EXPECT_EQ(type.name, c.term);
        EXPECT_EQ(type.known, c.known) << c.term;
        EXPECT_EQ(type.placesCursor, c.placesCursor) << c.term;
        EXPECT_EQ(type.colours, c.colours) << c.term;
    }
    // With TERM unset the type must count as unknown. If it was unset at the start it simply stays
    // so; otherwise the saved value is put back. The checks are EXPECTs, so a failure does not
    // skip that.
    unsetenv("TERM");
    EXPECT_FALSE(lookUpTerminal().known);
    if (before) setenv("TERM", saved.c_str(), 1);
}

// Neither std::exit nor a deadly signal runs the destructor of the child's local session, so these
// cases need the modes restored by some other route than a normal end does.
TEST(TerminalSession, RestoresTheTerminalOnEveryWayOut) {
    struct Case {
        const char* way;
        std::function<void(TerminalSession&)> step;
        int signal;  // the signal that ended the child, 0 for an exit
    };
    for (const Case& c : std::vector<Case>{
             {"normal end", [](TerminalSession&) {}, 0},
             {"exit()", [](TerminalSession&) { std::exit(3); }, 0},
             {"SIGTERM", [](TerminalSession&) { raise(SIGTERM); }, SIGTERM},
             {"SIGHUP", [](TerminalSession&) { raise(SIGHUP); }, SIGHUP},
             {"uncaught exception",
              [](TerminalSession&) {
                  std::set_terminate([] { std::_Exit(4); });
                  throw std::runtime_error("nobody catches this");
              },
              0},
         }) {
        SCOPED_TRACE(c.way);
        PtyChild child(c.step);
        expectRestored(child);
        if (c.signal != 0) {
            // Having restored the terminal, the program must still die of the signal, so that
            // whoever waits for it sees the true cause. WTERMSIG means something only after this
            // check.
            ASSERT_TRUE(WIFSIGNALED(child.status()));
            EXPECT_EQ(WTERMSIG(child.status()), c.signal);
        } else {
            // Only the fact of an exit is checked; the exit codes in the table are not compared.
            EXPECT_TRUE(WIFEXITED(child.status()));
        }
    }
}

// The child reads its own modes through descriptor 0 after each step and sends one letter for
// each: C if input comes by lines (ICANON on), R if not.
TEST(TerminalSession, SuspendGivesTheTerminalBackAndResumeTakesItAgain) {
    int seen[2];
    ASSERT_EQ(pipe(seen), 0);
    PtyChild child([&](TerminalSession& session) {
        termios modes{};
        session.suspend();
        tcgetattr(0, &modes);
        const char suspended = (modes.c_lflag & ICANON) ? 'C' : 'R';
        session.resume();
        tcgetattr(0, &modes);
        const char resumed = (modes.c_lflag & ICANON) ? 'C' : 'R';
        (void)!write(seen[1], &suspended, 1);
        (void)!write(seen[1], &resumed, 1);
    });
    char modes[2] = {};
    // The child has ended by now, so both letters are already waiting in the pipe.
    ASSERT_EQ(read(seen[0], modes, 2), 2);
    EXPECT_EQ(modes[0], 'C') << "a command runs on a terminal in its normal mode";
    EXPECT_EQ(modes[1], 'R');
    expectRestored(child);
    close(seen[0]);
    close(seen[1]);
}

// Sends real terminal bytes through curses and the key decoder. Each of the seven keys comes back
// as two bytes, character code and scan code. The typed text is split after the escape because a
// hex escape in a literal would otherwise take the digit 1 as part of itself. The lone Esc stands
// last, where no byte follows that could make it the start of a sequence.
TEST(TerminalSession, KeysTypedOnTheTerminalArriveAsPcKeys) {
    int seen[2];
    ASSERT_EQ(pipe(seen), 0);
    // Ctrl-C, F1 as xterm sends it, Up, Alt-1, e-acute, Enter, Esc alone.
    const std::string typed =
        "\x03\x1bOP\x1b[A\x1b"
        "1\xc3\xa9\r\x1b";
    PtyChild child(
        [&](TerminalSession&) {
            Video video;
            video.put(0, 1, 1, "READY", 0x1E);
            TerminalDisplay display(video, false);
            CursesInput input;
            TerminalKeys keys(display, input, kDefaultEscapeWait);
            for (int i = 0; i < 7; ++i) {
                const auto key = keys.read(std::chrono::milliseconds(5000));
                // If no key comes within five seconds the pair is 0xFF 0xFF, which matches no
                // expected key, so a lost key shows in the comparison.
                const char pair[2] = {static_cast<char>(key ? key->code : 0xFF),
                                      static_cast<char>(key ? key->scan : 0xFF)};
                (void)!write(seen[1], pair, 2);
            }
        },
        typed);
    char got[14] = {};
    ASSERT_EQ(read(seen[0], got, sizeof got), 14);
    // Keys without a character have code 0 and are told apart by the scan code: 59 for F1, 72 for
    // Up, 120 for Alt-1. The others have scan code 0, with e-acute as 130, its place in the PC
    // character set.
    const char expected[14] = {3, 0, 0, 59, 0, 72, 0, 120, static_cast<char>(130), 0, 13, 0, 27, 0};
    // The lengths are given because the pairs contain zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(std::string(got, 14), std::string(expected, 14));
    EXPECT_NE(child.output().find("READY"), std::string::npos)
        << "the screen is shown before keys are read";
    expectRestored(child);
    close(seen[0]);
    close(seen[1]);
}

TEST(TerminalSession, CtrlCStopsARunningCommandAndOnlyTheCommand) {
    // Descriptors from pipe() stay open across exec, so the inner shell can write to cue[1] by its
    // number.
    int cue[2], seen[2];
    ASSERT_EQ(pipe(cue), 0);
    ASSERT_EQ(pipe(seen), 0);
    // The inner shell tells through the cue that it runs and becomes the
    // long sleep itself, so Ctrl-C cannot come between the two.
    const std::string command =
        "echo started; sh -c 'echo >&" + std::to_string(cue[1]) + "; exec sleep 30'; echo late";
    PtyChild child(
        [&](TerminalSession& session) {
            HostProgramStarter starter(session);
            const auto start = std::chrono::steady_clock::now();
            const std::string output = starter.runCommand(command);
            // The limit lies well below the 30 seconds of the sleep, so a return within it means
            // that the sleep was interrupted.
            const bool stopped =
                std::chrono::steady_clock::now() - start < std::chrono::seconds(20);
            termios modes{};
            tcgetattr(0, &modes);
            const std::string report = std::string(stopped ? "stopped " : "ran on ") +
                                       (rawMode(modes) ? "raw " : "cooked ") + output;
            (void)!write(seen[1], report.data(), report.size());
        },
        "\x03", cue[0]);
    char report[64] = {};
    const ssize_t n = read(seen[0], report, sizeof report);
    // The output has "started" but not "late": the interrupt ended the whole command line and not
    // just the sleep. "raw" shows that the session had the terminal again when runCommand
    // returned.
    EXPECT_EQ(std::string(report, n > 0 ? static_cast<std::size_t>(n) : 0),
              "stopped raw started\n");
    EXPECT_TRUE(WIFEXITED(child.status())) << "the interrupt reached the program itself";
    expectRestored(child);
    for (int fd : {cue[0], cue[1], seen[0], seen[1]}) close(fd);
}

// Reads everything the child writes to the terminal until fd can be read.
void drainUntil(int master, int fd) {
    // Unlike the drain in PtyChild this has no time limit. A hangup on fd counts as readable, so a
    // child that dies before it reports ends the wait as well.
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 || (fds[1].revents & (POLLIN | POLLHUP))) return;
        char buffer[4096];
        if ((fds[0].revents & POLLIN) && read(master, buffer, sizeof buffer) <= 0) return;
    }
}

TEST(TerminalSession, ATerminalGoneEndsTheProgramAsAHangupEvenWithSighupIgnored) {
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        // The terminal hangs up when the last copy of the master is closed, so the child must not
        // keep the one it inherited.
        close(master);
        setenv("TERM", "xterm", 1);
        // The SIGHUP that the kernel sends on a hangup is thereby lost, and the program has to
        // notice through its reads that the terminal is gone.
        std::signal(SIGHUP, SIG_IGN);
        TerminalSession session;
        Video video;
        TerminalDisplay display(video, false);
        CursesInput input;
        TerminalKeys keys(display, input, kDefaultEscapeWait);
        (void)!write(ready[1], "R", 1);
        // Before, the read turned at full speed until its time was up.
        keys.read(std::chrono::milliseconds(3000));
        // Reached only if the read returns, and then the check for a death by signal fails.
        _exit(0);
    }
    close(ready[1]);
    close(slave);
    drainUntil(master, ready[0]);
    // Nobody else holds the master now, so this is the hangup, and it comes while the child is
    // reading or about to read.
    close(master);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the program ran on with nobody at the terminal";
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
    close(ready[0]);
}

TEST(TerminalSession, RefusesToStartWithoutATerminal) {
    // Skipped only when both input and output are terminals; with either one redirected the
    // constructor is expected to throw.
    if (isatty(0) && isatty(1)) GTEST_SKIP() << "the tests run on a terminal";
    EXPECT_THROW(TerminalSession{}, std::runtime_error);
}

}  // namespace
}  // namespace reelkeep::platform
