// The EEG/ECoG forward settings dialog: its template, data exchange and buttons.
#include "source/eeg_forward_leadfield/DlgEegEcoGFwdSet.h"

#include "source/common_forward_leadfield/FwdSettingsDlg.h"
#include "source/common_forward_leadfield/SpatialUnit.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"

#include <algorithm>

namespace {

using D = CDlgEegEcoGFwdSet;
using afxui::Control;

constexpr DWORD kTab = WS_TABSTOP;
// WS_GROUP begins a new group. Radio buttons that follow without it belong to the same group, so
// the first button of each set must carry it.
constexpr DWORD kGroup = WS_GROUP | WS_TABSTOP;

// Builds the template in three steps: the fixed controls, the four sphere rows made in a loop,
// then the tail. Positions and sizes are in dialog units. Control order matters, since Windows
// takes tab order and radio groups from it.
afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "Leading Field  Parameters",
      .cx = 373,
      .cy = 416,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {D::IDC_TANGENTIAL, Control::CheckBox, "Tangential Lead Fields", 10, 8, 100, 10, kGroup},
          {D::IDC_CENTRALIZED, Control::CheckBox, "Centralized Leadfield", 130, 8, 100, 10, kGroup},
          {D::IDC_CONSTRAINED, Control::CheckBox, "Spatially Constrained Leadfield", 240, 8, 125, 10, kGroup},
          {IDC_STATIC, Control::GroupBox, "Sphere Model", 7, 24, 175, 72},
          {D::IDC_SPHERE_DEFAULT, Control::RadioButton, "Default", 14, 36, 80, 10, kGroup},
          {D::IDC_SPHERE_SINGLE, Control::RadioButton, "Single", 14, 48, 80, 10},
          {D::IDC_SPHERE_MULTIPLE, Control::RadioButton, "Multiple", 14, 60, 80, 10},
          {D::IDC_SPHERE_BOUNDARY, Control::RadioButton, "Boundary", 14, 72, 80, 10},
          {D::IDC_SPHERE_NOTE, Control::Text, "Boundary computes the spherical model.", 14, 84, 165, 8},
          {IDC_STATIC, Control::GroupBox, "Forward Type", 188, 24, 178, 30},
          {D::IDC_FORWARD_TYPE, Control::DropDownList, "", 196, 36, 100, 60, CBS_DROPDOWNLIST | kGroup},
          {D::IDC_HEAD_SHAPE_NOTE, Control::Text, "", 188, 60, 178, 8},
          {IDC_STATIC, Control::GroupBox, "Spatial Contraints (mm)", 7, 100, 175, 58},
          {IDC_STATIC, Control::Text, "Electrode-sphere Dist...", 14, 114, 84, 8},
          {D::IDC_ELECTRODE_SPHERE_DIST, Control::Edit, "", 100, 112, 70, 12, ES_AUTOHSCROLL | kGroup},
          {IDC_STATIC, Control::Text, "Electrode-source Dist...", 14, 128, 84, 8},
          {D::IDC_ELECTRODE_SOURCE_DIST, Control::Edit, "", 100, 126, 70, 12, ES_AUTOHSCROLL | kTab},
          {IDC_STATIC, Control::Text, "Source-sphere Dist...", 14, 142, 84, 8},
          {D::IDC_SOURCE_SPHERE_DIST, Control::Edit, "", 100, 140, 70, 12, ES_AUTOHSCROLL | kTab},
          {IDC_STATIC, Control::GroupBox, "Coordinates", 188, 100, 178, 58},
          {D::IDC_COORD_OPENGL, Control::RadioButton, "OpenGL", 196, 112, 50, 10, kGroup},
          {D::IDC_COORD_MATLAB, Control::RadioButton, "Matlab", 250, 112, 50, 10},
          {D::IDC_COORD_DIRECT3D, Control::RadioButton, "Direct3D", 304, 112, 55, 10},
          {D::IDC_RESTORE_COORD_NOW, Control::PushButton, "Restore Coord", 196, 128, 70, 14, kGroup},
          {D::IDC_TO_METRE, Control::CheckBox, "Change Spatial Unit (meter)", 10, 166, 120, 10, kGroup},
          {D::IDC_UNIT_FACTOR, Control::Edit, "", 135, 164, 50, 12, ES_AUTOHSCROLL | kTab},
          {D::IDC_UNIT_LABEL, Control::Text, "Spatial Unit (1.0 mm)", 190, 166, 100, 8},
          {D::IDC_RESTORE_UNIT_NOW, Control::PushButton, "Restore Unit", 296, 162, 70, 14, kGroup},
          {IDC_STATIC, Control::GroupBox, "EEG/ECoG Forward Sphere", 7, 182, 359, 108},
          {IDC_STATIC, Control::Text, "Origin X", 70, 192, 40, 8},
          {IDC_STATIC, Control::Text, "Origin Y", 120, 192, 40, 8},
          {IDC_STATIC, Control::Text, "Origin Z", 170, 192, 40, 8},
          {IDC_STATIC, Control::Text, "Radius", 220, 192, 40, 8},
          {IDC_STATIC, Control::Text, "Conductivity", 270, 192, 50, 8},
      }};
  // The row order is also the index order of the radii, conductivities and id tables, so the names
  // cannot be moved on their own.
  const char* rows[4] = {"Brain", "CSF", "Bone(Skull)", "Scalp(Head)"};
  for (int i = 0; i < 4; ++i) {
    // Rows start at 204, 220, 236 and 252. The last edit ends at 264, just above the sphere count
    // at 270. Labels sit two units lower than the edits to line up with their text.
    const int y = 204 + 16 * i;
    t.controls.push_back({IDC_STATIC, Control::Text, rows[i], 14, y + 2, 52, 8});
    for (int k = 0; k < 3; ++k)
      t.controls.push_back({D::kOriginIds[i][k], Control::Edit, "", 70 + 50 * k, y, 45, 12, ES_AUTOHSCROLL | kTab});
    t.controls.push_back({D::kRadiusIds[i], Control::Edit, "", 220, y, 45, 12, ES_AUTOHSCROLL | kTab});
    t.controls.push_back({D::kConductivityIds[i], Control::Edit, "", 270, y, 50, 12, ES_AUTOHSCROLL | kTab});
  }
  // Kept apart from the first list so that these controls come after the sphere rows in the tab
  // order.
  const afxui::DialogControl tail[] = {
      {IDC_STATIC, Control::Text, "Number of Spheres", 14, 272, 70, 8},
      {D::IDC_SHELLS, Control::Edit, "", 90, 270, 30, 12, ES_AUTOHSCROLL | kGroup},
      {IDC_STATIC, Control::Text, "Mu4PI ratio", 150, 272, 50, 8},
      {D::IDC_MU4PI_RATIO, Control::Edit, "", 205, 270, 60, 12, ES_AUTOHSCROLL | ES_READONLY | kGroup},
      {IDC_STATIC, Control::GroupBox, "Post-forward Processing", 7, 296, 359, 62},
      {D::IDC_POST_RESTORE_COORD, Control::CheckBox, "Restore Coord...", 14, 310, 80, 10, kGroup},
      {D::IDC_POST_RESTORE_UNIT, Control::CheckBox, "Restore Spatial Unit", 100, 310, 90, 10, kGroup},
      {D::IDC_POST_UNIT_LEADFIELD, Control::CheckBox, "Unit Leadfield", 200, 310, 70, 10, kGroup},
      {D::IDC_STENCIL_LEADFIELD, Control::PushButton, "Stencil Leafield", 14, 330, 80, 14, kGroup},
      {D::IDC_UPDATE, Control::PushButton, "Update", 40, 392, 60, 14, kGroup},
      {D::IDC_APPLY, Control::PushButton, "Apply", 115, 392, 60, 14, kGroup},
      {D::IDC_COMPUTE, Control::PushButton, "Compute ...", 190, 392, 60, 14, kGroup},
      {IDOK, Control::DefPushButton, "Exit...", 265, 392, 60, 14, kGroup},
  };
  for (const auto& c : tail) t.controls.push_back(c);
  return t;
}

// Constructed during static initialisation, which registers the template under its id before a
// dialog made with that id needs it.
const afxui::DialogTemplateRegistration registerEegForwardSettings(makeTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgEegEcoGFwdSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgEegEcoGFwdSet, CDialogEx)
  ON_BN_CLICKED(CDlgEegEcoGFwdSet::IDC_UPDATE, &CDlgEegEcoGFwdSet::OnUpdate)
  ON_BN_CLICKED(CDlgEegEcoGFwdSet::IDC_APPLY, &CDlgEegEcoGFwdSet::OnApply)
  ON_BN_CLICKED(CDlgEegEcoGFwdSet::IDC_COMPUTE, &CDlgEegEcoGFwdSet::OnApply)
  ON_CBN_SELCHANGE(CDlgEegEcoGFwdSet::IDC_FORWARD_TYPE, &CDlgEegEcoGFwdSet::OnForwardType)
END_MESSAGE_MAP()

CDlgEegEcoGFwdSet::CDlgEegEcoGFwdSet(CWnd* parent) : CDialogEx(IDD, parent) {}

// Runs in both directions: UpdateData(FALSE) writes the members to the controls, UpdateData(TRUE)
// reads them back. The combo box is only attached here; its selection is handled by hand in the
// load and change handlers.
void CDlgEegEcoGFwdSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FORWARD_TYPE, forwardTypes);
  DDX_Check(pDX, IDC_TANGENTIAL, m_tangential);
  DDX_Check(pDX, IDC_CENTRALIZED, m_centralized);
  DDX_Check(pDX, IDC_CONSTRAINED, m_constrained);
  // Maps the group to a zero-based index counted from this first button: Default is 0, Single 1,
  // Multiple 2 and Boundary 3. Reordering the buttons in the template would change what the stored
  // number means.
  DDX_Radio(pDX, IDC_SPHERE_DEFAULT, m_sphereModel);
  DDX_Text(pDX, IDC_ELECTRODE_SPHERE_DIST, m_electrodeSphereDist);
  DDX_Text(pDX, IDC_ELECTRODE_SOURCE_DIST, m_electrodeSourceDist);
  DDX_Text(pDX, IDC_SOURCE_SPHERE_DIST, m_sourceSphereDist);
  DDX_Radio(pDX, IDC_COORD_OPENGL, m_coordConvention);
  DDX_Check(pDX, IDC_TO_METRE, m_toMetre);
  DDX_Text(pDX, IDC_UNIT_FACTOR, m_unitFactor);
  DDX_Text(pDX, IDC_UNIT_LABEL, m_unitLabel);
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) DDX_Text(pDX, kOriginIds[i][k], m_origin[i][k]);
    DDX_Text(pDX, kRadiusIds[i], m_radius[i]);
    DDX_Text(pDX, kConductivityIds[i], m_conductivity[i]);
  }
  DDX_Text(pDX, IDC_MU4PI_RATIO, m_mu4Pi);
  DDX_Check(pDX, IDC_POST_RESTORE_COORD, m_restoreCoord);
  DDX_Check(pDX, IDC_POST_RESTORE_UNIT, m_restoreUnit);
  DDX_Check(pDX, IDC_POST_UNIT_LEADFIELD, m_unitLeadfield);
  // The range-tested shell count comes last: a count out of range stops the exchange only after
  // every other control has been read, so the store writes what the user set.
  DDX_Text(pDX, IDC_SHELLS, m_shells);
  // The check follows the exchange of the same box, as MFC needs to know which control to return
  // the focus to. By then m_shells already holds the refused number, for example 5.
  DDV_MinMaxInt(pDX, m_shells, 1, 4);
}

// Fills the combo box. The flag keeps OnForwardType() from writing to the owner while the controls
// are being set up.
BOOL CDlgEegEcoGFwdSet::OnInitDialog() {
  m_filling = true;
  // The base call runs the first data exchange, which attaches forwardTypes; the combo box cannot
  // be used before it.
  CDialogEx::OnInitDialog();
  m_filling = false;
  forwardTypes.ResetContent();
  forwardTypes.AddString("Type 1");
  forwardTypes.AddString("Type 2");
  // Without an owner the second entry, Type 2, is selected.
  forwardTypes.SetCurSel(owner ? owner->forwardType : 1);
  return TRUE;
}

// Passes the current sphere model on to the shared settings code, with null data when there is no
// owner or the owner has none.
void CDlgEegEcoGFwdSet::refreshState() { fwdlf::refreshSettingsState(*this, m_sphereModel, owner ? owner->data : nullptr); }

// Copies the owner's settings into the members and then into the controls, replacing edits not yet
// stored. Returns 0 without an owner. If the owner has no data block, the spheres are still loaded
// and the remaining members keep their values.
int CDlgEegEcoGFwdSet::loadFromSettings() {
  if (owner == nullptr) return 0;
  if (const CMeDataForwardqv* d = owner->data) {
    m_tangential = d->tangential;
    m_centralized = d->centralized;
    m_constrained = d->constrained;
    m_sphereModel = d->sphereModel;
    // The electrode distances live in the data block's coil fields; storeToSettings() uses the
    // same pairing.
    m_electrodeSphereDist = d->coilSphereDist;
    m_electrodeSourceDist = d->coilSourceDist;
    m_sourceSphereDist = d->sourceSphereDist;
    m_coordConvention = d->coordConvention;
    m_toMetre = d->toMetre;
    m_unitFactor = d->unitFactor;
    m_restoreCoord = d->restoreCoord;
    m_restoreUnit = d->restoreUnit;
    m_unitLeadfield = d->unitLeadfield;
    // The settings hold a single origin, so the four rows show the same three numbers; storing
    // takes it back from row 0.
    for (auto& row : m_origin) std::copy(owner->origin, owner->origin + 3, row);
  }
  for (int i = 0; i < 4; ++i) {
    m_radius[i] = owner->radii[i];
    m_conductivity[i] = owner->conductivities[i];
  }
  m_shells = owner->numSpheres;
  // Derived from the factor, so it has to come after m_unitFactor is loaded and before the
  // controls are written.
  m_unitLabel = fwdlf::spatialUnitLabel(m_unitFactor);
  m_filling = true;
  UpdateData(FALSE);
  // The selection is not part of the data exchange and must be set separately, still under the
  // filling flag.
  forwardTypes.SetCurSel(owner->forwardType);
  m_filling = false;
  refreshState();
  return 1;
}

// Reads the controls into the members and copies them to the owner. The forward type is absent
// because OnForwardType() stores it at once.
int CDlgEegEcoGFwdSet::storeToSettings() {
  // The result is not tested: when the count is out of range the other members have already been
  // read and are still stored.
  UpdateData(TRUE);
  if (owner == nullptr) return 0;
  for (int i = 0; i < 4; ++i) {
    owner->radii[i] = m_radius[i];
    owner->conductivities[i] = m_conductivity[i];
  }
  // Repeats the range test because the member can hold a refused number. With 5 typed in,
  // numSpheres keeps its old value while the rest is saved.
  if (m_shells >= 1 && m_shells <= 4) owner->numSpheres = m_shells;
  CMeDataForwardqv* d = owner->data;
  // The sphere values are already stored at this point, so an owner without a data block still
  // counts as success.
  if (d == nullptr) return 1;
  d->tangential = m_tangential;
  d->centralized = m_centralized;
  d->constrained = m_constrained;
  d->sphereModel = m_sphereModel;
  d->coilSphereDist = m_electrodeSphereDist;
  d->coilSourceDist = m_electrodeSourceDist;
  d->sourceSphereDist = m_sourceSphereDist;
  d->coordConvention = m_coordConvention;
  d->toMetre = m_toMetre;
  d->unitFactor = m_unitFactor;
  d->restoreCoord = m_restoreCoord;
  d->restoreUnit = m_restoreUnit;
  d->unitLeadfield = m_unitLeadfield;
  std::copy(m_origin[0], m_origin[0] + 3, owner->origin);
  return 1;
}

// Reloads from the owner, so unsaved edits in the dialog are lost.
void CDlgEegEcoGFwdSet::OnUpdate() { loadFromSettings(); }

// Stores first, so that the refresh works with the values just read from the controls.
void CDlgEegEcoGFwdSet::OnApply() {
  storeToSettings();
  refreshState();
}

// Leaving through this button also stores; the controls must be read before the base class closes
// the dialog.
void CDlgEegEcoGFwdSet::OnOK() {
  storeToSettings();
  CDialogEx::OnOK();
}

// Writes the choice to the owner immediately, without waiting for Apply. It does nothing while the
// dialog is filling its controls, without an owner or with an empty list, and a selection of -1,
// meaning none, is ignored.
void CDlgEegEcoGFwdSet::OnForwardType() {
  if (m_filling || owner == nullptr || forwardTypes.GetCount() == 0) return;
  const int index = forwardTypes.GetCurSel();
  if (index >= 0) owner->forwardType = index;
}
