// C3DSurfaceMaker and C3DSurfaceMakerqv: the facade of the MRI segmentation. The segmentation
// windows are not built yet: opening a window answers 0. The facade owns its point set, which
// is the least that the functional MRI dialogs need until the segmentation library lands.
#pragma once

class C3DPtBqv;
class CArchive;
class CFaceAnaDataqv;
class CWnd;

class C3DSurfaceMaker {
 public:
  C3DSurfaceMaker() = default;
  C3DSurfaceMaker(const C3DSurfaceMaker&) = delete;
  C3DSurfaceMaker& operator=(const C3DSurfaceMaker&) = delete;
  // Deletes the point set.
  virtual ~C3DSurfaceMaker();

  // Creates the point set if there is none; the point set, or null when it cannot be made.
  C3DPtBqv* initSurfaceMake();
  // The point set, possibly null.
  C3DPtBqv* get3DPtBqv() const { return m_p3DPtB; }
  // Deletes the point set; 1.
  int clean3DPts();

  C3DPtBqv* m_p3DPtB = nullptr;  // owned
};

// The facade's settings block "FACESEGAMENTDATA", nesting its point set's block.
class C3DSurfaceMaker8File : public C3DSurfaceMaker {
 public:
  static constexpr int kVersion = 20101004;

  C3DSurfaceMaker8File() = default;
  ~C3DSurfaceMaker8File() override = default;

  // Stores or loads the block: tag, version, a flag, the point set's block when the flag is
  // set. Loading: 0 with a message for another tag (case does not matter) or version; a flag
  // of 0 removes the point set; otherwise a new point set is read and replaces the old one
  // only when its block was read whole (0 when it was refused, the old point set kept).
  int serialize(CArchive& ar);

 private:
  int serialize20101004(CArchive& ar);
};

class C3DSurfaceMakerqv : public C3DSurfaceMaker8File {
 public:
  C3DSurfaceMakerqv() = default;
  ~C3DSurfaceMakerqv() override = default;

  // One segmentation window.
  int show3DPtSegmentStd(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool));
  // Three segmentation windows, one a plane.
  int show3DPtSegmentProf(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool));
};
