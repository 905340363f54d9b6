#include "ui/dialogs/progress_window.h"

#include <QFont>

namespace lexoscope::ui {

TForm2::TForm2(LanguageReader readLanguage)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      readLanguage_(std::move(readLanguage)) {
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(301, 70);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    setWindowTitle(QStringLiteral("Сбор данных"));

    infoLabel_ = new QLabel(QStringLiteral("Пожалуйста, подождите..."), this);
    infoLabel_->setObjectName(QStringLiteral("InfoLabel"));
    infoLabel_->setGeometry(16, 24, 273, 14);
    infoLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    stepLabel_ = new QLabel(this);
    stepLabel_->setObjectName(QStringLiteral("StepLabel"));
    stepLabel_->setGeometry(16, 44, 273, 14);
    stepLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TForm2::SetStep(const QString& text) {
    stepLabel_->setText(text);
}

void TForm2::ShowForm(const QWidget* centreOver) {
    if (IsRussian(readLanguage_())) {
        setWindowTitle(QStringLiteral(" Сбор данных"));
        infoLabel_->setText(QStringLiteral("Пожалуйста, подождите..."));
    } else {
        setWindowTitle(QStringLiteral(" Collecting data"));
        infoLabel_->setText(QStringLiteral("Please wait..."));
    }
    if (centreOver != nullptr) {
        move(centreOver->geometry().center() - rect().center());
    }
    show();
}

}  // namespace lexoscope::ui
