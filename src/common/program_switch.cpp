#include "common/program_switch.h"

#include <stdexcept>

#include "common/errors.h"
#include "common/handoff_codec.h"
#include "common/screen.h"

namespace reelkeep::common {

void switchProgram(Frame& frame, const ProgramSwitch& target,
                   const std::function<void(Frame&)>& closeFiles) {
    if (!target.message.empty()) titleFrame(frame, target.message, line::kAngles);
    if (target.closeFiles && closeFiles) closeFiles(frame);
    const std::string path = target.directory + target.file;
    try {
        frame.console.programs.startProgram(path, encodeHandOff(frame.block));
    } catch (const platform::RunError& error) {
        // The program that could not start is the file the error is about,
        // not the data file used last.
        frame.errors.recordedFile = path;
        throw platform::RunError(error.code(), location::kProgramStart, error.device(),
                                 error.what());
    }
    // A starter must not come back; if one does, that is a fault of its own.
    throw std::logic_error("the program starter returned from starting " + path);
}

void returnToMainMenu(Frame& frame) {
    try {
        switchProgram(frame, {frame.block.programDirectory, "HUB.EXE", "PROCEEDING TO MAIN MENU"});
    } catch (const platform::RunError& error) {
        if (error.code() != platform::kFileNotFound) throw;
    }
}

}  // namespace reelkeep::common
