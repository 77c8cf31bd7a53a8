// The standard settings of a MEG link map: template, range fit, scroll bars and class choice.
#include "display/cc_wave/DlgMegCxcShowStdSet.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/CxcCntMap.h"
#include "display/wave2d/RangeScrollBars.h"

#include <algorithm>
#include <cmath>

namespace {

using D = CDlgMegCxcShowStdSet;
using afxui::Control;

const afxui::DialogTemplateRegistration registerStdSet({
    .id = D::IDD,
    .caption = "Standard Diplay Parameters for MEG Cxc Data",
    .cx = 240,
    .cy = 150,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_POLARITY, Control::CheckBox, "Polarity View", 7, 7, 60, 10},
        {D::IDC_CLASS, Control::DropDownList, "", 80, 5, 70, 60},
        {D::IDC_LOW_TEXT, Control::Text, "Select Min", 7, 26, 200, 8},
        {D::IDC_LOW_BAR, Control::ScrollBar, "", 7, 38, 220, 10},
        {D::IDC_HIGH_TEXT, Control::Text, "Select Max", 7, 54, 200, 8},
        {D::IDC_HIGH_BAR, Control::ScrollBar, "", 7, 66, 220, 10},
        {IDC_STATIC, Control::GroupBox, "Color Scale", 7, 82, 226, 24},
        {D::IDC_SCALE_1, Control::RadioButton, "1", 12, 92, 24, 10, WS_GROUP},
        {D::IDC_SCALE_2, Control::RadioButton, "2", 42, 92, 24, 10},
        {D::IDC_SCALE_256, Control::RadioButton, "256", 72, 92, 30, 10},
        {D::IDC_SCALE_512, Control::RadioButton, "512", 108, 92, 30, 10},
        {D::IDC_SCALE_768, Control::RadioButton, "768", 144, 92, 30, 10},
        {D::IDC_SCALE_1024, Control::RadioButton, "1024", 180, 92, 34, 10},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 7, 126, 44, 14, WS_GROUP},
        {D::IDC_UPDATE, Control::PushButton, "Update", 57, 126, 44, 14},
        {D::IDC_APPLY, Control::PushButton, "Apply", 107, 126, 44, 14},
        {IDOK, Control::DefPushButton, "Exit", 183, 126, 50, 14},
    }});

const int kScaleIds[6] = {D::IDC_SCALE_1, D::IDC_SCALE_2, D::IDC_SCALE_256, D::IDC_SCALE_512, D::IDC_SCALE_768,
                          D::IDC_SCALE_1024};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMegCxcShowStdSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMegCxcShowStdSet, CDialogEx)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_POLARITY, &CDlgMegCxcShowStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_SCALE_1, &CDlgMegCxcShowStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_SCALE_2, &CDlgMegCxcShowStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_SCALE_256, &CDlgMegCxcShowStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_SCALE_512, &CDlgMegCxcShowStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_SCALE_768, &CDlgMegCxcShowStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_SCALE_1024, &CDlgMegCxcShowStdSet::OnScaleOrPolarity)
  ON_CBN_SELCHANGE(CDlgMegCxcShowStdSet::IDC_CLASS, &CDlgMegCxcShowStdSet::OnClass)
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_REFRESH, &CDlgMegCxcShowStdSet::OnRefresh)
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_UPDATE, &CDlgMegCxcShowStdSet::OnUpdate)
  ON_BN_CLICKED(CDlgMegCxcShowStdSet::IDC_APPLY, &CDlgMegCxcShowStdSet::OnApply)
END_MESSAGE_MAP()

CDlgMegCxcShowStdSet::~CDlgMegCxcShowStdSet() {
  if (GetSafeHwnd()) DestroyWindow();
}

int CDlgMegCxcShowStdSet::scaleIndexOf(int id) {
  for (int i = 0; i < 6; ++i)
    if (kScaleIds[i] == id) return i;
  return -1;
}

void CDlgMegCxcShowStdSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LOW_BAR, lowBar);
  DDX_Control(pDX, IDC_HIGH_BAR, highBar);
  DDX_Control(pDX, IDC_CLASS, classBox);
  DDX_Check(pDX, IDC_POLARITY, polarityView);
  DDX_Text(pDX, IDC_LOW_TEXT, lowText);
  DDX_Text(pDX, IDC_HIGH_TEXT, highText);
  // The radio buttons are not in id order: exchanged one by one.
  for (int i = 0; i < 6; ++i) {
    int checked = colourScale == i ? 1 : 0;
    DDX_Check(pDX, kScaleIds[i], checked);
    if (pDX->m_bSaveAndValidate && checked) colourScale = i;
  }
}

BOOL CDlgMegCxcShowStdSet::OnInitDialog() {
  CDialogEx::OnInitDialog();
  for (const char* name : {"Active", "Control", "Results"}) classBox.AddString(CString(name));
  classBox.SetCurSel(std::clamp(dataClass, 0, 2));
  rangebars::initBar(lowBar);
  rangebars::initBar(highBar);
  updateControls();
  UpdateData(FALSE);
  return TRUE;
}

bool CDlgMegCxcShowStdSet::dataRange(double& minimum, double& maximum) {
  minimum = maximum = 0.0;
  if (!map || !map->checkCurrentTrial()) return false;
  CSnsCohFaceqv* face = map->trial->getCoherenceFaceqvTime(false);
  CSnsCohDataqv* data = map->classData();
  if (!face || !data) return false;
  // Over all time points, without the pairs of a channel with itself; no class is made current.
  data->getSnsCohRange(minimum, maximum, false, -1, -1, 1);
  return true;
}

int CDlgMegCxcShowStdSet::updateControls() {
  megData = dataSets ? dataSets->getSessionData(-1) : nullptr;
  trial = megData ? megData->getTrialqv(-1) : nullptr;
  if (!trial || !map) return 0;
  polarityView = map->linkSignColors;
  colourScale = std::clamp(map->linkStyle, 0, 5);
  dataClass = map->dataClass;
  if (classBox.GetSafeHwnd()) classBox.SetCurSel(std::clamp(dataClass, 0, 2));
  double lo = 0.0, hi = 0.0;
  if (!dataRange(lo, hi)) return 0;
  if (fitRange) {
    if (!(hi - lo > 0.0)) {
      AfxMessageBox(CString("Cxc data range error!"));
      return 0;
    }
    rangebars::firstSelection(lo, hi, selectLow, selectHigh);
    map->linkThreshold = selectLow;
    map->linkColorTop = selectHigh;
    fitRange = 0;
  } else {
    selectLow = map->linkThreshold;
    selectHigh = map->linkColorTop;
  }
  lowText.Format("select low:%0.3f->%0.3f", lo, selectLow);
  highText.Format("select high:%0.3f->%0.3f", selectHigh, hi);
  const double step = std::fabs(1.1 * hi) / kBarMax;
  if (std::fabs(step) > 1e-7 && lowBar.GetSafeHwnd()) {
    lowBar.SetScrollPos(rangebars::barPosition(std::fabs(selectLow) / step));
    highBar.SetScrollPos(rangebars::barPosition(std::fabs(selectHigh) / step));
  }
  return UpdateData(FALSE);
}

int CDlgMegCxcShowStdSet::applyControls() {
  UpdateData(TRUE);
  if (!map) return 0;
  map->linkSignColors = polarityView;
  map->linkStyle = colourScale;
  map->dataClass = dataClass;
  map->linkColorTop = selectHigh;
  map->linkThreshold = selectLow;
  return 1;
}

void CDlgMegCxcShowStdSet::repaintMap() {
  if (map && map->GetSafeHwnd()) map->Invalidate(TRUE);
}

void CDlgMegCxcShowStdSet::scrollBar(CScrollBar& bar, UINT code, UINT pos, bool low) {
  UpdateData(TRUE);
  // The end of a scroll moves nothing: the value set by the move itself stays.
  if (!map || code == SB_ENDSCROLL) return;
  const int p = rangebars::scrolledPosition(bar, code, pos);
  double lo = 0.0, hi = 0.0;
  if (!dataRange(lo, hi)) return;
  const double step = std::fabs(1.1 * hi) / kBarMax;
  if (low) {
    selectLow = step * p;
    map->linkThreshold = selectLow;
    lowText.Format("Select Low:%0.3f->%0.3f", lo, selectLow);
  } else {
    selectHigh = step * p;
    map->linkColorTop = selectHigh;
    highText.Format("Select High: %0.3f->%0.3f", selectHigh, hi);
  }
  UpdateData(FALSE);
  repaintMap();
}

void CDlgMegCxcShowStdSet::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (bar == &lowBar || (bar && bar->GetSafeHwnd() == lowBar.GetSafeHwnd()))
    scrollSelectLow(code, pos);
  else if (bar == &highBar || (bar && bar->GetSafeHwnd() == highBar.GetSafeHwnd()))
    scrollSelectHigh(code, pos);
  CDialogEx::OnHScroll(code, pos, bar);
}

void CDlgMegCxcShowStdSet::OnScaleOrPolarity() {
  applyControls();
  repaintMap();
}

void CDlgMegCxcShowStdSet::OnClass() {
  if (IsWindowVisible()) UpdateData(TRUE);
  const int sel = classBox.GetCurSel();
  if (classBox.GetCount() <= 0 || sel < 0 || !map) return;
  CSnsCohFaceqv* face = map->checkCurrentTrial() ? map->trial->getCoherenceFaceqvTime(false) : nullptr;
  if (face && sel <= 2 && face->cohData[sel]) {
    dataClass = sel;
    map->dataClass = sel;
  } else {
    AfxMessageBox(CString("No Cxc Data for this class!?"));
  }
}

void CDlgMegCxcShowStdSet::OnRefresh() { repaintMap(); }

void CDlgMegCxcShowStdSet::OnUpdate() {
  updateControls();
  repaintMap();
}

void CDlgMegCxcShowStdSet::OnApply() { applyControls(); }

void CDlgMegCxcShowStdSet::OnOK() {
  applyControls();
  CDialogEx::OnOK();
}
