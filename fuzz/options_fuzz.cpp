// The option lists and the skip table as another workstation, an editor of
// another program or a damaged disk may leave them: a file either loads or
// is the runtime's "input past end", a loaded table saves and loads back to
// the same table, and the tool's check of the settings files goes through.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/options.h"
#include "fuzz_support.h"
#include "tools/check_settings.h"

using namespace reelkeep;

namespace {

void checkOptions(data::DataFiles& files) {
    data::OptionTable table;
    if (!fuzz::loadsWhole([&] { data::loadOptions(files, table); })) return;
    data::saveOptions(files, table);
    data::OptionTable reloaded;
    data::loadOptions(files, reloaded);
    fuzz::require(reloaded == table, "option lists save and load back unchanged");
}

void checkSkipTable(data::DataFiles& files) {
    const data::SkipTable table = data::loadSkipTable(files);
    data::saveSkipTable(files, table);
    fuzz::require(data::loadSkipTable(files) == table, "a skip table saves and loads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::MemoryFileSystem& directory = fuzz::memoryFiles();
    directory.clear();
    directory.put(data::files::kSkip, input.ConsumeRandomLengthString(2048));
    directory.put(data::files::kOptions, input.ConsumeRemainingBytesAsString());

    fuzz::DirectoryCheck check;
    tools::checkSettingsFiles(check.context);
    checkOptions(check.files);
    checkSkipTable(check.files);
    return 0;
}
