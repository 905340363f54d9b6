#include "core/runs/run_tables.h"

namespace lexoscope {

TableChoice TablesOf(const RunSettings& settings, RunKind kind) {
    TableChoice choice{.reading = ReadingOf(settings)};
    // Both go to the run's details: a run without them counts neither.
    if (settings.details != nullptr) {
        choice.details = settings.details;
        choice.byField = settings.request.byField;
        choice.phrases = settings.request.phrases;
    }
    if (kind == RunKind::Checked) {
        choice.dropRepeatedShare = settings.request.dropRepeatedShare;
        choice.dropped = settings.dropped;
    }
    return choice;
}

}  // namespace lexoscope
