// The facade other libraries hold to reach the spectral beamformer.
#pragma once

class CBeamFormerSpctmqv;
class CMEGDataqv;
class CVolumSourcImagqv;

class CMEGBeamformerSpctmFace {
 public:
  CMEGBeamformerSpctmFace() = default;
  CMEGBeamformerSpctmFace(const CMEGBeamformerSpctmFace&) = delete;
  CMEGBeamformerSpctmFace& operator=(const CMEGBeamformerSpctmFace&) = delete;
  ~CMEGBeamformerSpctmFace();

  // The held beamformer; with create, one is made first when none is held (null on failure).
  CBeamFormerSpctmqv* getBeamFormerSpctmqv(bool create);
  // Frees the held beamformer (with its spectral inverse data) unless it is the given one,
  // then holds the given one; 1.
  int setBeamFormerSpctmqv(CBeamFormerSpctmqv* beamformer);
  // There is no spectral beamformer dialog: 1, nothing shown or changed.
  int setupBeamformerSpctmDlg(CMEGDataqv*, CVolumSourcImagqv*) { return 1; }

 private:
  CBeamFormerSpctmqv* m_spectral = nullptr;  // owned
};

class CMEGBeamformerSpctmFaceqv : public CMEGBeamformerSpctmFace {};
