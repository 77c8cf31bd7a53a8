// "Butterworth Filter  Settings".
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterButterworthSet.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"

namespace {

using D = CDlgMEGSpctmFilterButterworthSet;
using afxui::Control;
using afxui::DialogControl;

DialogControl check(int id, int x, int y, int w, const char* t) { return {id, Control::CheckBox, t, x, y, w, 10, WS_TABSTOP}; }
DialogControl edit(int id, int x, int y, int w) { return {id, Control::Edit, "", x, y, w, 12, ES_AUTOHSCROLL | WS_TABSTOP}; }

afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Butterworth Filter  Settings";
  t.cx = 300;
  t.cy = 170;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      check(D::IDC_LOW_PASS, 7, 9, 60, "Low Pass"),       edit(D::IDC_LOW_HZ, 70, 7, 50),
      check(D::IDC_HIGH_PASS, 7, 27, 60, "High Pass"),    edit(D::IDC_HIGH_HZ, 70, 25, 50),
      check(D::IDC_BAND_PASS, 7, 45, 60, "Band Pass"),    edit(D::IDC_BAND_LOW, 70, 43, 50),
      edit(D::IDC_BAND_HIGH, 125, 43, 50),                check(D::IDC_NOTCH, 7, 63, 60, "Notch"),
      edit(D::IDC_NOTCH_LOW, 70, 61, 50),                 edit(D::IDC_NOTCH_HIGH, 125, 61, 50),
      check(D::IDC_POWER, 7, 81, 60, "Power  Noise"),     edit(D::IDC_POWER_CENTRE, 70, 79, 50),
      edit(D::IDC_POWER_WIDTH, 125, 79, 50),              edit(D::IDC_HARMONICS, 180, 79, 30),
      check(D::IDC_DC, 7, 101, 80, "Apply DC-Offset"),    edit(D::IDC_RANGE_BEGIN, 90, 99, 50),
      edit(D::IDC_RANGE_END, 145, 99, 50),                check(D::IDC_ALL_TRIALS, 7, 121, 60, "All Trials"),
      check(D::IDC_LOAD_RAW, 70, 121, 70, "Load Raw Data"),
      {D::IDC_START, Control::PushButton, "Start", 180, 148, 54, 14, WS_TABSTOP},
      {IDOK, Control::DefPushButton, "Exit", 239, 148, 54, 14, WS_TABSTOP},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMEGSpctmFilterButterworthSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMEGSpctmFilterButterworthSet, CDialogEx)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
END_MESSAGE_MAP()

CDlgMEGSpctmFilterButterworthSet::CDlgMEGSpctmFilterButterworthSet(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgMEGSpctmFilterButterworthSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_LOW_PASS, m_lowOn);
  DDX_Check(pDX, IDC_HIGH_PASS, m_highOn);
  DDX_Check(pDX, IDC_BAND_PASS, m_bandOn);
  DDX_Check(pDX, IDC_NOTCH, m_notchOn);
  DDX_Check(pDX, IDC_POWER, m_powerOn);
  DDX_Text(pDX, IDC_LOW_HZ, m_lowHz);
  DDX_Text(pDX, IDC_HIGH_HZ, m_highHz);
  DDX_Text(pDX, IDC_BAND_LOW, m_bandLow);
  DDX_Text(pDX, IDC_BAND_HIGH, m_bandHigh);
  DDX_Text(pDX, IDC_NOTCH_LOW, m_notchLow);
  DDX_Text(pDX, IDC_NOTCH_HIGH, m_notchHigh);
  DDX_Text(pDX, IDC_POWER_CENTRE, m_powerCentre);
  DDX_Text(pDX, IDC_POWER_WIDTH, m_powerWidth);
  DDX_Text(pDX, IDC_HARMONICS, m_harmonics);
  DDX_Check(pDX, IDC_DC, m_dc);
  DDX_Text(pDX, IDC_RANGE_BEGIN, m_rangeBegin);
  DDX_Text(pDX, IDC_RANGE_END, m_rangeEnd);
  DDX_Check(pDX, IDC_ALL_TRIALS, m_allTrials);
  DDX_Check(pDX, IDC_LOAD_RAW, m_loadRaw);
}

void CDlgMEGSpctmFilterButterworthSet::OnOK() {
  UpdateData(TRUE);
  applyToFilter();
  ShowWindow(SW_HIDE);
}

bool CDlgMEGSpctmFilterButterworthSet::takeData() {
  if (!m_pFilter) return false;
  m_pFilter->m_pDataSetList = m_pDataSetList;
  m_pFilter->updateMEGData();
  m_pMEGData = m_pFilter->m_pMEGData;
  m_pSpctmTrial = m_pFilter->m_pSpctmTrial;
  return m_pMEGData && m_pSpctmTrial;
}

int CDlgMEGSpctmFilterButterworthSet::refresh() {
  if (!takeData()) return 0;
  const CFilterDcLtSettingqv& s = m_pFilter->m_setting;
  m_lowOn = s.lowPassOn;
  m_highOn = s.highPassOn;
  m_bandOn = s.bandPassOn;
  m_notchOn = s.notchOn;
  m_powerOn = s.powerNoiseOn;
  m_lowHz = s.lowPassHz;
  m_highHz = s.highPassHz;
  m_bandLow = s.bandPassLowHz;
  m_bandHigh = s.bandPassHighHz;
  m_notchLow = s.notchLowHz;
  m_notchHigh = s.notchHighHz;
  m_powerCentre = s.powerLineHz;
  m_powerWidth = s.powerLineWidthHz;
  m_harmonics = s.powerHarmonics;
  m_dc = s.dcOffsetAfter;
  m_rangeBegin = std::max<INT64>(0, s.rangeStartSample);
  m_rangeEnd = s.rangeEndSample > 0 ? m_pSpctmTrial->m_timePt - 1 : s.rangeEndSample;
  m_loadRaw = s.loadRawData;
  m_allTrials = m_pFilter->m_allTrials;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgMEGSpctmFilterButterworthSet::applyToFilter() {
  if (!m_pFilter) return;
  CFilterDcLtSettingqv& s = m_pFilter->m_setting;
  s.filterAlgorithm = 1;
  s.lowPassOn = m_lowOn;
  s.highPassOn = m_highOn;
  s.bandPassOn = m_bandOn;
  s.notchOn = m_notchOn;
  s.powerNoiseOn = m_powerOn;
  s.lowPassHz = m_lowHz;
  s.highPassHz = m_highHz;
  s.bandPassLowHz = m_bandLow;
  s.bandPassHighHz = m_bandHigh;
  s.notchLowHz = m_notchLow;
  s.notchHighHz = m_notchHigh;
  s.powerLineHz = m_powerCentre;
  s.powerLineWidthHz = m_powerWidth;
  s.powerHarmonics = m_harmonics;
  s.dcOffsetAfter = m_dc;
  s.offsetBaseRange = 0;
  s.rangeStartSample = m_rangeBegin;
  s.rangeEndSample = m_rangeEnd;
  s.loadRawData = m_loadRaw;
  m_pFilter->m_allTrials = m_allTrials;
}

int CDlgMEGSpctmFilterButterworthSet::start() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  if (!takeData()) return 0;
  if (m_pMEGData->getProcessing()) {
    AfxMessageBox("The dataset is being processed: try again when it has finished!");
    return 0;
  }
  CWaitCursor wait;
  SetWindowText("Filtering in progress, please wait!");
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_START)})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  applyToFilter();
  m_pFilter->m_progress = [this](const CString& text) { SetWindowText(text); };
  m_pMEGData->setProcessing(1);
  const int rc = m_pFilter->filterOffsetMEGData(m_pMEGData, m_allTrials);
  m_pMEGData->setProcessing(0);
  m_pFilter->m_progress = nullptr;
  if (m_pView) m_pView->Invalidate();
  refresh();
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_START)})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
  SetWindowText("Filtering has been done!");
  return rc;
}
