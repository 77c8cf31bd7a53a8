// The surface-render facade: the renderer table, drawing the volumes of a list, its archive
// and the settings dialog.
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "render3d/mri_render_3d_surface_d3d/DlgMSI3DRendSettings.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndArchive.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace {
const char* const kTag = "FACE4SRFCRND";
const char* const kFormatError = "CFaceMsiRnd9File File format error";
const char* const kDrawAllocError = "Initializing Surface Rendering Engine error!";
const char* const kLoadAllocError = "Is memory enough?!";
constexpr INT32 kVersion = 20130327;

// Brings an out-of-range id to the nearest slot, so 120 becomes 98 and -5 becomes 0, and the
// result can index the table directly.
int clampSlot(int id) { return std::clamp(id, 0, CFaceMsiRnd::kSlots - 1); }
}  // namespace

CFaceMsiRnd::~CFaceMsiRnd() {
  cleanFmrData();
  m_pFaceAnaData = nullptr;
}

int CFaceMsiRnd::cleanFmrData() {
  // The loop takes each slot by reference so that the table entry itself becomes null. A later
  // call, from a load or the destructor, then deletes null pointers, which does nothing. The
  // current item is left as it is.
  for (CSfcRndqv*& r : m_pSfcRnd) {
    delete r;
    r = nullptr;
  }
  return 1;
}

int CFaceMsiRnd::releaseMvb(int id, bool all) {
  const auto release = [](CSfcRndqv* r) {
    r->_08realeasVtxBufMriMsi();
    r->_08realeasVtxBufCutEdg();
  };
  if (all) {
    for (CSfcRndqv* r : m_pSfcRnd)
      if (r) release(r);
    return 1;
  }
  // -1 is replaced by the current item before the range test. Other ids outside the table are
  // refused here, not limited as setMsiRnd does: 99 returns 0.
  if (id == -1) id = m_nCurrentRendID;
  if (id < 0 || id >= kSlots) return 0;
  if (m_pSfcRnd[id]) release(m_pSfcRnd[id]);
  return 1;
}

int CFaceMsiRnd::setDefaultSfcRndStep(int step) {
  m_nDefaultStep = std::clamp(step, 1, 8);
  return m_nDefaultStep;
}

// Sole place where drawing gets a new renderer. A filled slot is returned unchanged, so a later
// change of the default step does not reach it.
CSfcRndqv* CFaceMsiRnd::slotRenderer(int slot, const char* message) {
  if (!m_pSfcRnd[slot]) {
    CSfcRndqv* made = new (std::nothrow) CSfcRndqv;
    if (!made) {
      AfxMessageBox(message);
      return nullptr;
    }
    made->m_nGridStep = m_nDefaultStep;
    m_pSfcRnd[slot] = made;
  }
  return m_pSfcRnd[slot];
}

CSfcRndqv* CFaceMsiRnd8Show3D::getMsiRnd(int id) const {
  if (id == -1) id = m_nCurrentRendID;
  return id >= 0 && id < kSlots ? m_pSfcRnd[id] : nullptr;
}

int CFaceMsiRnd8Show3D::setMsiRnd(int id) {
  m_nCurrentRendID = clampSlot(id);
  return m_nCurrentRendID;
}

// Both helpers return references into the list, so an assignment to their result writes the list's
// own word.
INT32& CFaceMsiRnd8Show3D::showAllSwitch(CFaceAnaDataqv& list) { return list.optionWord1; }
INT32& CFaceMsiRnd8Show3D::drawnSurfaces(CFaceAnaDataqv& list) { return list.optionWord2; }

int CFaceMsiRnd8Show3D::showFacAnaAllVisible(CFaceAnaDataqv* list, CFaceVolumSourceImageqv* sources, CM3Dqv* engine,
                                             int visibleOnly) {
  if (!list) return 0;
  m_nRendItems = 0;
  // Volume i is drawn in slot i, so a list of 120 volumes is drawn up to item 98.
  const int items = std::min(list->getTotalVolumeItem(), kSlots);
  bool anyDrawn = false;
  for (int i = 0; i < items; ++i) {
    CAnaDataqv* volume = list->getAnaData(i);
    // A skipped volume uses up its index but gets no renderer, which keeps item and slot numbers
    // equal.
    if (!volume || (visibleOnly && !volume->show3DWord)) continue;
    CSfcRndqv* r = slotRenderer(i, kDrawAllocError);
    // Leaving here skips the write-back to the list below, while m_nRendItems keeps the sum
    // reached so far.
    if (!r) return 0;
    if (!r->showAna3D(volume, sources, engine)) continue;
    m_nRendItems += r->getRendItems();
    // With items 2, 4 and 5 drawn and 4 current in the list, 2 is taken first, 4 replaces it and 5
    // does not. If the list's current item is not drawn, 2 stays. If nothing is drawn, the earlier
    // current item stays.
    if (!anyDrawn || i == list->getCurrentAnaDataID()) m_nCurrentRendID = i;
    anyDrawn = true;
  }
  m_pFaceAnaData = list;
  drawnSurfaces(*list) = m_nRendItems;
  showAllSwitch(*list) = 1;
  list->currentItem = m_nCurrentRendID;
  return 1;
}

int CFaceMsiRnd8Show3D::showAnaDataSelect(CAnaDataqv* volume, int id, CFaceVolumSourceImageqv* sources,
                                          CM3Dqv* engine, int visibleOnly) {
  // Reset before the tests, so a refused call reports 0 surfaces while the current slot stays
  // unchanged.
  m_nRendItems = 0;
  if (!volume || (visibleOnly && !volume->show3DWord)) return 0;
  const int slot = clampSlot(id == -1 ? m_nCurrentRendID : id);
  CSfcRndqv* r = slotRenderer(slot, kDrawAllocError);
  if (!r) return 0;
  if (r->showAna3D(volume, sources, engine)) m_nRendItems = r->getRendItems();
  m_pAnaData = volume;
  // The pointer was kept by the last all-volumes draw and is not owned, so that list must still
  // exist when a single volume is drawn.
  if (m_pFaceAnaData) {
    showAllSwitch(*m_pFaceAnaData) = 0;
    drawnSurfaces(*m_pFaceAnaData) = m_nRendItems;
    m_pFaceAnaData->currentItem = slot;
  }
  m_nCurrentRendID = slot;
  return 1;
}

int CFaceMsiRnd9File::serialize(CArchive& ar) {
  return sfcrndfile::taggedRecord(ar, kTag, kFormatError, kVersion,
                                  [this](CArchive& a) { return serialize20130327(a); });
}

int CFaceMsiRnd9File::serialize20130327(CArchive& ar) {
  if (ar.IsStoring()) {
    for (CSfcRndqv* r : m_pSfcRnd) {
      // A presence flag is written for each of the 99 slots and a renderer body follows a 1. The
      // loader can thus read a fixed number of flags and needs no slot numbers.
      ar << INT32(r ? 1 : 0);
      if (r && !r->serialize(ar)) return 0;
    }
    ar << m_nCurrentRendID;
    return 1;
  }
  // The renderers are read into a new table, which replaces the facade's only when the whole
  // record was read: a refused or cut record keeps every renderer the facade had.
  std::array<std::unique_ptr<CSfcRndqv>, kSlots> loaded;
  for (auto& slot : loaded) {
    INT32 present = 0;
    ar >> present;
    if (!present) continue;
    slot.reset(new (std::nothrow) CSfcRndqv);
    if (!slot) {
      AfxMessageBox(kLoadAllocError);
      return 0;
    }
    // Returning here frees the renderers read so far through their unique_ptrs.
    if (!slot->serialize(ar)) return 0;
  }
  INT32 current = 0;
  ar >> current;
  // The current item indexes the table; no facade stores one outside it.
  if (current < 0 || current >= kSlots) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  // The old renderers must be deleted before their slots are overwritten, or they would leak. From
  // here on no step can refuse the record, so table and current item change together.
  cleanFmrData();
  for (int i = 0; i < kSlots; ++i) m_pSfcRnd[i] = loaded[i].release();
  m_nCurrentRendID = current;
  return 1;
}

CFaceMsiRndqv::~CFaceMsiRndqv() {
  // This body runs before the base destructor deletes the renderers, so the dialog, which holds a
  // pointer to this facade, goes first. The destructors are not virtual: destroy the object as a
  // CFaceMsiRndqv, not through a base pointer.
  delete m_pDlgSettings;
  m_pDlgSettings = nullptr;
}

int CFaceMsiRndqv::showDlgMSI3Dsetup(CWnd* parent, int id) {
  if (!m_pDlgSettings) m_pDlgSettings = new CDlgMSI3DRendSettings;
  // The dialog object outlives its window; when the window is gone, it is created again for the
  // same object.
  if (!m_pDlgSettings->GetSafeHwnd()) m_pDlgSettings->Create(CDlgMSI3DRendSettings::IDD, nullptr);
  // Item, facade and owner are set before loadSettings runs. No renderer is made here, so the
  // chosen slot may still be empty.
  setMsiRnd(id == -1 ? m_nCurrentRendID : id);
  m_pDlgSettings->m_pFace = this;
  m_pDlgSettings->m_pOwnerWnd = parent;
  m_pDlgSettings->ShowWindow(SW_SHOW);
  m_pDlgSettings->loadSettings();
  m_pDlgSettings->SetForegroundWindow();
  return 1;
}
