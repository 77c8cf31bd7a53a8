// CDlgSpeakerConfig: chooses the speaker configuration: one of five configurations, and with
// stereo one of four geometries.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_SPEAKER_CONFIG = 7025;
inline constexpr UINT IDC_CHECK_SPEAKER_WIDE = 7030;
inline constexpr UINT IDC_CHECK_SPEAKER_STEREO = 7031;
inline constexpr UINT IDC_CHECK_SPEAKER_MONO = 7032;
inline constexpr UINT IDC_CHECK_SPEAKER_HEADPHONE = 7033;
inline constexpr UINT IDC_CHECK_SPEAKER_QUAD = 7034;
inline constexpr UINT IDC_CHECK_SPEAKER_SURROUND = 7036;
inline constexpr UINT IDC_CHECK_SPEAKER_NARROW = 7038;
inline constexpr UINT IDC_CHECK_SPEAKER_MIN_WIDE = 7040;
inline constexpr UINT IDC_CHECK_SPEAKER_MAX_WIDE = 7042;

class CDlgSpeakerConfig : public CDialog {
  DECLARE_DYNAMIC(CDlgSpeakerConfig)
 public:
  enum { IDD = IDD_DLG_SPEAKER_CONFIG };
  explicit CDlgSpeakerConfig(CWnd* parent = nullptr);
  ~CDlgSpeakerConfig() override;

  // In: the current configuration; out after OK: the chosen one (kept when nothing is checked).
  DWORD m_dwSpeakerConfig = 0x00140004;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Boxes that conflict with a checked one are disabled, the others enabled.
  void updateBoxes();
  afx_msg void OnBox();
  DECLARE_MESSAGE_MAP()
};
