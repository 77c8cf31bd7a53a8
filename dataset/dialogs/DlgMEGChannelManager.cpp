// The MEG channel manager window: its template and menus, loading and applying the current
// channel, the filter check boxes, the list's selection, the context menu and resizing.
#include "dataset/dialogs/DlgMEGChannelManager.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/ReportList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

using D = CDlgMEGChannelManager;
using afxui::Control;

// Keeps a sensor list and a row of edit fields in step with the current channel of the dataset's
// current trial. A refresh hands the dataset to the list, refills it and then loads the channel;
// choosing a row makes that channel current, loads it and tells the registered callback. Applying
// writes the fields back and refills the list. The list reaches the check box states through
// pointers into this window, so the fields have to be taken in before a refill that depends on
// them.
const afxui::DialogTemplateRegistration registerMegChannelManager({
    .id = D::IDD,
    .caption = "Sensor Parameters",
    .cx = 581,
    .cy = 246,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {D::IDC_APPLY, Control::PushButton, "Apply", 5, 0, 30, 14},
        {D::IDC_CHANNEL_NAME, Control::Edit, "", 39, 1, 31, 14, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_POS_X, Control::Edit, "", 86, 1, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_POS_Y, Control::Edit, "", 133, 1, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_POS_Z, Control::Edit, "", 180, 1, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_FACTOR2, Control::Edit, "", 227, 1, 31, 14, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_FACTOR3, Control::Edit, "", 274, 1, 31, 14, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_FACTOR1, Control::Edit, "", 321, 1, 31, 14, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_GOOD, Control::CheckBox, "Good", 368, 2, 39, 13},
        {D::IDC_SHOW, Control::CheckBox, "Show", 423, 2, 39, 13},
        {D::IDC_SENSOR, Control::CheckBox, "Sensor...", 478, 2, 40, 13},
        {D::IDC_MEG_ONLY, Control::CheckBox, "MEG...", 534, 2, 40, 13},
        {D::IDC_SENSOR_LIST, Control::ListView, "List1", 5, 20, 569, 219, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = D::IDR_MENU_BAR});

// The window's menu bar.
const afxui::MenuTemplateRegistration registerMenuBar({
    .id = D::IDR_MENU_BAR,
    .items = {{0, "File", {{D::IDM_READ_POSITIONS, "Read Electrode Position (Name XYZ)", {}}}},
              {0, "Edit", {{D::IDM_EDIT, "Edit", {}}, {D::IDM_GOOD, "Good", {}}, {D::IDM_SHOW, "Show", {}}}}}});

// The context menu is the "Edit" pop-up of this menu.
const afxui::MenuTemplateRegistration registerContextMenu({
    .id = D::IDR_CONTEXT_MENU,
    .items = {{D::IDM_FILE, "File", {}},
              {0, "Edit", {{D::IDM_EDIT, "Edit", {}}, {D::IDM_GOOD, "Good", {}}, {D::IDM_SHOW, "Show", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMEGChannelManager, CDialog)

BEGIN_MESSAGE_MAP(CDlgMEGChannelManager, CDialog)
  ON_BN_CLICKED(CDlgMEGChannelManager::IDC_APPLY, &CDlgMEGChannelManager::OnBnClickedApply)
  ON_BN_CLICKED(CDlgMEGChannelManager::IDC_GOOD, &CDlgMEGChannelManager::OnBnClickedApply)
  ON_BN_CLICKED(CDlgMEGChannelManager::IDC_SHOW, &CDlgMEGChannelManager::OnBnClickedApply)
  ON_BN_CLICKED(CDlgMEGChannelManager::IDC_MEG_ONLY, &CDlgMEGChannelManager::OnTakeInAndRefill)
  ON_BN_CLICKED(CDlgMEGChannelManager::IDC_SENSOR, &CDlgMEGChannelManager::OnTakeInAndRefill)
  ON_COMMAND(CDlgMEGChannelManager::IDM_GOOD, &CDlgMEGChannelManager::OnTakeInAndRefill)
  ON_COMMAND(CDlgMEGChannelManager::IDM_SHOW, &CDlgMEGChannelManager::OnTakeInAndRefill)
  ON_NOTIFY(LVN_ITEMCHANGED, CDlgMEGChannelManager::IDC_SENSOR_LIST, &CDlgMEGChannelManager::OnItemchangedSensorList)
  ON_NOTIFY(NM_DBLCLK, CDlgMEGChannelManager::IDC_SENSOR_LIST, &CDlgMEGChannelManager::OnDblclkSensorList)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgMEGChannelManager::CDlgMEGChannelManager(CWnd* parent) : CDialog(IDD, parent), m_strChannelName("Non") {
  // The list gets the addresses of these members, not copies, so a refill needs no values passed
  // to it. m_nGood and m_nShow serve twice: loadCurrentChannel sets them from the current
  // channel's flags, and the list sees the same values through its filter pointers.
  m_listSensor.m_pGoodFilter = &m_nGood;
  m_listSensor.m_pMeasureFilter = &m_nMegOnly;
  m_listSensor.m_pShowFilter = &m_nShow;
}

// Stops at the first field that does not parse, with the earlier members already changed. Callers
// that go on to write or refill check the result of UpdateData(TRUE) for this reason.
void CDlgMEGChannelManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SENSOR_LIST, m_listSensor);
  DDX_Text(pDX, IDC_FACTOR1, m_dFactor1);
  DDX_Text(pDX, IDC_FACTOR2, m_dFactor2);
  DDX_Text(pDX, IDC_FACTOR3, m_dFactor3);
  DDX_Text(pDX, IDC_CHANNEL_NAME, m_strChannelName);
  DDX_Text(pDX, IDC_POS_X, m_dPosX);
  DDX_Text(pDX, IDC_POS_Y, m_dPosY);
  DDX_Text(pDX, IDC_POS_Z, m_dPosZ);
  DDX_Check(pDX, IDC_GOOD, m_nGood);
  DDX_Check(pDX, IDC_SHOW, m_nShow);
  DDX_Check(pDX, IDC_SENSOR, m_nSensor);
  DDX_Check(pDX, IDC_MEG_ONLY, m_nMegOnly);
}

BOOL CDlgMEGChannelManager::OnInitDialog() {
  // Has to run first: its exchange attaches m_listSensor to its window, which initList works on.
  CDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_MANAGER_ICON)), TRUE);
  // Only sets the list up; the rows come with updateCurrentChannel.
  m_listSensor.initList();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgMEGChannelManager::loadCurrentChannel() {
  // The trial comes through the list, so the list's m_pMEGData must be set before this is called,
  // as the callers here do.
  CMDTrialqv* trial = m_listSensor.currentTrial();
  if (!trial || !m_pMEGData) return;
  const CMDChannelqv* channel = trial->getChannel(-1);
  if (!channel) return;
  // The factors are not read from the channel; they show 1.
  m_dFactor1 = m_dFactor2 = m_dFactor3 = 1.0;
  m_strChannelName = channel->getSensorTypeName();
  if (const CMEGSensorqv* sensor = channel->getMEGSensorqv())
    sensor->getSnsPos(CMEGSensor::hwNone, 0, m_dPosX, m_dPosY, m_dPosZ);
  const int index = trial->getCurntChnlIndx();
  // The flags are asked of the dataset by channel index and count for all trials, while name and
  // position come from this trial's channel.
  m_nGood = m_pMEGData->isGoodChnl4Alltrials(index) ? 1 : 0;
  m_nShow = m_pMEGData->isShowChnl4Alltrials(index) ? 1 : 0;
}

int CDlgMEGChannelManager::updateCurrentChannel() {
  if (!m_pMEGData) return 1;
  // Must precede the refill and the load, since both work from the dataset the list knows.
  m_listSensor.m_pMEGData = m_pMEGData;
  m_listSensor.refillItems();
  m_listSensor.Invalidate();
  loadCurrentChannel();
  UpdateData(FALSE);
  return 1;
}

// Returns 1 on each path, so the result does not tell whether something was written.
int CDlgMEGChannelManager::applyChannelEdits() {
  if (!m_pMEGData) return 1;
  // A field that does not parse has been reported; half-taken fields are not written.
  if (!UpdateData(TRUE)) return 1;
  if (m_listSensor.m_pTrial != m_pMEGData->getCurrentTrialPt()) {
    // The fields show a channel of a trial the dataset no longer holds as current: they are not
    // written into another trial's channel, the window shows the current trial instead.
    m_listSensor.m_pMEGData = m_pMEGData;
    // Same steps as in updateCurrentChannel. The values just taken in are replaced by those of the
    // channel now current.
    m_listSensor.refillItems();
    m_listSensor.Invalidate();
    loadCurrentChannel();
    UpdateData(FALSE);
    return 1;
  }
  CMDTrialqv* trial = m_listSensor.currentTrial();
  // Without a trial or a current channel nothing is written, but the list is still refilled below.
  if (CMDChannelqv* channel = trial ? trial->getChannel(-1) : nullptr) {
    m_dFactor1 = m_dFactor2 = m_dFactor3 = 1.0;
    const int index = trial->getCurntChnlIndx();
    // Written by index through the dataset, so the flags apply to this channel in all trials. With
    // channel 12 current and "Good" cleared, this passes (12, 0).
    m_pMEGData->setGoodChnl4Alltrials(index, m_nGood);
    m_pMEGData->setShowChnl4Alltrials(index, m_nShow);
    channel->setChannelName(m_strChannelName, false);
    if (CMEGSensorqv* sensor = channel->getMEGSensorqv())
      sensor->setSnsPos(CMEGSensor::hwNone, 0, m_dPosX, m_dPosY, m_dPosZ);
  }
  // Runs after the writes so that the rows are built from the new flags, name and position.
  m_listSensor.refillItems();
  m_listSensor.Invalidate();
  return 1;
}

// Serves "Apply" and the "Good" and "Show" boxes alike, so a click on either box writes the name
// and position fields at once too.
void CDlgMEGChannelManager::OnBnClickedApply() { applyChannelEdits(); }

// Brings the filter members up to date before the list reads them. The channel itself is not
// written.
void CDlgMEGChannelManager::OnTakeInAndRefill() {
  if (!UpdateData(TRUE)) return;
  m_listSensor.refillItems();
}

void CDlgMEGChannelManager::OnItemchangedSensorList(NMHDR* header, LRESULT* result) {
  // For LVN_ITEMCHANGED the header is the first part of an NMLISTVIEW, which carries the row and
  // its state change.
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  *result = 0;
  // The row losing the selection and moves of the focus choose no channel.
  if (!reportlist::newlySelected(change)) return;
  // Stays -1 when there is no trial or it has no channels, and the callback is then skipped.
  int channel = -1;
  // The rows stand for the channels of the dataset's current trial, whichever trial that is now.
  if (m_pMEGData) m_listSensor.m_pMEGData = m_pMEGData;
  // A row number is not a channel index: the trial converts it, makes that channel current and
  // returns its index. This has to happen before loadCurrentChannel, which asks for the current
  // channel.
  if (CMDTrialqv* trial = m_listSensor.currentTrial(); trial && trial->getTotalChannel() > 0)
    channel = trial->setCurntChannel2MegListID(change->iItem);
  if (m_pMEGData) {
    m_listSensor.m_pMEGData = m_pMEGData;
    loadCurrentChannel();
    UpdateData(FALSE);
  }
  // Comes last, so the window already shows the new channel when the receiver runs.
  if (m_pfnChannelSelected && channel != -1) m_pfnChannelSelected(channel, -1);
  *result = 0;
}

// The list view reports the double click to this window, its parent; the list does the work.
void CDlgMEGChannelManager::OnDblclkSensorList(NMHDR* header, LRESULT* result) {
  m_listSensor.OnDblclk(header, result);
}

void CDlgMEGChannelManager::OnContextMenu(CWnd* /*window*/, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_CONTEXT_MENU)) return;
  // Positions count from 0: "File" is a plain command at 0, so the "Edit" pop-up is at 1. An item
  // added before it would shift this number.
  if (CMenu* popup = menu.GetSubMenu(1)) {
    popup->CheckMenuItem(IDM_GOOD, MF_BYCOMMAND | (m_nGood ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(IDM_SHOW, MF_BYCOMMAND | (m_nShow ? MF_CHECKED : MF_UNCHECKED));
    // Passing this window as owner brings the chosen command to the message map above.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
  }
  // The pop-up belongs to the loaded menu and goes with it.
  menu.DestroyMenu();
}

void CDlgMEGChannelManager::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the window is being created, before the list is attached.
  if (!m_listSensor.GetSafeHwnd()) return;
  CRect r;
  m_listSensor.GetWindowRect(&r);
  ScreenToClient(&r);
  // The top left corner stays and the other edges follow the window with a margin of 10 pixels.
  // With the list at (8, 33) and a client area of 900 by 400, it becomes 882 wide and 357 high,
  // ending at 890 and 390. The repaint is left to the Invalidate below.
  m_listSensor.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top, FALSE);
  m_listSensor.Invalidate(FALSE);
}
