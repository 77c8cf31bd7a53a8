// The lower layers of the segmentation facade: the point set's life, viewer registration on its
// volume, and the settings block.
#include "anatomy/segmentation/3DSurfaceMaker8File.h"

#include "anatomy/segmentation/3DPtB.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "anatomy/analysis_data/AnaData6Viewers.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <memory>
#include <new>

// Owns the point set and passes the facade's calls on to it or to its current volume.
// initSurfaceMake and the loading of a settings block create the set; replacePointSet swaps or
// removes it and tells the derived layers through pointSetGone. The destructor deletes the set
// directly, without that hook. The forwarding methods cope with a missing point set by answering a
// fixed value, so callers need not test for one. The settings block nests the point set's own
// block behind a flag.
C3DSurfaceMaker::~C3DSurfaceMaker() { delete m_p3DPtB; }

// Can be called repeatedly: an existing point set is reused. If only the renderer fails, the
// answer is null but the new point set stays in m_p3DPtB.
C3DPtBqv* C3DSurfaceMaker::initSurfaceMake() {
  if (m_p3DPtB == nullptr) m_p3DPtB = new (std::nothrow) C3DPtBqv;
  if (m_p3DPtB == nullptr) return nullptr;
  if (m_p3DPtB->getAnaDataRnd(true) == nullptr) return nullptr;
  return m_p3DPtB;
}

// Tests the member, not the result of initSurfaceMake, so a missing renderer does not stop the
// binding. A null list answers 0, yet the point set may have been created by then.
int C3DSurfaceMaker::setFaceAna(CFaceAnaDataqv* faceAna) {
  initSurfaceMake();
  if (m_p3DPtB == nullptr || faceAna == nullptr) return 0;
  m_p3DPtB->setFaceAna(faceAna);
  return 1;
}

// Goes through replacePointSet rather than a plain delete, so that pointSetGone runs for the
// windows and toolbars holding the set.
int C3DSurfaceMaker::clean3DPts() {
  replacePointSet(nullptr);
  return 1;
}

int C3DSurfaceMaker::updateDlgTools() {
  AfxMessageBox("Should not call C3DSurfaceMaker::updateDlgTools() ");
  return 1;
}

// Nothing holds the point set at this level. An override runs while the old set still exists but
// just before it is deleted, so it must not keep the pointer.
void C3DSurfaceMaker::pointSetGone(C3DPtBqv*) {}

void C3DSurfaceMaker::replacePointSet(C3DPtBqv* points) {
  C3DPtBqv* old = m_p3DPtB;
  // Without this test, passing the current set would delete it while m_p3DPtB still points to it.
  if (old == points) return;
  // The member changes first, so code run from pointSetGone already finds the new set, or null, in
  // m_p3DPtB. The delete comes last because the hook receives the old pointer.
  m_p3DPtB = points;
  if (old != nullptr) pointSetGone(old);
  delete old;
}

int C3DSurfaceMaker::cutEdgeShow(int x, int y, int z, CWnd* view) {
  return m_p3DPtB != nullptr ? m_p3DPtB->cutEdgeShow(x, y, z, view) : 0;
}

int C3DSurfaceMaker1Display::markSurfacePoints() {
  if (m_p3DPtB != nullptr) m_p3DPtB->markSurfacePointsMk1(1);
  return 1;
}

int C3DSurfaceMaker1Display::markVisibleSam2VolumeMk1(CFaceVolumSourceImageqv* images, int) {
  return m_p3DPtB != nullptr ? m_p3DPtB->markVisibleSam2VolumeMk1(images) : 0;
}

// Answers 1 as soon as a point set exists, even if its renderer could not be made.
int C3DSurfaceMaker1Display::setSam2Volume(CFaceVolumSourceImageqv*) {
  initSurfaceMake();
  return m_p3DPtB != nullptr ? 1 : 0;
}

namespace {
// Folds two cases, no point set and no volume, into one null, so each forwarder below needs a
// single test.
CAnaDataqv* volumeOf(const C3DPtBqv* points) { return points != nullptr ? points->m_pAnaData : nullptr; }
}  // namespace

int C3DSurfaceMaker2AViewer::viewer3DAdd(CWnd* view) {
  CAnaDataqv* v = volumeOf(m_p3DPtB);
  return v != nullptr ? v->viewer3DAdd(view) : 0;
}

int C3DSurfaceMaker2AViewer::viewer3DInvalidate(int erase, CWnd* view, bool all) {
  CAnaDataqv* v = volumeOf(m_p3DPtB);
  return v != nullptr ? v->viewer3DInvalidate(erase, view, all) : 0;
}

int C3DSurfaceMaker2AViewer::viewer3DRemove(CWnd* view, bool all) {
  CAnaDataqv* v = volumeOf(m_p3DPtB);
  return v != nullptr ? v->viewer3DRemove(view, all) : 0;
}

int C3DSurfaceMaker2AViewer::viewerSgmnt2DAdd(CWnd* view) {
  CAnaDataqv* v = volumeOf(m_p3DPtB);
  return v != nullptr ? v->viewerSgmnt2DAdd(view) : 0;
}

int C3DSurfaceMaker2AViewer::viewerSgmnt2DInvalidate(int erase, CWnd* view, bool all) {
  CAnaDataqv* v = volumeOf(m_p3DPtB);
  return v != nullptr ? v->viewerSgmnt2DInvalidate(erase, view, all) : 0;
}

// The volume must exist: the three set2DPlanes methods test it before they call this. The null
// view with all set to true addresses the viewers as a whole, not one window.
void C3DSurfaceMaker2AViewer::invalidate2DViewers() {
  CAnaDataqv* v = volumeOf(m_p3DPtB);
  v->viewerSgmnt2DInvalidate(0, nullptr, true);
  v->viewerAnalyz2DInvalidate(0, nullptr, true);
}

int C3DSurfaceMaker2AViewer::set2DPlanes4DigitTrack(float x, float y, float z) {
  CAtmDta2DRndqv* r = m_p3DPtB != nullptr ? m_p3DPtB->getAnaDataRnd(false) : nullptr;
  // Also guards invalidate2DViewers below, which uses the volume without a test of its own.
  if (r == nullptr || volumeOf(m_p3DPtB) == nullptr) return 0;
  // The renderer itself takes the point here, before its update; the two methods below hand the
  // point to the volume instead.
  r->setDisplayPlanes4DigitTrakPtr(x, y, z);
  r->update3PlaneDisplay(false, true);
  invalidate2DViewers();
  return 1;
}

int C3DSurfaceMaker2AViewer::set2DPlanes4Dipole(float x, float y, float z) {
  CAtmDta2DRndqv* r = m_p3DPtB != nullptr ? m_p3DPtB->getAnaDataRnd(false) : nullptr;
  if (r == nullptr || volumeOf(m_p3DPtB) == nullptr) return 0;
  r->update3PlaneDisplay(false, true);
  volumeOf(m_p3DPtB)->setDisplayPlanes4centerPt(x, y, z);
  // Comes after the volume has its new planes, so that the repaint is asked for with the final
  // position.
  invalidate2DViewers();
  return 1;
}

int C3DSurfaceMaker2AViewer::set2DPlanes4voxel(int x, int y, int z) {
  CAtmDta2DRndqv* r = m_p3DPtB != nullptr ? m_p3DPtB->getAnaDataRnd(false) : nullptr;
  if (r == nullptr || volumeOf(m_p3DPtB) == nullptr) return 0;
  r->update3PlaneDisplay(false, true);
  volumeOf(m_p3DPtB)->set2DPlanes4voxel(x, y, z);
  invalidate2DViewers();
  return 1;
}

namespace {
// Runs a point-set operation when there is a point set; 1 either way.
template <class Op>
int onPoints(C3DPtBqv* points, Op op) {
  // The operation's own result is dropped, so the callers' 1 does not tell whether any voxel
  // changed.
  if (points != nullptr) op(*points);
  return 1;
}
}  // namespace

int C3DSurfaceMaker2Process::cutSkinAll() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.cutSkinAll(); });
}
int C3DSurfaceMaker2Process::deleteVisible3DPts() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.deleteVisible3DPts(); });
}
int C3DSurfaceMaker2Process::deleteNonVisible3DPts() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.deleteNonVisible3DPts(); });
}
int C3DSurfaceMaker2Process::deleteMk1Pt3D() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.deleteMk1Pt3D(); });
}
int C3DSurfaceMaker2Process::deleteMk2Pt3D() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.deleteMk2Pt3D(); });
}
int C3DSurfaceMaker2Process::deleteNonMk1Pt3D() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.deleteNonMk1Pt3D(); });
}
int C3DSurfaceMaker2Process::deleteNonMk2Pt3D() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.deleteNonMk2Pt3D(); });
}
int C3DSurfaceMaker2Process::doMk1ToMk2() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.doMk1ToMk2(); });
}
int C3DSurfaceMaker2Process::doMk2ToMk1() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.doMk2ToMk1(); });
}
int C3DSurfaceMaker2Process::doMkExchange1_2() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.doMkExchange1_2(); });
}
int C3DSurfaceMaker2Process::reverseMk1Pt3D() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.reverseMarkPt3DMk1(); });
}
int C3DSurfaceMaker2Process::reverseMk2Pt3D() {
  return onPoints(m_p3DPtB, [](C3DPtBqv& p) { p.reverseMark2Pt3D(); });
}
int C3DSurfaceMaker2Process::markAllPtMk1(int on) {
  onPoints(m_p3DPtB, [on](C3DPtBqv& p) { p.markM1AllPt(on); });
  // Runs even without a point set. The call is virtual: an object that does not override it would
  // show the base class's message box here.
  updateDlgTools();
  return 1;
}
int C3DSurfaceMaker2Process::markAllPtMk2(int on) {
  onPoints(m_p3DPtB, [on](C3DPtBqv& p) { p.markAllPtMk2(on); });
  updateDlgTools();
  return 1;
}
int C3DSurfaceMaker2Process::markMkMkAllPt(unsigned short mark, bool on) {
  onPoints(m_p3DPtB, [mark, on](C3DPtBqv& p) { p.markMkMkAllPt(mark, on); });
  updateDlgTools();
  return 1;
}

int C3DSurfaceMaker2Process1::setMergeDpl(bool merge) {
  // Without a volume nothing is set and the answer is still 1.
  if (CAnaDataqv* v = volumeOf(m_p3DPtB)) v->set3DRendMergeModality(merge ? 2u : 0u);
  return 1;
}

// When loading, the version is read only after the tag matched, and both refusals share one
// message. A refused block leaves the archive just behind what was read, and the point set is
// untouched.
int C3DSurfaceMaker8File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("FACESEGAMENTDATA") << static_cast<INT32>(kVersion);
    serialize20101004(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag.CompareNoCase(CString("FACESEGAMENTDATA")) == 0) {
    INT32 version = 0;
    ar >> version;
    if (version == kVersion) return serialize20101004(ar);
  }
  AfxMessageBox("Face Segmentation:Wrong file format or version ");
  return 0;
}

int C3DSurfaceMaker8File::serialize20101004(CArchive& ar) {
  if (ar.IsStoring()) {
    if (m_p3DPtB == nullptr) {
      // The flag alone stands for a missing point set. With one, the archive holds tag, version,
      // 1, and then the nested block with a tag and version of its own.
      ar << static_cast<INT32>(0);
      return 1;
    }
    ar << static_cast<INT32>(1);
    return m_p3DPtB->serialize3DPtB6Filex(ar);
  }
  INT32 flag = 0;
  ar >> flag;
  // A stored 0 is a valid state, not an error: the current point set is removed. Any other value
  // means that a nested block follows.
  if (flag == 0) {
    clean3DPts();
    return 1;
  }
  // Reads into a separate set, which the smart pointer frees if the block is refused or the
  // archive throws; the current set is not touched until the read succeeded.
  std::unique_ptr<C3DPtBqv> points(new (std::nothrow) C3DPtBqv);
  if (!points) return 0;
  // A refused point-set block answers 0: reporting 1 would let the enclosing archive read on
  // from the middle of the block; the old point set is kept.
  if (!points->serialize3DPtB6Filex(ar)) return 0;
  // release hands ownership over to the facade, and replacePointSet deletes the old set. No volume
  // list is bound here; setFaceAna does that.
  replacePointSet(points.release());
  return 1;
}
