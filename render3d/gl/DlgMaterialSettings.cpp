// The material dialogs: templates, the buttons of the settings, the colour-material radio
// groups by their OpenGL values, transparency and the tissue list.
#include "render3d/gl/DlgMaterialSettings.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "render3d/gl/GLViewRepaint.h"
#include "render3d/gl/GLmaterialqv.h"

using afxui::Control;

namespace {

using CM = CDlgColorMaterialSettings;

// The seven buttons above OK each need a case in OnButton and an id inside the range given in the
// message map; a button added here alone would do nothing.
const afxui::DialogTemplateRegistration registerSettings({
    .id = IDD_GL_MATERIAL_SETTINGS,
    .caption = "Material settings",
    .cx = 130,
    .cy = 150,
    .controls = {
        {CDlgMaterialSettings::IDC_AMBIENT, Control::PushButton, "Ambient", 7, 7, 55, 14, WS_TABSTOP},
        {CDlgMaterialSettings::IDC_DIFFUSE, Control::PushButton, "Diffuse", 68, 7, 55, 14, WS_TABSTOP},
        {CDlgMaterialSettings::IDC_SPECULAR, Control::PushButton, "Specular", 7, 27, 55, 14, WS_TABSTOP},
        {CDlgMaterialSettings::IDC_EMISSION, Control::PushButton, "Emission", 68, 27, 55, 14, WS_TABSTOP},
        {CDlgMaterialSettings::IDC_SHININESS, Control::PushButton, "Shininess", 7, 47, 55, 14, WS_TABSTOP},
        {CDlgMaterialSettings::IDC_ILLUMINATION, Control::PushButton, "Illumination", 68, 47, 55, 14, WS_TABSTOP},
        {CDlgMaterialSettings::IDC_ALL_DEFAULT, Control::PushButton, "All Default", 7, 67, 116, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 7, 129, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 73, 129, 50, 14, WS_TABSTOP},
    }});

// WS_GROUP on each "Default" button starts a radio group, and on OK it ends the second one.
// Without these marks Face and Mode would act as one group, and choosing a mode would clear the
// face.
const afxui::DialogTemplateRegistration registerColorMaterial({
    .id = IDD_GL_COLOR_MATERIAL,
    .caption = "Color material",
    .cx = 160,
    .cy = 140,
    .controls = {
        {CM::IDC_COLOR_MATERIAL, Control::CheckBox, "Color material", 7, 7, 70, 10, WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Face", 7, 22, 70, 60},
        {CM::IDC_FACE_DEFAULT, Control::RadioButton, "Default", 13, 34, 55, 10, WS_GROUP | WS_TABSTOP},
        {CM::IDC_FACE_FRONT, Control::RadioButton, "Front", 13, 48, 55, 10},
        {CM::IDC_FACE_BACK, Control::RadioButton, "Back", 13, 62, 55, 10},
        {IDC_STATIC, Control::GroupBox, "Mode", 83, 22, 70, 90},
        {CM::IDC_MODE_DEFAULT, Control::RadioButton, "Default", 89, 34, 55, 10, WS_GROUP | WS_TABSTOP},
        {CM::IDC_MODE_AMBIENT, Control::RadioButton, "Ambient", 89, 48, 55, 10},
        {CM::IDC_MODE_DIFFUSE, Control::RadioButton, "Diffuse", 89, 62, 55, 10},
        {CM::IDC_MODE_SPECULAR, Control::RadioButton, "Specular", 89, 76, 55, 10},
        {CM::IDC_MODE_EMISSION, Control::RadioButton, "Emission", 89, 90, 55, 10},
        {IDOK, Control::DefPushButton, "OK", 7, 119, 50, 14, WS_TABSTOP | WS_GROUP},
        {IDCANCEL, Control::PushButton, "Cancel", 103, 119, 50, 14, WS_TABSTOP},
    }});

// The slider's limits are not part of the template; OnInitDialog sets them.
const afxui::DialogTemplateRegistration registerTransparency({
    .id = IDD_GL_MAT_TRANSPARENCY,
    .caption = "Transparency (1 - 100)",
    .cx = 170,
    .cy = 80,
    .controls = {
        {IDC_STATIC, Control::Text, "Transparency", 7, 7, 60, 8},
        {CDlgMatTransparency::IDC_TRANSPARENCY, Control::Slider, "", 7, 17, 156, 16, TBS_HORZ | WS_TABSTOP},
        {CDlgMatTransparency::IDC_ENABLE, Control::CheckBox, "Enable Transparent", 7, 38, 90, 10, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 56, 59, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 113, 59, 50, 14, WS_TABSTOP},
    }});

// The list has no CBS_SORT style and must stay without it: the position of an entry is used as the
// tissue number, and sorting would give the names other numbers.
const afxui::DialogTemplateRegistration registerBiotissue({
    .id = IDD_GL_BIOTISSUE,
    .caption = "Biotissue",
    .cx = 150,
    .cy = 70,
    .controls = {
        {CDlgBiotissueS::IDC_TISSUE, Control::DropDownList, "", 7, 7, 80, 120, CBS_DROPDOWNLIST | WS_TABSTOP},
        {CDlgBiotissueS::IDC_DEFINE, Control::PushButton, "Define", 93, 7, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 7, 49, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 93, 49, 50, 14, WS_TABSTOP},
    }});

// Ties a radio button to the OpenGL constant it stands for, so one table serves both directions:
// radioOf when the dialog opens, valueOf when a button is clicked.
struct RadioValue {
  int id;
  GLenum value;
};
// The first entry of this table and of kModes is also what valueOf falls back to, so the default
// has to stay in front. Both defaults equal OpenGL's own initial glColorMaterial settings.
constexpr RadioValue kFaces[] = {
    {CM::IDC_FACE_DEFAULT, GL_FRONT_AND_BACK}, {CM::IDC_FACE_FRONT, GL_FRONT}, {CM::IDC_FACE_BACK, GL_BACK}};
constexpr RadioValue kModes[] = {{CM::IDC_MODE_DEFAULT, GL_AMBIENT_AND_DIFFUSE},
                                 {CM::IDC_MODE_AMBIENT, GL_AMBIENT},
                                 {CM::IDC_MODE_DIFFUSE, GL_DIFFUSE},
                                 {CM::IDC_MODE_SPECULAR, GL_SPECULAR},
                                 {CM::IDC_MODE_EMISSION, GL_EMISSION}};

// Finds the button for a stored constant: GL_BACK gives IDC_FACE_BACK. A constant missing from the
// table gives 0, which callers take as "no button", so no radio button may have the id 0.
template <size_t N>
int radioOf(const RadioValue (&table)[N], GLenum value) {
  for (const RadioValue& r : table)
    if (r.value == value) return r.id;
  return 0;
}

// The reverse lookup. An id without an entry yields the table's first value, for kFaces
// GL_FRONT_AND_BACK, so the material always receives a constant from the table.
template <size_t N>
GLenum valueOf(const RadioValue (&table)[N], UINT id) {
  for (const RadioValue& r : table)
    if (r.id == static_cast<int>(id)) return r.value;
  return table[0].value;
}

// The index is the tissue number kept in the material: 0 is "Raw", 2 is "Bone", 10 is "Blood". A
// new name belongs at the end, and its number must be one that setMaterial2Tissue knows.
const char* const kTissues[] = {"Raw",   "Skin",  "Bone", "Vessel", "Muscle", "Brain",
                                "Tumor", "Heart", "Lung", "Liver",  "Blood"};

}  // namespace

// The two ids in the message map are the ends of a numeric range. They must enclose the ids of all
// buttons handled in OnButton, or clicks on those left out never arrive.
IMPLEMENT_DYNAMIC(CDlgMaterialSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgMaterialSettings, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgMaterialSettings::IDC_ILLUMINATION, CDlgMaterialSettings::IDC_SPECULAR,
                   &CDlgMaterialSettings::OnButton)
END_MESSAGE_MAP()

CDlgMaterialSettings::CDlgMaterialSettings(CWnd* parent) : CDialog(IDD, parent) {}

// Hands the click to the material's own editor, which works on the live material rather than on a
// copy. Undoing is left to the caller, as CDlgBiotissueS::OnDefine does with its snapshot.
void CDlgMaterialSettings::OnButton(UINT id) {
  if (!material) return;
  switch (id) {
    case IDC_AMBIENT: material->setMaterialAmbient(viewWindow); break;
    case IDC_DIFFUSE: material->setMaterialDiffuse(viewWindow); break;
    case IDC_SPECULAR: material->setMaterialSpecular(viewWindow); break;
    case IDC_EMISSION: material->setMaterialEmission(viewWindow); break;
    case IDC_SHININESS: material->setShininess(viewWindow); break;
    case IDC_ILLUMINATION: material->setMaterialAmbientDiffuse(viewWindow); break;
    case IDC_ALL_DEFAULT: material->setMaterialAll2Default(); break;
    default: break;
  }
}

// Clicks take effect at once: the three handlers write to the material and repaint, without
// waiting for OK. The data exchange covers just the check box; the radio buttons are set in
// OnInitDialog and read from the clicked id.
IMPLEMENT_DYNAMIC(CDlgColorMaterialSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgColorMaterialSettings, CDialog)
  ON_BN_CLICKED(CDlgColorMaterialSettings::IDC_COLOR_MATERIAL, &CDlgColorMaterialSettings::OnColorMaterial)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgColorMaterialSettings::IDC_FACE_DEFAULT, CDlgColorMaterialSettings::IDC_FACE_BACK,
                   &CDlgColorMaterialSettings::OnFace)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgColorMaterialSettings::IDC_MODE_AMBIENT, CDlgColorMaterialSettings::IDC_MODE_DEFAULT,
                   &CDlgColorMaterialSettings::OnMode)
END_MESSAGE_MAP()

CDlgColorMaterialSettings::CDlgColorMaterialSettings(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgColorMaterialSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_COLOR_MATERIAL, m_colorMaterial);
}

BOOL CDlgColorMaterialSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  if (material) {
    m_colorMaterial = material->colorMaterialOn != 0;
    // CheckRadioButton clears every button with an id between its first two arguments and checks
    // the third, so the ids of a group must be consecutive. With an unknown face no button is
    // checked, and the material keeps its value until one is clicked.
    if (const int face = radioOf(kFaces, material->face))
      CheckRadioButton(IDC_FACE_DEFAULT, IDC_FACE_BACK, face);
    else
      AfxMessageBox("Wrong color material face");
    // The range runs from Ambient to Default, as the ids do, although "Default" stands first on
    // the screen.
    if (const int mode = radioOf(kModes, material->colorMaterialMode))
      CheckRadioButton(IDC_MODE_AMBIENT, IDC_MODE_DEFAULT, mode);
    else
      AfxMessageBox("Wrong color material mode");
  }
  // Needed although the base class has already exchanged data: m_colorMaterial was loaded from the
  // material only after that.
  UpdateData(FALSE);
  return TRUE;
}

void CDlgColorMaterialSettings::OnColorMaterial() {
  if (!UpdateData(TRUE)) return;
  if (material) material->colorMaterialOn = m_colorMaterial;
  glRepaintView(viewWindow);
}

// The id comes from the range entry in the message map and identifies the clicked button, so the
// button states need not be queried.
void CDlgColorMaterialSettings::OnFace(UINT id) {
  if (material) material->face = valueOf(kFaces, id);
  glRepaintView(viewWindow);
}

void CDlgColorMaterialSettings::OnMode(UINT id) {
  if (material) material->colorMaterialMode = valueOf(kModes, id);
  glRepaintView(viewWindow);
}

IMPLEMENT_DYNAMIC(CDlgMatTransparency, CDialog)

BEGIN_MESSAGE_MAP(CDlgMatTransparency, CDialog)
  ON_BN_CLICKED(CDlgMatTransparency::IDC_ENABLE, &CDlgMatTransparency::OnEnable)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgMatTransparency::CDlgMatTransparency(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgMatTransparency::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Slider(pDX, IDC_TRANSPARENCY, m_transparency);
  DDX_Check(pDX, IDC_ENABLE, m_enable);
}

BOOL CDlgMatTransparency::OnInitDialog() {
  CDialog::OnInitDialog();
  // Set before the final UpdateData, because a standard slider holds its position to the range in
  // force.
  static_cast<CSliderCtrl*>(GetDlgItem(IDC_TRANSPARENCY))->SetRange(0, 100);
  if (material) {
    const double alpha = material->currentColor.alpha;
    // Turns alpha into a slider position: 0.5 gives 50 and 0.999 gives 99, as the cast cuts.
    // Writing the test as !(alpha > 0.0) also sends a NaN to 0, and testing the upper end first
    // keeps large values away from the cast.
    m_transparency = !(alpha > 0.0) ? 0 : alpha >= 1.0 ? 100 : static_cast<int>(alpha * 100.0);
  }
  UpdateData(FALSE);
  return TRUE;
}

// The way back from the controls: position 50 becomes alpha 0.5. The divisor 100.0 must stay a
// floating-point number, since an integer division would give 0 for every position below 100.
void CDlgMatTransparency::apply() {
  if (!UpdateData(TRUE)) return;
  if (material) {
    material->blending = m_enable;
    material->currentColor.alpha = m_transparency / 100.0;
  }
  glRepaintView(viewWindow);
}

// Applies once more and closes without checking for failure; the exchange has only a slider and a
// check box, with no typed text that could fail to parse.
void CDlgMatTransparency::OnOK() {
  apply();
  EndDialog(IDOK);
}

IMPLEMENT_DYNAMIC(CDlgBiotissueS, CDialog)

BEGIN_MESSAGE_MAP(CDlgBiotissueS, CDialog)
  ON_CBN_SELCHANGE(CDlgBiotissueS::IDC_TISSUE, &CDlgBiotissueS::OnSelectTissue)
  ON_BN_CLICKED(CDlgBiotissueS::IDC_DEFINE, &CDlgBiotissueS::OnDefine)
END_MESSAGE_MAP()

CDlgBiotissueS::CDlgBiotissueS(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDlgBiotissueS::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TISSUE));
  // The list is filled before the selection is set, since SetCurSel needs an existing entry. A
  // tissue number outside 0..10 leaves nothing selected.
  for (const char* name : kTissues) list->AddString(name);
  if (material) list->SetCurSel(material->tissue);
  return TRUE;
}

// Runs on the user's choice only: SetCurSel sends no CBN_SELCHANGE, so opening the dialog does not
// reset the material. GetCurSel gives -1 when nothing is selected, which the test on index keeps
// out.
void CDlgBiotissueS::OnSelectTissue() {
  const int index = static_cast<CComboBox*>(GetDlgItem(IDC_TISSUE))->GetCurSel();
  if (material && index >= 0) material->setMaterial2Tissue(index);
  glRepaintView(viewWindow, TRUE);
}

void CDlgBiotissueS::OnDefine() {
  if (!material) return;
  // A copy by value, taken before the dialog opens, because its buttons change the live material
  // immediately.
  const CGLmaterialqv copy = *material;
  CDlgMaterialSettings dlg(this);
  dlg.material = material;
  dlg.viewWindow = viewWindow;
  // Any result other than IDOK, including a dialog that failed to open, puts the copied colours
  // back. The repaint is needed because the view may already show the colours tried out.
  if (dlg.DoModal() != IDOK) {
    material->restoreColors(copy);
    glRepaintView(viewWindow);
  }
}
