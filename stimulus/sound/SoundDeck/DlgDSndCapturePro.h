// CDlgDSndCapturePro: the record settings dialog: a time or size limit, the format from three
// lists, and whether the recording replaces the sound's data.
#pragma once

#include "afxui/afxui.h"

#include "dsound/DSound.h"

inline constexpr UINT IDD_DLG_DSND_CAPTURE_PRO = 7000;
inline constexpr UINT IDC_CHECK_TIME_LIMITED = 7006;
inline constexpr UINT IDC_CHECK_SIZE_LIMITED = 7007;
inline constexpr UINT IDC_EDIT_RECORD_SECONDS = 7008;
inline constexpr UINT IDC_EDIT_RECORD_BYTES = 7009;
inline constexpr UINT IDC_COMBO_CHANNEL = 7010;
inline constexpr UINT IDC_COMBO_SAMPLING_RATE = 7011;
inline constexpr UINT IDC_COMBO_BITS_PER_SAMPLE = 7012;
inline constexpr UINT IDC_CHECK_TIME_CRITICAL = 7013;
inline constexpr UINT IDC_CHECK_DIRECT_RECORD = 7014;
inline constexpr UINT IDC_CHECK_RECORD_NEW = 7015;

// The PCM format of the three format lists (channels, rate, bits) as decimal numbers.
WAVEFORMATEX recordFormatFromLists(CWnd& dialog);
// Fills the three lists and chooses 2 channels, 44100 Hz and 16 bits.
void initRecordFormatLists(CWnd& dialog);

class CDlgDSndCapturePro : public CDialog {
  DECLARE_DYNAMIC(CDlgDSndCapturePro)
 public:
  enum { IDD = IDD_DLG_DSND_CAPTURE_PRO };
  explicit CDlgDSndCapturePro(CWnd* parent = nullptr);
  ~CDlgDSndCapturePro() override;

  int m_bTimeLimited = 0;
  int m_bSizeLimited = 1;
  UINT m_nSeconds = 180;
  UINT m_nBytes = 4000000;
  int m_bDirectRecord = 1;  // read, but no recording uses it
  int m_bRecordNew = 0;
  WAVEFORMATEX m_wfx{};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnTimeLimited();
  afx_msg void OnSizeLimited();
  DECLARE_MESSAGE_MAP()
};
