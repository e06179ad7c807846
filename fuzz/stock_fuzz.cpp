// The stock files (copies, titles and the counts of records in use in
// KEYS.FIL) as other programs or a damaged disk may leave them: every copy's
// status, store, price group and title read consistently, a title's list of
// copies writes back as it reads, and the tool's check of the stock goes
// through.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/stock.h"
#include "fuzz_support.h"
#include "tools/check_stock.h"

using namespace reelkeep;

namespace {

template <typename Rec>
std::vector<Rec> recordsOf(const std::string& bytes) {
    std::vector<Rec> records((bytes.size() + Rec::kLength - 1) / Rec::kLength);
    for (std::size_t i = 0; i < records.size(); ++i)
        bytes.copy(records[i].raw().data(), Rec::kLength, i * Rec::kLength);
    return records;
}

void checkCopy(const data::CopyRecord& copy) {
    const data::CopyStatus status = data::copyStatus(copy);
    const int store = data::holdingStore(copy);
    fuzz::require((status == data::CopyStatus::kAtOtherStore) == (store >= 1 && store <= 9),
                  "a copy at another store names the store 1-9, and only such a copy");
    (void)data::priceGroup(copy);
    if (const auto title = data::titleOf(copy)) fuzz::require(*title >= 1, "a title is a record");
}

void checkTitle(const data::TitleRecord& title) {
    const data::TitleCopies copies = data::titleCopies(title);
    fuzz::require(copies.count <= data::kMaxTitleCopies, "a title lists at most nine copies");
    // Only record numbers of the five places a slot has are written.
    if (std::any_of(copies.begin(), copies.end(),
                    [](long copy) { return copy < 0 || copy > 99999; }))
        return;
    data::TitleRecord rewritten = title;
    data::setTitleCopies(rewritten, std::vector<long>(copies.begin(), copies.end()));
    const data::TitleCopies reread = data::titleCopies(rewritten);
    fuzz::require(std::vector<long>(reread.begin(), reread.end()) ==
                      std::vector<long>(copies.begin(), copies.end()),
                  "a title's copies write back as they read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string copies = input.ConsumeRandomLengthString(4096);
    const std::string titles = input.ConsumeRandomLengthString(4096);
    const std::string keys = input.ConsumeRemainingBytesAsString();
    for (const data::CopyRecord& copy : recordsOf<data::CopyRecord>(copies)) checkCopy(copy);
    for (const data::TitleRecord& title : recordsOf<data::TitleRecord>(titles)) checkTitle(title);

    fuzz::MemoryFileSystem& directory = fuzz::memoryFiles();
    directory.clear();
    directory.put(data::files::kMovies, copies);
    directory.put(data::files::kTitles, titles);
    directory.put(data::files::kKeys, keys);
    fuzz::DirectoryCheck check;
    data::kKeyFile.open(check.files, data::OpenMode::kReadOnly);
    (void)data::highestMovieNumber(check.files);
    (void)data::titleCount(check.files);
    check.files.closeAll();
    tools::checkStock(check.context);
    return 0;
}
