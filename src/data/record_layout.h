#pragma once
// Fixed-length records described once, as the list of their field widths.
// Field offsets and the record length are worked out from that list at
// compile time, so a layout cannot disagree with itself. Every field is
// ASCII text, left-justified and blank-padded; a value longer than its field
// is cut at the field width; numbers are stored as number texts (without
// the leading blank) and read by their numeric prefix.
//
//   inline constexpr FieldTable<3> kThingLayout{{12, 2, 10}};
//   enum class ThingField { kName = 1, kCode, kDate };
//   using ThingRecord = Record<kThingLayout, ThingField>;
//
// A Record owns its bytes (std::array<char, length>), which are read and
// written whole by DataFiles; a RecordView gives the same accessors on bytes
// held elsewhere, such as a packed sub-record inside a field.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/number_text.h"

namespace reelkeep::data {

struct FieldSpan {
    std::size_t offset;
    std::size_t width;
};

// The field widths of one record layout; fields are numbered from 1.
template <std::size_t N>
class FieldTable {
  public:
    explicit constexpr FieldTable(const std::array<std::uint16_t, N>& widths) {
        std::size_t offset = 0;
        for (std::size_t i = 0; i < N; ++i) {
            if (widths[i] == 0) throw std::logic_error("a field needs a width");
            fields_[i + 1] = FieldSpan{offset, widths[i]};
            offset += widths[i];
        }
        length_ = offset;
    }

    static constexpr std::size_t fieldCount() { return N; }
    constexpr std::size_t length() const { return length_; }
    // Field 1 ... N. Any other number is a programming fault.
    constexpr FieldSpan field(int number) const {
        if (number < 1 || static_cast<std::size_t>(number) > N) {
            throw std::out_of_range("no field " + std::to_string(number));
        }
        return fields_[static_cast<std::size_t>(number)];
    }
    constexpr std::size_t offset(int number) const { return field(number).offset; }
    constexpr std::size_t width(int number) const { return field(number).width; }

  private:
    std::array<FieldSpan, N + 1> fields_{};
    std::size_t length_ = 0;
};

// Text helpers on raw bytes, for the accessors below and for packed
// sub-fields that have no layout of their own.
namespace field_text {
inline constexpr char kBlank = ' ';

inline std::string_view text(std::span<const char> bytes, FieldSpan f) {
    return std::string_view(bytes.data() + f.offset, f.width);
}
// Trailing blanks removed.
inline std::string_view trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(kBlank);
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}
// Left-justified, blank-padded, cut at the field width.
inline void put(std::span<char> bytes, FieldSpan f, std::string_view value) {
    const std::size_t n = std::min(value.size(), f.width);
    char* at = bytes.data() + f.offset;
    std::copy_n(value.data(), n, at);
    std::fill(at + n, at + f.width, kBlank);
}
// True when every character of the text is `marker` (the "X" empty cell
// and deleted record marks).
inline bool allOf(std::string_view text, char marker) {
    return !text.empty() && text.find_first_not_of(marker) == std::string_view::npos;
}
}  // namespace field_text

// The accessors shared by Record and RecordView. `Id` is the layout's enum
// of field names (field numbers as values); plain numbers work too, for
// code that walks all fields.
template <const auto& Layout, typename Id, typename Self>
class FieldAccess {
  public:
    static constexpr std::size_t kLength = Layout.length();
    static constexpr std::size_t kFieldCount = Layout.fieldCount();

    // The stored text of a field, with its padding.
    std::string_view text(int number) const {
        return field_text::text(bytes(), Layout.field(number));
    }
    // The text with trailing blanks removed.
    std::string_view trimmed(int number) const { return field_text::trimmed(text(number)); }
    // The field's value as a number (its numeric prefix; blank reads as 0).
    double number(int number) const { return readNumber(text(number)); }
    std::int64_t whole(int number) const { return readWhole(text(number)); }
    // True when the field is filled with `marker` from end to end.
    bool filledWith(int number, char marker) const {
        return field_text::allOf(text(number), marker);
    }

    void setText(int number, std::string_view value) {
        field_text::put(mutableBytes(), Layout.field(number), value);
    }
    void setNumber(int number, double value, Precision precision = Precision::kSingle) {
        setText(number, numberText(value, precision));
    }
    // Writes the number only when the field does not already read as it,
    // so that a field another program wrote in its own number form ("5.00",
    // " 12") keeps its text while its value stays.
    void updateNumber(int number, double value, Precision precision = Precision::kSingle) {
        if (this->number(number) != value) setNumber(number, value, precision);
    }
    void fill(char c) { std::fill(mutableBytes().begin(), mutableBytes().end(), c); }
    void fillField(int number, char c) {
        const FieldSpan f = Layout.field(number);
        std::fill_n(mutableBytes().data() + f.offset, f.width, c);
    }

    // The same, by field name.
    std::string_view text(Id id) const requires(!std::is_same_v<Id, int>) { return text(n(id)); }
    std::string_view trimmed(Id id) const requires(!std::is_same_v<Id, int>) {
        return trimmed(n(id));
    }
    double number(Id id) const requires(!std::is_same_v<Id, int>) { return number(n(id)); }
    std::int64_t whole(Id id) const requires(!std::is_same_v<Id, int>) { return whole(n(id)); }
    bool filledWith(Id id, char marker) const requires(!std::is_same_v<Id, int>) {
        return filledWith(n(id), marker);
    }
    void setText(Id id, std::string_view value) requires(!std::is_same_v<Id, int>) {
        setText(n(id), value);
    }
    void setNumber(Id id, double value,
                   Precision precision = Precision::kSingle) requires(!std::is_same_v<Id, int>) {
        setNumber(n(id), value, precision);
    }
    void updateNumber(Id id, double value,
                      Precision precision = Precision::kSingle) requires(!std::is_same_v<Id, int>) {
        updateNumber(n(id), value, precision);
    }
    void fillField(Id id, char c) requires(!std::is_same_v<Id, int>) { fillField(n(id), c); }

    // Where a field lies in the record, for sub-records packed into it.
    static constexpr FieldSpan span(int number) { return Layout.field(number); }
    static constexpr FieldSpan span(Id id) requires(!std::is_same_v<Id, int>) {
        return span(n(id));
    }

    std::span<const char> bytes() const { return static_cast<const Self&>(*this).data(); }
    std::span<char> mutableBytes() { return static_cast<Self&>(*this).data(); }

  private:
    static constexpr int n(Id id) { return static_cast<int>(id); }
};

// A record that owns its bytes. A new record is all blanks.
template <const auto& Layout, typename Id = int>
class Record : public FieldAccess<Layout, Id, Record<Layout, Id>> {
  public:
    using Bytes = std::array<char, Layout.length()>;
    // The layout and field names, for views of the same record elsewhere.
    static constexpr const auto& kLayout = Layout;
    using FieldId = Id;

    Record() { bytes_.fill(field_text::kBlank); }

    std::span<char> data() { return bytes_; }
    std::span<const char> data() const { return bytes_; }
    Bytes& raw() { return bytes_; }
    const Bytes& raw() const { return bytes_; }

    friend bool operator==(const Record& a, const Record& b) { return a.bytes_ == b.bytes_; }

  private:
    Bytes bytes_;
};

// The same accessors on bytes owned elsewhere: exactly the layout's length
// of them, for example one packed line inside an invoice record. With
// `Char` = const char the view only reads.
template <const auto& Layout, typename Id = int, typename Char = char>
class RecordView : public FieldAccess<Layout, Id, RecordView<Layout, Id, Char>> {
  public:
    explicit RecordView(std::span<Char> bytes) : bytes_(bytes) {
        if (bytes.size() != Layout.length())
            throw std::invalid_argument("view of the wrong length");
    }
    // The view of field `number` of a record, whose width must be the
    // layout's length.
    template <typename Outer>
    static RecordView of(Outer& record, int number) {
        const FieldSpan f = Outer::span(number);
        if constexpr (std::is_const_v<Char>) {
            return RecordView(record.bytes().subspan(f.offset, f.width));
        } else {
            return RecordView(record.mutableBytes().subspan(f.offset, f.width));
        }
    }

    std::span<Char> data() { return bytes_; }
    std::span<const char> data() const { return bytes_; }

  private:
    std::span<Char> bytes_;
};

}  // namespace reelkeep::data
