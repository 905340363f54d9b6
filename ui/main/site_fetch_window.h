#pragma once

#include <QStringList>
#include <QWidget>

#include "fetch/site_fetch.h"
#include "ui/dialogs/language.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lexoscope::ui {

// The controls of the window by name, for the tests.
namespace site_fetch_control {
inline constexpr const char* kWindow = "SiteFetchWindow";
inline constexpr const char* kFetched = "FetchedLabel";
inline constexpr const char* kQueued = "QueuedLabel";
inline constexpr const char* kFailed = "FailedLabel";
inline constexpr const char* kReceived = "ReceivedLabel";
inline constexpr const char* kStoppedList = "StoppedPages";
inline constexpr const char* kCancelButton = "CancelButton";
}  // namespace site_fetch_control

// The window shown while a site is read: the counts of the fetch, the pages
// it gave up, and Cancel. Closing it is Cancel too; it goes when its owner
// deletes it, once the fetch has ended.
class SiteFetchWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SiteFetchWindow(Language language);

    // Shows the window, not modal, centred over centreOver.
    void ShowOver(const QWidget* centreOver);

    void SetProgress(const fetch::FetchProgress& progress);
    void AddStoppedPages(const QStringList& lines);

    // Asks the fetch to stop, once.
    void Cancel();

  signals:
    void cancelRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QString SizeText(std::int64_t bytes) const;

    Language language_;
    bool cancelled_ = false;
    QLabel* fetched_ = nullptr;
    QLabel* queued_ = nullptr;
    QLabel* failed_ = nullptr;
    QLabel* received_ = nullptr;
    QPlainTextEdit* stopped_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace lexoscope::ui
