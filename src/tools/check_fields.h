#pragma once
// The checks of a data directory share the files, the report and what the
// files read first told about the stock; and every record check asks the
// same questions of its fields: is this a date, a number, a code in range.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/access.h"
#include "data/stock.h"
#include "tools/calendar.h"
#include "tools/check_report.h"

namespace reelkeep::tools {

// The sizes of the stock and item files, which the customer records and
// the invoice lines refer into.
struct StockFacts {
    long copyRecords = 0;
    long titleRecords = 0;
    long playerRecords = 0;
    long miscRecords = 0;
    long merchRecords = 0;
};

struct CheckContext {
    data::DataFiles& files;
    CheckReport& report;
    Calendar calendar;
    StockFacts stock;
};

// True for a number text as fields hold it: blanks around an optional sign,
// digits with an optional decimal point and an optional exponent.
bool isNumberText(std::string_view text);
// The same, or blank (a number field may be empty).
bool isNumberOrBlank(std::string_view text);

// A number field as the programs read it: whether it holds a number text or
// is blank, and its value as a whole number (blank is 0), in one pass over
// the field.
struct NumberField {
    bool numberOrBlank = true;
    std::int64_t whole = 0;
};
NumberField readNumberField(std::string_view text);

// The counters of a store in its KEYS.FIL record (capacity, highest number,
// empty cells, scan start) that are not a whole number from 0 to the
// highest customer number (the scan start one more); blank reads as 0. A damaged capacity reads as
// a closed store, so without this a store that is broken past repair would pass every check and be
// passed over by the re-index without a word.
struct CounterFieldFault {
    int field;
    std::string_view label;
    long highest;
    std::string text;

    // ""abc" is not a whole number 0-9999"
    std::string problem() const;
};
std::vector<CounterFieldFault> damagedCounterFields(const data::KeyRecord& record);

// Reports a file that is missing and gives false, so the caller skips it.
bool requireFile(CheckContext& context, std::string_view name);

// Runs one file's check; a file that cannot be read is reported with the
// system's reason instead of ending the whole check.
void checkGuarded(CheckContext& context, std::string_view name, const std::function<void()>& check);

// Reports a file whose length is not whole records of `recordLength` bytes;
// the file must be open in `slot`.
void checkWholeRecords(CheckContext& context, int slot, std::string_view name,
                       std::size_t recordLength);

// The field checks of one record of one file, which must outlive it. Every
// record of a store is checked and almost none has a fault, so the place a
// finding names is only put into words once there is one.
class FieldCheck {
  public:
    // An invoice other than 0 names the record by it too: "record 4 (invoice 3)".
    FieldCheck(CheckContext& context, std::string_view file, long record, long invoice = 0);

    // A date, or blank.
    void date(int field, std::string_view label, std::string_view text);
    // A number, or blank; false when the field is neither (and so reported).
    bool number(int field, std::string_view label, std::string_view text);
    // A whole number lowest-highest; blank reads as 0.
    void code(int field, std::string_view label, std::string_view text, long lowest, long highest);

    void fault(std::string_view what);
    void fieldFault(int field, std::string_view label, std::string_view what);

  private:
    std::string place() const;

    CheckContext& context_;
    std::string_view file_;
    long record_;
    long invoice_;
};

}  // namespace reelkeep::tools
