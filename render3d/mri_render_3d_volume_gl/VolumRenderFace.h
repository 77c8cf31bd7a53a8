// CVolumRenderFace: the entry of the OpenGL volume renderers. A 3D view of an anatomical volume
// holds one and calls it with its context current: showAllVR draws the volume with the render
// module the volume asks for (0 precomputed normal field, 1 normals while drawing, 2 points
// with position normals, 3 raw grey colour), picking runs the pick pass, and the normal
// settings dialog edits the volume's normal record. Module 0 keeps 24 bytes per voxel beside
// the volume, so the first time it is chosen the facade checks the free memory and offers the
// memory-light module 1 instead.
#pragma once

#include <functional>

#include "afx/Types.h"
#include "render3d/mri_render_3d_volume_gl/VlmRndShow.h"
#include "render3d/mri_render_3d_volume_gl/VlmRndSqv.h"

class CAnaDataqv;
class CDipoleFaceqv;
class CDlgNormalSettings;
class CFaceVolumSourceImageqv;
class CVlmRnd1Rnd;
class CWnd;

class CVolumRenderFace {
 public:
  CVolumRenderFace() = default;
  // Copies the module, the renderers and the memory check; the copy has no dialog yet.
  CVolumRenderFace(const CVolumRenderFace& other);
  CVolumRenderFace& operator=(const CVolumRenderFace& other);
  ~CVolumRenderFace();

  // Draws the volume into the current GL context; display mode 31 always with module 1.
  // 0 for a null volume, else 1 (also when the module drew nothing).
  int showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* sourceImage, CDipoleFaceqv* dipoleFace);
  // The pick pass by the volume's display mode; 0 for a null volume, else 1. In selection mode
  // the hit record of the voxel under the pick region carries the names x, y and z.
  int picking(CAnaDataqv* volume);
  // Follows the volume's render module: leaving module 0 drops its normal field, choosing it
  // the first time checks the memory. 0 for a null volume, else 1.
  int checkRendModule(CAnaDataqv* volume);
  // The memory check of module 0. When the field does not fit, asks whether to go on; "No"
  // puts the volume (and the facade) on module 1. 1.
  int autoSelectRenderModule(CAnaDataqv* volume);
  // The renderer of the current module, null for another module number.
  CVlmRnd1Rnd* getVlmRndInfo();
  int initNormal4AnaData(CAnaDataqv* volume);
  // The modeless "Normal Settings" dialog (made on first use, owned) on the volume, repainting
  // `view`. 1.
  int showNormalSettingDlg(CAnaDataqv* volume, CWnd* view);

  // Bytes module 0 needs for a volume: the voxel word and the three doubles of its normal per
  // voxel, 28 in all; saturates instead of overflowing.
  static ULONGLONG memoryNeeded(INT64 nX, INT64 nY, INT64 nZ);
  // Where the free memory is read (bytes; false when unknown). Tests replace it.
  static std::function<bool(ULONGLONG&)>& availableMemoryProbe();

  int renderModule = 0;
  CVlmRndXqv xRenderer;
  CVlmRndSqv sRenderer;
  CVlmRndqv pointRenderer;
  CVlmRndRqv rawRenderer;
  CVlmRndqvPicking pickRenderer;
  CDlgNormalSettings* normalDialog = nullptr;  // owned
  bool memoryChecked = false;

 private:
  void destroyDialog();
};

class CVolumRenderFaceqv : public CVolumRenderFace {
 public:
  // The normal settings dialog; 1.
  int setCutEdgeNormal(CWnd* view, CAnaDataqv* volume) { return showNormalSettingDlg(volume, view); }
  // Draws nothing. 1.
  int draw3DPts_vr() { return 1; }
};
