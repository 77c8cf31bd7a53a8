// The wave viewer's show settings, channel selection and montage settings dialogs.
#include "display/virtual_wave/DlgVcShowSettings.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "display/virtual_wave/StatVirtSnsWave.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include <algorithm>

namespace {

using afxui::Control;

// The controls here carry the ids that DoDataExchange binds to the dialog's fields, so an id has
// to stay the same in the template, the exchange and the message map. The check boxes act at once
// through OnDrawFlag, while the two edit fields have no button of their own besides OK.
const afxui::DialogTemplateRegistration registerShowSettings({
    .id = CDlgVcShowSettings::IDD,
    .caption = "Virtual Sensor Settings",
    .cx = 195,
    .cy = 183,
    .controls = {
        {IDC_STATIC, Control::Text, "Animate Waveform Step", 14, 12, 90, 8},
        {CDlgVcShowSettings::IDC_ANIMATE_STEP, Control::Edit, "", 110, 9, 60, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Waveform View", 7, 30, 181, 100},
        {CDlgVcShowSettings::IDC_DRAW_BASELINE, Control::CheckBox, "Draw Baseline", 16, 44, 120, 10},
        {CDlgVcShowSettings::IDC_DRAW_NAME, Control::CheckBox, "Draw Channel Name", 16, 60, 120, 10},
        {CDlgVcShowSettings::IDC_DRAW_VALUE, Control::CheckBox, "Draw Data Value", 16, 76, 120, 10},
        {CDlgVcShowSettings::IDC_DRAW_TIME, Control::CheckBox, "Draw Time Scale", 16, 92, 120, 10},
        {CDlgVcShowSettings::IDC_HIGHLIGHT, Control::CheckBox, "Highlight Select Wave", 16, 108, 120, 10},
        {IDC_STATIC, Control::Text, "Total Waves for Showing", 14, 140, 90, 8},
        {CDlgVcShowSettings::IDC_MAX_WAVES, Control::Edit, "", 110, 137, 60, 14, ES_AUTOHSCROLL},
        {IDOK, Control::DefPushButton, "OK", 41, 162, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 104, 162, 50, 14},
    }});

// Both lists have LBS_SORT, so a row's position says nothing about the channel's index in the wave
// set; the index travels as item data instead. LBS_EXTENDEDSEL allows several rows to be marked
// for "Add", and LBS_NOTIFY is what makes the double clicks reach the dialog.
const afxui::DialogTemplateRegistration registerChannelSelection({
    .id = CDlgVirtSnsSelect::IDD,
    .caption = "Virtual Channel Selection",
    .cx = 210,
    .cy = 235,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {IDC_STATIC, Control::Text, "Current Group", 7, 9, 50, 8},
        {CDlgVirtSnsSelect::IDC_GROUP, Control::DropDownList, "", 60, 7, 143, 60, CBS_DROPDOWNLIST},
        {IDC_STATIC, Control::Text, "Excluded Channels", 7, 26, 80, 8},
        {IDC_STATIC, Control::Text, "Included Channels", 118, 26, 80, 8},
        {CDlgVirtSnsSelect::IDC_EXCLUDED, Control::ListBox, "", 7, 37, 85, 165,
         LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL},
        {CDlgVirtSnsSelect::IDC_ADD, Control::PushButton, "Add", 96, 105, 18, 18, BS_ICON},
        {CDlgVirtSnsSelect::IDC_INCLUDED, Control::ListBox, "", 118, 37, 85, 165,
         LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL},
        {CDlgVirtSnsSelect::IDC_APPLY, Control::PushButton, "Apply ", 7, 210, 36, 14},
        {CDlgVirtSnsSelect::IDC_APPLY_ALL, Control::PushButton, "Apply All", 47, 210, 36, 14},
        {CDlgVirtSnsSelect::IDC_UPDATE, Control::PushButton, "Update", 87, 210, 36, 14},
        {IDOK, Control::DefPushButton, "Ok", 127, 210, 36, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 167, 210, 36, 14},
    }});

// The range line starts empty and is filled from rangeText by the data exchange, since the last
// channel number is known only once a wave set is there.
const afxui::DialogTemplateRegistration registerMontageSettings({
    .id = CDlgVsMontageSet::IDD,
    .caption = "Virtual Sensor Settings",
    .cx = 195,
    .cy = 147,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Montage", 7, 7, 181, 105},
        {IDC_STATIC, Control::Text, "Montage Senor Weights", 16, 23, 90, 8},
        {CDlgVsMontageSet::IDC_WEIGHT, Control::Edit, "", 110, 20, 60, 14, ES_AUTOHSCROLL},
        {CDlgVsMontageSet::IDC_RANGE, Control::Text, "", 16, 44, 160, 8},
        {CDlgVsMontageSet::IDC_FIRST, Control::Edit, "", 16, 60, 50, 14, ES_AUTOHSCROLL},
        {CDlgVsMontageSet::IDC_SECOND, Control::Edit, "", 76, 60, 50, 14, ES_AUTOHSCROLL},
        {CDlgVsMontageSet::IDC_PAIR, Control::PushButton, "Reference Channel Pair", 16, 84, 110, 14},
        {IDOK, Control::DefPushButton, "OK", 41, 124, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 104, 124, 50, 14},
    }});

// Shared by the three dialogs, which may run without a wave window: null simply means nothing to
// draw. With onlyVisible set, a window that is hidden or not yet created is skipped as well.
void redrawWindow(CStatVirtSnsWaveqv* window, bool onlyVisible) {
  if (!window) return;
  if (onlyVisible && !(window->GetSafeHwnd() && window->IsWindowVisible())) return;
  window->redrawAll();
}

}  // namespace

// ---- Show settings ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgVcShowSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVcShowSettings, CDialogEx)
  ON_EN_CHANGE(CDlgVcShowSettings::IDC_ANIMATE_STEP, &CDlgVcShowSettings::OnChangeAnimateStep)
  ON_BN_CLICKED(CDlgVcShowSettings::IDC_DRAW_BASELINE, &CDlgVcShowSettings::OnDrawFlag)
  ON_BN_CLICKED(CDlgVcShowSettings::IDC_DRAW_NAME, &CDlgVcShowSettings::OnDrawFlag)
  ON_BN_CLICKED(CDlgVcShowSettings::IDC_DRAW_VALUE, &CDlgVcShowSettings::OnDrawFlag)
  ON_BN_CLICKED(CDlgVcShowSettings::IDC_DRAW_TIME, &CDlgVcShowSettings::OnDrawFlag)
  ON_BN_CLICKED(CDlgVcShowSettings::IDC_HIGHLIGHT, &CDlgVcShowSettings::OnDrawFlag)
END_MESSAGE_MAP()

void CDlgVcShowSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The same calls run both ways: fields to controls when the dialog opens, controls to fields on
  // UpdateData(TRUE). A text that is not a number stops the exchange, and UpdateData then returns
  // FALSE.
  DDX_Text(pDX, IDC_ANIMATE_STEP, animateStep);
  DDX_Check(pDX, IDC_DRAW_BASELINE, drawBaseLine);
  DDX_Check(pDX, IDC_DRAW_NAME, drawChannelName);
  DDX_Check(pDX, IDC_DRAW_VALUE, drawDataValue);
  DDX_Check(pDX, IDC_DRAW_TIME, drawTimeGrid);
  DDX_Check(pDX, IDC_HIGHLIGHT, highlightCurrent);
  DDX_Text(pDX, IDC_MAX_WAVES, maxShownWaves);
}

BOOL CDlgVcShowSettings::OnInitDialog() {
  // The drawer's current values have to be in the fields before the base call below, because that
  // call runs the exchange that puts the fields on the screen. The animation step is not the
  // drawer's; the caller sets it before DoModal.
  if (drawer) {
    drawBaseLine = drawer->drawBaseLine;
    drawChannelName = drawer->drawChannelName;
    drawDataValue = drawer->drawDataValue;
    drawTimeGrid = drawer->drawTimeGrid;
    highlightCurrent = drawer->highlightCurrent;
    maxShownWaves = drawer->maxShownWaves;
  }
  CDialogEx::OnInitDialog();
  // Filling the step field raises EN_CHANGE too. Set only after the base call, the flag lets
  // OnChangeAnimateStep tell those first writes from the user's typing.
  m_ready = true;
  return TRUE;
}

void CDlgVcShowSettings::OnChangeAnimateStep() {
  if (!m_ready) return;
  // A half-typed number keeps the last step; OK reports it.
  BOOL translated = FALSE;
  // The last argument TRUE reads the text as signed, and the cast turns the returned unsigned
  // value back, so "-5" arrives as -5.
  const int step = static_cast<int>(GetDlgItemInt(IDC_ANIMATE_STEP, &translated, TRUE));
  if (translated) animateStep = step;
}

void CDlgVcShowSettings::OnDrawFlag() {
  // The exchange reads all the fields, not just the clicked box, so an unreadable step or wave
  // count stops the update and the drawer keeps its old values. A changed wave count is handed
  // over here along with the flags.
  if (!UpdateData(TRUE) || !drawer) return;
  drawer->drawBaseLine = drawBaseLine;
  drawer->drawChannelName = drawChannelName;
  drawer->drawDataValue = drawDataValue;
  drawer->drawTimeGrid = drawTimeGrid;
  drawer->highlightCurrent = highlightCurrent;
  drawer->maxShownWaves = maxShownWaves;
  redrawWindow(waveWindow, false);
}

// ---- Channel selection --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgVirtSnsSelect, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVirtSnsSelect, CDialogEx)
  ON_LBN_DBLCLK(CDlgVirtSnsSelect::IDC_EXCLUDED, &CDlgVirtSnsSelect::OnDblclkExcluded)
  ON_LBN_DBLCLK(CDlgVirtSnsSelect::IDC_INCLUDED, &CDlgVirtSnsSelect::OnDblclkIncluded)
  ON_LBN_SETFOCUS(CDlgVirtSnsSelect::IDC_EXCLUDED, &CDlgVirtSnsSelect::OnSetfocusExcluded)
  ON_LBN_SETFOCUS(CDlgVirtSnsSelect::IDC_INCLUDED, &CDlgVirtSnsSelect::OnSetfocusIncluded)
  ON_BN_CLICKED(CDlgVirtSnsSelect::IDC_ADD, &CDlgVirtSnsSelect::OnAdd)
  ON_BN_CLICKED(CDlgVirtSnsSelect::IDC_APPLY, &CDlgVirtSnsSelect::OnApply)
  ON_BN_CLICKED(CDlgVirtSnsSelect::IDC_APPLY_ALL, &CDlgVirtSnsSelect::OnApply)
  ON_BN_CLICKED(CDlgVirtSnsSelect::IDC_UPDATE, &CDlgVirtSnsSelect::OnUpdate)
END_MESSAGE_MAP()

int CDlgVirtSnsSelect::bindData(CArrayMEDataSetqv* list, int index) {
  dataSetList = list;
  waveSetIndex = index;
  // Each lookup depends on the one before it, so the chain stops at the first null and the result
  // tells whether a wave set is bound. fillLists and applySelection both return 0 without one.
  if (dataSetList) dataSet = dataSetList->getSessionData(-1);
  if (dataSet) trial = dataSet->getTrialqv(-1);
  if (trial) waveSet = trial->getFaceVirtChnlWave(waveSetIndex, 0);
  return waveSet ? 1 : 0;
}

void CDlgVirtSnsSelect::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GROUP, groupCombo);
  DDX_Control(pDX, IDC_EXCLUDED, excludedList);
  DDX_Control(pDX, IDC_INCLUDED, includedList);
  DDX_Control(pDX, IDC_ADD, addButton);
}

BOOL CDlgVirtSnsSelect::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // The button and lists get their windows in the base call above, through DDX_Control, so the
  // icon and the list contents can only be set after it.
  addButton.SetIcon(afxui::loadIcon(addToIncluded ? IDI_ADD_TO_INCLUDED : IDI_ADD_TO_EXCLUDED));
  fillLists();
  return TRUE;
}

int CDlgVirtSnsSelect::fillLists() {
  // Before the dialog is created the controls have no windows, and there is nothing to fill.
  if (!groupCombo.GetSafeHwnd()) return 0;
  groupCombo.ResetContent();
  groupCombo.AddString(CString("All"));
  groupCombo.SetCurSel(0);
  excludedList.ResetContent();
  includedList.ResetContent();
  // The lists are emptied before this test, so without a wave set they show no rows of an earlier
  // one.
  if (!waveSet) return 0;
  for (INT_PTR i = 0; i < waveSet->GetSize(); ++i) {
    const CVirtChnlWaveqv* wave = waveSet->channelAt(i);
    if (!wave) continue;
    CListBox& list = wave->shown ? includedList : excludedList;
    const int at = list.AddString(wave->showName);
    // AddString returns the row the sorting chose. If channel 5 lands in row 2, row 2 carries 5,
    // and applySelection finds the right channel whatever the order.
    list.SetItemData(at, static_cast<DWORD_PTR>(i));
  }
  return 1;
}

void CDlgVirtSnsSelect::moveItem(CListBox& from, CListBox& to, int position) {
  // GetCurSel gives -1 when there is no current row, which this test turns into no move.
  if (position < 0 || position >= from.GetCount()) return;
  CString text;
  from.GetText(position, text);
  // The text and channel index are read before the row is deleted, as they go with it.
  const DWORD_PTR channel = from.GetItemData(position);
  const int at = to.AddString(text);
  to.SetItemData(at, channel);
  from.DeleteString(static_cast<UINT>(position));
}

void CDlgVirtSnsSelect::OnDblclkExcluded() { moveItem(excludedList, includedList, excludedList.GetCurSel()); }

void CDlgVirtSnsSelect::OnDblclkIncluded() { moveItem(includedList, excludedList, includedList.GetCurSel()); }

// The list that gets the focus becomes the source of "Add". Clearing the marks in the other list
// leaves just one list with a selection, matching the arrow on the button.
void CDlgVirtSnsSelect::OnSetfocusExcluded() {
  addButton.SetIcon(afxui::loadIcon(IDI_ADD_TO_INCLUDED));
  for (int i = 0; i < includedList.GetCount(); ++i) includedList.SetSel(i, FALSE);
  addToIncluded = 1;
}

void CDlgVirtSnsSelect::OnSetfocusIncluded() {
  addButton.SetIcon(afxui::loadIcon(IDI_ADD_TO_EXCLUDED));
  for (int i = 0; i < excludedList.GetCount(); ++i) excludedList.SetSel(i, FALSE);
  addToIncluded = 0;
}

void CDlgVirtSnsSelect::OnAdd() {
  CListBox& from = addToIncluded ? excludedList : includedList;
  CListBox& to = addToIncluded ? includedList : excludedList;
  // Room for the rows of both lists is enough whichever is the source, and at least one element
  // keeps the buffer valid when both are empty.
  selectedItems.assign(static_cast<size_t>(std::max(1, excludedList.GetCount() + includedList.GetCount())), 0);
  const int n = from.GetSelItems(static_cast<int>(selectedItems.size()), selectedItems.data());
  // This pass only copies. The source stays unchanged, so the positions just read still point to
  // the right rows.
  for (int k = 0; k < n; ++k) {
    const int position = selectedItems[static_cast<size_t>(k)];
    CString text;
    from.GetText(position, text);
    const int at = to.AddString(text);
    to.SetItemData(at, from.GetItemData(position));
  }
  // From the last selected position to the first, so that the earlier positions stay valid.
  std::sort(selectedItems.begin(), selectedItems.begin() + std::max(0, n));
  // With rows 1, 4 and 6 marked, the deletions run 6, 4, 1. Deleting row 1 first would shift the
  // others to 3 and 5. A count of zero or below skips the loop.
  for (int k = n - 1; k >= 0; --k) from.DeleteString(static_cast<UINT>(selectedItems[static_cast<size_t>(k)]));
}

int CDlgVirtSnsSelect::applySelection() {
  if (!waveSet) return 0;
  auto apply = [this](CListBox& list, int flag) {
    for (int i = 0; i < list.GetCount(); ++i) {
      const DWORD_PTR channel = list.GetItemData(i);
      // The set may hold fewer channels than when the lists were filled. The comparison is
      // unsigned, so an item value of -1 also counts as too large and is skipped.
      if (channel >= static_cast<DWORD_PTR>(waveSet->GetSize())) continue;
      if (CVirtChnlWaveqv* wave = waveSet->channelAt(static_cast<INT_PTR>(channel))) wave->shown = flag;
    }
  };
  apply(includedList, 1);
  apply(excludedList, 0);
  redrawWindow(waveWindow, true);
  return 1;
}

// "Apply" and "Apply All" both end here, and both write the flags of all listed channels.
void CDlgVirtSnsSelect::OnApply() { applySelection(); }

// Reads the flags again, so moves that were not applied are dropped.
void CDlgVirtSnsSelect::OnUpdate() { fillLists(); }

void CDlgVirtSnsSelect::OnOK() {
  applySelection();
  EndDialog(IDOK);
}

// Leaves the flags alone, but what "Apply" has already written stays.
void CDlgVirtSnsSelect::OnCancel() { EndDialog(IDCANCEL); }

// ---- Montage settings ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgVsMontageSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVsMontageSet, CDialogEx)
  ON_BN_CLICKED(CDlgVsMontageSet::IDC_PAIR, &CDlgVsMontageSet::OnReferencePair)
END_MESSAGE_MAP()

void CDlgVsMontageSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_WEIGHT, weight);
  DDX_Text(pDX, IDC_RANGE, rangeText);
  // A pair outside the set is refused by the re-referencing itself, with its own message.
  DDX_Text(pDX, IDC_FIRST, firstChannel);
  DDX_Text(pDX, IDC_SECOND, secondChannel);
}

BOOL CDlgVsMontageSet::OnInitDialog() {
  // With 8 channels this is 7, and the dialog opens with the pair 0 and 7 and the range 0->7.
  // Without a wave set it is -1.
  const int last = waveSet ? waveSet->getTotalSns() - 1 : -1;
  if (waveSet) weight = waveSet->montageWeight;
  firstChannel = 0;
  secondChannel = last;
  rangeText.Format("Reference channel ID range:%d->%d", 0, last);
  // Comes last because it shows the values prepared above.
  CDialogEx::OnInitDialog();
  return TRUE;
}

void CDlgVsMontageSet::OnReferencePair() {
  if (!waveSet || !UpdateData(TRUE)) return;
  // Acts on the wave set at the click, before OK, so Cancel does not take it back.
  waveSet->montage_Pick_Pair_Reference(-1, -1, firstChannel, secondChannel);
  redrawWindow(waveWindow, false);
}

void CDlgVsMontageSet::OnOK() {
  // An unreadable field keeps the dialog open. The weight goes into the wave set only here, not
  // with the pair button.
  if (!UpdateData(TRUE)) return;
  if (waveSet) waveSet->montageWeight = weight;
  EndDialog(IDOK);
}
