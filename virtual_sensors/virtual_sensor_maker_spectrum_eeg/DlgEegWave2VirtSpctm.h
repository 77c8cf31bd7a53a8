// CDlgEegWave2VirtSpctm: the EEG dialog of virtual spectra from waveforms. It shows the controls
// of the MEG maker's dialog and does nothing with them yet.
#pragma once

#include "afxui/afxui.h"

class CDlgEegWave2VirtSpctm : public CDialogEx {
  DECLARE_DYNAMIC(CDlgEegWave2VirtSpctm)
 public:
  enum { IDD = 4117, IDR_MENU_VIRT_SPCTM = 2000, IDD_SPECTRAL_MAKER = 4114 };
  enum : int { IDC_GET_MSI_POINT = 4045 };

  CDlgEegWave2VirtSpctm();
  // Out of line, so that the class's templates are looked up in this library.
  ~CDlgEegWave2VirtSpctm() override;

 protected:
  afx_msg void OnGetMsiPoint() {}
  DECLARE_MESSAGE_MAP()
};
