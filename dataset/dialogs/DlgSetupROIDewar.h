// The dewar region dialog: minimum, maximum and extent of the dataset's region of interest in
// sensor space along x (sagittal), y (axial) and z (coronal).
#pragma once

#include "afxui/afxui.h"

#include <utility>

struct CDewarRegion;

class CMEGDataqv;

class CDlgSetupROIDewar : public CDialog {
  DECLARE_DYNAMIC(CDlgSetupROIDewar)
 public:
  enum { IDD = 16010 };
  enum : int {
    IDC_X_MIN = 1033,
    IDC_X_MAX = 1034,
    IDC_Y_MIN = 1036,
    IDC_Y_MAX = 1037,
    IDC_Z_MIN = 1038,
    IDC_Z_MAX = 1039,
    IDC_X_SIZE = 1041,
    IDC_Y_SIZE = 1042,
    IDC_Z_SIZE = 1043,
    IDC_GET_ROI = 16035,
    IDC_SET_ROI = 16036,
  };

  explicit CDlgSetupROIDewar(CWnd* parent = nullptr);
  ~CDlgSetupROIDewar() override = default;

  // The dataset's nine region values into the fields, which are shown; 1.
  int loadRoiSettings();
  // The fields taken in and written to the dataset as they are (extents not recomputed); 1,
  // or 0 when a field does not validate (the dataset is left as it was).
  int saveRoiSettings();
  // Invalidates the redraw window (with erase) when there is one; 1.
  int redrawPreview();

  CMEGDataqv* m_pMEGData = nullptr;  // not owned
  CWnd* m_pRedrawWnd = nullptr;      // not owned
  double m_dMinX = 0, m_dMaxX = 0, m_dSizeX = 0;
  double m_dMinY = 0, m_dMaxY = 0, m_dSizeY = 0;
  double m_dMinZ = 0, m_dMaxZ = 0, m_dSizeZ = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The base initialisation, whose first showing of the fields is no edit.
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBnClickedGetRoi();
  afx_msg void OnBnClickedSetRoi();
  afx_msg void OnChangeX();
  afx_msg void OnChangeY();
  afx_msg void OnChangeZ();
  DECLARE_MESSAGE_MAP()

 private:
  // The fields and the region's bounds and sizes they show.
  static const std::pair<double CDlgSetupROIDewar::*, double CDewarRegion::*> kRoiFields[9];
  // Shows the extent of one axis as maximum - minimum once both limits read as numbers; a limit
  // being typed ("-", "1e") is left alone without a message: the fields are validated when
  // they are stored.
  void recomputeExtent(int minId, int maxId, int sizeId, double& minimum, double& maximum, double& extent);
  // Set while the dialog writes its own fields, whose change notifications are not edits.
  bool m_bShowing = false;
};
