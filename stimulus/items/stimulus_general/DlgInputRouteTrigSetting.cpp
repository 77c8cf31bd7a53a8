// The "Input Route Trigger Settings" dialog's template, the route setup and the routing switch.
#include "stimulus/items/stimulus_general/DlgInputRouteTrigSetting.h"
#include "stimulus/items/stimulus_general/DlgBasicStimulationSetup.h"

#include "acquisition/ports/trigger_response/InputRouteTrigPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"

namespace {

// Switches input routing on or off for a package and opens the setup that links responses to
// triggers. The check box starts from the constructor's routing argument, not from the package,
// and OnOK copies its state into the package. Route setup goes through the face object and is
// separate from that OK step.
const afxui::DialogTemplateRegistration registerInputRouteTrigSetting({
    .id = IDD_DLG_INPUT_ROUTE_TRIG_SETTING,
    .caption = "Input Route Trigger Settings",
    .cx = 166,
    .cy = 66,
    .controls = {
        {IDC_BUTTON_INPUT_ROUTE_SETUP, afxui::Control::PushButton, "Route Setup", 7, 7, 70, 14, WS_TABSTOP},
        {IDC_CHECK_INPUT_ROUTE_ROUTING, afxui::Control::CheckBox, "Routing", 90, 9, 60, 10, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 27, 42, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 89, 42, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgInputRouteTrigSetting, CDialog)

BEGIN_MESSAGE_MAP(CDlgInputRouteTrigSetting, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_INPUT_ROUTE_SETUP, &CDlgInputRouteTrigSetting::OnRouteSetup)
END_MESSAGE_MAP()

CDlgInputRouteTrigSetting::CDlgInputRouteTrigSetting(CTriggerResponseFaceqv* face, CInputRouteTrigPackageqv* pkg,
                                                     int routing, CWnd* parent)
    : CDialog(IDD, parent), m_bRouting(routing ? 1 : 0), m_pFace(face), m_pPackage(pkg) {}

CDlgInputRouteTrigSetting::~CDlgInputRouteTrigSetting() = default;

BOOL CDlgInputRouteTrigSetting::OnInitDialog() {
  // The base call fills the check box from m_bRouting, which the constructor has already reduced
  // to 0 or 1; a routing argument of 5, for example, shows as checked.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_STIMULUS_GENERAL), TRUE);
  return TRUE;
}

void CDlgInputRouteTrigSetting::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_CHECK_INPUT_ROUTE_ROUTING, m_bRouting);
}

void CDlgInputRouteTrigSetting::OnRouteSetup() {
  // Both pointers default to null, and the button does nothing unless both were given.
  if (m_pFace && m_pPackage) m_pFace->setupResponse2TrigPackage(m_pPackage);
}

void CDlgInputRouteTrigSetting::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Without a package the choice remains in m_bRouting, where the caller can read it after
  // DoModal.
  if (m_pPackage) m_pPackage->m_bRouteSwitch = m_bRouting != 0;
  EndDialog(IDOK);
}
