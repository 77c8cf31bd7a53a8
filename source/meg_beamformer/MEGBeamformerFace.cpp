// The beamformer facade.
#include "source/meg_beamformer/MEGBeamformerFace.h"

#include "source/meg_beamformer/BeamFormerTime.h"

#include <new>

CMEGBeamformerFace::~CMEGBeamformerFace() { delete m_time; }

CBeamFormerTimeqv* CMEGBeamformerFace::getBeamFormerTimeqv(bool create) {
  if (m_time == nullptr && create) m_time = new (std::nothrow) CBeamFormerTimeqv;
  return m_time;
}

int CMEGBeamformerFace::setBeamFormerTimeqv(CBeamFormerTimeqv* beamformer) {
  if (beamformer != m_time) delete m_time;
  m_time = beamformer;
  return 1;
}
