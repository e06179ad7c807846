#include "data/items.h"

#include "data/stock.h"

namespace reelkeep::data {

namespace {

template <typename Rec>
std::string descriptionOf(DataFiles& files, int slotNumber, long record) {
    Rec item;
    files.read(slotNumber, record, item.mutableBytes());
    return std::string(item.text(kDescriptionField));
}

std::string movieTitle(DataFiles& files, long copyRecord) {
    CopyRecord copy;
    readCopy(files, copyRecord, copy);
    const std::optional<long> title = titleOf(copy);
    if (!title) return std::string(TitleRecord::span(TitleField::kTitle).width, field_text::kBlank);
    return descriptionOf<TitleRecord>(files, slot::kTitles, *title);
}

}  // namespace

void openPlayers(DataFiles& files, OpenMode mode) {
    files.open(slot::kPlayers, files::kPlayers, PlayerRecord::kLength, mode);
}

void openMisc(DataFiles& files, OpenMode mode) {
    files.open(slot::kMisc, files::kMisc, MiscRecord::kLength, mode);
}

void openMerch(DataFiles& files, OpenMode mode) {
    files.open(slot::kMerch, files::kMerch, MerchRecord::kLength, mode);
}

void readPlayer(DataFiles& files, long record, PlayerRecord& player) {
    files.read(slot::kPlayers, record, player.mutableBytes());
}

void writePlayer(DataFiles& files, long record, const PlayerRecord& player) {
    files.write(slot::kPlayers, record, player.bytes());
}

void readMisc(DataFiles& files, long record, MiscRecord& item) {
    files.read(slot::kMisc, record, item.mutableBytes());
}

void writeMisc(DataFiles& files, long record, const MiscRecord& item) {
    files.write(slot::kMisc, record, item.bytes());
}

void readMerch(DataFiles& files, long record, MerchRecord& item) {
    files.read(slot::kMerch, record, item.mutableBytes());
}

void writeMerch(DataFiles& files, long record, const MerchRecord& item) {
    files.write(slot::kMerch, record, item.bytes());
}

void openItemFiles(DataFiles& files) {
    openCopies(files, OpenMode::kReadOnly);
    openTitles(files, OpenMode::kReadOnly);
    openPlayers(files, OpenMode::kReadOnly);
    openMisc(files, OpenMode::kReadOnly);
    openMerch(files, OpenMode::kReadOnly);
}

ItemDescription describeItem(DataFiles& files, long itemNumber) {
    const std::optional<ItemLocation> item = locateItem(itemNumber);
    if (!item) return {};
    const std::string_view kind = kindText(item->kind);
    switch (item->kind) {
        case ItemKind::kPlayer:
            return {kind, descriptionOf<PlayerRecord>(files, slot::kPlayers, item->record)};
        case ItemKind::kMisc:
            return {kind, descriptionOf<MiscRecord>(files, slot::kMisc, item->record)};
        case ItemKind::kMovie:
            return {kind, movieTitle(files, item->record)};
        case ItemKind::kMerch:
            return {kind, descriptionOf<MerchRecord>(files, slot::kMerch, item->record)};
    }
    return {};
}

}  // namespace reelkeep::data
