#pragma once

#include <QString>

#include "core/reading/buffers.h"

namespace lexoscope::ui {

// Saves the table as lexoscope::SaveResultFile does: a regular file is
// replaced only once it is completely written, so a failure leaves it
// untouched. Throws Error("Cannot create file \"%s\". <reason>") when the
// file cannot be created and Error("Stream write error. <reason>: \"%s\"")
// when writing fails.
void SaveResultTable(const QString& path, const ResultTable& table);

}  // namespace lexoscope::ui
