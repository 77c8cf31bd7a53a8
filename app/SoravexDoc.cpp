// The document's members, its import dispatcher, its archive and its saves.
#include "app/SoravexDoc.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/StringTable.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"
#include "app/SoravexApp.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"

#include <QFile>
#include <QFileInfo>


namespace {

const char16_t* const kTag = u"SORAVXDATAQV";
const char16_t* const kOldTag = u"LUMIVARDATAQV";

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

void deleteRead(CPtrArray& read) {
  for (INT_PTR i = 0; i < read.GetSize(); ++i) delete static_cast<CMEGDataqv*>(read.GetAt(i));
  read.RemoveAll();
}

}  // namespace

// ---- Members -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSoravexDoc, CDocument)

CSoravexDoc::CSoravexDoc()
    : m_pShow2DFace(std::make_unique<CMEGShow2DFaceqv>()),
      m_pSpctmShow2D(std::make_unique<CMEGSpctmShow2DFaceqv>()),
      m_pTimeFreq(std::make_unique<CMEGTimeFreqAnalyzFaceqv>()) {}

CSoravexDoc::~CSoravexDoc() {
  m_pTimeFreq.reset();
  m_pSpctmShow2D.reset();
  deleteVirtualWaveShows();
  deleteAnatomy();
  deleteDatasetList();
}

CMEGDataqv* CSoravexDoc::getCurrentData() const {
  return m_pDataSets ? m_pDataSets->getSessionData(m_pDataSets->getCurrentID()) : nullptr;
}

int CSoravexDoc::addNewDataset(CMEGDataqv* dataset) {
  if (!dataset) return 0;
  if (!m_pDataSets) m_pDataSets = new CArrayMEDataSetqv;
  dataset->setDocument(this, false);
  const int total = m_pDataSets->addNewData(dataset);
  m_pDataSets->setCurrentSession(total - 1);
  return total;
}

int CSoravexDoc::bindDatasetsToDocument() {
  if (!m_pDataSets) return 0;
  for (int i = 0; i < m_pDataSets->getTotalDataset(); ++i)
    if (CMEGDataqv* d = m_pDataSets->getSessionData(i)) d->setDocument(this, false);
  return 1;
}

void CSoravexDoc::deleteDatasetList() {
  delete m_pDataSets;
  m_pDataSets = nullptr;
}

void CSoravexDoc::deleteAnatomy() {
  delete m_pAnaData;
  m_pAnaData = nullptr;
}

void CSoravexDoc::deleteVirtualWaveShows() {
  for (auto*& show : m_pVirtualWaveShow) {
    delete show;
    show = nullptr;
  }
}

// ---- Importing -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSoravexDoc09FileA, CSoravexDoc04SpectralCxC)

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

int CSoravexDoc09FileA::rememberImportFile(const CString& path) {
  SetModifiedFlag(TRUE);
  m_strImportPath = path;
  m_strImportFolder = folderOf(path);
  m_strImportName = baseNameOf(path);
  if (!GetPathName().IsEmpty()) return 1;
  SetTitle(m_strImportName + u".meg");
  CString where = CSoravexDoc09FileB::documentPathFor(path);
  if (!askDocumentPath(where)) return 0;
  const bool existed = QFileInfo::exists(QString::fromUtf16(where.GetString(), where.GetLength()));
  if (!DoSave(where.GetString(), TRUE)) return 0;
  if (!existed) m_strMadeForImport = where;
  return 1;
}

BOOL CSoravexDoc09FileA::askDocumentPath(CString& path) {
  CWinApp* app = AfxGetApp();
  if (!app || !app->DoPromptFileName(path, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                                     FALSE, GetDocTemplate()))
    return FALSE;
  if (!isDocumentExtension(finalExtension(path))) path = CSoravexDoc09FileB::documentPathFor(path);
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

int CSoravexDoc09FileA::autoFitViews() {
  POSITION pos = GetFirstViewPosition();
  while (pos) {
    CView* view = GetNextView(pos);
    CRect rect;
    view->GetClientRect(&rect);
    m_pShow2DFace->autoFitView(rect, m_pDataSets, true, true);
  }
  return 1;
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
  CPtrArray read;
  int ok = -1;  // -1: no reader takes the file
  if (isDocumentExtension(ext)) {
    const BOOL loaded = loadArchiveFile(path);
    UpdateAllViews(nullptr);
    return loaded;
  }
  // A CTF dataset's own ".eeg" (its electrode file) lies in the ".ds" folder; any other is a
  // Neuroscan epoch file.
  const bool ctfEeg = ext == u".eeg" && finalExtension(folderOf(path)) == u".ds";
  if (ext == u".meg4" || ext == u".res4" || ext == u".infods" || ctfEeg) {
    ok = rememberImportFile(path) ? m_readerCtf.readCTFMEGData2HdPa(path, &read, this, nullptr) : 0;
  } else if (ext == u".ds") {
    CString folder = path;
    while (folder.Right(1) == u"/" || folder.Right(1) == u"\\") folder = folder.Left(folder.GetLength() - 1);
    ok = rememberImportFile(path)
             ? m_readerCtf.readCTFMEGData2HdPa(folder + u"/" + baseNameOf(folder) + u".meg4", &read, this, nullptr)
             : 0;
  } else if (ext == u".fif") {
    ok = rememberImportFile(path) ? m_readerFif.readNeuromagMEGData2HdPa(path, &read, this, nullptr) : 0;
    if (ok && read.GetSize() == 0) ok = 0;
  } else if (ext == u".asc" || ext == u".lvm" || ext == u".txt") {
    ok = rememberImportFile(path) ? m_readerMcg.sendPathReadData2HdPa(path, &read, this, nullptr) : 0;
  } else if (ext == u".edf" || ext == u".bdf") {
    ok = rememberImportFile(path) ? m_readerEdf.readData2PA(path, &read, this, nullptr) : 0;
  } else if (ext == u".eeg" || ext == u".avg" || ext == u".cnt") {
    ok = rememberImportFile(path) ? m_readerNx.readNeuroScanData2PA(path, &read, this, nullptr) : 0;
  } else if (ext == u".vhdr" || ext == u".vmrk") {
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
    // A document file written only so that this read had a folder goes again.
    if (!m_strMadeForImport.IsEmpty() && GetPathName() == m_strMadeForImport) {
      QFile::remove(QString::fromUtf16(m_strMadeForImport.GetString(), m_strMadeForImport.GetLength()));
      CDocument::SetPathName(CString(), false);
    }
    m_strMadeForImport.Empty();
    return FALSE;
  }
  m_strMadeForImport.Empty();
  addDatasets(read);
  autoFitViews();
  // The document file and the datasets' files now agree.
  if (!GetPathName().IsEmpty()) DoFileSave();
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
    AfxMessageBox(u"The opened file is not Soravex or Lumivar file or corrupted!", MB_OK);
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
      AfxMessageBox(u"Wrong Soravex file format!!?", MB_OK);
      m_nLoadResult = -1;
      return;
  }
  if (!read) m_nLoadResult = -2;
  if (m_pDataSets) m_pShow2DFace->initialBasicGroup(m_pDataSets);
  autoFitViews();
  bindDatasetsToDocument();
  SetModifiedFlag(TRUE);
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

BOOL CSoravexDoc09FileB::OnOpenDocument(LPCTSTR path) {
  SetModifiedFlag(TRUE);
  const BOOL opened = importFile(CString(path));
  m_strOpenedPath = GetPathName();
  return opened;
}

void CSoravexDoc09FileB::SetPathName(const CString& path, bool addToRecentFiles) {
  if (isDocumentExtension(finalExtension(path))) CSoravexDoc09FileA::SetPathName(path, addToRecentFiles);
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
  CString proposal = GetPathName();
  if (proposal.IsEmpty()) proposal = documentPathFor(m_strImportPath);
  if (proposal.IsEmpty()) proposal = documentPathFor(GetTitle());
  if (askDocumentPath(proposal)) DoSave(proposal.GetString(), TRUE);
}

// ---- The complete document -----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSoravexDocqv, CSoravexDoc09FileB)

BEGIN_MESSAGE_MAP(CSoravexDocqv, CSoravexDoc09FileB)
  ON_COMMAND(ID_FILE_SAVE, &CSoravexDocqv::onFileSave)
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
    onFileSaveAs();
    return;
  }
  DoFileSave();
}
