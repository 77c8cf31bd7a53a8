// The voxel word rules, the point set's defaults, its renderer and its volume list.
#include "anatomy/segmentation/3DPtB.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A voxel word holds a mark code in its top four bits and a grey in the lower twelve. marked()
// puts a code on an unmarked word but leaves a marked one alone, while remarked() replaces the old
// code; both keep the grey. For 0x2000 | 100 with kMk1, the first returns the word as it was and
// the second returns 0x1000 | 100.
TEST(PointSet, WordRules) {
  using namespace segword;
  struct Row {
    WORD word, code, marked, remarked;
  };
  for (const Row& r : {Row{100, kMk1, 0x1000 | 100, 0x1000 | 100}, Row{0x2000 | 100, kMk1, 0x2000 | 100, 0x1000 | 100},
                       Row{0x4000 | 4095, kMk3, 0x4000 | 4095, 0x3000 | 4095}, Row{0, kMk2, 0x2000, 0x2000},
                       Row{4095, 0x1FFF, 0x1000 | 4095, 0x1000 | 4095}}) {
    EXPECT_EQ(marked(r.word, r.code), r.marked) << r.word;
    EXPECT_EQ(remarked(r.word, r.code), r.remarked) << r.word;
    EXPECT_EQ(unmarkedWord(r.word), r.word & 0x0FFF);
  }
  struct Window {
    int seed, tolerance, low, high;
  };
  // The window is seed ± tolerance, clamped to 0 .. 4094 and kept at least one grey wide. 4090 ±
  // 36 reaches 4126 and is cut to 4094. 5000 ± 3 clamps to 4094 at both ends, so the low end steps
  // down to 4093. For -50 ± 10 both ends clamp to 0, and there the high end moves up to 1.
  for (const Window& w : {Window{4090, 36, 4054, 4094}, Window{10, 36, 0, 46}, Window{5000, 3, 4093, 4094},
                          Window{0, 0, 0, 1}, Window{-50, 10, 0, 1}, Window{100, -5, 94, 95}, Window{200, 0, 199, 200}}) {
    // No row expects -1, so a bound that greyWindow leaves unwritten fails.
    int lo = -1, hi = -1;
    greyWindow(w.seed, w.tolerance, lo, hi);
    EXPECT_EQ(lo, w.low) << w.seed << " " << w.tolerance;
    EXPECT_EQ(hi, w.high) << w.seed << " " << w.tolerance;
  }
}

TEST(PointSet, DefaultsAndRecords) {
  C3DPtBqv p;
  EXPECT_NE(p.getAnaDataRnd(false), nullptr);
  EXPECT_EQ(p.m_pAnaData, nullptr);
  EXPECT_EQ(p.m_pFaceAna, nullptr);
  EXPECT_EQ(p.m_pSrcImage, nullptr);
  EXPECT_EQ(p.m_bClusterConnect, 1);
  EXPECT_EQ(p.m_nGreyTolerance, 36);
  EXPECT_EQ(p.m_nMarkLayerMk1, 1u);
  EXPECT_EQ(p.m_bMarkLayerAll, 0);
  EXPECT_EQ(p.m_bMarkVisiblePtMk1, 1);
  EXPECT_EQ(p.m_nBaseOption, 1);
  EXPECT_EQ(p.m_nEditOption, 10);
  EXPECT_EQ(p.m_nTraceWidth, 2);
  EXPECT_EQ(p.m_dilation.m_nGreyMax, 68);
  EXPECT_EQ(p.m_dilation.m_nGreyMin, 60);
  EXPECT_EQ(p.m_dilation.m_nSeedX + p.m_dilation.m_nSeedY + p.m_dilation.m_nSeedZ, 0);

  CRangeqvUs range;
  range.upper = 90;
  range.lower = 30;
  EXPECT_EQ(range.getRange(), 60);
  CRangeqvUs copy(range);
  EXPECT_EQ(copy.lower, 30);
  EXPECT_EQ(range.reset(), 1);
  EXPECT_EQ(range.upper + range.lower, 0);
  CXYZgs xyz;
  // This value needs more than 32 bits, so a copy through a narrower type would lose it.
  xyz.x = 1LL << 40;
  xyz.value = 7;
  CXYZgs other;
  other = xyz;
  EXPECT_EQ(other.x, 1LL << 40);
  EXPECT_EQ(other.reset(), 1);
  EXPECT_EQ(other.x + other.y + other.z + other.value, 0);
}

TEST(PointSet, RendererIsMadeOnRequestOnly) {
  C3DPtBqv p;
  // A new point set already owns a renderer, so it is deleted and the pointer cleared to reach the
  // state without one.
  delete p.m_pAnaDataRnd;
  p.m_pAnaDataRnd = nullptr;
  EXPECT_EQ(p.getAnaDataRnd(false), nullptr);
  EXPECT_EQ(p.m_pAnaDataRnd, nullptr);
  CAtmDta2DRndqv* made = p.getAnaDataRnd(true);
  ASSERT_NE(made, nullptr);
  // Asking again must return the same renderer, since callers may still hold the first pointer.
  EXPECT_EQ(p.getAnaDataRnd(true), made);
}

std::unique_ptr<CAnaDataqv> volume(int n, const char* name) {
  auto v = std::make_unique<CAnaDataqv>();
  WORD* block = new WORD[static_cast<size_t>(n) * n * n];
  std::fill(block, block + static_cast<size_t>(n) * n * n, WORD(300));
  v->setVoxels(block, n, n, n);
  v->spaceX = 0.5;
  v->spaceY = 1.0;
  v->spaceZ = 1.25;
  v->setNewName(CString(name));
  return v;
}

TEST(PointSet, VolumeListBindsItsCurrentVolume) {
  testsupport::MessageBoxRecorder boxes;
  CFaceAnaDataqv list;
  // Index -1 appends, so "first" becomes item 0 with edge 3 and "second" item 1 with edge 4. The
  // different edges show later which volume was used.
  list.addAnaData(-1, volume(3, "first").release());
  list.addAnaData(-1, volume(4, "second").release());
  list.setCurrentVolumeItem(1);
  C3DPtBqv p;
  EXPECT_EQ(p.initSegmentExtract(CString("first"), 3), 0);  // no list yet
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(p.setFaceAna(&list), 1);
  EXPECT_EQ(p.m_pAnaData, list.getAnaData(1));
  // Binding must reach the renderer too, or it would draw another volume than the one being
  // edited.
  EXPECT_EQ(p.getAnaDataRnd(false)->anaData, list.getAnaData(1));
  EXPECT_EQ(p.get3DPtInformation(), 1);
  EXPECT_EQ(boxes.last(), CString("Dimension:w4 h4 d4 \nSpace: x:0.500000 y:1.000000 z:1.250000 \n"));
  EXPECT_EQ(p.setNmlGradientThreshold(nullptr), 1);
  // A volume of a new tissue is appended as a copy of the first; the current one stays.
  boxes.clear();
  EXPECT_EQ(p.initSegmentExtract(CString("skin"), 7), 1);
  EXPECT_EQ(list.getTotalVolumeItem(), 3);
  EXPECT_EQ(list.getAnaData(2)->getTissueType(), 7u);
  // Edge 3 shows that the copy came from item 0, not from the current volume with edge 4.
  EXPECT_EQ(list.getAnaData(2)->dimX, 3);
  EXPECT_EQ(p.m_pAnaData, list.getAnaData(1));
  EXPECT_EQ(p.getAnaDataRnd(false)->anaData, list.getAnaData(1));
  // Repeating the request finds the volume made before, so the list stays at three items.
  EXPECT_EQ(p.initSegmentExtract(CString("skin"), 7), 1);
  EXPECT_EQ(list.getTotalVolumeItem(), 3);
  EXPECT_EQ(boxes.count(), 0u);
  // Unbinding the list keeps the volume.
  EXPECT_EQ(p.setFaceAna(nullptr), 1);
  EXPECT_EQ(p.m_pAnaData, list.getAnaData(1));
}

TEST(PointSet, WithoutVolumeInformationIsRefused) {
  testsupport::MessageBoxRecorder boxes;
  C3DPtBqv p;
  EXPECT_EQ(p.get3DPtInformation(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // An empty list has no structural data to copy.
  CFaceAnaDataqv empty;
  p.setFaceAna(&empty);
  // With a list bound but empty, the refusal shows a message; with no list at all it is silent.
  EXPECT_EQ(p.initSegmentExtract(CString("skin"), 7), 0);
  EXPECT_EQ(boxes.last(), CString("No structural data"));
}

}  // namespace
