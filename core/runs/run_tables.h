#pragma once

#include "core/runs/run_settings.h"
#include "core/tables/table_counters.h"

namespace lexoscope {

enum class RunKind { SingleFile, Checked };

// The tables a run counts besides the word table, as its settings ask: the
// one place that reads them. Only the checked-files run leaves out repeated
// fragments.
TableChoice TablesOf(const RunSettings& settings, RunKind kind);

// How the run reads its pages.
inline Reading ReadingOf(const RunSettings& settings) {
    return settings.reading;
}

}  // namespace lexoscope
