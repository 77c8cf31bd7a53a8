// The trial files of a dataset: adding a trial file to the dataset and taking a trial out.
#include "dataset/megdata/MEGData9FileB.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "dataset/trial/MDTrialqv.h"

#include <memory>
#include <new>

namespace {

const char* const kTrialDataFilter = "MEG Trial Data(*.trl)|*.trl|All Files(*.*)|*.*||";

}  // namespace

int CMEGData9FileB::addNewTrial2Dataset() {
  static DWORD filterIndex = 1;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, CString(kTrialDataFilter));
  dialog.m_ofn.nFilterIndex = filterIndex;
  if (dialog.DoModal() != IDOK) return 0;
  filterIndex = dialog.m_ofn.nFilterIndex;
  CString path = dialog.GetPathName();

  saveAllTrials();
  std::unique_ptr<CMDTrialqv> added(new (std::nothrow) CMDTrialqv());
  if (!added) return 0;
  if (!added->openTrialData(path, nullptr, CString())) {
    AfxMessageBox("Open trial data failed ", MB_OK);
    return 0;
  }
  CMDTrialqv* trial = added.get();
  path = trial->getTrialPath();
  // One slot more, the new trial in it and current ("Not enough memory?!" when the store cannot
  // grow, and the trial read is given up).
  if (!appendSlot(trial)) return 0;
  added.release();

  CTrialIdentity identity = trial->getTrialIdentity();
  identity.virtualTrial = AfxMessageBox("Add the Trial as Virtual (e.g. averaged)?", MB_YESNO) == IDYES ? 1 : 0;
  trial->setTrialIdentity(identity);
  // A copy goes into the trial folder only when the dataset has one.
  if (!m_files.trialFolder.IsEmpty() && CMDTrial9FileA::filePath2FileDirectory(path) != m_files.trialFolder &&
      AfxMessageBox("Add to the same fold with the dataset file?", MB_YESNO) == IDYES) {
    CString copy;
    copy.Format("%s%s", m_files.trialFolder,
                CMDTrial9FileA::fileName2FileTitle(CMDTrial9FileA::filePath2FileName(path)));
    if (copy.Right(4).Find(CString(".trl")) < 0) copy += ".trl";
    if (trial->saveTrialData(copy, m_files.document, m_files.datasetFilePath, true)) path = copy;
  }

  m_trials.paths.Add(path);

  INT64 samples = 0;
  if (trial->getTotalChannel() <= 0) return 0;
  if (trialSamplesDiffer(trial, samples))
    AfxMessageBox("The trial data does not match with the recording, please re-sample and check the data!", MB_OK);
  return 1;
}

int CMEGData9FileB::deleteTrial4Dataset(int index) {
  // The trial must have both its path and its slot.
  if (index < 0 || index >= m_trials.paths.GetSize() || index >= m_trials.slots.count()) {
    AfxMessageBox("Delete Trial ID error!", MB_OK);
    return 0;
  }
  saveAllTrials();
  if (m_trials.slots.count() <= 1) {
    m_trials.paths.RemoveAll();
    _cleanDatasetTrials();
    return 1;
  }
  const int count = m_trials.slots.count() - 1;
  // Its trial is still loaded only when its last write failed.
  if (m_trials.slots.exist())
    m_trials.slots.erase(index);
  else
    m_trials.slots.reset(count);
  m_trials.paths.RemoveAt(index);
  // The current index is only pulled back onto the trials: taking out a trial below it makes
  // the following trial current.
  if (m_trials.current >= count) m_trials.current = count - 1;
  if (m_trials.current < 0) m_trials.current = 0;
  openTrial(m_trials.current);
  return 1;
}

int CMEGData9FileB::moveTrlFile2DocFold(CDocument* document) {
  if (!setDocument(document, true)) return 0;
  // Every trial is fetched to be written: one whose file is gone stops the move before anything
  // is written.
  for (int i = 0; i < m_trials.slots.count() && i < m_trials.paths.GetSize(); ++i)
    if (!m_trials.slots.at(i) && m_trials.slots.inFile(i) && !CFile::Exists(m_trials.paths[i])) {
      AfxMessageBox("Open trial for synchronization error!", MB_OK);
      return 0;
    }
  CTrialPathList moved;
  const int result = saveTrialFiles([&](int i, CMDTrialqv& trial) {
    if (trial.getTrialName().IsEmpty()) {
      CString name;
      name.Format("Trial%d", i);
      trial.setTrialName(name);
    }
    CString path;
    path.Format("%s%s%s.trl", m_files.trialFolder, m_files.sessionName, trial.getTrialName());
    // Two trials of the same name must not share one file.
    if (moved.contains(path))
      path = CMDTrial9FileA::makeUniqueFilePath(path, [&moved](const CString& p) { return moved.contains(p); });
    moved.Add(path);
    return path;
  });
  if (m_trials.current >= 0) openTrial(m_trials.current);
  return result;
}

int CMEGData9FileB::saveTrlFile2NewName(CDocument* document, CString name, int index) {
  if (document && !setDocument(document, true)) return 0;
  CMDTrialqv* trial = getTrialqv(index);
  if (!trial) {
    AfxMessageBox("Open trial error for saving trial to new name!", MB_OK);
    return 0;
  }
  index = m_trials.current;
  if (name.IsEmpty()) name.Format("%sTrial%d", m_files.sessionName, index);
  CString path;
  path.Format("%s%s.trl", m_files.trialFolder, name);
  if (!trial->saveTrialData(path, m_files.document, m_files.datasetFilePath, true)) {
    AfxMessageBox("Save trial to new name error!", MB_OK);
    return 0;
  }
  m_trials.paths.SetAt(index, trial->getTrialPath());
  return 1;
}

int CMEGData9FileB::updateTrlPath4Doc(CDocument* document) {
  static DWORD filterIndex = 1;
  if (!setDocument(document, true)) return 0;
  CString chosenFolder;
  for (INT_PTR i = 0; i < m_trials.paths.GetSize(); ++i) {
    // A trial that no file holds yet is written by the save.
    if (i < m_trials.slots.count() && !m_trials.slots.inFile(static_cast<int>(i))) continue;
    const CString stored = m_trials.paths[i];
    CString name = CMDTrial9FileA::filePath2FileName(stored);
    if (name.IsEmpty()) name = stored;  // a bare file name
    CString found;
    if (CMDTrial9FileA::findFile(stored, found) || CMDTrial9FileA::findFile(m_files.trialFolder + name, found) ||
        (!chosenFolder.IsEmpty() && CMDTrial9FileA::findFile(chosenFolder + name, found))) {
      m_trials.paths.SetAt(i, found);
      continue;
    }
    CFileDialog dialog(FALSE, CString(), name, OFN_HIDEREADONLY, CString(kTrialDataFilter));
    dialog.m_ofn.nFilterIndex = filterIndex;
    if (dialog.DoModal() != IDOK) return 0;
    filterIndex = dialog.m_ofn.nFilterIndex;
    m_trials.paths.SetAt(i, dialog.GetPathName());
    chosenFolder = CMDTrial9FileA::filePath2FileDirectory(dialog.GetPathName());
  }
  return 1;
}
