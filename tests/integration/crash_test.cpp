// The customer program killed (SIGKILL) at random moments of its adds,
// edits and removals: whatever a kill cuts short, `arrange repair` leaves a
// data directory that `arrange check` finds consistent, and every customer
// whose add or edit was finished before the kill is still on file as it
// was left.
//
// Each round forks a workstation that works on the store until it is
// killed; it tells the parent through a pipe which operation it begins and
// when it has finished it, so the parent knows what must have survived.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "common/settings.h"
#include "customer/add_remove.h"
#include "customer/program.h"
#include "customer/records.h"
#include "data/tests/scratch_dir.h"
#include "platform/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "support/harness.h"
#include "tools/arrange.h"

namespace reelkeep {
namespace {

constexpr int kKills = 220;
constexpr long kCells = 60;
constexpr unsigned kSeed = 1995;
const char* const kNames[] = {"SMITH", "JONES", "LEE", "BROWN", "NGUYEN", "GARCIA", "SMYTHE"};
constexpr platform::CivilDate kToday{2026, 12, 24};

// Tells the parent a line of the journal; a workstation without one (-1)
// tells nobody.
void tell(int fd, const std::string& line) {
    if (fd < 0) return;
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(4);
}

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

void addOne(customer::CustomerProgram& program, std::mt19937& random, int fd) {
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
    tell(fd, "A " + std::to_string(cell) + " " + name);
    customer::saveCustomerFromPage1(program);
    tell(fd, "D " + std::to_string(state.customerNumber) + " " + name);
}

void editOne(customer::CustomerProgram& program, std::mt19937& random, int fd) {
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
    tell(fd, "E " + std::to_string(cell) + " " + name);
    customer::saveCustomerFromPage1(program);
    tell(fd, "D " + std::to_string(cell) + " " + name);
}

void removeOne(customer::CustomerProgram& program, std::mt19937& random, int fd) {
    const long cell = someCustomer(program, random);
    if (cell == 0) return;
    tell(fd, "R " + std::to_string(cell) + " -");
    customer::removeCustomer(program, cell);
    tell(fd, "D " + std::to_string(cell) + " -");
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

[[noreturn]] void workUntilKilled(const std::string& directory, unsigned seed, int fd) {
    testing::Harness h;
    setUpBlock(h, directory, false);
    customer::CustomerProgram program(h.frame());
    chooseStoreOne(program);
    std::mt19937 random(seed);
    tell(fd, "READY");
    for (;;) {
        const auto pick = random() % 5;
        if (pick < 2) {
            addOne(program, random, fd);
        } else if (pick < 4) {
            editOne(program, random, fd);
        } else {
            removeOne(program, random, fd);
        }
    }
}

// What the workstation said: every finished operation, and the one it had
// begun when it was killed.
struct Said {
    std::vector<std::string> finished;
    std::string begun;  // "" when the kill came between operations
};

Said readJournal(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    Said said;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line == "READY") continue;
        if (line[0] == 'D') {
            said.finished.push_back(said.begun.substr(0, 1) + line.substr(1));
            said.begun.clear();
        } else {
            said.begun = line;
        }
    }
    return said;
}

struct Entry {
    char kind;
    long cell;
    std::string name;
};

Entry parse(const std::string& line) {
    Entry e{line[0], 0, {}};
    std::istringstream in(line.substr(1));
    in >> e.cell >> e.name;
    return e;
}

using Customers = std::map<long, std::string>;  // cell -> last name

Customers customersOnFile(const std::string& directory) {
    platform::ErrorContext errors;
    data::DataFiles files(directory, false, errors);
    data::CustomerFiles customers(files, "1");
    Customers found;
    data::CustomerRecordA a;
    for (long cell = 1; cell <= kCells; ++cell) {
        customers.readA(cell, a);
        if (data::isLive(a)) found[cell] = std::string(a.trimmed(data::CustomerA::kLastName));
    }
    return found;
}

int arrange(std::vector<std::string> arguments, std::string& out) {
    std::ostringstream o, e;
    const int status = tools::runArrange(arguments, o, e, kToday);
    out = o.str() + e.str();
    return status;
}

TEST(KilledWorkstation, RepairLeavesAConsistentStoreAndLosesNoFinishedCustomer) {
    data::testing::ScratchDir dir;
    const std::string path = dir.path().string();
    std::string out;
    ASSERT_EQ(arrange({"init", path, "--force", "--capacity", std::to_string(kCells)}, out), 0)
        << out;

    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    Customers expected;
    int cutShort = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeEnds[0]);
            workUntilKilled(dir.prefix(), random(), pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char ready[6];
        ASSERT_EQ(::read(pipeEnds[0], ready, sizeof ready), 6) << "round " << kill;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the workstation ended by itself in round " << kill;
        const Said said = readJournal(pipeEnds[0]);
        ::close(pipeEnds[0]);

        for (const std::string& line : said.finished) {
            const Entry e = parse(line);
            if (e.kind == 'R') {
                expected.erase(e.cell);
            } else {
                expected[e.cell] = e.name;
            }
        }
        ASSERT_EQ(arrange({"repair", path}, out), 0) << "round " << kill << "\n" << out;
        ASSERT_EQ(arrange({"check", path}, out), 0) << "round " << kill << "\n" << out;

        Customers found = customersOnFile(dir.prefix());
        long inFlight = 0;
        if (!said.begun.empty()) {
            inFlight = parse(said.begun).cell;
            ++cutShort;
        }
        for (const auto& [cell, name] : found) {
            if (cell == inFlight) continue;
            ASSERT_EQ(expected.count(cell), 1u)
                << "round " << kill << ": customer " << cell << " " << name << " came from nowhere";
        }
        for (const auto& [cell, name] : expected) {
            if (cell == inFlight) continue;
            ASSERT_EQ(found.count(cell), 1u)
                << "round " << kill << ": customer " << cell << " " << name << " was lost";
            ASSERT_EQ(found[cell], name) << "round " << kill << ": customer " << cell;
        }
        // The operation cut short may have come through or not.
        expected = found;
    }
    // Most kills must land inside an operation, or the test shows little.
    EXPECT_GT(cutShort, kKills / 2);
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
        {"add", [](customer::CustomerProgram& p, std::mt19937& r) { addOne(p, r, -1); }},
        {"edit", [](customer::CustomerProgram& p, std::mt19937& r) { editOne(p, r, -1); }},
        {"remove", [](customer::CustomerProgram& p, std::mt19937& r) { removeOne(p, r, -1); }},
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
                    for (int i = 0; i < 6; ++i) addOne(program, random, -1);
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
