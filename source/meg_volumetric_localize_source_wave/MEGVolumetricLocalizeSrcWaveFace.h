// CMEGVolumetricLocalizeSrcWaveFace and CMEGVolumetricLocalizeSrcWaveFaceqv: the front end of
// the wavelet-beamformer volumetric localisation. The facade owns the scan dialog (made on the
// first show), which owns its engine and pipeline; the program calls showDlgSrcWaveBeamform
// and, when the document closes, cancelScans.
#pragma once

#include <memory>

class CArrayMEDataSetqv;
class CDlgWaveletBeamformerVlmSrcScnqv;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CWnd;

class CMEGVolumetricLocalizeSrcWaveFace {
 public:
  CMEGVolumetricLocalizeSrcWaveFace();
  CMEGVolumetricLocalizeSrcWaveFace(const CMEGVolumetricLocalizeSrcWaveFace&) = delete;
  CMEGVolumetricLocalizeSrcWaveFace& operator=(const CMEGVolumetricLocalizeSrcWaveFace&) = delete;
  // Stops a running scan and waits for it, then destroys the dialog.
  virtual ~CMEGVolumetricLocalizeSrcWaveFace();

  CDlgWaveletBeamformerVlmSrcScnqv* getDialog() const { return m_pDialog.get(); }
  void cancelScans();

 protected:
  std::unique_ptr<CDlgWaveletBeamformerVlmSrcScnqv> m_pDialog;
};

class CMEGVolumetricLocalizeSrcWaveFaceqv : public CMEGVolumetricLocalizeSrcWaveFace {
 public:
  // Shows the scan dialog (made on the first call) for the document's datasets with the
  // time-frequency, data processing and cross-channel facades; parent is not used. 1 when
  // shown (0 only when the dialog cannot be made). While a scan runs the dialog is only shown.
  int showDlgSrcWaveBeamform(CArrayMEDataSetqv* datasets, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                             CMEGDataProcFaceqv* dataProcessing, CSpctmCCDataPrcsFaceqv* crossChannel, CWnd* parent);
};
