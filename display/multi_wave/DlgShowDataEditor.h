// The wave data editor: renames a wave and rewrites its samples shifted (circularly) and
// scaled; it also asks for a sample rate and pre-trigger points for waves made without a dataset.
#pragma once

#include "afxui/afxui.h"

class CWaveDataChnlqv;
class CStatMultiWaveqv;

class CDlgShowDataEditor : public CDialogEx {
  DECLARE_DYNAMIC(CDlgShowDataEditor)
 public:
  enum { IDD = 21003 };
  enum : int {
    IDC_NAME = 21005,
    IDC_SHIFT = 21006,
    IDC_SCALE = 21007,
    IDC_SAMPLE_RATE = 21008,
    IDC_PRE_TRIG = 21009,
    IDC_APPLY = 21016
  };
  explicit CDlgShowDataEditor(CWnd* parent = nullptr);
  ~CDlgShowDataEditor() override = default;

  // The wave's samples become out[i] = sample[(i + shift) mod n] x scale (numpy's
  // roll(x, -shift) x scale), its name waveName. 0 when there is nothing to edit.
  int applyToWave();
  // "Apply": the wave edited as above and the display redrawn.
  void apply();

  CString waveName;
  INT64 shift = 0;
  double scale = 1.0;
  CWaveDataChnlqv* wave = nullptr;
  CStatMultiWaveqv* stepControl = nullptr;
  CStatMultiWaveqv* redrawControl = nullptr;
  int movieStep = 10;
  double sampleRate = 1.0;
  INT64 preTrigPts = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()
};
