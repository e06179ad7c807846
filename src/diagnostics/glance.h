#pragma once
// GLANCE, the suite's diagnostic program: one screen that shows what a
// program of the suite was handed and how the terminal shows the frame.
//
//   rows 3-8    the hand-off block's main values: the directories, display
//               mode, network keyword, terminal number, sound switch and
//               printer destination
//   rows 10-11  the nine colour pairs of the colour scheme, each in its own
//               attribute and named by its two colours, and the box
//               attribute
//   rows 13-20  all 256 characters of the PC character set, 32 to a row
//   row 21      the key test: the PC key code (character code and scan code)
//               and name of the last key pressed
//
// Caps Lock is off on this screen, so the key test shows keys as typed. Esc
// twice in a row leaves: to HUB.EXE in the block's program directory as the
// other programs do, or, when there is no such program, the program ends.

#include "common/main_loop.h"

namespace reelkeep::diagnostics {

inline constexpr const char* kGlanceProgramName = "GLANCE.EXE";

// The program's one place: its screen.
enum class GlancePlace { Diagnostics };

common::ProgramPlaces<GlancePlace> glanceProgram();

}  // namespace reelkeep::diagnostics
