/*
 * Turns an item number into a kind and a description by reading the item files on demand.
 * locateItem picks the file and record; a movie takes two reads, its copy and then the title that
 * copy names. The files must already be open through openItemFiles, and nothing read is kept
 * between calls.
 */
#include "data/items.h"

#include "data/stock.h"

namespace reelkeep::data {

namespace {

template <typename Rec>
std::string descriptionOf(DataFiles& files, const RecordFile<Rec>& file, long record) {
    Rec item;
    file.read(files, record, item);
    // Copied into a string because the record ends with this call.
    return std::string(item.text(kDescriptionField));
}

std::string movieTitle(DataFiles& files, long copyRecord) {
    CopyRecord copy;
    kCopyFile.read(files, copyRecord, copy);
    const std::optional<long> title = titleOf(copy);
    // The blank title is as wide as the stored field, so callers get the same width either way.
    if (!title) return std::string(TitleRecord::span(TitleField::kTitle).width, field_text::kBlank);
    return descriptionOf(files, kTitleFile, *title);
}

}  // namespace

void openItemFiles(DataFiles& files) {
    kCopyFile.open(files, OpenMode::kReadOnly);
    kTitleFile.open(files, OpenMode::kReadOnly);
    kPlayerFile.open(files, OpenMode::kReadOnly);
    kMiscFile.open(files, OpenMode::kReadOnly);
    kMerchFile.open(files, OpenMode::kReadOnly);
}

ItemDescription describeItem(DataFiles& files, long itemNumber) {
    const std::optional<ItemLocation> item = locateItem(itemNumber);
    if (!item) return {};
    const std::string_view kind = kindText(item->kind);
    switch (item->kind) {
        case ItemKind::kPlayer:
            return {kind, descriptionOf(files, kPlayerFile, item->record)};
        case ItemKind::kMisc:
            return {kind, descriptionOf(files, kMiscFile, item->record)};
        case ItemKind::kMovie:
            return {kind, movieTitle(files, item->record)};
        case ItemKind::kMerch:
            return {kind, descriptionOf(files, kMerchFile, item->record)};
    }
    // Reached only if the kind is none of the four enumerators.
    return {};
}

}  // namespace reelkeep::data
