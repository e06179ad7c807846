#pragma once
// The installation's settings: what a program started by hand (without a
// hand-off block from the suite's menu program) fills its block from, and the
// master password. They come from a small INI-style file:
//
//   # comment
//   key = value
//
// A line is blank, a comment (its first non-blank character is "#"), or
// "key = value". A value runs to the end of the line and the blanks around it
// are dropped, so a "#" inside a value (a print command, a macro) is part of
// it. A key may be given once; an unknown key, a line without "=" or a value
// that does not fit its key stops the program with a message naming the file
// and the line.
//
// Keys and their values (ON/OFF and the display modes in either case):
//   data_dir, program_dir, work_dir, lend_dir, intake_dir
//                      directories; a missing trailing "/" is added, empty
//                      (the default) means the current directory
//   network            NETBIOS for shared access by several workstations,
//                      empty (the default) for one PC
//   terminal           the workstation number, 0-9999 (default 1)
//   single_store       ON when the system has only one store (default OFF)
//   display            GRAPHICS/COLOR or MONOCHROME (default: by the
//                      terminal, MONOCHROME where it has no colours)
//   sound              ON (default) or OFF
//   sound_device       where tunes sound: bell (the terminal's bell), alsa
//                      (the ALSA device "default") or alsa:DEVICE (default
//                      alsa; the bell where the device cannot be opened)
//   message_delay      how many idle rounds a short message stays (default 700)
//   idle_poll_limit    empty keyboard polls before an entry waits for a key
//                      instead (default 50; 0 = always poll)
//   level.add, level.edit, level.remove, level.options, level.dos
//                      the password level the function requires, 0-9
//                      (default 0 = no password); level.dos guards the
//                      command screen of Ctrl-D
//   macro.1 ... macro.10
//                      what Alt-1 ... Alt-0 type, at most 15 keys of plain
//                      ASCII. Keys without a character are written in
//                      braces: {F1} ... {F10}, {ALT1} ... {ALT0}, {ENTER},
//                      {ESC}, {TAB}, {BS}, and {{ for a brace itself
//   printer            where printouts go: file:PATH (appended), pipe:COMMAND,
//                      device:PATH or pdf:PATH (a PDF document a printout;
//                      default: the file PRINTER.PRN of the data directory)
//   printer_type       1 or 2: the printer's control texts (default 1)
//   printout_heading   printed above a customer's list of last titles
//                      (plain ASCII; default empty = no heading)
//   options_reload     ON: the option editors reload the option lists first
//                      (default OFF)
//   master_password    accepted by every password check (default QUILMORE;
//                      empty = no master password)
//   letters            how typed letters arrive while the programs have Caps
//                      Lock on: CAPITALS (the default: always capitals),
//                      CAPS-LOCK (capitals, Shift gives lower case) or
//                      AS-TYPED
//   escape_wait        how long, in milliseconds, the rest of a key sequence
//                      may take to follow its ESC before the ESC is the Esc
//                      key, 0-5000 (default 100)

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/handoff.h"
#include "platform/keyboard.h"
#include "platform/terminal_keys.h"

namespace reelkeep::common {

inline constexpr std::string_view kLocalSettingsFile = "reelkeep.cfg";
inline constexpr const char* kSettingsVariable = "REELKEEP_CONFIG";
// The most keys one macro may type: the keyboard buffer the suite's programs
// were made for held no more.
inline constexpr std::size_t kMacroLimit = 15;

struct Settings {
    std::string dataDirectory;
    std::string programDirectory;
    std::string workDirectory;
    std::string lendDirectory;
    std::string intakeDirectory;
    std::string network;
    std::string terminal = "1";
    bool singleStore = false;
    std::string displayMode = "GRAPHICS/COLOR";
    // The file named the display mode; otherwise the terminal decides it.
    bool displayChosen = false;
    bool sound = true;
    // The ALSA device tunes play on; none: they ring the terminal's bell.
    std::optional<std::string> alsaDevice = "default";
    double messageDelay = 700;
    double idlePollLimit = 50;
    // Password levels of adding, editing and removing customers, of
    // editing the option lists and of the command screen.
    std::array<int, 5> levels{};
    // Macro texts as the keys they type (the brace forms already decoded:
    // 201-210 are F1-F10, 211-220 Alt-1 ... Alt-0).
    std::array<std::string, 10> macros{};
    // Empty: the file PRINTER.PRN in the data directory (printerOrDefault).
    std::string printer;
    int printerType = 1;
    std::string printoutHeading;
    bool optionsReload = false;
    std::string masterPassword = "QUILMORE";
    platform::Letters letters = platform::Letters::Capitals;
    std::chrono::milliseconds escapeWait = platform::kDefaultEscapeWait;

    bool operator==(const Settings&) const = default;
};

// A settings file that cannot be used; the message names the file and line.
struct SettingsError {
    std::string message;
};

// Reads settings text (the file's contents); name is used in messages.
std::variant<Settings, SettingsError> parseSettings(std::string_view text, const std::string& name);
// Reads the settings file; a file that cannot be read is an error.
std::variant<Settings, SettingsError> loadSettingsFile(const std::string& path);

// Decodes the brace forms of a macro text; nullopt for an unknown or unclosed
// brace form.
std::optional<std::string> decodeMacro(std::string_view text);

// A directory text as programs put it in front of file names: "" stays ""
// (the current directory), anything else ends in "/".
std::string directoryText(std::string_view text);

// The printer destination `printer` names; empty, printouts go to the file
// PRINTER.PRN of the data directory, where they stay with the store's data
// instead of landing wherever the program was started.
std::string printerOrDefault(const std::string& printer, const std::string& dataDirectory);

// What --version shows: "patr (Reelkeep) 0.1.0" and a line end.
std::string versionText(const std::string& command);

// What the command line asks for.
struct StartRequest {
    Settings settings;
    // The settings file read, empty when the defaults were used.
    std::string settingsFile;
    // --data was given: it also overrides the data directory of a hand-off
    // block this program was started with.
    bool dataFromCommandLine = false;
    // The value of the program's unattended option, when it was given.
    std::optional<std::string> unattendedValue;
};
// The program is not to run: show the text (on standard output when the exit
// code is 0, for --help and --version, on standard error otherwise) and end
// with the exit code.
struct StartRefusal {
    std::string text;
    int exitCode = 0;
};

// What a program tells about itself on --help and --version.
// An option with a value that runs the program without its screen, for
// work nobody watches (tally's "--report FILE"); a program without one
// leaves the name empty.
struct UnattendedOption {
    std::string name;       // "--report"
    std::string valueName;  // "FILE"
    std::string help;       // one line for --help
};

struct ProgramIdentity {
    std::string command;  // "glance"
    std::string summary;  // one line: what the program does
    UnattendedOption unattended{};
};

// Takes --config FILE, --data DIR, --help, --version and the program's
// unattended option (also as --config=FILE, --data=DIR, --report=FILE). The settings file is
// --config, else the file named by REELKEEP_CONFIG (environmentConfig, null or empty when not set),
// else localFile when it exists, else none (the defaults). A file named by --config or
// REELKEEP_CONFIG must exist. --data overrides data_dir.
std::variant<StartRequest, StartRefusal> parseCommandLine(
    const std::vector<std::string>& arguments, const char* environmentConfig,
    const ProgramIdentity& identity,
    const std::string& localFile = std::string(kLocalSettingsFile));

// Fills the block as the suite's menu program would for a program started
// without one: colour scheme by display mode, line styles, date tables,
// cursor, bell and form-feed texts, directories, suite settings, levels,
// macros, message delay, idle poll limit, sound, display and printer texts.
void fillBlockFromSettings(HandOffBlock& block, const Settings& settings);

}  // namespace reelkeep::common
