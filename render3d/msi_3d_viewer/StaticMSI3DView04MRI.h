// The structural and source image layers of the MSI 3D view control: CStaticMSI3DView04MRI
// (MRI/CT surfaces, their fiducials and the image selector, the pointer modes that change the
// current volume's display and the selector, picking on the surfaces) and
// CStaticMSI3DView06SrcImg (volume source images, the source selector and its pointer modes,
// the region measurement). Every operation returns 0 and changes nothing when the volume list,
// volume, source facade or engine it needs is missing.
#pragma once

#include "afx/Geometry.h"
#include "render3d/msi_3d_viewer/StaticMSI3DView.h"

#include <memory>
#include <utility>
#include <vector>

class CStaticMSI3DView04MRI : public CStaticMSI3DView03MEG {
 public:
  // The surfaces of the volume list (all visible volumes, or the current one), after the
  // list's selector went to its volumes and the view was registered as their 3D viewer. 1 when
  // drawn.
  int rendMri3D();
  // The image selector box of the volume list in the selector's colour, when shown and the
  // current volume holds voxels. 1 when drawn.
  int rendMriSelector();
  // The current volume's fiducial points (millimetres), when shown. 1 when drawn.
  int rendMriFidPts();
  // The current volume := the list's current one; 1 when there is one.
  int updateAnaData();
  // Binds the volume list and, when not null, its current volume; a list bound before no
  // longer lists the view as a 3D viewer. 1.
  int setFaceAna(CFaceAnaDataqv* list);
  // The surface render setup of all visible volumes or of the current one; 0 without a list.
  int setupMsi3Drender();
  // Picks the nearest surface point at the client point among the shown volumes' surfaces.
  // For the 2D views: its volume becomes current and its 2D planes go through the point. For
  // the 3D segmentation: the voxel of the point goes to the segmentation tool (built and owned
  // when missing). 1 on a hit; a miss changes nothing.
  int pick3DPtLink2DViews(int x, int y);
  int pickPtSgmnt3D(int x, int y);
  // The structural pointer modes (710 to 719); 0 for any other mode.
  int mouseMoveMRI(CPoint point);
  int mouseWheelMRI(UINT keys, short delta);
  // Takes the view off the 3D viewer lists of the bound list's volumes. 1.
  int forgetVolumeViewers();
  // The current dataset refreshed and the source facade fetched again from its current trial
  // (the surfaces may take their colours from it); 1 when there is one.
  int updateSrcFace();

  // Command 2622: the engine's world rotation reset, then a repaint.
  void OnViewReset();
  // Commands 2671 (show structural images), 2621 (show the image selector), 2668, 2660, 2662,
  // 2623, 2656 (pointer modes 719, 710, 711, 717, 718), 2695 (the selector dialog) and 2696 to
  // 2698 (the current volume's select view mode).
  void OnShowImage();
  void OnShowImageSelector();
  void OnSetImageFiducialSize();
  void OnSetImageRange();
  void OnSetImageContrast();
  void OnMoveImageSelector();
  void OnZoomImageSelector();
  void OnSetupImageSelector();
  void OnSelectAll();
  void OnSelectOut();
  void OnSelectIn();

 protected:
  // The shown volume whose surface the ray through the client point meets nearest, with the
  // hit point in millimetres; the first of equally near ones. -1 without a hit, engine or list.
  int pickNearestVolume(int x, int y, double hit[3]);
  void setMouseMode(int mode, bool redrawNow);
  void setSelectViewMode(int mode);

  DECLARE_MESSAGE_MAP()
};

class CStaticMSI3DView06SrcImg : public CStaticMSI3DView04MRI {
 public:
  // The current (or every shown) source image of the facade, after the view was registered as
  // the facade's 3D viewer. 1 when drawn; the refresh request is then used up.
  int rendSam3D();
  // The source selector box in red, when shown. 1 when drawn.
  int rendSrcSelector();
  // Draws nothing. 0.
  int rendSrcFidPts() { return 0; }
  // The source pointer modes (612, 613, 619); 0 for any other mode or without a facade.
  int mouseMoveSrc(CPoint point);
  // Mode 612 only: the shown source selector one step along its third axis.
  int mouseWheelSrc(UINT keys, short delta, CPoint point);
  // Takes the view off the 3D viewer lists of every source facade it registered with and that
  // still exists. 1.
  int forgetSourceViewers();

  // Commands 2690 (show sources), 2693 (show the source selector), 2691, 2658, 2659 (pointer
  // modes 619, 612, 613) and 2694 (region measurement of the selector box).
  void OnShowSources();
  void OnShowSourceSelector();
  void OnSetSourceFiducialSize();
  void OnMoveSourceSelector();
  void OnZoomSourceSelector();
  void OnSourceRegionMeasure();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // The facades the view registered with, each with the notice that expires when it ends.
  std::vector<std::pair<CFaceVolumSourceImageqv*, std::weak_ptr<const void>>> m_sourceViewerOf;
};
