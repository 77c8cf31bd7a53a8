// The display settings of a coherence link 3D view: load with the range fit, the two limit
// scroll bars, the class choice and the apply commands.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgMegCxcShow3DStdSet.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/StaticChnlCoh3D.h"

#include <algorithm>
#include <cmath>

namespace {

using D = CDlgMegCxcShow3DStdSet;
using afxui::Control;

const afxui::DialogTemplateRegistration registerShow3DStdSet({
    .id = D::IDD,
    .caption = "Standard Diplay 3D Parameters for MEG Cxc Data",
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

// The radio buttons of the colour scales in value order 0..5.
const int kScaleIds[6] = {D::IDC_SCALE_1, D::IDC_SCALE_2, D::IDC_SCALE_256, D::IDC_SCALE_512, D::IDC_SCALE_768,
                          D::IDC_SCALE_1024};

// The bar position of a limit on the bar's scale of step |1.1 m| / 1024; the position is left
// when the step is too small to scale by.
void placeBar(CScrollBar& bar, double limit, double step) {
  if (!(std::fabs(step) > 1e-7) || !bar.GetSafeHwnd()) return;
  bar.SetScrollPos(static_cast<int>(std::clamp(std::fabs(limit) / step, 0.0, double(D::kBarMax))));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMegCxcShow3DStdSet, CDialogEx)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_POLARITY, &CDlgMegCxcShow3DStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_SCALE_1, &CDlgMegCxcShow3DStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_SCALE_2, &CDlgMegCxcShow3DStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_SCALE_256, &CDlgMegCxcShow3DStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_SCALE_512, &CDlgMegCxcShow3DStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_SCALE_768, &CDlgMegCxcShow3DStdSet::OnScaleOrPolarity)
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_SCALE_1024, &CDlgMegCxcShow3DStdSet::OnScaleOrPolarity)
  ON_CBN_SELCHANGE(CDlgMegCxcShow3DStdSet::IDC_CLASS, &CDlgMegCxcShow3DStdSet::OnClassChange)
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_REFRESH, &CDlgMegCxcShow3DStdSet::OnRefresh)
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_UPDATE, &CDlgMegCxcShow3DStdSet::OnUpdate)
  ON_BN_CLICKED(CDlgMegCxcShow3DStdSet::IDC_APPLY, &CDlgMegCxcShow3DStdSet::OnApply)
END_MESSAGE_MAP()

CDlgMegCxcShow3DStdSet::~CDlgMegCxcShow3DStdSet() {
  if (GetSafeHwnd()) DestroyWindow();
}

CStaticCxcLink3D* CDlgMegCxcShow3DStdSet::targetView() const {
  if (megView) return megView;
  return eegView;
}

void CDlgMegCxcShow3DStdSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LOW_BAR, lowBar);
  DDX_Control(pDX, IDC_HIGH_BAR, highBar);
  DDX_Control(pDX, IDC_CLASS, classBox);
  DDX_Check(pDX, IDC_POLARITY, polarityView);
  DDX_Text(pDX, IDC_LOW_TEXT, lowText);
  DDX_Text(pDX, IDC_HIGH_TEXT, highText);
  // The radio ids are not in value order: one check each.
  for (int i = 0; i < 6; ++i) {
    int checked = colourScale == i ? 1 : 0;
    DDX_Check(pDX, kScaleIds[i], checked);
    if (pDX->m_bSaveAndValidate && checked) colourScale = i;
  }
}

BOOL CDlgMegCxcShow3DStdSet::OnInitDialog() {
  CDialogEx::OnInitDialog();
  for (const char* name : {"Active", "Control", "Results"}) classBox.AddString(CString(name));
  classBox.SetCurSel(std::clamp(cohClass, 0, 2));
  for (CScrollBar* bar : {&lowBar, &highBar}) {
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = kBarMax;
    info.nPage = kBarPage;
    info.nPos = 512;
    bar->SetScrollInfo(&info);
  }
  loadSettings();
  UpdateData(FALSE);
  return TRUE;
}

bool CDlgMegCxcShow3DStdSet::classRange(double& minimum, double& maximum) {
  minimum = maximum = 0.0;
  CStaticCxcLink3D* view = targetView();
  if (!view || !view->updateMEGData() || !view->m_pTrial) return false;
  CSnsCohFaceqv* face = view->m_pTrial->getCoherenceFaceqvTime(false);
  if (!face) return false;
  // Over every slice of every cell, the diagonal excluded.
  CSnsCohDataqv* data = face->cohData[std::clamp(view->cohClass, 0, 2)];
  if (data) data->getSnsCohRange(minimum, maximum, false, -1, -1, 1);
  return true;
}

int CDlgMegCxcShow3DStdSet::loadSettings() {
  if (dataSets) megData = dataSets->getSessionData(-1);
  if (!megData) return 0;
  trial = megData->getCurrentTrialPt();
  if (!trial) return 0;
  CStaticCxcLink3D* view = targetView();
  double lo = 0.0, hi = 0.0;
  if (view) {
    polarityView = view->polarityView;
    colourScale = std::clamp(view->colourScale, 0, 5);
    cohClass = view->cohClass;
    if (classBox.GetSafeHwnd()) classBox.SetCurSel(std::clamp(cohClass, 0, 2));
    if (!classRange(lo, hi)) return 0;
  }
  if (fitRange) {
    if (!(hi - lo > 0.0)) {
      AfxMessageBox(CString("Cxc data range error!"));
      return 0;
    }
    highValue = std::max(std::fabs(hi), std::fabs(lo));
    lowValue = lo <= 0.0 ? 0.5 * std::fabs(hi) : 0.5 * std::fabs(hi - lo);
    if (view) {
      view->highLimit = highValue;
      view->lowLimit = lowValue;
    }
    fitRange = 0;
  } else if (view) {
    lowValue = view->lowLimit;
    highValue = view->highLimit;
  }
  lowText.Format("select low:%0.3f->%0.3f", lo, lowValue);
  highText.Format("select high:%0.3f->%0.3f", highValue, hi);
  if (view) {
    const double step = std::fabs(1.1 * hi) / kBarMax;
    placeBar(lowBar, lowValue, step);
    placeBar(highBar, highValue, step);
  }
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgMegCxcShow3DStdSet::applySettings() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  CStaticCxcLink3D* view = targetView();
  if (!view) return 1;
  view->polarityView = polarityView;
  view->colourScale = colourScale;
  view->cohClass = cohClass;
  view->lowLimit = lowValue;
  view->highLimit = highValue;
  return 1;
}

int CDlgMegCxcShow3DStdSet::scrollLimit(CScrollBar& bar, UINT code, UINT pos, bool low) {
  if (GetSafeHwnd()) UpdateData(TRUE);
  SCROLLINFO info{};
  bar.GetScrollInfo(&info, SIF_ALL);
  int p = bar.GetScrollPos();
  const int page = static_cast<int>(info.nPage);
  switch (code) {
    case SB_LINELEFT: p = std::max(info.nMin, p - 1); break;
    case SB_LINERIGHT: p = std::min(info.nMax, p + 1); break;
    case SB_PAGELEFT: p = std::max(info.nMin, p - page); break;
    case SB_PAGERIGHT: p = std::min(info.nMax, p + page); break;
    case SB_LEFT: p = info.nMin; break;
    case SB_RIGHT: p = info.nMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = std::clamp(static_cast<int>(pos), info.nMin, info.nMax); break;
    default: break;  // the end of a scroll keeps the position
  }
  // The bar holds its position within nMax - page + 1, as in Win32; the limit follows the
  // position the bar shows.
  bar.SetScrollPos(p);
  p = bar.GetScrollPos();
  CStaticCxcLink3D* view = targetView();
  double lo = 0.0, hi = 0.0;
  if (!view || !classRange(lo, hi)) return 0;
  const double value = std::fabs(1.1 * hi) / kBarMax * p;
  if (low) {
    lowValue = value;
    view->lowLimit = value;
    lowText.Format("Select Low:%0.3f->%0.3f", lo, value);
  } else {
    highValue = value;
    view->highLimit = value;
    highText.Format("Select High: %0.3f->%0.3f", value, hi);
  }
  if (GetSafeHwnd()) UpdateData(FALSE);
  redrawView();
  return 1;
}

int CDlgMegCxcShow3DStdSet::scrollSelectLow(UINT code, UINT pos) { return scrollLimit(lowBar, code, pos, true); }
int CDlgMegCxcShow3DStdSet::scrollSelectHigh(UINT code, UINT pos) { return scrollLimit(highBar, code, pos, false); }

void CDlgMegCxcShow3DStdSet::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  const HWND hwnd = bar ? bar->GetSafeHwnd() : nullptr;
  if (bar == &lowBar || (hwnd && hwnd == lowBar.GetSafeHwnd()))
    scrollSelectLow(code, pos);
  else if (bar == &highBar || (hwnd && hwnd == highBar.GetSafeHwnd()))
    scrollSelectHigh(code, pos);
  CDialogEx::OnHScroll(code, pos, bar);
}

void CDlgMegCxcShow3DStdSet::redrawView() {
  CStaticCxcLink3D* view = targetView();
  if (view && view->GetSafeHwnd()) view->Invalidate(TRUE);
}

void CDlgMegCxcShow3DStdSet::OnScaleOrPolarity() {
  applySettings();
  redrawView();
}

void CDlgMegCxcShow3DStdSet::OnClassChange() {
  if (IsWindowVisible()) UpdateData(TRUE);
  const int selection = classBox.GetCurSel();
  if (classBox.GetCount() <= 0 || selection < 0) return;
  CStaticCxcLink3D* view = targetView();
  if (view) view->updateMEGData();
  CSnsCohFaceqv* face = view && view->m_pTrial ? view->m_pTrial->getCoherenceFaceqvTime(false) : nullptr;
  // Asking for the class also makes it the facade's current class.
  if (face && selection <= 2 && face->getCoherenceData(selection)) {
    cohClass = selection;
    view->cohClass = selection;
  } else {
    AfxMessageBox(CString("No Cxc Data for this class!?"));
  }
}

void CDlgMegCxcShow3DStdSet::OnRefresh() { redrawView(); }

void CDlgMegCxcShow3DStdSet::OnUpdate() {
  loadSettings();
  redrawView();
}

void CDlgMegCxcShow3DStdSet::OnApply() { applySettings(); }

void CDlgMegCxcShow3DStdSet::OnOK() {
  applySettings();
  CDialogEx::OnOK();
}
