// The "MEG Source Localization" window: three slice views and one 3D view in a fixed grid, the
// display settings the four views share, the mouse modes of the views and the menu that toggles
// them and opens the dipole-fit dialogs of meg_dipole_fit.
//
// CDlgMEGSourceLocalization00 holds the template, the views, the shared state and the plumbing
// that hands data and outside objects to the views; CDlgMEGSourceLocalizationqv adds the message
// handlers. Only the library's facade (MegSourceProcesFace.h) makes, shows and refreshes the
// window; closing it only hides it. Dataset, dipole sets and facades are borrowed.
#pragma once

#include "afxui/Dialog.h"
#include "afxui/ScrollBar.h"
#include "source/meg_source_process/StaticMEGSrcLct.h"

#include <array>

class C3DRendDlgFaceqv;
class C3DSelectqv;
class C3DSurfaceMakerqv;
class CDipoleFaceqv;
class CMEGBeamformerFaceqv;
class CMEGDataqv;
class CMEGVolumetricLocalizeFaceqv;
class CMegFimaFaceqv;
class CPtrArray;

// The caller's function that returns the current dataset when called with null.
using MEGDataGetter = CMEGDataqv* (*)(CPtrArray**);

namespace megsrclct {
// Resources of the window.
inline constexpr UINT kDialogTemplate = 2002;
inline constexpr UINT kWindowMenu = 2009;
// Cursors of the slice modes 201, 202, 209 and 210.
inline constexpr UINT kCursorHand = 2001;
inline constexpr UINT kCursorHandThumb = 2002;
inline constexpr UINT kCursorPointUp = 2003;
inline constexpr UINT kCursorPointRing = 2004;
// Controls of the template.
inline constexpr int kViewPlaneA = 24000;  // top left, plane 10
inline constexpr int kViewPlaneB = 24001;  // top right, plane 11
inline constexpr int kViewPlaneC = 24002;  // bottom left, plane 12
inline constexpr int kView3D = 24006;      // bottom right
inline constexpr int kScrollPlaneA = 24003;
inline constexpr int kScrollPlaneB = 24004;
inline constexpr int kScrollPlaneC = 24005;
// Modes the window's own commands set, and the mode a double-click on the 3D view sets.
inline constexpr int kOrientationLength = 2;
inline constexpr int kOrientationSize = 3;
inline constexpr int k3DNormal = 300;
// Commands of the window's menu.
inline constexpr UINT kCmdExit = 1;
inline constexpr UINT kCmdLeadingField = 2071;
inline constexpr UINT kCmdRefresh = 2011;
inline constexpr UINT kCmdAutofitPlace = 2029;
inline constexpr UINT kCmdShowInformation = 2017;
inline constexpr UINT kCmdShowSphere = 2074;
inline constexpr UINT kCmdShowSphereSpare = 2037;  // bound to "Show Sphere", on no menu
inline constexpr UINT kCmdShowImage = 2048;
inline constexpr UINT kCmdShowImageFiducial = 2049;
inline constexpr UINT kCmd2DViewSettings = 2055;
inline constexpr UINT kCmd3DViewSettings = 2054;
inline constexpr UINT kCmdSourceScanTime = 2010;
inline constexpr UINT kCmdSourceScanSpectrum = 2080;
inline constexpr UINT kCmdHideAllSources = 2076;
inline constexpr UINT kCmdSourceOnSlices = 2077;
inline constexpr UINT kCmdSourceInLatency = 2075;
inline constexpr UINT kCmdShowSourceSeed = 2028;
inline constexpr UINT kCmdShowLocalizedSources = 2027;
inline constexpr UINT kCmdShowImportedSource = 2039;
inline constexpr UINT kCmdShowSensors = 2015;
inline constexpr UINT kCmdSensorActive = 2016;
inline constexpr UINT kCmdVirtualSensorOnly = 32771;
inline constexpr UINT kCmdShowSensorEllipse = 2078;
inline constexpr UINT kCmdShowSensorOrientation = 2067;
inline constexpr UINT kCmdOrientationLength = 2068;
inline constexpr UINT kCmdOrientationSize = 2069;
inline constexpr UINT kCmdSensorFiducial = 2018;
}  // namespace megsrclct

class CDlgMEGSourceLocalization00 : public CDialog {
  DECLARE_DYNAMIC(CDlgMEGSourceLocalization00)
 public:
  enum { IDD = megsrclct::kDialogTemplate };
  explicit CDlgMEGSourceLocalization00(CWnd* parent = nullptr);
  CDlgMEGSourceLocalization00(const CDlgMEGSourceLocalization00&) = delete;
  CDlgMEGSourceLocalization00& operator=(const CDlgMEGSourceLocalization00&) = delete;
  ~CDlgMEGSourceLocalization00() override;

  // Calls the getter (when given) with null and keeps its dataset, then hands the dataset to the
  // 3D view and the three slice views. 1.
  int refreshData(MEGDataGetter getter);
  // Accepts the document's segmentation object and keeps nothing. 0.
  int setSurfaceMaker(C3DSurfaceMakerqv* maker);
  // Stores a non-null parent in the window and its four views. 1.
  int setParentWnd(CWnd* parent);
  // Stores the selector (also null) in the four views and the window. 1.
  int set3DSelect(C3DSelectqv* selector);
  // The highlight-channel flag into the 3D view, then the sensor scale. 1.
  int updateViewSettings();
  // Nothing unless the scale is enabled, which no operation does. 0.
  int updateSensorScale();
  // Loads the dataset's current trial and writes the fields into the controls. 1.
  int refreshControls();
  // Invalidates the slice views of 24002, 24000, 24001, then the 3D view. 1.
  int invalidateViews(bool erase);
  int onShown() { return 1; }
  // The fit facade's seed set (when a fit facade is attached) into the window and the views.
  int fetchSeedDipoles();

  // The process-wide open window: set by the constructor, cleared by the destructor.
  static CDlgMEGSourceLocalization00* current();

  CScrollBar m_scrollPlaneC;  // 24005
  CScrollBar m_scrollPlaneA;  // 24003
  CScrollBar m_scrollPlaneB;  // 24004
  CStaticMEGSrcLct2Dqv m_viewPlaneB;  // 24001
  CStaticMEGSrcLct2Dqv m_viewPlaneA;  // 24000
  CStaticMEGSrcLct2Dqv m_viewPlaneC;  // 24002
  CStaticMEGSrcLct3Dqv m_view3D;      // 24006
  bool m_bSpareView = false;
  bool m_bSensorsActive = false;
  bool m_bSpare = false;
  bool m_bShowSphere = false;
  int m_iSliceMode = megsrclct::kSliceNormal;
  int m_i3DMode = megsrclct::k3DRotate;
  CPoint m_ptLast{0, 0};  // window client coordinates of the last press or release
  long long m_llSpare = 0;
  CWnd* m_pLastClicked = nullptr;
  CWnd* m_pParentWnd = nullptr;
  int m_iScaleEnabled = 0;
  CMEGDataqv* m_pData = nullptr;
  bool m_bHighlightChannel = false;
  CDipoleFaceqv* m_pSeedDipoles = nullptr;
  CDipoleFaceqv* m_pLocalizedDipoles = nullptr;
  CDipoleFaceqv* m_pImportedDipoles = nullptr;
  int m_iShowSourceVolume = 1;
  int m_iShowCurrentSourceVolume = 1;
  bool m_bHideAllSources = false;
  bool m_bSourcesOnSlices = false;
  bool m_bSourcesInLatency = false;
  bool m_bShowSeedSources = false;
  bool m_bShowLocalizedSources = false;
  bool m_bShowImportedSources = false;
  CMEGVolumetricLocalizeFaceqv* m_pVolumetricFace = nullptr;
  C3DSelectqv* m_p3DSelect = nullptr;
  C3DRendDlgFaceqv* m_pRendFace = nullptr;
  MEGDataGetter m_pDataGetter = nullptr;
  bool (*m_cbfIsWindowOpen)() = nullptr;
  int (*m_cbfRedrawViews)(bool erase) = nullptr;
  CMegFimaFaceqv* m_pFitFace = nullptr;
  CMEGBeamformerFaceqv* m_pBeamformerFace = nullptr;

  // The fit facade into the window and its four views, and with it its seed set.
  void setFitFace(CMegFimaFaceqv* fit);
  // The volumetric facade into the window and its four views.
  void setVolumetricFace(CMEGVolumetricLocalizeFaceqv* volumetric);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The four views in the order the window refreshes them: 24002, 24000, 24001, 3D.
  std::array<CStaticMEGSrcLct*, 4> views();
  std::array<CStaticMEGSrcLct2D*, 3> sliceViews();
};

// Redraws the open window's views with the erase flag (its invalidateViews); 0 without a window.
int redrawViewsCallback(bool erase);
// Whether the complete window exists.
bool isWindowOpenCallback();

class CDlgMEGSourceLocalizationqv : public CDlgMEGSourceLocalization00 {
  DECLARE_DYNAMIC(CDlgMEGSourceLocalizationqv)
 public:
  explicit CDlgMEGSourceLocalizationqv(CWnd* parent = nullptr);
  ~CDlgMEGSourceLocalizationqv() override;

  static CDlgMEGSourceLocalizationqv* current();

  // The view (or, unless viewsOnly, the scroll bar) under a window client point; null elsewhere.
  CWnd* childAt(CPoint point, bool viewsOnly);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override { ShowWindow(SW_HIDE); }
  void OnOK() override { ShowWindow(SW_HIDE); }

  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);

  afx_msg void OnLeadingField();
  afx_msg void OnRefresh();
  afx_msg void OnAutofitPlace();
  afx_msg void OnShowInformation();
  afx_msg void OnShowSphere();
  afx_msg void OnNoEffect() {}
  afx_msg void OnSourceScanTime();
  afx_msg void OnSourceScanSpectrum();
  afx_msg void OnHideAllSources();
  afx_msg void OnSourceOnSlices();
  afx_msg void OnSourceInLatency();
  afx_msg void OnShowSourceSeed();
  afx_msg void OnShowLocalizedSources();
  afx_msg void OnShowImportedSource();
  afx_msg void OnShowSensors();
  afx_msg void OnSensorActive();
  afx_msg void OnShowSensorOrientation();
  afx_msg void OnOrientationLength();
  afx_msg void OnOrientationSize();
  afx_msg void OnSensorFiducial();
  DECLARE_MESSAGE_MAP()

 private:
  // Only this view is active.
  void activate(CStaticMEGSrcLct& view);
  void releaseCapture();
  void toggleDipoleSet(bool& flag, CDipoleFaceqv* set);
  CPoint toView(CWnd& view, CPoint windowPoint) const;
};
