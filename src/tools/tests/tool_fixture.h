#pragma once
// A data directory for one test, made by the tool itself, with the means
// to run the tool on it, to file customers the way the customer program
// does and to damage single fields for the check to find.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/customers.h"
#include "data/indexes.h"
#include "data/stock.h"
#include "data/store_counters.h"
#include "data/tests/scratch_dir.h"
#include "tools/arrange.h"

namespace reelkeep::tools::testing {

using data::testing::ScratchDir;

inline constexpr platform::CivilDate kToday{1995, 9, 15};

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;

    // The output lines (the findings of a check and its closing line).
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
};

inline ToolRun runTool(std::vector<std::string> arguments) {
    std::ostringstream out, err;
    ToolRun run;
    run.status = runArrange(arguments, out, err, kToday);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A customer as the customer program files it on its first save.
struct NewCustomer {
    long cell;
    std::string lastName;
    std::string homePhone;
};

class DataDirectory {
  public:
    DataDirectory() : files_(dir_.prefix(), false, errors_) {}

    const ScratchDir& dir() const { return dir_; }
    std::string path() const { return dir_.path().string(); }
    data::DataFiles& files() { return files_; }

    // A fresh directory of `stores` open stores of `capacity` cells.
    void init(int stores = 1, long capacity = 40) {
        const ToolRun run = runTool({"init", path(), "--force", "--stores", std::to_string(stores),
                                     "--capacity", std::to_string(capacity)});
        ASSERT_EQ(run.status, 0) << run.err;
    }

    // Writes both records, files both index entries and counts the first
    // save, as the customer program's editor does.
    void add(int store, const NewCustomer& c) {
        data::CustomerFiles customers(files_, std::to_string(store));
        data::CustomerRecordA a;
        a.setText(data::CustomerA::kLastName, c.lastName);
        a.setText(data::CustomerA::kCardHolderName, "PAT");
        a.setText(data::CustomerA::kCity, "1");
        a.setText(data::CustomerA::kState, "CA");
        a.setText(data::CustomerA::kHomePhone, c.homePhone);
        a.setText(data::CustomerA::kBankCardType, "0");
        data::CustomerRecordB b;
        b.setText(data::CustomerB::kOwnsVcr, "Y");
        b.setText(data::CustomerB::kFirstVisitDate, "09-15-1995");
        b.setText(data::CustomerB::kMembershipType, "0");
        b.fillField(data::CustomerB::kUnused, data::kEmptyMark);
        customers.writeA(c.cell, a);
        customers.writeB(c.cell, b);
        data::StoreIndexes indexes(customers);
        indexes.insert(data::IndexKind::kName, c.cell, c.lastName);
        if (!data::indexKey(data::IndexKind::kPhone, c.homePhone).empty())
            indexes.insert(data::IndexKind::kPhone, c.cell, c.homePhone);
        data::kKeyFile.open(files_);
        data::recordFirstSave(files_, store, c.cell);
        files_.closeAll();
    }

    // Puts `value` into the file at `record` (record length `length`) and
    // byte `offset` within it, changing nothing else.
    void patch(const std::string& name, std::size_t length, long record, std::size_t offset,
               std::string_view value) {
        files_.closeAll();
        std::string bytes = dir_.read(name);
        bytes.replace(static_cast<std::size_t>(record - 1) * length + offset, value.size(), value);
        dir_.write(name, bytes);
    }

    ToolRun check() {
        files_.closeAll();
        return runTool({"check", path()});
    }

  private:
    ScratchDir dir_;
    platform::ErrorContext errors_;
    data::DataFiles files_;
};

}  // namespace reelkeep::tools::testing
