// Four workstations at once on one shared data directory (network mode):
// each is a real `patr` on a pseudo-terminal of its own, driven by typed
// keys, that adds 250 customers and edits and removes some of its own
// between the adds. Afterwards `arrange check` finds the directory
// consistent and the file holds exactly what the clerks saw saved: every
// added customer once, under the last name it was last given, and none of
// the removed ones.
//
// The workstations are driven from one thread each (all four programs are
// started before the threads, so no thread forks); every key waits for the
// screen the one before it leads to, so the programs run as fast as they
// answer and their writes interleave as the scheduler lets them.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "clerk.h"
#include "data/tests/scratch_dir.h"
#include "filed_customers.h"

namespace reelkeep {
namespace {

using namespace reelkeep::testing;

constexpr int kWorkstations = 4;
constexpr int kAddsEach = 250;
constexpr long kCapacity = 1100;  // room for every add beside the ten cells kept in reserve

struct Card {
    long number;  // what the clerk wrote on the customer's card
    std::string lastName;
};
// What one workstation's clerk saw saved, by phone; removed customers taken
// out.
using Saved = std::map<std::string, Card>;

struct Workstation {
    int number;
    std::unique_ptr<TerminalProgram> patr;
    Saved saved;
    int movedByOthers = 0;  // adds filed under another number than offered
    std::string failure;    // the task and screen where the clerk got stuck
};

std::string lastName(char kind, int workstation, int serial) {
    return std::string(1, kind) + std::to_string(workstation) + "N" + std::to_string(serial);
}

// 250 adds; after every fifth add one of this workstation's customers gets a
// new last name, after every tenth one is removed.
void workTheDay(Workstation& station) {
    Clerk clerk(*station.patr);
    std::mt19937 random(static_cast<unsigned>(station.number));
    std::vector<std::string> live;
    auto stuck = [&](const std::string& task) {
        station.failure = task + "\n" + clerk.lastScreen();
    };
    if (!clerk.waitForMenu()) return stuck("start");
    for (int serial = 0; serial < kAddsEach; ++serial) {
        const std::string phone = homePhone(station.number, serial);
        const std::string name = lastName('A', station.number, serial);
        const auto number = clerk.add(name, phone);
        if (!number) return stuck("add " + phone);
        station.saved[phone] = {*number, name};
        live.push_back(phone);
        if (serial % 5 == 4) {
            const std::string& chosen = live[random() % live.size()];
            const std::string renamed = lastName('E', station.number, serial);
            if (!clerk.rename(chosen, renamed)) return stuck("rename " + chosen);
            station.saved[chosen].lastName = renamed;
        }
        if (serial % 10 == 9) {
            const auto chosen = live.begin() + static_cast<long>(random() % live.size());
            if (!clerk.remove(*chosen)) return stuck("remove " + *chosen);
            station.saved.erase(*chosen);
            live.erase(chosen);
        }
    }
    station.movedByOthers = clerk.movedAdds();
}

TEST(ConcurrentWorkstations, FourTimes250AddsWithEditsAndRemovalsLoseAndDuplicateNothing) {
    if (builtPrograms().empty()) GTEST_SKIP() << "REELKEEP_BIN is not set";
    data::testing::ScratchDir scratch;
    const std::string data = (scratch.path() / "data").string();
    ASSERT_EQ(runArrange({"init", data, "--capacity", std::to_string(kCapacity)}).status, 0);

    std::vector<Workstation> stations;
    for (int number = 1; number <= kWorkstations; ++number) {
        const auto settings = scratch.path() / ("terminal" + std::to_string(number) + ".cfg");
        std::ofstream(settings) << "network = NETBIOS\nterminal = " << number
                                << "\nsound = OFF\nescape_wait = 10\nmessage_delay = 0\n";
        Workstation& station = stations.emplace_back();
        station.number = number;
        station.patr = std::make_unique<TerminalProgram>(std::vector<std::string>{
            builtPrograms() + "/patr", "--data", data, "--config", settings.string()});
    }
    std::vector<std::thread> clerks;
    for (Workstation& station : stations) clerks.emplace_back(workTheDay, std::ref(station));
    for (std::thread& clerk : clerks) clerk.join();
    for (const Workstation& station : stations) {
        ASSERT_EQ(station.failure, "") << "workstation " << station.number;
        std::cout << "workstation " << station.number << ": " << station.movedByOthers
                  << " adds filed under another number than offered\n";
    }

    const ProgramOutcome check = runArrange({"check", data});
    EXPECT_EQ(check.status, 0) << check.output;

    Saved expected;
    for (const Workstation& station : stations)
        expected.insert(station.saved.begin(), station.saved.end());
    std::map<std::string, std::vector<FiledCustomer>> filed;
    for (const FiledCustomer& customer : filedCustomers(data + "/", kCapacity))
        filed[customer.homePhone].push_back(customer);
    for (const auto& [phone, card] : expected) {
        const auto found = filed.find(phone);
        ASSERT_TRUE(found != filed.end()) << phone << " " << card.lastName << " was lost";
        ASSERT_EQ(found->second.size(), 1u) << phone << " " << card.lastName << " is on file twice";
        EXPECT_EQ(found->second.front().lastName, card.lastName) << phone;
        EXPECT_EQ(found->second.front().cell, card.number)
            << phone << " is not where its card says";
    }
    for (const auto& [phone, customers] : filed)
        EXPECT_EQ(expected.count(phone), 1u)
            << phone << " " << customers.front().lastName << " was removed or never added";
}

}  // namespace
}  // namespace reelkeep
