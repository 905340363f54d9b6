/*
 * Runs the settings store against real files in a temporary config folder and checks both what the
 * calls return and the exact bytes left on disk. A test puts a store file in place or lets the
 * store create one, opens a SettingsStore or Settings on it, and compares results and error
 * messages. State passes between objects through that file, so a second object shows what was
 * really saved. The folder is fresh for every test and data row, and the environment variable
 * naming it must be set before a store is opened.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

#include "core/reading/result_file.h"
#include "core/text/error.h"
#include "ui/main/settings.h"
#include "ui/main/settings_store.h"
#include "ui/main/store_file.h"

using lexoscope::Error;
using lexoscope::ui::Language;
using lexoscope::ui::ReadStoredLanguage;
using lexoscope::ui::SettingsStore;
using lexoscope::ui::StoredLanguageValue;
using lexoscope::ui::StoredValue;

namespace {

// Copies the constant by its length, so it need not end in a zero byte.
QByteArray KeyLine() {
    return QByteArray(lexoscope::ui::kStoreKeyLine.data(),
                      static_cast<qsizetype>(lexoscope::ui::kStoreKeyLine.size()));
}

// The message of the error that call throws, or "no error" and the result.
template <typename Call>
QString Outcome(Call&& call) {
    try {
        // The prefix keeps an empty result apart from an error: an empty text gives "value ". It
        // also makes a write that wrongly succeeds fail its comparison, since its lambda returns
        // an empty string.
        return QStringLiteral("value ") + call();
    } catch (const Error& error) {
        // Only Error is turned into text. An exception of another type leaves this function and
        // the test.
        return QString::fromStdString(error.what());
    }
}

}  // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the file of the row before it.
    void init() {
        // Assigning the new folder destroys the previous QTemporaryDir, which removes its folder
        // and the store left in it.
        config_ = std::make_unique<QTemporaryDir>();
        QVERIFY(config_->isValid());
        qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    }

    // Starts with no file at all. Opening must write the key line at once, before any value is
    // set, and a language that was never stored reads as Russian.
    void opening_creates_the_key_in_the_config_folder() {
        const QString expected = config_->path() + "/Stillbrook/Lexoscope.conf";
        QCOMPARE(SettingsStore::FilePath(), expected);
        SettingsStore store;
        QVERIFY(store.OpenKey());
        QVERIFY(!store.ValueExists("Language"));
        QVERIFY(StoreText().contains(KeyLine()));
        QCOMPARE(ReadStoredLanguage(), Language::Russian);
    }

    // Each row gives one stored line and the outcome of reading it both as text and as an integer.
    // The integer read has two different errors: data over four bytes fails as "Failed to get
    // data" whatever its type, while data that fits but has another type is "Invalid data type".
    void reading_follows_the_stored_type_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("asText");
        QTest::addColumn<QString>("asInteger");

        const QString textType = "Invalid data type for 'V'";
        const QString tooLong = "Failed to get data for 'V'";
        // The text is nine characters once unescaped, ten bytes with its zero, so the integer read
        // fails on size and not on type.
        QTest::newRow("text") << QByteArray("\"V\"=\"a \\\"b\\\" c\\\\d\"") << "value a \"b\" c\\d"
                              << tooLong;
        QTest::newRow("expandable text is not expanded")
            << QByteArray("\"V\"=expand:\"$HOME/%USERPROFILE%\"") << "value $HOME/%USERPROFILE%"
            << tooLong;
        // Type 1 with no bytes at all, not even the closing zero, still reads as an empty text.
        QTest::newRow("text of zero bytes") << QByteArray("\"V\"=hex(1):") << "value "
                                            << "Invalid data type for 'V'";
        // The four bytes just fit an integer, so the integer read gets as far as the type and
        // reports that. The text read stops after 61 and drops the 62 behind the zero.
        QTest::newRow("text ends at its first zero byte")
            << QByteArray("\"V\"=hex(1):61,00,62,00") << "value a" << textType;
        // Empty data reads as an empty text even under the binary type; the next row shows that
        // binary with bytes in it does not.
        QTest::newRow("empty binary") << QByteArray("\"V\"=hex:") << "value "
                                      << "Invalid data type for 'V'";
        QTest::newRow("binary") << QByteArray("\"V\"=hex:41,42") << textType << textType;
        QTest::newRow("integer") << QByteArray("\"V\"=dword:00000007") << textType << "value 7";
        // The 32 bits are read as signed: fffffffe is -2.
        QTest::newRow("negative integer")
            << QByteArray("\"V\"=dword:fffffffe") << textType << "value -2";
        // An integer shorter than four bytes is accepted, lowest byte first: 02,01 is 2 + 1 * 256
        // = 258.
        QTest::newRow("integer of two bytes")
            << QByteArray("\"V\"=hex(4):02,01") << textType << "value 258";
        // One byte over the four that an integer may have, so size is reported although the type
        // is wrong too.
        QTest::newRow("binary of five bytes")
            << QByteArray("\"V\"=hex:01,00,00,00,00") << textType << tooLong;
        QTest::newRow("type 7 with text data")
            << QByteArray("\"V\"=hex(7):61,00") << textType << textType;
        // Names match without regard to letter case: the file has "v" and the test asks for "V".
        QTest::newRow("name in other letter case")
            << QByteArray("\"v\"=\"x\"") << "value x" << textType;
    }

    void reading_follows_the_stored_type() {
        QFETCH(QByteArray, line);
        QFETCH(QString, asText);
        QFETCH(QString, asInteger);
        WriteStore(line);
        SettingsStore store;
        QVERIFY(store.OpenKey());
        QVERIFY(store.ValueExists("V"));
        QCOMPARE(Outcome([&] { return QString::fromStdString(store.ReadString("V")); }), asText);
        QCOMPARE(Outcome([&] { return QString::number(store.ReadInteger("V")); }), asInteger);
    }

    // A missing text and a missing integer differ: the text reads as empty, the integer throws.
    // Callers that want a default for an integer must provide for this.
    void a_missing_value_reads_as_nothing() {
        SettingsStore store;
        QVERIFY(store.OpenKey());
        QCOMPARE(store.ReadString("Dir"), std::string());
        QCOMPARE(Outcome([&] { return QString::number(store.ReadInteger("Language")); }),
                 QString("Failed to get data for 'Language'"));
    }

    void written_values_read_back_and_stay_readable() {
        {
            // This store is destroyed at the end of the block, so the reads below can only succeed
            // from the file.
            SettingsStore store;
            QVERIFY(store.OpenKey());
            store.WriteString("Dir", "/home/ann/\"odd\" \\ folder");
            store.WriteString("Mask", "html xml");
            store.WriteInteger("Language", -5);
            store.WriteBool("SubDir", true);
            store.WriteString("Mask", "htm");  // replaces, keeps its place
        }
        SettingsStore store;
        QVERIFY(store.OpenKey());
        QCOMPARE(store.ReadString("Dir"), std::string("/home/ann/\"odd\" \\ folder"));
        QCOMPARE(store.ReadString("Mask"), std::string("htm"));
        QCOMPARE(store.ReadInteger("Language"), -5);
        QCOMPARE(store.ReadBool("SubDir"), true);
        const QByteArray text = StoreText();
        QVERIFY(text.contains("\"Mask\"=\"htm\"\n"));
        // Negative integers are stored as their 32-bit pattern: -5 is 2^32 - 5, which is fffffffb.
        QVERIFY(text.contains("\"Language\"=dword:fffffffb\n"));
        QVERIFY(text.contains("\"SubDir\"=dword:00000001\n"));
        QVERIFY(text.indexOf("\"Dir\"") < text.indexOf("\"Mask\""));
    }

    // The lengths are passed explicitly because the data holds zero bytes, at which a plain C
    // string would end. Several rows do not fit the short notations, such as an integer of one
    // byte or a text without its zero, and must come back without gaining or losing a byte.
    void every_type_survives_formatting_data() {
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("text") << uint(1) << QByteArray("abc\0", 4);
        QTest::newRow("text with a line break") << uint(1) << QByteArray("a\nb\0", 4);
        QTest::newRow("text without its zero") << uint(1) << QByteArray("abc");
        QTest::newRow("expandable text") << uint(2) << QByteArray("%X%\0", 4);
        QTest::newRow("binary") << uint(3) << QByteArray("\x00\xff\x10", 3);
        QTest::newRow("integer") << uint(4) << QByteArray("\x01\x02\x03\x04", 4);
        QTest::newRow("short integer") << uint(4) << QByteArray("\x01", 1);
        QTest::newRow("list of texts") << uint(7) << QByteArray("/a\0/b c\0\0", 8);
        QTest::newRow("other type") << uint(11) << QByteArray("12345678");
    }

    // Formats one value and parses the result in memory, without a store file. Name, type and
    // bytes must all be equal afterwards.
    void every_type_survives_formatting() {
        QFETCH(uint, type);
        QFETCH(QByteArray, data);
        const StoredValue value{"Name", type, data.toStdString()};
        const std::string text = lexoscope::ui::FormatStoreFile({value});
        const auto parsed = lexoscope::ui::ParseStoreFile(text);
        // Must come before the lines that dereference parsed: it ends the test if parsing failed,
        // and prints the text that was refused.
        QVERIFY2(parsed.has_value(), text.c_str());
        QCOMPARE(parsed->size(), std::size_t(1));
        QCOMPARE(parsed->front().name, value.name);
        QCOMPARE(parsed->front().type, value.type);
        QCOMPARE(parsed->front().data, value.data);
    }

    // The recent folders: most recent first, once each, the ten last.
    void the_recent_folders_keep_the_ten_last_once_each() {
        using lexoscope::ui::Settings;
        QCOMPARE(Settings().RecentFolders(), std::vector<std::string>());
        Settings().RememberFolder("/a");
        // 2f,61 is "/a", the first 00 ends that text and the second ends the list.
        QVERIFY(StoreText().contains("\"RecentFolders\"=hex(7):2f,61,00,00\n"));
        // Adds eleven folders, /b to /l, to the /a already there. Twelve is two over the limit, so
        // /a and /b drop out and /l to /c remain. Remembering /f again then moves it to the front
        // without pushing out another.
        for (char name = 'b'; name <= 'l'; ++name)
            Settings().RememberFolder(std::string("/") + name);
        Settings().RememberFolder("/f");
        Settings().RememberFolder("");  // no folder: nothing to remember
        QCOMPARE(
            Settings().RecentFolders(),
            std::vector<std::string>({"/f", "/l", "/k", "/j", "/i", "/h", "/g", "/e", "/d", "/c"}));

        // A value of another type reads as an error and is replaced.
        WriteStore("\"RecentFolders\"=\"/x\"");
        // Reading does not hide a wrong type behind an empty list, yet the next RememberFolder
        // succeeds and starts a new list, without "/x".
        QCOMPARE(Outcome([] { return QString::number(Settings().RecentFolders().size()); }),
                 QString("Invalid data type for 'RecentFolders'"));
        Settings().RememberFolder("/y");
        QCOMPARE(Settings().RecentFolders(), std::vector<std::string>({"/y"}));
        // Data cut short: the texts up to where it ends.
        WriteStore("\"RecentFolders\"=hex(7):2f,61,00,2f,62");
        // The second text has no closing zero and the list has no final one; /b is still returned.
        QCOMPARE(Settings().RecentFolders(), std::vector<std::string>({"/a", "/b"}));
    }

    // A store as the program wrote it before the recent folders: every value
    // reads as before, none is recent, and remembering a folder adds its line
    // and leaves every other line as it was.
    void a_store_without_recent_folders_reads_as_before() {
        using lexoscope::ui::Settings;
        const QByteArray before =
            "; Lexoscope settings. Values: \"text\", expand:\"text\", dword:8 hex digits,\n"
            "; hex:bytes (binary) or hex(type):bytes. In text only \\\\ and \\\" are escapes.\n"
            "\n" +
            KeyLine() +
            "\n"
            "\"DisplayName\"=\"Lexoscope\"\n"
            "\"Version\"=\"1.0\"\n"
            "\"SiteURL\"=\"http://example.org/\"\n"
            "\"Dir\"=\"/home/ann/pages\"\n"
            "\"Mask\"=\"htm\"\n"
            "\"SubDir\"=dword:00000001\n"
            "\"Keywords\"=dword:00000000\n"
            "\"Language\"=dword:00000002\n"
            "\"Unicode\"=dword:00000001\n"
            "\"Phrases\"=dword:00000002\n"
            "\"ReadSitePages\"=dword:00000064\n";
        WriteStoreText(before);
        {
            const Settings settings;
            QCOMPARE(settings.Folder(), std::optional<std::string>("/home/ann/pages"));
            QCOMPARE(settings.Mask(), std::optional<std::string>("htm"));
            QCOMPARE(settings.Subfolders(), std::optional<bool>(true));
            QCOMPARE(settings.Keywords(), std::optional<bool>(false));
            QCOMPARE(settings.Unicode(), std::optional<bool>(true));
            QCOMPARE(settings.InterfaceLanguage(), Language::English);
            QCOMPARE(settings.StoredAnalysisOptions().phrases, 2);
            // The digits are hexadecimal: 00000064 is 100 pages.
            QCOMPARE(settings.StoredSiteReading().maxPages, 100);
            QCOMPARE(settings.RecentFolders(), std::vector<std::string>());
        }
        // Reading every setting must not touch the file, not even its comment lines or spacing.
        QCOMPARE(StoreText(), before);

        Settings().RememberFolder("/home/ann/pages");
        const QByteArray after = StoreText();
        // The comparison covers the whole file, so the new value has to be appended and the rest
        // kept byte for byte. The data is the 15 characters of the path and two zeros.
        QCOMPARE(after, before +
                            "\"RecentFolders\"=hex(7):2f,68,6f,6d,65,2f,61,6e,6e,2f,70,61,67,"
                            "65,73,00,00\n");
        // The reader of stores as it was before parses it: the new line is a
        // value of a type it keeps as bytes, and every other value is as it was.
        const auto values = lexoscope::ui::ParseStoreFile(after.toStdString());
        QVERIFY(values.has_value());
        // The eleven values from before and the new one.
        QCOMPARE(values->size(), std::size_t(12));
        QCOMPARE(values->back().name, std::string("RecentFolders"));
        QCOMPARE(values->back().type, std::uint32_t(7));
        SettingsStore store;
        QVERIFY(store.OpenKey());
        QCOMPARE(store.ReadString("Dir"), std::string("/home/ann/pages"));
        QCOMPARE(store.ReadInteger("Language"), 2);
    }

    void a_damaged_store_is_never_written_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("badLine");
        QTest::newRow("stray line") << KeyLine() + "\n\"Mask\"=\"htm\"\nMask=htm\n" << 3;
        QTest::newRow("value before the key") << QByteArray("\"Mask\"=\"htm\"\n") + KeyLine() << 1;
        QTest::newRow("other key") << QByteArray("[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n") << 1;
        QTest::newRow("same name twice") << KeyLine() + "\n\"Mask\"=\"a\"\n\n\"MASK\"=\"b\"\n" << 4;
        QTest::newRow("short dword") << KeyLine() + "\n\"Language\"=dword:1\n" << 2;
        // The file holds a backslash followed by the letter t, not a tab; only a backslash and a
        // quote may follow a backslash.
        QTest::newRow("unknown escape") << KeyLine() + "\n\"Dir\"=\"a\\tb\"\n" << 2;
        QTest::newRow("open quote") << KeyLine() + "\n\"Dir\"=\"abc\n" << 2;
        QTest::newRow("odd hex") << KeyLine() + "\n\"Dir\"=hex:4\n" << 2;
    }

    // One bad line makes the whole store unusable: OpenKey returns false, reads act as if nothing
    // were stored, and the errors name the file and line. A write has to fail, because rewriting
    // the file would lose what the user could still repair by hand.
    void a_damaged_store_is_never_written() {
        QFETCH(QByteArray, text);
        QFETCH(int, badLine);
        WriteStoreText(text);
        const QString cause = QString(". \"%1\", line %2: not a setting of the form \"name\"=value")
                                  .arg(SettingsStore::FilePath())
                                  .arg(badLine);
        SettingsStore store;
        QVERIFY(!store.OpenKey());
        // In the first row a well-formed Mask line stands before the bad one, and it must not be
        // used either.
        QVERIFY(!store.ValueExists("Mask"));
        QCOMPARE(store.ReadString("Mask"), std::string());
        QCOMPARE(Outcome([&] { return QString::number(store.ReadInteger("Language")); }),
                 "Failed to get data for 'Language'" + cause);
        QCOMPARE(Outcome([&] {
                     store.WriteString("Mask", "x");
                     return QString();
                 }),
                 "Failed to set data for 'Mask'" + cause);
        QCOMPARE(ReadStoredLanguage(), Language::Russian);
        QCOMPARE(StoreText(), text);
    }

    // Each of these hung the start or grew until memory ran out.
    void a_store_that_is_no_regular_file_is_refused_data() {
        // A relative target is resolved from the folder that holds the link, so "fifo" and
        // "folder" mean the two entries the test creates beside it.
        QTest::addColumn<QString>("linkTo");
        QTest::addColumn<QString>("reason");
        QTest::newRow("endless device") << "/dev/zero"
                                        << "Not a regular file";
        QTest::newRow("fifo") << "fifo"
                              << "Not a regular file";
        QTest::newRow("folder") << "folder"
                                << "Not a regular file";
    }

    void a_store_that_is_no_regular_file_is_refused() {
        QFETCH(QString, linkTo);
        QFETCH(QString, reason);
        const QString folder = config_->path() + "/Stillbrook";
        QVERIFY(QDir().mkpath(folder + "/folder"));
        // Nothing ever writes to this fifo, so a plain blocking open for reading would wait
        // forever.
        QCOMPARE(mkfifo(QFile::encodeName(folder + "/fifo").constData(), 0600), 0);
        QVERIFY(QFile::link(linkTo, SettingsStore::FilePath()));
        SettingsStore store;
        QVERIFY(!store.OpenKey());
        QCOMPARE(Outcome([&] {
                     store.WriteString("Mask", "x");
                     return QString();
                 }),
                 QString("Failed to set data for 'Mask'. Cannot open file \"%1\". %2")
                     .arg(SettingsStore::FilePath(), reason));
        QCOMPARE(ReadStoredLanguage(), Language::Russian);
    }

    void a_write_removes_temporaries_of_killed_copies() {
        WriteStore("\"Mask\"=\"htm\"");
        const QString folder = config_->path() + "/Stillbrook";
        // A process id that has ended: a child that was waited for.
        const pid_t ended = fork();
        // The child must leave at once through _exit; otherwise it would go on running the tests,
        // or run the exit handlers it shares with the parent.
        if (ended == 0)
            _exit(0);
        QVERIFY(ended > 0);
        // Until it is waited for, an ended child keeps its process id and would still look like a
        // live process.
        waitpid(ended, nullptr, 0);
        const QString stale =
            folder + "/" +
            QString::fromStdString(lexoscope::ResultTemporaryName("Lexoscope.conf", ended));
        QFile leftover(stale);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SettingsStore store;
        QVERIFY(store.OpenKey());
        store.WriteString("Dir", "/pages");
        // Hidden files are listed too, so a temporary whose name begins with a dot cannot go
        // unnoticed. The write's own temporary must be gone as well.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"Lexoscope.conf"}));
    }

    // OpenKey only returns false here; the reason is kept and appears in the message of the later
    // write.
    void a_config_folder_that_cannot_be_made_fails_every_write() {
        QFile blocker(config_->path() + "/Stillbrook");
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder belongs
        blocker.close();
        SettingsStore store;
        QVERIFY(!store.OpenKey());
        QCOMPARE(Outcome([&] {
                     store.WriteInteger("Language", 1);
                     return QString();
                 }),
                 "Failed to set data for 'Language'. Cannot create folder \"" + config_->path() +
                     "/Stillbrook\"");
    }

    void a_write_cut_short_leaves_the_store_as_it_was() {
        WriteStore("\"Mask\"=\"htm\"");
        const QByteArray before = StoreText();
        SettingsStore store;
        QVERIFY(store.OpenKey());
        // A file size limit below the new file's size fails the write as a full disk does.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default this signal ends the process. Ignored, it lets the write past the limit fail
        // with an error the store can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        // Only the soft limit is lowered, so the process may raise it again afterwards. The old
        // file just fits, and the same file with a Dir line added does not.
        tight.rlim_cur = static_cast<rlim_t>(before.size());
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        const QString outcome = Outcome([&] {
            store.WriteString("Dir", "/a/folder/long/enough/to/pass/the/limit");
            return QString();
        });
        // Limit and handler are restored before any comparison, because a failed one returns from
        // the test and would leave them in force for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(outcome, "Failed to set data for 'Dir'. Stream write error. File too large: \"" +
                              SettingsStore::FilePath() + "\"");
        QCOMPARE(StoreText(), before);
        QCOMPARE(QDir(config_->path() + "/Stillbrook").entryList(QDir::Files).size(), 1);
    }

    // Both stores open the key while it is empty. When first writes Mask, it must take in the Dir
    // that second has saved since, or writing back what it saw on opening would erase it.
    void a_write_keeps_values_written_since_the_key_was_opened() {
        SettingsStore first;
        QVERIFY(first.OpenKey());
        SettingsStore second;
        QVERIFY(second.OpenKey());
        second.WriteString("Dir", "/pages");
        first.WriteString("Mask", "htm");
        SettingsStore reader;
        QVERIFY(reader.OpenKey());
        QCOMPARE(reader.ReadString("Dir"), std::string("/pages"));
        QCOMPARE(reader.ReadString("Mask"), std::string("htm"));
    }

    void the_windows_read_the_stored_language() {
        WriteStore("\"Language\"=dword:00000002");
        QCOMPARE(ReadStoredLanguage(), Language::English);
        // Text is not converted to a number, and a wrong type throws here, unlike a missing value
        // or a damaged store, which both give Russian.
        WriteStore("\"Language\"=\"2\"");
        QCOMPARE(Outcome([] { return QString::number(StoredLanguageValue(ReadStoredLanguage())); }),
                 QString("Invalid data type for 'Language'"));
    }

  private:
    // Replaces the whole file. The folder is made first because no store may have been opened yet.
    // The data reaches the disk when file is destroyed on return, before the test opens the store.
    void WriteStoreText(const QByteArray& text) {
        QVERIFY(QDir().mkpath(config_->path() + "/Stillbrook"));
        QFile file(SettingsStore::FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void WriteStore(const QByteArray& valueLines) {
        WriteStoreText(KeyLine() + "\n" + valueLines + "\n");
    }

    // A file that cannot be opened gives an empty array, so a check for some content then fails.
    QByteArray StoreText() {
        QFile file(SettingsStore::FilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    std::unique_ptr<QTemporaryDir> config_;
};

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
