// The structural and source image layers of the MSI 3D view control: CStaticMSI3DView04MRI
// (MRI/CT surfaces, their fiducials and the image selector, picking on the surfaces) and
// CStaticMSI3DView06SrcImg (volume source images and the source selector). The drawings, the
// pointer modes 612 to 801 and the picks are still empty steps that draw and change nothing.
#pragma once

#include "afx/Geometry.h"
#include "render3d/msi_3d_viewer/StaticMSI3DView.h"

class CStaticMSI3DView04MRI : public CStaticMSI3DView03MEG {
 public:
  // The surfaces of the volume list (all visible volumes, or the current one). 1 when drawn.
  int rendMri3D();
  // The image selector box of the volume list, when shown. 1 when drawn.
  int rendMriSelector();
  // The current volume's fiducial points, when shown.
  int rendMriFidPts();
  // The current volume := the list's current one; 1 when there is one.
  int updateAnaData();
  // Binds the volume list and, when not null, its current volume. 1.
  int setFaceAna(CFaceAnaDataqv* list);
  // The surface render setup of all visible volumes or of the current one; 0 without a list.
  int setupMsi3Drender();
  // Picks on the rendered surfaces at the client point, for the 2D views or the 3D
  // segmentation. 1 on a hit.
  int pick3DPtLink2DViews(int x, int y);
  int pickPtSgmnt3D(int x, int y);
  // The structural pointer modes (710 to 719); 0 for any other mode.
  int mouseMoveMRI(CPoint point);
  int mouseWheelMRI(UINT keys, short delta);

  // Command 2622: the engine's world rotation reset, then a repaint.
  void OnViewReset();

 protected:
  DECLARE_MESSAGE_MAP()
};

class CStaticMSI3DView06SrcImg : public CStaticMSI3DView04MRI {
 public:
  // The current dataset refreshed and the source facade fetched again from its current trial;
  // 1 when there is one.
  int updateSrcFace();
  // The current (or every) source image of the facade. 1 when drawn.
  int rendSam3D();
  // The source selector box, when shown. 1 when drawn.
  int rendSrcSelector();
  // Draws nothing. 0.
  int rendSrcFidPts() { return 0; }
  // The source pointer modes (612, 613, 619); 0 for any other mode.
  int mouseMoveSrc(CPoint point);
  int mouseWheelSrc(UINT keys, short delta, CPoint point);
};
