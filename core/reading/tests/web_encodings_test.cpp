#include "core/reading/web_encodings.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <memory>
#include <string>

namespace lexoscope {
namespace {

struct LabelCase {
    std::string label;
    std::string encoding;  // empty: names none
};

std::ostream& operator<<(std::ostream& out, const LabelCase& c) {
    return out << '"' << c.label << '"';
}

class WebLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(WebLabelTest, NamesTheEncodingBrowsersUse) {
    const std::optional<WebEncoding> encoding = WebEncodingOfLabel(GetParam().label);
    EXPECT_EQ(encoding ? std::string(encoding->name) : std::string(), GetParam().encoding);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, WebLabelTest,
    ::testing::Values(
        // ICU decodes all of these; no browser does.
        LabelCase{"utf-7", ""}, LabelCase{"UTF-7", ""}, LabelCase{"cp037", ""},
        LabelCase{"ibm037", ""}, LabelCase{"ibm500", ""}, LabelCase{"cp500", ""},
        LabelCase{"ibm1047", ""}, LabelCase{"cp875", ""}, LabelCase{"ibm273", ""},
        LabelCase{"ebcdic-cp-us", ""}, LabelCase{"utf-32", ""}, LabelCase{"utf-32le", ""},
        LabelCase{"scsu", ""}, LabelCase{"bocu-1", ""}, LabelCase{"cesu-8", ""},
        LabelCase{"imap-mailbox-name", ""}, LabelCase{"", ""}, LabelCase{"windows-1252x", ""},
        // Labels of another encoding than their name says.
        LabelCase{"iso-8859-1", "windows-1252"}, LabelCase{" Latin1\t", "windows-1252"},
        LabelCase{"US-ASCII", "windows-1252"}, LabelCase{"x-user-defined", "windows-1252"},
        LabelCase{"iso-8859-9", "windows-1254"}, LabelCase{"tis-620", "windows-874"},
        LabelCase{"gb2312", "GBK"}, LabelCase{"ks_c_5601-1987", "EUC-KR"},
        LabelCase{"utf-16", "UTF-16LE"}, LabelCase{"utf8", "UTF-8"},
        LabelCase{"iso_8859-2:1987", "ISO-8859-2"}, LabelCase{"KOI8_R", "KOI8-R"},
        LabelCase{"Shift-JIS", "Shift_JIS"},
        // Encodings that could hide markup from a server's filter.
        LabelCase{"iso-2022-kr", "replacement"}, LabelCase{"csiso2022kr", "replacement"},
        LabelCase{"hz-gb-2312", "replacement"}, LabelCase{"iso-2022-cn", "replacement"},
        LabelCase{"iso-2022-cn-ext", "replacement"}));

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// What the converter makes of a page's ASCII markup; empty when it cannot.
std::string Decode(const char* converterName, const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(converterName, &status));
    if (U_FAILURE(status)) {
        return {};
    }
    std::string out(bytes.size() * 3 + 4, '\0');
    const int32_t length = ucnv_convert("UTF-8", ucnv_getName(converter.get(), &status), out.data(),
                                        static_cast<int32_t>(out.size()), bytes.data(),
                                        static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) {
        return {};
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// Every label decoded through a converter opens in ICU and keeps ASCII
// markup as it is, so a page found by its ASCII declaration reads the same.
TEST(WebEncodingsTest, EveryConvertedLabelOpensAndKeepsAscii) {
    const std::string markup = "<meta charset=\"x\"><p>Word 2024.</p>\n";
    std::size_t labels = 0;
    for (const auto& [label, encoding] : WebEncodingLabels()) {
        ++labels;
        EXPECT_EQ(WebEncodingOfLabel(label)->name, encoding.name) << label;
        if (encoding.decoding == WebDecoding::Convert) {
            EXPECT_EQ(Decode(encoding.converter, markup), markup) << label;
        }
    }
    EXPECT_GT(labels, 200U);
}

// No name or alias ICU has for a converter that would not keep ASCII markup
// (EBCDIC, UTF-7, UTF-32, ...) reads a page through that converter: it names
// nothing, or a web encoding decoded otherwise.
TEST(WebEncodingsTest, NoIcuNameOfAnAsciiIncompatibleConverterReadsThePageWithIt) {
    const std::string markup = "<meta charset=\"x\"><p>Word 2024.</p>\n";
    int checked = 0;
    for (int32_t i = 0; i < ucnv_countAvailable(); ++i) {
        const char* name = ucnv_getAvailableName(i);
        if (Decode(name, markup) == markup) {
            continue;
        }
        UErrorCode status = U_ZERO_ERROR;
        const uint16_t aliases = ucnv_countAliases(name, &status);
        for (uint16_t a = 0; a < aliases; ++a) {
            const char* alias = ucnv_getAlias(name, a, &status);
            if (const std::optional<WebEncoding> encoding = WebEncodingOfLabel(alias);
                encoding && encoding->decoding == WebDecoding::Convert) {
                EXPECT_EQ(Decode(encoding->converter, markup), markup)
                    << alias << " (" << name << ")";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);  // the EBCDIC code pages alone
}

}  // namespace
}  // namespace lexoscope
