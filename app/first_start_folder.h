#pragma once

#include <QString>

namespace lexoscope::app {

// The folder a first start lists. An installed program finds its sample pages
// at installedExamples, a path relative to the program's folder (its bin/);
// a program run from the build tree has them beside it, in its own folder.
QString FirstStartFolder(const QString& programFolder, const QString& installedExamples);

}  // namespace lexoscope::app
