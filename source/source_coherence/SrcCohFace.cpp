// Source coherence set: item list, slice navigation, pruning, 2D link widths and its archive.
#include "source/source_coherence/SrcCohFace.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "source/source_coherence/DlgSrcCohManager.h"
#include "source/source_coherence/SrcCohData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {
// First string in the archive; serialize refuses any file whose leading string differs, so
// changing it makes existing .swnt files unreadable.
constexpr const char* kTag = "SRCCOHFACE";
constexpr const char* kFilter = "Source wave networks(*.swnt)|*.swnt|All Files(*.*)|*.*||";
}  // namespace

// ---- items and navigation -------------------------------------------------------------------

CSrcCohFace::~CSrcCohFace() { cleanSrcCohData(); }

// Strict lookup: an index outside the list gives null instead of the nearest item. With -1 the
// current index goes through the same bounds test, so a current index of -1 or one past the end
// also gives null.
CSrcCohDataqv* CSrcCohFace::getSrcCohData(int64_t index) const {
  if (index == -1) index = cohDataIDCrnt;
  if (index < 0 || index >= GetSize()) return nullptr;
  return itemAt(static_cast<INT_PTR>(index));
}

// The empty case must leave first, because std::clamp requires its lower bound not to exceed the
// upper one, and n - 1 would be -1.
int CSrcCohFace::clampedCurrent() const {
  const INT_PTR n = GetSize();
  if (n == 0) return -1;
  return static_cast<int>(std::clamp<INT_PTR>(cohDataIDCrnt, 0, n - 1));
}

// Lenient lookup: with 3 items, index 7 gives item 2 and index -5 gives item 0. The current index
// is clamped for the lookup only and is not corrected in the set.
CSrcCohDataqv* CSrcCohFace::getCohAnaData(int index) const {
  const INT_PTR n = GetSize();
  if (n == 0) return nullptr;
  const INT_PTR i = index == -1 ? cohDataIDCrnt : index;
  return itemAt(std::clamp<INT_PTR>(i, 0, n - 1));
}

CSrcCohDataqv* CSrcCohFace::getNextCohAnaData(int direction) {
  const INT_PTR n = GetSize();
  if (n == 0) return nullptr;
  INT_PTR i = INT_PTR(cohDataIDCrnt) + (direction >= 0 ? 1 : -1);
  // Leaving the list at either end lands on item 0. With 3 items, a step forward from 2 gives 0,
  // and a step back from 0 also stays at 0 and does not wrap to 2.
  if (i < 0 || i >= n) i = 0;
  cohDataIDCrnt = static_cast<int>(i);
  return itemAt(i);
}

int CSrcCohFace::setCohDataIDCrnt(int index) {
  const INT_PTR n = GetSize();
  if (n == 0) {
    // An empty set stores -1 here, whereas checkCorrectCrntSrcID stores 0, so callers must not
    // rely on one particular value for "no item".
    cohDataIDCrnt = -1;
    return 0;
  }
  cohDataIDCrnt = static_cast<int>(std::clamp<INT_PTR>(index, 0, n - 1));
  return 1;
}

int CSrcCohFace::getCoh2PtsListID(int index) const {
  // Negative indexes are stopped first because getSrcCohData reads -1 as "current item"; here -1
  // must mean "no item". The setters that take an index use the same guard.
  const CSrcCohDataqv* d = index < 0 ? nullptr : getSrcCohData(index);
  return d ? d->listRowId : -1;
}

int CSrcCohFace::setCoh2PtsListID(int index, int row) {
  CSrcCohDataqv* d = index < 0 ? nullptr : getSrcCohData(index);
  if (!d || row < 0) return 0;
  d->listRowId = row;
  return 1;
}

int CSrcCohFace::addCohData(CSrcCohDataqv* item) {
  if (item) Add(item);
  cohDataIDCrnt = static_cast<int>(GetSize() - 1);
  return static_cast<int>(GetSize());
}

double* CSrcCohFace::addSrcCohDataPt(int64_t slices, bool zero) {
  // The smart pointer frees the item if its storage cannot be had; ownership passes to the set
  // only at the release below. The returned pointer addresses the item's own values, so it must
  // not be used after the item is deleted.
  std::unique_ptr<CSrcCohDataqv> item(new (std::nothrow) CSrcCohDataqv);
  if (!item) return nullptr;
  double* p = item->checkInitSrcCoh(slices, zero);
  if (!p) return nullptr;
  addCohData(item.release());
  return p;
}

// Unlike addCohData, this appends without moving the current index, so a caller that wants the new
// item current must select it.
int CSrcCohFace::addCoherenceData(int n, const double* p1, const double* p2, double value, const CString& itemName) {
  auto* item = new (std::nothrow) CSrcCohDataqv;
  if (!item) return 0;
  item->setCoherenceData(n, p1, p2, value, itemName);
  Add(item);
  return static_cast<int>(GetSize());
}

double CSrcCohFace::shownValue(const CSrcCohDataqv& item) const {
  // -1 asks for the item's own active slice; any other negative slice reads as 0.
  return crntSlice == -1 ? item.getCohV(-1) : (crntSlice < 0 ? 0.0 : item.getCohV(crntSlice));
}

int CSrcCohFace::getSrcCohRange(double& min, double& max) {
  min = max = 0.0;
  if (GetSize() == 0 || itemAt(0) == nullptr) return 0;
  // The first item seeds both bounds, so a null first slot ends the call with 0 and the cached
  // range untouched. Later null slots are skipped.
  min = max = shownValue(*itemAt(0));
  for (INT_PTR i = 1; i < GetSize(); ++i) {
    if (const CSrcCohDataqv* d = itemAt(i)) {
      const double v = shownValue(*d);
      min = std::min(min, v);
      max = std::max(max, v);
    }
  }
  // The signed range is cached for getLinkSize4CohValue2D, which does not compute it itself. After
  // a change of slice or items this must run again, or link widths are scaled by the earlier
  // range.
  minCohV = min;
  maxCohV = max;
  return 1;
}

int CSrcCohFace::getSrcCohSlics(int64_t& min, int64_t& max) {
  min = max = 0;
  if (GetSize() == 0 || itemAt(0) == nullptr) return 0;
  min = max = itemAt(0)->getSlices();
  for (INT_PTR i = 1; i < GetSize(); ++i) {
    if (const CSrcCohDataqv* d = itemAt(i)) {
      min = std::min(min, d->getSlices());
      max = std::max(max, d->getSlices());
    }
  }
  minSlices = min;
  maxSlices = max;
  return 1;
}

int CSrcCohFace::cleanSrcCohData() {
  // The array holds untyped pointers, so the cast is what makes each item's destructor run. The
  // current index is left alone and may then point past the end; callers reset or replace it.
  for (void* p : *this) delete static_cast<CSrcCohDataqv*>(p);
  RemoveAll();
  return 1;
}

// Returns the set to an empty state with its slices at 0; the drawing settings, such as link sizes
// and colours, stay as they are.
int CSrcCohFace::resetCohGeneralInfo() {
  cleanSrcCohData();
  cohDataIDCrnt = 0;
  crntSlice = endSlice = minSlices = maxSlices = 0;
  name = "Non";
  return 1;
}

// Shared by the three slice functions below. A slice outside the current item's range becomes 0:
// with 4 slices, next from 3 wraps to 0, while previous from 0 asks for -1 and stays at 0. Both
// ends of the slice window are set to the same slice, so a wider window collapses.
int64_t CSrcCohFace::stepSlice(int64_t slice) {
  const int i = clampedCurrent();
  const CSrcCohDataqv* d = i < 0 ? nullptr : itemAt(i);
  if (!d) return 0;
  if (slice < 0 || slice >= d->getSlices()) slice = 0;
  crntSlice = endSlice = slice;
  return slice;
}

int64_t CSrcCohFace::getNextSlice() { return stepSlice(crntSlice + 1); }
int64_t CSrcCohFace::getPreviousSlice() { return stepSlice(crntSlice - 1); }
int64_t CSrcCohFace::setCohDataSlice(int64_t slice) { return stepSlice(slice); }

// ---- deletion and repair ----------------------------------------------------------------------

int CSrcCohFace2Prcs::deleteCohPts(int index, bool repair) {
  if (index < 0 || index >= GetSize()) return 0;
  // The item has to be freed before its slot goes, since RemoveAt drops only the pointer. Without
  // repair the current index may be out of range afterwards; a caller deleting several items can
  // then call checkCorrectCrntSrcID once at the end.
  delete itemAt(index);
  RemoveAt(index);
  if (repair) checkCorrectCrntSrcID();
  return 1;
}

int CSrcCohFace2Prcs::cutLowCorrelatPts(double threshold) {
  // Walks from the end so that a removal shifts only slots already visited. The magnitude counts:
  // with a threshold of 0.1, -0.05 is deleted while -0.5 and exactly 0.1 stay. Null slots are
  // kept.
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
    CSrcCohDataqv* d = itemAt(i);
    if (d && std::fabs(shownValue(*d)) < threshold) {
      delete d;
      RemoveAt(i);
    }
  }
  return checkCorrectCrntSrcID();
}

int CSrcCohFace2Prcs::checkCorrectCrntSrcID() {
  // An empty list gives -1 from clampedCurrent, which is raised to 0, so the first item added
  // later is already the current one.
  cohDataIDCrnt = std::max(clampedCurrent(), 0);
  return 1;
}

int CSrcCohFace2Prcs::checkCorrectSrcCohSlices() {
  const int i = clampedCurrent();
  const CSrcCohDataqv* d = i < 0 ? nullptr : itemAt(i);
  if (!d) return 0;
  const int64_t n = d->getSlices();
  // Pulls the slice window into the current item's range, start first because the end is then
  // compared with it. With 5 slices, start 7 and end 2 become 4 and 4. With no slices the end
  // passes through -1 and the last test brings it back to 0.
  crntSlice = n <= 0 ? 0 : std::clamp<int64_t>(crntSlice, 0, n - 1);
  if (endSlice < crntSlice) endSlice = crntSlice;
  if (endSlice >= n) endSlice = n - 1;
  if (endSlice < 0) endSlice = 0;
  return 1;
}

// ---- display ----------------------------------------------------------------------------------

int CSrcCohFace8show::setCohPtShow(int index, bool flag) {
  CSrcCohDataqv* d = index < 0 ? nullptr : getSrcCohData(index);
  if (!d) return 0;
  d->show = flag;
  return 1;
}

int CSrcCohFace8show::setCohPtSelect(int index, bool flag) {
  CSrcCohDataqv* d = index < 0 ? nullptr : getSrcCohData(index);
  if (!d) return 0;
  d->selected = flag ? 1 : 0;
  return 1;
}

int CSrcCohFace8show::getLinkSize4CohValue2D(double value) const {
  // The larger magnitude of the cached range stands for full width, so strong negative and strong
  // positive values are drawn equally thick.
  const double top = std::fabs(maxCohV) >= std::fabs(minCohV) ? std::fabs(maxCohV) : std::fabs(minCohV);
  const double r = top - cohThreshold;
  // Written as a negated comparison so that an undefined range also ends here with width 1, and
  // the division below has a positive divisor.
  if (!(r > 0)) return 1;
  // Linear scale from the threshold to the top of the range. With sizes 1 to 4, threshold 0.2 and
  // a top of 0.8, the value -0.5 gives 1 + 0.3 * 3 / 0.6 = 2.5, which is cut to 2.
  double w = linkSize2D + (std::fabs(value) - cohThreshold) * (linkSizeMax2D - linkSize2D) / r;
  // Bounded in double before the conversion, so huge or undefined values cannot overflow it.
  if (!(w >= linkSize2D)) w = linkSize2D;
  if (w > linkSizeMax2D) w = linkSizeMax2D;
  return static_cast<int>(std::trunc(w));
}

// ---- archive and files ------------------------------------------------------------------------

int CSrcCohFace9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Tag and version come before all else, since loading chooses the layout from them. The
    // version written must match the layout routine called next.
    ar << CString(kTag) << int(kVersion);
    const int result = serialize20160429(ar);
    ar.Flush();
    return result;
  }
  CString tag;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox("Unknown source coherence face file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == kVersionOld) return serialize20120222(ar);
  if (version == kVersion) return serialize20160429(ar);
  AfxMessageBox("Source coherence face format error!");
  return 0;
}

int CSrcCohFace9File::serialize20120222(CArchive& ar) {
  if (ar.IsStoring()) return 0;  // the old layout is read only
  if (!serializeItems(ar)) return 0;
  loadParams20120222(ar);
  return 1;
}

int CSrcCohFace9File::serialize20160429(CArchive& ar) {
  if (!serializeItems(ar)) return 0;
  serializeParams20160429(ar);
  return 1;
}

int CSrcCohFace9File::serializeItems(CArchive& ar) {
  if (ar.IsStoring()) {
    // The slot count includes null items, each marked by a flag of 0, so a reader knows whether
    // item data follows. Loading skips those slots, and the loaded list can be shorter than the
    // count.
    ar << static_cast<long long>(GetSize()) << cohDataIDCrnt;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      CSrcCohDataqv* d = itemAt(i);
      ar << int(d ? 1 : 0);
      if (d && !d->serialize(ar)) return 0;
    }
    return 1;
  }
  cleanSrcCohData();
  long long slots = 0;
  ar >> slots >> cohDataIDCrnt;
  // Nothing is allocated from the count: each slot is read in turn, so a count beyond the data
  // ends in the archive's end-of-file error.
  for (long long i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    auto item = std::make_unique<CSrcCohDataqv>();
    // On failure the smart pointer frees the unfinished item, while items read earlier stay in the
    // set.
    if (!item->serialize(ar)) return 0;
    Add(item.release());
  }
  return 1;
}

// The archive has no field names, so the load chain must follow the store chain field by field, in
// order and in type. A new field needs a new version number, or existing files would be misread
// from that point on.
void CSrcCohFace9File::serializeParams20160429(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name << static_cast<long long>(minSlices) << static_cast<long long>(maxSlices)
       << static_cast<long long>(crntSlice) << static_cast<long long>(endSlice) << minCohV << maxCohV;
    ar << showLinks2D << showArrows2D << optionFlag << linkSizeByValue2D << linkSize3D << linkSizeMax3D << linkSize2D
       << linkSizeMax2D << showHubs2D << hubSize3D << hubSizeMax3D << hubSize2D << hubSizeMax2D << maxLinks2D
       << cohThreshold << reservedA << drawMode2D << reservedB << int(linkColour) << int(negColour)
       << int(posColour) << reservedC;
    return;
  }
  long long s[4] = {0, 0, 0, 0};
  int colours[3] = {0, 0, 0};
  ar >> name >> s[0] >> s[1] >> s[2] >> s[3] >> minCohV >> maxCohV;
  ar >> showLinks2D >> showArrows2D >> optionFlag >> linkSizeByValue2D >> linkSize3D >> linkSizeMax3D >> linkSize2D >>
      linkSizeMax2D >> showHubs2D >> hubSize3D >> hubSizeMax3D >> hubSize2D >> hubSizeMax2D >> maxLinks2D >>
      cohThreshold >> reservedA >> drawMode2D >> reservedB >> colours[0] >> colours[1] >> colours[2] >> reservedC;
  minSlices = s[0];
  maxSlices = s[1];
  crntSlice = s[2];
  endSlice = s[3];
  linkColour = static_cast<COLORREF>(colours[0]);
  negColour = static_cast<COLORREF>(colours[1]);
  posColour = static_cast<COLORREF>(colours[2]);
}

// The old layout holds just one hub size and one link size, both for 3D; the other drawing
// settings keep the values the set had before loading.
void CSrcCohFace9File::loadParams20120222(CArchive& ar) {
  long long s[4] = {0, 0, 0, 0};
  ar >> name >> s[0] >> s[1] >> s[2] >> s[3] >> minCohV >> maxCohV >> hubSize3D >> linkSize3D;
  minSlices = s[0];
  maxSlices = s[1];
  crntSlice = s[2];
  endSlice = s[3];
}

// Copies the settings but no items. openFaceSrcWavNetwk uses it in both directions, so a field
// left out here would be lost when a file is opened, even if the archive holds it.
void CSrcCohFace9File::copySettings(const CSrcCohFace& f) {
  cohDataIDCrnt = f.cohDataIDCrnt;
  name = f.name;
  crntSlice = f.crntSlice;
  endSlice = f.endSlice;
  minSlices = f.minSlices;
  maxSlices = f.maxSlices;
  minCohV = f.minCohV;
  maxCohV = f.maxCohV;
  showLinks2D = f.showLinks2D;
  showArrows2D = f.showArrows2D;
  optionFlag = f.optionFlag;
  linkSizeByValue2D = f.linkSizeByValue2D;
  linkSize3D = f.linkSize3D;
  linkSizeMax3D = f.linkSizeMax3D;
  linkSize2D = f.linkSize2D;
  linkSizeMax2D = f.linkSizeMax2D;
  showHubs2D = f.showHubs2D;
  hubSize3D = f.hubSize3D;
  hubSizeMax3D = f.hubSizeMax3D;
  hubSize2D = f.hubSize2D;
  hubSizeMax2D = f.hubSizeMax2D;
  maxLinks2D = f.maxLinks2D;
  cohThreshold = f.cohThreshold;
  reservedA = f.reservedA;
  drawMode2D = f.drawMode2D;
  reservedB = f.reservedB;
  linkColour = f.linkColour;
  negColour = f.negColour;
  posColour = f.posColour;
  reservedC = f.reservedC;
}

int CSrcCohFace9File::openFaceSrcWavNetwk(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return 0;
  // Read into a separate set that starts with these settings (an old file keeps the ones it
  // does not hold); the set takes its content only when the whole file was read.
  CSrcCohFace9File loaded;
  loaded.copySettings(*this);
  int result = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    result = loaded.serialize(ar);
  } catch (const CArchiveException&) {
    AfxMessageBox("Open source wave network file error: the file is damaged or cut short!");
    result = 0;
  }
  file.Close();
  if (!result) return 0;
  cleanSrcCohData();
  for (void* p : loaded) Add(p);
  // The pointers now belong to this set, so the temporary set has to forget them; otherwise its
  // destructor would delete the same items again.
  loaded.RemoveAll();
  copySettings(loaded);
  return 1;
}

int CSrcCohFace9File::openFaceSrcWavNetwkStd() {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, CString(kFilter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  return openFaceSrcWavNetwk(dialog.GetPathName());
}

int CSrcCohFace9File::saveFaceSrcWavNetwk(const CString& path) {
  if (!afx::saveArchive(path, [this](CArchive& ar) { return serialize(ar) == 1; }, 4096)) {
    AfxMessageBox(CString("Save source wave network file error: ") + path);
    return 0;
  }
  return 1;
}

int CSrcCohFace9File::saveFaceSrcWavNetwkStd() {
  // The set's name doubles as the suggested file name, so an empty one is replaced in the set
  // itself, and this stays even if the user cancels.
  if (name.IsEmpty()) name = "Source Wave Network.swnt";
  CFileDialog dialog(FALSE, CString(), name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kFilter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  CString path = dialog.GetPathName();
  if (path.IsEmpty()) return 0;
  if (path.Find(CString(".swnt")) < 0) path += ".swnt";
  return saveFaceSrcWavNetwk(path);
}

// ---- complete set -----------------------------------------------------------------------------

CSrcCohFaceqv::~CSrcCohFaceqv() {
  // Runs before the base destructor frees the items, so the dialog is gone while the items it
  // lists still exist.
  delete manager;
  manager = nullptr;
}

int CSrcCohFaceqv::showDlgSrcCoherenceManager(CWnd* parent, CSrcCohFace9File* (*)(int)) {
  if (!manager) {
    auto* made = new (std::nothrow) CDlgSrcCohManager;
    if (!made) return 0;
    // The list points at this set before the window is created. The manager is stored only after
    // Create succeeds, so a failed attempt leaves the pointer null and the next call tries again.
    made->list.set = this;
    if (!made->Create(CDlgSrcCohManager::IDD, parent)) {
      delete made;
      return 0;
    }
    manager = made;
  }
  manager->ShowWindow(SW_SHOWNORMAL);
  return manager->attachSet(this);
}

// Compares just the item counts, and the result is 1 even after the message.
int CSrcCohFaceqv::sumDatSetSrc(const CSrcCohFaceqv& other) {
  if (GetSize() != other.GetSize()) AfxMessageBox("The coherence dataset does not match!?");
  return 1;
}
