// Volumes of the NumPy goldens and segmentation items holding them, for the tests of the
// functional MRI dialogs and their averaging.
#pragma once

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"

#include "afx/Collections.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace fmrigoldens {

struct Volume {
  const char* name;
  int dimX, dimY, dimZ;
  double sx, sy, sz;
  std::vector<unsigned short> words;
};

struct Case {
  std::vector<int> inputs;  // indices into kVolumes
  int edge;
  std::vector<unsigned short> mean;  // edge^3 words, z fastest
};

}  // namespace fmrigoldens

#include "anatomy/analysis_data_function_analyze/tests/data/FmriAverageGoldens.inc"

namespace fmritest {

// A new volume holding golden volume i.
inline std::unique_ptr<CAnaDataqv> makeVolume(int i) {
  const fmrigoldens::Volume& g = fmrigoldens::kVolumes.at(static_cast<size_t>(i));
  auto volume = std::make_unique<CAnaDataqv>();
  WORD* block = new WORD[g.words.size()];
  std::copy(g.words.begin(), g.words.end(), block);
  volume->setVoxels(block, g.dimX, g.dimY, g.dimZ);
  volume->spaceX = g.sx;
  volume->spaceY = g.sy;
  volume->spaceZ = g.sz;
  volume->setNewName(CString(g.name));
  return volume;
}

// A volume list holding the golden volumes given, the first one current.
inline std::unique_ptr<CFaceAnaDataqv> makeList(const std::vector<int>& volumes) {
  auto list = std::make_unique<CFaceAnaDataqv>();
  for (int i : volumes) list->addAnaData(-1, makeVolume(i).release());
  list->setCurrentVolumeItem(0);
  return list;
}

// A segmentation item whose point set binds the list.
inline C3DSurfaceMakerqv* makeItem(CFaceAnaDataqv* list) {
  auto* item = new C3DSurfaceMakerqv;
  item->initSurfaceMake()->m_pFaceAna = list;
  return item;
}

// The caller's item list: it owns its items.
struct Items {
  CPtrArray array;
  ~Items() { clear(); }
  void clear() {
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<C3DSurfaceMakerqv*>(array.GetAt(i));
    array.RemoveAll();
  }
  C3DSurfaceMakerqv* at(INT_PTR i) { return static_cast<C3DSurfaceMakerqv*>(array.GetAt(i)); }
};

inline std::vector<unsigned short> wordsOf(const CAnaDataqv& volume) {
  const INT64 n = volume.dimX * volume.dimY * volume.dimZ;
  return std::vector<unsigned short>(volume.get3DPtData(), volume.get3DPtData() + n);
}

}  // namespace fmritest
