// C3DPtB and C3DPtBqv: the segmentation point set, reduced to the volume list and the volume it
// binds. This is the least that the functional MRI dialogs need until the segmentation
// library's point set lands: no slice renderer, no marking operations, no archive.
#pragma once

class CAnaDataqv;
class CFaceAnaDataqv;

class C3DPtB {
 public:
  C3DPtB() = default;
  C3DPtB(const C3DPtB&) = delete;
  C3DPtB& operator=(const C3DPtB&) = delete;
  virtual ~C3DPtB() = default;

  CFaceAnaDataqv* m_pFaceAna = nullptr;  // the document's volume list; not owned
  CAnaDataqv* m_pAnaData = nullptr;      // the volume being segmented; not owned
};

class C3DPtBqv : public C3DPtB {
 public:
  C3DPtBqv() = default;
  ~C3DPtBqv() override = default;
};
