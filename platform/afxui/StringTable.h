// String resources: the program registers its string table (what a .rc STRINGTABLE holds);
// the layer keeps the framework's own texts as defaults that a registered string replaces.
// Command prompts follow MFC's form "status-bar prompt\ntooltip".
#pragma once

#include "afx/String.h"

#include <initializer_list>

// Framework strings (ids in MFC's reserved range).
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;  // "Ready"
inline constexpr UINT AFX_IDS_UNTITLED = 0xF000;
inline constexpr UINT AFX_IDS_ALLFILTER = 0xF001;
inline constexpr UINT AFX_IDS_OPENFILE = 0xF002;
inline constexpr UINT AFX_IDS_SAVEFILE = 0xF003;
inline constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF010;          // "Save changes to %1?"
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF011;
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF012;
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF013;
inline constexpr UINT AFX_IDP_FILE_EXISTS = 0xF014;          // the Save As overwrite question
inline constexpr UINT AFX_IDP_INVALID_FILENAME = 0xF015;
inline constexpr UINT AFX_IDP_NO_PRINTER = 0xF016;
inline constexpr UINT AFX_IDP_FAILED_TO_PRINT = 0xF017;
inline constexpr UINT AFX_IDP_COMMAND_FAILURE = 0xF018;
inline constexpr UINT AFX_IDS_PRINT_PAGE = 0xF019;           // "Page %u"

namespace afxui {

struct StringResource {
  UINT id = 0;
  const char* text = "";
};

// Registers strings for the life of the program (one static object per table); an id given
// twice keeps its first text.
class StringTableRegistration {
 public:
  StringTableRegistration(std::initializer_list<StringResource> strings);
};
bool registerString(UINT id, const CString& text);  // false when the id is taken
// The text of a string id: the program's, else the framework's; null when neither has it.
const CString* findString(UINT id);
CString loadString(UINT id);  // empty when there is none

// The part of a command's string before "\n" (the prompt) or after it (the tooltip).
CString promptOf(UINT commandId);
CString tooltipOf(UINT commandId);

// "%1", "%2" in text replaced by the arguments, as AfxFormatString1/2 do.
CString formatString(const CString& text, const CString& arg1, const CString& arg2 = CString());

}  // namespace afxui

// FALSE when the id has no string.
BOOL AfxLoadString(UINT id, CString& text);
void AfxFormatString1(CString& result, UINT id, const CString& arg1);
void AfxFormatString2(CString& result, UINT id, const CString& arg1, const CString& arg2);
// The message box of a string resource (nothing shown, 0 returned, when the id has none).
int AfxMessageBox(UINT idPrompt, UINT type = 0, UINT helpId = static_cast<UINT>(-1));
