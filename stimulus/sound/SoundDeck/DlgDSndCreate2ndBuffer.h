// CDlgDSndCreate2ndBuffer: the characteristics, wave format and size of a secondary buffer.
#pragma once

#include "dsound/DSound.h"

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_DSND_CREATE_2ND_BUFFER = 7027;
inline constexpr UINT IDC_CHECK_DSB_3D = 7035;
inline constexpr UINT IDC_CHECK_DSB_FREQUENCY = 7037;
inline constexpr UINT IDC_CHECK_DSB_PAN = 7039;
inline constexpr UINT IDC_CHECK_DSB_POSITION_NOTIFY = 7041;
inline constexpr UINT IDC_CHECK_DSB_VOLUME = 7043;
inline constexpr UINT IDC_CHECK_DSB_CURRENT_POSITION = 7044;
inline constexpr UINT IDC_CHECK_DSB_GLOBAL_FOCUS = 7045;
inline constexpr UINT IDC_CHECK_DSB_LOC_HARDWARE = 7046;
inline constexpr UINT IDC_CHECK_DSB_LOC_SOFTWARE = 7047;
inline constexpr UINT IDC_CHECK_DSB_MUTE_3D_MAX = 7048;
inline constexpr UINT IDC_CHECK_DSB_STATIC = 7049;
inline constexpr UINT IDC_CHECK_DSB_STICKY_FOCUS = 7050;
inline constexpr UINT IDC_EDIT_DSB_BUFFER_SIZE = 7051;
inline constexpr UINT IDC_BUTTON_DSB_DEFAULT = 7052;
inline constexpr UINT IDC_CHECK_DSB_LOC_DEFER = 7054;

class CDlgDSndCreate2ndBuffer : public CDialog {
  DECLARE_DYNAMIC(CDlgDSndCreate2ndBuffer)
 public:
  enum { IDD = IDD_DLG_DSND_CREATE_2ND_BUFFER };
  explicit CDlgDSndCreate2ndBuffer(CWnd* parent = nullptr);
  ~CDlgDSndCreate2ndBuffer() override;

  // In: the format and size shown at start; out after OK: the choices (buffer flags of the
  // checked boxes, the format of the lists, the size).
  WAVEFORMATEX m_wfx{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
  DWORD m_dwBufferBytes = 0;
  DWORD m_dwFlags = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnLocation();
  DECLARE_MESSAGE_MAP()
};
