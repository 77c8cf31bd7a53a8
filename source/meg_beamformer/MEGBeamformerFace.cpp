// The beamformer facade.
#include "source/meg_beamformer/MEGBeamformerFace.h"

#include "source/meg_beamformer/BeamFormerTime.h"
#include "source/meg_beamformer/DlgMEGBeamformerSetup.h"
#include "source/meg_beamformer/MBSam.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <new>

// The dialog is unbound and destroyed before the beamformers, so it never holds a pointer to a
// freed one.
CMEGBeamformerFace::~CMEGBeamformerFace() {
  if (m_dlg != nullptr) m_dlg->m_pBeamformer = nullptr;
  delete m_dlg;
  delete m_time;
  delete m_sam;
}

CBeamFormerTimeqv* CMEGBeamformerFace::getBeamFormerTimeqv(bool create) {
  if (m_time == nullptr && create) m_time = new (std::nothrow) CBeamFormerTimeqv;
  return m_time;
}

int CMEGBeamformerFace::setBeamFormerTimeqv(CBeamFormerTimeqv* beamformer) {
  // The dialog must not keep editing an object that is about to go.
  if (m_dlg != nullptr && m_dlg->m_pBeamformer == m_time && beamformer != m_time) m_dlg->m_pBeamformer = nullptr;
  // Handing back the held object changes nothing; null just drops it. The facade owns the new one
  // from here on.
  if (beamformer != m_time) delete m_time;
  m_time = beamformer;
  return 1;
}

CMBSamqv* CMEGBeamformerFace::getMBSam(bool create) {
  if (m_sam == nullptr && create) m_sam = new (std::nothrow) CMBSamqv;
  return m_sam;
}

int CMEGBeamformerFace::setMBSam(CMBSamqv* sam) {
  // An unbound dialog and an empty m_sam are both null, so the extra test keeps them from counting
  // as a match.
  if (m_dlg != nullptr && m_sam != nullptr && m_dlg->m_pBeamformer == m_sam && sam != m_sam)
    m_dlg->m_pBeamformer = nullptr;
  if (sam != m_sam) delete m_sam;
  m_sam = sam;
  return 1;
}

bool CMEGBeamformerFace::makeDlg() {
  if (m_dlg != nullptr) return true;
  m_dlg = new (std::nothrow) CDlgMEGBeamformerSetupqv(nullptr);
  if (m_dlg == nullptr) return false;
  // A dialog without a window is deleted again, so m_dlg is either null or usable and the next
  // call can retry.
  if (!m_dlg->Create(CDlgMEGBeamformerSetup00::IDD, nullptr)) {
    delete m_dlg;
    m_dlg = nullptr;
    return false;
  }
  return true;
}

int CMEGBeamformerFace::setupBeamformerTimeDlg(CMEGDataqv*, CVolumSourcImagqv*) {
  if (!makeDlg()) return 0;
  CBeamFormerTimeqv* bf = getBeamFormerTimeqv(true);
  // The dialog made above stays for later calls, not shown by this one.
  if (bf == nullptr) return 0;
  m_dlg->ShowWindow(SW_SHOWNORMAL);
  m_dlg->bind(bf);
  return 1;
}

int CMEGBeamformerFace::setupMBSamDlg(CMEGDataqv*, CVolumSourcImagqv*) {
  if (!makeDlg()) return 0;
  CMBSamqv* sam = getMBSam(true);
  if (sam == nullptr) return 0;
  m_dlg->ShowWindow(SW_SHOWNORMAL);
  // Rebinding takes the dialog away from the time-domain beamformer, which itself stays held.
  m_dlg->bind(sam);
  return 1;
}
