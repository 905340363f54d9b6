#include "ui/main/save_result.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "core/error.h"
#include "core/result_file.h"

namespace lexoscope::ui {

void SaveResultTable(const QString& path, const Page3List& table) {
    QSaveFile file(path);
    errno = 0;
    // Unbuffered: a buffered write that the system cuts short would still be
    // committed, leaving a truncated file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // The system's own words for the cause, as for any file that cannot be created.
        const int cause = errno;
        const std::string reason =
            cause != 0 ? std::strerror(cause) : file.errorString().toStdString();
        throw Error("Cannot create file \"" +
                    QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString() + "\". " +
                    reason);
    }
    const std::string bytes = ResultFileBytes(table);
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        file.cancelWriting();
        throw Error("Stream write error");
    }
}

}  // namespace lexoscope::ui
