// The "Kaiser filter " dialog: its template, the type buttons and the design step.
#include "stimulus/sound/sound_process/DlgKaiserFilter.h"

#include "stimulus/sound/sound_process/KaiserFilterqv.h"

namespace {

// Collects the band edges, attenuation and transition width and passes them to a filter object
// that the caller lends through m_pFilter. The type buttons set m_type and lock the edge that the
// type fixes: the lower one for low pass, the upper one for high pass. "Design" and OK both go
// through designFilter, which reads the fields, sets up the filter and shows the estimated order.
// The limits of the fields come from the rate in m_wfx, so the caller has to fill it before the
// dialog reads them.
const afxui::DialogTemplateRegistration registerKaiserFilter({
    .id = IDD_DLG_KAISER_FILTER,
    .caption = "Kaiser filter ",
    .cx = 230,
    .cy = 150,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_RADIO_KAISER_LOW, afxui::Control::RadioButton, "Low pass", 10, 8, 60, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_KAISER_BAND, afxui::Control::RadioButton, "Band pass", 80, 8, 60, 10},
        {IDC_RADIO_KAISER_HIGH, afxui::Control::RadioButton, "High pass", 150, 8, 60, 10},
        {0, afxui::Control::Text, "Passband", 10, 30, 60, 8},
        {IDC_EDIT_KAISER_PASS_LOW, afxui::Control::Edit, "", 75, 27, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP},
        {0, afxui::Control::Text, "To", 130, 30, 12, 8},
        {IDC_EDIT_KAISER_PASS_HIGH, afxui::Control::Edit, "", 145, 27, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Hz", 200, 30, 15, 8},
        {0, afxui::Control::Text, "Stop band attenuation", 10, 52, 80, 8},
        {IDC_EDIT_KAISER_ATTENUATION, afxui::Control::Edit, "", 95, 49, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "dB", 150, 52, 15, 8},
        {0, afxui::Control::Text, "Transition band", 10, 74, 80, 8},
        {IDC_EDIT_KAISER_TRANSITION, afxui::Control::Edit, "", 95, 71, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Hz", 150, 74, 15, 8},
        {0, afxui::Control::Text, "Filter order", 10, 96, 80, 8},
        {IDC_EDIT_KAISER_ORDER, afxui::Control::Edit, "", 95, 93, 50, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_BUTTON_KAISER_DESIGN, afxui::Control::PushButton, "Design", 160, 93, 50, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 50, 125, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 130, 125, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgKaiserFilter, CDialog)

BEGIN_MESSAGE_MAP(CDlgKaiserFilter, CDialog)
  ON_BN_CLICKED(IDC_RADIO_KAISER_LOW, &CDlgKaiserFilter::OnLowPass)
  ON_BN_CLICKED(IDC_RADIO_KAISER_BAND, &CDlgKaiserFilter::OnBandPass)
  ON_BN_CLICKED(IDC_RADIO_KAISER_HIGH, &CDlgKaiserFilter::OnHighPass)
  ON_BN_CLICKED(IDC_BUTTON_KAISER_DESIGN, &CDlgKaiserFilter::OnDesign)
END_MESSAGE_MAP()

CDlgKaiserFilter::CDlgKaiserFilter(CWnd* parent) : CDialog(IDD, parent) {}
CDlgKaiserFilter::~CDlgKaiserFilter() = default;

void CDlgKaiserFilter::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Half the sampling rate is the highest frequency the sound can hold, so it bounds both edges: a
  // rate of 44100 allows 0 to 22050. With a rate of 0 the range shrinks to 0..0 and the default
  // upper edge of 1000 is refused.
  const float half = m_wfx.nSamplesPerSec / 2.0f;
  DDX_Text(pDX, IDC_EDIT_KAISER_PASS_LOW, m_passLow);
  DDV_MinMaxFloat(pDX, m_passLow, 0.0f, half);
  DDX_Text(pDX, IDC_EDIT_KAISER_PASS_HIGH, m_passHigh);
  DDV_MinMaxFloat(pDX, m_passHigh, 0.0f, half);
  DDX_Text(pDX, IDC_EDIT_KAISER_ATTENUATION, m_attenuation);
  DDV_MinMaxFloat(pDX, m_attenuation, 21.0f, 120.0f);
  DDX_Text(pDX, IDC_EDIT_KAISER_TRANSITION, m_transition);
  // A transition of 0 would make the order estimate divide by zero and ask for an endless filter.
  DDV_MinMaxFloat(pDX, m_transition, 1.0f, half > 1.0f ? half : 1.0f);
  DDX_Text(pDX, IDC_EDIT_KAISER_ORDER, m_order);
}

BOOL CDlgKaiserFilter::OnInitDialog() {
  // The values are set before the base call, whose data exchange writes them into the edits.
  // Anything the caller stored in these members is replaced here.
  m_passLow = 0;
  m_passHigh = 1000;
  m_transition = 500;
  m_attenuation = 60;
  m_order = 58;
  m_type = 1;
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_RADIO_KAISER_LOW, IDC_RADIO_KAISER_HIGH, IDC_RADIO_KAISER_LOW);
  // Low pass is the initial type, so its lower edge starts locked, as OnLowPass would leave it.
  GetDlgItem(IDC_EDIT_KAISER_PASS_LOW)->EnableWindow(FALSE);
  return TRUE;
}

void CDlgKaiserFilter::OnLowPass() {
  m_type = 1;
  m_passLow = 0;
  // The edit has to change along with the member, because designFilter reads the fields back and a
  // stale text would win.
  SetDlgItemText(IDC_EDIT_KAISER_PASS_LOW, "0");
  GetDlgItem(IDC_EDIT_KAISER_PASS_LOW)->EnableWindow(FALSE);
  GetDlgItem(IDC_EDIT_KAISER_PASS_HIGH)->EnableWindow(TRUE);
}

// Both edges open for typing and keep what the previous type left in them.
void CDlgKaiserFilter::OnBandPass() {
  m_type = 2;
  GetDlgItem(IDC_EDIT_KAISER_PASS_LOW)->EnableWindow(TRUE);
  GetDlgItem(IDC_EDIT_KAISER_PASS_HIGH)->EnableWindow(TRUE);
}

void CDlgKaiserFilter::OnHighPass() {
  m_type = 3;
  m_passHigh = m_wfx.nSamplesPerSec / 2.0f;
  CString t;
  // The integer division keeps the text within the limit in DoDataExchange: a rate of 11025 gives
  // "5512", below the bound of 5512.5. On the next read this text replaces the value set above.
  t.Format("%u", static_cast<unsigned>(m_wfx.nSamplesPerSec / 2));
  SetDlgItemText(IDC_EDIT_KAISER_PASS_HIGH, t);
  GetDlgItem(IDC_EDIT_KAISER_PASS_LOW)->EnableWindow(TRUE);
  GetDlgItem(IDC_EDIT_KAISER_PASS_HIGH)->EnableWindow(FALSE);
}

// Without a filter the fields are still validated and the result is true, so OK can close the
// dialog.
bool CDlgKaiserFilter::designFilter() {
  if (!UpdateData(TRUE)) return false;
  if (m_pFilter) {
    m_pFilter->setRate(static_cast<float>(m_wfx.nSamplesPerSec));
    m_pFilter->setPassLow(m_passLow);
    m_pFilter->setPassHigh(m_passHigh);
    m_pFilter->setAttenuation(m_attenuation);
    m_pFilter->setTransition(m_transition);
    m_pFilter->setFilterType(m_type);  // the order estimate checks the design of this type
    m_order = m_pFilter->estimateOrder();
    m_pFilter->design();
  }
  // Writes the new order into its read-only field.
  UpdateData(FALSE);
  return true;
}

void CDlgKaiserFilter::OnDesign() { designFilter(); }

void CDlgKaiserFilter::OnOK() {
  if (!designFilter()) return;
  // The fields were already read by designFilter, so the dialog ends directly. The pointer is
  // dropped, not deleted, and has to be set again before another run.
  m_pFilter = nullptr;
  EndDialog(IDOK);
}
