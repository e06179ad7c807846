#pragma once
// The rental stock: MOVIES.FIL holds one record per physical copy, TITLES.FIL
// one per movie title, and KEYS.FIL the suite's counters, among them how
// many records of the two stock files are in use. Every copy names its title
// and every title lists up to nine of its copies.
//
// Other programs of the suite maintain these files; the fields those
// programs own keep their width and place here and are written back exactly
// as read.

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "data/access.h"
#include "data/record_file.h"
#include "data/record_layout.h"

namespace reelkeep::data {

// The three counting periods A, B and C of rentals, takings and rating
// cards. The company settings hold the date each was last closed.
enum class Period { kA = 0, kB = 1, kC = 2 };
inline constexpr std::array<Period, 3> kPeriods{Period::kA, Period::kB, Period::kC};

// --- Copies (MOVIES.FIL) ---------------------------------------------------

inline constexpr FieldTable<28> kCopyLayout{
    {2, 1, 1, 2, 10, 6, 6, 1, 6, 6, 15, 1, 10, 8, 10, 4, 6, 10, 6, 6, 6, 3, 3, 3, 7, 7, 7, 5}};

enum class CopyField {
    kMediaType = 1,  // code 0-25 of the media type list; "XX" marks a deleted copy
    kField2,
    kPriceCode,  // "A", "B", "C"; anything else is the fourth price group
    kField4,
    kDateAdded,  // date of purchase, or blank
    kCost,
    kRetailPrice,
    kSaleType,  // code 1-4 of the sale type list
    kSalePrice,
    kField10,
    kField11,
    kStatus,  // see CopyStatus
    kField13,
    kField14,
    kField15,
    kField16,
    kField17,
    kLastRented,  // blank = never rented
    kField19,
    kField20,
    kField21,
    kRentalsA,
    kRentalsB,
    kRentalsC,
    kTakingsA,
    kTakingsB,
    kTakingsC,
    kTitle,  // record number of the copy's title in TITLES.FIL
};

using CopyRecord = Record<kCopyLayout, CopyField>;

// Copies are numbered from 1001: the copy in MOVIES.FIL record r has the
// movie number r + 1000, which is also its item number on invoice lines.
inline constexpr long kMovieNumberBase = 1000;
constexpr long movieNumberOf(long copyRecord) {
    return copyRecord + kMovieNumberBase;
}
constexpr long copyRecordOf(long movieNumber) {
    return movieNumber - kMovieNumberBase;
}

bool isDeleted(const CopyRecord& copy);
void markDeleted(CopyRecord& copy);

enum class PriceGroup { kA, kB, kC, kOther };
PriceGroup priceGroup(const CopyRecord& copy);

enum class CopyStatus {
    kCheckedIn,     // "I"
    kCheckedOut,    // "O"
    kSold,          // "S"
    kDamaged,       // "D"
    kAtOtherStore,  // "1"-"9": the number of the store holding the copy
    kUnknown,       // anything else belongs to no status group
};
CopyStatus copyStatus(const CopyRecord& copy);
// The store holding a copy whose status is kAtOtherStore, 0 otherwise.
int holdingStore(const CopyRecord& copy);

// The copy's title record number; nothing when the field holds no record
// number (blank, 0 or negative), so that record 0 is never read.
std::optional<long> titleOf(const CopyRecord& copy);

CopyField rentalsField(Period period);
CopyField takingsField(Period period);

// --- Titles (TITLES.FIL) ---------------------------------------------------

inline constexpr FieldTable<20> kTitleLayout{
    {35, 2, 2, 2, 3, 4, 20, 35, 10, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 45}};

enum class TitleField {
    kTitle = 1,  // 35 "X" mark a deleted title
    kRating,     // code 0-25 of the rating list
    kCategory,   // code 0-25 of the category list
    kField4,
    kField5,
    kField6,
    kField7,
    kField8,
    kDateAdded,
    kField10,
    kField11,
    kField12,
    kPointsA,  // rating-card points collected in the period
    kPointsB,
    kPointsC,
    kCardsA,  // rating cards counted in the period
    kCardsB,
    kCardsC,
    kCopyCount,  // "1"-"9" copies listed; "0", "X" or blank: none to report
    kCopies,     // nine 5-character slots, each a MOVIES.FIL record number
};

using TitleRecord = Record<kTitleLayout, TitleField>;

bool isDeleted(const TitleRecord& title);
void markDeleted(TitleRecord& title);

TitleField pointsField(Period period);
TitleField cardsField(Period period);

inline constexpr std::size_t kMaxTitleCopies = 9;
inline constexpr std::size_t kCopySlotWidth = 5;

// The MOVIES.FIL record numbers a title lists, as stored (a slot may hold
// a number that is no record, such as 0; the reader checks before reading).
struct TitleCopies {
    std::array<long, kMaxTitleCopies> records{};
    std::size_t count = 0;

    const long* begin() const { return records.data(); }
    const long* end() const { return records.data() + count; }
    bool empty() const { return count == 0; }
};
TitleCopies titleCopies(const TitleRecord& title);
// Lists the copies and sets the count ("0" for none). The slots after the
// last copy are blanked. More than nine copies is a programming fault
// (std::invalid_argument).
void setTitleCopies(TitleRecord& title, std::span<const long> copyRecords);

// --- Keys (KEYS.FIL) -------------------------------------------------------

// Eight fields of 10 characters, each a number as text.
inline constexpr FieldTable<8> kKeyLayout{{10, 10, 10, 10, 10, 10, 10, 10}};
using KeyRecord = Record<kKeyLayout>;

namespace keys {
inline constexpr long kCopiesRecord = 1;  // field 2: MOVIES.FIL records in use
inline constexpr long kTitlesRecord = 2;  // field 2: TITLES.FIL records in use
inline constexpr int kInUseField = 2;
inline constexpr long kFirstStoreCounterRecord = 7;  // records 7-10, stores 1-4
inline constexpr long kRecordCount = 10;
}  // namespace keys

// --- File access -----------------------------------------------------------

inline constexpr RecordFile<CopyRecord> kCopyFile{slot::kMovies, files::kMovies};
inline constexpr RecordFile<TitleRecord> kTitleFile{slot::kTitles, files::kTitles};
inline constexpr RecordFile<KeyRecord> kKeyFile{slot::kKeys, files::kKeys};

// The highest movie number: 1000 + the copy records in use.
long highestMovieNumber(DataFiles& files);
// The number of title records in use.
long titleCount(DataFiles& files);
// Records how many copy or title records are in use, changing nothing else
// of the keys record (locked against other workstations in network mode).
void setCopiesInUse(DataFiles& files, long count);
void setTitlesInUse(DataFiles& files, long count);

}  // namespace reelkeep::data
