// The OPM sensor set-up dialog: its template, data exchange, cell and type choice and OK.
#include "core/sensors/magnetic/DlgMegSnsOpmSetup.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegOpm.h"

#include <algorithm>

namespace {

using C = CDlgMegSnsOpmSetup;
using afxui::Control;

// DoDataExchange and the message map address the controls by these identifiers, so a change here
// must be matched there. The labels share IDC_STATIC because no handler needs to reach them.
const afxui::DialogTemplateRegistration registerOpmSetup({
    .id = C::IDD,
    .caption = "Setup MEG Sensor (Gradient OPM)",
    .cx = 245,
    .cy = 166,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDOK, Control::DefPushButton, "OK", 58, 145, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 118, 145, 50, 14},
        {C::IDC_ADD_VAPOR, Control::PushButton, "Add Vapor", 13, 10, 50, 14},
        {C::IDC_CELL_LIST, Control::DropDown, "", 69, 11, 79, 111},
        {C::IDC_TYPE_LIST, Control::DropDown, "", 154, 11, 79, 111},
        {IDC_STATIC, Control::CenteredText, "Vapor Name", 20, 33, 55, 8},
        {C::IDC_VAPOR_NAME, Control::Edit, "", 18, 47, 61, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::CenteredText, "OPM Name", 100, 34, 55, 8},
        {C::IDC_OPM_NAME, Control::Edit, "", 94, 47, 61, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Proper Gain", 176, 33, 48, 8},
        {C::IDC_PROPER_GAIN, Control::Edit, "", 170, 46, 61, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::CenteredText, "X", 58, 66, 25, 8},
        {IDC_STATIC, Control::CenteredText, "Y", 102, 66, 25, 8},
        {IDC_STATIC, Control::CenteredText, "Z", 141, 66, 25, 8},
        {IDC_STATIC, Control::Text, "Position", 10, 83, 29, 8},
        {C::IDC_POS_X, Control::Edit, "", 48, 79, 35, 14, ES_AUTOHSCROLL},
        {C::IDC_POS_Y, Control::Edit, "", 91, 79, 35, 14, ES_AUTOHSCROLL},
        {C::IDC_POS_Z, Control::Edit, "", 134, 79, 35, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Direction", 10, 103, 32, 8},
        {C::IDC_DIR_X, Control::Edit, "", 48, 100, 35, 14, ES_AUTOHSCROLL},
        {C::IDC_DIR_Y, Control::Edit, "", 91, 100, 35, 14, ES_AUTOHSCROLL},
        {C::IDC_DIR_Z, Control::Edit, "", 134, 100, 35, 14, ES_AUTOHSCROLL},
    }});

// A double as data exchange shows it.
CString shownNumber(double value) {
  CString s;
  // Fifteen significant digits hide binary rounding: 0.1 shows as 0.1 and not 0.10000000000000001.
  // One third shows as 0.333333333333333, so reading a box back can change the last bits.
  s.Format("%.*g", 15, value);
  return s;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMegSnsOpmSetup, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMegSnsOpmSetup, CDialogEx)
  ON_BN_CLICKED(CDlgMegSnsOpmSetup::IDC_ADD_VAPOR, &CDlgMegSnsOpmSetup::OnBnClickedAddVapor)
  ON_CBN_SELCHANGE(CDlgMegSnsOpmSetup::IDC_CELL_LIST, &CDlgMegSnsOpmSetup::OnCbnSelchangeCellList)
  ON_CBN_SELCHANGE(CDlgMegSnsOpmSetup::IDC_TYPE_LIST, &CDlgMegSnsOpmSetup::OnCbnSelchangeTypeList)
  ON_BN_CLICKED(IDOK, &CDlgMegSnsOpmSetup::OnBnClickedOk)
END_MESSAGE_MAP()

CDlgMegSnsOpmSetup::CDlgMegSnsOpmSetup(CMEGSensorqv* sensorToEdit, CWnd* parent)
    : CDialogEx(IDD, parent), sensor(sensorToEdit) {}

CDlgMegSnsOpmSetup::~CDlgMegSnsOpmSetup() = default;

// One list serves both directions: UpdateData(FALSE) fills the boxes from the members and
// UpdateData(TRUE) reads them back. The order matters, since a box that fails to read stops the
// exchange there.
void CDlgMegSnsOpmSetup::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CELL_LIST, cellList);
  DDX_Control(pDX, IDC_TYPE_LIST, typeList);
  DDX_Text(pDX, IDC_VAPOR_NAME, vaporName);
  DDX_Text(pDX, IDC_OPM_NAME, opmName);
  DDX_Text(pDX, IDC_POS_X, posX);
  DDX_Text(pDX, IDC_POS_Y, posY);
  DDX_Text(pDX, IDC_POS_Z, posZ);
  DDX_Text(pDX, IDC_DIR_X, dirX);
  DDX_Text(pDX, IDC_DIR_Y, dirY);
  DDX_Text(pDX, IDC_DIR_Z, dirZ);
  DDX_Text(pDX, IDC_PROPER_GAIN, properGainValue);
}

BOOL CDlgMegSnsOpmSetup::OnInitDialog() {
  // The base call has to come first: its data exchange attaches cellList and typeList to their
  // windows, and loadOpmSensor fills both lists.
  CDialogEx::OnInitDialog();
  loadOpmSensor();
  return TRUE;
}

// Falls back to cell 0 without a sensor or model, or when currentCell lies outside 0 to kBankSize
// - 1, so the result can index dewarCells. It is not checked against cellCount.
int CDlgMegSnsOpmSetup::shownCell() const {
  const CMegOpmqv* model = sensor ? sensor->getOpmModel() : nullptr;
  if (!model || model->currentCell < 0 || model->currentCell >= CMEGSensor::kBankSize) return 0;
  return model->currentCell;
}

// Callers must have checked that the sensor and its model exist. Only the members change here;
// showCell or UpdateData(FALSE) brings them to the screen.
void CDlgMegSnsOpmSetup::loadCell(int cell) {
  vaporName = sensor->getOpmModel()->dewarCells[cell].coilName;
  sensor->getSnsPos(-1, cell, posX, posY, posZ);
  sensor->getSnsOrn(-1, cell, dirX, dirY, dirZ);
}

void CDlgMegSnsOpmSetup::showCell() {
  // The boxes are set one by one because UpdateData(FALSE) would also overwrite the OPM name and
  // proper gain, which do not belong to the cell and may hold unsaved typing.
  SetDlgItemText(IDC_VAPOR_NAME, vaporName);
  SetDlgItemText(IDC_POS_X, shownNumber(posX));
  SetDlgItemText(IDC_POS_Y, shownNumber(posY));
  SetDlgItemText(IDC_POS_Z, shownNumber(posZ));
  SetDlgItemText(IDC_DIR_X, shownNumber(dirX));
  SetDlgItemText(IDC_DIR_Y, shownNumber(dirY));
  SetDlgItemText(IDC_DIR_Z, shownNumber(dirZ));
}

void CDlgMegSnsOpmSetup::loadOpmSensor() {
  CMEGSensorqv* s = sensor;
  if (!s || s->hardwareType != CMEGSensor::hwOpm) return;
  // This raises the type in the sensor itself, not in a copy, so it remains after Cancel.
  if (s->sensorType < kOpmSensorType) s->sensorType = kOpmSensorType;
  typeList.ResetContent();
  // Row 0 is the sensor and row 1 the reference; OnCbnSelchangeTypeList turns the row back into a
  // type by this order.
  typeList.AddString("OPM Sensor");
  typeList.AddString("OPM Reference");
  // Any type other than the reference is shown as row 0.
  typeList.SetCurSel(s->sensorType == kOpmReferenceType ? 1 : 0);

  CMegOpmqv* model = s->getOpmModel();
  if (!model) return;
  const int cell = shownCell();
  opmName = model->name;
  loadCell(cell);
  cellList.ResetContent();
  // cellCount is capped so that the loop stays within kBankSize cells; the cast gives std::min two
  // arguments of one type.
  const int inUse = std::min(model->cellCount, static_cast<int>(CMEGSensor::kBankSize));
  for (int k = 0; k < inUse; ++k) cellList.AddString(model->dewarCells[k].coilName);
  // The row number doubles as the cell index. If the current cell lies beyond the listed ones, the
  // list shows no selection.
  cellList.SetCurSel(cell);
  // Comes last, when opmName and the cell's values are loaded, and copies them into the boxes in
  // one go.
  UpdateData(FALSE);
}

// Adding cells is not offered yet: the button changes nothing.
void CDlgMegSnsOpmSetup::OnBnClickedAddVapor() {}

void CDlgMegSnsOpmSetup::OnCbnSelchangeCellList() {
  const int selected = cellList.GetCurSel();
  const int count = cellList.GetCount();
  // GetCurSel is negative when nothing is selected, and with a single row there is no other cell
  // to switch to.
  if (selected < 0 || count <= 1) return;
  CMegOpmqv* model = sensor ? sensor->getOpmModel() : nullptr;
  if (!model) return;
  model->cellCount = count;
  // Must be kept in step with the boxes: OnBnClickedOk asks shownCell, which reads this index,
  // where to store the edits.
  model->currentCell = selected;
  // What was typed for the cell shown before is dropped.
  loadCell(selected);
  // loadCell has only refreshed the members, so the boxes still show the previous cell until this
  // call.
  showCell();
}

void CDlgMegSnsOpmSetup::OnCbnSelchangeTypeList() {
  const int selected = typeList.GetCurSel();
  const int count = typeList.GetCount();
  if (selected < 0 || count <= 1 || !sensor) return;
  // At once: the choice stays also when the dialog is then cancelled.
  sensor->sensorType = selected == 1 ? kOpmReferenceType : kOpmSensorType;
}

void CDlgMegSnsOpmSetup::OnBnClickedOk() {
  // A box that does not read is reported by data exchange; it and the boxes after it keep the
  // values they were loaded with, and the dialog still ends with OK.
  UpdateData(TRUE);
  if (sensor && sensor->hardwareType == CMEGSensor::hwOpm) {
    if (CMegOpmqv* model = sensor->getOpmModel()) {
      // Only the cell shown last is written; its name, position and direction go to the index that
      // OnCbnSelchangeCellList stored, or to the one the dialog opened with.
      const int cell = shownCell();
      model->name = opmName;
      model->dewarCells[cell].coilName = vaporName;
      sensor->setSnsPos(-1, cell, posX, posY, posZ);
      sensor->setSnsOrn(-1, cell, dirX, dirY, dirZ);
    }
  }
  // Ends the dialog directly. The base OnOK would run the data exchange a second time and keep the
  // dialog open if a box did not read.
  EndDialog(IDOK);
}
