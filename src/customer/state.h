#pragma once
// The customer program's working state: one object for the run, passed to
// every screen of the program.

#include <string>

#include "customer/records.h"

namespace reelkeep::customer {

// The customer being edited: the texts of both records, as read from the
// records, blank-padded.
struct CustomerWorkCopy {
    TextsA a{};
    TextsB b{};
    double moviesOut = 0;
    double playersOut = 0;
};

struct EditorState {
    int currentField = 0;
    bool changesPending = false;
    bool movingBackward = false;
    int resumeFieldAfterStepping = 0;
    int resumeFieldAfterToggle = 0;
    bool stepping = false;
    int pageBeforeStepping = 0;
    std::string oldLastName;
    std::string oldHomePhone;
    bool invoiceReturn = false;
    int invoiceCount = 0;
};

// A customer number that names no cell: what the rentals program handed
// over when that was no whole number or lay beyond every cell.
inline constexpr long kNoCell = -1;

struct MaintenanceState {
    // The current customer's cell; 0 for none.
    long customerNumber = 0;
    std::string storeText;
    int storeNumber = 0;
    double highestNumber = 0;
    bool removeMode = false;
    bool adding = false;
    bool editorFrameDrawn = false;
    bool selectedByNumber = false;
    int editorPage = 0;
    bool levelAsked = false;
    bool firstStorePrompt = false;
    bool customerSaved = false;
    bool newCustomerStored = false;
    bool optionsChanged = false;
    bool skipTableChanged = false;
    bool returnedOnce = false;
    double terminalNumber = 0;
};

}  // namespace reelkeep::customer
