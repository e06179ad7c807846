/*
 * Turns a HandOffBlock into a byte string and back. Encoding runs a Writer over the block's values
 * and then puts mark, version and length in front of the payload; decoding checks those three
 * first and only then lets a Reader consume the payload from its front. visitBlock drives both
 * directions, so its order is the byte order, and the type of a value, not a tag in the bytes,
 * decides how it is read. A mismatch in header, length, text size or list count ends in
 * HandOffFormatError.
 */
#include "common/handoff_codec.h"

#include <bit>
#include <cstdint>

#include "platform/programs.h"

namespace reelkeep::common {

namespace {

constexpr std::string_view kMark = platform::kHandOffMark;
// Mark, version and length, 10 bytes in all. decodeHandOff reads the version at offset 4 and the
// length at offset 6, so a change to these widths must be made there and in encodeHandOff as well.
constexpr std::size_t kHeaderSize = 4 + 2 + 4;

// The block's values in their order, each with a name for the messages. One
// list for both directions, so writing and reading cannot drift apart.
template <class Block, class Visitor>
void visitBlock(Block& b, Visitor&& v) {
    // Moving a line in this list changes the byte layout, and the size check below does not notice
    // it; only a new kHandOffVersion tells the two layouts apart.
    v("required levels", b.requiredLevels);
    v("colour scheme", b.colorScheme);
    v("colour numbers", b.colorNumbers);
    v("macro texts", b.macros);
    v("skip table", b.skipTable);
    v("line styles", b.lineStyles);
    v("window-clear routine", b.windowClearRoutine);
    v("month abbreviations", b.monthAbbreviations);
    v("month length texts", b.monthLengthTexts);
    v("days before month", b.daysBeforeMonth);
    v("month lengths", b.monthLengths);
    v("real month lengths", b.monthLengthsReal);
    v("day names", b.dayNames);
    v("hour names", b.hourNames);
    v("suite settings", b.settings);
    v("returned store text", b.returnedStore);
    v("search reset text", b.searchReset);
    v("daily values", b.dailyValues);
    v("company settings", b.companySettings);
    v("option lists", b.options);
    v("company table", b.companyTable);
    v("cursor text", b.cursorText);
    v("message delay count", b.messageDelay);
    v("idle poll limit", b.idlePollLimit);
    v("work directory", b.workDirectory);
    v("printer settings", b.printerSettings);
    v("printer set-up text", b.printerSetup);
    v("program directory", b.programDirectory);
    v("data directory", b.dataDirectory);
    v("display mode", b.displayMode);
    v("sound switch", b.soundSwitch);
    v("form feed text", b.formFeed);
    v("bell text", b.bell);
    v("customer number", b.customerNumber);
    v("store text", b.storeText);
    v("time text", b.timeText);
    v("half-day text", b.halfDayText);
}

// A value added to the block must be added to visitBlock too; this stops the
// build until it is.
static_assert(sizeof(HandOffBlock) == 21976, "the block changed: update visitBlock");

// Every number of the block is little-endian, whatever the machine.
void appendLittleEndian(std::string& out, std::uint64_t value, std::size_t bytes) {
    // Lowest byte first: 0x1234 in two bytes goes out as 34 12.
    for (std::size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Has no bounds check of its own: at + size must lie within the bytes, which Reader::bits and
// decodeHandOff test before they call.
std::uint64_t littleEndianAt(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    // Going through unsigned char keeps a byte such as 0xFF from being sign-extended, which would
    // set all the higher bits of the value.
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

class Writer {
  public:
    template <class T>
    void operator()(const char*, const T& value) {
        // The value's type picks the overload of put, and an array's entries pick theirs in turn,
        // so nested arrays carry a count at each level. A type without an overload, such as int,
        // is ambiguous and does not build.
        put(value);
    }
    std::string take() { return std::move(out_); }

  private:
    void bits(std::uint64_t value, std::size_t bytes) { appendLittleEndian(out_, value, bytes); }
    void put(const std::string& text) {
        bits(text.size(), 4);
        out_ += text;
    }
    void put(float value) { bits(std::bit_cast<std::uint32_t>(value), 4); }
    void put(double value) { bits(std::bit_cast<std::uint64_t>(value), 8); }
    void put(std::int16_t value) { bits(static_cast<std::uint16_t>(value), 2); }
    template <class T, std::size_t N>
    void put(const std::array<T, N>& list) {
        bits(N, 4);
        for (const T& entry : list) put(entry);
    }

    std::string out_;
};

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    template <class T>
    void operator()(const char* name, T& value) {
        name_ = name;
        get(value);
    }
    bool atEnd() const { return bytes_.empty(); }

  private:
    [[noreturn]] void fail(const std::string& problem) const {
        throw HandOffFormatError("hand-off block: " + problem + " in the " + name_);
    }
    std::uint64_t bits(std::size_t bytes) {
        if (bytes_.size() < bytes) fail("the bytes end early");
        const std::uint64_t value = littleEndianAt(bytes_, 0, bytes);
        // Dropping what was read keeps the next value at offset 0 and lets atEnd mean that nothing
        // is left.
        bytes_.remove_prefix(bytes);
        return value;
    }
    void get(std::string& text) {
        const std::uint64_t length = bits(4);
        // Checked before the copy: substr would quietly give a shorter text, and remove_prefix
        // beyond the view's size is undefined.
        if (length > bytes_.size()) fail("a text runs past the end");
        text.assign(bytes_.substr(0, length));
        bytes_.remove_prefix(length);
    }
    void get(float& value) { value = std::bit_cast<float>(static_cast<std::uint32_t>(bits(4))); }
    void get(double& value) { value = std::bit_cast<double>(bits(8)); }
    void get(std::int16_t& value) {
        value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits(2)));
    }
    template <class T, std::size_t N>
    void get(std::array<T, N>& list) {
        const std::uint64_t count = bits(4);
        if (count != N)
            fail("a list of " + std::to_string(count) + " entries (" + std::to_string(N) +
                 " expected)");
        for (T& entry : list) get(entry);
    }

    std::string_view bytes_;
    const char* name_ = "";
};

}  // namespace

std::string encodeHandOff(const HandOffBlock& block) {
    Writer payload;
    visitBlock(block, payload);
    // The payload is built first because its size goes into the header ahead of it.
    std::string body = payload.take();
    std::string out(kMark);
    appendLittleEndian(out, kHandOffVersion, 2);
    appendLittleEndian(out, body.size(), 4);
    out += body;
    return out;
}

HandOffBlock decodeHandOff(std::string_view bytes) {
    // The size test also keeps the header reads below inside the bytes and bytes.size() -
    // kHeaderSize from wrapping around.
    if (bytes.size() < kHeaderSize || !bytes.starts_with(kMark))
        throw HandOffFormatError("hand-off block: not a block of this suite");
    if (const auto version = littleEndianAt(bytes, 4, 2); version != kHandOffVersion)
        throw HandOffFormatError("hand-off block: version " + std::to_string(version) +
                                 ", this program reads version " + std::to_string(kHandOffVersion));
    const std::size_t length = littleEndianAt(bytes, 6, 4);
    if (length != bytes.size() - kHeaderSize)
        throw HandOffFormatError("hand-off block: " + std::to_string(bytes.size() - kHeaderSize) +
                                 " bytes where its header promises " + std::to_string(length));
    HandOffBlock block;
    Reader reader(bytes.substr(kHeaderSize));
    visitBlock(block, reader);
    // The header's length covers only the total; the values may still add up to less.
    if (!reader.atEnd()) throw HandOffFormatError("hand-off block: bytes left over at its end");
    return block;
}

}  // namespace reelkeep::common
