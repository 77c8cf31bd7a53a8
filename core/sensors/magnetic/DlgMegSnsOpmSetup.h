// The OPM sensor set-up dialog: sensor or reference, the OPM's name, and name, position and
// direction of one vapour cell at a time.
#pragma once

#include "afxui/afxui.h"

#include <memory>

class CMEGSensorqv;

// The dialog edits a private copy of `sensor` and writes it back only on OK, so Cancel (or a
// failed exchange) leaves the sensor exactly as it was.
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

  // Writes what the dialog edits (sensorType, the OPM model's name, cell count and current
  // cell, dewar cell names, working cell positions and directions) from `edited` into
  // `target`; a target without an OPM model takes a copy of the edited one (and becomes an
  // OPM sensor). False, with `target` untouched, when `edited` is no OPM sensor with a model
  // or the model could not be allocated.
  static bool commitOpmSensor(CMEGSensorqv& target, const CMEGSensorqv& edited);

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

  // The copy the controls and handlers work on while the dialog is open (null before).
  const CMEGSensorqv* editedSensor() const { return edited.get(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Fills the members and the two lists from the edited sensor and shows them.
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

  std::unique_ptr<CMEGSensorqv> edited;
};
