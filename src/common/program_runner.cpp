#include "common/program_runner.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "common/screen.h"
#include "common/startup.h"
#include "platform/alsa_speaker.h"
#include "platform/clock.h"
#include "platform/posix_file_system.h"
#include "platform/printer_sink.h"
#include "platform/program_starter.h"
#include "platform/run_error.h"
#include "platform/terminal_display.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_session.h"
#include "platform/terminal_speaker.h"
#include "platform/visible_text.h"

namespace reelkeep::common {

namespace {

// Whatever takes the terminal over from the program (the next program, a
// command, a shell) comes after the screen the program last drew, so that
// is shown first: the message screen of a program switch above all. A tune
// still sounding ends with the program it belongs to.
class ShowingStarter final : public platform::ProgramStarter {
  public:
    ShowingStarter(platform::ProgramStarter& starter, platform::TerminalDisplay& display,
                   platform::Speaker& speaker)
        : starter_(starter), display_(display), speaker_(speaker) {}

    [[noreturn]] void startProgram(const std::string& path, std::string_view handOff) override {
        display_.refresh();
        speaker_.silence();
        starter_.startProgram(path, handOff);
        throw std::logic_error("the program starter returned from starting " + path);
    }
    std::string runCommand(const std::string& command) override {
        display_.refresh();
        return starter_.runCommand(command);
    }
    void runInteractiveShell() override {
        display_.refresh();
        starter_.runInteractiveShell();
        display_.redrawAll();
    }
    std::string receivedHandOff() override { return starter_.receivedHandOff(); }

  private:
    platform::ProgramStarter& starter_;
    platform::TerminalDisplay& display_;
    platform::Speaker& speaker_;
};

// A foreground tune holds the program up while it sounds, so the screen it
// belongs to is shown first.
class ShowingSpeaker final : public platform::Speaker {
  public:
    ShowingSpeaker(platform::Speaker& speaker, platform::TerminalDisplay& display)
        : speaker_(speaker), display_(display) {}

    void bell() override { speaker_.bell(); }
    void beep() override { speaker_.beep(); }
    void play(std::string_view music) override {
        display_.refresh();
        speaker_.play(music);
    }
    void silence() override { speaker_.silence(); }

  private:
    platform::Speaker& speaker_;
    platform::TerminalDisplay& display_;
};

// A program lets time pass only while something stands on the screen for
// the user to read (a short message, a pause): the terminal is brought up
// to date first, or the message would be wiped before anybody saw it.
class ShowingClock final : public platform::Clock {
  public:
    ShowingClock(platform::Clock& clock, platform::TerminalDisplay& display)
        : clock_(clock), display_(display) {}

    platform::CivilDate today() override { return clock_.today(); }
    platform::TimeOfDay now() override { return clock_.now(); }
    void sleep(std::chrono::milliseconds duration) override {
        display_.refresh();
        clock_.sleep(duration);
    }

  private:
    platform::Clock& clock_;
    platform::TerminalDisplay& display_;
};

// The block's printer destination, which a sibling program may have set;
// the installation's own when the block has none that can be used.
std::string printerSetting(const HandOffBlock& block, const Settings& settings) {
    const std::string& handed = block.settings[setting::kPrinterDestination];
    return platform::parsePrinterDestination(handed)
               ? handed
               : printerOrDefault(settings.printer, block.dataDirectory);
}

// Runs the program; why it ended, when that was not the user's choice,
// into exitReason.
int runOnConsole(platform::TerminalSession& session, const std::string& received,
                 HandOffBlock& block, const StartRequest& request,
                 const ProgramDescription& program, std::string& exitReason) {
    platform::HostProgramStarter host(session, received);

    platform::SystemClock systemClock;
    platform::Video video;
    platform::TerminalDisplay display(video, block.displayMode == kMonochromeDisplay);
    ShowingClock clock(systemClock, display);
    platform::CursesInput input;
    platform::TerminalKeys keys(display, input, request.settings.escapeWait);
    platform::Keyboard keyboard(keys);
    keyboard.setLetters(request.settings.letters);
    platform::TerminalSpeaker bell(clock);
    const auto& alsaDevice = request.settings.alsaDevice;
    const auto alsa = alsaDevice ? platform::AlsaSpeaker::open(*alsaDevice, bell) : nullptr;
    ShowingSpeaker speaker(alsa ? static_cast<platform::Speaker&>(*alsa) : bell, display);
    platform::PrinterSink printer(printerSetting(block, request.settings));
    ShowingStarter programs(host, display, speaker);
    platform::Console console{video, keyboard, clock, speaker, printer, programs};
    video.onBell([&speaker] { speaker.bell(); });

    Frame frame{console, block, program.differences, program.programName, {}, {}, 0};
    frame.masterPassword = request.settings.masterPassword;
    const int status = program.body(frame);
    display.refresh();
    exitReason = frame.exitReason;
    return status;
}

// The console of a program that runs without the terminal: nobody sees the
// screen or types, the speaker is silent and no other program is started.
class NoKeys final : public platform::KeySource {
  public:
    std::optional<platform::Key> read(std::optional<std::chrono::milliseconds>) override {
        return std::nullopt;
    }
};

class Silence final : public platform::Speaker {
  public:
    void bell() override {}
    void beep() override {}
    void play(std::string_view) override {}
    void silence() override {}
};

class NoPrograms final : public platform::ProgramStarter {
  public:
    [[noreturn]] void startProgram(const std::string& path, std::string_view) override {
        throw std::logic_error("a program run without the terminal started " + path);
    }
    std::string runCommand(const std::string&) override { return {}; }
    void runInteractiveShell() override {}
    std::string receivedHandOff() override { return {}; }
};

// The claim of the block's data directory for the program (its lock taken
// through files, which must outlive it); its problem, when it may not use
// it, into problem.
std::optional<DataDirectoryClaim> claimFor(platform::FileSystem& files, const HandOffBlock& block,
                                           const ProgramDescription& program,
                                           std::string& problem) {
    const platform::ProcessIdentity self = platform::thisProcess();
    DataDirectoryClaim claim = claimDataDirectory(
        files, block, program.dataUse, {program.identity.command, self.process, self.host});
    if (!claim.problem.empty()) {
        problem = claim.problem;
        return std::nullopt;
    }
    return claim;
}

int runUnattended(const StartRequest& request, const ProgramDescription& program,
                  std::string& problem) {
    HandOffBlock block = startingBlock({}, request, false);
    platform::PosixFileSystem files;
    const auto claim = claimFor(files, block, program, problem);
    if (!claim) return kStartRefused;
    platform::SystemClock clock;
    platform::Video video;
    NoKeys noKeys;
    platform::Keyboard keyboard(noKeys);
    Silence speaker;
    platform::PrinterSink printer(printerSetting(block, request.settings));
    NoPrograms programs;
    platform::Console console{video, keyboard, clock, speaker, printer, programs};
    Frame frame{console, block, program.differences, program.programName, {}, {}, 0};
    const int status = program.unattendedBody(frame, *request.unattendedValue);
    problem = frame.exitReason;
    return status;
}

// Checks the terminal and the data directory, then runs the program on the
// terminal; why it could not start or did not end well into problem.
int startAndRun(const StartRequest& request, const ProgramDescription& program,
                std::string& problem) {
    platform::requireTerminal();
    const platform::TerminalType terminal = platform::lookUpTerminal();
    if (auto unusable = terminalProblem(terminal)) {
        problem = *std::move(unusable);
        return kStartRefused;
    }
    const std::string received = platform::receiveHandOff();
    HandOffBlock block =
        startingBlock(received, request, coloursWanted(terminal.colours, std::getenv("NO_COLOR")));
    platform::PosixFileSystem files;
    const auto claim = claimFor(files, block, program, problem);
    if (!claim) return kStartRefused;
    platform::TerminalSession session;
    return runOnConsole(session, received, block, request, program, problem);
}

}  // namespace

int runOnTerminal(int argc, char** argv, const ProgramDescription& program) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = parseCommandLine(arguments, std::getenv(kSettingsVariable), program.identity);
    if (auto* refusal = std::get_if<StartRefusal>(&parsed)) {
        // A settings error quotes the file's text, which may hold anything.
        (refusal->exitCode == 0 ? std::cout : std::cerr)
            << platform::visibleText(refusal->text) << std::flush;
        return refusal->exitCode;
    }
    const StartRequest& request = std::get<StartRequest>(parsed);

    platform::takeFileSizeLimitAsDiskFull();
    std::string problem;
    int status = kStartFailed;
    try {
        status = request.unattendedValue && program.unattendedBody
                     ? runUnattended(request, program, problem)
                     : startAndRun(request, program, problem);
    } catch (const std::exception& error) {
        // The session is over here, so the message lands on a sane terminal.
        problem = error.what();
    }
    if (!problem.empty())
        std::cerr << program.identity.command << ": " << platform::visibleText(problem) << "\n";
    return status;
}

}  // namespace reelkeep::common
