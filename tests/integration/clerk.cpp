#include "clerk.h"

#include <cstdlib>

namespace reelkeep::testing {

namespace {

constexpr const char* kMenuTitle = "EDIT CUSTOMERS MENU";
constexpr const char* kAddTitle = "ADD A NEW CUSTOMER";
constexpr const char* kEditTitle = "EDIT AN EXISTING CUSTOMER";
constexpr const char* kRemoveTitle = "REMOVE AN EXISTING CUSTOMER";
constexpr const char* kEditorTitle = "EDIT CUSTOMER NUMBER";
constexpr const char* kRemoveQuestion = "Do you wish to remove the above customer";
constexpr const char* kFiledAs = "CUSTOMER FILED AS NUMBER ";

const std::string kEnter(xterm::kEnter);
const std::string kEsc(xterm::kEsc);

// The number that follows `label` in the text; 0 when there is none.
long numberAfter(const std::string& text, const std::string& label) {
    const auto at = text.find(label);
    if (at == std::string::npos) return 0;
    return std::atol(text.c_str() + at + label.size());
}

std::string digits(int number, int width) {
    std::string text = std::to_string(number);
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

}  // namespace

std::string homePhone(int workstation, int serial) {
    return "55" + std::to_string(workstation) + "-" + digits(serial, 4);
}

bool Clerk::typeUntilTitle(const std::string& keys, const std::string& title) {
    patr_.type(keys);
    return patr_.waitFor([&](const TerminalScreen& screen) {
        return screen.row(1).find(title) != std::string::npos;
    });
}

bool Clerk::typeUntilShown(const std::string& keys, const std::string& text) {
    patr_.type(keys);
    return patr_.waitForText(text);
}

bool Clerk::waitForMenu() {
    return typeUntilTitle("", kMenuTitle);
}

bool Clerk::backToMenu() {
    return typeUntilTitle(kEsc, kMenuTitle);
}

bool Clerk::saved() {
    savedAt_ = std::chrono::steady_clock::now();
    return backToMenu();
}

bool Clerk::findByPhone(const std::string& function, const std::string& title,
                        const std::string& phone) {
    // The search takes the end of the phone from its dash's digit on.
    return typeUntilTitle(function, title) &&
           typeUntilShown(kEnter + phone.substr(2) + kEnter, "Only One Match Found!");
}

bool Clerk::startAdd() {
    // Store 1, then the cell the program offers.
    if (!typeUntilTitle("1", kAddTitle) || !typeUntilTitle(kEnter + kEnter, kEditorTitle))
        return false;
    offered_ = numberAfter(patr_.screen().row(1), std::string(kEditorTitle) + " 1-");
    return true;
}

void Clerk::typeAdd(const std::string& lastName, const std::string& phone) {
    // F9 jumps from the last name to the street address; four Enters pass
    // it, the city, the state and the zip code to the home phone.
    std::string keys = lastName + kEnter + std::string(xterm::kF9);
    for (int field = 0; field < 4; ++field) keys += kEnter;
    patr_.type(keys + phone + kEnter + kEsc);
}

std::optional<long> Clerk::finishAdd() {
    long filedAs = offered_;
    // The message stands for a moment before the add's prompt comes back.
    const bool saved = patr_.waitFor([&](const TerminalScreen& screen) {
        for (int row = 2; row <= 25; ++row)
            if (const long moved = numberAfter(screen.row(row), kFiledAs)) filedAs = moved;
        return screen.row(1).find(kAddTitle) != std::string::npos;
    });
    if (!saved || !this->saved()) return std::nullopt;
    if (filedAs != offered_) ++movedAdds_;
    return filedAs;
}

bool Clerk::startRename(const std::string& phone) {
    return findByPhone("2", kEditTitle, phone) && typeUntilTitle(kEnter, kEditorTitle);
}

void Clerk::typeRename(const std::string& lastName) {
    // Typing replaces the field; Enter keeps it, Esc saves.
    patr_.type(lastName + kEnter + kEsc);
}

bool Clerk::finishRename() {
    return typeUntilTitle("", kEditTitle) && saved();
}

bool Clerk::startRemove(const std::string& phone) {
    return findByPhone("3", kRemoveTitle, phone) && typeUntilShown(kEnter, kRemoveQuestion);
}

void Clerk::typeRemove() {
    patr_.type("Y");
}

bool Clerk::finishRemove() {
    // The removal's store prompt again, the question gone.
    return patr_.waitFor([](const TerminalScreen& screen) {
        return !screen.shows(kRemoveQuestion) && screen.shows("Enter the store number");
    }) && saved();
}

std::optional<long> Clerk::add(const std::string& lastName, const std::string& phone) {
    if (!startAdd()) return std::nullopt;
    typeAdd(lastName, phone);
    return finishAdd();
}

bool Clerk::rename(const std::string& phone, const std::string& lastName) {
    if (!startRename(phone)) return false;
    typeRename(lastName);
    return finishRename();
}

bool Clerk::remove(const std::string& phone) {
    if (!startRemove(phone)) return false;
    typeRemove();
    return finishRemove();
}

}  // namespace reelkeep::testing
