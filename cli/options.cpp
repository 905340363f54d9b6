#include "cli/options.h"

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
    "  --stage STAGE          print fragments, words or table (default table)\n"
    "  -o, --output FILE      also save the table (key=value, CR LF, code page bytes)\n"
    "  --threads N            pages read at once by --checked (default: every core)\n"
    "  -q, --quiet            no progress line on a terminal\n"
    "  -h, --help             show this help\n"
    "      --version          show the version\n"
    "\n"
    "IgnoreList.txt in the current directory names words to leave out.\n";

namespace {

bool TakesValue(const std::string& option) {
    return option == "--dir" || option == "--mask" || option == "--codepage" ||
           option == "--stage" || option == "-o" || option == "--output" || option == "--threads";
}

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

void Apply(Options& options, const std::string& option, const std::string& value, bool& dirGiven,
           bool& dirOnlyGiven) {
    if (option == "--dir") {
        options.dir = value;
        dirGiven = true;
    } else if (option == "--mask") {
        options.mask = value;
        dirOnlyGiven = true;
    } else if (option == "--codepage") {
        options.codePage = value;
    } else if (option == "--stage") {
        options.stage = ParseStage(value);
    } else if (option == "-o" || option == "--output") {
        options.output = value;
    } else if (option == "--threads") {
        options.threads = ParseThreads(value);
    } else if (option == "-q" || option == "--quiet") {
        options.quiet = true;
    } else if (option == "--subdirs") {
        options.subdirs = true;
        dirOnlyGiven = true;
    } else if (option == "--list") {
        options.list = true;
        dirOnlyGiven = true;
    } else if (option == "-0" || option == "--null") {
        options.null = true;
        dirOnlyGiven = true;
    } else if (option == "--checked") {
        options.checked = true;
    } else if (option == "--keywords") {
        options.keywords = true;
    } else if (option == "-h" || option == "--help") {
        options.help = true;
    } else if (option == "--version") {
        options.version = true;
    } else {
        throw UsageError("unknown option \"" + option + "\"");
    }
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    bool dirGiven = false;
    bool dirOnlyGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string option = arg;
        std::string value;
        const std::size_t equals = arg.find('=');
        const bool inlineValue = arg.starts_with("--") && equals != std::string::npos;
        if (inlineValue) {
            option = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        if (TakesValue(option) && !inlineValue) {
            if (i + 1 >= args.size()) {
                throw UsageError("option \"" + option + "\" needs a value");
            }
            value = args[++i];
        } else if (!TakesValue(option) && inlineValue) {
            throw UsageError("option \"" + option + "\" takes no value");
        }
        Apply(options, option, value, dirGiven, dirOnlyGiven);
    }
    if (options.help || options.version) {
        return options;
    }
    if (dirGiven && !options.files.empty()) {
        throw UsageError("give either FILEs or --dir, not both");
    }
    if (!dirGiven && dirOnlyGiven) {
        throw UsageError("--mask, --subdirs, --list and --null go with --dir");
    }
    if (options.null && !options.list) {
        throw UsageError("--null goes with --list");
    }
    if (options.list && !options.output.empty()) {
        throw UsageError("--list saves no table: -o does not go with it");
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
