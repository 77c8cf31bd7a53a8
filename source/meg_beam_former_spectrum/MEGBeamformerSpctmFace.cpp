/*
 * Creates on request, hands out, replaces and frees the one beamformer it owns; a pointer taken
 * from the getter dangles once another beamformer is set or the facade is destroyed.
 */
#include "source/meg_beam_former_spectrum/MEGBeamformerSpctmFace.h"

#include "source/meg_beam_former_spectrum/BeamFormerSpctm.h"

#include <new>

CMEGBeamformerSpctmFace::~CMEGBeamformerSpctmFace() { delete m_spectral; }

CBeamFormerSpctmqv* CMEGBeamformerSpctmFace::getBeamFormerSpctmqv(bool create) {
  if (m_spectral == nullptr && create) m_spectral = new (std::nothrow) CBeamFormerSpctmqv;
  return m_spectral;
}

int CMEGBeamformerSpctmFace::setBeamFormerSpctmqv(CBeamFormerSpctmqv* beamformer) {
  if (beamformer != m_spectral) delete m_spectral;
  m_spectral = beamformer;
  return 1;
}
