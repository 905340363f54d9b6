/*
 * Joins the two paths, resolves any "..", and returns the program's folder unless the result is an
 * existing folder.
 */
#include "app/first_start_folder.h"

#include <QDir>
#include <QFileInfo>

namespace lexoscope::app {

QString FirstStartFolder(const QString& programFolder, const QString& installedExamples) {
    const QString examples = QDir::cleanPath(QDir(programFolder).filePath(installedExamples));
    return QFileInfo(examples).isDir() ? examples : programFolder;
}

}  // namespace lexoscope::app
