#pragma once

namespace lexoscope {

// How the table leaves the program: Text is the classic key=value form.
enum class TableFormat { Text, Tsv, Csv, Json, Html };

// The language of the HTML report's own texts.
enum class ReportLanguage { English, Russian };

}  // namespace lexoscope
