// The facade other libraries hold to reach the time-domain beamformer.
#pragma once

class CBeamFormerTimeqv;

class CMEGBeamformerFace {
 public:
  CMEGBeamformerFace() = default;
  CMEGBeamformerFace(const CMEGBeamformerFace&) = delete;
  CMEGBeamformerFace& operator=(const CMEGBeamformerFace&) = delete;
  virtual ~CMEGBeamformerFace();

  // The held beamformer; with create, one is made first when none is held (null on failure).
  CBeamFormerTimeqv* getBeamFormerTimeqv(bool create);
  // Frees the held beamformer and holds the given one; 1.
  int setBeamFormerTimeqv(CBeamFormerTimeqv* beamformer);

 private:
  CBeamFormerTimeqv* m_time = nullptr;  // owned
};

class CMEGBeamformerFaceqv : public CMEGBeamformerFace {};
