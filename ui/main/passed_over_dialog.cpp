#include "ui/main/passed_over_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lexoscope::ui {

PassedOverDialog::PassedOverDialog(const std::vector<PassedOverItem>& items, Language language,
                                   QWidget* parent)
    : QDialog(parent) {
    const ProgressTexts& texts = ProgressTextsFor(language);
    setObjectName(QString::fromLatin1(passed_over_control::kDialog));
    setWindowTitle(Text(texts.listTitle));
    resize(560, 300);

    auto* list = new QTableWidget(static_cast<int>(items.size()), 2, this);
    list->setObjectName(QString::fromLatin1(passed_over_control::kList));
    list->setHorizontalHeaderLabels({Text(texts.pathColumn), Text(texts.reasonColumn)});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->verticalHeader()->hide();
    // The list's row height: as tall as the text needs.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (std::size_t row = 0; row < items.size(); ++row) {
        const int at = static_cast<int>(row);
        auto* path = new QTableWidgetItem(items[row].path);
        path->setToolTip(items[row].path);
        list->setItem(at, 0, path);
        list->setItem(at, 1, new QTableWidgetItem(PassOverReasonText(language, items[row])));
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(Text(texts.closeButton), QDialogButtonBox::RejectRole);
    close->setObjectName(QString::fromLatin1(passed_over_control::kCloseButton));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
}

}  // namespace lexoscope::ui
