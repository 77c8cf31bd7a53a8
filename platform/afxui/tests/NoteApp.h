// A tiny MDI application for the frame tests: an application, a main frame with a toolbar
// (with a combo box and an edit over separators), a status bar and a dialog bar, a document
// template whose documents store one line of text, child frames and views. Every handler
// writes who answered into the log.
#pragma once

#include "afxui/CmdUI.h"
#include "afxui/ControlBar.h"
#include "afxui/Controls.h"
#include "afxui/Cursor.h"
#include "afxui/DocTemplate.h"
#include "afxui/Document.h"
#include "afxui/Frame.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace noteapp {

enum : UINT {
  IDR_MAINFRAME = 9501,
  IDR_NOTE = 9502,
  IDD_NOTE_BAR = 9503,
  IDR_NOTE_TOOLS = 9504,
  // Commands answered along the routing: the name says the first object that handles it.
  ID_R_VIEW = 40101,
  ID_R_DOC = 40102,
  ID_R_TEMPLATE = 40103,
  ID_R_CHILD = 40104,
  ID_R_MAIN = 40105,
  ID_R_APP = 40106,
  ID_R_NOBODY = 40107,
  ID_R_CHECKED = 40108,   // handled by the view; its update handler checks it
  ID_R_DISABLED = 40109,  // handled by the view; its update handler disables it
  ID_TOOL_COMBO = 40110,
  ID_TOOL_EDIT = 40111,
  ID_BAR_OWN = 40120,      // dialog-bar button handled by the bar itself and by the view
  ID_BAR_FRAME = 40121,    // dialog-bar button handled by the main frame
  ID_BAR_NOBODY = 40122,   // dialog-bar button nobody handles
  ID_BAR_UPDATED = 40123,  // handled by the bar; enabled by the bar's update handler
  ID_BAR_EDIT = 40124,
  ID_BAR_CHECK = 40125,
  ID_BAR_SCROLL = 40126,   // a scroll bar of the dialog bar
  ID_SHOW_BAR = 40130,     // the dialog bar's id and the command that shows and hides it
  IDC_NOTE_CURSOR = 9601,  // a registered cursor resource
};

// Who answered, in order.
std::vector<std::string>& log();

class CNoteDoc : public CDocument {
  DECLARE_DYNCREATE(CNoteDoc)
 public:
  CNoteDoc();
  ~CNoteDoc() override;
  void Serialize(CArchive& ar) override;
  CString text;
  // How the next reads and writes go (set by tests).
  static bool failOpen;       // OnOpenDocument returns FALSE
  static bool throwOnLoad;    // Serialize throws while loading
  static bool throwOnStore;   // Serialize throws while storing
  static bool throwFromOpen;  // OnOpenDocument itself throws
  static int alive;           // documents that exist

 protected:
  BOOL OnOpenDocument(LPCTSTR path) override;
  afx_msg void OnDoc() { log().push_back("doc"); }
  DECLARE_MESSAGE_MAP()
};

class CNoteTemplate : public CMultiDocTemplate {
 public:
  CNoteTemplate();

 protected:
  afx_msg void OnTemplate() { log().push_back("template"); }
  DECLARE_MESSAGE_MAP()
};

class CNoteView : public CView {
  DECLARE_DYNCREATE(CNoteView)
 public:
  CNoteView();
  ~CNoteView() override;
  void OnDraw(CDC* dc) override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

  std::vector<LPARAM> updates;
  std::vector<UINT_PTR> ticks;
  std::function<void()> onTick;  // called after each tick
  std::vector<WPARAM> keys;       // WM_KEYDOWN that reached the view
  // Mouse messages that reached the view: "down", "move" or "up" with the client point.
  struct Mouse {
    std::string what;
    CPoint point;
    UINT flags = 0;
  };
  std::vector<Mouse> mouse;
  bool captureOnDown = false;  // the button-down takes the capture, the button-up releases it
  UINT cursorResource = 0;     // the cursor WM_SETCURSOR shows (0: the view's own)
  int setCursorCalls = 0;
  std::vector<std::string> printing;  // the printing hooks in order, with page numbers
  std::vector<CRect> printRects;
  static UINT pagesToPrint;  // SetMaxPage in OnPreparePrinting (0: not known)
  static int alive;

 protected:
  afx_msg void OnView() { log().push_back("view"); }
  afx_msg void OnChecked() { log().push_back("checked"); }
  afx_msg void OnUpdateChecked(CCmdUI* ui) {
    log().push_back("update checked");
    ui->SetCheck(1);
  }
  afx_msg void OnDisabled() { log().push_back("disabled ran"); }
  afx_msg void OnUpdateDisabled(CCmdUI* ui) {
    log().push_back("update disabled");
    ui->Enable(FALSE);
  }
  afx_msg void OnBarOwnInView() { log().push_back("view got the bar's button"); }
  afx_msg void OnComboChanged() { log().push_back("view combo"); }
  afx_msg void OnEditKillFocus() { log().push_back("view edit"); }
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnKeyDown(WPARAM key, LPARAM) {
    keys.push_back(key);
    return 0;
  }
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};

class CNoteChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CNoteChildFrame)
 protected:
  afx_msg void OnChild() { log().push_back("child"); }
  DECLARE_MESSAGE_MAP()
};

class CNoteBar : public CDialogBar {
 protected:
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnOwn() { log().push_back("bar"); }
  afx_msg void OnUpdated() { log().push_back("bar updated"); }
  afx_msg void OnUpdateUpdated(CCmdUI* ui) { ui->Enable(TRUE); }
  DECLARE_MESSAGE_MAP()
};

class CNoteMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CNoteMainFrame)
 public:
  CToolBar tools;
  CToolBar secondTools;  // the same id as the first
  CComboBox combo;
  CEdit edit;
  CStatusBar status;
  CNoteBar bar;
  // Drops: the paths the handler read, in order (the default handler opens them instead).
  std::vector<CString> dropped;
  bool openDrops = false;
  // The frame's own dispatch takes WM_APP + 3 before the message map.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnMain() { log().push_back("main"); }
  afx_msg void OnBarFrame() { log().push_back("frame got the bar's button"); }
  afx_msg void OnDropFiles(HDROP drop);
  DECLARE_MESSAGE_MAP()
};

class CNoteApp : public CWinApp {
 public:
  CNoteApp() : CWinApp(u"Notes") {}
  BOOL InitInstance() override;

 protected:
  afx_msg void OnApp() { log().push_back("app"); }
  DECLARE_MESSAGE_MAP()
};

// One application with its main frame for a test; settings in the test's own folder.
class NoteAppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  CNoteMainFrame& main() { return *static_cast<CNoteMainFrame*>(app->m_pMainWnd); }
  // The active document and view (null without one).
  CNoteDoc* activeDoc();
  CNoteView* activeView();
  // A new document through File New.
  CNoteDoc* newDoc();
  // A file holding a stored note.
  CString writeNote(const std::string& name, const CString& text);
  // The command as a menu or accelerator sends it to the main frame.
  void command(UINT id);

  testsupport::TempDir tmp;
  std::unique_ptr<CNoteApp> app;
};

}  // namespace noteapp
