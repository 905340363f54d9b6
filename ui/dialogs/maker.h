#pragma once

// The maker of the program, as the About window and the settings show it.
namespace lexoscope::ui {

inline constexpr const char* kMakerName = "Stillbrook";
// A host name without scheme: the link's text.
inline constexpr const char* kSiteAddress = "stillbrook.example";
// What the link opens and what the settings keep as SiteURL.
inline constexpr const char* kSiteUrl = "http://stillbrook.example/";
inline constexpr const char* kAuthorRussian = "Ирина Вельская";
inline constexpr const char* kAuthorLatin = "Irina Velskaya";

}  // namespace lexoscope::ui
