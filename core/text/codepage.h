#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexoscope {

// The 8-bit "system code page" of the analysis: a single-byte code page such
// as windows-1251. Widening followed by narrowing restores every byte: a byte
// the code page leaves undefined widens to the Unicode character of the same
// value and narrows back to that byte.
class CodePage {
  public:
    // Throws Error("Unknown code page ...") for a name ICU does not know or
    // that is not a single-byte code page whose bytes 0x00 to 0x7F are ASCII.
    // Accepts "windows-1251", "cp1251"
    // and "1251" alike.
    static CodePage Open(const std::string& name);

    // windows-1251 for a Russian, Ukrainian, Belarusian, Bulgarian or Serbian
    // locale (LC_ALL, LC_CTYPE, LANG, the first that is set), else windows-1252.
    static std::string DefaultName();
    // DefaultName's choice for a locale name such as "ru_RU.UTF-8"; none for
    // a locale that names no language ("", "C", "POSIX", "C.UTF-8").
    static std::optional<std::string> NameForLocale(std::string_view locale);
    // The locale DefaultName reads: LC_ALL, LC_CTYPE, LANG, the first that is set.
    static std::string EnvironmentLocale();
    // The names of every code page Open accepts, sorted: one name each, the
    // one it is best known by ("windows-1251", "ISO-8859-5", "KOI8-R").
    static std::vector<std::string> SingleByteNames();

    const std::string& Name() const { return name_; }

    std::u16string Widen(std::string_view text) const;
    char16_t WidenByte(unsigned char byte) const { return toUnicode_[byte]; }

    // A character the code page lacks becomes the first code point of its
    // NFKD decomposition when the code page has that, else "?".
    std::string Narrow(std::u16string_view text) const;

    // Upper-cases every letter of the code page by its simple Unicode upper
    // case; a letter whose upper case is not in the code page stays as it is.
    std::string UpperLocale(std::string_view text) const;
    unsigned char UpperByte(unsigned char byte) const { return upper_[byte]; }

    // Three-way comparison by the root collation, letter case ignored,
    // hyphen-minus and apostrophe ignorable.
    int CompareNoCase(std::string_view a, std::string_view b) const;
    // Sort key whose byte order is the order of CompareNoCase.
    std::string SortKey(std::string_view text) const;

    std::string ToUtf8(std::string_view text) const;

    CodePage(CodePage&&) noexcept;
    CodePage& operator=(CodePage&&) noexcept;
    ~CodePage();

  private:
    CodePage() = default;
    struct Collator;
    // The bytes of the code page icuName, checked as Open describes; name
    // is the one the errors give.
    static std::array<char16_t, 256> CheckedByteTable(const std::string& name,
                                                      const std::string& icuName);

    std::string name_;
    std::array<char16_t, 256> toUnicode_{};
    std::array<unsigned char, 256> upper_{};
    // For every UTF-16 code unit: its byte, or -1 for "?" (lone surrogates).
    std::vector<short> fromUnicode_;
    std::unique_ptr<Collator> collator_;
};

}  // namespace lexoscope
