#pragma once

namespace lexoscope::formats {

// How the table leaves the program: Text is the classic key=value form.
enum class Format { Text, Tsv, Csv, Json };

}  // namespace lexoscope::formats
