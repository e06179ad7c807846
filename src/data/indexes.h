#pragma once
// The name and phone indexes of a store: fixed open-addressing tables of
// 14999 slots of 4 characters (PATR-n.NDX by last name, PHN-n.NDX by the
// end of the home phone). A slot holds "XXXX" (never used), "****" (its
// entry was deleted) or a customer number, left-justified and blank-padded.
// A key is hashed to a slot and probed along h, h+1, h+4, h+9, ... until
// the entry or a never-used slot turns up. Both indexes share one handle
// slot: opening one closes the other.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/access.h"
#include "data/customers.h"
#include "data/record_layout.h"

namespace reelkeep::data {

enum class IndexKind { kName, kPhone };

inline constexpr long kIndexSlots = 14999;
inline constexpr FieldTable<1> kIndexLayout{{4}};
using IndexSlot = Record<kIndexLayout>;
inline constexpr std::string_view kUnusedSlot = "XXXX";
inline constexpr std::string_view kDeletedSlot = "****";

// One period of the probe sequence: after this many probes the sequence
// repeats itself. Within it the sequence meets only 3834 different slots,
// most of them several times (14999 = 53 x 283 has few squares), so a walk
// takes each slot once and ends after one period.
inline constexpr long kProbePeriod = kIndexSlots;

// The index file of a kind for a store text: PATR-n.NDX or PHN-n.NDX.
std::string indexFile(IndexKind kind, std::string_view storeText);

// The key a text is filed under. Name: the text without trailing blanks,
// cut to its first 4 characters; a blank name is one blank. Phone: the last
// 4 characters of the text without trailing blanks (shorter when the text
// is; empty for a blank phone, which is never filed).
std::string indexKey(IndexKind kind, std::string_view text);

// The slot 1-14999 a key (of 1-4 characters) hashes to: SMIT 11545,
// LEE 6765, 1234 4741, ZZZZ 1402.
long indexHash(std::string_view key);

// A position brought into 1-14999 by adding or subtracting 14999.
long wrapSlot(long position);

// The slots a key probes, in order: h, h+1, h+4, h+9, ... (wrapped).
class ProbeSequence {
  public:
    explicit ProbeSequence(long hash) : position_(wrapSlot(hash)) {}
    // The next slot of the sequence.
    long next();
    long probes() const { return probes_; }

  private:
    long position_;
    long step_ = 1;
    long probes_ = 0;
};

// The different slots of a key's probe sequence within one period, in the
// order the sequence first meets them: a slot met again is passed over, so
// a search reports each entry once, and the walk ends after the period.
class ProbeWalk {
  public:
    explicit ProbeWalk(long hash);
    // The next slot not given before; 0 once the period has been walked.
    long next();

  private:
    ProbeSequence probes_;
    std::vector<bool> seen_;
};

// Walks the insert's probe sequence of `key` over its whole period and
// offers each slot to `claim`, which takes the slot (true) or passes it by
// (false). Returns the slot taken, or 0 when none was taken.
template <typename Claim>
long claimSlotAlong(std::string_view key, Claim claim) {
    ProbeWalk probes(indexHash(key));
    while (const long position = probes.next())
        if (claim(position)) return position;
    return 0;
}

// True for a slot an insert may take: never used or deleted.
inline bool isFreeSlot(std::string_view slotText) {
    return slotText == kUnusedSlot || slotText == kDeletedSlot;
}

// The slot text of a customer number: "27  ".
std::string slotText(long customer);
// The customer number a slot holds, 0 for an unused or deleted slot or
// anything that is no customer number.
long slotCustomer(std::string_view text);

struct IndexMatch {
    long customer = 0;  // 0: no (further) match
    long slot = 0;      // the index slot of the match
    explicit operator bool() const { return customer != 0; }
};

// One search along the probe sequence of a text: first() is the first
// call, next() the continued call, which goes on where the previous call
// stopped and returns the next match.
class IndexSearch {
  public:
    IndexSearch(IndexKind kind, std::string text);
    IndexKind kind() const { return kind_; }
    const std::string& text() const { return text_; }

  private:
    friend class StoreIndexes;
    IndexKind kind_;
    std::string text_;
    ProbeWalk probes_;
    bool ended_ = true;  // until the first call
};

enum class InsertResult {
    kFiled,
    // No free slot anywhere along the key's probe sequence: the index is
    // full or damaged and must be rebuilt; the entry is not filed.
    kDamaged,
};

// The two indexes of the store of a CustomerFiles, whose customer file A
// the search reads to check its candidates.
class StoreIndexes {
  public:
    explicit StoreIndexes(CustomerFiles& customers);

    // Opens the index of a kind in the shared index slot (the other one closes).
    void open(IndexKind kind);

    // First call: opens the index of the search's kind and starts at the
    // hash of the search text's key. A name candidate matches when its last
    // name begins with the whole search text; a phone candidate when its
    // home phone, trailing blanks removed, ends with the whole search text.
    // Entries naming a cell that no longer matches are passed over.
    IndexMatch first(IndexSearch& search);
    // Record A of the customer of the match first() or next() returned last,
    // as the search read it to check the match.
    const CustomerRecordA& matchedRecord() const { return candidate_; }
    // Continued call; returns no match once the search has ended. It goes
    // on in the search's own index even when the other index was opened
    // in the shared slot since the previous call.
    IndexMatch next(IndexSearch& search);

    // Files `customer` (1-9999) under the key of `keyText` in the first
    // never-used or deleted slot along its sequence; the index is opened
    // first. The whole period of the sequence is walked before the index
    // counts as damaged, so a town with one very common surname can still
    // be filed (a search finds such an entry all the same: it walks to the
    // first never-used slot). In network mode the claimed slot is locked while it is checked
    // and written, so two workstations never take the same slot.
    InsertResult insert(IndexKind kind, long customer, std::string_view keyText);

    // Marks the entry of `customer` under the key of `keyText` (the text it
    // was filed under) as deleted. Returns false, changing nothing, when
    // there is no such entry.
    bool remove(IndexKind kind, long customer, std::string_view keyText);

    // The slot text at `slot` of the index open now (for checks and tools).
    std::string slotAt(long slot);

  private:
    IndexMatch advance(IndexSearch& search);
    bool matches(const IndexSearch& search, long customer);
    void writeSlot(long slot, std::string_view text);

    CustomerFiles& customers_;
    IndexSlot slotRecord_;
    CustomerRecordA candidate_;
};

// A whole index held in memory and written to its file at once, for
// building an index from scratch: the same slots, in the same order, as
// inserting each entry into an index file would give.
class IndexTable {
  public:
    // Every slot never used.
    IndexTable();

    // Files `customer` as StoreIndexes::insert does.
    InsertResult insert(IndexKind kind, long customer, std::string_view keyText);
    // The text of slot 1-14999.
    std::string_view slot(long number) const;
    // Replaces the file `name` with the table (in the index slot, which it
    // leaves closed).
    void write(DataFiles& files, std::string_view name) const;

  private:
    std::string slots_;
    // Where the probe sequence of each key filed so far stopped (keys of
    // both kinds apart).
    std::unordered_map<std::string, ProbeSequence> sequences_;
};

// A fresh index: every slot never used.
void createEmptyIndex(DataFiles& files, std::string_view name);

}  // namespace reelkeep::data
