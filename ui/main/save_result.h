#pragma once

#include <QString>

#include "core/buffers.h"

namespace lexoscope::ui {

// Replaces the file with the saved form of the table. The file is replaced
// only once it is completely written, so a failure leaves any existing file
// untouched. Throws Error("Cannot create file \"%s\". %s") when the file
// cannot be created and Error("Stream write error") when writing fails.
void SaveResultTable(const QString& path, const Page3List& table);

}  // namespace lexoscope::ui
