// The document's view: paint from the buffers, mouse and keys by work mode, the right-click menu,
// the display toolbar's boxes, the two application messages and the waveform movie.
#include "app/SoravexView.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/Keyboard.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/Print.h"
#include "afxui/StringTable.h"
#include "afxui/WinApp.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "analysis/epilepsy/MegEpiFace.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "analysis/montage/FaceMontage.h"
#include "app/DlgMEGDataImporter.h"
#include "app/SoravexViewMovieSettings.h"
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"
#include "render3d/meg_source_scan/MEGSourceScanFace.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctmShow3DdxFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"

#include <algorithm>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CSoravexViewqv, CSoravexView09Analysis)

BEGIN_MESSAGE_MAP(CSoravexViewqv, CSoravexView09Analysis)
  ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_SETFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
  ON_MESSAGE(CSoravexViewqv::WM_SHOW_SOURCE_IMAGE, &CSoravexViewqv::onShowSourceImage)
  ON_MESSAGE(CSoravexViewqv::WM_MARK_PICKED, &CSoravexViewqv::onMarkPicked)
  ON_CBN_SELCHANGE(IDC_BOX_DATASET, &CSoravexViewqv::onDatasetBox)
  ON_CBN_SELCHANGE(IDC_BOX_TRIAL, &CSoravexViewqv::onTrialBox)
  ON_CBN_SELCHANGE(IDC_BOX_CHANNEL, &CSoravexViewqv::onChannelBox)
  ON_CBN_SELCHANGE(IDC_BOX_MODE, &CSoravexViewqv::onDisplayModeBox)
  ON_CBN_SELCHANGE(IDC_BOX_LAYOUT, &CSoravexViewqv::onLayoutBox)
  ON_COMMAND(156, &CSoravexViewqv::onNormalMode)
  ON_COMMAND(139, &CSoravexViewqv::onMoveXMode)
  ON_COMMAND(178, &CSoravexViewqv::onMoveYMode)
  ON_COMMAND(117, &CSoravexViewqv::onMoveForward)
  ON_COMMAND(118, &CSoravexViewqv::onMoveBackward)
  ON_COMMAND(120, &CSoravexViewqv::onMoveStop)
  ON_COMMAND(157, &CSoravexViewqv::onMoveSetup)
  ON_COMMAND(138, &CSoravexViewqv::onShowWholeTrial)
  ON_COMMAND(130, &CSoravexViewqv::onDisplaySettings)
  ON_UPDATE_COMMAND_UI(130, &CSoravexViewqv::onUpdateDataToDraw)
  ON_COMMAND(107, &CSoravexViewqv::onDisplaySettings)
  ON_UPDATE_COMMAND_UI(107, &CSoravexViewqv::onUpdateDataToDraw)
  ON_COMMAND(135, &CSoravexViewqv::onChannelGroup)
  ON_UPDATE_COMMAND_UI(135, &CSoravexViewqv::onUpdateDataToDraw)
  ON_COMMAND(146, &CSoravexViewqv::onSpectrumSettings)
  ON_COMMAND(179, &CSoravexViewqv::onShowChannel)
  ON_COMMAND(163, &CSoravexViewqv::onMagneticMap)
  ON_COMMAND(153, &CSoravexViewqv::onCurrentVolume)
  ON_COMMAND(164, &CSoravexViewqv::onDcOffset)
  ON_COMMAND(155, &CSoravexViewqv::onMegSensor)
  ON_COMMAND(33002, &CSoravexViewqv::onEegElectrode)
  ON_COMMAND(CSoravexViewqv::ID_EEG_MONTAGE, &CSoravexViewqv::onEegMontage)
  ON_COMMAND(CSoravexViewqv::ID_EPILEPSY_REVIEW, &CSoravexViewqv::onEpilepsyReview)
END_MESSAGE_MAP()

namespace {

const afxui::MenuItem separator{0, "", {}};

// The right-click menu of the view.
const afxui::MenuTemplateRegistration registerViewMenu({
    .id = 115,
    .items = {{0, "View", {{138, "Show Whole Trial", {}},
                           {33034, "Show Select Points", {}},
                           {32992, "Show from Begin", {}},
                           {32993, "Show Middle Point", {}},
                           {32994, "Show  to End", {}},
                           {32995, "Show Specific Point", {}},
                           separator,
                           {306, "Hide Channel...", {}},
                           {33039, "Measure Channel Value and Standard Deviation", {}},
                           {305, "Good Trial...", {}},
                           {304, "Good Channel...", {}},
                           separator,
                           {361, "Add Select to Replace or Cut", {}},
                           {360, "Select Replace or Cut Settings", {}},
                           separator,
                           {307, "Hide Bad Channels...", {}},
                           {192, "Setup Channel", {}},
                           {0, "Export", {{187, "Epoch Data to Text File", {}},
                                          {33037, "Selected Data to Text File", {}},
                                          {33038, "Selected Data to One Channel One Text File", {}},
                                          {188, "Binary File", {}}}}}}},
});

// Prompts and tips of the view's commands (status bar, toolbar).
const afxui::StringTableRegistration registerViewStrings({
    {268, "Increase displaying amplitude\nIncrease Amplitude"},
    {269, "Decrease displaying amplitude\nDecrease Displaying Amplitude"},
    {267, "Increase time scale\nIncrease Time Scale"},
    {266, "Decrease the time scale\nDecrease Time Scale"},
    {117, "Forward animation show \nForward Animation Show"},
    {118, "Backward animation show \nBackwar Animation Show"},
    {120, "Stop animation show \nStop Animation Show"},
    {157, "Setup Movie Parameter\nSetup Movie Parameters"},
    {196, "Computer spectral data for  all channels of current trial\nCompute Trial Spectrogram"},
    {216, "the spectral range of all channels"},
    {329, "Process multi-trial spectral data\nProcess multi-trial spectral data"},
});

// The cursors of the work modes: a cross with a mark of its own in a corner (bit pattern of the
// id), so that the modes can be told apart.
afxui::CursorPicture modeCursor(UINT id) {
  static std::vector<std::vector<std::string>> storage;
  std::vector<std::string> rows(16, std::string(16, '.'));
  for (int i = 1; i < 14; ++i) {
    rows[7][i] = 'X';
    rows[i][7] = 'X';
  }
  for (int bit = 0; bit < 8; ++bit)
    if (id & (1u << bit)) rows[12 + bit / 4][10 + bit % 4] = 'X';
  storage.push_back(rows);
  afxui::CursorPicture picture;
  for (const std::string& r : storage.back()) picture.rows.push_back(r.c_str());
  picture.hotSpot = CPoint(7, 7);
  return picture;
}

const bool registeredCursors = [] {
  for (UINT id : {111u, 113u, 114u, 213u, 223u, 224u, 227u, 229u, 231u, 233u, 235u, 237u})
    afxui::registerCursorResource(id, modeCursor(id));
  return true;
}();

// The cursor resource of a work mode; 0 for the default cursor.
UINT cursorOfMode(int mode, int match, bool dropPending) {
  switch (mode) {
    case 0: return dropPending ? 231 : 0;
    case 2: return 111;
    case 3: return 114;
    case 4: return 223;
    case 5: return 113;
    case 6: return 227;
    case 7: return 224;
    case 11: return 229;
    case 12: return match == 1 ? 233 : match == 2 ? 235 : match == 3 ? 237 : 213;
    default: return 0;
  }
}

}  // namespace

CSoravexViewqv::CSoravexViewqv() { (void)registeredCursors; }
CSoravexViewqv::~CSoravexViewqv() = default;

void CSoravexViewqv::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // A document read from its file keeps the display settings it was saved with: the view
  // follows them for its window (new data are fitted when they are imported).
  if (CSoravexDocqv* doc = GetDocument(); doc && doc->getDatasetList() && show2D()) doc->autoFitViews(false);
}

namespace {

// The display toolbar shows the document of the view that is active, never another one; its
// boxes are on, as the document's "Update Combo Box..." command leaves them.
void refreshBarFor(CSoravexViewqv* view) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CSoravexDocqv* doc = view->GetDocument();
  if (frame && doc) frame->refreshDisplayBar(doc, TRUE);
}

}  // namespace

void CSoravexViewqv::OnUpdate(CView*, LPARAM, CObject*) {
  // Changes repaint through invalidateData and invalidateAll; only the toolbar follows here,
  // and the document's slice windows, which show its volumes (a volume just read among them).
  if (auto* frame = mainFrame(); frame && frame->MDIGetActive() == GetParentFrame()) refreshBarFor(this);
  if (CSoravexDocqv* doc = GetDocument()) doc->getMsi2DViewFace()->redrawViewers();
}

void CSoravexViewqv::OnActivateView(BOOL activate, CView* activatedView, CView* deactivatedView) {
  const unsigned focusRefreshes = m_nFocusRefreshes;
  CView::OnActivateView(activate, activatedView, deactivatedView);
  if (activate) {
    // Taking the focus refreshed the display toolbar; an activation without it (a hidden view,
    // one that has the focus already) refreshes it here.
    if (m_nFocusRefreshes == focusRefreshes) refreshBarFor(this);
    // A view brought forward whose picture is kept is not painted again: the dialog bar would
    // go on showing the trigger and time of the document active before.
    if (CSoravexDocqv* doc = GetDocument()) doc->refreshDialogBar();
  }
}

BOOL CSoravexViewqv::DestroyWindow() {
  KillTimer(kMovieBackTimer);
  KillTimer(kMovieOnTimer);
  return CView::DestroyWindow();
}

void CSoravexViewqv::OnDestroy() {
  KillTimer(kMovieBackTimer);
  KillTimer(kMovieOnTimer);
  m_nMovieTimer = 0;
  // The datasets this view registered with must not repaint a window that is gone.
  if (CSoravexDocqv* doc = GetDocument(); doc && doc->getDatasetList()) {
    CArrayMEDataSetqv* list = doc->getDatasetList();
    for (int i = 0; i < list->getTotalDataset(); ++i)
      if (CMEGDataqv* data = list->getSessionData(i)) data->viewerRemove(this, false);
  }
  CView::OnDestroy();
}

void CSoravexViewqv::OnPrint(CDC* dc, CPrintInfo* info) {
  m_printPage = info ? CRect(info->m_rectDraw) : CRect();
  m_bPrinting = true;
  OnDraw(dc);
  m_bPrinting = false;
}

void CSoravexViewqv::printWaveforms(CDC* dc, const CRect& page) {
  CSoravexDocqv* doc = GetDocument();
  CMEGDataqv* data = currentData();
  CMEGShow2DFaceqv* show = show2D();
  if (!doc || !data || !data->hasData2Draw() || !show || page.Width() <= 0 || page.Height() <= 0) return;
  const CRect client = drawingRect();
  const int w = client.Width(), h = client.Height();
  if (w <= 0 || h <= 0) return;
  CMEGDrawqv* draw = show->getMegDrawqv();
  // The page shows the window's picture, drawn at the window's size (its columns, rows and
  // scales); the drawer's settings are kept and put back afterwards, so that the window goes on
  // as it was.
  CMemFile kept;
  {
    CArchive out(&kept, CArchive::store);
    draw->serializeqv(out);
    out.Close();
  }
  CDC memory;
  CBitmap picture;
  bool drawn = false;
  if (memory.CreateCompatibleDC(dc) && picture.CreateCompatibleBitmap(dc, w, h)) {
    CBitmap* old = memory.SelectObject(&picture);
    CWaitCursor wait;
    show->draw(&memory, client, doc->getDatasetList());
    memory.SelectObject(old);
    drawn = true;
  }
  kept.SeekToBegin();
  CArchive in(&kept, CArchive::load);
  draw->serializeqv(in);
  if (!drawn) return;
  std::vector<unsigned char> bits(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  if (picture.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data()) != bits.size()) return;
  // Copied at its own size, a window wider or taller than the page would be cut off at the
  // page's edge: it is fitted into the page with its proportions; reduced by sampling, its
  // one-pixel waves would break up into dots, so a reduction is made in HALFTONE, each page
  // pixel the mean of those it covers.
  const double fit = std::min(static_cast<double>(page.Width()) / w, static_cast<double>(page.Height()) / h);
  const int W = std::max(1, static_cast<int>(w * fit)), H = std::max(1, static_cast<int>(h * fit));
  BITMAPINFO info{};
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biBitCount = 32;
  const int oldMode = fit < 1.0 ? dc->SetStretchBltMode(HALFTONE) : 0;
  dc->StretchDIBits(page.left, page.top, W, H, 0, 0, w, h, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  if (oldMode) dc->SetStretchBltMode(oldMode);
}

void CSoravexViewqv::OnDraw(CDC* dc) {
  CSoravexDocqv* doc = GetDocument();
  if (!doc) return;
  doc->setDisplayCallbacks();
  CMEGDataqv* data = doc->getCurrentData();
  CRect rect;
  if (m_bPrinting)
    rect = m_printPage;
  else
    rect = drawingRect();
  if (!data) {
    if (!doc->getAnatomyFace()) {
      dc->FillSolidRect(&rect, RGB(255, 255, 255));
      dc->TextOut(2, 2, CString("No data! Please drag a readable  MEG/EEG/MRI/CT file or fold on to this window. I can "
                                "automatically open it!"));
    } else {
      dc->TextOut(2, 2, CString("MRI/CT file only! Please use MSI->Pelmira/... functions to view the images"));
    }
    return;
  }
  if (data->getProcessing()) {
    dc->TextOut(2, 2, CString("Data processing in progress....."));
    return;
  }
  if (m_bPrinting) {
    printWaveforms(dc, rect);
    return;
  }
  // A window restored to its old size while hidden got no fit: its overlay baseline and time
  // scale would still be the larger window's, the waves drawn outside it. Only this view is
  // fitted: the document's other views keep their pictures.
  if (m_bFitOnPaint) {
    m_bFitOnPaint = false;
    doc->fitView(this, false);
    // The toolbar shows the fitted scales and columns of the active document.
    if (auto* frame = mainFrame(); frame && frame->MDIGetActive() && frame->MDIGetActive()->GetActiveDocument() == doc)
      refreshBarFor(this);
  }
  // A layout chosen since the last picture (in the mode box or the data selection bar) would be
  // drawn at the time scale of the one before, the overlay squeezing the page into a column's
  // width of it: the new layout is fitted first, to show the same page over its own width.
  if (CMEGDrawqv* draw = drawer(); draw && m_nDrawn > 0 && m_drawn.data == data && m_drawn.mode != draw->displayMode)
    show2D()->autoFitView(rect, doc->getDatasetList(), false, true);
  const bool upToDate = m_pComposedBitmap && m_pComposedDC && !wave2d::mainRedrawRequested(data) &&
                        !m_nViewRedraw && drawnStateNow() == m_drawn;
  const int columns = drawer() ? drawer()->displayColumns : 0;
  if (!upToDate) drawToBuffers(dc, rect);
  // A column count that follows the window may have changed with this drawing: the layout box
  // shows the one drawn; the scale fields show the scales drawn (a fit to the window changes
  // them), unless the user is typing into one.
  if (auto* frame = mainFrame(); frame && drawer() && frame->MDIGetActive() == GetParentFrame()) {
    if (drawer()->displayColumns != columns) refreshBarFor(this);
    const auto show = [](CEdit& field, double value) {
      CWnd* focus = CWnd::GetFocus();
      if (!field.GetSafeHwnd() || (focus && focus->GetSafeHwnd() == field.GetSafeHwnd())) return;
      CString now, text;
      field.GetWindowText(now);
      text.Format(u"%f", value);
      if (now != text) field.SetWindowText(text);
    };
    show(frame->m_timeScale, drawer()->timeScale);
    show(frame->m_amplitude, data->getShowZoomUsed());
  }
  if (m_pComposedDC) dc->BitBlt(0, 0, rect.Width(), rect.Height(), m_pComposedDC, 0, 0, SRCCOPY);
  // The rows that do not fit are reached through the row scroll bar.
  updateRowBar();
  // The dialog bar shows where this view now stands.
  doc->refreshDialogBar();
}

void CSoravexViewqv::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // Everything is drawn again for the new size: the buffers are made anew, the name bar, the
  // columns and the scales follow the window (the time span and the amplitude stay what they
  // were relative to it), the fast-draw buffers are rebuilt for the new time scale and the
  // main and selection layers are drawn at the next paint.
  releaseDrawBuffers();
  CSoravexDocqv* doc = GetDocument();
  if (!doc || cx <= 0 || cy <= 0) return;
  // The fit passes over a hidden window; the size it would have followed is fitted when shown.
  m_bFitOnPaint = !IsWindowVisible();
  doc->autoFitViews(false);
}

void CSoravexViewqv::OnSetFocus(CWnd* oldWindow) {
  ++m_nFocusRefreshes;
  runDocumentCommand(300);
  CView::OnSetFocus(oldWindow);
}

INT64 CSoravexViewqv::hitTest(CPoint point, int& area) {
  area = 1;
  CMEGShow2DFaceqv* show = show2D();
  if (!show) {
    area = 0;
    return -1;
  }
  return show->getSampleID4Mouse(nullptr, point, drawingRect(), area);
}

void CSoravexViewqv::updateLinkedWindows() {
  if (CMEGShow2DFaceqv* show = show2D()) show->updateContourMapMeg();
  // The 3D contour maps follow the selection too (their windows, when shown).
  if (CSoravexDoc* doc = GetDocument(); doc && doc->m_pContourMap3D)
    doc->m_pContourMap3D->update3DCntmapWaveMeg(currentData());
  updateSourceScan();
  // So does the active spectral 3D contour map.
  if (CSoravexDocqv* doc = GetDocument(); doc && doc->spctmShow3DFace())
    doc->spctmShow3DFace()->update3DCntmapWave(currentData());
}

void CSoravexViewqv::updateSourceScan() {
  // A shown workspace takes the document's lists again and redraws for the new selection; the
  // volume processor is not made for it.
  if (CSoravexDocqv* doc = GetDocument())
    doc->getSourceScanFace()->updateDlgSrcScan(doc->getDatasetList(), doc->getAnatomyFace(),
                                               doc->getVolumeProcessor(false), this);
}

void CSoravexViewqv::runDocumentCommand(UINT id) {
  if (CSoravexDocqv* doc = GetDocument()) doc->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

void CSoravexViewqv::OnLButtonDown(UINT flags, CPoint point) {
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  if (doc) doc->setDisplayCallbacks();
  CMEGDataqv* data = currentData();
  if (doc && data && data->getCurrentTrialPt()) {
    int area = 1;
    switch (doc->m_nWorkMode) {
      case 0: {
        m_lastPoint = point;
        const INT64 s = hitTest(point, area);
        if (area == 1) {
          SetCapture();
          data->setSelect(s, s);
          invalidateAll();
          updateLinkedWindows();
        } else if (area == 2) {
          if (CMainFrame* frame = mainFrame(); frame && frame->m_boxes[2].GetSafeHwnd())
            frame->m_boxes[2].SetCurSel(static_cast<int>(s));
          invalidateAll();
          doc->get3DRendDlgFace()->updateContourMapSelectChannel();
          doc->getSpctmShow2DFace()->updateMegSpectrumShow();
        }
        break;
      }
      case 2:
      case 3:
        m_lastPoint = point;
        SetCapture();
        break;
      case 4: case 5: case 6: case 7: case 11: {
        m_lastPoint = point;
        const INT64 s = hitTest(point, area);
        if (area == 1) {
          SetCapture();
          data->setSelect(s, s);
          invalidateAll();
        }
        break;
      }
      case 12:
        startDrag();
        break;
      case 20: {
        SetCapture();
        m_lastPoint = point;
        const INT64 s = hitTest(point, area);
        if (area == 1) {
          data->setSelect(s, s);
          invalidateAll();
          m_lastPoint = point;
        }
        break;
      }
      default:
        break;
    }
  }
  CView::OnLButtonDown(flags, point);
}

void CSoravexViewqv::OnMouseMove(UINT flags, CPoint point) {
  CSoravexDocqv* doc = GetDocument();
  CMEGDataqv* data = currentData();
  if (doc && data && data->getCurrentTrialPt() && GetCapture() == this) {
    int area = 1;
    // The selection's end follows the pointer over the data area (area 1); with whenMoved only
    // when the end changes, and then the workspace too with followingSources.
    const auto selectTo = [&](bool whenMoved, bool followingSources = false) {
      const INT64 s = hitTest(point, area);
      if (area != 1) return;
      INT64 begin = 0, end = 0;
      data->getSelect(begin, end);
      if (whenMoved && s == end) return;
      data->setSelect(begin, s);
      if (followingSources) updateSourceScan();
      m_lastPoint = point;
      invalidateAll();
    };
    // A drag of d steps moves the 2D view by step(view, d); drawn again when it moved.
    const auto dragView = [&](int d, auto step) {
      if (d != 0 && show2D() && step(*show2D(), d)) {
        m_lastPoint = point;
        invalidateData();
      }
    };
    switch (doc->m_nWorkMode) {
      case 0:
        selectTo(true, true);
        if (area == 2) invalidateAll();
        break;
      case 2:
        dragView((m_lastPoint.x - point.x) / 10, [](CMEGShow2DFaceqv& v, int d) { return v.addDrawBeginSampleIDXTime(d); });
        break;
      case 3:
        dragView((point.y - m_lastPoint.y) / 10, [](CMEGShow2DFaceqv& v, int d) { return v.addBaseLineY(d); });
        break;
      case 4: case 5: case 6: case 7: case 11:
        selectTo(false);
        break;
      case 20:
        selectTo(true);
        break;
      default:
        break;
    }
  }
  CView::OnMouseMove(flags, point);
}

void CSoravexViewqv::OnLButtonUp(UINT flags, CPoint point) {
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  if (foreignDragDocument()) {
    dropTrial();
    runDocumentCommand(300);
    clearDragSource();
    CView::OnLButtonUp(flags, point);
    return;
  }
  CMEGDataqv* data = currentData();
  const bool captured = GetCapture() == this;
  if (doc && data && data->getCurrentTrialPt()) {
    int area = 1;
    switch (doc->m_nWorkMode) {
      case 0:
        if (captured) {
          hitTest(m_lastPoint, area);
          if (area == 1) updateLinkedWindows();
          ReleaseCapture();
        }
        break;
      case 2:
      case 3:
        if (captured) {
          ReleaseCapture();
          m_lastPoint = point;
        }
        break;
      case 4: case 5: case 6: case 7: {
        if (!captured) break;
        static const unsigned kKinds[] = {0, 1, 2, 3};
        const unsigned kind = kKinds[doc->m_nWorkMode - 4];
        doc->getDataEditFace()->setMouseSelectDataTrialPt(doc->getDatasetList(), this, kind);
        if (doc->m_nWorkMode == 5)
          invalidateAll();
        else
          invalidateData();
        ReleaseCapture();
        break;
      }
      case 11:
        // A finished measuring selection goes to the results window.
        if (captured) {
          const CString text = data->getMeasurementResultsX();
          runDocumentCommand(289);
          if (CDlgMEGMeasureResults* results = CDlgMEGMeasureResults::instance()) results->appendText(text);
          ReleaseCapture();
        }
        break;
      case 20:
        if (captured) ReleaseCapture();
        break;
      default:
        break;
    }
  }
  CView::OnLButtonUp(flags, point);
}

void CSoravexViewqv::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  CMEGDataqv* data = currentData();
  CMEGShow2DFaceqv* show = show2D();
  if (data && show) {
    if (key == VK_UP || key == VK_DOWN) {
      if (show->addDrawBeginSampleIDXTime(key == VK_UP ? 20 : -20) != 0) invalidateData();
    } else if ((key == VK_LEFT || key == VK_RIGHT) && data->getCurrentTrialPt()) {
      const INT64 step = key == VK_LEFT ? 1 : -1;
      const INT64 old = drawer()->beginSample;
      const INT64 now = show->addDrawBeginSampleIDXTime(step);
      const INT64 moved = now - old;
      const INT64 d = moved < 0 ? moved : step;
      INT64 begin = 0, end = 0;
      data->getSelect(begin, end);
      data->setSelect(begin + d, end + d);
      invalidateAll();
      show->updateContourMapMeg();
      if (CSoravexDoc* doc = GetDocument()) doc->get3DRendDlgFace()->updateContourMap();
    }
  }
  CView::OnKeyDown(key, repeatCount, flags);
}

void CSoravexViewqv::OnContextMenu(CWnd*, CPoint point) {
  CMEGDataqv* data = currentData();
  CMDTrialqv* trial = currentTrial();
  if (!data || !trial) return;
  CMenu menu;
  if (!menu.LoadMenu(115)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup) {
    const int c = trial->getCurntChnlIndx();
    popup->CheckMenuItem(305, MF_BYCOMMAND | (trial->isGoodTrial() ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(306, MF_BYCOMMAND | (c >= 0 && data->isShowChnl4Alltrials(c) ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(304, MF_BYCOMMAND | (c >= 0 && data->isGoodChnl4Alltrials(c) ? MF_CHECKED : MF_UNCHECKED));
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

BOOL CSoravexViewqv::OnSetCursor(CWnd* window, UINT hitTestCode, UINT message) {
  CSoravexDocqv* doc = GetDocument();
  if (doc && hitTestCode == HTCLIENT) {
    const UINT id = cursorOfMode(doc->m_nWorkMode, s_nDragMatchMode, foreignDragDocument() != nullptr);
    HCURSOR cursor = id && AfxGetApp() ? AfxGetApp()->LoadCursor(id) : ::LoadCursor(nullptr, IDC_ARROW);
    if (cursor) {
      ::SetCursor(cursor);
      return TRUE;
    }
  }
  return CView::OnSetCursor(window, hitTestCode, message);
}

LRESULT CSoravexViewqv::onShowSourceImage(WPARAM, LPARAM) {
  runDocumentCommand(284);
  return 1;
}

LRESULT CSoravexViewqv::onMarkPicked(WPARAM wParam, LPARAM lParam) {
  CMEGDataqv* data = currentData();
  CMEGDrawqv* draw = drawer();
  const auto* point = reinterpret_cast<const MarkTrigClass*>(wParam);
  if (!data || !draw || !point || !wave2d::syncView(data)) return 1;
  // A re-sampled dataset places the mark by its latency, which holds for the working rate.
  INT64 target = point->ptBegin;
  const double rate = data->getMEGRecordInfoqv()->sampleRate;
  if (rate > 0 && data->getMEGRecordInfoqv()->resampleRatio > 1)
    target = static_cast<INT64>((data->getPreTrigMsc() + point->timeBegin) / 1000.0 * rate);
  const INT64 half = draw->ptsPerView / 2;
  const INT64 total = data->getTotalSample();
  INT64 first = target - half;
  if (first > total) first = total - half;
  if (first < 0) first = 0;
  draw->beginSample = first;
  wave2d::requestMainRedraw(data);
  Invalidate(lParam != 0);
  return 1;
}

void CSoravexViewqv::selectIndexOf(UINT box, int& index) {
  index = -1;
  CMainFrame* frame = mainFrame();
  if (!frame) return;
  static const UINT kIds[] = {IDC_BOX_DATASET, IDC_BOX_TRIAL,  IDC_BOX_CHANNEL,
                              IDC_BOX_MODE,    IDC_BOX_LAYOUT, IDC_BOX_GROUP};
  for (int i = 0; i < 6; ++i)
    if (kIds[i] == box && frame->m_boxes[i].GetSafeHwnd()) index = frame->m_boxes[i].GetCurSel();
}

void CSoravexViewqv::onDatasetBox() {
  CWaitCursor wait;
  int index = -1;
  selectIndexOf(IDC_BOX_DATASET, index);
  CSoravexDocqv* doc = GetDocument();
  if (index < 0 || !doc || !doc->getDatasetList()) return;
  doc->getDatasetList()->setCurrentSession(index);
  refreshBarFor(this);
  if (CMEGDataqv* data = currentData()) {
    doc->SetTitle(data->getSessionName());
    doc->getDataEditFace()->updateDlgs(this, data, 0);
    invalidateData();
  }
}

void CSoravexViewqv::onTrialBox() {
  CWaitCursor wait;
  int index = -1;
  selectIndexOf(IDC_BOX_TRIAL, index);
  CMEGDataqv* data = currentData();
  if (index < 0 || !data) return;
  data->setDocument(GetDocument(), true);
  data->openTrial(index);
  GetDocument()->getDataEditFace()->updateDlgs(this, data, 0);
  invalidateData();
}

void CSoravexViewqv::onChannelBox() {
  CWaitCursor wait;
  int index = -1;
  selectIndexOf(IDC_BOX_CHANNEL, index);
  CMEGDataqv* data = currentData();
  if (index < 0 || !data) return;
  if (CMDTrialqv* trial = data->getTrialqv(-1)) trial->setCurrentChannel(index);
  invalidateData();
}

void CSoravexViewqv::onDisplayModeBox() {
  int index = -1;
  selectIndexOf(IDC_BOX_MODE, index);
  CMEGShow2DFaceqv* show = show2D();
  CMainFrame* frame = mainFrame();
  if (index < 0 || !show || !frame) return;
  CComboBox& layout = frame->m_boxes[4];
  if (index == 0) {
    show->setDisplayMode(0);
    layout.ResetContent();
    for (const char16_t* t : {u"All", u"Two Sides", u"Four Regions"}) layout.AddString(t);
    layout.SetCurSel(std::clamp(show->getMegDrawqv()->getOverlayType(), 0, 2));
  } else if (index == 1) {
    show->setDisplayMode(1);
    layout.ResetContent();
    for (int n = 1; n <= 7; ++n) {
      CString text;
      text.Format(n == 1 ? "%d Column" : "%d Columns", n);
      layout.AddString(text);
    }
    layout.SetCurSel(show->getDisplayColum() - 1);
  } else if (index == 2) {
    show->setDisplayMode(2);
    layout.EnableWindow(TRUE);
  }
  invalidateData();
}

void CSoravexViewqv::onLayoutBox() {
  int index = -1;
  selectIndexOf(IDC_BOX_LAYOUT, index);
  CMEGShow2DFaceqv* show = show2D();
  if (index < 0 || !show) return;
  if (show->getDisplayMode() != 0) {
    // The user's count stays, whatever the window; the time span follows the new columns.
    show->getMegDrawqv()->autoColumns = 0;
    show->setDisplayColum(index + 1);
    if (CArrayMEDataSetqv* list = currentList()) {
      show->autoFitView(drawingRect(), list, false, true);
      refreshBarFor(this);
    }
  } else {
    show->getMegDrawqv()->setOverlayType(index);
  }
  invalidateData();
}

void CSoravexViewqv::onNormalMode() {
  if (CSoravexDocqv* doc = GetDocument()) doc->m_nWorkMode = 0;
  clearDragSource();
}

void CSoravexViewqv::onMoveXMode() {
  if (CSoravexDocqv* doc = GetDocument()) doc->m_nWorkMode = 2;
}

void CSoravexViewqv::onMoveYMode() {
  if (CSoravexDocqv* doc = GetDocument()) doc->m_nWorkMode = 3;
}

void CSoravexViewqv::startMovie(UINT_PTR timer) {
  CSoravexDocqv* doc = GetDocument();
  if (!doc) return;
  if (m_nMovieTimer) KillTimer(m_nMovieTimer);
  // As on Windows, a period below 10 ms ticks every 10 ms: a shorter one would redraw without
  // pause and leave the window no time for its input.
  m_nMovieTimer = SetTimer(timer, static_cast<UINT>(std::max(doc->m_nMovieVelocity, 10)));
  m_bTimerBusy = false;
}

void CSoravexViewqv::onMoveForward() { startMovie(kMovieBackTimer); }
void CSoravexViewqv::onMoveBackward() { startMovie(kMovieOnTimer); }

void CSoravexViewqv::onMoveStop() {
  if (m_nMovieTimer) KillTimer(m_nMovieTimer);
  m_nMovieTimer = 0;
}

void CSoravexViewqv::onMoveSetup() {
  KillTimer(kMovieBackTimer);
  KillTimer(kMovieOnTimer);
  m_nMovieTimer = 0;
  CSoravexDocqv* doc = GetDocument();
  if (!doc) return;
  const int period = doc->m_nMovieVelocity, step = doc->m_nMovieStep, follow = doc->m_bMovieChangeSelection;
  CDlgMovieSettings dialog(this);
  dialog.m_nVelocity = period;
  dialog.m_nStep = step;
  dialog.m_bChangeSelection = follow;
  dialog.m_pVelocity = &doc->m_nMovieVelocity;
  dialog.m_pStep = &doc->m_nMovieStep;
  if (CMEGDrawqv* draw = drawer()) dialog.m_nPagePoints = draw->ptsPerView;
  if (dialog.DoModal() == IDOK) {
    doc->m_nMovieVelocity = dialog.m_nVelocity;
    doc->m_nMovieStep = dialog.m_nStep;
    doc->m_bMovieChangeSelection = dialog.m_bChangeSelection;
  } else {
    doc->m_nMovieVelocity = period;
    doc->m_nMovieStep = step;
    doc->m_bMovieChangeSelection = follow;
  }
}

void CSoravexViewqv::OnTimer(UINT_PTR id) {
  CSoravexDocqv* doc = GetDocument();
  CMEGDataqv* data = currentData();
  CMEGShow2DFaceqv* show = show2D();
  if (!doc || !data || !data->getCurrentTrialPt() || !show || m_bTimerBusy) return;
  m_bTimerBusy = true;
  if (id == kMovieBackTimer || id == kMovieOnTimer) {
    const INT64 step = doc->m_nMovieStep;
    const INT64 old = drawer()->beginSample;
    INT64 now = 0, d = 0;
    if (id == kMovieBackTimer) {
      now = show->addDrawBeginSampleIDXTime(-step);
      d = now - old < 0 ? now - old : -step;
    } else {
      now = show->addDrawBeginSampleIDXTime(step);
      d = now - old > 0 ? now - old : step;
    }
    const INT64 total = data->getTotalSample();
    if (now <= 0 && AfxMessageBox("Reach the begin of data, stop?", MB_YESNO) == IDYES) onMoveStop();
    if (now >= total - 2 && AfxMessageBox("Reach the end of data, stop?", MB_YESNO) == IDYES) onMoveStop();
    INT64 begin = 0, end = 0;
    data->getSelect(begin, end);
    if (end < total - 2 && begin > 1) {
      if (doc->m_bMovieChangeSelection) data->setSelect(begin + d, end + d);
      wave2d::requestMainRedraw(data);
      Invalidate(FALSE);
      updateLinkedWindows();
    } else {
      wave2d::requestMainRedraw(data);
      Invalidate(FALSE);
    }
  }
  m_bTimerBusy = false;
}

void CSoravexViewqv::onShowWholeTrial() {
  CMEGShow2DFaceqv* show = show2D();
  if (!hasDataToDraw() || !show) return;
  show->autoFitView(drawingRect(), GetDocument()->getDatasetList(), true, true);
  show->updateDisplaySetDlg();
  refreshFastDrawBuffers();
  releaseDrawBuffers();
  invalidateData();
}

void CSoravexViewqv::onDisplaySettings() {
  if (CArrayMEDataSetqv* list = currentList()) show2D()->showDisplaySetDlg(this, list);
}

void CSoravexViewqv::onChannelGroup() {
  if (CArrayMEDataSetqv* list = currentList()) show2D()->showGroupSelectDlg(this, list);
}

void CSoravexViewqv::onUpdateDataToDraw(CCmdUI* ui) {
  // Without a current dataset the item keeps the state it has.
  if (currentData()) ui->Enable(hasDataToDraw());
}

void CSoravexViewqv::onSpectrumSettings() {
  CSoravexDocqv* doc = GetDocument();
  if (!doc) return;
  if (CMEGDataqv* data = doc->getCurrentData(); data && data->getProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return;
  }
  doc->getSpctmShow2DFace()->showMegSpctmSetStdDlg(doc->getDatasetList(), nullptr);
}

// The toolbar's magnetic contour map: the 3D MEG map of the current dataset, always enabled.
void CSoravexViewqv::onMagneticMap() {
  CSoravexDoc* doc = GetDocument();
  CArrayMEDataSetqv* list = currentList();
  if (!doc || !list || !currentData()) return;
  if (CRend3DContourMapFaceqv* face = doc->getContourMap3DFace())
    face->show3DContMapTimeDomainMeg(list, doc->m_cbSetCurrentChannels, this);
}

void CSoravexViewqv::onShowChannel() {
  CMEGDataqv* data = currentData();
  CMDTrialqv* trial = currentTrial();
  if (!data || !trial) return;
  const int c = trial->getCurntChnlIndx();
  if (c < 0) return;
  data->setShowChnl4Alltrials(c, data->isShowChnl4Alltrials(c) ? 0 : 1);
  invalidateData();
}

// Command 153 only looks the document's current volume up; nothing is shown. "DC Offset" (164)
// has no action.
void CSoravexViewqv::onCurrentVolume() {
  if (CSoravexDocqv* doc = GetDocument(); doc && doc->getAnatomyFace()) (void)doc->getAnatomyFace()->getAnaData(-1);
}

void CSoravexViewqv::onDcOffset() {}

// The channel managers of the current dataset; a channel picked in the MEG manager becomes the
// display's current channel through the document's callback.
void CSoravexViewqv::onMegSensor() {
  CSoravexDocqv* doc = GetDocument();
  CMEGDataqv* data = currentData();
  if (!doc || !data) return;
  doc->setDisplayCallbacks();
  data->showMEGChannelManagers(this, doc->m_cbSetCurrentChannels, -1);
}

void CSoravexViewqv::onEegElectrode() {
  CSoravexDocqv* doc = GetDocument();
  CMEGDataqv* data = currentData();
  if (!doc || !data) return;
  doc->setDisplayCallbacks();
  data->showEEGChannelManagers(this, doc->m_cbSetCurrentChannels, -1);
}

// The montage setup on the document's datasets; an applied montage gives a new dataset, which
// goes into a new document as the other processing windows' results do.
void CSoravexViewqv::onEegMontage() {
  CSoravexDocqv* doc = GetDocument();
  if (!doc || !currentData()) return;
  CFaceMontageqv* montage = doc->getMontageFace();
  if (!montage) return;
  doc->setDataCallbacks();
  montage->doMontage(doc->getDatasetList(), this, doc->m_cbNewDocumentAndSave, doc->m_cbAddDatasetsToDocument);
}

// The epilepsy review window, which opens its own dataset files.
void CSoravexViewqv::onEpilepsyReview() {
  CSoravexDocqv* doc = GetDocument();
  if (CMegEpiFaceqv* review = doc ? doc->getMegEpiFace() : nullptr) review->initialMegEpi();
}
