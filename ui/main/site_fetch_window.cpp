/*
 * Shows how a site fetch is going: four counters, a list of stopped pages and a button to cancel.
 * Data comes in through SetProgress and AddStoppedPages, and the only thing going out is
 * cancelRequested, emitted at most once. Closing the window takes the same path as the button and
 * leaves it on screen, so the code that shows the window also has to remove it.
 */
#include "ui/main/site_fetch_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/main/languages.h"

namespace lexoscope::ui {

namespace {

// Returns the widget with its own type, so one can be made, named and assigned in a single
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The stopped pages kept on show; the fetch's list file holds them all.
constexpr int kMostStoppedLines = 1000;

}  // namespace

// CustomizeWindowHint turns off the default decorations, leaving just the title and the close
// button. There is no parent, so no other widget deletes this window.
SiteFetchWindow::SiteFetchWindow(Language language)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      language_(language) {
    const SiteReadingTexts& texts = SiteTextsFor(language_);
    setObjectName(QString::fromLatin1(site_fetch_control::kWindow));
    setWindowTitle(Text(texts.progressTitle));

    // Widgets are made without a parent here; they become the window's children when their layouts
    // join the one set on it below.
    fetched_ = Named(new QLabel, site_fetch_control::kFetched);
    queued_ = Named(new QLabel, site_fetch_control::kQueued);
    failed_ = Named(new QLabel, site_fetch_control::kFailed);
    received_ = Named(new QLabel, site_fetch_control::kReceived);
    auto* counts = new QGridLayout;
    counts->addWidget(fetched_, 0, 0);
    counts->addWidget(queued_, 0, 1);
    counts->addWidget(failed_, 1, 0);
    counts->addWidget(received_, 1, 1);

    stopped_ = Named(new QPlainTextEdit, site_fetch_control::kStoppedList);
    stopped_->setReadOnly(true);
    stopped_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Past this limit the oldest lines are dropped from the top, so a long fetch cannot grow the
    // list without end.
    stopped_->setMaximumBlockCount(kMostStoppedLines);

    cancelButton_ =
        Named(new QPushButton(Text(texts.cancelButton)), site_fetch_control::kCancelButton);
    connect(cancelButton_, &QPushButton::clicked, this, &SiteFetchWindow::Cancel);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addWidget(new QLabel(Text(texts.stoppedList)));
    layout->addWidget(stopped_);
    layout->addLayout(buttonRow);
    resize(460, 300);
    // Gives the labels their text before the first report; it needs all four to exist.
    SetProgress({});
}

// Centres on a top-level widget, whose geometry is in screen coordinates. With its centre at (500,
// 400) and this window 460 by 300, rect().center() is (229, 149) and the window moves to (271,
// 251). With null the placement is left to the system.
void SiteFetchWindow::ShowOver(const QWidget* centreOver) {
    if (centreOver != nullptr)
        move(centreOver->geometry().center() - rect().center());
    show();
}

// The figures are totals that replace the earlier text, so a skipped report loses nothing.
void SiteFetchWindow::SetProgress(const fetch::FetchProgress& progress) {
    const SiteReadingTexts& texts = SiteTextsFor(language_);
    fetched_->setText(Text(texts.fetched).arg(NumberText(language_, progress.fetched)));
    queued_->setText(Text(texts.queued).arg(NumberText(language_, progress.queued)));
    failed_->setText(Text(texts.failed).arg(NumberText(language_, progress.failed)));
    received_->setText(Text(texts.received).arg(SizeText(progress.bytes)));
}

// Below 1048576 bytes the size is in whole kilobytes, 51200 giving 50; from there on in megabytes
// with one decimal, 1536000 giving 1.5, or 1,5 in Russian.
QString SiteFetchWindow::SizeText(std::int64_t bytes) const {
    const SiteReadingTexts& texts = SiteTextsFor(language_);
    const QLocale locale(language_ == Language::Russian ? QLocale::Russian : QLocale::English);
    constexpr double kKilo = 1024;
    constexpr std::int64_t kMega = 1024 * 1024;
    if (bytes < kMega)
        return Text(texts.kilobytes)
            .arg(locale.toString(static_cast<double>(bytes) / kKilo, 'f', 0));
    return Text(texts.megabytes)
        .arg(locale.toString(static_cast<double>(bytes) / (kKilo * kKilo), 'f', 1));
}

void SiteFetchWindow::AddStoppedPages(const QStringList& lines) {
    for (const QString& line : lines)
        stopped_->appendPlainText(line);
}

void SiteFetchWindow::Cancel() {
    // The button and closeEvent both lead here, and disabling the button does not stop a second
    // close, so the flag is what keeps the signal single. It is set before the signal goes out, so
    // a slot that closes the window does not emit it again.
    if (cancelled_)
        return;
    cancelled_ = true;
    cancelButton_->setEnabled(false);
    cancelButton_->setText(Text(SiteTextsFor(language_).stopping));
    emit cancelRequested();
}

void SiteFetchWindow::closeEvent(QCloseEvent* event) {
    // The fetch ends soon after; its end takes the window away.
    Cancel();
    // An accepted event would hide the window while the fetch is still stopping.
    event->ignore();
}

}  // namespace lexoscope::ui
