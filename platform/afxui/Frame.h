// Frame windows: CFrameWnd (a top-level window with a menu, control bars and a view),
// CMDIFrameWnd (the main window holding MDI child frames) and CMDIChildWnd (one document
// window inside it).
//
// Commands go in MFC's order: a control bar offers its own controls' commands to its own map
// first and then to its frame; a frame offers a command to its active view (then the view's
// document and the document's template), then to itself, then to the application. The MDI
// frame offers it to the active child frame first (its view, document, template and the
// child frame itself), then to itself, then to the application.
//
// Frames are made on the heap and delete themselves when their window goes (as in MFC).
#pragma once

#include "afxui/Accelerator.h"
#include "afxui/Wnd.h"

#include <memory>
#include <vector>

class CControlBar;
class CDocument;
class CMDIChildWnd;
class CMenu;
class CView;
struct CCreateContext;

inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
inline constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

// Window ids of the framework.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
// The View menu's bar commands carry the ids of the bars they show and hide.
inline constexpr UINT ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR;
inline constexpr UINT ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR;
// Status-bar indicators.
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;

// Frame messages: the status-bar prompt of a command id (wParam; 0 for the idle text).
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
inline constexpr UINT WM_INITIALUPDATE = 0x0364;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  static const CRect rectDefault;

  // Makes the window with the menu, accelerators and title of the resource id (title: the
  // first part of its string). OnCreate returning -1 fails it; the window is gone then.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  // Before the window is made: the style and rectangle may be changed.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  // The frame whose view is active: the active MDI child of an MDI frame, else this one.
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual void ActivateFrame(int cmdShow = -1);
  virtual void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  const CString& GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR title) { m_strTitle = title ? CString(title) : CString(); }

  // Control bars: made with the frame as parent; laid out along the top and bottom edges in
  // rows (left and right docking are taken as top and bottom), the view or MDI area in the
  // rest.
  void EnableDocking(DWORD dockStyle);
  // Docks the bar on a row of the top (or bottom) side: with a rectangle (screen pixels) on
  // the row at its top edge, after the bars left of it; else on a new row.
  void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  // The first bar made with the id.
  CControlBar* GetControlBar(UINT id) const;
  virtual void RecalcLayout(BOOL notify = TRUE);

  // The status-bar prompt of a command (the text before "\n" of its string).
  virtual void GetMessageString(UINT id, CString& message) const;
  void SetMessageText(LPCTSTR text);
  void SetMessageText(UINT id);
  CWnd* GetMessageBar();

  // Runs the update handlers of a pop-up's items in menu order, as opening it does.
  virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Translates the keys of the frame's accelerator table.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL DestroyWindow() override;
  // The bars' update handlers (idle time) and the title.
  virtual void OnIdleUpdateCmdUI();

  // The document's accelerators (MDI child) or the frame's own.
  virtual HACCEL GetDefaultAccelerator();

  BOOL m_bAutoMenuEnable = TRUE;
  HACCEL m_hAccelTable = nullptr;
  UINT m_nIDHelp = 0;

  // Bar commands (ON_COMMAND_EX with the bar's id) and their check marks.
  afx_msg BOOL OnBarCheck(UINT id);
  afx_msg void OnUpdateControlBarMenu(CCmdUI* cmdUI);
  afx_msg void OnUpdateKeyIndicator(CCmdUI* cmdUI);

  // For the layer: the bars in the order they were made, and bar creation and destruction.
  const std::vector<CControlBar*>& controlBars() const { return m_bars; }
  void addControlBar(CControlBar* bar);
  void removeControlBar(CControlBar* bar);
  // The Qt side of the window (afxui/detail/FrameImpl.h).
  struct Layout;
  Layout* frameLayout() const { return m_layout.get(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnClose();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDropFiles(HDROP drop);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCreateClient(LPCREATESTRUCT createStruct, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  // The frame goes with its window.
  void PostNcDestroy() override;
  // Shows a menu on the frame's bar (GetMenu gives it; an MDI frame: the active child's
  // document menu).
  void setShownMenu(CMenu* menu);
  // The top-level widget with its menu bar, made by LoadFrame; MDI children make their own.
  virtual bool createFrameWindow(CREATESTRUCT& cs, CWnd* parent);
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CMenu> m_menuDefault;
  CString m_strTitle;
  DWORD m_dwFrameStyle = 0;
  CView* m_pViewActive = nullptr;
  std::vector<CView*> m_views;
  std::vector<CControlBar*> m_bars;
  std::unique_ptr<Layout> m_layout;
  CMenu* m_shownMenu = nullptr;
  bool m_inDestructor = false;
  bool m_destroying = false;
  CString m_idleTitle;  // the title last shown

  friend class CView;
  friend class CMDIChildWnd;
  friend class CMDIFrameWnd;
};

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  CMDIFrameWnd();
  ~CMDIFrameWnd() override;

  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void MDIActivate(CWnd* child);
  void MDINext();
  void MDIPrev();
  void MDICascade();
  void MDITile();
  // The child frames, most recently active first.
  std::vector<CMDIChildWnd*> childFrames() const;

  // As in MFC the MDI frame has no active view of its own, so GetActiveDocument gives null:
  // the active document is MDIGetActive()->GetActiveDocument().
  CFrameWnd* GetActiveFrame() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  void OnIdleUpdateCmdUI() override;

  // For the layer.
  void childCreated(CMDIChildWnd* child);
  void childGone(CMDIChildWnd* child);

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT createStruct, CCreateContext* context) override;
  // Shows the menu of the active child's template, or the frame's own.
  void updateMenuForActiveChild();
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<CMDIChildWnd*> m_children;  // activation order, most recent first
  friend class CMDIChildWnd;
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  CMDIChildWnd();
  ~CMDIChildWnd() override;

  // Made inside the main MDI frame (parent null: the application's main window).
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
  CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
  void MDIActivate();
  void MDIDestroy() { DestroyWindow(); }
  void MDIMaximize();
  void MDIRestore();

  void ActivateFrame(int cmdShow = -1) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL DestroyWindow() override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  HACCEL GetDefaultAccelerator() override;
  // The document menu of the child's template (null for a frame without one).
  CMenu* documentMenu() const;

 protected:
  bool createFrameWindow(CREATESTRUCT& cs, CWnd* parent) override;
  DECLARE_MESSAGE_MAP()

 private:
  CMDIFrameWnd* m_pMDIFrame = nullptr;
  UINT m_templateMenuId = 0;
};
