// The facade other libraries hold to reach the time-domain beamformer.
#pragma once

class CBeamFormerTimeqv;
class CMBSamqv;
class CDlgMEGBeamformerSetupqv;
class CMEGDataqv;
class CVolumSourcImagqv;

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
  // Makes the modeless settings dialog on first use and the beamformer when none is held,
  // binds the one to the other, shows the dialog and loads its controls; 0 when either cannot
  // be made. The arguments are not used.
  int setupBeamformerTimeDlg(CMEGDataqv* data, CVolumSourcImagqv* image);
  // The same for the SAM beamformer.
  CMBSamqv* getMBSam(bool create);
  int setMBSam(CMBSamqv* sam);
  // The one dialog is shared: the last setup call decides which object it edits.
  int setupMBSamDlg(CMEGDataqv* data, CVolumSourcImagqv* image);
  CDlgMEGBeamformerSetupqv* getDlg() const { return m_dlg; }

 private:
  CDlgMEGBeamformerSetupqv* m_dlg = nullptr;  // owned
  CBeamFormerTimeqv* m_time = nullptr;        // owned
  CMBSamqv* m_sam = nullptr;                  // owned

  // Makes the dialog on first use; false when it cannot be made.
  bool makeDlg();
};

class CMEGBeamformerFaceqv : public CMEGBeamformerFace {};
