// The 3D view of the source-scan workspace: the MSI 3D view control with the workspace's context
// menu 2109 and its commands. CStaticMEGSrcScn3DMS keeps the owner workspace (null when the view
// lives elsewhere); CStaticMEGSrcScn3DMSqv shows the menu and handles its commands. Drawing,
// picking, rotation, zoom and the numbered 3D operations are the MSI 3D view's.
#pragma once

#include "afx/Geometry.h"
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

class CDlgMEGSourceScan01;
class CMEGVolumetricLocalizeFaceqv;
class CMEGVolumetricLocalizeSpctmFaceqv;

namespace megsrcscn {
// The 3D view's context menu and its commands.
inline constexpr UINT kMenu3D = 2109;

inline constexpr UINT kCmd3DRotation = 2112;
inline constexpr UINT kCmd3DZoom = 2114;
inline constexpr UINT kCmd3DReset = 2121;
inline constexpr UINT kCmd3DShowSensors = 2123;
inline constexpr UINT kCmd3DSensorSize = 2129;
inline constexpr UINT kCmd3DSensorFiducialSize = 2130;
inline constexpr UINT kCmd3DAllCoils = 2158;
inline constexpr UINT kCmd3DReferenceSensors = 2157;
inline constexpr UINT kCmd3DShowSources = 2211;
inline constexpr UINT kCmd3DShowSourceSelector = 2236;
inline constexpr UINT kCmd3DMoveSourceSelector = 2256;
inline constexpr UINT kCmd3DZoomSourceSelector = 2257;
inline constexpr UINT kCmd3DSourceFiducialSize = 2212;
inline constexpr UINT kCmd3DSourceRegionMeasure = 2235;
inline constexpr UINT kCmd3DShowImage = 2153;
inline constexpr UINT kCmd3DImageFiducialSize = 2152;
inline constexpr UINT kCmd3DImageRange = 2144;
inline constexpr UINT kCmd3DImageContrast = 2145;
inline constexpr UINT kCmd3DShowImageSelector = 2147;
inline constexpr UINT kCmd3DMoveImageSelector = 2148;
inline constexpr UINT kCmd3DZoomImageSelector = 2238;
inline constexpr UINT kCmd3DSetupImageSelector = 2220;
inline constexpr UINT kCmd3DSelectAll = 2150;
inline constexpr UINT kCmd3DSelectOut = 2151;
inline constexpr UINT kCmd3DSelectIn = 2219;
// Commands the view answers that no menu of the workspace carries.
inline constexpr UINT kCmd3DDewarMove = 2116;
inline constexpr UINT kCmd3DDewarRotation = 2117;
inline constexpr UINT kCmd3DRedraw = 2122;
inline constexpr UINT kCmd3DRenderStep = 2146;
inline constexpr UINT kCmd3DNothing = 2149;
}  // namespace megsrcscn

class CStaticMEGSrcScn3DMS : public CStaticMSI3DViewqv {
 public:
  CStaticMEGSrcScn3DMS() = default;
  ~CStaticMEGSrcScn3DMS() override = default;

  // The workspace that owns the view, or null.
  CDlgMEGSourceScan01* m_pWorkspace = nullptr;
  // The in-latency switch copied from the workspace (the view's show-all-sources switch is its
  // show-multiple-items switch).
  INT32 m_iShowInLatency = 0;
  // The volumetric localisation front ends the workspace hands over (borrowed).
  CMEGVolumetricLocalizeFaceqv* m_pLocalize = nullptr;
  CMEGVolumetricLocalizeSpctmFaceqv* m_pLocalizeSpctm = nullptr;
};

class CStaticMEGSrcScn3DMSqv : public CStaticMEGSrcScn3DMS {
 public:
  CStaticMEGSrcScn3DMSqv() = default;
  ~CStaticMEGSrcScn3DMSqv() override = default;

  // Stores viewPoint as the current point and tracks menu 2109 at screenPoint with the view as
  // owner, its items enabled and ticked from the bindings. 1.
  int showContextMenu(CPoint screenPoint, CPoint viewPoint);

  // The commands of menu 2109, public so that the workspace and tests can drive them.
  void OnRotation();
  void OnZoom();
  void OnReset();
  void OnShowSensors();
  void OnSensorSize();
  void OnSensorFiducialSize();
  void OnAllCoils();
  void OnReferenceSensors();
  void OnShowSourcesMS();
  void OnShowSourceSelectorMS();
  void OnSourceFiducialSizeMS();
  void OnShowImageMS();
  void OnImageFiducialSizeMS();
  void OnImageRangeMS();
  void OnImageContrastMS();
  void OnShowImageSelectorMS();
  void OnMoveImageSelectorMS();
  void OnRedrawWithData();
  void OnDewarMove() { m_iMouseMode = 404; }
  void OnDewarRotation() { m_iMouseMode = 405; }
  void OnRenderStep() { m_iMouseMode = 712; }
  void OnNothing() {}

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The operation number, then a redraw with erase.
  void operation(int mode);
  // With an owner workspace its controls pushed and its views refreshed with erase; else this
  // view redrawn with erase.
  void refreshOwner();
};
