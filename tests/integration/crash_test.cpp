// The customer program cut short at random moments of its adds, edits and
// removals, by a kill (SIGKILL) of the real program or by a failing write
// of its code run here: whatever was cut short, `arrange repair` leaves a
// data directory that `arrange check` finds consistent, and every customer
// whose add or edit was finished before is still on file as it was left.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "clerk.h"
#include "common/settings.h"
#include "customer/add_remove.h"
#include "customer/program.h"
#include "customer/records.h"
#include "data/tests/scratch_dir.h"
#include "filed_customers.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "support/harness.h"
#include "tools/arrange.h"

namespace reelkeep {
namespace {

constexpr long kCells = 60;
constexpr unsigned kSeed = 1995;
const char* const kNames[] = {"SMITH", "JONES", "LEE", "BROWN", "NGUYEN", "GARCIA", "SMYTHE"};
constexpr platform::CivilDate kToday{2026, 12, 24};

std::string randomName(std::mt19937& random) {
    return kNames[random() % std::size(kNames)];
}

// A live customer's cell, or 0 when the draws met none.
long someCustomer(customer::CustomerProgram& program, std::mt19937& random) {
    for (int tries = 0; tries < 20; ++tries) {
        const long cell = 1 + static_cast<long>(random() % kCells);
        if (!customer::holdsNoCustomer(customer::readCustomerA(program, cell))) return cell;
    }
    return 0;
}

void addOne(customer::CustomerProgram& program, std::mt19937& random) {
    auto& state = program.state;
    state.newCustomerStored = false;
    const long cell = customer::freeCellSearch(program);
    if (cell == 0 || cell + 10 > kCells) return;  // the number prompt's file-full rule
    state.customerNumber = cell;
    customer::newCustomerDefaults(program);
    const std::string name = randomName(random);
    program.work.a[data::CustomerA::kLastName] = name;
    program.work.a[data::CustomerA::kCardHolderName] = "PAT";
    program.work.a[data::CustomerA::kHomePhone] = "555-" + std::to_string(1000 + random() % 9000);
    program.editor.oldLastName.clear();
    program.editor.oldHomePhone.clear();
    customer::saveCustomerFromPage1(program);
}

void editOne(customer::CustomerProgram& program, std::mt19937& random) {
    const long cell = someCustomer(program, random);
    if (cell == 0) return;
    auto& state = program.state;
    state.adding = false;
    state.customerNumber = cell;
    customer::loadCustomer(program, cell);
    program.editor.oldLastName = program.work.a[data::CustomerA::kLastName];
    program.editor.oldHomePhone = program.work.a[data::CustomerA::kHomePhone];
    const std::string name = randomName(random);
    program.work.a[data::CustomerA::kLastName] = name;
    customer::saveCustomerFromPage1(program);
}

void removeOne(customer::CustomerProgram& program, std::mt19937& random) {
    const long cell = someCustomer(program, random);
    if (cell == 0) return;
    customer::removeCustomer(program, cell);
}

// The block of a workstation of terminal 1 on the data directory.
void setUpBlock(testing::Harness& h, const std::string& directory, bool network) {
    common::fillBlockFromSettings(h.block(), common::Settings{});
    h.block().dataDirectory = directory;
    h.block().settings[common::setting::kTerminalNumber] = "1";
    if (network) h.block().settings[common::setting::kNetworkKeyword] = "NETBIOS";
}

// The program in store 1, as its store prompt leaves it.
void chooseStoreOne(customer::CustomerProgram& program) {
    data::kKeyFile.open(program.files);
    program.state.storeText = "1";
    program.state.storeNumber = 1;
    program.state.terminalNumber = 1;
}

using Customers = std::map<long, std::string>;  // cell -> last name

Customers customersOnFile(const std::string& directory) {
    Customers found;
    for (const auto& customer : testing::filedCustomers(directory, kCells))
        found[customer.cell] = customer.lastName;
    return found;
}

int arrange(std::vector<std::string> arguments, std::string& out) {
    std::ostringstream o, e;
    const int status = tools::runArrange(arguments, o, e, kToday);
    out = o.str() + e.str();
    return status;
}

// Tells when a program writes to a file of a directory.
class WritesSeen {
  public:
    explicit WritesSeen(const std::string& directory)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, directory.c_str(), IN_MODIFY);
    }
    ~WritesSeen() { close(fd_); }
    WritesSeen(const WritesSeen&) = delete;
    WritesSeen& operator=(const WritesSeen&) = delete;

    void forget() {
        char events[4096];
        while (read(fd_, events, sizeof events) > 0) {
        }
    }
    void waitForOne() {
        pollfd watch{fd_, POLLIN, 0};
        poll(&watch, 1, 5000);
    }

  private:
    int fd_;
};

// Each round starts a real `patr` on a pseudo-terminal, by turns a
// single-user one and a workstation of a shared directory (network mode,
// every record flushed as it is written), lets the clerk finish a task or
// two, then types the keys of one more add, edit or removal and kills the
// program after a random wait, drawn over the time such a task has taken
// from those keys to its next screen: the kill lands before, among or after
// the task's writes.
class KilledPatr : public ::testing::Test {
  protected:
    static constexpr int kKills = 220;

    enum class Task { Add, Rename, Remove };
    struct Customer {
        long cell;
        std::string lastName;
    };
    using OnFile = std::map<std::string, Customer>;  // by home phone

    void SetUp() override {
        if (testing::builtPrograms().empty()) GTEST_SKIP() << "REELKEEP_BIN is not set";
        data = (scratch.path() / "data").string();
        ASSERT_EQ(testing::runArrange({"init", data, "--capacity", std::to_string(kCells)}).status,
                  0);
        for (const bool network : {false, true})
            std::ofstream(settingsFile(network))
                << (network ? "network = NETBIOS\n" : "") << "sound = OFF\nescape_wait = 1\n";
    }

    std::string settingsFile(bool network) const {
        return (scratch.path() / (network ? "network.cfg" : "single.cfg")).string();
    }

    OnFile onFile() const {
        OnFile found;
        for (const auto& customer : testing::filedCustomers(data + "/", kCells))
            found[customer.homePhone] = {customer.cell, customer.lastName};
        return found;
    }

    Task pickTask() {
        if (expected.size() < 5) return Task::Add;
        const auto draw = random() % 5;
        if (draw < 2 && expected.size() < 40) return Task::Add;
        return draw < 4 ? Task::Rename : Task::Remove;
    }
    const std::string& someCustomer() {
        auto chosen = expected.begin();
        std::advance(chosen, static_cast<long>(random() % expected.size()));
        return chosen->first;
    }

    // Brings the program to the keys of the task that write; the customer's
    // phone and what it should hold once they are written (nothing for a
    // removal).
    bool start(testing::Clerk& clerk, Task task, std::string& phone,
               std::optional<Customer>& after) {
        switch (task) {
            case Task::Add:
                phone = testing::homePhone(1, serial++);
                after = Customer{0, "A" + phone.substr(4)};
                return clerk.startAdd();
            case Task::Rename:
                phone = someCustomer();
                after = Customer{expected[phone].cell, "E" + std::to_string(serial++)};
                return clerk.startRename(phone);
            case Task::Remove:
                phone = someCustomer();
                after.reset();
                return clerk.startRemove(phone);
        }
        return false;
    }
    void typeWrite(testing::Clerk& clerk, Task task, const std::string& phone,
                   const std::optional<Customer>& after) {
        if (task == Task::Add) clerk.typeAdd(after->lastName, phone);
        if (task == Task::Rename) clerk.typeRename(after->lastName);
        if (task == Task::Remove) clerk.typeRemove();
    }
    bool finish(testing::Clerk& clerk, Task task, const std::string& phone,
                std::optional<Customer> after) {
        if (task == Task::Add) {
            const auto number = clerk.finishAdd();
            if (!number) return false;
            after->cell = *number;
        }
        if (task == Task::Rename && !clerk.finishRename()) return false;
        if (task == Task::Remove && !clerk.finishRemove()) return false;
        if (after)
            expected[phone] = *after;
        else
            expected.erase(phone);
        return true;
    }

    data::testing::ScratchDir scratch;
    std::string data;
    std::mt19937 random{kSeed};
    int serial = 0;
    OnFile expected;
    // How long each task took from its writing keys to the screen after its
    // writes, single-user and in network mode.
    std::map<std::pair<Task, bool>, std::chrono::microseconds> taken;
};

TEST_F(KilledPatr, RepairLeavesAConsistentStoreAndLosesNoFinishedCustomer) {
    int cameThrough = 0, leftOut = 0, mended = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const bool network = kill % 2 == 1;
        SCOPED_TRACE("round " + std::to_string(kill) + (network ? ", network mode" : ""));
        testing::TerminalProgram patr({testing::builtPrograms() + "/patr", "--data", data,
                                       "--config", settingsFile(network)});
        std::string phone;
        std::optional<Customer> after;
        testing::Clerk clerk(patr);
        ASSERT_TRUE(clerk.waitForMenu()) << clerk.lastScreen();
        WritesSeen writes(data);
        // Types the task's writing keys: the moment its wait is counted from.
        auto typeTheWrites = [&](Task task) {
            writes.forget();
            typeWrite(clerk, task, phone, after);
            if (network) writes.waitForOne();
            return std::chrono::steady_clock::now();
        };
        for (int finished = random() % 3; finished > 0; --finished) {
            const Task task = pickTask();
            ASSERT_TRUE(start(clerk, task, phone, after)) << clerk.lastScreen();
            const auto typed = typeTheWrites(task);
            ASSERT_TRUE(finish(clerk, task, phone, after)) << clerk.lastScreen();
            taken[{task, network}] =
                std::chrono::duration_cast<std::chrono::microseconds>(clerk.savedAt() - typed);
        }
        const Task task = pickTask();
        ASSERT_TRUE(start(clerk, task, phone, after)) << clerk.lastScreen();
        const std::optional<Customer> before =
            expected.count(phone) ? std::optional(expected[phone]) : std::nullopt;
        typeTheWrites(task);
        const auto window =
            taken.count({task, network}) ? taken[{task, network}] : std::chrono::milliseconds(30);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (window.count() + 1)));
        patr.kill(SIGKILL);
        ASSERT_EQ(patr.finish().signal, SIGKILL) << "patr ended by itself\n" << clerk.lastScreen();

        const testing::ProgramOutcome repair = testing::runArrange({"repair", data});
        ASSERT_EQ(repair.status, 0) << repair.output;
        // The indexes are rebuilt every time; cells and counters only when
        // the kill left them so.
        if (repair.output.find(": cell ") != std::string::npos ||
            repair.output.find(" -> ") != std::string::npos)
            ++mended;
        const testing::ProgramOutcome check = testing::runArrange({"check", data});
        ASSERT_EQ(check.status, 0) << repair.output << check.output;

        OnFile found = onFile();
        for (const auto& [filed, customer] : found)
            ASSERT_TRUE(expected.count(filed) || filed == phone)
                << filed << " " << customer.lastName << " came from nowhere";
        // The task that was cut short came through whole or not at all.
        const auto now = found.count(phone) ? std::optional(found[phone]) : std::nullopt;
        auto same = [](const std::optional<Customer>& a, const std::optional<Customer>& b) {
            return a.has_value() == b.has_value() && (!a || a->lastName == b->lastName);
        };
        ASSERT_TRUE(same(now, before) || same(now, after))
            << phone << " is neither as it was nor as it was to become";
        (same(now, after) && !same(before, after) ? cameThrough : leftOut)++;
        if (now)
            expected[phone] = *now;
        else
            expected.erase(phone);
        for (const auto& [kept, customer] : expected) {
            ASSERT_EQ(found.count(kept), 1u) << kept << " " << customer.lastName << " was lost";
            EXPECT_EQ(found[kept].lastName, customer.lastName) << kept;
            EXPECT_EQ(found[kept].cell, customer.cell) << kept;
        }
    }
    std::cout << kKills << " kills: the task cut short came through " << cameThrough
              << " times and not " << leftOut << " times; repair mended " << mended << " stores\n";
    // Kills must land on both sides of the writes and among them, or the
    // test shows little.
    EXPECT_GT(cameThrough, 0);
    EXPECT_GT(leftOut, 0);
    EXPECT_GT(mended, 0);
}

// The writes of the customer program, each failing in turn: whatever write
// fails, the failure reaches the error screen as the error of its errno,
// and `arrange repair` then leaves a consistent store in which every other
// customer is as it was.
TEST(FailingWrites, EveryFailedWriteOfPatrLeavesARepairableStore) {
    using Work = void (*)(customer::CustomerProgram&, std::mt19937&);
    struct Operation {
        const char* name;
        Work work;
    };
    static constexpr Operation kOperations[] = {
        {"add", addOne},
        {"edit", editOne},
        {"remove", removeOne},
        {"account",
         [](customer::CustomerProgram& p, std::mt19937& r) {
             const long cell = someCustomer(p, r);
             p.state.customerNumber = cell;
             customer::loadCustomer(p, cell);
             p.work.b[data::CustomerB::kClerkMessage] = "PAYS LATE";
             customer::writeRecordB(p);
         }},
    };
    struct Fault {
        platform::FileOperation kind;
        bool network;  // flushes happen in network mode only
        int error;
        int code;
    };
    for (const Fault& fault : {Fault{platform::FileOperation::kWrite, false, ENOSPC, 61},
                               Fault{platform::FileOperation::kWrite, true, EROFS, 70},
                               Fault{platform::FileOperation::kFlush, true, EIO, 72},
                               Fault{platform::FileOperation::kOpen, false, EIO, 72}}) {
        for (const Operation& operation : kOperations) {
            int failures = 0;
            for (int nth = 1;; ++nth) {
                const std::string what =
                    std::string(operation.name) + ", operation " + std::to_string(nth);
                data::testing::ScratchDir dir;
                const std::string path = dir.path().string();
                std::string out;
                ASSERT_EQ(
                    arrange({"init", path, "--force", "--capacity", std::to_string(kCells)}, out),
                    0);
                std::mt19937 random(kSeed);
                testing::Harness h;
                setUpBlock(h, dir.prefix(), fault.network);
                {
                    customer::CustomerProgram program(h.frame());
                    chooseStoreOne(program);
                    for (int i = 0; i < 6; ++i) addOne(program, random);
                }
                const Customers before = customersOnFile(dir.prefix());

                platform::PosixFileSystem machine;
                platform::FaultInjectingFileSystem faulty(machine);
                bool failed = false;
                {
                    customer::CustomerProgram program(h.frame(), faulty);
                    chooseStoreOne(program);
                    faulty.failOperation(fault.kind, nth, fault.error);
                    try {
                        operation.work(program, random);
                    } catch (const platform::RunError& e) {
                        failed = true;
                        EXPECT_EQ(e.code(), fault.code) << what;
                        EXPECT_FALSE(h.frame().errors.recordedFile.empty()) << what;
                    }
                }
                if (!failed) break;  // every operation of its kind has failed once
                ++failures;

                ASSERT_EQ(arrange({"repair", path}, out), 0) << what << "\n" << out;
                ASSERT_EQ(arrange({"check", path}, out), 0) << what << "\n" << out;
                const Customers after = customersOnFile(dir.prefix());
                std::size_t kept = 0;
                for (const auto& [cell, name] : before) kept += after.count(cell) == 1;
                // Only the customer the operation worked on may have changed.
                EXPECT_GE(kept + 1, before.size()) << what;
            }
            EXPECT_GT(failures, 0) << operation.name << " never reached the file system";
        }
    }
}

}  // namespace
}  // namespace reelkeep
