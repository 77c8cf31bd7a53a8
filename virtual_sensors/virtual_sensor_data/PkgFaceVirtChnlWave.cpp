// Package of virtual-channel wave sets: its list operations and the tag and version check of its archive.
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <new>

namespace {
CFaceVirtChnlWaveqv* entryAt(const CPtrArray& list, INT_PTR i) { return static_cast<CFaceVirtChnlWaveqv*>(list.GetAt(i)); }
}  // namespace

CPkgFaceVirtChnlWave::~CPkgFaceVirtChnlWave() { cleanFaceVirtSnsWav(); }

int CPkgFaceVirtChnlWave::getTotalFvcw() const { return static_cast<int>(fvcwList.GetSize()); }

CFaceVirtChnlWaveqv* CPkgFaceVirtChnlWave::getFaceVirtChnlWave(int index, int create) {
  if (index == -1) index = current;
  const bool inside = index >= 0 && index < fvcwList.GetSize();
  if (!create) return inside ? entryAt(fvcwList, index) : nullptr;
  if (inside) {
    CFaceVirtChnlWaveqv* entry = entryAt(fvcwList, index);
    if (!entry) {
      entry = new (std::nothrow) CFaceVirtChnlWaveqv;
      if (!entry) return nullptr;
      fvcwList.SetAt(index, entry);
    }
    current = index;
    return entry;
  }
  auto* entry = new (std::nothrow) CFaceVirtChnlWaveqv;
  if (!entry) return nullptr;
  if (!addFaceVirtChnlWave(entry)) {
    delete entry;
    return nullptr;
  }
  return entry;
}

int CPkgFaceVirtChnlWave::addFaceVirtChnlWave(CFaceVirtChnlWaveqv* set) {
  if (!set) return 0;
  // Holding a set twice would delete it twice.
  for (INT_PTR i = 0; i < fvcwList.GetSize(); ++i) {
    if (entryAt(fvcwList, i) == set) return 0;
  }
  try {
    fvcwList.Add(set);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  current = getTotalFvcw() - 1;
  return getTotalFvcw();
}

int CPkgFaceVirtChnlWave::cleanFaceVirtSnsWav() {
  for (INT_PTR i = 0; i < fvcwList.GetSize(); ++i) delete entryAt(fvcwList, i);
  fvcwList.RemoveAll();
  current = -1;
  return 1;
}

int CPkgFaceVirtChnlWave09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "PACKAGEVIRTCHNLWAVEQV") {
    AfxMessageBox("The opened file is not MEG dataset file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Not even version 20190730 has a body reader yet, so every version is refused: the result 0
  // stops the enclosing reader at this section instead of reading on from the wrong place.
  AfxMessageBox("Wrong package of Face of virtual-sensor-wave file format!!?");
  return 0;
}
