#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>
#include <cstddef>
#include <functional>

#include "ui/dialogs/language.h"

class QProgressBar;
class QPushButton;

namespace lexoscope::ui {

// The window shown while a checked-files run works: a bar of the entries
// done, the time left once it can be told, the step, and Cancel. Closing it
// or Esc is Cancel too; it goes when its owner deletes it, once the run has
// ended.
//
// Within the designed 301 x 70: the bar and the time left above the request
// to wait (16,24 273x14), the step and Cancel below it.
class ProgressWindow : public QWidget {
    Q_OBJECT
  public:
    // The milliseconds since the window was shown; tests put their own.
    using Clock = std::function<qint64()>;

    explicit ProgressWindow(LanguageReader readLanguage);

    // Sets the texts of the stored language and shows the window, not modal,
    // centred over centreOver. Throws what the language reader throws, before
    // anything is shown.
    void ShowOver(const QWidget* centreOver);

    // The step the run is at, in a line under the request to wait.
    void SetStep(const QString& text);

    // done of count entries are done: fills the bar, and tells the time left
    // once at least kLeastEntries are done and kLeastMs have passed.
    void SetProgress(std::size_t done, std::size_t count);

    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Asks the run to stop, once.
    void Cancel();
    bool Cancelled() const { return cancelled_; }

    static constexpr std::size_t kLeastEntries = 3;
    static constexpr qint64 kLeastMs = 1000;

  signals:
    void cancelRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString TimeLeftText(qint64 ms) const;

    LanguageReader readLanguage_;
    Language language_ = Language::Russian;
    QElapsedTimer shown_;
    Clock clock_;
    bool cancelled_ = false;
    QLabel* infoLabel_;
    QLabel* stepLabel_;
    QLabel* timeLeftLabel_;
    QProgressBar* bar_;
    QPushButton* cancelButton_;
};

}  // namespace lexoscope::ui
