// The data selection bar.
#include "display/wave2d/DlgMegDataShowSelection.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/MEGShow2DFace.h"

namespace {

// Runs a bar of combo boxes that mirror the current dataset, trial, channel and display mode, and
// pass the user's choice on. fillDatasetTrialLists rebuilds the lists from the dataset list and
// the facade's drawer, at start, on Update and after a change of dataset or mode. The selection
// handlers that act on a trial first call ready, which looks up the current dataset again, then
// change the data or the facade and call repaint. Item positions stand for indexes throughout, so
// the order in which the lists are filled is part of the contract with the handlers.
enum : int {
  IDC_UPDATE = 3015,
  IDC_CHANNEL = 3018,
  IDC_COLUMNS = 3019,
  IDC_REGION = 3020,
  IDC_DATASET = 3021,
  IDC_TRIAL = 3022,
  IDC_MODE = 3023,
};

using afxui::Control;

// The ids here must match those in the message map and in DoDataExchange. A combo's height
// includes its dropped list, which is why 60 to 120 units fit in a bar 26 units high. The row runs
// from 4 to 397 of the 399 units, so a wider control means moving those to its right.
const afxui::DialogTemplateRegistration registerDataSelection({
    .id = CDlgMegDataShowSelection::IDD,
    .caption = "Data Selection",
    .cx = 399,
    .cy = 26,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_DATASET, Control::DropDown, "", 4, 6, 70, 120, WS_VSCROLL | WS_TABSTOP},
        {IDC_TRIAL, Control::DropDown, "", 78, 6, 60, 120, WS_VSCROLL | WS_TABSTOP},
        {IDC_REGION, Control::DropDown, "", 142, 6, 70, 120, WS_VSCROLL | WS_TABSTOP},
        {IDC_CHANNEL, Control::DropDown, "", 216, 6, 50, 120, WS_VSCROLL | WS_TABSTOP},
        {IDC_MODE, Control::DropDown, "", 270, 6, 45, 60, WS_VSCROLL | WS_TABSTOP},
        {IDC_COLUMNS, Control::DropDown, "", 319, 6, 45, 100, WS_VSCROLL | WS_TABSTOP},
        {IDC_UPDATE, Control::PushButton, "Update", 367, 6, 30, 13, WS_TABSTOP},
    },
    .exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW});

// The filling loop counts to a fixed 6, so a change in the number of entries must be made there
// too.
const char* const kRegions[6] = {"All Channels",     "Left Channels",    "Right Channels",
                                 "Frontal Channels", "Central Channels", "Occipital Channels"};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMegDataShowSelection, CDialog)

BEGIN_MESSAGE_MAP(CDlgMegDataShowSelection, CDialog)
  ON_CBN_SELCHANGE(IDC_DATASET, &CDlgMegDataShowSelection::OnSelchangeDataset)
  ON_CBN_SELCHANGE(IDC_TRIAL, &CDlgMegDataShowSelection::OnSelchangeTrial)
  ON_CBN_SELCHANGE(IDC_CHANNEL, &CDlgMegDataShowSelection::OnSelchangeChannel)
  ON_CBN_SELCHANGE(IDC_MODE, &CDlgMegDataShowSelection::OnSelchangeMode)
  ON_CBN_SELCHANGE(IDC_COLUMNS, &CDlgMegDataShowSelection::OnSelchangeColumns)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgMegDataShowSelection::OnUpdate)
END_MESSAGE_MAP()

CDlgMegDataShowSelection::CDlgMegDataShowSelection(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgMegDataShowSelection::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DATASET, datasetCombo);
  DDX_Control(pDX, IDC_TRIAL, trialCombo);
  DDX_Control(pDX, IDC_REGION, regionCombo);
  DDX_Control(pDX, IDC_CHANNEL, channelCombo);
  DDX_Control(pDX, IDC_MODE, modeCombo);
  DDX_Control(pDX, IDC_COLUMNS, columnsCombo);
}

// The base call runs the first data exchange, which attaches the combo members to their windows.
// Filling them has to come after it.
BOOL CDlgMegDataShowSelection::OnInitDialog() {
  CDialog::OnInitDialog();
  fillDatasetTrialLists();
  return TRUE;
}

// Setting a selection from code sends no CBN_SELCHANGE, so handlers can call this without being
// entered again. With no current dataset it returns 0 with the dataset and trial lists empty and
// the other combos as they were.
int CDlgMegDataShowSelection::fillDatasetTrialLists() {
  datasetCombo.ResetContent();
  trialCombo.ResetContent();
  CMEGDataqv* current = dataSets ? dataSets->getSessionData(-1) : nullptr;
  if (!current) return 0;
  megData = current;
  int currentIndex = 0;
  for (int i = 0; i < dataSets->getTotalDataset(); ++i) {
    CMEGDataqv* d = dataSets->getSessionData(i);
    if (!d) continue;
    datasetCombo.InsertString(i, d->getSessionName());
    if (d == current) currentIndex = i;
  }
  datasetCombo.SetCurSel(currentIndex);
  // Each trial's name is had by opening it, which makes it current: the trial current before
  // is opened again afterwards, so that filling the bar does not move the view.
  const int was = megData->getCurrentTrialIndx();
  // Trial t is inserted at position t, so OnSelchangeTrial can hand the combo's index straight to
  // openTrial. If a trial cannot be had, the earlier one is reopened and the region, channel, mode
  // and column combos are left unfilled.
  for (int t = 0; t < megData->getTotalTrial(); ++t) {
    CMDTrialqv* trial = megData->getTrialqv(t);
    if (!trial) {
      megData->openTrial(was);
      return 0;
    }
    trialCombo.InsertString(t, trial->getTrialName());
  }
  megData->openTrial(was);
  trialCombo.SetCurSel(megData->getCurrentTrialIndx());
  regionCombo.ResetContent();
  for (int i = 0; i < 6; ++i) regionCombo.InsertString(i, CString(kRegions[i]));
  regionCombo.SetCurSel(0);
  channelCombo.ResetContent();
  // The channel names come from the current trial, so this loop has to follow the reopening of the
  // earlier one.
  for (int c = 0; c < megData->getTotalChannel(-1); ++c) channelCombo.InsertString(c, megData->getCurrentTrialChannelName(c));
  CMDTrialqv* trial = megData->getTrialqv(-1);
  channelCombo.SetCurSel(facade && trial ? trial->getCurntChnlIndx() : 0);
  modeCombo.ResetContent();
  modeCombo.InsertString(0, CString("Overlay"));
  modeCombo.InsertString(1, CString("Column"));
  const CMEGDrawqv* drawer = facade ? facade->getMegDrawqv() : nullptr;
  // The item position equals the drawer's displayMode, 0 for Overlay and 1 for Column.
  // OnSelchangeMode casts the index back the same way.
  modeCombo.SetCurSel(drawer ? static_cast<int>(drawer->displayMode) : 0);
  columnsCombo.ResetContent();
  // Columns can be chosen in Column mode only. Item n - 1 stands for n columns: with
  // displayColumns at 3, item 2, "3 Columns", is selected. A count above 7 has no item, so nothing
  // is selected.
  if (drawer && drawer->displayMode == 1) {
    columnsCombo.EnableWindow(TRUE);
    for (int n = 1; n <= 7; ++n) columnsCombo.InsertString(n - 1, CString::Formatted(n == 1 ? "%d Column" : "%d Columns", n));
    columnsCombo.SetCurSel(drawer->displayColumns - 1);
  } else {
    columnsCombo.EnableWindow(FALSE);
  }
  UpdateData(FALSE);
  return 1;
}

// The handlers work on the current trial of the current dataset. (Requiring drawable spectrum
// data as well would leave every recording without spectra, that is every recording read from
// a file, without a working bar.)
bool CDlgMegDataShowSelection::ready() {
  // With a list bound, its current dataset replaces megData at each call; without one, the bound
  // megData is used as it is.
  CMEGDataqv* current = dataSets ? dataSets->getSessionData(-1) : megData;
  if (!current) return false;
  megData = current;
  return megData->getTrialqv(-1) != nullptr;
}

void CDlgMegDataShowSelection::repaint() {
  // Empty slots, windows not yet created and hidden windows are passed over.
  for (CWnd* w : windows)
    if (w && w->GetSafeHwnd() && w->IsWindowVisible()) w->Invalidate(FALSE);
}

void CDlgMegDataShowSelection::OnSelchangeDataset() {
  CWaitCursor wait;
  const int index = datasetCombo.GetCurSel();
  // GetCurSel gives -1 when nothing is selected, and the list may have shrunk since the combo was
  // filled, so both ends are checked.
  if (!dataSets || index < 0 || index >= dataSets->getTotalDataset()) return;
  // The chosen dataset becomes the current one, with its channels in the channel selection.
  dataSets->setCurrentSession(index);
  megData = dataSets->getSessionData(-1);
  // The facade is set up for the new dataset before the refill, because the refill reads the
  // facade's drawer.
  if (facade) facade->initialBasicGroup(dataSets);
  fillDatasetTrialLists();
  repaint();
}

void CDlgMegDataShowSelection::OnSelchangeTrial() {
  CWaitCursor wait;
  const int index = trialCombo.GetCurSel();
  if (!ready() || index < 0) return;
  megData->openTrial(index);
  // ready is asked again because opening the trial can leave no current trial; then nothing is
  // repainted.
  if (ready()) repaint();
}

void CDlgMegDataShowSelection::OnSelchangeChannel() {
  CWaitCursor wait;
  const int index = channelCombo.GetCurSel();
  if (!ready() || index < 0 || !facade) return;
  CString name;
  // The facade takes the channel by name, so the text of the chosen item is passed and not its
  // index.
  channelCombo.GetLBText(index, name);
  facade->showChannel(name);
  repaint();
}

void CDlgMegDataShowSelection::OnSelchangeMode() {
  CWaitCursor wait;
  const int index = modeCombo.GetCurSel();
  if (!ready() || index < 0 || !facade) return;
  facade->setDisplayMode(static_cast<unsigned>(index));
  // The column combo is enabled and filled by mode, so the bar is refilled once the facade has
  // taken the new mode.
  fillDatasetTrialLists();
  repaint();
}

void CDlgMegDataShowSelection::OnSelchangeColumns() {
  CWaitCursor wait;
  const int index = columnsCombo.GetCurSel();
  if (!ready() || index < 0 || !facade) return;
  // The count chosen here stays: while the drawer fits the columns to the window itself, the
  // next draw would replace it.
  facade->getMegDrawqv()->autoColumns = 0;
  // Item 0 is one column, so index 2 asks for 3.
  facade->setDisplayColum(index + 1);
  repaint();
}

void CDlgMegDataShowSelection::OnUpdate() { fillDatasetTrialLists(); }
