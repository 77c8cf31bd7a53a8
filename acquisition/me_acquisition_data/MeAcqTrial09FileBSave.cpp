// Trial files: saving through a temporary file renamed over the target, with the save-as
// fallback, and opening under a shared lock.
#include <sys/file.h>

#include <cstdio>

#include "acquisition/me_acquisition_data/AcqAtomicSave.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

namespace {

const char* const kAcqFilter = "Trial acquired files (*.trla)|*.trla|All Files (*.*)|*.*||";
const char* const kTrlFilter = "MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||";
const int kArchiveBuffer = 4096;

// Bytes the archive of the trial needs, with room for the headers of every record.
ULONGLONG trialBytes(const CMeAcqTrial& t) {
  ULONGLONG bytes = 64 * 1024;
  for (int i = 0; t.channels && i < t.channelCount; ++i) {
    const CMeAcgChannelqv* c = t.channels[i];
    if (!c) continue;
    bytes += 4096;
    if (c->dataWave && c->totalSample > 0) bytes += static_cast<ULONGLONG>(c->totalSample) * sizeof(double);
    if (c->bkData && c->bkDataSample > 0) bytes += static_cast<ULONGLONG>(c->bkDataSample) * sizeof(double);
  }
  return bytes;
}

}  // namespace

CMeAcqTrial09FileB::RenameFunction CMeAcqTrial09FileB::renameFunction = &::rename;

int CMeAcqTrial09FileB::writeTrialFile(const CString& path, CFileException& error) {
  const CString previousPath = trialFilePath;
  trialFilePath = path;
  const int result = acqfile::saveArchiveAtomically(
      path, trialBytes(*this), [this](CArchive& ar) { return serializeqv(ar) != 0; }, error, renameFunction);
  if (result != 1) trialFilePath = previousPath;
  return result;
}

int CMeAcqTrial09FileB::saveWithFallback(CString& path, CString* folder, const char* filter, DWORD& filterIndex) {
  if (folder) folder->Empty();
  CFileException error;
  const int result = writeTrialFile(path, error);
  if (result == 1) return 1;
  // A file that was created but could not be written completely is a write failure, not one
  // of creating the file: no other file is offered.
  if (result < 0) {
    AfxMessageBox("Save trail data error!", MB_OK);
    return 0;
  }
  AfxMessageBox(error.GetErrorMessage(), MB_OK);
  CString question;
  question.Format("File save error:%s %d, would you like to save as a new file?", path, error.m_cause);
  if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
  CFileDialog dialog(FALSE, CString(), fileName2FileTitle(filePath2FileName(path)), OFN_HIDEREADONLY,
                     CString(filter));
  dialog.m_ofn.nFilterIndex = filterIndex;
  if (dialog.DoModal() != IDOK) return 0;
  filterIndex = dialog.m_ofn.nFilterIndex;
  const CString chosen = dialog.GetPathName();
  const int again = writeTrialFile(chosen, error);
  if (again != 1) {
    if (again < 0) AfxMessageBox("Save trail data error!", MB_OK);
    return 0;
  }
  path = chosen;
  if (folder) *folder = dialog.GetFolderPath();
  return 1;
}

int CMeAcqTrial09FileB::saveTrialData4Acq(CString& path, CString& folder) {
  return saveWithFallback(path, &folder, kAcqFilter, saveAcqFilterIndex);
}

int CMeAcqTrial09FileB::saveTrialData(CString& path, const CDocument* document, const CString& hint, bool noSearch) {
  if (!noSearch) path = findFile4FilePath(path, document, hint, false);
  return saveWithFallback(path, nullptr, kTrlFilter, saveTrlFilterIndex);
}

int CMeAcqTrial09FileB::readTrialFile(const CString& path) {
  acqfile::DescriptorFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  // Shared against a writer that holds the file; a writer that replaces it renames a new file
  // over it, so this one stays whole while it is read.
  if (::flock(file.descriptor(), LOCK_SH | LOCK_NB) != 0) return 0;
  int ok = 0;
  try {
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    ok = serializeqv(ar);
    ar.Close();
  } catch (const CException&) {
    ok = 0;  // a truncated file: the trial was read into a scratch copy and is unchanged
  }
  if (!ok) {
    AfxMessageBox(CString::Formatted("Reading the trial file failed: %s", path), MB_OK);
    return 0;
  }
  trialFilePath = path;
  return 1;
}

int CMeAcqTrial09FileB::openTrialData4Acq(const CString& path) {
  if (path.IsEmpty()) {
    AfxMessageBox("Trial path is empty!?", MB_OK);
    return 0;
  }
  if (!CFile::Exists(path)) {
    AfxMessageBox(CString::Formatted("The trial file does not exist: %s", path), MB_OK);
    return 0;
  }
  return readTrialFile(path);
}

int CMeAcqTrial09FileB::openTrialAcq(const CString& path, const CString&) { return readTrialFile(path); }
