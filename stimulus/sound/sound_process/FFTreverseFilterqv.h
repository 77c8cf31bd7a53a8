// CFFTreverseFilterqv and its dialog CDlgSndDataFilterx: the FFT band filter of a sound. The
// dialog asks for the low and high cut; the filter keeps that band of the whole sound.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/sound/sound_process/FFTqv.h"

inline constexpr UINT IDD_DLG_SND_DATA_FILTER = 9002;
inline constexpr UINT IDC_EDIT_FILTER_LOW = 9041;
inline constexpr UINT IDC_EDIT_FILTER_HIGH = 9042;

class CDlgSndDataFilterx : public CDialog {
  DECLARE_DYNAMIC(CDlgSndDataFilterx)
 public:
  enum { IDD = IDD_DLG_SND_DATA_FILTER };
  explicit CDlgSndDataFilterx(CWnd* parent = nullptr);
  ~CDlgSndDataFilterx() override;

  double m_highHz = 0;
  double m_lowHz = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  DECLARE_MESSAGE_MAP()
};

class CFFTreverseFilterqv {
 public:
  CFFTreverseFilterqv() = default;
  CFFTreverseFilterqv(const CFFTreverseFilterqv&) = delete;
  CFFTreverseFilterqv& operator=(const CFFTreverseFilterqv&) = delete;
  virtual ~CFFTreverseFilterqv();

  // Asks for the band and filters the sound; 1 when the user confirmed, else 0.
  int filter(CSoundBankx* sound);

 private:
  CFFTqvx* m_pFFT = nullptr;
};
