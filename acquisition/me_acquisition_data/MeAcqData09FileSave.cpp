// The data-set file written and read as a whole: the post-recording save, the recorder's index
// after every trial save, the list cut after an early stop, and opening a .mega.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "acquisition/me_acquisition_data/AcqAtomicSave.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"

namespace {

const char* const kExtension = ".mega";
const char* const kTag = "MEACQDATASETQV";
const int kArchiveBuffer = 4096;
// Room asked of the folder before the .mega is written: it holds settings and paths only.
const ULONGLONG kIndexBytes = 1 << 20;

// name without a trailing ".mega" (that spelling only: "run.MEGA" keeps its letters).
CString withoutExtension(const CString& name) {
  const int n = CString(kExtension).GetLength();
  if (name.GetLength() >= n && name.Right(n) == CString(kExtension)) return name.Left(name.GetLength() - n);
  return name;
}

bool fileExists(const CString& path) {
  std::error_code ec;
  return !path.IsEmpty() && std::filesystem::is_regular_file(afx::nativePath(path), ec);
}

// Sets a flag of the data set for one write and clears it however the write ends.
struct QuietWrite {
  QuietWrite(bool& quiet, int& listed, int count) : quiet(quiet), listed(listed) {
    quiet = true;
    listed = count;
  }
  ~QuietWrite() {
    quiet = false;
    listed = -1;
  }
  bool& quiet;
  int& listed;
};

}  // namespace

CMeAcqData09File::RenameFunction CMeAcqData09File::renameFunction = &::rename;

CString CMeAcqData09File::dataSetPathOf(const CString& folder, const CString& name) {
  const CString bare = withoutExtension(name);
  if (folder.IsEmpty() || bare.IsEmpty()) return CString();
  CString path = folder;
  if (path.Right(1) != CString("/") && path.Right(1) != CString("\\")) path += "/";
  return path + bare + kExtension;
}

CString CMeAcqData09File::recordDataSetPath() const { return dataSetPathOf(recordFolder, dataSetName); }

int CMeAcqData09File::writeDataSetFile(const CString& path, int listed, CFileException& error) {
  QuietWrite quiet(quietWrite, listedTrials, listed);
  return acqfile::saveArchiveAtomically(
      path, kIndexBytes,
      [this](CArchive& ar) {
        ar << CString(kTag) << kDataSetVersion;
        return serializeSections(ar, kDataSetVersion) != 0;
      },
      error, renameFunction);
}

int CMeAcqData09File::saveDataset4RecordTrials(int written) {
  std::lock_guard<std::mutex> lock(fileMutex);
  const CString path = recordDataSetPath();
  if (path.IsEmpty() || written < 0 || written > trialPaths.GetSize()) return 0;
  CFileException error;
  if (writeDataSetFile(path, written, error) != 1) return 0;
  // A new recording starts its index with no trial written.
  recordedTrials.store(written, std::memory_order_release);
  return 1;
}

void CMeAcqData09File::waitForTrialSaving() {
  DWORD since = timeGetTime();
  while (std::atomic_ref<void*>(saveThread).load(std::memory_order_acquire) != nullptr) {
    Sleep(200);
    if (timeGetTime() - since <= 9000) continue;
    if (AfxMessageBox("Would you like to wait for Trial-saving?", MB_YESNO) != IDYES) return;
    since = timeGetTime();
  }
}

int CMeAcqData09File::saveDataset4Record() {
  acqStatus.store(kAcqSaving, std::memory_order_release);
  waitForTrialSaving();
  if (recordFolder.IsEmpty()) {
    AfxMessageBox("Please setup fold first!", MB_OK);
    return 0;
  }
  if (dataSetName.IsEmpty()) {
    AfxMessageBox("Please setup name first!", MB_OK);
    return 0;
  }
  std::lock_guard<std::mutex> lock(fileMutex);
  dataSetName = withoutExtension(dataSetName);
  const CString path = recordDataSetPath();
  // The trials first, so that the .mega never names a trial file that was not written.
  if (!_20serializeAcqTrials(1)) return 0;
  // Only trials whose files are in place are listed; prepared trials never written go.
  int listed = 0;
  while (listed < trialCount && listed < trialPaths.GetSize() && fileExists(trialPaths[listed])) ++listed;
  if (listed < trialCount) cutTrials(listed);
  CFileException error;
  const int result = writeDataSetFile(path, -1, error);
  if (result == 0) {
    AfxMessageBox(error.GetErrorMessage(), MB_OK);
    return 0;
  }
  if (result < 0) {
    AfxMessageBox("Save trail data error!", MB_OK);
    return 0;
  }
  recordFolder.Empty();
  dataSetFilePath = path;
  recordedTrials.store(trialCount, std::memory_order_release);
  acqStatus.store(kAcqSaved, std::memory_order_release);
  unmarkRecording();  // the recording is complete on disk
  return 1;
}

int CMeAcqData09File::truncateRecordTrials(int written) {
  std::lock_guard<std::mutex> lock(fileMutex);
  return cutTrials(written);
}

int CMeAcqData09File::cutTrials(int written) {
  if (isAcquiring() || written < 0 || written > trialCount) return 0;
  const int paths = static_cast<int>(trialPaths.GetSize());
  std::set<std::string> kept;
  for (int i = 0; i < written && i < paths; ++i) kept.insert(afx::nativePath(trialPaths[i]));
  for (int i = written; i < trialCount; ++i) {
    if (trials) {
      releaseTrial(trials[i]);
      trials[i] = nullptr;
    }
    if (i >= paths || trialPaths[i].IsEmpty()) continue;
    const std::string file = afx::nativePath(trialPaths[i]);
    std::error_code ec;
    if (!kept.count(file) && std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
  }
  if (trials) {
    CMeAcqTrialqv** block = written > 0 ? new CMeAcqTrialqv*[static_cast<size_t>(written)]() : nullptr;
    for (int i = 0; i < written; ++i) block[i] = trials[i];
    delete[] trials;
    trials = block;
  }
  trialCount = written;
  if (paths > written) trialPaths.SetSize(written);
  if (currentTrial > written - 1) currentTrial = written - 1;
  if (currentTrial < 0) currentTrial = 0;
  if (recordedTrials.load(std::memory_order_acquire) > written) recordedTrials.store(written, std::memory_order_release);
  return 1;
}

int CMeAcqData09File::loadWhole(CArchive& ar) {
  // A run writes into the trials in memory: they are not replaced under it.
  if (isAcquiring()) return 0;
  // What the file holds of this data set, to put back when the file cannot be read whole.
  CMemFile snapshot;
  {
    QuietWrite quiet(quietWrite, listedTrials, -1);
    CArchive out(&snapshot, CArchive::store);
    serializeSections(out, kDataSetVersion);
    out.Close();
  }
  const CString keptFolder = recordFolder;
  const CString keptPath = dataSetFilePath;
  const int keptRecorded = recordedTrials.load(std::memory_order_acquire);
  CMeAcqTrialqv** keptTrials = trials;
  const int keptCount = trialCount;
  trials = nullptr;  // out of reach of the release that reading starts with
  auto keptDigests = std::move(reviewDigests);
  reviewDigests.clear();

  // What the file held is put back however the read ends; an archive exception then goes on to
  // the caller.
  auto restore = [&] {
    _cleanTrialRecord();
    CMemFile back(snapshot.Detach());
    {
      CArchive in(&back, CArchive::load);
      serializeSections(in, kDataSetVersion);
    }
    delete[] trials;  // the empty slot block of the snapshot
    trials = keptTrials;
    trialCount = keptCount;
    recordFolder = keptFolder;
    dataSetFilePath = keptPath;
    recordedTrials.store(keptRecorded, std::memory_order_release);
    reviewDigests = std::move(keptDigests);
  };
  int read = 0;
  try {
    read = readVersioned(ar);
    if (read && !_20serializeAcqTrials(0)) {
      AfxMessageBox("Serialize trial error!", MB_OK);
      read = 0;
    }
  } catch (const CException&) {
    restore();
    throw;
  }

  if (read) {
    for (int i = 0; keptTrials && i < keptCount; ++i) releaseTrial(keptTrials[i]);
    delete[] keptTrials;
    // Every trial of an opened data set is in its file.
    recordedTrials.store(trialCount, std::memory_order_release);
    return 1;
  }
  restore();
  return 0;
}

int CMeAcqData09File::openDataSetFile(const CString& path) {
  // What an interrupted recording left beside the file is put in place before it is read.
  recoverInterruptedRecording(path);
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead, &error)) {
    AfxMessageBox(error.GetErrorMessage(), MB_OK);
    return 0;
  }
  CArchive ar(&file, CArchive::load, kArchiveBuffer);
  int read = 0;
  try {
    read = serializeqv(ar);
  } catch (const CException& e) {
    // The open of a file is where an archive exception ends: its own text is shown.
    AfxMessageBox(e.GetErrorMessage(), MB_OK);
    read = 0;
  }
  ar.Abort();
  file.Close();
  return read;
}
