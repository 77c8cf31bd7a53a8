// The list of bio-images of a document.
#include "anatomy/bio_analysis_data/FaceBioAnaData.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "core/geometry/VolumeListSteps.h"
#include "ui/DlgInputString.h"

#include <algorithm>
#include <new>

// Owns a document's bio-images and tracks which one is current, with -1 for none. Most operations
// either forward to the current image or loop over the list, skipping empty slots. One selector
// belongs to the list and is linked into the images by pointer, so they share its position. Images
// made by initSurfaceMake or by a load have no such link until a later call such as linkSelectors
// sets it. Loading builds everything in locals and replaces the list only at the end.
CFaceBioAnaData::CFaceBioAnaData() { selector.m_clrOutline = 0xFF0000; }

// Destroys the images, so pointers obtained earlier from getAnaData or initSurfaceMake are dead
// afterwards.
int CFaceBioAnaData::clean3DPts() {
  images.clear();
  currentIndex = -1;
  return 1;
}

// -1 stands for the current image. The list keeps ownership, and null comes back for a bad index
// as well as for an empty slot.
CBioAnaDataqv* CFaceBioAnaData::getAnaData(int i) const {
  if (i == -1) i = currentIndex;
  if (i < 0 || i >= getTotalVolumeItem()) return nullptr;
  return images[static_cast<size_t>(i)].get();
}

void CFaceBioAnaData::linkSelectors() {
  for (auto& image : images)
    if (image) image->set3DSelectqv(&selector);
}

int CFaceBioAnaData::_backupCurrent3DPtData(bool force) {
  if (images.empty()) {
    AfxMessageBox("No  data for backup");
    return 0;
  }
  CBioAnaDataqv* c = current();
  return c ? c->_00bkupAnaData(force) : 0;
}

int CFaceBioAnaData::_redoCurrent3DPtData() {
  if (images.empty()) {
    AfxMessageBox("No volume data for clone");
    return 0;
  }
  CBioAnaDataqv* c = current();
  return c ? c->_00bkupAnaDataReturn() : 0;
}

// Only an empty list is refused; other indices are clamped, so 9 in a list of five selects 4.
int CFaceBioAnaData::setCurrentVolumeItem(int i) {
  if (images.empty()) return 0;
  currentIndex = std::clamp(i, 0, getTotalVolumeItem() - 1);
  return 1;
}

int CFaceBioAnaData::deleteCurrent3DPtBqv(int i) {
  if (images.empty()) return 0;
  if (i == -1) i = currentIndex;
  // An index that fails the check deletes nothing, yet the call still returns 1.
  if (checkVIindex(i)) images.erase(images.begin() + i);
  if (images.empty())
    currentIndex = -1;
  else
    currentIndex = std::clamp(currentIndex, 0, getTotalVolumeItem() - 1);
  return 1;
}

// Takes ownership, so the caller must not delete the image afterwards. It becomes the current one.
int CFaceBioAnaData::add3DPt(CBioAnaDataqv* image) {
  if (!image) return 0;
  image->set3DSelectqv(&selector);
  images.emplace_back(image);
  currentIndex = getTotalVolumeItem() - 1;
  return 1;
}

// New images go behind those already listed, while the first of the whole list becomes current and
// is returned. That is a new image only if the list was empty before. If an allocation fails, the
// images already made stay and currentIndex is not changed.
CBioAnaDataqv* CFaceBioAnaData::initSurfaceMake(int n) {
  if (n <= 0) {
    clean3DPts();
    return nullptr;
  }
  for (int k = 0; k < n; ++k) {
    auto* image = new (std::nothrow) CBioAnaDataqv;
    if (!image) return nullptr;
    images.emplace_back(image);
  }
  currentIndex = 0;
  return images.front().get();
}

int CFaceBioAnaData02Process::setSelector2AnaData(C3DSelectqv* box, bool all) {
  // Without a box the shared selector keeps its location and only the links are renewed.
  if (box) selector.synLocation(box);
  if (all) {
    linkSelectors();
  } else if (CBioAnaDataqv* c = current()) {
    c->set3DSelectqv(&selector);
  }
  return 1;
}

int CFaceBioAnaData02Process::getFiducialPtDimensionMm(double out[3]) {
  CBioAnaDataqv* c = current();
  return c ? c->getFiducialPtDimensionMm(out) : 0;
}

int CFaceBioAnaData02Process::checkFiducialPts() {
  CBioAnaDataqv* c = current();
  // Fewer than three counted points end the check before the image is asked.
  if (!c || c->fiducialsMm.getTotalFiduciaryPts(true) < 3) return 0;
  return c->checkFiducialPts(true);
}

// With all set the result is 1 whatever the single images answer; otherwise it is the current
// image's own result.
int CFaceBioAnaData02Process::setFiducial3DPt(int x, int y, int z, unsigned type, bool all) {
  if (all) {
    for (auto& image : images)
      if (image) image->setFiducial3DPt(x, y, z, type);
    return 1;
  }
  CBioAnaDataqv* c = current();
  return c ? c->setFiducial3DPt(x, y, z, type) : 0;
}

CFiducialqv* CFaceBioAnaData02Process::getFiducialPtsVoxel() const {
  CBioAnaDataqv* c = current();
  return c ? c->getFiducialPtsVoxel() : nullptr;
}

CSphereqv* CFaceBioAnaData02Process::getSphere() const {
  CBioAnaDataqv* c = current();
  return c ? c->getSphere() : nullptr;
}

int CFaceBioAnaData02Process::removeEmptyAna() {
  // Erasing closes the gaps, so indices taken before the call may name other images afterwards.
  std::erase_if(images, [](const std::unique_ptr<CBioAnaDataqv>& image) { return !image || !image->get3DPtData(); });
  return 1;
}

int CFaceBioAnaData02Process::synchronizeSelector2CurrentData() {
  CBioAnaDataqv* c = current();
  return c ? c->synchronize3DSelect(&selector) : 0;
}

// A given pick is copied into the list's own, which is what gets archived, but the images are
// linked to the caller's object. That object must therefore outlive the links. With null they are
// linked to the list's own pick.
int CFaceBioAnaData02Process::setPickSlice2AnaData(C3DPickqv* p, bool) {
  if (p) pick = *p;
  C3DPickqv* target = p ? p : &pick;
  for (auto& image : images)
    if (image) {
      image->set3DPickqv(target);
      // Works on the linked pick, so it has to follow the linking.
      image->synchronizePickSlic();
    }
  return 1;
}

double CFaceBioAnaData02Process::getMaxRange() const {
  double r = 0;
  for (const auto& image : images)
    if (image) r = std::max(r, image->getPtRangeMax());
  return r;
}

INT64 CFaceBioAnaData02Process::getMaxDimensionVoxel() const {
  INT64 r = 0;
  for (const auto& image : images)
    if (image) r = std::max(r, image->getMaxDimensionVoxel());
  return r;
}

// The lowest matching index wins; empty slots are passed over and -1 means no match.
int CFaceBioAnaData03Management::firstOfTissue(UINT32 tissue) const {
  for (int i = 0; i < getTotalVolumeItem(); ++i)
    if (images[static_cast<size_t>(i)] && images[static_cast<size_t>(i)]->getTissueType() == tissue) return i;
  return -1;
}

int CFaceBioAnaData03Management::currentTissue(UINT32 tissue, const char* missing) {
  const int i = firstOfTissue(tissue);
  if (i < 0) {
    AfxMessageBox(missing);
    return 0;
  }
  currentIndex = i;
  return 1;
}

// Selects the image of this tissue type, or makes one from the first image if there is none. When
// one is found, the name is not used and its own name stays.
int CFaceBioAnaData03Management::initSegmentItem(CString name, int tissue) {
  if (images.empty()) {
    AfxMessageBox("No structural data");
    return 0;
  }
  const int found = firstOfTissue(static_cast<UINT32>(tissue));
  if (found >= 0) {
    currentIndex = found;
  } else {
    const CBioAnaDataqv* first = images.front().get();
    auto* item = new (std::nothrow) CBioAnaDataqv;
    if (!item) {
      AfxMessageBox("Initialize bioanatomy data failed");
      return 0;
    }
    // The assignment is a deep copy, so later edits of the segment do not reach the first image.
    if (first) *item = *first;
    item->_00bkupAnaData(true);
    item->setNewName(name);
    item->setTissueType(static_cast<UINT32>(tissue));
    images.emplace_back(item);
    currentIndex = getTotalVolumeItem() - 1;
  }
  // Runs for a found image too, so its 2D display window is reset to the data range.
  if (CBioAnaDataqv* c = current()) c->checkDataRange();
  linkSelectors();
  return 1;
}

// Nothing is created until askToExtract agrees, so a refusal leaves the list as it was.
int CFaceBioAnaData03Management::cloneAnaDataqv(CWnd* wnd) {
  if (images.empty()) {
    AfxMessageBox("No structural data");
    return 0;
  }
  CBioAnaDataqv* source = current();
  if (!volumelist::askToExtract(source)) return 0;
  auto* clone = new (std::nothrow) CBioAnaDataqv;
  if (!clone) {
    AfxMessageBox("Initialize 3D points failed");
    return 0;
  }
  *clone = *source;
  // The forced backup is taken straight after the copy, before anything can edit the clone.
  clone->_00bkupAnaData(true);
  images.emplace_back(clone);
  currentIndex = getTotalVolumeItem() - 1;

  // The clone is already listed and current here, and it stays whatever the naming does.
  // currentIndex + 1 is its number counted from one.
  volumelist::nameExtracted<CDlgInputString>(*clone, wnd, currentIndex + 1, cloneCounter, &selector);
  return 1;
}

int CFaceBioAnaData03Management::findTissueType(int tissue) {
  return volumelist::activateTissueType(getTotalVolumeItem(), static_cast<UINT32>(tissue), currentIndex,
                                        [this](int i) { return images[static_cast<size_t>(i)].get(); });
}

int CFaceBioAnaData08show::set3DRenderStep(int mode, int step, bool all) {
  if (all) {
    for (auto& image : images)
      if (image) image->set3DRenderStep(mode, step);
  } else if (CBioAnaDataqv* c = current()) {
    c->set3DRenderStep(mode, step);
  }
  return 1;
}

// Hides all images first so that exactly the chosen one can be shown. An empty list counts as done
// and returns 1.
int CFaceBioAnaData08show::hideAllShowCurrentVolumeItem(int i) {
  if (images.empty()) return 1;
  if (i == -1) i = currentIndex;
  currentIndex = std::clamp(i, 0, getTotalVolumeItem() - 1);
  for (auto& image : images)
    if (image) image->shown = 0;
  if (CBioAnaDataqv* c = current()) c->shown = 1;
  return 1;
}

// With make, only the current index moves and no shown flag changes. Without it, i is merely
// validated: a current image that is shown is kept with result 0, else the first shown image
// becomes current with result 1. 0 also means that none is shown.
int CFaceBioAnaData08show::setShowActive(int i, bool make) {
  if (images.empty()) return 0;
  if (i == -1) i = currentIndex;
  if (!checkVIindex(i)) return 0;
  if (make) {
    currentIndex = i;
    return 1;
  }
  if (CBioAnaDataqv* c = current(); c && c->shown) return 0;
  for (int k = 0; k < getTotalVolumeItem(); ++k)
    if (images[static_cast<size_t>(k)] && images[static_cast<size_t>(k)]->shown) {
      currentIndex = k;
      return 1;
    }
  return 0;
}

// Shows all images of the tissue, and the last match becomes current, unlike firstOfTissue, which
// takes the lowest. Without a match everything ends up hidden, currentIndex stays, and the result
// is still 1.
int CFaceBioAnaData08show::setShowTissue(unsigned tissue) {
  bool matched = false;
  for (int k = 0; k < getTotalVolumeItem(); ++k) {
    CBioAnaDataqv* image = images[static_cast<size_t>(k)].get();
    if (!image) continue;
    if (image->getTissueType() == tissue) {
      image->shown = 1;
      currentIndex = k;
      matched = true;
    } else {
      image->shown = 0;
    }
  }
  if (!matched) {
    CString text;
    text.Format("Can't find  tissue for displaying:%d", static_cast<int>(tissue));
    AfxMessageBox(text);
  }
  return 1;
}

// Reaches only the 2D analysis windows; the window argument is not used.
int CFaceBioAnaData08show::invalidDataViewers(bool erase, CWnd*, bool all) {
  if (all) {
    for (auto& image : images)
      if (image) image->viewerAnalyz2DInvalidate(erase, nullptr, true);
  } else if (CBioAnaDataqv* c = current()) {
    c->viewerAnalyz2DInvalidate(erase, nullptr, true);
  }
  return 1;
}

// Registers the window with each image, so a change to any of them can repaint it. Repeated calls
// do no harm, as an image refuses a window it already lists.
int CFaceBioAnaData08show::viewer3DAdd(CWnd* w) {
  for (auto& image : images)
    if (image) image->viewer3DAdd(w);
  return 1;
}

int CFaceBioAnaData08show::viewer2DSgmntAdd(CWnd* w) {
  for (auto& image : images)
    if (image) image->viewerSgmnt2DAdd(w);
  return 1;
}

// Moves the cut along one axis, with axis 0, 1 or 2 indexing the arrays below. The position lives
// in cutX, cutY or cutZ between calls, so successive steps add up.
int CFaceBioAnaData08show::cutEdgeShow(int axis, int step, int positive, int fromPlane, C3DSelectqv* box,
                                       bool& wrapped) {
  if (!box) return 0;
  selector = *box;
  CBioAnaDataqv* c = current();
  if (images.empty() || !c) return 0;
  // Written only once box and current image are known, so after an earlier return the caller's
  // value is unchanged.
  wrapped = false;
  INT32* cut[3] = {&cutX, &cutY, &cutZ};
  const INT64 dim[3] = {c->dimX, c->dimY, c->dimZ};
  const INT64 plane[3] = {c->planeX, c->planeY, c->planeZ};
  const double spacing[3] = {c->spaceX, c->spaceY, c->spaceZ};
  INT64* centre[3] = {&box->m_nLocX, &box->m_nLocY, &box->m_nLocZ};
  const INT64 size[3] = {c->dimX, c->dimY, c->dimZ};
  if (!(spacing[axis] > 0)) return 0;  // no placement on an axis without a spacing
  INT32& pos = *cut[axis];
  pos += step;
  box->m_nSizeX = size[0];
  box->m_nSizeY = size[1];
  box->m_nSizeZ = size[2];
  // The box spans the whole grid and is centred at 0 on the other two axes, so only the chosen
  // axis is offset.
  for (int a = 0; a < 3; ++a)
    if (a != axis) *centre[a] = 0;
  // Overrides the step just added: the cut restarts from the displayed plane.
  if (fromPlane) pos = static_cast<INT32>(plane[axis]);
  // The position runs from -dim to 2 * dim. With dim 100, a step from 199 to 200 restarts at -100
  // and reports the wrap.
  if (pos <= -dim[axis] || pos >= 2 * dim[axis]) {
    pos = static_cast<INT32>(-dim[axis]);
    wrapped = true;
  }
  // With dim 100, position 20 and spacing 0.5, e is 40 and h is 50: the centre becomes 90 for
  // positive and -10 otherwise.
  const double e = pos / spacing[axis];
  const INT64 h = size[axis] / 2;
  *centre[axis] = static_cast<INT64>(positive ? h + e : e - h);
  for (auto& image : images)
    if (image) {
      image->set3DSelectqv(&selector);
      image->cutMode = 2;
      image->viewer3DInvalidate(TRUE, nullptr, true);
    }
  return 1;
}

int CFaceBioAnaData08show::cutEdgeShowX(int step, int positive, int fromPlane, C3DSelectqv* box, bool& wrapped) {
  return cutEdgeShow(0, step, positive, fromPlane, box, wrapped);
}

int CFaceBioAnaData08show::cutEdgeShowY(int step, int positive, int fromPlane, C3DSelectqv* box, bool& wrapped) {
  return cutEdgeShow(1, step, positive, fromPlane, box, wrapped);
}

int CFaceBioAnaData08show::cutEdgeShowZ(int step, int positive, int fromPlane, C3DSelectqv* box, bool& wrapped) {
  return cutEdgeShow(2, step, positive, fromPlane, box, wrapped);
}

// Storing and loading must keep the same order and widths: tag, version, settings, count, current
// index, then a flag before each image, then selector and pick. A change to one side needs the
// other and a new kVersion, since only an equal version is read.
int CFaceBioAnaData09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("FACEBIOANADATA") << static_cast<INT32>(kVersion);
    ar << label << setting << settingFlag << cloneCounter << static_cast<INT64>(images.size()) << currentIndex;
    for (auto& image : images) {
      const INT32 present = image ? 1 : 0;
      // An empty slot is stored as its flag alone.
      ar << present;
      if (image && !image->serializeCAnaDataqvx(ar)) return 0;
    }
    if (!selector.serialize(ar) || !pick.serialize(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("FACEBIOANADATA")) {
    AfxMessageBox("Face bioanatoical data File format error");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // A different version is refused without a message, unlike a wrong tag.
  if (version != kVersion) return 0;
  CString newLabel;
  INT32 newSetting = 0, newCounter = 0, newCurrent = -1;
  bool newFlag = false;
  INT64 n = 0;
  ar >> newLabel >> newSetting >> newFlag >> newCounter >> n >> newCurrent;
  // Every entry takes at least its four-byte flag: a count the archive cannot hold is refused
  // before anything is made.
  if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), sizeof(INT32))) {
    AfxMessageBox("Face bioanatoical data File format error");
    return 0;
  }
  std::vector<std::unique_ptr<CBioAnaDataqv>> loaded;
  // Stays -1 when the stored index names an empty slot or none. A non-negative index then falls
  // back to itself, capped at the last loaded image.
  int mappedCurrent = -1;
  for (INT64 k = 0; k < n; ++k) {
    INT32 present = 0;
    ar >> present;
    if (!present) continue;
    // The size before the push is the index this image is about to get. With slots image, empty,
    // image and stored index 2, it is 1.
    if (k == newCurrent) mappedCurrent = static_cast<int>(loaded.size());
    std::unique_ptr<CBioAnaDataqv> image(new (std::nothrow) CBioAnaDataqv);
    // Returning here destroys the images loaded so far and leaves the list unchanged; an exception
    // from the archive does the same.
    if (!image || !image->serializeCAnaDataqvx(ar)) return 0;
    loaded.push_back(std::move(image));
  }
  // Read into locals because a failure here must still leave the old list and its settings in
  // place.
  C3DSelectqv newSelector;
  C3DPickqv newPick;
  if (!newSelector.serialize(ar) || !newPick.serialize(ar)) return 0;

  // From here on nothing is read any more. The old images are destroyed, so pointers to them end
  // here.
  images = std::move(loaded);
  label = newLabel;
  setting = newSetting;
  settingFlag = newFlag;
  cloneCounter = newCounter;
  // The stored index counts the empty slots too, which are not kept: it follows its image.
  if (mappedCurrent >= 0)
    currentIndex = mappedCurrent;
  else
    currentIndex = images.empty() || newCurrent < 0 ? -1 : std::min(newCurrent, getTotalVolumeItem() - 1);
  selector = newSelector;
  pick = newPick;
  return 1;
}
