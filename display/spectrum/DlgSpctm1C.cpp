// The one-channel spectrum window: template, combos, mouse modes, zoom, links and measurements.
#include "display/spectrum/DlgSpctm1C.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/spectrum/DlgSpctrMeasurements.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/MEGSpctmShow2DFace.h"
#include "display/spectrum/SpctmCursors.h"

#include <algorithm>
#include <cmath>

using D = CDlgSpctm1C;

namespace {

using afxui::Control;

// A namespace-scope object, so the template is registered during static initialisation, before a
// dialog can ask for it by IDD. The kind combo is created with WS_DISABLED: the user cannot change
// it until it is enabled, while updateControls still selects its item from m_kind.
const afxui::DialogTemplateRegistration registerOneChannel({
    .id = D::IDD,
    .caption = "Single Spectral Map",
    .cx = 601,
    .cy = 315,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {D::IDC_SETTING, Control::PushButton, "setting", 7, 4, 14, 14, BS_ICON},
        {D::IDC_NORMAL, Control::PushButton, "Normal", 23, 4, 14, 14, BS_ICON},
        {D::IDC_MOVE, Control::PushButton, "Move", 39, 4, 14, 14, BS_ICON},
        {D::IDC_IN, Control::PushButton, "In", 55, 4, 14, 14, BS_ICON},
        {D::IDC_OUT, Control::PushButton, "out", 71, 4, 14, 14, BS_ICON},
        {D::IDC_MOVE_WAVE, Control::PushButton, "Move wave", 87, 4, 14, 14, BS_ICON},
        {D::IDC_SM, Control::PushButton, "SM", 103, 4, 14, 14, BS_ICON},
        {D::IDC_AM, Control::PushButton, "AM", 119, 4, 14, 14, BS_ICON},
        {D::IDC_ALL_SENSORS, Control::PushButton, "All Sns", 135, 4, 14, 14, BS_ICON},
        {D::IDC_ALL_SPECTRUM, Control::PushButton, "All Spctm", 151, 4, 40, 14},
        {D::IDC_AUTOFIT, Control::PushButton, "Autofit", 195, 4, 36, 14},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 235, 4, 36, 14},
        {D::IDC_RESET, Control::PushButton, "Reset", 275, 4, 36, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 315, 4, 36, 14},
        {D::IDC_TIME_SHIFT, Control::Spin, "", 355, 6, 20, 10, UDS_HORZ},
        {D::IDC_FREQ_SHIFT, Control::Spin, "", 380, 2, 10, 17},
        {D::IDC_CHANNEL_ZOOM, Control::Spin, "", 395, 2, 10, 17},
        {D::IDC_KIND, Control::DropDownList, "", 7, 22, 60, 60, WS_DISABLED},
        {D::IDC_TYPE, Control::DropDownList, "", 70, 22, 60, 60},
        {D::IDC_GROUP, Control::DropDownList, "", 133, 22, 80, 80},
        {D::IDC_CHANNEL, Control::DropDownList, "", 216, 22, 70, 120},
        {D::IDC_SELECT, Control::CheckBox, "Select...", 292, 23, 40, 10},
        {D::IDC_INFO, Control::CheckBox, "Info...", 334, 23, 36, 10},
        {D::IDC_SCALE, Control::CheckBox, "Scale...", 372, 23, 38, 10},
        {D::IDC_WAVE, Control::CheckBox, "Wave...", 412, 23, 38, 10},
        {D::IDC_MEASURE, Control::CheckBox, "Measure...", 452, 23, 44, 10},
        {D::IDC_LINK_MAP, Control::CheckBox, "Link Map Select", 498, 23, 70, 10},
        {D::IDC_CONTROL, Control::Text, "", 7, 40, 587, 268},
    }});

const afxui::MenuTemplateRegistration registerOneChannelMenu(
    {.id = D::IDM_MENU,
     .items = {{0, "Process", {{D::ID_ROOT_STRIP, "Root Strip", {}}}},
               {0, "View", {{D::ID_LINK_CONTOUR_MAP, "Link Contour Map...", {}}}}}});

// The position in the list is the group mode. The sensor word is added first as mode 0, so these
// are modes 1 to 6: "Group Max" is 3. Reordering them would change what a stored m_groupMode
// selects.
const char* const kGroupItems[] = {"Group Mean", "Group Min", "Group Max", "Average Positive", "Average Negative",
                                   "Root-Mean-Square"};

}  // namespace

// The three mouse messages go through ON_MESSAGE, so their handlers get the raw WPARAM and LPARAM,
// unpack the point themselves and hand the message on to DefWindowProc.
IMPLEMENT_DYNAMIC(CDlgSpctm1C, CDialog)
BEGIN_MESSAGE_MAP(CDlgSpctm1C, CDialog)
  ON_CBN_SELCHANGE(CDlgSpctm1C::IDC_KIND, &CDlgSpctm1C::OnSelchangeKind)
  ON_CBN_SELCHANGE(CDlgSpctm1C::IDC_TYPE, &CDlgSpctm1C::OnSelchangeType)
  ON_CBN_SELCHANGE(CDlgSpctm1C::IDC_GROUP, &CDlgSpctm1C::OnSelchangeGroup)
  ON_CBN_SELCHANGE(CDlgSpctm1C::IDC_CHANNEL, &CDlgSpctm1C::OnSelchangeChannel)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_SETTING, &CDlgSpctm1C::OnSetting)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_NORMAL, &CDlgSpctm1C::OnNormal)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_MOVE, &CDlgSpctm1C::OnMove)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_MOVE_WAVE, &CDlgSpctm1C::OnMoveWave)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_IN, &CDlgSpctm1C::OnZoomIn)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_OUT, &CDlgSpctm1C::OnZoomOut)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_AUTOFIT, &CDlgSpctm1C::OnAutofit)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_REFRESH, &CDlgSpctm1C::OnRefresh)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_RESET, &CDlgSpctm1C::OnReset)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_UPDATE, &CDlgSpctm1C::OnUpdate)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_SELECT, &CDlgSpctm1C::OnSelect)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_INFO, &CDlgSpctm1C::OnInfo)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_SCALE, &CDlgSpctm1C::OnScale)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_WAVE, &CDlgSpctm1C::OnWave)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_MEASURE, &CDlgSpctm1C::OnMeasure)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_LINK_MAP, &CDlgSpctm1C::OnLinkMap)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_AM, &CDlgSpctm1C::OnMeasureWindow)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_SM, &CDlgSpctm1C::OnMeasureSelection)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_ALL_SENSORS, &CDlgSpctm1C::OnMeasureAllSensors)
  ON_BN_CLICKED(CDlgSpctm1C::IDC_ALL_SPECTRUM, &CDlgSpctm1C::OnListAllValues)
  ON_NOTIFY(UDN_DELTAPOS, CDlgSpctm1C::IDC_TIME_SHIFT, &CDlgSpctm1C::OnTimeShift)
  ON_NOTIFY(UDN_DELTAPOS, CDlgSpctm1C::IDC_FREQ_SHIFT, &CDlgSpctm1C::OnFreqShift)
  ON_NOTIFY(UDN_DELTAPOS, CDlgSpctm1C::IDC_CHANNEL_ZOOM, &CDlgSpctm1C::OnChannelZoom)
  ON_COMMAND(CDlgSpctm1C::ID_LINK_CONTOUR_MAP, &CDlgSpctm1C::OnLinkContourMap)
  ON_COMMAND(CDlgSpctm1C::ID_ROOT_STRIP, &CDlgSpctm1C::OnRootStrip)
  ON_MESSAGE(WM_LBUTTONDOWN, &CDlgSpctm1C::OnLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, &CDlgSpctm1C::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &CDlgSpctm1C::OnLButtonUp)
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgSpctm1C::~CDlgSpctm1C() {
  // The measurement window may still point at m_control through m_attached, set by runMeasurement.
  // The destructor body runs before the members are destroyed, so the pointer is dropped while the
  // control still exists. Asking with false can give null, which means there is nothing to detach
  // from.
  if (CDlgSpctrMeasurements* m = CDlgSpctrMeasurements::shared(false)) m->detachControl(&m_control);
}

void CDlgSpctm1C::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CONTROL, m_control);
  DDX_Control(pDX, IDC_SETTING, m_settingButton);
  DDX_Control(pDX, IDC_NORMAL, m_normalButton);
  DDX_Control(pDX, IDC_MOVE, m_moveButton);
  DDX_Control(pDX, IDC_IN, m_inButton);
  DDX_Control(pDX, IDC_OUT, m_outButton);
  DDX_Control(pDX, IDC_MOVE_WAVE, m_moveWaveButton);
  DDX_Control(pDX, IDC_SM, m_smButton);
  DDX_Control(pDX, IDC_AM, m_amButton);
  DDX_Control(pDX, IDC_ALL_SENSORS, m_allSensorsButton);
  DDX_Control(pDX, IDC_KIND, m_kindCombo);
  DDX_Control(pDX, IDC_TYPE, m_typeCombo);
  DDX_Control(pDX, IDC_GROUP, m_groupCombo);
  DDX_Control(pDX, IDC_CHANNEL, m_channelCombo);
  DDX_Check(pDX, IDC_SELECT, m_select);
  DDX_Check(pDX, IDC_INFO, m_info);
  DDX_Check(pDX, IDC_SCALE, m_scale);
  DDX_Check(pDX, IDC_WAVE, m_wave);
  // This check box is bound straight to the control's own flag, so OnMeasure needs no copy step:
  // UpdateData(TRUE) has already changed what the next paint reads.
  DDX_Check(pDX, IDC_MEASURE, m_control.m_showMeasures);
  DDX_Check(pDX, IDC_LINK_MAP, m_linkMap);
}

// Picks the word for list entry 0 from the channel counts. With 0 MEG and 32 EEG channels it is
// "EEG Electrode", with 100 and 0 "MEG Sensor", with both kinds "MEG-EEG Sensor". Without data, or
// with both counts 0, the caller's plain word is used.
CString CDlgSpctm1C::sensorWord(const char* plain) {
  int meg = 0, eeg = 0;
  if (m_crntData) m_crntData->getSpctmChnlMegEeg(meg, eeg);
  if (meg == 0) return CString(eeg > 0 ? "EEG Electrode" : plain);
  return CString(eeg == 0 ? "MEG Sensor" : "MEG-EEG Sensor");
}

BOOL CDlgSpctm1C::OnInitDialog() {
  // The base call runs the data exchange that binds the button and combo members to their windows,
  // so it must come before the icons are set and the lists filled.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(2005), TRUE);
  const struct {
    CButton* button;
    UINT icon;
  } icons[] = {{&m_settingButton, 2072}, {&m_inButton, 2097},  {&m_outButton, 2102},
               {&m_moveButton, 2060},    {&m_normalButton, 2065}, {&m_amButton, 2074},
               {&m_smButton, 2110},      {&m_allSensorsButton, 2153}, {&m_moveWaveButton, 2106}};
  for (const auto& i : icons) i.button->SetIcon(afxui::loadIcon(i.icon));
  // With a drawer attached, its host's settings replace the members' initial values. This must
  // happen before UpdateData(FALSE) below, which copies the members to the check boxes.
  if (m_control.m_drawer) {
    m_select = m_control.m_hostSelect;
    m_scale = m_control.m_showColorScale ? 1 : 0;
  }
  // This call also refreshes m_crntData, which sensorWord reads on the next line, so the two
  // cannot be swapped.
  const bool data = checkCurrentTrial() != 0;
  m_groupCombo.AddString(data ? sensorWord("Sensors") : CString("Sensor"));
  for (const char* g : kGroupItems) m_groupCombo.AddString(CString(g));
  m_groupCombo.SetCurSel(m_groupMode);
  for (const char* k : {"Active", "Control", "MixActCtl"}) m_kindCombo.AddString(CString(k));
  m_kindCombo.SetCurSel(m_kind);
  for (const char* t : {"Real Data", "Imag Data", "Power/Phase"}) m_typeCombo.AddString(CString(t));
  m_typeCombo.SetCurSel(m_type);
  UpdateData(FALSE);
  afxui::routeMouseMessages(this, false);
  return TRUE;
}

BOOL CDlgSpctm1C::OnSetCursor(CWnd*, UINT, UINT) {
  // The table is indexed by m_mouseMode: 0 select, 1 move, 2 move wave. Clamping keeps a mode set
  // from elsewhere inside the table, so 5 shows the last cursor. Returning TRUE ends the cursor
  // handling, so the default cursor does not replace this one.
  static const UINT cursors[] = {spctmcursor::kSelect, spctmcursor::kMove, spctmcursor::kMoveWave};
  spctmcursor::show(cursors[std::clamp(m_mouseMode, 0, 2)]);
  return TRUE;
}

void CDlgSpctm1C::showMembers() { UpdateData(FALSE); }

// Looks up the session and the trial again with index -1 and stores both pointers. A result of 1
// means that m_crntData and m_crntTrial are both non-null, which callers rely on when they use
// them without a further test. Without m_dataSets the earlier m_crntData is kept and only the
// trial is looked up anew.
int CDlgSpctm1C::checkCurrentTrial() {
  if (m_dataSets) m_crntData = m_dataSets->getSessionData(-1);
  m_crntTrial = m_crntData ? m_crntData->getTrialqv(-1) : nullptr;
  return m_crntTrial ? 1 : 0;
}

// Brings the window in line with the control's drawer and the current data. Here m_drawer is taken
// over from the control; it may be null, so the handlers test it before use. The trial is
// refreshed before fillChannelList, which reads it, and showMembers comes last to put the
// collected values on the check boxes.
int CDlgSpctm1C::updateControls() {
  m_drawer = m_control.m_drawer;
  if (m_drawer) {
    m_select = m_drawer->m_showSelection ? 1 : 0;
    m_info = m_drawer->m_showAxisLabels ? 1 : 0;
    m_groupMode = m_drawer->m_groupMode;
    m_wave = m_control.m_showWave ? 1 : 0;
    m_scale = m_control.m_showColorScale ? 1 : 0;
  }
  switch (m_kind) {
    case 0: m_title = "Spectrogram: Active  time window"; break;
    case 1: m_title = "Spectrogram: Control time window"; break;
    case 2: m_title = "Spectrogram:Results from Active/Control time windows"; break;
    default: m_title = "Spectrogram channel:Unknown spectral class"; break;
  }
  SetWindowText(m_title);
  m_kindCombo.SetCurSel(m_kind);
  m_typeCombo.SetCurSel(m_type);
  m_groupCombo.SetCurSel(m_groupMode);
  checkCurrentTrial();
  fillChannelList();
  showMembers();
  return 1;
}

// Lists the channels of the current trial that have a spectrum of kind m_kind, then refills the
// group list. Returns 0 with an empty channel list when there is no trial.
int CDlgSpctm1C::fillChannelList() {
  m_channelCombo.ResetContent();
  if (!m_crntTrial) {
    m_channelCombo.SetCurSel(0);
    return 0;
  }
  const int current = m_crntTrial->getCurntChnlIndx();
  int selected = -1;
  for (int i = 0; i < m_crntTrial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = m_crntTrial->getChannel(i);
    if (!channel || !channel->getSpctmChnl(false, m_kind)) continue;
    const int item = m_channelCombo.AddString(m_crntTrial->getChannelName(i));
    // Skipped channels make item and channel numbers differ: if channel 1 of 0 to 3 has no
    // spectrum, item 1 is channel 2. The channel index therefore travels as item data, and
    // OnSelchangeChannel reads it back.
    m_channelCombo.SetItemData(item, static_cast<DWORD_PTR>(i));
    if (i == current) selected = item;
  }
  // If the current channel was skipped, the first item is shown instead; the trial's current
  // channel itself is not changed.
  m_channelCombo.SetCurSel(selected >= 0 ? selected : 0);
  // The first group entry depends on the sensor types of the data, so the list is built again for
  // the current session and the mode selected anew.
  if (m_crntData) {
    m_groupCombo.ResetContent();
    m_groupCombo.AddString(sensorWord("Sensor"));
    for (const char* g : kGroupItems) m_groupCombo.AddString(CString(g));
    m_groupCombo.SetCurSel(m_groupMode);
  }
  return 1;
}

// Converts by way of screen coordinates, because the control is a child placed inside the dialog.
// With the control's client corner at (10, 60), the dialog point (110, 100) becomes (100, 40).
// Points outside the control give negative or too large values, which insideControl sorts out.
CPoint CDlgSpctm1C::toControl(CPoint dialogPoint) const {
  CPoint p = dialogPoint;
  ClientToScreen(&p);
  m_control.ScreenToClient(&p);
  return p;
}

// PtInRect leaves out the right and bottom edges, so a control 300 pixels wide accepts x from 0 to
// 299. Before the control has a window every point counts as outside.
bool CDlgSpctm1C::insideControl(CPoint p) const {
  if (!m_control.GetSafeHwnd()) return false;
  CRect r;
  m_control.GetClientRect(&r);
  return r.PtInRect(p) != FALSE;
}

void CDlgSpctm1C::repaintControl(BOOL erase) { m_control.Invalidate(erase); }

void CDlgSpctm1C::repaintSettingsWindows() {
  if (m_megSettings) m_megSettings->repaintControlledWindows();
  if (m_eegSettings) m_eegSettings->repaintControlledWindows();
}

// The capture doubles as the sign that a drag is under way: OnLButtonDown takes it only when a
// drag may begin, and the move and release handlers ask for it here.
bool CDlgSpctm1C::holdsMouse() const { return CWnd::GetCapture() == this; }

// The control's session is preferred to the dialog's, as the control is what gets painted. No
// session at all counts as not busy, so callers still need their own null tests.
bool CDlgSpctm1C::dataBusy() {
  CMEGDataqv* d = m_control.m_crntData ? m_control.m_crntData : m_crntData;
  return d && d->getProcessing();
}

// Uses the control's trial, not the dialog's m_crntTrial. Callers run
// m_control.checkCurrentTrial() first so that the pointer is current, and must expect null when
// the trial has no spectrum of this kind.
CSpctmTrialqv* CDlgSpctm1C::controlSpectrum() {
  return m_control.m_crntTrial ? m_control.m_crntTrial->getSpctmTrial(false, m_kind) : nullptr;
}

void CDlgSpctm1C::OnSelchangeKind() {
  // Both copies of the choice are passed together: the handlers here work with m_kind, while the
  // control keeps its own m_spctmClass.
  if (spctmsettings::takeChoice(m_kindCombo, m_kind, m_control.m_spctmClass)) repaintControl();
}

void CDlgSpctm1C::OnSelchangeType() {
  if (spctmsettings::takeChoice(m_typeCombo, m_type, m_control.m_component)) repaintControl();
}

void CDlgSpctm1C::OnSelchangeGroup() {
  if (!spctmsettings::takeChoice(m_groupCombo, m_groupMode)) return;
  // Without a drawer the choice stays in the dialog only, and the next updateControls that finds a
  // drawer overwrites it with the drawer's mode.
  if (m_drawer) {
    m_drawer->m_groupMode = m_groupMode;
    repaintControl();
  }
}

void CDlgSpctm1C::OnSelchangeChannel() {
  const int s = m_channelCombo.GetCurSel();
  // GetCurSel gives -1 when nothing is selected, which must not reach GetItemData. While the data
  // is being processed the current channel is left alone.
  if (s < 0 || dataBusy()) return;
  if (m_crntTrial) m_crntTrial->setCurrentChannel(static_cast<int>(m_channelCombo.GetItemData(s)));
  repaintControl();
}

void CDlgSpctm1C::OnSetting() {
  CDlgSpctmShowStdSet* settings[] = {m_megSettings, m_eegSettings};
  for (CDlgSpctmShowStdSet* s : settings) {
    if (!s) continue;
    // Registers the control with the settings window, which is how repaintSettingsWindows later
    // reaches it. The fields below are set before updateControls so that it works with this
    // window's values.
    s->addControlledWindow(&m_control);
    s->m_drawer = m_drawer;
    s->m_dataSets = m_dataSets;
    s->m_kind = m_kind;
    s->m_type = m_type;
    s->ShowWindow(SW_SHOW);
    s->updateControls();
    s->BringWindowToTop();
  }
}

void CDlgSpctm1C::OnNormal() { m_mouseMode = 0; }
void CDlgSpctm1C::OnMove() { m_mouseMode = 1; }
void CDlgSpctm1C::OnMoveWave() { m_mouseMode = 2; }

void CDlgSpctm1C::OnZoomIn() {
  UpdateData(TRUE);
  if (!m_drawer) return;
  m_drawer->m_zoom += 1;
  m_control.m_hostZoom = m_drawer->m_zoom;
  // The memory DC belongs to the old zoom, so it is released to keep the next paint from reusing
  // it.
  m_control.releaseMemoryDC();
  repaintControl();
}

void CDlgSpctm1C::OnZoomOut() {
  UpdateData(TRUE);
  if (!m_drawer) return;
  // Zoom steps are whole units with a floor of 1: 3 goes to 2, while 1.5 and 1 both end at 1.
  m_drawer->m_zoom = std::max(m_drawer->m_zoom - 1, 1.0);
  m_control.m_hostZoom = m_drawer->m_zoom;
  m_control.releaseMemoryDC();
  repaintControl();
}

void CDlgSpctm1C::OnAutofit() {
  UpdateData(TRUE);
  if (!checkCurrentTrial() || !m_drawer || dataBusy()) return;
  double low = 0, high = 0, spare = 0;
  // The range is requested for the group mode, kind and type chosen in this window. Its low end
  // becomes the drawer's threshold and its high end the maximum; the third value is not used.
  m_crntTrial->getSpctmRange4OneChnlShowAbs(m_groupMode, -1, &low, &high, &spare, true, m_kind, m_type);
  m_drawer->m_stdMax = high;
  m_drawer->m_stdThreshold = low;
  repaintControl();
}

void CDlgSpctm1C::OnRefresh() {
  if (m_megSettings) m_megSettings->addControlledWindow(&m_control);
  if (m_eegSettings) m_eegSettings->addControlledWindow(&m_control);
  repaintControl();
}

void CDlgSpctm1C::OnReset() {
  if (m_drawer) {
    m_drawer->m_firstTimeIdx = 0;
    m_drawer->m_firstFreqIdx = 0;
  }
  // The repaint goes through the settings windows, so it reaches the windows registered with them
  // by OnSetting or OnRefresh.
  repaintSettingsWindows();
}

void CDlgSpctm1C::OnUpdate() {
  CWaitCursor wait;
  // A positive answer also refreshes m_control.m_crntData, which is then used without a null test.
  // While processing is running, a second computation is refused with a message.
  if (m_control.checkCurrentTrial()) {
    if (m_control.m_crntData->getProcessing()) AfxMessageBox("MEG data processing in progress...");
    else m_control.m_crntData->computTrialSpctmAllPro(nullptr, true);
  }
  repaintControl();
}

void CDlgSpctm1C::OnSelect() {
  UpdateData(TRUE);
  if (!m_drawer) return;
  m_drawer->m_showSelection = m_select != 0;
  repaintControl();
}

void CDlgSpctm1C::OnInfo() {
  UpdateData(TRUE);
  if (!m_drawer) return;
  m_drawer->m_showAxisLabels = m_info != 0;
  repaintControl();
}

void CDlgSpctm1C::OnScale() {
  UpdateData(TRUE);
  if (!m_drawer) return;
  m_control.m_showColorScale = m_scale != 0;
  repaintControl();
}

void CDlgSpctm1C::OnWave() {
  UpdateData(TRUE);
  if (!m_drawer) return;
  m_control.m_showWave = m_wave != 0;
  // Showing or hiding the wave changes how the area is divided, so both layouts are requested
  // again and the view returns to the first time and frequency.
  m_drawer->m_relayout = true;
  m_drawer->m_relayoutWave = 1;
  m_drawer->m_firstTimeIdx = 0;
  m_drawer->m_firstFreqIdx = 0;
  repaintControl();
}

void CDlgSpctm1C::OnMeasure() {
  UpdateData(TRUE);
  repaintControl();
}

void CDlgSpctm1C::OnLinkMap() {
  CWaitCursor wait;
  UpdateData(TRUE);
  // The message goes out only when the link is switched on; clearing the box sends nothing.
  if (m_linkMap && m_facade) m_facade->sendMessageX(5, m_kind, m_type);
}

// Moves the selection one point along time or frequency, against the sign of the spin's delta: 1
// moves it down, -1 up. Other deltas only repaint.
void CDlgSpctm1C::shiftSelection(int delta, bool time) {
  if (!checkCurrentTrial() || !m_drawer || dataBusy()) return;
  CSpctmTrialqv* s = m_crntTrial->getSpctmTrial(false, m_kind);
  if (!s) return;
  if (delta == 1 || delta == -1) {
    const INT64 step = delta == 1 ? -1 : 1;
    INT64 b = 0, e = 0;
    if (time) {
      s->getTrialSpctmSelectTime(b, e);
      // Each end is held at 0 on its own, so a selection of 0 to 5 moved down becomes 0 to 4,
      // whereas 3 to 8 keeps its length and becomes 2 to 7.
      s->setTrialSpctmSelectTime(std::max<INT64>(b + step, 0), std::max<INT64>(e + step, 0));
    } else {
      s->getTrialSpctmSelectFreq(b, e);
      s->setTrialSpctmSelectFreq(std::max<INT64>(b + step, 0), std::max<INT64>(e + step, 0));
    }
  }
  repaintControl();
}

void CDlgSpctm1C::OnTimeShift(NMHDR* header, LRESULT* result) {
  // Only the delta is used, not the spin's position. The zero result lets the spin accept the
  // change.
  shiftSelection(reinterpret_cast<NMUPDOWN*>(header)->iDelta, true);
  *result = 0;
}

void CDlgSpctm1C::OnFreqShift(NMHDR* header, LRESULT* result) {
  shiftSelection(reinterpret_cast<NMUPDOWN*>(header)->iDelta, false);
  *result = 0;
}

void CDlgSpctm1C::OnChannelZoom(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!checkCurrentTrial()) return;
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  const double zoom = m_crntData->getShowZoomChnl(-1);
  // Doubling and halving undo each other, so one step each way returns to the same zoom: 4 goes to
  // 8 and back to 4.
  if (delta == -1) m_crntData->setShowZoomChnl(-1, zoom * 2);
  else if (delta == 1) m_crntData->setShowZoomChnl(-1, zoom / 2);
  repaintControl();
}

// Returns the shared measurement window, created if needed, and brings it to the front with the
// focus. On failure it tells the user and returns null, which runMeasurement accepts.
CDlgSpctrMeasurements* CDlgSpctm1C::measurements() {
  CDlgSpctrMeasurements* m = CDlgSpctrMeasurements::shared(true);
  if (!m) {
    AfxMessageBox("Initialize measurement dialog error!");
    return nullptr;
  }
  m->ShowWindow(SW_SHOW);
  m->BringWindowToTop();
  m->SetFocus();
  return m;
}

namespace {
// Common path of the four measurement buttons, which differ only in the member function passed as
// measure. The window argument is evaluated first, so the measurement window is already open even
// when the run is refused for a missing drawer or busy data.
template <class Measure>
void runMeasurement(CDlgSpctrMeasurements* m, CStaticSpctm1C& control, CMEGSpctmDrawqv* drawer, Measure measure) {
  if (!m || !drawer) return;
  if (control.checkCurrentTrial() && control.m_crntData->getProcessing()) return;
  // The measurement window keeps this raw pointer after the call; the destructor and OnClose take
  // it back through detachControl.
  m->m_attached = &control;
  // The drawer refreshes its data before its session, trial and label are read for the
  // measurement.
  drawer->updateMEGData();
  const CString label = drawer->m_crntData ? drawer->m_crntData->getSessionName() : CString();
  (m->*measure)(drawer->m_dataSets, drawer->m_crntData, drawer->m_crntTrial, drawer->m_groupMode,
                drawer->m_crntSpctmClass, drawer->m_crntComponent, label);
}
}  // namespace

void CDlgSpctm1C::OnMeasureWindow() {
  runMeasurement(measurements(), m_control, m_drawer, &CDlgSpctrMeasurements::measureGivenWindow);
}
void CDlgSpctm1C::OnMeasureSelection() {
  runMeasurement(measurements(), m_control, m_drawer, &CDlgSpctrMeasurements::measureSelection);
}
void CDlgSpctm1C::OnMeasureAllSensors() {
  runMeasurement(measurements(), m_control, m_drawer, &CDlgSpctrMeasurements::measureAllChannels);
}
void CDlgSpctm1C::OnListAllValues() {
  runMeasurement(measurements(), m_control, m_drawer, &CDlgSpctrMeasurements::listAllValues);
}

void CDlgSpctm1C::OnLinkContourMap() {
  if (!m_drawer || !m_control.checkCurrentTrial() || dataBusy()) return;
  CSpctmTrialqv* s = controlSpectrum();
  if (!s) return;
  // The begin indices are set ten points ahead of the selection's begin: a selection at 25 gives
  // 15.
  INT64 t = 0, f = 0;
  s->getTrialSpctmSelectTimeFreqBB(t, f);
  // A begin before the first point is held at it.
  m_drawer->m_beginTimeIdx = std::max<INT64>(t - 10, 0);
  m_drawer->m_beginFreqIdx = std::max<INT64>(f - 10, 0);
  repaintSettingsWindows();
}

void CDlgSpctm1C::OnRootStrip() {}

// Moves the free corner of the selection to the cell under p. Both s and m_drawer must be
// non-null; the callers test them.
void CDlgSpctm1C::extendSelection(CSpctmTrialqv* s, CPoint p) {
  INT64 t = 0, f = 0;
  m_drawer->getSpctmOneSelect4MousePt(p, t, f, m_kind, m_type);
  // The cell supplies the end of the time span but the beginning of the frequency span; the other
  // slot of each call gets -1.
  s->setTrialSpctmSelectTime(-1, t);
  s->setTrialSpctmSelectFreq(f, -1);
  repaintControl();
  m_control.SetFocus();
}

LRESULT CDlgSpctm1C::OnLButtonDown(WPARAM flags, LPARAM lParam) {
  CWaitCursor wait;
  // The control's check comes first because it refreshes the session that dataBusy then asks.
  if (!m_control.checkCurrentTrial() || dataBusy()) return DefWindowProc(WM_LBUTTONDOWN, flags, lParam);
  const CPoint p = toControl(pointFromLParam(lParam));
  const bool inside = insideControl(p);
  if (m_mouseMode == 0) {
    CSpctmTrialqv* s = controlSpectrum();
    if (s && m_drawer && inside) {
      INT64 t = 0, f = 0;
      m_drawer->getSpctmOneSelect4MousePt(p, t, f, m_kind, m_type);
      // Begin and end are set to the same cell, so a click without a drag selects a single point,
      // and a drag grows from there.
      s->setTrialSpctmSelectTimeFreqBB(t, f);
      s->setTrialSpctmSelectTimeFreqEE(t, f);
      repaintControl();
      m_control.SetFocus();
      SetCapture();
    }
  } else if ((m_mouseMode == 1 || (m_mouseMode == 2 && m_wave)) && inside) {
    m_lastPoint = p;
    SetCapture();
  }
  if (inside) m_control.SetFocus();
  return DefWindowProc(WM_LBUTTONDOWN, flags, lParam);
}

LRESULT CDlgSpctm1C::OnMouseMove(WPARAM flags, LPARAM lParam) {
  CWaitCursor wait;
  if (!m_control.checkCurrentTrial() || dataBusy()) return DefWindowProc(WM_MOUSEMOVE, flags, lParam);
  const CPoint p = toControl(pointFromLParam(lParam));
  const bool inside = insideControl(p);
  if (m_mouseMode == 0) {
    CSpctmTrialqv* s = controlSpectrum();
    if (s && m_drawer) {
      if (!holdsMouse()) {
        s->setTrialSpctmSelectTimeFreqEE(-1, -1);
      } else if (inside) {
        extendSelection(s, p);
        if (m_linkMap && m_facade) {
          INT64 b = 0, e = 0;
          s->getTrialSpctmSelectTime(b, e);
          // With the map linked, the frequency just taken from the mouse is replaced by the fixed
          // span 0 to 1 and only the time span follows the drag. The drawer gets the same spans
          // before the message is sent.
          s->setTrialSpctmSelectFreq(0, 1);
          m_drawer->m_beginTimeIdx = b;
          m_drawer->m_endTimeIdx = e;
          m_drawer->m_beginFreqIdx = 0;
          m_drawer->m_endFreqIdx = 1;
          m_facade->sendMessageX(5, m_kind, m_type);
        }
      }
    }
  } else if (m_drawer && holdsMouse() && inside) {
    // The picture follows at half the mouse distance, cut toward zero: 5 pixels give 2, 1 pixel
    // gives 0. m_lastPoint advances only when something moved, so slow one-pixel steps add up
    // instead of being lost.
    const INT64 dx = static_cast<INT64>((p.x - m_lastPoint.x) * 0.5);
    const INT64 dy = static_cast<INT64>((p.y - m_lastPoint.y) * 0.5);
    if (m_mouseMode == 1 && (dx != 0 || dy != 0)) {
      m_drawer->m_originX += dx;
      m_drawer->m_originY += dy;
      m_lastPoint = p;
      repaintControl();
    } else if (m_mouseMode == 2 && dy != 0) {
      m_drawer->m_waveBaseY += dy;
      m_lastPoint = p;
      repaintControl();
    }
  }
  return DefWindowProc(WM_MOUSEMOVE, flags, lParam);
}

LRESULT CDlgSpctm1C::OnLButtonUp(WPARAM flags, LPARAM lParam) {
  CWaitCursor wait;
  if (holdsMouse() && m_control.checkCurrentTrial() && !dataBusy()) {
    const CPoint p = toControl(pointFromLParam(lParam));
    const bool inside = insideControl(p);
    CSpctmTrialqv* s = controlSpectrum();
    if (m_mouseMode == 0 && s && m_drawer) {
      if (inside) {
        extendSelection(s, p);
      } else {
        s->setTrialSpctmSelectTimeFreqEE(-1, -1);
      }
    } else if (inside) {
      m_lastPoint = p;
    }
  }
  // Done outside the test above, so the mouse is released even if the trial vanished or processing
  // began during the drag.
  if (holdsMouse()) ReleaseCapture();
  return DefWindowProc(WM_LBUTTONUP, flags, lParam);
}

void CDlgSpctm1C::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive while the window is being created, before the control is bound.
  if (!m_control.GetSafeHwnd()) return;
  CRect r;
  m_control.GetWindowRect(&r);
  ScreenToClient(&r);
  // The top-left corner stays and the control grows to 10 pixels from the right and bottom edges:
  // client width 600 with left 12 gives 578. A client area too small for that gives size 0, never
  // a negative one.
  m_control.MoveWindow(r.left, r.top, std::max(0, cx - 10 - static_cast<int>(r.left)),
                       std::max(0, cy - 10 - static_cast<int>(r.top)));
  m_control.releaseMemoryDC();
  if (m_drawer) {
    m_drawer->m_relayout = true;
    m_drawer->m_relayoutWave = 1;
  }
  repaintControl();
}

void CDlgSpctm1C::OnClose() {
  // The dialog object can outlive its window, so the control is detached on closing as well as in
  // the destructor.
  if (CDlgSpctrMeasurements* m = CDlgSpctrMeasurements::shared(false)) m->detachControl(&m_control);
  CDialog::OnClose();
}

BOOL CDlgSpctm1C::PreTranslateMessage(MSG* pMsg) {
  // A key sent to the window itself runs the control's key handler; keys of the other controls
  // stay theirs (the control's pre-dispatch sees a key only when it is the key's window).
  if (pMsg && pMsg->message == WM_KEYDOWN && m_control.GetSafeHwnd() && pMsg->hwnd == GetSafeHwnd())
    m_control.SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
  // The base still gets the key afterwards, so the usual dialog keys keep working.
  return CDialog::PreTranslateMessage(pMsg);
}
