#pragma once
// A clerk at a real `patr` on a pseudo-terminal: each task starts and ends
// on the program's menu and is typed key by key as a person would, waiting
// for the screen each key leads to before typing on.
//
// Each task comes in three steps, so that a test can stop the program at
// the moment it writes: start (up to the screen where the next keys make
// the program write), the keys that write, and finish (the screen that
// follows the write, then back to the menu). A step that returns false (or
// nothing) stopped on an unexpected screen, kept in `lastScreen`.
//
// Customers are told apart by their home phone, "55W-NNNN" for workstation
// W, so that the phone search "W-NNNN" finds exactly one of them.

#include <chrono>
#include <optional>
#include <string>

#include "support/pseudo_terminal.h"

namespace reelkeep::testing {

std::string homePhone(int workstation, int serial);

class Clerk {
  public:
    explicit Clerk(TerminalProgram& patr) : patr_(patr) {}

    bool waitForMenu();

    // Adding in store 1: the editor of the cell the program offers, the
    // last name and home phone, and the number the clerk writes on the card:
    // the cell offered, or the one the program says it filed the customer
    // under when another workstation took the offered cell meanwhile.
    bool startAdd();
    void typeAdd(const std::string& lastName, const std::string& phone);
    std::optional<long> finishAdd();
    // A new last name for store 1's customer with the phone.
    bool startRename(const std::string& phone);
    void typeRename(const std::string& lastName);
    bool finishRename();
    // Removing store 1's customer with the phone.
    bool startRemove(const std::string& phone);
    void typeRemove();
    bool finishRemove();

    // The whole tasks.
    std::optional<long> add(const std::string& lastName, const std::string& phone);
    bool rename(const std::string& phone, const std::string& lastName);
    bool remove(const std::string& phone);

    std::string lastScreen() const { return patr_.screen().text(); }
    // When the screen that follows the last task's writes appeared.
    std::chrono::steady_clock::time_point savedAt() const { return savedAt_; }
    // Adds that were filed under another number than the one offered.
    int movedAdds() const { return movedAdds_; }

  private:
    // Types the keys, then waits until row 1 (the title) shows `title`.
    bool typeUntilTitle(const std::string& keys, const std::string& title);
    bool typeUntilShown(const std::string& keys, const std::string& text);
    // From the menu, with the function's key: store 1 and the phone
    // search, up to the match list that found only that customer.
    bool findByPhone(const std::string& function, const std::string& title,
                     const std::string& phone);
    bool backToMenu();

    TerminalProgram& patr_;
    bool saved();

    long offered_ = 0;
    std::chrono::steady_clock::time_point savedAt_;
    int movedAdds_ = 0;
};

}  // namespace reelkeep::testing
