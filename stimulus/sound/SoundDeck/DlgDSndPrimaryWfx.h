// CDlgDSndPrimaryWfx: chooses the primary format of the sound device from three number lists
// (channels, sampling rate, bits per sample), which the buffer configuration dialog shares.
#pragma once

#include "dsound/DSound.h"

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_DSND_PRIMARY_WFX = 7023;
inline constexpr UINT IDC_COMBO_DSND_CHANNELS = 7010;
inline constexpr UINT IDC_COMBO_DSND_SAMPLE_RATE = 7011;
inline constexpr UINT IDC_COMBO_DSND_BITS = 7012;

class CDlgDSndPrimaryWfx : public CDialog {
  DECLARE_DYNAMIC(CDlgDSndPrimaryWfx)
 public:
  enum { IDD = IDD_DLG_DSND_PRIMARY_WFX };
  explicit CDlgDSndPrimaryWfx(CWnd* parent = nullptr);
  ~CDlgDSndPrimaryWfx() override;

  // In: the format the lists start from; out after OK: the format built from the lists.
  WAVEFORMATEX m_wfx{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};

  // Fills the three lists of `dialog` and selects the entries of `wfx`: "16" for 16 bits, else
  // "8"; "2" for two channels, else "1"; 11025 and 22050 themselves, any other rate "44100".
  static void presetFormatLists(CWnd& dialog, const WAVEFORMATEX& wfx);
  // PCM from the texts of the three lists, read as decimal numbers.
  static WAVEFORMATEX formatFromLists(const CWnd& dialog);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
