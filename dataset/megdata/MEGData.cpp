// The dataset base: construction, the trial store with its trial files, finding moved trial
// files and building trials in memory.
#include "dataset/megdata/MEGData.h"

#include "dataset/megdata/RecordedTrials.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialFreqRestore.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDatasetFace.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <new>
#include <thread>

namespace {

const char* const kPathTrialError = "File path and trial error!";
const char* const kTrialFilter = "MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||";

// A path with '/' for every separator, as the file system wants it.
CString nativeForm(const CString& path) {
  CString p = path;
  p.Replace(u'\\', u'/');
  return p;
}

bool isAbsolute(const CString& nativePath) { return !nativePath.IsEmpty() && nativePath[0] == u'/'; }

// The existing trial file at an absolute path, as it is on disk (a name differing only in case
// matches as on Windows; the path is taken literally, so * and ? match no file); else empty.
CString existingFile(const CString& nativePath) {
  CString found;
  if (!isAbsolute(nativePath) || nativePath.FindOneOf(CString("*?")) >= 0) return CString();
  if (!CMDTrial9FileA::findTrialFile(nativePath, found)) return CString();
  return found;
}

bool isDirectory(const CString& nativePath) {
  struct stat st {};
  return ::stat(afx::nativePath(nativePath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The candidate folder + name when it is an absolute path to an existing file; else empty.
CString existingIn(const CString& folder, const CString& name) {
  if (folder.IsEmpty() || name.IsEmpty()) return CString();
  CString candidate = nativeForm(folder);
  if (candidate[candidate.GetLength() - 1] != u'/') candidate += u'/';
  candidate += name;
  return existingFile(candidate);
}

// Remembered filter choice of each file search dialog, for the life of the process.
DWORD g_findFileFilter = 1;
DWORD g_sameFolderFilter = 1;

}  // namespace

CMEGData::CMEGData() = default;

CMEGData::~CMEGData() {
  _cleanDatasetTrials();
  _cleanChnlParam();
}

// ---- Paths ----------------------------------------------------------------------------------

CString CMEGData::folderOf(const CString& path) {
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return cut < 0 ? CString() : path.Left(cut + 1);
}

CString CMEGData::nameOf(const CString& path) {
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return path.Mid(cut + 1);
}

void CMEGData::setTrialFolderFrom(const CString& path) {
  const CString folder = folderOf(path);
  if (!folder.IsEmpty()) m_files.trialFolder = folder;
}

CString CMEGData::locateTrialFile(const CString& path) const {
  const CString name = nameOf(path);
  if (name.IsEmpty()) return CString();
  CString found;
  if (m_files.document && !m_files.document->GetFilesPathName().IsEmpty())
    found = existingIn(folderOf(m_files.document->GetFilesPathName()), name);
  if (found.IsEmpty()) found = existingIn(folderOf(m_files.datasetFilePath), name);
  if (found.IsEmpty()) found = existingIn(m_files.trialFolder, name);
  if (found.IsEmpty()) found = existingFile(nativeForm(path));
  return found;
}

CString CMEGData::askForMovedFile(const CString& path, DWORD& filterIndex) {
  CString question;
  question.Format("Cannot find the file %s! Would you like to look for it?", path);
  if (AfxMessageBox(question, MB_YESNO) != IDYES) return CString();
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, CString(kTrialFilter));
  dialog.m_ofn.nFilterIndex = filterIndex;
  if (dialog.DoModal() != IDOK) return CString();
  filterIndex = dialog.m_ofn.nFilterIndex;
  return dialog.GetPathName();
}

int CMEGData::_checkFindFile(CString& path) {
  CString found = existingFile(nativeForm(path));
  if (found.IsEmpty()) found = locateTrialFile(path);
  if (!found.IsEmpty()) {
    path = found;
    setTrialFolderFrom(found);
    return 1;
  }
  found = askForMovedFile(path, g_findFileFilter);
  if (found.IsEmpty()) return 0;
  path = found;
  setTrialFolderFrom(found);
  return 2;
}

CString CMEGData::_checkGetFileSameFold4Path(CString& path) {
  CString found = locateTrialFile(path);
  if (found.IsEmpty()) found = askForMovedFile(path, g_sameFolderFilter);
  if (found.IsEmpty()) return CString();
  path = found;
  setTrialFolderFrom(found);
  return found;
}

// ---- Trial files ----------------------------------------------------------------------------

int CMEGData::readTrialFile(CMDTrialqv* trial, CString& path) {
  // Resolved here first, so that the trial folder counts as well; a file found nowhere is left
  // to the trial layer, which looks beside the document and the dataset file once more and
  // then lets the user point at it.
  CString found = locateTrialFile(path);
  if (found.IsEmpty()) found = path;
  if (!trial->openTrialData(found, m_files.document, m_files.datasetFilePath)) return 0;
  path = trial->getTrialPath();
  // The file keeps the trial's Fourier results but not the frequency data drawn from them.
  restoreTrialFreqData(*trial, m_recordInfo.sampleRate);
  return 1;
}

CString CMEGData::trialWriteTarget(const CString& path) const {
  CString target = locateTrialFile(path);
  if (!target.IsEmpty()) return target;
  // A new file: at the stored path when its folder is here, else beside the dataset.
  const CString stored = nativeForm(path);
  if (isAbsolute(stored) && isDirectory(folderOf(stored))) return stored;
  const CString name = nameOf(path);
  if (name.IsEmpty()) return CString();
  const CString folders[] = {m_files.document ? folderOf(m_files.document->GetFilesPathName()) : CString(),
                             folderOf(m_files.datasetFilePath), m_files.trialFolder};
  for (const CString& folder : folders) {
    const CString native = nativeForm(folder);
    if (isAbsolute(native) && isDirectory(native)) return native + name;
  }
  return CString();
}

int CMEGData::writeTrialFile(CMDTrialqv* trial, CString& path) {
  CString target = trialWriteTarget(path);
  if (target.IsEmpty()) return 0;
  if (!trial->saveTrialData(target, m_files.document, m_files.datasetFilePath, true)) return 0;
  path = trial->getTrialPath();
  return 1;
}

// ---- Trial store ----------------------------------------------------------------------------

CMDTrialqv* CMEGData::getMDTrial(int trial) const { return m_trials.slots.at(trial); }

int CMEGData::setTrialFilePaths(const CStringArray& paths) {
  m_trials.paths.assign(paths);
  return 1;
}

int CMEGData::setTrialSlots(int count, bool block) {
  m_trials.slots.reset(count, block);
  return 1;
}

int CMEGData::setLoadedTrial(int trial, CMDTrialqv* loaded) {
  std::unique_ptr<CMDTrialqv> owned(loaded);
  if (trial < 0 || trial >= m_trials.slots.count() || !m_trials.slots.exist()) return 0;
  if (owned) return m_trials.slots.put(trial, std::move(owned)) ? 1 : 0;
  m_trials.slots.take(trial);
  return 1;
}

bool CMEGData::hasRecordedModel() const { return m_trials.recording && m_trials.recording->hasModel(); }

int CMEGData::changeRecordedModel(const std::function<bool(CMDTrialqv&)>& change) {
  if (!hasRecordedModel()) return 0;
  std::unique_ptr<CMDTrialqv> model = m_trials.recording->makeModel();
  if (!model || !change(*model) || !m_trials.recording->setModel(*model)) return 0;
  for (int i = 0; i < m_trials.slots.count(); ++i)
    if (CMDTrialqv* loaded = m_trials.slots.at(i); loaded && m_trials.slots.recordedIndex(i) >= 0) change(*loaded);
  return 1;
}

int CMEGData::setCurrentTrialIndx(int trial) {
  m_trials.current = trial;
  return 1;
}

int CMEGData::setTrialRecordVirtual(int recorded, int virtualTrials) {
  m_trials.recordedCount = recorded;
  m_trials.virtualCount = virtualTrials;
  return 1;
}

CMDTrialqv* CMEGData::getCurrentTrialPt() const { return getMDTrial(m_trials.current); }

CMDTrialqv* CMEGData::loadedTrial(int trial) const { return getMDTrial(trial == -1 ? m_trials.current : trial); }

// ---- Trials read by a worker ----------------------------------------------------------------

namespace {
thread_local CMEGData::CWorkerTrials::CBinding* t_workerBinding = nullptr;
}

CMEGData::CWorkerTrials::CWorkerTrials(CMEGData& data)
    : m_data(&data), m_current(data.m_trials.current.shared()),
      m_loadedHere(static_cast<size_t>(std::max(data.m_trials.slots.count(), 0)), 0) {
  // The dataset's current trial is loaded now, while this thread may still load it: the
  // window's thread then finds it loaded all along, and the worker never unloads it.
  data.openTrial(-1);
  // Every slot's room is made now, so that the worker's loads never move the slot the window's
  // thread reads.
  data.m_trials.slots.reserveAll();
  data.m_pWorkerTrials = this;
}

CMEGData::CWorkerTrials::~CWorkerTrials() {
  if (m_data && m_data->m_pWorkerTrials == this) m_data->m_pWorkerTrials = nullptr;
}

int CMEGData::CWorkerTrials::finish() {
  if (!m_data) return -1;
  CMEGData& data = *m_data;
  m_data = nullptr;
  if (data.m_pWorkerTrials == this) data.m_pWorkerTrials = nullptr;
  if (m_current != data.m_trials.current.shared()) data.openTrial(m_current);
  return m_current;
}

CMEGData::CWorkerTrials::CBinding::CBinding(CWorkerTrials& trials)
    : m_trials(trials), m_index(trials.m_data->m_trials.current, trials.m_current), m_outer(t_workerBinding) {
  t_workerBinding = this;
}

CMEGData::CWorkerTrials::CBinding::~CBinding() {
  m_trials.m_current = m_index.index();
  t_workerBinding = m_outer;
}

CMEGData::CWorkerTrials* CMEGData::boundWorker() const {
  for (CWorkerTrials::CBinding* b = t_workerBinding; b != nullptr; b = b->m_outer)
    if (b->m_trials.m_data == this) return &b->m_trials;
  return nullptr;
}

bool CMEGData::refusedBesideWorker(int) {
  if (!m_pWorkerTrials || boundWorker()) return false;
  AfxMessageBox("MEG data processing in progress...");
  return true;
}

int CMEGData::openTrial(int trial) {
  if (trial == -1) trial = m_trials.current;
  if (trial < 0 || trial >= m_trials.slots.count() || m_trials.slots.count() <= 0 || !m_trials.slots.exist()) return 0;
  if (trial == m_trials.current && m_trials.slots.at(trial)) return 1;
  if (refusedBesideWorker(trial)) return 0;
  if (m_trials.paths.GetSize() != m_trials.slots.count()) {
    AfxMessageBox(kPathTrialError);
    return 0;
  }
  releaseUnchangedTrials(trial);
  CMDTrialqv* loaded = m_trials.slots.at(trial);
  if (!loaded) {
    // A trial kept loaded (changed, or living nowhere else) is used as it is; a recorded one is
    // made again from the recording, any other read from its file.
    std::unique_ptr<CMDTrialqv> read = remakeTrial(trial);
    if (!read) {
      AfxMessageBox("Open trial data failed ");
      return 0;
    }
    loaded = read.get();
    m_trials.slots.put(trial, std::move(read));
    if (CWorkerTrials* worker = boundWorker(); worker && static_cast<size_t>(trial) < worker->m_loadedHere.size())
      worker->m_loadedHere[static_cast<size_t>(trial)] = 1;
  }
  m_trials.current = trial;
  if (loaded->getTotalChannel() <= 0) return 0;
  const CMDChannelqv* first = loaded->getChannel(0);
  const INT64 trialSamples = first ? first->getTotalSample() : 0;
  if (loaded->getResampling().step != m_recordInfo.resampleRatio && trialSamples != m_recordInfo.samplesPerTrial) {
    CString text;
    text.Format("Sample has been changed: %I64d->%I64d, Please re-sample and check the data",
                m_recordInfo.samplesPerTrial, trialSamples);
    AfxMessageBox(text);
  }
  return 1;
}

std::unique_ptr<CMDTrialqv> CMEGData::remakeTrial(int trial) {
  if (trial < 0 || trial >= m_trials.slots.count() || trial >= m_trials.paths.GetSize()) return nullptr;
  const int recorded = m_trials.slots.recordedIndex(trial);
  if (recorded >= 0 && m_trials.recording) {
    CTrialIdentity identity = m_trials.recording->identity(recorded);
    identity.filePath = m_trials.paths[trial];
    return m_trials.recording->make(recorded, identity);
  }
  std::unique_ptr<CMDTrialqv> read(new (std::nothrow) CMDTrialqv());
  CString path = m_trials.paths[trial];
  if (!read || !readTrialFile(read.get(), path)) return nullptr;
  m_trials.paths.SetAt(trial, path);
  return read;
}

bool CMEGData::trialUnchanged(int trial) {
  CMDTrialqv* loaded = m_trials.slots.at(trial);
  if (!loaded || m_trials.slots.origin(trial) == CTrialSlots::Origin::memory) return false;
  // Compared by what the archive stores: with what the last save wrote, else with the trial as
  // its file or the recording gives it.
  const unsigned long long now = trialFingerprint(*loaded);
  if (now == 0) return false;
  if (m_trials.slots.inFile(trial) && m_trials.slots.written(trial) == now) return true;
  std::unique_ptr<CMDTrialqv> again;
  if (m_trials.slots.origin(trial) == CTrialSlots::Origin::recording) {
    again = remakeTrial(trial);
  } else if (trial < m_trials.paths.GetSize()) {
    again.reset(new (std::nothrow) CMDTrialqv());
    CString found = locateTrialFile(m_trials.paths[trial]);
    if (!again || found.IsEmpty() || !again->openTrialData(found, m_files.document, m_files.datasetFilePath))
      again.reset();
  }
  return again && trialFingerprint(*again) == now;
}

int CMEGData::releaseUnchangedTrials(int keep) {
  if (m_trials.slots.count() <= 0 || !m_trials.slots.exist()) return 0;
  CWorkerTrials* worker = boundWorker();
  // Beside a worker that reads the trials nothing is unloaded under it; the worker itself
  // unloads only what it loaded, never a trial the window's thread may hold.
  if (m_pWorkerTrials && !worker) return 1;
  for (int i = 0; i < m_trials.slots.count(); ++i) {
    if (i == keep || !m_trials.slots.at(i)) continue;
    const size_t slot = static_cast<size_t>(i);
    if (worker && (slot >= worker->m_loadedHere.size() || !worker->m_loadedHere[slot])) continue;
    if (trialUnchanged(i)) {
      m_trials.slots.unload(i);
      if (worker) worker->m_loadedHere[slot] = 0;
    } else {
      m_trials.slots.setOrigin(i, CTrialSlots::Origin::memory);  // kept until it is saved
    }
  }
  return 1;
}

bool CMEGData::hasUnsavedTrials() {
  if (!m_trials.slots.exist()) return false;
  for (int i = 0; i < m_trials.slots.count(); ++i) {
    if (m_trials.slots.origin(i) == CTrialSlots::Origin::memory) return true;
    if (m_trials.slots.at(i) && !trialUnchanged(i)) return true;
  }
  return false;
}

CMDTrialqv* CMEGData::getTrialqv(int trial) {
  if (!openTrial(trial)) return nullptr;
  return getCurrentTrialPt();
}

int CMEGData::saveAllTrials() {
  if (m_trials.slots.count() <= 0 || !m_trials.slots.exist()) return 0;
  if (m_trials.paths.GetSize() != m_trials.slots.count()) {
    AfxMessageBox(kPathTrialError);
    return 0;
  }
  return releaseUnchangedTrials(-1);
}

int CMEGData::saveTrialFiles(const std::function<CString(int trial, CMDTrialqv& loaded)>& target) {
  if (m_trials.slots.count() <= 0 || !m_trials.slots.exist()) return 1;
  struct Written {
    int trial;
    CString path;
    CString before;  // the loaded trial's own path before the write
  };
  // What a helper thread did, with the messages it could not show itself.
  struct Made {
    std::unique_ptr<CMDTrialqv> trial;
    std::vector<CString> messages;
  };
  struct Stored {
    int result = 0;
    std::vector<CString> messages;
  };
  std::vector<Written> written;
  CSaveBatch batch;
  // Trials that live in the recording only are made and stored by helper threads: ahead of the
  // trial this thread names, and while the batch writes the earlier ones. The helpers read the
  // recording and the paths, which nothing changes meanwhile; the trials they make are theirs.
  const int count = m_trials.slots.count();
  const size_t helpers = std::clamp<size_t>(std::thread::hardware_concurrency() / 4, 1, 2);
  auto madeByHelper = [&](int i) {
    return !m_trials.slots.at(i) && !(m_trials.slots.inFile(i) && !target) && m_trials.recording &&
           m_trials.slots.recordedIndex(i) >= 0 && i < m_trials.paths.GetSize();
  };
  std::vector<int> ahead;
  for (int i = 0; i < count; ++i)
    if (madeByHelper(i)) ahead.push_back(i);
  std::deque<std::future<Made>> making;  // for ahead[taken], ahead[taken + 1], ...
  size_t launched = 0, taken = 0;
  std::deque<std::future<Stored>> storing;
  bool storeFailed = false;
  auto show = [](const std::vector<CString>& messages) {
    for (const CString& text : messages) AfxMessageBox(text);
  };
  auto stored = [&](std::future<Stored>& f) {
    const Stored s = f.get();
    show(s.messages);
    if (!s.result) storeFailed = true;
  };
  // Every helper done before the batch is given up or committed.
  auto finishHelpers = [&] {
    for (std::future<Made>& f : making) f.wait();
    making.clear();
    while (!storing.empty()) {
      stored(storing.front());
      storing.pop_front();
    }
  };
  auto undo = [&](const char* message) {
    finishHelpers();
    for (const Written& w : written)
      if (CMDTrialqv* loaded = m_trials.slots.at(w.trial)) loaded->setTrialPath(w.before);
    batch.Abort();
    AfxMessageBox(message);
    return 0;
  };
  for (int i = 0; i < count; ++i) {
    while (launched < ahead.size() && launched < taken + helpers) {
      const int next = ahead[launched++];
      making.push_back(std::async(std::launch::async, [this, next] {
        CHeldMessages held;
        Made m;
        m.trial = remakeTrial(next);
        m.messages = held.TakeTexts();
        return m;
      }));
    }
    CMDTrialqv* loaded = m_trials.slots.at(i);
    // Held by its file as it is: nothing to write unless it is to go elsewhere.
    const bool held = m_trials.slots.inFile(i) && (!loaded || trialUnchanged(i));
    if (held && !target) continue;
    // A trial to be written needs its path.
    if (i >= m_trials.paths.GetSize()) return undo(kPathTrialError);
    std::unique_ptr<CMDTrialqv> made;
    CMDTrialqv* trial = loaded;
    if (!trial) {
      if (taken < ahead.size() && ahead[taken] == i) {
        Made m = making.front().get();
        making.pop_front();
        ++taken;
        show(m.messages);
        made = std::move(m.trial);
      } else {
        made = remakeTrial(i);
      }
      if (!made) return undo("Save trial data error!");
      trial = made.get();
    }
    CString path = target ? target(i, *trial) : CString();
    if (path.IsEmpty()) {
      if (held) continue;
      path = trialWriteTarget(m_trials.paths[i]);
    }
    if (held && path == m_trials.paths[i]) continue;
    if (path.IsEmpty()) return undo("Save trial data error!");
    const CString before = trial->getTrialPath();
    if (made) {
      // A trial of its own: a helper stores it while this thread goes on.
      while (storing.size() >= helpers) {
        stored(storing.front());
        storing.pop_front();
      }
      if (storeFailed) return undo("Save trial data error!");
      storing.push_back(std::async(std::launch::async, [&batch, path, owned = std::move(made)] {
        CHeldMessages held;
        Stored s;
        s.result = owned->saveTrialDataWith(path, batch);
        s.messages = held.TakeTexts();
        return s;
      }));
    } else if (!trial->saveTrialDataWith(path, batch)) {
      trial->setTrialPath(before);
      return undo("Save trial data error!");
    }
    written.push_back({i, path, before});
  }
  finishHelpers();
  if (storeFailed) return undo("Save trial data error!");
  if (!batch.Commit()) return undo("Save trial data error!");
  for (const Written& w : written) {
    m_trials.paths.SetAt(w.trial, w.path);
    m_trials.slots.setOrigin(w.trial, CTrialSlots::Origin::file);
    // Its file holds it now: the current trial stays loaded, knowing what its file holds.
    if (CMDTrialqv* loaded = m_trials.slots.at(w.trial)) {
      if (w.trial != m_trials.current)
        m_trials.slots.unload(w.trial);
      else
        m_trials.slots.setWritten(w.trial, trialFingerprint(*loaded));
    }
  }
  return 1;
}

int CMEGData::getTrialRecordVirtual(int& recorded, int& virtualTrials, int mode) {
  if (m_trials.paths.GetSize() != m_trials.slots.count()) {
    AfxMessageBox(kPathTrialError);
    return 0;
  }
  const int n = m_trials.slots.count();
  if (mode == 0) {
    recorded = m_trials.recordedCount;
    virtualTrials = m_trials.virtualCount;
  } else if (mode == 1) {
    int virtualMet = 0;
    bool recordedMet = false;
    for (int i = n - 1; i >= 0; --i) {
      CMDTrialqv* trial = getTrialqv(i);
      if (!trial) return 0;
      if (trial->isVirtualTrial()) {
        ++virtualMet;
      } else {
        m_trials.recordedCount = n - virtualMet;
        m_trials.virtualCount = virtualMet;
        recordedMet = true;
      }
    }
    if (!recordedMet) {
      m_trials.recordedCount = n - virtualMet;
      m_trials.virtualCount = virtualMet;
    }
    recorded = m_trials.recordedCount;
    virtualTrials = virtualMet;
  } else if (mode == 2) {
    int virtualCount = 0;
    for (int i = 0; i < n; ++i) {
      CMDTrialqv* trial = getTrialqv(i);
      if (!trial) {
        AfxMessageBox("Open trial for checking error!");
        return 0;
      }
      if (trial->isVirtualTrial()) ++virtualCount;
    }
    m_trials.recordedCount = n - virtualCount;
    m_trials.virtualCount = virtualCount;
    recorded = m_trials.recordedCount;
    virtualTrials = m_trials.virtualCount;
  } else {
    return 0;
  }
  if (m_trials.recordedCount + m_trials.virtualCount != n) {
    m_trials.recordedCount = n - m_trials.virtualCount;
    recorded = m_trials.recordedCount;
    virtualTrials = m_trials.virtualCount;
  }
  return n;
}

CString CMEGData::getTrialFilePath(int trial) const {
  if (trial >= m_trials.slots.count()) return CString("Error > total");
  if (trial < 0) return CString("Error < 0");
  if (!m_trials.slots.exist()) return CString("Error No Trials");
  if (m_trials.paths.GetSize() != m_trials.slots.count()) return CString("Error Path Array");
  return m_trials.paths[trial];
}

CString CMEGData::getTrialFileName(int trial) const {
  const CString path = getTrialFilePath(trial);
  if (path.Left(6) == CString("Error ")) return path;
  return CMDTrial9FileA::fileName2FileTitle(nameOf(path));
}

int CMEGData::getTrialComments(int trial) {
  CMDTrialqv* loaded = getTrialqv(trial);
  return loaded ? loaded->isGoodTrial() : 0;
}

int CMEGData::_cleanDatasetTrials() {
  m_trials.slots.clear();
  m_trials.recording.reset();
  m_trials.current = -1;
  return 1;
}

int CMEGData::_cleanChnlParam() {
  m_channelFlags.clear();
  return 1;
}

// ---- Trials built in memory -----------------------------------------------------------------

int CMEGData::initMEGData(int trials, int channels, INT64 samples) {
  if (trials <= 0 || channels <= 0 || samples < 0) return 0;
  _cleanDatasetTrials();
  m_trials.slots.reset(trials);
  for (int t = 0; t < trials; ++t) {
    std::unique_ptr<CMDTrialqv> trial(new (std::nothrow) CMDTrialqv());
    if (!trial || !trial->allocateChannels(channels)) {
      AfxMessageBox("Not enough memory?");
      m_trials.slots.clear();
      return 0;
    }
    CMDTrialqv* made = trial.get();
    m_trials.slots.put(t, std::move(trial));
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* channel = made->getChannel(c);
      if (!channel || !channel->initData(samples, true)) {
        m_trials.slots.clear();
        return 0;
      }
    }
  }
  m_trials.current = 0;
  return 1;
}

int CMEGData::setDataL2F(int trials, int channels, INT64 samples, const INT32* data) {
  if (trials <= 0 || channels <= 0 || samples <= 0 || !data) return 0;
  _cleanDatasetTrials();
  m_trials.slots.reset(trials);
  const INT32* next = data;
  for (int t = 0; t < trials; ++t) {
    std::unique_ptr<CMDTrialqv> trial(new (std::nothrow) CMDTrialqv());
    if (!trial || !trial->allocateChannels(channels)) {
      // The trials made so far stay; the remaining slots stay empty.
      AfxMessageBox("Not enough memory?");
      break;
    }
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      if (channel) channel->addDataL(samples, next);
      next += samples;
    }
    m_trials.slots.put(t, std::move(trial));
  }
  m_trials.current = 0;
  return 1;
}
