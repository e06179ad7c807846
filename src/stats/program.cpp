/*
 * Builds the run's state around one frame, from which the data files take their directory, network
 * mode and error handling.
 */
#include "stats/program.h"

#include "common/dates.h"

namespace reelkeep::stats {

StatisticsProgram::StatisticsProgram(common::Frame& frame)
    : frame(frame),
      fieldEditor(frame),
      files(frame.block.dataDirectory, frame.block.networkMode(), frame.errors) {}

std::string startPurchasedBefore(const StatisticsProgram& program) {
    return common::dateText(program.frame.block, program.frame.todayNumber + 90);
}

}  // namespace reelkeep::stats
