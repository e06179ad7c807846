#include "customer/start_up.h"

#include "common/main_loop.h"
#include "customer/program.h"
#include "data/company_file.h"
#include "data/options.h"
#include "data/stock.h"

namespace reelkeep::customer {

void startUp(CustomerProgram& program) {
    auto& files = program.files;
    data::kKeyFile.open(files);
    if (!program.frame.console.programs.receivedHandOff().empty()) return;
    auto& block = program.block();
    if (files.exists(data::files::kCompany))
        data::loadCompany(files, block.companySettings, block.companyTable);
    if (files.exists(data::files::kDaily)) data::loadDaily(files, block.dailyValues);
    if (files.exists(data::files::kOptions)) data::loadOptions(files, block.options);
    block.skipTable = data::loadSkipTable(files);
}

int runCustomerProgram(common::Frame& frame) {
    CustomerProgram program(frame);
    common::ProgramParts parts;
    parts.startUp = [&](common::Frame&) { startUp(program); };
    parts.firstScreen =
        common::Screen([&](common::Frame&) -> common::Screen { runCustomerScreens(program); });
    parts.closeFiles = [&](common::Frame&) { program.files.closeAll(); };
    return common::runProgram(frame, parts);
}

}  // namespace reelkeep::customer
