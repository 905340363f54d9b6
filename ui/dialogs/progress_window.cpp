/*
 * Shows how far a run has got, estimates the time left and reports a wish to stop. ShowOver picks
 * the language, starts the clock and shows the window; SetStep and SetProgress then update it. The
 * button, Escape and closing the window all lead to Cancel, which emits its signal once. The
 * window does not end the run or hide itself: that is left to the receiver of the signal.
 */
#include "ui/dialogs/progress_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace lexoscope::ui {

namespace {

// UTF-8 texts of one language; the blank that starts each title is part of it.
struct ProgressWindowTexts {
    const char* title;
    const char* info;
    const char* cancel;
    // %1: the time, as h:mm:ss or m:ss.
    const char* timeLeft;
};

const ProgressWindowTexts kRussian = {" Сбор данных", "Пожалуйста, подождите...", "Отмена",
                                      "ещё %1"};
const ProgressWindowTexts kEnglish = {" Collecting data", "Please wait...", "Cancel", "%1 left"};

// Before any language is applied the title has no leading blank.
constexpr const char* kDesignedTitle = "Сбор данных";

const ProgressWindowTexts& TextsFor(Language language) {
    return language == Language::Russian ? kRussian : kEnglish;
}

}  // namespace

// The Russian texts set here are placeholders until ShowOver applies the stored language.
ProgressWindow::ProgressWindow(LanguageReader readLanguage)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      readLanguage_(std::move(readLanguage)) {
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(301, 70);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setWindowTitle(QString::fromUtf8(kDesignedTitle));

    // The top strip, above the request to wait: the bar, and at its right
    // the time left.
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setGeometry(16, 6, 190, 12);
    bar_->setTextVisible(false);
    // Qt shows a busy animation for the range 0 to 0, so the empty bar uses 0 to 1.
    bar_->setRange(0, 1);
    bar_->setValue(0);

    timeLeftLabel_ = new QLabel(this);
    timeLeftLabel_->setObjectName(QStringLiteral("TimeLeftLabel"));
    timeLeftLabel_->setGeometry(212, 5, 77, 14);
    timeLeftLabel_->setAlignment(Qt::AlignRight | Qt::AlignTop);

    infoLabel_ = new QLabel(QString::fromUtf8(kRussian.info), this);
    infoLabel_->setObjectName(QStringLiteral("InfoLabel"));
    infoLabel_->setGeometry(16, 24, 273, 14);
    infoLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // The bottom strip: the step, and Cancel under the end of the request.
    stepLabel_ = new QLabel(this);
    stepLabel_->setObjectName(QStringLiteral("StepLabel"));
    stepLabel_->setGeometry(16, 47, 193, 14);
    stepLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cancelButton_ = new QPushButton(QString::fromUtf8(kRussian.cancel), this);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->setGeometry(215, 43, 74, 23);
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressWindow::Cancel);
}

void ProgressWindow::SetStep(const QString& text) {
    stepLabel_->setText(text);
}

void ProgressWindow::SetProgress(std::size_t done, std::size_t count) {
    // The bar's range is an int: large counts are scaled to it.
    const std::size_t scale = count > 1000000 ? count / 1000000 + 1 : 1;
    bar_->setRange(0, static_cast<int>(count > 0 ? count / scale : 1));
    // Limited to count because QProgressBar ignores a value outside its range.
    bar_->setValue(static_cast<int>(std::min(done, count) / scale));
    // A clock_ that is set replaces the window's own timer; before ShowOver has started that
    // timer, the elapsed time counts as 0.
    const qint64 elapsed = clock_ ? clock_() : (shown_.isValid() ? shown_.elapsed() : 0);
    // Early estimates would be erratic, so none is shown. The test also protects the arithmetic
    // below: done < count keeps the unsigned difference from wrapping, and kLeastEntries must stay
    // at least 1 to keep a zero out of the division.
    if (done < kLeastEntries || done >= count || elapsed < kLeastMs) {
        timeLeftLabel_->clear();
        return;
    }
    // Assumes the remaining entries take the average time so far: 200 of 1000 done in 10,000 ms is
    // 50 ms each, so 40,000 ms are left.
    const double perEntry = static_cast<double>(elapsed) / static_cast<double>(done);
    timeLeftLabel_->setText(
        TimeLeftText(static_cast<qint64>(perEntry * static_cast<double>(count - done))));
}

QString ProgressWindow::TimeLeftText(qint64 ms) const {
    // Rounded up: "0:00 left" while pages are still to come would mislead.
    const qint64 seconds = (ms + 999) / 1000;
    const qint64 hours = seconds / 3600;
    // Minutes get two digits only after an hour figure: 61,001 ms rounds up to 62 s and gives
    // 1:02, while 3,725,000 ms gives 1:02:05.
    const QString minutesSeconds = QStringLiteral("%1:%2")
                                       .arg(hours > 0 ? (seconds / 60) % 60 : seconds / 60,
                                            hours > 0 ? 2 : 1, 10, QLatin1Char('0'))
                                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    const QString time =
        hours > 0 ? QStringLiteral("%1:").arg(hours) + minutesSeconds : minutesSeconds;
    return QString::fromUtf8(TextsFor(language_).timeLeft).arg(time);
}

void ProgressWindow::Cancel() {
    if (cancelled_)
        return;
    // Set before the signal goes out, so a slot that leads back here does not emit it again.
    // ShowOver does not clear it.
    cancelled_ = true;
    cancelButton_->setEnabled(false);
    emit cancelRequested();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // The run ends before its next page; the window goes with it.
    event->ignore();
    Cancel();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        // Handled here and not passed to the base class.
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressWindow::ShowOver(const QWidget* centreOver) {
    // Comes first: if the reader throws, the window is neither changed nor shown. TimeLeftText
    // uses the stored value later.
    language_ = readLanguage_();
    const ProgressWindowTexts& texts = TextsFor(language_);
    setWindowTitle(QString::fromUtf8(texts.title));
    infoLabel_->setText(QString::fromUtf8(texts.info));
    cancelButton_->setText(QString::fromUtf8(texts.cancel));
    if (centreOver != nullptr) {
        move(centreOver->geometry().center() - rect().center());
    }
    // The time estimate counts from this moment, so work done before the window appears is not
    // timed.
    shown_.start();
    show();
}

}  // namespace lexoscope::ui
