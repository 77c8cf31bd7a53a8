// The symptom dialog: the fields of the current symptom and its rich-text description.
#include "DlgSetupSymptom.h"

#include "Disease.h"
#include "ListSymptom.h"

#include "afxui/RichEditFormat.h"

#include <algorithm>

namespace {

using D = CDlgSetupSymptom;
using afxui::Control;

// Edits the current symptom of a disease through a copy of its fields. updateDlg loads the copy
// from the symptom and shows it, and OK reads the controls back and writes the copy to the
// symptom, then refreshes the list that was passed in. Cancel leaves the symptom alone. Both
// buttons hide the window, because the disease owns the dialog and shows it again later. The
// template registered here supplies the control ids used in the data exchange.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "Symptom Setup",
    .cx = 300,
    .cy = 200,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {D::IDC_STANDARD, Control::CheckBox, "Standard", 7, 7, 50, 10},
        {IDC_STATIC, Control::Text, "Odds Ratio", 62, 8, 40, 8},
        {D::IDC_ODDS_RATIO, Control::Edit, "", 104, 6, 50, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Aware(0-10)", 160, 8, 44, 8},
        {D::IDC_AWARE, Control::Edit, "", 206, 6, 30, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "UID", 7, 27, 20, 8},
        {D::IDC_UID, Control::Edit, "", 30, 25, 90, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Name", 126, 27, 22, 8},
        {D::IDC_NAME, Control::Edit, "", 150, 25, 143, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Inclusive W", 7, 46, 40, 8},
        {D::IDC_INCLUSIVE, Control::Edit, "", 50, 44, 50, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Exclusive W", 106, 46, 42, 8},
        {D::IDC_EXCLUSIVE, Control::Edit, "", 150, 44, 50, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Description", 7, 65, 44, 8},
        {D::IDC_BOLD, Control::PushButton, "Bold", 150, 62, 40, 14},
        {D::IDC_BULLET, Control::PushButton, "Bullet", 194, 62, 40, 14},
        {IDOK, Control::DefPushButton, "OK", 243, 6, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 243, 44, 50, 14},
        {D::IDC_DESCRIPTION, Control::RichEdit, "", 7, 80, 286, 113, ES_MULTILINE | ES_WANTRETURN | WS_BORDER},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetupSymptom, CDialogEx)

CDlgSetupSymptom::CDlgSetupSymptom() : CDialogEx(IDD) {}
CDlgSetupSymptom::~CDlgSetupSymptom() = default;

BEGIN_MESSAGE_MAP(CDlgSetupSymptom, CDialogEx)
  ON_BN_CLICKED(D::IDC_BOLD, &CDlgSetupSymptom::OnBold)
  ON_BN_CLICKED(D::IDC_BULLET, &CDlgSetupSymptom::OnBullet)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CDlgSetupSymptom::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Attaches the rich edit control, which the bold, bullet and resize handlers need.
  DDX_Control(pDX, IDC_DESCRIPTION, descriptionEdit);
  DDX_Check(pDX, IDC_STANDARD, standard);
  DDX_Text(pDX, IDC_ODDS_RATIO, oddsRatio);
  DDX_Text(pDX, IDC_AWARE, aware);
  DDX_Text(pDX, IDC_UID, uid);
  DDX_Text(pDX, IDC_NAME, symptomName);
  DDX_Text(pDX, IDC_INCLUSIVE, inclusiveWeight);
  DDX_Text(pDX, IDC_EXCLUSIVE, exclusiveWeight);
  DDX_Text(pDX, IDC_DESCRIPTION, description);
}

BOOL CDlgSetupSymptom::OnInitDialog() {
  // The base call runs the first data exchange and so attaches the controls; updateDlg then writes
  // the symptom's values into them.
  CDialogEx::OnInitDialog();
  updateDlg();
  return TRUE;
}

// Returns 0 without a disease or with an empty symptom list, in which case the fields and the
// title keep what they showed before.
int CDlgSetupSymptom::updateDlg() {
  if (!disease) return 0;
  // A curSymptom of -1, left after the last symptom was deleted, is read as 0; on an empty list
  // the result is null all the same.
  const SYMPTOM_WT* s = disease->getSymptom(disease->curSymptom < 0 ? 0 : disease->curSymptom);
  if (!s) return 0;
  standard = s->standard;
  oddsRatio = s->oddsRatio;
  aware = s->aware;
  uid = s->uid;
  symptomName = s->name;
  inclusiveWeight = s->inclusiveWeight;
  exclusiveWeight = s->exclusiveWeight;
  description = s->description;
  // The members can be loaded before the window exists; title and controls need the handle.
  if (GetSafeHwnd()) {
    SetWindowText(titlePrefix + titleSuffix);
    UpdateData(FALSE);
  }
  return 1;
}

void CDlgSetupSymptom::OnOK() {
  // If a text cannot be converted, for example letters in a number field, the dialog stays open
  // and the symptom is unchanged.
  if (!UpdateData(TRUE)) return;
  if (disease) {
    if (SYMPTOM_WT* s = disease->getSymptom(disease->curSymptom < 0 ? 0 : disease->curSymptom)) {
      s->standard = standard;
      s->oddsRatio = oddsRatio;
      s->aware = aware;
      s->uid = uid;
      s->name = symptomName;
      s->inclusiveWeight = inclusiveWeight;
      s->exclusiveWeight = exclusiveWeight;
      s->description = description;
    }
  }
  if (listToRefresh) {
    // The pointer is a general list control, so the cast picks out the kind that can refill
    // itself; another kind is left as it is.
    if (auto* list = dynamic_cast<CListSymptom*>(listToRefresh)) list->refillItems();
  }
  ShowWindow(SW_HIDE);
}

// Typed values may remain in the hidden controls, but showDlgSetupSymptom calls updateDlg, which
// overwrites them when there is a symptom to show.
void CDlgSetupSymptom::OnCancel() { ShowWindow(SW_HIDE); }

// The description is exchanged as plain text; bold and bullets are what the control shows.
void CDlgSetupSymptom::OnBold() {
  // Passing the negated state makes the button a toggle: a bold selection becomes plain, a plain
  // one bold.
  afxui::setRichEditSelectionBold(descriptionEdit, !afxui::richEditSelectionBold(descriptionEdit));
  descriptionEdit.SetFocus();
}

void CDlgSetupSymptom::OnBullet() {
  afxui::setRichEditSelectionBulleted(descriptionEdit, !afxui::richEditSelectionBulleted(descriptionEdit));
  // The click moved the focus to the button; giving it back lets the user go on typing.
  descriptionEdit.SetFocus();
}

void CDlgSetupSymptom::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  if (!descriptionEdit.GetSafeHwnd()) return;
  CRect r;
  descriptionEdit.GetWindowRect(&r);
  ScreenToClient(&r);
  // The description takes all the space down to a margin of 10. With height 120 and top 130 the
  // result would be -20, so it is raised to 0.
  descriptionEdit.MoveWindow(r.left, r.top, std::max(0, cx - 10 - r.left), std::max(0, cy - 10 - r.top));
}
