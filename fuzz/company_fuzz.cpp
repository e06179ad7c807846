// The company settings and the daily values as the suite's other programs
// or a damaged disk may leave them: a file either loads or is the runtime's
// "input past end", what loads saves and loads back unchanged, the values
// the printouts take from it stay in their ranges, and the tool's check of
// the settings files goes through.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/company_file.h"
#include "fuzz_support.h"
#include "tools/check_settings.h"

using namespace reelkeep;

namespace {

void checkCompany(data::DataFiles& files) {
    data::CompanySettings settings;
    data::CompanyTable table;
    if (!fuzz::loadsWhole([&] { data::loadCompany(files, settings, table); })) return;
    const int blankLines = data::titlesPrintoutBlankLines(settings);
    fuzz::require(blankLines >= 0 && blankLines < 12, "the printout's blank lines are 0-11");
    data::saveCompany(files, settings, table);
    data::CompanySettings settingsAgain;
    data::CompanyTable tableAgain;
    data::loadCompany(files, settingsAgain, tableAgain);
    fuzz::require(settingsAgain == settings && tableAgain == table,
                  "company settings save and load back unchanged");
}

void checkDaily(data::DataFiles& files) {
    data::DailyValues values;
    if (!fuzz::loadsWhole([&] { data::loadDaily(files, values); })) return;
    data::saveDaily(files, values);
    data::DailyValues again;
    data::loadDaily(files, again);
    fuzz::require(again == values, "daily values save and load back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::MemoryFileSystem& directory = fuzz::memoryFiles();
    directory.clear();
    directory.put(data::files::kDaily, input.ConsumeRandomLengthString(1024));
    directory.put(data::files::kCompany, input.ConsumeRemainingBytesAsString());

    fuzz::DirectoryCheck check;
    tools::checkSettingsFiles(check.context);
    checkCompany(check.files);
    checkDaily(check.files);
    return 0;
}
