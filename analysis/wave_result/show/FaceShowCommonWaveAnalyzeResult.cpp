// The wave-result viewer, its view and the facade.
#include "analysis/wave_result/show/FaceShowCommonWaveAnalyzeResult.h"

#include "analysis/wave_result/FaceWaveAnalyzedResult.h"
#include "analysis/wave_result/TrlWaveAnalyzedResult.h"
#include "analysis/wave_result/show/DrawCommonWaveAnalyzeResult.h"
#include "analysis/wave_result/show/ResultViewFit.h"
#include "analysis/wave_result/show/ResultViewerParts.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using afxui::Control;
using D = CDlgWaveAnalyzResultViewer;

// Being a namespace-scope constant, the template is registered during static initialisation, ahead
// of any Create(IDD). Each control gives x, y, width, height in dialog units: a spin sits flush
// against its field (290 + 40 = 330), and the scroll bar starts one unit under the view (48 + 287
// + 1 = 336). SS_NOTIFY on the view matters: a static control without it lets mouse messages
// through to the dialog, and the view's button and move handlers would not run.
const afxui::DialogTemplateRegistration registerViewer({
    .id = D::IDD,
    .caption = "Viewer for Analyzed Results of Waveforms",
    .cx = 532,
    .cy = 354,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {D::IDC_DATASETS, Control::DropDownList, "", 7, 7, 90, 80},
        {D::IDC_TRIALS, Control::DropDownList, "", 100, 7, 70, 80},
        {D::IDC_MODE, Control::DropDownList, "", 173, 7, 55, 80},
        {D::IDC_COLUMNS, Control::DropDownList, "", 231, 7, 55, 80},
        {D::IDC_ZOOM, Control::Edit, "", 290, 7, 40, 14, ES_AUTOHSCROLL},
        {D::IDC_ZOOM_SPIN, Control::Spin, "", 330, 7, 10, 14},
        {D::IDC_SCALE, Control::Edit, "", 343, 7, 40, 14, ES_AUTOHSCROLL},
        {D::IDC_SCALE_SPIN, Control::Spin, "", 383, 7, 10, 14},
        {D::IDC_SET_PEN, Control::PushButton, "Set Pen", 397, 7, 40, 14},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 440, 7, 40, 14},
        {D::IDC_SELECT, Control::PushButton, "Select...", 483, 7, 40, 14},
        {D::IDC_NORMAL, Control::PushButton, "Normal", 7, 25, 36, 14},
        {D::IDC_DRAG, Control::PushButton, "<-->", 45, 25, 36, 14},
        {D::IDC_BASELINE, Control::PushButton, "v--^", 83, 25, 36, 14},
        {D::IDC_MEASURE, Control::PushButton, "Measure...", 121, 25, 44, 14},
        {D::IDC_FORWARD, Control::PushButton, "Forward...", 167, 25, 44, 14},
        {D::IDC_STOP, Control::PushButton, "Stop", 213, 25, 36, 14},
        {D::IDC_BACKWARD, Control::PushButton, "Backward...", 251, 25, 48, 14},
        {D::IDC_MANAGER, Control::PushButton, "Manager", 301, 25, 40, 14},
        {D::IDC_RESET, Control::PushButton, "Reset", 343, 25, 36, 14},
        {D::IDC_VOLUME, Control::PushButton, "VlmCrnt Off", 381, 25, 50, 14},
        {D::IDC_VIEW, Control::Text, "", 7, 48, 518, 287, SS_NOTIFY},
        {D::IDC_SCROLL, Control::ScrollBar, "", 7, 336, 517, 11},
    }});

// The zoom field kept finite and positive.
double validZoom(double v) { return std::isfinite(v) && v > 0 ? std::clamp(v, 1e-12, 1e12) : 1.0; }

}  // namespace

// Refreshes both cached pointers from the list, so callers run it before touching curData or
// curTrial. On false curTrial is null, while curData may still be set for a dataset without a
// trial.
bool CStaticWaveAnalyzResult::checkCurrentTrial() {
  curData = dataSetList ? dataSetList->getSessionData(-1) : nullptr;
  curTrial = curData ? curData->getTrialqv(-1) : nullptr;
  return curTrial != nullptr;
}

BEGIN_MESSAGE_MAP(CStaticWaveAnalyzResultqv, CStatic)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

int CStaticWaveAnalyzResultqv::paintView(CDC* dc) {
  if (!dc || !checkCurrentTrial()) return 0;
  const CTrlWaveAnalyzedResultqv* cached = curTrial->getTrialWaveResults();
  // These counts are only read here; refreshResultCounts and showDlgWaveAnalyzResultView bring
  // them up to date beforehand. The test comes before the busy test, so a busy dataset without
  // results gets this notice.
  if (cached->trialValue1 <= 0 || cached->trialValue2 <= 0) {
    dc->TextOut(2, 2, CString("No data! Please analyze data first!"));
    return 1;
  }
  if (curData->getProcessing()) {
    dc->TextOut(2, 2, CString("Data processing in progress!!"));
    return 1;
  }
  if (!drawer) return 0;
  return paintBuffered(dc, [this](CDC* buffer, const CRect& client) { drawer->draw(buffer, client, dataSetList); });
}

// The CPaintDC is constructed even when paintView draws nothing, because it validates the update
// region; without it Windows would keep sending WM_PAINT.
void CStaticWaveAnalyzResultqv::OnPaint() {
  CPaintDC dc(this);
  paintView(&dc);
}

void CStaticWaveAnalyzResultqv::OnLButtonDown(UINT flags, CPoint point) {
  if (owner) owner->viewButtonDown(point);
  CStatic::OnLButtonDown(flags, point);
}

void CStaticWaveAnalyzResultqv::OnMouseMove(UINT flags, CPoint point) {
  if (owner) owner->viewMouseMove(point);
  CStatic::OnMouseMove(flags, point);
}

void CStaticWaveAnalyzResultqv::OnLButtonUp(UINT flags, CPoint point) {
  if (owner) owner->viewButtonUp(point);
  CStatic::OnLButtonUp(flags, point);
}

// A nonzero result from setModeCursor ends the handling; passing the message on as well would let
// the default handler put the standard cursor back.
BOOL CStaticWaveAnalyzResultqv::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  return setModeCursor() || CStatic::OnSetCursor(window, hitTest, message);
}

// Messages not listed here go on to the map of CWaveViewerDialog.
BEGIN_MESSAGE_MAP(CDlgWaveAnalyzResultViewer, CWaveViewerDialog)
  ON_BN_CLICKED(D::IDC_REFRESH, &D::OnRefresh)
  ON_CBN_SELCHANGE(D::IDC_TRIALS, &D::OnTrialChange)
  ON_BN_CLICKED(D::IDC_FORWARD, &D::OnForward)
  ON_BN_CLICKED(D::IDC_BACKWARD, &D::OnBackward)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_WM_TIMER()
  ON_WM_HSCROLL()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgWaveAnalyzResultViewer::CDlgWaveAnalyzResultViewer() : CWaveViewerDialog(IDD, IDI_VIEWER) { view.owner = this; }

CDlgWaveAnalyzResultViewer::~CDlgWaveAnalyzResultViewer() { stopTimer(); }

CWaveResultDrawBase* CDlgWaveAnalyzResultViewer::layout() { return view.drawer; }

void CDlgWaveAnalyzResultViewer::DoDataExchange(CDataExchange* pDX) {
  CWaveViewerDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DATASETS, dataSetCombo);
}

// KillTimer needs the window handle, so the timer is stopped before the base handles the
// destruction.
void CDlgWaveAnalyzResultViewer::OnDestroy() {
  stopTimer();
  CWaveViewerDialog::OnDestroy();
}

// getWadMaxSample is called for its effect on the trial's cached counts, which paintView and
// viewButtonDown test; its return value is not needed here.
void CDlgWaveAnalyzResultViewer::refreshResultCounts() {
  if (view.checkCurrentTrial() && view.drawer) view.curTrial->getWadMaxSample(view.drawer->resultKind);
}

// Returns 0 with zoom and scale unapplied when a field cannot be read. The corrected values are
// written back to the fields: a typed zoom of 0 becomes 1, and 1e15 becomes 1e12. The zoom is
// stored per result kind with the dataset, the scale in the drawer, where it serves whichever kind
// is shown.
int CDlgWaveAnalyzResultViewer::apply() {
  if (!UpdateData(TRUE)) return 0;
  zoomValue = validZoom(zoomValue);
  scaleValue = waveview::validScale(scaleValue);
  if (view.checkCurrentTrial() && view.drawer) view.curData->getWaveResults()->setZoom(view.drawer->resultKind, zoomValue);
  if (view.drawer) view.drawer->pixelsPerSample = scaleValue;
  UpdateData(FALSE);
  return 1;
}

// The result of apply is ignored, so the view is redrawn with the former values even when a field
// cannot be read.
void CDlgWaveAnalyzResultViewer::OnRefresh() {
  apply();
  view.releaseBuffer();
  redrawView();
}

void CDlgWaveAnalyzResultViewer::fillColumnCombo() {
  waveview::fillColumnCombo(columnCombo, view.drawer ? view.drawer->displayMode : 0,
                            view.drawer ? view.drawer->displayColumn : 1);
}

// Safe to repeat, since the dataset list is emptied before it is filled. The trials come from the
// dialog's own curData, which must be set before the call.
int CDlgWaveAnalyzResultViewer::fillCombos() {
  dataSetCombo.ResetContent();
  if (dataSetList) {
    for (int i = 0; i < dataSetList->getTotalDataset(); ++i)
      if (CMEGDataqv* d = dataSetList->getSessionData(i)) dataSetCombo.AddString(d->getSessionName());
    dataSetCombo.SetCurSel(dataSetList->getCurrentID());
  }
  waveview::fillTrialCombo(trialCombo, curData);
  waveview::fillModeCombo(modeCombo, view.drawer ? view.drawer->displayMode : 1);
  fillColumnCombo();
  return 1;
}

void CDlgWaveAnalyzResultViewer::fitNewResults() {
  CDrawCommonWaveAnalyzeResultqv* d = view.drawer;
  if (!d || !view.checkCurrentTrial() || !view.GetSafeHwnd()) return;
  // Brings the drawer's curResult in line with the current channel before its length is read
  // below; without a result the length counts as -1.
  d->setDrawMEGData(dataSetList);
  const INT64 samples = d->curResult ? d->curResult->getMaxSample(d->resultKind) : -1;
  // Results with the same four keys keep the zoom and scale the user has set since the fit. After
  // a fit at 1200 samples, another call with 1200 stops here, while 1500 goes on to a new fit.
  // fittedData starts as null, so the first call with a dataset goes on.
  if (view.curData == fittedData && d->resultKind == fittedKind && d->resultSeries == fittedSeries &&
      samples == fittedSamples)
    return;
  CRect client;
  view.GetClientRect(&client);
  // Leaving before the keys are stored means a view without area is fitted by a later call; a
  // fitView that returns 0 is likewise tried again.
  if (client.Width() <= 0 || client.Height() <= 0) return;
  CClientDC dc(&view);
  d->setChannelNameOffSet(&dc, client);
  if (!d->fitView(&dc, client, dataSetList)) return;
  fittedData = view.curData;
  fittedKind = d->resultKind;
  fittedSeries = d->resultSeries;
  fittedSamples = samples;
}

// The drawer changes the stored zoom and scale, so the fields must be reloaded from them;
// otherwise the next apply would write the old field values over the refitted ones.
void CDlgWaveAnalyzResultViewer::refitView() {
  if (!view.drawer || !view.GetSafeHwnd() || !view.checkCurrentTrial()) return;
  CRect client;
  view.GetClientRect(&client);
  if (!view.drawer->refitView(client)) return;
  zoomValue = view.curData->getWaveResults()->getZoom(view.drawer->resultKind);
  scaleValue = view.drawer->pixelsPerSample;
  UpdateData(FALSE);
}

void CDlgWaveAnalyzResultViewer::OnTrialChange() {
  if (!view.checkCurrentTrial()) return;
  const int index = trialCombo.GetCurSel();
  if (index < 0) return;
  view.curData->openTrial(index);
  curTrial = view.curData->getTrialqv(-1);
  // Also renews view.curTrial, which still points to the trial that was current before openTrial.
  refreshResultCounts();
  // Kept from an earlier report: a trial's results under the last trial's zoom and spacing can
  // lie outside their rows or flat within them; results not yet fitted are fitted once.
  fitNewResults();
  zoomValue = view.curData->getWaveResults()->getZoom(view.drawer ? view.drawer->resultKind : 0);
  scaleValue = view.drawer ? view.drawer->pixelsPerSample : scaleValue;
  UpdateData(FALSE);
  view.releaseBuffer();
  redrawView();
}

// The id is cleared even without a window, since a window's timers end with it.
void CDlgWaveAnalyzResultViewer::stopTimer() {
  if (timerId && GetSafeHwnd()) KillTimer(timerId);
  timerId = 0;
}

// Stopping first keeps forward and backward from running together: their ids differ, so SetTimer
// with one would not replace the other. The lower bound is applied before the cast: an interval of
// -5 gives 10 ms, where the cast alone would give 4294967291.
void CDlgWaveAnalyzResultViewer::startTimer(UINT_PTR id) {
  stopTimer();
  if (!GetSafeHwnd()) return;
  timerId = SetTimer(id, static_cast<UINT>(std::max(timerInterval, 10)), nullptr);
}

void CDlgWaveAnalyzResultViewer::OnForward() { startTimer(kTimerForward); }
void CDlgWaveAnalyzResultViewer::OnBackward() { startTimer(kTimerBackward); }
void CDlgWaveAnalyzResultViewer::OnStop() { stopTimer(); }

// While the window or its scroll bar is hidden the timer keeps running and its steps are skipped,
// so the movement resumes when they show again. An unknown id neither moves nor redraws.
void CDlgWaveAnalyzResultViewer::timerStepOnce(UINT_PTR id) {
  if (!view.drawer || !IsWindowVisible() || !scrollBar.GetSafeHwnd() || !scrollBar.IsWindowVisible()) return;
  if (id == kTimerForward)
    view.drawer->addDrawBeginSampleIDXTime(-timerStep);
  else if (id == kTimerBackward)
    view.drawer->addDrawBeginSampleIDXTime(timerStep);
  else
    return;
  redrawView();
}

void CDlgWaveAnalyzResultViewer::OnTimer(UINT_PTR id) { timerStepOnce(id); }

// A null bar stands for a message without a scroll bar control, and the dialog's own bar is used.
// When scrollSamples returns false the begin stays as it is and nothing is redrawn.
void CDlgWaveAnalyzResultViewer::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!view.drawer || !view.checkCurrentTrial()) return;
  INT64 sample = 0;
  if (!waveview::scrollSamples(bar ? *bar : scrollBar, code, pos, view.curTrial->getWadMaxSample(view.drawer->resultKind),
                               view.drawer->beginSample, scrollScale, scrollWidth, sample))
    return;
  view.drawer->setDrawBeginSampleIDX(sample);
  redrawView();
}

void CDlgWaveAnalyzResultViewer::OnSize(UINT type, int cx, int cy) {
  CWaveViewerDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before its controls exist.
  if (!scrollBar.GetSafeHwnd() || !view.GetSafeHwnd()) return;
  waveview::placeViewAndBar(*this, scrollBar, view, cx, cy);
  // The back buffer has the old client size, so it is dropped and the next paint makes a new one.
  view.releaseBuffer();
  if (view.drawer && view.checkCurrentTrial()) {
    CRect client;
    view.GetClientRect(&client);
    CDrawCommonWaveAnalyzeResultqv& d = *view.drawer;
    d.setDrawMEGData(dataSetList);
    // Puts the baseline at mid-height, so a view 401 pixels high gives 200. Mode 0 also needs
    // samples of the shown kind; the other modes need only a result object.
    if (d.curResult && (d.displayMode != 0 || d.curResult->getMaxSample(d.resultKind) > 0)) {
      d.baseLineY = client.Height() / 2;
      if (d.displayMode == 0) d.firstFit = 0;
    }
    CClientDC dc(&view);
    d.setChannelNameOffSet(&dc, client);
    refitView();
    // The column count may follow the view.
    fillColumnCombo();
  }
  redrawView();
}

// Modes 2 and 3 start a drag, modes 0 and 11 a selection, and other modes ignore the press. The
// capture keeps moves coming to the view when the mouse leaves it, and captured tells
// viewMouseMove that a press began here.
void CDlgWaveAnalyzResultViewer::viewButtonDown(CPoint point) {
  if (!view.drawer || !view.checkCurrentTrial()) return;
  if (view.curTrial->getTrialWaveResults()->trialValue1 <= 0) return;
  dragStart = point;
  if (view.mouseMode == 2 || view.mouseMode == 3) {
    view.SetCapture();
    captured = true;
    return;
  }
  if (view.mouseMode != 0 && view.mouseMode != 11) return;
  CRect client;
  view.GetClientRect(&client);
  int hit = 0;
  const INT64 s = view.drawer->getSampleID4Mouse(nullptr, point, client, hit);
  if (hit == 1) {
    view.SetCapture();
    captured = true;
    // Both ends start at the pressed sample; viewMouseMove keeps the first and moves the second.
    view.curData->getWaveResults()->setSelect(s, s);
    redrawView();
  } else if (hit == 2 && view.mouseMode == 0) {
    redrawView();
  }
}

// Without a press that set captured, moves do nothing, so hovering never changes the selection or
// the view.
void CDlgWaveAnalyzResultViewer::viewMouseMove(CPoint point) {
  if (!captured || !view.drawer || !view.checkCurrentTrial()) return;
  if (view.mouseMode == 0 || view.mouseMode == 11) {
    CRect client;
    view.GetClientRect(&client);
    int hit = 0;
    const INT64 s = view.drawer->getSampleID4Mouse(nullptr, point, client, hit);
    if (hit == 1) {
      CFaceWaveAnalyzedResultqv* face = view.curData->getWaveResults();
      long long first = 0, last = 0;
      face->getSelect(first, last);
      // The first end is read back from the stored selection and stays as the anchor: a press at
      // sample 120 dragged to 200 sets 120 and 200.
      face->setSelect(first, s);
      dragStart = point;
      redrawView();
    } else if (hit == 2 && view.mouseMode == 0) {
      redrawView();
    }
  } else if (view.mouseMode == 2) {
    // Ten mouse pixels make one step, and division truncates toward zero. From x = 300, a move to
    // 293 gives 0 and leaves dragStart alone, so slow movement adds up; reaching 285 gives 1, and
    // dragStart becomes 285.
    const int d = (dragStart.x - point.x) / 10;
    if (d != 0 && view.drawer->addDrawBeginSampleIDXTime(d) != 0) {
      dragStart = point;
      redrawView();
    }
  } else if (view.mouseMode == 3) {
    // Downward movement is positive, as y grows downward: from y = 100 to 125 the baseline moves
    // by 2.
    const int d = (point.y - dragStart.y) / 10;
    if (d != 0 && view.drawer->addBaseLineY(d) != 0) {
      dragStart = point;
      redrawView();
    }
  }
}

void CDlgWaveAnalyzResultViewer::viewButtonUp(CPoint point) {
  if (view.mouseMode == 2 || view.mouseMode == 3) dragStart = point;
  // The flag is cleared before the capture is released, and a capture this dialog did not take is
  // left alone.
  if (captured) {
    captured = false;
    if (view.GetSafeHwnd()) ReleaseCapture();
  }
}

// Defined here and not in the header, where the drawer's class is only declared: unique_ptr needs
// the complete type to delete it.
CFaceShowCommonWaveAnalyzeResult::CFaceShowCommonWaveAnalyzeResult() = default;
CFaceShowCommonWaveAnalyzeResult::~CFaceShowCommonWaveAnalyzeResult() = default;

// The window is destroyed while the viewer object is still whole, so OnDestroy runs and stops the
// timer. The viewer goes before the drawer, which the base class owns and to which the view holds
// a plain pointer.
CFaceShowCommonWaveAnalyzeResultqv::~CFaceShowCommonWaveAnalyzeResultqv() {
  if (viewer && viewer->GetSafeHwnd()) viewer->DestroyWindow();
  viewer.reset();
}

// Later calls reuse the viewer and drawer and point them at the given list. The return value is 1
// even when an allocation fails, so it does not tell whether the viewer was shown.
int CFaceShowCommonWaveAnalyzeResultqv::showDlgWaveAnalyzResultView(CArrayMEDataSetqv* list, CDocument* (*getDoc)(),
                                                                    int (*addData)(CPtrArray*, CDocument*), int kind) {
  if (!viewer) {
    viewer.reset(new (std::nothrow) CDlgWaveAnalyzResultViewer);
    if (!viewer) return 1;
    // The view has no drawer yet on the first call, so a WM_SIZE sent during creation places the
    // controls without fitting anything.
    viewer->Create(CDlgWaveAnalyzResultViewer::IDD, nullptr);
  }
  if (!drawer) {
    drawer.reset(new (std::nothrow) CDrawCommonWaveAnalyzeResultqv);
    if (!drawer) return 1;
  }
  CDlgWaveAnalyzResultViewer& v = *viewer;
  v.dataSetList = list;
  v.curData = list ? list->getSessionData(-1) : nullptr;
  v.curTrial = v.curData ? v.curData->getTrialqv(-1) : nullptr;
  v.view.addDataFn = addData;
  v.view.getDocFn = getDoc;
  v.view.dataSetList = list;
  v.view.drawer = drawer.get();
  // Keeps the kind as passed, while the drawer gets a limited one: 7 is stored here as 7 but drawn
  // as kind 0 with series 2; kind 1 is drawn as 1 with series 0.
  v.view.resultKindArg = kind;
  // Kinds outside 0 to 3 have no zoom and no records; they are shown as frequency results.
  drawer->resultKind = kind >= 0 && kind <= 3 ? kind : 0;
  // Frequency results are shown as the spectrum's amplitudes, the other kinds by their first series.
  drawer->resultSeries = drawer->resultKind == 0 ? 2 : 0;
  drawer->setDrawMEGData(list);
  v.ShowWindow(SW_SHOW);
  v.view.checkCurrentTrial();
  if (v.view.curTrial) v.view.curTrial->getWadMaxSample(drawer->resultKind);
  // The fit may change the zoom, scale and column count, so the fields and combos are filled after
  // it.
  v.fitNewResults();
  if (v.view.curData) v.zoomValue = v.view.curData->getWaveResults()->getZoom(drawer->resultKind);
  v.scaleValue = drawer->pixelsPerSample;
  v.fillCombos();
  v.UpdateData(FALSE);
  v.view.releaseBuffer();
  v.redrawView();
  return 1;
}
