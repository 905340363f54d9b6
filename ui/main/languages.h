#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/tables/repeated_fragments.h"
#include "ui/dialogs/language.h"

// The texts of the main window in its two languages.
namespace lexoscope::ui {

// A count with its noun, %1 standing for the number, in each form a plural
// takes: for one (in Russian also 21, 31, ... but not 11), for a few
// (Russian only: 2 to 4, 22 to 24, ... but not 12 to 14) and for the rest.
struct CountForms {
    const char* one;
    const char* few;
    const char* many;
};

struct MainWindowTexts {
    const char* folderLabel;
    const char* subfoldersCheck;
    const char* maskLabel;
    const char* refreshHint;
    const char* keywordsCheck;
    const char* wordsTitle;
    const char* frequencyTitle;
    const char* countCheckedButton;
    const char* saveButton;
    const char* checkAllItem;
    const char* uncheckAllItem;
    const char* aboutButton;
    const char* closeButton;
    // Used at the moment they are needed rather than switched.
    const char* folderChooserTitle;
    const char* warningCaption;
    const char* warningText;
    // The progress window's step line: %1 and %2 are the entry and the count.
    const char* progressEntry;
    const char* progressLastStep;
    // The Unicode reading's switch, in the free space right of the keywords box.
    const char* unicodeCheck;
    const char* unicodeHint;
    // The save dialog's filters for a table of a Unicode run, whose file is UTF-8.
    const char* utf8TextFilter;
    const char* allFilesFilter;
    // The file list menu's item that opens the counting options.
    const char* analysisOptionsItem;
    // After a run that left out repeated fragments: %1 distinct fragments,
    // %2 their occurrences, %3 their words, the last two in their forms.
    const char* droppedStatus;
    CountForms droppedOccurrences;
    CountForms droppedWords;
    // After a run of the main content alone that found none on some pages:
    // %1 those pages, in their form.
    const char* noMainContentStatus;
    CountForms noMainContentPages;
    // The file list menu's items that show the last run's phrases and its
    // counts by field, when it counted them.
    const char* phrasesItem;
    const char* fieldCountsItem;
    // The file list menu's item that reads a site into a folder.
    const char* readSiteItem;
    // After a site was read: %1 its host, %2 the pages saved in their form;
    // then, when some were given up, siteStopped with %1 those in their form;
    // then siteCancelled when the user stopped the reading.
    const char* siteStatus;
    CountForms sitePages;
    const char* siteStopped;
    CountForms siteStoppedPages;
    const char* siteCancelled;
};

// The texts of the site reading's dialog and its progress window.
struct SiteReadingTexts {
    const char* dialogTitle;
    const char* urlLabel;
    const char* maxPagesLabel;
    const char* depthLabel;
    const char* depthAny;
    const char* sitemapsCheck;
    const char* folderLabel;
    // The folder field's text while it is empty and no address is typed.
    const char* folderInCache;
    const char* folderButtonHint;
    const char* folderChooserTitle;
    const char* badUrl;
    const char* progressTitle;
    const char* fetched;
    const char* queued;
    const char* failed;
    const char* received;
    // Received bytes: %1 the number in kilobytes or megabytes.
    const char* kilobytes;
    const char* megabytes;
    const char* stoppedList;
    const char* cancelButton;
    const char* stopping;
};

const MainWindowTexts& TextsFor(Language language);
const SiteReadingTexts& SiteTextsFor(Language language);

// The form of forms that count takes in language, its number written as
// that language writes numbers.
QString CountText(Language language, const CountForms& forms, std::int64_t count);

// The status line after a run that left out repeated fragments.
QString DroppedStatusText(Language language, const DroppedFragments& dropped);

// The status line after a run of the main content alone, for the pages on
// which none was found.
QString NoMainContentStatusText(Language language, std::int64_t pages);

// The status line after a site was read into a folder.
QString SiteReadStatusText(Language language, const QString& host, std::int64_t saved,
                           std::int64_t stopped, bool cancelled);

// A number as language writes it.
QString NumberText(Language language, std::int64_t number);

// A text of the tables, which are UTF-8.
inline QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The designed texts the window has before any language is applied.
extern const MainWindowTexts kDesignedTexts;

inline constexpr const char* kWindowCaption = "Lexoscope v1.0";
inline constexpr const char* kApplicationTitle = "Lexoscope";
// Not switched: this hint reads the same in both languages.
inline constexpr const char* kFolderButtonHint = "Выбрать исходную папку";
// Never used as a mask: start-up puts the mask into the field first.
inline constexpr const char* kDesignedMask = "htm xml php";

}  // namespace lexoscope::ui
