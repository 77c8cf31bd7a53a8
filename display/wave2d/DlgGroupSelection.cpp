// The channel selection dialog.
#include "display/wave2d/DlgGroupSelection.h"

#include "afx/MessageBox.h"
#include "afxui/BitmapResource.h"
#include "afxui/IconArrow.h"
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"

#include <unordered_set>

namespace {

// Lets the user sort the channels of a trial into an excluded and an included list box and turns
// the result into the dataset's display switches. Each fill starts in beginFill, which binds the
// dataset, counts the channels and empties the lists; the entries are then dealt out by the stored
// switches or by a channel test. Moving entries changes only the list boxes, and the dataset is
// written in onApply alone, which finds channels by name. Moving by button and applying rely on
// the channel count and the selection buffer of the last fill, so a fill has to come first.
enum : int {
  IDC_ADD = 3007,
  IDC_APPLY = 3010,
  IDC_APPLY_ALL = 3011,
  IDC_UPDATE = 3013,
  IDC_EXCLUDED = 3058,
  IDC_GROUP = 3059,
  IDC_INCLUDED = 3060,
  IDC_SAVE_GROUP = 3061,
  ID_TOGGLE_PLANAR = 3177,
  ID_SHOW_MAGNETOMETERS = 3178,
  ID_SHOW_GRADIOMETERS = 3179,
  IDI_ARROW_LEFT = 3087,
  IDI_ARROW_RIGHT = 3088,
};

using afxui::Control;

// Nothing refers to these objects by name: constructing them at start-up is what registers the
// pictures that loadIcon is later asked for by id. The flag chooses the direction, true for right.
const afxui::IconPictureRegistration arrowRight(IDI_ARROW_RIGHT, [](CDC& dc) { afxui::drawIconArrow(dc, true); });
const afxui::IconPictureRegistration arrowLeft(IDI_ARROW_LEFT, [](CDC& dc) { afxui::drawIconArrow(dc, false); });

// Both list boxes need LBS_EXTENDEDSEL: onAdd reads several selected entries with GetSelItems, and
// the focus handlers clear selections with SetSel, and both calls work only on multiple-selection
// lists. The control ids must match those in DoDataExchange and the message map.
const afxui::DialogTemplateRegistration registerGroupSelection({
    .id = CDlgGroupSelection::IDD,
    .caption = "Channel Selection",
    .cx = 210,
    .cy = 235,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Current Group", 7, 9, 50, 8},
        {IDC_GROUP, Control::DropDown, "", 60, 7, 90, 120, WS_VSCROLL | WS_TABSTOP},
        {IDC_SAVE_GROUP, Control::PushButton, "Save Group", 155, 7, 48, 14, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Excluded Channels", 7, 27, 80, 8},
        {IDC_EXCLUDED, Control::ListBox, "", 7, 37, 85, 150, LBS_EXTENDEDSEL | WS_VSCROLL | WS_TABSTOP},
        {IDC_ADD, Control::PushButton, "Add", 96, 100, 18, 18, BS_ICON | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Included Channels", 118, 27, 80, 8},
        {IDC_INCLUDED, Control::ListBox, "", 118, 37, 85, 150, LBS_EXTENDEDSEL | WS_VSCROLL | WS_TABSTOP},
        {IDC_APPLY_ALL, Control::PushButton, "Apply All", 7, 194, 45, 14, WS_TABSTOP},
        {IDC_APPLY, Control::PushButton, "Apply ", 57, 194, 45, 14, WS_TABSTOP},
        {IDC_UPDATE, Control::PushButton, "Update", 107, 194, 45, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "Ok", 107, 214, 45, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 158, 214, 45, 14, WS_TABSTOP},
    },
    .menu = CDlgGroupSelection::IDR_MENU});

const afxui::MenuTemplateRegistration registerGroupMenu({
    .id = CDlgGroupSelection::IDR_MENU,
    .items = {{0,
               "Option",
               {{ID_TOGGLE_PLANAR, "Taggle Neuromag Planar ", {}},
                {ID_SHOW_MAGNETOMETERS, "Show Neuromag Magnetometers", {}},
                {ID_SHOW_GRADIOMETERS, "Show Neuromag Gradiometers", {}}}}}});

// The position of a name is the type number that fillListsByType switches on, so this order and
// those cases must change together. For example, "All EEG" stands at position 4 and case 4 tests
// isEEGChannel.
const char* const kGroupTypes[12] = {"User Select",   "All MEG",      "MEG Sensor",    "MEG Reference",
                                     "All EEG",       "EEG Sensor",   "EEG Reference", "All EKG",
                                     "EKG Sensor",    "EKG Reference", "EKG Reference", "Stimulation"};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgGroupSelection, CDialog)

BEGIN_MESSAGE_MAP(CDlgGroupSelection, CDialog)
  ON_CBN_SELCHANGE(IDC_GROUP, &CDlgGroupSelection::OnSelchangeGroup)
  ON_BN_CLICKED(IDC_ADD, &CDlgGroupSelection::OnAddButton)
  ON_BN_CLICKED(IDC_APPLY, &CDlgGroupSelection::OnApplyButton)
  ON_BN_CLICKED(IDC_APPLY_ALL, &CDlgGroupSelection::OnApplyButton)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgGroupSelection::OnUpdateButton)
  ON_LBN_SETFOCUS(IDC_EXCLUDED, &CDlgGroupSelection::OnExcludedFocus)
  ON_LBN_SETFOCUS(IDC_INCLUDED, &CDlgGroupSelection::OnIncludedFocus)
  ON_LBN_DBLCLK(IDC_EXCLUDED, &CDlgGroupSelection::OnExcludedDoubleClick)
  ON_LBN_DBLCLK(IDC_INCLUDED, &CDlgGroupSelection::OnIncludedDoubleClick)
  ON_COMMAND(ID_SHOW_MAGNETOMETERS, &CDlgGroupSelection::OnShowMagnetometers)
  ON_COMMAND(ID_SHOW_GRADIOMETERS, &CDlgGroupSelection::OnShowGradiometers)
END_MESSAGE_MAP()

CDlgGroupSelection::CDlgGroupSelection(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgGroupSelection::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Attaches the members to the dialog's controls on the first exchange. No values are exchanged,
  // so later UpdateData calls carry nothing between the dialog and its members.
  DDX_Control(pDX, IDC_GROUP, groupCombo);
  DDX_Control(pDX, IDC_EXCLUDED, excludedList);
  DDX_Control(pDX, IDC_INCLUDED, includedList);
  DDX_Control(pDX, IDC_ADD, addButton);
}

BOOL CDlgGroupSelection::OnInitDialog() {
  // Must come first: the base class runs the first data exchange, and before it the combo box and
  // the button have no window to work on.
  CDialog::OnInitDialog();
  fillGroupTypeCombo();
  // The excluded list is the first that can take the focus: "Add" starts pointing from it.
  addButton.SetIcon(afxui::loadIcon(IDI_ARROW_RIGHT));
  return TRUE;
}

void CDlgGroupSelection::fillGroupTypeCombo() {
  groupCombo.ResetContent();
  // InsertString puts each text at the given index without sorting, which keeps the combo position
  // equal to the type number.
  for (int i = 0; i < 12; ++i) groupCombo.InsertString(i, CString(kGroupTypes[i]));
  // Selecting from code sends no CBN_SELCHANGE, so this does not fill the lists.
  groupCombo.SetCurSel(0);
}

bool CDlgGroupSelection::beginFill() {
  // With a dataset list bound, the dataset is fetched anew at each fill and replaces megData, even
  // by null. Without a list, the megData set by the owner is used.
  if (dataSets) megData = dataSets->getSessionData(-1);
  if (!megData) return false;
  CMDTrialqv* trial = megData->getTrialqv(-1);
  if (!trial || !trial->getAllChannelPt()) return false;
  m_channelCount = trial->getTotalChannel();
  // One slot per channel is enough for either list, since a fill adds each channel once and moves
  // only pass entries across. A negative count is taken as 0, because the cast would turn it into
  // a huge size.
  m_selection.assign(static_cast<size_t>(m_channelCount > 0 ? m_channelCount : 0), 0);
  // The lists are emptied only after all checks have passed, so a failed fill leaves the old
  // entries standing.
  excludedList.ResetContent();
  includedList.ResetContent();
  return true;
}

// Rebuilds both lists from the dataset's switches, so moves that were not applied are lost.
int CDlgGroupSelection::fillChannelLists() {
  if (!beginFill()) return 0;
  CMDTrialqv* trial = megData->getTrialqv(-1);
  const int current = trial->getCurntChnlIndx();
  for (int i = 0; i < m_channelCount; ++i) {
    CListBox& list = megData->isShowChnl4Alltrials(i) ? includedList : excludedList;
    const int at = list.AddString(trial->getChannelName(i));
    if (i == current) list.SetCurSel(at);
  }
  return 1;
}

// Deals out all channels again by the test, whatever the lists held before. Finding no match still
// counts as a fill: with three channels and none matching, all three are excluded, the message is
// shown and the result is 1. The result is 0 only when beginFill fails.
template <class In>
int CDlgGroupSelection::sortChannels(In&& in, const char* none) {
  if (!beginFill()) return 0;
  CMDTrialqv* trial = megData->getTrialqv(-1);
  int included = 0;
  for (int i = 0; i < m_channelCount; ++i) {
    const CMDChannelqv* ch = trial->getChannel(i);
    const CString name = trial->getChannelName(i);
    // A null channel is never passed to the test; its name goes to the excluded list.
    const bool take = ch && in(*ch, name);
    (take ? includedList : excludedList).AddString(name);
    included += take ? 1 : 0;
  }
  if (!included && none && *none) AfxMessageBox(none, MB_OK);
  return 1;
}

int CDlgGroupSelection::fillListsByType(int type) {
  switch (type) {
    case 1: return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isMEGChannel(); }, "No MEG Channel!?");
    case 2: return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isMEGMeasureChannel() != 0; }, "No MEG Sensor!?");
    case 3: return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isMEGReferenceChannel(); }, "");
    case 4: return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isEEGChannel() != 0; }, "No EEG Channel!?");
    case 5:
      return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isEEGMeasureChannel() != 0; }, "No EEG electrodes!?");
    case 6: return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isEEGReferenceChannel() != 0; }, "");
    case 7: return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isEKGChannel() != 0; }, "");
    case 8: return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isMKGChannel() != 0; }, "");
    case 10: return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isMKGReferenceChannel() != 0; }, "");
    case 11: return sortChannels([](const CMDChannelqv& c, const CString&) { return c.isTriggerChannel(); }, "");
    // Type 0, "User Select", comes here: all channels are included, and the user takes out what is
    // not wanted.
    default: return sortChannels([](const CMDChannelqv&, const CString&) { return true; }, "");
  }
}

void CDlgGroupSelection::onApply() {
  if (!megData) return;
  CMDTrialqv* trial = megData->getTrialqv(-1);
  if (!trial) return;
  megData->checkInitChnlParam(trial);
  // Everything is switched off first because the loop further down only switches on; without this,
  // a channel moved to the excluded list would stay visible.
  for (int i = 0; i < trial->getTotalChannel(); ++i) megData->setMEGSensorShow(false, i);
  // Every channel whose name is an entry of the included list is shown, twins included.
  std::unordered_set<std::u16string> names;
  // The text is the only link back to a channel. List positions say nothing about channel indices
  // once entries have been moved.
  for (int k = 0; k < includedList.GetCount(); ++k) {
    CString text;
    includedList.GetText(k, text);
    names.insert(std::u16string(text.GetString(), static_cast<size_t>(text.GetLength())));
  }
  for (int j = 0; j < m_channelCount; ++j) {
    // The comparison is exact, so this name has to agree with the one from getChannelName that the
    // fill put into the list; a channel whose names differ would stay hidden.
    const CString name = megData->getChnlName_PhycVirt(j, false);
    if (names.count(std::u16string(name.GetString(), static_cast<size_t>(name.GetLength()))))
      megData->setMEGSensorShow(true, j);
  }
  // This only sets a flag in the dataset. It goes before the Invalidate so that the flag is
  // already there when the view paints.
  wave2d::requestMainRedraw(megData);
  // The handle is tested first because IsWindowVisible needs an existing window. FALSE leaves the
  // background unerased.
  if (view && view->GetSafeHwnd() && view->IsWindowVisible()) view->Invalidate(FALSE);
}

void CDlgGroupSelection::onAdd() {
  CListBox& from = moveDirection ? excludedList : includedList;
  CListBox& to = moveDirection ? includedList : excludedList;
  // Before the first fill, or with no channels, there is no buffer to receive the selection.
  if (m_selection.empty()) return;
  // On failure the count is LB_ERR, which is -1, and both loops below then do nothing.
  const int n = from.GetSelItems(static_cast<int>(m_selection.size()), m_selection.data());
  for (int k = 0; k < n; ++k) {
    CString text;
    from.GetText(m_selection[static_cast<size_t>(k)], text);
    to.AddString(text);
  }
  // Deletes from the highest index down, after all texts have been copied. With entries 1 and 3
  // selected, removing 1 first would shift the other to 2 and the second call would delete the
  // wrong entry.
  for (int k = n - 1; k >= 0; --k) from.DeleteString(static_cast<UINT>(m_selection[static_cast<size_t>(k)]));
}

void CDlgGroupSelection::moveCaret(CListBox& from, CListBox& to) {
  // In a multiple-selection list this is the entry with the focus, here the one double-clicked, so
  // other selected entries stay where they are. A negative result means there is none.
  const int at = from.GetCurSel();
  if (at < 0) return;
  CString text;
  from.GetText(at, text);
  // Text and item data have to be read before the entry is deleted.
  const DWORD_PTR data = from.GetItemData(at);
  from.DeleteString(static_cast<UINT>(at));
  // AddString returns the index of the new entry, which is where the data must go.
  to.SetItemData(to.AddString(text), data);
}

void CDlgGroupSelection::OnOK() {
  // Applied while the dialog is still open, since the included list box is the source of the
  // names.
  onApply();
  CDialog::OnOK();
}

void CDlgGroupSelection::OnSelchangeGroup() {
  UpdateData(TRUE);
  const int type = groupCombo.GetCurSel();
  // Without a selection the index is negative and names no type.
  if (type < 0 || groupCombo.GetCount() < 2) return;
  fillListsByType(type);
}

void CDlgGroupSelection::OnAddButton() { onAdd(); }

// Bound to both "Apply" and "Apply All", so the two buttons do the same.
void CDlgGroupSelection::OnApplyButton() { onApply(); }

void CDlgGroupSelection::OnUpdateButton() { fillChannelLists(); }

// The direction follows the list that last had the focus. Clicking "Add" takes the focus away but
// leaves moveDirection as it is, so the button still knows its source list.
void CDlgGroupSelection::OnExcludedFocus() {
  moveDirection = 1;
  addButton.SetIcon(afxui::loadIcon(IDI_ARROW_RIGHT));
  // Index -1 addresses all entries. Clearing the other list leaves a selection only in the list
  // that onAdd will read.
  includedList.SetSel(-1, FALSE);
}

void CDlgGroupSelection::OnIncludedFocus() {
  moveDirection = 0;
  addButton.SetIcon(afxui::loadIcon(IDI_ARROW_LEFT));
  // The mirror of the excluded list's handler: icon, direction and cleared list must stay in step,
  // or the arrow would point against the move.
  excludedList.SetSel(-1, FALSE);
}

void CDlgGroupSelection::OnExcludedDoubleClick() { moveCaret(excludedList, includedList); }

void CDlgGroupSelection::OnIncludedDoubleClick() { moveCaret(includedList, excludedList); }

void CDlgGroupSelection::OnShowMagnetometers() {
  sortChannels([](const CMDChannelqv& c, const CString&) { return c.isMEGMeasureChannel() != 0; }, "No MEG Sensor?");
}

void CDlgGroupSelection::OnShowGradiometers() {
  // Find gives the position of the text or -1, so a name starting with "MEG" yields 0 and has to
  // count as a match. The search is case-sensitive.
  sortChannels([](const CMDChannelqv&, const CString& name) { return name.Find("MEG") >= 0; },
               "It seems the MEG data are not from Neuromag System!");
}
