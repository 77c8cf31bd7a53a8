// The OPM sensor set-up dialog: sensor or reference, the OPM's name, and name, position and
// direction of one vapour cell at a time.
#pragma once

#include "afxui/afxui.h"

class CMEGSensorqv;

// The dialog works on `sensor` itself: opening raises a sensor type below 700 to 700, the type
// and cell choices change the sensor at once, and OK writes the OPM name and the shown cell.
class CDlgMegSnsOpmSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMegSnsOpmSetup)
 public:
  enum { IDD = 3000 };
  enum : int {
    IDC_ADD_VAPOR = 3000,
    IDC_DIR_X = 16010,
    IDC_PROPER_GAIN = 16011,
    IDC_DIR_Y = 16012,
    IDC_DIR_Z = 16013,
    IDC_POS_X = 16014,
    IDC_POS_Y = 16015,
    IDC_POS_Z = 16016,
    IDC_TYPE_LIST = 16026,
    IDC_CELL_LIST = 16027,
    IDC_VAPOR_NAME = 16031,
    IDC_OPM_NAME = 16032,
  };
  static constexpr int kOpmSensorType = 700;
  static constexpr int kOpmReferenceType = 800;

  explicit CDlgMegSnsOpmSetup(CMEGSensorqv* sensorToEdit = nullptr, CWnd* parent = nullptr);
  ~CDlgMegSnsOpmSetup() override;

  CMEGSensorqv* sensor;
  CComboBox cellList;
  CComboBox typeList;
  CString vaporName = "Vapor";
  CString opmName = "OPM";
  double posX = 0;
  double posY = 0;
  double posZ = 0;
  double dirX = 0;
  double dirY = 0;
  double dirZ = 0;
  double properGainValue = 0;  // exchanged with its box only; never applied to the sensor

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Fills the members and the two lists from the sensor and shows them.
  void loadOpmSensor();

  afx_msg void OnBnClickedAddVapor();
  afx_msg void OnCbnSelchangeCellList();
  afx_msg void OnCbnSelchangeTypeList();
  afx_msg void OnBnClickedOk();
  DECLARE_MESSAGE_MAP()

 private:
  // The model's current cell, 0 when it lies outside 0 to 7.
  int shownCell() const;
  // vaporName, position and direction of a cell into the members.
  void loadCell(int cell);
  // Only the cell's own boxes, so a typed OPM name or gain stays when another cell is chosen.
  void showCell();
};
