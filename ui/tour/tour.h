#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "ui/dialogs/language.h"
#include "ui/main/main_window.h"

namespace lexoscope::ui {

class Tour;

// One picture, or a few, of what the desktop program shows. A scene starts
// with a fresh store and a main window over the sample pages, already
// listed, and ends when its body returns.
struct TourScene {
    const char* name;
    std::function<void(Tour& tour)> body;
};

// The scenes of the tour, in order (tour_scenes.cpp).
std::vector<TourScene> TourScenes();

// Walks through the scenes in each interface language and saves what the
// screen shows as PNG files. Under a real X server (xvfb-run) a picture
// holds the screen around the main window, windows over it included; on the
// offscreen platform it holds the main window alone.
class Tour {
  public:
    // outFolder: where the pictures go; examplesFolder: the sample pages,
    // copied for each scene into the folder listed.
    Tour(QString outFolder, QString examplesFolder);
    ~Tour();

    // Runs the scenes whose names are in only (every scene when only is
    // empty) in both languages. Returns the number of scenes that failed.
    int Run(const std::vector<TourScene>& scenes, const QStringList& only);

    MainWindow& Window() { return *window_; }
    Language InterfaceLanguage() const { return language_; }
    // The folder listed: a copy of the sample pages, made for each scene.
    const QString& PagesFolder() const { return pagesFolder_; }
    // A folder of the scene's own, removed when the scene ends.
    QString ScratchFolder() const { return scratch_->path(); }

    // Saves the screen as it is now as "<scene>-<what>-<language>.png".
    void Shot(const QString& what);
    // The widget alone, for what lies outside the main window.
    void ShotOf(QWidget& widget, const QString& what);

    // What the scene does with the next dialog the window runs modal: show
    // it, take pictures, answer it. Without one, the dialog is shown, taken
    // as "<scene>-dialog-<n>" and cancelled.
    void OnDialog(std::function<int(QDialog& dialog)> answer) { onDialog_ = std::move(answer); }

    // Handles events until condition holds; throws when it does not within
    // the bound, so that a scene never hangs.
    void WaitFor(const std::function<bool()>& condition, int boundMs = 10000);
    // Lets the windows paint.
    static void Settle();

  private:
    void StartScene(const TourScene& scene, Language language);
    void EndScene();
    int AnswerDialog(QDialog& dialog);
    QString FileName(const QString& what) const;

    QString outFolder_;
    QString examplesFolder_;
    QTemporaryDir pagesRoot_;
    QString pagesFolder_;
    QString sceneName_;
    Language language_ = Language::English;
    int dialogs_ = 0;
    std::function<int(QDialog&)> onDialog_;
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QTemporaryDir> scratch_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace lexoscope::ui
