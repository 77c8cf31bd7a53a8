// The SEEG probe setup dialog: template, loading and applying a probe, and the commands on its
// contacts.
#include "dataset/dialogs/DlgSeegProbeSetup.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/ListSeegProbes.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

using afxui::Control;
using S = CDlgSeegProbeSetup;

// Edits one SEEG probe through a set of member variables that stand between the controls and the
// probe. loadCurrentProbe copies probe to members to controls, and applyProbeEdits goes the other
// way; takeFields and showFields do the control half of each trip. The handlers call refreshProbe
// on the contact list before using its trial or probe, since the current one may have changed
// while this modeless dialog was open. Commands that alter contacts then refill the contact list,
// and Apply and OK also refill the manager's list.
const afxui::DialogTemplateRegistration registerProbeSetup({
    .id = S::IDD,
    .caption = "SEEG Probe Setup",
    .cx = 276,
    .cy = 294,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_STATIC, Control::Text, "SEEG Name", 7, 18, 49, 8},
        {S::IDC_PROBE_NAME, Control::Edit, "", 69, 15, 68, 14, ES_AUTOHSCROLL},
        {S::IDC_VISIBLE, Control::CheckBox, "Visible", 145, 17, 103, 10},
        {IDC_STATIC, Control::CenteredText, "X", 66, 40, 31, 8},
        {IDC_STATIC, Control::CenteredText, "Y", 104, 40, 31, 8},
        {IDC_STATIC, Control::CenteredText, "Z", 142, 40, 31, 8},
        {IDC_STATIC, Control::Text, "Size 3D", 183, 40, 27, 8},
        {IDC_STATIC, Control::Text, "Probe Base(Out)", 7, 56, 57, 8},
        {S::IDC_BASE_X, Control::Edit, "", 66, 52, 31, 14, ES_AUTOHSCROLL},
        {S::IDC_BASE_Y, Control::Edit, "", 104, 52, 31, 14, ES_AUTOHSCROLL},
        {S::IDC_BASE_Z, Control::Edit, "", 142, 52, 31, 14, ES_AUTOHSCROLL},
        {S::IDC_BASE_SIZE, Control::Edit, "", 179, 52, 31, 14, ES_AUTOHSCROLL},
        {S::IDC_BASE_FROM_MSI, Control::PushButton, "Get Select (MSI)", 212, 52, 57, 14},
        {IDC_STATIC, Control::Text, "SEEG Tip ( In )", 7, 77, 54, 8},
        {S::IDC_TIP_X, Control::Edit, "", 66, 73, 31, 14, ES_AUTOHSCROLL},
        {S::IDC_TIP_Y, Control::Edit, "", 104, 73, 31, 14, ES_AUTOHSCROLL},
        {S::IDC_TIP_Z, Control::Edit, "", 142, 73, 31, 14, ES_AUTOHSCROLL},
        {S::IDC_TIP_SIZE, Control::Edit, "", 179, 73, 31, 14, ES_AUTOHSCROLL},
        {S::IDC_TIP_FROM_MSI, Control::PushButton, "Get Select (MSI)", 213, 73, 56, 14},
        {IDC_STATIC, Control::Text, "Extension", 7, 97, 32, 8},
        {IDC_STATIC, Control::Text, "(%)", 103, 96, 12, 8},
        {IDC_STATIC, Control::Text, "Size 2D", 144, 94, 27, 8},
        {S::IDC_EXTENSION, Control::Edit, "", 66, 94, 31, 14, ES_AUTOHSCROLL},
        {S::IDC_PROBE_SIZE_2D, Control::Edit, "", 178, 90, 34, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Pointing", 7, 115, 43, 8},
        {S::IDC_POINT_X, Control::Edit, "", 56, 112, 31, 14, ES_AUTOHSCROLL | ES_READONLY},
        {S::IDC_POINT_Y, Control::Edit, "", 94, 112, 31, 14, ES_AUTOHSCROLL | ES_READONLY},
        {S::IDC_POINT_Z, Control::Edit, "", 132, 112, 31, 14, ES_AUTOHSCROLL | ES_READONLY},
        {S::IDC_PROBE_COLOR, Control::PushButton, "Probe Color", 7, 133, 50, 14},
        {S::IDC_UPDATE, Control::PushButton, "Update", 59, 133, 50, 14},
        {S::IDC_APPLY, Control::PushButton, "Apply", 112, 133, 50, 14},
        {IDOK, Control::DefPushButton, "OK", 165, 132, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 226, 133, 43, 13},
        {IDC_STATIC, Control::Text, "SEEG Type", 7, 157, 46, 8},
        {S::IDC_PROBE_TYPE, Control::DropDown, "", 58, 154, 102, 111, WS_VSCROLL},
        {S::IDC_CALCULATE, Control::PushButton, "Calculate...", 161, 154, 36, 14},
        {IDC_STATIC, Control::Text, "Pen Size", 200, 156, 28, 8},
        {S::IDC_PEN_SIZE, Control::Edit, "", 235, 154, 27, 14, ES_AUTOHSCROLL},
        {S::IDC_SHOW_CONTACTS, Control::CheckBox, "Show Contacts", 10, 172, 57, 10},
        {S::IDC_CONTACT_COLOR, Control::PushButton, "Contact Color", 76, 171, 50, 14},
        {IDC_STATIC, Control::Text, "Size 3D", 136, 175, 27, 8},
        {S::IDC_CONTACT_SIZE_3D, Control::Edit, "", 168, 171, 27, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Size 2D", 199, 175, 28, 8},
        {S::IDC_CONTACT_SIZE_2D, Control::Edit, "", 235, 171, 27, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Cntct Name", 7, 189, 38, 8},
        {S::IDC_CONTACT_NAME, Control::Edit, "", 48, 187, 27, 14, ES_AUTOHSCROLL},
        {S::IDC_MSI_TO_CONTACT, Control::PushButton, "MSI to Contact", 76, 188, 51, 14},
        {S::IDC_CONTACT_TO_CHANNEL, Control::PushButton, "Contact To Channel", 130, 188, 61, 14},
        {S::IDC_CHANNEL_RANGE, Control::Text, "Chnl ID", 192, 191, 39, 8},
        {S::IDC_CHANNEL_ID, Control::Edit, "", 235, 187, 27, 14, ES_AUTOHSCROLL},
        {S::IDC_SET_USER_SEEG, Control::PushButton, "Set User SEEG", 7, 205, 50, 14},
        {IDC_STATIC, Control::Text, "Contact Num", 59, 207, 39, 8},
        {S::IDC_USER_COUNT, Control::Edit, "", 107, 204, 27, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Contact Dist", 140, 208, 39, 8},
        {S::IDC_USER_DISTANCE, Control::Edit, "", 188, 205, 27, 14, ES_AUTOHSCROLL},
        {S::IDC_CONTACT_LIST, Control::ListView, "", 7, 221, 262, 66, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
        {S::IDC_UNUSED_LIST, Control::ListView, "", 7, 221, 262, 66, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    }});

// The probe types, index = the mode the probe's contacts are made for.
const char* const kProbeTypes[] = {"User Defined 2P+N", "HkhsSDE-8P0.8D3.5B26.5", "HkhsSDE-10P0.8D3.5B33.5",
                                   "HkhsSDE-12P0.8D3.5B40.5", "HkhsSDE-16P0.8D3.5B54.5"};

// The last ten characters of a name longer than ten.
CString lastTen(const CString& name) { return name.GetLength() > 10 ? name.Right(10) : name; }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSeegProbeSetup, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSeegProbeSetup, CDialogEx)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_APPLY, &CDlgSeegProbeSetup::OnApply)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_UPDATE, &CDlgSeegProbeSetup::OnUpdate)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_BASE_FROM_MSI, &CDlgSeegProbeSetup::OnBaseFromMsi)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_TIP_FROM_MSI, &CDlgSeegProbeSetup::OnTipFromMsi)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_MSI_TO_CONTACT, &CDlgSeegProbeSetup::OnMsiToContact)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_CALCULATE, &CDlgSeegProbeSetup::OnCalculate)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_SET_USER_SEEG, &CDlgSeegProbeSetup::OnSetUserSeeg)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_PROBE_COLOR, &CDlgSeegProbeSetup::OnProbeColor)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_CONTACT_COLOR, &CDlgSeegProbeSetup::OnContactColor)
  ON_BN_CLICKED(CDlgSeegProbeSetup::IDC_CONTACT_TO_CHANNEL, &CDlgSeegProbeSetup::OnContactToChannel)
  ON_CBN_SELCHANGE(CDlgSeegProbeSetup::IDC_PROBE_TYPE, &CDlgSeegProbeSetup::OnSelchangeProbeType)
  ON_NOTIFY(LVN_ITEMCHANGED, CDlgSeegProbeSetup::IDC_CONTACT_LIST, &CDlgSeegProbeSetup::OnItemchangedContactList)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSeegProbeSetup::CDlgSeegProbeSetup(CWnd* parent) : CDialogEx(IDD, parent) {}

// Runs in both directions, and on reading it stops at the first field that does not parse. Members
// exchanged before that field already have their new values, those after it keep the old ones.
// Callers therefore test takeFields before they touch the probe.
void CDlgSeegProbeSetup::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CONTACT_LIST, m_listContacts);
  DDX_Control(pDX, IDC_PROBE_TYPE, m_comboProbeType);
  DDX_Text(pDX, IDC_PROBE_NAME, m_strProbeName);
  DDX_Check(pDX, IDC_VISIBLE, m_nVisible);
  DDX_Text(pDX, IDC_BASE_X, m_dBaseX);
  DDX_Text(pDX, IDC_BASE_Y, m_dBaseY);
  DDX_Text(pDX, IDC_BASE_Z, m_dBaseZ);
  DDX_Text(pDX, IDC_BASE_SIZE, m_dBaseSize3D);
  DDX_Text(pDX, IDC_TIP_X, m_dTipX);
  DDX_Text(pDX, IDC_TIP_Y, m_dTipY);
  DDX_Text(pDX, IDC_TIP_Z, m_dTipZ);
  DDX_Text(pDX, IDC_TIP_SIZE, m_dTipSize3D);
  DDX_Text(pDX, IDC_EXTENSION, m_dExtension);
  DDX_Text(pDX, IDC_PROBE_SIZE_2D, m_nProbeSize2D);
  DDX_Text(pDX, IDC_POINT_X, m_dPointX);
  DDX_Text(pDX, IDC_POINT_Y, m_dPointY);
  DDX_Text(pDX, IDC_POINT_Z, m_dPointZ);
  DDX_CBIndex(pDX, IDC_PROBE_TYPE, m_nProbeType);
  DDX_Text(pDX, IDC_PEN_SIZE, m_nPenSize);
  DDX_Check(pDX, IDC_SHOW_CONTACTS, m_nShowContacts);
  DDX_Text(pDX, IDC_CONTACT_SIZE_3D, m_dContactSize3D);
  DDX_Text(pDX, IDC_CONTACT_SIZE_2D, m_nContactSize2D);
  DDX_Text(pDX, IDC_CONTACT_NAME, m_strContactName);
  DDX_Text(pDX, IDC_CHANNEL_ID, m_nChannelID);
  DDX_Text(pDX, IDC_USER_COUNT, m_nUserContacts);
  DDX_Text(pDX, IDC_USER_DISTANCE, m_dUserDistance);
}

BOOL CDlgSeegProbeSetup::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_SEEG), TRUE);
  m_comboProbeType.ResetContent();
  for (const char* type : kProbeTypes) m_comboProbeType.AddString(type);
  // The exchange inside the base OnInitDialog ran while the combo box was still empty, so its
  // selection could not take hold; it is set again now that the entries exist.
  m_comboProbeType.SetCurSel(m_nProbeType);
  m_listContacts.initList();
  // The manager fills in m_pManagerList and the contact list's dataset pointer only after Create
  // returns, so this first load has to cope with a missing trial or probe.
  loadCurrentProbe();
  return TRUE;
}

// Title, channel range and contact list are brought up to date even without a probe; the remaining
// fields then keep their contents. The title joins at most ten characters of each name: a trial
// called PatientTrial01 contributes "entTrial01". A trial with 64 channels gives the range text
// "ChnID(0->63)".
int CDlgSeegProbeSetup::loadCurrentProbe() {
  m_listContacts.refreshProbe();
  CMDTrial6SeegIeeg* trial = m_listContacts.m_pTrial;
  CSeegProbeqv* probe = m_listContacts.m_pProbe;
  m_strTitle = trial ? lastTen(trial->getTrialName()) : CString("NoTrial ");
  m_strTitle += probe ? lastTen(probe->probeName) : CString("No SeegProbe ");
  if (trial) {
    m_strChannelRange.Format("ChnID(0->%d)", trial->getTotalChannel() - 1);
  } else {
    m_strChannelRange = "No Channel is available";
  }
  SetDlgItemText(IDC_CHANNEL_RANGE, m_strChannelRange);
  m_pProbe = probe;
  // Refilling can change row states and so run OnItemchangedContactList, which writes m_nChannelID
  // and m_strContactName. Done before the members are loaded, it cannot overwrite what is loaded
  // below.
  m_listContacts.refillItems();
  SetWindowText(m_strTitle);
  if (!probe) return 0;
  m_strProbeName = probe->probeName;
  m_dBaseX = probe->basePoint[0];
  m_dBaseY = probe->basePoint[1];
  m_dBaseZ = probe->basePoint[2];
  m_dBaseSize3D = probe->basePoint[3];
  m_dTipX = probe->tipPoint[0];
  m_dTipY = probe->tipPoint[1];
  m_dTipZ = probe->tipPoint[2];
  m_dTipSize3D = probe->tipPoint[3];
  m_dPointX = probe->extendPoint[0];
  m_dPointY = probe->extendPoint[1];
  m_dPointZ = probe->extendPoint[2];
  m_dExtension = probe->extendPercent;
  m_nVisible = probe->visible;
  m_nProbeSize2D = probe->probeSize2D;
  m_nShowContacts = probe->showContacts;
  m_dContactSize3D = probe->contactSize3D;
  m_nContactSize2D = probe->contactSize2D;
  m_nPenSize = probe->contactPenSize;
  if (const SEEG_CONTACT* contact = probe->getContact(-1)) {
    m_strContactName = contact->cntctName;
    // A negative chnlId means the contact has no channel; the field then keeps the number it had.
    if (contact->chnlId >= 0) m_nChannelID = contact->chnlId;
  }
  m_nProbeType = probe->probeType;
  // Selecting from code sends no CBN_SELCHANGE, so loading a probe does not run
  // OnSelchangeProbeType, which would recompute its contacts.
  m_comboProbeType.SetCurSel(m_nProbeType);
  showFields();
  return 1;
}

// The controls are read before the probe is looked up, so a field that fails to parse leaves the
// probe unchanged. The probe type is not stored here: OnSelchangeProbeType passes it on as soon as
// it is chosen.
int CDlgSeegProbeSetup::applyProbeEdits() {
  if (!takeFields()) return 0;
  m_listContacts.refreshProbe();
  CSeegProbeqv* probe = m_listContacts.m_pProbe;
  m_pProbe = probe;
  if (!probe) return 0;
  probe->probeName = m_strProbeName;
  probe->basePoint[0] = m_dBaseX;
  probe->basePoint[1] = m_dBaseY;
  probe->basePoint[2] = m_dBaseZ;
  probe->basePoint[3] = m_dBaseSize3D;
  probe->tipPoint[0] = m_dTipX;
  probe->tipPoint[1] = m_dTipY;
  probe->tipPoint[2] = m_dTipZ;
  probe->tipPoint[3] = m_dTipSize3D;
  probe->extendPercent = m_dExtension;
  probe->visible = m_nVisible;
  probe->probeSize2D = m_nProbeSize2D;
  probe->showContacts = m_nShowContacts;
  probe->contactSize3D = m_dContactSize3D;
  probe->contactSize2D = m_nContactSize2D;
  probe->contactPenSize = m_nPenSize;
  // Must follow the base, tip and extension assignments it works from. The pointing point is a
  // result, shown in read-only fields, so it is copied back into the members instead of being
  // taken from them.
  probe->computeExtend();
  m_dPointX = probe->extendPoint[0];
  m_dPointY = probe->extendPoint[1];
  m_dPointZ = probe->extendPoint[2];
  if (SEEG_CONTACT* contact = probe->getContact(-1)) {
    contact->cntctName = m_strContactName;
    // A negative entry leaves the contact's channel as it is. The comparison with the trial's
    // channel count is made in OnContactToChannel.
    if (m_nChannelID >= 0) contact->chnlId = m_nChannelID;
  }
  showFields();
  return 1;
}

void CDlgSeegProbeSetup::refillManagerList() {
  // Stays null until the manager hands over its list, which it does after creating this dialog.
  if (m_pManagerList) m_pManagerList->refillItems();
}

void CDlgSeegProbeSetup::OnApply() {
  applyProbeEdits();
  refillManagerList();
}

void CDlgSeegProbeSetup::OnOK() {
  // A field that does not validate keeps the dialog open with MFC's message.
  if (!takeFields()) return;
  // Reads the controls a second time, which gives the same values. The result is not tested, so OK
  // closes the dialog even when there is no probe to write to.
  applyProbeEdits();
  refillManagerList();
  // For a modeless dialog MFC's EndDialog hides the window without destroying it, which lets the
  // manager show the same dialog again.
  CDialogEx::OnOK();
}

void CDlgSeegProbeSetup::OnUpdate() { loadCurrentProbe(); }

// Copies the selected MSI point into the base or the tip; the 3D size next to it stays as typed.
// Reading the controls first preserves other pending edits, which the applyProbeEdits call at the
// end stores along with the point.
void CDlgSeegProbeSetup::takeMsiPoint(bool base) {
  if (!takeFields()) return;
  double* point[3] = {&m_dTipX, &m_dTipY, &m_dTipZ};
  if (base) point[0] = &m_dBaseX, point[1] = &m_dBaseY, point[2] = &m_dBaseZ;
  *point[0] = CMEGDataqv::m_dMsiSelectX;
  *point[1] = CMEGDataqv::m_dMsiSelectY;
  *point[2] = CMEGDataqv::m_dMsiSelectZ;
  m_listContacts.refreshProbe();
  if (CSeegProbeqv* probe = m_listContacts.m_pProbe) (base ? probe->baseSet : probe->tipSet) = 1;
  // applyProbeEdits starts by reading the controls, so the new coordinates must be shown first;
  // otherwise the old text would replace them in the members.
  showFields();
  applyProbeEdits();
}

void CDlgSeegProbeSetup::OnBaseFromMsi() { takeMsiPoint(true); }

void CDlgSeegProbeSetup::OnTipFromMsi() { takeMsiPoint(false); }

// Changes only the position of the current contact. A name or channel number typed for it is not
// stored here but by Apply or Contact To Channel.
void CDlgSeegProbeSetup::OnMsiToContact() {
  if (!takeFields()) return;
  m_listContacts.refreshProbe();
  m_pProbe = m_listContacts.m_pProbe;
  if (m_pProbe) {
    if (SEEG_CONTACT* contact = m_pProbe->getContact(-1)) {
      contact->pos[0] = CMEGDataqv::m_dMsiSelectX;
      contact->pos[1] = CMEGDataqv::m_dMsiSelectY;
      contact->pos[2] = CMEGDataqv::m_dMsiSelectZ;
    }
  }
  showFields();
  m_listContacts.refillItems();
}

void CDlgSeegProbeSetup::OnCalculate() {
  if (!takeFields()) return;
  m_listContacts.refreshProbe();
  m_pProbe = m_listContacts.m_pProbe;
  if (!m_pProbe) return;
  // Works from what the probe holds. takeFields has only filled the members, so newly typed base
  // or tip coordinates count once they have been applied.
  m_pProbe->computeContactPos();
  m_listContacts.refillItems();
}

void CDlgSeegProbeSetup::OnSetUserSeeg() {
  if (!takeFields()) return;
  m_listContacts.refreshProbe();
  if (CSeegProbeqv* probe = m_listContacts.m_pProbe) probe->setUserContact(m_nUserContacts, m_dUserDistance);
  showFields();
  // Reloads everything from the probe, contacts included, so edits in other fields that were not
  // applied give way to the probe's values.
  loadCurrentProbe();
}

// The two colour commands exchange no fields, so text being typed stays as it is.
void CDlgSeegProbeSetup::OnProbeColor() {
  m_listContacts.refreshProbe();
  if (CSeegProbeqv* probe = m_listContacts.m_pProbe) probe->setupProbeColor();
}

void CDlgSeegProbeSetup::OnContactColor() {
  m_listContacts.refreshProbe();
  if (CSeegProbeqv* probe = m_listContacts.m_pProbe) probe->setupContactColor();
}

void CDlgSeegProbeSetup::OnSelchangeProbeType() {
  m_listContacts.refreshProbe();
  m_pProbe = m_listContacts.m_pProbe;
  const int selected = m_comboProbeType.GetCurSel();
  // GetCurSel returns -1 when nothing is selected, which is no valid mode.
  if (selected < 0 || m_comboProbeType.GetCount() <= 0) return;
  m_nProbeType = selected;
  if (!m_pProbe) return;
  // The combo index is the mode itself, so kProbeTypes must keep its order: picking the third
  // entry passes 2. The mode is set before the positions are computed, as they depend on it.
  m_pProbe->setProbeMode(selected);
  m_pProbe->computeContactPos();
  m_listContacts.refillItems();
}

void CDlgSeegProbeSetup::OnContactToChannel() {
  if (!takeFields()) return;
  m_listContacts.refreshProbe();
  CMDTrial6SeegIeeg* trial = m_listContacts.m_pTrial;
  if (!trial) {
    AfxMessageBox("No channel data!?");
    return;
  }
  const int channels = trial->getTotalChannel();
  // Valid IDs run from 0 to channels - 1: with 64 channels 63 passes and 64 brings up the message.
  // Without any channels every ID is refused.
  if (m_nChannelID < 0 || m_nChannelID >= channels) {
    CString text;
    text.Format("Channel ID must be in the range of 0-%d!", channels - 1);
    AfxMessageBox(text);
    return;
  }
  CMDChannelqv* channel = trial->getChannel(m_nChannelID);
  if (!channel) return;
  // The question appears only when the channel has no electrode yet; any answer but Yes leaves
  // channel and contact unchanged.
  if (!channel->getEegElectrode(0) && AfxMessageBox("Make a new electrode?!", MB_YESNO) != IDYES) return;
  CEEGelectrodeqv* electrode = CListSeegProbes::makeSeegElectrode(*channel);
  m_pProbe = m_listContacts.m_pProbe;
  SEEG_CONTACT* contact = m_pProbe ? m_pProbe->getContact(-1) : nullptr;
  // Links the two sides: the electrode takes over the contact's position, and the contact records
  // the channel's number and sensor type name along with the typed contact name. If either is
  // missing, neither is changed here.
  if (electrode && contact) {
    electrode->setPosDiir(contact->pos, nullptr);
    contact->cntctName = m_strContactName;
    contact->chnlId = m_nChannelID;
    contact->chnlName = channel->getSensorTypeName();
  }
  m_listContacts.refillItems();
}

void CDlgSeegProbeSetup::OnItemchangedContactList(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_listContacts.refreshProbe();
  CSeegProbeqv* probe = m_listContacts.m_pProbe;
  if (!probe) return;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // The list reports a row losing its selection as well as one gaining it, so a single click can
  // bring several calls. An index of -1 means no contact belongs to the change, and the fields
  // stay as they are.
  const int index = m_listContacts.selectContact4Row(change->iItem);
  const SEEG_CONTACT* contact = index != -1 ? probe->getContact(index) : nullptr;
  if (!contact) return;
  // These are static members of CMEGDataqv, one set for the whole program, so they hold the
  // contact selected last, whichever probe it belongs to.
  CMEGDataqv::m_dSelectSeegProbeContactX = contact->pos[0];
  CMEGDataqv::m_dSelectSeegProbeContactY = contact->pos[1];
  CMEGDataqv::m_dSelectSeegProbeContactZ = contact->pos[2];
  if (contact->chnlId >= 0) m_nChannelID = contact->chnlId;
  m_strContactName = contact->cntctName;
  showFields();
}

void CDlgSeegProbeSetup::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  if (!m_listContacts.GetSafeHwnd()) return;
  CRect r;
  m_listContacts.GetWindowRect(&r);
  ScreenToClient(&r);
  // Only the contact list follows the window size; the controls above it stay in place. With cy =
  // 500 and r.top = 360 the list becomes 130 high and ends 10 pixels above the bottom edge.
  m_listContacts.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top, FALSE);
  m_listContacts.Invalidate(FALSE);
}
