// CDlgMovieSettings: the waveform movie's tick period and step, written through to the
// document while the dialog is open.
#pragma once

#include "afx/Types.h"
#include "afxui/Dialog.h"

class CDlgMovieSettings : public CDialog {
 public:
  enum : int {
    IDD = 154,
    IDC_VELOCITY = 165,
    IDC_VELOCITY_SPIN = 167,
    IDC_STEP = 168,
    IDC_STEP_SPIN = 169,
    IDC_PAGE_POINTS = 171,
    IDC_APPLY = 170,
    IDC_GET = 1023,
    IDC_CHANGE_SELECTION = 1024,
  };
  explicit CDlgMovieSettings(CWnd* parent = nullptr);

  int m_nVelocity = 100;
  int m_nStep = 0;
  INT64 m_nPagePoints = 1;
  int m_bChangeSelection = 0;
  int* m_pVelocity = nullptr;  // the document's movie period
  int* m_pStep = nullptr;      // the document's movie step

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void writeThrough();
  afx_msg void onVelocityChanged();
  afx_msg void onStepChanged();
  afx_msg void onGet();
  afx_msg void onChangeSelection();
  afx_msg void onApply();
  DECLARE_MESSAGE_MAP()
};
