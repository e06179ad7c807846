#pragma once
// The report the criteria ask for, run by the report place of the screen
// loop once the operator has pressed Esc on the criteria form: the copy
// report or the title report with their printouts. When it returns, or
// jumps back with GoTo{Place::CriteriaPage1} when abandoned, the form comes
// back on page 1, drawn anew, with the answers as they were.

namespace reelkeep::stats {

struct StatisticsProgram;

void runReport(StatisticsProgram& program);

}  // namespace reelkeep::stats
