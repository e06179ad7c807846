// How long a key takes from the terminal to the program: a program part on a
// pseudo-terminal of 80 x 25 reads keys through the real terminal session
// (curses, the key decoder and its escape wait) and tells each key it read
// down a pipe; the time runs from the key's bytes reaching the terminal to
// the program's word that it has the key.
//
//   Esc      must answer after one escape wait and no more
//   letter   a key that starts no sequence, answered as soon as it comes

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/terminal_display.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_session.h"
#include "platform/video.h"

namespace {

using namespace reelkeep;
using Clock = std::chrono::steady_clock;

class KeyReader {
  public:
    KeyReader() {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        int told[2];
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0 || pipe(told) != 0)
            std::abort();
        child_ = fork();
        if (child_ == 0) readKeys(told[1]);
        close(told[1]);
        told_ = told[0];
    }
    ~KeyReader() {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
        close(told_);
        close(master_);
        close(slave_);
    }
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // Types the bytes and waits until the program has read a key from them.
    std::chrono::duration<double> type(std::string_view bytes) {
        const auto typed = Clock::now();
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        waitForKey();
        return Clock::now() - typed;
    }

    // Until the program has drawn its screen and waits for keys.
    void waitUntilReading() { type("a"); }

  private:
    [[noreturn]] void readKeys(int tell) {
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0);
        dup2(slave_, 1);
        setenv("TERM", "xterm", 1);
        platform::TerminalSession session;
        platform::Video video;
        platform::TerminalDisplay display(video, false);
        platform::CursesInput input;
        platform::TerminalKeys keys(display, input, platform::kDefaultEscapeWait);
        for (;;) {
            const auto key = keys.read(std::nullopt);
            const char code = key ? static_cast<char>(key->code) : '\0';
            if (write(tell, &code, 1) != 1) std::_Exit(1);
        }
    }

    // The program's screen is read off the terminal meanwhile, so that its
    // drawing never stops on a full terminal.
    void waitForKey() {
        for (;;) {
            pollfd fds[2] = {{master_, POLLIN, 0}, {told_, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) std::abort();
            char buffer[4096];
            if (fds[0].revents & POLLIN) (void)!read(master_, buffer, sizeof buffer);
            if (fds[1].revents & POLLIN) {
                if (read(told_, buffer, 1) != 1) std::abort();
                return;
            }
        }
    }

    int master_ = -1;
    int slave_ = -1;
    int told_ = -1;
    pid_t child_ = -1;
};

KeyReader& keyReader() {
    static KeyReader reader;
    static const bool reading = (reader.waitUntilReading(), true);
    (void)reading;
    return reader;
}

void keyAnswer(benchmark::State& state, std::string_view bytes) {
    KeyReader& reader = keyReader();
    for (auto _ : state) state.SetIterationTime(reader.type(bytes).count());
}

BENCHMARK_CAPTURE(keyAnswer, esc, std::string_view("\x1b"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keyAnswer, letter, std::string_view("a"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
