// What the tests of the segmentation facade and its 3D windows share: volumes, a volume list,
// and a window that counts its paints.
#pragma once

#include "afxui/Dialog.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include <memory>
#include <vector>

namespace facadetest {

// A volume of the given sizes; word (x, y, z) = words(x, y, z) when given, else fill.
inline CAnaDataqv* volume(const char* name, INT64 nx, INT64 ny, INT64 nz, WORD fill = 0) {
  auto* v = new CAnaDataqv;
  v->setNewName(CString(name));
  const size_t n = static_cast<size_t>(nx * ny * nz);
  WORD* block = new WORD[n];
  for (size_t i = 0; i < n; ++i) block[i] = fill;
  v->setVoxels(block, nx, ny, nz);
  return v;
}

// A list holding the named volumes of 4 x 5 x 6 voxels; the first is current.
inline std::unique_ptr<CFaceAnaDataqv> listOf(std::vector<const char*> names, WORD fill = 100) {
  auto list = std::make_unique<CFaceAnaDataqv>();
  for (const char* n : names) list->addAnaData(-1, volume(n, 4, 5, 6, fill));
  list->setCurrentVolumeItem(0);
  return list;
}

// A shown window that counts its paints (the tests pump them).
class CPaintCounter : public CDialog {
 public:
  CPaintCounter() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "View", .cx = 40, .cy = 30, .controls = {}}) {
    Create(0u);
    ShowWindow(SW_SHOW);
  }
};

}  // namespace facadetest
