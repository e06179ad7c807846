// The item files (players, miscellaneous items, merchandise, and the copies
// and titles behind a movie's description) as other programs or a damaged
// disk may leave them: any item number is described from the file of its
// kind, and the tool's check of the stock and item files goes through.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/items.h"
#include "data/stock.h"
#include "fuzz_support.h"
#include "platform/run_error.h"
#include "tools/check_stock.h"

using namespace reelkeep;

namespace {

constexpr std::array<std::string_view, 5> kFiles{data::files::kPlayers, data::files::kMisc,
                                                 data::files::kMerch, data::files::kMovies,
                                                 data::files::kTitles};
// The first and last numbers of each kind, and the first past the copies.
constexpr std::array<long, 9> kEdges{0, 1, 500, 501, 1000, 1001, 2000, 18000, 18001};

void describe(data::DataFiles& files, long number) {
    try {
        const data::ItemDescription item = data::describeItem(files, number);
        const std::size_t width = item.kind == "MOV" ? 35 : item.kind.empty() ? 0 : 20;
        fuzz::require(item.description.size() == width, "a description fills its field");
    } catch (const platform::RunError& error) {
        fuzz::require(error.code() == platform::kBadRecordNumber, "only a wild item number fails");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::MemoryFileSystem& directory = fuzz::memoryFiles();
    directory.clear();
    for (std::string_view name : kFiles) directory.put(name, input.ConsumeRandomLengthString(1024));

    fuzz::DirectoryCheck check;
    data::openItemFiles(check.files);
    for (long number : kEdges) describe(check.files, number);
    while (input.remaining_bytes() > 0) describe(check.files, input.ConsumeIntegral<long>());
    check.files.closeAll();
    tools::checkStock(check.context);
    return 0;
}
