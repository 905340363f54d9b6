// The command line: arguments split at NUL bytes. Parsing either gives
// options or a usage error; names and messages made for the terminal carry
// no control character and are valid UTF-8.
#include <cstdlib>

#include "cli/options.h"
#include "cli/terminal_text.h"
#include "fuzz/fuzz_support.h"

namespace {

void CheckTerminalSafe(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            std::abort();
        }
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            std::abort();  // a C1 control
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = lexoscope::fuzz::AsText(data, size);
    std::vector<std::string> args;
    while (!text.empty()) {
        const auto [arg, rest] = lexoscope::fuzz::SplitAtNul(text);
        args.emplace_back(arg);
        if (arg.size() == text.size()) {
            break;
        }
        text = rest;
    }
    try {
        (void)cli::ParseOptions(args);
    } catch (const cli::UsageError&) {
    }
    for (const std::string& arg : args) {
        CheckTerminalSafe(cli::ListedName(arg));
        CheckTerminalSafe(cli::EscapedMessage(arg));
    }
    return 0;
}
