#pragma once

#include "core/runs/table_format.h"

namespace lexoscope::formats {

// The formats are the ones a run request names.
using Format = lexoscope::TableFormat;
using ReportLanguage = lexoscope::ReportLanguage;

}  // namespace lexoscope::formats
