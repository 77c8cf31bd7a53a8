// 3D growth and directional layer marks against the scipy.ndimage / NumPy goldens of
// scripts/make_segmentation_mark3d_goldens.py: a smooth random field with air and a few marks,
// and a thin serpentine path that a growth must follow to its far end.
#include "anatomy/segmentation/3DPtB.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace mark3dgoldens {
// Replays golden cases, each on its own copy of a volume, and checks that an operation changes the
// listed words and no others. A case names its operation by string; run picks the method and hands
// over the arguments by position. Loaded joins the voxels to a point set, and the test applies the
// layer settings before the call. The expected words are the starting words patched with the
// case's change list, so a stray write anywhere in the volume also fails.
struct Volume {
  int nx, ny, nz;
  int shownLow, shownHigh;
  std::vector<unsigned short> words;
};
struct Case {
  const char* op;
  int volume;
  std::vector<int> args;
  std::vector<int> settings;  // layers, no layer limit, visible only
  int result;
  std::vector<std::pair<int, int>> changed;  // word index, word after
};
}  // namespace mark3dgoldens

#include "anatomy/segmentation/tests/data/p17eng3/Mark3DGoldens.inc"

namespace {

using mark3dgoldens::Case;
using mark3dgoldens::Volume;

struct Loaded {
  // Several cases can name the same golden volume, so the words go into a fresh array and the
  // marks of one case cannot reach the next.
  explicit Loaded(const Volume& v) {
    WORD* block = new WORD[v.words.size()];
    std::copy(v.words.begin(), v.words.end(), block);
    ana.setVoxels(block, v.nx, v.ny, v.nz);
    ana.showMin2D = v.shownLow;
    ana.showMax2D = v.shownHigh;
    // The point set keeps a plain pointer to the sibling member, so a copied Loaded would still
    // point into the object it was copied from.
    points.m_pAnaData = &ana;
  }
  std::vector<unsigned short> words() const {
    return std::vector<unsigned short>(ana.get3DPtData(), ana.get3DPtData() + ana.dimX * ana.dimY * ana.dimZ);
  }
  // Declared before points, so it is destroyed after the point set that refers to it.
  CAnaDataqv ana;
  C3DPtBqv points;
};

int run(C3DPtBqv& p, const Case& c) {
  const std::string op = c.op;
  const std::vector<int>& a = c.args;
  const auto mark = [](int m) { return static_cast<unsigned short>(m); };
  if (op == "aggregatePtsMk1") return p.aggregatePtsMk1(a[0], a[1]);
  if (op == "markMarkedQaulifyNeighbor3D") return p.markMarkedQaulifyNeighbor3D(mark(a[0]), a[1], a[2]);
  if (op == "marksMatchNeighbors3D") return p.marksMatchNeighbors3D(a[0], a[1], mark(a[2]));
  if (op == "cubeFindConnectMk1")
    return p.cubeFindConnectMk1(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
  if (op == "markLeftLayerMk1") return p.markLeftLayerMk1();
  if (op == "markRightLayerMk1") return p.markRightLayerMk1();
  if (op == "markFrontLayerMk1") return p.markFrontLayerMk1();
  if (op == "markBackLayerMk1") return p.markBackLayerMk1();
  if (op == "markTopLayerMk1") return p.markTopLayerMk1();
  if (op == "markBottomLayerMk1") return p.markBottomLayerMk1();
  if (op == "markAllDirectionLayerMk1") return p.markAllDirectionLayerMk1();
  if (op == "markAllDirectionLayerMk2") return p.markAllDirectionLayerMk2(a[0], a[1] != 0);
  if (op == "cleanAllDirectionLayerMk1") return p.cleanAllDirectionLayerMk1(a[0], a[1] != 0);
  if (op == "cleanAllDirectionLayerMk2") return p.cleanAllDirectionLayerMk2(a[0], a[1] != 0);
  // A name without a branch fails the test here, since a golden result of -1 could otherwise let
  // it pass.
  ADD_FAILURE() << "unknown operation " << op;
  return -1;
}

TEST(Mark3DGoldens, EveryCaseChangesExactlyTheGoldenWords) {
  testsupport::MessageBoxRecorder boxes;
  for (size_t i = 0; i < mark3dgoldens::kCases.size(); ++i) {
    const Case& c = mark3dgoldens::kCases[i];
    SCOPED_TRACE(::testing::Message() << "case " << i << " " << c.op);
    Loaded l(mark3dgoldens::kVolumes.at(static_cast<size_t>(c.volume)));
    l.points.setMarkLayerMk1(static_cast<unsigned>(c.settings[0]));
    l.points.m_bMarkLayerAll = c.settings[1];
    l.points.setMarkVisiblePtMk1(c.settings[2]);
    // Taken before the operation runs; afterwards the volume no longer holds the starting words.
    std::vector<unsigned short> expected = l.words();
    for (const auto& [index, word] : c.changed) expected[static_cast<size_t>(index)] = static_cast<unsigned short>(word);
    EXPECT_EQ(run(l.points, c), c.result);
    const std::vector<unsigned short> got = l.words();
    size_t wrong = 0;
    // The counter rises on every mismatch, but only the first five are printed, which keeps the
    // log short when a whole volume differs.
    for (size_t k = 0; k < got.size(); ++k)
      if (got[k] != expected[k] && wrong++ < 5) ADD_FAILURE() << "word " << k << ": " << got[k] << " != " << expected[k];
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

}  // namespace
