// The package of virtual wave sets: list operations and the archive "PACKAGEVIRTCHNLWAVEQV".
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Keeps an ordered list of owned wave sets with one current index, and writes it to and reads it
// from a tagged archive. Sets enter through addFaceVirtChnlWave, which takes ownership, or through
// the loader; cleanFaceVirtSnsWav deletes them, both for the destructor and before a load fills
// the list again. A slot may be null, so lookups test the pointer as well as the range. Loading
// checks tag and version first, then empties the list and reads current, the slot count and one
// flagged record per slot.
constexpr const char* kTag = "PACKAGEVIRTCHNLWAVEQV";
constexpr const char* kWrongFormat = "Wrong package of Face of virtual-sensor-wave file format!!?";

}  // namespace

CPkgFaceVirtChnlWave::~CPkgFaceVirtChnlWave() { cleanFaceVirtSnsWav(); }

int CPkgFaceVirtChnlWave::cleanFaceVirtSnsWav() {
  // An empty slot needs no test, since delete on null does nothing. The pointers stay in the list
  // until RemoveAll, so nothing may use them in between.
  for (INT_PTR i = 0; i < fvcwList.GetSize(); ++i) delete setAt(i);
  fvcwList.RemoveAll();
  current = -1;
  return 1;
}

int CPkgFaceVirtChnlWave::getTotalFvcw() const { return static_cast<int>(fvcwList.GetSize()); }

int CPkgFaceVirtChnlWave::checkCorrectCrntID() {
  const INT64 n = fvcwList.GetSize();
  if (n == 0) {
    current = -1;
    return 0;
  }
  // With 3 sets, a current of 7 becomes 2 and a current of -1 becomes 0.
  current = std::clamp<INT64>(current, 0, n - 1);
  return static_cast<int>(n);
}

CFaceVirtChnlWaveqv* CPkgFaceVirtChnlWave::getFaceVirtChnlWave(int index, int create) {
  const INT64 n = fvcwList.GetSize();
  // When current is itself -1, the result stays negative and counts as outside the list.
  const INT64 at = index == -1 ? current : index;
  const bool inside = at >= 0 && at < n;
  if (!create) return inside ? setAt(static_cast<INT_PTR>(at)) : nullptr;
  if (inside) {
    CFaceVirtChnlWaveqv* entry = setAt(static_cast<INT_PTR>(at));
    if (!entry) {
      entry = new (std::nothrow) CFaceVirtChnlWaveqv;
      if (!entry) return nullptr;
      fvcwList.SetAt(static_cast<INT_PTR>(at), entry);
    }
    current = at;
    return entry;
  }
  // With 2 sets, index 5 goes on to append and the new set lands at index 2, not 5; index -3 ends
  // here with null.
  if (at < 0 && n > 0) return nullptr;
  return newFaceVirtChnlWave();
}

CFaceVirtChnlWaveqv* CPkgFaceVirtChnlWave::newFaceVirtChnlWave() {
  auto* entry = new (std::nothrow) CFaceVirtChnlWaveqv;
  if (!entry) return nullptr;
  if (!addFaceVirtChnlWave(entry)) {
    // The list did not take the entry, so it is still owned here.
    delete entry;
    return nullptr;
  }
  return entry;
}

int CPkgFaceVirtChnlWave::addFaceVirtChnlWave(CFaceVirtChnlWaveqv* set) {
  if (!set) return 0;
  // Holding a set twice would delete it twice.
  for (INT_PTR i = 0; i < fvcwList.GetSize(); ++i) {
    if (setAt(i) == set) return 0;
  }
  try {
    // Growing the list may throw; the catch turns that into the 0 that leaves set with the caller,
    // and current has not moved yet.
    fvcwList.Add(set);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  current = getTotalFvcw() - 1;
  return getTotalFvcw();
}

CString CPkgFaceVirtChnlWave::getFaceVirtChnlName(int index) const {
  const INT64 at = index == -1 ? current : index;
  if (at < 0 || at >= fvcwList.GetSize()) return CString();
  const CFaceVirtChnlWaveqv* set = setAt(static_cast<INT_PTR>(at));
  return set ? set->setName : CString();
}

int CPkgFaceVirtChnlWave::setFaceVirtChnlName(int index, CString name) {
  const INT64 at = index == -1 ? current : index;
  if (at < 0 || at >= fvcwList.GetSize()) return 0;
  CFaceVirtChnlWaveqv* set = setAt(static_cast<INT_PTR>(at));
  if (!set) return 0;
  set->setName = name;
  return 1;
}

int CPkgFaceVirtChnlWave::moveCurrent2FvsID(int newIndex) {
  const INT64 n = fvcwList.GetSize();
  if (n < 2) return 0;
  if (current < 0 || current >= n) {
    AfxMessageBox("Current ID error, correcting!?");
    checkCorrectCrntID();
    return 0;
  }
  if (newIndex == current) {
    AfxMessageBox("New ID equal to the old one!?");
    return 0;
  }
  void* moved = fvcwList.GetAt(static_cast<INT_PTR>(current));
  // Takes out only the pointer, the set lives on. Inner positions count in the shortened list:
  // from A, B, C, D with current 0, newIndex 2 gives B, C, A, D.
  fvcwList.RemoveAt(static_cast<INT_PTR>(current));
  if (newIndex < 1) {
    fvcwList.InsertAt(0, moved);
  } else if (newIndex >= n) {
    fvcwList.Add(moved);
  } else {
    fvcwList.InsertAt(newIndex, moved);
  }
  current = newIndex;
  return newIndex;
}

int CPkgFaceVirtChnlWave09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count includes empty slots, so it equals the number of presence flags that follow.
    ar << CString(kTag) << kVersion << current << static_cast<INT64>(fvcwList.GetSize());
    for (INT_PTR i = 0; i < fvcwList.GetSize(); ++i) {
      CFaceVirtChnlWaveqv* set = setAt(i);
      ar << (set ? 1 : 0);
      if (set && !set->serializeqv(ar)) {
        AfxMessageBox(kWrongFormat);
        return 0;
      }
    }
    return 1;
  }
  // An archive that ends early throws its end-of-file error on to the caller.
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox("The opened file is not MEG dataset file or corrupted!");
    return 0;
  }
  try {
    int version = 0;
    ar >> version;
    if (version != kVersion) {
      AfxMessageBox(kWrongFormat);
      return 0;
    }
    // The old sets go only once the record is known to be a package: a foreign or damaged
    // header must not destroy the sets held (lost data).
    cleanFaceVirtSnsWav();
    INT64 n = 0;
    ar >> current >> n;
    // Every slot holds at least its presence flag.
    if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), sizeof(int))) {
      AfxMessageBox(kWrongFormat);
      return 0;
    }
    for (INT64 i = 0; i < n; ++i) {
      int present = 0;
      ar >> present;
      // Later sets move up past a skipped slot: flags 1, 0, 1 give two sets, and the one stored at
      // index 2 is loaded at index 1.
      if (present == 0) continue;
      // Any other flag than 0 or 1 means the data are out of step.
      if (present != 1) {
        AfxMessageBox(kWrongFormat);
        return 0;
      }
      // The unique_ptr deletes a half-read set on a failed or throwing read. It lets go only after
      // Add has succeeded, so a set the list could not take is deleted here, and exactly once.
      std::unique_ptr<CFaceVirtChnlWaveqv> set(new (std::nothrow) CFaceVirtChnlWaveqv);
      if (!set) return 0;
      if (!set->serializeqv(ar)) {
        AfxMessageBox(kWrongFormat);
        return 0;
      }
      fvcwList.Add(set.get());  // current stays as stored
      set.release();
    }
  } catch (const std::bad_alloc&) {
    return 0;  // a set that cannot be kept, as one that cannot be made
  }
  return 1;
}
