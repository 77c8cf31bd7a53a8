// The rows of the EEG and MEG channel lists.
#include "acquisition/me_acquisition_data/DlgAcqChannelLists.h"

#include "acquisition/me_acquisition_data/DlgAcqEegManager.h"
#include "acquisition/me_acquisition_data/DlgAcqMagsensorSetup.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"

#include <new>

namespace acqlists {

// Fills the EEG and MEG report lists from the data set's current trial and holds helpers that the
// channel dialogs share. A fill clears the rows, fetches the trial through checkedCurrentTrial,
// walks its channels, stores each new row's index in the channel's list number and lets
// keepSelection settle the current channel. Those list numbers lead from a picked row back to its
// channel, so they have to match the rows of the last fill. The control must exist and have its
// columns from initList before a fill, and without acqData a fill only empties the list and
// returns 0.
CEEGelectrodeqv* electrodeOf(const CMeAcgChannelqv* c) { return c ? c->getEegElectrode(0) : nullptr; }

CMEGSensorqv* sensorOf(const CMeAcgChannelqv* c) { return c ? c->getMEGSensorqv() : nullptr; }

// Each step falls back to null or 0 when the one before it found nothing, so a missing trial
// reports "sample0 channel:0". The message does not stop the caller: a trial without samples or
// channels is still returned, and only a missing one gives null.
CMeAcqTrialqv* checkedCurrentTrial(CMeAcqData06Classify* data) {
  CMeAcqTrialqv* t = data ? data->getTrialRecord(-1, 1) : nullptr;
  const int c = t ? t->getTotalChannel() : 0;
  const CMeAcgChannelqv* current = c > 0 ? t->getChannel(t->getCurntChnlIndx()) : nullptr;
  const INT64 n = current ? current->getTotalSample() : 0;
  if (n <= 0 || c <= 0 || !t || !data || data->currentTrial < 0) {
    CString text;
    text.Format("Data error: sample%I64d channel:%d!", n, c);
    AfxMessageBox(text);
  }
  return t;
}

// A null data set counts as not acquiring, so callers still need their own null check.
bool refusedWhileAcquiring(const CMeAcqData06Classify* data) {
  if (!data || !data->isAcquiring()) return false;
  AfxMessageBox("The data set is being acquired: stop the run before editing its channels!");
  return true;
}

// Compares pointer values only and does not dereference the trial, so it can be asked about a
// trial that may have been deleted since the list stored it.
CMeAcqTrialqv* heldTrial(const CMeAcqData06Classify* data, CMeAcqTrialqv* trial) {
  if (!data || !trial || !data->trials) return nullptr;
  for (int i = 0; i < data->trialCount; ++i)
    if (data->trials[i] == trial) return trial;
  return nullptr;
}

// The control also sends this notification for focus changes and for the row that loses the
// selection. Requiring the selected bit in the new state and its absence in the old one leaves one
// reaction per pick.
bool selectedNow(const NMHDR* header) {
  const auto* item = reinterpret_cast<const NMLISTVIEW*>(header);
  return (item->uChanged & LVIF_STATE) && (item->uNewState & LVIS_SELECTED) && !(item->uOldState & LVIS_SELECTED);
}

void followClient(CWnd& dialog, CListCtrl& list, int cx, int cy) {
  // A size message can arrive while the dialog is being created, before the list is attached to
  // its window.
  if (!list.GetSafeHwnd()) return;
  CRect r;
  list.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates while MoveWindow wants the dialog's. With the left edge
  // at 12 and a client width of 600, the list becomes 600 - 10 - 12 = 578 wide.
  dialog.ScreenToClient(&r);
  list.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
}

// With channels 3 to 9 listed in a trial of 20, a selection of 1 becomes 3, 12 becomes 9, and 25
// becomes 3 because it lies outside the trial. A selection of 5 stays even when the filters gave
// channel 5 no row: only the two ends are checked.
void keepSelection(int& selected, int firstListed, int lastListed, CMeAcqTrialqv& trial) {
  if (firstListed < 0) return;
  if (firstListed > selected || selected >= trial.getTotalChannel())
    selected = firstListed;
  else if (lastListed < selected)
    selected = lastListed;
  trial.setCurrentChannel(selected);
}

}  // namespace acqlists

namespace {

CString number4(double v) { return CString::Formatted("%.4f", v); }

// The row is shown counting from 1 and the channel number as passed: row 0 with channel 5 reads
// "1(5)".
CString rowIndex(int row, int channel) { return CString::Formatted("%d(%d)", row + 1, channel); }

// A per-channel flag of the data set; 0 outside the flags.
int flagOf(const CMeAcqData06Classify& d, const int* flags, int i) {
  return flags && i >= 0 && i < d.chnlParamCount ? flags[i] : 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CListAcqChannelBase, CListCtrl)
IMPLEMENT_DYNAMIC(CListAcqElectrode, CListAcqChannelBase)
IMPLEMENT_DYNAMIC(CListAcqElectrodeqv, CListAcqElectrode)
IMPLEMENT_DYNAMIC(CListAcqMagsensor, CListAcqChannelBase)
IMPLEMENT_DYNAMIC(CListAcqMagsensorqv, CListAcqMagsensor)

CListAcqChannelBase::~CListAcqChannelBase() {
  // The image lists are detached before they are deleted, so that the control does not go on using
  // handles whose objects are gone.
  if (GetSafeHwnd()) {
    SetImageList(nullptr, LVSIL_SMALL);
    SetImageList(nullptr, LVSIL_NORMAL);
  }
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

// Can run again on the same control: existing image lists are kept and the old columns are
// replaced.
void CListAcqChannelBase::initList(const char* const* headings, int count) {
  SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE | LVS_EX_TRACKSELECT);
  for (auto [images, side] : {std::pair{&largeImages, 32}, std::pair{&smallImages, 16}}) {
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    // A failed allocation leaves the pointer null, and the list then works without icons.
    if (!*images) continue;
    (*images)->Create(side, side, ILC_COLOR16, 1, 1);
    (*images)->Add(afxui::loadIcon(acqlists::kRowIcon));
  }
  SetImageList(largeImages, LVSIL_NORMAL);
  SetImageList(smallImages, LVSIL_SMALL);
  // DeleteColumn fails once no column is left, which ends the loop. Without it a second call would
  // add the headings twice.
  while (DeleteColumn(0)) {
  }
  for (int c = 0; c < count; ++c) InsertColumn(c, headings[c], LVCFMT_LEFT, 86, c);
}

// Cell 0 is the text of the item itself, so the loop over the remaining columns starts at 1.
// rowCount rises only after the last cell is in, and the fills use it as the number of the next
// row.
int CListAcqChannelBase::addRow(const CString* cells, int count) {
  const int row = InsertItem(GetItemCount(), cells[0], 0);
  if (row < 0) return -1;
  for (int k = 1; k < count; ++k) {
    if (!SetItemText(row, k, cells[k])) return -1;
  }
  ++rowCount;
  return row;
}

// ---- EEG list ----

BEGIN_MESSAGE_MAP(CListAcqElectrode, CListAcqChannelBase)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListAcqElectrode::OnDblclk)
END_MESSAGE_MAP()

void CListAcqElectrode::initList() {
  static const char* const kColumns[] = {"Index", "Name", "X(mm)", "Y(mm)", "Z(mm)", "Impedance", "Type"};
  CListAcqChannelBase::initList(kColumns, 7);
}

// The filters combine, so a channel must meet each one that is switched on. A channel beyond the
// show flags counts as hidden, because flagOf returns 0 there.
bool CListAcqElectrode::passes(const CMeAcgChannelqv& c, int i) const {
  if (eegOnly && !c.isEEGChannel()) return false;
  if (eegSensorOnly && !c.isEEGMeasureChannel()) return false;
  if (visibleOnly && !flagOf(*acqData, acqData->showChnl, i)) return false;
  if (ieegOnly && !c.isIeegChannel()) return false;
  if (seegOnly && !c.isSeegChannel()) return false;
  return true;
}

// The rows are removed before the data is checked, so a missing data set or trial leaves an empty
// list and not the rows of an earlier one.
int CListAcqElectrode::fillList() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error");
    return 0;
  }
  if (!acqData) return 0;
  CMeAcqTrialqv* t = acqlists::checkedCurrentTrial(acqData);
  if (!t || !t->channels) return 0;
  // Remembered so that a later pick can be resolved in the trial these rows came from.
  trial = t;
  rowCount = 0;
  // These hold channel indexes, not rows, as keepSelection compares them with the selected
  // channel.
  int first = -1, last = -1;
  for (int i = 0; i < t->channelCount; ++i) {
    CMeAcgChannelqv* c = t->channels[i];
    if (!c) return 0;
    // Cleared before the filters run, so a channel that is now filtered out does not keep the row
    // number of an earlier fill.
    c->eegListNumber = -1;
    if (!passes(*c, i)) continue;
    CString cells[7];
    // A channel without an electrode still gets its row, with these zeros as position and
    // impedance.
    double x = 0, y = 0, z = 0, impedance = 0;
    if (const CEEGelectrodeqv* e = acqlists::electrodeOf(c)) {
      e->getElectrodePositionD(x, y, z);
      impedance = e->impedance;
      cells[0] = rowIndex(rowCount, i);
    } else {
      cells[0] = rowIndex(rowCount, i + 1);
    }
    cells[1] = c->showName;
    cells[2] = number4(x);
    cells[3] = number4(y);
    cells[4] = number4(z);
    cells[5] = number4(impedance);
    cells[6] = c->channelTypeName;
    const int row = addRow(cells, 7);
    if (row < 0) return 0;
    c->eegListNumber = row;
    if (first < 0) first = i;
    last = i;
  }
  acqlists::keepSelection(selectChannel, first, last, *t);
  // With no row listed, keepSelection has left the selection and the trial's current channel as
  // they were.
  if (rowCount == 0) {
    AfxMessageBox("No EEG channel/electrode!?");
    return 0;
  }
  return 1;
}

void CListAcqElectrode::OnDblclk(NMHDR*, LRESULT* result) {
  if (ownerDlg) ownerDlg->openElectrodeSetup();
  *result = 0;
}

// ---- MEG list ----

BEGIN_MESSAGE_MAP(CListAcqMagsensor, CListAcqChannelBase)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListAcqMagsensor::OnDblclk)
END_MESSAGE_MAP()

void CListAcqMagsensor::initList() {
  static const char* const kColumns[] = {"Index", "Name", "X(mm)", "Y(mm)", "Z(mm)",
                                         "Gain",  "Impedance", "Filter", "State", "Show"};
  CListAcqChannelBase::initList(kColumns, 10);
}

// A box that was not connected counts as unchecked, so its filter is off.
bool CListAcqMagsensor::checked(const CButton* box) { return box && box->GetCheck() == BST_CHECKED; }

// Reads its filters straight from the manager's check boxes at each fill. Unlike the EEG fill it
// steps over a null channel and accepts an empty result without a message.
int CListAcqMagsensor::fillList() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error");
    return 0;
  }
  if (!acqData) return 0;
  CMeAcqTrialqv* t = acqlists::checkedCurrentTrial(acqData);
  if (!t) return 0;
  trial = t;
  rowCount = 0;
  int first = -1, last = -1;
  for (int i = 0; i < t->getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = t->channels[i];
    if (!c) continue;
    // Every channel without a row loses its number, so that picking a row never finds a channel
    // that an earlier fill listed under that row.
    c->megListNumber = -1;
    if (!c->isMEGChannel()) continue;
    if (checked(megOnlyBox) && !c->isMEGMeasureChannel()) continue;
    const int shown = flagOf(*acqData, acqData->showChnl, i);
    const int good = flagOf(*acqData, acqData->goodChnl, i);
    if ((checked(showOnlyBox) && !shown) || (checked(goodOnlyBox) && !good)) continue;
    double x = 0, y = 0, z = 0;
    // A channel without a sensor is listed at position 0, 0, 0.
    if (const CMEGSensorqv* s = acqlists::sensorOf(c)) s->getSnsPos(-1, 0, x, y, z);
    const CString cells[10] = {rowIndex(rowCount, i + 1),
                               c->showName.IsEmpty() ? CString("Unknown") : c->showName,
                               number4(x),
                               number4(y),
                               number4(z),
                               "1.0000",
                               "1.0000",
                               "1.0000",
                               good ? "Good" : "Bad",
                               shown ? "Show" : "Hide"};
    const int row = addRow(cells, 10);
    if (row < 0) return 0;
    c->megListNumber = row;
    if (first < 0) first = i;
    last = i;
  }
  acqlists::keepSelection(selectChannel, first, last, *t);
  return 1;
}

void CListAcqMagsensor::OnDblclk(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!acqData || !trial) return;
  CDlgAcqMagsensorSetup setup(this);
  setup.acqData = acqData;
  setup.trial = trial;
  // The setup runs modally, so the rows are rebuilt after it closes, and only when it was
  // confirmed.
  if (setup.DoModal() == IDOK) fillList();
}
