// Start-up, the stored settings and the two languages.
#include "ui/main/tests/main_window_fixture.h"

// Checks how the window comes up from its stored settings, and what start-up and language switches
// write back. A test writes the store and the pages first, because Start() is where the window
// reads them, and then compares controls, table rows, message boxes and stored lines. To test a
// restart, window_ is reset and Start() called again, so values can survive through the store
// alone. Methods ending in _data supply the rows for the method of the same name, which fetches
// them by column name.
class MainWindowStartUpTest : public MainWindowFixture {
    Q_OBJECT

  private slots:
    // No settings are written before Start(), so the folder, mask, boxes and language seen here
    // are the defaults.
    void first_start_lists_the_program_folder_and_shows_the_first_table() {
        WritePage("a.htm", Words("alpha", 3));
        WritePage("b.HTML", Words("bravo", 4));
        // The listed extensions are pieces of the mask text "html xml": htm, m and xml occur in
        // it, and HTML does once case is ignored. The extensions php and txt do not occur there,
        // and README has no extension.
        for (const char* name : {"c.xml", "d.m", "e.php", "f.txt", "README"}) {
            WritePage(name, Words("other", 3));
        }
        Start();
        QCOMPARE(Edit(control_name::kFolderEdit)->text(), pages_->path());
        QCOMPARE(Edit(control_name::kMaskEdit)->text(), QString("html xml"));
        QVERIFY(!Check(control_name::kSubfoldersCheck)->isChecked());
        QVERIFY(!Check(control_name::kKeywordsCheck)->isChecked());
        QCOMPARE(window_->InterfaceLanguage(), Language::Russian);
        QCOMPARE(ListItems(), QStringList({"a.htm", "b.HTML", "c.xml", "d.m"}));
        QCOMPARE(List()->currentIndex().row(), 0);
        // The first file is selected and counted without a click; had b.HTML been counted instead,
        // the row would be bravo=4.
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));

        QCOMPARE(StoredLine("DisplayName"), QByteArray("\"DisplayName\"=\"Lexoscope\""));
        QCOMPARE(StoredLine("Version"), QByteArray("\"Version\"=\"1.0\""));
        QVERIFY(StoredLine("SiteURL").startsWith("\"SiteURL\"=\"http://"));
        QCOMPARE(StoredLine("Language"), QByteArray("\"Language\"=dword:00000001"));
        // Showing a default does not store it: these names stay absent, while the language, also a
        // default here, was written as 1.
        for (const char* name : {"Dir", "Mask", "SubDir", "Keywords"}) {
            QVERIFY2(StoredLine(name).isEmpty(), name);
        }
    }

    void start_up_applies_the_stored_values_data() {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("curDir");  // "<pages>" stands for the page folder
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("subDir");
        QTest::addColumn<bool>("keywords");
        QTest::addColumn<QString>("wordsTitle");  // which texts the window shows
        QTest::addColumn<QString>("error");
        // The text expected after "Language"= once start-up is over; an empty array means that the
        // store must have no such line.
        QTest::addColumn<QByteArray>("languageAfter");

        // Numbers are not taken literally: SubDir 5 turns the box on, and Language 7 means English
        // and is written back as 2. The folder need not exist to be shown.
        QTest::newRow("every value") << QByteArray(
                                            "\"Dir\"=\"/no/such/folder\"\n\"Mask\"=\"htm\"\n"
                                            "\"SubDir\"=dword:00000005\n"
                                            "\"Keywords\"=dword:00000000\n"
                                            "\"Language\"=dword:00000007")
                                     << "/no/such/folder"
                                     << "htm" << true << false << "Words"
                                     << "" << QByteArray("dword:00000002");
        // A stored 0 differs from an absent value: 0 gives English and is rewritten as 2, while no
        // value gives Russian and 1.
        QTest::newRow("language 0") << QByteArray("\"Language\"=dword:00000000") << "<pages>"
                                    << "html xml" << false << false << "Words"
                                    << "" << QByteArray("dword:00000002");
        // The last letter of this title is a Latin a, as in the Russian text set by a switch. The
        // designed title in the failing rows below is Cyrillic throughout, so that one letter
        // tells whether the language was applied.
        QTest::newRow("language 1, keywords")
            << QByteArray("\"Language\"=dword:00000001\n\"Keywords\"=dword:00000001") << "<pages>"
            << "html xml" << false << true
            << "Слов"
               "a"
            << "" << QByteArray("dword:00000001");
        // A folder stored with no bytes is a value, not an absence: the folder is empty and does
        // not fall back to the page folder.
        QTest::newRow("folder of zero bytes") << QByteArray("\"Dir\"=hex(1):") << ""
                                              << "html xml" << false << false
                                              << "Слов"
                                                 "a"
                                              << "" << QByteArray("dword:00000001");
        // The binary type is accepted for a folder when it is empty, whereas the integer a few
        // rows below is refused.
        QTest::newRow("folder as empty binary") << QByteArray("\"Dir\"=hex:") << ""
                                                << "html xml" << false << false
                                                << "Слов"
                                                   "a"
                                                << "" << QByteArray("dword:00000001");
        // The names between the signs are not replaced by the environment's values, even though
        // the value is of the expandable kind.
        QTest::newRow("folder taken literally")
            << QByteArray("\"Dir\"=expand:\"$HOME/%TEMP%\"") << "$HOME/%TEMP%"
            << "html xml" << false << false
            << "Слов"
               "a"
            << "" << QByteArray("dword:00000001");
        // The stored mask is valid, yet "html xml" is shown: the failure at Dir ends the reading
        // before Mask is applied. Language is not reached either, so its line is not written and
        // the designed texts stay.
        QTest::newRow("folder stored as integer")
            << QByteArray("\"Dir\"=dword:00000001\n\"Mask\"=\"htm\"") << "<pages>"
            << "html xml" << false << false << "Слова"
            << "Invalid data type for 'Dir'" << QByteArray();
        // Here the mask "htm" is applied, because Mask is read before the failing Language. The
        // unreadable value keeps its stored text "2" instead of being replaced by a default.
        QTest::newRow("language stored as text")
            << QByteArray("\"Mask\"=\"htm\"\n\"Language\"=\"2\"") << "<pages>"
            << "htm" << false << false << "Слова"
            << "Invalid data type for 'Language'" << QByteArray("\"2\"");
        // The wrong size gives a different message from the wrong type. The box stays off and, as
        // with Dir, no Language line is written.
        QTest::newRow("subfolders of eight bytes")
            << QByteArray("\"SubDir\"=hex:01,00,00,00,00,00,00,00") << "<pages>"
            << "html xml" << false << false << "Слова"
            << "Failed to get data for 'SubDir'" << QByteArray();
    }

    void start_up_applies_the_stored_values() {
        QFETCH(QByteArray, values);
        QFETCH(QString, curDir);
        QFETCH(QString, mask);
        QFETCH(bool, subDir);
        QFETCH(bool, keywords);
        QFETCH(QString, wordsTitle);
        QFETCH(QString, error);
        QFETCH(QByteArray, languageAfter);
        // The data method fills its table once, before its rows run, so the page folder's path is
        // put in here, from the pages_ of the running row. Folders without the mark pass
        // unchanged.
        curDir.replace("<pages>", pages_->path());

        WriteStore(values);
        Start();
        QCOMPARE(QString::fromStdString(window_->Folder()), curDir);
        QCOMPARE(Edit(control_name::kFolderEdit)->text(), curDir);
        QCOMPARE(Edit(control_name::kMaskEdit)->text(), mask);
        QCOMPARE(Check(control_name::kSubfoldersCheck)->isChecked(), subDir);
        QCOMPARE(Check(control_name::kKeywordsCheck)->isChecked(), keywords);
        // The first column's title shows which of the three sets of texts is in place: English,
        // switched Russian or designed.
        QCOMPARE(HeaderTitle(0), wordsTitle);
        // The whole list is compared, so a bad value must give exactly one message and a good row
        // none.
        QCOMPARE(BoxTexts(), error.isEmpty() ? QStringList() : QStringList({error}));
        if (languageAfter.isEmpty()) {
            QVERIFY(StoredLine("Language").isEmpty());
        } else {
            QCOMPARE(StoredLine("Language"), "\"Language\"=" + languageAfter);
        }
    }

    // A value of its own: absent (a store of an older program) is off; a
    // value that cannot be read is reported, leaves the box off and the rest
    // of start-up as it would be.
    void the_unicode_box_starts_as_stored_data() {
        // As in the test above, an empty error column means that no message box may appear.
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("error");
        // Keywords is on here so that a mix-up of the two boxes would show: the Unicode box must
        // stay off.
        QTest::newRow("absent") << QByteArray("\"Keywords\"=dword:00000001") << false << "";
        QTest::newRow("on") << QByteArray("\"Unicode\"=dword:00000001") << true << "";
        QTest::newRow("off") << QByteArray("\"Unicode\"=dword:00000000") << false << "";
        // As with SubDir, a number other than 0 counts as on, not just 1.
        QTest::newRow("any other number") << QByteArray("\"Unicode\"=dword:00000005") << true << "";
        QTest::newRow("text") << QByteArray("\"Unicode\"=\"1\"") << false
                              << "Invalid data type for 'Unicode'";
    }

    void the_unicode_box_starts_as_stored() {
        QFETCH(QByteArray, values);
        QFETCH(bool, checked);
        QFETCH(QString, error);
        // English is added to every row. The title "Words" then proves that the language was still
        // applied after a bad Unicode value, unlike a bad Dir or SubDir, which ends the reading.
        WriteStore(values + "\n\"Language\"=dword:00000002");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        QCOMPARE(Check(control_name::kUnicodeCheck)->isChecked(), checked);
        QCOMPARE(BoxTexts(), error.isEmpty() ? QStringList() : QStringList({error}));
        QCOMPARE(HeaderTitle(0), QString("Words"));
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
        // Start-up writes no Unicode line of its own: the line is there afterwards exactly when
        // the row supplied one.
        QCOMPARE(StoredLine("Unicode").isEmpty(), !values.contains("Unicode"));
    }

    // Written at each change, as the other boxes, and read at the next start.
    void the_unicode_box_is_stored_and_restored() {
        Start();
        QCheckBox* unicode = Check(control_name::kUnicodeCheck);
        QVERIFY(!unicode->isChecked());
        QVERIFY(StoredLine("Unicode").isEmpty());
        // A check box reacts to clicks on its indicator and label, not on blank space beside them,
        // so the click goes 6 pixels in from the left at half height. The point is a plain value
        // and can be used again after the restart.
        const QPoint onIndicator(6, unicode->height() / 2);
        QTest::mouseClick(unicode, Qt::LeftButton, {}, onIndicator);
        QCOMPARE(StoredLine("Unicode"), QByteArray("\"Unicode\"=dword:00000001"));
        // This destroys the window and its controls, so the pointer unicode must not be used from
        // here on; the box is looked up anew after Start().
        window_.reset();
        Start();
        QVERIFY(Check(control_name::kUnicodeCheck)->isChecked());
        QCOMPARE(StoredLine("Unicode"), QByteArray("\"Unicode\"=dword:00000001"));
        QTest::mouseClick(Check(control_name::kUnicodeCheck), Qt::LeftButton, {}, onIndicator);
        // Turning the box off stores 0 rather than removing the line, and the start below has to
        // read that 0 as off.
        QCOMPARE(StoredLine("Unicode"), QByteArray("\"Unicode\"=dword:00000000"));
        window_.reset();
        Start();
        QVERIFY(!Check(control_name::kUnicodeCheck)->isChecked());
        QCOMPARE(BoxTexts(), QStringList());
    }

    // The page holds the word as five raw bytes, one for each letter. The row кошка=3 comes out
    // only if the code page in the store is used to decode them.
    void the_code_page_setting_decodes_the_pages() {
        WriteStore("\"CodePage\"=\"windows-1251\"");
        WritePage("a.htm", Words("\xea\xee\xf8\xea\xe0", 3));  // a Russian word in windows-1251
        Start();
        QCOMPARE(BoxTexts(), QStringList());
        QCOMPARE(TableRows(), QStringList({"кошка=3"}));
    }

    // Unlike a value of the wrong type for Dir, an unknown code page does not end the reading: one
    // message appears, then the stored language is applied and the page is counted.
    void an_unknown_code_page_is_reported_and_the_default_used() {
        WriteStore("\"CodePage\"=\"no-such-page\"\n\"Language\"=dword:00000002");
        WritePage("a.htm", Words("alpha", 3));
        Start();
        QCOMPARE(BoxTexts(), QStringList({"Unknown code page \"no-such-page\""}));
        QCOMPARE(window_->InterfaceLanguage(), Language::English);  // the rest of start-up goes on
        QCOMPARE(TableRows(), QStringList({"alpha=3"}));
    }

    // Each descriptive value is judged by its presence alone. SiteURL is kept though it holds a
    // number instead of text, and the missing Version is still added beside the two existing
    // values.
    void an_existing_description_is_left_alone() {
        WriteStore("\"DisplayName\"=\"Someone else\"\n\"SiteURL\"=dword:00000001");
        Start();
        QCOMPARE(StoredLine("DisplayName"), QByteArray("\"DisplayName\"=\"Someone else\""));
        QCOMPARE(StoredLine("SiteURL"), QByteArray("\"SiteURL\"=dword:00000001"));
        QCOMPARE(StoredLine("Version"), QByteArray("\"Version\"=\"1.0\""));
    }

    void a_damaged_store_reports_the_first_write_and_stays_as_it_is() {
        const QByteArray damaged = KeyLine() + "\nnot a value\n";
        WriteStoreText(damaged);
        WritePage("a.htm", Words("alpha", 3));
        Start();
        const QString cause = "\"" + lexoscope::ui::SettingsStore::FilePath() +
                              "\", line 2: not a setting of the form \"name\"=value.";
        // The damage comes to light at the first write, that of DisplayName, and is reported once,
        // not again for the values that would follow. The files are still listed.
        QCOMPARE(BoxTexts(), QStringList({"Failed to set data for 'DisplayName'. " + cause}));
        QCOMPARE(Boxes().first().caption, QString("Lexoscope"));
        QCOMPARE(HeaderTitle(0), QString("Слова"));  // the designed texts
        QCOMPARE(ListItems(), QStringList({"a.htm"}));
        QCOMPARE(StoreText(), damaged);
        QTest::mouseClick(LangLabel(control_name::kEnglishLabel), Qt::LeftButton);
        QCOMPARE(BoxTexts().last(), "Failed to set data for 'Language'. " + cause);
        // The click sets the language before the write fails, and the texts would change only
        // after it. The window therefore reports English while its titles stay as designed.
        QCOMPARE(window_->InterfaceLanguage(), Language::English);
        QCOMPARE(HeaderTitle(0), QString("Слова"));  // nothing switched
        // A failed write must leave the file byte for byte as it was, after start-up and again
        // after the click.
        QCOMPARE(StoreText(), damaged);
    }

    void every_text_in_both_languages_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        // A plain name stands for the control's own text; a suffix picks a column title by its
        // number, the hint or the window title. The hint of Box1Button1 is the same in both
        // columns, so it must stay Russian after a switch to English.
        const QList<std::tuple<const char*, const char*, const char*>> texts = {
            {"Box1Label1", "Укажите каталог с файлами", "Specify a folder"},
            {"Box1Check1", "Включить вложенные каталоги", "Include subfolders"},
            {"Box1Label2", "Маска файлов", "File mask"},
            // The designed hints, with their keys.
            {"Box1Button2.toolTip", "Обновить (F5)", "Refresh (F5)"},
            {"Box1Button1.toolTip", "Выбрать исходную папку (Ctrl+O)",
             "Выбрать исходную папку (Ctrl+O)"},
            {"Box1Check2", "Включать в результаты слова в тэге keywords",
             "Include to results the words in the tag \"keywords\""},
            {"Page3List.0",
             "Слов"
             "a",
             "Words"},
            {"Page3List.1", "Частотность", "Frequency"},
            {"Page3Button1", "Статистика по отмеченным", "Stats on marked"},
            {"Page3Button2", "Сохранить", "Save"},
            {"SelectAllItem", "Отметить все", "Check all"},
            {"ClearSelectItem", "Снять отметки", "Uncheck all"},
            {"Button1", "О программе", "About"},
            {"Button2", "Закрыть", "Close"},
            {"UnicodeCheck", "Юникод", "Unicode"},
            {"UnicodeCheck.toolTip",
             "Читать страницы, как их показывает браузер: любое письмо и любая кодировка",
             "Read pages as a browser shows them: every script and encoding"},
            {"LangLabel1", "Ru", "Ru"},
            {"LangLabel2", "En", "En"},
            {"Form1.windowTitle", "Lexoscope v1.0", "Lexoscope v1.0"},
        };
        // An entry gives two rows, such as "Ru Button2" and "En Button2", so that a failure names
        // both the language and the control.
        for (const auto& [control, russian, english] : texts) {
            QTest::addRow("Ru %s", control) << "Ru" << control << QString::fromUtf8(russian);
            QTest::addRow("En %s", control) << "En" << control << QString::fromUtf8(english);
        }
    }

    void every_text_in_both_languages() {
        QFETCH(QString, language);
        QFETCH(QString, control);
        QFETCH(QString, text);
        // Start in the other language, then switch by clicking the label.
        WriteStore(language == "Ru" ? "\"Language\"=dword:00000002"
                                    : "\"Language\"=dword:00000001");
        Start();
        QTest::mouseClick(
            LangLabel(language == "Ru" ? control_name::kRussianLabel : control_name::kEnglishLabel),
            Qt::LeftButton);
        QCOMPARE(window_->InterfaceLanguage(),
                 language == "Ru" ? Language::Russian : Language::English);
        // The click stores the new language at once, with 1 for Russian and 2 for English, without
        // waiting for the window to close.
        QCOMPARE(StoredLine("Language"), language == "Ru"
                                             ? QByteArray("\"Language\"=dword:00000001")
                                             : QByteArray("\"Language\"=dword:00000002"));
        QCOMPARE(ControlText(control), text);
    }

    // The switch replaces the titles but must not empty or change the counted rows.
    void switching_the_language_keeps_the_table_rows() {
        WritePage("a.htm", Words("alpha", 5));
        Start();
        QCOMPARE(TableRows(), QStringList({"alpha=5"}));
        window_->SwitchToEnglish();
        QCOMPARE(HeaderTitle(1), QString("Frequency"));
        QCOMPARE(TableRows(), QStringList({"alpha=5"}));
    }

    void the_about_window_reads_the_stored_language() {
        WriteStore("\"Language\"=dword:00000002");
        Start();
        QString title;
        // The hook runs while the dialog is open, so the title is copied out for the comparison
        // afterwards. The hook stays set and overwrites the title when the window is opened a
        // second time below.
        dialogs_->onModal = [&](QDialog& dialog) { title = dialog.windowTitle(); };
        QTest::mouseClick(Button(control_name::kAboutButton), Qt::LeftButton);
        QCOMPARE(dialogs_->modalRuns, 1);
        QCOMPARE(title, QString("  About"));
        // The switch stores Russian, and the next About window must follow it. The two leading
        // spaces belong to the title in both languages.
        window_->SwitchToRussian();
        window_->ShowAbout();
        QCOMPARE(title, QString("  О программе"));
    }

    void the_restore_request_restores_only_with_its_code() {
        Start();
        window_->showMinimized();
        QVERIFY(window_->isMinimized());
        // A request with a code other than kRestoreCode must leave the window minimized.
        window_->OnRestoreRequest(1025);
        QVERIFY(window_->isMinimized());
        window_->OnRestoreRequest(MainWindow::kRestoreCode);
        QVERIFY(!window_->isMinimized());
        QVERIFY(window_->isVisible());
    }

    // Qt's own texts (file dialogs, message box buttons) follow the language.
    void qt_s_own_texts_follow_the_language() {
        // Without this file translate() would return the English source text and the comparisons
        // would fail with no hint of the cause, so its absence is reported first.
        QVERIFY2(QFile::exists(lexoscope::ui::QtTranslations::Folder() + "/qtbase_ru.qm"),
                 "qt6-translations-l10n is not installed (scripts/install-deps installs it)");
        WriteStore("\"Language\"=dword:00000002");
        Start();
        // These are functions rather than stored strings because translate() answers by the
        // translators installed at the moment of the call.
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
        QCOMPARE(cancel(), QString("Cancel"));
        QTest::mouseClick(LangLabel(control_name::kRussianLabel), Qt::LeftButton);
        QCOMPARE(cancel(), QString("Отмена"));
        // The Russian wording is left open here; it is enough that the text is no longer the
        // English source.
        QVERIFY2(lookIn() != "Look in:", qPrintable(lookIn()));
        QTest::mouseClick(LangLabel(control_name::kEnglishLabel), Qt::LeftButton);
        QCOMPARE(cancel(), QString("Cancel"));
        QCOMPARE(lookIn(), QString("Look in:"));
        // A start in Russian starts with Qt's texts in Russian.
        window_.reset();
        QCOMPARE(cancel(), QString("Cancel"));
        WriteStore("\"Language\"=dword:00000001");
        Start();
        QCOMPARE(cancel(), QString("Отмена"));
        window_.reset();
        // The Russian texts go away with the window. Otherwise they would stay with the
        // application and reach whatever window comes next.
        QCOMPARE(cancel(), QString("Cancel"));
    }
};

// The macro supplies main() with an application object. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowStartUpTest)
#include "main_window_startup_test.moc"
