// CDlgSeegIeeg2Vsi: the window that turns the SEEG or iEEG data of the current trial into a
// volume source image (resource 6140): the time window in samples (the dataset's selection on
// "Get Selection"), the grid step and the radius in millimetres, the sites found, and "Make
// Source Images", which attaches the image to the trial.
#pragma once

#include "afxui/Dialog.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;

class CDlgSeegIeeg2Vsi : public CDialog {
 public:
  enum : UINT { IDD = 6140, IDC_BEGIN = 1001, IDC_END = 1002, IDC_GET_SELECT = 1003, IDC_STEP = 1004,
                IDC_RADIUS = 1005, IDC_INFO = 1006, IDC_MAKE = 1007 };
  explicit CDlgSeegIeeg2Vsi(CWnd* parent = nullptr);

  // The dataset list (its current dataset and trial): the window takes the selection and shows
  // the sites.
  void setDatasets(CArrayMEDataSetqv* datasets);
  // The image of the window's settings attached to the current trial; 0 with the reason shown.
  int makeSourceImages();

  INT64 m_nBegin = 0, m_nEnd = 0;
  double m_dStep = 2.0, m_dRadius = 10.0;
  CString m_strInfo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnGetSelect();
  afx_msg void OnMake();
  DECLARE_MESSAGE_MAP()

 private:
  CMEGDataqv* dataset() const;
  CMDTrialqv* trial() const;
  void showSites();
  CArrayMEDataSetqv* m_pDatasets = nullptr;  // not owned
};
