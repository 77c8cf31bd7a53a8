// The volume list and the operations handed to its items.
#include "anatomy/analysis_data/FaceAnaData.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/OwnedSlots.h"

#include <algorithm>
#include <new>

CFaceAnaData::CFaceAnaData() : name("Medical 3D Image") { selector.m_clrOutline = 0xFF0000; }

// Runs after the destructor body of CFaceAnaDataqv, so the dialogs deleted there go before the
// volumes do.
CFaceAnaData::~CFaceAnaData() { cleanAnaData(); }

// Nearly every operation on the current item starts here with -1. An empty list has currentItem
// -1, which fails the range check and gives null, so callers test the result instead of the count.
CAnaDataqv* CFaceAnaData::getAnaData(int index) const {
  if (index == -1) index = currentItem;
  if (index < 0 || index >= totalItem) return nullptr;
  return items[index];
}

int CFaceAnaData::setCurrentVolumeItem(int index) {
  // Must come before the clamp: with no items the upper bound would be -1, below the lower one,
  // which std::clamp does not allow.
  if (totalItem <= 0) return 0;
  currentItem = std::clamp(index, 0, totalItem - 1);
  return 1;
}

// Ownership passes only when 1 is returned; after a No the volume still belongs to the caller.
int CFaceAnaData::addAnaData(int index, CAnaDataqv* volume) {
  if (!volume) return 0;
  int slot = index == -1 ? totalItem : index;
  // With all 99 slots filled, appending gives slot 99, clamped to 98, so the last item is offered
  // for replacement.
  slot = std::clamp(slot, 0, kMaxItems - 1);
  const bool occupied = items[slot] != nullptr;
  if (occupied) {
    if (items[slot] == volume) return 0;  // already held: replacing it would delete it
    if (AfxMessageBox("Delete the existing structural data?", MB_YESNO) != IDYES) return 0;
    delete items[slot];
  }
  items[slot] = volume;
  volume->set3DSelect(&selector);
  // A replacement leaves the count as it was; only a slot that was empty adds to it.
  if (!occupied) ++totalItem;
  currentItem = slot;
  return 1;
}

int CFaceAnaData::deleteCurrent3DPtBqv(int index) {
  if (totalItem <= 0) return 0;
  if (index == -1) index = currentItem;
  if (index >= 0 && index < totalItem) {
    delete items[index];
    // Closing the gap shifts every later item down by one, so indices held elsewhere beyond this
    // one no longer fit.
    for (int i = index; i < totalItem - 1; ++i) items[i] = items[i + 1];
    items[totalItem - 1] = nullptr;
    --totalItem;
  }
  // With three items and the last one current (2), deleting it leaves two items and currentItem
  // becomes 1.
  keepCurrentInList();
  return 1;
}

void CFaceAnaData::keepCurrentInList() {
  currentItem = totalItem <= 0 ? -1 : std::clamp(currentItem, 0, totalItem - 1);
}

int CFaceAnaData::cleanAnaData() { return ownedslots::clear(items, totalItem, currentItem); }

int CFaceAnaData::checkIntegrat() {
  int n = 0;
  // Walks all slots instead of trusting totalItem, so it also repairs a stale count: volumes in
  // slots 0, 2 and 3 move to 0, 1 and 2, and totalItem becomes 3.
  for (int i = 0; i < kMaxItems; ++i) {
    if (!items[i]) continue;
    if (i != n) {
      items[n] = items[i];
      items[i] = nullptr;
    }
    ++n;
  }
  totalItem = n;
  keepCurrentInList();
  return 1;
}

CAnaDataqv* CFaceAnaData::initFaceAnaData(int count) {
  if (count <= 0) {
    cleanAnaData();
    return nullptr;
  }
  // A count of 99 or more yields 98, which leaves one slot free for a later append.
  const int m = count < kMaxItems ? count : kMaxItems - 1;
  for (int i = 0; i < m; ++i) {
    // Volumes already present are kept as they are; only empty slots are filled.
    if (items[i]) continue;
    items[i] = new (std::nothrow) CAnaDataqv;
    if (!items[i]) {
      // The list keeps the items made so far, without a gap.
      checkIntegrat();
      return nullptr;
    }
  }
  currentItem = 0;
  // Items past m stay counted: a count of m would hide them and let the next append replace them.
  totalItem = std::max(totalItem, m);
  checkIntegrat();
  return items[0];
}

int CFaceAnaData::_backupCurrentAnaData(bool flag) {
  if (totalItem <= 0) {
    AfxMessageBox("No  data for backup");
    return 0;
  }
  CAnaDataqv* v = getAnaData(-1);
  return v ? v->_00bkupAnaData(flag) : 0;
}

int CFaceAnaData::_redoCurrentAnaData() {
  if (totalItem <= 0) {
    AfxMessageBox("No volume data for clone");
    return 0;
  }
  CAnaDataqv* v = getAnaData(-1);
  return v ? v->_00bkupAnaDataReturn() : 0;
}

// ---- Operations on the items ----

int CFaceAnaData2Process::checkFiducialPts() {
  CAnaDataqv* v = getAnaData(-1);
  return v ? v->checkFiducialPts(true) : 0;
}

int CFaceAnaData2Process::getFiducialPtDimensionMm(double out[3]) {
  CAnaDataqv* v = getAnaData(-1);
  return v ? v->getFiducialPtDimensionMm(out) : 0;
}

int CFaceAnaData2Process::setFiducial3DPt(int x, int y, int z, unsigned which, bool all) {
  if (!all) {
    CAnaDataqv* v = getAnaData(-1);
    return v ? v->setFiducial3DPt(x, y, z, which) : 0;
  }
  // One missing current item stops the whole call, while the results of the single items are not
  // passed on.
  if (!getAnaData(-1)) return 0;
  for (int i = 0; i < totalItem; ++i)
    if (items[i]) items[i]->setFiducial3DPt(x, y, z, which);
  return 1;
}

int CFaceAnaData2Process::synchronizeSelector2CurrentData() {
  CAnaDataqv* v = getAnaData(-1);
  return v ? v->synchronize3DSelect(&selector) : 0;
}

CFiducialqv* CFaceAnaData2Process::getFiducialPtsVoxel() const {
  CAnaDataqv* v = getAnaData(-1);
  return v ? v->getFiducialPtsVoxel() : nullptr;
}

CSphereqv* CFaceAnaData2Process::getSphere() const {
  CAnaDataqv* v = getAnaData(-1);
  return v ? v->getSphere() : nullptr;
}

INT64 CFaceAnaData2Process::getMaxDimensionVoxel() const {
  INT64 best = 0;
  for (int i = 0; i < totalItem; ++i)
    if (items[i]) best = std::max(best, items[i]->getMaxDimensionVoxel());
  return best;
}

double CFaceAnaData2Process::getMaxRange() const {
  // Starting at 0.0 means an empty list, or items with only negative maxima, report 0.
  double best = 0.0;
  for (int i = 0; i < totalItem; ++i)
    if (items[i]) best = std::max(best, items[i]->getPtRangeMax());
  return best;
}

int CFaceAnaData2Process::removeEmptyAna() {
  // Goes from the end because a deletion shifts later items down; those have already been checked,
  // so none is skipped.
  for (int i = totalItem - 1; i >= 0; --i)
    if (items[i] && !items[i]->voxels && !deleteCurrent3DPtBqv(i)) return 0;
  return 1;
}

int CFaceAnaData2Process::setPickSlice2AnaData(C3DPickqv* source, bool) {
  C3DPickqv* given = &pick;
  if (source) {
    pick = *source;
    given = source;
  }
  for (int i = 0; i < totalItem; ++i)
    if (items[i]) items[i]->set3DPick(given);
  return 1;
}

int CFaceAnaData2Process::setSelector2AnaData(C3DSelectqv* source, bool all) {
  // Without a source the selector is handed out as it stands, which show3DSelectDlg uses after
  // updating it itself.
  if (source) selector.synLocation(source);
  if (all) {
    for (int i = 0; i < totalItem; ++i)
      if (items[i]) items[i]->set3DSelectqv(&selector);
  } else if (CAnaDataqv* v = getAnaData(-1)) {
    v->set3DSelectqv(&selector);
  }
  return 1;
}
