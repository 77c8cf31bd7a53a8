// The four views of the MEG source localisation window: three slice views (one per slice plane)
// and one 3D view drawn in immediate-mode OpenGL on the program's shared compatibility context.
//
// CStaticMEGSrcLct holds what both kinds share: links to the window's fields, the objects the
// window hands over, the click point and the active flag. CStaticMEGSrcLct2D/2Dqv are the slice
// view and its context menu; CStaticMEGSrcLct3D/3Dqv the 3D view and its context menu. Every
// pointer is borrowed; a view owns only its drawing objects. Modes belong to the window: a
// view's commands only write the mode through its link.
#pragma once

#include "afx/Geometry.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/meg_render_3d_gl/FaceSrc3DImg.h"
#include "render3d/meg_render_3d_gl/Show3DSelect.h"

class C3DSelectqv;
class C3DSurfaceMaker2Process1;
class CBitmap;
class CCmdUI;
class CDC;
class CDipoleFaceqv;
class CDlgMEGSourceLocalization00;
class CGL4dqv;
class CMEGDataqv;
class CMenu;
class CMEGVolumetricLocalizeFaceqv;
class CMegFimaFaceqv;

// The modes the views' commands write through their mode link.
namespace megsrclct {
// Slice views.
inline constexpr int kSliceNormal = 200;           // "Normal View", "Move Dipole Seed"
inline constexpr int kSliceFiducialSize = 203;     // "Sensor Fiducial Size"
inline constexpr int kSliceSensorSize = 204;       // "Sensor Size"
inline constexpr int kSliceSeedSize = 206;         // "Dipole Seed Size"
inline constexpr int kSliceZoom = 207;             // "Zoom" of the dipole menu
inline constexpr int kSliceMoveSphere = 208;       // "Move Sphere"
inline constexpr int kSliceSphereSize = 210;       // "Sphere Size"
inline constexpr int kSliceImageFiducialSize = 211;  // "Structural Fiducial Size"
inline constexpr int kSliceFlip = 212;             // "Flip Slice"
inline constexpr int kSliceImageVisibility = 213;  // "Image Visibility"
// The 3D view.
inline constexpr int k3DRotate = 301;
inline constexpr int k3DZoom = 302;
inline constexpr int k3DPickSensor = 303;  // picking on button release; no command sets it
inline constexpr int k3DSensorMove = 304;
inline constexpr int k3DSensorRotate = 305;
inline constexpr int k3DFiducialSize = 306;
inline constexpr int k3DSensorSize = 307;
inline constexpr int k3DSeedSize = 308;
inline constexpr int k3DImageFiducialSize = 309;
inline constexpr int k3DRenderRange = 310;
inline constexpr int k3DRenderContrast = 311;
inline constexpr int k3DRenderStep = 312;
inline constexpr int k3DMoveSelector = 314;
inline constexpr int k3DRenderSize = 316;

// Slice plane codes.
inline constexpr int kPlaneA = 10;
inline constexpr int kPlaneB = 11;
inline constexpr int kPlaneC = 12;

// The context menu templates: "ZQW2D" for slice views, "ZQW3D" for the 3D view.
inline constexpr UINT kMenuSlice = 2000;
inline constexpr UINT kMenu3D = 2003;
}  // namespace megsrclct

class CStaticMEGSrcLct : public CStatic {
  DECLARE_DYNAMIC(CStaticMEGSrcLct)
 public:
  CStaticMEGSrcLct() = default;
  CStaticMEGSrcLct(const CStaticMEGSrcLct&) = delete;
  CStaticMEGSrcLct& operator=(const CStaticMEGSrcLct&) = delete;
  ~CStaticMEGSrcLct() override = default;

  // Keeps the dataset the window hands over (null clears it). 1.
  int setData(CMEGDataqv* data);
  // The window's click point (view client coordinates) of the last press or release.
  void setClickPoint(int x, int y) { m_ptClick = CPoint(x, y); }
  void setClickPoint(CPoint point) { m_ptClick = point; }
  CPoint getClickPoint() const { return m_ptClick; }
  bool isActive() const { return m_bActive; }
  void setActive(bool active) { m_bActive = active; }
  // The owner window's views all invalidated without erasing; this view alone without an owner.
  void redrawAll();

  bool* m_pbShowSphere = nullptr;  // the window's "Show Sphere"
  bool m_bActive = false;          // the view last pressed: white text, else yellow
  bool m_bAutofit = true;          // "Autofit Place"; nothing reads it
  bool m_bAllMegSensors = false;   // 3D: all MEG channels, else measurement channels only
  C3DSelectqv* m_p3DSelect = nullptr;
  int* m_piMode = nullptr;  // the slice mode (slice views) or the 3D mode (3D view)
  CWnd* m_pParentWnd = nullptr;
  CPoint m_ptClick{0, 0};
  int m_iShowInfo = 1;
  CFont m_font;
  void* m_pSpare1 = nullptr;
  CDlgMEGSourceLocalization00* m_pOwner = nullptr;
  void* m_pSpare2 = nullptr;
  bool m_bHighlightChannel = true;
  CDipoleFaceqv* m_pSeedDipoles = nullptr;
  CMEGVolumetricLocalizeFaceqv* m_pVolumetricFace = nullptr;
  int* m_piShowSourceVolume = nullptr;
  int* m_piShowCurrentSourceVolume = nullptr;
  bool* m_pbSrcHideAll = nullptr;
  bool* m_pbSrcOnSlices = nullptr;
  bool* m_pbSrcInLatency = nullptr;
  bool* m_pbSrcShowSeed = nullptr;
  bool* m_pbSrcShowLocalised = nullptr;
  bool* m_pbSrcShowImported = nullptr;
  bool* m_pbEllipse = nullptr;  // the window's sensors-active flag, toggled by "Show as Ellipse..."
  CMEGDataqv* m_pData = nullptr;
  void* m_pAnatomy = nullptr;  // anatomy link; nothing sets it
  CMegFimaFaceqv* m_pFitFace = nullptr;

 protected:
  // Writes the mode through the mode link; nothing without one.
  void setMode(int mode);
  // Tracks a context menu at the screen point with this view as owner.
  void trackContextMenu(CMenu& popup, CPoint screenPoint);
};

class CStaticMEGSrcLct2D : public CStaticMEGSrcLct {
  DECLARE_DYNAMIC(CStaticMEGSrcLct2D)
 public:
  CStaticMEGSrcLct2D();
  ~CStaticMEGSrcLct2D() override;

  // The context menu "ZQW2D" at the screen point, with this view as owner; sensor items greyed
  // without a dataset with a current trial.
  void showContextMenu(CPoint clickPoint, CPoint screenPoint);

  COLORREF m_clrBackground = RGB(1, 1, 1);
  int m_iPlane = megsrclct::kPlaneC;
  bool* m_pbSpare = nullptr;
  CString m_strText;
  CPen m_penYellow;
  CPen m_penRed;
  RECT m_rcBuffer{0, 0, 0, 0};
  CBitmap* m_pBufferBitmap = nullptr;  // owned
  CDC* m_pBufferDC = nullptr;          // owned

 protected:
  // The buffer (made once), filled with the background and, with a dataset, the crosshair and
  // location text; then copied to the screen.
  afx_msg void OnPaint();
  afx_msg void OnSensorOverlap();
  afx_msg void OnSensorEllipse();
  afx_msg void OnSensorFiducialOverlap();
  afx_msg void OnAddDipoleSeed();
  afx_msg void OnDeleteDipoleSeed();
  afx_msg void OnLeftEar();
  afx_msg void OnRightEar();
  afx_msg void OnNoEffect() {}
  afx_msg void OnUpdateNothing(CCmdUI*) {}
  DECLARE_MESSAGE_MAP()

  void freeBuffer();
};

class CStaticMEGSrcLct2Dqv : public CStaticMEGSrcLct2D {
  DECLARE_DYNAMIC(CStaticMEGSrcLct2Dqv)
 public:
  CStaticMEGSrcLct2Dqv() = default;
  ~CStaticMEGSrcLct2Dqv() override = default;

 protected:
  afx_msg void OnNormalView() { setMode(megsrclct::kSliceNormal); }
  afx_msg void OnFlipSlice() { setMode(megsrclct::kSliceFlip); }
  afx_msg void OnImageVisibility() { setMode(megsrclct::kSliceImageVisibility); }
  afx_msg void OnSensorSize() { setMode(megsrclct::kSliceSensorSize); }
  afx_msg void OnSensorFiducialSize() { setMode(megsrclct::kSliceFiducialSize); }
  afx_msg void OnMoveDipoleSeed() { setMode(megsrclct::kSliceNormal); }
  afx_msg void OnDipoleSeedSize() { setMode(megsrclct::kSliceSeedSize); }
  afx_msg void OnMoveSphere() { setMode(megsrclct::kSliceMoveSphere); }
  afx_msg void OnSphereSize() { setMode(megsrclct::kSliceSphereSize); }
  afx_msg void OnImageFiducialSize() { setMode(megsrclct::kSliceImageFiducialSize); }
  afx_msg void OnDipoleZoom() { setMode(megsrclct::kSliceZoom); }
  DECLARE_MESSAGE_MAP()
};

class CStaticMEGSrcLct3D : public CStaticMEGSrcLct {
  DECLARE_DYNAMIC(CStaticMEGSrcLct3D)
 public:
  CStaticMEGSrcLct3D();
  ~CStaticMEGSrcLct3D() override;

  // The context menu "ZQW3D" at the screen point, with its check and grey states.
  void showContextMenu(CPoint clickPoint, CPoint screenPoint);
  // Selection picking at a client point over the MEG measurement channels with samples: the
  // channel of the nearest hit, made the trial's current channel, and the pick callback called
  // with (channel, -1). -1 when nothing was hit, without a scene or without a dataset.
  int pickSensor(CPoint point);
  // Follows the mouse from the click point to `point` in the rotation, zoom, sensor move and
  // sensor rotate modes; the point becomes the click point. 1 when a mode applied.
  int dragTo(CPoint point);
  // The first line of the information text: rotation angles and translation of the scene with
  // "Sphere NONE" while no fit facade is attached; empty with a facade or without a scene.
  CString sceneText() const;
  // The second line while "highlight channel" is set: the current channel's name and sensor
  // position, for a good MEG channel with samples shown in all trials; else empty.
  CString channelText() const;
  // The bottom line: the head localisation's sensor location and rotation; empty without a
  // dataset.
  CString sensorArrayText() const;
  // Kills the view's context and deletes the scene. 1.
  int releaseGL();
  CGL4dqv* scene() const { return m_pGL; }

  // The drawing passes of a frame, into the current context.
  int drawSphereAxes();
  int drawSensors();
  int drawSelector();
  int drawSourceImage();
  int drawFiducials();
  // The names of the pick: each MEG measurement channel with samples as a sphere of the
  // dataset's sensor size under its channel index.
  int drawPickSensors();

  bool m_bGLReady = false;
  int m_iButtonDown = 0;  // set by the window between press and release
  bool m_bPicking = false;
  bool m_bSpare = false;
  bool m_bAllMegCoils = false;
  double m_dSpare[2] = {8.0, 3.0};
  CGL4dqv* m_pGL = nullptr;  // owned
  void (*m_pPickCallback)(int channel, int code) = nullptr;
  CGLmaterialqv1Face m_material;
  CFaceSrc3DImgqv m_srcImage;
  CShow3DSelectqv m_selectDrawer;
  bool m_bShow3DImage = false;
  int m_iSpare = 1;
  bool m_bPainting = false;
  C3DSurfaceMaker2Process1* m_pSegmentation = nullptr;

 protected:
  // Makes the scene on the window DC and reshapes it to the client size. 1; 0 on failure.
  int makeScene();
  // The information text on a DC after the frame.
  void drawInfoText(CDC& dc);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

class CStaticMEGSrcLct3Dqv : public CStaticMEGSrcLct3D {
  DECLARE_DYNAMIC(CStaticMEGSrcLct3Dqv)
 public:
  CStaticMEGSrcLct3Dqv() = default;
  ~CStaticMEGSrcLct3Dqv() override = default;

 protected:
  afx_msg void OnRotation();
  afx_msg void OnZoom();
  afx_msg void OnReset();
  afx_msg void OnAllMegCoils();
  afx_msg void OnAllMegSensors();
  afx_msg void OnSensorMove();
  afx_msg void OnSensorRotate();
  afx_msg void OnSensorReset();
  afx_msg void OnDipoleSeedSize();
  afx_msg void OnSensorSize();
  afx_msg void OnSensorFiducialSize();
  afx_msg void OnImageFiducialSize();
  afx_msg void OnShow3DImage();
  afx_msg void OnNormalView();
  afx_msg void OnCutView();
  afx_msg void OnRenderRange();
  afx_msg void OnRenderContrast();
  afx_msg void OnRenderStep();
  afx_msg void OnRenderSize();
  afx_msg void OnShow3DSelector();
  afx_msg void OnMove3DSelector();
  DECLARE_MESSAGE_MAP()

  // The mode through the link, then the view invalidated with erasing.
  void setModeRedraw(int mode);
};

// Free drawing primitives of the 3D view, into the current compatibility context.
namespace megsrclct {
// Four white line loops of width 6 around a box of centre (x, y, z) and half size h: the faces
// at +z and -z, then +y and -y. 1.
int drawGLWireBox(CGLmaterialqv1Face& material, double x, double y, double z, double h);
// Three yellow lines of width 6 through the centre, from centre - r to centre + r along x, y and
// z, each vertex its own normal. 1.
int drawAxes(CGLmaterialqv1Face& material, const double centre[3], double r);
// The fit's sphere (centre x, y, z and radius) from the facade's forward/inverse package; false
// without a facade or a package.
bool fitSphere(CMegFimaFaceqv* fit, double sphere[4]);
}  // namespace megsrclct
