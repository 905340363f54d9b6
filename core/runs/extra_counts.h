#pragma once

#include <string>

#include "core/reading/buffers.h"
#include "core/runs/run_settings.h"

namespace lexoscope {

// Whether a run counts more than the word table (phrases, fields); both go
// to the run's details, so a run without details counts neither. With
// phrases and without fields, the details hold the phrase table in place of
// the groups' details (the table itself is as ever).
bool CountsExtras(const RunSettings& settings);

// The stripping and the word step of the single-file run on the loaded page,
// counting the phrases and the fields besides. The table and the details are
// those of the plain run.
void StripAndCountWithExtras(const std::string& path, const RunSettings& settings,
                             Buffers& buffers);

}  // namespace lexoscope
