// The application object, the command line and the recent-file list.
#include "afxui/WinApp.h"

#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DocTemplate.h"
#include "afxui/Document.h"
#include "afxui/Frame.h"
#include "afxui/Menu.h"
#include "afxui/Print.h"
#include "afxui/StringTable.h"
#include "afxui/Ui.h"
#include "afxui/View.h"
#include "afxui/detail/FrameImpl.h"
#include "afxui/detail/IndexPositions.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>

namespace {

// Set by the constructor and cleared by the destructor if it still points to that object, so the
// application constructed last is the current one.
CWinApp* g_app = nullptr;

// Accepts both kinds of slash. Without a slash both searches give -1 and Mid(0) returns the whole
// text; "/a/b.txt" has its last slash at 2 and gives "b.txt".
CString fileNameOf(const CString& path) {
  const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  return path.Mid(slash + 1);
}

// Looks for forward slashes only, which is what fullPath produces.
CString folderOf(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  return slash >= 0 ? path.Left(slash) : CString();
}

// The error_code overload does not throw on a file system error; such a path counts as not
// existing.
bool fileExists(const CString& path) {
  std::error_code ec;
  return std::filesystem::exists(path.toUtf8(), ec);
}

// The switch words a parameter may give after "/" (anything else after "/" is a path).
bool isSwitchWord(CString word) {
  word.MakeLower();
  static const char* const words[] = {"p",         "pt",          "dde",       "register", "regserver",
                                      "unregister", "unregserver", "embedding", "automation"};
  for (const char* w : words)
    if (word == CString(w)) return true;
  return false;
}

// "Name (*.meg)|*.meg;*.exg|" for a template, and its first extension without the dot.
void appendFilter(CString& filter, CString& defaultExtension, CDocTemplate* t) {
  CString name, ext;
  // A template lacking either string adds nothing to the filter.
  if (!t->GetDocString(name, CDocTemplate::filterName) || !t->GetDocString(ext, CDocTemplate::filterExt)) return;
  CString patterns;
  int start = 0;
  // Splits the extensions at semicolons: ".meg;.exg" gives "*.meg;*.exg". The comparison includes
  // the length itself so that the last piece, which ends there, is handled too; start then moves
  // past the end and the loop stops.
  while (start <= ext.GetLength()) {
    int end = ext.Find(u';', start);
    if (end < 0) end = ext.GetLength();
    CString one = ext.Mid(start, end - start);
    one.Trim();
    if (!one.IsEmpty()) {
      // Set once and kept over later calls with the same variable, so with several templates the
      // first extension found becomes the default.
      if (defaultExtension.IsEmpty()) defaultExtension = one.Left(1) == CString(".") ? one.Mid(1) : one;
      if (!patterns.IsEmpty()) patterns += u';';
      patterns += CString("*") + one;
    }
    start = end + 1;
  }
  // A name without a pattern would upset the name|pattern pairs of the filter.
  if (patterns.IsEmpty()) return;
  filter += name + CString("|") + patterns + CString("|");
}

}  // namespace

namespace afxui {

// Gives one spelling for a path so that the recent-file list can compare paths as text. In the
// folder "/work", "docs\..\a.meg" becomes "/work/a.meg". An empty path stays empty, which callers
// test for, and a trailing slash is removed except from "/" itself.
CString fullPath(const CString& path) {
  if (path.IsEmpty()) return path;
  CString forward = path;
  forward.Replace(u'\\', u'/');
  std::filesystem::path p(forward.toUtf8());
  std::error_code ec;
  // A relative path is taken from the current folder; if that folder cannot be found, the path
  // stays relative.
  if (p.is_relative()) {
    std::filesystem::path absolute = std::filesystem::absolute(p, ec);
    if (!ec) p = absolute;
  }
  // The "." and ".." parts are resolved in the text alone, so the file need not exist and symbolic
  // links are not followed.
  std::string normal = p.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return CString(normal);
}

}  // namespace afxui

// ---- CCommandLineInfo -----------------------------------------------------------------------

void CCommandLineInfo::ParseParam(const TCHAR* param, BOOL flag, BOOL last) {
  const CString value(param ? param : u"");
  if (flag) ParseParamFlag(value);
  else ParseParamNotFlag(value);
  ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(const CString& flag) {
  CString f = flag;
  // Switches are compared in lower case, and an unknown one changes nothing.
  f.MakeLower();
  if (f == CString("pt")) m_nShellCommand = FilePrintTo;
  else if (f == CString("p")) m_nShellCommand = FilePrint;
  else if (f == CString("register") || f == CString("regserver")) m_nShellCommand = AppRegister;
  else if (f == CString("unregister") || f == CString("unregserver")) m_nShellCommand = AppUnregister;
  else if (f == CString("dde")) m_nShellCommand = FileDDE;
  else if (f == CString("embedding")) {
    // Embedding and automation leave the shell command as it is and turn off the splash screen.
    m_bRunEmbedded = TRUE;
    m_bShowSplash = FALSE;
  } else if (f == CString("automation")) {
    m_bRunAutomated = TRUE;
    m_bShowSplash = FALSE;
  }
}

void CCommandLineInfo::ParseParamNotFlag(const CString& param) {
  // Fills the fields by position. After the switch pt, "a.meg Laser" sets the file and then the
  // printer; a driver and a port may follow. The switch has to come before the printer's name,
  // because without it further names are dropped.
  if (m_strFileName.IsEmpty()) m_strFileName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) m_strPrinterName = param;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) m_strDriverName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL last) {
  // Waits for the last parameter, since a switch may come after the file name. A file name with no
  // other command turns FileNew into FileOpen; with no parameters at all this does not run and
  // FileNew stays.
  if (!last) return;
  if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
  m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

// ---- CRecentFileList ------------------------------------------------------------------------

CRecentFileList::CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength)
    : m_nStart(start),
      m_strSectionName(section ? section : u""),
      m_strEntryFormat(entryFormat ? entryFormat : u"File%d"),
      m_nSize(std::max(0, size)),
      m_nMaxDisplayLength(maxDisplayLength) {}

// Puts the full path first and takes out an earlier entry for the same path, so reopening a file
// moves it up instead of listing it twice. The oldest entry drops off when the list grows past
// m_nSize.
void CRecentFileList::Add(LPCTSTR path) {
  if (!path || !*path || m_nSize == 0) return;
  const CString full = afxui::fullPath(CString(path));
  m_arrNames.erase(std::remove(m_arrNames.begin(), m_arrNames.end(), full), m_arrNames.end());
  m_arrNames.insert(m_arrNames.begin(), full);
  if (static_cast<int>(m_arrNames.size()) > m_nSize) m_arrNames.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < GetCount()) m_arrNames.erase(m_arrNames.begin() + index);
}

void CRecentFileList::ReadList() {
  m_arrNames.clear();
  for (int i = 1; i <= m_nSize; ++i) {
    CString entry;
    entry.Format(m_strEntryFormat, i);
    const CString path = afx::profile::getString(m_strSectionName, entry);
    // Empty and repeated entries are skipped and the rest move up: File1 and File3 with an empty
    // File2 give a list of two.
    if (!path.IsEmpty() && std::find(m_arrNames.begin(), m_arrNames.end(), path) == m_arrNames.end())
      m_arrNames.push_back(path);
  }
}

void CRecentFileList::WriteList() {
  // Writes all m_nSize entries, empty ones past the end of the list. With a size of 4 and two
  // names, File3 and File4 are emptied, so names removed earlier do not come back on the next
  // read.
  for (int i = 1; i <= m_nSize; ++i) {
    CString entry;
    entry.Format(m_strEntryFormat, i);
    afx::profile::setString(m_strSectionName, entry, i <= GetCount() ? m_arrNames[static_cast<size_t>(i - 1)] : CString());
  }
}

// FALSE means that the index is out of range, which ends the loop in UpdateMenu. A file in the
// current folder is shown by its name alone, and a maximum length of 0 or less sets no limit.
BOOL CRecentFileList::GetDisplayName(CString& name, int index, const CString& currentFolder, BOOL atLeastName) const {
  if (index < 0 || index >= GetCount()) return FALSE;
  const CString& path = m_arrNames[static_cast<size_t>(index)];
  name = !currentFolder.IsEmpty() && folderOf(path) == currentFolder ? fileNameOf(path) : path;
  if (m_nMaxDisplayLength <= 0 || name.GetLength() <= m_nMaxDisplayLength) return TRUE;
  // "/first/.../name", else the name alone.
  const CString file = fileNameOf(path);
  // The search starts at 1 to pass the leading slash. With a limit of 16, "/home/u/docs/a.meg" (18
  // characters) is cut after "/home" and becomes "/home/.../a.meg" (15).
  const int second = path.Find(u'/', 1);
  if (second > 0) {
    const CString shortened = path.Left(second) + CString("/.../") + file;
    if (shortened.GetLength() <= m_nMaxDisplayLength) {
      name = shortened;
      return TRUE;
    }
  }
  // When even the short form is too long, the file name is given whatever its length, or an empty
  // name if the caller did not ask for at least the name.
  name = atLeastName ? file : CString();
  return TRUE;
}

// Replaces the placeholder item of the menu with one item per recent file, numbered and with
// consecutive command ids. With an empty list the placeholder keeps its text and is greyed.
void CRecentFileList::UpdateMenu(CCmdUI* cmdUI) {
  CMenu* menu = cmdUI->m_pMenu;
  // The placeholder's text is saved on the first call, because the item itself is deleted below
  // and the text is needed when the list is empty.
  if (m_strOriginal.IsEmpty() && menu) menu->GetMenuString(cmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
  if (m_arrNames.empty()) {
    if (!m_strOriginal.IsEmpty()) cmdUI->SetText(m_strOriginal);
    cmdUI->Enable(FALSE);
    return;
  }
  if (!menu) return;
  // Removes the placeholder or the items of the previous update before new ones go in. The m_nSize
  // command ids from m_nID on must therefore belong to this list.
  for (int i = 0; i < m_nSize; ++i) menu->DeleteMenu(cmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
  std::error_code ec;
  const CString currentFolder(std::filesystem::current_path(ec).string());
  for (int i = 0; i < m_nSize; ++i) {
    CString name;
    if (!GetDisplayName(name, i, currentFolder)) break;
    // A single "&" marks the shortcut letter in a menu, so "R&D.txt" has to be written "R&&D.txt".
    name.Replace(CString("&"), CString("&&"));
    // With m_nStart 0 the first entry is number 1, and the count starts again after 16. Numbers 1
    // to 9 have their digit as shortcut, 10 has the 0, and from 11 on there is none.
    const int number = static_cast<int>((static_cast<UINT>(i) + m_nStart) % 16) + 1;
    CString text;
    if (number > 10) text.Format("%d ", number);
    else if (number == 10) text = "1&0 ";
    else text.Format("&%d ", number);
    // Position and command id advance together, so the ids follow the list order and
    // OnOpenRecentFile can turn an id back into an index.
    menu->InsertMenu(cmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, cmdUI->m_nID++, text + name);
  }
  cmdUI->m_nIndex--;  // the last entry added
  // The item count has changed, so the end of the caller's walk through the menu is set again.
  cmdUI->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
  cmdUI->m_bEnableChanged = TRUE;  // the entries are enabled
}

// ---- CWinApp --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
  ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

CWinApp::CWinApp(LPCTSTR appName) {
  m_pszAppName = appName ? CString(appName) : afxui::loadString(AFX_IDS_APP_TITLE);
  // From here on AfxGetApp returns this object.
  g_app = this;
}

CWinApp::~CWinApp() {
  // Documents are closed while their templates and the main window still exist. The main window is
  // tested only afterwards, since closing the documents may already have destroyed it, and g_app
  // is cleared last so that handlers running meanwhile still find the application.
  CloseAllDocuments(TRUE);
  if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->DestroyWindow();
  m_pMainWnd = nullptr;
  m_templates.clear();
  if (g_app == this) g_app = nullptr;
}

void CWinApp::SetCommandLine(int argc, char** argv) {
  std::vector<CString> args;
  // Argument 0 is the program itself and is left out.
  for (int i = 1; i < argc && argv; ++i)
    if (argv[i]) args.emplace_back(argv[i]);
  SetCommandLine(args);
}

void CWinApp::SetCommandLine(const std::vector<CString>& arguments) {
  m_arguments = arguments;
  m_lpCmdLine.Empty();
  for (const CString& a : m_arguments) {
    // The arguments are joined by spaces without quotes, so "a b.meg" can no longer be told from
    // two arguments in m_lpCmdLine. ParseCommandLine reads m_arguments instead.
    if (!m_lpCmdLine.IsEmpty()) m_lpCmdLine += u' ';
    m_lpCmdLine += a;
  }
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
  // The list exists only after LoadStdProfileSettings was called with a count above 0; otherwise
  // nothing is saved here.
  if (m_pRecentFileList) SaveStdProfileSettings();
  return 0;
}

int CWinApp::Run() {
  // Without a main window nothing could end the event loop through mainWindowGone, so it is not
  // entered and the program goes straight to ExitInstance.
  if (m_pMainWnd && m_pMainWnd->GetSafeHwnd() && QCoreApplication::instance()) {
    m_running = true;
    QCoreApplication::exec();
    m_running = false;
  }
  return ExitInstance();
}

void CWinApp::mainWindowGone(CWnd* window) {
  // Other windows may go without effect. For the main window the pointer is cleared first, and the
  // loop is told to end only while Run is inside it.
  if (m_pMainWnd != window) return;
  m_pMainWnd = nullptr;
  if (m_running) QCoreApplication::exit(0);
}

BOOL CWinApp::OnIdle(LONG count) {
  // The frames are updated on the first idle pass after events; FALSE says that no further pass is
  // needed.
  if (count == 0) afxui::detail::idleUpdateFrames();
  return FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  // The order of adding counts: OnFileNew uses the first template, and OpenDocumentFile prefers
  // the earlier of two equal matches.
  if (docTemplate) m_templates.emplace_back(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return afxui::detail::firstIndexPosition(m_templates);
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& position) const {
  const auto* p = afxui::detail::nextIndexItem(m_templates, position);
  return p ? p->get() : nullptr;
}

int CWinApp::GetOpenDocumentCount() const {
  int n = 0;
  for (const auto& t : m_templates) {
    POSITION pos = t->GetFirstDocPosition();
    while (pos) {
      t->GetNextDoc(pos);
      ++n;
    }
  }
  return n;
}

// Asks the templates how well the file suits them and lets the best one open it. An empty path
// gives null without a message; when no template rates the file above noAttempt, the user is told.
CDocument* CWinApp::OpenDocumentFile(LPCTSTR path) {
  const CString full = afxui::fullPath(CString(path ? path : u""));
  if (full.IsEmpty()) return nullptr;
  CDocTemplate* best = nullptr;
  CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
  for (const auto& t : m_templates) {
    CDocument* match = nullptr;
    const CDocTemplate::Confidence c = t->MatchDocType(full.GetString(), match);
    if (c == CDocTemplate::yesAlreadyOpen && match) {
      // The open document of the same file comes to the front instead of a second copy.
      POSITION pos = match->GetFirstViewPosition();
      // A document without a view is still returned, but there is no frame to bring forward.
      if (CView* view = pos ? match->GetNextView(pos) : nullptr) {
        if (CFrameWnd* frame = view->GetParentFrame()) {
          frame->ActivateFrame();
          // When the view's frame is not the main window, the main frame is brought forward as
          // well.
          if (auto* main = dynamic_cast<CFrameWnd*>(m_pMainWnd); main && main != frame) main->ActivateFrame();
        }
      }
      return match;
    }
    // The comparison is strict, so on a tie the template added first is kept.
    if (c > bestMatch) {
      bestMatch = c;
      best = t.get();
    }
  }
  if (!best) {
    AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC, MB_ICONEXCLAMATION);
    return nullptr;
  }
  return best->OpenDocumentFile(full.GetString());
}

void CWinApp::AddToRecentFileList(LPCTSTR path) {
  if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

BOOL CWinApp::SaveAllModified() {
  // Stops at the first template that refuses; later ones are not asked.
  for (const auto& t : m_templates)
    if (!t->SaveAllModified()) return FALSE;
  return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
  for (const auto& t : m_templates) t->CloseAllDocuments(endSession);
}

// fileName holds the proposal on entry and the choice on success; on cancel it stays unchanged.
// With a template the filter has that type alone, without one the types of all templates, and the
// all-files entry closes it in both cases.
BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                               CDocTemplate* docTemplate) {
  CString filter, defaultExtension;
  if (docTemplate) {
    appendFilter(filter, defaultExtension, docTemplate);
  } else {
    for (const auto& t : m_templates) appendFilter(filter, defaultExtension, t.get());
  }
  filter += afxui::loadString(AFX_IDS_ALLFILTER) + CString("|*.*||");
  // The question before replacing a file is asked here, so it reads the same whatever shows
  // the dialog.
  flags &= ~static_cast<DWORD>(OFN_OVERWRITEPROMPT);
  if (openFileDialog) flags |= OFN_FILEMUSTEXIST;
  CString proposed = fileName;
  // Repeats until a name is accepted or the dialog is cancelled. When saving over an existing
  // file, any answer but Yes shows the dialog again with the chosen name proposed.
  for (;;) {
    CFileDialog dialog(openFileDialog, defaultExtension, proposed, flags, filter);
    dialog.m_ofn.lpstrTitle = afxui::loadString(titleId);
    if (dialog.DoModal() != IDOK) return FALSE;
    const CString chosen = dialog.GetPathName();
    if (chosen.IsEmpty()) return FALSE;
    if (!openFileDialog && fileExists(chosen)) {
      const CString question = afxui::formatString(afxui::loadString(AFX_IDP_FILE_EXISTS), fileNameOf(chosen));
      if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        proposed = chosen;  // back to the dialog
        continue;
      }
    }
    fileName = chosen;
    return TRUE;
  }
}

void CWinApp::SetRegistryKey(LPCTSTR key) { m_pszRegistryKey = key ? CString(key) : CString(); }

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  return afx::profile::getString(CString(section ? section : u""), CString(entry ? entry : u""),
                                 CString(defaultValue ? defaultValue : u""));
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  return static_cast<UINT>(
      afx::profile::getInt(CString(section ? section : u""), CString(entry ? entry : u""), defaultValue));
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  // A null value is stored as empty text.
  return afx::profile::setString(CString(section ? section : u""), CString(entry ? entry : u""),
                                 CString(value ? value : u""))
             ? TRUE
             : FALSE;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  CString text;
  // Numbers are stored as decimal text through WriteProfileString, so overriding that would also
  // affect them if it is virtual.
  text.Format("%d", value);
  return WriteProfileString(section, entry, text.GetString());
}

void CWinApp::LoadStdProfileSettings(UINT maxMru) {
  // The old list goes first and the plain pointer is cleared with it, so m_pRecentFileList does
  // not point to a deleted list when maxMru is 0.
  m_recentFiles.reset();
  m_pRecentFileList = nullptr;
  if (maxMru > 0) {
    m_recentFiles = std::make_unique<CRecentFileList>(0, u"Recent File List", u"File%d", static_cast<int>(maxMru));
    m_recentFiles->ReadList();
    m_pRecentFileList = m_recentFiles.get();
  }
  m_previewPages = GetProfileInt(u"Settings", u"PreviewPages", 1);
}

void CWinApp::SaveStdProfileSettings() {
  // The list is written only if there is one; the preview setting is written either way.
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  WriteProfileInt(u"Settings", u"PreviewPages", static_cast<int>(m_previewPages));
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  const size_t n = m_arguments.size();
  for (size_t i = 0; i < n; ++i) {
    CString param = m_arguments[i];
    BOOL flag = FALSE;
    // A leading "-" makes a switch, while "/" does so only before a known word because absolute
    // paths start with it too: "/p" is a switch and "/home/a.meg" a file. A lone "-" or "/" is an
    // ordinary parameter.
    if (param.GetLength() > 1 && param[0] == u'-') {
      flag = TRUE;
      param = param.Mid(1);
    } else if (param.GetLength() > 1 && param[0] == u'/' && isSwitchWord(param.Mid(1))) {
      flag = TRUE;
      param = param.Mid(1);
    }
    // The last parameter is marked as such, which ParseLast needs to settle the command.
    info.ParseParam(param.GetString(), flag, i + 1 == n);
  }
}

// TRUE lets the program go on to its main loop. FALSE stands for a failure and also for commands
// that are complete once carried out, such as printing and registering.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  BOOL result = TRUE;
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // The message maps get the command first, so a program can map its own handler; OnFileNew is
      // the fallback when none took it.
      if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
      if (!m_pMainWnd) result = FALSE;
      break;
    case CCommandLineInfo::FileOpen:
      if (!OpenDocumentFile(info.m_strFileName)) result = FALSE;
      break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
      // Set before the document is opened, since opening it may create the frame that would use
      // this show state.
      m_nCmdShow = SW_HIDE;
      if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo) afxui::choosePrinter(info.m_strPrinterName, CString());
      // SendMessage returns after the command was handled, so the result below is given when the
      // print handler has finished.
      if (OpenDocumentFile(info.m_strFileName) && m_pMainWnd) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
      result = FALSE;  // printed: the program ends
      break;
    }
    case CCommandLineInfo::AppRegister:
      RegisterShellFileTypes(TRUE);
      result = FALSE;
      break;
    case CCommandLineInfo::AppUnregister:
      UnregisterShellFileTypes();
      result = FALSE;
      break;
    default: break;  // FileDDE, FileNothing
  }
  return result;
}

void CWinApp::RegisterShellFileTypes(BOOL) {}

void CWinApp::OnFileNew() {
  // A null path asks the template for a new document. With no templates nothing happens.
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString name;
  if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
  OpenDocumentFile(name);
}

void CWinApp::OnAppExit() {
  // Sends the close message instead of ending the loop, so the main window's WM_CLOSE handler can
  // still refuse.
  if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT id) {
  const int index = static_cast<int>(id) - static_cast<int>(ID_FILE_MRU_FILE1);
  if (!m_pRecentFileList || index < 0 || index >= m_pRecentFileList->GetCount()) return FALSE;
  // A copy is taken because opening the file may reorder the list. For the same reason a failed
  // file is removed by its path, not by the index it had.
  const CString path = (*m_pRecentFileList)[index];
  // A file that cannot be opened any more leaves the list.
  if (!OpenDocumentFile(path) && m_pRecentFileList) {
    for (int i = 0; i < m_pRecentFileList->GetCount(); ++i)
      if ((*m_pRecentFileList)[i] == path) m_pRecentFileList->Remove(i);
  }
  return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI) {
  if (!m_pRecentFileList) cmdUI->Enable(FALSE);
  else m_pRecentFileList->UpdateMenu(cmdUI);
}

// Qt is started before InitInstance, which may create windows. The application object must already
// exist, or the result is 1. ExitInstance runs once on either path: here when InitInstance fails,
// otherwise at the end of Run.
int AfxWinMain(int argc, char** argv) {
  afxui::startApplication(&argc, argv);
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  app->SetCommandLine(argc, argv);
  if (!app->InitInstance()) {
    if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}
