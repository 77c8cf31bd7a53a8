// CDlgSndDataFFTspectrum and its view CStaticFFTspectrumqv(x): the modeless spectrogram window.
// Columns of colours, one per segment, with the left channel in the upper pane and the right
// channel in the lower one, a time axis at the bottom and frequency axes at the right.
#pragma once

#include "afx/String.h"
#include "afxui/afxui.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

#include <cstdint>

class CFftSndDataSpectrumqv;

inline constexpr UINT IDD_DLG_SND_DATA_FFT_SPECTRUM = 9001;
inline constexpr UINT IDC_STATIC_SPECTRUM_VIEW = 9000;
inline constexpr UINT IDC_BUTTON_SPECTRUM_CALCULATE = 9008;
inline constexpr UINT IDC_CHECK_SPECTRUM_STEP_FIT = 9024;
inline constexpr UINT IDC_COMBO_SPECTRUM_COLOUR_RANGE = 9025;
inline constexpr UINT IDC_EDIT_SPECTRUM_STEP_SIZE = 9026;
inline constexpr UINT IDC_EDIT_SPECTRUM_SAMPLE_SIZE = 9027;
inline constexpr UINT IDC_CHECK_SPECTRUM_DRAW_FIT = 9030;
inline constexpr UINT IDC_SPIN_SPECTRUM_SAMPLE_SIZE = 9031;
inline constexpr UINT IDC_SPIN_SPECTRUM_STEP_SIZE = 9032;
inline constexpr UINT IDC_SPIN_SPECTRUM_LEFT_BASELINE = 9037;
inline constexpr UINT IDC_SPIN_SPECTRUM_RIGHT_BASELINE = 9038;
inline constexpr UINT IDC_SPIN_SPECTRUM_TIME_RANGE = 9040;

class CStaticFFTspectrumqv : public CStatic {
  DECLARE_DYNAMIC(CStaticFFTspectrumqv)
 public:
  CStaticFFTspectrumqv();
  ~CStaticFFTspectrumqv() override;

  int32_t m_drawFit = 1;
  int32_t m_rightBaseline = 400;
  int32_t m_leftBaseline = 100;
  CFftSndDataSpectrumqv* m_pSpectrum = nullptr;  // not owned
  CRect m_leftAxisRect;
  CRect m_rightAxisRect;
  CRect m_timeAxisRect;
};

class CStaticFFTspectrumqvx : public CStaticFFTspectrumqv {
  DECLARE_DYNAMIC(CStaticFFTspectrumqvx)
 public:
  ~CStaticFFTspectrumqvx() override;

  // Axis labels: "%d ms" (from 100000 ms on "%d s"), "%dHz" (from 10000 Hz on "%dkHz").
  static CString timeLabel(int ms);
  static CString frequencyLabel(int hz);

  int32_t m_firstSegment = 0;
  int32_t m_leftMargin = 3;
  int32_t m_axisLaidOut = 0;

 protected:
  afx_msg void OnPaint();
  void drawPane(CDC& dc, int baseline, bool right, int width, int height);
  void drawTimeAxis(CDC& dc, int width, int height);
  void drawFrequencyAxes(CDC& dc, int width, int height);
  DECLARE_MESSAGE_MAP()
};

class CDlgSndDataFFTspectrum : public CDialog {
  DECLARE_DYNAMIC(CDlgSndDataFFTspectrum)
 public:
  enum { IDD = IDD_DLG_SND_DATA_FFT_SPECTRUM };
  explicit CDlgSndDataFFTspectrum(CWnd* parent = nullptr);
  ~CDlgSndDataFFTspectrum() override;

  // Computes the spectrogram of the sound (1 when one was computed); null drops it.
  int setSound(CSoundBankx* sound);
  CFftSndDataSpectrumqv* spectrum() const { return m_pSpectrum; }

  CStaticFFTspectrumqvx m_view;
  uint32_t m_sampleSize = 256;
  uint32_t m_stepSize = 128;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  afx_msg void OnCalculate();
  afx_msg void OnDrawFit();
  afx_msg void OnSpinSampleSize(NMHDR* hdr, LRESULT* result);
  afx_msg void OnSpinStepSize(NMHDR* hdr, LRESULT* result);
  afx_msg void OnSpinLeftBaseline(NMHDR* hdr, LRESULT* result);
  afx_msg void OnSpinRightBaseline(NMHDR* hdr, LRESULT* result);
  afx_msg void OnSpinTimeRange(NMHDR* hdr, LRESULT* result);
  afx_msg void OnDestroy();
  int colourRangeOfCombo();
  void compute();
  void updateSpins();
  void centreBaselineSpins();
  DECLARE_MESSAGE_MAP()

 private:
  CSoundBankx* m_pSound = nullptr;
  CFftSndDataSpectrumqv* m_pSpectrum = nullptr;  // owned
  int m_stepFit = 0;
};
