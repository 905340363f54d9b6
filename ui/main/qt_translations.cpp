/*
 * Keeps Qt's Russian catalogue installed in the application while the interface is Russian, and
 * takes it out for another language or at destruction.
 */
#include "ui/main/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace lexoscope::ui {

QtTranslations::QtTranslations() : qtbase_(std::make_unique<QTranslator>()) {}

QtTranslations::~QtTranslations() {
    if (installed_)
        QCoreApplication::removeTranslator(qtbase_.get());
}

QString QtTranslations::Folder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void QtTranslations::Switch(Language language) {
    if (installed_) {
        QCoreApplication::removeTranslator(qtbase_.get());
        installed_ = false;
    }
    if (language != Language::Russian)
        return;
    // isEmpty holds until a load succeeds: the catalogue is read once, and a failed load is tried
    // again at the next switch to Russian.
    if (qtbase_->isEmpty() && !qtbase_->load(QStringLiteral("qtbase_ru"), Folder()))
        return;
    installed_ = QCoreApplication::installTranslator(qtbase_.get());
}

}  // namespace lexoscope::ui
