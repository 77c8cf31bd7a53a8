// The generator dialogs of the decaying tone and of the tone with a rise, a plateau and a fall.
// While open they show the byte and frame counts of the chosen format and length, and keep the
// rise and fall lengths adding up to the total length.
#pragma once

#include "stimulus/sound/sound_process/DlgGenerateSnd.h"

// What both shaped-tone generators do alike: the format and wave lists, the byte and frame
// counts of the total length shown while the format changes, and the format taken on OK.
class CDlgGenerateShapedSnd : public CDialogEx, public CGeneratedSndData {
  DECLARE_DYNAMIC(CDlgGenerateShapedSnd)
 protected:
  // `secondsPerUnit` over the sampling rate is the decay coefficient shown when the rate changes.
  CDlgGenerateShapedSnd(UINT idd, CWnd* parent, double secondsPerUnit);
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeChannel();
  afx_msg void OnSelchangeRate();
  afx_msg void OnSelchangeBits();
  afx_msg void OnChangeTime();
  // Rebuilds the format from the lists and shows the byte and frame counts of the length.
  void showSize(bool selected);
  // After the data exchange: the format from the lists (else "Unsupported sound data format"
  // and false, the dialog staying open), the block freed and the chosen wave type (-1: none).
  bool takeFormat(int& type);
  DECLARE_MESSAGE_MAP()

  bool m_initialised = false;

 private:
  double m_secondsPerUnit;
};

class CDlgGenerateSineDecaySnd : public CDlgGenerateShapedSnd {
  DECLARE_DYNAMIC(CDlgGenerateSineDecaySnd)
 public:
  enum { IDD = IDD_DLG_GENERATE_SINE_DECAY };
  explicit CDlgGenerateSineDecaySnd(CWnd* parent = nullptr);
  ~CDlgGenerateSineDecaySnd() override;

  double m_dFrequency = 20;
  double m_dAmplitude = 32767;
  double m_dTime = 60000;  // ms
  double m_dTimeStep = 1.0 / 44100;
  double m_dDecayCoefficient = 0.4;
  UINT m_uEstimateSize = 2646000;  // frames
  UINT m_uDataSample = 10584000;   // bytes

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};

class CDlgGenerateSineIncreaseDecaySnd : public CDlgGenerateShapedSnd {
  DECLARE_DYNAMIC(CDlgGenerateSineIncreaseDecaySnd)
 public:
  enum { IDD = IDD_DLG_GENERATE_SINE_INCREASE_DECAY };
  explicit CDlgGenerateSineIncreaseDecaySnd(CWnd* parent = nullptr);
  ~CDlgGenerateSineIncreaseDecaySnd() override;

  double m_dAmplitude = 32767;
  double m_dFrequency = 20;
  double m_dTotalTime = 25000;       // ms
  double m_dIncreasingTime = 2500;   // ms
  double m_dPlateauTime = 1250;      // ms
  double m_dDecreasingTime = 21250;  // ms
  double m_dTimeStep = 1.0 / 44100;
  double m_dDecayCoefficient = 0.4;
  UINT m_uEstimateSize = 1102500;  // frames
  UINT m_uDataSample = 4410000;    // bytes

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnChangeIncreasingTime();
  afx_msg void OnChangeDecreasingTime();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_coupling = false;  // set while one length edit writes the other
};
