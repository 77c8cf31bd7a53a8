// CWinApp, the application object: start-up and exit, the document templates and opening of
// documents, profile settings, the recent-file list and the command line.
//
//   class CMyApp : public CWinApp {
//    public:
//     BOOL InitInstance() override;   // templates, main frame, ParseCommandLine, ProcessShellCommand
//    protected:
//     DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyApp, CWinApp)
//     ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
//     ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
//   END_MESSAGE_MAP()
//   int main(int argc, char** argv) { CMyApp app; return AfxWinMain(argc, argv); }
//
// One application object exists at a time (AfxGetApp); tests make one per test.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afxui/Cursor.h"
#include "afxui/Wnd.h"

#include <memory>
#include <vector>

class CCmdUI;
class CDocTemplate;
class CDocument;
class CPrintDialog;
class CRecentFileList;

// The framework's standard command ids.
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_PAGE_SETUP = 0xE105;
inline constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr UINT ID_FILE_PRINT = 0xE107;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 0xE109;
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr UINT ID_FILE_MRU_FILE16 = 0xE11F;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141;
inline constexpr UINT ID_SEPARATOR = 0;

// The command line: what the program was started to do.
class CCommandLineInfo : public CObject {
 public:
  CCommandLineInfo() = default;
  ~CCommandLineInfo() override = default;
  // One parameter; flag is TRUE when it was given as a switch ("-p", "/p"), without the
  // switch character; last is TRUE for the last parameter.
  virtual void ParseParam(const TCHAR* param, BOOL flag, BOOL last);

  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
  int m_nShellCommand = FileNew;
  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;

 protected:
  void ParseParamFlag(const CString& flag);
  void ParseParamNotFlag(const CString& param);
  void ParseLast(BOOL last);
};

// The most-recently-used files, newest first, kept in the profile section as File1..FileN.
class CRecentFileList {
 public:
  CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength = 30);
  virtual ~CRecentFileList() = default;

  int GetSize() const { return m_nSize; }
  int GetCount() const { return static_cast<int>(m_arrNames.size()); }
  const CString& operator[](int index) const { return m_arrNames.at(static_cast<size_t>(index)); }
  // The path goes to the front (moved there when it is in the list); the oldest falls off.
  virtual void Add(LPCTSTR path);
  virtual void Remove(int index);
  // The menu entries "&1 name" ... in place of the command ID_FILE_MRU_FILE1 of the menu; the
  // item stays, disabled, when the list is empty.
  virtual void UpdateMenu(CCmdUI* cmdUI);
  virtual void ReadList();
  virtual void WriteList();
  // The name shown for an entry: the file name alone when it lies in the folder given, else
  // the path, shortened in its middle to maxDisplayLength characters.
  BOOL GetDisplayName(CString& name, int index, const CString& currentFolder, BOOL atLeastName = TRUE) const;

  UINT m_nStart;
  CString m_strSectionName;
  CString m_strEntryFormat;
  int m_nSize;
  int m_nMaxDisplayLength;
  std::vector<CString> m_arrNames;
  CString m_strOriginal;  // the menu text of the item the entries replace
};

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  CString m_pszAppName;
  CString m_pszRegistryKey;
  CString m_pszProfileName;
  CWnd* m_pMainWnd = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  CString m_lpCmdLine;  // the arguments, separated by spaces
  CRecentFileList* m_pRecentFileList = nullptr;

  // The program's arguments (without the program's own name), as ParseCommandLine reads them.
  void SetCommandLine(int argc, char** argv);
  void SetCommandLine(const std::vector<CString>& arguments);
  const std::vector<CString>& commandLineArguments() const { return m_arguments; }

  virtual BOOL InitInstance();
  // Saves the profile settings (recent files); the program's exit code.
  virtual int ExitInstance();
  // The event loop until the main window is gone, then ExitInstance's code.
  virtual int Run();
  // When the user-interface thread has nothing else to do: updates the bars of every frame
  // (count 0). FALSE when no more idle work is wanted.
  virtual BOOL OnIdle(LONG count);

  // Document templates (owned by the application).
  void AddDocTemplate(CDocTemplate* docTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& position) const;
  int GetOpenDocumentCount() const;
  // An open document of the same file is activated and returned; else the template whose
  // extension matches (or the first) makes a new document and frame and opens the file. Null
  // when that fails; the document and frame made for it are then gone.
  virtual CDocument* OpenDocumentFile(LPCTSTR path);
  CDocument* OpenDocumentFile(const CString& path) { return OpenDocumentFile(path.GetString()); }
  virtual void AddToRecentFileList(LPCTSTR path);
  // Asks every document to save its changes; FALSE when the user cancelled one.
  virtual BOOL SaveAllModified();
  void CloseAllDocuments(BOOL endSession);
  // The file dialog of Open and Save As with the templates' filters; in a save dialog an
  // existing file is replaced only when the user says so.
  virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                CDocTemplate* docTemplate);

  // Profile settings (the INI file of afx/ProfileSettings.h).
  void SetRegistryKey(LPCTSTR key);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  // The recent-file list of maxMru entries (none for 0), read from the profile.
  void LoadStdProfileSettings(UINT maxMru = 4);
  void SaveStdProfileSettings();

  // Parameters starting with "-" are switches, and so are "/p", "/pt", "/dde" and the other
  // switch words; any other parameter (an absolute path too) is a file.
  void ParseCommandLine(CCommandLineInfo& info);
  // New document, open, print, register...: FALSE when the program should end now.
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  // Registration with the desktop's file types is not done; the calls are accepted.
  void EnableShellOpen() {}
  void RegisterShellFileTypes(BOOL compatibility = FALSE);
  void UnregisterShellFileTypes() {}

  // The program's cursor and icon resources by number and the standard cursors (Cursor.h);
  // DoWaitCursor(1) shows the wait cursor, (-1) ends one, (0) shows it again.
  HCURSOR LoadCursor(UINT id) const;
  HCURSOR LoadCursor(LPCTSTR resource) const;
  HCURSOR LoadStandardCursor(LPCTSTR id) const;
  HICON LoadIcon(UINT id) const;
  virtual void DoWaitCursor(int code);

  // Printing: the print dialog with the application's printer (Print.h).
  virtual INT_PTR DoPrintDialog(CPrintDialog* dialog);

  // MFC's standard commands: the program's map names the first three; the others are in
  // CWinApp's own map (Exit and the recent files).
  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg void OnFilePrintSetup();
  afx_msg void OnAppExit();
  afx_msg BOOL OnOpenRecentFile(UINT id);
  afx_msg void OnUpdateRecentFileMenu(CCmdUI* cmdUI);

  // Whether Run is in its event loop.
  bool isRunning() const { return m_running; }
  // Called by a frame that was the main window when it goes.
  void mainWindowGone(CWnd* window);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  std::vector<CString> m_arguments;
  std::unique_ptr<CRecentFileList> m_recentFiles;
  UINT m_previewPages = 1;
  bool m_running = false;
};

CWinApp* AfxGetApp();
// The container for ActiveX controls: there are none here; the call is accepted.
inline void AfxEnableControlContainer() {}
CWnd* AfxGetMainWnd();
// Starts Qt, gives the application its arguments, runs InitInstance and then Run; the
// program's exit code.
int AfxWinMain(int argc, char** argv);

namespace afxui {
// A path made absolute and normal ("a/../b" to "b"); Windows separators become "/". Two paths
// name the same file when these forms are equal.
CString fullPath(const CString& path);
}  // namespace afxui
