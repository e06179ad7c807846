/*
 * Follows settings from text to their use: parseSettings() turns text into Settings or an error,
 * loadSettingsFile() takes it from disk, parseCommandLine() chooses the file and applies
 * overrides, and fillBlockFromSettings() spreads the result over a HandOffBlock. The parsers
 * return variants, so a test asks which alternative it holds before reading it. Cases sit in
 * tables with a trace for each, and the CommandLine fixture supplies real files in a scratch
 * directory.
 */
#include "common/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/screen.h"
#include "platform/glyphs.h"

namespace reelkeep::common {
namespace {

// A refused text is reported with the parser's message and the test goes on with default settings.
// ASSERT macros cannot be used here, because they return without a value and this function has to
// return Settings.
Settings parsed(std::string_view text) {
    auto result = parseSettings(text, "site.cfg");
    if (auto* error = std::get_if<SettingsError>(&result)) {
        ADD_FAILURE() << error->message;
        return {};
    }
    return std::get<Settings>(result);
}

std::string failure(std::string_view text) {
    auto result = parseSettings(text, "site.cfg");
    if (auto* error = std::get_if<SettingsError>(&result)) return error->message;
    return "(accepted)";
}

TEST(SettingsFile, EveryKeyReachesItsSetting) {
    struct Case {
        std::string line;
        std::function<void(const Settings&)> check;
    };
    // Values are brought to one form before they are stored. A directory gets a closing slash
    // unless it has one or is empty, network and display words become capitals, and terminal 007
    // becomes 7. For printer, the word before the colon is put in small letters and blanks after
    // it are dropped, but the rest stays as written: a # inside a value starts no comment.
    const Case cases[] = {
        {"data_dir = /srv/store", [](auto& s) { EXPECT_EQ(s.dataDirectory, "/srv/store/"); }},
        {"program_dir = bin/", [](auto& s) { EXPECT_EQ(s.programDirectory, "bin/"); }},
        {"work_dir = /tmp", [](auto& s) { EXPECT_EQ(s.workDirectory, "/tmp/"); }},
        {"lend_dir = ../lend", [](auto& s) { EXPECT_EQ(s.lendDirectory, "../lend/"); }},
        {"intake_dir =", [](auto& s) { EXPECT_EQ(s.intakeDirectory, ""); }},
        {"network = netbios", [](auto& s) { EXPECT_EQ(s.network, "NETBIOS"); }},
        {"terminal = 007", [](auto& s) { EXPECT_EQ(s.terminal, "7"); }},
        {"single_store = on", [](auto& s) { EXPECT_TRUE(s.singleStore); }},
        {"display = monochrome",
         [](auto& s) {
             EXPECT_EQ(s.displayMode, "MONOCHROME");
             EXPECT_TRUE(s.displayChosen);
         }},
        {"sound = OFF", [](auto& s) { EXPECT_FALSE(s.sound); }},
        {"sound_device = Bell", [](auto& s) { EXPECT_EQ(s.alsaDevice, std::nullopt); }},
        {"sound_device = ALSA", [](auto& s) { EXPECT_EQ(s.alsaDevice, "default"); }},
        {"sound_device = alsa: plughw:1,0", [](auto& s) { EXPECT_EQ(s.alsaDevice, "plughw:1,0"); }},
        {"message_delay = 1200.5", [](auto& s) { EXPECT_EQ(s.messageDelay, 1200.5); }},
        {"idle_poll_limit = 0", [](auto& s) { EXPECT_EQ(s.idlePollLimit, 0); }},
        {"level.add = 1", [](auto& s) { EXPECT_EQ(s.levels[0], 1); }},
        {"level.edit = 2", [](auto& s) { EXPECT_EQ(s.levels[1], 2); }},
        {"level.remove = 3", [](auto& s) { EXPECT_EQ(s.levels[2], 3); }},
        {"level.options = 9", [](auto& s) { EXPECT_EQ(s.levels[3], 9); }},
        {"level.dos = 2", [](auto& s) { EXPECT_EQ(s.levels[4], 2); }},
        {"macro.1 = RENT{ENTER}", [](auto& s) { EXPECT_EQ(s.macros[0], "RENT\r"); }},
        {"macro.10 = {F2}", [](auto& s) { EXPECT_EQ(s.macros[9], "\xCA"); }},
        {"printer = pipe:lp -d front # desk",
         [](auto& s) { EXPECT_EQ(s.printer, "pipe:lp -d front # desk"); }},
        {"printer = DEVICE:/dev/usb/lp0",
         [](auto& s) { EXPECT_EQ(s.printer, "device:/dev/usb/lp0"); }},
        {"printer = PDF: reports/day.pdf",
         [](auto& s) { EXPECT_EQ(s.printer, "pdf:reports/day.pdf"); }},
        {"printer_type = 2", [](auto& s) { EXPECT_EQ(s.printerType, 2); }},
        {"printout_heading = RECENT TITLES",
         [](auto& s) { EXPECT_EQ(s.printoutHeading, "RECENT TITLES"); }},
        {"options_reload = ON", [](auto& s) { EXPECT_TRUE(s.optionsReload); }},
        {"master_password = Open Sesame",
         [](auto& s) { EXPECT_EQ(s.masterPassword, "Open Sesame"); }},
        {"letters = caps-lock", [](auto& s) { EXPECT_EQ(s.letters, platform::Letters::CapsLock); }},
        {"letters = AS-TYPED", [](auto& s) { EXPECT_EQ(s.letters, platform::Letters::AsTyped); }},
        {"letters = Capitals", [](auto& s) { EXPECT_EQ(s.letters, platform::Letters::Capitals); }},
        {"escape_wait = 250",
         [](auto& s) { EXPECT_EQ(s.escapeWait, std::chrono::milliseconds(250)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        c.check(parsed(c.line));
    }
}

TEST(SettingsFile, DefaultsWithoutAnyKeys) {
    const Settings s = parsed("# only a comment\n\n   \n");
    EXPECT_EQ(s.dataDirectory, "");
    EXPECT_EQ(s.terminal, "1");
    EXPECT_EQ(s.displayMode, "GRAPHICS/COLOR");
    // displayMode has a value even when the file names none, so this flag is what tells a chosen
    // mode from the default.
    EXPECT_FALSE(s.displayChosen);
    EXPECT_TRUE(s.sound);
    EXPECT_EQ(s.alsaDevice, "default");
    EXPECT_EQ(s.messageDelay, 700);
    EXPECT_EQ(s.idlePollLimit, 50);
    EXPECT_EQ(s.levels, (std::array<int, 5>{}));
    EXPECT_EQ(s.printer, "");
    EXPECT_EQ(s.printerType, 1);
    EXPECT_FALSE(s.singleStore);
    EXPECT_FALSE(s.optionsReload);
    EXPECT_EQ(s.masterPassword, "QUILMORE");
    EXPECT_EQ(s.letters, platform::Letters::Capitals);
    EXPECT_EQ(s.escapeWait, std::chrono::milliseconds(100));
}

TEST(SettingsFile, TheSampleFileShowsEverySettingWithItsDefault) {
    std::ifstream in(REELKEEP_SAMPLE_SETTINGS);
    // A stream that failed to open would give no lines, and empty text parses to the defaults, so
    // the first comparison below would pass without having read anything.
    ASSERT_TRUE(in) << REELKEEP_SAMPLE_SETTINGS;
    std::string asShipped, allSet, line;
    // A setting of the sample is a line "#key = value"; its explanations
    // start with "# ".
    while (std::getline(in, line)) {
        asShipped += line + "\n";
        // An explanation has a blank in second place, which is no lower-case letter, so it stays a
        // comment in allSet too, while a setting loses its # and takes effect.
        const bool setting = line.size() > 1 && line[0] == '#' && std::islower(line[1]);
        allSet += (setting ? line.substr(1) : line) + "\n";
    }
    // As shipped the sample sets nothing, and with its settings switched on it must still give the
    // defaults. A default changed in Settings therefore has to be changed in the sample file as
    // well.
    EXPECT_EQ(parsed(asShipped), Settings{});
    Settings defaults;
    defaults.displayChosen = true;  // the display mode shown is the colour terminal's
    EXPECT_EQ(parsed(allSet), defaults);
}

TEST(SettingsFile, LayoutOfLines) {
    // The byte order mark some editors put first, blanks around keys and
    // values, tabs, Windows line ends, comments and a last line without a
    // line end are all taken in their stride.
    const Settings s = parsed(
        "\xEF\xBB\xBF# shop settings\r\n"
        "\tsound\t=\toff  \r\n"
        "  # indented comment\n"
        "terminal=12\n"
        "master_password = a=b\n"
        "work_dir = /var/tmp/");
    EXPECT_FALSE(s.sound);
    EXPECT_EQ(s.terminal, "12");
    // The line is split at its first equals sign; the second one belongs to the value.
    EXPECT_EQ(s.masterPassword, "a=b");
    EXPECT_EQ(s.workDirectory, "/var/tmp/");
}

TEST(SettingsFile, FaultsNameTheFileAndLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"sound = ON\ncolour = blue", "site.cfg:2: unknown setting \"colour\""},
        {"\xEF\xBB\xBF"
         "colour = blue",
         "site.cfg:1: unknown setting \"colour\""},
        {"\n\nsound ON", "site.cfg:3: expected \"key = value\", found \"sound ON\""},
        {"= 5", "site.cfg:1: expected \"key = value\""},
        {"sound = ON\n#\nsound = OFF", "site.cfg:3: \"sound\" is already set on line 1"},
        {"sound = loud", "site.cfg:1: sound must be ON or OFF, not \"loud\""},
        {"sound_device = speaker", "site.cfg:1: sound_device must be bell, alsa or alsa:DEVICE"},
        {"sound_device = alsa:", "site.cfg:1: sound_device must be bell, alsa or alsa:DEVICE"},
        {"display = COLOR", "site.cfg:1: display must be GRAPHICS/COLOR or MONOCHROME"},
        {"network = IPX", "site.cfg:1: network must be NETBIOS or empty"},
        {"terminal = 1a", "site.cfg:1: terminal must be a whole number from 0 to 9999"},
        {"terminal = -1", "site.cfg:1: terminal must be a whole number"},
        {"level.edit = 10", "site.cfg:1: level.edit must be a whole number from 0 to 9"},
        {"printer_type = 3", "site.cfg:1: printer_type must be a whole number from 1 to 2"},
        {"message_delay = -5", "site.cfg:1: message_delay must be a number from 0 to 1000000"},
        {"idle_poll_limit = lots", "site.cfg:1: idle_poll_limit must be a number"},
        {"letters = upper", "site.cfg:1: letters must be CAPITALS, CAPS-LOCK or AS-TYPED"},
        {"escape_wait = 5001", "site.cfg:1: escape_wait must be a whole number from 0 to 5000"},
        {"escape_wait = 0.1", "site.cfg:1: escape_wait must be a whole number"},
        {"printer = lpt1",
         "site.cfg:1: printer must be file:PATH, pipe:COMMAND, device:PATH or pdf:PATH"},
        {"printer = file:", "site.cfg:1: printer must be file:PATH"},
        {"macro.11 = X", "site.cfg:1: unknown setting \"macro.11\""},
        {"macro.2 = {F11}", "site.cfg:1: macro.2 has an unknown or unclosed {...} key"},
        {"macro.2 = {ENTER", "site.cfg:1: macro.2 has an unknown or unclosed {...} key"},
        {"macro.3 = 0123456789ABCDEF", "site.cfg:1: macro.3 types 16 keys; at most 15 fit"},
        {"macro.4 = caf\xC3\xA9", "site.cfg:1: macro.4 may only hold plain ASCII characters"},
        {"printout_heading = \xC9T\xC9", "site.cfg:1: printout_heading may only hold plain ASCII"},
        {"sound = \x1B[2J", "site.cfg:1: sound must be ON or OFF, not \"\\x1B[2J\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing the beginning lets a case stop before the full range or list of choices.
        // Control characters in a quoted value are spelt out, so an escape byte appears in the
        // message as the four characters \x1B.
        EXPECT_TRUE(failure(c.text).starts_with(c.message)) << failure(c.text);
    }
}

TEST(SettingsFile, MacroBraceForms) {
    struct Case {
        std::string text;
        std::optional<std::string> keys;
    };
    // The result is one byte per key, or nullopt for a brace form that is unknown or unclosed; an
    // empty macro is valid. Function keys count up from 0xC9, so F10 is 0xC9 + 9 = 0xD2, ALT1
    // follows at 0xD3, and ALT0 comes after ALT9. A doubled opening brace types one brace, which
    // makes {{F1} the four characters {F1}.
    const Case cases[] = {
        {"ABC", "ABC"},
        {"{F1}{F10}", "\xC9\xD2"},
        {"{ALT1}{ALT9}{ALT0}", "\xD3\xDB\xDC"},
        {"{enter}{Esc}{TAB}{BS}", "\r\x1b\t\b"},
        {"{{F1}", "{F1}"},
        {"a}b", "a}b"},
        {"", ""},
        {"{}", std::nullopt},
        {"{F0}", std::nullopt},
        {"X{", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeMacro(c.text), c.keys);
    }
    // Fifteen keys fit, written in any form.
    EXPECT_EQ(parsed("macro.5 = {F1}{F2}{F3}0123456789{{{ENTER}").macros[4].size(), 15u);
}

TEST(SettingsFile, UnreadableFileIsAnError) {
    const std::string directory = std::filesystem::temp_directory_path().string();
    struct Case {
        std::string path;
        std::string message;
    };
    // The first case leaves the reason after the colon open. On Linux a directory can be opened
    // for reading and fails at the first read, so a loader that checked the open alone would take
    // it for an empty file.
    const Case cases[] = {
        {"/nonexistent/reelkeep.cfg", "cannot read settings file /nonexistent/reelkeep.cfg: "},
        // A directory is no empty settings file.
        {directory, "cannot read settings file " + directory + ": Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = loadSettingsFile(c.path);
        ASSERT_TRUE(std::holds_alternative<SettingsError>(result));
        EXPECT_TRUE(std::get<SettingsError>(result).message.starts_with(c.message))
            << std::get<SettingsError>(result).message;
    }
}

// A scratch directory with settings files for the command-line cases.
class CommandLine : public ::testing::Test {
  protected:
    // The process id keeps test programs that run at the same time out of each other's files.
    // Within one process the tests run in turn, and TearDown() removes the directory, so they can
    // reuse file names.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("reelkeep-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& contents) {
        const auto path = (dir_ / name).string();
        // The temporary stream is closed at the end of this statement, so the contents are written
        // out before the caller gets the path.
        std::ofstream(path) << contents;
        return path;
    }
    std::string missing() const { return (dir_ / "none.cfg").string(); }

    // Parses as a program without an unattended option. The environment value is passed in, with
    // null for a variable that is not set, so the tests leave the process's own environment alone.
    std::variant<StartRequest, StartRefusal> parse(std::vector<std::string> arguments,
                                                   const char* environment,
                                                   const std::string& local) {
        return parseCommandLine(arguments, environment, {"glance", "Shows the frame."}, local);
    }

    std::filesystem::path dir_;
};

TEST_F(CommandLine, SettingsFileLookupOrder) {
    const std::string given = file("given.cfg", "terminal = 1\n");
    const std::string named = file("named.cfg", "terminal = 2\n");
    const std::string local = file("reelkeep.cfg", "terminal = 3\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;
        std::string local;
        std::string file;
        std::string terminal;
    };
    // The order is --config, the environment, then the local file, and the terminal number shows
    // which file was really read. An empty environment value counts as none. A missing local file
    // is no error: the file name stays empty and terminal keeps its default 1.
    const Case cases[] = {
        {{"--config", given}, named.c_str(), local, given, "1"},
        {{"--config=" + given}, nullptr, local, given, "1"},
        {{}, named.c_str(), local, named, "2"},
        {{}, "", local, local, "3"},
        {{}, nullptr, local, local, "3"},
        {{}, nullptr, missing(), "", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto result = parse(c.arguments, c.environment, c.local);
        // The streamed text is evaluated on failure alone. For a StartRequest,
        // std::get<StartRefusal> would throw.
        ASSERT_TRUE(std::holds_alternative<StartRequest>(result))
            << std::get<StartRefusal>(result).text;
        const auto& request = std::get<StartRequest>(result);
        EXPECT_EQ(request.settingsFile, c.file);
        EXPECT_EQ(request.settings.terminal, c.terminal);
        EXPECT_FALSE(request.dataFromCommandLine);
    }
}

TEST_F(CommandLine, DataOverridesTheSettingsFile) {
    const std::string config = file("a.cfg", "data_dir = /srv/a\n");
    // --data is tried before and after --config to show that it wins by its kind and not by coming
    // last. Its value gets the same closing slash as data_dir in a file.
    for (const auto& arguments : {std::vector<std::string>{"--data", "/srv/b", "--config", config},
                                  std::vector<std::string>{"--config", config, "--data=/srv/b"}}) {
        auto result = parse(arguments, nullptr, missing());
        ASSERT_TRUE(std::holds_alternative<StartRequest>(result));
        EXPECT_EQ(std::get<StartRequest>(result).settings.dataDirectory, "/srv/b/");
        EXPECT_TRUE(std::get<StartRequest>(result).dataFromCommandLine);
    }
}

// Only a program with an unattended option takes it; its value runs the
// program without the screen.
TEST_F(CommandLine, TheUnattendedOptionOfAProgramThatHasOne) {
    // The last member gives the option's name, the word for its value in the usage line, and its
    // help text. The identity in parse() has none, so the same --report is an unknown argument
    // there.
    const ProgramIdentity tally{"tally", "Prints reports.", {"--report", "FILE", "print FILE"}};
    const auto parseFor = [&](const ProgramIdentity& identity, std::vector<std::string> arguments) {
        return parseCommandLine(arguments, nullptr, identity, missing());
    };
    for (const auto& arguments : {std::vector<std::string>{"--report", "nightly.cri"},
                                  std::vector<std::string>{"--report=nightly.cri"}}) {
        auto result = parseFor(tally, arguments);
        ASSERT_TRUE(std::holds_alternative<StartRequest>(result));
        EXPECT_EQ(std::get<StartRequest>(result).unattendedValue, "nightly.cri");
    }
    auto plain = parseFor(tally, {});
    ASSERT_TRUE(std::holds_alternative<StartRequest>(plain));
    // nullopt, not an empty text, marks a normal start, so a caller can tell it from an unattended
    // run.
    EXPECT_EQ(std::get<StartRequest>(plain).unattendedValue, std::nullopt);

    const std::pair<std::vector<std::string>, std::string> refusals[] = {
        {{"--report"}, "tally: --report needs a value\n"},
        {{"--help"},
         "Usage: tally [--data DIR] [--config FILE] [--report FILE]\nPrints reports.\n"},
    };
    for (const auto& [arguments, text] : refusals) {
        auto result = parseFor(tally, arguments);
        ASSERT_TRUE(std::holds_alternative<StartRefusal>(result));
        EXPECT_TRUE(std::get<StartRefusal>(result).text.starts_with(text));
    }
    // The usage line contains --report FILE as well, so the search includes the line breaks to
    // find the option's own line in the help.
    auto help = std::get<StartRefusal>(parseFor(tally, {"--help"})).text;
    EXPECT_NE(help.find("\n  --report FILE  print FILE\n"), std::string::npos) << help;
    auto glance = parse({"--report", "x"}, nullptr, missing());
    ASSERT_TRUE(std::holds_alternative<StartRefusal>(glance));
    EXPECT_TRUE(
        std::get<StartRefusal>(glance).text.starts_with("glance: unknown argument '--report'\n"));
}

TEST_F(CommandLine, Refusals) {
    const std::string bad = file("bad.cfg", "sound = ON\nvolume = 11\n");
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;
        int exitCode;
        std::string text;
    };
    // The name is kept in a variable because a case below stores its c_str(), which would dangle
    // if taken from the temporary that missing() returns.
    const std::string missingFile = missing();
    // The exit code is 0 when help or the version was asked for, 2 for a wrong argument and 1 for
    // a settings file that cannot be read or has a fault. A file named by --config or the
    // environment has to exist, unlike the local one.
    const Case cases[] = {
        {{"--help"}, nullptr, 0, "Usage: glance [--data DIR] [--config FILE]\nShows the frame.\n"},
        {{"--data", "/x", "--version"}, nullptr, 0, "glance (Reelkeep) "},
        {{"--colour"}, nullptr, 2, "glance: unknown argument '--colour'\n"},
        {{"extra"}, nullptr, 2, "glance: unknown argument 'extra'\n"},
        {{"--data"}, nullptr, 2, "glance: --data needs a value\n"},
        {{"--config"}, nullptr, 2, "glance: --config needs a value\n"},
        {{"--config", bad}, nullptr, 1, "glance: " + bad + ":2: unknown setting \"volume\""},
        {{}, bad.c_str(), 1, "glance: " + bad + ":2: unknown setting \"volume\""},
        {{"--config", missingFile}, nullptr, 1, "glance: cannot read settings file " + missingFile},
        {{}, missingFile.c_str(), 1, "glance: cannot read settings file " + missingFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = parse(c.arguments, c.environment, missing());
        ASSERT_TRUE(std::holds_alternative<StartRefusal>(result));
        const auto& refusal = std::get<StartRefusal>(result);
        EXPECT_EQ(refusal.exitCode, c.exitCode);
        EXPECT_TRUE(refusal.text.starts_with(c.text)) << refusal.text;
    }
}

TEST(FilledBlock, PrintoutsGoToTheDataDirectoryUnlessThePrinterIsSet) {
    struct Case {
        std::string settings;
        std::string destination;
    };
    // Without a printer setting the destination is file: plus the data directory plus PRINTER.PRN.
    // This relies on the closing slash that parsing adds: /srv/store gives
    // file:/srv/store/PRINTER.PRN.
    const Case cases[] = {
        {"data_dir = /srv/store\n", "file:/srv/store/PRINTER.PRN"},
        {"", "file:PRINTER.PRN"},  // the data directory is the current one
        {"data_dir = /srv/store\nprinter = file:/tmp/out.prn\n", "file:/tmp/out.prn"},
    };
    for (const auto& c : cases) {
        HandOffBlock b;
        fillBlockFromSettings(b, parsed(c.settings));
        EXPECT_EQ(b.settings[setting::kPrinterDestination], c.destination) << c.settings;
    }
}

TEST(FilledBlock, SettingsReachTheirPlaces) {
    Settings s = parsed(
        "data_dir = /d\nprogram_dir = /p\nwork_dir = /w\nlend_dir = /l\nintake_dir = /i\n"
        "network = NETBIOS\nterminal = 4\nsingle_store = ON\nsound = OFF\n"
        "message_delay = 300\nidle_poll_limit = 20\nlevel.add = 1\nlevel.edit = 2\n"
        "level.remove = 3\nlevel.options = 4\nlevel.dos = 5\nmacro.1 = A\nmacro.10 = {F1}\n"
        "printer = pipe:lp\nprintout_heading = HEAD\noptions_reload = ON\n");
    HandOffBlock b;
    fillBlockFromSettings(b, s);
    EXPECT_EQ(b.dataDirectory, "/d/");
    EXPECT_EQ(b.programDirectory, "/p/");
    EXPECT_EQ(b.workDirectory, "/w/");
    EXPECT_EQ(b.settings[16], "/l/");
    EXPECT_EQ(b.settings[19], "/i/");
    EXPECT_EQ(b.settings[66], "NETBIOS");
    EXPECT_TRUE(b.networkMode());
    EXPECT_EQ(b.settings[28], "4");
    // The two switches are stored differently: single_store ON becomes 1, while options_reload ON
    // keeps the word ON in entry 6. Both are empty texts when off.
    EXPECT_EQ(b.settings[14], "1");
    EXPECT_EQ(b.settings[34], "HEAD");
    EXPECT_EQ(b.settings[6], "ON");
    EXPECT_EQ(b.settings[setting::kPrinterDestination], "pipe:lp");
    EXPECT_EQ(b.soundSwitch, "OFF");
    EXPECT_EQ(b.messageDelay, 300);
    EXPECT_EQ(b.idlePollLimit, 20);
    // Levels move up four places and become texts, so levels[0], from level.add, is
    // requiredLevels[4]. A level of 0 is stored as the text 0, not as an empty one.
    EXPECT_EQ(b.requiredLevels[4], "1");
    EXPECT_EQ(b.requiredLevels[5], "2");
    EXPECT_EQ(b.requiredLevels[6], "3");
    EXPECT_EQ(b.requiredLevels[7], "4");
    EXPECT_EQ(b.requiredLevels[8], "5");
    // The block counts macros from 1 where Settings counts from 0, so macro.10 moves from index 9
    // to index 10 and index 0 stays empty.
    EXPECT_EQ(b.macros[1], "A");
    EXPECT_EQ(b.macros[10], "\xC9");
    EXPECT_EQ(b.macros[0], "");

    // The defaults: one store, no network, sound on, no levels.
    HandOffBlock d;
    fillBlockFromSettings(d, Settings{});
    EXPECT_EQ(d.settings[14], "");
    EXPECT_EQ(d.settings[6], "");
    EXPECT_FALSE(d.networkMode());
    EXPECT_EQ(d.soundSwitch, "ON");
    EXPECT_EQ(d.requiredLevels[5], "0");
    EXPECT_EQ(d.displayMode, "GRAPHICS/COLOR");
}

TEST(FilledBlock, FixedTextsAndDateTables) {
    HandOffBlock b;
    fillBlockFromSettings(b, Settings{});
    EXPECT_EQ(b.cursorText, std::string(1, platform::glyph::kFullBlock));
    EXPECT_EQ(b.bell, "\x07");
    EXPECT_EQ(b.formFeed, "\x0C");
    EXPECT_EQ(b.lineStyles[2], std::string(80, platform::glyph::kDoubleHorizontal));

    const std::array<std::string, 13> months{"",    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    EXPECT_EQ(b.monthAbbreviations, months);
    const std::array<std::string, 13> lengthTexts{"",   "31", "28", "31", "30", "31", "30",
                                                  "31", "31", "30", "31", "30", "31"};
    EXPECT_EQ(b.monthLengthTexts, lengthTexts);
    // Entry m holds the days before month m in a year of 365 days: for March, 31 + 28 = 59. Entry
    // 13 is the whole year, so the next entry minus this one gives a month's length even for
    // December, 365 - 334 = 31.
    const std::array<double, 14> before{0,   0,   31,  59,  90,  120, 151,
                                        181, 212, 243, 273, 304, 334, 365};
    EXPECT_EQ(b.daysBeforeMonth, before);
    const std::array<std::int16_t, 13> lengths{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    EXPECT_EQ(b.monthLengths, lengths);
    // The lengths are held as texts, reals and 16-bit integers. The three tables have to agree, so
    // a change to one needs the other two changed.
    for (int m = 0; m <= 12; ++m) EXPECT_EQ(b.monthLengthsReal[m], lengths[m]) << m;
    const std::array<std::string, 9> days{"",       "MONDAY",   "TUESDAY", "WEDNESDAY",  "THURSDAY",
                                          "FRIDAY", "SATURDAY", "SUNDAY",  "SPECIAL DAY"};
    EXPECT_EQ(b.dayNames, days);
    // The index is the hour of the day from 0 to 23, shown on a twelve-hour clock: 0 and 12 both
    // give 12, and 13 gives a blank and a 1. The blank keeps these names two characters wide.
    // Entry 24 is empty.
    const std::array<std::string, 25> hours{"12", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8",
                                            " 9", "10", "11", "12", " 1", " 2", " 3", " 4", " 5",
                                            " 6", " 7", " 8", " 9", "10", "11", ""};
    EXPECT_EQ(b.hourNames, hours);
}

TEST(FilledBlock, ColourSchemeFollowsTheDisplaySetting) {
    struct Case {
        std::string display;
        int valuePairForeground;  // entry 3
        int editingAttribute;     // entry 23
    };
    for (const Case& c : {Case{"GRAPHICS/COLOR", 15, 79}, Case{"MONOCHROME", 7, 112}}) {
        SCOPED_TRACE(c.display);
        Settings s;
        s.displayMode = c.display;
        HandOffBlock b;
        fillBlockFromSettings(b, s);
        EXPECT_EQ(b.displayMode, c.display);
        EXPECT_EQ(b.colorNumbers[3], c.valuePairForeground);
        // Entry 23 packs the pair in entries 5 and 6: 15 on 4 is 4 * 16 + 15 = 79 in colour, and 0
        // on 7 is 7 * 16 = 112 in monochrome.
        EXPECT_EQ(b.colorNumbers[23], c.editingAttribute);
        EXPECT_EQ(b.colorScheme[23], c.editingAttribute);
        EXPECT_EQ(b.colorNumbers[30], 48);
    }
}

TEST(FilledBlock, PrinterTextsOfBothTypes) {
    using namespace printer_text;
    auto filled = [](int type) {
        Settings s;
        s.printerType = type;
        HandOffBlock b;
        // The marker goes in before the block is filled, so the comparison shows which entries a
        // type leaves alone: 8 and 9 for type 1, 0 and 2 to 7 for type 2.
        b.printerSettings.fill("kept");
        fillBlockFromSettings(b, s);
        return b;
    };
    const HandOffBlock one = filled(1);
    // A text that ends in a zero byte is built with its length, because a string made from the
    // bare literal would stop at the zero and be a byte short. The empty entries 4 and 5 are not
    // the same as kept ones: type 1 writes them.
    const std::array<std::string, 12> typeOne{
        "\x0f", "\x12", "\x1b\x30",     "\x1b\x32",
        "",     "",     "\x1b\x2d\x01", std::string("\x1b\x2d\x00", 3),
        "kept", "kept", "\x0e",         "\x14"};
    EXPECT_EQ(one.printerSettings, typeOne);
    // The setup text is joined from entries of the table, here entry 1 followed by entry 3.
    EXPECT_EQ(one.printerSetup, "\x12\x1b\x32");

    const HandOffBlock two = filled(2);
    const std::array<std::string, 12> typeTwo{
        "kept", "\x12", "kept", "kept",         "kept",
        "kept", "kept", "kept", "\x1b\x58\x01", std::string("\x1b\x58\x00", 3),
        "\x0e", "\x14"};
    EXPECT_EQ(two.printerSettings, typeTwo);
    // Type 2 joins entries 1 and 9 instead. The zero byte that ends entry 9 has to survive, which
    // makes 1 + 3 = 4 bytes.
    EXPECT_EQ(two.printerSetup, std::string("\x12\x1b\x58\x00", 4));
}

}  // namespace
}  // namespace reelkeep::common
