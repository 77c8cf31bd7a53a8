// Opening and saving trial files by path: the file search, the archive over the file, and a save
// that replaces the old file only once the new one is complete.
#include "dataset/trial/MDTrial9FileB.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "dataset/channel/MDChannelqv.h"

#include <atomic>

namespace {
const char* const kTrialFilter = "MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||";
}  // namespace

int CMDTrial9FileB::createSaveFile(CSaveFile& file, CString& path, const char* filter, DWORD& filterIndex,
                                   CString* dialogFolder) {
  CFileException error(CFileException::badPath, -1, path);
  // An empty path names no file; the temporary file would land in the working folder.
  if (!path.IsEmpty() && file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error))
    return 1;
  AfxMessageBox(error.GetErrorMessage(), MB_OK);
  CString question;
  question.Format("File save error:%s %d, would you like to save as a new file?", path, error.m_cause);
  if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
  CFileDialog dialog(FALSE, CString(), fileName2FileTitle(filePath2FileName(path)), OFN_ENABLESIZING, CString(filter));
  dialog.m_ofn.nFilterIndex = filterIndex;
  if (dialog.DoModal() != IDOK) return 0;
  filterIndex = dialog.m_ofn.nFilterIndex;
  const CString chosen = dialog.GetPathName();
  if (chosen.IsEmpty() || !file.Open(chosen, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return 0;
  path = chosen;
  if (dialogFolder) *dialogFolder = dialog.GetFolderPath();
  return 2;
}

int CMDTrial9FileB::writeTrialFile(CSaveFile& file, int (CMDTrial9FileB::*serialize)(CArchive&)) {
  return afx::commitArchive(file, [&](CArchive& ar) { return (this->*serialize)(ar) != 0; }) ? 1 : 0;
}

namespace {
// The largest trial file made in memory before it is handed to the save batch.
std::atomic<double> heldFileBytes{256.0 * 1024 * 1024};
}  // namespace

double CMDTrial9FileB::heldFileLimit() { return heldFileBytes.load(); }
void CMDTrial9FileB::setHeldFileLimit(double bytes) { heldFileBytes.store(bytes); }

int CMDTrial9FileB::saveTrialDataWith(const CString& path, CSaveBatch& batch) {
  if (path.IsEmpty()) return 0;
  const CString before = m_identity.filePath;
  m_identity.filePath = path;
  // A large trial goes straight into its temporary file: made in memory first, its file would
  // need the room of its samples once more (3.2 GB for an 800 MB single-precision FIF).
  double values = 0.0;
  for (int c = 0; c < getTotalChannel(); ++c)
    if (const CMDChannelqv* channel = getChannel(c))
      values += static_cast<double>(channel->getTotalSample()) + static_cast<double>(channel->getBkDataSample());
  if (values * sizeof(double) > heldFileLimit()) {
    CSaveFile direct;
    int result = 0;
    if (direct.Open(path))
      result = afx::commitArchive(direct, [&](CArchive& ar) { return serializeqv(ar) != 0; }, 1 << 16, &batch) ? 1 : 0;
    if (!result) m_identity.filePath = before;
    return result;
  }
  // Made in memory; the batch writes the file while the next trial is made.
  CMemFile file(batch.TakeBuffer());
  try {
    CArchive ar(&file, CArchive::store, 4096);
    if (!serializeqv(ar)) {
      ar.Abort();
      m_identity.filePath = before;
      return 0;
    }
    ar.Close();
  } catch (const CException&) {
    m_identity.filePath = before;
    return 0;
  }
  if (batch.Queue(path, file.Detach())) return 1;
  m_identity.filePath = before;
  return 0;
}

int CMDTrial9FileB::readTrialFile(const CString& path, int (CMDTrial9FileB::*serialize)(CArchive&)) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareExclusive)) return -1;
  int result = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    result = (this->*serialize)(ar);
    ar.Close();
  } catch (const CException&) {
    // A cut-off or unreadable file; the readers leave the trial as it was.
    result = 0;
  }
  file.Abort();
  return result;
}

int CMDTrial9FileB::openTrialData(CString& path, const CDocument* document, CString referencePath) {
  const CString found = findFile4FilePath(path, document, referencePath, true);
  if (found.IsEmpty()) return 0;
  const int result = readTrialFile(found, &CMDTrial9FileB::serializeqv);
  if (result < 0) return 0;  // not opened: no message
  if (!result) {
    AfxMessageBox("Open trail data error!");
    return 0;
  }
  m_identity.filePath = found;
  return 1;
}

int CMDTrial9FileB::saveTrialData(CString& path, const CDocument* document, CString referencePath, bool keepPath) {
  static DWORD filterIndex = 1;
  // A path that resolves to no existing file is empty: nothing is created, and the messages and
  // the dialog's proposed name are those of the empty path.
  CString target = keepPath ? path : findFile4FilePath(path, document, referencePath, false);
  CSaveFile file;
  if (!createSaveFile(file, target, kTrialFilter, filterIndex)) return 0;
  // The file records its own path.
  m_identity.filePath = target;
  path = target;
  if (!writeTrialFile(file, &CMDTrial9FileB::serializeqv)) {
    AfxMessageBox("Save trail data error!");
    return 0;
  }
  return 1;
}
