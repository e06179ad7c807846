/*
 * Turns the words of a command line into a ToolRequest or, at the first thing wrong, into a
 * UsageError with the text for the user. Help and version are looked for among all the words and
 * win over everything else. Otherwise the first word picks the command, split sorts the rest into
 * directories and options by that command's table, and apply puts each option's value into the
 * request. Rules that span several words, such as one directory and the paired stock sizes, are
 * tested in parseToolArguments itself.
 */
#include "tools/command_line.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "data/customers.h"

namespace reelkeep::tools {

namespace {

// An option as given: its name and its value (empty for a switch).
struct Option {
    // Both are views: the name points into the option tables and the value into the caller's
    // arguments, so an Option must not outlive those arguments.
    std::string_view name;
    std::string_view value;
};

// An option a command takes; one with a value is given as "--name value"
// or "--name=value".
struct KnownOption {
    std::string_view name;
    bool takesValue;
};

// Help and version have no entry here, because parseToolArguments settles them before it looks up
// a command.
std::optional<Command> commandNamed(std::string_view name) {
    if (name == "init") return Command::kInit;
    if (name == "demo") return Command::kDemo;
    if (name == "check") return Command::kCheck;
    if (name == "reindex") return Command::kReindex;
    if (name == "repair") return Command::kRepair;
    return std::nullopt;
}

// The tables are static because the returned span only points at them; local arrays would be gone
// after the return.
std::span<const KnownOption> optionsOf(Command command) {
    static constexpr KnownOption kInit[] = {
        {"--stores", true}, {"--capacity", true}, {"--force", false}};
    static constexpr KnownOption kDemo[] = {
        {"--force", false}, {"--copies", true}, {"--titles", true}, {"--customers", true}};
    static constexpr KnownOption kReindex[] = {{"--store", true}};
    switch (command) {
        case Command::kInit:
            return kInit;
        case Command::kDemo:
            return kDemo;
        // Both take just the store number, so repair shares the table of reindex.
        case Command::kReindex:
        case Command::kRepair:
            return kReindex;
        // An empty table makes split refuse every word that starts with "--", which is how check
        // comes to take no options.
        default:
            return {};
    }
}

// A whole number lowest-highest written in digits only.
std::optional<long> numberIn(std::string_view text, long lowest, long highest) {
    long value = 0;
    // The conversion stops at the first character that does not fit, so end must be the end of the
    // text: "12x" stops at the x and is refused. Blanks and a plus sign in front are refused too,
    // and a number too large for a long sets error. A minus sign is read, but "-3" then falls
    // below a lowest of 1.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < lowest || value > highest)
        return std::nullopt;
    return value;
}

struct Parsed {
    std::vector<std::string> directories;
    std::vector<Option> options;
};

std::variant<Parsed, UsageError> split(Command command, std::span<const std::string> rest,
                                       std::string_view commandName) {
    Parsed parsed;
    const auto known = optionsOf(command);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& argument = rest[i];
        // A word without two leading dashes counts as a directory, wherever it stands. How many
        // there may be is tested by the caller.
        if (!argument.starts_with("--")) {
            parsed.directories.push_back(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Without an equals sign the position is npos, and substr then takes the whole word as the
        // name.
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const auto option = std::find_if(known.begin(), known.end(),
                                         [&](const KnownOption& s) { return s.name == name; });
        if (option == known.end()) {
            return UsageError{"arrange " + std::string(commandName) + " has no option " +
                              std::string(name)};
        }
        if (!option->takesValue) {
            // The sign alone is enough to refuse: "--force=" fails just as "--force=yes" does.
            if (equals != std::string::npos)
                return UsageError{std::string(name) + " takes no value"};
            parsed.options.push_back({option->name, {}});
            continue;
        }
        std::string_view value;
        if (equals != std::string::npos) {
            value = std::string_view(argument).substr(equals + 1);
        } else if (i + 1 < rest.size()) {
            // Moving i on keeps the loop from taking the value for a directory. The next word is
            // taken whatever it looks like: in "--stores --force" the value is "--force", which
            // apply refuses as no number.
            value = rest[++i];
        } else {
            return UsageError{std::string(name) + " needs a value"};
        }
        // A repeated option is kept each time. They are applied in order, so "--store 1 --store 3"
        // ends with store 3.
        parsed.options.push_back({option->name, value});
    }
    return parsed;
}

// Returns nothing when the option was applied. An unknown name needs no branch, since split lets
// through only names from the tables.
std::optional<UsageError> apply(const Option& option, ToolRequest& request) {
    auto bad = [&](std::string_view range) {
        return UsageError{std::string(option.name) + " must be a number " + std::string(range) +
                          ", not \"" + std::string(option.value) + "\""};
    };
    if (option.name == "--force") {
        // Set twice because init has a request of its own, with its own flag.
        request.force = true;
        request.init.force = true;
    } else if (option.name == "--stores") {
        // The limit comes from the constant but the message spells it out, here and at the
        // customer numbers, so the two have to be changed together.
        const auto n = numberIn(option.value, 1, data::kStores);
        if (!n) return bad("from 1 to 4");
        request.init.stores = static_cast<int>(*n);
    } else if (option.name == "--capacity") {
        const auto n = numberIn(option.value, 1, data::kHighestCustomerNumber);
        if (!n) return bad("from 1 to 9999");
        request.init.capacity = *n;
    } else if (option.name == "--copies" || option.name == "--titles") {
        // Titles share the limit of copies, as each title has at least one copy. Whether the two
        // numbers fit each other is tested by requireSensibleStock when the demo is made.
        const auto n = numberIn(option.value, 1, kMostDemoCopies);
        if (!n) return bad("from 1 to " + std::to_string(kMostDemoCopies));
        if (option.name == "--copies") {
            request.demoStock.copies = *n;
        } else {
            request.demoStock.titles = *n;
        }
    } else if (option.name == "--customers") {
        const auto n = numberIn(option.value, 1, data::kHighestCustomerNumber);
        if (!n) return bad("from 1 to 9999");
        request.demoCustomers = *n;
    } else if (option.name == "--store") {
        const auto n = numberIn(option.value, 1, data::kStores);
        if (!n) return bad("from 1 to 4");
        request.store = static_cast<int>(*n);
    }
    return std::nullopt;
}

bool asksForHelp(std::span<const std::string> arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) {
        return a == "--help" || a == "-h" || a == "help";
    });
}

}  // namespace

std::variant<ToolRequest, UsageError> parseToolArguments(std::span<const std::string> arguments) {
    if (arguments.empty()) return UsageError{"no command given"};
    // A ToolRequest as constructed already stands for kHelp. This test comes first, so help wins
    // when --version is given as well.
    if (asksForHelp(arguments)) return ToolRequest{};
    if (std::find(arguments.begin(), arguments.end(), "--version") != arguments.end()) {
        ToolRequest version;
        version.command = Command::kVersion;
        return version;
    }
    const std::optional<Command> command = commandNamed(arguments[0]);
    if (!command) return UsageError{"unknown command \"" + arguments[0] + "\""};

    auto parsed = split(*command, arguments.subspan(1), arguments[0]);
    if (auto* error = std::get_if<UsageError>(&parsed)) return *error;
    const Parsed& p = std::get<Parsed>(parsed);
    // The number of directories is tested before the first one is used, so p.directories[0] exists
    // from here on.
    if (p.directories.empty())
        return UsageError{"arrange " + arguments[0] + " needs the data directory"};
    if (p.directories.size() > 1) {
        return UsageError{"arrange " + arguments[0] + " takes one data directory, not \"" +
                          p.directories[0] + "\" and \"" + p.directories[1] + "\""};
    }
    if (p.directories[0].empty()) return UsageError{"the data directory name is empty"};

    ToolRequest request;
    request.command = *command;
    request.directory = p.directories[0];
    // InitRequest carries the directory as well, and the two must stay equal.
    request.init.directory = request.directory;
    for (const Option& option : p.options) {
        if (auto error = apply(option, request)) return *error;
    }
    // The number of titles is a plain number that cannot show whether it was given, so the options
    // are searched for it; the number of copies is optional and can tell by itself. The two
    // answers must agree: "--titles 50" alone gives true against false and is refused, while both
    // or neither pass.
    const bool titlesGiven = std::any_of(p.options.begin(), p.options.end(),
                                         [](const Option& o) { return o.name == "--titles"; });
    if (titlesGiven != request.demoStock.copies.has_value())
        return UsageError{"--copies and --titles go together"};
    return request;
}

std::string usageText() {
    // The ranges in this text are typed out, so a change to the limits used in apply or to the
    // option tables has to be repeated here.
    return R"(Usage: arrange COMMAND DIR [OPTIONS]

Creates, fills, checks, re-indexes and repairs the data directory of a video
store.

Commands:
  init DIR [--stores N] [--capacity C] [--force]
      Makes a fresh data directory: stores 1 to N (1-4, default 1) open with
      C customer cells each (1-9999, default 1000), the other stores closed;
      empty stock files, option lists, company and daily settings.
  demo DIR [--force] [--copies N --titles M] [--customers N]
      Makes a data directory as a store has it after some years: two stores
      with a few hundred customers, several hundred titles with their copies
      in every status, rentals and takings in the three counting periods,
      players, other items, merchandise and day invoice files. Its dates
      count back from today; every run of the same day writes the same files.
      With --copies and --titles the stock is exactly N copies (1-17000) of
      M titles (1-17000), one to nine copies a title (M <= N <= 9 x M), to
      try the statistics reports on a large store. With --customers store 1
      holds exactly N customers (1-9999), their names spread as a town's
      are, to try the lookups and the index tools on a full-sized store.
  check DIR
      Reads every file and reports, with file and record numbers, what is
      inconsistent.
  reindex DIR [--store N]
      Rebuilds the name and phone indexes of store N (default: every open
      store) from its customer files. The new index is written beside the
      old one, which is replaced only when the new one is complete. Run it
      while no workstation uses the store.
  repair DIR [--store N]
      Puts store N (default: every store with customer files) right after a
      crash or a failed write, from what its cells hold: what a cut-short
      removal or first save left in record B is cleared, a customer whose
      record B is missing gets a new customer's account, a half-empty cell
      is cleared when it names no customer (else reported), the store
      counters are counted again and both indexes rebuilt. Every change is
      listed. Run it while no workstation uses the store.

Options:
  --force   init and demo replace the files of an existing data directory.
  --copies N, --titles M
            demo: the stock's size (see demo).
  --customers N
            demo: the customers of store 1 (see demo).
  --help    shows this text.
  --version shows the version.

Exit status: 0 done (check: consistent); 1 check found something
inconsistent, an index could not be rebuilt, or repair left something for a
clerk; 2 the command could not run.
)";
}

}  // namespace reelkeep::tools
