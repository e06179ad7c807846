#include "stats/program.h"

namespace reelkeep::stats {

StatisticsProgram::StatisticsProgram(common::Frame& frame)
    : frame(frame),
      fieldEditor(frame),
      files(frame.block.dataDirectory, frame.block.networkMode(), frame.errors) {}

}  // namespace reelkeep::stats
