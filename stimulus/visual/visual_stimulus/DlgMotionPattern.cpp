// The "Motion pattern dialog": its template, the shape and show switches, and what it applies.
#include "stimulus/visual/visual_stimulus/DlgMotionPattern.h"

#include "stimulus/visual/visual_stimulus/Motion.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/WndClass.h"

namespace {

using afxui::Control;

// Lets a user edit one motion stimulus item in a modal dialog built from the template registered
// here. Opening it copies the item into the members and controls (loadFromItem); OK parses the
// controls and copies them back (applyToItem). The picture, colour and fix point buttons take
// another path and act on the item at once, without waiting for OK. Basic Setup applies the
// controls, runs the item's own setup and reloads, so dialog and item agree before and after it.
// enableControls greys the controls that the chosen shape and the two show boxes rule out, and it
// relies on the members being current.
const afxui::DialogTemplateRegistration registerMotion({
    .id = IDD_DLG_MOTION_PATTERN,
    .caption = "Motion pattern dialog",
    .cx = 300,
    .cy = 210,
    .controls = {
        {IDC_RADIO_MO_IMAGE, Control::RadioButton, "Image", 7, 7, 50, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_MO_RECTANGLE, Control::RadioButton, "Rectangle", 60, 7, 50, 10, 0},
        {IDC_RADIO_MO_ELLIPSE, Control::RadioButton, "Ellipse", 113, 7, 50, 10, 0},
        {0, Control::Text, "Width", 7, 24, 30, 8, WS_GROUP},
        {IDC_EDIT_MO_WIDTH, Control::Edit, "", 40, 22, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Height", 90, 24, 30, 8},
        {IDC_EDIT_MO_HEIGHT, Control::Edit, "", 123, 22, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Name", 7, 42, 30, 8},
        {IDC_EDIT_MO_NAME, Control::Edit, "", 40, 40, 123, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "Start point", 7, 58, 90, 34},
        {IDC_EDIT_MO_START_X, Control::Edit, "", 12, 72, 35, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_EDIT_MO_START_Y, Control::Edit, "", 52, 72, 35, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::GroupBox, "End point", 103, 58, 90, 34},
        {IDC_EDIT_MO_END_X, Control::Edit, "", 108, 72, 35, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_EDIT_MO_END_Y, Control::Edit, "", 148, 72, 35, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Step", 7, 102, 30, 8},
        {IDC_EDIT_MO_STEPS, Control::Edit, "", 40, 100, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Speed", 90, 102, 30, 8},
        {IDC_EDIT_MO_SPEED, Control::Edit, "", 123, 100, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trial", 7, 120, 30, 8},
        {IDC_EDIT_MO_TRIAL, Control::Edit, "", 40, 118, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Interval", 90, 120, 30, 8},
        {IDC_EDIT_MO_INTERVAL, Control::Edit, "", 123, 118, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Trigger", 173, 120, 30, 8},
        {IDC_EDIT_MO_TRIGGER, Control::Edit, "", 206, 118, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_MO_SHOW_FIXPOINT, Control::CheckBox, "Show fix point", 7, 140, 70, 10, WS_TABSTOP},
        {IDC_BUTTON_MO_FIXPOINT, Control::PushButton, "Fix point", 80, 138, 55, 14, WS_TABSTOP},
        {IDC_CHECK_MO_SHOW_INTERVAL, Control::CheckBox, "Show Interval", 145, 140, 65, 10, WS_TABSTOP},
        {IDC_BUTTON_MO_INTERVAL_COLOR, Control::PushButton, "Interval Color", 213, 138, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_MO_BACKGROUND, Control::PushButton, "Background", 7, 160, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_MO_FOREGROUND, Control::PushButton, "Foreground", 67, 160, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_MO_LOAD_IMAGE, Control::PushButton, "Load image", 127, 160, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_MO_BASIC_SETUP, Control::PushButton, "Basic Setup", 187, 160, 55, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 182, 189, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 189, 50, 14, WS_TABSTOP},
    }});

// The radios run image, rectangle, ellipse: the same numbers as the shapes.
}  // namespace

IMPLEMENT_DYNAMIC(CDlgMotionPattern, CDialog)

BEGIN_MESSAGE_MAP(CDlgMotionPattern, CDialog)
  ON_BN_CLICKED(IDC_RADIO_MO_IMAGE, &CDlgMotionPattern::OnShape)
  ON_BN_CLICKED(IDC_RADIO_MO_RECTANGLE, &CDlgMotionPattern::OnShape)
  ON_BN_CLICKED(IDC_RADIO_MO_ELLIPSE, &CDlgMotionPattern::OnShape)
  ON_BN_CLICKED(IDC_CHECK_MO_SHOW_FIXPOINT, &CDlgMotionPattern::OnShowFixPoint)
  ON_BN_CLICKED(IDC_CHECK_MO_SHOW_INTERVAL, &CDlgMotionPattern::OnShowInterval)
  ON_BN_CLICKED(IDC_BUTTON_MO_FIXPOINT, &CDlgMotionPattern::OnFixPoint)
  ON_BN_CLICKED(IDC_BUTTON_MO_INTERVAL_COLOR, &CDlgMotionPattern::OnIntervalColor)
  ON_BN_CLICKED(IDC_BUTTON_MO_BACKGROUND, &CDlgMotionPattern::OnBackground)
  ON_BN_CLICKED(IDC_BUTTON_MO_FOREGROUND, &CDlgMotionPattern::OnForeground)
  ON_BN_CLICKED(IDC_BUTTON_MO_LOAD_IMAGE, &CDlgMotionPattern::OnLoadImage)
  ON_BN_CLICKED(IDC_BUTTON_MO_BASIC_SETUP, &CDlgMotionPattern::OnBasicSetup)
END_MESSAGE_MAP()

CDlgMotionPattern::CDlgMotionPattern(CStimParaqvVisualqvMotionqv* item, CWnd* parent) : CDialog(IDD, parent) {
  // With no item from the caller, m_pOwned holds a new one, so m_pItem is never null from here on
  // and the other methods use it unchecked. A caller's item is only borrowed and must outlive the
  // dialog.
  if (!item) {
    m_pOwned = std::make_unique<CStimParaqvVisualqvMotionqv>();
    item = m_pOwned.get();
  }
  m_pItem = item;
}

// Defaulted here and not in the header because destroying the unique_ptr needs the complete item
// type, which the header only forward-declares.
CDlgMotionPattern::~CDlgMotionPattern() = default;

// Serves both directions: UpdateData(TRUE) moves the controls into the members, UpdateData(FALSE)
// the members into the controls. A number that does not parse stops the exchange, and UpdateData
// then returns FALSE.
void CDlgMotionPattern::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Comes before the edit fields so that OnShape, which does not look at the result of UpdateData,
  // has the new shape even when a later field does not parse. The index counts the radios in
  // template order from the one with WS_GROUP; the WS_GROUP on the "Width" label ends the group.
  DDX_Radio(pDX, IDC_RADIO_MO_IMAGE, m_nShapeRadio);
  DDX_Text(pDX, IDC_EDIT_MO_WIDTH, m_nWidth);
  DDX_Text(pDX, IDC_EDIT_MO_HEIGHT, m_nHeight);
  DDX_Text(pDX, IDC_EDIT_MO_NAME, m_strName);
  DDX_Text(pDX, IDC_EDIT_MO_START_X, m_nStartX);
  DDX_Text(pDX, IDC_EDIT_MO_START_Y, m_nStartY);
  DDX_Text(pDX, IDC_EDIT_MO_END_X, m_nEndX);
  DDX_Text(pDX, IDC_EDIT_MO_END_Y, m_nEndY);
  DDX_Text(pDX, IDC_EDIT_MO_STEPS, m_nSteps);
  DDX_Text(pDX, IDC_EDIT_MO_SPEED, m_nSpeed);
  DDX_Text(pDX, IDC_EDIT_MO_TRIAL, m_nTrial);
  DDX_Text(pDX, IDC_EDIT_MO_INTERVAL, m_nInterval);
  DDX_Text(pDX, IDC_EDIT_MO_TRIGGER, m_nTrigger);
  DDX_Check(pDX, IDC_CHECK_MO_SHOW_FIXPOINT, m_bShowFixPoint);
  DDX_Check(pDX, IDC_CHECK_MO_SHOW_INTERVAL, m_bShowInterval);
}

void CDlgMotionPattern::enableControls() {
  // Works from the members and not from the controls, so a caller must refresh m_nShapeRadio and
  // the two show flags first.
  const bool picture = m_nShapeRadio == CStimParaqvVisualqvMotion01Object::kShapePicture;
  const auto enable = [this](UINT id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  };
  enable(IDC_BUTTON_MO_LOAD_IMAGE, picture);
  // With a picture chosen, the size and colour controls are greyed, yet applyToItem still writes
  // the width and height they show.
  for (UINT id : {IDC_EDIT_MO_WIDTH, IDC_EDIT_MO_HEIGHT, IDC_BUTTON_MO_BACKGROUND, IDC_BUTTON_MO_FOREGROUND})
    enable(id, !picture);
  enable(IDC_BUTTON_MO_FIXPOINT, m_bShowFixPoint != 0);
  enable(IDC_BUTTON_MO_INTERVAL_COLOR, m_bShowInterval != 0);
}

void CDlgMotionPattern::loadFromItem() {
  CStimParaqvVisualqvMotion01Object& it = *m_pItem;
  it.showTrigger(m_nTrigger);
  // The item keeps a float and the cast drops the fraction: 300.7 shows as 300, and OK then passes
  // 300 back.
  m_nInterval = static_cast<int>(it.m_fIntvlTime);
  // A shape outside 0 to 2 has no radio, so it falls back to 1, the rectangle; a stored 5 selects
  // the second button.
  m_nShapeRadio = it.m_nShape >= 0 && it.m_nShape <= 2 ? it.m_nShape : 1;
  m_nWidth = it.m_nObjectWidth;
  m_nHeight = it.m_nObjectHeight;
  m_strName = it.m_strStimName;
  m_nStartX = it.m_nStartX;
  m_nStartY = it.m_nStartY;
  m_nEndX = it.m_nEndX;
  m_nEndY = it.m_nEndY;
  m_nSteps = it.m_nSteps;
  m_nSpeed = it.m_nSpeed;
  m_nTrial = it.m_nTrial;
  m_bShowFixPoint = it.m_bFlag2;
  m_bShowInterval = it.m_bShowIntvl;
  // UpdateData needs a window. Without one only the members are filled.
  if (GetSafeHwnd()) {
    UpdateData(FALSE);
    enableControls();
  }
}

bool CDlgMotionPattern::applyToItem() {
  // The item is not touched unless every field parses, so a failed apply never leaves it half
  // written.
  if (!UpdateData(TRUE)) return false;
  CStimParaqvVisualqvMotion01Object& it = *m_pItem;
  it.setTrgValue2TrgPkg(m_nTrigger, m_nTrigger, m_nTrigger, 0);
  // m_bFlag2 is where the item keeps the "Show fix point" box; loadFromItem reads it back from
  // there.
  it.m_bFlag2 = m_bShowFixPoint != 0;
  it.m_bShowIntvl = m_bShowInterval != 0;
  it.m_nEndX = m_nEndX;
  it.m_nEndY = m_nEndY;
  it.m_nStartX = m_nStartX;
  it.m_nStartY = m_nStartY;
  it.setIntvlTime(static_cast<float>(m_nInterval));
  it.m_nShape = m_nShapeRadio;
  it.m_nSpeed = m_nSpeed;
  it.m_nSteps = m_nSteps;
  it.setTrial(m_nTrial);
  it.setStimName(m_strName);
  it.m_nObjectWidth = m_nWidth;
  it.m_nObjectHeight = m_nHeight;
  // The stimulus lasts at least the whole movement and a little after it.
  const long long needed = (long long)m_nSteps * m_nSpeed + 200;
  // The time is only ever raised: 10 steps at speed 300 need 10 * 300 + 200 = 3200, so a time of
  // 1000 becomes 3200 while 5000 stays. The product is taken in long long because two large int
  // values could overflow.
  if (float(needed) > it.m_fStimTime) it.setStimTime(float(needed));
  return true;
}

BOOL CDlgMotionPattern::OnInitDialog() {
  // The base call creates the first exchange from the members' initial values; loadFromItem must
  // follow it to put the item's values in their place.
  CDialog::OnInitDialog();
  loadFromItem();
  return TRUE;
}

void CDlgMotionPattern::OnOK() {
  // The dialog stays open when a field does not parse. The base OnOK is not called, since
  // applyToItem has already read the controls.
  if (!applyToItem()) return;
  EndDialog(IDOK);
}

void CDlgMotionPattern::OnShape() {
  UpdateData(TRUE);
  enableControls();
}

void CDlgMotionPattern::OnShowFixPoint() {
  // Reads just this box, so a half-typed number in another field raises no message when it is
  // clicked.
  m_bShowFixPoint = IsDlgButtonChecked(IDC_CHECK_MO_SHOW_FIXPOINT) == BST_CHECKED;
  enableControls();
}

void CDlgMotionPattern::OnShowInterval() {
  m_bShowInterval = IsDlgButtonChecked(IDC_CHECK_MO_SHOW_INTERVAL) == BST_CHECKED;
  enableControls();
}

// This button and the next two go straight to the item, without applying the typed fields first.
void CDlgMotionPattern::OnFixPoint() { m_pItem->setupFixPoint(1); }
void CDlgMotionPattern::OnIntervalColor() { m_pItem->setIntvlBckgrndColor(); }
void CDlgMotionPattern::OnBackground() { m_pItem->setStimColorBkgrnd(); }

void CDlgMotionPattern::OnForeground() {
  // The picker starts at black whatever colour the item holds; cancelling it leaves m_crObject as
  // it was.
  CColorDialog dlg(0, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() == IDOK) m_pItem->m_crObject = dlg.GetColor();
}

// A loaded picture becomes the shape; the controls show the item either way.
void CDlgMotionPattern::OnLoadImage() {
  m_pItem->loadStimImage();
  loadFromItem();
}

void CDlgMotionPattern::OnBasicSetup() {
  // Applying first lets the setup start from the typed values and keeps them through the reload,
  // which then shows whatever the setup changed in the item.
  if (!applyToItem()) return;
  m_pItem->showBasicStimSetup(false);
  loadFromItem();
}
