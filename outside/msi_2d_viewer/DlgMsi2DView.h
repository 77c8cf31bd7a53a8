// CDlgMsi2DViewqv: the separate viewer window of one slice plane: a modeless, resizable window
// whose client is one slice view drawn by the window's own slice renderer. Closing it only
// hides it; its owner (the viewer facade) destroys it.
#pragma once

#include "afxui/Dialog.h"
#include "outside/msi_2d_viewer/StaticMSI2DView.h"

#include <memory>

class CAtmDta2DRndqv;

class CDlgMsi2DViewqv : public CDialog {
 public:
  static constexpr UINT kViewId = 1001;

  // The window of plane 10 (coronal), 11 (sagittal) or 12 (axial).
  explicit CDlgMsi2DViewqv(int plane);
  ~CDlgMsi2DViewqv() override;

  // Makes the Win32 window; 0 when it cannot be made.
  int createWindow();
  // Binds the dataset list and the volume list (each may be null) and redraws.
  int bind(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy);

  // The window's caption for a plane: "Axial View", "Coronal View" or "Sagittal View".
  static const char* captionOf(int plane);

  CStaticMSI2DViewqv m_view;
  std::unique_ptr<CAtmDta2DRndqv> m_renderer;  // owned; draws the view
  int m_iMouseMode = msi2d::kModeDefault;
  CMSI2DViewSwitches m_switches;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
