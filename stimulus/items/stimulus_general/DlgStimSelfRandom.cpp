// The "Stimulus/presentation Self-Random" dialog's template and its eight values.
#include "stimulus/items/stimulus_general/DlgStimSelfRandom.h"
#include "stimulus/items/stimulus_general/DlgBasicStimulationSetup.h"

#include "stimulus/items/stimulus_general/StimSelfRandom.h"

namespace {

// Edits the time limits and switches of a self-random object, in two matching halves: stimulation
// time on the left, interval on the right. Values travel from the object to the members in
// OnInitDialog, between members and controls in DoDataExchange, and back to the object in OnOK.
// The eight fields appear in all three places and must stay paired with the same control and
// member. Cancel leaves the object as it was, because nothing is stored before OnOK.
const afxui::DialogTemplateRegistration registerStimSelfRandom({
    .id = IDD_DLG_STIM_SELF_RANDOM,
    .caption = "Stimulus/presentation Self-Random",
    .cx = 310,
    .cy = 132,
    .controls = {
        {0, afxui::Control::GroupBox, "Stimulation Time Random", 7, 7, 145, 95},
        {0, afxui::Control::Text, "Minimum (ms)", 14, 22, 60, 8},
        {IDC_EDIT_SELF_RANDOM_STIM_MIN, afxui::Control::Edit, "", 80, 20, 65, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Maximum (ms)", 14, 40, 60, 8},
        {IDC_EDIT_SELF_RANDOM_STIM_MAX, afxui::Control::Edit, "", 80, 38, 65, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_SELF_RANDOM_STIM_APPLY, afxui::Control::CheckBox, "Apply Random Stimulation", 14, 60, 130, 10,
         WS_TABSTOP},
        {IDC_CHECK_SELF_RANDOM_STIM_OVERTHROW, afxui::Control::CheckBox, "Overthrow Paradigm Random Time", 14, 78, 135,
         10, WS_TABSTOP},
        {0, afxui::Control::GroupBox, "Interval  Random", 158, 7, 145, 95},
        {0, afxui::Control::Text, "Minimum (ms)", 165, 22, 60, 8},
        {IDC_EDIT_SELF_RANDOM_INTVL_MIN, afxui::Control::Edit, "", 231, 20, 65, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Maximum (ms)", 165, 40, 60, 8},
        {IDC_EDIT_SELF_RANDOM_INTVL_MAX, afxui::Control::Edit, "", 231, 38, 65, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_SELF_RANDOM_INTVL_APPLY, afxui::Control::CheckBox, "Apply Random Stimulation", 165, 60, 130, 10,
         WS_TABSTOP},
        {IDC_CHECK_SELF_RANDOM_INTVL_OVERTHROW, afxui::Control::CheckBox, "Overthrow Paradigm Random Interval", 165, 78,
         135, 10, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 196, 111, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 253, 111, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgStimSelfRandom, CDialogEx)

CDlgStimSelfRandom::CDlgStimSelfRandom(CStimSelfRandomqv* random, CWnd* parent)
    : CDialogEx(IDD, parent), m_pRandom(random) {}

CDlgStimSelfRandom::~CDlgStimSelfRandom() = default;

void CDlgStimSelfRandom::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The direction depends on pDX: the same lines fill the controls under UpdateData(FALSE) and
  // read them under UpdateData(TRUE). A number that cannot be parsed stops the exchange at its
  // line, so members further down keep their former values.
  DDX_Text(pDX, IDC_EDIT_SELF_RANDOM_STIM_MIN, m_fStimMin);
  DDX_Text(pDX, IDC_EDIT_SELF_RANDOM_STIM_MAX, m_fStimMax);
  DDX_Check(pDX, IDC_CHECK_SELF_RANDOM_STIM_APPLY, m_bStimApply);
  DDX_Check(pDX, IDC_CHECK_SELF_RANDOM_STIM_OVERTHROW, m_bStimOverthrow);
  DDX_Text(pDX, IDC_EDIT_SELF_RANDOM_INTVL_MIN, m_fIntvlMin);
  DDX_Text(pDX, IDC_EDIT_SELF_RANDOM_INTVL_MAX, m_fIntvlMax);
  DDX_Check(pDX, IDC_CHECK_SELF_RANDOM_INTVL_APPLY, m_bIntvlApply);
  DDX_Check(pDX, IDC_CHECK_SELF_RANDOM_INTVL_OVERTHROW, m_bIntvlOverthrow);
}

BOOL CDlgStimSelfRandom::OnInitDialog() {
  // With no object the members keep what they had, by default 200 to 600 for stimulation and 100
  // to 300 for the interval.
  if (m_pRandom) {
    m_fStimMin = m_pRandom->m_fStimTimeMin;
    m_fStimMax = m_pRandom->m_fStimTimeMax;
    m_bStimApply = m_pRandom->m_bApplyStimTime;
    m_bStimOverthrow = m_pRandom->m_bOverthrowStimTime;
    m_fIntvlMin = m_pRandom->m_fIntvlMin;
    m_fIntvlMax = m_pRandom->m_fIntvlMax;
    m_bIntvlApply = m_pRandom->m_bApplyIntvl;
    m_bIntvlOverthrow = m_pRandom->m_bOverthrowIntvl;
  }
  // Comes after the copy because the base call is what sends the members to the controls.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_STIMULUS_GENERAL), TRUE);
  return TRUE;
}

void CDlgStimSelfRandom::OnOK() {
  // A failed exchange returns before the first assignment, so the object is not left half updated
  // and the dialog stays open for correction.
  if (!UpdateData(TRUE)) return;
  if (m_pRandom) {
    m_pRandom->m_fStimTimeMin = m_fStimMin;
    m_pRandom->m_fStimTimeMax = m_fStimMax;
    m_pRandom->m_bApplyStimTime = m_bStimApply;
    m_pRandom->m_bOverthrowStimTime = m_bStimOverthrow;
    m_pRandom->m_fIntvlMin = m_fIntvlMin;
    m_pRandom->m_fIntvlMax = m_fIntvlMax;
    m_pRandom->m_bApplyIntvl = m_bIntvlApply;
    m_pRandom->m_bOverthrowIntvl = m_bIntvlOverthrow;
  }
  // Ends the dialog directly, as the exchange has already run; the base OnOK would run it a second
  // time.
  EndDialog(IDOK);
}
