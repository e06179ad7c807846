#pragma once
// Small stock fixtures for the statistics tests: copy and title records
// built field by field, the hand-off block's calendar and period close
// dates, and a data directory holding the three stock files.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dates.h"
#include "common/handoff.h"
#include "data/access.h"
#include "data/company_file.h"
#include "data/stock.h"
#include "data/tests/scratch_dir.h"
#include "platform/run_error.h"

namespace reelkeep::stats::testing {

using data::CopyField;
using data::TitleField;

// Today in every test: 12-21-2026. Period C was closed 81 days before, on
// 10-01-2026; period A on 01-01-2026; period B never.
inline constexpr std::string_view kToday = "12-21-2026";
inline constexpr std::string_view kClosedA = "01-01-2026";
inline constexpr std::string_view kClosedC = "10-01-2026";

inline common::HandOffBlock reportBlock() {
    common::HandOffBlock block;
    common::fillDateTables(block);
    auto& company = block.companySettings;
    company[static_cast<std::size_t>(data::company::periodClosedEntry(data::Period::kA))] =
        kClosedA;
    company[static_cast<std::size_t>(data::company::periodClosedEntry(data::Period::kC))] =
        kClosedC;
    return block;
}

template <typename Field>
using FieldValues = std::initializer_list<std::pair<Field, std::string_view>>;

inline data::CopyRecord copyWith(FieldValues<CopyField> fields) {
    data::CopyRecord copy;
    for (const auto& [field, value] : fields) copy.setText(field, value);
    return copy;
}

inline data::TitleRecord titleWith(FieldValues<TitleField> fields) {
    data::TitleRecord title;
    for (const auto& [field, value] : fields) title.setText(field, value);
    return title;
}

// A data directory with MOVIES.FIL, TITLES.FIL and KEYS.FIL of the given
// records (KEYS.FIL counting them), open in a DataFiles.
class StockDirectory {
  public:
    StockDirectory(const std::vector<data::CopyRecord>& copies,
                   const std::vector<data::TitleRecord>& titles) {
        writeRecords(data::files::kMovies, copies);
        writeRecords(data::files::kTitles, titles);
        std::vector<data::KeyRecord> keys(2);
        keys[0].setNumber(data::keys::kInUseField, static_cast<double>(copies.size()));
        keys[1].setNumber(data::keys::kInUseField, static_cast<double>(titles.size()));
        writeRecords(data::files::kKeys, keys);
        data::kKeyFile.open(files);
    }

    std::string path(std::string_view name) const { return dir.prefix() + std::string(name); }

    data::testing::ScratchDir dir;
    platform::ErrorContext errors;
    data::DataFiles files{dir.prefix(), false, errors};

  private:
    template <typename Rec>
    void writeRecords(std::string_view name, const std::vector<Rec>& records) {
        std::string bytes;
        for (const Rec& record : records) bytes.append(record.raw().data(), Rec::kLength);
        dir.write(name, bytes);
    }
};

}  // namespace reelkeep::stats::testing
