// Small fixtures of the template and native tests: volumes, volume lists and ".m3d" files.
#pragma once

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "testsupport/TestSupport.h"

#include <functional>
#include <string>

namespace tntest {

// A volume of the given sizes and spacings whose words come from word(x, y, z), owned by the
// caller (the volume lists take it over).
inline CAnaDataqv* makeVolume(int nx, int ny, int nz, const std::function<WORD(int, int, int)>& word,
                              double sx = 1, double sy = 1, double sz = 1) {
  return rendtest::makeVolume(nx, ny, nz, word, sx, sy, sz).release();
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
