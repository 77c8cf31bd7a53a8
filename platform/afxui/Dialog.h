// CDialog and CDialogEx: modal and modeless dialogs built from registered dialog templates.
//
// How a dialog of the system is written (header without Qt, as everywhere outside afxui):
//
//   // SetupDlg.h
//   #include "afxui/afxui.h"
//   class CDlgSetup : public CDialogEx {
//     DECLARE_DYNAMIC(CDlgSetup)
//    public:
//     enum { IDD = 23001 };
//     explicit CDlgSetup(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}
//     double posX = 0;
//     CString name;
//     CComboBox typeCombo;
//    protected:
//     void DoDataExchange(CDataExchange* pDX) override;
//     BOOL OnInitDialog() override;
//     afx_msg void OnSelchangeType();
//     afx_msg void OnSize(UINT type, int cx, int cy);
//     DECLARE_MESSAGE_MAP()
//   };
//
//   // SetupDlg.cpp
//   static const afxui::DialogTemplateRegistration registerSetup({   // see DialogTemplate.h
//       .id = CDlgSetup::IDD, .caption = "Setup", .cx = 190, .cy = 139, .controls = {...}});
//   IMPLEMENT_DYNAMIC(CDlgSetup, CDialogEx)
//   BEGIN_MESSAGE_MAP(CDlgSetup, CDialogEx)
//     ON_CBN_SELCHANGE(23006, &CDlgSetup::OnSelchangeType)
//     ON_WM_SIZE()
//   END_MESSAGE_MAP()
//   void CDlgSetup::DoDataExchange(CDataExchange* pDX) {
//     CDialogEx::DoDataExchange(pDX);
//     DDX_Control(pDX, 23006, typeCombo);
//     DDX_Text(pDX, 23003, posX);
//     DDX_Text(pDX, 23002, name);
//   }
//   BOOL CDlgSetup::OnInitDialog() { CDialogEx::OnInitDialog(); ...; return TRUE; }
//
// CDialog::OnInitDialog runs UpdateData(FALSE) (so DDX_Control binds the controls there);
// IDOK and IDCANCEL reach the virtual OnOK (UpdateData(TRUE), then EndDialog(IDOK) only when it
// succeeded) and OnCancel (EndDialog(IDCANCEL)) unless the message map takes them first.
// Escape and the close box send IDCANCEL; Enter presses the focused push button, else the
// default button (SetDefID's, else the template's DEFPUSHBUTTON), else sends IDOK. A dialog is
// activated when it is shown, as on Windows, so the keyboard is its own (an X server without a
// window manager leaves it with the window that had it). Enter and Escape are handled by
// CDialog::PreTranslateMessage, so an override that swallows keys calls it for the rest:
//
//   BOOL CDlgSetup::PreTranslateMessage(MSG* pMsg) {
//     if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && pMsg->hwnd == m_list.GetSafeHwnd()) {...}
//     return CDialogEx::PreTranslateMessage(pMsg);
//   }
// WM_SIZE is delivered from the end of OnInitDialog on, so OnSize always finds the controls.
//
// Notifications follow Win32: EN_CHANGE also comes from SetWindowText/SetDlgItemText and so from
// UpdateData(FALSE) when a text really changes (also inside CDialog::OnInitDialog: an EN_CHANGE
// handler that calls UpdateData(TRUE) must wait until the dialog is initialised); CBN_SELCHANGE,
// LBN_SELCHANGE and BN_CLICKED come only from the user; LVN_ITEMCHANGED comes for every change of
// an item's selected/focused state (see CListCtrl in Controls.h).
//
// DoModal runs a real modal loop in the program. Tests install a modal driver
// (testsupport::DialogScript) that DoModal calls with the shown dialog instead:
//
//   testsupport::DialogScript script;
//   script.then([](CDialog& d) {
//     testsupport::typeInto(d, 23003, "1.5");
//     testsupport::clickButton(d, IDOK);
//   });
//   EXPECT_EQ(dlg.DoModal(), IDOK);
//
// The same helpers (typeInto, clickButton, setChecked, chooseItem, clickListRow, resizeClient,
// textOf, checkOf, selectionOf, cellOf...) drive a modeless dialog directly; they are built on
// afxui/UserInput.h. A modeless dialog is made with Create(IDD, parent); it is visible only when
// its template has WS_VISIBLE; EndDialog hides it (the window stays until DestroyWindow).
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/Wnd.h"

#include <functional>
#include <memory>

// The dialog's default button: DM_GETDEFID answers MAKELONG(id, DC_HASDEFID), or 0 without one.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  // For a dialog whose template is not registered under an id (the template is copied).
  explicit CDialog(const afxui::DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  // Makes a modeless dialog; FALSE when the template is unknown or the window exists.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create(const CString& templateName, CWnd* parent = nullptr);
  void EndDialog(int result);
  virtual BOOL OnInitDialog();
  // Dialog units to pixels with this dialog's font (before creation: the template's font).
  void MapDialogRect(LPRECT rect) const;
  void NextDlgCtrl() const {}
  void GotoDlgCtrl(CWnd* control);
  // The dialog's template (null when the id is not registered).
  const afxui::DialogTemplate* dialogTemplate() const;
  // The result EndDialog gave, -1 before.
  INT_PTR modalResult() const { return m_nModalResult; }
  bool isModal() const { return m_modal; }
  // Enter and Escape pressed in this dialog, one of its controls or an inner (WS_CHILD) dialog,
  // not in an owned window: Escape sends IDCANCEL (nothing when the Cancel button is disabled);
  // Enter presses the focused push button, else the default button (nothing when it is
  // disabled), else sends IDOK (nothing when the OK button is disabled), but goes to a
  // multi-line edit with ES_WANTRETURN. TRUE for the keys it handled.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The button Enter presses (DM_SETDEFID): it becomes the default push button and the one that
  // was loses the default style, as on Windows. GetDefID: MAKELONG(id, DC_HASDEFID), or 0 when
  // the dialog has no default button.
  void SetDefID(UINT id);
  DWORD GetDefID() const;

  UINT m_nIDHelp = 0;

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  bool createWindow(CWnd* parent, bool modal);

  UINT m_nIDTemplate = 0;
  std::unique_ptr<afxui::DialogTemplate> m_ownTemplate;
  CWnd* m_pParentWnd = nullptr;
  INT_PTR m_nModalResult = -1;
  UINT m_nDefID = 0;  // set by SetDefID; 0: the template's default push button
  bool m_modal = false;
  bool m_ended = false;
  struct ModalLoop;
  ModalLoop* m_loop = nullptr;
};

// CDialogEx adds background colours and images to CDialog (kept, drawn by the dialog later).
class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)
 public:
  CDialogEx() = default;
  explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
  explicit CDialogEx(const afxui::DialogTemplate& dialogTemplate, CWnd* parent = nullptr)
      : CDialog(dialogTemplate, parent) {}
  void SetBackgroundColor(COLORREF color, BOOL repaint = TRUE);
  COLORREF backgroundColor() const { return m_backgroundColor; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_backgroundColor = 0xFFFFFFFF;
};

namespace afxui {
// Called by DoModal with the created, initialised and shown dialog instead of a modal loop.
// The driver ends the dialog by pressing its buttons (EndDialog); a dialog it leaves open is
// cancelled. Returns the previous driver; an empty driver restores the real modal loop.
using ModalDriver = std::function<void(CDialog& dialog)>;
ModalDriver setModalDriver(ModalDriver driver);
}  // namespace afxui
