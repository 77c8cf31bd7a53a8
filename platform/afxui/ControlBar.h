// Control bars of a frame: CToolBar (buttons from a toolbar resource, separators of a width
// that controls can sit over), CStatusBar (the message pane and indicator panes) and
// CDialogBar (the controls of a dialog template in a bar).
//
// A bar offers the commands of its own buttons and controls to its own message map first,
// then to its owner (the frame, which routes them on). At idle time the bars ask the owner's
// update handlers for the state of every button, pane and dialog-bar button; a toolbar
// button or a dialog-bar push button whose command nobody handles is disabled.
//
// Toolbar resources are data, registered like menus:
//
//   static const afxui::ToolBarTemplateRegistration registerMain({
//       .id = 108, .imageWidth = 16, .imageHeight = 15, .items = {57600, 57601, 57603, 0, 157}});
//
// The button pictures come from the bitmap resource of the same id (BitmapResource.h), one
// image of imageWidth pixels per button; without one, from the picture registered for the
// button's command (a freedesktop theme icon, else a glyph drawn with a DC at any size):
//
//   afxui::registerToolButtonPicture(57601, {.themeIcon = "document-open", .glyph = drawFolder});
//
// A command with neither gets a drawn square of its own colour.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Frame.h"
#include "afxui/Wnd.h"

#include <functional>
#include <vector>

class CCmdUI;
class CDC;

// Control-bar styles.
inline constexpr DWORD CBRS_FLOATING = 0x0001;
inline constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
inline constexpr DWORD CBRS_BORDER_3D = 0x0080;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_NOALIGN = 0;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;

// Toolbar control styles (CreateEx) and button styles.
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
inline constexpr UINT TBBS_BUTTON = 0x0000;
inline constexpr UINT TBBS_SEPARATOR = 0x0001;
inline constexpr UINT TBBS_CHECKBOX = 0x0002;
inline constexpr UINT TBBS_GROUP = 0x0004;
inline constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
inline constexpr UINT TBBS_CHECKED = 0x00010000;
inline constexpr UINT TBBS_PRESSED = 0x00020000;
inline constexpr UINT TBBS_DISABLED = 0x00040000;
inline constexpr UINT TBBS_HIDDEN = 0x00080000;
inline constexpr UINT TBBS_INDETERMINATE = 0x00100000;

// Status-bar pane styles.
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

namespace afxui {

struct ToolBarTemplate {
  UINT id = 0;
  int imageWidth = 16;
  int imageHeight = 15;
  std::vector<UINT> items;  // command ids; 0 is a separator
};

class ToolBarTemplateRegistration {
 public:
  explicit ToolBarTemplateRegistration(ToolBarTemplate toolBarTemplate);
};
bool registerToolBarTemplate(ToolBarTemplate toolBarTemplate);  // false when the id is taken
const ToolBarTemplate* findToolBarTemplate(UINT id);

// The picture of a command's toolbar buttons: the icon of that name in the icon theme
// (afxui::useIconTheme) when the theme has it, else the glyph, drawn on a transparent square of
// size x size pixels at every size the button asks for (pure magenta, RGB(255, 0, 255), stays
// transparent). Either may be missing.
struct ToolButtonPicture {
  const char* themeIcon = nullptr;
  std::function<void(CDC& dc, int size)> glyph;
};
// For every toolbar made from now on; a later registration for the same command replaces it.
void registerToolButtonPicture(UINT commandId, ToolButtonPicture picture);

}  // namespace afxui

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  ~CControlBar() override;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style);
  void EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle; }
  // Shown in its frame (the frame itself may be hidden).
  BOOL IsVisible() const;
  CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
  CWnd* GetOwner() const { return m_pOwner ? m_pOwner : m_pDockSite; }
  void SetOwner(CWnd* owner) { m_pOwner = owner; }
  // The bar's size: its own (stretch FALSE) or across the frame (stretch TRUE).
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
  // The states of the bar's items from the target's update handlers.
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

  // WM_COMMAND and WM_NOTIFY go to the bar's own map first, then to the owner.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL DestroyWindow() override;

  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  CFrameWnd* m_pDockSite = nullptr;
  int m_dockSide = 0;  // the side it is docked on (AFX_IDW_DOCKBAR_...), 0 when not docked
  BOOL m_bAutoDelete = FALSE;
  CWnd* m_pOwner = nullptr;  // null: the frame

 protected:
  CControlBar() = default;
  // The bar's window in the frame's body (or, without a frame, in the parent's widget).
  bool createBar(CWnd* parent, DWORD style, UINT id);
  void PostNcDestroy() override;
  // The frame lays the bars out again (after a change of size or visibility).
  void relayout();
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar();
  ~CToolBar() override;

  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                UINT id = AFX_IDW_TOOLBAR);
  // The buttons and image size of a registered toolbar resource; FALSE when there is none.
  BOOL LoadToolBar(UINT resourceId);
  // The button pictures from a registered bitmap strip.
  BOOL LoadBitmap(UINT resourceId);
  // Buttons for the ids (0 a separator), images in order; null ids make count separators.
  BOOL SetButtons(const UINT* ids, int count);
  void SetSizes(SIZE button, SIZE image);
  void SetHeight(int height);

  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  int CommandToIndex(UINT id) const;  // -1 when no button has it
  UINT GetItemID(int index) const;
  // The item's rectangle in the bar's client pixels (a separator's too).
  void GetItemRect(int index, LPRECT rect) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  // A separator (TBBS_SEPARATOR) takes image as its width.
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  BOOL SetButtonText(int index, LPCTSTR text);
  CString GetButtonText(int index) const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // For the layer and the test drivers: the widget of a button (null for a separator).
  void* buttonWidget(int index) const;
  // What a button shows, for tests: its picture on a size x size square (32-bit rows of blue,
  // green, red and alpha; empty for a separator) and the theme icon it comes from (empty when
  // it is drawn or comes from a bitmap).
  std::vector<BYTE> buttonPicture(int index, int size) const;
  CString buttonThemeIcon(int index) const;

 private:
  struct Button {
    UINT id = 0;
    UINT style = TBBS_BUTTON;
    int image = 0;  // a separator: its width
    CString text;
    void* widget = nullptr;
  };
  void rebuildButtons();
  void layoutButtons();
  void applyState(int index);
  friend class ToolCmdUI;

  std::vector<Button> m_buttons;
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};
  UINT m_bitmapId = 0;
  DWORD m_controlStyle = 0;
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  CStatusBar();
  ~CStatusBar() override;

  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  // One pane an id: ID_SEPARATOR (0) is a stretching message pane; any other id shows its
  // string (CAP, NUM, SCRL for the key indicators) and is as wide as it.
  BOOL SetIndicators(const UINT* ids, int count);

  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  void GetItemRect(int index, LPRECT rect) const;
  CString GetPaneText(int index) const;
  void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
  BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  UINT GetPaneStyle(int index) const;
  void SetPaneStyle(int index, UINT style);
  // What the pane shows: its text, nothing while it is disabled.
  CString shownPaneText(int index) const;

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 private:
  struct Pane {
    UINT id = 0;
    UINT style = SBPS_NORMAL;
    int width = 0;
    CString text;
    void* label = nullptr;
  };
  void layoutPanes();
  void showPane(int index);
  friend class StatusCmdUI;

  std::vector<Pane> m_panes;
};

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
 public:
  CDialogBar();
  ~CDialogBar() override;

  // The controls of the dialog template in a bar of the template's size; then WM_INITDIALOG
  // (whose default runs UpdateData(FALSE), binding DDX_Control members).
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
  BOOL Create(CWnd* parent, LPCTSTR templateName, UINT style, UINT id);

  CSize m_sizeDefault;

  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  // Each control: the bar's own update handler, else the target's; push buttons without any
  // handler are disabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
