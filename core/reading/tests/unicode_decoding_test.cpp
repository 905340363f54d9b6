/*
 * Checks the Unicode reading's choice of encoding from three sides. Most cases build a UTF-8 page,
 * encode it into the bytes a file would hold and expect DecodePage to give the original text back
 * along with the rule that decided. The same cases then go through a single-file run and a checked
 * run, whose word tables must agree. A separate table feeds short heads straight to
 * DeclaredCharset, so it tests the search for a label without any decoding.
 */
#include "core/reading/unicode_decoding.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include "core/runs/checked_run.h"
#include "core/runs/runs.h"
#include "testing/run_support.h"
#include "testing/test_support.h"

namespace lexoscope {
namespace {

using testing::Cp1251;
using testing::OfEntries;
using testing::OfFile;
using testing::TempDir;
using Lines = std::vector<std::string>;

// UTF-8 text in another charset, by ICU's converter of that name.
std::string Encode(const std::string& utf8, const char* charset) {
    std::string out(utf8.size() * 4 + 16, '\0');
    // ICU functions do nothing when passed a status that already holds a failure, so it must start
    // at U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_convert(charset, "UTF-8", out.data(), static_cast<int32_t>(out.size()), utf8.data(),
                     static_cast<int32_t>(utf8.size()), &status);
    // Characters the charset lacks are substituted without an error, so a word unsuited to its
    // charset passes here and fails only when the decoded text is compared.
    EXPECT_TRUE(U_SUCCESS(status)) << charset << ": " << u_errorName(status);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// A page that says word three times, its head holding declaration.
std::string Page(const std::string& declaration, const std::string& word) {
    // The declaration comes before everything else because an XML declaration counts only when
    // "<?xml" is at byte 0.
    return declaration + "<html><head><title>t</title></head>\n<body><p>" + word + " " + word +
           " " + word + "</p></body></html>\n";
}

// In windows-1251 this word starts F0 E0, and in KOI8-R D2 C1. Neither is well-formed UTF-8, so
// such pages get past DecodePage's UTF-8 check and reach the declaration or the code page.
const std::string kRussian = "работа";
const std::string kKorean = "대한민국";
const std::string kJapanese = "コンピューター";

// One page and the rule expected to decode it. The page text is encoded first and the mark is put
// in front afterwards, as raw bytes.
struct EncodingCase {
    const char* name;
    std::string declaration;  // UTF-8, before the page
    std::string word;         // UTF-8
    const char* charset;      // the page's bytes; nullptr: UTF-8 as it is
    std::string mark;         // bytes before the encoded page
    UnicodeSource source;
};

// gtest prints a failing case's parameter through this; it must stay in the same namespace as
// EncodingCase to be found.
std::ostream& operator<<(std::ostream& out, const EncodingCase& c) {
    return out << c.name;
}

// gtest makes a new fixture for each test and case, so page.htm in dir_ is not shared between
// them.
class EncodingTest : public ::testing::TestWithParam<EncodingCase> {
  protected:
    std::string Bytes() const {
        const EncodingCase& c = GetParam();
        const std::string page = Page(c.declaration, c.word);
        // ICU's UTF-16LE and UTF-16BE converters write no byte-order mark themselves, so the page
        // carries exactly the one in c.mark.
        return c.mark + (c.charset == nullptr ? page : Encode(page, c.charset));
    }
    RunRequest Settings() const {
        return {.readingKind = Reading::Kind::Unicode,
                .keywords = false,
                .ignoreListPath = dir_.Path() + "/IgnoreList.txt"};
    }
    TempDir dir_;
};

TEST_P(EncodingTest, DecodesThePageWhole) {
    const EncodingCase& c = GetParam();
    // The code page passed is the same for every case but matters only when nothing else decides,
    // which is why the fallback cases encode their pages as windows-1251.
    const DecodedPage decoded = DecodePage(Bytes(), Cp1251());
    EXPECT_EQ(decoded.source, c.source) << decoded.charset;
    // The expected text has no mark, so DecodePage must strip it, while the declaration stays in
    // the text unchanged.
    EXPECT_EQ(decoded.text, Page(c.declaration, c.word));
}

TEST_P(EncodingTest, BothRunsGiveTheWordInUtf8) {
    const std::string path = dir_.Write("page.htm", Bytes());
    Buffers single(Cp1251());
    RunSingleFile(OfFile(Settings(), path), {.codePage = Cp1251(), .buffers = single});
    // Page repeats the word three times, hence one row such as "работа=3"; a wrong decoding would
    // change the row's text.
    EXPECT_EQ(single.table.RowTexts(), Lines{GetParam().word + "=3"});

    // The checked run gets its own Buffers, so its table cannot hold rows left by the single run.
    Buffers checked(Cp1251());
    RunRequest oneThread = OfEntries(Settings(), {{path, true}});
    oneThread.threads = 1;
    RunCheckedPages(oneThread, {.codePage = Cp1251(), .buffers = checked});
    EXPECT_EQ(checked.table.RowTexts(), single.table.RowTexts());
}

// Cases follow DecodePage's order: mark, valid UTF-8, declared label, code page. In
// ARefusedLabelGivesWayToALaterOne, cp500 and then utf-32 name no encoding, so the search goes on
// to " koi8-r ", whose blanks are skipped. The lambda turns each name into part of the test's
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodingTest,
    ::testing::Values(
        EncodingCase{"Utf8ByteOrderMark", "", kRussian, nullptr, "\xEF\xBB\xBF",
                     UnicodeSource::ByteOrderMark},
        EncodingCase{"Utf16LittleEndianByteOrderMark", "", kJapanese, "UTF-16LE", "\xFF\xFE",
                     UnicodeSource::ByteOrderMark},
        EncodingCase{"Utf16BigEndianByteOrderMark", "", kKorean, "UTF-16BE", "\xFE\xFF",
                     UnicodeSource::ByteOrderMark},
        EncodingCase{"Utf8WithoutMark", "", kKorean, nullptr, "", UnicodeSource::Utf8},
        // A well-formed UTF-8 page is UTF-8 whatever it declares.
        EncodingCase{"Utf8DeclaringAnother", "<meta charset=\"windows-1251\">\n", kRussian, nullptr,
                     "", UnicodeSource::Utf8},
        EncodingCase{"MetaCharsetEucKr", "<meta charset=\"EUC-KR\">\n", kKorean, "EUC-KR", "",
                     UnicodeSource::DeclaredCharset},
        EncodingCase{
            "HttpEquivShiftJis",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n",
            kJapanese, "Shift_JIS", "", UnicodeSource::DeclaredCharset},
        EncodingCase{"XmlDeclarationKoi8r", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n",
                     kRussian, "KOI8-R", "", UnicodeSource::DeclaredCharset},
        EncodingCase{"UnquotedMetaCharsetWindows1251", "<META CHARSET=windows-1251>\n", kRussian,
                     "windows-1251", "", UnicodeSource::DeclaredCharset},
        EncodingCase{"InvalidUtf8FallsBackToTheCodePage", "", kRussian, "windows-1251", "",
                     UnicodeSource::CodePage},
        EncodingCase{"AFalseUtf8DeclarationFallsBackToTheCodePage", "<meta charset=utf-8>\n",
                     kRussian, "windows-1251", "", UnicodeSource::CodePage},
        EncodingCase{"AnUnknownCharsetFallsBackToTheCodePage", "<meta charset=x-nonesuch>\n",
                     kRussian, "windows-1251", "", UnicodeSource::CodePage},
        // Labels ICU knows and browsers refuse: the page is not read as
        // UTF-7 or EBCDIC, which would make nonsense of its 8-bit text.
        EncodingCase{"Utf7FallsBackToTheCodePage", "<meta charset=\"utf-7\">\n", kRussian,
                     "windows-1251", "", UnicodeSource::CodePage},
        EncodingCase{"EbcdicFallsBackToTheCodePage",
                     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ibm037\">\n",
                     kRussian, "windows-1251", "", UnicodeSource::CodePage},
        EncodingCase{"ARefusedLabelGivesWayToALaterOne",
                     "<?xml version=\"1.0\" encoding=\"cp500\"?>\n<meta charset=utf-32>"
                     "<meta charset=\" koi8-r \">\n",
                     kRussian, "KOI8-R", "", UnicodeSource::DeclaredCharset},
        // Browsers read ISO-8859-1 as windows-1252 (0x8C is Œ, not a
        // control) and EUC-KR as code page 949 (똠 is beyond EUC-KR).
        EncodingCase{"Latin1IsWindows1252", "<meta charset=iso-8859-1>\n", "Œuvre", "windows-1252",
                     "", UnicodeSource::DeclaredCharset},
        EncodingCase{"EucKrIsCodePage949", "<meta charset=euc-kr>\n", "똠방각하", "windows-949", "",
                     UnicodeSource::DeclaredCharset}),
    [](const ::testing::TestParamInfo<EncodingCase>& param) { return param.param.name; });

// The start of a page and the web name expected for it; an empty charset means no label was found.
struct DeclarationCase {
    std::string head;
    std::string charset;
};

// Results here can differ from what DecodePage settles on: a utf-8 label is reported as "UTF-8",
// though a page whose bytes belie it is decoded by the code page.
class DeclarationTest : public ::testing::TestWithParam<DeclarationCase> {};

// A declared ISO-2022-KR, ISO-2022-CN or HZ page is, as in a browser, one
// U+FFFD: its escapes could hide markup.
TEST(ReplacementEncodingTest, APageDeclaringOneIsOneReplacementCharacter) {
    for (const char* label : {"iso-2022-kr", "csiso2022kr", "hz-gb-2312", "iso-2022-cn"}) {
        // KOI8-R is used only to make the bytes invalid as UTF-8; a valid page would be returned
        // as UTF-8 before its label was looked at.
        const std::string bytes =
            Encode(Page("<meta charset=\"" + std::string(label) + "\">\n", kRussian), "KOI8-R");
        const DecodedPage decoded = DecodePage(bytes, Cp1251());
        EXPECT_EQ(decoded.source, UnicodeSource::DeclaredCharset) << label;
        EXPECT_EQ(decoded.charset, "replacement") << label;
        // These three bytes are U+FFFD in UTF-8, and they stand for the whole page, markup
        // included.
        EXPECT_EQ(decoded.text, "\xEF\xBF\xBD") << label;
    }
    // Well-formed UTF-8 stays UTF-8 whatever it declares.
    const std::string utf8 = Page("<meta charset=hz-gb-2312>\n", kRussian);
    EXPECT_EQ(DecodePage(utf8, Cp1251()).text, utf8);
}

TEST_P(DeclarationTest, FindsTheDeclaredCharset) {
    EXPECT_EQ(DeclaredCharset(GetParam().head), GetParam().charset) << GetParam().head;
}

// In "charsets" the character after the match is 's', not '=', so the search moves on to big5. The
// last case puts its tag at index 8192, just past the bytes searched, and finds nothing. With no
// name generator, gtest numbers these cases by position, so inserting one renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Declarations, DeclarationTest,
    ::testing::Values(
        DeclarationCase{"<meta charset=\"koi8-r\">", "KOI8-R"},
        DeclarationCase{"<meta charset = 'EUC-KR' >", "EUC-KR"},
        DeclarationCase{"<meta content=\"text/html;charset=gb2312\">", "GBK"},
        DeclarationCase{"<?xml version='1.0' encoding='Shift_JIS'?><a/>", "Shift_JIS"},
        // A word that merely holds "charset" names nothing.
        DeclarationCase{"<p>charsets</p><meta charset=big5>", "Big5"},
        DeclarationCase{"<p>no declaration</p>", ""},
        // A name that is no web label is passed over for a later one.
        DeclarationCase{"<script>x.charset = y;</script><meta charset=utf-8>", "UTF-8"},
        DeclarationCase{"<meta charset=utf-7><meta charset=ibm1047><meta charset=latin1>",
                        "windows-1252"},
        DeclarationCase{"<meta charset=scsu><meta charset=bocu-1><meta charset=cesu-8>", ""},
        DeclarationCase{"<meta charset=iso-2022-kr>", "replacement"},
        DeclarationCase{std::string(kDeclarationReach, ' ') + "<meta charset=big5>", ""}));

}  // namespace
}  // namespace lexoscope
