// The generator dialogs of the decaying tone and of the tone with a rise, a plateau and a fall.
// While open they show the byte and frame counts of the chosen format and length, and keep the
// rise and fall lengths adding up to the total length.
#pragma once

#include "stimulus/sound/sound_process/DlgGenerateSnd.h"

class CDlgGenerateSineDecaySnd : public CDialogEx, public CGeneratedSndData {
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
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeChannel();
  afx_msg void OnSelchangeRate();
  afx_msg void OnSelchangeBits();
  afx_msg void OnChangeTime();
  // Rebuilds the format from the lists and shows the byte and frame counts of the length.
  void showSize(bool selected);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_initialised = false;
};

class CDlgGenerateSineIncreaseDecaySnd : public CDialogEx, public CGeneratedSndData {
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
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeChannel();
  afx_msg void OnSelchangeRate();
  afx_msg void OnSelchangeBits();
  afx_msg void OnChangeTotalTime();
  afx_msg void OnChangeIncreasingTime();
  afx_msg void OnChangeDecreasingTime();
  void showSize(bool selected);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_initialised = false;
  bool m_coupling = false;  // set while one length edit writes the other
};
