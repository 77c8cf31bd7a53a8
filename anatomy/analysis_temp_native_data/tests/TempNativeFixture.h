// Small fixtures of the template and native tests: volumes, volume lists and ".m3d" files.
#pragma once

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "testsupport/TestSupport.h"

#include <functional>
#include <string>

namespace tntest {

// A volume of the given sizes and spacings whose words come from word(x, y, z).
inline CAnaDataqv* makeVolume(int nx, int ny, int nz, const std::function<WORD(int, int, int)>& word,
                              double sx = 1, double sy = 1, double sz = 1) {
  auto* v = new CAnaDataqv;
  WORD* block = new WORD[static_cast<size_t>(nx) * ny * nz];
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y)
      for (int z = 0; z < nz; ++z) block[(static_cast<size_t>(x) * ny + y) * nz + z] = word(x, y, z);
  v->setVoxels(block, nx, ny, nz);
  v->spaceX = sx, v->spaceY = sy, v->spaceZ = sz;
  return v;
}

// A new volume list holding v (taken over) as its current volume.
inline CFaceAnaDataqv* listOf(CAnaDataqv* v) {
  auto* list = new CFaceAnaDataqv;
  list->addAnaData(-1, v);
  return list;
}

// Writes a ".m3d" file of one volume of the given sizes and (cubic) spacing, named name.
inline void writeM3d(const std::string& path, const char* name, int nx, int ny, int nz, double space = 1) {
  testsupport::FileDialogScript dialogs;
  CFaceAnaDataqv list;
  CAnaDataqv* v = makeVolume(
      nx, ny, nz, [](int x, int y, int z) { return static_cast<WORD>(100 * (x + y + z) + 50); }, space, space, space);
  v->checkDataRange();
  v->setNewName(CString(name));
  list.addAnaData(-1, v);
  dialogs.choose(CString(path.c_str()));
  list.saveFaceAnaData();
}

}  // namespace tntest
