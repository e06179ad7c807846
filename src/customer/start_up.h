#pragma once
// The customer program's own start-up, run once before its first screen.

namespace reelkeep::customer {

struct CustomerProgram;

// Opens KEYS.FIL. Started by hand (no hand-off block from the suite's menu
// program), also loads what that program would have put in the block from
// the data directory: the company settings and table (COMPANY.DTA), the
// daily values (DAILY.DTA), the option lists (OPTIONS.DTA) and the skip
// table (SKIP.DTA; without it no field is skipped). A missing company,
// daily or options file leaves those values empty.
void startUp(CustomerProgram& program);

}  // namespace reelkeep::customer
