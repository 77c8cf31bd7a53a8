// A point set over a small volume of given words, for the tests of the segment layer and the
// source overlays.
#pragma once

#include "anatomy/segmentation/3DPtB.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <algorithm>
#include <string>
#include <vector>

namespace segbench {

// One recorded case: in and out hold the whole volume before and after the call, and the meaning
// of args depends on op.
struct SegmentGolden {
  std::string op;
  int nx, ny, nz;
  std::vector<unsigned short> in;
  std::vector<int> args;
  std::vector<unsigned short> out;
  int result;
};

struct ShapeGolden {
  std::string op;
  int volume, n, plane, position;
  std::vector<double> args;
  std::vector<int> changes;  // (index, word) pairs
  std::vector<double> back;
  int result;
};

struct Bench {
  Bench(int nx, int ny, int nz, const std::vector<unsigned short>& words) { load(nx, ny, nz, words); }
  // A volume of one word everywhere.
  Bench(int nx, int ny, int nz, unsigned short word)
      : Bench(nx, ny, nz, std::vector<unsigned short>(static_cast<size_t>(nx) * ny * nz, word)) {}

  // words needs nx * ny * nz entries, since words() and at() reach the block through the
  // dimensions alone.
  void load(int nx, int ny, int nz, const std::vector<unsigned short>& words) {
    WORD* block = new WORD[words.size()];
    std::copy(words.begin(), words.end(), block);
    ana.setVoxels(block, nx, ny, nz);
    ana.planeX = nx / 2;
    ana.planeY = ny / 2;
    ana.planeZ = nz / 2;
    // Both links hold the address of this bench's own ana, so the bench must stay where it was
    // built.
    points.m_pAnaData = &ana;
    points.getAnaDataRnd(true)->anaData = &ana;
  }
  std::vector<unsigned short> words() const {
    return std::vector<unsigned short>(ana.get3DPtData(), ana.get3DPtData() + ana.dimX * ana.dimY * ana.dimZ);
  }
  // z runs fastest, then y, then x: in a 4x3x5 volume (1, 2, 3) is word (1 * 3 + 2) * 5 + 3 = 28.
  // Indices are not checked.
  WORD& at(int x, int y, int z) { return ana.get3DPtData()[(x * ana.dimY + y) * ana.dimZ + z]; }
  int count(unsigned short mark) const {
    const std::vector<unsigned short> w = words();
    // The top four bits are compared as one number, so 0x3028 counts for 0x3000 but not for
    // 0x1000.
    return static_cast<int>(std::count_if(w.begin(), w.end(), [mark](unsigned short v) { return (v & 0xF000) == mark; }));
  }

  // Declared before points, so it is destroyed after the object that points to it.
  CAnaDataqv ana;
  C3DPtBqv points;
};

}  // namespace segbench
