// The document's members, its import dispatcher, its archive and its saves.
#include "app/SoravexDoc.h"

#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/StringTable.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"
#include "afxui/CmdUI.h"
#include "afxui/Frame.h"
#include "analysis/ai_analysis/AiaMexOneWave.h"
#include "analysis/epilepsy/MegEpiFace.h"
#include "analysis/montage/FaceMontage.h"
#include "analysis/pattern_detect/FaceWavePatternDetect.h"
#include "app/DlgMEGDataImporter.h"
#include "app/MainFrm.h"
#include "app/SoravexView00Basic.h"
#include "app/SoravexViewTrialFilter.h"
#include "app/SoravexApp.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "outside/seeg_ieeg_to_volume_source/FaceSeegIeeg2VlmSrcImg.h"
#include "outside/mri_reader/M3DReaderFace.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "readers/nifti/NiftiReadFace.h"
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <utility>


namespace {

const char16_t* const kTag = u"SORAVXDATAQV";
const char16_t* const kOldTag = u"LUMIVARDATAQV";
const char16_t* const kNotDocument = u"The opened file is not Soravex or Lumivar file or corrupted!";
// The save dialog of a document going into a new folder of its own.
const char16_t* const kNewFolderFilter = u"MEG Files (*.MEG)|*.meg|MEG Files (*.meg)|*.meg|All Files (*.*)|*.*||";

// The document title Save As hands to the save as the default name of the new folder; emptied
// when a save takes it.
CString g_strImportTitle;
// Numbers the default names of new folders for documents without a title to take; lives for the
// process.
int g_nNewFolderCount = 0;

// The file-name part of a path (after the last separator), without trailing separators.
CString fileNameOf(CString path) {
  while (path.GetLength() > 1 && (path.Right(1) == u"/" || path.Right(1) == u"\\")) path = path.Left(path.GetLength() - 1);
  const int cut = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  return cut >= 0 ? path.Mid(cut + 1) : path;
}

// The final extension of a path in lower case with its dot (".ds"), empty without one.
CString finalExtension(const CString& path) {
  const CString name = fileNameOf(path);
  const int dot = name.ReverseFind(u'.');
  if (dot <= 0) return CString();
  CString ext = name.Mid(dot);
  ext.MakeLower();
  return ext;
}

CString baseNameOf(const CString& path) {
  const CString name = fileNameOf(path);
  const int dot = name.ReverseFind(u'.');
  return dot > 0 ? name.Left(dot) : name;
}

CString folderOf(const CString& path) {
  const int cut = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  return cut >= 0 ? path.Left(cut + 1) : CString();
}

bool isDocumentExtension(const CString& ext) { return ext == u".meg" || ext == u".exg"; }

// The recording a document was read from, as the user sees it: a CTF dataset is its ".ds"
// folder, also when it was opened through one of the files inside (a file dialog opens no folder).
// Named after an inner file, the proposed document would be written into the dataset itself.
CString recordingOf(const CString& path) {
  const CString folder = folderOf(path);
  if (finalExtension(folder) == u".ds") return folder.Left(folder.GetLength() - 1);
  return path;
}

void deleteRead(CPtrArray& read) {
  for (INT_PTR i = 0; i < read.GetSize(); ++i) delete static_cast<CMEGDataqv*>(read.GetAt(i));
  read.RemoveAll();
}

}  // namespace

// ---- Members -------------------------------------------------------------------------------

namespace {

// The per-document callback sets: set k acts on the document in g_slotDocument[k]. A library
// keeps plain function pointers, so each set is its own functions; a document takes a free set
// when it is made and gives it back when it goes. Should every set be taken, a document gets
// the shared set, which acts on the document that installed its callbacks last.
constexpr int kCallbackSets = 64;
CSoravexDoc* g_slotDocument[kCallbackSets + 1] = {};
CSoravexDoc* g_pDocument = nullptr;

CSoravexDoc* slotDocument(int k) { return k < kCallbackSets ? g_slotDocument[k] : g_pDocument; }

CMainFrame* mainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

template <int K>
struct BoundCallbacks {
  static int takeDatasets(CPtrArray* a) {
    CSoravexDoc* d = slotDocument(K);
    return d ? d->takeDatasets(a) : 0;
  }
  static int addDatasets(CPtrArray* a, CDocument* to) {
    CSoravexDoc* d = slotDocument(K);
    return d ? d->addDatasetsTo(a, to) : 0;
  }
  static int setCurrentChannels(int current, int total) {
    CSoravexDoc* d = slotDocument(K);
    return d ? d->setCurrentChannels(current, total) : 0;
  }
  static int invalidateVolumeViews(BOOL erase) {
    CSoravexDoc* d = slotDocument(K);
    return d ? d->invalidateVolumeViews(erase) : 0;
  }
  static int showTrialSample(int context, int trial, INT64 sample, bool erase) {
    CSoravexDoc* d = slotDocument(K);
    return d ? d->showTrialSample(context, trial, sample, erase) : 0;
  }
};

struct CallbackSet {
  int (*takeDatasets)(CPtrArray*);
  int (*addDatasets)(CPtrArray*, CDocument*);
  int (*setCurrentChannels)(int, int);
  int (*invalidateVolumeViews)(BOOL);
  int (*showTrialSample)(int, int, INT64, bool);
};

template <int... K>
constexpr std::array<CallbackSet, sizeof...(K)> makeCallbackSets(std::integer_sequence<int, K...>) {
  return {CallbackSet{&BoundCallbacks<K>::takeDatasets, &BoundCallbacks<K>::addDatasets,
                      &BoundCallbacks<K>::setCurrentChannels, &BoundCallbacks<K>::invalidateVolumeViews,
                      &BoundCallbacks<K>::showTrialSample}...};
}

const std::array<CallbackSet, kCallbackSets + 1> kCallbackSet =
    makeCallbackSets(std::make_integer_sequence<int, kCallbackSets + 1>());

CDocument* newDocumentAndSave() {
  CMainFrame* frame = mainFrame();
  return frame ? frame->newDocumentAndSave() : nullptr;
}

int noCallback(int) { return 0; }

}  // namespace

IMPLEMENT_DYNCREATE(CSoravexDoc, CDocument)

BEGIN_MESSAGE_MAP(CSoravexDoc, CDocument)
  ON_COMMAND(184, &CSoravexDoc::onSingle)
  ON_UPDATE_COMMAND_UI(184, &CSoravexDoc::onUpdateSingle)
  ON_COMMAND(185, &CSoravexDoc::onMultiple)
  ON_UPDATE_COMMAND_UI(185, &CSoravexDoc::onUpdateMultiple)
  ON_COMMAND(144, &CSoravexDoc::onRedraw)
  ON_COMMAND(191, &CSoravexDoc::onForwardSimulation)
  ON_COMMAND(150, &CSoravexDoc::onNormalize)
  ON_COMMAND(171, &CSoravexDoc::onDeleteTrial)
  ON_UPDATE_COMMAND_UI(171, &CSoravexDoc::onUpdateHasList)
  ON_COMMAND(172, &CSoravexDoc::onDeleteSession)
  ON_UPDATE_COMMAND_UI(172, &CSoravexDoc::onUpdateHasList)
  ON_COMMAND(175, &CSoravexDoc::onNormalizationSettings)
  ON_COMMAND(177, &CSoravexDoc::onAccumulateAll)
  ON_COMMAND(300, &CSoravexDoc::onUpdateComboBox)
  ON_COMMAND(302, &CSoravexDoc::onCheckFiles)
  ON_COMMAND(289, &CSoravexDoc::onMeasurementResults)
END_MESSAGE_MAP()

CSoravexDoc::CSoravexDoc()
    : m_pShow2DFace(std::make_unique<CMEGShow2DFaceqv>()),
      m_pSpctmShow2D(std::make_unique<CMEGSpctmShow2DFaceqv>()),
      m_pTimeFreq(std::make_unique<CMEGTimeFreqAnalyzFaceqv>()) {
  // The search starts after the set handed out last, so a set given back is taken again only
  // after all others: a library still holding a closed document's callbacks finds nothing.
  static int nextSet = 0;
  m_nCallbackSlot = kCallbackSets;
  for (int i = 0; i < kCallbackSets; ++i) {
    const int k = (nextSet + i) % kCallbackSets;
    if (!g_slotDocument[k]) {
      g_slotDocument[k] = this;
      m_nCallbackSlot = k;
      nextSet = (k + 1) % kCallbackSets;
      break;
    }
  }
  m_cbNone = &noCallback;
  setDisplayCallbacks();
  // Without a main frame (a document made before the program's window) the data callbacks
  // stay empty until a command installs them.
  if (mainFrame()) setDataCallbacks();
}

CSoravexDoc::~CSoravexDoc() {
  if (m_nCallbackSlot >= 0 && m_nCallbackSlot < kCallbackSets) g_slotDocument[m_nCallbackSlot] = nullptr;
  if (g_pDocument == this) g_pDocument = nullptr;
  m_pTimeFreq.reset();
  m_pSpctmShow2D.reset();
  // The detection and wave analysis windows stop their runs before the datasets go.
  m_pWavePatternDetect.reset();
  // The montage window holds this document's datasets: it goes before them.
  m_pMontage.reset();
  m_pMegEpi.reset();
  // The 3D contour maps read this document's datasets: they go before them.
  m_pContourMap3D.reset();
  // The AI analysis and diagnosis windows read this document's datasets: they go before them.
  m_pAiaMexOneWave.reset();
  m_pSeegIeeg2Vsi.reset();
  m_analyzWave.closeDialogs();
  // The source-imaging workspace and the slice viewers read the datasets and volumes.
  m_sourceScan.closeWindow();
  m_msi2DView.closeViewers();
  // So does the MSI 3D viewer's view (volumes and source images).
  m_msi3DView.releaseViewer();
  if (CMainFrame* frame = mainFrame()) frame->forgetDatasetList(m_pDataSets);
  deleteVirtualWaveShows();
  deleteAnatomy();
  deleteDatasetList();
  // Whatever the document kept there goes with it: what the user wanted kept was saved.
  m_workingFolder.remove();
}

BOOL CSoravexDoc::ensureWorkingFolder(bool quiet) {
  if (!GetPathName().IsEmpty() || m_workingFolder.isMade()) return TRUE;
  CString why;
  if (!m_workingFolder.make(&why)) {
    if (!quiet) AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The trial files are named after the document, as they are beside a document file.
  CString base = GetTitle();
  if (finalExtension(base) == u".meg") base = base.Left(base.GetLength() - 4);
  base.Replace(u"/", u"_");
  if (base.IsEmpty()) base = u"Untitled";
  SetWorkingPathName(m_workingFolder.path() + base + u".meg");
  return TRUE;
}

void CSoravexDoc::adoptWorkingFolder(CWorkingFolder&& folder) {
  if (!folder.isMade()) return;
  const CString name = fileNameOf(GetWorkingPathName());
  m_workingFolder = std::move(folder);
  SetWorkingPathName(m_workingFolder.path() + (name.IsEmpty() ? CString(u"Untitled.meg") : name));
}

bool CSoravexDoc::hasTrialsInWorkingFolder() const {
  if (!m_workingFolder.isMade() || !m_pDataSets) return false;
  for (int i = 0; i < m_pDataSets->getTotalDataset(); ++i) {
    CMEGDataqv* d = m_pDataSets->getSessionData(i);
    for (int t = 0; d && t < d->getTotalTrial(); ++t)
      if (m_workingFolder.holds(d->getTrialFilePath(t))) return true;
  }
  return false;
}

void CSoravexDoc::dropWorkingFolder() {
  m_workingFolder.remove();
  SetWorkingPathName(CString());
}

CSoravexDoc* CSoravexDoc::lastCallbackDocument() { return g_pDocument; }

int CSoravexDoc::setDisplayCallbacks() {
  g_pDocument = this;
  const CallbackSet& set = kCallbackSet[static_cast<size_t>(m_nCallbackSlot)];
  m_cbNone = &noCallback;
  m_cbSetCurrentChannels = set.setCurrentChannels;
  m_cbInvalidateVolumeViews = set.invalidateVolumeViews;
  m_cbShowTrialSample = set.showTrialSample;
  return 1;
}

int CSoravexDoc::setDataCallbacks() {
  if (!mainFrame()) {
    AfxMessageBox(u"Get main frame error!?", MB_OK);
    return 0;
  }
  g_pDocument = this;
  const CallbackSet& set = kCallbackSet[static_cast<size_t>(m_nCallbackSlot)];
  m_cbTakeDatasets = set.takeDatasets;
  m_cbNewDocumentAndSave = &newDocumentAndSave;
  m_cbAddDatasetsToDocument = set.addDatasets;
  return 1;
}

int CSoravexDoc::takeDatasets(CPtrArray* datasets) {
  CMainFrame* frame = mainFrame();
  if (frame && datasets) return frame->takeImportedDatasets(datasets);
  refreshDisplayBar(TRUE);
  return 0;
}

int CSoravexDoc::addDatasetsTo(CPtrArray* datasets, CDocument* document) {
  // The libraries delete what is not taken: the answer says whether the document took them.
  CMainFrame* frame = mainFrame();
  const int taken = frame ? frame->addDatasetsToDocument(datasets, document) : 0;
  refreshDisplayBar(TRUE);
  return taken;
}

int CSoravexDoc::setCurrentChannels(int current, int total) {
  m_pShow2DFace->setCurrentTotalChannel(current, total);
  invalidateFirstView(FALSE);
  m_rendDlgFace.updateContourMapSelectChannel();
  return 1;
}

int CSoravexDoc::invalidateVolumeViews(BOOL erase) {
  // The volumes' 2D viewers show the virtual channels too.
  if (m_pAnaData) m_pAnaData->invalidDataViewers(erase != FALSE, nullptr, true);
  invalidateFirstView(erase);
  return 1;
}

int CSoravexDoc::showTrialSample(int, int trial, INT64 sample, bool erase) {
  CMEGDataqv* data = getCurrentData();
  if (!data) return 0;
  data->openTrial(trial);
  CMEGDrawqv* drawer = m_pShow2DFace->getMegDrawqv();
  // While the dataset follows its marks, the window moves only when the sample lies outside what
  // it shows, and then to the dataset's offset from it; an offset that would leave the sample off
  // the page (the default of 10 samples after it) puts the sample at the page's begin instead.
  if (wave2d::syncView(data) && (sample < drawer->beginSample || sample > drawer->endSample)) {
    INT64 begin = sample + wave2d::syncOffset(data);
    if (begin > sample || (drawer->ptsPerView > 0 && sample >= begin + drawer->ptsPerView)) begin = sample;
    drawer->setDrawBeginSampleIDX(begin);
    data->setFastDrawRebuild(1);
    wave2d::requestMainRedraw(data);
  }
  invalidateFirstView(erase);
  return 1;
}

void CSoravexDoc::invalidateFirstView(BOOL erase) {
  POSITION pos = GetFirstViewPosition();
  if (CView* view = pos ? GetNextView(pos) : nullptr) view->InvalidateRect(nullptr, erase);
}

CView* CSoravexDoc::activeView() const {
  CMainFrame* frame = mainFrame();
  CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
  return child ? child->GetActiveView() : nullptr;
}

CView* CSoravexDoc::lastView() {
  CView* last = nullptr;
  for (POSITION pos = GetFirstViewPosition(); pos;) last = GetNextView(pos);
  return last;
}

CMEGDataqv* CSoravexDoc::getCurrentData() const {
  return m_pDataSets && m_pDataSets->getTotalDataset() > 0 ? m_pDataSets->getSessionData(-1) : nullptr;
}

CFaceIcaqv* CSoravexDoc::getCurrentIcaFace() const {
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  return trial ? static_cast<CFaceIcaqv*>(trial->getFaceIca(0)) : nullptr;
}

int CSoravexDoc::addNewDataset(CMEGDataqv* dataset) {
  if (!dataset) return 0;
  SetModifiedFlag(TRUE);
  // The trial files that the document's commands write for it need a place.
  if (GetPathName().IsEmpty()) ensureWorkingFolder(true);
  if (!m_pDataSets) m_pDataSets = new CArrayMEDataSetqv;
  dataset->setDocument(this, false);
  const int total = m_pDataSets->addNewData(dataset);
  m_pDataSets->setCurrentSession(total - 1);
  refreshDisplayBar(TRUE);
  m_pShow2DFace->initialBasicGroup(m_pDataSets);
  SetModifiedFlag(TRUE);
  bindDatasetsToDocument();
  return 1;
}

int CSoravexDoc::bindDatasetsToDocument() {
  if (!m_pDataSets) return 0;
  for (int i = 0; i < m_pDataSets->getTotalDataset(); ++i)
    if (CMEGDataqv* d = m_pDataSets->getSessionData(i)) d->setDocument(this, false);
  return 1;
}

int CSoravexDoc::deleteSession(int index) {
  if (!m_pDataSets) return 0;
  m_pDataSets->_deleteSessionData(index);
  refreshDisplayBar(TRUE);
  if (m_pDataSets->getTotalDataset() > 0) m_pShow2DFace->initialBasicGroup(m_pDataSets);
  autoFitViews();
  UpdateAllViews(nullptr);
  SetModifiedFlag(TRUE);
  return 1;
}

int CSoravexDoc::selectSession(int index) {
  if (!m_pDataSets) return 0;
  m_pDataSets->setCurrentSession(index);
  refreshDisplayBar(TRUE);
  return 1;
}

int CSoravexDoc::autoFitViews(bool fitData) {
  CMEGDataqv* data = getCurrentData();
  if (!data || !data->hasData2Draw()) return 0;
  m_pShow2DFace->getMegDrawqv()->setDrawMEGData(m_pDataSets);
  for (POSITION pos = GetFirstViewPosition(); pos;) {
    CView* view = GetNextView(pos);
    // A window not shown yet has no size of its own to follow; it follows its window when shown.
    if (!fitData && !view->IsWindowVisible()) continue;
    fitOneView(view, data, fitData);
    view->InvalidateRect(nullptr, FALSE);
  }
  // The time scale, the amplitude and the columns shown in the display toolbar are this
  // document's when it is the active one.
  CMainFrame* frame = mainFrame();
  CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
  if (child && child->GetActiveDocument() == this) refreshDisplayBar(TRUE);
  return 1;
}

int CSoravexDoc::fitView(CView* view, bool fitData) {
  CMEGDataqv* data = getCurrentData();
  if (!view || !data || !data->hasData2Draw()) return 0;
  m_pShow2DFace->getMegDrawqv()->setDrawMEGData(m_pDataSets);
  fitOneView(view, data, fitData);
  return 1;
}

void CSoravexDoc::fitOneView(CView* view, CMEGDataqv* data, bool fitData) {
  CRect rect;
  if (auto* waves = dynamic_cast<CSoravexView00Basic*>(view))
    rect = waves->drawingRect();
  else
    view->GetClientRect(&rect);
  data->viewerAdd(view);
  // The name bar first: the columns are laid out beside it. The names are measured in the
  // drawer's own font, so a memory DC does (a window DC would first paint the window).
  if (CDC measure; view->GetSafeHwnd() && measure.CreateCompatibleDC(nullptr))
    m_pShow2DFace->setChannelNameOffSet(&measure, rect);
  // Fresh data are fitted whole; settings that came with the document stay and follow the
  // window.
  if (fitData)
    m_pShow2DFace->fitDataView(rect, m_pDataSets);
  else
    m_pShow2DFace->autoFitView(rect, m_pDataSets, false, true);
  data->setFastDrawRebuild(1);
  wave2d::requestMainRedraw(data);
}

int CSoravexDoc::refreshDisplayBar(BOOL enable) {
  CMainFrame* frame = mainFrame();
  return frame ? frame->refreshDisplayBar(static_cast<CSoravexDocqv*>(this), enable) : 0;
}

int CSoravexDoc::refreshDialogBar() {
  CMainFrame* frame = mainFrame();
  if (!frame || !frame->m_wndDlgBar.GetSafeHwnd()) return 0;
  auto* self = static_cast<CSoravexDocqv*>(this);
  frame->m_wndDlgBar.refreshPosition(self, 1);
  frame->m_wndDlgBar.refreshTriggerList(self);
  return 1;
}

void CSoravexDoc::deleteDatasetList() {
  delete m_pDataSets;
  m_pDataSets = nullptr;
}

void CSoravexDoc::unbindVolumeProcessor() {
  if (m_pAnaDataProcess) m_pAnaDataProcess->anaData = nullptr;
}

void CSoravexDoc::deleteAnatomy() {
  unbindVolumeProcessor();
  delete m_pAnaData;
  m_pAnaData = nullptr;
}

CAnaDatProcessqv* CSoravexDoc::ensureVolumeProcessor() {
  if (!m_pAnaDataProcess) m_pAnaDataProcess.reset(new (std::nothrow) CAnaDatProcessqv);
  return m_pAnaDataProcess.get();
}

int CSoravexDoc::transformVolumesToHeadCoordinates() {
  if (AfxMessageBox(u"Transform images to MEG/EEG coordinates may affect image quanlity, Continue?", MB_YESNO) !=
      IDYES)
    return 0;
  CAnaDatProcessqv* processor = ensureVolumeProcessor();
  if (!processor) return 0;
  if (!m_pAnaData) return 1;
  for (int i = 0; i < m_pAnaData->getTotalVolumeItem(); ++i) {
    CAnaDataqv* volume = m_pAnaData->getAnaData(i);
    if (!volume) continue;
    if (!volume->hasAnaData()) {
      CString text;
      text.Format("Dataset %d %s has no data!?", i, volume->name);
      AfxMessageBox(text);
      continue;
    }
    // A volume that an earlier import already brought into the head frame would only lose
    // detail by being resampled and smoothed again.
    double t[3] = {0, 0, 0}, r[3] = {0, 0, 0};
    if (m_multiModalUtility.getMriTranRotat4HdCnt(volume, t[0], t[1], t[2], r[0], r[1], r[2])) {
      bool inFrame = true;
      for (int k = 0; k < 3; ++k) inFrame = inFrame && std::fabs(t[k]) < 1e-3 && std::fabs(r[k]) < 1e-3;
      if (inFrame) continue;
    }
    volume->_00bkupAnaData(false);
    volume->_11keepUdAnaData();
    // A volume that cannot be moved (no fiducials) keeps its voxels as they were.
    if (!m_multiModalUtility.mriTranRotatFidImg2HdCnt(volume)) continue;
    processor->anaData = volume;
    processor->lowpassNeighborAverageX(1);
    volume->change3DShowDataID();
  }
  // The processor works on the current volume again, as the other commands expect.
  processor->anaData = m_pAnaData->getAnaData(-1);
  return 1;
}

void CSoravexDoc::deleteVirtualWaveShows() {
  for (auto*& show : m_pVirtualWaveShow) {
    delete show;
    show = nullptr;
  }
}

void CSoravexDoc::onSingle() {
  m_nDrawDatasets = 1;
  invalidateFirstView(TRUE);
}

void CSoravexDoc::onMultiple() {
  m_nDrawDatasets = 8;
  invalidateFirstView(TRUE);
}

void CSoravexDoc::onUpdateSingle(CCmdUI* ui) {
  ui->Enable(m_pDataSets != nullptr);
  ui->SetCheck(m_nDrawDatasets == 1);
}

void CSoravexDoc::onUpdateMultiple(CCmdUI* ui) {
  ui->Enable(m_pDataSets != nullptr);
  ui->SetCheck(m_nDrawDatasets > 1);
}

void CSoravexDoc::onUpdateHasList(CCmdUI* ui) { ui->Enable(m_pDataSets != nullptr); }

void CSoravexDoc::onRedraw() {
  CWaitCursor wait;
  CMEGDataqv* data = getCurrentData();
  if (data && data->hasData2Draw()) UpdateAllViews(nullptr);
}

void CSoravexDoc::onForwardSimulation() {}

void CSoravexDoc::onNormalize() {
  CWaitCursor wait;
  if (CMEGDataqv* data = getCurrentData()) m_dataProc.normalizeChannel(data, 0);
  UpdateAllViews(nullptr);
}

void CSoravexDoc::onDeleteTrial() { AfxMessageBox(u"It is not allowed to delete the current trial!", MB_OK); }

void CSoravexDoc::onDeleteSession() { deleteSession(-1); }

void CSoravexDoc::onNormalizationSettings() { m_dataProc.normalizer.normalizeSettings(); }

void CSoravexDoc::onAccumulateAll() {
  CWaitCursor wait;
  if (!m_pDataSets || m_pDataSets->getTotalDataset() < 1) return;
  if (m_pDataSets->getTotalDataset() == 1) {
    CMEGDataqv* only = m_pDataSets->getSessionData(0);
    if (!only || only->getTotalTrial() <= 1) {
      AfxMessageBox(u"No data for accumulating!", MB_OK);
      return;
    }
  }
  CMEGDataqv* made = m_dataProc.accumulateAllX(m_pDataSets, true);
  if (!made) return;
  const int count = m_pDataSets->getTotalDataset();
  if (AfxMessageBox(u"Would you like to delete old data?", MB_YESNO) == IDYES) m_pDataSets->cleanData();
  CString name;
  name.Format(u"Acmt All %d", count);
  made->setSessionName(name);
  addNewDataset(made);
  UpdateAllViews(nullptr);
  CMDTrialqv* trial = made->getTrialqv(-1);
  double low = 0, high = 0, third = 0;
  if (trial && trial->getSpctmRangeAllChann(&low, &high, &third, 1, 2, 0)) {
    CString text;
    text.Format(u"Spectrum min:%0.4f, max:%0.4f", low, high);
    AfxMessageBox(text, MB_OK);
    if (AfxMessageBox(u"Do you would like to autofit data range?", MB_YESNO) == IDYES)
      m_pSpctmShow2D->setSpctmRange(10, 400);
    else
      m_pSpctmShow2D->initSpctmRange(m_pDataSets, 2, 0);
  }
}

void CSoravexDoc::onUpdateComboBox() { refreshDisplayBar(TRUE); }

void CSoravexDoc::onMeasurementResults() { CDlgMEGMeasureResults::showWindow(); }

void CSoravexDoc::onCheckFiles() {
  OnCmdMsg(ID_FILE_SAVE, 0, nullptr, nullptr);
  if (!m_pDataSets) return;
  for (int i = 0; i < m_pDataSets->getTotalDataset(); ++i)
    if (CMEGDataqv* d = m_pDataSets->getSessionData(i)) d->updateTrlPath4Doc(this);
}

// ---- Importing -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSoravexDoc09FileA, CSoravexDoc08Ica)

int CSoravexDoc09FileA::is4DFileName(const CString& path) {
  // Only the file's own name counts: a folder called "abc,1" does not make its files 4D runs.
  CString name = fileNameOf(path);
  name.MakeLower();
  if (name.Right(6) == u"config" || name.Right(7) == u"hs_file") return 1;
  if (name.Find(u"e,") >= 0 || name.Find(u"c,") >= 0) return 1;
  for (int d = 0; d <= 19; ++d) {
    CString form;
    form.Format(u"c%d,", d);
    if (name.Find(form) >= 0) return 1;
  }
  return 0;
}

CString CSoravexDoc09FileA::finalExtensionOf(const CString& path) { return finalExtension(path); }

CString CSoravexDoc09FileA::baseNameOfPath(const CString& path) { return baseNameOf(path); }

bool CSoravexDoc09FileA::isImageFileName(const CString& path) {
  const CString ext = finalExtension(path);
  for (const char16_t* e : {u".mri", u".sur", u".hig", u".hdr", u".bmp", u".gif", u".pcx", u".tga", u".jpg", u".tif",
                            u".dcm", u".ima", u".dic", u".img"})
    if (ext == e) return true;
  return false;
}

bool CSoravexDoc09FileA::isNiftiFileName(const CString& path) {
  CString name = fileNameOf(path);
  name.MakeLower();
  for (const char16_t* e : {u".nii", u".nii.gz", u".nia"})
    if (name.GetLength() > CString(e).GetLength() && name.Right(CString(e).GetLength()) == e) return true;
  return false;
}

BOOL CSoravexDoc09FileA::readNiftiVolumes(
    const std::function<int(CNiftiReadFaceqv&, CFaceAnaDataqv*, CAnaDatProcessqv*)>& read) {
  std::unique_ptr<CNiftiReadFaceqv> reader(new (std::nothrow) CNiftiReadFaceqv);
  if (!reader) {
    AfxMessageBox("Initializing NIFTI file reader error!");
    return FALSE;
  }
  const bool made = !m_pAnaData;
  if (made) m_pAnaData = new (std::nothrow) CFaceAnaDataqv;
  CAnaDatProcessqv* processor = m_pAnaData ? ensureVolumeProcessor() : nullptr;
  if (!m_pAnaData || !processor) {
    AfxMessageBox("Not enough memory");
    if (made) deleteAnatomy();
    return FALSE;
  }
  const int before = m_pAnaData->getTotalVolumeItem();
  const int got = read(*reader, m_pAnaData, processor);
  // The processor is left on the last new volume, which the list owns.
  if (got && m_pAnaData->getTotalVolumeItem() > before) {
    m_pAnaData->setSelector2AnaData(nullptr, true);
    UpdateAllViews(nullptr);
    return TRUE;
  }
  if (made && m_pAnaData->getTotalVolumeItem() == before) deleteAnatomy();
  return FALSE;
}

BOOL CSoravexDoc09FileA::importNiftiFile(const CString& path) {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  return readNiftiVolumes([&](CNiftiReadFaceqv& reader, CFaceAnaDataqv* volumes, CAnaDatProcessqv* processor) {
    return reader.readNIfTIimage(path, nullptr, volumes, processor);
  });
}

BOOL CSoravexDoc09FileA::importRecord(const CString& path) {
  if (!rememberImportFile(path)) return FALSE;
  auto dataset = std::make_unique<CMEGDataqv>();
  if (!dataset->openRecordMeX(path, this)) return FALSE;
  addNewDataset(dataset.release());
  m_strOpenedPath = GetPathName();
  autoFitViews();
  return TRUE;
}

BOOL CSoravexDoc09FileA::importM3DVolume(const CString& path) {
  unbindVolumeProcessor();
  const bool made = !m_pAnaData;
  if (made) m_pAnaData = new CFaceAnaDataqv;
  if (!m_pAnaData->openFaceAnaDataX(path)) {
    if (made) deleteAnatomy();
    return FALSE;
  }
  SetModifiedFlag(TRUE);
  transformVolumesToHeadCoordinates();
  openImageWorkspace();
  return TRUE;
}

BOOL CSoravexDoc09FileA::importImageFile(const CString& path) {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  auto reader = std::make_unique<CM3DReaderFaceqv>();
  return readIntoNewVolume(nullptr, [&](CAnaDataqv* volume, CAnaDatProcessqv* processor) {
    return reader->import3DDataX(path, volume, processor, 1, 1);
  });
}

BOOL CSoravexDoc09FileA::readIntoNewVolume(const char* memoryMessage,
                                           const std::function<int(CAnaDataqv*, CAnaDatProcessqv*)>& read) {
  const bool made = !m_pAnaData;
  if (!checkInitFaceAnaData()) return FALSE;
  CAnaDatProcessqv* processor = ensureVolumeProcessor();
  if (!processor) {
    if (memoryMessage) AfxMessageBox(memoryMessage);
    if (made) deleteAnatomy();
    return FALSE;
  }
  auto* volume = new CAnaDataqv;
  if (!m_pAnaData->addAnaData(-1, volume)) {
    delete volume;
    if (made) deleteAnatomy();
    return FALSE;
  }
  const int added = m_pAnaData->getCurrentAnaDataID();
  if (read(volume, processor)) {
    showNewVolume(volume);
    return TRUE;
  }
  // A failed or cancelled read takes away only the volume made for it; those loaded before stay.
  if (processor->anaData == volume) processor->anaData = nullptr;
  m_pAnaData->deleteCurrent3DPtBqv(added);
  if (made) deleteAnatomy();
  return FALSE;
}

void CSoravexDoc09FileA::showNewVolume(CAnaDataqv* volume) {
  volume->set3DRenderStep(1, 2);
  volume->setXYZoMm2Best();
  volume->autoFocusView();
  volume->autfit3DVisibleRange();
  showVolumesRead();
}

void CSoravexDoc09FileA::showVolumesRead() {
  m_pAnaData->setSelector2AnaData(nullptr, true);
  transformVolumesToHeadCoordinates();
  UpdateAllViews(nullptr);
  openImageWorkspace();
}

void CSoravexDoc09FileA::openImageWorkspace() { onPelmira(); }

CTimFreqTrialFilter* CSoravexDoc::getTrialFilter() {
  if (!m_pTrialFilter) m_pTrialFilter = std::make_shared<CSoravexViewTrialFilter>(&m_dataProc);
  return m_pTrialFilter.get();
}

CFaceWavePatternDetectqv* CSoravexDoc::getWavePatternDetectFace() {
  if (!m_pWavePatternDetect) m_pWavePatternDetect.reset(new (std::nothrow) CFaceWavePatternDetectqv());
  if (!m_pWavePatternDetect) AfxMessageBox("Initializing Wave Pattern Detection error!");
  return m_pWavePatternDetect.get();
}

CRend3DContourMapFaceqv* CSoravexDoc::getContourMap3DFace() {
  if (!m_pContourMap3D) m_pContourMap3D.reset(new (std::nothrow) CRend3DContourMapFaceqv());
  return m_pContourMap3D.get();
}

CFaceSeegIeeg2VlmSrcImgqv* CSoravexDoc::getSeegIeeg2VsiFace(bool create) {
  if (!m_pSeegIeeg2Vsi && create) m_pSeegIeeg2Vsi.reset(new (std::nothrow) CFaceSeegIeeg2VlmSrcImgqv());
  return m_pSeegIeeg2Vsi.get();
}

CAiaMexOneWaveqv* CSoravexDoc::getAiaMexOneWave() {
  if (!m_pAiaMexOneWave) m_pAiaMexOneWave.reset(new (std::nothrow) CAiaMexOneWaveqv());
  return m_pAiaMexOneWave.get();
}

CFaceMontageqv* CSoravexDoc::getMontageFace() {
  if (!m_pMontage) m_pMontage.reset(new (std::nothrow) CFaceMontageqv());
  return m_pMontage.get();
}

CMegEpiFaceqv* CSoravexDoc::getMegEpiFace() {
  if (!m_pMegEpi) m_pMegEpi.reset(new (std::nothrow) CMegEpiFaceqv());
  return m_pMegEpi.get();
}

int CSoravexDoc09FileA::rememberImportFile(const CString& path) {
  SetModifiedFlag(TRUE);
  m_strImportPath = path;
  m_strImportFolder = folderOf(path);
  m_strImportName = baseNameOf(path);
  if (!GetPathName().IsEmpty()) return 1;
  SetTitle(m_strImportName + u".meg");
  return ensureWorkingFolder() ? 1 : 0;
}

BOOL CSoravexDoc09FileA::askDocumentPath(CString& path) {
  CWinApp* app = AfxGetApp();
  auto* soravex = dynamic_cast<CSoravexApp*>(app);
  if (!soravex || !soravex->m_bDatasetFolder) {
    const DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    if (!app || !app->DoPromptFileName(path, AFX_IDS_SAVEFILE, flags, FALSE, GetDocTemplate())) return FALSE;
    if (!isDocumentExtension(finalExtension(path))) path = CSoravexDoc09FileB::documentPathFor(path);
    return TRUE;
  }
  // "File must exist" is left out: with it no new name, and so no new folder, could be chosen.
  CFileDialog dialog(FALSE, CString(u"MEG"), path, OFN_HIDEREADONLY, CString(kNewFolderFilter));
  if (dialog.DoModal() != IDOK) return FALSE;
  const CString chosen = dialog.GetPathName();
  if (chosen.IsEmpty()) return FALSE;
  path = isDocumentExtension(finalExtension(chosen)) ? chosen : CSoravexDoc09FileB::documentPathFor(chosen);
  return placeInOwnFolder(path);
}

// With the dataset-folder switch on, a document chosen as F/name.meg goes into the new folder
// F/name, as F/name/name.meg, so that its trial files sit beside it and nowhere else; that folder
// becomes the current directory. When the folder cannot be made (also when it is there already),
// the ordinary save dialog asks where the document goes.
BOOL CSoravexDoc09FileA::placeInOwnFolder(CString& path) {
  const CString folder = folderOf(path);
  const CString base = baseNameOf(path);
  if (base.IsEmpty()) return FALSE;
  const CString own = folder + base;
  const QString ownDir = QString::fromUtf16(own.GetString(), own.GetLength());
  if (!QDir().mkdir(ownDir)) {
    AfxMessageBox("Creating folder error", MB_OK | MB_ICONEXCLAMATION);
    CWinApp* app = AfxGetApp();
    CString again = path;
    if (!app || !app->DoPromptFileName(again, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                                       FALSE, GetDocTemplate()))
      return FALSE;
    path = isDocumentExtension(finalExtension(again)) ? again : CSoravexDoc09FileB::documentPathFor(again);
    return TRUE;
  }
  QDir::setCurrent(ownDir);
  path = own + u"/" + fileNameOf(path);
  return TRUE;
}

int CSoravexDoc09FileA::clearImportNames() {
  m_strImportFolder.Empty();
  m_strImportPath.Empty();
  m_strImportName.Empty();
  return 1;
}

BOOL CSoravexDoc09FileA::addDatasets(CPtrArray& read) {
  for (INT_PTR i = 0; i < read.GetSize(); ++i)
    if (auto* d = static_cast<CMEGDataqv*>(read.GetAt(i))) addNewDataset(d);
  read.RemoveAll();
  return TRUE;
}

BOOL CSoravexDoc09FileA::loadArchiveFile(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
    AfxMessageBox(CString(u"The file cannot be opened: ") + path, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  auto* self = static_cast<CSoravexDoc09FileB*>(this);
  try {
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = this;
    Serialize(ar);
    ar.Close();
  } catch (const CException& e) {
    AfxMessageBox(e.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  clearImportNames();
  return self->m_nLoadResult == 1;
}

BOOL CSoravexDoc09FileA::importFile(const CString& path) {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  const CString ext = finalExtension(path);
  if (!QFileInfo::exists(QString::fromUtf16(path.GetString(), path.GetLength()))) {
    AfxMessageBox(CString(u"The file cannot be opened: ") + path, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // A working folder made for this read goes again when the read fails.
  const bool hadWorkingFolder = workingFolder().isMade();
  CPtrArray read;
  int ok = -1;  // -1: no reader takes the file
  if (isDocumentExtension(ext)) {
    const BOOL loaded = loadArchiveFile(path);
    UpdateAllViews(nullptr);
    return loaded;
  }
  if (ext == u".mega") {
    const BOOL read = importRecord(path);
    if (!read && !hadWorkingFolder) dropWorkingFolder();
    UpdateAllViews(nullptr);
    return read;
  }
  if (isNiftiFileName(path)) {
    const BOOL read = importNiftiFile(path);
    UpdateAllViews(nullptr);
    return read;
  }
  if (ext == u".m3d" || isImageFileName(path)) {
    const BOOL read = ext == u".m3d" ? importM3DVolume(path) : importImageFile(path);
    UpdateAllViews(nullptr);
    return read;
  }
  // A CTF dataset's own ".eeg" (its electrode file) lies in the ".ds" folder; any other is a
  // Neuroscan epoch file.
  const bool ctfEeg = ext == u".eeg" && finalExtension(folderOf(path)) == u".ds";
  if (ext == u".meg4" || ext == u".res4" || ext == u".infods" || ctfEeg) {
    ok = rememberImportFile(path) ? m_readerCtf.readCTFMEGData2HdPa(path, &read, this, nullptr) : 0;
  } else if (ext == u".ds") {
    // The reader finds the dataset's files in the folder (also in one that was renamed).
    ok = rememberImportFile(path) ? m_readerCtf.readCTFMEGData2HdPa(path, &read, this, nullptr) : 0;
  } else if (ext == u".fif") {
    ok = rememberImportFile(path) ? m_readerFif.readNeuromagMEGData2HdPa(path, &read, this, nullptr) : 0;
    if (ok && read.GetSize() == 0) ok = 0;
  } else if (ext == u".asc" || ext == u".lvm" || ext == u".txt") {
    ok = rememberImportFile(path) ? m_readerMcg.sendPathReadData2HdPa(path, &read, this, nullptr) : 0;
  } else if (ext == u".edf" || ext == u".bdf") {
    ok = rememberImportFile(path) ? m_readerEdf.readData2PA(path, &read, this, nullptr) : 0;
  } else if (ext == u".eeg" || ext == u".avg" || ext == u".cnt") {
    ok = rememberImportFile(path) ? m_readerNx.readNeuroScanData2PA(path, &read, this, nullptr) : 0;
  } else if (ext == u".vhdr" || ext == u".vmrk" || ext == u".ahdr" || ext == u".amrk") {
    ok = rememberImportFile(path) ? m_readerNx.readBrainVisionData2PA(path, &read, this, nullptr) : 0;
  } else if (is4DFileName(path)) {
    ok = rememberImportFile(path) ? m_reader4D.readData2PA(path, &read, this, nullptr) : 0;
  }
  if (ok == -1) {
    AfxMessageBox(u"Can't add the file into this document!", MB_OK);
    return FALSE;
  }
  if (!ok) {
    deleteRead(read);
    if (!hadWorkingFolder) dropWorkingFolder();
    return FALSE;
  }
  // Nothing is written: the document is saved when the user saves it.
  addDatasets(read);
  autoFitViews();
  if (ext == u".ds") refreshDialogBar();
  UpdateAllViews(nullptr);
  return TRUE;
}

// ---- The archive ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSoravexDoc09FileB, CSoravexDoc09FileA)

BEGIN_MESSAGE_MAP(CSoravexDoc09FileB, CSoravexDoc09FileA)
  ON_COMMAND(ID_FILE_SAVE_AS, &CSoravexDoc09FileB::onFileSaveAs)
END_MESSAGE_MAP()

void CSoravexDoc09FileB::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    serialize20190809(ar);
    ar.Flush();
    return;
  }
  m_nLoadResult = 1;
  CString tag;
  ar >> tag;
  if (tag != kTag && tag != kOldTag) {
    AfxMessageBox(kNotDocument, MB_OK);
    m_nLoadResult = 0;
    return;
  }
  int version = 0;
  ar >> version;
  int read = 0;
  switch (version) {
    case 20050531: read = serialize20050531(ar); break;
    case 20080112: read = serialize20080112(ar); break;
    case 20101003: read = serialize20101003(ar); break;
    case 20130327: read = serialize20130327(ar); break;
    case 20160514: read = serialize20160514(ar); break;
    case 20161020: read = serialize20161020(ar); break;
    case 20190809: read = serialize20190809(ar); break;
    default:
      // Nothing of the body is read; the refresh below still runs.
      AfxMessageBox(u"Wrong Soravex file format!!?", MB_OK);
      m_nLoadResult = -1;
      read = 1;
      break;
  }
  // Some nested records fail without a word (a wrong tag): the document is refused, so say so.
  if (!read) {
    m_nLoadResult = -2;
    AfxMessageBox(kNotDocument, MB_OK);
  }
  refreshDisplayBar(TRUE);
  // Without a list the group dialog would go on filling from the dataset it last showed, which
  // the load has just deleted.
  if (m_pDataSets) m_pShow2DFace->initialBasicGroup(m_pDataSets);
  // The display settings read with the document stay as they were saved.
  autoFitViews(false);
  bindDatasetsToDocument();
  SetModifiedFlag(TRUE);
  refreshDialogBar();
}

int CSoravexDoc09FileB::serializeDatasetList(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << (m_pDataSets ? 1 : 0);
    return m_pDataSets ? m_pDataSets->serialize(ar, this) : 1;
  }
  deleteDatasetList();
  int present = 0;
  ar >> present;
  if (!present) return 1;
  m_pDataSets = new CArrayMEDataSetqv;
  return m_pDataSets->serialize(ar, this);
}

int CSoravexDoc09FileB::serializeDatasetsOld(CArchive& ar) {
  if (ar.IsStoring()) {
    const int count = m_pDataSets ? m_pDataSets->getTotalDataset() : 0;
    ar << 0 << count;
    int result = 1;
    for (int i = 0; i < count; ++i) {
      CMEGDataqv* d = m_pDataSets->getSessionData(i);
      ar << 1;
      if (!d->serializeqv(ar)) result = 0;
    }
    return result;
  }
  int unused = 0, count = 0;
  ar >> unused >> count;
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(int))) return 0;
  // The file's datasets join the ones the document already holds.
  for (int i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    auto dataset = std::make_unique<CMEGDataqv>();
    dataset->setDocument(this, false);
    dataset->setProcessing(1);
    const int ok = dataset->serializeqv(ar);
    dataset->setProcessing(0);
    if (!ok) return 0;
    if (!m_pDataSets) m_pDataSets = new CArrayMEDataSetqv;
    m_pDataSets->addNewData(dataset.release());
  }
  return 1;
}

int CSoravexDoc09FileB::serializeAnatomy(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << (m_pAnaData ? 1 : 0);
    return m_pAnaData ? m_pAnaData->serialize(ar) : 1;
  }
  deleteAnatomy();
  int present = 0;
  ar >> present;
  if (!present) return 1;
  m_pAnaData = new CFaceAnaDataqv;
  return m_pAnaData->serialize(ar);
}

int CSoravexDoc09FileB::serializeShow2D(CArchive& ar) { return m_pShow2DFace->serialize(ar); }

int CSoravexDoc09FileB::serializeVirtualWaves(CArchive& ar) {
  if (ar.IsStoring()) {
    int result = 1;
    for (CVirtualSensorWave2DShowFaceqv* show : m_pVirtualWaveShow) {
      ar << (show ? 1 : 0);
      if (show && !show->serialize(ar)) result = 0;
    }
    return result;
  }
  deleteVirtualWaveShows();
  for (auto*& show : m_pVirtualWaveShow) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    show = new CVirtualSensorWave2DShowFaceqv;
    if (!show->serialize(ar)) return 0;
  }
  return 1;
}

int CSoravexDoc09FileB::serialize20050531(CArchive& ar) {
  int unused = 0;
  ar >> unused >> m_nDrawDatasets;
  const int a = serializeDatasetsOld(ar);
  const int b = serializeAnatomy(ar);
  const int c = serializeShow2D(ar);
  return a && b && c;
}

int CSoravexDoc09FileB::serialize20080112(CArchive& ar) {
  int current = 0;
  ar >> current >> m_nDrawDatasets;
  if (m_pDataSets) m_pDataSets->setCurrentSession(current);
  const int a = serializeDatasetsOld(ar);
  const int b = serializeAnatomy(ar);
  const int c = serializeShow2D(ar);
  return a && b && c;
}

int CSoravexDoc09FileB::serialize20101003(CArchive& ar) {
  const int a = serializeDatasetsOld(ar);
  const int b = serializeAnatomy(ar);
  const int c = serializeShow2D(ar);
  const int d = m_sourceScan.serialize(ar);
  ar >> m_nDrawDatasets >> m_nWorkMode >> m_nMovieVelocity >> m_nMovieStep;
  return a && b && c && d;
}

int CSoravexDoc09FileB::serialize20130327(CArchive& ar) {
  const int a = serialize20101003(ar);
  const int b = m_msi3DView.serialize(ar);
  const int c = m_msi2DView.serialize(ar);
  return a && b && c;
}

int CSoravexDoc09FileB::serialize20160514(CArchive& ar) {
  const int a = serialize20101003(ar);
  CString info;
  ar >> info;
  m_docInfo.setInfo(info, 1);
  const int b = m_msi3DView.serialize(ar);
  const int c = m_msi2DView.serialize(ar);
  return a && b && c;
}

int CSoravexDoc09FileB::serialize20161020(CArchive& ar) {
  if (!serializeDatasetList(ar) || !serializeAnatomy(ar) || !serializeShow2D(ar) || !m_sourceScan.serialize(ar))
    return 0;
  ar >> m_nDrawDatasets >> m_nWorkMode >> m_nMovieVelocity >> m_nMovieStep;
  CString info;
  ar >> info;
  m_docInfo.setInfo(info, 1);
  deleteVirtualWaveShows();
  return m_msi3DView.serialize(ar) && m_msi2DView.serialize(ar);
}

int CSoravexDoc09FileB::serialize20190809(CArchive& ar) {
  if (ar.IsStoring()) {
    int result = serializeDatasetList(ar);
    result &= serializeAnatomy(ar);
    result &= serializeShow2D(ar);
    result &= m_sourceScan.serialize(ar);
    ar << m_nDrawDatasets << m_nWorkMode << m_nMovieVelocity << m_nMovieStep;
    ar << m_docInfo.getInfo();
    result &= serializeVirtualWaves(ar);
    result &= m_msi3DView.serialize(ar);
    result &= m_msi2DView.serialize(ar);
    return result;
  }
  if (!serializeDatasetList(ar) || !serializeAnatomy(ar) || !serializeShow2D(ar) || !m_sourceScan.serialize(ar))
    return 0;
  ar >> m_nDrawDatasets >> m_nWorkMode >> m_nMovieVelocity >> m_nMovieStep;
  CString info;
  ar >> info;
  m_docInfo.setInfo(info, 1);
  if (!serializeVirtualWaves(ar)) return 0;
  return m_msi3DView.serialize(ar) && m_msi2DView.serialize(ar);
}

BOOL CSoravexDoc09FileB::OnNewDocument() {
  if (!CSoravexDoc09FileA::OnNewDocument()) return FALSE;
  ensureWorkingFolder(true);
  return TRUE;
}

BOOL CSoravexDoc09FileB::OnOpenDocument(LPCTSTR path) {
  SetModifiedFlag(TRUE);
  const BOOL opened = importFile(CString(path));
  m_strOpenedPath = GetPathName();
  // A document read whole from its own file is what that file holds: closing it untouched asks
  // nothing. A recording read into a new document stays modified, for the user to save.
  if (opened && isDocumentExtension(finalExtension(CString(path)))) SetModifiedFlag(FALSE);
  return opened;
}

void CSoravexDoc09FileB::SetPathName(const CString& path, bool addToRecentFiles) {
  if (isDocumentExtension(finalExtension(path))) {
    CSoravexDoc09FileA::SetPathName(path, addToRecentFiles);
    return;
  }
  // A recording's path as the document's would have the next save write the document over the
  // recording: a file read into a new document only names it.
  if (GetTitle().IsEmpty() && !path.IsEmpty()) SetTitle(baseNameOf(path) + u".meg");
}

CString CSoravexDoc09FileB::documentPathFor(const CString& path) {
  CString p = path;
  while (p.GetLength() > 1 && (p.Right(1) == u"/" || p.Right(1) == u"\\")) p = p.Left(p.GetLength() - 1);
  if (p.IsEmpty()) return p;
  const CString name = fileNameOf(p);
  const int dot = name.ReverseFind(u'.');
  const CString base = dot > 0 ? name.Left(dot) : name;
  return folderOf(p) + base + u".meg";
}

void CSoravexDoc09FileB::onFileSaveAs() {
  // Save As is for a document with datasets; Save and the question on closing still write a
  // document that holds volumes only.
  if (!m_pDataSets) return;
  // The new folder's default name is made from the title.
  CString title = GetTitle();
  if (CString(title.Right(4)).MakeLower() == u".meg") title = title.Left(title.GetLength() - 4);
  g_strImportTitle = title;
  DoSave(nullptr, TRUE);
}

BOOL CSoravexDoc09FileB::IsModified() {
  if (CSoravexDoc09FileA::IsModified()) return TRUE;
  if (m_pDataSets)
    for (int i = 0; i < m_pDataSets->getTotalDataset(); ++i)
      if (CMEGDataqv* d = m_pDataSets->getSessionData(i); d && d->hasUnsavedTrials()) return TRUE;
  return FALSE;
}

BOOL CSoravexDoc09FileB::DoSave(LPCTSTR path, BOOL replace) {
  // The title Save As hands over names this save only.
  CString givenTitle = g_strImportTitle;
  g_strImportTitle.Empty();
  if (path && *path) return CSoravexDoc09FileA::DoSave(path, replace);
  // Every trial file is found first (one that moved is asked for): they are written anew
  // beside the document.
  if (m_pDataSets)
    for (int i = 0; i < m_pDataSets->getTotalDataset(); ++i)
      if (CMEGDataqv* d = m_pDataSets->getSessionData(i); d && !d->updateTrlPath4Doc(this)) return FALSE;
  auto* app = dynamic_cast<CSoravexApp*>(AfxGetApp());
  CString proposal;
  if (app && app->m_bDatasetFolder) {
    // The document goes into a new folder named after the file: "<title>Copy.meg" beside the
    // document, or for a document that has no file yet "<name>Copy.meg" beside the recording it
    // was read from, else "saveToNewFolder<n>.meg".
    CString folder = folderOf(GetPathName());
    if (GetPathName().IsEmpty() && !m_strImportPath.IsEmpty()) {
      const CString beside = documentPathFor(recordingOf(m_strImportPath));
      folder = folderOf(beside);
      if (givenTitle.IsEmpty()) givenTitle = baseNameOf(beside);
    }
    if (!givenTitle.IsEmpty())
      proposal = folder + givenTitle + u"Copy.meg";
    else
      proposal.Format(u"saveToNewFolder%d.meg", g_nNewFolderCount++);
  } else {
    // A recording's document is proposed beside the recording.
    proposal = GetPathName();
    if (proposal.IsEmpty() && !m_strImportPath.IsEmpty()) proposal = documentPathFor(recordingOf(m_strImportPath));
    if (proposal.IsEmpty()) proposal = documentPathFor(GetTitle());
  }
  if (!askDocumentPath(proposal)) return FALSE;
  if (replace && m_pDataSets) {
    // The trial files are written beside the document first, all in one batch, so that the
    // document is written once and names them; when they cannot be written, neither is it.
    const CString before = GetPathName();
    const CString title = GetTitle();
    auto restore = [&] {
      CDocument::SetPathName(before, false);
      SetTitle(title);
    };
    CDocument::SetPathName(proposal, false);
    for (int i = 0; i < m_pDataSets->getTotalDataset(); ++i) {
      CMEGDataqv* d = m_pDataSets->getSessionData(i);
      if (d && !d->moveTrlFile2DocFold(this)) {
        restore();
        for (int k = 0; k <= i; ++k)
          if (CMEGDataqv* bound = m_pDataSets->getSessionData(k)) bound->setDocument(this, true);
        SetModifiedFlag(TRUE);
        return FALSE;
      }
    }
    restore();
  }
  if (!CSoravexDoc09FileA::DoSave(proposal.GetString(), replace)) return FALSE;
  if (!replace || !m_pDataSets) {
    if (replace && !hasTrialsInWorkingFolder()) dropWorkingFolder();
    return TRUE;
  }
  if (hasTrialsInWorkingFolder()) {
    AfxMessageBox(u"Not every trial file could be written next to the document: please save it again, or to another folder.",
                  MB_OK | MB_ICONEXCLAMATION);
    SetModifiedFlag(TRUE);
    return FALSE;
  }
  dropWorkingFolder();
  return TRUE;
}

// ---- The complete document -----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSoravexDocqv, CSoravexDoc09FileC)

BEGIN_MESSAGE_MAP(CSoravexDocqv, CSoravexDoc09FileC)
  ON_COMMAND(ID_FILE_SAVE, &CSoravexDocqv::onFileSave)
  ON_COMMAND(149, &CSoravexDocqv::onAddDataset)
END_MESSAGE_MAP()

CSoravexDocqv::CSoravexDocqv() {
  if (auto* app = dynamic_cast<CSoravexApp*>(AfxGetApp())) app->m_pCurDoc = this;
}

CSoravexDocqv::~CSoravexDocqv() {
  if (auto* app = dynamic_cast<CSoravexApp*>(AfxGetApp()); app && app->m_pCurDoc == this) app->m_pCurDoc = nullptr;
}

void CSoravexDocqv::onFileSave() {
  // Only a document file is written in place; anything else asks where the document goes.
  if (GetPathName().IsEmpty() || !isDocumentExtension(finalExtension(GetPathName()))) {
    OnFileSaveAs();
    return;
  }
  DoFileSave();
}

void CSoravexDocqv::onAddDataset() {
  CWaitCursor wait;
  SetModifiedFlag(TRUE);
  // Each reader offers its own file dialog in turn until one delivers; a cancelled dialog
  // moves on to the next reader. What they read goes into the working folder of a document
  // that has no file of its own.
  const bool hadWorkingFolder = workingFolder().isMade();
  if (!ensureWorkingFolder()) return;
  CPtrArray read;
  const std::function<int()> readers[] = {
      [&] { return m_readerCtf.openReadCTFMEGData2HdPa(&read, this, nullptr); },
      [&] { return m_reader4D.openReadData2PA(&read, this, nullptr); },
      [&] { return m_readerEdf.openReadData2PA(&read, this, nullptr); },
      [&] { return m_readerNx.openReadNeuroScanData2PA(&read, this, nullptr); },
      [&] { return m_readerNx.openReadBrainVisionData2PA(&read, this, nullptr); },
      [&] { return m_readerFif.importNeuromagMEGData2PA(&read, this, nullptr); },
  };
  for (const auto& readWith : readers) {
    if (!readWith()) {
      deleteRead(read);
      continue;
    }
    if (read.GetSize() == 0) continue;
    addDatasets(read);
    autoFitViews();
    SetModifiedFlag(TRUE);
    UpdateAllViews(nullptr);
    return;
  }
  if (!hadWorkingFolder && !getCurrentData()) dropWorkingFolder();
}
