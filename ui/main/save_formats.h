#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/buffers.h"
#include "core/codepage.h"
#include "formats/format.h"
#include "ui/dialogs/language.h"
#include "ui/main/run_details.h"

namespace lexoscope::ui {

// The save dialog's file types in the language: the classic text file first,
// then TSV, CSV, JSON, the HTML report and all files.
QStringList SaveNameFilters(Language language);

// The format a file is written in, by its suffix: nothing for the classic
// file (.txt, any other suffix or none).
std::optional<formats::Format> FormatOfFile(const QString& path);

// Saves the table into path in the format its suffix names, as the command
// line's --format does (the HTML report's texts in the language); the
// classic file as SaveResultTable does. The same rules for replacing a file
// and the same errors.
void SaveTableAs(const QString& path, const ResultTable& table, const RunDetails& details,
                 const CodePage& codePage, Language language);

}  // namespace lexoscope::ui
