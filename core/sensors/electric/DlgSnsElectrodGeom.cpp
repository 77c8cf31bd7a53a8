// The electrode geometry dialog: template, data exchange and handlers.
#include "core/sensors/electric/DlgSnsElectrodGeom.h"

#include "core/sensors/electric/EEGelectrode.h"

#include <iterator>

namespace {

using afxui::Control;
using D = CDlgSnsElectrodGeom;

// Edits one electrode through a pointer that the caller sets before the dialog opens. Values
// travel from the electrode into the members and then into the controls on load, and back the same
// way on Apply or OK. The type takes a separate path: choosing an entry writes it to the electrode
// at once, without Apply. Without an electrode the dialog still opens and shows the member values,
// and nothing is stored.
const afxui::DialogTemplateRegistration registerElectrodeGeom({
    .id = D::IDD,
    .caption = "Electrode Geometric Settings",
    .cx = 176,
    .cy = 147,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDCANCEL, Control::PushButton, "Cancel", 129, 123, 38, 14},
        {D::IDC_POS_X, Control::Edit, "", 40, 73, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_POS_Y, Control::Edit, "", 78, 73, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_POS_Z, Control::Edit, "", 116, 73, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_DIR_X, Control::Edit, "", 40, 94, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_DIR_Y, Control::Edit, "", 78, 94, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_DIR_Z, Control::Edit, "", 116, 94, 31, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Position", 7, 77, 25, 8},
        {IDC_STATIC, Control::CenteredText, "X", 49, 60, 22, 8},
        {IDC_STATIC, Control::CenteredText, "Y", 88, 60, 22, 8},
        {IDC_STATIC, Control::CenteredText, "Z", 122, 60, 22, 8},
        {IDC_STATIC, Control::Text, "Direction", 7, 97, 28, 8},
        {D::IDC_TYPE, Control::DropDown, "", 69, 17, 69, 111, WS_VSCROLL},
        {IDC_STATIC, Control::CenteredText, "Electrode Type", 9, 18, 49, 8},
        {D::IDC_NAME, Control::Edit, "", 69, 36, 68, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::CenteredText, "Electrode Name", 7, 39, 49, 8},
        {D::IDC_APPLY, Control::PushButton, "Apply", 47, 123, 38, 14},
        {IDOK, Control::DefPushButton, "OK", 88, 123, 38, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 7, 123, 38, 14},
    }});

// The electrode types, index = type.
const char* const kElectrodeTypes[] = {"Reference", "Ground", "EEG", "Bipolar", "EOG",
                                       "EMG", "ECG/EKG", "iEEG/ECoG", "SEEG", "Others"};
// Taken from the array, so the bounds check and the filling of the box follow when a type is
// added.
constexpr int kElectrodeTypeCount = static_cast<int>(std::size(kElectrodeTypes));

// Selects the entry of a type, none for a value outside the list.
void selectType(CComboBox& combo, int type) {
  // An index of -1 clears the selection. Type 2 selects "EEG", while 10 is one past the last entry
  // and selects nothing.
  combo.SetCurSel(type >= 0 && type < kElectrodeTypeCount ? type : -1);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSnsElectrodGeom, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSnsElectrodGeom, CDialogEx)
  ON_CBN_SELCHANGE(CDlgSnsElectrodGeom::IDC_TYPE, &CDlgSnsElectrodGeom::OnSelchangeType)
  ON_BN_CLICKED(CDlgSnsElectrodGeom::IDC_APPLY, &CDlgSnsElectrodGeom::OnApply)
  ON_BN_CLICKED(CDlgSnsElectrodGeom::IDC_UPDATE, &CDlgSnsElectrodGeom::OnUpdate)
END_MESSAGE_MAP()

void CDlgSnsElectrodGeom::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Only the control is attached here. The selected type is no exchanged value, so UpdateData
  // neither reads nor changes it.
  DDX_Control(pDX, IDC_TYPE, typeCombo);
  // The order of these lines decides which fields keep their previous values when one of them does
  // not read: a bad Y position leaves the name and X new, and Z and the direction old.
  DDX_Text(pDX, IDC_NAME, nameText);
  DDX_Text(pDX, IDC_POS_X, posX);
  DDX_Text(pDX, IDC_POS_Y, posY);
  DDX_Text(pDX, IDC_POS_Z, posZ);
  DDX_Text(pDX, IDC_DIR_X, dirX);
  DDX_Text(pDX, IDC_DIR_Y, dirY);
  DDX_Text(pDX, IDC_DIR_Z, dirZ);
}

BOOL CDlgSnsElectrodGeom::OnInitDialog() {
  // The base call runs the first data exchange, which attaches typeCombo. The combo calls below
  // need that window.
  CDialogEx::OnInitDialog();
  typeCombo.ResetContent();
  // InsertString puts each name at the given index without sorting, which keeps the list index
  // equal to the type code that OnSelchangeType stores.
  for (int i = 0; i < kElectrodeTypeCount; ++i) typeCombo.InsertString(i, kElectrodeTypes[i]);
  if (editElectrode) selectType(typeCombo, editElectrode->electrodeType);
  loadElectrodeGeom();
  return TRUE;
}

int CDlgSnsElectrodGeom::loadElectrodeGeom() {
  if (editElectrode) {
    nameText = editElectrode->electrodeName;
    selectType(typeCombo, editElectrode->electrodeType);
    posX = editElectrode->position[0];
    posY = editElectrode->position[1];
    posZ = editElectrode->position[2];
    dirX = editElectrode->direction[0];
    dirY = editElectrode->direction[1];
    dirZ = editElectrode->direction[2];
  }
  // Runs without an electrode too, so the controls then show the current member values.
  UpdateData(FALSE);
  return 1;
}

int CDlgSnsElectrodGeom::applyElectrodeGeom() {
  // A field that does not read is reported by data exchange; the fields before it bring their
  // new values, it and the fields after it their previous ones, and all reach the electrode.
  UpdateData(TRUE);
  // The type is not copied here because OnSelchangeType has already written it.
  if (editElectrode) {
    editElectrode->electrodeName = nameText;
    editElectrode->position[0] = posX;
    editElectrode->position[1] = posY;
    editElectrode->position[2] = posZ;
    editElectrode->direction[0] = dirX;
    editElectrode->direction[1] = dirY;
    editElectrode->direction[2] = dirZ;
  }
  UpdateData(FALSE);
  return 1;
}

// The fields are read, applied (which shows them again as numbers) and the standard OK handling
// ends the dialog: a field that did not read is reported on each reading.
void CDlgSnsElectrodGeom::OnOK() {
  UpdateData(TRUE);
  applyElectrodeGeom();
  CDialogEx::OnOK();
}

void CDlgSnsElectrodGeom::OnSelchangeType() {
  const int sel = typeCombo.GetCurSel();
  const int count = typeCombo.GetCount();
  // GetCurSel gives -1 when nothing is selected, and that must not be stored as a type.
  if (sel < 0 || count <= 0 || !editElectrode) return;
  editElectrode->electrodeType = sel;
  // The channel type is derived from the electrode type, so both are set together and cannot drift
  // apart here.
  editElectrode->channelType = CEEGelectrode::electrode2channel(sel);
  typeCombo.SetCurSel(sel);
}

void CDlgSnsElectrodGeom::OnApply() { applyElectrodeGeom(); }

// Reloads from the electrode, which drops typed values that were not applied.
void CDlgSnsElectrodGeom::OnUpdate() { loadElectrodeGeom(); }
