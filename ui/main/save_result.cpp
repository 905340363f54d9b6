#include "ui/main/save_result.h"

#include <QFile>
#include <QFileInfo>

#include "core/reading/result_file.h"

namespace lexoscope::ui {

void SaveResultTable(const QString& path, const ResultTable& table) {
    // The command line's writer: the same rules for links, devices, FIFOs,
    // read-only files and leftovers of a save that was killed.
    SaveResultFile(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString(), table);
}

}  // namespace lexoscope::ui
