// The voxel word rules of segmentation, the small records of the point set, and C3DPtB: the
// base of the point set, binding the document's volume list, the volume being segmented and
// the slice renderer that draws it with its marks.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CAnaDataqv;
class CArchive;
class CAtmDta2DRndqv;
class CFaceAnaDataqv;
class CFaceVolumSourceImageqv;

// A voxel word holds the grey value in bits 0-11 (0: no point) and the mark code in 12-15.
namespace segword {
inline constexpr WORD kGrey = 0x0FFF;
inline constexpr WORD kMark = 0xF000;
inline constexpr WORD kMk1 = 0x1000;
inline constexpr WORD kMk2 = 0x2000;
inline constexpr WORD kMk3 = 0x3000;
inline constexpr WORD kMk4 = 0x4000;
// The highest grey a window derived from a seed may reach.
inline constexpr int kWindowTop = 4094;
// An unmarked word of grey value, kept in 0 .. kWindowTop.
inline WORD greyWord(int value) { return static_cast<WORD>(value < 0 ? 0 : value > kWindowTop ? kWindowTop : value); }

inline WORD grey(WORD w) { return static_cast<WORD>(w & kGrey); }
inline WORD mark(WORD w) { return static_cast<WORD>(w & kMark); }
inline bool unmarked(WORD w) { return w < 0x1000; }
// The word with the mark added; a word that carries a mark already stays as it is. Only the
// mark bits of code are used, so the grey value never changes.
inline WORD marked(WORD w, WORD code) { return unmarked(w) ? static_cast<WORD>(w | (code & kMark)) : w; }
inline WORD unmarkedWord(WORD w) { return grey(w); }
// The word moved to another mark: the old mark is cleared first.
inline WORD remarked(WORD w, WORD code) { return static_cast<WORD>(grey(w) | (code & kMark)); }
// The grey window seed - tolerance .. seed + tolerance, clamped to 0 .. 4094; a lower bound
// that reaches the upper bound becomes the upper bound minus 1 (the window keeps a width).
void greyWindow(int seed, int tolerance, int& low, int& high);
}  // namespace segword

// The seed and grey range of the last seed marking.
class C3DDilationqv {
 public:
  C3DDilationqv() = default;
  C3DDilationqv(const C3DDilationqv&) = default;
  C3DDilationqv& operator=(const C3DDilationqv&) = default;
  virtual ~C3DDilationqv() = default;

  // The seed block: seed x, y, z, grey maximum, grey minimum (int32 each), no tag. Loading
  // reads into a copy first, so a block cut short leaves the record as it was. 1.
  int serialize(CArchive& ar);

  INT32 m_nSeedX = 0;
  INT32 m_nSeedY = 0;
  INT32 m_nSeedZ = 0;
  INT32 m_nGreyMax = 68;
  INT32 m_nGreyMin = 60;
};

class CXYZgs {
 public:
  CXYZgs() { reset(); }
  CXYZgs(const CXYZgs&) = default;
  CXYZgs& operator=(const CXYZgs&) = default;
  virtual ~CXYZgs() = default;

  int reset() {
    x = y = z = 0;
    value = 0;
    return 1;
  }

  INT64 x, y, z;
  INT32 value;
};

class CRangeqvUs {
 public:
  CRangeqvUs() { reset(); }
  CRangeqvUs(const CRangeqvUs&) = default;
  CRangeqvUs& operator=(const CRangeqvUs&) = default;
  virtual ~CRangeqvUs() = default;

  int getRange() const { return upper - lower; }
  int reset() {
    upper = lower = 0;
    return 1;
  }

  INT32 upper;
  INT32 lower;
};

class C3DPtB {
 public:
  // Creates the renderer; no volume yet.
  C3DPtB();
  C3DPtB(const C3DPtB&) = delete;
  C3DPtB& operator=(const C3DPtB&) = delete;
  // Deletes the renderer.
  virtual ~C3DPtB();

  // The renderer, made first when create is set and there is none; null when there is none.
  CAtmDta2DRndqv* getAnaDataRnd(bool create);
  // Binds the volume list; its current volume becomes the point set's and the renderer's. 1.
  int setFaceAna(CFaceAnaDataqv* faceAna);
  // Makes sure the list holds a volume of that tissue and refreshes the renderer's planes on
  // the point set's volume; 0 without a list or when either fails.
  int initSegmentExtract(CString name, int tissueCode);

  CFaceAnaDataqv* m_pFaceAna = nullptr;     // not owned
  CAnaDataqv* m_pAnaData = nullptr;         // not owned
  CAtmDta2DRndqv* m_pAnaDataRnd = nullptr;  // owned
  CFaceVolumSourceImageqv* m_pSrcImage = nullptr;  // not owned
  INT32 m_bClusterConnect = 1;
  INT32 m_nGreyTolerance = 36;
  UINT32 m_nMarkLayerMk1 = 1;
  INT32 m_bMarkLayerAll = 0;
  INT32 m_bMarkVisiblePtMk1 = 1;
  INT32 m_nBaseOption = 1;
  INT32 m_nEditOption = 10;
  INT32 m_nTraceWidth = 2;
  C3DDilationqv m_dilation;
};
