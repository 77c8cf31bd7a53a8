// Marking per slice and per volume: deleting, keeping and exchanging marked tissue.
#include "anatomy/segmentation/3DPtB4Mark2D.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/SegmentGrid.h"

#include "afx/MessageBox.h"

#include <algorithm>

using namespace segword;

namespace {

// Edits the volume in place, one 16-bit word per voxel, each word holding a grey value together
// with a mark code. The slice operations get base and strides from sliceWords and walk them with
// forSlice, the volume operations run forVolume over all words, and cubes address voxels by
// coordinate. Deleting writes 0 and so loses grey and mark together, with no copy kept here;
// marking goes through setOrClear or toggleMk1, which leave grey 0 unmarked. The walkers do not
// test the grid themselves, so the volume must be checked for voxels before they are called.
bool isMk123(WORD w) {
  const WORD m = mark(w);
  return m == kMk1 || m == kMk2 || m == kMk3;
}

// The code is masked first, so bits outside kMark in a caller's code cannot spoil the comparison.
// Code 0 matches words that carry no mark.
bool codeIs(WORD w, WORD code) { return mark(w) == (code & kMark); }

// Mark test and change of one word for marking (set) or unmarking; whether the word changed.
// Grey 0 is never marked: a marked empty word would count as a point in the air.
bool setOrClear(WORD& w, bool set, WORD code) {
  const WORD before = w;
  if (set) {
    // A code without mark bits is refused here, so marking with code 0 changes nothing and is not
    // counted as a change.
    if (grey(w) != 0 && (code & kMark) != 0) w = marked(w, code);
  } else if (codeIs(w, code) && mark(w) != 0) {
    // Only the given mark is taken away: unmarking Mk1 leaves a Mk2 word as it is.
    w = unmarkedWord(w);
  }
  // Compares values, so a word that already had the wanted state does not count; markSlice builds
  // its number of changed words on this.
  return w != before;
}

// Unmarked tissue becomes Mk1 and Mk1 tissue unmarked; every other word stays.
void toggleMk1(WORD& w) {
  if (grey(w) == 0) return;
  // The else keeps the two cases apart: without it, a word just given Mk1 would lose it again in
  // the same visit.
  if (unmarked(w))
    w = static_cast<WORD>(w | kMk1);
  else if (mark(w) == kMk1)
    w = unmarkedWord(w);
}

}  // namespace

C3DPtB4Mark2D::C3DPtB4Mark2D() {
  m_bClusterConnect = 1;
  // Just a starting value: the seeded marking methods replace it with their own clamped tolerance
  // when they succeed.
  m_nGreyTolerance = 36;
}

bool C3DPtB4Mark2D::sliceWords(int plane, int position, Slice& s) { return sliceOf(plane, position, s); }

// Passes each word by reference, so what f assigns lands in the volume. The word of (u, v) is base
// + u * du + v * dv: with base 1, du 6 and dv 2, (2, 1) is word 15.
template <class F>
void C3DPtB4Mark2D::forSlice(const Slice& s, F f) {
  WORD* words = m_pAnaData->get3DPtData() + s.base;
  for (INT64 u = 0; u < s.nu; ++u)
    for (INT64 v = 0; v < s.nv; ++v) f(words[u * s.du + v * s.dv]);
}

template <class F>
void C3DPtB4Mark2D::forVolume(F f) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  const INT64 n = g.size();
  for (INT64 i = 0; i < n; ++i) f(g.words[i]);
}

// ---- Deleting ----

int C3DPtB4Mark2D::deleteInSlice(int plane, int position, bool reportPlane, bool (*doomed)(WORD, WORD), WORD code) {
  // Tested before the plane, so an empty volume gives 0 without a message even when the plane is
  // unknown too.
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  Slice s;
  if (!sliceWords(plane, position, s)) {
    if (!reportPlane) return 1;
    AfxMessageBox("Wrong view plane?!");
    return 0;
  }
  forSlice(s, [&](WORD& w) {
    if (doomed(w, code)) w = 0;
  });
  return 1;
}

int C3DPtB4Mark2D::deleteMk1Pt2D(int plane, int position) {
  // The test captures nothing, which lets it convert to the plain function pointer deleteInSlice
  // takes; a test that needs a code gets it as the second argument.
  return deleteInSlice(resolvePlane(plane), position, false, [](WORD w, WORD) { return mark(w) == kMk1; }, 0);
}

int C3DPtB4Mark2D::deleteMk2Pt2D(int plane, int position) {
  return deleteInSlice(resolvePlane(plane), position, true, [](WORD w, WORD) { return mark(w) == kMk2; }, 0);
}

int C3DPtB4Mark2D::deleteMk3Pt2D(int plane, int position) {
  // The plane goes in without resolvePlane, unlike in the other slice deletions, so -1 is not
  // turned into the current plane.
  return deleteInSlice(plane, position, false, [](WORD w, WORD) { return mark(w) == kMk3; }, 0);
}

int C3DPtB4Mark2D::deleteMksPt2D(int plane, int position) {
  return deleteInSlice(resolvePlane(plane), position, true, [](WORD w, WORD) { return isMk123(w); }, 0);
}

int C3DPtB4Mark2D::deleteNonMk1Pt2D(int plane, int position) {
  return deleteInSlice(resolvePlane(plane), position, false, [](WORD w, WORD) { return mark(w) != kMk1; }, 0);
}

int C3DPtB4Mark2D::deleteNonMk2Pt2D(int plane, int position) {
  return deleteInSlice(resolvePlane(plane), position, true, [](WORD w, WORD) { return mark(w) != kMk2; }, 0);
}

int C3DPtB4Mark2D::deleteNonMksPt2D(int plane, int position) {
  return deleteInSlice(resolvePlane(plane), position, true, [](WORD w, WORD) { return !isMk123(w); }, 0);
}

int C3DPtB4Mark2D::deleteMkMPt2D(unsigned short code, bool matching, int plane, int position) {
  // With code 0, matching deletes the unmarked words and not matching deletes the marked ones.
  if (matching)
    return deleteInSlice(resolvePlane(plane), position, true, [](WORD w, WORD c) { return codeIs(w, c); }, code);
  return deleteInSlice(resolvePlane(plane), position, true, [](WORD w, WORD c) { return !codeIs(w, c); }, code);
}

int C3DPtB4Mark2D::deleteMk1Pt3D() {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume([](WORD& w) {
    // Words of grey 0 are passed over, so one that carries Mk1 keeps it here, while deleteMk1Pt2D
    // would clear it.
    if (grey(w) != 0 && mark(w) == kMk1) w = 0;
  });
  return 1;
}

int C3DPtB4Mark2D::deleteMk2Pt3D() {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume([](WORD& w) {
    if (mark(w) == kMk2) w = 0;
  });
  return 1;
}

int C3DPtB4Mark2D::deleteMksPt3D() {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume([](WORD& w) {
    if (isMk123(w)) w = 0;
  });
  return 1;
}

int C3DPtB4Mark2D::deleteNonMk1Pt3D() {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume([](WORD& w) {
    if (grey(w) != 0 && mark(w) != kMk1) w = 0;
  });
  return 1;
}

int C3DPtB4Mark2D::deleteNonMk2Pt3D() {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume([](WORD& w) {
    if (mark(w) != kMk2) w = 0;
  });
  return 1;
}

int C3DPtB4Mark2D::deleteNonMksPt3D() {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume([](WORD& w) {
    if (!isMk123(w)) w = 0;
  });
  return 1;
}

int C3DPtB4Mark2D::deleteMkedPt3D(unsigned short code, bool matching) {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume([&](WORD& w) {
    // One comparison serves both modes: for a Mk2 word and code Mk1, codeIs is false, so the word
    // is kept when matching is true and deleted when it is false.
    if (grey(w) != 0 && codeIs(w, code) == matching) w = 0;
  });
  return 1;
}

// ---- Marking cubes, slices and the volume ----

int C3DPtB4Mark2D::markCube(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set, WORD code) {
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) {
    AfxMessageBox("Mark empty cube");
    return 0;
  }
  // With 100 voxels on an axis, -3 .. 4 becomes 0 .. 4 and 95 .. 120 becomes 95 .. 99. Bounds are
  // not swapped: 5 .. 2 stays reversed and the loops below do not run.
  auto c = [](INT64 v, INT64 n) { return std::max<INT64>(0, std::min<INT64>(v, n - 1)); };
  const INT64 x0 = c(xFrom, g.nx), x1 = c(xTo, g.nx), y0 = c(yFrom, g.ny), y1 = c(yTo, g.ny);
  const INT64 z0 = c(zFrom, g.nz), z1 = c(zTo, g.nz);
  for (INT64 x = x0; x <= x1; ++x)
    for (INT64 y = y0; y <= y1; ++y)
      for (INT64 z = z0; z <= z1; ++z) setOrClear(g.at(x, y, z), set != 0, code);
  return 1;
}

int C3DPtB4Mark2D::markCubeMk1(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set) {
  return markCube(xFrom, xTo, yFrom, yTo, zFrom, zTo, set, kMk1);
}

int C3DPtB4Mark2D::markCubeMk2(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set) {
  return markCube(xFrom, xTo, yFrom, yTo, zFrom, zTo, set, kMk2);
}

int C3DPtB4Mark2D::markCubeMk3(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set) {
  return markCube(xFrom, xTo, yFrom, yTo, zFrom, zTo, set, kMk3);
}

int C3DPtB4Mark2D::mark3DRectMk1(int cx, int cy, int cz, int sizeX, int sizeY, int sizeZ, int set) {
  // In 64 bits, so that far-off centres or sizes cannot overflow before the clamp.
  auto lo = [](int c, int size) { return static_cast<int>(std::clamp<INT64>(INT64{c} - size / 2, INT32_MIN, INT32_MAX)); };
  // Halves are rounded down and both ends are included, so centre 10 gives 8 .. 12, five voxels,
  // for size 4 as well as for size 5.
  auto hi = [](int c, int size) { return static_cast<int>(std::clamp<INT64>(INT64{c} + size / 2, INT32_MIN, INT32_MAX)); };
  return markCubeMk1(lo(cx, sizeX), hi(cx, sizeX), lo(cy, sizeY), hi(cy, sizeY), lo(cz, sizeZ), hi(cz, sizeZ), set);
}

int C3DPtB4Mark2D::markAllPtMk1(int set) {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume([&](WORD& w) {
    // The grey test also holds for unmarking: a Mk1 word of grey 0 keeps its mark here, whereas
    // markM1AllPt clears it.
    if (grey(w) != 0) setOrClear(w, set != 0, kMk1);
  });
  return 1;
}

int C3DPtB4Mark2D::markM1AllPt(int set) { return markMkMkAllPt(kMk1, set != 0); }

int C3DPtB4Mark2D::markMkMkAllPt(unsigned short code, bool set) {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume([&](WORD& w) { setOrClear(w, set, code); });
  return 1;
}

// Writes *changed only on success, so callers set their counter to 0 beforehand. An unknown plane
// gives 0 without a message.
int C3DPtB4Mark2D::markSlice(int plane, int position, bool set, WORD code, INT64* changed) {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  Slice s;
  if (!sliceWords(plane, position, s)) return 0;
  INT64 n = 0;
  forSlice(s, [&](WORD& w) { n += setOrClear(w, set, code) ? 1 : 0; });
  if (changed != nullptr) *changed = n;
  return 1;
}

int C3DPtB4Mark2D::dispatchSlice(int plane, const std::function<int(int)>& slice) {
  // Resolved before the range test, since -1 would otherwise be rejected; slice then receives the
  // resolved code.
  plane = resolvePlane(plane);
  if (plane >= 10 && plane <= 12) return slice(plane);
  AfxMessageBox("Wrong paint plane");
  return 0;
}

int C3DPtB4Mark2D::mk1AllPt2D(int plane, int position, int set) {
  return dispatchSlice(plane, [&](int p) { return markSlice(p, position, set != 0, kMk1, nullptr); });
}

int C3DPtB4Mark2D::mk1AllPt2D_Axial(int position, int set) { return markSlice(12, position, set != 0, kMk1, nullptr); }

int C3DPtB4Mark2D::mk1AllPt2D_Coronal(int position, int set) { return markSlice(10, position, set != 0, kMk1, nullptr); }

int C3DPtB4Mark2D::mk1AllPt2D_Sagital(int position, int set) { return markSlice(11, position, set != 0, kMk1, nullptr); }

int C3DPtB4Mark2D::mk2AllPt2D(int plane, int position, bool set) {
  return dispatchSlice(plane, [&](int p) { return markSlice(p, position, set, kMk2, nullptr); });
}

int C3DPtB4Mark2D::mk2AllPt2D_Axial(int position, int set) { return markSlice(12, position, set != 0, kMk2, nullptr); }

int C3DPtB4Mark2D::mk2AllPt2D_Coronal(int position, int set) { return markSlice(10, position, set != 0, kMk2, nullptr); }

int C3DPtB4Mark2D::mk2AllPt2D_Sagital(int position, int set) { return markSlice(11, position, set != 0, kMk2, nullptr); }

int C3DPtB4Mark2D::mkMkAllPt2D(unsigned short code, int plane, int position, bool set) {
  return dispatchSlice(plane, [&](int p) {
    return p == 10 ? mkMkAllPt2D_Coronal(code, position, set)
                   : p == 11 ? mkMkAllPt2D_Sagittal(code, position, set) : mkMkAllPt2D_Axial(code, position, set);
  });
}

int C3DPtB4Mark2D::mkMkAllPt2D_Axial(unsigned short code, int position, bool set) {
  INT64 changed = 0;
  if (!markSlice(12, position, set, code, &changed)) return 0;
  // The count is capped at INT32_MAX so that the cast cannot turn it negative. A result of 0 can
  // mean no voxels or simply that no word changed.
  return static_cast<int>(std::min<INT64>(changed, INT32_MAX));
}

int C3DPtB4Mark2D::mkMkAllPt2D_Coronal(unsigned short code, int position, bool set) {
  INT64 changed = 0;
  if (!markSlice(10, position, set, code, &changed)) return 0;
  return static_cast<int>(std::min<INT64>(changed, INT32_MAX));
}

int C3DPtB4Mark2D::mkMkAllPt2D_Sagittal(unsigned short code, int position, bool set) {
  return markSlice(11, position, set, code, nullptr);
}

int C3DPtB4Mark2D::reverseMarkPt2DMk1(int plane, int position) {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  Slice s;
  if (!sliceWords(plane, position, s)) return 1;
  // Each word is decided from its own value alone, so the order of the walk does not matter.
  forSlice(s, toggleMk1);
  return 1;
}

int C3DPtB4Mark2D::reverseMarkPt3DMk1() {
  if (!seggrid::gridOf(m_pAnaData).valid()) return 0;
  forVolume(toggleMk1);
  return 1;
}
