// CDlgSnsElectrodGeom: the modal dialog that edits one EEG electrode's type, name, position
// and direction.
#pragma once

#include "afxui/afxui.h"

class CEEGelectrode;

class CDlgSnsElectrodGeom : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSnsElectrodGeom)
 public:
  enum { IDD = 16068 };
  enum : int {
    IDC_TYPE = 16050,
    IDC_NAME = 16051,
    IDC_POS_X = 16014,
    IDC_POS_Y = 16015,
    IDC_POS_Z = 16016,
    IDC_DIR_X = 16010,
    IDC_DIR_Y = 16012,
    IDC_DIR_Z = 16013,
    IDC_APPLY = 16078,
    IDC_UPDATE = 16040,
  };

  explicit CDlgSnsElectrodGeom(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  // The electrode into the members and controls; 1.
  int loadElectrodeGeom();
  // The controls into the electrode's name, position and direction, then shown again; 1. A
  // field that does not read keeps its previous value, and so do the fields after it.
  int applyElectrodeGeom();

  CEEGelectrode* editElectrode = nullptr;
  CComboBox typeCombo;
  CString nameText = "Electrode";
  double posX = 0, posY = 0, posZ = 0;
  double dirX = 0, dirY = 0, dirZ = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeType();
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()
};
