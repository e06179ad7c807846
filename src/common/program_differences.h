#pragma once
// The small ways in which the programs of the suite behave differently on
// the same frame. Each program runs with one value of this struct; the
// shared screens and the field editor read these fields instead of asking
// which program they are in.

namespace reelkeep::common {

struct ProgramDifferences {
    // A field's initial text is cut at its first run of this many blanks:
    // the program's longest field, so every trailing blank goes while the
    // blanks inside a value stay.
    int blankRunEndingInitialText;
    // A blank typed into a date field is taken as the "-" separator, or kept
    // as a blank for the caller's date check to judge.
    bool dateBlankBecomesDash;
    // Backspace at a field's first place sounds the speaker's beep, or
    // writes the bell text like any other refusal.
    bool backspaceAtStartBeeps;
    // The row of "TOO LARGE!" and "TOO SMALL!": below the program's work
    // area, clear of whatever its screens show in the rows above.
    int limitMessageRow;
    // A limit message that goes unanswered also drops what was typed ahead,
    // so keys typed blindly during it do no harm.
    bool limitMessageDropsTypeAhead;
    // The title frame sets the screen border to black.
    bool titleFrameBlackensBorder;
};

// patr, customer maintenance.
inline constexpr ProgramDifferences kCustomerProgram{
    .blankRunEndingInitialText = 25,
    .dateBlankBecomesDash = false,
    .backspaceAtStartBeeps = true,
    .limitMessageRow = 23,
    .limitMessageDropsTypeAhead = true,
    .titleFrameBlackensBorder = true,
};

// tally, the movie statistics reports.
inline constexpr ProgramDifferences kStatisticsProgram{
    .blankRunEndingInitialText = 33,
    .dateBlankBecomesDash = true,
    .backspaceAtStartBeeps = false,
    .limitMessageRow = 21,
    .limitMessageDropsTypeAhead = false,
    .titleFrameBlackensBorder = false,
};

// glance, the diagnostic screen: its own value, so that it can part from
// the customer program's without touching patr; today it draws its frame as
// patr does, and its fields, should it ask any, behave alike.
inline constexpr ProgramDifferences kDiagnosticProgram = kCustomerProgram;

// hub, the main menu, and arrange's re-index screen: the suite's own menus,
// drawn and answered as the customer program's menu is, with a value of
// their own for the same reason as glance's.
inline constexpr ProgramDifferences kMenuProgram = kCustomerProgram;

}  // namespace reelkeep::common
