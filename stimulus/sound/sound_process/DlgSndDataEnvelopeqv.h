// CDlgSndDataEnvelopeqv and its view CStaticEnvelopqv: clips a sound to a minimum and maximum
// and limits its onset and end by a band that opens over a start segment and closes over an
// end segment. "Process" works on the sound at once; "Cancel" puts the samples back as they were
// when the dialog opened.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

#include <cstdint>
#include <vector>

inline constexpr UINT IDD_DLG_SND_DATA_ENVELOPE = 9005;
inline constexpr UINT IDC_EDIT_ENVELOPE_END_STEP = 9048;
inline constexpr UINT IDC_EDIT_ENVELOPE_END_POINT = 9057;
inline constexpr UINT IDC_EDIT_ENVELOPE_START_POINT = 9058;
inline constexpr UINT IDC_EDIT_ENVELOPE_START_STEP = 9059;
inline constexpr UINT IDC_EDIT_ENVELOPE_MINIMUM = 9060;
inline constexpr UINT IDC_EDIT_ENVELOPE_MAXIMUM = 9061;
inline constexpr UINT IDC_BUTTON_ENVELOPE_PROCESS = 9062;
inline constexpr UINT IDC_STATIC_ENVELOPE_VIEW = 9063;
inline constexpr UINT IDC_BUTTON_ENVELOPE_BACKGROUND = 9064;
inline constexpr UINT IDC_BUTTON_ENVELOPE_PEN = 9065;
inline constexpr UINT IDC_BUTTON_ENVELOPE_UPDATE = 9008;

class CStaticEnvelopqv : public CStatic {
  DECLARE_DYNAMIC(CStaticEnvelopqv)
 public:
  CStaticEnvelopqv();
  ~CStaticEnvelopqv() override;

  int chooseBackground();
  int choosePen();

  int32_t m_endSegmentStart = 0;
  int32_t m_endStep = 0;
  int32_t m_startPoint = 0;
  int32_t m_startStep = 0;
  COLORREF m_penColour = 0xFFFFFFFF;
  COLORREF m_backgroundColour = 0;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgSndDataEnvelopeqv : public CDialog {
  DECLARE_DYNAMIC(CDlgSndDataEnvelopeqv)
 public:
  enum { IDD = IDD_DLG_SND_DATA_ENVELOPE };
  explicit CDlgSndDataEnvelopeqv(CWnd* parent = nullptr);
  ~CDlgSndDataEnvelopeqv() override;

  void setSound(CSoundBankx* sound) { m_pSound = sound; }
  // Limits every sample to minimum..maximum (8-bit: the unsigned bytes, bounds held to 0..255).
  int clipSound(int16_t minimum, int16_t maximum);
  // Limits the start and end segments to [minimum, maximum] x the envelope's fraction.
  int smoothSound(int startPoint, int startStep, int endPoint, int endStep);

  CSoundBankx* m_pSound = nullptr;
  CStaticEnvelopqv m_view;
  int32_t m_endPoint = 0;
  int32_t m_endStep = 0;
  int16_t m_maximum = 0;
  int16_t m_minimum = 0;
  int32_t m_startPoint = 0;
  int32_t m_startStep = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnProcess();
  afx_msg void OnUpdate();
  afx_msg void OnBackground();
  afx_msg void OnPen();
  void updateView();
  DECLARE_MESSAGE_MAP()

 private:
  // The samples before the first "Process", put back on Cancel.
  std::vector<char> m_original;
  WAVEFORMATEX m_originalFormat{};
  bool m_changed = false;
};
