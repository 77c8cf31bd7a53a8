// The multi-volume operator dialog: its template, the two lists and their volumes, the suggested
// result name, the weights and the operation that makes the new volume.
#include "anatomy/analysis_data_process/DlgAnaVlmOperator.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include <algorithm>
#include <cmath>

namespace {

using C = afxui::Control;
using O = CDlgAnaVlmOperator;

// CBS_DROPDOWNLIST allows picking but no typing, and CBS_SORT is left out so that entries stay in
// the order they were added, which selectOperation relies on.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Weight B is read-only because the code derives it from weight A. The heights of the combo boxes
// include their dropped-down part. The Exit button uses IDOK, which the message map leaves to the
// base class.
const afxui::DialogTemplateRegistration registerOperator({
    .id = O::IDD,
    .caption = "Multiple Anatomical Data (MRI)  Opertor",
    .cx = 403,
    .cy = 101,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {IDC_STATIC, C::Text, "Volume Data A", 29, 15, 60, 8},
            {O::IDC_LIST_A, C::DropDownList, "", 20, 26, 75, 60, kList},
            {O::IDC_VOLUME_A, C::DropDownList, "", 20, 40, 75, 100, kList},
            {IDC_STATIC, C::Text, "Operator", 111, 28, 40, 8},
            {O::IDC_OPERATION, C::DropDownList, "", 98, 40, 75, 60, kList},
            {IDC_STATIC, C::Text, "Volume Data B", 185, 15, 60, 8},
            {O::IDC_LIST_B, C::DropDownList, "", 179, 26, 75, 60, kList},
            {O::IDC_VOLUME_B, C::DropDownList, "", 179, 40, 75, 100, kList},
            {O::IDC_PROCESS, C::PushButton, "Process...", 257, 39, 50, 14, WS_TABSTOP},
            {IDC_STATIC, C::Text, "Data Result ", 321, 14, 60, 8},
            {O::IDC_LIST_RESULT, C::DropDownList, "", 315, 24, 75, 60, kList},
            {O::IDC_RESULT_NAME, C::Edit, "", 315, 38, 75, 14, kEdit},
            {IDC_STATIC, C::Text, "Volume Data Name", 321, 58, 70, 8},
            {IDC_STATIC, C::Text, "Weight A", 19, 59, 36, 8},
            {O::IDC_WEIGHT_A, C::Edit, "", 57, 56, 36, 14, kEdit},
            {IDC_STATIC, C::Text, " Wt Range (1-200)", 102, 59, 70, 8},
            {IDC_STATIC, C::Text, "Weight B", 178, 58, 36, 8},
            {O::IDC_WEIGHT_B, C::Edit, "", 217, 55, 36, 14, kEdit | ES_READONLY},
            {O::IDC_CUT_LOW, C::CheckBox, "Cut Low Voxel (2D View, not visible)", 13, 78, 150, 10, WS_TABSTOP},
            {O::IDC_CUT_HIGH, C::CheckBox, "Cut High Voxel (2D View)", 196, 78, 110, 10, WS_TABSTOP},
            {IDOK, C::DefPushButton, "Exit", 346, 77, 50, 14, WS_TABSTOP},
        },
});

// Turns a missing list or the "nothing selected" slot -1 into a null volume, so callers need only
// one test.
CAnaDataqv* volumeAt(CFaceAnaDataqv* list, int slot) { return list && slot >= 0 ? list->getAnaData(slot) : nullptr; }

// A list's name, trimmed; a blank one becomes the fallback, which the list keeps.
CString listName(CFaceAnaDataqv* list, const char* fallback) {
  // Without a list there is nowhere to keep the fallback, so it is only returned. Trimming works
  // on a copy: a list named " Head " yields "Head" and keeps its blanks, while a list named with
  // blanks alone is renamed.
  if (!list) return CString(fallback);
  CString name = list->name;
  name.Trim();
  if (name.IsEmpty()) {
    name = CString(fallback);
    list->name = name;
  }
  return name;
}

}  // namespace

// The handlers keep the dialog's members in step with its controls, while the operation code lives
// in the processor. OnProcess combines the two. The three list combos have no handler here: they
// just display the names of the lists.
IMPLEMENT_DYNAMIC(CDlgAnaVlmOperator, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAnaVlmOperator, CDialogEx)
  ON_CBN_SELCHANGE(CDlgAnaVlmOperator::IDC_VOLUME_A, &CDlgAnaVlmOperator::OnSelchangeVolumeA)
  ON_CBN_SELCHANGE(CDlgAnaVlmOperator::IDC_VOLUME_B, &CDlgAnaVlmOperator::OnSelchangeVolumeB)
  ON_CBN_SELCHANGE(CDlgAnaVlmOperator::IDC_OPERATION, &CDlgAnaVlmOperator::OnSelchangeOperation)
  ON_EN_CHANGE(CDlgAnaVlmOperator::IDC_RESULT_NAME, &CDlgAnaVlmOperator::OnChangeResultName)
  ON_EN_CHANGE(CDlgAnaVlmOperator::IDC_WEIGHT_A, &CDlgAnaVlmOperator::OnChangeWeightA)
  ON_BN_CLICKED(CDlgAnaVlmOperator::IDC_PROCESS, &CDlgAnaVlmOperator::OnProcess)
END_MESSAGE_MAP()

void CDlgAnaVlmOperator::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The controls are attached ahead of the value fields. Later exchanges find them attached and
  // just move the values.
  DDX_Control(pDX, IDC_LIST_A, listACombo);
  DDX_Control(pDX, IDC_LIST_B, listBCombo);
  DDX_Control(pDX, IDC_LIST_RESULT, resultListCombo);
  DDX_Control(pDX, IDC_VOLUME_A, volumeACombo);
  DDX_Control(pDX, IDC_VOLUME_B, volumeBCombo);
  DDX_Control(pDX, IDC_OPERATION, operationCombo);
  DDX_Control(pDX, IDC_PROCESS, processButton);
  DDX_Control(pDX, IDOK, exitButton);
  // The order matters when a number cannot be read: the exchange stops there, so a bad weight A
  // leaves the name already stored but weight B and both check boxes unread.
  DDX_Text(pDX, IDC_RESULT_NAME, resultName);
  DDX_Text(pDX, IDC_WEIGHT_A, weightA);
  DDX_Text(pDX, IDC_WEIGHT_B, weightB);
  DDX_Check(pDX, IDC_CUT_LOW, cutLow);
  DDX_Check(pDX, IDC_CUT_HIGH, cutHigh);
}

BOOL CDlgAnaVlmOperator::OnInitDialog() {
  // The base class writes the initial values into the edits, which sends change notifications. The
  // flag makes the edit handlers ignore them.
  m_pushing = true;
  CDialogEx::OnInitDialog();
  m_pushing = false;
  SetIcon(afxui::loadIcon(IDI_OPERATOR), TRUE);
  const char* operations[] = {"Subtract", "Add", "Time"};
  operationCombo.ResetContent();
  // The item data carries the operation code that makeDefaultName switches on: 0 subtract, 1 add,
  // 2 time.
  for (int code = 0; code < 3; ++code) operationCombo.SetItemData(operationCombo.AddString(CString(operations[code])), code);
  selectOperation();
  // The volume combos start out empty; fillVolumeLists has to be called once the window exists,
  // since these controls are attached during initialisation.
  for (CComboBox* combo : {&listACombo, &listBCombo, &resultListCombo, &volumeACombo, &volumeBCombo})
    combo->ResetContent();
  // From here on, typing in the edits is taken over by the change handlers.
  m_ready = true;
  return TRUE;
}

// Uses the code directly as entry index, which holds because OnInitDialog adds the operations in
// code order. A code outside the list clears the selection instead of showing a wrong operation.
void CDlgAnaVlmOperator::selectOperation() {
  const int code = processor ? processor->operationCode : 0;
  operationCombo.SetCurSel(code >= 0 && code < operationCombo.GetCount() ? code : -1);
}

// Empty slots get no entry, so entry index and slot can differ: with volumes in slots 0 and 2,
// entry 1 stands for slot 2. The slot is therefore stored as item data.
void CDlgAnaVlmOperator::fillVolumes(CComboBox& combo, CFaceAnaDataqv& list) {
  for (int slot = 0; slot < list.getTotalVolumeItem(); ++slot)
    if (CAnaDataqv* volume = list.getAnaData(slot)) combo.SetItemData(combo.AddString(volume->name), slot);
}

// Returns the stored slot, not the entry index; the two must not be mixed up when a list has gaps.
int CDlgAnaVlmOperator::selectedSlot(CComboBox& combo) {
  const int entry = combo.GetCurSel();
  if (combo.GetCount() <= 0 || entry < 0) return -1;
  return static_cast<int>(combo.GetItemData(entry));
}

// The reverse of selectedSlot: searches the entries for the slot, and shows no selection when that
// slot has no entry.
void CDlgAnaVlmOperator::selectSlot(CComboBox& combo, int slot) {
  for (int entry = 0; entry < combo.GetCount(); ++entry)
    if (static_cast<int>(combo.GetItemData(entry)) == slot) {
      combo.SetCurSel(entry);
      return;
    }
  combo.SetCurSel(-1);
}

// Everything is cleared first, so repeated calls do not pile up entries, and a list that has gone
// leaves its combos empty.
int CDlgAnaVlmOperator::fillVolumeLists() {
  for (CComboBox* combo : {&listACombo, &listBCombo, &resultListCombo, &volumeACombo, &volumeBCombo})
    combo->ResetContent();
  CFaceAnaDataqv* listA = processor ? processor->volumeListA : nullptr;
  CFaceAnaDataqv* listB = processor ? processor->volumeListB : nullptr;
  if (listA) {
    listACombo.SetCurSel(listACombo.AddString(listA->name));
    fillVolumes(volumeACombo, *listA);
    // The member takes the list's current volume first, and the combo is then set to match it.
    volumeA = listA->getCurrentAnaDataID();
    selectSlot(volumeACombo, volumeA);
  }
  if (listB) {
    listBCombo.SetCurSel(listBCombo.AddString(listB->name));
    fillVolumes(volumeBCombo, *listB);
    volumeB = listB->getCurrentAnaDataID();
    // From one list, B starts on another volume (slot 1 beside slot 0, else slot 0) when the
    // list holds one; a single volume stays both A and B.
    if (listA == listB && volumeB == volumeA) {
      const int preferred = volumeA == 0 ? 1 : 0;
      if (volumeAt(listB, preferred)) {
        volumeB = preferred;
      } else {
        // Takes the lowest occupied slot other than A's. With A on slot 2, slots 0 and 1 empty and
        // a volume in slot 3, B becomes 3.
        for (int slot = 0; slot < listB->getTotalVolumeItem(); ++slot)
          if (slot != volumeA && volumeAt(listB, slot)) {
            volumeB = slot;
            break;
          }
      }
    }
    selectSlot(volumeBCombo, volumeB);
  }
  // The result combo names list A because OnProcess adds the new volume there.
  if (listA) resultListCombo.SetCurSel(resultListCombo.AddString(listA->name));
  return 1;
}

// Always returns some text: when no name can be formed, the reason itself comes back and the
// callers show it in the name field.
CString CDlgAnaVlmOperator::makeDefaultName() {
  if (!processor) return CString("Operator has not been initialized");
  CFaceAnaDataqv* listA = processor->volumeListA;
  CFaceAnaDataqv* listB = processor->volumeListB;
  if (!listA) return CString(listB ? "No volume A" : "No Volume A and B");
  // The names are those of the lists, not of the chosen volumes: lists "Head" and "Mask" with code
  // 1 give "Head_add_Mask". A missing list B still takes part, under its fallback name.
  const CString a = listName(listA, "AnaVolumeA");
  const CString b = listName(listB, "AnaVolumeB");
  switch (processor->operationCode) {
    case 0:
      return a + CString("_sub_") + b;
    case 1:
      return a + CString("_add_") + b;
    case 2:
      return a + CString("_tim_") + b;
    default:
      return CString("Operator error");
  }
}

// While the dialog is hidden, the members stay as the program set them and are not overwritten
// from the controls.
void CDlgAnaVlmOperator::readIfVisible() {
  if (GetSafeHwnd() && IsWindowVisible()) UpdateData(TRUE);
}

void CDlgAnaVlmOperator::pushValues() {
  if (!GetSafeHwnd()) return;
  // Writing an edit sends its change notification before UpdateData returns, so the flag has to be
  // raised around the whole call and lowered straight after it.
  m_pushing = true;
  UpdateData(FALSE);
  m_pushing = false;
}

void CDlgAnaVlmOperator::OnSelchangeVolumeA() {
  CWaitCursor wait;
  // Typed values are read first because pushValues rewrites every field; weights or check boxes
  // not yet in the members would otherwise be lost.
  readIfVisible();
  if (!processor) return;
  const int slot = selectedSlot(volumeACombo);
  if (slot >= 0) {
    volumeA = slot;
    // Choosing A also makes that volume the current one of list A, so the next fillVolumeLists
    // starts from it.
    if (processor->volumeListA) processor->volumeListA->setCurrentVolumeItem(slot);
  }
  // Replaces whatever stands in the name field, including a name typed by hand.
  resultName = makeDefaultName();
  pushValues();
}

void CDlgAnaVlmOperator::OnSelchangeVolumeB() {
  CWaitCursor wait;
  readIfVisible();
  if (!processor) return;
  const int slot = selectedSlot(volumeBCombo);
  if (slot >= 0) {
    volumeB = slot;
    CFaceAnaDataqv* listB = processor->volumeListB;
    // With a shared list the current volume stays with A, so B is kept only in this dialog. Equal
    // slots mean the same volume just in that case; in two different lists they are different
    // volumes and no message appears. The message does not undo the choice.
    if (listB && listB != processor->volumeListA)
      listB->setCurrentVolumeItem(slot);
    else if (volumeB == volumeA)
      AfxMessageBox("Same anatomical volume has been selected !", MB_OK);
  }
  resultName = makeDefaultName();
  pushValues();
}

void CDlgAnaVlmOperator::OnSelchangeOperation() {
  CWaitCursor wait;
  readIfVisible();
  if (!processor) return;
  const int entry = operationCombo.GetCurSel();
  // The code goes to the processor, not to a member of the dialog, and must be set before the name
  // is built from it.
  if (entry >= 0) processor->operationCode = static_cast<int>(operationCombo.GetItemData(entry));
  resultName = makeDefaultName();
  pushValues();
}

void CDlgAnaVlmOperator::OnChangeResultName() {
  if (m_ready && !m_pushing) UpdateData(TRUE);
}

// Weight B follows weight A (they sum to 200); changes of 0.1 or less are typing noise.
void CDlgAnaVlmOperator::OnChangeWeightA() {
  if (!m_ready || m_pushing) return;
  const double before = weightA;
  UpdateData(TRUE);
  // Starting from 100, typing 150 gives B 50. Typing 250 is cut to 200 with B 0, and typing 0 is
  // raised to 1 with B 199. The corrected pair is then written back to both edits.
  if (std::fabs(weightA - before) > 0.1) {
    weightA = std::clamp(weightA, 1.0, 200.0);
    weightB = 200.0 - weightA;
    pushValues();
  }
}

// Process and Exit are switched together, so that neither can be clicked while OnProcess is at
// work.
void CDlgAnaVlmOperator::enableButtons(BOOL enable) {
  processButton.EnableWindow(enable);
  exitButton.EnableWindow(enable);
}

void CDlgAnaVlmOperator::OnProcess() {
  // A field that cannot be read stops the run here, before the buttons or the caption have been
  // changed.
  if (!processor || !UpdateData(TRUE)) return;
  // Kept so that the title can be put back when no volume is added.
  CString caption;
  GetWindowText(caption);
  enableButtons(FALSE);
  SetWindowText(CString("Preparing for trial-operation..."));
  CFaceAnaDataqv* listA = processor->volumeListA;
  CAnaDataqv* a = volumeAt(listA, volumeA);
  CAnaDataqv* b = volumeAt(processor->volumeListB, volumeB);
  // The test of a keeps two empty choices, both null and thus equal, from raising the question.
  // Working on one volume twice is allowed once the user confirms it.
  if (a && a == b && AfxMessageBox("Same data, continue operation?!", MB_YESNO) != IDYES) {
    enableButtons(TRUE);
    return;
  }
  bool added = false;
  // A null result means that no volume was made; added then stays false.
  if (CAnaDataqv* result = processor->operateTwovlm2New(a, b, weightA, weightB, resultName, cutLow, cutHigh)) {
    // The list takes the new volume over; one it refuses is released here.
    added = listA && listA->addAnaData(-1, result);
    // Without list A nobody takes the volume over either, so it is deleted in that case too.
    if (!added) delete result;
  }
  // "done!" after a refused operation would report a failure as success: the caption returns.
  SetWindowText(added ? CString("Multi-volume operation has been done!") : caption);
  enableButtons(TRUE);
}
