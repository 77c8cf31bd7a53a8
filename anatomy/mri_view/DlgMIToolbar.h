// The floating tool windows of the MRI viewer, shared by every viewer window of the process:
// CDlgMIToolbar (brings up the other two), CDlgMIToolbarViewAnalyze (view, display and
// measurement tools and the slice animation on timer 1000, acting on its target viewer) and
// CDlgMIToobarEditor (slice editing buttons); CDlgAnimationSettings edits the animation time.
// The three toolbars are dragged by their icon.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"

class CDlgDavaredar2DViewerqv;
class CStateMriAnalysisqv;

// The drag of a toolbar by its icon static (one state per toolbar).
struct MriToolbarDrag {
  bool dragging = false;
  CRect windowRect;
  CPoint grip;
  // Handles the mouse messages of the drag; the message goes on to the dialog in every case.
  void filter(CDialog& toolbar, int handleId, MSG* msg);
};

class CDlgMIToolbar : public CDialog {
 public:
  enum { IDD = 10051 };
  CDlgMIToolbar();
  ~CDlgMIToolbar() override = default;

  CDialog* editorToolbar = nullptr;     // not owned
  CDialog* viewToolsToolbar = nullptr;  // not owned
  CButton showViewToolsButton, showEditorButton, exitButton;
  CStatic handle;
  MriToolbarDrag drag;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnShowEditor();
  afx_msg void OnShowViewTools();
  DECLARE_MESSAGE_MAP()
};

class CDlgMIToolbarViewAnalyze : public CDialog {
 public:
  enum { IDD = 10053 };
  CDlgMIToolbarViewAnalyze();
  ~CDlgMIToolbarViewAnalyze() override;

  // Shows the current view mode on the ViewMode button and sets the display flags of the mode;
  // 1 without target, 0 without volume, else 1.
  int toggleViewMode();
  // Runs a button's command (also for a toolbar that has no window).
  void runCommand(UINT id);
  // One tick of the animation timer.
  void animationTick();
  // The target's image view, null without target.
  CStateMriAnalysisqv* targetView() const;
  // Every view and analysis toolbar forgets the viewer, and the animation driving it stops.
  static void forgetViewer(const CDlgDavaredar2DViewerqv* viewer);

  CButton buttons[17];
  CDlgDavaredar2DViewerqv* target = nullptr;  // not owned
  CStatic handle;
  CButton notesButton;
  MriToolbarDrag drag;
  bool animationRunning = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnToolCommand(UINT id);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  void setButtonIcon(int id, UINT icon);
  void stopAnimation();
};

class CDlgMIToobarEditor : public CDialog {
 public:
  enum { IDD = 10052 };
  CDlgMIToobarEditor();
  ~CDlgMIToobarEditor() override;

  static void forgetViewer(const CDlgDavaredar2DViewerqv* viewer);

  CDlgDavaredar2DViewerqv* target = nullptr;  // not owned
  CButton relocateButton, cutButton, cleanButton, okButton;
  CStatic handle;
  MriToolbarDrag drag;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnNothing() {}
  DECLARE_MESSAGE_MAP()
};

class CDlgAnimationSettings : public CDialog {
 public:
  enum { IDD = 10048 };
  explicit CDlgAnimationSettings(CWnd* parent = nullptr);
  ~CDlgAnimationSettings() override = default;

  UINT animationTime = 100;  // ms

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};
