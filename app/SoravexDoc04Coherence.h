// The document's coherence commands: the waveform and spectral cross-channel computations of
// the current dataset, and the cross-channel spectral settings of the time-frequency runs.
// These layers stand between CSoravexDoc03Spectrum and the file layers of app/SoravexDoc.h,
// which includes this header where they go; included first, this header takes that file in
// and declares its layers there.
#include "app/SoravexDoc.h"

#ifndef SORAVEX_APP_DOC04_COHERENCE_LAYERS
#define SORAVEX_APP_DOC04_COHERENCE_LAYERS

#include "analysis/coherence_process/MEGDataProcesCoherenceFace.h"
#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"
#include "display/cc_spectrum/MEGSpctmShow2DCCFace.h"
#include "display/cc_wave/MEGShowCCData2DFace.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/MEGDataShowChnlCohFace.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmShow3DcxcFace.h"

#include <memory>

class CCmdUI;

class CSoravexDoc04Coherence : public CSoravexDoc03Spectrum {
  DECLARE_DYNCREATE(CSoravexDoc04Coherence)
 public:
  CSoravexDoc04Coherence() = default;
  // The time-frequency windows, which hand their channel pairs to the spectral processor, go
  // before it.
  ~CSoravexDoc04Coherence() override;
  CMEGDataProcesCoherenceFaceqv* getWaveCxcProcessing() { return &m_waveCxcProcessing; }
  CSpctmCCDataPrcsFaceqv* getSpctmCxcProcessing() { return &m_spctmCxcProcessing; }
  CTimFreqCrossChnl* timeFrequencyCrossChannel() override { return m_spctmCxcProcessing.timeFrequencyLink(); }
  CSpctmCCDataPrcsFaceqv* spectralCrossChannelFace() override { return &m_spctmCxcProcessing; }
  CMEGShowCCData2DFaceqv* getShowCCData2DFace() { return &m_showCCData2D; }
  CMEGDataShowChnlCohFaceqv* getShowChnlCoh3DFace() { return &m_showChnlCoh3D; }
  CMEGSpctmShow2DCCFaceqv* getSpctmShow2DCCFace() { return &m_spctmShow2DCC; }
  // The 3D windows of cross-channel spectra, made on first use; null when that fails.
  CMEGSpctmShow3DcxcFaceqv* getSpctmShow3DcxcFace();
  // The same without making it: null before the first such command.
  CMEGSpctmShow3DcxcFaceqv* spctmShow3DcxcFace() const { return m_pSpctmShow3Dcxc.get(); }

 protected:
  // The two processors of the computations; they go (stopping their runs) before the datasets.
  CMEGDataProcesCoherenceFaceqv m_waveCxcProcessing;
  CSpctmCCDataPrcsFaceqv m_spctmCxcProcessing;
  // The waveform cross-channel windows; they go before the processors and the datasets.
  CMEGShowCCData2DFaceqv m_showCCData2D;
  // The 3D link windows of waveform cross-channel data; they go before the datasets.
  CMEGDataShowChnlCohFaceqv m_showChnlCoh3D;
  // The 2D windows of cross-channel spectra.
  CMEGSpctmShow2DCCFaceqv m_spctmShow2DCC;
  // The 3D windows of cross-channel spectra; they go before the datasets.
  std::unique_ptr<CMEGSpctmShow3DcxcFaceqv> m_pSpctmShow3Dcxc;

  // Whether the current trial holds cross-channel spectra of the class (the trial's facade is
  // asked without making it).
  bool hasSpectralCxc(int cls);
  using ShowSpctmCxc = int (CMEGSpctmShow2DCCFaceqv::*)(CArrayMEDataSetqv*, CWnd*);
  void showSpectralCxc(int cls, ShowSpctmCxc show);
  // A 3D window of cross-channel spectra for the document's datasets, when there is a current
  // dataset (the window says what it lacks).
  using Show3DSpctmCxc = int (CMEGSpctmShow3DcxcFaceqv::*)(CArrayMEDataSetqv*, int (*)(int, int), CWnd*);
  void show3DSpectralCxc(Show3DSpctmCxc show);

  // Whether the current trial holds waveform coherence data of the class (the trial's facade is
  // asked without making it), read from the facade's slot.
  bool hasWaveCxc(int cls);
  // The same asked through the facade, which makes the class its current one: the 2D, matrix
  // and virtual-channel items ask so, so that a menu opened leaves its last class current.
  bool askWaveCxc(int cls);
  using ShowCxc = int (CMEGShowCCData2DFaceqv::*)(CArrayMEDataSetqv*, CWnd*);
  void showWaveCxc(int cls, ShowCxc show);
  // A 3D link window of waveform cross-channel data for the document's datasets, when there is
  // a current dataset (the window opens also without data of its class).
  using ShowCxc3D = int (CMEGDataShowChnlCohFaceqv::*)(CArrayMEDataSetqv*, int (*)(int, int), CWnd*);
  void showWaveCxc3D(ShowCxc3D show);

  void spectralCxcSettings(bool gabor);

  afx_msg void onComputeWaveCxc();
  afx_msg void onUpdateComputeWaveCxc(CCmdUI* ui);
  afx_msg void onComputeSpectralCxc();
  afx_msg void onUpdateComputeSpectralCxc(CCmdUI* ui);
  afx_msg void onSetCwtForSpectralCxc();
  afx_msg void onSetGaborForSpectralCxc();
  afx_msg void onUpdateAlwaysOn(CCmdUI* ui);
  afx_msg void onWaveCxcManager();
  afx_msg void onUpdateWaveCxcManager(CCmdUI* ui);
  afx_msg void onSpectralCxcManager();
  afx_msg void onUpdateSpectralCxcManager(CCmdUI* ui);
  afx_msg void onUpdateWaveCxc0(CCmdUI* ui);
  afx_msg void onUpdateWaveCxc1(CCmdUI* ui);
  afx_msg void onUpdateWaveCxc2(CCmdUI* ui);
  afx_msg void onUpdateWaveCxc3D0(CCmdUI* ui);
  afx_msg void onUpdateWaveCxc3D1(CCmdUI* ui);
  afx_msg void onUpdateWaveCxc3D2(CCmdUI* ui);
  afx_msg void onUpdateSpectralCxc0(CCmdUI* ui);
  afx_msg void onUpdateSpectralCxc1(CCmdUI* ui);
  afx_msg void onUpdateSpectralCxc2(CCmdUI* ui);
  afx_msg void onActSpctmTopo();
  afx_msg void onActSpctmOneChannel();
  afx_msg void onCtlSpctmTopo();
  afx_msg void onCtlSpctmOneChannel();
  afx_msg void onRstSpctmTopo();
  afx_msg void onRstSpctmOneChannel();
  afx_msg void onActSpctm3DMap();
  afx_msg void onCtlSpctm3DMap();
  afx_msg void onRstSpctm3DMap();
  afx_msg void onActSpctm3DOneChannel();
  afx_msg void onCtlSpctm3DOneChannel();
  afx_msg void onRstSpctm3DOneChannel();
  afx_msg void onActLink2D();
  afx_msg void onCtlLink2D();
  afx_msg void onRstLink2D();
  afx_msg void onActLink3D();
  afx_msg void onCtlLink3D();
  afx_msg void onRstLink3D();
  afx_msg void onActMatrix();
  afx_msg void onCtlMatrix();
  afx_msg void onRstMatrix();
  afx_msg void onActRowColumn();
  afx_msg void onCtlRowColumn();
  afx_msg void onRstRowColumn();
  afx_msg void onActTopo2D();
  afx_msg void onCtlTopo2D();
  afx_msg void onRstTopo2D();
  afx_msg void onActContour2D();
  afx_msg void onCtlContour2D();
  afx_msg void onRstContour2D();
  DECLARE_MESSAGE_MAP()
};

// The 2D link-map, 3D link and field-line commands of the spectral cross-channel data.
class CSoravexDoc04SpectralCxC : public CSoravexDoc04Coherence {
  DECLARE_DYNCREATE(CSoravexDoc04SpectralCxC)
 protected:
  afx_msg void onActLinkMap();
  afx_msg void onCtlLinkMap();
  afx_msg void onRstLinkMap();
  afx_msg void onActLink3D();
  afx_msg void onCtlLink3D();
  afx_msg void onRstLink3D();
  afx_msg void onActFieldLine();
  afx_msg void onCtlFieldLine();
  afx_msg void onRstFieldLine();
  DECLARE_MESSAGE_MAP()
};

#endif
