#include "ui/main/progress_texts.h"

#include <QStringList>
#include <array>
#include <cstring>

namespace lexoscope::ui {

namespace {

const ProgressTexts kRussianTexts = {
    "Отменено",
    {"%1", "%1", "%1"},
    "Пропущено страниц: %1 (%2)",
    {"Пропущено папок без доступа: %1", "Пропущено папок без доступа: %1",
     "Пропущено папок без доступа: %1"},
    "%2: %1",
    "с датой до 1980 года",
    "с датой после 2107 года",
    "не обычный файл",
    "нет на месте",
    "нет доступа",
    "папка без доступа",
    "Щёлкните, чтобы увидеть список",
    "стоп-слова не исключены на страницах без языка: %1",
    {"%1", "%1", "%1"},
    "Не удаётся прочитать папку \"%1\". %2",
    "Не удаётся прочитать папку: %1",
    "Пропущено",
    "Путь",
    "Причина",
    "Закрыть",
};

const ProgressTexts kEnglishTexts = {
    "Cancelled",
    {"%1 page", "%1 pages", "%1 pages"},
    "Passed over %1: %2",
    {"Passed over %1 unreadable folder", "Passed over %1 unreadable folders",
     "Passed over %1 unreadable folders"},
    "%1 %2",
    "dated before 1980",
    "dated after 2107",
    "not a regular file",
    "missing",
    "unreadable",
    "unreadable folder",
    "Click to list them",
    "no stop words on %1 naming no language",
    {"%1 page", "%1 pages", "%1 pages"},
    "Cannot read the folder \"%1\". %2",
    "Cannot read the folder: %1",
    "Passed over",
    "Path",
    "Reason",
    "Close",
};

const char* ReasonOf(const ProgressTexts& texts, const PassedOverItem& item) {
    if (item.folder)
        return texts.unreadableFolder;
    switch (item.check.failure) {
        case ExistenceFailure::DatedBefore1980:
            return texts.datedBefore1980;
        case ExistenceFailure::DatedAfter2107:
            return texts.datedAfter2107;
        case ExistenceFailure::NotRegularFile:
            return texts.notRegularFile;
        case ExistenceFailure::Missing:
            return texts.missing;
        case ExistenceFailure::Unreadable:
        case ExistenceFailure::None:
            break;
    }
    return texts.unreadable;
}

}  // namespace

const ProgressTexts& ProgressTextsFor(Language language) {
    return language == Language::Russian ? kRussianTexts : kEnglishTexts;
}

QString PassedOverStatusText(Language language, const std::vector<PassedOverItem>& items) {
    const ProgressTexts& texts = ProgressTextsFor(language);
    // The reasons in a fixed order, each with its count.
    const std::array<ExistenceFailure, 5> order = {
        ExistenceFailure::DatedBefore1980, ExistenceFailure::DatedAfter2107,
        ExistenceFailure::NotRegularFile, ExistenceFailure::Unreadable, ExistenceFailure::Missing};
    std::array<std::int64_t, 5> counts{};
    std::int64_t pages = 0;
    std::int64_t folders = 0;
    for (const PassedOverItem& item : items) {
        if (item.folder) {
            ++folders;
            continue;
        }
        ++pages;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == item.check.failure)
                ++counts[i];
        }
    }
    QStringList parts;
    if (pages > 0) {
        QStringList reasons;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (counts[i] > 0) {
                const PassedOverItem sample{{}, false, {order[i], 0}};
                reasons.append(
                    Text(texts.reasonCount)
                        .arg(NumberText(language, counts[i]), Text(ReasonOf(texts, sample))));
            }
        }
        parts.append(Text(texts.passedOverStatus)
                         .arg(CountText(language, texts.passedOverPages, pages),
                              reasons.join(QStringLiteral(", "))));
    }
    if (folders > 0)
        parts.append(CountText(language, texts.passedOverFolders, folders));
    return parts.join(QStringLiteral("; "));
}

QString PassOverReasonText(Language language, const PassedOverItem& item) {
    const QString reason = Text(ReasonOf(ProgressTextsFor(language), item));
    if (item.check.error == 0)
        return reason;
    return reason + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(item.check.error)) +
           QStringLiteral(")");
}

}  // namespace lexoscope::ui
