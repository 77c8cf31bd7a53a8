// The main frame: full-screen placement, the main toolbar, the status bar, and dropped files
// handed to the open dispatcher one by one.
#include "app/MainFrm.h"

#include "display/multi_freq/DlgMultiFreqDataViewer.h"

#include "afxui/Drop.h"
#include "afxui/WndClass.h"
#include "app/DlgMEGDataImporter.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "afx/MessageBox.h"
#include "display/multi_freq/DlgMultiFreqDataViewer.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/WaveFit.h"
#include "readers/ctf/CtfDatasetReader.h"
#include "readers/ctf/MEGReaderFace.h"

#include <algorithm>
#include <vector>

namespace {

enum : UINT {
  ID_MOVE_SETUP = 157,
  ID_MOVE_BACKWARD = 118,
  ID_MOVE_STOP = 120,
  ID_MOVE_FORWARD = 117,
  ID_FILTER_STANDARD = 190,
  ID_MULTI_FILTER = 299,
  ID_CONTOUR_MAP_2D = 152,
  ID_MAGNETIC_MAP = 163,
  ID_SOURCE_WORKSPACE = 284,
  ID_MSI_3D_VIEWER = 308,
  ID_CLINICAL_NOTE = 33013,
};

const afxui::ToolBarTemplateRegistration registerMainTools({
    .id = IDR_MAINFRAME,
    .items = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_MOVE_SETUP, ID_MOVE_BACKWARD, ID_MOVE_STOP,
              ID_MOVE_FORWARD, ID_FILTER_STANDARD, ID_MULTI_FILTER, ID_CONTOUR_MAP_2D, ID_MAGNETIC_MAP,
              ID_SOURCE_WORKSPACE, 0, ID_MSI_3D_VIEWER, ID_CLINICAL_NOTE},
});

// The display toolbar's slots; 0 marks a slot that becomes a box or a field.
const afxui::ToolBarTemplateRegistration registerDisplayTools({
    .id = IDR_DISPLAYBAR,
    .items = {0, 0, 0, 0, 0, 0, 135, 155, 0, 267, 266, 0, 268, 269, 130, 156, 139, 178, 138, 161, 300},
});

const UINT kBoxIds[6] = {IDC_BOX_DATASET, IDC_BOX_TRIAL, IDC_BOX_CHANNEL, IDC_BOX_MODE, IDC_BOX_LAYOUT, IDC_BOX_GROUP};

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

}  // namespace

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()

void CChildFrame::ActivateFrame(int cmdShow) {
  if (cmdShow == -1 && GetMDIFrame() && GetMDIFrame()->childFrames().size() == 1) cmdShow = SW_SHOWMAXIMIZED;
  CMDIChildWnd::ActivateFrame(cmdShow);
}

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_DROPFILES()
  ON_WM_SIZE()
  ON_MESSAGE(WM_IMPORT_DONE, &CMainFrame::onImportDone)
  ON_COMMAND(214, &CMainFrame::onImportMegPro)
  ON_COMMAND(367, &CMainFrame::onSelectWaveViewer)
  ON_COMMAND(33120, &CMainFrame::onSelectFrequencyViewer)
  ON_UPDATE_COMMAND_UI(33120, &CMainFrame::onUpdateSelectFrequencyViewer)
  ON_COMMAND(134, &CMainFrame::onDialogBarUpdate)
  ON_COMMAND(127, &CMainFrame::onImportMeg)
  ON_COMMAND_EX(CDlgToolbarShowSetting::IDC_SHOW_SETTINGS, &CFrameWnd::OnBarCheck)
  ON_UPDATE_COMMAND_UI(CDlgToolbarShowSetting::IDC_SHOW_SETTINGS, &CFrameWnd::OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMEGDataqv* CMainFrame::currentDataOfActiveDocument() {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CSoravexDocqv* doc = frame ? frame->activeDocument() : nullptr;
  return doc ? doc->getCurrentData() : nullptr;
}

// "Update" reaching the frame by a route other than the dialog bar's own: the bar takes its
// position and fields from the active document's drawer, then its trigger classes.
void CMainFrame::onDialogBarUpdate() {
  m_wndDlgBar.refreshPosition(nullptr, 1);
  m_wndDlgBar.refreshTriggerList(nullptr);
}

// "Import MEG" (reached through its id only): a CTF recording chosen with the reader's own
// dialog is read in the background, without a trigger class; the dialog is shown here, on the
// user-interface thread.
void CMainFrame::onImportMeg() {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST, CString(CMEGReaderFaceqv::kOpenFilter), this);
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return;
  startImportWithMarkers(dialog.GetPathName(), nullptr);
}

void CMainFrame::onSelectWaveViewer() { m_multiWaveShow.showDlgMultiWaves(m_pfnCurrentData); }

void CMainFrame::onSelectFrequencyViewer() {
  CArrayMEDataSetqv* list = activeDatasetList();
  if (!list) {
    AfxMessageBox("No data!?");
    return;
  }
  m_multiFreqShow.showDlgMultiFreqView(list);
}

void CMainFrame::onUpdateSelectFrequencyViewer(CCmdUI* ui) { ui->Enable(activeDatasetList() != nullptr); }

void CMainFrame::forgetDatasetList(CArrayMEDataSetqv* list) {
  CDlgMultiFreqDataViewer* viewer = m_multiFreqShow.multiFreqViewer;
  if (!list || !viewer || viewer->waveDisplay.drawer.datasets != list) return;
  viewer->waveDisplay.drawer.datasets = nullptr;
  if (viewer->GetSafeHwnd()) viewer->ShowWindow(SW_HIDE);
}
CMainFrame::~CMainFrame() {
  // A read still running finishes before its datasets' array goes.
  m_importWorker.wait();
  m_pImportDocument.reset();
  m_pDlgImporter = nullptr;
  if (m_pImporterWindow && m_pImporterWindow->GetSafeHwnd()) m_pImporterWindow->DestroyWindow();
  m_pImporterWindow.reset();
  for (INT_PTR i = 0; i < m_importedDatasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(m_importedDatasets.GetAt(i));
  m_importedDatasets.RemoveAll();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  if (cx > 0 && cy > 0) {
    cs.cx = cx;
    cs.cy = cy;
  }
  cs.x = 1;
  cs.y = 1;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT createStruct) {
  if (CMDIFrameWnd::OnCreate(createStruct) == -1) return -1;
  const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  static const bool picturesRegistered = (registerToolbarPictures(), true);
  (void)picturesRegistered;
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, barStyle) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  if (!m_wndDisplayBar.CreateEx(this, TBSTYLE_FLAT, barStyle) || !m_wndDisplayBar.LoadToolBar(IDR_DISPLAYBAR)) return -1;
  CRect rect;
  for (int slot = 0; slot < 6; ++slot) {
    m_wndDisplayBar.SetButtonInfo(slot, kBoxIds[slot], TBBS_SEPARATOR, 120);
    m_wndDisplayBar.GetItemRect(slot, &rect);
    rect.bottom = rect.top + 225;
    if (!m_boxes[slot].Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, rect, &m_wndDisplayBar, kBoxIds[slot]))
      return -1;
  }
  const struct {
    int slot;
    UINT id;
    CEdit* edit;
  } fields[] = {{8, IDC_EDIT_TIME_SCALE, &m_timeScale}, {11, IDC_EDIT_AMPLITUDE, &m_amplitude}};
  for (const auto& f : fields) {
    m_wndDisplayBar.SetButtonInfo(f.slot, f.id, TBBS_SEPARATOR, 60);
    m_wndDisplayBar.GetItemRect(f.slot, &rect);
    if (!f.edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, rect, &m_wndDisplayBar, f.id))
      return -1;
  }
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 4)) return -1;
  EnableDocking(CBRS_ALIGN_ANY);
  if (!m_wndDlgBar.createBar(this)) return -1;
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  m_wndDisplayBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndDisplayBar);
  enableDisplayBoxes(FALSE);
  RecalcLayout(TRUE);
  m_wndDisplayBar.GetWindowRect(&rect);
  rect.OffsetRect(0, 1);
  DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP, &rect);
  return 0;
}

CSoravexDocqv* CMainFrame::activeDocument() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? dynamic_cast<CSoravexDocqv*>(child->GetActiveDocument()) : nullptr;
}

CArrayMEDataSetqv* CMainFrame::activeDatasetList() {
  CSoravexDocqv* doc = activeDocument();
  return doc ? doc->getDatasetList() : nullptr;
}

void CMainFrame::enableDisplayBoxes(BOOL enable) {
  for (int i = 0; i < 5; ++i)
    if (m_boxes[i].GetSafeHwnd()) m_boxes[i].EnableWindow(enable);
}

namespace {

// Puts the entries into a box unless it holds them already: the bar is refreshed after every
// change of the document, and refilling a box of a few hundred channels costs more than
// comparing them.
void fillBox(CComboBox& box, const std::vector<CString>& entries) {
  bool same = box.GetCount() == static_cast<int>(entries.size());
  CString text;
  for (int i = 0; same && i < static_cast<int>(entries.size()); ++i) {
    box.GetLBText(i, text);
    same = text == entries[static_cast<size_t>(i)];
  }
  if (same) return;
  box.ResetContent();
  for (const CString& e : entries) box.AddString(e);
}

// The widest entry of the box measured in its own font, plus the font's average character width;
// at least `widest`.
int widestEntry(CComboBox& box, int widest) {
  CClientDC dc(&box);
  CFont* old = dc.SelectObject(box.GetFont());
  TEXTMETRIC metrics;
  dc.GetTextMetrics(&metrics);
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    box.GetLBText(i, text);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx + metrics.tmAveCharWidth));
  }
  dc.SelectObject(old);
  return widest;
}

// The dropped-down list as wide as `widest`, at least the box's horizontal extent, with its
// edges and a scroll bar.
void setDroppedWidth(CComboBox& box, int widest) {
  const int width = std::max(static_cast<int>(box.GetHorizontalExtent()), widest) + 2 * GetSystemMetrics(SM_CXEDGE) +
                    GetSystemMetrics(SM_CXVSCROLL);
  box.SetDroppedWidth(static_cast<UINT>(width));
}

}  // namespace

int CMainFrame::refreshDisplayBar(CSoravexDocqv* doc, BOOL enable) {
  if (!m_boxes[0].GetSafeHwnd()) return 0;
  CArrayMEDataSetqv* list = doc ? doc->getDatasetList() : nullptr;
  CMEGDataqv* data = doc ? doc->getCurrentData() : nullptr;
  std::vector<CString> datasets, trials, channelNames;
  if (list)
    for (int i = 0; i < list->getTotalDataset(); ++i)
      if (CMEGDataqv* d = list->getSessionData(i)) datasets.push_back(d->getSessionName());
  const int channels = data ? data->getTotalChannel(data->getCurrentTrialIndx()) : 0;
  if (data) {
    for (int t = 0; t < data->getTotalTrial(); ++t) trials.push_back(data->getTrialFileName(t));
    for (int c = 0; c < channels; ++c) channelNames.push_back(data->getChnlName_PhycVirt(c, false));
  }
  fillBox(m_boxes[0], datasets);
  fillBox(m_boxes[1], trials);
  fillBox(m_boxes[2], channelNames);
  // The trial list is at least as wide as the dataset list.
  const int widestDataset = widestEntry(m_boxes[0], 0);
  setDroppedWidth(m_boxes[0], widestDataset);
  setDroppedWidth(m_boxes[1], widestEntry(m_boxes[1], widestDataset));
  if (list) m_boxes[0].SetCurSel(list->getCurrentID());
  if (data) {
    m_boxes[1].SetCurSel(data->getCurrentTrialIndx());
    // The current channel is the selected entry.
    CMDTrialqv* trial = data->getCurrentTrialPt();
    const int current = trial ? trial->getCurntChnlIndx() : 0;
    if (channels > 0) m_boxes[2].SetCurSel(current >= 0 && current < channels ? current : 0);
    // The gain of the kind the shown channels are drawn with (the MEG sensors' in a MEG
    // recording, the electrodes' in an EEG one).
    CString zoom;
    zoom.Format(u"%f", data->getShowZoomUsed());
    m_amplitude.SetWindowText(zoom);
  }
  // The mode, layout and group boxes are filled only for a document with its display facade;
  // otherwise they keep what they hold.
  if (CMEGShow2DFaceqv* show = doc ? doc->getShow2DFace() : nullptr) {
    for (int i = 3; i < 6; ++i) m_boxes[i].ResetContent();
    m_boxes[3].AddString(u"Overlay");
    m_boxes[3].AddString(u"Column");
    const bool columns = show->getDisplayMode() != 0;
    m_boxes[3].SetCurSel(columns ? 1 : 0);
    if (columns) {
      for (int n = 1; n <= 7; ++n) {
        CString text;
        text.Format(n == 1 ? u"%d Column" : u"%d Columns", n);
        m_boxes[4].AddString(text);
      }
      m_boxes[4].SetCurSel(show->getDisplayColum() - 1);
    } else {
      for (const char16_t* t : {u"All", u"Two Sides", u"Four Regions"}) m_boxes[4].AddString(t);
      // The drawer keeps the overlay type as set (0 to 2), the index of its entry.
      m_boxes[4].SetCurSel(std::clamp(show->getMegDrawqv()->getOverlayType(), 0, 2));
    }
    // The first group is the recording's own type: all its EEG channels for an EEG recording.
    const bool eeg = data && wave2d::isEegRecording(data);
    for (const char16_t* g : {eeg ? u"All EEG" : u"All MEG", u"Left", u"Right", u"Midline", u"Frontal", u"Central",
                              u"Parietal", u"Occipital", u"Temporal"})
      m_boxes[5].AddString(g);
    m_boxes[5].SetCurSel(0);
    m_boxes[5].EnableWindow(TRUE);
    CString scale;
    scale.Format(u"%f", static_cast<double>(show->getTimeScale()));
    m_timeScale.SetWindowText(scale);
  }
  enableDisplayBoxes(enable);
  return 1;
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CMDIFrameWnd::OnSize(type, cx, cy);
  // The bar's scroll bar reaches to 80 pixels before the frame's right edge.
  if (m_wndDlgBar.GetSafeHwnd() && m_wndDlgBar.IsWindowVisible()) {
    if (CWnd* scroll = m_wndDlgBar.GetDlgItem(198)) {
      CRect r;
      scroll->GetWindowRect(&r);
      m_wndDlgBar.ScreenToClient(&r);
      if (cx - 80 > r.left) scroll->MoveWindow(r.left, r.top, cx - 80 - r.left, r.Height());
    }
  }
}

void CMainFrame::OnDropFiles(HDROP drop) {
  SetActiveWindow();
  auto* app = dynamic_cast<CSoravexApp*>(AfxGetApp());
  const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
  for (UINT i = 0; app && i < count; ++i) {
    TCHAR path[MAX_PATH];
    DragQueryFile(drop, i, path, MAX_PATH);
    if (!app->openFileByExtension(CString(path))) break;
  }
  DragFinish(drop);
}

namespace {

// A document's windows show the datasets it was just given, at once; the windows of a document
// that had nothing to show fit them as those of a document opened with data do.
void showGivenDatasets(CSoravexDocqv* doc, bool hadData) {
  if (!hadData)
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) doc->GetNextView(pos)->OnInitialUpdate();
  doc->autoFitViews();
  doc->UpdateAllViews(nullptr);
}

void deleteDatasets(CPtrArray& datasets) {
  for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets.GetAt(i));
  datasets.RemoveAll();
}

}  // namespace

int CMainFrame::takeImportedDatasets(CPtrArray* datasets) {
  CWaitCursor wait;
  if (!datasets) return 0;
  auto* app = dynamic_cast<CSoravexApp*>(AfxGetApp());
  auto* doc = datasets->GetSize() > 0 && app ? dynamic_cast<CSoravexDocqv*>(app->newDocument()) : nullptr;
  if (!doc) {
    deleteDatasets(*datasets);
    return 0;
  }
  for (INT_PTR i = 0; i < datasets->GetSize(); ++i)
    if (auto* d = static_cast<CMEGDataqv*>(datasets->GetAt(i))) doc->addNewDataset(d);
  datasets->RemoveAll();
  doc->SetModifiedFlag(TRUE);
  showGivenDatasets(doc, false);
  return 1;
}

int CMainFrame::addDatasetsToDocument(CPtrArray* datasets, CDocument* document) {
  CWaitCursor wait;
  auto* doc = dynamic_cast<CSoravexDocqv*>(document);
  if (!datasets || !doc || datasets->GetSize() == 0) return 0;
  const bool hadData = doc->getCurrentData() != nullptr;
  for (INT_PTR i = 0; i < datasets->GetSize(); ++i)
    if (auto* d = static_cast<CMEGDataqv*>(datasets->GetAt(i))) doc->addNewDataset(d);
  datasets->RemoveAll();
  doc->SetModifiedFlag(TRUE);
  showGivenDatasets(doc, hadData);
  return 1;
}

CDocument* CMainFrame::newDocumentAndSave() {
  CWaitCursor wait;
  auto* app = dynamic_cast<CSoravexApp*>(AfxGetApp());
  auto* doc = app ? dynamic_cast<CSoravexDocqv*>(app->newDocument()) : nullptr;
  // The caller's datasets write their trial files as soon as they are made.
  if (doc && !doc->ensureWorkingFolder()) {
    doc->OnCloseDocument();
    return nullptr;
  }
  if (doc) doc->SetModifiedFlag(TRUE);
  return doc;
}

int CMainFrame::startImportWithMarkers(const CString& path, CMarkerDataqv* markers) {
  return startImport(path, markers ? 1 : 0, 0, 0, markers);
}

int CMainFrame::startImportSelectSample(const CString& path, int first, int last) {
  return startImport(path, 2, first, last, nullptr);
}

int CMainFrame::startImportTrialSplit(const CString& path, int size) { return startImport(path, 3, size, 0, nullptr); }

int CMainFrame::startImport(const CString& path, int mode, int a, int b, CMarkerDataqv* markers) {
  if (path.IsEmpty() || m_importWorker.busy()) return 0;
  // The datasets' trial files go into a working folder, which the new document takes over.
  CString why;
  if (!m_importFolder.make(&why)) {
    AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  const CString where = m_importFolder.path() + CSoravexDoc09FileA::baseNameOfPath(path) + u".meg";
  deleteDatasets(m_importedDatasets);
  m_nImportResult = 0;
  // The worker's datasets are bound to a document of their own that no window shows and no user
  // can close; the new document takes them over on this thread.
  m_pImportDocument = std::make_unique<CDocument>();
  m_pImportDocument->SetWorkingPathName(where);
  CDocument* bound = m_pImportDocument.get();
  // The worker reads into its own array and owns nothing else: the path, the mode and its
  // values are copied.
  const bool started = m_importWorker.start(GetSafeHwnd(), WM_IMPORT_DONE, [this, path, mode, a, b, markers, bound] {
    CPtrArray read;
    int ok = 0;
    if (mode == 2 || mode == 3) {
      CCtfDatasetReader reader;
      reader.setDocument(bound);
      try {
        ok = mode == 2 ? reader.importCtfSelected(path, &read, a, b) : reader.importCtfSplit(path, &read, a);
      } catch (...) {
        ok = 0;
      }
      if (ok)
        for (INT_PTR i = 0; i < read.GetSize(); ++i)
          if (auto* d = static_cast<CMEGDataqv*>(read.GetAt(i))) d->openTrial(0);
    } else {
      CMEGReaderFaceqv reader;
      ok = reader.readCTFMEGData2HdPa(path, &read, bound, mode == 1 ? markers : nullptr);
    }
    if (!ok) deleteDatasets(read);
    m_importedDatasets.Copy(read);
    read.RemoveAll();
    m_nImportResult = ok;
  });
  if (!started) {
    m_pImportDocument.reset();
    m_importFolder.remove();
  }
  return started ? 1 : 0;
}

LRESULT CMainFrame::onImportDone(WPARAM, LPARAM) {
  // The worker may have posted before it returned; its array is ours only once it has.
  m_importWorker.wait();
  int taken = 0;
  const CString where = m_pImportDocument ? m_pImportDocument->GetWorkingPathName() : CString();
  if (m_nImportResult && m_importedDatasets.GetSize() > 0) {
    auto* app = dynamic_cast<CSoravexApp*>(AfxGetApp());
    auto* doc = app ? dynamic_cast<CSoravexDocqv*>(app->newDocument()) : nullptr;
    if (doc) {
      // Named after the recording; its datasets' trial files stay in the folder they were read
      // into, which is the document's now.
      CString title = where.Mid(std::max(where.ReverseFind(u'/'), where.ReverseFind(u'\\')) + 1);
      doc->SetTitle(title);
      doc->SetWorkingPathName(where);
      doc->adoptWorkingFolder(std::move(m_importFolder));
      for (INT_PTR i = 0; i < m_importedDatasets.GetSize(); ++i)
        if (auto* d = static_cast<CMEGDataqv*>(m_importedDatasets.GetAt(i))) doc->addNewDataset(d);
      m_importedDatasets.RemoveAll();
      doc->autoFitViews();
      doc->UpdateAllViews(nullptr);
      taken = 1;
    }
  }
  deleteDatasets(m_importedDatasets);
  m_pImportDocument.reset();
  // A read that failed, or that no document took, leaves nothing.
  m_importFolder.remove();
  m_nImportResult = 0;
  if (m_pDlgImporter) m_pDlgImporter->enableActions(1);
  if (m_pfnImportEnded) m_pfnImportEnded(taken);
  return 0;
}

void CMainFrame::onImportMegPro() {
  if (!m_pImporterWindow) {
    auto window = std::make_unique<CDlgMEGDataImporter>();
    if (!window->Create(CDlgMEGDataImporter::IDD, this)) return;
    m_pImporterWindow = std::move(window);
  }
  m_pImporterWindow->m_pApp = dynamic_cast<CSoravexApp*>(AfxGetApp());
  m_pImporterWindow->m_pFrame = this;
  m_pImporterWindow->ShowWindow(SW_SHOWNORMAL);
}
