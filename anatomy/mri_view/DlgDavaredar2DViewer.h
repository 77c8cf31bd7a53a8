// CDlgDavaredar2DViewer00, CDlgDavaredar2DViewer01 and CDlgDavaredar2DViewerqv: the modeless
// "Medical Imaging 2D Viewer" window. It holds one image view and maps its menu, its context
// menu, the wheel and the mouse onto the view, the 2D slice renderer, the volume processor and
// the shared analyzer. Closing hides it; the facade owns and deletes it.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/CmdUI.h"
#include "afxui/Dialog.h"
#include "afxui/Menu.h"
#include "anatomy/mri_view/StateMriAnalysis.h"
#include "records/medimage_report/MedicalReportFace.h"

class CDlgDavaredar2DViewer00 : public CDialog {
 public:
  enum { IDD = 10049 };
  CDlgDavaredar2DViewer00();
  ~CDlgDavaredar2DViewer00() override = default;

  CStateMriAnalysisqv view;
  // The medical report of the viewer: kept with the window and destroyed with it; the viewer
  // opens no report window of its own ("Report" does nothing).
  CMedicalReportFaceqv report;

  // "Animation Settings": the modal settings dialog on the renderer's animation interval.
  void onAnimationSettings();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class CDlgDavaredar2DViewer01 : public CDlgDavaredar2DViewer00 {
 public:
  CDlgDavaredar2DViewer01() = default;
  ~CDlgDavaredar2DViewer01() override = default;

  // Commands of this layer; true when the id is one of them.
  bool runCommand01(UINT id);
  // Slice commands in the plane display: the montage prepared once, then shown.
  void enterMontage();
};

class CDlgDavaredar2DViewerqv : public CDlgDavaredar2DViewer01 {
 public:
  CDlgDavaredar2DViewerqv();
  // The toolbars and the animation that drive this window forget it.
  ~CDlgDavaredar2DViewerqv() override;

  // Runs a menu command of the window (the same as WM_COMMAND); false for an unknown id.
  bool runCommand(UINT id);
  // The wheel: 0 without volume, else 1 after the slice moved (clamped into the plane).
  int mouseWheel(short delta);
  // The context menu as it is shown at the point (without volume no "Exit"; in montage the
  // second-last item goes as well); the menu's command ids in order, 0 for separators.
  std::vector<UINT> contextMenuItems() const;
  // The double click at a view point.
  void doubleClick(CPoint viewPoint);

 protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnMenuCommand(UINT id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnClose();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);
  // A menu of the bar opens: its items' update handlers run.
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  // "Axial", "Coronal" and "Sagittal" are checked while the renderer shows that plane
  // ("Sagittal" only with a volume); "Control" is always enabled.
  afx_msg void OnUpdatePlane(CCmdUI* ui);
  afx_msg void OnUpdateControl(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

  // Closing: the toolbars that drive this window lose it and hide, the back buffer goes.
  void closeWindow();
  void zoomTo(float factor);
  void defaultLocation(bool zoomed, bool fit);
};
