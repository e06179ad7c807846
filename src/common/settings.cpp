/*
 * Turns the command line and at most one settings file into a Settings record, and later copies
 * that record into the hand-off block. parseCommandLine picks the file, loadSettingsFile reads it
 * whole, and parseSettings passes each line to the setter registered for its key. A value that
 * does not fit is thrown as BadValue inside the setters and caught in parseSettings, so callers
 * get either complete settings or a message. fillBlockFromSettings must come after all overrides,
 * because it derives colours, level slots and the default printer from the final values.
 */
#include "common/settings.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>

#include "common/dates.h"
#include "common/key_value_lines.h"
#include "common/screen.h"
#include "platform/glyphs.h"
#include "platform/visible_text.h"

#ifndef REELKEEP_VERSION
// Any definition from the build must be a string literal too, because versionText joins it to its
// neighbours as adjacent literals.
#define REELKEEP_VERSION "unknown"
#endif

namespace reelkeep::common {

namespace {

// Longer, and a typed Esc would seem not to work at all.
constexpr long kLongestEscapeWait = 5000;

// A value that does not fit its key; parseSettings adds the file and line.
struct BadValue {
    std::string message;
};

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Letter case does not matter, but other spellings such as 1 or yes are refused. The message
// quotes the value as it was typed.
bool onOff(std::string_view key, std::string_view value) {
    const std::string word = platform::inCapitals(value);
    if (word == "ON") return true;
    if (word == "OFF") return false;
    throw BadValue{std::string(key) + " must be ON or OFF, not " + quoted(value)};
}

// The whole text must be the number. Range and syntax faults share one message, which names the
// limits.
long wholeNumber(std::string_view key, std::string_view value, long smallest, long largest) {
    long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Reading "12a" stops before the letter, so the end check refuses it. An empty text or a
    // number too large for a long comes back as an error code.
    if (error != std::errc() || end != value.data() + value.size() || number < smallest ||
        number > largest)
        throw BadValue{std::string(key) + " must be a whole number from " +
                       std::to_string(smallest) + " to " + std::to_string(largest) + ", not " +
                       quoted(value)};
    return number;
}

// Unlike wholeNumber this accepts fractions, such as 2.5.
double count(std::string_view key, std::string_view value) {
    constexpr double kLargest = 1'000'000;
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Written as a negation so that "nan", which from_chars accepts, is refused as well: it
    // compares false with everything. An infinity fails the upper limit.
    if (error != std::errc() || end != value.data() + value.size() || !(number >= 0) ||
        number > kLargest)
        throw BadValue{std::string(key) + " must be a number from 0 to 1000000, not " +
                       quoted(value)};
    return number;
}

// Texts that reach the screen, the printer or the keyboard buffer are single
// PC characters; a byte above 126 from the settings file (UTF-8) would turn
// into other characters, or, in a macro, into function keys.
void requirePlainAscii(std::string_view key, std::string_view value) {
    // Where char is signed, bytes from 128 on are negative and fail the first comparison; where it
    // is unsigned they fail the second.
    for (char c : value)
        if (c < ' ' || c > '~')
            throw BadValue{std::string(key) + " may only hold plain ASCII characters"};
}

std::string printerDestination(std::string_view value) {
    // The empty text is kept as it is, because the default depends on the data directory, which
    // --data may still change. printerOrDefault fills it in later.
    if (value.empty()) return {};  // the default destination
    for (std::string_view kind : {"file:", "pipe:", "device:", "pdf:"}) {
        // The kind alone, such as "file:", is too short and is refused. The kind is stored in
        // small letters and the rest keeps its case: "PDF: Out.pdf" becomes "pdf:Out.pdf".
        if (value.size() > kind.size() &&
            platform::inCapitals(value.substr(0, kind.size())) == platform::inCapitals(kind))
            return std::string(kind) + std::string(trimmedBlanks(value.substr(kind.size())));
    }
    throw BadValue{"printer must be file:PATH, pipe:COMMAND, device:PATH or pdf:PATH, not " +
                   quoted(value)};
}

// No value stands for the bell; otherwise the result is the name of the ALSA device, "default"
// when none is given.
std::optional<std::string> alsaDevice(std::string_view value) {
    constexpr std::string_view kAlsa = "ALSA";
    const std::string word = platform::inCapitals(value);
    if (word == "BELL") return std::nullopt;
    if (word == kAlsa) return "default";
    if (word.starts_with(std::string(kAlsa) + ":")) {
        // Cut from the value as typed and not from its capitals, since device names distinguish
        // case. Only the first colon separates, so "alsa:hw:0" gives "hw:0".
        const std::string_view device = trimmedBlanks(value.substr(kAlsa.size() + 1));
        if (!device.empty()) return std::string(device);
    }
    throw BadValue{"sound_device must be bell, alsa or alsa:DEVICE, not " + quoted(value)};
}

// Returns the capitals form, because fillColorScheme compares it exactly with kColorDisplay and
// would take any other spelling for monochrome.
std::string displayMode(std::string_view value) {
    const std::string word = platform::inCapitals(value);
    if (word == kColorDisplay || word == kMonochromeDisplay) return word;
    throw BadValue{"display must be GRAPHICS/COLOR or MONOCHROME, not " + quoted(value)};
}

platform::Letters letters(std::string_view value) {
    const std::string word = platform::inCapitals(value);
    if (word == "CAPITALS") return platform::Letters::Capitals;
    if (word == "CAPS-LOCK") return platform::Letters::CapsLock;
    if (word == "AS-TYPED") return platform::Letters::AsTyped;
    throw BadValue{"letters must be CAPITALS, CAPS-LOCK or AS-TYPED, not " + quoted(value)};
}

std::string networkKeyword(std::string_view value) {
    const std::string word = platform::inCapitals(value);
    if (word.empty() || word == "NETBIOS") return word;
    throw BadValue{"network must be NETBIOS or empty, not " + quoted(value)};
}

// The ASCII check must come before decoding, since decoded function keys are themselves characters
// above 126 and would be refused.
std::string macro(std::string_view key, std::string_view value) {
    requirePlainAscii(key, value);
    auto keys = decodeMacro(value);
    if (!keys) throw BadValue{std::string(key) + " has an unknown or unclosed {...} key"};
    // The limit counts keys and not typed characters: "{F1}{ENTER}" counts as 2.
    if (keys->size() > kMacroLimit)
        throw BadValue{std::string(key) + " types " + std::to_string(keys->size()) +
                       " keys; at most " + std::to_string(kMacroLimit) + " fit"};
    return *keys;
}

using Setter = std::function<void(Settings&, std::string_view key, std::string_view value)>;

// The table is built on the first call and shared by all later ones. A new setting needs an entry
// here, or parseSettings reports its key as unknown. A setter signals a bad value by throwing
// BadValue.
const std::map<std::string, Setter, std::less<>>& setters() {
    static const auto table = [] {
        // The terminal number is checked as a number and turned back into text, so "007" is stored
        // as "7".
        std::map<std::string, Setter, std::less<>> t{
            {"data_dir", [](Settings& s, auto, auto v) { s.dataDirectory = directoryText(v); }},
            {"program_dir",
             [](Settings& s, auto, auto v) { s.programDirectory = directoryText(v); }},
            {"work_dir", [](Settings& s, auto, auto v) { s.workDirectory = directoryText(v); }},
            {"lend_dir", [](Settings& s, auto, auto v) { s.lendDirectory = directoryText(v); }},
            {"intake_dir", [](Settings& s, auto, auto v) { s.intakeDirectory = directoryText(v); }},
            {"network", [](Settings& s, auto, auto v) { s.network = networkKeyword(v); }},
            {"terminal", [](Settings& s, auto k,
                            auto v) { s.terminal = std::to_string(wholeNumber(k, v, 0, 9999)); }},
            {"single_store", [](Settings& s, auto k, auto v) { s.singleStore = onOff(k, v); }},
            {"display",
             [](Settings& s, auto, auto v) {
                 s.displayMode = displayMode(v);
                 // Records that the file named a display at all, which the mode alone cannot show
                 // when it equals the default. It is reached only if the value was accepted.
                 s.displayChosen = true;
             }},
            {"sound", [](Settings& s, auto k, auto v) { s.sound = onOff(k, v); }},
            {"sound_device", [](Settings& s, auto, auto v) { s.alsaDevice = alsaDevice(v); }},
            {"message_delay", [](Settings& s, auto k, auto v) { s.messageDelay = count(k, v); }},
            {"idle_poll_limit", [](Settings& s, auto k, auto v) { s.idlePollLimit = count(k, v); }},
            {"printer", [](Settings& s, auto, auto v) { s.printer = printerDestination(v); }},
            {"printer_type",
             [](Settings& s, auto k, auto v) {
                 // The range matches fillPrinterTexts, which tells type 2 from everything else.
                 s.printerType = static_cast<int>(wholeNumber(k, v, 1, 2));
             }},
            {"printout_heading",
             [](Settings& s, auto k, auto v) {
                 requirePlainAscii(k, v);
                 s.printoutHeading = v;
             }},
            {"options_reload", [](Settings& s, auto k, auto v) { s.optionsReload = onOff(k, v); }},
            {"master_password", [](Settings& s, auto, auto v) { s.masterPassword = v; }},
            {"letters", [](Settings& s, auto, auto v) { s.letters = letters(v); }},
            {"escape_wait",
             [](Settings& s, auto k, auto v) {
                 s.escapeWait = std::chrono::milliseconds(wholeNumber(k, v, 0, kLongestEscapeWait));
             }},
        };
        // The position in this list is the index into Settings::levels, and fillBlockFromSettings
        // maps the same positions to function slots. Both lists must keep the same order.
        const char* levelKeys[] = {"level.add", "level.edit", "level.remove", "level.options",
                                   "level.dos"};
        // The index is captured by value because the setters outlive the loop.
        for (int i = 0; i < 5; ++i)
            t.emplace(levelKeys[i], [i](Settings& s, auto k, auto v) {
                s.levels[i] = static_cast<int>(wholeNumber(k, v, 0, 9));
            });
        // Keys count from 1 and the array from 0: "macro.1" fills macros[0].
        for (int i = 0; i < 10; ++i)
            t.emplace("macro." + std::to_string(i + 1),
                      [i](Settings& s, auto k, auto v) { s.macros[i] = macro(k, v); });
        return t;
    }();
    return table;
}

// An empty option name means the program has no unattended option, and the empty result makes
// usage leave it out.
std::string unattendedOptionText(const UnattendedOption& option) {
    return option.name.empty() ? std::string() : option.name + " " + option.valueName;
}

std::string usage(const ProgramIdentity& identity) {
    const std::string unattended = unattendedOptionText(identity.unattended);
    std::string text = "Usage: " + identity.command + " [--data DIR] [--config FILE]" +
                       (unattended.empty() ? "" : " [" + unattended + "]") + "\n" +
                       identity.summary +
                       "\n\n"
                       "  --data DIR     use DIR as the data directory (overrides data_dir)\n"
                       "  --config FILE  read the settings from FILE\n";
    if (!unattended.empty()) {
        constexpr std::size_t kOptionWidth = 15;
        // Pads the option to the 15 columns the fixed lines above use. A text of 14 characters or
        // more still gets one blank, so it never touches its help text.
        text += "  " + unattended +
                std::string(kOptionWidth - std::min(unattended.size(), kOptionWidth - 1), ' ') +
                identity.unattended.help + "\n";
    }
    return text +
           "  --help         show this help and end\n"
           "  --version      show the version and end\n\n"
           "The settings come from --config FILE, else the file named by REELKEEP_CONFIG,\n"
           "else reelkeep.cfg in the current directory, else the built-in defaults.\n";
}

// Tests by opening for reading, so a file that exists but cannot be read counts as absent.
bool fileExists(const std::string& path) {
    return std::ifstream(path).good();
}

}  // namespace

// The directory must already have passed through directoryText, as nothing is put between it and
// the file name: "data/" gives "file:data/PRINTER.PRN".
std::string printerOrDefault(const std::string& printer, const std::string& dataDirectory) {
    return printer.empty() ? "file:" + dataDirectory + "PRINTER.PRN" : printer;
}

std::string versionText(const std::string& command) {
    return command + " (Reelkeep) " REELKEEP_VERSION "\n";
}

// An empty text stays empty, so that names appended to it remain relative; a slash added here
// would make them start at the root. Callers can join a file name without checking.
std::string directoryText(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

// Returns one character per key, or nothing if a brace is left open or names an unknown key. A
// closing brace outside a key name is copied like any other character.
std::optional<std::string> decodeMacro(std::string_view text) {
    static const std::map<std::string, char, std::less<>> named = [] {
        std::map<std::string, char, std::less<>> m{
            {"ENTER", 13}, {"ESC", 27}, {"TAB", 9}, {"BS", 8}};
        for (int k = 1; k <= 10; ++k) {
            // Function keys become single characters: F1 is 201 and F10 is 210. The Alt keys
            // follow from 211 for ALT1, and k = 10 gives ALT0 the last place, 220, as on the digit
            // row.
            m.emplace("F" + std::to_string(k), static_cast<char>(200 + k));
            m.emplace("ALT" + std::to_string(k % 10), static_cast<char>(210 + k));
        }
        return m;
    }();
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            out += text[i];
            continue;
        }
        // A doubled brace types one brace. This must be tested before the search for the closing
        // brace, which would take the second one as part of a key name.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const auto close = text.find('}', i);
        if (close == std::string_view::npos) return std::nullopt;
        // In "A{enter}" the brace is at 1 and the closing one at 7, so the name is the 5
        // characters between, compared in capitals.
        const auto found = named.find(platform::inCapitals(text.substr(i + 1, close - i - 1)));
        if (found == named.end()) return std::nullopt;
        out += found->second;
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

// Stops at the first fault and returns only its message, so settings already taken from earlier
// lines are never handed out half complete.
std::variant<Settings, SettingsError> parseSettings(std::string_view text,
                                                    const std::string& name) {
    // Starts from the built-in defaults, which remain for every key the text does not mention.
    Settings settings;
    for (const KeyValueLine& line : keyValueLines(text)) {
        // The message quotes the line, which may hold any bytes at all.
        auto fail = [&](const std::string& message) {
            return SettingsError{
                platform::visibleText(name + ":" + std::to_string(line.number) + ": " + message)};
        };
        if (!line.wellFormed()) return fail("expected \"key = value\", found " + quoted(line.text));
        const auto setter = setters().find(line.key);
        if (setter == setters().end()) return fail("unknown setting " + quoted(line.key));
        // A repeated key is refused instead of letting one line silently win, and the message
        // points to the earlier line.
        if (line.earlierLine)
            return fail(quoted(line.key) + " is already set on line " +
                        std::to_string(*line.earlierLine));
        try {
            // The key is passed along because several settings share one checker, which names the
            // key in its message.
            setter->second(settings, line.key, line.value);
        } catch (const BadValue& bad) {
            return fail(bad.message);
        }
    }
    return settings;
}

std::variant<Settings, SettingsError> loadSettingsFile(const std::string& path) {
    // A directory opens like a file and reads as nothing: it would pass for
    // an empty settings file.
    std::error_code ignored;
    // This form of the call does not throw. If the path cannot be examined it returns false, and
    // the attempt to open the file below reports the reason.
    if (std::filesystem::is_directory(path, ignored))
        return SettingsError{"cannot read settings file " + path + ": " + std::strerror(EISDIR)};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return SettingsError{"cannot read settings file " + path + ": " + std::strerror(errno)};
    std::ostringstream contents;
    contents << in.rdbuf();
    // Copying an empty file sets the failure state of contents, not of the input, so only the
    // input is asked. An empty file is therefore valid and gives the defaults.
    if (in.bad()) return SettingsError{"cannot read settings file " + path};
    return parseSettings(contents.str(), path);
}

// A StartRefusal also carries the answers to --help and --version, with status 0. Arguments are
// handled in order, so the first one that is wrong or asks for help decides the outcome.
std::variant<StartRequest, StartRefusal> parseCommandLine(const std::vector<std::string>& arguments,
                                                          const char* environmentConfig,
                                                          const ProgramIdentity& identity,
                                                          const std::string& localFile) {
    constexpr int kUsageError = 2;
    constexpr int kSettingsFault = 1;
    auto refuse = [&](const std::string& problem) {
        return StartRefusal{identity.command + ": " + problem + "\nTry '" + identity.command +
                                " --help' for more information.\n",
                            kUsageError};
    };

    // Optional values keep an option that was not given apart from one given with an empty value.
    std::optional<std::string> configFile;
    std::optional<std::string> dataDirectory;
    std::optional<std::string> unattendedValue;
    // Each option name is paired with the variable that receives its value, so one loop serves
    // them all. The pointers refer to the locals above.
    std::vector<std::pair<std::string, std::optional<std::string>*>> options{
        {"--config", &configFile}, {"--data", &dataDirectory}};
    // Without this test an empty name would enter the table and match an empty argument.
    if (!identity.unattended.name.empty())
        options.emplace_back(identity.unattended.name, &unattendedValue);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") return StartRefusal{usage(identity), 0};
        if (argument == "--version") return StartRefusal{versionText(identity.command), 0};
        bool matched = false;
        for (const auto& [option, target] : options) {
            // The equals sign is part of the prefix, so "--data=x" matches but "--database" does
            // not.
            const std::string prefix = option + "=";
            if (argument == option) {
                // Tested before the index moves on. The next argument is taken as the value
                // whatever it looks like, so "--config --help" names a file. When an option is
                // repeated, the last value counts.
                if (i + 1 == arguments.size()) return refuse(option + " needs a value");
                *target = arguments[++i];
            } else if (argument.starts_with(prefix)) {
                *target = argument.substr(prefix.size());
            } else {
                continue;
            }
            matched = true;
            break;
        }
        if (!matched) return refuse("unknown argument '" + argument + "'");
    }

    StartRequest request;
    request.unattendedValue = std::move(unattendedValue);
    // A file named by the option or the environment is not tested for existence, so a wrong name
    // is refused when it is loaded. Only the local file may be missing without complaint. An
    // option given with an empty value skips the other sources and leaves the defaults.
    if (configFile)
        request.settingsFile = *configFile;
    else if (environmentConfig && *environmentConfig)
        request.settingsFile = environmentConfig;
    else if (fileExists(localFile))
        request.settingsFile = localFile;
    if (!request.settingsFile.empty()) {
        auto loaded = loadSettingsFile(request.settingsFile);
        if (auto* error = std::get_if<SettingsError>(&loaded))
            return StartRefusal{identity.command + ": " + error->message + "\n", kSettingsFault};
        request.settings = std::get<Settings>(std::move(loaded));
    }
    // Must follow the loading, which replaces the settings as a whole and would undo the override.
    if (dataDirectory) {
        request.settings.dataDirectory = directoryText(*dataDirectory);
        request.dataFromCommandLine = true;
    }
    return request;
}

namespace {

// The report printer's control texts of the two printer types; a text a type
// does not set keeps its value.
void fillPrinterTexts(HandOffBlock& block, int printerType) {
    namespace t = printer_text;
    auto& texts = block.printerSettings;
    if (printerType == 2) {
        texts[t::kCondensedOff] = "\x12";
        texts[t::kSpecialOn] = "\x1b\x58\x01";
        // The length is given because the sequence ends in a zero byte, at which a plain literal
        // would be cut off.
        texts[t::kSpecialOff] = std::string("\x1b\x58\x00", 3);
        texts[t::kDoubleWidthOn] = "\x0e";
        texts[t::kDoubleWidthOff] = "\x14";
        // Built from the texts just stored, so it has to come after them. Here it joins one byte
        // and three.
        block.printerSetup = texts[t::kCondensedOff] + texts[t::kSpecialOff];
        return;
    }
    texts[t::kCondensedOn] = "\x0f";
    texts[t::kCondensedOff] = "\x12";
    texts[t::kEightLinesPerInch] = "\x1b\x30";
    texts[t::kSixLinesPerInch] = "\x1b\x32";
    texts[t::kSpare1] = "";
    texts[t::kSpare2] = "";
    texts[t::kUnderlineOn] = "\x1b\x2d\x01";
    texts[t::kUnderlineOff] = std::string("\x1b\x2d\x00", 3);
    texts[t::kDoubleWidthOn] = "\x0e";
    texts[t::kDoubleWidthOff] = "\x14";
    block.printerSetup = texts[t::kCondensedOff] + texts[t::kSixLinesPerInch] + texts[t::kSpare1] +
                         texts[t::kSpare2];
}

}  // namespace

// Expects final settings: a later change to the directories or the display mode would not reach
// the values derived from them here.
void fillBlockFromSettings(HandOffBlock& block, const Settings& settings) {
    block.displayMode = settings.displayMode;
    // Reads the display mode just stored, so the two lines cannot change places.
    fillColorScheme(block);
    fillLineStyles(block);
    fillDateTables(block);
    block.cursorText = std::string(1, platform::glyph::kFullBlock);
    block.bell = "\x07";
    block.formFeed = "\x0C";

    block.dataDirectory = settings.dataDirectory;
    block.programDirectory = settings.programDirectory;
    block.workDirectory = settings.workDirectory;
    block.settings[setting::kLendDirectory] = settings.lendDirectory;
    block.settings[setting::kIntakeDirectory] = settings.intakeDirectory;
    block.settings[setting::kNetworkKeyword] = settings.network;
    block.settings[setting::kTerminalNumber] = settings.terminal;
    // Switches are stored as texts, and not all alike: this one is "1" or empty, the options
    // reload "ON" or empty, the sound switch "ON" or "OFF". Code that reads them must compare
    // accordingly.
    block.settings[setting::kSingleStore] = settings.singleStore ? "1" : "";
    block.settings[setting::kPrintoutHeading] = settings.printoutHeading;
    block.settings[setting::kOptionsReload] = settings.optionsReload ? "ON" : "";
    // The default is worked out only now, when the data directory is settled, so with --data the
    // print file follows into that directory.
    block.settings[setting::kPrinterDestination] =
        printerOrDefault(settings.printer, settings.dataDirectory);

    // Listed in the order of the level keys in setters(), since only the position links a setting
    // to its slot.
    const int slots[] = {slot::kAddCustomers, slot::kEditCustomers, slot::kRemoveCustomers,
                         slot::kEditOptions, slot::kDosFunction};
    // Catches a differing number of levels and slots at compile time, but not a differing order.
    static_assert(std::size(slots) == std::tuple_size_v<decltype(settings.levels)>);
    for (std::size_t i = 0; i < std::size(slots); ++i)
        block.requiredLevels[slots[i]] = std::to_string(settings.levels[i]);
    // The block counts macros from 1, as the keys do, so its entry 0 is left alone.
    for (int i = 0; i < 10; ++i) block.macros[i + 1] = settings.macros[i];

    // The parser's limit of 1000000 is small enough for a float to hold each whole number exactly;
    // fractions may be rounded.
    block.messageDelay = static_cast<float>(settings.messageDelay);
    block.idlePollLimit = static_cast<float>(settings.idlePollLimit);
    block.soundSwitch = settings.sound ? "ON" : "OFF";
    fillPrinterTexts(block, settings.printerType);
}

}  // namespace reelkeep::common
