#include "ui/main/analysis_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/words/stop_words.h"

namespace lexoscope::ui {

namespace {

struct OptionsTexts {
    const char* title;
    const char* dropRepeated;
    const char* shareSuffix;
    const char* phrases;
    const char* phrasesOff;
    const char* twoWords;
    const char* threeWords;
    const char* byField;
    const char* stopWords;
    const char* stopWordsOff;
    const char* stopWordsAuto;
    const char* stopWordsListed;
};

const OptionsTexts kRussian = {
    "Параметры подсчёта",
    "Не учитывать фрагменты, повторяющиеся не менее чем на",
    " % отмеченных страниц",
    "Фразы:",
    "нет",
    "по 2 слова",
    "по 3 слова",
    "Разделить частоты по полям (заголовок, описание, ключевые слова, заголовки "
    "разделов, тексты картинок, текст)",
    "Стоп-слова:",
    "нет",
    "по языку каждой страницы",
    "отмеченных языков",
};

const OptionsTexts kEnglish = {
    "Counting options",
    "Leave out fragments repeated on at least",
    " % of the checked pages",
    "Phrases:",
    "off",
    "of 2 words",
    "of 3 words",
    "Split the counts by field (title, description, keywords, headings, image texts, "
    "body)",
    "Stop words:",
    "off",
    "by each page's language",
    "of the checked languages",
};

enum StopWordsChoice { kStopWordsOff, kStopWordsAuto, kStopWordsListed };

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

AnalysisOptionsDialog::AnalysisOptionsDialog(const AnalysisOptions& options, Language language,
                                             QWidget* parent)
    : QDialog(parent) {
    const OptionsTexts& texts = language == Language::Russian ? kRussian : kEnglish;
    setObjectName(QString::fromLatin1(options_control::kDialog));
    setWindowTitle(QString::fromUtf8(texts.title));

    dropRepeated_ = Named(new QCheckBox(QString::fromUtf8(texts.dropRepeated)),
                          options_control::kDropRepeatedCheck);
    dropRepeated_->setChecked(options.dropRepeatedShare > 0);
    share_ = Named(new QSpinBox, options_control::kShareSpin);
    share_->setRange(1, 100);
    share_->setSuffix(QString::fromUtf8(texts.shareSuffix));
    share_->setValue(options.dropRepeatedShare > 0 ? options.dropRepeatedShare
                                                   : AnalysisOptions::kDefaultShare);
    auto* dropRow = new QHBoxLayout;
    dropRow->addWidget(dropRepeated_);
    dropRow->addWidget(share_);
    dropRow->addStretch();

    phrases_ = Named(new QComboBox, options_control::kPhrasesCombo);
    phrases_->addItem(QString::fromUtf8(texts.phrasesOff), 0);
    phrases_->addItem(QString::fromUtf8(texts.twoWords), 2);
    phrases_->addItem(QString::fromUtf8(texts.threeWords), 3);
    phrases_->setCurrentIndex(std::max(0, phrases_->findData(options.phrases)));

    byField_ =
        Named(new QCheckBox(QString::fromUtf8(texts.byField)), options_control::kByFieldCheck);
    byField_->setChecked(options.byField);

    stopWords_ = Named(new QComboBox, options_control::kStopWordsCombo);
    stopWords_->addItem(QString::fromUtf8(texts.stopWordsOff));
    stopWords_->addItem(QString::fromUtf8(texts.stopWordsAuto));
    stopWords_->addItem(QString::fromUtf8(texts.stopWordsListed));
    languages_ = Named(new QListWidget, options_control::kLanguageList);
    languages_->setFlow(QListView::LeftToRight);
    languages_->setWrapping(true);
    languages_->setMaximumHeight(60);
    const QStringList stored = QString::fromStdString(options.stopWords).split(QLatin1Char(','));
    for (const std::string& code : StopWordLanguages()) {
        auto* item = new QListWidgetItem(QString::fromStdString(code), languages_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(stored.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    stopWords_->setCurrentIndex(options.stopWords.empty()     ? kStopWordsOff
                                : options.stopWords == "auto" ? kStopWordsAuto
                                                              : kStopWordsListed);

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8(texts.phrases), phrases_);
    form->addRow(QString::fromUtf8(texts.stopWords), stopWords_);
    form->addRow(QString(), languages_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dropRow);
    layout->addWidget(byField_);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(dropRepeated_, &QCheckBox::toggled, this, &AnalysisOptionsDialog::EnableDependents);
    connect(stopWords_, &QComboBox::currentIndexChanged, this,
            &AnalysisOptionsDialog::EnableDependents);
    EnableDependents();
}

void AnalysisOptionsDialog::EnableDependents() {
    share_->setEnabled(dropRepeated_->isChecked());
    languages_->setEnabled(stopWords_->currentIndex() == kStopWordsListed);
}

AnalysisOptions AnalysisOptionsDialog::Chosen() const {
    AnalysisOptions options;
    options.dropRepeatedShare = dropRepeated_->isChecked() ? share_->value() : 0;
    options.phrases = phrases_->currentData().toInt();
    options.byField = byField_->isChecked();
    if (stopWords_->currentIndex() == kStopWordsAuto) {
        options.stopWords = "auto";
    } else if (stopWords_->currentIndex() == kStopWordsListed) {
        QStringList checked;
        for (int row = 0; row < languages_->count(); ++row) {
            const QListWidgetItem* item = languages_->item(row);
            if (item->checkState() == Qt::Checked)
                checked.append(item->text());
        }
        options.stopWords = checked.join(QLatin1Char(',')).toStdString();
    }
    return options;
}

}  // namespace lexoscope::ui
