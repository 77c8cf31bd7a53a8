// The acquired-dataset reading layer of the dataset chain: the acquisition archive
// "MEACQDATASETQV" read into the dataset, and its acquired trials converted into trial files.
#include "dataset/megdata/MEGData9FileRecord.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <climits>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

namespace {

const char* const kAcqTag = "MEACQDATASETQV";
const char* const kNotAcq = "The opened file is not MEG acquisition file or corrupted!";
const char* const kOpenTrialFailed = "Open trial data failed ";

// Shows the sample warning when the trial has channels and both its re-sampling factor and the
// sample count of its first channel differ from the recording's.
void warnChangedSamples(const CMDTrialqv& trial, const CMEGRecordInfoqvProqv& info) {
  if (trial.getTotalChannel() <= 0) return;
  const CMDChannelqv* first = trial.getChannel(0);
  const INT64 samples = first ? first->getTotalSample() : 0;
  if (trial.getResampling().step == info.resampleRatio || samples == info.samplesPerTrial) return;
  CString text;
  text.Format("Sample has been changed: %I64d->%I64d, Please re-sample and check the data", info.samplesPerTrial,
              samples);
  AfxMessageBox(text, MB_OK);
}

// Reads the archive in the file at path; 0 also when the archive ends early, which is said.
int readArchiveFile(CFile& file, CMEGData9FileRecord& d, CDocument* document) {
  int result = 0;
  try {
    CArchive ar(&file, CArchive::load);
    result = d.serializeRecordMe(ar, document);
    ar.Close();
  } catch (const CException& e) {
    AfxMessageBox(e.GetErrorMessage(), MB_OK);
    result = 0;
  }
  file.Close();
  return result;
}

}  // namespace

CMEGData9FileRecord::~CMEGData9FileRecord() = default;

// ---- Header and dispatch -------------------------------------------------------------------

int CMEGData9FileRecord::serializeRecordMe(CArchive& ar, CDocument* document) {
  if (ar.IsStoring()) {
    ar << CString(kAcqTag) << kAcqDatasetVersion;
    if (!serializeAcq20220918(ar, document)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kAcqTag)) {
    AfxMessageBox(kNotAcq, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20200727:
      return serializeAcq20200727(ar, document) ? 1 : 0;
    case 20220418:
      return serializeAcq20220418(ar, document) ? 1 : 0;
    case 20220918:
      return serializeAcq20220918(ar, document) ? 1 : 0;
    default:
      AfxMessageBox("Wrong MEG acquisition file format!!?", MB_OK);
      return 0;
  }
}

using R = CMEGData9FileRecord;

int CMEGData9FileRecord::serializeAcq20200727(CArchive& ar, CDocument* document) {
  static constexpr AcqSection sections[] = {
      &R::_00serializeMDTrialInfo,    &R::_01serializeAcqFiducialPts, &R::_02serializeAcqTrgMkSgTrPtAm,
      &R::_03serializeAcqSensors,     &R::_04serializeAcqFilterInfo,  &R::_06serializeAcqRecordInfo,
      &R::_09serializeAcqShowInfo_obsolete20220918,                   &R::_10serializeAcqMEGOthers,
      &R::_11serializeAcqROI,         &R::_12serializeAcqParam4AllTrlChnlShow_obsolete20220418,
      &R::_13serializeAcqMkMgSelect4Cut, &R::_14serializeAcqEegData, &R::_15serializeAcqLateSettings,
  };
  return serializeAcqSections(ar, document, sections, std::size(sections));
}

int CMEGData9FileRecord::serializeAcq20220418(CArchive& ar, CDocument* document) {
  static constexpr AcqSection sections[] = {
      &R::_00serializeMDTrialInfo,    &R::_01serializeAcqFiducialPts, &R::_02serializeAcqTrgMkSgTrPtAm,
      &R::_03serializeAcqSensors,     &R::_04serializeAcqFilterInfo,  &R::_06serializeAcqRecordInfo,
      &R::_09serializeAcqShowInfo_obsolete20220918,                   &R::_10serializeAcqMEGOthers,
      &R::_11serializeAcqROI,         &R::_12serializeAcqParam4AllTrlChnlShow,
      &R::_13serializeAcqMkMgSelect4Cut, &R::_14serializeAcqEegData, &R::_15serializeAcqLateSettings,
  };
  return serializeAcqSections(ar, document, sections, std::size(sections));
}

int CMEGData9FileRecord::serializeAcq20220918(CArchive& ar, CDocument* document) {
  static constexpr AcqSection sections[] = {
      &R::_00serializeMDTrialInfo,    &R::_01serializeAcqFiducialPts, &R::_02serializeAcqTrgMkSgTrPtAm,
      &R::_03serializeAcqSensors,     &R::_04serializeAcqFilterInfo,  &R::_06serializeAcqRecordInfo,
      &R::_09serializeAcqShowInfo,    &R::_10serializeAcqMEGOthers,   &R::_11serializeAcqROI,
      &R::_12serializeAcqParam4AllTrlChnlShow,                        &R::_13serializeAcqMkMgSelect4Cut,
      &R::_14serializeAcqEegData,     &R::_15serializeAcqLateSettings,
  };
  return serializeAcqSections(ar, document, sections, std::size(sections));
}

int CMEGData9FileRecord::serializeAcqSections(CArchive& ar, CDocument* document, const AcqSection* sections, size_t count) {
  // A section that fails has shown its message; what follows it cannot be read.
  for (size_t i = 0; i < count; ++i)
    if (!(this->*sections[i])(ar)) return 0;
  if (ar.IsStoring()) return 1;
  const CString path = ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
  // A conversion that could not finish leaves trials without trial files: the recording is not
  // read, so that no dataset is made of it.
  if (!moveRcdTrl2NewDatasetTrl(path, document)) {
    AfxMessageBox("Import recorded trial to data trail error!", MB_OK);
    return 0;
  }
  return 1;
}

// ---- Sections ---------------------------------------------------------------------------------

int CMEGData9FileRecord::_00serializeMDTrialInfo(CArchive& ar) {
  if (!ar.GetFile()) return 0;
  // The acquired trial paths go into this layer's own list; the dataset's own list is emptied.
  if (!ar.IsStoring()) m_trials.paths.RemoveAll();
  return serializeTrialStore(ar, m_acqFolder, m_acqTrialPaths, kNotAcq);
}

int CMEGData9FileRecord::_01serializeAcqFiducialPts(CArchive& ar) { return _01serializeFiducialPts(ar); }

int CMEGData9FileRecord::_02serializeAcqTrgMkSgTrPtAm(CArchive& ar) { return _02serializeTrgMkSgTrPtAm(ar); }

int CMEGData9FileRecord::_03serializeAcqSensors(CArchive&) { return 1; }

int CMEGData9FileRecord::_04serializeAcqProcessInfo(CArchive& ar) { return _04serializeProcessInfo(ar); }

int CMEGData9FileRecord::_04serializeAcqFilterInfo(CArchive& ar) { return _04serializeFilterInfo(ar); }

int CMEGData9FileRecord::_06serializeAcqRecordInfo(CArchive& ar) {
  if (!m_recordInfo.CMEGRecordInfo09File::serialize(ar)) return 0;
  if (ar.IsLoading()) {
    // Re-sampling starts from the recording as acquired.
    m_recordInfo.orgSamplesPerTrial = m_recordInfo.samplesPerTrial;
    m_recordInfo.orgPreTrigPts = m_recordInfo.preTrigPts;
    m_recordInfo.orgSampleRate = m_recordInfo.sampleRate;
  }
  return 1;
}

int CMEGData9FileRecord::_09serializeAcqShowInfo_obsolete20220918(CArchive& ar) {
  return exchangeShowInfo(ar, zoomSourceSns, true, true);
}

int CMEGData9FileRecord::_09serializeAcqShowInfo(CArchive& ar) { return exchangeShowInfo(ar, zoomKinds, true, true); }

int CMEGData9FileRecord::_10serializeAcqMEGOthers(CArchive& ar) { return _10serializeMEGOthers(ar); }

int CMEGData9FileRecord::_11serializeAcqROI(CArchive& ar) { return _11serializeROI(ar); }

int CMEGData9FileRecord::_12serializeAcqParam4AllTrlChnlShow_obsolete20220418(CArchive& ar) {
  return serializeChnlFlags(ar, 3, kNotAcq);
}

int CMEGData9FileRecord::_12serializeAcqParam4AllTrlChnlShow(CArchive& ar) { return serializeChnlFlags(ar, 4, kNotAcq); }

int CMEGData9FileRecord::_13serializeAcqMkMgSelect4Cut(CArchive& ar) { return _13serializeMkMgSelect4Cut(ar); }

int CMEGData9FileRecord::_14serializeAcqEegData(CArchive& ar) { return _14serializeEegData(ar); }

// Up to the last SEEG value, as the dataset archive of 20171006 has them.
int CMEGData9FileRecord::_15serializeAcqLateSettings(CArchive& ar) { return serializeLateSettingsOf(ar, 20171006); }

// ---- Converting the acquired trials --------------------------------------------------------

int CMEGData9FileRecord::moveRcdTrl2NewDatasetTrl(CString acqFilePath, CDocument* document) {
  const CString documentFolder = document ? CMDTrial9FileA::filePath2FileDirectory(document->GetFilesPathName()) : CString();
  // Without a trial folder the trial files go beside the acquisition file, never into whatever
  // the process's current directory is.
  if (m_files.trialFolder.IsEmpty()) m_files.trialFolder = CMDTrial9FileA::filePath2FileDirectory(acqFilePath);
  const int remembered = m_trials.current;
  const int trials = m_trials.slots.count();
  CTrialPathList converted;
  int convertedBeforeRemembered = 0;
  for (int i = 0; i < trials; ++i) {
    if (i >= m_acqTrialPaths.GetSize()) return 0;
    CMDTrialqv* trial = m_trials.slots.at(i);
    std::unique_ptr<CMDTrialqv> outsideSlots;  // the trial while the dataset has no slot block
    if (!trial) {
      outsideSlots.reset(new (std::nothrow) CMDTrialqv());
      if (!outsideSlots) return 0;
      trial = outsideSlots.get();
      if (m_trials.slots.exist()) m_trials.slots.put(i, std::move(outsideSlots));
    }
    // The trial leaves memory once it is written (or given up), whatever happens.
    auto release = [&] {
      if (!m_trials.slots.take(i)) outsideSlots.reset();
    };
    CString acqPath = m_acqTrialPaths[i];
    CString reference = acqFilePath;
    CString folder = documentFolder;
    if (!trial->openTrialAcq(acqPath, reference, folder)) {
      AfxMessageBox(kOpenTrialFailed, MB_OK);
      release();
      continue;
    }
    m_trials.current = i;
    if (trial->getTotalChannel() <= 0) {
      release();
      return 0;
    }
    warnChangedSamples(*trial, m_recordInfo);
    if (trial->getTrialName().IsEmpty()) {
      CString name;
      name.Format("Trial%d", i);
      trial->setTrialName(name);
    }
    if (m_files.sessionName.IsEmpty()) m_files.sessionName = m_files.documentTitle;
    if (m_files.sessionName.IsEmpty() && document) {
      m_files.sessionName = document->GetTitle();
      if (m_files.sessionName.Right(4) == CString(".meg"))
        m_files.sessionName = m_files.sessionName.Left(m_files.sessionName.GetLength() - 4);
    }
    CString path;
    path.Format("%s%s%s.trl", m_files.trialFolder, m_files.sessionName, trial->getTrialName());
    // Two trials of one name, or a file already there, must not lose a trial.
    path = CMDTrial9FileA::makeUniqueFilePath(path, [&converted](const CString& p) { return converted.contains(p); });
    if (trial->saveTrialData(path, m_files.document, m_files.datasetFilePath, true)) {
      converted.Add(trial->getTrialPath());
      if (i < remembered) ++convertedBeforeRemembered;
    }
    release();
  }

  // A trial that could not be read or written is dropped, so that trials and paths agree.
  // Every slot is empty by now; the trials live in their new files.
  const int count = static_cast<int>(converted.GetSize());
  if (count == 0) {
    _cleanDatasetTrials();
  } else {
    if (count != trials || !m_trials.slots.exist()) m_trials.slots.resize(count);
  }
  m_trials.paths.assign(converted.paths());
  if (count > 0) {
    int current = remembered < 0 ? 0 : convertedBeforeRemembered;
    if (current > count - 1) current = count - 1;
    m_trials.current = current;
    openTrial(current);
  }
  return 1;
}

// ---- Opening ------------------------------------------------------------------------------

int CMEGData9FileRecord::openRecordMeStd() {
  static DWORD filterIndex = 1;
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                     CString("MEG Acquired (*.mega)|*.mega|All Files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = filterIndex;
  if (dialog.DoModal() != IDOK) return 0;
  filterIndex = dialog.m_ofn.nFilterIndex;
  CFile file;
  if (!file.Open(dialog.GetPathName(), CFile::modeRead | CFile::shareDenyWrite)) return 0;
  // The caller adds the dataset only for a recording that was read.
  return readArchiveFile(file, *this, nullptr) == 1 ? 1 : 0;
}

int CMEGData9FileRecord::openRecordMeX(CString path, CDocument* document) {
  if (path.IsEmpty() || !document || document->GetFilesPathName().IsEmpty()) return 0;
  m_files.document = document;
  CString folder, title;
  if (!splitFolderTitle(document->GetFilesPathName(), folder, title)) return 0;
  m_files.documentTitle = title;
  m_files.sessionName = title;
  m_files.trialFolder = folder;
  m_files.datasetFilePath = folder + title;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return 0;
  return readArchiveFile(file, *this, document) == 1 ? 1 : 0;
}

int CMEGData9FileRecord::openTrialRecord(int index, CString acqFilePath) {
  if (index == -1) index = m_trials.current;
  if (index < 0 || index >= m_trials.slots.count() || !m_trials.slots.exist()) return 0;
  if (index == m_trials.current && m_trials.slots.at(index)) return 1;
  if (m_trials.paths.GetSize() != m_trials.slots.count()) {
    AfxMessageBox("File path and trial error!", MB_OK);
    return 0;
  }
  saveAllTrials();
  CString path = m_trials.paths[index];
  CMDTrialqv* trial = m_trials.slots.at(index);  // still here only when its last write failed
  std::unique_ptr<CMDTrialqv> made;
  if (!trial) {
    made.reset(new (std::nothrow) CMDTrialqv());
    if (!made) return 0;
    trial = made.get();
  }
  int read = 0;
  if (acqFilePath.IsEmpty()) {
    read = trial->openTrialData(path, m_files.document, m_files.datasetFilePath);
  } else if (!m_files.document) {
    AfxMessageBox(kOpenTrialFailed, MB_OK);
    return 0;
  } else {
    CString documentPath = m_files.document->GetFilesPathName();
    read = trial->openTrialAcq(path, acqFilePath, documentPath);
  }
  if (!read) return 0;
  m_trials.paths.SetAt(index, trial->getTrialPath());
  if (made) m_trials.slots.put(index, std::move(made));
  m_trials.current = index;
  if (trial->getTotalChannel() <= 0) return 0;
  warnChangedSamples(*trial, m_recordInfo);
  return 1;
}

CMDTrialqv* CMEGData9FileRecord::getTrialRecord(int index) {
  return openTrialRecord(index, CString()) ? getCurrentTrialPt() : nullptr;
}
