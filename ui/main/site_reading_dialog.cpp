/*
 * Builds the form that asks which site to read, and turns its fields into a SiteReadingChoice and
 * that choice into a fetch request. The constructor fills the widgets from an earlier choice and
 * Chosen reads them back, so the widgets alone hold the answer while the dialog is open. Every
 * edit of the address runs ShowDefaultFolder, which refreshes the hint in the folder field. OK
 * runs accept, which closes the dialog only when IsSiteAddress takes the address.
 */
#include "ui/main/site_reading_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "fetch/url.h"
#include "ui/main/languages.h"

namespace lexoscope::ui {

namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The depth spin's value that stands for any depth.
constexpr int kAnyDepth = -1;
constexpr int kMostDepth = 1000;

std::string Trimmed(const QString& text) {
    return text.trimmed().toStdString();
}

}  // namespace

bool IsSiteAddress(const std::string& text) {
    // The fetch's own reading of a URL: what it takes, the dialog takes.
    const std::optional<fetch::Url> url = fetch::ParseUrl(text);
    // An address can parse and still name no host, so the host is tested as well.
    return url && !url->host.empty();
}

QString SiteHost(const std::string& url) {
    const std::optional<fetch::Url> parsed = fetch::ParseUrl(url);
    // Text that does not parse gives an empty string, not an error.
    return parsed ? QString::fromStdString(parsed->HostKey()) : QString();
}

fetch::FetchRequest SiteFetchRequest(const SiteReadingChoice& choice) {
    fetch::FetchRequest request;
    request.startUrl = choice.url;
    request.saveFolder = choice.saveFolder;
    // The dialog's spin box starts at 1, so its value survives the cast; a negative number from
    // elsewhere would become a huge limit.
    request.maxPages = static_cast<std::size_t>(choice.maxPages);
    request.maxDepth = choice.maxDepth;
    request.sitemaps = choice.sitemaps;
    return request;
}

SiteReadingDialog::SiteReadingDialog(const SiteReadingChoice& choice, Language language,
                                     UserDialogs& dialogs, DefaultFolderOf defaultFolder,
                                     QWidget* parent)
    : QDialog(parent),
      language_(language),
      dialogs_(dialogs),
      defaultFolder_(std::move(defaultFolder)) {
    const SiteReadingTexts& texts = SiteTextsFor(language_);
    setObjectName(QString::fromLatin1(site_reading_control::kDialog));
    setWindowTitle(Text(texts.dialogTitle));

    url_ = Named(new QLineEdit(QString::fromStdString(choice.url)), site_reading_control::kUrlEdit);
    url_->setMinimumWidth(360);
    maxPages_ = Named(new QSpinBox, site_reading_control::kMaxPagesSpin);
    maxPages_->setRange(1, std::numeric_limits<int>::max());
    maxPages_->setValue(choice.maxPages);
    depth_ = Named(new QSpinBox, site_reading_control::kDepthSpin);
    // Qt shows the special text only at the minimum of the range, so kAnyDepth has to stay the
    // lowest value.
    depth_->setRange(kAnyDepth, kMostDepth);
    depth_->setSpecialValueText(Text(texts.depthAny));
    // No depth shows as -1; a depth above 1000 is cut to 1000 by the spin box.
    depth_->setValue(choice.maxDepth.value_or(kAnyDepth));
    sitemaps_ =
        Named(new QCheckBox(Text(texts.sitemapsCheck)), site_reading_control::kSitemapsCheck);
    sitemaps_->setChecked(choice.sitemaps);

    folder_ = Named(new QLineEdit(QFile::decodeName(choice.saveFolder.c_str())),
                    site_reading_control::kFolderEdit);
    folderButton_ = Named(new QToolButton, site_reading_control::kFolderButton);
    folderButton_->setText(QStringLiteral("..."));
    folderButton_->setToolTip(Text(texts.folderButtonHint));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_);
    folderRow->addWidget(folderButton_);

    auto* form = new QFormLayout;
    form->addRow(Text(texts.urlLabel), url_);
    form->addRow(Text(texts.maxPagesLabel), maxPages_);
    form->addRow(Text(texts.depthLabel), depth_);
    form->addRow(QString(), sitemaps_);
    form->addRow(Text(texts.folderLabel), folderRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &SiteReadingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(url_, &QLineEdit::textChanged, this, &SiteReadingDialog::ShowDefaultFolder);
    connect(folderButton_, &QToolButton::clicked, this, &SiteReadingDialog::ChooseFolder);
    // The address was set before its signal was connected, so the first hint has to be asked for
    // here.
    ShowDefaultFolder();
}

void SiteReadingDialog::ShowDefaultFolder() {
    std::string folder;
    const std::string url = Trimmed(url_->text());
    // Calling an empty std::function would throw, and a half-typed address has no folder yet.
    if (defaultFolder_ && IsSiteAddress(url)) {
        try {
            folder = defaultFolder_(url);
        } catch (const std::exception&) {
            // The fetch names the problem when it starts.
            folder.clear();
        }
    }
    // The folder goes in as a placeholder, not as text, so Chosen still returns an empty folder
    // when the user picked none.
    folder_->setPlaceholderText(folder.empty() ? Text(SiteTextsFor(language_).folderInCache)
                                               : QFile::decodeName(folder.c_str()));
}

void SiteReadingDialog::ChooseFolder() {
    const std::string current = QFile::encodeName(folder_->text().trimmed()).toStdString();
    // Without a chosen folder the field keeps what was typed.
    if (const std::optional<std::string> chosen =
            dialogs_.ChooseFolder(Text(SiteTextsFor(language_).folderChooserTitle), current)) {
        folder_->setText(QFile::decodeName(chosen->c_str()));
    }
}

SiteReadingChoice SiteReadingDialog::Chosen() const {
    SiteReadingChoice choice;
    choice.url = Trimmed(url_->text());
    choice.maxPages = maxPages_->value();
    // At -1 maxDepth stays unset, while 0 is passed on as a real depth of 0.
    if (depth_->value() != kAnyDepth)
        choice.maxDepth = depth_->value();
    choice.sitemaps = sitemaps_->isChecked();
    choice.saveFolder = QFile::encodeName(folder_->text().trimmed()).toStdString();
    return choice;
}

// Overrides the OK path: on a bad address the base accept is not called, so the dialog stays open
// with the focus on the field to correct.
void SiteReadingDialog::accept() {
    if (!IsSiteAddress(Trimmed(url_->text()))) {
        dialogs_.ShowError(this, Text(kApplicationTitle), Text(SiteTextsFor(language_).badUrl));
        url_->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace lexoscope::ui
