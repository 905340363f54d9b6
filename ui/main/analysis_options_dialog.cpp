/*
 * Shows the counting options in a dialog and keeps the user from combining what the run would
 * refuse. The constructor fills the controls from an AnalysisOptions, connects their change
 * signals and runs EnableDependents once. From then on a change in a connected control leads
 * through RefuseWhatTheRulesForbid to ConflictWith, which lays the options over the stored request
 * and asks its Validate. Chosen reads the controls back into an AnalysisOptions, both for these
 * checks and for the caller. The code page travels apart from the options, in through
 * SetCodePageChoice and out through ChosenCodePage.
 */
#include "ui/main/analysis_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/text/codepage.h"
#include "core/words/stop_words.h"

namespace lexoscope::ui {

namespace {

// The texts of one language, in UTF-8. Both tables below fill the struct by position and all
// members have the same type, so a member added or moved here without the same change in both
// tables shifts the texts without a compile error.
struct OptionsTexts {
    const char* title;
    const char* dropRepeated;
    // Follows the number in the spin box, hence the space at its start.
    const char* shareSuffix;
    const char* phrases;
    const char* phrasesOff;
    const char* twoWords;
    const char* threeWords;
    const char* byField;
    const char* mainContent;
    const char* mainContentHint;
    const char* stopWords;
    const char* stopWordsOff;
    const char* stopWordsAuto;
    const char* stopWordsListed;
    // Why an option cannot be chosen.
    const char* checkedFilesOnly;
    const char* notWithOthers;
    // The code page of the classic reading: %1 is the system's.
    const char* codePage;
    // %1 is replaced by the name passed to SetCodePageChoice.
    const char* bySystem;
    const char* codePageHint;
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
    "Только основное содержимое",
    "Только статья или текст страницы и её заголовок, без меню, подвалов и боковых "
    "колонок; страницы читаются как Юникод",
    "Стоп-слова:",
    "нет",
    "по языку каждой страницы",
    "отмеченных языков",
    "Только при подсчёте по отмеченным файлам",
    "Не сочетается с выбранными параметрами",
    "Кодовая страница:",
    "как в системе (%1)",
    "Кодировка страниц при снятом флажке «Юникод», а при установленном — страниц, "
    "которые её не называют",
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
    "Main content only",
    "Only the article or body text of each page and its title, no menus, footers or "
    "sidebars; the pages are read as Unicode",
    "Stop words:",
    "off",
    "by each page's language",
    "of the checked languages",
    "Only when counting the checked files",
    "Does not go with the options chosen",
    "Code page:",
    "by the system (%1)",
    "The encoding of the pages when the Unicode box is off, and of the pages that "
    "name none when it is on",
};

// The values are the row numbers of the stop words combo, so the constructor must add its items in
// this order.
enum StopWordsChoice { kStopWordsOff, kStopWordsAuto, kStopWordsListed };

// Returns the pointer with its own type, so a control can be made, named and stored in one
// statement. The names let findChild reach the controls from outside.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

AnalysisOptionsDialog::AnalysisOptionsDialog(const AnalysisOptions& options, RunRequest request,
                                             Language language, QWidget* parent)
    : QDialog(parent), request_(std::move(request)), language_(language) {
    const OptionsTexts& texts = language == Language::Russian ? kRussian : kEnglish;
    setObjectName(QString::fromLatin1(options_control::kDialog));
    setWindowTitle(QString::fromUtf8(texts.title));

    dropRepeated_ = Named(new QCheckBox(QString::fromUtf8(texts.dropRepeated)),
                          options_control::kDropRepeatedCheck);
    // A share of 0 means that the option is off; the check box has no separate stored value.
    dropRepeated_->setChecked(options.dropRepeatedShare > 0);
    share_ = Named(new QSpinBox, options_control::kShareSpin);
    // The range comes before the value because a new spin box stops at 99 and would cut a stored
    // 100. Its lower bound of 1 keeps a ticked box from being read back as 0, which means off.
    share_->setRange(1, 100);
    share_->setSuffix(QString::fromUtf8(texts.shareSuffix));
    share_->setValue(options.dropRepeatedShare > 0 ? options.dropRepeatedShare
                                                   : AnalysisOptions::kDefaultShare);
    auto* dropRow = new QHBoxLayout;
    dropRow->addWidget(dropRepeated_);
    dropRow->addWidget(share_);
    dropRow->addStretch();

    phrases_ = Named(new QComboBox, options_control::kPhrasesCombo);
    // The number of words is kept as item data, so the row and the value may differ: the third row
    // stands for 3, the second for 2.
    phrases_->addItem(QString::fromUtf8(texts.phrasesOff), 0);
    phrases_->addItem(QString::fromUtf8(texts.twoWords), 2);
    phrases_->addItem(QString::fromUtf8(texts.threeWords), 3);
    // findData gives -1 for a length that is not offered, say 4; max turns that into row 0, so
    // phrases are then off.
    phrases_->setCurrentIndex(std::max(0, phrases_->findData(options.phrases)));

    byField_ =
        Named(new QCheckBox(QString::fromUtf8(texts.byField)), options_control::kByFieldCheck);
    byField_->setChecked(options.byField);

    mainContent_ = Named(new QCheckBox(QString::fromUtf8(texts.mainContent)),
                         options_control::kMainContentCheck);
    mainContent_->setToolTip(QString::fromUtf8(texts.mainContentHint));
    mainContent_->setChecked(options.mainContent);

    stopWords_ = Named(new QComboBox, options_control::kStopWordsCombo);
    stopWords_->addItem(QString::fromUtf8(texts.stopWordsOff));
    stopWords_->addItem(QString::fromUtf8(texts.stopWordsAuto));
    stopWords_->addItem(QString::fromUtf8(texts.stopWordsListed));
    languages_ = Named(new QListWidget, options_control::kLanguageList);
    languages_->setFlow(QListView::LeftToRight);
    languages_->setWrapping(true);
    languages_->setMaximumHeight(60);
    // A list is stored as codes joined by commas, so "en,ru" ticks the rows with exactly these
    // texts. A stored code without a row is not shown, and Chosen will not return it.
    const QStringList stored = QString::fromStdString(options.stopWords).split(QLatin1Char(','));
    for (const std::string& code : StopWordLanguages()) {
        // Passing the list to the constructor adds the item and gives the list its ownership.
        auto* item = new QListWidgetItem(QString::fromStdString(code), languages_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(stored.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    // Empty means off and "auto" goes by each page; any other text is taken as a list of codes.
    stopWords_->setCurrentIndex(options.stopWords.empty()     ? kStopWordsOff
                                : options.stopWords == "auto" ? kStopWordsAuto
                                                              : kStopWordsListed);

    codePage_ = Named(new QComboBox, options_control::kCodePageCombo);
    codePage_->setToolTip(QString::fromUtf8(texts.codePageHint));
    // Gives the combo its rows at once, with no system name yet; a later call rebuilds them with
    // the real name and the stored choice.
    SetCodePageChoice(std::nullopt, {});

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8(texts.phrases), phrases_);
    form->addRow(QString::fromUtf8(texts.stopWords), stopWords_);
    form->addRow(QString(), languages_);
    form->addRow(QString::fromUtf8(texts.codePage), codePage_);

    // Kept as a member because the rules switch its Ok button on and off.
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* buttons = buttons_;
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The controls were made without a parent; adding their layouts to this one, which belongs to
    // the dialog, makes the dialog their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dropRow);
    layout->addWidget(byField_);
    layout->addWidget(mainContent_);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected after the stored values are set, so filling the controls does not start the checks
    // while some of them are still missing. The call at the end does the first check on the
    // complete dialog.
    connect(dropRepeated_, &QCheckBox::toggled, this, &AnalysisOptionsDialog::EnableDependents);
    connect(stopWords_, &QComboBox::currentIndexChanged, this,
            &AnalysisOptionsDialog::EnableDependents);
    connect(share_, &QSpinBox::valueChanged, this, &AnalysisOptionsDialog::EnableDependents);
    connect(phrases_, &QComboBox::currentIndexChanged, this,
            &AnalysisOptionsDialog::EnableDependents);
    connect(byField_, &QCheckBox::toggled, this, &AnalysisOptionsDialog::EnableDependents);
    connect(languages_, &QListWidget::itemChanged, this, &AnalysisOptionsDialog::EnableDependents);
    EnableDependents();
}

// The rules go first, as they may untick or disable the controls that the two lines below look at.
// The share can be edited only with its box ticked, the languages only with the listed choice.
void AnalysisOptionsDialog::EnableDependents() {
    RefuseWhatTheRulesForbid();
    share_->setEnabled(dropRepeated_->isEnabled() && dropRepeated_->isChecked());
    languages_->setEnabled(stopWords_->isEnabled() &&
                           stopWords_->currentIndex() == kStopWordsListed);
}

// Works on a copy, so request_ keeps what the caller gave and a trial leaves no trace. An empty
// result means that the combination is allowed.
std::optional<RequestConflict> AnalysisOptionsDialog::ConflictWith(
    const AnalysisOptions& options) const {
    RunRequest request = request_;
    request.dropRepeatedShare = options.dropRepeatedShare;
    request.phrases = options.phrases;
    request.byField = options.byField;
    request.mainContent = options.mainContent;
    // Empty text means no stop words and is given as a default choice, without going through the
    // parser.
    request.stopWords =
        options.stopWords.empty() ? StopWordChoice{} : ParseStopWordChoice(options.stopWords);
    return request.Validate();
}

// Each option in turn, the others as chosen: one the rules refuse when on
// is turned off and disabled, its tooltip telling why.
void AnalysisOptionsDialog::RefuseWhatTheRulesForbid() {
    // Turning a control off below emits its change signal, which leads back here through
    // EnableDependents; the flag ends that inner call before it starts a second round of checks.
    if (refusing_)
        return;
    refusing_ = true;
    const OptionsTexts& texts = language_ == Language::Russian ? kRussian : kEnglish;
    // Enables the control when there is no conflict and clears an earlier reason. Otherwise turns
    // the option off through turnOff and puts the reason in the tooltip.
    const auto refuse = [&](QWidget* control, const std::optional<RequestConflict>& conflict,
                            const std::function<void()>& turnOff) {
        control->setEnabled(!conflict);
        if (!conflict) {
            control->setToolTip(QString());
            return;
        }
        turnOff();
        control->setToolTip(QString::fromUtf8(
            *conflict == RequestConflict::DropRepeatedWithoutChecked ? texts.checkedFilesOnly
                                                                     : texts.notWithOthers));
    };
    // Chosen is read afresh before each trial because the one before may have turned an option
    // off. The order therefore decides: if two options that exclude each other are both on, the
    // one tried first is turned off and the other stays.
    AnalysisOptions on = Chosen();
    // Taken from the spin box even when the box is unticked, as Chosen would give 0 and the trial
    // would test the option as off.
    on.dropRepeatedShare = share_->value();
    refuse(dropRepeated_, ConflictWith(on), [this] { dropRepeated_->setChecked(false); });
    on = Chosen();
    // Tries the chosen length, or 2 when phrases are off, since the trial needs some length that
    // counts as on.
    on.phrases = on.phrases > 0 ? on.phrases : 2;
    refuse(phrases_, ConflictWith(on), [this] { phrases_->setCurrentIndex(0); });
    on = Chosen();
    on.byField = true;
    refuse(byField_, ConflictWith(on), [this] { byField_->setChecked(false); });
    on = Chosen();
    // Empty here means either off or a list with nothing ticked; "auto" then serves as the trial
    // value.
    on.stopWords = on.stopWords.empty() ? "auto" : on.stopWords;
    refuse(stopWords_, ConflictWith(on), [this] { stopWords_->setCurrentIndex(kStopWordsOff); });
    // Tests what is left after the trials. It also includes the main content box and the fixed
    // parts of request_, which nothing above turns off, so Ok stays disabled if they still
    // conflict.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!ConflictWith(Chosen()));
    refusing_ = false;
}

// Rebuilds the combo from nothing, so it may be called repeatedly. Without a stored name the first
// row, which stands for the system's page, remains current.
void AnalysisOptionsDialog::SetCodePageChoice(const std::optional<std::string>& stored,
                                              const std::string& systemName) {
    const OptionsTexts& texts = language_ == Language::Russian ? kRussian : kEnglish;
    codePage_->clear();
    // Added without item data, which is how ChosenCodePage tells this row from a named page.
    codePage_->addItem(QString::fromUtf8(texts.bySystem).arg(QString::fromStdString(systemName)));
    // Asking ICU takes a moment: once a program run.
    static const std::vector<std::string> names = [] {
        // The Windows pages, the ones asked for most, come first.
        std::vector<std::string> all = CodePage::SingleByteNames();
        // A stable partition keeps the order of the names inside both groups, which std::partition
        // would not promise.
        std::stable_partition(all.begin(), all.end(),
                              [](const std::string& name) { return name.starts_with("windows-"); });
        return all;
    }();
    for (const std::string& name : names)
        codePage_->addItem(QString::fromStdString(name), QString::fromStdString(name));
    if (!stored)
        return;
    // A stored name the list spells otherwise ("1251", "cp1251") is kept as it is.
    const QString name = QString::fromStdString(*stored);
    // A stored "1251" is not found under that spelling, so it gets a row of its own at the end and
    // is selected. Without this findData would give -1 below and leave the combo with no choice.
    if (codePage_->findData(name) < 0)
        codePage_->addItem(name, name);
    codePage_->setCurrentIndex(codePage_->findData(name));
}

// Gives no value for the system row, so that choice stays distinct from naming the page the system
// happens to use now.
std::optional<std::string> AnalysisOptionsDialog::ChosenCodePage() const {
    const QVariant name = codePage_->currentData();
    if (!name.isValid())
        return std::nullopt;
    return name.toString().toStdString();
}

// Reads the controls as they stand, whether or not the combination is allowed; ConflictWith judges
// that. Values of controls that do not apply are left out: the share of an unticked box gives 0,
// and ticks in the language list count only with the listed choice.
AnalysisOptions AnalysisOptionsDialog::Chosen() const {
    AnalysisOptions options;
    options.dropRepeatedShare = dropRepeated_->isChecked() ? share_->value() : 0;
    options.phrases = phrases_->currentData().toInt();
    options.byField = byField_->isChecked();
    options.mainContent = mainContent_->isChecked();
    if (stopWords_->currentIndex() == kStopWordsAuto) {
        options.stopWords = "auto";
    } else if (stopWords_->currentIndex() == kStopWordsListed) {
        QStringList checked;
        for (int row = 0; row < languages_->count(); ++row) {
            const QListWidgetItem* item = languages_->item(row);
            if (item->checkState() == Qt::Checked)
                checked.append(item->text());
        }
        // Joins the ticked codes in the order of the rows, in the form the constructor splits
        // again. With nothing ticked the text is empty, which reads as off when the dialog is next
        // opened.
        options.stopWords = checked.join(QLatin1Char(',')).toStdString();
    }
    return options;
}

}  // namespace lexoscope::ui
