#pragma once
// The check of the small text files: the option lists, the skip table, the
// company settings and the daily values.

#include "tools/check_fields.h"

namespace reelkeep::tools {

void checkSettingsFiles(CheckContext& context);

}  // namespace reelkeep::tools
