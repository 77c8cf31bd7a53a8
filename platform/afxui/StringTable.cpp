// The program's string table and the framework's default texts.
#include "afxui/StringTable.h"

#include "afx/MessageBox.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {

// Lookups try the table registered by the program first and fall back to a fixed table of
// framework texts, so registering an id hides the default without changing it. The mutex guards
// the registered table; the fixed one is not modified once built and is read without it. The
// prompt, tooltip, formatting and message box functions all get their text through findString.
// Registered entries are not removed or replaced, which lets findString hand out pointers that
// outlive the lock.
struct StringRegistry {
  std::mutex mutex;
  std::map<UINT, CString> strings;
};

// Built on first use, because static registration objects in other source files may run before
// this file's own statics would be ready.
StringRegistry& registry() {
  static StringRegistry r;
  return r;
}

const std::map<UINT, CString>& frameworkStrings() {
  static const std::map<UINT, CString> m = {
      {AFX_IDS_APP_TITLE, CString("Soravex")},
      {AFX_IDS_IDLEMESSAGE, CString("Ready")},
      {AFX_IDS_UNTITLED, CString("Untitled")},
      {AFX_IDS_ALLFILTER, CString("All Files (*.*)")},
      {AFX_IDS_OPENFILE, CString("Open")},
      {AFX_IDS_SAVEFILE, CString("Save As")},
      {AFX_IDP_ASK_TO_SAVE, CString("Save changes to %1?")},
      {AFX_IDP_FAILED_TO_OPEN_DOC, CString("Failed to open document.")},
      {AFX_IDP_FAILED_TO_SAVE_DOC, CString("Failed to save document.")},
      {AFX_IDP_FAILED_TO_CREATE_DOC, CString("Failed to create empty document.")},
      {AFX_IDP_FILE_EXISTS, CString("%1 already exists.\nDo you want to replace it?")},
      {AFX_IDP_INVALID_FILENAME, CString("Invalid filename.")},
      {AFX_IDP_NO_PRINTER, CString("No printers are installed. Use Print Setup to choose a printer or a PDF file.")},
      {AFX_IDP_FAILED_TO_PRINT, CString("Failed to print.")},
      {AFX_IDP_COMMAND_FAILURE, CString("Command failed.")},
      {AFX_IDS_PRINT_PAGE, CString("Page %u")},
      // The standard indicators of a status bar (ID_INDICATOR_CAPS, _NUM, _SCRL).
      {0xE701, CString("CAP")},
      {0xE702, CString("NUM")},
      {0xE703, CString("SCRL")},
  };
  return m;
}

}  // namespace

namespace afxui {

bool registerString(UINT id, const CString& text) {
  StringRegistry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // emplace leaves an existing entry untouched, so pointers already handed out by findString keep
  // their text.
  if (!r.strings.emplace(id, text).second) {
    std::fprintf(stderr, "[afxui] string %u is registered twice; the first stays\n", id);
    return false;
  }
  return true;
}

StringTableRegistration::StringTableRegistration(std::initializer_list<StringResource> strings) {
  // A null text is registered too, so its id counts as taken and no longer reaches the framework's
  // text.
  for (const StringResource& s : strings) registerString(s.id, CString(s.text ? s.text : ""));
}

const CString* findString(UINT id) {
  {
    StringRegistry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.strings.find(id);
    if (it != r.strings.end()) return &it->second;  // entries of a std::map stay where they are
  }
  auto it = frameworkStrings().find(id);
  return it == frameworkStrings().end() ? nullptr : &it->second;
}

// Returns a copy. A missing id and an empty text look the same here; use findString or
// AfxLoadString to tell them apart.
CString loadString(UINT id) {
  const CString* s = findString(id);
  return s ? *s : CString();
}

// "Open a file\nOpen" gives "Open a file" here and "Open" from tooltipOf. Without a line break the
// whole text is the prompt and there is no tooltip.
CString promptOf(UINT commandId) {
  CString s = loadString(commandId);
  const int cut = s.Find(u'\n');
  return cut >= 0 ? s.Left(cut) : s;
}

CString tooltipOf(UINT commandId) {
  CString s = loadString(commandId);
  const int cut = s.Find(u'\n');
  return cut >= 0 ? s.Mid(cut + 1) : CString();
}

// One pass over the text, with arguments appended unscanned: a file named "a%2.txt" put in for %1
// keeps its %2. Other uses of the percent sign, such as "%3" or one at the end, are copied as they
// are.
CString formatString(const CString& text, const CString& arg1, const CString& arg2) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == u'%' && i + 1 < text.GetLength() && (text[i + 1] == u'1' || text[i + 1] == u'2')) {
      out += text[i + 1] == u'1' ? arg1 : arg2;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace afxui

BOOL AfxLoadString(UINT id, CString& text) {
  const CString* s = afxui::findString(id);
  // The caller's text is overwritten on failure as well, so an earlier value does not survive.
  text = s ? *s : CString();
  return s ? TRUE : FALSE;
}

void AfxFormatString1(CString& result, UINT id, const CString& arg1) {
  // A %2 in the text is replaced by the default second argument, not left standing.
  result = afxui::formatString(afxui::loadString(id), arg1);
}

void AfxFormatString2(CString& result, UINT id, const CString& arg1, const CString& arg2) {
  result = afxui::formatString(afxui::loadString(id), arg1, arg2);
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT helpId) {
  const CString* s = afxui::findString(idPrompt);
  if (!s) return 0;
  // A help id of -1 means none was given, and the prompt's own id takes its place.
  return AfxMessageBox(*s, type, helpId == static_cast<UINT>(-1) ? idPrompt : helpId);
}
