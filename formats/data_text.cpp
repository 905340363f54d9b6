/*
 * Cleans text for data files and writes JSON documents. DataText walks its input one UTF-8
 * sequence at a time, while JsonText lets the nlohmann dump do the encoding and then makes a
 * second pass over the bytes for the control characters the dump leaves raw. The two share no
 * state.
 */
#include "formats/data_text.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "formats/terminal_text.h"

namespace lexoscope::formats {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsLineSpace(std::string_view sequence) {
    return sequence == "\t" || sequence == "\n" || sequence == "\r";
}

}  // namespace

std::string DataText(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            kept += kReplacement;
            // One bad byte costs one replacement and one step, so the loop advances and decoding
            // resumes at the next byte.
            text.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = text.substr(0, length);
        kept += IsControl(sequence) && !IsLineSpace(sequence) ? kReplacement : sequence;
        text.remove_prefix(length);
    }
    return kept;
}

std::string JsonText(const nlohmann::ordered_json& document) {
    const std::string dumped =
        document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The dump is UTF-8, so 0xC2 is always the lead byte of a character.
    std::string text;
    text.reserve(dumped.size() + 1);
    for (std::size_t at = 0; at < dumped.size(); ++at) {
        const auto byte = static_cast<unsigned char>(dumped[at]);
        unsigned code = 0;
        if (byte == 0x7F) {
            code = byte;
        } else if (byte == 0xC2 && at + 1 < dumped.size() &&
                   static_cast<unsigned char>(dumped[at + 1]) < 0xA0) {
            code = static_cast<unsigned char>(dumped[++at]);
        } else {
            text += dumped[at];
            continue;
        }
        char escape[7];
        std::snprintf(escape, sizeof escape, "\\u%04x", code);
        text += escape;
    }
    return text + "\n";
}

}  // namespace lexoscope::formats
