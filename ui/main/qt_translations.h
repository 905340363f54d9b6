#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

#include "ui/dialogs/language.h"

namespace lexoscope::ui {

// Qt's own texts (the file dialogs, the buttons of message boxes) in the
// interface language: Debian's qt6-translations-l10n, found where Qt keeps
// its translations. English needs none: Qt's own texts are English.
class QtTranslations {
  public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // A catalogue that cannot be loaded leaves Qt's texts English.
    void Switch(Language language);

    // The folder of Qt's translations.
    static QString Folder();

  private:
    std::unique_ptr<QTranslator> qtbase_;
    bool installed_ = false;
};

}  // namespace lexoscope::ui
