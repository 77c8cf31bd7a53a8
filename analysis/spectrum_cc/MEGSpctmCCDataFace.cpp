// The spectral cross-channel facade: its class datasets, their lookup, creation and clean-up,
// and the archive "SPCTM_CXC_FACEQV".
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <memory>
#include <new>

namespace {

// Owns up to three datasets, one per class slot, and deletes a dataset when its slot is refilled,
// emptied or cleaned. currentClass is the state that lookups with -1 resolve through; deleting a
// dataset or searching for one can move it, while adding or creating one leaves it alone. The
// archive part writes a tag, a version and then the slots in class order. Loading walks the same
// order, and drops the old datasets only after tag and version have been accepted.
const char* const kClassNames[3] = {"Active CxC", "Control CxC", "Act-Ctl CxC"};

}  // namespace

CMEGSpctmCCDataFace::CMEGSpctmCCDataFace() : name("Unknown") {}

CMEGSpctmCCDataFace::~CMEGSpctmCCDataFace() { cleanSpctmCCTrls(); }

// After autoFindSetSpctmClass has found nothing, currentClass is itself -1; the range check then
// fails and the caller gets null.
CSpctmTrlCCDataqv* CMEGSpctmCCDataFace::dataOf(int cls) const {
  if (cls == -1) cls = currentClass;
  return validClass(cls) ? trialData[cls] : nullptr;
}

int CMEGSpctmCCDataFace::getTotalSpctmDataSets() const {
  int n = 0;
  for (const CSpctmTrlCCDataqv* d : trialData) n += d ? 1 : 0;
  return n;
}

int CMEGSpctmCCDataFace::addSpctmDataSet(CSpctmTrlCCDataqv* data, int cls) {
  if (!validClass(cls)) return 0;
  // Handing back the dataset the slot holds keeps it.
  if (trialData[cls] == data) return 1;
  // Pointers to the old dataset kept elsewhere dangle from here on, so a holder has to compare its
  // pointer with the slots before using it.
  delete trialData[cls];
  trialData[cls] = data;
  return 1;
}

// Nulling each slot makes a second call harmless, as when a load cleans the facade and the
// destructor does so again. The current class goes back to 0, not to -1.
int CMEGSpctmCCDataFace::cleanSpctmCCTrls() {
  for (CSpctmTrlCCDataqv*& d : trialData) {
    delete d;
    d = nullptr;
  }
  reserved = 0;
  currentClass = 0;
  return 1;
}

int CMEGSpctmCCDataFace::cleanSpctmCCData() {
  for (CSpctmTrlCCDataqv* d : trialData) {
    if (!d) continue;
    d->_cleanSumCCSpctmData();
    d->_cleanSpctmCC();
  }
  return 1;
}

int CMEGSpctmCCDataFace::deleteSpctmTrlData(int cls) {
  if (cls == -1) cls = currentClass;
  if (!validClass(cls)) return 0;
  delete trialData[cls];
  trialData[cls] = nullptr;
  // The search restarts at class 0 whichever class was deleted: with 0, 1 and 2 held and 1
  // current, deleting 2 makes 0 current.
  autoFindSetSpctmClass();
  return 1;
}

CSpctmTrlCCDataqv* CMEGSpctmCCDataFace::getCCSpctmTrlData4Class(bool create, int cls) {
  if (cls == -1) cls = currentClass;
  if (!validClass(cls)) return nullptr;
  if (create && !trialData[cls]) {
    trialData[cls] = new (std::nothrow) CSpctmTrlCCDataqv;
    if (trialData[cls]) trialData[cls]->name = kClassNames[cls];
  }
  return trialData[cls];
}

int CMEGSpctmCCDataFace::autoFindSetSpctmClass() {
  currentClass = -1;
  for (int k = 0; k < 3; ++k) {
    if (trialData[k]) {
      currentClass = k;
      break;
    }
  }
  return currentClass;
}

// Makes the lowest class held the current one. Unlike autoFindSetSpctmClass, it leaves
// currentClass as it was when the slots are empty.
CSpctmTrlCCDataqv* CMEGSpctmCCDataFace::getTrlCohDataAny() {
  for (int k = 0; k < 3; ++k) {
    if (trialData[k]) {
      currentClass = k;
      return trialData[k];
    }
  }
  return nullptr;
}

int CMEGSpctmCCDataFace::scaleSpctmAllClassDataType(int cls, double factor) {
  for (int k = 0; k < 3; ++k) {
    // Here -1 is not the current class: it fails validClass, nothing is skipped, and the three
    // classes are scaled.
    if (validClass(cls) && k != cls) continue;
    if (trialData[k]) trialData[k]->scaleSpctmAllDataType4Class(factor);
  }
  return 1;
}

int CMEGSpctmCCDataFace::reloadSpctmDataAll() {
  int n = 0;
  for (CSpctmTrlCCDataqv* d : trialData) {
    if (!d) continue;
    d->reloadSpctmDataTrl();
    ++n;
  }
  return n;
}

CSpctmTrlCCDataqv* CMEGSpctmCCDataFace::checkInitSpctmCxCData4Class(int cls, INT64 rows, INT64 columns, INT64 t,
                                                                    INT64 f, bool clear, int withImaginary,
                                                                    int withPowerPhase, CDialog* progress,
                                                                    CString* text) {
  CSpctmTrlCCDataqv* d = getCCSpctmTrlData4Class(true, cls);
  if (!d) return nullptr;
  // A dataset created just above stays in its slot when sizing fails, so a null result does not
  // mean that the slot is empty.
  if (!d->checkInitSpctmCCData(rows, columns, t, f, clear, withImaginary, withPowerPhase, progress, text)) return nullptr;
  return d;
}

// -------------------------------------------------------------------------------------------
// Archive

int CMEGSpctmCCDataFace09File::serializeSpctmFace(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("SPCTM_CXC_FACEQV") << int(kVersion);
    const int written = serializeSpctmFace20110729(ar);
    ar.Flush();
    return written;
  }
  CString tag;
  ar >> tag;
  if (tag != "SPCTM_CXC_FACEQV" && tag != "SPCTMFACEQV") {
    AfxMessageBox("The opened file is not trial data or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("Wrong spectral data face format!!?");
    return 0;
  }
  return serializeSpctmFace20110729(ar);
}

int CMEGSpctmCCDataFace09File::serializeSpctmFace20110729(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << reserved << currentClass << name;
    for (CSpctmTrlCCDataqv* d : trialData) {
      // The flag tells the reader whether a dataset follows. With classes 0 and 2 held, the slots
      // are written as 1, data, 0, 1, data.
      ar << int(d ? 1 : 0);
      // A dataset that could not be written leaves the archive unusable: say so.
      if (d && !d->serializeTrlSpctmQv(ar)) return 0;
    }
    return 1;
  }
  // Cleaning must come before the read: it resets reserved and currentClass, and the loop below
  // overwrites the slot pointers without deleting anything.
  cleanSpctmCCTrls();
  ar >> reserved >> currentClass >> name;
  for (CSpctmTrlCCDataqv*& slot : trialData) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    // The slot owns the new dataset before its contents are read, so a failed read leaks nothing;
    // the next clean-up deletes it.
    slot = new (std::nothrow) CSpctmTrlCCDataqv;
    if (!slot) return 0;
    // A dataset that fails leaves the archive out of step: reading stops there.
    if (!slot->serializeTrlSpctmQv(ar)) return 0;
  }
  return 1;
}
