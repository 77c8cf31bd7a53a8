// The montage list, its file, the application of a montage to a dataset and the entry point.
#include "analysis/montage/FaceMontage.h"

#include "analysis/montage/DlgMontageSetup.h"
#include "analysis/montage/Montage.h"
#include "analysis/montage/MtgCommonRef.h"
#include "analysis/montage/MtgIndividualRef.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {
const char* const kMtgFilter = "EEG/iEEG/SEEG Montage(*.mtg)|*.mtg|All Files(*.*)|*.*||";
}

CFaceMontage::~CFaceMontage() { cleanMtgDatabase(); }

void CFaceMontage::deleteMontage(CMontageqv* montage) {
  if (!montage) return;
  if (montage->mtgClass == CMontage::individualRef)
    delete static_cast<CMtgIndividualRefqv*>(montage);
  else
    delete static_cast<CMtgCommonRefqv*>(montage);
}

int CFaceMontage::cleanMtgDatabase() {
  const int n = static_cast<int>(mtgList.GetSize());
  for (void* p : mtgList) deleteMontage(static_cast<CMontageqv*>(p));
  mtgList.RemoveAll();
  return n;
}

int CFaceMontage::ID4Name(int count, CMDChannelqv* const* channels, const CString& name) {
  return CMontage01Prcs::findChnlID4Name(count, channels, name);
}

CMontageqv* CFaceMontage::getMtgAt(int index) const {
  if (index < 0 || index >= mtgList.GetSize()) return nullptr;
  return static_cast<CMontageqv*>(mtgList.GetAt(index));
}

CMontageqv* CFaceMontage01Prcs::findMtgDatabase4ListID(int id) {
  for (int i = 0; i < getMtgCount(); ++i) {
    CMontageqv* m = getMtgAt(i);
    if (m && m->listId == id) {
      currentIndex = i;
      return m;
    }
  }
  return nullptr;
}

CMontageqv* CFaceMontage01Prcs::getCurrentMtgDatabase(int index) {
  const int n = getMtgCount();
  if (n == 0) return nullptr;
  if (index == -1) index = currentIndex;
  return getMtgAt(std::clamp(index, 0, n - 1));
}

int CFaceMontage01Prcs::removeMontage(int index) {
  const int n = getMtgCount();
  if (n == 0) return 0;
  if (index == -1) index = currentIndex;
  index = std::clamp(index, 0, n - 1);
  deleteMontage(getMtgAt(index));
  mtgList.RemoveAt(index);
  if (currentIndex < 0) currentIndex = 0;
  if (currentIndex >= n - 1) currentIndex = n - 2;
  return n;
}

namespace {

// Whether a trial of one of the datasets is to be stored at path: trials are written when the
// document is saved, so a path can be taken before any file holds it.
bool pathOfADataset(const CArrayMEDataSetqv* datasets, const CString& path) {
  for (int d = 0; datasets && d < datasets->getTotalDataset(); ++d)
    if (const CMEGDataqv* data = datasets->getSessionData(d); data && data->getTrialStore().paths.contains(path))
      return true;
  return false;
}

// A trial file path that neither a file nor a trial of the datasets holds yet: the name itself,
// else with "_2", "_3", ...
CString freeTrialPath(const CString& base, CString& name, const CArrayMEDataSetqv* datasets) {
  auto taken = [datasets](const CString& p) { return CFile::Exists(p) || pathOfADataset(datasets, p); };
  CString path = base + name + CString(".trl");
  for (int k = 2; taken(path); ++k) {
    CString next;
    next.Format("%s_%d", name, k);
    path = base + next + CString(".trl");
    if (!taken(path)) name = next;
  }
  return path;
}

}  // namespace

int CFaceMontage01Prcs::applyMontage2NewData(CMontageqv* montage, int allTrials, CDocument* document,
                                             int (*addDatasets)(CPtrArray*, CDocument*), CString& status) {
  status.Empty();
  CWaitCursor wait;
  CMEGDataqv* source = dataSetList ? dataSetList->getSessionData(-1) : dataSet;
  if (!source || !document || !addDatasets || !montage) return 0;
  if (!source->claimProcessing()) {
    status = "Data processing in progress.....";
    return 0;
  }
  std::unique_ptr<CMEGDataqv> made(new (std::nothrow) CMEGDataqv);
  if (!made || !made->setDocument(document, true)) {
    source->setProcessing(0);
    return 0;
  }
  made->copyMegInfo(source);
  montage->dataSet = source;
  made->setProcessing(1);
  const CDatasetFiles& files = made->getDatasetFiles();
  const CString base = files.trialFolder + files.sessionName;

  const int first = allTrials ? 0 : source->getCurrentTrialIndx();
  const int last = allTrials ? source->getTotalTrial() - 1 : first;
  int filled = 0, failed = 0, channels = 0;
  for (int t = first; t <= last && t >= 0; ++t) {
    // A trial that cannot be opened or made ends the application: the new dataset is dropped
    // and nothing is handed over.
    CMDTrialqv* from = source->getTrialqv(t);
    if (!from) {
      source->setProcessing(0);
      return 0;
    }
    CString name;
    name.Format("%s%s%d", from->getTrialName(), CString("Mtg"), t);
    const CString path = freeTrialPath(base, name, dataSetList);
    std::unique_ptr<CMDTrialqv> to(new (std::nothrow) CMDTrialqv);
    if (!to) {
      source->setProcessing(0);
      return 0;
    }
    CTrialIdentity identity;
    identity.name = name;
    identity.filePath = path;
    identity.origin = from->getTrialIdentity().origin;
    identity.virtualTrial = from->getTrialIdentity().virtualTrial;
    to->setTrialIdentity(identity);
    const int ok = montage->mtgClass == CMontage::individualRef
                       ? static_cast<CMtgIndividualRefqv*>(montage)->doIndividualRefX(from, to.get())
                       : static_cast<CMtgCommonRefqv*>(montage)->doCommonRefWx(from, to.get());
    // A trial the montage could not fill is not added: the new dataset holds only real results.
    if (!ok || to->getTotalChannel() <= 0) {
      ++failed;
      continue;
    }
    if (!made->addTrialSave(to.get(), path, 1)) {
      ++failed;
      continue;
    }
    // The new dataset's channels start good and shown, as a reader's do; without these flags
    // the display finds no channel to draw.
    if (filled == 0 && !made->checkInitChnlParam(to.get())) {
      ++failed;
      continue;
    }
    channels = to->getTotalChannel();
    to.release();
    ++filled;
  }
  source->setProcessing(0);
  if (filled == 0) {
    status = "The montage could not be applied to any trial!";
    return 0;
  }
  made->setProcessing(0);
  // The copied record describes the source; the new dataset holds these trials and channels.
  made->getMEGRecordInfoqv()->trials = filled;
  made->getMEGRecordInfoqv()->channels = channels;
  // A host that answers 0 may still have taken the dataset out of the list (the program's
  // document does so): only what is left in the list is deleted.
  CPtrArray handOver;
  handOver.Add(made.release());
  const int taken = addDatasets(&handOver, document);
  if (!taken)
    for (INT_PTR i = 0; i < handOver.GetSize(); ++i) delete static_cast<CMEGDataqv*>(handOver.GetAt(i));
  handOver.RemoveAll();
  if (failed == 0)
    status = "New montage dataset has been created successfully!";
  else
    status.Format("New montage dataset has been created: %d of %d trials could not be re-referenced!", failed,
                  failed + filled);
  return filled;
}

int CFaceMontage09File::serialize(CArchive& ar) {
  return mtg::serializeTagged(ar, "FACEMONTAGE", kVersion, [this](CArchive& a) { return serialize20160704(a); });
}

int CFaceMontage09File::serialize20160704(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << currentIndex << stdCount << static_cast<long long>(mtgList.GetSize());
    for (void* p : mtgList) {
      auto* m = static_cast<CMontageqv*>(p);
      ar << (m ? 1 : 0);
      if (!m) continue;
      ar << m->mtgClass;
      if (m->mtgClass != CMontage::commonRef && m->mtgClass != CMontage::individualRef) return 0;
      ar << 1;
      const int ok = m->mtgClass == CMontage::commonRef ? static_cast<CMtgCommonRefqv*>(m)->serialize(ar)
                                                        : static_cast<CMtgIndividualRefqv*>(m)->serialize(ar);
      if (!ok) return 0;
    }
    return 1;
  }
  cleanMtgDatabase();
  ar >> currentIndex >> stdCount;
  long long slots = 0;
  ar >> slots;
  mtg::checkSlotCount(ar, slots);
  for (long long i = 0; i < slots; ++i) {
    int present = 0, kind = 0, second = 0;
    ar >> present;
    if (!present) continue;
    ar >> kind;
    if (kind != CMontage::commonRef && kind != CMontage::individualRef) return 0;
    ar >> second;
    if (!second) continue;
    if (kind == CMontage::commonRef) {
      auto m = std::make_unique<CMtgCommonRefqv>();
      if (!m->serialize(ar)) return 0;
      mtgList.Add(static_cast<CMontageqv*>(m.release()));
    } else {
      auto m = std::make_unique<CMtgIndividualRefqv>();
      if (!m->serialize(ar)) return 0;
      mtgList.Add(static_cast<CMontageqv*>(m.release()));
    }
  }
  return 1;
}

int CFaceMontage09File::saveFaceMontageData(const CString& chosen) {
  CString path = chosen;
  if (path.Find(".mtg") < 0) path += ".mtg";
  return afx::saveArchive(path, [&](CArchive& ar) { return serialize(ar) != 0; }) ? 1 : 0;
}

int CFaceMontage09File::openFaceMontageData(const CString& path) {
  CWaitCursor wait;
  std::unique_ptr<CFaceMontage09File> read(new (std::nothrow) CFaceMontage09File);
  if (!read) return 0;
  {
    // The archive's exceptions go to the caller, and on to the framework's report; the list is
    // only replaced once the whole file was read.
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return 0;
    CArchive ar(&file, CArchive::load, 4096);
    if (!read->serialize(ar)) return 0;
  }
  cleanMtgDatabase();
  mtgList.Append(read->mtgList);
  read->mtgList.RemoveAll();
  currentIndex = read->currentIndex;
  stdCount = read->stdCount;
  return 1;
}

int CFaceMontage09File::saveFaceMontageDataStd() {
  CFileDialog dialog(FALSE, CString(), CString("Montage.mtg"), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString(kMtgFilter));
  if (dialog.DoModal() != IDOK) return 0;
  return saveFaceMontageData(dialog.GetPathName());
}

int CFaceMontage09File::openFaceMontageDataStd() {
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                     CString(kMtgFilter));
  if (dialog.DoModal() != IDOK) return 0;
  return openFaceMontageData(dialog.GetPathName());
}

int CFaceMontageqv::doMontage(CArrayMEDataSetqv* datasets, CWnd* window, CDocument* (*getDocument)(),
                              int (*addDatasets)(CPtrArray*, CDocument*)) {
  view = window;
  getDocumentCb = getDocument;
  addDatasetsCb = addDatasets;
  if (datasets) {
    dataSetList = datasets;
    CMEGDataqv* current = datasets->getSessionData(-1);
    CMDTrialqv* currentTrial = current ? current->getTrialqv(-1) : nullptr;
    const int index = current ? current->getCurrentTrialIndx() : -1;
    // A trial is told by its dataset and index: the object held may have been unloaded since, and
    // the same trial read again is another object.
    if (current && (current != dataSet || index != trialIndex)) {
      dataSet = current;
      trial = currentTrial;
      trialIndex = index;
      if (AfxMessageBox("Would you like to initialize standard montage for this trial!", MB_YESNO) == IDYES) {
        if (getMtgCount() > 0 && AfxMessageBox("Remove the exist montage!?", MB_YESNO) == IDYES) cleanMtgDatabase();
        initCommonRefStd();
      }
    }
  }
  if (!dialog) {
    std::unique_ptr<CDlgMontageSetup> made(new (std::nothrow) CDlgMontageSetup);
    if (!made || !made->Create(CDlgMontageSetup::IDD, nullptr)) {
      AfxMessageBox("Creating montage dialog error!");
      return 0;
    }
    dialog = made.release();
  }
  dialog->dataSetList = dataSetList;
  dialog->view = window;
  dialog->getDocument = getDocument;
  dialog->addDatasets = addDatasets;
  dialog->dataSet = dataSet;
  dialog->montageList.face = this;
  dialog->montageList.channelList = &dialog->channelList;
  dialog->montageList.dataSet = dataSet;
  dialog->montageList.dialog = dialog;
  dialog->channelList.dataSet = dataSet;
  dialog->channelList.montage = getCurrentMtgDatabase(-1);
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->SetForegroundWindow();
  dialog->montageList.refillItems();
  dialog->channelList.refillItems();
  return 1;
}

CFaceMontageqv::~CFaceMontageqv() {
  delete dialog;
  dialog = nullptr;
}
