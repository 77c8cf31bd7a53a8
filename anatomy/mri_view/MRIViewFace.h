// CMRIViewFace and CMRIViewFaceqv: the facade of the MRI slice viewer. The viewer and its tool
// dialogs are not built yet: opening the viewer answers null and the tools answer 0.
#pragma once

class CAnaDatProcessqv;
class CAtmDta2DRndqv;
class CDialog;
class CFaceAnaDataqv;

class CMRIViewFace {
 public:
  CMRIViewFace() = default;
  CMRIViewFace(const CMRIViewFace&) = delete;
  CMRIViewFace& operator=(const CMRIViewFace&) = delete;
  virtual ~CMRIViewFace() = default;

  // The slice viewer of the plane (10 coronal, 11 sagittal, 12 axial).
  CDialog* showZQWImage(CFaceAnaDataqv* anatomy, CAtmDta2DRndqv* renderer, CAnaDatProcessqv* processing,
                        CDialog* parentDialog, int planeCode, int (*refresh)(bool));
  int _initialToolbar();
};

class CMRIViewFaceqv : public CMRIViewFace {
 public:
  CMRIViewFaceqv() = default;
  ~CMRIViewFaceqv() override = default;
};
