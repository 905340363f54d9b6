#include "ui/dialogs/progress_window.h"

#include <QFont>

namespace lexoscope::ui {

namespace {

struct ProgressWindowTexts {
    const char* title;
    const char* info;
};

const ProgressWindowTexts kRussian = {" Сбор данных", "Пожалуйста, подождите..."};
const ProgressWindowTexts kEnglish = {" Collecting data", "Please wait..."};

// Before any language is applied the title has no leading blank.
constexpr const char* kDesignedTitle = "Сбор данных";

const ProgressWindowTexts& TextsFor(Language language) {
    return language == Language::Russian ? kRussian : kEnglish;
}

}  // namespace

ProgressWindow::ProgressWindow(LanguageReader readLanguage)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      readLanguage_(std::move(readLanguage)) {
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(301, 70);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setWindowTitle(QString::fromUtf8(kDesignedTitle));

    infoLabel_ = new QLabel(QString::fromUtf8(kRussian.info), this);
    infoLabel_->setObjectName(QStringLiteral("InfoLabel"));
    infoLabel_->setGeometry(16, 24, 273, 14);
    infoLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    stepLabel_ = new QLabel(this);
    stepLabel_->setObjectName(QStringLiteral("StepLabel"));
    stepLabel_->setGeometry(16, 44, 273, 14);
    stepLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void ProgressWindow::SetStep(const QString& text) {
    stepLabel_->setText(text);
}

void ProgressWindow::ShowOver(const QWidget* centreOver) {
    const ProgressWindowTexts& texts = TextsFor(readLanguage_());
    setWindowTitle(QString::fromUtf8(texts.title));
    infoLabel_->setText(QString::fromUtf8(texts.info));
    if (centreOver != nullptr) {
        move(centreOver->geometry().center() - rect().center());
    }
    show();
}

}  // namespace lexoscope::ui
