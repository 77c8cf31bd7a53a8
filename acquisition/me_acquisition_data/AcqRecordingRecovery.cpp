// Recordings interrupted by a killed or crashed process: the marker of a recording in progress
// beside its data-set file, and the recovery of what such a recording left on disk.
#include <signal.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarker = ".recording-";
constexpr const char* kTemporary = ".tmp-";

// The decimal number at the start of text (ended by a '-' or the end); -1 for none.
long long leadingNumber(const std::string& text) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
  size_t end = 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end > 9 || (end < text.size() && text[end] != '-')) return -1;
  return std::atoll(text.substr(0, end).c_str());
}

bool processAlive(long long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The trial index of a trial file name "<name><i>.trla"; -1 for another name.
int trialIndexOf(const std::string& file, const std::string& name) {
  const std::string ext = ".trla";
  if (file.size() <= name.size() + ext.size() || file.compare(0, name.size(), name) != 0 ||
      file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
    return -1;
  const std::string digits = file.substr(name.size(), file.size() - name.size() - ext.size());
  const long long i = leadingNumber(digits);
  return i >= 0 && std::to_string(i) == digits && i < (1 << 24) ? static_cast<int>(i) : -1;
}

// True when the file at path reads as one complete trial file.
bool wholeTrialFile(const std::string& path) {
  CFile file;
  if (!file.Open(CString(path.c_str()), CFile::modeRead)) return false;
  CMeAcqTrialqv trial;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    const int ok = trial.serializeqv(ar);
    ar.Close();
    return ok == 1;
  } catch (const CException&) {
    return false;
  }
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

CString CMeAcqData09File::recordingMarkerOf(const CString& megaPath) {
  CString marker = megaPath;
  marker.AppendFormat("%s%d", kMarker, static_cast<int>(::getpid()));
  return marker;
}

int CMeAcqData09File::markRecording() {
  unmarkRecording();
  const CString path = recordDataSetPath();
  if (path.IsEmpty()) return 0;
  const CString marker = recordingMarkerOf(path);
  const int fd = ::open(afx::nativePath(marker).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  ::close(fd);
  recordingMarker = marker;
  return 1;
}

void CMeAcqData09File::unmarkRecording() {
  if (recordingMarker.IsEmpty()) return;
  ::unlink(afx::nativePath(recordingMarker).c_str());
  recordingMarker.Empty();
}

int CMeAcqData09File::recoverInterruptedRecording(const CString& megaPath, int* trialsListed) {
  if (trialsListed) *trialsListed = 0;
  const fs::path mega(afx::nativePath(megaPath));
  const fs::path folder = mega.parent_path().empty() ? fs::path(".") : mega.parent_path();
  const std::string megaName = mega.filename().string();
  const std::string ext = ".mega";
  if (megaName.size() <= ext.size()) return 0;
  const std::string name = megaName.substr(0, megaName.size() - ext.size());

  // The markers beside the data-set file: a live one means the recording is going on.
  std::error_code ec;
  std::vector<fs::path> deadMarkers, temporaries;
  std::vector<std::pair<int, fs::path>> trialTemporaries;
  fs::file_time_type startedAt = fs::file_time_type::max();
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string file = e.path().filename().string();
    const std::string markerPrefix = megaName + kMarker;
    if (file.compare(0, markerPrefix.size(), markerPrefix) == 0) {
      const long long pid = leadingNumber(file.substr(markerPrefix.size()));
      if (pid < 0) continue;
      if (processAlive(pid)) return 0;
      deadMarkers.push_back(e.path());
      startedAt = std::min(startedAt, fs::last_write_time(e.path(), ec));
      continue;
    }
    // Temporary files of a save that did not finish: "<target>.tmp-<pid>-<serial>".
    const size_t at = file.rfind(kTemporary);
    if (at == std::string::npos) continue;
    const long long pid = leadingNumber(file.substr(at + std::string(kTemporary).size()));
    if (pid < 0 || processAlive(pid)) continue;
    const std::string target = file.substr(0, at);
    const int trial = trialIndexOf(target, name);
    if (target == megaName) temporaries.push_back(e.path());
    else if (trial >= 0) trialTemporaries.emplace_back(trial, e.path());
  }
  if (deadMarkers.empty()) return 0;

  // The data-set file as the recorder last wrote it; without it nothing was recorded (it is
  // written before the first sample).
  CMeAcqDataqv d;
  bool readable = false;
  if (fs::is_regular_file(mega, ec)) {
    CFile file;
    if (file.Open(megaPath, CFile::modeRead)) {
      CArchive ar(&file, CArchive::load, 4096);
      // A cut or damaged file ends its read with an archive exception: it is not readable.
      try {
        readable = d.loadWhole(ar) == 1;
      } catch (const CException&) {
        readable = false;
      }
      ar.Abort();
    }
    if (!readable) return -1;
  }

  // A trial written whole into its temporary file but not renamed yet is put in place; a part
  // written file is removed.
  for (const auto& [trial, temp] : trialTemporaries) {
    const fs::path target = folder / (name + std::to_string(trial) + ".trla");
    if (readable && !fs::exists(target, ec) && wholeTrialFile(temp.string())) {
      fs::rename(temp, target, ec);
      if (!ec) continue;
    }
    fs::remove(temp, ec);
  }
  for (const fs::path& temp : temporaries) fs::remove(temp, ec);

  int listed = readable ? d.trialCount : 0;
  if (readable) {
    // The trials after the listed ones that this recording wrote completely (newer than its
    // marker; an older recording's files of the same name are not taken).
    std::vector<CString> found;
    for (int i = listed; i < (1 << 24); ++i) {
      const fs::path trial = folder / (name + std::to_string(i) + ".trla");
      if (!fs::is_regular_file(trial, ec) || fs::last_write_time(trial, ec) < startedAt ||
          !wholeTrialFile(trial.string()))
        break;
      found.push_back(CString(trial.string().c_str()));
    }
    if (!found.empty()) {
      const int total = listed + static_cast<int>(found.size());
      CMeAcqTrialqv** block = new (std::nothrow) CMeAcqTrialqv*[static_cast<size_t>(total)]();
      if (!block) return -1;
      for (int i = 0; d.trials && i < d.trialCount; ++i) block[i] = d.trials[i];
      delete[] d.trials;
      d.trials = block;
      if (d.trialPaths.GetSize() > listed) d.trialPaths.SetSize(listed);
      while (d.trialPaths.GetSize() < listed) d.trialPaths.Add(CString());
      for (const CString& path : found) d.trialPaths.Add(path);
      d.trialCount = total;
      d.recordedTrials.store(total, std::memory_order_release);
      CFileException error;
      if (d.writeDataSetFile(megaPath, -1, error) != 1) return -1;
      listed = total;
    }
  }
  syncFolder(folder.string());
  for (const fs::path& marker : deadMarkers) fs::remove(marker, ec);
  syncFolder(folder.string());
  if (trialsListed) *trialsListed = listed;
  return 1;
}
