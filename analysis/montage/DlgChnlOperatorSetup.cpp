// The montage name dialog and the channel operator dialog, and the montage classes' edit
// operations that open them.
#include "analysis/montage/DlgChnlOperatorSetup.h"

#include "analysis/montage/MtgCommonRef.h"
#include "analysis/montage/MtgIndividualRef.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace {

using afxui::Control;
using N = CDlgMtgDatabaseSet;
using O = CDlgChnlOperatorSetup;

const afxui::DialogTemplateRegistration registerName({
    .id = N::IDD,
    .caption = "Montage Database",
    .cx = 220,
    .cy = 70,
    .controls = {
        {IDC_STATIC, Control::Text, "Montage Name", 7, 9, 60, 8},
        {N::IDC_MTG_NAME, Control::Edit, "", 70, 7, 143, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Author Name", 7, 29, 60, 8},
        {N::IDC_MTG_AUTHOR, Control::Edit, "", 70, 27, 143, 14, ES_AUTOHSCROLL},
        {IDOK, Control::DefPushButton, "OK", 109, 49, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 163, 49, 50, 14},
    }});

// The button captioned Exit is IDOK, so leaving with it is what makes editMtgRefCm and
// editMtgRefChnlAry take the dialog's values back. There is no Cancel button; Escape gives
// IDCANCEL, and those values are then dropped.
const afxui::DialogTemplateRegistration registerOperator({
    .id = O::IDD,
    .caption = "Channel Operator",
    .cx = 431,
    .cy = 170,
    .controls = {
        {IDC_STATIC, Control::Text, "Active Channel (Input 1)", 7, 9, 90, 8},
        {IDC_STATIC, Control::Text, "Name", 100, 9, 24, 8},
        {O::IDC_ACTIVE_NAME, Control::Edit, "", 126, 7, 90, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "ID", 222, 9, 12, 8},
        {O::IDC_ACTIVE_ID, Control::Edit, "", 236, 7, 40, 14, ES_AUTOHSCROLL},
        {O::IDC_CHANNELS, Control::DropDownList, "", 7, 30, 110, 120, WS_VSCROLL},
        {O::IDC_SELECT_CHANNEL, Control::PushButton, "Select Channel", 122, 30, 60, 14},
        {IDC_STATIC, Control::Text, "Name", 7, 52, 24, 8},
        {O::IDC_TERM_NAME, Control::Edit, "", 33, 50, 80, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Channel ID", 118, 52, 40, 8},
        {O::IDC_TERM_ID, Control::Edit, "", 160, 50, 40, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Operator", 205, 52, 34, 8},
        {O::IDC_TERM_WEIGHT, Control::Edit, "", 241, 50, 50, 14, ES_AUTOHSCROLL},
        {O::IDC_ADD, Control::PushButton, "Add", 296, 50, 40, 14},
        {IDC_STATIC, Control::Text, "Reference Array (Input 2)", 7, 72, 100, 8},
        {O::IDC_REF_TEXT, Control::Edit, "", 7, 84, 329, 50, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL},
        {O::IDC_CLEAN, Control::PushButton, "Clean", 341, 84, 40, 14},
        {IDC_STATIC, Control::Text, "Divide", 7, 143, 24, 8},
        {O::IDC_DIVIDE, Control::Edit, "", 33, 141, 50, 14, ES_AUTOHSCROLL},
        {O::IDC_REFRESH, Control::PushButton, "Refresh", 270, 141, 45, 14},
        {O::IDC_APPLY, Control::PushButton, "Apply", 320, 141, 45, 14},
        {IDOK, Control::DefPushButton, "Exit", 374, 141, 50, 14},
    }});

}  // namespace

// The map can stay empty because OK and Cancel keep CDialog's own handling: OK reads the edits
// into mtgName and mtgAuthor before the dialog closes, Cancel closes without reading them.
IMPLEMENT_DYNAMIC(CDlgMtgDatabaseSet, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgMtgDatabaseSet, CDialogEx)
END_MESSAGE_MAP()

CDlgMtgDatabaseSet::CDlgMtgDatabaseSet(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgMtgDatabaseSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_MTG_NAME, mtgName);
  DDX_Text(pDX, IDC_MTG_AUTHOR, mtgAuthor);
}

BOOL CDlgMtgDatabaseSet::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (montage) {
    mtgName = montage->name;
    mtgAuthor = montage->author;
  }
  // The base class has already shown the fields once, before the names were copied, so a second
  // exchange is needed to make them appear.
  UpdateData(FALSE);
  return TRUE;
}

// The divisor and the reference text have no change handler here. What is typed there reaches the
// members when something else runs a full exchange: an edit in one of the five fields listed,
// Apply, or the default OK handling.
IMPLEMENT_DYNAMIC(CDlgChnlOperatorSetup, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgChnlOperatorSetup, CDialogEx)
  ON_CBN_SELCHANGE(IDC_CHANNELS, &CDlgChnlOperatorSetup::OnSelchangeChannels)
  ON_BN_CLICKED(IDC_SELECT_CHANNEL, &CDlgChnlOperatorSetup::OnSelectChannel)
  ON_BN_CLICKED(IDC_ADD, &CDlgChnlOperatorSetup::OnAdd)
  ON_BN_CLICKED(IDC_CLEAN, &CDlgChnlOperatorSetup::OnClean)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgChnlOperatorSetup::OnRefresh)
  ON_BN_CLICKED(IDC_APPLY, &CDlgChnlOperatorSetup::OnApply)
  ON_EN_CHANGE(IDC_TERM_NAME, &CDlgChnlOperatorSetup::OnChangeField)
  ON_EN_CHANGE(IDC_TERM_ID, &CDlgChnlOperatorSetup::OnChangeField)
  ON_EN_CHANGE(IDC_TERM_WEIGHT, &CDlgChnlOperatorSetup::OnChangeField)
  ON_EN_CHANGE(IDC_ACTIVE_NAME, &CDlgChnlOperatorSetup::OnChangeField)
  ON_EN_CHANGE(IDC_ACTIVE_ID, &CDlgChnlOperatorSetup::OnChangeField)
END_MESSAGE_MAP()

CDlgChnlOperatorSetup::CDlgChnlOperatorSetup(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgChnlOperatorSetup::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The first exchange, run by the base OnInitDialog, attaches the combo box to its control;
  // before that, channels has no window to act on.
  DDX_Control(pDX, IDC_CHANNELS, channels);
  DDX_Text(pDX, IDC_ACTIVE_NAME, activeName);
  DDX_Text(pDX, IDC_ACTIVE_ID, activeId);
  DDX_Text(pDX, IDC_TERM_NAME, termName);
  DDX_Text(pDX, IDC_TERM_ID, termId);
  DDX_Text(pDX, IDC_TERM_WEIGHT, termWeight);
  DDX_Text(pDX, IDC_REF_TEXT, refText);
  DDX_Text(pDX, IDC_DIVIDE, divide);
}

BOOL CDlgChnlOperatorSetup::OnInitDialog() {
  CDialogEx::OnInitDialog();
  updateControls();
  return TRUE;
}

// The display is rebuilt from the members, so handlers change the members first and call this
// afterwards. Typed text not yet read into a member is overwritten by the final showFields.
int CDlgChnlOperatorSetup::updateControls() {
  channels.ResetContent();
  CMDTrialqv* trial = dataSet ? dataSet->getCurrentTrialPt() : nullptr;
  if (trial) {
    // A row's position serves as the channel ID in the two selection handlers, so names must be
    // added in channel order with none left out.
    for (int i = 0; i < trial->getTotalChannel(); ++i) channels.AddString(dataSet->getChnlName_PhycVirt(i, false));
    channels.SetCurSel(0);
  }
  // An ID inside the list wins over the name. The default of -1, or an ID past the end, falls back
  // to the first entry that begins with termName; if there is none, the first row stays selected.
  if (termId >= 0 && termId < channels.GetCount()) {
    channels.SetCurSel(termId);
  } else if (!termName.IsEmpty()) {
    const int found = channels.FindString(-1, termName);
    if (found >= 0) channels.SetCurSel(found);
  }
  if (terms) {
    CString text;
    for (void* p : *terms) {
      const auto* t = static_cast<const CMtgChnlOperatorqv*>(p);
      if (!t) continue;
      CString part;
      part.Format(text.IsEmpty() ? "%s(%d) x %f" : " + %s(%d) x %f", t->chnlName, t->chnlId, t->weight);
      text += part;
    }
    refText = text;
  }
  // A divisor of zero adds no suffix. With terms A(3) and B(4), both of weight 1, and divisor 2,
  // the text becomes (A(3) x 1.000000 + B(4) x 1.000000)/2.000000.
  if (std::fabs(divide) > 0) {
    CString tail;
    tail.Format("/%f", divide);
    refText = CString("(") + refText + CString(")") + tail;
  }
  // A common reference has no single active channel, so these two edits are locked for it;
  // editMtgRefCm does not read them back either.
  if (montage) {
    const bool common = montage->mtgClass == CMontage::commonRef;
    if (CEdit* e = static_cast<CEdit*>(GetDlgItem(IDC_ACTIVE_NAME))) e->SetReadOnly(common);
    if (CEdit* e = static_cast<CEdit*>(GetDlgItem(IDC_ACTIVE_ID))) e->SetReadOnly(common);
  }
  showFields();
  return 1;
}

void CDlgChnlOperatorSetup::OnSelchangeChannels() {
  const int i = channels.GetCurSel();
  if (i < 0) return;
  channels.GetLBText(i, termName);
  termId = i;
  showFields();
}

void CDlgChnlOperatorSetup::OnSelectChannel() {
  const int i = channels.GetCurSel();
  if (i < 0) return;
  channels.GetLBText(i, activeName);
  activeId = i;
  showFields();
}

void CDlgChnlOperatorSetup::OnChangeField() {
  // Reading the fields on each of these edits lets OnAdd use the members directly, without an
  // exchange of its own.
  UpdateData(TRUE);
}

void CDlgChnlOperatorSetup::showFields() { UpdateData(FALSE); }

void CDlgChnlOperatorSetup::OnAdd() {
  CMDTrialqv* trial = dataSet ? dataSet->getCurrentTrialPt() : nullptr;
  if (trial && trial->getTotalChannel() > 0) {
    const int n = trial->getTotalChannel();
    // With a current trial the ID is held within its channels: with 32 channels, 40 becomes 31 and
    // -1 becomes 0. Without one the ID is stored as it is.
    if (termId >= n) termId = n - 1;
    if (termId < 1) termId = std::max(termId, 0);
  }
  if (terms) {
    auto* t = new CMtgChnlOperatorqv;
    t->chnlName = termName;
    t->chnlId = termId;
    t->weight = termWeight;
    // The list belongs to the montage, so the term is part of it from here on, whichever way the
    // dialog is closed.
    terms->Add(t);
  }
  updateControls();
}

void CDlgChnlOperatorSetup::OnClean() {
  if (terms) mtg::freeTerms(*terms);
  refText.Empty();
  updateControls();
}

void CDlgChnlOperatorSetup::OnRefresh() { updateControls(); }

void CDlgChnlOperatorSetup::OnApply() {
  // The typed divisor has to be read before the text is rebuilt, or updateControls would write the
  // old one back over it.
  UpdateData(TRUE);
  updateControls();
}

int CMontageqv::showDlgMtgDatabaseSetup() {
  CDlgMtgDatabaseSet dialog;
  dialog.montage = this;
  // The dialog works on copies, so Cancel leaves the montage as it was. The return value is 1 in
  // both cases and does not tell them apart.
  if (dialog.DoModal() == IDOK) {
    name = dialog.mtgName;
    author = dialog.mtgAuthor;
  }
  return 1;
}

int CMtgCommonRefqv::editMtgRefCm() {
  CDlgChnlOperatorSetup dialog;
  dialog.divide = divisor;
  dialog.dataSet = dataSet;
  dialog.montage = this;
  dialog.activeName = "All EEG Channel";
  dialog.activeId = static_cast<int>(inputChnls.GetSize());
  dialog.refText = refText;
  dialog.terms = &refOperators;
  // The terms were edited in place through the pointer, so the divisor is what remains to copy
  // back. The dialog's text is not stored in the montage here.
  if (dialog.DoModal() == IDOK) divisor = dialog.divide;
  return 1;
}

int CMtgIndividualRefqv::editMtgRefChnlAry() {
  const int n = static_cast<int>(units.GetSize());
  if (n == 0) return 0;
  // std::clamp needs a lower bound no greater than the upper, hence the empty check first. A stale
  // index is pulled back in: with 3 units, -1 becomes 0 and 5 becomes 2.
  selectedUnit = std::clamp(selectedUnit, 0, n - 1);
  auto* unit = static_cast<CMtgUnit4IndividualRefqv*>(units.GetAt(selectedUnit));
  if (!unit) {
    AfxMessageBox("select Montage Unit is NULL");
    return 0;
  }
  CDlgChnlOperatorSetup dialog;
  dialog.terms = &unit->input2ChnlAry;
  dialog.activeName = unit->input1Name;
  dialog.activeId = unit->input1Id;
  dialog.divide = unit->refDivisor;
  dialog.dataSet = dataSet;
  dialog.montage = this;
  if (dialog.DoModal() == IDOK) {
    unit->refDivisor = dialog.divide;
    unit->input1Name = dialog.activeName;
    unit->input1Id = dialog.activeId;
    // The rebuilt expression becomes the name of input 2, which the channel list shows under
    // References.
    unit->input2Name = dialog.refText;
  }
  return 1;
}
