#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/reading/buffer_text.h"
#include "core/reading/buffers.h"
#include "core/text/codepage.h"
#include "formats/format.h"
#include "ui/dialogs/language.h"
#include "ui/main/run_details.h"

namespace lexoscope::ui {

// What the formats besides the classic file hold: the table on screen, or
// (after a run that counted phrases) the phrases, or the words with their
// fields and the phrases.
enum class SavedTables { Words, Phrases, WordsAndPhrases };
SavedTables SavedTablesOf(const RunDetails& details);

// The save dialog's file types in the language: the classic text file first,
// then TSV, CSV, JSON, the HTML report and all files. The classic file's and
// all files' names are English in both languages for a table of code page
// bytes; for a Unicode run's table (utf8) they say the file is UTF-8, in the
// window's language. When the formats hold other tables than the classic
// file, each type but all files says which it holds.
QStringList SaveNameFilters(Language language, bool utf8 = false,
                            SavedTables tables = SavedTables::Words);

// The format a file is written in, by its suffix: nothing for the classic
// file (.txt, any other suffix or none).
std::optional<formats::Format> FormatOfFile(const QString& path);

// Saves the table into path in the format its suffix names, as the command
// line's --format does (the HTML report's texts in the language); the
// classic file as SaveResultTable does. The same rules for replacing a file
// and the same errors.
void SaveTableAs(const QString& path, const ResultTable& table, const RunDetails& details,
                 const BufferText& texts, Language language);

}  // namespace lexoscope::ui
