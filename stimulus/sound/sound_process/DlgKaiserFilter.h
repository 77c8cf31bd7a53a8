// CDlgKaiserFilter: chooses the type, pass band, stop-band attenuation and transition width of
// a Kaiser FIR filter and designs it for the rate of the sound it will filter.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

class CKaiserFilterqv;

inline constexpr UINT IDD_DLG_KAISER_FILTER = 9004;
inline constexpr UINT IDC_RADIO_KAISER_LOW = 9047;
inline constexpr UINT IDC_RADIO_KAISER_BAND = 9048;
inline constexpr UINT IDC_RADIO_KAISER_HIGH = 9049;
inline constexpr UINT IDC_EDIT_KAISER_PASS_LOW = 9051;
inline constexpr UINT IDC_EDIT_KAISER_PASS_HIGH = 9052;
inline constexpr UINT IDC_EDIT_KAISER_ATTENUATION = 9053;
inline constexpr UINT IDC_EDIT_KAISER_TRANSITION = 9054;
inline constexpr UINT IDC_EDIT_KAISER_ORDER = 9055;
inline constexpr UINT IDC_BUTTON_KAISER_DESIGN = 9056;

class CDlgKaiserFilter : public CDialog {
  DECLARE_DYNAMIC(CDlgKaiserFilter)
 public:
  enum { IDD = IDD_DLG_KAISER_FILTER };
  explicit CDlgKaiserFilter(CWnd* parent = nullptr);
  ~CDlgKaiserFilter() override;

  CKaiserFilterqv* m_pFilter = nullptr;  // not owned; forgotten on OK
  WAVEFORMATEX m_wfx{};
  int m_type = 1;
  float m_passLow = 0;
  float m_passHigh = 1000;
  float m_attenuation = 60;
  float m_transition = 500;
  int m_order = 58;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Reads the fields and designs the filter; false when a field was refused.
  bool designFilter();
  afx_msg void OnLowPass();
  afx_msg void OnBandPass();
  afx_msg void OnHighPass();
  afx_msg void OnDesign();
  DECLARE_MESSAGE_MAP()
};
