#pragma once

#include <QLabel>
#include <QWidget>

#include "ui/dialogs/language.h"

namespace lexoscope::ui {

// The window shown while a checked-files run works. It has no buttons: the
// run decides when it goes.
class ProgressWindow : public QWidget {
    Q_OBJECT
  public:
    explicit ProgressWindow(LanguageReader readLanguage);

    // Sets the texts of the stored language and shows the window, not modal,
    // centred over centreOver. Throws what the language reader throws, before
    // anything is shown.
    void ShowOver(const QWidget* centreOver);

    // The step the run is at, in a line under the request to wait.
    void SetStep(const QString& text);

  private:
    LanguageReader readLanguage_;
    QLabel* infoLabel_;
    QLabel* stepLabel_;
};

}  // namespace lexoscope::ui
