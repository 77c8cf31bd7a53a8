// "Setup Keyboard Response": the keypad input-route package's expected response and send flags.
#include "acquisition/ports/trigger_response/DlgInputRouteTrigKeypad.h"

#include "acquisition/ports/trigger_response/InputRouteTrigPackage.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"

namespace {

using D = CDlgInputRouteTrigKeypad;
using afxui::Control;

// Lays out a modal dialog and moves one route package's expected response and four send flags into
// its controls and back. On opening, values go from the package to the members and then to the
// controls; OK takes them the other way, and Cancel leaves them as they were. The four trigger
// buttons do not wait for OK: each fills its slot in the package at the click. A flag marks the
// times when the code itself writes the controls, so that the key box's change handler ignores
// them.
afxui::DialogTemplate keypadTemplate() {
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "Setup Keyboard Response",
                          .cx = 250,
                          .cy = 168,
                          .fontName = "MS Shell Dlg",
                          .fontSize = 8,
                          .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          .controls = {}};
  auto add = [&t](int id, Control kind, const char* text, int x, int y, int cx, int cy, DWORD style = 0) {
    t.controls.push_back({id, kind, text, x, y, cx, cy, style});
  };
  add(IDC_STATIC, Control::GroupBox, "Response", 7, 7, 236, 74);
  // The four modes in their order 0-3, one group.
  add(D::kIdAnyKey, Control::RadioButton, "Any Key", 14, 20, 60, 10, WS_GROUP | WS_TABSTOP);
  // This and the next two buttons carry no WS_GROUP, which keeps them in the group begun by Any
  // Key. DDX_Radio numbers them by position, and that number is stored as the mode, so moving a
  // button changes what saved modes mean.
  add(D::kIdSpecificKey, Control::RadioButton, "Specific Key ", 14, 34, 60, 10);
  add(D::kIdEntireString, Control::RadioButton, "Entire String", 14, 48, 60, 10);
  add(D::kIdKeysInString, Control::RadioButton, "Key(s) in String", 14, 62, 66, 10);
  // WS_GROUP here ends the radio group above.
  add(D::kIdKeyChar, Control::Edit, "", 84, 32, 20, 14, ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP);
  // Read-only because the code follows from the character box beside it.
  add(D::kIdKeyCode, Control::Edit, "", 108, 32, 40, 14, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP);
  add(D::kIdExpectedString, Control::Edit, "", 84, 50, 150, 14, ES_AUTOHSCROLL | WS_TABSTOP);
  add(IDC_STATIC, Control::GroupBox, "Response Action", 7, 86, 236, 58);
  add(D::kIdSendNoResponse, Control::CheckBox, "Non-Response Triggering ", 14, 98, 100, 10, WS_TABSTOP);
  add(D::kIdSendResponse, Control::CheckBox, "Response Triggering", 14, 112, 100, 10, WS_TABSTOP);
  add(D::kIdSendMatch, Control::CheckBox, "Match Triggering", 14, 126, 100, 10, WS_TABSTOP);
  add(D::kIdSendMismatch, Control::CheckBox, "Mismatch Triggering", 124, 126, 100, 10, WS_TABSTOP);
  add(D::kIdNoResponse, Control::PushButton, "No Response", 124, 96, 54, 14, WS_TABSTOP);
  add(D::kIdResponse, Control::PushButton, "Response", 182, 96, 54, 14, WS_TABSTOP);
  add(D::kIdResponseMatch, Control::PushButton, "Response Match", 124, 110, 54, 14, WS_TABSTOP);
  add(D::kIdResponseMismatch, Control::PushButton, "Response Mismatch", 182, 110, 54, 14, WS_TABSTOP);
  add(IDOK, Control::DefPushButton, "OK", 139, 150, 50, 14, WS_TABSTOP);
  add(IDCANCEL, Control::PushButton, "Cancel", 193, 150, 50, 14, WS_TABSTOP);
  return t;
}

// Registers the template while the program's static objects are built, so that the constructor's
// IDD finds it later.
const afxui::DialogTemplateRegistration registerKeypad(keypadTemplate());

// The key of a one-character text: its first code unit, 0 when empty.
UINT firstKey(const CString& text) { return text.IsEmpty() ? 0u : static_cast<UINT>(text[0]); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgInputRouteTrigKeypad, CDialog)

BEGIN_MESSAGE_MAP(CDlgInputRouteTrigKeypad, CDialog)
  ON_BN_CLICKED(kIdNoResponse, &CDlgInputRouteTrigKeypad::OnNoResponse)
  ON_BN_CLICKED(kIdResponse, &CDlgInputRouteTrigKeypad::OnResponse)
  ON_BN_CLICKED(kIdResponseMatch, &CDlgInputRouteTrigKeypad::OnResponseMatch)
  ON_BN_CLICKED(kIdResponseMismatch, &CDlgInputRouteTrigKeypad::OnResponseMismatch)
  ON_EN_CHANGE(kIdKeyChar, &CDlgInputRouteTrigKeypad::OnChangeKeyChar)
END_MESSAGE_MAP()

CDlgInputRouteTrigKeypad::CDlgInputRouteTrigKeypad(CWnd* parent) : CDialog(IDD, parent) {}

CDlgInputRouteTrigKeypad::~CDlgInputRouteTrigKeypad() = default;

void CDlgInputRouteTrigKeypad::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, kIdAnyKey, m_nKeyboardMode);
  DDX_Text(pDX, kIdKeyCode, m_nKeyCode);
  DDX_Text(pDX, kIdExpectedString, m_sExpectedString);
  DDX_Text(pDX, kIdKeyChar, m_sKeyChar);
  // Has to follow the exchange of the same control directly, as MFC ties the check to the control
  // handled last. More than one character makes UpdateData(TRUE) fail.
  DDV_MaxChars(pDX, m_sKeyChar, 1);
  // The index order (no response, response, match, mismatch) is shared with showKeypadRoute and
  // applyKeypadRoute and must change in all three together.
  DDX_Check(pDX, kIdSendNoResponse, m_bSend[0]);
  DDX_Check(pDX, kIdSendResponse, m_bSend[1]);
  DDX_Check(pDX, kIdSendMatch, m_bSend[2]);
  DDX_Check(pDX, kIdSendMismatch, m_bSend[3]);
}

BOOL CDlgInputRouteTrigKeypad::OnInitDialog() {
  // The base call fills the controls for the first time. m_initialised is still false, so change
  // messages it causes are ignored.
  CDialog::OnInitDialog();
  m_initialised = true;
  showKeypadRoute();
  return TRUE;
}

// Writing the key box can send EN_CHANGE, and OnChangeKeyChar would then read controls that are
// only partly filled. The old flag value is put back instead of false, so a nested call does not
// lift the guard for the outer one.
void CDlgInputRouteTrigKeypad::show() {
  const bool was = m_showing;
  m_showing = true;
  UpdateData(FALSE);
  m_showing = was;
}

void CDlgInputRouteTrigKeypad::showKeypadRoute() {
  if (!m_pRoutePackage) return;
  // Without an expected response the mode, key and string keep their member values, but the send
  // flags below are still shown.
  if (const CResponsePackageqv* expected = m_pRoutePackage->m_pExpectedResponse.get()) {
    m_nKeyboardMode = expected->m_nKeyboardResponseMode;
    m_nKeyCode = static_cast<UINT>(expected->m_nKeyCode);
    // The key as one character; a code that is no character shows nothing.
    m_sKeyChar = expected->m_nKeyCode > 0 && expected->m_nKeyCode <= 0xFFFF
                     ? CString::Formatted(CString("%c"), expected->m_nKeyCode)
                     : CString();
    m_sExpectedString = expected->m_strKeyStrokes;
  }
  m_bSend[0] = m_pRoutePackage->m_bSendNoResponse ? 1 : 0;
  m_bSend[1] = m_pRoutePackage->m_bSendResponse ? 1 : 0;
  m_bSend[2] = m_pRoutePackage->m_bSendMatch ? 1 : 0;
  m_bSend[3] = m_pRoutePackage->m_bSendMismatch ? 1 : 0;
  show();
}

void CDlgInputRouteTrigKeypad::applyKeypadRoute() {
  if (!UpdateData(TRUE) || !m_pRoutePackage) return;
  // The choices need an expected response to live in.
  if (!m_pRoutePackage->m_pExpectedResponse && !m_pRoutePackage->initKeyboardResponse()) return;
  CResponsePackageqv& expected = *m_pRoutePackage->m_pExpectedResponse;
  expected.m_nKeyboardResponseMode = m_nKeyboardMode;
  expected.m_strKeyStrokes = m_sExpectedString;
  // The code comes from the character, not from the read-only box: A gives 65 and an empty box
  // gives 0.
  m_nKeyCode = firstKey(m_sKeyChar);
  expected.m_nKeyCode = static_cast<int>(m_nKeyCode);
  m_pRoutePackage->m_bSendNoResponse = m_bSend[0] != 0;
  m_pRoutePackage->m_bSendResponse = m_bSend[1] != 0;
  m_pRoutePackage->m_bSendMatch = m_bSend[2] != 0;
  m_pRoutePackage->m_bSendMismatch = m_bSend[3] != 0;
}

// Takes the slot by reference so that a new package is owned by the route at once and stays there
// even if the dialog is cancelled. setupTrigPackage gets only a plain pointer.
void CDlgInputRouteTrigKeypad::setupTrigger(std::unique_ptr<CTriggerPackageqv>& slot) {
  if (!m_pRoutePackage) return;
  if (!slot) slot = std::make_unique<CTriggerPackageqv>();
  m_pRoutePackage->setupTrigPackage(slot.get());
}

void CDlgInputRouteTrigKeypad::OnNoResponse() {
  // The check must come before the call, since naming the slot already goes through the package
  // pointer; the one inside setupTrigger would be too late.
  if (m_pRoutePackage) setupTrigger(m_pRoutePackage->m_pNoResponseTrig);
}

void CDlgInputRouteTrigKeypad::OnResponse() {
  if (m_pRoutePackage) setupTrigger(m_pRoutePackage->m_pResponseTrig);
}

void CDlgInputRouteTrigKeypad::OnResponseMatch() {
  if (m_pRoutePackage) setupTrigger(m_pRoutePackage->m_pMatchTrig);
}

void CDlgInputRouteTrigKeypad::OnResponseMismatch() {
  if (m_pRoutePackage) setupTrigger(m_pRoutePackage->m_pMismatchTrig);
}

void CDlgInputRouteTrigKeypad::OnChangeKeyChar() {
  // The flags are tested first so that nothing is read from the controls during set-up or show().
  // A failed check leaves the previous code in place.
  if (!m_initialised || m_showing || !UpdateData(TRUE)) return;
  m_nKeyCode = firstKey(m_sKeyChar);
  // Rewrites every control to display the new code. Unsaved entries in the others survive because
  // UpdateData(TRUE) has just read them into the members.
  show();
}

void CDlgInputRouteTrigKeypad::OnOK() {
  // applyKeypadRoute returns nothing, so a rejected entry is caught here and the dialog stays
  // open. With no package the dialog still closes with IDOK and stores nothing.
  if (!UpdateData(TRUE)) return;
  applyKeypadRoute();
  EndDialog(IDOK);
}
