#pragma once

#include <sys/resource.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <functional>
#include <memory>

#include "ui/main/control_names.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_translations.h"
#include "ui/main/settings_store.h"
#include "ui/main/store_file.h"

using lexoscope::ui::Language;
using lexoscope::ui::MainWindow;
using lexoscope::ui::StoredLanguageValue;
using lexoscope::ui::UserDialogs;
namespace control_name = lexoscope::ui::control_name;

// Answers the main window's dialogs without showing any.
class FakeDialogs : public UserDialogs {
  public:
    struct Box {
        QString caption;
        QString text;
    };
    QList<Box> boxes;

    // Returned as it stands from every folder request, so a test sets it before it triggers one;
    // unset, it gives back an empty optional.
    std::optional<std::string> folderAnswer;
    QStringList folderTitles;
    // Grows with each request, together with folderTitles, while folderRecent is overwritten.
    std::vector<std::string> folderInitials;
    std::vector<std::string> folderRecent;  // those offered at the last choice

    std::optional<QString> saveAnswer;
    int saveRequests = 0;
    QStringList saveFilters;                 // those of the last save request
    lexoscope::ui::SaveRequest saveRequest;  // the last save request

    // Plays the user's part: it gets the dialog inside RunModal and can find controls, change them
    // and accept. When it is empty, RunModal returns at once and the dialog is left untouched, but
    // the run is still counted.
    std::function<void(QDialog&)> onModal;
    int modalRuns = 0;

    void ShowError(QWidget*, const QString& caption, const QString& text) override {
        boxes.append({caption, text});
    }
    std::optional<std::string> ChooseFolder(const QString& title, const std::string& initialFolder,
                                            const std::vector<std::string>& recent) override {
        folderTitles.append(title);
        folderInitials.push_back(initialFolder);
        folderRecent = recent;
        return folderAnswer;
    }
    std::optional<QString> ChooseSaveFile(QWidget*,
                                          const lexoscope::ui::SaveRequest& request) override {
        ++saveRequests;
        saveFilters = request.nameFilters;
        saveRequest = request;
        return saveAnswer;
    }
    void RunModal(QDialog& dialog) override {
        ++modalRuns;
        if (onModal)
            onModal(dialog);
    }
};

// The length is passed on explicitly, so the copy does not depend on a terminating zero.
inline QByteArray KeyLine() {
    return QByteArray(lexoscope::ui::kStoreKeyLine.data(),
                      static_cast<qsizetype>(lexoscope::ui::kStoreKeyLine.size()));
}

// Words("alpha", 3) holds "alpha alpha alpha " in one paragraph. The bytes of word go in
// unconverted, so a test can pass text in any code page.
inline QByteArray Words(const char* word, int times) {
    QByteArray text = "<html><body><p>";
    for (int i = 0; i < times; ++i)
        text += QByteArray(word) + ' ';
    return text + "</p></body></html>\n";
}

// A fresh settings folder and page folder for each test, the main window
// started over them with FakeDialogs, and what the tests read off it.
class MainWindowFixture : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before every test function and every data row. The variable must be set
    // before the window is built, so that settings are read from and written to the temporary
    // folder and not the user's own.
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        pages_ = std::make_unique<QTemporaryDir>();
        QVERIFY(config_->isValid() && pages_->isValid());
        qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    }

    void cleanup() {
        // The window goes first because it was handed the dialogs; dialogs_ only points at them
        // and would dangle.
        window_.reset();
        dialogs_ = nullptr;
    }

  protected:
    void Start() {
        auto dialogs = std::make_unique<FakeDialogs>();
        // The pointer is taken before the move, after which the local unique_ptr is empty.
        // Starting again within a test also begins with empty records, and such a test resets
        // window_ first so that two windows never share the store.
        dialogs_ = dialogs.get();
        window_ = std::make_unique<MainWindow>(pages_->path().toStdString(), std::move(dialogs));
        window_->show();
        // The start-up work runs from the event loop once the window is shown.
        QCoreApplication::processEvents();
        // The second pass gives work queued during the first its turn before the test looks at the
        // window.
        QCoreApplication::processEvents();
    }

    // A timer, not yet started, that calls action once at its 50th tick: a
    // scan lets the event loop turn about once a file.
    std::unique_ptr<QTimer> AtFiftiethTurn(std::function<void()> action) {
        // An interval of 0 makes the timer fire on each turn of the event loop. The caller must
        // keep the returned timer alive, as destroying it drops the action.
        auto ticker = std::make_unique<QTimer>();
        ticker->setInterval(0);
        QTimer* timer = ticker.get();
        connect(timer, &QTimer::timeout, this, [timer, action, rounds = 0]() mutable {
            if (++rounds != 50)
                return;
            // Stopped before the action runs, so an action that turns the event loop itself gets
            // no further ticks.
            timer->stop();
            action();
        });
        return ticker;
    }

    QList<FakeDialogs::Box> Boxes() const { return dialogs_->boxes; }
    QStringList BoxTexts() const {
        QStringList texts;
        for (const auto& box : dialogs_->boxes)
            texts.append(box.text);
        return texts;
    }

    QString StoreFile() const { return config_->path() + "/Stillbrook/Lexoscope.conf"; }

    void WriteStoreText(const QByteArray& text) {
        // QFile does not create missing folders. A failed QVERIFY returns from this helper only:
        // the calling test goes on, already marked as failed.
        QVERIFY(QDir().mkpath(config_->path() + "/Stillbrook"));
        QFile file(StoreFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void WriteStore(const QByteArray& values) { WriteStoreText(KeyLine() + "\n" + values + "\n"); }

    QByteArray StoreText() const { return ReadFile(StoreFile()); }

    // The line of the value name in the store, without its line end.
    QByteArray StoredLine(const char* name) const {
        // The quotes and the equals sign are part of the prefix, so a name that merely begins with
        // the one sought does not match. A value that is not stored gives an empty array, which is
        // how tests check that it was removed.
        const QByteArray prefix = "\"" + QByteArray(name) + "\"=";
        for (const QByteArray& line : StoreText().split('\n')) {
            if (line.startsWith(prefix))
                return line;
        }
        return {};
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        // A missing file and an empty one both read as an empty array.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    void WritePage(const QString& name, const QByteArray& content) {
        // A relative name lands in the page folder, an absolute path is used unchanged. An
        // existing file is replaced.
        QFile file(QDir::isAbsolutePath(name) ? name : pages_->path() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // This and the finders below match both type and object name, and return null when either
    // differs.
    QLineEdit* Edit(const char* name) const { return window_->findChild<QLineEdit*>(name); }
    QCheckBox* Check(const char* name) const { return window_->findChild<QCheckBox*>(name); }
    QAbstractButton* Button(const char* name) const {
        return window_->findChild<QAbstractButton*>(name);
    }
    QLabel* LangLabel(const char* name) const { return window_->findChild<QLabel*>(name); }
    QListView* List() const { return window_->findChild<QListView*>(control_name::kFileListView); }
    QTableView* Table() const {
        return window_->findChild<QTableView*>(control_name::kResultTableView);
    }

    QStringList ListItems() const {
        QStringList items;
        const QAbstractItemModel* model = List()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            items.append(model->index(row, 0).data().toString());
        }
        return items;
    }

    QStringList CheckedItems() const {
        QStringList items;
        const QAbstractItemModel* model = List()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() ==
                Qt::Checked) {
                items.append(model->index(row, 0).data().toString());
            }
        }
        return items;
    }

    void SetChecked(int row, bool checked) {
        // Sets the state through the model with no mouse event, unlike a click on the check box,
        // which also selects the item.
        QAbstractItemModel* model = List()->model();
        model->setData(model->index(row, 0), checked ? Qt::Checked : Qt::Unchecked,
                       Qt::CheckStateRole);
    }

    // A click in the middle of the item's text, as the user selects it.
    void ClickItem(int row) {
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the list itself.
        const QRect rect = List()->visualRect(List()->model()->index(row, 0));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QStringList SelectedItems() const {
        QStringList items;
        // Qt does not promise these in row order, which matters if several items are selected.
        for (const QModelIndex& index : List()->selectionModel()->selectedIndexes())
            items.append(index.data().toString());
        return items;
    }

    // The middle of an item's check box, where the style draws it.
    QPoint CheckBoxCentre(int row) const {
        const QModelIndex index = List()->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(List()->viewport());
        option.rect = List()->visualRect(index);
        // The style reserves room for a check box only when told that there is one; the text and
        // font below complete the layout it measures. As option.rect is in viewport coordinates,
        // the result can be clicked on the viewport directly.
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = index.data().toString();
        option.font = List()->font();
        option.fontMetrics = List()->fontMetrics();
        return List()
            ->style()
            ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, List())
            .center();
    }

    QStringList TableRows() const {
        QStringList rows;
        const QAbstractItemModel* model = Table()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // A word in column 0 counted 3 times in column 1 gives "alpha=3". Rows keep the
            // model's order, so comparisons check the sorting too.
            rows.append(model->index(row, 0).data().toString() + "=" +
                        model->index(row, 1).data().toString());
        }
        return rows;
    }

    QString HeaderTitle(int column) const {
        return Table()->model()->headerData(column, Qt::Horizontal).toString();
    }

    QString ControlText(const QString& control) const {
        // Takes "Name" for the text property, "Name.property" for another one, and the result
        // table's name with a column number for a header title.
        const QStringList parts = control.split('.');
        // findChild searches only below the window, so the window itself needs its own case.
        QObject* object = parts[0] == control_name::kWindow
                              ? window_.get()
                              : window_->findChild<QObject*>(parts[0]);
        if (object == nullptr)
            return "<missing " + control + ">";
        // Must come before the property case, which would take the column number for a property
        // name. The table's name always needs its second part.
        if (parts[0] == control_name::kResultTableView)
            return HeaderTitle(parts[1].toInt());
        if (parts.size() == 2)
            return object->property(parts[1].toLatin1()).toString();
        return object->property("text").toString();
    }

    static QWidget* ProgressWindow() {
        // Searches the application's top-level widgets, not the children of window_, and includes
        // hidden ones; null means that no such window exists.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "Form2")
                return window;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the window is gone before the folders it works on
    // are deleted.
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QTemporaryDir> pages_;
    std::unique_ptr<MainWindow> window_;
    FakeDialogs* dialogs_ = nullptr;
};
