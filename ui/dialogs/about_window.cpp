/*
 * Builds a fixed-size dialog whose text scrolls by moving labels, not by repainting. A timer
 * lowers each label's top by one pixel per tick, and two patches painted over the labels hide the
 * jump from top to bottom. The constructor lays out the controls with Russian texts and starts the
 * timer; PrepareToShowOver then reads the language, replaces the texts and places the window. The
 * link's signals change its colour and pass the site's address to a replaceable opener.
 */
#include "ui/dialogs/about_window.h"

#include <QDesktopServices>
#include <QFrame>

#include "ui/dialogs/maker.h"
#include "ui/dialogs/pictures.h"

namespace lexoscope::ui {

// One language's texts of the window.
struct AboutWindowTexts {
    // The strings are UTF-8 and must outlive their use; here they are literals and constants that
    // last as long as the program.
    const char* title;
    const char* freeware;
    const char* useLine;
    const char* riskLine;
    // Joined directly to author, so its trailing blank is part of the text.
    const char* authorPrefix;
    const char* author;
    const char* closeButton;
};

namespace {

// Labels above this top jump back under the bottom mask.
constexpr int kTopmostTop = 3;
// Equal to the top of Panel3, so a label sent here starts out hidden: one 14 pixels high covers
// rows 92 to 105, and the mask covers 92 to 107.
constexpr int kBottomTop = 92;

QFont PixelFont(const QString& family, int pixelSize) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

QFont SansSerif11() {
    return PixelFont(QStringLiteral("MS Sans Serif"), 11);
}

QLabel* AddLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// Changes a copy of the widget's own palette, so its other colours stay as they were. Labels draw
// their text in WindowText.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// A mask: a flat patch of the window's colour painted over the labels.
QWidget* AddMask(QWidget* parent, const char* name, const QRect& geometry) {
    auto* mask = new QWidget(parent);
    mask->setObjectName(QString::fromLatin1(name));
    mask->setGeometry(geometry);
    // A plain QWidget paints no background of its own; without this the labels would show through.
    mask->setAutoFillBackground(true);
    mask->setBackgroundRole(QPalette::Window);
    return mask;
}

const AboutWindowTexts kRussian = {
    "  О программе",
    "Бесплатная программа",
    "Вы используете программу",
    "на свой страх и риск",
    "Автор - ",
    kAuthorRussian,
    "Закрыть",
};

const AboutWindowTexts kEnglish = {
    "  About",    "Freeware", "Easy-to-use user interface", "Use at your own risk", "Author - ",
    kAuthorLatin, "Close",
};

// Any value other than Russian gets the English texts.
const AboutWindowTexts& TextsFor(Language language) {
    return language == Language::Russian ? kRussian : kEnglish;
}

}  // namespace

const QColor AboutWindow::kLinkColour(0, 0, 255);
// The classic desktop background colour; this platform has no system colour for it.
const QColor AboutWindow::kLinkHoverColour(58, 110, 165);

// The window has no parent, so its lifetime is the caller's concern. The controls must be built
// before the timer starts, because ScrollText uses the labels without checking them.
AboutWindow::AboutWindow(LanguageReader readLanguage, UrlOpener openUrl)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      readLanguage_(std::move(readLanguage)),
      openUrl_(std::move(openUrl)) {
    // Calling an empty std::function throws, so a missing opener is replaced here and
    // OpenMakerSite can call it without a test.
    if (!openUrl_) {
        openUrl_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
    setObjectName(QStringLiteral("Form3"));
    setFixedSize(271, 167);
    setFont(PixelFont(QStringLiteral("Arial"), 11));
    BuildControls();

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(kScrollInterval);
    connect(timer_, &QTimer::timeout, this, &AboutWindow::ScrollText);
    timer_->start();
}

// Creation order matters twice: siblings made later are painted over earlier ones, and ApplyTexts
// at the end needs the labels and the button to exist. Each control gets a parent, which deletes
// it.
void AboutWindow::BuildControls() {
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("LogoImage"));
    logo->setPixmap(LogoPicture());
    logo->setGeometry(2, 24, 75, 105);

    auto* maker = new QLabel(QString::fromLatin1(kMakerName), this);
    maker->setObjectName(QStringLiteral("Label1"));
    maker->setGeometry(8, 8, 59, 13);
    QFont makerFont = PixelFont(QStringLiteral("MS Sans Serif"), 12);
    makerFont.setBold(true);
    maker->setFont(makerFont);
    // Sized to its text: the substitute of the designed font may be wider.
    maker->adjustSize();

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("Panel1"));
    box->setGeometry(80, 8, 185, 121);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    QLabel* product = AddLabel(box, "Label2", QRect(16, 22, 155, 13));
    product->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    product->setText(QStringLiteral("  - = Lexoscope (v.1.0) = -"));
    product->setFont(SansSerif11());
    SetTextColour(product, QColor(0, 0, 255));
    product->adjustSize();
    QLabel* label3 = AddLabel(box, "Label3", QRect(10, 36, 170, 14));
    QLabel* label4 = AddLabel(box, "Label4", QRect(10, 50, 170, 14));
    QLabel* label5 = AddLabel(box, "Label5", QRect(10, 64, 170, 13));
    QFont italic = SansSerif11();
    italic.setItalic(true);
    label5->setFont(italic);
    QLabel* label6 = AddLabel(box, "Label6", QRect(10, 78, 170, 14));
    // ApplyTexts addresses these by position: 0 keeps the product line set above, 1 to 4 take the
    // freeware, use, risk and author lines.
    scrollingLabels_ = {product, label3, label4, label5, label6};

    link_ = new ClickLabel(QString::fromLatin1(kSiteAddress), box);
    link_->setObjectName(QStringLiteral("Label7"));
    link_->setGeometry(10, 108, 170, 13);
    link_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    link_->setAutoFillBackground(true);
    QFont linkFont = SansSerif11();
    linkFont.setUnderline(true);
    link_->setFont(linkFont);
    SetTextColour(link_, kLinkColour);
    connect(link_, &ClickLabel::hovered, this, &AboutWindow::HighlightLink);
    connect(link_, &ClickLabel::left, this, &AboutWindow::UnhighlightLink);
    connect(link_, &ClickLabel::clicked, this, &AboutWindow::OpenMakerSite);

    // The masks come last, so they are painted over the scrolling labels.
    AddMask(box, "Panel2", QRect(8, 2, 169, 10));
    // Ends at row 107, just above the link, which starts at 108 and so stays uncovered.
    AddMask(box, "Panel3", QRect(8, 92, 169, 16));

    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName(QStringLiteral("Button1"));
    closeButton_->setGeometry(100, 136, 75, 25);
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    // The designed texts are the Russian ones, without a title.
    ApplyTexts(TextsFor(Language::Russian));
}

// Touches neither the window title nor the product line; PrepareToShowOver sets the title itself.
void AboutWindow::ApplyTexts(const AboutWindowTexts& texts) {
    scrollingLabels_[1]->setText(QString::fromUtf8(texts.freeware));
    scrollingLabels_[2]->setText(QString::fromUtf8(texts.useLine));
    scrollingLabels_[3]->setText(QString::fromUtf8(texts.riskLine));
    scrollingLabels_[4]->setText(QString::fromUtf8(texts.authorPrefix) +
                                 QString::fromUtf8(texts.author));
    closeButton_->setText(QString::fromUtf8(texts.closeButton));
}

void AboutWindow::PrepareToShowOver(const QWidget* centreOver) {
    // Read before anything is changed, so if the reader throws, the window keeps its former texts
    // and position.
    const AboutWindowTexts& texts = TextsFor(readLanguage_());
    setWindowTitle(QString::fromUtf8(texts.title));
    ApplyTexts(texts);
    if (centreOver != nullptr) {
        // The geometry of a top-level window is in screen coordinates, as move needs here; a child
        // widget's would be relative to its parent. Half of this window, (135, 83), is taken off
        // the centre.
        move(centreOver->geometry().center() - rect().center());
    }
}

// A label at top 3 moves to 2, and on the next step from 2 to 92, so a full round takes 91 steps,
// about 10 seconds at 110 ms each. The labels share the step and the turning points, which keeps
// their distances through every round.
void AboutWindow::ScrollText() {
    for (QLabel* label : scrollingLabels_) {
        const int top = label->y() < kTopmostTop ? kBottomTop : label->y() - 1;
        label->move(label->x(), top);
    }
}

void AboutWindow::HighlightLink() {
    SetTextColour(link_, kLinkHoverColour);
}

void AboutWindow::UnhighlightLink() {
    SetTextColour(link_, kLinkColour);
}

void AboutWindow::OpenMakerSite() {
    openUrl_(QUrl(QString::fromLatin1(kSiteUrl)));
}

}  // namespace lexoscope::ui
