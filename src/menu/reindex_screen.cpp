/*
 * Offers the stores by number, rebuilds the indexes of those chosen, checks the whole data
 * directory and waits for a key before switching to the main menu. One object does a single run,
 * in a fixed order: the store counters come first, because they decide which stores are offered,
 * accepted and gathered for the every-store choice. The counters, the rebuild and the check share
 * one set of data files. Progress and results are painted straight to the frame, so the steps
 * clear or overwrite the rows they reuse.
 */
#include "menu/reindex_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/ask.h"
#include "common/fieldeditor.h"
#include "common/program_switch.h"
#include "common/progress_display.h"
#include "common/screen.h"
#include "common/waits.h"
#include "data/access.h"
#include "data/number_text.h"
#include "data/stock.h"
#include "data/store_counters.h"
#include "tools/check.h"
#include "tools/reindex.h"

namespace reelkeep::menu {

namespace {

using common::Frame;

// One past the last store number, so a single digit can name a store or the whole set. It is also
// the largest selection askField is given.
constexpr int kEveryStore = data::kStores + 1;
constexpr int kFirstStoreRow = 5;
constexpr int kEveryStoreRow = 10;
constexpr int kLeaveRow = 12;
constexpr int kMessageRow = 14;
constexpr int kFirstDoneRow = 3;
constexpr int kResultRow = 13;
// Findings fill rows 14 to 20, below the heading on row 13; the row after them is kept for the
// count of those left out.
constexpr int kLastFindingRow = 20;
constexpr int kMoreRow = 21;

std::string storeName(int store) {
    return "Store #" + std::to_string(store);
}

std::string countText(double count) {
    return data::numberText(count);
}

class ReindexScreen {
  public:
    explicit ReindexScreen(Frame& frame)
        : frame_(frame),
          editor_(frame),
          files_(frame.block.dataDirectory, frame.block.networkMode(), frame.errors) {}

    // Esc skips the rebuild, the check and the wait for a key, but still closes the files and
    // returns to the main menu.
    void run() {
        data::kKeyFile.open(files_, data::OpenMode::kReadOnly);
        // Read once, before the choice: which stores count as open does not change during the run.
        readCounters();
        if (const std::optional<int> choice = askStores()) {
            rebuild(storesOf(*choice));
            showCheck();
            common::keyBar(frame_, "Press any key to return to the MAIN MENU");
            // A key typed during the rebuild was put back on the queue, so it ends this wait at
            // once.
            frame_.console.keyboard.wait();
        }
        files_.closeAll();
        common::returnToMainMenu(frame_);
    }

  private:
    void readCounters() {
        for (int store = 1; store <= data::kStores; ++store)
            counters_[store - 1] = data::readStoreCounters(files_, store);
    }
    // The store must be 1 to kStores, as it indexes the array directly; 0 and kEveryStore have to
    // be ruled out by the caller.
    bool open(int store) const { return !counters_[store - 1].closed(); }

    void put(int row, std::string_view text, int entry = common::attr::kNormal) {
        common::put(frame_, row, 1, text, entry);
    }

    void paintChoice() {
        common::titleFrame(frame_, "RE-INDEX CUSTOMER FILES", common::line::kDouble);
        common::setPair(frame_, common::pair::kNormal);
        put(3, "Rebuilds the name and phone indexes of a store from its customer file.");
        for (int store = 1; store <= data::kStores; ++store) {
            const int row = kFirstStoreRow + store - 1;
            if (!open(store)) {
                // The eight blanks are as wide as "    3 - ", so the names line up while a closed
                // store shows no number. It keeps its own row: store 3 is on row 7 either way.
                put(row, "        " + storeName(store) + " - CLOSED");
                continue;
            }
            put(row, "    " + std::to_string(store) + " - " + storeName(store) + "  (" +
                         countText(counters_[store - 1].customersOnFile()) + " customers on file)");
        }
        put(kEveryStoreRow, "    " + std::to_string(kEveryStore) + " - Every Open Store");
        put(kLeaveRow, "[Esc] - Return to MAIN MENU");
    }

    // The stores chosen (1-4, or 5 for every open one); nothing on Esc.
    std::optional<int> askStores() {
        paintChoice();
        for (;;) {
            const auto answer = common::askField(
                editor_, {common::FieldKind::Selection, 24, 21, 1, 0, kEveryStore});
            if (!answer) return std::nullopt;
            // An empty answer becomes 0, which is no store: it gets the bell without a message.
            const int choice = answer->empty() ? 0 : static_cast<int>(data::readWhole(*answer));
            // The order matters: kEveryStore and 0 are settled before open() uses the choice as an
            // index. Choice 5 is taken even when no store is open; nothing is rebuilt then, and
            // the check still runs.
            if (choice == kEveryStore || (choice > 0 && open(choice))) return choice;
            common::bell(frame_);
            if (choice > 0) refuseClosed(choice);
        }
    }

    // Shows the refusal for the message delay, then blanks exactly its width, 20 columns for store
    // 3. The blanks are needed because askStores asks again without repainting the screen.
    void refuseClosed(int store) {
        const std::string message = " STORE " + std::to_string(store) + " IS CLOSED! ";
        common::write(frame_, kMessageRow, 1, message, common::pair::kCursor);
        common::pauseForMessage(frame_);
        common::write(frame_, kMessageRow, 1, std::string(message.size(), ' '),
                      common::pair::kNormal);
    }

    // A single choice was already found open by askStores. For kEveryStore the open stores come in
    // ascending order, so with stores 1 and 2 open the result is {1, 2}.
    std::vector<int> storesOf(int choice) const {
        if (choice != kEveryStore) return {choice};
        std::vector<int> stores;
        for (int store = 1; store <= data::kStores; ++store)
            if (open(store)) stores.push_back(store);
        return stores;
    }

    // Rows are given out in the order of the list, not by store number: stores 1 and 3 alone would
    // use rows 3 and 4. A store that fails gets its line in the cursor attribute, and the next one
    // is still rebuilt.
    void rebuild(const std::vector<int>& stores) {
        common::titleFrame(frame_, "RE-INDEXING CUSTOMER FILES", common::line::kDouble);
        int row = kFirstDoneRow;
        for (int store : stores) {
            put(row, storeName(store) + ": rebuilding ...");
            const tools::IndexRebuild result = rebuildStore(store);
            // An outcome shorter than the "rebuilding ..." text would otherwise leave the end of
            // it on the row.
            put(row, std::string(platform::kColumns, ' '));
            put(row, outcome(store, result),
                result.complete ? common::attr::kNormal : common::attr::kCursor);
            ++row;
        }
        files_.closeAll();
        // Takes the progress display away to make room for the result; the line of each store
        // above it stays.
        common::clearWindow(frame_.console.video, kResultRow, 1, kMoreRow, platform::kColumns);
    }

    tools::IndexRebuild rebuildStore(int store) {
        const std::string text = std::to_string(store);
        std::optional<common::ProgressDisplay> progress;
        std::optional<data::IndexKind> shown;
        return tools::rebuildStoreIndexes(
            files_, store, [&](data::IndexKind kind, long filed, long customers) {
                // The empty optional differs from any kind, so the first call builds a display
                // too; later ones build one when the work passes to the other index.
                if (kind != shown) {
                    shown = kind;
                    progress.reset();
                    progress.emplace(frame_, progressLabel(kind, text), customers);
                    showProgress();
                }
                // The keyboard is looked at when advance reports a change, not for each customer
                // filed.
                if (progress->advance(filed)) showProgress();
            });
    }

    static std::string progressLabel(data::IndexKind kind, const std::string& store) {
        return kind == data::IndexKind::kName ? "NAME INDEX " + data::files::nameIndex(store)
                                              : "PHONE INDEX " + data::files::phoneIndex(store);
    }

    // The terminal shows the screen as it is whenever the keyboard is
    // looked at; what is typed meanwhile stays typed.
    void showProgress() {
        // poll takes the key off the queue. Putting it back in front keeps it ahead of keys typed
        // later.
        if (const auto key = frame_.console.keyboard.poll())
            frame_.console.keyboard.queueInFront({*key});
    }

    // A store in use is told apart first, so that it gets its own text instead of the general
    // problem. The two counts can differ: a customer without a phone number is filed by name but
    // not by phone.
    static std::string outcome(int store, const tools::IndexRebuild& result) {
        const std::string text = std::to_string(store);
        if (result.storeInUse)
            return storeName(store) + ": IN USE ON ANOTHER WORKSTATION - NOT RE-INDEXED";
        if (!result.complete) return storeName(store) + ": " + result.problem;
        return storeName(store) + ": " + countText(static_cast<double>(result.namesFiled)) +
               " customers filed in " + data::files::nameIndex(text) + ", " +
               countText(static_cast<double>(result.phonesFiled)) + " in " +
               data::files::phoneIndex(text) + ".";
    }

    void showCheck() {
        put(kResultRow, "CHECKING THE DATA DIRECTORY ...");
        // Called here to bring the line above to the terminal before the check starts.
        showProgress();
        // The check covers stores that were not chosen as well, so their damage can appear among
        // the findings.
        const tools::CheckReport report = tools::checkDataDirectory(files_);
        files_.closeAll();
        const auto& findings = report.findings();
        std::string heading = "THE DATA DIRECTORY IS CONSISTENT.";
        if (!report.consistent()) {
            heading = countText(static_cast<double>(findings.size())) +
                      (findings.size() == 1 ? " INCONSISTENCY FOUND:" : " INCONSISTENCIES FOUND:");
        }
        // The padding wipes the rest of the longer "CHECKING ..." line. The heading must fit in
        // kColumns, since the subtraction is unsigned.
        put(kResultRow, heading + std::string(platform::kColumns - heading.size(), ' '));
        // 20 - 13 gives seven rows: nine findings show seven and "... and 2 more", while exactly
        // seven need no such line.
        const std::size_t room = kLastFindingRow - kResultRow;
        const std::size_t shown = std::min(room, findings.size());
        for (std::size_t i = 0; i < shown; ++i)
            put(kResultRow + 1 + static_cast<int>(i),
                findings[i].substr(0, static_cast<std::size_t>(platform::kColumns)),
                common::attr::kValue);
        if (findings.size() > shown)
            put(kMoreRow, "... and " + countText(static_cast<double>(findings.size() - shown)) +
                              " more: \"arrange check\" lists them all.");
    }

    Frame& frame_;
    common::FieldEditor editor_;
    data::DataFiles files_;
    // Store n is at index n - 1.
    std::array<data::StoreCounters, data::kStores> counters_{};
};

// Matches the bare option or the option followed by "=", so "--data=/srv" passes and "--database"
// does not.
bool isStartOption(const std::string& argument) {
    for (std::string_view option : {"--data", "--config"}) {
        if (argument == option || argument.starts_with(std::string(option) + "=")) return true;
    }
    return false;
}

}  // namespace

common::ProgramPlaces<ReindexPlace> reindexPlaces() {
    common::ProgramPlaces<ReindexPlace> places;
    places.first = ReindexPlace::Screen;
    places.run = [](Frame& frame, ReindexPlace) -> std::optional<ReindexPlace> {
        // A new screen for each run of the place, so the counters are read afresh. If the switch
        // to the main menu returns, the empty result names no next place.
        ReindexScreen(frame).run();
        return std::nullopt;
    };
    return places;
}

bool reindexScreenWanted(std::span<const std::string> arguments, bool handedBlock,
                         bool onTerminal) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The first argument that is neither an option nor the value of one counts as a command:
        // in "--data /srv/store reindex" the directory is skipped and "reindex" gives false.
        if (!isStartOption(arguments[i])) return false;
        // "--data DIR": the directory is the option's, not a command.
        if (arguments[i].find('=') == std::string::npos) ++i;
    }
    return handedBlock || onTerminal;
}

}  // namespace reelkeep::menu
