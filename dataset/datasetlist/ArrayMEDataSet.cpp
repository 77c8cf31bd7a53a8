// The document's list of datasets and its archive.
#include "dataset/datasetlist/ArrayMEDataSet.h"

#include "dataset/dialogs/DlgReSamplingMEGData.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/dialogs/DlgReSamplingMEGData.h"
#include "dataset/megdata/MEGDataqv.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

const char* const kTag = "ARRAYMEGDATASETQV";
const char* const kNotList = "The opened file is not array for MEG dataset file or corrupted!";

// Marks a dataset as busy while its archive runs, also when the archive throws.
class ProcessingScope {
 public:
  explicit ProcessingScope(CMEGDataqv* dataset) : m_dataset(dataset) { m_dataset->setProcessing(1); }
  ~ProcessingScope() { m_dataset->setProcessing(0); }
  ProcessingScope(const ProcessingScope&) = delete;
  ProcessingScope& operator=(const ProcessingScope&) = delete;

 private:
  CMEGDataqv* m_dataset;
};

}  // namespace

// ---- The list ------------------------------------------------------------------------------

CArrayMEDataSet::CArrayMEDataSet() = default;

CArrayMEDataSet::~CArrayMEDataSet() { cleanData(); }

int CArrayMEDataSet::addNewData(CMEGDataqv* dataset) {
  if (dataset) m_arrDataset.Add(dataset);
  return getTotalDataset();
}

CMEGDataqv* CArrayMEDataSet::getSessionData(int index) const {
  const int count = getTotalDataset();
  if (count <= 0) return nullptr;
  if (index == -1) index = m_nCurrentID;
  index = std::clamp(index, 0, count - 1);
  return static_cast<CMEGDataqv*>(m_arrDataset[index]);
}

int CArrayMEDataSet::setCurrentSession(int index) {
  const int count = getTotalDataset();
  if (count <= 0) return 0;
  m_nCurrentID = std::clamp(index, 0, count - 1);
  return 1;
}

int CArrayMEDataSet::cleanData() {
  for (void* p : m_arrDataset) delete static_cast<CMEGDataqv*>(p);
  m_arrDataset.RemoveAll();
  m_nCurrentID = -1;
  return 1;
}

int CArrayMEDataSet::_deleteSessionData(int index) {
  const int count = getTotalDataset();
  if (count <= 0) return 0;
  if (index == -1) index = m_nCurrentID;
  if (m_nCurrentID < 0 || index < 0 || index >= count) return 0;
  if (auto* dataset = static_cast<CMEGDataqv*>(m_arrDataset[index])) {
    // A worker may still be changing it: it is closed when the work is done.
    if (dataset->getProcessing()) return 0;
    delete dataset;
    m_arrDataset.RemoveAt(index);
  }
  // The current index is only pulled back onto the list: deleting an entry below it makes the
  // following dataset current.
  m_nCurrentID = std::min(m_nCurrentID, getTotalDataset() - 1);
  return 1;
}

// ---- The archive ---------------------------------------------------------------------------

int CArrayMEDataSet09File::serialize(CArchive& ar, CDocument* document) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    const int result = serialize20160909(ar, document);
    ar.Flush();
    return result;
  }
  CString tag;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox(kNotList, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox(kNotList, MB_OK);
    return 0;
  }
  return serialize20160909(ar, document);
}

int CArrayMEDataSet09File::serialize20160909(CArchive& ar, CDocument* document) {
  return _01serializeMEGData(ar, document);
}

int CArrayMEDataSet09File::_01serializeMEGData(CArchive& ar, CDocument* document) {
  if (ar.IsStoring()) {
    ar << m_nCurrentID << getTotalDataset();
    int result = 1;
    for (void* p : m_arrDataset) {
      auto* dataset = static_cast<CMEGDataqv*>(p);
      if (!dataset) {
        ar << 0;
        continue;
      }
      ProcessingScope busy(dataset);
      dataset->setDocument(document, false);
      ar << 1;
      // The other datasets are still written, so that the list keeps its layout; the failure is
      // reported, not passed off as a saved list.
      if (!dataset->serializeqv(ar)) result = 0;
    }
    return result;
  }

  int current = 0;
  int count = 0;
  ar >> current >> count;
  // As stored: getSessionData and setCurrentSession clamp it; _deleteSessionData refuses it
  // while it is past the end.
  m_nCurrentID = current;
  // Each dataset joins the list as soon as it is read: when memory runs out, or a file ends early
  // (the archive's exception), the datasets read before stay.
  for (int i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    std::unique_ptr<CMEGDataqv> dataset;
    try {
      dataset.reset(new (std::nothrow) CMEGDataqv());
    } catch (const std::bad_alloc&) {  // the dataset's own members
    }
    if (!dataset) {
      AfxMessageBox("Not enough memory!", MB_OK);
      return 0;
    }
    dataset->setDocument(document, false);
    int result = 0;
    {
      ProcessingScope busy(dataset.get());
      result = dataset->serializeqv(ar);
    }
    // The dataset's own reader has said what was wrong; the stream after a half-read dataset is
    // out of step, so that dataset and everything after it would be read from the wrong bytes.
    if (!result) return 0;
    m_arrDataset.Add(dataset.release());
  }
  return 1;
}

// ---- The complete list ---------------------------------------------------------------------

CArrayMEDataSetqv::~CArrayMEDataSetqv() {
  // The dialog waits for a running re-sampling before it goes.
  delete m_pDlgReSampling;
}

int CArrayMEDataSetqv::showDlgResampling2NewData(CMEGDataqv* dataset, CWnd* owner, CDocument* (*documentProvider)(),
                                                 int (*datasetReceiver)(CPtrArray*, CDocument*)) {
  if (!dataset) dataset = getSessionData(-1);
  if (!dataset) return 0;
  if (dataset->getTotalTrial() <= 0) {
    AfxMessageBox("There is no data!");
    return 0;
  }
  if (!m_pDlgReSampling) {
    auto* dialog = new (std::nothrow) CDlgReSamplingMEGData();
    if (!dialog) return 0;
    if (!dialog->Create(CDlgReSamplingMEGData::IDD)) {
      delete dialog;
      return 0;
    }
    m_pDlgReSampling = dialog;
  }
  CDlgReSamplingMEGData* dialog = m_pDlgReSampling;
  dialog->m_pfnDocumentProvider = documentProvider;
  dialog->m_pfnDatasetReceiver = datasetReceiver;
  dialog->m_pMEGData = dataset;
  if (owner) dialog->m_pOwner = owner;
  dialog->ShowWindow(SW_SHOW);
  dialog->updateResampleInfo();
  dialog->SetForegroundWindow();
  return 1;
}
