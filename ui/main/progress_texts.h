#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "core/reading/page_loading.h"
#include "ui/main/languages.h"

namespace lexoscope::ui {

// What a run or a scan passed over: a checked page that failed the
// existence test, or a folder of the list that could not be read.
struct PassedOverItem {
    QString path;
    bool folder = false;
    ExistenceCheck check;
};

// The texts of a cancelled run, of what was passed over and of a folder
// that cannot be read.
struct ProgressTexts {
    const char* cancelledStatus;
    // %1: the pages passed over, %2: how many for each reason.
    CountForms passedOverPages;
    const char* passedOverStatus;
    CountForms passedOverFolders;
    // Reasons, as the status line counts them (%1: the count) and as the
    // list names them.
    const char* reasonCount;
    const char* datedBefore1980;
    const char* datedAfter2107;
    const char* notRegularFile;
    const char* missing;
    const char* unreadable;
    const char* unreadableFolder;
    const char* clickForList;
    // With the stop words of each page's language.
    const char* withoutLanguageStatus;
    CountForms withoutLanguagePages;
    // %1: the folder, %2: the system's reason.
    const char* folderError;
    // %1: the system's reason.
    const char* folderErrorStatus;
    // The list of what was passed over.
    const char* listTitle;
    const char* pathColumn;
    const char* reasonColumn;
    const char* closeButton;
};

const ProgressTexts& ProgressTextsFor(Language language);

// "Passed over 3 pages: 2 dated before 1980, 1 unreadable"; empty when
// nothing was passed over.
QString PassedOverStatusText(Language language, const std::vector<PassedOverItem>& items);

// Why an item was passed over, with the system's words where it gave some.
QString PassOverReasonText(Language language, const PassedOverItem& item);

}  // namespace lexoscope::ui
