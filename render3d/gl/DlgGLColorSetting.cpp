// The four-slider colour dialogs: templates, positions from the edited colours, live writes.
#include "render3d/gl/DlgGLColorSetting.h"

#include "afxui/DataExchange.h"
#include "render3d/gl/GLViewRepaint.h"
#include "render3d/gl/GLightqv.h"

#include <vector>

using afxui::Control;

namespace {

// The four labelled sliders from y on, then the dialog's own rows.
std::vector<afxui::DialogControl> sliderRows(int x, int y, std::vector<afxui::DialogControl> rows) {
  const char* const names[4] = {"Red", "Green", "Blue", "Alpha"};
  // The ids are listed one by one because they are not consecutive: alpha is 111, not 110.
  const int ids[4] = {CDlgGLSliders::IDC_RED, CDlgGLSliders::IDC_GREEN, CDlgGLSliders::IDC_BLUE,
                      CDlgGLSliders::IDC_ALPHA};
  for (int i = 0; i < 4; ++i) {
    // Rows are 20 units apart and a label sits 4 below the top of its slider. With y = 7 the alpha
    // slider (i = 3) is at 67 and its label at 71. The rows handed in stay at the front of the
    // vector, with these appended behind them.
    rows.push_back({IDC_STATIC, Control::Text, names[i], x, y + 4 + 20 * i, 26, 8});
    rows.push_back({ids[i], Control::Slider, "", x + 28, y + 20 * i, 140, 16, TBS_HORZ | WS_TABSTOP});
  }
  return rows;
}

// This caption is replaced when the dialog opens, as the constructor passes a title of its own.
const afxui::DialogTemplateRegistration registerColor({
    .id = IDD_GL_COLOR_SETTING,
    .caption = "Color settting",
    .cx = 186,
    .cy = 130,
    .controls = sliderRows(7, 7,
                           {{CDlgGLColorSetting::IDC_BOTH_FACES, Control::CheckBox, "Front and back faces", 7, 90,
                             90, 10, WS_TABSTOP},
                            {IDOK, Control::DefPushButton, "OK", 72, 109, 50, 14, WS_TABSTOP},
                            {IDCANCEL, Control::PushButton, "Cancel", 129, 109, 50, 14, WS_TABSTOP}})});

const afxui::DialogTemplateRegistration registerAmbientDiffuse({
    .id = IDD_GL_MATERIAL_AMBIENT_DIFFUSE,
    .caption = "Material diffuse and ambient ",
    .cx = 186,
    .cy = 110,
    .controls = sliderRows(7, 7,
                           {{IDOK, Control::DefPushButton, "OK", 72, 89, 50, 14, WS_TABSTOP},
                            {IDCANCEL, Control::PushButton, "Cancel", 129, 89, 50, 14, WS_TABSTOP}})});

// The sliders start at (12, 18) to fall inside the group box: the last one covers 78 to 94, and
// the box ends at 103.
const afxui::DialogTemplateRegistration registerLightModel({
    .id = IDD_GL_LIGHT_MODEL,
    .caption = "Light modle setting",
    .cx = 196,
    .cy = 176,
    .controls = sliderRows(12, 18,
                           {{IDC_STATIC, Control::GroupBox, "Global Ambient Light Intensity", 7, 5, 182, 98},
                            {IDC_STATIC, Control::Text, "Local viewer", 7, 108, 50, 8},
                            {CDlgLightModel::IDC_LOCAL_VALUE, Control::Edit, "", 7, 118, 40, 13, ES_AUTOHSCROLL},
                            {CDlgLightModel::IDC_LOCAL_VIEW, Control::CheckBox, "Local view", 52, 120, 50, 10,
                             WS_TABSTOP},
                            {IDC_STATIC, Control::Text, "Two sides", 105, 108, 50, 8},
                            {CDlgLightModel::IDC_TWO_SIDES_VALUE, Control::Edit, "", 105, 118, 40, 13,
                             ES_AUTOHSCROLL},
                            {CDlgLightModel::IDC_TWO_SIDES, Control::CheckBox, "Two sides", 150, 120, 45, 10,
                             WS_TABSTOP},
                            {CDlgLightModel::IDC_APPLY, Control::PushButton, "Apply", 7, 155, 50, 14, WS_TABSTOP},
                            {IDOK, Control::DefPushButton, "OK", 82, 155, 50, 14, WS_TABSTOP},
                            {IDCANCEL, Control::PushButton, "Cancel", 139, 155, 50, 14, WS_TABSTOP}})});

}  // namespace

int glSliderOf(double component) {
  // The negated test also catches NaN, for which every comparison is false. With both ends handled
  // first, the cast below only sees values between 0 and 255: 0.5 gives 127.5 and so 127.
  if (!(component > 0.0)) return 0;
  if (component >= 1.0) return 255;
  return static_cast<int>(component * 255.0);
}

// The base class owns the flow and the derived dialogs fill in two steps. OnInitDialog asks
// showColor() for the positions before the controls are loaded, and OnHScroll calls sliderMoved()
// after they have been read.
IMPLEMENT_DYNAMIC(CDlgGLSliders, CDialog)

BEGIN_MESSAGE_MAP(CDlgGLSliders, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgGLSliders::CDlgGLSliders(UINT templateId, CWnd* parent, const char* title)
    : CDialog(templateId, parent), m_strTitle(title) {}

void CDlgGLSliders::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  const int ids[4] = {IDC_RED, IDC_GREEN, IDC_BLUE, IDC_ALPHA};
  for (int i = 0; i < 4; ++i) DDX_Slider(pDX, ids[i], m_slider[i]);
}

BOOL CDlgGLSliders::OnInitDialog() {
  CDialog::OnInitDialog();
  // The range is set before any position is sent, since a slider holds its position within its
  // current range.
  for (int id : {IDC_RED, IDC_GREEN, IDC_BLUE, IDC_ALPHA})
    static_cast<CSliderCtrl*>(GetDlgItem(id))->SetRange(0, 255);
  showColor();
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  // Carries what showColor() put into the members to the controls, so it has to come after that
  // call.
  UpdateData(FALSE);
  return TRUE;
}

void CDlgGLSliders::setSliders(double r, double g, double b, double a) {
  m_slider[0] = glSliderOf(r);
  m_slider[1] = glSliderOf(g);
  m_slider[2] = glSliderOf(b);
  m_slider[3] = glSliderOf(a);
}

void CDlgGLSliders::repaint() {
  glRepaintView(viewWindow);
}

// The scroll arguments are not needed: UpdateData reads all the sliders at once, whichever of them
// moved. If the read fails, nothing is written and the view is not repainted.
void CDlgGLSliders::OnHScroll(UINT, UINT, CScrollBar*) {
  if (!UpdateData(TRUE)) return;
  sliderMoved();
}

IMPLEMENT_DYNAMIC(CDlgGLColorSetting, CDlgGLSliders)

CDlgGLColorSetting::CDlgGLColorSetting(CWnd* parent)
    : CDlgGLSliders(IDD, parent, "Set color component: red, green, blue and alpha") {}

void CDlgGLColorSetting::DoDataExchange(CDataExchange* pDX) {
  CDlgGLSliders::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_BOTH_FACES, m_bothFaces);
}

// With no colour set, the sliders keep the positions already in m_slider. The check box is cleared
// at each opening, so an earlier answer does not carry over when the dialog object is used again.
void CDlgGLColorSetting::showColor() {
  if (color) setSliders(color->red, color->green, color->blue, color->alpha);
  m_bothFaces = 0;
}

// Alpha is shown by showColor() but not written back, so the colour keeps the alpha it had.
void CDlgGLColorSetting::sliderMoved() {
  if (color) {
    color->red = sliderValue(0);
    color->green = sliderValue(1);
    color->blue = sliderValue(2);
  }
  repaint();
}

IMPLEMENT_DYNAMIC(CDlgMaterialAmbientDiffuse, CDlgGLSliders)

CDlgMaterialAmbientDiffuse::CDlgMaterialAmbientDiffuse(CWnd* parent) : CDlgGLSliders(IDD, parent, "") {}

// Only the ambient colour is read. If the diffuse one differs, it stays as it is until the first
// slider move, which gives both the same value.
void CDlgMaterialAmbientDiffuse::showColor() {
  if (ambient) setSliders(ambient->red, ambient->green, ambient->blue, ambient->alpha);
}

void CDlgMaterialAmbientDiffuse::sliderMoved() {
  // Either pointer may be null; the other colour is still written.
  for (CGrgba* c : {ambient, diffuse}) {
    if (c) *c = CGrgba(sliderValue(0), sliderValue(1), sliderValue(2), sliderValue(3));
  }
  repaint();
}

// A click on either check box applies at once, just as the Apply button does. Slider moves still
// arrive through the message map of the base class.
IMPLEMENT_DYNAMIC(CDlgLightModel, CDlgGLSliders)

BEGIN_MESSAGE_MAP(CDlgLightModel, CDlgGLSliders)
  ON_BN_CLICKED(CDlgLightModel::IDC_APPLY, &CDlgLightModel::OnApply)
  ON_BN_CLICKED(CDlgLightModel::IDC_LOCAL_VIEW, &CDlgLightModel::OnApply)
  ON_BN_CLICKED(CDlgLightModel::IDC_TWO_SIDES, &CDlgLightModel::OnApply)
END_MESSAGE_MAP()

CDlgLightModel::CDlgLightModel(CWnd* parent) : CDlgGLSliders(IDD, parent, "") {}

void CDlgLightModel::DoDataExchange(CDataExchange* pDX) {
  CDlgGLSliders::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_LOCAL_VALUE, m_localValue);
  DDX_Text(pDX, IDC_TWO_SIDES_VALUE, m_twoSidesValue);
  DDX_Check(pDX, IDC_LOCAL_VIEW, m_localView);
  DDX_Check(pDX, IDC_TWO_SIDES, m_twoSides);
}

// Each switch is shown twice: the edit gets the model's number as it stands, the check box whether
// it is nonzero. With no model the members keep their values.
void CDlgLightModel::showColor() {
  if (!model) return;
  setSliders(model->ambient[0], model->ambient[1], model->ambient[2], model->ambient[3]);
  m_localValue = model->localViewer;
  m_twoSidesValue = model->twoSide;
  // The boxes start from the model, so that Apply keeps switches the user did not touch.
  m_localView = model->localViewer != 0;
  m_twoSides = model->twoSide != 0;
}

void CDlgLightModel::apply() {
  // The wait cursor lasts until this object goes out of scope, on the early return too.
  CWaitCursor wait;
  // On a slider move OnHScroll has already read the controls, but Apply and the check boxes come
  // here directly, so the read is needed. An edit whose text does not parse stops the whole
  // change.
  if (!UpdateData(TRUE)) return;
  if (model) {
    // The loop ends before alpha, so ambient[3] stays as the model had it.
    for (int i = 0; i < 3; ++i) model->ambient[i] = sliderValue(i);
    // The check boxes decide the switches. Numbers typed into the two edits are read but then
    // replaced below by the resulting 0 or 1.
    model->localViewer = m_localView ? 1 : 0;
    model->twoSide = m_twoSides ? 1 : 0;
    m_localValue = model->localViewer;
    m_twoSidesValue = model->twoSide;
  }
  repaint();
  // Shows the new 0 or 1 in the edits; the members must be set before this.
  UpdateData(FALSE);
}
