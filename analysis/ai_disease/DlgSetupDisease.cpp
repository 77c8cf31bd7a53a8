// The disease dialog: texts, symptom list and its commands.
#include "DlgSetupDisease.h"

#include "Disease.h"

#include <algorithm>

namespace {

using D = CDlgSetupDisease;
using afxui::Control;

// Hot tracking over a list row (the list's own notification code).
constexpr UINT kHotTrack = LVN_FIRST - 21U;

// Lets the user edit a disease's three label texts and manage its symptoms. The template
// registered here is found by its id when the dialog is created, and its control ids tie it to the
// data exchange and the message map. Typed texts stay in the dialog's own members until OK copies
// them to the disease, while adding, deleting and hovering act on the disease at once. The
// commands work on curSymptom, which follows the row under the mouse.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "Setup Disease",
    .cx = 420,
    .cy = 220,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_STATIC, Control::Text, "Class", 7, 9, 24, 8},
        {D::IDC_CLASS, Control::Edit, "", 33, 7, 90, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Diagnosis", 129, 9, 34, 8},
        {D::IDC_DIAGNOSIS, Control::Edit, "", 165, 7, 110, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Type", 281, 9, 20, 8},
        {D::IDC_TYPE, Control::Edit, "", 303, 7, 110, 14, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_ADD, Control::PushButton, "Add", 7, 26, 50, 14},
        {D::IDC_DELETE, Control::PushButton, "Delete", 61, 26, 50, 14},
        {D::IDC_EDIT_SYMPTOM, Control::PushButton, "Edit", 115, 26, 50, 14},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 169, 26, 50, 14},
        {IDOK, Control::DefPushButton, "OK", 363, 26, 50, 14},
        {D::IDC_SYMPTOMS, Control::ListView, "", 7, 45, 406, 168, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetupDisease, CDialogEx)

CDlgSetupDisease::CDlgSetupDisease() : CDialogEx(IDD) {}
CDlgSetupDisease::~CDlgSetupDisease() = default;

BEGIN_MESSAGE_MAP(CDlgSetupDisease, CDialogEx)
  ON_BN_CLICKED(D::IDC_ADD, &CDlgSetupDisease::OnAdd)
  ON_BN_CLICKED(D::IDC_DELETE, &CDlgSetupDisease::OnDelete)
  ON_BN_CLICKED(D::IDC_EDIT_SYMPTOM, &CDlgSetupDisease::OnEditSymptom)
  ON_BN_CLICKED(D::IDC_REFRESH, &CDlgSetupDisease::OnRefresh)
  ON_NOTIFY(kHotTrack, D::IDC_SYMPTOMS, &CDlgSetupDisease::OnHotTrack)
  ON_NOTIFY(NM_DBLCLK, D::IDC_SYMPTOMS, &CDlgSetupDisease::OnDblclkSymptoms)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CDlgSetupDisease::attach(CDiseaseqv* d) {
  // The list keeps its own pointer to the disease, so both have to change together.
  disease = d;
  symptomList.disease = d;
}

void CDlgSetupDisease::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SYMPTOMS, symptomList);
  DDX_Text(pDX, IDC_CLASS, className);
  DDX_Text(pDX, IDC_DIAGNOSIS, diagnosis);
  DDX_Text(pDX, IDC_TYPE, typeName);
}

BOOL CDlgSetupDisease::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_DISEASE), TRUE);
  symptomList.refillItems();
  return TRUE;
}

// A failed exchange leaves the disease untouched and the window open. The texts are copied before
// the message goes out, so receivers read the new values. Hiding keeps the dialog object for the
// next showDlgDisease.
void CDlgSetupDisease::OnOK() {
  if (!disease) return;
  if (!UpdateData(TRUE)) return;
  disease->className = className;
  disease->diagnosis = diagnosis;
  disease->typeName = typeName;
  disease->dlgSendMsg(WM_DISEASE_CHANGED);
  ShowWindow(SW_HIDE);
}

void CDlgSetupDisease::OnAdd() {
  if (!disease) return;
  // The diagnosis as the dialog holds it; the list shows the symptom when its editor refreshes it.
  const CString symptom = diagnosis + CString("Symptoms");
  // With the diagnosis "Seizure" the name becomes "SeizureSymptoms" and the description
  // "SeizureSymptomsDescription". The new symptom is current, so the editor opens on it.
  disease->addSymptom(symptom, symptom + CString("Description"), 0);
  disease->showDlgSetupSymptom(this, diagnosis, &symptomList, nullptr);
}

void CDlgSetupDisease::OnDelete() {
  if (!disease) return;
  disease->deleteSymptom(-1);
  symptomList.refillItems();
}

void CDlgSetupDisease::OnEditSymptom() {
  if (!disease) return;
  disease->showDlgSetupSymptom(this, disease->diagnosis, &symptomList, nullptr);
}

void CDlgSetupDisease::OnRefresh() {
  if (!disease) return;
  // Reads the edits first, so that the write-back below does not discard typed text.
  UpdateData(TRUE);
  symptomList.refillItems();
  UpdateData(FALSE);
}

void CDlgSetupDisease::onHotRow(int row) {
  if (!disease || row < 0) return;
  for (INT_PTR i = 0; i < disease->symptoms.GetSize(); ++i) {
    // Rows are matched through listItem because a row number need not equal the index in the
    // array. Refilling on a real change alone avoids rebuilding the list while the mouse stays on
    // one row.
    if (static_cast<SYMPTOM_WT*>(disease->symptoms[i])->listItem != row) continue;
    if (disease->curSymptom != i) {
      disease->curSymptom = static_cast<INT32>(i);
      symptomList.refillItems();
    }
    return;
  }
}

void CDlgSetupDisease::OnHotTrack(NMHDR* header, LRESULT* result) {
  onHotRow(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
  *result = 0;
}

void CDlgSetupDisease::OnDblclkSymptoms(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!disease) return;
  // The clicked row is not read from the notification; hovering has already made its symptom
  // current.
  disease->showDlgSetupSymptom(&symptomList, disease->diagnosis, &symptomList, nullptr);
}

void CDlgSetupDisease::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // A size message can arrive before the data exchange has attached the list control.
  if (!symptomList.GetSafeHwnd()) return;
  CRect r;
  symptomList.GetWindowRect(&r);
  ScreenToClient(&r);
  // Keeps the top left corner and a margin of 10: width 500 with left 11 gives 479. A window too
  // small for that gives 0 instead of a negative size.
  symptomList.MoveWindow(r.left, r.top, std::max(0, cx - 10 - r.left), std::max(0, cy - 10 - r.top));
}
