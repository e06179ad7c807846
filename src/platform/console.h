#pragma once
// Everything of the machine a program uses, passed to the screens together.

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/programs.h"
#include "platform/speaker.h"
#include "platform/video.h"

namespace reelkeep::platform {

struct Console {
    Video& video;
    Keyboard& keyboard;
    Clock& clock;
    Speaker& speaker;
    Printer& printer;
    ProgramStarter& programs;
};

}  // namespace reelkeep::platform
