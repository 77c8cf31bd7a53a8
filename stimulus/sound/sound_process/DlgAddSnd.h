// The three small dialogs of the sound mixers: the noise level, the attenuating factor of an
// added sound and the wave type, frequency and level of an added tone. Each shows the format
// of the sound it works on in read-only edits.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_ADD_NOISE = 8538;
inline constexpr UINT IDD_DLG_ADD_SND = 8539;
inline constexpr UINT IDD_DLG_ADD_SND_SETTING = 8540;
// The "Cancel" buttons of the noise and factor dialogs carry this number.
inline constexpr UINT IDC_BUTTON_ADD_SND_CANCEL = 8500;
inline constexpr UINT IDC_EDIT_ADD_NOISE_LEVEL = 8523;
inline constexpr UINT IDC_EDIT_ADD_NOISE_BITS = 8524;
inline constexpr UINT IDC_EDIT_ADD_NOISE_RATE = 8525;
inline constexpr UINT IDC_EDIT_ADD_NOISE_CHANNEL = 8526;
inline constexpr UINT IDC_EDIT_ADD_WAVE_CHANNEL = 8527;
inline constexpr UINT IDC_EDIT_ADD_WAVE_RATE = 8528;
inline constexpr UINT IDC_EDIT_ADD_WAVE_BITS = 8529;
inline constexpr UINT IDC_EDIT_ADD_WAVE_LEVEL = 8530;
inline constexpr UINT IDC_EDIT_ADD_WAVE_FREQUENCY = 8515;
inline constexpr UINT IDC_COMBO_ADD_WAVE_TYPE = 8518;
inline constexpr UINT IDC_EDIT_ADD_SND_CHANNEL = 8531;
inline constexpr UINT IDC_EDIT_ADD_SND_RATE = 8532;
inline constexpr UINT IDC_EDIT_ADD_SND_BITS = 8533;
inline constexpr UINT IDC_EDIT_ADD_SND_FACTOR = 8534;

class CDlgAddNoiseqv : public CDialog {
  DECLARE_DYNAMIC(CDlgAddNoiseqv)
 public:
  enum { IDD = IDD_DLG_ADD_NOISE };
  explicit CDlgAddNoiseqv(CWnd* parent = nullptr);
  ~CDlgAddNoiseqv() override;

  int m_nChannel = 0;
  int m_nSampleRate = 0;
  int m_nBitsPerSample = 0;
  int m_nLevel = 100;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnCancelButton();
  DECLARE_MESSAGE_MAP()
};

class CDlgAddSndSettingqv : public CDialog {
  DECLARE_DYNAMIC(CDlgAddSndSettingqv)
 public:
  enum { IDD = IDD_DLG_ADD_SND_SETTING };
  explicit CDlgAddSndSettingqv(CWnd* parent = nullptr);
  ~CDlgAddSndSettingqv() override;

  int m_nAttenuatingFactor = 2;
  int m_nBitsPerSample = 0;
  int m_nChannel = 0;
  int m_nSampleRate = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnCancelButton();
  DECLARE_MESSAGE_MAP()
};

class CDlgAddSndqv : public CDialog {
  DECLARE_DYNAMIC(CDlgAddSndqv)
 public:
  enum { IDD = IDD_DLG_ADD_SND };
  explicit CDlgAddSndqv(CWnd* parent = nullptr);
  ~CDlgAddSndqv() override;

  // 0 "Sine", 1 "Cosine", 2 "Square", 3 "Triangle", 4 "Sawtooth".
  int m_nWaveType = 0;
  int m_nSampleRate = 0;
  int m_nBitsPerSample = 0;
  int m_nChannel = 0;
  int m_nLevel = 100;
  int m_nFrequency = 300;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeWaveType();
  // The index named by a wave type text (case-blind); the current index when it names none.
  void takeWaveType(const CString& text);
  DECLARE_MESSAGE_MAP()
};
