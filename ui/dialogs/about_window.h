#pragma once

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <array>
#include <functional>

#include "ui/dialogs/click_label.h"
#include "ui/dialogs/language.h"

namespace lexoscope::ui {

struct AboutWindowTexts;

// The About window: the maker's name and logo, five lines that scroll
// upwards between two masks, and a link to the maker's site.
class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    using UrlOpener = std::function<void(const QUrl&)>;

    static constexpr int kScrollInterval = 110;  // ms between two steps of the text
    static const QColor kLinkColour;
    static const QColor kLinkHoverColour;

    // openUrl defaults to the user's browser.
    explicit AboutWindow(LanguageReader readLanguage, UrlOpener openUrl = {});

    // Sets the texts of the stored language and centres the window over
    // centreOver; the caller then runs it modal. Throws what the language
    // reader throws.
    void PrepareToShowOver(const QWidget* centreOver);

    // One step of the scrolling text.
    void ScrollText();
    // The pointer over the link, and off it.
    void HighlightLink();
    void UnhighlightLink();
    // Opens the maker's site.
    void OpenMakerSite();

  private:
    void BuildControls();
    void ApplyTexts(const AboutWindowTexts& texts);

    LanguageReader readLanguage_;
    UrlOpener openUrl_;
    std::array<QLabel*, 5> scrollingLabels_{};  // Label2 to Label6, in scrolling order
    ClickLabel* link_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace lexoscope::ui
