// The options dialog refuses what the run request's rules refuse: an option
// that does not go with the run it is chosen for is off and disabled.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "core/runs/run_request.h"
#include "core/text/codepage.h"
#include "ui/main/analysis_options_dialog.h"

using lexoscope::RunRequest;
using lexoscope::ui::AnalysisOptions;
using lexoscope::ui::AnalysisOptionsDialog;
using lexoscope::ui::Language;
namespace options_control = lexoscope::ui::options_control;

// The slots build the dialog without showing it, find its controls by object name, and compare the
// state of the controls with what Chosen and ChosenCodePage return.
class AnalysisOptionsDialogTest : public QObject {
    Q_OBJECT

    static RunRequest RunOf(bool checked) {
        // Only checked differs between the requests, so a difference in what the dialog allows
        // comes from that flag.
        RunRequest request;
        request.checked = checked;
        request.codePageName = "windows-1251";
        request.details = true;
        return request;
    }

  private slots:
    // dropAllowed equals checked in all four rows; phrases and byField vary beside it to show that
    // they do not change the answer.
    void an_option_the_rules_refuse_is_off_and_disabled_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("phrases");
        QTest::addColumn<bool>("byField");
        QTest::addColumn<bool>("dropAllowed");
        QTest::newRow("checked files: left out") << true << 0 << false << true;
        QTest::newRow("single file: refused") << false << 0 << false << false;
        QTest::newRow("checked files, phrases and fields") << true << 3 << true << true;
        QTest::newRow("single file, phrases and fields") << false << 2 << true << false;
    }

    void an_option_the_rules_refuse_is_off_and_disabled() {
        QFETCH(bool, checked);
        QFETCH(int, phrases);
        QFETCH(bool, byField);
        QFETCH(bool, dropAllowed);
        // The stored share of 40 asks for dropping in every row, so an unchecked box in the
        // single-file rows shows that the dialog overrides a stored option.
        const AnalysisOptions stored{
            .dropRepeatedShare = 40, .phrases = phrases, .byField = byField};
        AnalysisOptionsDialog dialog(stored, RunOf(checked), Language::English);
        auto* drop = dialog.findChild<QCheckBox*>(options_control::kDropRepeatedCheck);
        auto* share = dialog.findChild<QSpinBox*>(options_control::kShareSpin);
        // The box and its share have to be off together, or a share could be set for an option
        // that is refused.
        QCOMPARE(drop->isEnabled(), dropAllowed);
        QCOMPARE(drop->isChecked(), dropAllowed);
        QCOMPARE(share->isEnabled(), dropAllowed);
        QCOMPARE(drop->toolTip(),
                 dropAllowed ? QString() : QString("Only when counting the checked files"));
        // Phrases and fields go together: neither is refused.
        QVERIFY(dialog.findChild<QComboBox*>(options_control::kPhrasesCombo)->isEnabled());
        QVERIFY(dialog.findChild<QCheckBox*>(options_control::kByFieldCheck)->isEnabled());
        QVERIFY(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());

        const AnalysisOptions chosen = dialog.Chosen();
        // A share of 0 means the option is off: the stored 40 comes back where dropping is allowed
        // and is lost where it is not.
        QCOMPARE(chosen.dropRepeatedShare, dropAllowed ? 40 : 0);
        QCOMPARE(chosen.phrases, phrases);
        QCOMPARE(chosen.byField, byField);
        // What the dialog gives the run passes the run's own check.
        RunRequest request = RunOf(checked);
        chosen.ApplyTo(request);
        // Validate returns something only when a rule is broken, so an empty result means the
        // request is accepted.
        QVERIFY(!request.Validate());
    }

    // Checking the box of a refused option cannot bring it back.
    void a_refused_option_cannot_be_chosen() {
        // Russian is used here so that the hint is checked in the second language too.
        AnalysisOptionsDialog dialog(AnalysisOptions{}, RunOf(false), Language::Russian);
        auto* drop = dialog.findChild<QCheckBox*>(options_control::kDropRepeatedCheck);
        QVERIFY(!drop->isEnabled());
        // Qt lets code check a disabled box, since disabling stops only the user; the dialog
        // itself has to undo the change for the next check to hold.
        drop->setChecked(true);
        QVERIFY(!drop->isChecked());
        QCOMPARE(dialog.Chosen().dropRepeatedShare, 0);
        QCOMPARE(drop->toolTip(), QString("Только при подсчёте по отмеченным файлам"));
    }

    // "By the system" comes first and names the system's page; then every
    // code page the command line accepts; a stored name is shown as chosen.
    void the_code_page_choice_offers_the_core_list_data() {
        // The language travels as an int, which QTest can hold in a column without a registered
        // type, and is turned back in the test.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("stored");  // empty: absent
        QTest::addColumn<QString>("shown");
        QTest::newRow("absent, English")
            << int(Language::English) << QString() << "by the system (windows-1252)";
        QTest::newRow("absent, Russian")
            << int(Language::Russian) << QString() << "как в системе (windows-1252)";
        QTest::newRow("a listed page") << int(Language::English) << "KOI8-R"
                                       << "KOI8-R";
        // "1251" has to come back as it was stored, not replaced by the name in the list.
        QTest::newRow("a name spelt otherwise is kept") << int(Language::English) << "1251"
                                                        << "1251";
    }

    void the_code_page_choice_offers_the_core_list() {
        QFETCH(int, language);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        AnalysisOptionsDialog dialog({}, RunOf(true), Language(language));
        // An empty column stands for an absent name, because the dialog takes an optional and
        // treats absence as the system's choice.
        const std::optional<std::string> storedName =
            stored.isEmpty() ? std::nullopt : std::optional(stored.toStdString());
        dialog.SetCodePageChoice(storedName, "windows-1252");
        auto* combo = dialog.findChild<QComboBox*>(options_control::kCodePageCombo);
        QVERIFY(combo != nullptr);
        QCOMPARE(combo->currentText(), shown);
        // Before the user touches the list, the choice read back has to equal the stored one,
        // absence included.
        QVERIFY(dialog.ChosenCodePage() == storedName);
        QStringList listed;
        // Row 0 is the system's choice and no code page, so the names start at row 1.
        for (int row = 1; row < combo->count(); ++row)
            listed.append(combo->itemText(row));
        // Tests that each name is contained, not that the lists are equal, since a stored name
        // such as "1251" may stand among the rows as well.
        for (const std::string& name : lexoscope::CodePage::SingleByteNames())
            QVERIFY2(listed.contains(QString::fromStdString(name)), name.c_str());
        QVERIFY(!listed.contains("UTF-8"));

        // findText gives -1 for a missing name, which would clear the selection and fail the next
        // check.
        combo->setCurrentIndex(combo->findText("windows-1257"));
        QVERIFY(dialog.ChosenCodePage() == std::optional<std::string>("windows-1257"));
        // Going back to the first row has to give no name again, even when the dialog was opened
        // with a stored one.
        combo->setCurrentIndex(0);
        QVERIFY(dialog.ChosenCodePage() == std::nullopt);
    }
};

QTEST_MAIN(AnalysisOptionsDialogTest)
#include "analysis_options_dialog_test.moc"
