// The source-image facade: its renderer slots, the overlay pass and the single-image shows.
#include "render3d/meg_render_3d_d3d/FaceSrcImg3D.h"

#include "render3d/meg_render_3d_d3d/DlgSrcImg3DRendSettings.h"
#include "render3d/meg_render_3d_d3d/SrcImg3D.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <new>

// Slots are filled on demand by checkRendItem and keep their renderers from one show to the next,
// so grids and buffers can be reused. They are freed here or by cleanSI3Ddata; the engine, the
// image and the image set are only referenced.
CFaceSrcImg3D::~CFaceSrcImg3D() { cleanSI3Ddata(); }

int CFaceSrcImg3D::setM3D(CM3Dqv* engine) {
  m_pM3D = engine;
  for (CSrcImg3Dqv* r : m_pRendItems)
    if (r) r->m_pM3D = engine;
  return 1;
}

// Index -1 stands for the current slot. That slot may itself be -1 after an overlay pass that drew
// nothing, which the range check turns into null.
CSrcImg3Dqv* CFaceSrcImg3D::getSI3DRender(int index) {
  if (index == -1) index = m_nCurrentRendID;
  if (index < 0 || index >= kSlots) return nullptr;
  return m_pRendItems[index];
}

int CFaceSrcImg3D::refresh(bool all) {
  if (all) {
    for (CSrcImg3Dqv* r : m_pRendItems)
      if (r) r->_bVtxBufRelease();
  } else if (CSrcImg3Dqv* r = getSI3DRender(-1)) {
    r->_bVtxBufRelease();
  }
  return 1;
}

// Returns 1 for a valid slot even when it holds no renderer, as there is then nothing to release.
int CFaceSrcImg3D::releaseMvb(int index, bool all) {
  if (all) return refresh(true);
  if (index == -1) index = m_nCurrentRendID;
  if (index < 0 || index >= kSlots) return 0;
  if (m_pRendItems[index]) m_pRendItems[index]->_bVtxBufRelease();
  return 1;
}

int CFaceSrcImg3D::cleanSI3Ddata() {
  // Taken by reference so that the slot itself is cleared; a second call, or the destructor
  // afterwards, then deletes only nulls.
  for (CSrcImg3Dqv*& r : m_pRendItems) {
    delete r;
    r = nullptr;
  }
  return 1;
}

CSrcImg3Dqv* CFaceSrcImg3D::checkRendItem(int i) {
  if (i < 0 || i >= kSlots) return nullptr;
  if (!m_pRendItems[i]) m_pRendItems[i] = new (std::nothrow) CSrcImg3Dqv;
  return m_pRendItems[i];
}

int CFaceSrcImg3D3Rend::showSamFace(CFaceVolumSourceImageqv* faces, CM3Dqv* engine, int force) {
  m_nTotalRendItems = 0;
  m_pFaceSam = faces;
  m_pM3D = engine;
  // Leaving here keeps the previous image and current slot; only the count, the set and the engine
  // have changed.
  if (!faces || !faces->getShowSamFace3D() || faces->getTotalSamFiles() <= 0) return 0;
  m_pSam = nullptr;
  m_nCurrentRendID = -1;
  bool taken = false;
  const int current = faces->getCurrentSamFileID();
  // Image i always uses slot i, so images from index 99 on are not drawn.
  const int count = faces->getTotalSamFiles() < kSlots ? faces->getTotalSamFiles() : kSlots;
  for (int i = 0; i < count; ++i) {
    CVolumSourcImagqv* image = faces->samFiles[i];
    if (!image || !image->shown) continue;
    CSrcImg3Dqv* r = checkRendItem(i);
    if (!r) return 0;
    // The overlay draws every image as a single-colour surface in its basic colour.
    const int viewMode = r->m_nViewMode, colorMode = image->colorMode;
    r->m_nViewMode = 0;
    image->colorMode = 0;
    if (r->showSam3DMltVlm(image, engine, force)) {
      ++m_nTotalRendItems;
      // The first image drawn is the fallback and the set's current file overrides it. With
      // current 2 and images 0, 2 and 5 drawn, slot 0 is taken first, then 2, and 5 changes
      // nothing.
      if (!taken || i == current) {
        m_pSam = image;
        m_nCurrentRendID = i;
        taken = true;
      }
    }
    // Both modes are put back whether or not the image was drawn, so the overlay leaves no trace
    // in later single-image shows.
    r->m_nViewMode = viewMode;
    image->colorMode = colorMode;
  }
  // Only a drawn image becomes the set's current file: a pass that drew nothing (a lost device)
  // would otherwise move the user's current file to the first one.
  if (taken && m_nCurrentRendID != current) {
    faces->setCurrentSamFile(m_nCurrentRendID);
    faces->updateSameFileManager();
  }
  return m_nTotalRendItems;
}

// The result tells only that slot 0 exists. Whether the image was drawn is in m_nTotalRendItems,
// which showNextSam returns.
int CFaceSrcImg3D3Rend::showSam(CVolumSourcImagqv* image, CM3Dqv* engine, int force) {
  m_nCurrentRendID = 0;
  m_nTotalRendItems = 0;
  m_pSam = image;
  m_pM3D = engine;
  CSrcImg3Dqv* r = checkRendItem(0);
  if (!r) return 0;
  if (r->showSam3D(image, engine, force)) m_nTotalRendItems = 1;
  return 1;
}

int CFaceSrcImg3D3Rend::showNextSam(CFaceVolumSourceImageqv* faces, int force) {
  if (!faces) return 0;
  CVolumSourcImagqv* image = faces->getNextSam3Dqv();
  if (!image) return 0;
  showSam(image, m_pM3D, force);
  return m_nTotalRendItems;
}

CFaceSrcImg3Dqv::~CFaceSrcImg3Dqv() {
  // The dialog points back at this facade, so it goes before the base destructor frees the
  // renderers.
  delete m_pDlgSetup;
  m_pDlgSetup = nullptr;
}

int CFaceSrcImg3Dqv::showDlgSrcImg3Dsetup(CWnd* view) {
  if (!m_pDlgSetup) {
    m_pDlgSetup = new CDlgSrcImg3DRendSettingsqv;
    m_pDlgSetup->Create(CDlgSrcImg3DRendSettingsqv::IDD, nullptr);
  }
  // Set on each call, as the dialog is created once and the view may differ. loadSettings must
  // come after this, since it does nothing without a facade.
  m_pDlgSetup->m_pFace = this;
  m_pDlgSetup->m_pView = view;
  m_pDlgSetup->ShowWindow(SW_SHOWNORMAL);
  m_pDlgSetup->loadSettings();
  return 1;
}
