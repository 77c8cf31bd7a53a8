// The centre-view point dialog.
#include "display/wave2d/DlgSetWavePt4CenterView.h"

#include "dataset/megdata/MEGDataqv.h"
#include "display/wave2d/MEGDraw.h"

namespace {

// Lets the user name a sample or its latency and moves the start of the waveform page to suit.
// OnInitDialog offers the middle of the present page; afterwards each of the two boxes is
// converted into the other through the dataset's time mapping. Nothing in the drawer changes until
// OnOK, which writes beginSample. Both megData and drawer must be set beforehand for the page to
// move.
enum : int {
  IDC_LATENCY_RANGE = 3175,
  IDC_LATENCY = 3176,
  IDC_POINT_RANGE = 3177,
  IDC_POINT = 3178,
  IDC_DRAW_RANGE = 3179,
};

// The label texts here are what the user sees when no dataset or drawer is bound, since
// DoDataExchange then leaves the labels alone.
const afxui::DialogTemplateRegistration registerCentreView({
    .id = CDlgSetWavePt4CenterView::IDD,
    .caption = "Set Wave Data Point to Show at the Center",
    .cx = 287,
    .cy = 116,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_DRAW_RANGE, afxui::Control::Text, "Show Range (0-0)", 14, 10, 260, 10},
        {IDC_LATENCY_RANGE, afxui::Control::Text, "0 msec", 14, 32, 150, 10},
        {IDC_LATENCY, afxui::Control::Edit, "", 170, 30, 100, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_POINT_RANGE, afxui::Control::Text, "0", 14, 56, 150, 10},
        {IDC_POINT, afxui::Control::Edit, "", 170, 54, 100, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 160, 92, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 220, 92, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetWavePt4CenterView, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetWavePt4CenterView, CDialogEx)
  ON_EN_CHANGE(IDC_POINT, &CDlgSetWavePt4CenterView::OnChangeDataPoint)
  ON_EN_CHANGE(IDC_LATENCY, &CDlgSetWavePt4CenterView::OnChangeLatency)
END_MESSAGE_MAP()

CDlgSetWavePt4CenterView::CDlgSetWavePt4CenterView(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgSetWavePt4CenterView::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Without data the labels keep the texts of the template.
  if (megData && drawer) {
    DDX_Text(pDX, IDC_DRAW_RANGE, drawRangeText);
    DDX_Text(pDX, IDC_LATENCY_RANGE, latencyRangeText);
    DDX_Text(pDX, IDC_POINT_RANGE, pointRangeText);
  }
  DDX_Text(pDX, IDC_LATENCY, latency);
  DDX_Text(pDX, IDC_POINT, dataPoint);
}

BOOL CDlgSetWavePt4CenterView::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (megData && drawer) {
    const INT64 n = megData->getTotalSample();
    drawRangeText.Format("Draw Range(%I64d-%I64d)", drawer->beginSample, drawer->endSample);
    pointRangeText.Format("Data Point: 0 - %I64d", n);
    latencyRangeText.Format("Latency: %f - %f ms", megData->getLatency4ptSecond(0) * 1000.0,
                            megData->getLatency4ptSecond(n) * 1000.0);
    // The middle of the page, rounded down: samples 1000 to 3000 give 2000, and 0 to 5 give 2.
    dataPoint = static_cast<INT64>(static_cast<double>(drawer->endSample + drawer->beginSample) * 0.5);
    latency = megData->getLatency4ptSecond(dataPoint) * 1000.0;
    UpdateData(FALSE);
  }
  // Set last, because writing the boxes above can send change notices, and the handlers would then
  // convert values the user never typed.
  m_ready = true;
  return TRUE;
}

// Each box follows the other; while one is written, the other's change is not taken as the
// user's (a latency that maps back to a neighbouring sample would otherwise walk the point).
void CDlgSetWavePt4CenterView::OnChangeDataPoint() {
  if (!m_ready) return;
  UpdateData(TRUE);
  if (!megData) return;
  // The dataset counts latency in seconds and the box in milliseconds, hence the factor 1000.
  latency = megData->getLatency4ptSecond(dataPoint) * 1000.0;
  UpdateData(FALSE);
}

void CDlgSetWavePt4CenterView::OnChangeLatency() {
  if (!m_ready) return;
  UpdateData(TRUE);
  if (!megData) return;
  // The latency is mapped to a whole sample, so a typed latency lying between two samples stands
  // for one of them.
  dataPoint = megData->getPts4LatencyMs(latency);
  UpdateData(FALSE);
}

void CDlgSetWavePt4CenterView::OnOK() {
  // A box that does not read as a number has been reported; the dialog stays and nothing moves.
  if (!UpdateData(TRUE)) return;
  if (megData && drawer) {
    // Half the page length, at least 1. For a page from 1000 to 3000 it is 1000, so choosing point
    // 5000 starts the page at 4000.
    INT64 half = static_cast<INT64>(static_cast<double>(drawer->endSample - drawer->beginSample) * 0.5);
    if (half <= 0) half = 1;
    const INT64 n = megData->getTotalSample();
    INT64 c = dataPoint - half;
    // The upper limit is applied before the lower one. With 10000 samples a start of 11000 becomes
    // 9999; point 200 with half 1000 gives -800 and then 0. An empty recording also ends at 0,
    // because the limit of n - 1 = -1 is raised afterwards.
    if (c >= n) c = n - 1;
    drawer->beginSample = c < 0 ? 0 : c;
  }
  CDialogEx::OnOK();
}
