// The "Velocity Settings" dialog of the waveform movie.
#include "app/SoravexViewMovieSettings.h"

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"

#include <algorithm>

namespace {

using afxui::Control;
using D = CDlgMovieSettings;

// The static local is built on the first call and lives until the program ends, so the returned
// reference stays valid for every dialog made from it.
const afxui::DialogTemplate& movieTemplate() {
  static const afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "Velocity Settings",
      .cx = 131,
      .cy = 108,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {IDC_STATIC, Control::Text, "Velocity", 10, 10, 34, 8},
          {D::IDC_VELOCITY, Control::Edit, "", 48, 7, 51, 15, ES_AUTOHSCROLL},
          {D::IDC_VELOCITY_SPIN, Control::Spin, "", 103, 7, 21, 14},
          {IDC_STATIC, Control::Text, "Step", 10, 32, 34, 8},
          {D::IDC_STEP, Control::Edit, "", 48, 29, 51, 15, ES_AUTOHSCROLL},
          {D::IDC_STEP_SPIN, Control::Spin, "", 103, 29, 21, 14},
          {IDC_STATIC, Control::Text, "Pg Points", 10, 52, 34, 8},
          {D::IDC_PAGE_POINTS, Control::Edit, "", 48, 49, 51, 15, ES_AUTOHSCROLL | ES_READONLY},
          {D::IDC_GET, Control::PushButton, "Get", 102, 49, 22, 14},
          {D::IDC_CHANGE_SELECTION, Control::CheckBox, "Change Selection", 10, 70, 114, 10},
          {D::IDC_APPLY, Control::PushButton, "Apply", 7, 87, 34, 14},
          {IDOK, Control::DefPushButton, "OK", 48, 87, 34, 14},
          {IDCANCEL, Control::PushButton, "Cancel", 89, 87, 29, 14},
      }};
  return t;
}

}  // namespace

// The spin buttons have no entry here; their notifications are picked out in OnNotify().
BEGIN_MESSAGE_MAP(CDlgMovieSettings, CDialog)
  ON_EN_CHANGE(IDC_VELOCITY, &CDlgMovieSettings::onVelocityChanged)
  ON_EN_CHANGE(IDC_STEP, &CDlgMovieSettings::onStepChanged)
  ON_BN_CLICKED(IDC_GET, &CDlgMovieSettings::onGet)
  ON_BN_CLICKED(IDC_CHANGE_SELECTION, &CDlgMovieSettings::onChangeSelection)
  ON_BN_CLICKED(IDC_APPLY, &CDlgMovieSettings::onApply)
END_MESSAGE_MAP()

// The template goes with the dialog, not through the program-wide registry: other libraries
// use the same resource number for their own dialogs.
CDlgMovieSettings::CDlgMovieSettings(CWnd* parent) : CDialog(movieTemplate(), parent) {}

BOOL CDlgMovieSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // Copies the members into the controls, so the opener has to fill them in before the dialog is
  // shown.
  UpdateData(FALSE);
  return TRUE;
}

// Both directions run through this one list, so reading after an edit of one field refreshes all
// four members.
void CDlgMovieSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_VELOCITY, m_nVelocity);
  DDX_Text(pDX, IDC_STEP, m_nStep);
  DDX_Text(pDX, IDC_PAGE_POINTS, m_nPagePoints);
  DDX_Check(pDX, IDC_CHANGE_SELECTION, m_bChangeSelection);
}

// A null pointer means that value is not bound to a document; the member still holds it.
void CDlgMovieSettings::writeThrough() {
  if (m_pVelocity) *m_pVelocity = m_nVelocity;
  if (m_pStep) *m_pStep = m_nStep;
}

void CDlgMovieSettings::onVelocityChanged() {
  // Text that cannot be read as a number makes UpdateData() fail, and the document then keeps its
  // last value.
  if (!UpdateData(TRUE)) return;
  if (m_pVelocity) *m_pVelocity = m_nVelocity;
}

void CDlgMovieSettings::onStepChanged() {
  if (!UpdateData(TRUE)) return;
  if (m_pStep) *m_pStep = m_nStep;
}

BOOL CDlgMovieSettings::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  const bool spin = header && header->code == UDN_DELTAPOS &&
                    (header->idFrom == static_cast<UINT_PTR>(IDC_VELOCITY_SPIN) ||
                     header->idFrom == static_cast<UINT_PTR>(IDC_STEP_SPIN));
  // Everything else must go to the base class, or other controls would lose their notifications.
  if (!spin) return CDialog::OnNotify(wParam, lParam, result);
  const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
  int& value = header->idFrom == static_cast<UINT_PTR>(IDC_VELOCITY_SPIN) ? m_nVelocity : m_nStep;
  // Reads typed text first, so the step starts from what the field shows; value is a reference and
  // sees the new number.
  UpdateData(TRUE);
  // A delta of -1 turns 100 into 101; any other delta turns 100 into 99, and 1 stays 1.
  value = delta == -1 ? value + 1 : std::max(value - 1, 1);
  writeThrough();
  UpdateData(FALSE);
  *result = 0;
  // The zero result lets the spin control go on with its change, and TRUE marks the notification
  // as handled.
  return TRUE;
}

void CDlgMovieSettings::onGet() {
  if (!UpdateData(TRUE)) return;
  if (m_nPagePoints > 1) {
    // Half a page becomes the step: 1000 points give 500, and 3 give 1. The test above keeps the
    // step from becoming 0, and the limit is applied before the 64-bit value is narrowed to int.
    m_nStep = static_cast<int>(std::min<INT64>(m_nPagePoints / 2, 0x7FFFFFFF));
    if (m_pStep) *m_pStep = m_nStep;
  }
  UpdateData(FALSE);
}

// The check box is kept in its member only; writeThrough() does not carry it.
void CDlgMovieSettings::onChangeSelection() { UpdateData(TRUE); }

void CDlgMovieSettings::onApply() {
  if (!UpdateData(TRUE)) return;
  writeThrough();
}
