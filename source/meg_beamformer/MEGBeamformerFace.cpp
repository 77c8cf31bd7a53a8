// The beamformer facade.
#include "source/meg_beamformer/MEGBeamformerFace.h"

#include "source/meg_beamformer/BeamFormerTime.h"
#include "source/meg_beamformer/DlgMEGBeamformerSetup.h"

#include <new>

CMEGBeamformerFace::~CMEGBeamformerFace() {
  if (m_dlg != nullptr) m_dlg->m_pBeamformer = nullptr;
  delete m_dlg;
  delete m_time;
}

CBeamFormerTimeqv* CMEGBeamformerFace::getBeamFormerTimeqv(bool create) {
  if (m_time == nullptr && create) m_time = new (std::nothrow) CBeamFormerTimeqv;
  return m_time;
}

int CMEGBeamformerFace::setBeamFormerTimeqv(CBeamFormerTimeqv* beamformer) {
  // The dialog must not keep editing an object that is about to go.
  if (m_dlg != nullptr && m_dlg->m_pBeamformer == m_time && beamformer != m_time) m_dlg->m_pBeamformer = nullptr;
  if (beamformer != m_time) delete m_time;
  m_time = beamformer;
  return 1;
}

int CMEGBeamformerFace::setupBeamformerTimeDlg(CMEGDataqv*, CVolumSourcImagqv*) {
  if (m_dlg == nullptr) {
    m_dlg = new (std::nothrow) CDlgMEGBeamformerSetupqv(nullptr);
    if (m_dlg == nullptr) return 0;
    if (!m_dlg->Create(CDlgMEGBeamformerSetup00::IDD, nullptr)) {
      delete m_dlg;
      m_dlg = nullptr;
      return 0;
    }
  }
  CBeamFormerTimeqv* bf = getBeamFormerTimeqv(true);
  if (bf == nullptr) return 0;
  m_dlg->ShowWindow(SW_SHOWNORMAL);
  m_dlg->bind(bf);
  return 1;
}
