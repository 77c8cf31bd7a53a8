// The waveform coherence package: class slots, preparation for a computation, matching of the
// selections, the active-control operation, per-slice matrices, class names and the archive
// "SNSCOHFACE".
#include "analysis/channel_coherence/SnsCohFace.h"

#include "outside/matrix/Matrix2D.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Holds up to three datasets in fixed slots, 0 active, 1 control and 2 the result of combining
// them, and owns whatever the slots point to. A current class is shared by all methods: an
// argument of -1 usually stands for it, and several lookups change it as a side effect. Slots are
// prepared for a computation or filled from an archive; the active-control operation then combines
// 0 and 1 into 2, and the display methods read the current one. An empty slot is a normal state,
// so callers must expect null.
const char* const kClassNames[3] = {"Active CxC", "Control CxC", "Act-Ctl CxC"};

}  // namespace

CSnsCohFace::CSnsCohFace() : packageName("SnsCohFace"), remark("Unknown") {}

CSnsCohFace::~CSnsCohFace() { cleanSnsCohPkg(); }

INT64 CSnsCohFace::getTotalCohDataset() const {
  INT64 n = 0;
  for (const CSnsCohDataqv* d : cohData) n += d ? 1 : 0;
  return n;
}

int CSnsCohFace::getCohDatasetListID(int position) const {
  const int n = static_cast<int>(getTotalCohDataset());
  // The empty case has to return first, because std::clamp needs an upper bound not below the
  // lower one and n - 1 would be -1.
  if (n == 0) return -1;
  return std::clamp(position, 0, n - 1);
}

int CSnsCohFace::setCurrentCohDataset(int position) {
  const int n = static_cast<int>(getTotalCohDataset());
  if (n == 0) {
    currentKind = 0;
    return 0;
  }
  currentKind = std::clamp(position, 0, n - 1);
  return 1;
}

// With no datasets the current class becomes -1, where setCurrentCohDataset uses 0.
// getCoherenceData and hasCohData4show treat -1 as the sign that nothing is selected.
int CSnsCohFace::setCurntCohDataSetID(int position) {
  const int n = static_cast<int>(getTotalCohDataset());
  if (n == 0) {
    currentKind = -1;
    return -1;
  }
  currentKind = std::clamp(position, 0, n - 1);
  return currentKind;
}

// The package takes ownership of data: the dataset it replaces is deleted, and a null pointer
// simply empties the slot. A result of 0 means that data was not taken and still belongs to the
// caller. The current class does not move.
int CSnsCohFace::setCohData(CSnsCohDataqv* data, int cls) {
  if (cls == -1) cls = currentKind;
  if (!validClass(cls)) return 0;
  // Handing back the dataset the slot holds keeps it.
  if (cohData[cls] != data) {
    delete cohData[cls];
    cohData[cls] = data;
  }
  return 1;
}

CSnsCohDataqv* CSnsCohFace::getCoherenceData(int cls) {
  if (cls == -1) {
    if (currentKind == -1) {
      AfxMessageBox("This is no data!");
      return nullptr;
    }
    cls = currentKind;
  } else if (validClass(cls)) {
    // Asking for a class makes it current even when its slot is empty and null is returned. An
    // invalid class also gives null but leaves the current one alone.
    currentKind = cls;
  }
  return validClass(cls) ? cohData[cls] : nullptr;
}

// The lowest filled class wins, active before control before the result, and becomes current; with
// no dataset the current class stays as it was.
CSnsCohDataqv* CSnsCohFace::getTrlCohDataAny() {
  for (int k = 0; k < 3; ++k) {
    if (cohData[k]) {
      currentKind = k;
      return cohData[k];
    }
  }
  return nullptr;
}

CSnsCohDataqv* CSnsCohFace::actCohDataset2ListID(int row) {
  for (int k = 0; k < 3; ++k) {
    // When two datasets carry the same listRow, the one in the lower slot is found. New datasets
    // start with listRow 0, so the rows must be assigned before this lookup can tell them apart.
    if (cohData[k] && cohData[k]->listRow == row) {
      currentKind = k;
      return cohData[k];
    }
  }
  return nullptr;
}

int CSnsCohFace::deleteCohDataset(int cls) {
  if (cls == -1) cls = currentKind;
  if (!validClass(cls)) return 0;
  delete cohData[cls];
  // The slot must be null afterwards, since the destructor and later calls delete whatever it
  // holds. currentKind is not moved and may now name an empty slot.
  cohData[cls] = nullptr;
  return 1;
}

// Expects a class already checked by the caller, as it indexes the slots directly. An existing
// dataset is reused together with its name, so earlier cells of the same shape survive unless
// clear is set.
CSnsCohDataqv* CSnsCohFace::prepare(int cls, int channels, INT64 times, bool clear) {
  if (!cohData[cls]) {
    cohData[cls] = new (std::nothrow) CSnsCohDataqv;
    if (!cohData[cls]) return nullptr;
    cohData[cls]->name = kClassNames[cls];
  }
  if (!cohData[cls]->checkInitSnsCohData(channels, channels, times, clear)) return nullptr;
  return cohData[cls];
}

// Slot 0 is always prepared, while a time count of 0 or less for the other two deletes their
// dataset. Active 10, control 1 and result 0 give ten slices in slot 0, one in slot 1 and an empty
// slot 2. When a later slot fails, those prepared before it stay.
int CSnsCohFace::checkInitSnsCohPkg(int channels, INT64 activeTimes, INT64 controlTimes, INT64 resultTimes,
                                    bool clear) {
  if (channels <= 1 || activeTimes <= 0) return 0;
  if (!prepare(0, channels, activeTimes, clear)) return 0;
  // The array starts at the control class, hence the index k - 1 for slot k.
  const INT64 times[2] = {controlTimes, resultTimes};
  for (int k = 1; k < 3; ++k) {
    if (times[k - 1] > 0) {
      if (!prepare(k, channels, times[k - 1], clear)) return 0;
    } else {
      deleteCohDataset(k);
    }
  }
  return 1;
}

CSnsCohDataqv* CSnsCohFace::checkInitSnsCoh4Class(int channels, INT64 times, int cls, bool clear) {
  if (channels <= 1 || times <= 0) return nullptr;
  if (cls == -1) cls = currentKind;
  if (!validClass(cls)) {
    AfxMessageBox("Wrong wave selection class!");
    return nullptr;
  }
  // Set before the preparation, so the class is current even when null comes back for lack of
  // memory.
  currentKind = cls;
  return prepare(cls, channels, times, clear);
}

int CSnsCohFace::cleanSnsCohPkg() {
  for (CSnsCohDataqv*& d : cohData) {
    delete d;
    d = nullptr;
  }
  return 1;
}

int CSnsCohFace::setTrlCxcClass(int cls) {
  if (!validClass(cls)) {
    AfxMessageBox("The set class is wrong!?");
    return 0;
  }
  // An empty slot is refused here without a message, unlike in getCoherenceData, which would make
  // it current.
  if (!cohData[cls]) return 0;
  currentKind = cls;
  return 1;
}

// -------------------------------------------------------------------------------------------
// Processing

INT64 CSnsCohFace02Prcs::getCohTimSlcMax() const { return cohData[0] ? cohData[0]->windowPoints : 1; }

int CSnsCohFace02Prcs::getSnsCohRange(int cls, double& minimum, double& maximum, bool selectionOnly,
                                      int withoutDiagonal) {
  minimum = maximum = 0.0;
  if (!validClass(cls) || !cohData[cls]) return 0;
  CSnsCohDataqv& d = *cohData[cls];
  // The selection is handed over in every case; selectionOnly tells the dataset whether to
  // restrict itself to it.
  return d.getSnsCohRange(minimum, maximum, selectionOnly, d.selectStart, d.selectEnd, withoutDiagonal);
}

namespace {

// Widens first..last, one point at a time alternately at each end, until its width reaches
// width; 0 when both ends are pinned in one pass (at 0 and at count - 1).
bool widen(INT64& first, INT64& last, INT64 width, INT64 count) {
  // For 5 to 7 with width 5 and count 10 the steps are 4 to 7, 4 to 8 and 3 to 8, which is wide
  // enough. The width is last minus first, so it is one less than the number of slices in an
  // inclusive range.
  while (true) {
    bool pinnedFirst = false, pinnedLast = false;
    if (--first < 0) {
      first = 0;
      pinnedFirst = true;
    }
    // Tested after each end moves, not once per pass, so the range never grows one point beyond
    // the width asked for.
    if (last - first >= width) return true;
    if (++last >= count) {
      last = count - 1;
      pinnedLast = true;
    }
    if (last - first >= width) return true;
    // One pinned end is no failure, because the other can go on growing. Both pinned means that
    // the whole range 0 to count - 1 is still too narrow.
    if (pinnedFirst && pinnedLast) return false;
  }
}

}  // namespace

int CSnsCohFace02Prcs::matchAtiveControl(INT64& activeFirst, INT64& activeLast, INT64& controlFirst,
                                         INT64& controlLast) {
  if (!cohData[0] || !cohData[1]) {
    AfxMessageBox("There is no Active or Control data!?");
    return 0;
  }
  const INT64 wa = activeLast - activeFirst, wc = controlLast - controlFirst;
  if (wa == wc) return 1;
  if (wa <= 0 && wc <= 0) {
    AfxMessageBox("The selected data range is wrong!");
    return 0;
  }
  // The narrower selection is the one that grows, bounded by the slices of its own dataset; the
  // wider one is left alone. The caller's variables are changed directly, also when the widening
  // fails.
  const bool ok = wc < wa ? widen(controlFirst, controlLast, wa, cohData[1]->timeTotal)
                          : widen(activeFirst, activeLast, wc, cohData[0]->timeTotal);
  if (!ok) {
    AfxMessageBox("Can't match the active and control selections!");
    return 0;
  }
  return 1;
}

int CSnsCohFace02Prcs::checkSelect4Class(INT64 first, INT64 last, int cls) {
  if (!validClass(cls)) {
    AfxMessageBox("Wrong wave selection class!");
    return 0;
  }
  const CSnsCohDataqv* d = cohData[cls];
  return d && d->checkSelect(first, last) ? 1 : 0;
}

int CSnsCohFace02Prcs::doAct_Ctl_operation() {
  CSnsCohDataqv* A = cohData[0];
  CSnsCohDataqv* C = cohData[1];
  if (!A || !C) {
    AfxMessageBox("This operation requires  both Active and Control datasets!");
    return 0;
  }
  if (A->rowTotal != C->rowTotal || A->columnTotal != C->columnTotal) {
    AfxMessageBox("This operation requires Active and Control datasets have the same size");
    return 0;
  }
  if (C->timeTotal > 1) {
    if (AfxMessageBox("This operation requires Control dataset has 1 slice", MB_YESNO) != IDYES) return 0;
    // The control dataset itself is reduced to its mean over time, so its separate slices are gone
    // once the user agrees.
    if (!C->accumulateTime1()) {
      AfxMessageBox("Control dataset accumulating failed!");
      return 0;
    }
  }
  if (!cohData[2]) {
    cohData[2] = new (std::nothrow) CSnsCohDataqv;
    if (!cohData[2]) {
      AfxMessageBox("This operation requires more memory");
      return 0;
    }
  }
  CSnsCohDataqv* X = cohData[2];
  // The zeroing matters because a reused result would otherwise keep old values in the cells that
  // the loop skips for lack of data.
  if (!X->checkInitSnsCohData(A->rowTotal, A->columnTotal, A->timeTotal, true)) return 0;
  // Ruling out other codes here means that the default branch below stands for 3, the division,
  // alone.
  if (!A->matrices || !C->matrices || operation < 0 || operation > 3) return 1;
  for (INT64 r = 0; r < A->rowTotal; ++r) {
    for (INT64 c = 0; c < A->columnTotal; ++c) {
      const CWavChnlChnlDataqv& a = A->matrices[r][c];
      const CWavChnlChnlDataqv& k = C->matrices[r][c];
      CWavChnlChnlDataqv& x = X->matrices[r][c];
      if (!a.data || !k.data || k.count < 1) continue;
      // Slice 0 of the control serves as the baseline for all active slices. For an active value
      // 0.6 and a control value 0.2 the codes 0 to 3 give 0.4, 0.8, 0.12 and 3.
      const double ctl = k.data[0];
      const INT64 n = std::min(a.count, x.count);
      for (INT64 t = 0; t < n; ++t) {
        const double v = a.data[t];
        switch (operation) {
          case 0: x.data[t] = v - ctl; break;
          case 1: x.data[t] = v + ctl; break;
          case 2: x.data[t] = v * ctl; break;
          // A zero control value yields 0 instead of an infinity or NaN, which would spread into
          // ranges and means computed later.
          default: x.data[t] = ctl == 0.0 ? 0.0 : v / ctl; break;
        }
      }
    }
  }
  return 1;
}

int CSnsCohFace02Prcs::accumulateTrlCoh(CSnsCohDataqv* data) {
  // Data that already has a single slice also returns 0, so that result does not by itself mean a
  // failure.
  if (!data || data->timeTotal <= 1) return 0;
  return data->accumulateTime1();
}

// -------------------------------------------------------------------------------------------
// Display support

int CSnsCohFace08Show::hasCohData4show() {
  // An empty package is answered silently; the message is kept for a package that has data but no
  // current class.
  if (getTotalCohDataset() == 0) return 0;
  if (currentKind == -1) {
    AfxMessageBox("This is no data!");
    return 0;
  }
  return validClass(currentKind) && cohData[currentKind] ? 1 : 0;
}

// The caller owns the returned array and must release it with delete[]. Its length is not passed
// on: it is one matrix per time slice, so timeTotal of the now current dataset gives it.
CMMatrix2Dqv* CSnsCohFace08Show::getSnsCohMtx4class(int cls) {
  if (cls == -1) cls = currentKind;
  if (!validClass(cls)) return nullptr;
  currentKind = cls;
  if (!cohData[cls]) return nullptr;
  CMMatrix2Dqv* mats = nullptr;
  INT64 n = 0;
  if (!cohData[cls]->getData2MCohTimSnsSns(mats, n)) return nullptr;
  return mats;
}

// These display names are separate from kClassNames, which prepare stores in the datasets. A valid
// class becomes current even though only a name was asked for.
CString CSnsCohFace08Show::getCxcDataName4Class(int cls) {
  if (cls == -1) cls = currentKind;
  if (validClass(cls)) currentKind = cls;
  switch (cls) {
    case 0: return CString("Active");
    case 1: return CString("Control");
    case 2: return CString("Mix Act-Ctl");
    default: return CString("Unknown");
  }
}

// -------------------------------------------------------------------------------------------
// Archive

int CSnsCohFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("SNSCOHFACE") << int(kVersion);
    const int written = serialize20121016(ar);
    if (written) ar.Flush();
    return written;
  }
  CString tag;
  ar >> tag;
  if (tag != "SNSCOHFACE") {
    AfxMessageBox("Unknown Coherence file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Both layouts begin with the same dataset part and differ only in the fields after it. Storing
  // always uses the newer one.
  if (version == 20080721) return serialize20080721(ar);
  if (version == 20121016) return serialize20121016(ar);
  AfxMessageBox("Coherence data format error!");
  return 0;
}

int CSnsCohFace09File::serialize20080721(CArchive& ar) {
  return _01SerializeCohDataPA(ar) && _03SerializeOthers_obsolete(ar) ? 1 : 0;
}

int CSnsCohFace09File::serialize20121016(CArchive& ar) {
  // The remaining fields are read only after all datasets succeeded, since a failed dataset leaves
  // the archive at a position where they cannot be found.
  return _01SerializeCohDataPA(ar) && _03SerializeOthers(ar) ? 1 : 0;
}

int CSnsCohFace09File::_01SerializeCohDataPA(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << currentKind;
    for (CSnsCohDataqv* d : cohData)
      if (!snscoh::serializeFlagged(ar, d)) return 0;
    return 1;
  }
  // The slots must be null before loading: serializeFlagged leaves the pointer alone for a flag of
  // 0 and overwrites it without deleting otherwise. Skipping this would keep stale datasets or
  // leak them.
  cleanSnsCohPkg();
  ar >> currentKind;
  for (CSnsCohDataqv*& slot : cohData)
    if (!snscoh::serializeFlagged(ar, slot)) return 0;
  return 1;
}

// The same calls store and load, so their order is the file layout; a new field here needs a new
// version.
int CSnsCohFace09File::_03SerializeOthers(CArchive& ar) {
  exchange(ar, reserved);
  exchange(ar, packageName);
  exchange(ar, remark);
  exchange(ar, packageShown);
  return 1;
}

int CSnsCohFace09File::_03SerializeOthers_obsolete(CArchive& ar) {
  // Values that this layout holds but the package has no field for are read into throwaway
  // variables, with matching widths, to keep the following fields in step. The layout has no
  // remark, so that member keeps its value.
  int skipped = 0;
  long long skipped8 = 0;
  exchange(ar, skipped);
  exchange(ar, skipped);
  exchange(ar, reserved);
  exchange(ar, packageName);
  exchange(ar, packageShown);
  exchange(ar, skipped8);
  exchange(ar, skipped8);
  return 1;
}

// -------------------------------------------------------------------------------------------
// Sums

int CSnsCohFaceqv::sumPkg(const CSnsCohDataqv& data, int cls) {
  if (cls == -1) cls = currentKind;
  if (!validClass(cls) || !cohData[cls]) return 0;
  // The target slot must already hold a dataset of the same shape, as sumDatSetSns adds cell by
  // cell and returns 0 for any difference in size.
  return cohData[cls]->sumDatSetSns(data);
}

int CSnsCohFaceqv::sumFace(const CSnsCohFaceqv& other) {
  for (int k = 0; k < 3; ++k)
    if (cohData[k] && other.cohData[k]) return cohData[k]->sumDatSetSns(*other.cohData[k]);
  return 0;
}

