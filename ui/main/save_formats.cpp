/*
 * Offers the file types of the save dialog, reads the format back from the path's suffix and
 * writes the file. SavedTablesOf tells which tables a run's details lead to, and SaveNameFilters
 * turns that into notes in the type names. SaveTableAs goes by the suffix alone: an unknown one
 * leads to the classic writer, a known one to a text formatted whole in memory and handed to
 * ResultFileWriter.
 */
#include "ui/main/save_formats.h"

#include <QFile>
#include <QFileInfo>

#include "core/reading/result_file.h"
#include "formats/extra_formats.h"
#include "formats/table_formats.h"
#include "ui/main/folders_texts.h"
#include "ui/main/languages.h"
#include "ui/main/save_result.h"

namespace lexoscope::ui {

// SavedText chooses by the same two conditions; the two must stay in step, or the notes in the
// save dialog would name other tables than the file gets.
SavedTables SavedTablesOf(const RunDetails& details) {
    if (!details.groups.Phrases())
        return SavedTables::Words;
    return details.request.byField ? SavedTables::WordsAndPhrases : SavedTables::Phrases;
}

namespace {

// "CSV (*.csv)" with the note " — phrases": "CSV — phrases (*.csv)".
QString WithNote(const QString& filter, const char* note) {
    // The last bracket is sought because it opens the patterns, and a name may have brackets of
    // its own. The filter must contain one.
    const qsizetype open = filter.lastIndexOf(QStringLiteral(" ("));
    return filter.left(open) + Text(note) + filter.mid(open);
}

}  // namespace

QStringList SaveNameFilters(Language language, bool utf8, SavedTables tables) {
    QStringList filters;
    if (language == Language::Russian) {
        filters = {QStringLiteral("Txt files (*.txt)"),
                   QString::fromUtf8("Значения через табуляцию (*.tsv)"),
                   QString::fromUtf8("Значения через запятую (*.csv)"),
                   QString::fromUtf8("Документ JSON (*.json)"),
                   QString::fromUtf8("Отчёт HTML (*.html *.htm)"),
                   QStringLiteral("All files (*)")};
    } else {
        filters = {QStringLiteral("Txt files (*.txt)"),
                   QStringLiteral("Tab-separated values (*.tsv)"),
                   QStringLiteral("Comma-separated values (*.csv)"),
                   QStringLiteral("JSON document (*.json)"),
                   QStringLiteral("HTML report (*.html *.htm)"),
                   QStringLiteral("All files (*)")};
    }
    // Comes before the notes are added: replacing a name afterwards would lose its note. The first
    // entry must stay the classic file and the last all files, as they are found by position here
    // and below.
    if (utf8) {
        const MainWindowTexts& texts = TextsFor(language);
        filters.front() = Text(texts.utf8TextFilter);
        filters.back() = Text(texts.allFilesFilter);
    }
    if (tables != SavedTables::Words) {
        const FoldersTexts& notes = FoldersTextsFor(language);
        filters[0] = WithNote(filters[0], notes.wordsNote);
        // Of six types this covers 1 to 4; the classic file has its own note, and all files gets
        // none.
        for (qsizetype type = 1; type + 1 < filters.size(); ++type) {
            filters[type] =
                WithNote(filters[type], tables == SavedTables::Phrases ? notes.phrasesNote
                                                                       : notes.wordsAndPhrasesNote);
        }
    }
    return filters;
}

std::optional<formats::Format> FormatOfFile(const QString& path) {
    // suffix takes what follows the last dot, so list.csv.txt is a classic file, and REPORT.TSV is
    // TSV after lowering.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tsv")) {
        return formats::Format::Tsv;
    }
    if (suffix == QLatin1String("csv")) {
        return formats::Format::Csv;
    }
    if (suffix == QLatin1String("json")) {
        return formats::Format::Json;
    }
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
        return formats::Format::Html;
    }
    return std::nullopt;
}

namespace {

// The phrases, when the run counted them, in place of the groups, unless it
// counted the fields too: then both.
std::string SavedText(formats::Format format, const ResultTable& table,
                      const formats::RunReport& report, const BufferText& texts) {
    if (report.details.Phrases() && report.request.byField) {
        return formats::FormatFieldsAndPhrases(format, table, report, texts);
    }
    if (report.details.Phrases()) {
        return formats::FormatPhrases(format, report, texts);
    }
    return formats::FormatTable(format, report, texts);
}

}  // namespace

void SaveTableAs(const QString& path, const ResultTable& table, const RunDetails& details,
                 const BufferText& texts, Language language) {
    const std::optional<formats::Format> format = FormatOfFile(path);
    if (!format) {
        SaveResultTable(path, table);
        return;
    }
    const formats::RunReport report{
        .pagesRead = details.pagesRead,
        .pagesPassedOver = details.pagesPassedOver,
        .details = details.groups,
        .request = details.request,
        .language = language == Language::Russian ? formats::ReportLanguage::Russian
                                                  : formats::ReportLanguage::English,
        .extraTables = {},
    };
    // SavedText runs before the writer is constructed, so an exception while formatting leaves no
    // writer begun. The path is made absolute and encoded in the file system's own encoding.
    ResultFileWriter writer(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString(),
                            SavedText(*format, table, report, texts));
    writer.Commit();
}

}  // namespace lexoscope::ui
