// C3DSurfaceMaker and C3DSurfaceMakerqv: the facade of the MRI segmentation. The point sets
// and the segmentation windows are not built yet: opening a window answers 0.
#pragma once

class CFaceAnaDataqv;
class CWnd;

class C3DSurfaceMaker {
 public:
  C3DSurfaceMaker() = default;
  C3DSurfaceMaker(const C3DSurfaceMaker&) = delete;
  C3DSurfaceMaker& operator=(const C3DSurfaceMaker&) = delete;
  virtual ~C3DSurfaceMaker() = default;
};

class C3DSurfaceMakerqv : public C3DSurfaceMaker {
 public:
  C3DSurfaceMakerqv() = default;
  ~C3DSurfaceMakerqv() override = default;

  // One segmentation window.
  int show3DPtSegmentStd(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool));
  // Three segmentation windows, one a plane.
  int show3DPtSegmentProf(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool));
};
