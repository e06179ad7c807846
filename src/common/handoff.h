#pragma once
// The hand-off block: the values that travel from one program of the suite to
// the next. The running program owns it and hands it on whole, changed only
// in the values it is meant to set.

#include <array>
#include <cstdint>
#include <string>

#include "data/company_file.h"
#include "data/options.h"

namespace reelkeep::common {

// The suite settings entries the two programs use.
namespace setting {
inline constexpr int kOptionsReload = 6;
inline constexpr int kReturnMarker = 8;
inline constexpr int kSingleStore = 14;
inline constexpr int kLendDirectory = 16;
inline constexpr int kIntakeDirectory = 19;
inline constexpr int kTerminalNumber = 28;
inline constexpr int kPrintoutHeading = 34;
inline constexpr int kCallerId = 53;
inline constexpr int kNetworkKeyword = 66;
// Kept by this suite's own programs (the entry is unused by the others):
// where printouts go, as the printer setting writes it (file:, pipe:,
// device:), so that a program started by a sibling prints where it does.
inline constexpr int kPrinterDestination = 90;
}  // namespace setting

// The report printer's control texts (the printer settings list).
namespace printer_text {
inline constexpr int kCondensedOn = 0;
inline constexpr int kCondensedOff = 1;
inline constexpr int kEightLinesPerInch = 2;
inline constexpr int kSixLinesPerInch = 3;
inline constexpr int kSpare1 = 4;
inline constexpr int kSpare2 = 5;
inline constexpr int kUnderlineOn = 6;
inline constexpr int kUnderlineOff = 7;
inline constexpr int kSpecialOn = 8;
inline constexpr int kSpecialOff = 9;
inline constexpr int kDoubleWidthOn = 10;
inline constexpr int kDoubleWidthOff = 11;
}  // namespace printer_text

// Function slots of the required levels list.
namespace slot {
inline constexpr int kAddCustomers = 4;
inline constexpr int kEditCustomers = 5;
inline constexpr int kRemoveCustomers = 6;
inline constexpr int kEditOptions = 7;
// The operating-system command screen (Ctrl-D in any entry), which can run
// any command of the host and so read whatever the user of the programs can.
inline constexpr int kDosFunction = 8;
}  // namespace slot

// The lists the block carries are those of the data files, so that a
// program can load them straight into the block.
using OptionLists = data::OptionTable;
using SkipMarks = data::SkipTable;

struct HandOffBlock {
    std::array<std::string, 11> requiredLevels{};
    std::array<float, 61> colorScheme{};
    std::array<std::int16_t, 61> colorNumbers{};
    std::array<std::string, 21> macros{};
    SkipMarks skipTable{};
    std::array<std::string, 6> lineStyles{};
    // The window-clear machine routine of the PC suite; kept only so that the
    // block is handed on whole. The screen clears windows natively.
    std::array<std::int16_t, 26> windowClearRoutine{};
    std::array<std::string, 13> monthAbbreviations{};
    std::array<std::string, 13> monthLengthTexts{};
    std::array<double, 14> daysBeforeMonth{};
    std::array<std::int16_t, 13> monthLengths{};
    std::array<float, 13> monthLengthsReal{};
    std::array<std::string, 9> dayNames{};
    std::array<std::string, 25> hourNames{};
    std::array<std::string, 101> settings{};
    std::string returnedStore;
    std::string searchReset;
    data::DailyValues dailyValues{};
    data::CompanySettings companySettings{};
    OptionLists options{};
    data::CompanyTable companyTable{};
    std::string cursorText;
    float messageDelay = 0;
    float idlePollLimit = 0;
    std::string workDirectory;
    std::array<std::string, 12> printerSettings{};
    std::string printerSetup;
    std::string programDirectory;
    std::string dataDirectory;
    std::string displayMode;
    std::string soundSwitch;
    std::string formFeed;
    std::string bell;
    float customerNumber = 0;
    std::string storeText;
    std::string timeText;
    std::string halfDayText;

    // The screen attribute of a colour scheme entry (21-30).
    std::uint8_t attribute(int entry) const {
        return static_cast<std::uint8_t>(colorNumbers[entry]);
    }
    bool networkMode() const { return settings[setting::kNetworkKeyword] == "NETBIOS"; }

    bool operator==(const HandOffBlock&) const = default;
};

}  // namespace reelkeep::common
