#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace cli {

const char* const kUsage =
    "Usage: lexoscope-cli [OPTIONS] FILE...\n"
    "       lexoscope-cli [OPTIONS] --dir DIR [--mask TEXT] [--subdirs] [--list [-0]]\n"
    "\n"
    "Counts the words of web pages and shows every group of words sharing a stem\n"
    "that occurs at least three times, most frequent first.\n"
    "\n"
    "  --checked              one table over all the files (else the first file only)\n"
    "  --dir DIR              take the files of DIR whose extension is in the mask\n"
    "  --mask TEXT            extensions to list (default \"html xml\")\n"
    "  --subdirs              include the subfolders of DIR\n"
    "  --list                 print the files of DIR and stop (names quoted as ls\n"
    "                         does when they hold control characters or bad UTF-8)\n"
    "  -0, --null             --list: end each name with NUL instead, unquoted\n"
    "  --keywords             take the words of the keywords meta tag too\n"
    "  --codepage NAME        the 8-bit code page (default from the locale)\n"
    "  --ignore-list FILE     the words to leave out, one a line\n"
    "                         (default IgnoreList.txt in the current folder)\n"
    "  --stage STAGE          print fragments, words or table (default table)\n"
    "  --format FORMAT        the table as text, tsv, csv or json (default text)\n"
    "  --per-page             with --format: the pages of each group, one row\n"
    "                         per group and page in TSV and CSV\n"
    "  --phrases N            the phrases of N words (2 or 3) seen three times or\n"
    "                         more instead of the word table\n"
    "  --by-field             each group's count split by field: title, description,\n"
    "                         keywords, headings, alt and body\n"
    "  -o, --output FILE      also save the table (without --format: key=value,\n"
    "                         CR LF, code page bytes; else in that format)\n"
    "  --threads N            pages read at once by --checked (default: every core)\n"
    "  -q, --quiet            no progress line on a terminal\n"
    "  -h, --help             show this help\n"
    "      --version          show the version\n";

namespace {

unsigned ParseThreads(const std::string& text) {
    constexpr unsigned long kMost = 1024;
    const bool digits = !text.empty() && text.size() <= 4 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long threads = digits ? std::stoul(text) : 0;
    if (threads == 0 || threads > kMost) {
        throw UsageError("--threads needs a number from 1 to 1024, not \"" + text + "\"");
    }
    return static_cast<unsigned>(threads);
}

Stage ParseStage(const std::string& text) {
    if (text == "fragments") {
        return Stage::Fragments;
    }
    if (text == "words") {
        return Stage::Words;
    }
    if (text == "table") {
        return Stage::Table;
    }
    throw UsageError("unknown stage \"" + text + "\" (fragments, words or table)");
}

int ParsePhraseWords(const std::string& text) {
    if (text == "2" || text == "3") {
        return text[0] - '0';
    }
    throw UsageError("--phrases needs 2 or 3, not \"" + text + "\"");
}

Format ParseFormat(const std::string& text) {
    if (text == "text") {
        return Format::Text;
    }
    if (text == "tsv") {
        return Format::Tsv;
    }
    if (text == "csv") {
        return Format::Csv;
    }
    if (text == "json") {
        return Format::Json;
    }
    throw UsageError("unknown format \"" + text + "\" (text, tsv, csv or json)");
}

// CLI11's own messages, in the words of the rest of the program where they
// name something the user typed.
std::string Why(const CLI::ParseError& error, const CLI::App& app,
                const std::vector<std::string>& args) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        // CLI11 lists them all; the first one as typed is enough.
        for (const std::string& arg : args) {
            if (arg == "--") {
                break;
            }
            // Only a long option takes its value after "=".
            const std::string name = arg.starts_with("--") ? arg.substr(0, arg.find('=')) : arg;
            if (name.size() > 1 && name[0] == '-' && app.get_option_no_throw(name) == nullptr) {
                return "unknown option \"" + name + "\"";
            }
        }
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        const std::string what = error.what();
        std::string option = what.substr(0, what.find_first_of(": "));
        if (!option.starts_with("-")) {
            option = "--" + option;
        }
        return "option \"" + option + "\"" +
               (what.find("flag override") != std::string::npos ? " takes no value"
                                                                : " needs a value");
    }
    return error.what();
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::string stage;
    std::string format;
    std::string threads;
    std::string phrases;

    CLI::App app("lexoscope-cli");
    app.set_help_flag();  // the help is kUsage, printed by main
    app.allow_extras(false);
    app.add_flag("-h,--help", options.help);
    app.add_flag("--version", options.version);
    app.add_flag("--checked", options.checked);
    CLI::Option* dir = app.add_option("--dir", options.dir);
    CLI::Option* mask = app.add_option("--mask", options.mask);
    CLI::Option* subdirs = app.add_flag("--subdirs", options.subdirs);
    CLI::Option* list = app.add_flag("--list", options.list);
    CLI::Option* null = app.add_flag("-0,--null", options.null);
    app.add_flag("--keywords", options.keywords);
    app.add_option("--codepage", options.codePage);
    CLI::Option* ignoreList = app.add_option("--ignore-list", options.ignoreList);
    app.add_option("--stage", stage);
    CLI::Option* formatGiven = app.add_option("--format", format);
    CLI::Option* perPage = app.add_flag("--per-page", options.perPage);
    CLI::Option* output = app.add_option("-o,--output", options.output);
    CLI::Option* threadsGiven = app.add_option("--threads", threads);
    app.add_flag("-q,--quiet", options.quiet);
    CLI::Option* phrasesGiven = app.add_option("--phrases", phrases);
    app.add_flag("--by-field", options.byField);
    app.add_option("FILE", options.files);
    for (CLI::Option* option : app.get_options()) {
        // A flag is given or not: --checked=yes is a mistake, not "true".
        option->disable_flag_override();
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    app.get_option("FILE")->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        throw UsageError(Why(error, app, args));
    }
    if (options.help || options.version) {
        return options;
    }
    if (!stage.empty()) {
        options.stage = ParseStage(stage);
    }
    if (formatGiven->count() > 0) {
        options.format = ParseFormat(format);
    }
    if (threadsGiven->count() > 0) {
        options.threads = ParseThreads(threads);
    }
    if (phrasesGiven->count() > 0) {
        options.phrases = ParsePhraseWords(phrases);
    }
    options.ignoreListNamed = ignoreList->count() > 0;
    const bool dirGiven = dir->count() > 0;
    const bool dirOnlyGiven =
        mask->count() > 0 || subdirs->count() > 0 || list->count() > 0 || null->count() > 0;
    if (dirGiven && !options.files.empty()) {
        throw UsageError("give either FILEs or --dir, not both");
    }
    if (!dirGiven && dirOnlyGiven) {
        throw UsageError("--mask, --subdirs, --list and --null go with --dir");
    }
    if (options.null && !options.list) {
        throw UsageError("--null goes with --list");
    }
    if (options.list && output->count() > 0) {
        throw UsageError("--list saves no table: -o does not go with it");
    }
    if (options.list && options.format) {
        throw UsageError("--list prints no table: --format does not go with it");
    }
    if (options.format && options.stage != Stage::Table) {
        throw UsageError("--format writes the table: it does not go with --stage");
    }
    if (perPage->count() > 0 && options.format.value_or(Format::Text) == Format::Text) {
        throw UsageError("--per-page goes with --format tsv, csv or json");
    }
    if ((options.phrases > 0 || options.byField) &&
        (options.list || options.stage != Stage::Table || options.perPage)) {
        throw UsageError(
            "--phrases and --by-field write a table: they go with neither --list, --stage nor "
            "--per-page");
    }
    if (options.phrases > 0 && options.byField) {
        throw UsageError("--by-field splits the word table: it does not go with --phrases");
    }
    if (!dirGiven && options.files.empty()) {
        throw UsageError("no FILE given");
    }
    if (!options.checked && options.files.size() > 1) {
        throw UsageError("several FILEs need --checked");
    }
    if (dirGiven && options.dir.empty()) {
        throw UsageError("--dir needs a folder");
    }
    return options;
}

}  // namespace cli
