#pragma once

// The main window's controls by their designed names, which they carry as
// objectName: the layout sets them and the tests find the controls by them.
namespace lexoscope::ui::control_name {

inline constexpr const char* kWindow = "Form1";

inline constexpr const char* kFolderBox = "Box1";
inline constexpr const char* kFolderLabel = "Box1Label1";
inline constexpr const char* kFolderButton = "Box1Button1";
inline constexpr const char* kMaskLabel = "Box1Label2";
inline constexpr const char* kRefreshButton = "Box1Button2";
inline constexpr const char* kFolderEdit = "Box1Edit1";
inline constexpr const char* kSubfoldersCheck = "Box1Check1";
inline constexpr const char* kMaskEdit = "Box1Edit2";
inline constexpr const char* kKeywordsCheck = "Box1Check2";
// Added to the design: named by its role.
inline constexpr const char* kUnicodeCheck = "UnicodeCheck";

inline constexpr const char* kListBox = "Box2";
inline constexpr const char* kSplitter = "Splitter1";
inline constexpr const char* kFileListView = "FListBox";
inline constexpr const char* kResultPanel = "Panel1";
inline constexpr const char* kResultTableView = "Page3List";
inline constexpr const char* kCountCheckedButton = "Page3Button1";
inline constexpr const char* kSaveButton = "Page3Button2";
inline constexpr const char* kFileListMenu = "PopupMenu1";
inline constexpr const char* kCheckAllAction = "SelectAllItem";
inline constexpr const char* kUncheckAllAction = "ClearSelectItem";
// Added to the design: the counting options, and what a run left out.
inline constexpr const char* kAnalysisOptionsAction = "AnalysisOptionsItem";
inline constexpr const char* kStatusLabel = "StatusLabel";
// Added to the design: the last run's phrases and counts by field.
inline constexpr const char* kPhrasesAction = "PhrasesItem";
inline constexpr const char* kFieldCountsAction = "FieldCountsItem";
// Added to the design: reading a site into a folder.
inline constexpr const char* kReadSiteAction = "ReadSiteItem";

inline constexpr const char* kButtonBox = "Box3";
inline constexpr const char* kRussianLabel = "LangLabel1";
inline constexpr const char* kEnglishLabel = "LangLabel2";
inline constexpr const char* kCloseButton = "Button2";
inline constexpr const char* kAboutButton = "Button1";

}  // namespace lexoscope::ui::control_name
