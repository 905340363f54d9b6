#include "ui/tour/tour.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <exception>

#include "core/text/error.h"
#include "ui/main/control_names.h"
#include "ui/main/settings.h"
#include "ui/main/user_dialogs.h"

namespace lexoscope::ui {

namespace {

const char* LanguageTag(Language language) {
    return language == Language::Russian ? "ru" : "en";
}

}  // namespace

Tour::Tour(QString outFolder, QString examplesFolder)
    : outFolder_(std::move(outFolder)),
      examplesFolder_(std::move(examplesFolder)),
      pagesRoot_(QDir::temp().filePath(QStringLiteral("lexoscope-tour-XXXXXX"))),
      // A plain name: the folder field shows it in every picture.
      pagesFolder_(QDir(pagesRoot_.path()).filePath(QStringLiteral("pages"))) {}

Tour::~Tour() {
    EndScene();
}

int Tour::Run(const std::vector<TourScene>& scenes, const QStringList& only) {
    QDir().mkpath(outFolder_);
    // The file dialogs show the home folder by its name: one of the tour's own.
    const QString home = QDir(pagesRoot_.path()).filePath(QStringLiteral("ann"));
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    // No dialog starts in the folder the tour was started from.
    QDir::setCurrent(home);
    int failed = 0;
    for (const TourScene& scene : scenes) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(scene.name)))
            continue;
        for (const Language language : {Language::English, Language::Russian}) {
            try {
                StartScene(scene, language);
                scene.body(*this);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "lexoscope-tour: %s (%s): %s\n", scene.name,
                             LanguageTag(language), error.what());
                ++failed;
            }
            EndScene();
        }
    }
    return failed;
}

void Tour::StartScene(const TourScene& scene, Language language) {
    sceneName_ = QString::fromLatin1(scene.name);
    language_ = language;
    dialogs_ = 0;
    onDialog_ = nullptr;
    // Every scene starts from a store of its own, as at a first start.
    config_ = std::make_unique<QTemporaryDir>();
    scratch_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    qputenv("XDG_CACHE_HOME", (config_->path() + QStringLiteral("/cache")).toUtf8());
    // The sample pages afresh: a scene may add pages of its own.
    QDir pages(pagesFolder_);
    pages.removeRecursively();
    if (!pages.mkpath(QStringLiteral(".")))
        throw Error("cannot make the folder \"" + pagesFolder_.toStdString() + "\"");
    for (const QString& name : QDir(examplesFolder_).entryList(QDir::Files)) {
        QFile::copy(QDir(examplesFolder_).filePath(name), pages.filePath(name));
    }
    {
        Settings settings;
        settings.SetFolder(QFile::encodeName(pagesFolder_).toStdString());
        settings.SetInterfaceLanguage(language);
    }
    window_ = std::make_unique<MainWindow>(
        QFile::encodeName(pagesFolder_).toStdString(),
        MakeDesktopDialogs([this](QDialog& dialog) { return AnswerDialog(dialog); }));
    window_->show();
    auto* list = window_->findChild<QListView*>(QString::fromLatin1(control_name::kFileListView));
    WaitFor([list] { return list != nullptr && list->model()->rowCount() > 0; });
    Settle();
}

void Tour::EndScene() {
    window_.reset();
    // Pop-ups and dialogs a scene left open go with it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            widget->close();
    }
    QCoreApplication::processEvents();
    scratch_.reset();
    config_.reset();
    if (!pagesFolder_.isEmpty())
        QDir(pagesFolder_).removeRecursively();
}

int Tour::AnswerDialog(QDialog& dialog) {
    if (onDialog_) {
        // One answer a dialog: a dialog the answer opens gets the default.
        auto answer = std::move(onDialog_);
        onDialog_ = nullptr;
        return answer(dialog);
    }
    dialog.show();
    Settle();
    Shot(QStringLiteral("dialog-%1").arg(++dialogs_));
    dialog.hide();
    return QDialog::Rejected;
}

QString Tour::FileName(const QString& what) const {
    return QDir(outFolder_)
        .filePath(QStringLiteral("%1-%2-%3.png")
                      .arg(sceneName_, what, QString::fromLatin1(LanguageTag(language_))));
}

void Tour::Shot(const QString& what) {
    QPixmap picture;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && screen != nullptr) {
        // The main window and every window shown over it or beside it.
        QRect area = window_->frameGeometry();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                area |= widget->frameGeometry();
        }
        area = area.adjusted(-8, -8, 8, 8) & screen->geometry();
        picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    } else {
        picture = window_->grab();
    }
    if (picture.isNull() || !picture.save(FileName(what)))
        throw Error("cannot save the picture \"" + FileName(what).toStdString() + "\"");
}

void Tour::ShotOf(QWidget& widget, const QString& what) {
    if (!widget.grab().save(FileName(what)))
        throw Error("cannot save the picture \"" + FileName(what).toStdString() + "\"");
}

void Tour::WaitFor(const std::function<bool()>& condition, int boundMs) {
    const QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            throw Error("waited in vain for the window");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
}

void Tour::Settle() {
    // A few turns of the loop and a moment for the X server to draw.
    const QDeadlineTimer deadline(150);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

}  // namespace lexoscope::ui
