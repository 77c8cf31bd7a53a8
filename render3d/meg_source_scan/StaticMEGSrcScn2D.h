// The three slice views of the source-scan workspace (coronal, sagittal, axial): the slice view
// of the source imaging viewers with the workspace's double-buffered paint, its context menu
// 2101 and the menu's commands. CStaticMEGSrcScn and CStaticMEGSrcScn2D add nothing;
// CStaticMEGSrcScn2D02operator opens the source manager, the renderer's settings and the point
// measure; CStaticMEGSrcScn2Dqv paints and handles the rest of the menu. Commands write the
// workspace's mouse mode through the view's mode address and never own what they touch.
#pragma once

#include "outside/msi_2d_viewer/StaticMSI2DView.h"

class CCmdUI;

namespace megsrcscn {
// The slice views' context menu.
inline constexpr UINT kMenuSlice = 2101;

inline constexpr UINT kCmdDefaultView = 2139;
inline constexpr UINT kCmdSensorSize = 2128;
inline constexpr UINT kCmdSensorFiducialSize = 2127;
inline constexpr UINT kCmdShowAsEllipse = 2163;
inline constexpr UINT kCmdSensorOverlap = 2134;
inline constexpr UINT kCmdSensorFiducialOverlap = 2135;
inline constexpr UINT kCmdSourceFiducialSize = 2213;
inline constexpr UINT kCmdSourceManager = 2169;
inline constexpr UINT kCmdSourceSetting = 2170;
inline constexpr UINT kCmdSourcePointMeasure = 2234;
inline constexpr UINT kCmdImageVisibility = 2141;
inline constexpr UINT kCmdImageFiducialSize = 2138;
inline constexpr UINT kCmdImageSliceFlip = 2140;
inline constexpr UINT kCmdMoveSphere = 2132;
inline constexpr UINT kCmdSphereSize = 2133;
inline constexpr UINT kCmdNasion = 2193;
inline constexpr UINT kCmdLeftEar = 2190;
inline constexpr UINT kCmdRightEar = 2192;
inline constexpr UINT kCmdInion = 2196;
inline constexpr UINT kCmdTop = 2194;
inline constexpr UINT kCmdBottom = 2195;
inline constexpr UINT kCmdImageFiducialOverlap = 2197;
inline constexpr UINT k2DViewSettings = 2143;
}  // namespace megsrcscn

class CStaticMEGSrcScn : public CStaticMSI2DView09File {
  DECLARE_DYNAMIC(CStaticMEGSrcScn)
 public:
  CStaticMEGSrcScn() = default;
  ~CStaticMEGSrcScn() override = default;
};

class CStaticMEGSrcScn2D : public CStaticMEGSrcScn {
  DECLARE_DYNAMIC(CStaticMEGSrcScn2D)
 public:
  CStaticMEGSrcScn2D() = default;
  ~CStaticMEGSrcScn2D() override = default;
};

class CStaticMEGSrcScn2D02operator : public CStaticMEGSrcScn2D {
  DECLARE_DYNAMIC(CStaticMEGSrcScn2D02operator)
 public:
  CStaticMEGSrcScn2D02operator() = default;
  ~CStaticMEGSrcScn2D02operator() override = default;

 protected:
  // "Source Manager..." and "Source Setting....": the source images' manager.
  afx_msg void OnSourceManager();
  // "2D View Settings": registers the view with the volume and opens the renderer's settings.
  afx_msg void On2DViewSettings();
  // "Soure Point Measure...": the current image's text at the last point to the results.
  afx_msg void OnSourcePointMeasure();
  DECLARE_MESSAGE_MAP()
};

class CStaticMEGSrcScn2Dqv : public CStaticMEGSrcScn2D02operator {
  DECLARE_DYNAMIC(CStaticMEGSrcScn2Dqv)
 public:
  CStaticMEGSrcScn2Dqv() = default;
  ~CStaticMEGSrcScn2Dqv() override = default;

  // Stores viewPoint as the last point and tracks menu 2101 at screenPoint, its items enabled
  // and ticked by the view's bindings.
  void showContextMenu(CPoint screenPoint, CPoint viewPoint);

  // Sets fiducial point n (0 nasion, 1 left ear, 2 right ear, 3 inion, 4 top, 5 bottom) of the
  // volume to the voxel under the last point; only on the active view and inside the image.
  // 1 when the point was set.
  int setFiducialFromLastPoint(unsigned n);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnDefaultView();
  afx_msg void OnSensorSize();
  afx_msg void OnSensorFiducialSize();
  afx_msg void OnShowAsEllipse();
  afx_msg void OnSensorOverlap();
  afx_msg void OnSensorFiducialOverlap();
  afx_msg void OnSourceFiducialSize();
  afx_msg void OnImageVisibility();
  afx_msg void OnImageFiducialSize();
  afx_msg void OnImageSliceFlip();
  afx_msg void OnMoveSphere();
  afx_msg void OnSphereSize();
  afx_msg void OnNasion();
  afx_msg void OnLeftEar();
  afx_msg void OnRightEar();
  afx_msg void OnInion();
  afx_msg void OnTop();
  afx_msg void OnBottom();
  afx_msg void OnImageFiducialOverlap();
  afx_msg void OnUpdateNothing(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

 private:
  void setMode(int mode);
};
