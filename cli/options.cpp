/*
 * Turns the command-line arguments into an Options value or throws UsageError with a sentence for
 * the user, and holds the help text and a bounded number reader. ParseOptions drives it:
 * CheckedValues screens the raw arguments, CLI11 fills the request and some local strings, and the
 * small Parse functions turn those strings into typed values. Rules about combinations are split
 * between ParseOptions itself and request.Validate(), whose answer UsageMessage puts into words.
 * The order counts: help and version leave early, the input folder is settled before Validate()
 * runs, and a bad width is held back until Validate() has answered.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "cli/option_numbers.h"
#include "cli/site_options.h"
#include "core/text/error.h"

namespace cli {

// The limits and defaults quoted here are plain text, written apart from the code that applies
// them. The 50 of --drop-repeated also stands in the flag's "{50}" in ParseOptions, and the stage,
// format and language names are repeated in their Parse functions, so a change has to be made in
// both places.
const char* const kUsage =
    "Usage: lexoscope-cli [OPTIONS] FILE...\n"
    "       lexoscope-cli [OPTIONS] --dir DIR [--mask TEXT] [--subdirs] [--list [-0]]\n"
    "       lexoscope-cli [OPTIONS] --url URL [--save DIR] [--sitemap]\n"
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
    "  --unicode              read pages as a browser shows them: every script\n"
    "                         and encoding, hidden content left out\n"
    "  --main-content         only each page's main content (article and title,\n"
    "                         no menus, footers or sidebars); implies --unicode\n"
    "  --codepage NAME        the 8-bit code page (default from the locale)\n"
    "  --ignore-list FILE     the words to leave out, one a line\n"
    "                         (default IgnoreList.txt in the current folder)\n"
    "  --stage STAGE          print text, fragments, words or table (default table)\n"
    "  --format FORMAT        the table as text, tsv, csv, json or html (default text)\n"
    "  --per-page             the pages of each group: indented lines in text,\n"
    "                         one row per group and page in TSV and CSV\n"
    "  --lang LANG            --format html: the report in en or ru\n"
    "                         (default from the locale)\n"
    "  --context WORD         every occurrence of the group WORD belongs to, as\n"
    "                         page:line: text (with --format json: an array)\n"
    "  --width N              --context: characters of text either side (default 40)\n"
    "  --phrases N            the phrases of N words (2 or 3) seen three times or\n"
    "                         more instead of the word table\n"
    "  --by-field             each group's count split by field: title, description,\n"
    "                         keywords, headings, alt and body\n"
    "  -o, --output FILE      also save the table (without --format: key=value,\n"
    "                         CR LF, code page bytes or UTF-8 with --unicode;\n"
    "                         else in that format)\n"
    "  --threads N            pages read at once by --checked (default: every core)\n"
    "  --drop-repeated[=SHARE]\n"
    "                         with --checked: leave out the fragments found on at\n"
    "                         least SHARE percent of the pages (default 50) and\n"
    "                         on three or more: menus, footers (SHARE goes after\n"
    "                         \"=\" only)\n"
    "  --stopwords LANGS      leave out the built-in stop words of the languages\n"
    "                         (de,en,...), or auto alone: by each page's own\n"
    "                         language\n"
    "  --url URL              read the site at URL into a folder first (one file per\n"
    "                         page), then count it as --dir DIR --subdirs --checked\n"
    "  --save DIR             --url: the folder to save the pages in (default a new\n"
    "                         one under ~/.cache/lexoscope/sites)\n"
    "  --sitemap              --url: fetch the pages the site's sitemaps list too\n"
    "  --hosts LIST           --url: other hosts whose links to follow, separated by\n"
    "                         commas\n"
    "  --max-pages N          --url: pages to fetch at most (default 10000)\n"
    "  --depth N              --url: links to follow from the first page, 0 to 1000\n"
    "                         (default: any)\n"
    "  --user-agent NAME      --url: the name robots.txt is obeyed for, letters,\n"
    "                         digits, - and _; sent as NAME/1.0 (default Lexoscope)\n"
    "  --connections N        --url: requests at once to a host, 1 to 64 (default 4)\n"
    "  --delay SECONDS        --url: seconds between two requests to one host\n"
    "                         (default robots.txt's Crawl-delay, else 0.25)\n"
    "  --max-page-size SIZE   --url: bytes of a page at most, or K, M or G after the\n"
    "                         number, 1K to 1G (default 16M)\n"
    "  --timeout SECONDS      --url: seconds one request may take (default 30)\n"
    "  --count-noindex        --url: count the pages marked noindex too\n"
    "  -q, --quiet            no progress line on a terminal\n"
    "  -h, --help             show this help\n"
    "      --version          show the version\n";

std::optional<unsigned long> NumberWithin(const std::string& text, unsigned long least,
                                          unsigned long most) {
    // Signs, spaces and decimal points are refused here, so std::stoul below meets digits only and
    // cannot fail on its input or stop halfway through it.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // Zeros in front are dropped before the length is measured: "0000000012" has ten characters
    // but becomes "12" and passes. Text of zeros alone has no other digit to start from, so it
    // becomes a single "0".
    const std::size_t first = text.find_first_not_of('0');
    const std::string digits = first == std::string::npos ? "0" : text.substr(first);
    // Nine digits reach 999999999 at most, which fits an unsigned long even where that has 32
    // bits, so std::stoul cannot throw for overflow. A limit above that number would never be
    // reached by a caller's range.
    if (digits.size() > 9) {
        return std::nullopt;
    }
    const unsigned long number = std::stoul(digits);
    // Both ends belong to the range: with 1 and 1024, "1" and "1024" pass while "0" and "1025"
    // give nullopt.
    if (number < least || number > most) {
        return std::nullopt;
    }
    return number;
}

namespace {

// The upper limit of 1024 also makes the narrowing cast to unsigned lossless. ParseOptions calls
// this only when --threads was given, so otherwise request.threads keeps its default.
unsigned ParseThreads(const std::string& text) {
    const std::optional<unsigned long> threads = NumberWithin(text, 1, 1024);
    if (!threads) {
        throw UsageError("--threads needs a number from 1 to 1024, not \"" + text + "\"");
    }
    return static_cast<unsigned>(*threads);
}

std::size_t ParseWidth(const std::string& text) {
    const std::optional<unsigned long> width = NumberWithin(text, 0, 1000);
    // This asks whether there is a number at all, not whether it is zero: "0" gives an optional
    // holding 0, which is a valid width.
    if (!width) {
        throw UsageError("--width needs a number from 0 to 1000, not \"" + text + "\"");
    }
    return *width;
}

// The text is either what was typed after "=" or the "50" that CLI11 fills in for a bare
// --drop-repeated, so both pass through the same range check.
int ParseShare(const std::string& text) {
    const std::optional<unsigned long> share = NumberWithin(text, 1, 100);
    if (!share) {
        throw UsageError("--drop-repeated needs a share from 1 to 100 (percent), not \"" + text +
                         "\"");
    }
    return static_cast<int>(*share);
}

// The match is exact and case-sensitive, so "Words" is refused. A new stage needs a branch here,
// its name in the error text and its name in kUsage.
Stage ParseStage(const std::string& text) {
    if (text == "text") {
        return Stage::Text;
    }
    if (text == "fragments") {
        return Stage::Fragments;
    }
    if (text == "words") {
        return Stage::Words;
    }
    if (text == "table") {
        return Stage::Table;
    }
    throw UsageError("unknown stage \"" + text + "\" (text, fragments, words or table)");
}

// Since NumberWithin does the reading, "03" counts as 3; "1", "4" and "two" end in the error.
int ParsePhraseWords(const std::string& text) {
    if (const std::optional<unsigned long> words = NumberWithin(text, 2, 3)) {
        return static_cast<int>(*words);
    }
    throw UsageError("--phrases needs 2 or 3, not \"" + text + "\"");
}

// Case matters here too: "JSON" is unknown. The caller asks for this only when --format was given,
// which keeps "no format" apart from an explicit "text".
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
    if (text == "html") {
        return Format::Html;
    }
    throw UsageError("unknown format \"" + text + "\" (text, tsv, csv, json or html)");
}

lexoscope::formats::ReportLanguage ParseLanguage(const std::string& text) {
    if (text == "en") {
        return lexoscope::formats::ReportLanguage::English;
    }
    if (text == "ru") {
        return lexoscope::formats::ReportLanguage::Russian;
    }
    throw UsageError("unknown language \"" + text + "\" (en or ru)");
}

// The options that take a value, after a space or "=".
constexpr std::array<std::string_view, 23> kValueOptions = {
    "--dir",        "--mask",        "--codepage", "--ignore-list",   "--stage",     "--format",
    "--lang",       "--output",      "--threads",  "--context",       "--width",     "--stopwords",
    "--phrases",    "--url",         "--save",     "--hosts",         "--max-pages", "--depth",
    "--user-agent", "--connections", "--delay",    "--max-page-size", "--timeout"};
// The short flags that may stand before -o in one argument, as in "-qo FILE".
constexpr std::string_view kShortFlags = "hq0";

// Compares whole names, so "--output=x" does not match and the caller has to cut the name off
// first. A new option with a value belongs in kValueOptions, with the array size raised to match;
// left out, its empty value would slip past CheckedValues.
bool TakesValue(std::string_view name) {
    return std::find(kValueOptions.begin(), kValueOptions.end(), name) != kValueOptions.end();
}

// Builds the error without throwing it, so the throw stays visible in the caller.
UsageError NeedsValue(std::string_view name) {
    return UsageError("option \"" + std::string(name) + "\" needs a value");
}

// The option whose value is the next argument: "--output", "-o", "-qo".
std::string OptionBeforeValue(const std::string& arg) {
    // -o is not in kValueOptions, so its short forms are worked out below, while long names are
    // settled here.
    if (TakesValue(arg)) {
        return arg;
    }
    // The "o" must be the last character and the first one after the dash that is not in
    // kShortFlags. In "-qo" that is position 2, equal to size - 1, so the next argument is the
    // value. In "-oo" it is position 1, not 2: the second "o" is already the value. The test on
    // arg[1] keeps long options out.
    const bool shortFlags = arg.size() >= 2 && arg[0] == '-' && arg[1] != '-' &&
                            arg.back() == 'o' &&
                            arg.find_first_not_of(kShortFlags, 1) == arg.size() - 1;
    return shortFlags ? "-o" : "";
}

// CLI11 lets an empty value take the argument after it: "--output= a.html"
// would save over a.html. An empty value is refused here, except by --mask,
// where it lists no file (the desktop program's mask field may be left
// empty too). Also --drop-repeated, whose share goes after "=" only, must
// not quietly take a share typed after a space as a FILE. Returns the
// arguments for CLI11.
std::vector<std::string> CheckedValues(const std::vector<std::string>& args) {
    std::vector<std::string> checked;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        checked.push_back(arg);
        // After "--" the rest are FILEs, even when they look like options, so they are copied
        // unchecked and the loop ends.
        if (arg == "--") {
            checked.insert(checked.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           args.end());
            break;
        }
        // The first "=" ends the name, so "--output=a=b.html" has the name "--output" and the
        // value "a=b.html".
        const std::size_t equals = arg.find('=');
        if (arg.starts_with("--") && equals != std::string::npos) {
            const std::string name = arg.substr(0, equals);
            if (equals + 1 == arg.size() && name == "--mask") {
                // "--mask=" is handed on as two arguments, "--mask" and an empty string, so that
                // CLI11 finds a value there and does not reach for the argument after it.
                checked.back() = name;
                checked.emplace_back();
            } else if (equals + 1 == arg.size() &&
                       (TakesValue(name) || name == "--drop-repeated")) {
                throw NeedsValue(name);
            }
            // The value is inside this argument, so the next one must be looked at afresh and not
            // skipped as a value.
            continue;
        }
        if (arg == "--drop-repeated" && i + 1 < args.size()) {
            const std::string& next = args[i + 1];
            if (next.empty()) {
                throw UsageError(
                    "--drop-repeated takes its share after \"=\": --drop-repeated=SHARE");
            }
            // Only digits are taken for a misplaced share: "--drop-repeated 60" is refused, while
            // in "--drop-repeated page.html" the name passes and is examined as an ordinary
            // argument in the next round. A last --drop-repeated has nothing after it to check.
            if (next.find_first_not_of("0123456789") == std::string::npos) {
                throw UsageError("--drop-repeated takes its share after \"=\": --drop-repeated=" +
                                 next + " (a FILE named " + next + " goes after --)");
            }
            continue;
        }
        const std::string name = OptionBeforeValue(arg);
        // An option at the very end with its value missing is passed on, and the complaint is left
        // to CLI11 and worded by Why.
        if (name.empty() || i + 1 == args.size()) {
            continue;
        }
        if (args[i + 1].empty() && name != "--mask") {
            throw NeedsValue(name);
        }
        // Moves the index past the value as well, so the value is copied as it is and not examined
        // as an option of its own.
        checked.push_back(args[++i]);
    }
    return checked;
}

// CLI11's own messages, in the words of the rest of the program where they
// name something the user typed.
std::string Why(const CLI::ParseError& error, const CLI::App& app,
                const std::vector<std::string>& args) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        // CLI11 lists them all; the first one as typed is enough.
        for (const std::string& arg : args) {
            // Whatever follows "--" is a FILE and cannot be the unknown option, even if it starts
            // with a dash.
            if (arg == "--") {
                break;
            }
            // Only a long option takes its value after "=".
            const std::string name = arg.starts_with("--") ? arg.substr(0, arg.find('=')) : arg;
            // A lone "-" is no option name, hence the size test. For "--colour=red" the name
            // looked up and reported is "--colour", without its value.
            if (name.size() > 1 && name[0] == '-' && app.get_option_no_throw(name) == nullptr) {
                return "unknown option \"" + name + "\"";
            }
        }
    }
    // This depends on how CLI11 words its messages: the option name is taken up to the first colon
    // or space, and "flag override" marks a value given to a plain flag. A text beginning "output:
    // " yields "--output". Check these patterns when CLI11 is updated.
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
    // Other kinds of error, and extras among which no unknown option was found, keep the library's
    // own text.
    return error.what();
}

// The rule a request breaks, in the words of the command line.
std::string UsageMessage(lexoscope::RequestConflict conflict) {
    using enum lexoscope::RequestConflict;
    // There is no default branch: a conflict without a case of its own leaves the switch and gets
    // the general sentence at the end.
    switch (conflict) {
        case FileListWithResultFile:
            return "--list saves no table: -o does not go with it";
        case FileListWithFormat:
            return "--list prints no table: --format does not go with it";
        case FormatWithStage:
            return "--format writes the table: it does not go with --stage";
        case PerPageWithStage:
            return "--per-page goes with the table: it does not go with --stage";
        case FileListWithPerPage:
            return "--list prints no table: --per-page does not go with it";
        case ReportLanguageWithoutHtml:
            return "--lang goes with --format html";
        case ContextWidthWithoutWord:
            return "--width goes with --context";
        case ContextWithFileList:
            return "--list prints no table: --context does not go with it";
        case ContextWithStage:
            return "--context does not go with --stage";
        case ContextWithFormat:
            return "--context prints text or json, no other --format";
        case ContextWithPerPage:
            return "--per-page does not go with --context";
        case DropRepeatedWithoutChecked:
            return "--drop-repeated goes with --checked";
        case LeftOutWordsWithStage:
            return "--drop-repeated and --stopwords change the table: they do not go with --stage";
        case ExtraTablesWithTableLess:
            return "--phrases and --by-field write a table: they go with neither --list, --stage "
                   "nor --per-page";
        case ExtraTablesWithContext:
            return "--context lists a word's group: --phrases and --by-field do not go with it";
    }
    return "the options do not go together";
}

}  // namespace

// Either returns options that passed the checks below or throws UsageError. CLI11 writes through
// references into options and the locals, so these have to live until parse() has returned.
Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    lexoscope::RunRequest& request = options.request;
    std::vector<std::string> files;
    std::string folder;
    std::string mask = lexoscope::kDefaultMask;
    bool subfolders = false;
    bool unicode = false;
    // These values are read as plain text and converted after parsing, so a bad one is reported by
    // this program's Parse functions and not by a CLI11 conversion.
    std::string stage;
    std::string format;
    std::string threads;
    std::string language;
    std::string phrases;

    CLI::App app("lexoscope-cli");
    // CLI11 registers -h and --help itself; without removing that flag, adding the same names
    // below would fail as a duplicate.
    app.set_help_flag();  // the help is kUsage, printed by main
    app.allow_extras(false);
    app.add_flag("-h,--help", options.help);
    app.add_flag("--version", options.version);
    app.add_flag("--checked", request.checked);
    // The app owns the Option objects; the pointers are kept for count(), which tells a typed
    // option from a default. "--mask" counts as given even when its text equals kDefaultMask or is
    // empty.
    CLI::Option* dir = app.add_option("--dir", folder);
    CLI::Option* maskGiven = app.add_option("--mask", mask);
    CLI::Option* subdirs = app.add_flag("--subdirs", subfolders);
    CLI::Option* list = app.add_flag("--list", request.fileListOnly);
    CLI::Option* null = app.add_flag("-0,--null", options.null);
    app.add_flag("--keywords", request.keywords);
    app.add_flag("--unicode", unicode,
                 "read pages as Unicode: every script and encoding, lines of any length");
    app.add_flag("--main-content", request.mainContent);
    app.add_option("--codepage", request.codePageName);
    CLI::Option* ignoreList = app.add_option("--ignore-list", request.ignoreListPath);
    app.add_option("--stage", stage);
    CLI::Option* formatGiven = app.add_option("--format", format);
    app.add_flag("--per-page", request.perPage);
    CLI::Option* languageGiven = app.add_option("--lang", language);
    app.add_option("-o,--output", request.resultFile);
    CLI::Option* threadsGiven = app.add_option("--threads", threads);
    app.add_flag("-q,--quiet", options.quiet);
    CLI::Option* contextGiven = app.add_option("--context", request.contextWord);
    std::string width;
    CLI::Option* widthGiven = app.add_option("--width", width);
    std::string dropShare;
    // The "{50}" is the text stored when the flag stands alone: --drop-repeated puts "50" in
    // dropShare, --drop-repeated=30 puts "30" there.
    CLI::Option* dropRepeated = app.add_flag("--drop-repeated{50}", dropShare);
    std::string stopWords;
    CLI::Option* stopWordsGiven = app.add_option("--stopwords", stopWords);
    CLI::Option* phrasesGiven = app.add_option("--phrases", phrases);
    app.add_flag("--by-field", request.byField);
    SiteOptions site;
    AddSiteOptions(app, site);
    app.add_option("FILE", files);
    // Has to come after the last option is added, since it reaches only those already registered.
    // TakeLast lets a repeated option override the earlier one: "--format csv --format html" gives
    // html.
    for (CLI::Option* option : app.get_options()) {
        // A flag is given or not: --checked=yes is a mistake, not "true".
        option->disable_flag_override();
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    // The one flag that takes a value, after "=" only.
    dropRepeated->disable_flag_override(false);
    // The loop has set FILE to TakeLast too, which would keep only the last of several names, so
    // this must follow it.
    app.get_option("FILE")->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    // CLI11 takes the arguments last first.
    const std::vector<std::string> checked = CheckedValues(args);
    std::vector<std::string> reversed(checked.rbegin(), checked.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // Why gets the arguments as typed, not the checked or reversed copies, so that it can
        // quote the user's own text in order.
        throw UsageError(Why(error, app, args));
    }
    // Values and combinations are not looked at when help or version is asked for: "--help --stage
    // nope" still shows the help. Errors from CheckedValues or CLI11 have already been thrown by
    // now.
    if (options.help || options.version) {
        return options;
    }
    // An empty text can stand for "not given" here because CheckedValues refuses an empty --stage
    // value.
    if (!stage.empty()) {
        request.stage = ParseStage(stage);
    }
    if (formatGiven->count() > 0) {
        request.format = ParseFormat(format);
    }
    if (threadsGiven->count() > 0) {
        request.threads = ParseThreads(threads);
    }
    if (languageGiven->count() > 0) {
        request.reportLanguage = ParseLanguage(language);
    }
    if (dropRepeated->count() > 0) {
        request.dropRepeatedShare = ParseShare(dropShare);
    }
    if (stopWordsGiven->count() > 0) {
        try {
            request.stopWords = lexoscope::ParseStopWordChoice(stopWords);
        } catch (const lexoscope::Error& error) {
            // Rethrown with the same text as a UsageError, so a bad language list reaches the
            // caller as the same type as other mistakes on the command line.
            throw UsageError(error.what());
        }
    }
    if (phrasesGiven->count() > 0) {
        request.phrases = ParsePhraseWords(phrases);
    }
    request.ignoreListRequired = ignoreList->count() > 0;
    request.readingKind =
        unicode ? lexoscope::Reading::Kind::Unicode : lexoscope::Reading::Kind::CodePage;
    const bool dirGiven = dir->count() > 0;
    const bool dirOnlyGiven =
        maskGiven->count() > 0 || subdirs->count() > 0 || list->count() > 0 || null->count() > 0;
    // This branch settles folder and checked before Validate() runs, so the rules see the request
    // as a checked run over a folder even though neither option was typed. As it refuses FILEs and
    // the --dir options, the checks on those below find nothing to object to.
    if (site.urlGiven->count() > 0) {
        if (dirGiven || dirOnlyGiven || !files.empty()) {
            throw UsageError(
                "--url reads the site into a folder of its own: FILEs, --dir, --mask, --subdirs, "
                "--list and --null do not go with it");
        }
        options.site = site.Request();
        // Every page saved, as --dir DIR --subdirs --checked reads them.
        request.checked = true;
        request.folder =
            lexoscope::FolderChoice{options.site->saveFolder, lexoscope::kDefaultMask, true};
    } else if (site.AnyFetchOnlyGiven()) {
        throw UsageError(kFetchOnlyWithoutUrl);
    }
    if (dirGiven && !files.empty()) {
        throw UsageError("give either FILEs or --dir, not both");
    }
    // Without this, a --mask or --subdirs typed beside plain FILEs would be dropped silently, as
    // only --dir uses them.
    if (!dirGiven && dirOnlyGiven) {
        throw UsageError("--mask, --subdirs, --list and --null go with --dir");
    }
    if (options.null && !request.fileListOnly) {
        throw UsageError("--null goes with --list");
    }
    if (dirGiven) {
        request.folder = lexoscope::FolderChoice{folder, mask, subfolders};
    }
    for (const std::string& file : files) {
        request.entries.push_back({file, true});
    }
    // A value that cannot be read is told before the rules from the width's
    // on (RequestConflict's order), where the command line has always told it.
    std::optional<UsageError> badValue;
    if (widthGiven->count() > 0) {
        try {
            request.contextWidth = ParseWidth(width);
        } catch (const UsageError& error) {
            // The error is kept for later and request.contextWidth stays as it was, so Validate()
            // can still run and report a rule that comes first.
            badValue = error;
        }
    }
    if (!badValue && contextGiven->count() > 0 && request.contextWord.empty()) {
        badValue = UsageError("--context needs a word");
    }
    const std::optional<lexoscope::RequestConflict> conflict = request.Validate();
    // The comparison relies on the order of the enumerators. With "--width abc", a conflict placed
    // before ContextWidthWithoutWord is reported in place of the bad width; with a later conflict
    // or none, the bad width is reported. Moving an enumerator changes which message the user
    // sees.
    if (badValue &&
        (!conflict || *conflict >= lexoscope::RequestConflict::ContextWidthWithoutWord)) {
        throw *badValue;
    }
    if (conflict) {
        throw UsageError(UsageMessage(*conflict));
    }
    // There are three sources of pages: FILEs, --dir and --url. This test comes after Validate(),
    // so a broken rule is told before the missing input.
    if (!dirGiven && files.empty() && !options.site) {
        throw UsageError("no FILE given");
    }
    // Counts typed FILEs only; a folder or a site leaves the list empty and is not affected.
    if (!request.checked && files.size() > 1) {
        throw UsageError("several FILEs need --checked");
    }
    if (dirGiven && folder.empty()) {
        throw UsageError("--dir needs a folder");
    }
    return options;
}

}  // namespace cli
