// Recording and monitoring with trial switching: preparation of the trials, the switch on the
// reader thread, the final save, review loading, the neighbours of the current trial and the
// record-layer steps.
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqData09RecordWorker.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "outside/common_tool/MeColor.h"

namespace {

const char* const kNoMemoryBlock = "Not enough memory?!";
const char* const kNoMemory = "Not enough memory?";
const char* const kNoSpace = "Initializing  trial-save for recording: No space or wrong file path?!";
const char* const kPathTrialError = "File path and trial error!";
const char* const kOpenFailed = "Open trial data failed ";
const char* const kOpenForRecordFailed = "Open trial for recording: failed ";
const char* const kSaveError = "Save trial data error!";

std::atomic_ref<CMeAcqTrialqv*> slotOf(CMeAcqTrialqv** trials, int k) { return std::atomic_ref<CMeAcqTrialqv*>(trials[k]); }

CMeAcqTrialqv* loadSlot(CMeAcqTrialqv** trials, int k) { return slotOf(trials, k).load(std::memory_order_acquire); }

bool endsWithSeparator(const CString& s) {
  const int n = s.GetLength();
  return n > 0 && (s[n - 1] == u'/' || s[n - 1] == u'\\');
}

CString joinPath(const CString& folder, const CString& file) {
  return endsWithSeparator(folder) ? folder + file : folder + "/" + file;
}

// The file name of a stored path, which may use either separator.
CString fileNameOf(const CString& path) {
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return cut >= 0 ? path.Mid(cut + 1) : path;
}

bool fileExists(const CString& path) { return ::access(afx::nativePath(path).c_str(), F_OK) == 0; }

CString folderOf(const CString& path) {
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return cut >= 0 ? path.Left(cut) : CString();
}

// Bytes the trial files of a recording take, with room for the headers of every record.
unsigned long long recordingBytes(int count, int channels, INT64 samples) {
  const unsigned long long perTrial =
      64ull * 1024 + static_cast<unsigned long long>(channels) * (4096ull + 2ull * sizeof(double) * samples);
  return perTrial * static_cast<unsigned long long>(count);
}

// True when a file can be created in folder and the trial files fit into its free room.
bool folderTakes(const CString& folder, unsigned long long bytes) {
  const std::string dir = afx::nativePath(folder);
  const std::string probe = dir + "/.acq-probe-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  struct statvfs fs {};
  if (::statvfs(dir.c_str(), &fs) != 0) return true;  // unknown: the writes will tell
  return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= bytes;
}

}  // namespace

CMeAcqData09Record::CMeAcqData09Record() {
  trialLoader = [](CMeAcqData& data, int trial) { return static_cast<CMeAcqData09Record&>(data).openTrialRecord(trial); };
}

CMeAcqData09Record::~CMeAcqData09Record() {
  trialLoader = nullptr;
  endRecorder();
  unmarkRecording();
}

void CMeAcqData09Record::endRecorder() {
  if (!recorder) return;
  recorder->join();
  lastStop = static_cast<AcqRecordStop>(recorder->stopCause.load(std::memory_order_acquire));
  lastStopText = recorder->stopText();
  lastQueueHigh = recorder->queueHigh.load(std::memory_order_relaxed);
  lastInMemoryHigh = recorder->inMemoryHigh.load(std::memory_order_relaxed);
  lastLongestSaveNs = static_cast<double>(recorder->longestSaveNs.load(std::memory_order_relaxed));
  delete recorder;  // joins the thread and releases the spare trials
  recorder = nullptr;
}

// Preparation.

CMeAcqTrialqv* CMeAcqData09Record::buildTrial(INT64 samples, CDadodavozArray<CAcqChnlGeomqv*>* list,
                                              AcqTrialSetupFunc setup, const char* noMemory) {
  const int k = list ? static_cast<int>(std::min<uint32_t>(list->Size(), 0x7fffffff)) : 0;
  auto* t = new (std::nothrow) CMeAcqTrialqv;
  if (!t) {
    AfxMessageBox(noMemory);
    return nullptr;
  }
  // allocateChannels says "Not enough memory?" itself when it fails.
  if (!t->allocateChannels(k)) {
    delete t;
    return nullptr;
  }
  const CMeColor colours;
  for (int j = 0; j < t->channelCount; ++j) {
    CMeAcgChannelqv* c = t->channels[j];
    if (!c) continue;
    if (j < k) {
      if (!c->setChnlGeom((*list)[static_cast<uint32_t>(j)])) {
        delete t;
        return nullptr;
      }
      c->traceColor = static_cast<int>(colours.getUniqueColor(j));
    }
    if (!c->initData(samples, true)) {
      AfxMessageBox(kNoMemory);
      delete t;
      return nullptr;
    }
  }
  if (setup) setup(t);
  return t;
}

bool CMeAcqData09Record::clearForNewPreparation() {
  if (isAcquiring()) return false;
  endRecorder();
  unmarkRecording();
  _cleanTrialRecord();
  trialPaths.RemoveAll();
  reviewDigests.clear();
  return true;
}

int CMeAcqData09Record::acqInitDataTrlChnlGeom4Monit(int count, INT64 samples, CDadodavozArray<CAcqChnlGeomqv*>* list,
                                                     AcqTrialSetupFunc setup) {
  if (!clearForNewPreparation()) return 0;
  if (count <= 0 || samples <= 0) return 0;
  auto** slots = new (std::nothrow) CMeAcqTrialqv*[count]();
  if (!slots) {
    AfxMessageBox(kNoMemoryBlock);
    return 0;
  }
  CMeAcqTrialqv* t = buildTrial(samples, list, setup, kNoMemoryBlock);
  if (!t) {
    delete[] slots;
    return 0;
  }
  checkInitChnlParam4AcqChnlGeom(list);
  slots[0] = t;
  trials = slots;
  trialCount = count;
  currentTrial = 0;
  recordInfo.samplesPerTrial = samples;
  return 1;
}

int CMeAcqData09Record::acqInitDataTrlChnlGeom4Record(CString folder, CString name, int count, INT64 samples,
                                                      CDadodavozArray<CAcqChnlGeomqv*>* list, AcqTrialSetupFunc setup) {
  if (!clearForNewPreparation()) return 0;
  if (folder.IsEmpty()) folder = workFolder;
  if (folder.IsEmpty()) {
    AfxMessageBox("Wrong Acq file path!?, please setup the path first!");
    return 0;
  }
  if (name.IsEmpty()) name = dataSetName;
  if (name.IsEmpty()) {
    AfxMessageBox("Wrong Acq file name!?, please define a proper name first!");
    return 0;
  }
  if (!checkCreateDir(folder) && !pickFoldDir(folder)) return 0;
  if (count <= 0 || samples <= 0) return 0;
  {
    // A recording of this name that was interrupted (the program was killed while it recorded)
    // is finished first, and not overwritten: the new recording needs another name then.
    int recovered = 0;
    const int found = recoverInterruptedRecording(dataSetPathOf(folder, name), &recovered);
    if (found < 0 || (found == 1 && recovered > 0)) {
      CString text;
      if (found < 0)
        text.Format("The recording \"%s\" in %s was interrupted and its data-set file cannot be completed. "
                    "Please give the new recording another name.", name, folder);
      else
        text.Format("The recording \"%s\" in %s was interrupted; its %d trials were recovered. Please give the "
                    "new recording another name.", name, folder, recovered);
      AfxMessageBox(text);
      return 0;
    }
    // A recording of this name that holds trials is not written over without the user's word
    // (a prepared one that never recorded, or an interrupted one that left no trial, holds
    // nothing to keep).
    CString firstTrial;
    firstTrial.Format("%s0.trla", name);
    if (found == 0 && fileExists(dataSetPathOf(folder, name)) && fileExists(joinPath(folder, firstTrial))) {
      CString text;
      text.Format("A recording \"%s\" is already in %s. Record over it? Its data will be lost.", name, folder);
      if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    }
  }
  auto** slots = new (std::nothrow) CMeAcqTrialqv*[count]();
  if (!slots) {
    AfxMessageBox(kNoMemoryBlock);
    return 0;
  }
  const int channels = list ? static_cast<int>(std::min<uint32_t>(list->Size(), 0x7fffffff)) : 0;
  // The trial files are written as the recording goes; here the folder must take them all.
  if (!folderTakes(folder, recordingBytes(count, channels, samples))) {
    AfxMessageBox(kNoSpace);
    delete[] slots;
    return 0;
  }
  CStringArray paths;
  for (int i = 0; i < count; ++i) {
    CString file;
    file.Format("%s%d%s", name, i, ".trla");
    paths.Add(joinPath(folder, file));
  }
  // The pool: the trials held during the run, built once with their channels and set-up; for
  // short trials it holds half a second of recording, so that a slow save is caught up with.
  const int pool = CMeAcqRecorder::poolSizeFor(count, channels, samples, recordInfo.sampleRate);
  const int keep = std::min(count, 3);
  std::vector<CMeAcqTrialqv*> built;
  for (int i = 0; i < pool; ++i) {
    CMeAcqTrialqv* t = buildTrial(samples, list, setup, kNoMemory);
    if (!t) {
      for (CMeAcqTrialqv* b : built) delete b;
      delete[] slots;
      return 0;
    }
    built.push_back(t);
  }
  checkInitChnlParam4AcqChnlGeom(list);
  for (int i = 0; i < keep; ++i) {
    built[i]->trialFilePath = paths.GetAt(i);
    built[i]->recordState = 1;
    slots[i] = built[i];
  }
  trials = slots;
  trialCount = count;
  currentTrial = 0;
  trialPaths.Copy(paths);
  workFolder = recordFolder = folder;
  dataSetName = name;
  recordInfo.samplesPerTrial = samples;
  recordedTrials.store(0, std::memory_order_release);
  lastStop = kAcqStopNone;
  lastStopText.Empty();
  lastQueueHigh = lastInMemoryHigh = 0;
  lastLongestSaveNs = 0;
  recorder = new CMeAcqRecorder(*this, pool);
  recorder->saveHook = saveHook;
  recorder->saveHookContext = saveHookContext;
  recorder->inMemoryHigh.store(keep, std::memory_order_relaxed);
  for (int i = keep; i < pool; ++i) recorder->giveSpare(built[i]);
  // The recording is marked in progress before any of its files is written, and its data-set
  // file exists from the start, listing no trial yet.
  if (!markRecording() || !writeDataSetIndex(0)) {
    unmarkRecording();
    AfxMessageBox(kNoSpace);
    endRecorder();
    _cleanTrialRecord();
    trialPaths.RemoveAll();
    return 0;
  }
  return 1;
}

// Start of a run.

CMeAcqTrialqv* CMeAcqData09Record::checkInitTrls4Acq(int record, int openMissing, int releaseOthers) {
  if (isAcquiring()) return nullptr;
  currentTrial = 0;
  recordMode = record;
  if (!trials || trialCount <= 0) return nullptr;
  if (record == 0) {
    if (!trials[0]) AfxMessageBox("At least one trial is needed for Monitoring!");
    return trials[0];
  }
  if (openMissing && trialCount != static_cast<int>(trialPaths.GetSize())) {
    AfxMessageBox(kPathTrialError);
    return nullptr;
  }
  const int needed = std::min(trialCount, 3);
  int found = 0;
  for (int i = 0; i < trialCount; ++i) {
    if (trials[i]) {
      ++found;
      if (i >= needed && releaseOthers) {
        releaseTrial(trials[i]);
        trials[i] = nullptr;
      }
    } else if (i < needed && openMissing) {
      auto* t = new (std::nothrow) CMeAcqTrialqv;
      if (!t || !t->openTrialAcq(trialPaths.GetAt(i), recordFolder)) {
        delete t;
        AfxMessageBox(kOpenForRecordFailed);
        return nullptr;
      }
      t->trialFilePath = trialPaths.GetAt(i);
      t->recordState = 1;
      trials[i] = t;
    }
  }
  if (found < needed) {
    CString text;
    text.Format("Trial opened for recording:%d trial needed:%d ", found, needed);
    AfxMessageBox(text);
  }
  return trials[0];
}

int CMeAcqData09Record::acqCheckTrls4Record() {
  if (isAcquiring() || !trials || trialCount <= 0) return 0;
  if (trialCount != static_cast<int>(trialPaths.GetSize())) {
    AfxMessageBox(kPathTrialError);
    return 0;
  }
  for (int i = 0; i < std::min(trialCount, 3); ++i) {
    if (trials[i]) continue;
    auto* t = new (std::nothrow) CMeAcqTrialqv;
    if (!t) return 0;
    if (!t->openTrialData4Acq(trialPaths.GetAt(i))) {
      delete t;
      AfxMessageBox(kOpenFailed);
      return 0;
    }
    t->recordState = 1;
    trials[i] = t;
  }
  trials[0]->recordState = 1;
  currentTrial = 0;
  return 1;
}

// The switch, on the reader thread: no file work, no waiting unless openMissing asks for it.

CMeAcqTrialqv* CMeAcqData09Record::switchTrl4Record(int trial, int openMissing) {
  if (!trials || trial < 0 || trial >= trialCount) return nullptr;
  if (!recorder) {
    // No recorder (not a prepared recording): the trial in memory or none.
    return loadSlot(trials, trial);
  }
  if (openMissing && !loadSlot(trials, trial)) recorder->join();
  std::atomic_ref<int>(currentTrial).store(trial, std::memory_order_release);
  if (recorder->stopCause.load(std::memory_order_acquire) == kAcqStopNone) {
    // The next trial first: it is the one the reader needs by the end of this one.
    const CMeAcqRecorder::Job prepare{CMeAcqRecorder::kPrepare, switchMode >= 0 && trial + 1 < trialCount ? trial + 1 : -1};
    const CMeAcqRecorder::Job save{CMeAcqRecorder::kSave, trialCount > 3 && trial >= 2 ? trial - 2 : -1};
    if (!recorder->post(prepare, save)) {
      int none = kAcqStopNone;
      recorder->stopCause.compare_exchange_strong(none, kAcqStopNextNotReady);
    }
  }
  CMeAcqTrialqv* t = loadSlot(trials, trial);
  const int cause = recorder->stopCause.load(std::memory_order_acquire);
  if (!t || cause == kAcqStopSaveFailed || cause == kAcqStopIndexFailed) {
    // The run ends here; the samples so far are saved by the end sequence.
    if (!t) {
      int none = kAcqStopNone;
      recorder->stopCause.compare_exchange_strong(none, kAcqStopNextNotReady);
    }
    acqStatus.store(kAcqRecordEndedEarly, std::memory_order_release);
    return nullptr;
  }
  return t;
}

int CMeAcqData09Record::startSavePrePre4RecordThread() {
  const int c = std::atomic_ref<int>(currentTrial).load(std::memory_order_acquire);
  if (recorder && trialCount > 3 && c >= 2) recorder->post({CMeAcqRecorder::kSave, c - 2});
  return 1;
}

int CMeAcqData09Record::startOpenNxt4Record() {
  const int c = std::atomic_ref<int>(currentTrial).load(std::memory_order_acquire);
  if (recorder && switchMode >= 0 && c + 1 < trialCount) recorder->post({CMeAcqRecorder::kPrepare, c + 1});
  return 1;
}

// The final save.

void CMeAcqData09Record::markTrialLength(CMeAcqTrialqv* t, int k) const {
  const INT64 n = recordInfo.samplesPerTrial;
  const INT64 total = acqSampleTotal.load(std::memory_order_acquire);
  const INT64 length = n > 0 ? std::clamp<INT64>(total - static_cast<INT64>(k) * n, 0, n) : 0;
  for (int c = 0; t->channels && c < t->channelCount; ++c)
    if (CMeAcgChannelqv* ch = t->channels[c]) ch->currentSample = std::min<INT64>(length, ch->totalSample);
}

int CMeAcqData09Record::saveAllTrials() {
  if (!trials || trialCount <= 0) return 0;
  if (trialCount != static_cast<int>(trialPaths.GetSize())) {
    AfxMessageBox(kPathTrialError);
    return 0;
  }
  // Every queued job has run before the trials still in memory are walked.
  if (recorder) recorder->join();
  const int status = acqStatus.load(std::memory_order_acquire);
  const bool afterRun = recorder && (status == kAcqRecording || status == kAcqRecordEnded ||
                                     status == kAcqRecordEndedEarly);
  acqStatus.store(kAcqSaving, std::memory_order_release);
  // After a run only the trials that received samples are written; the rest were never filled.
  int recorded = trialCount;
  if (afterRun) {
    const INT64 n = recordInfo.samplesPerTrial;
    const INT64 total = acqSampleTotal.load(std::memory_order_acquire);
    recorded = n > 0 ? static_cast<int>(std::min<INT64>((total + n - 1) / n, trialCount)) : 0;
  }
  for (int i = 0; i < trialCount; ++i) {
    CMeAcqTrialqv* t = slotOf(trials, i).exchange(nullptr, std::memory_order_acq_rel);
    if (!t) continue;
    if (i >= recorded) {
      releaseTrial(t);
      continue;
    }
    if (afterRun) markTrialLength(t, i);
    CFileException error;
    if (t->writeTrialFile(trialPaths.GetAt(i), error) != 1) {
      trials[i] = t;  // kept: its samples are not lost
      AfxMessageBox(kSaveError);
      return 0;
    }
    trialPaths.SetAt(i, t->trialFilePath);
    releaseTrial(t);
    if (afterRun) {
      recordedTrials.store(i + 1, std::memory_order_release);
      if (!writeDataSetIndex(i + 1)) return 0;
    }
  }
  reviewDigests.clear();
  if (afterRun) {
    endRecorder();
    // The list ends with the last trial written; the files of the trials never filled go.
    if (recorded < trialCount && !truncateRecordTrials(recorded)) return 0;
  }
  return 1;
}

// Review.

CString CMeAcqData09Record::reviewPath(int k) const {
  const CString stored = trialPaths.GetAt(k);
  const CString folder = !dataSetFilePath.IsEmpty() ? folderOf(dataSetFilePath) : recordFolder;
  if (folder.IsEmpty()) return stored;
  const CString beside = joinPath(folder, fileNameOf(stored));
  if (CFile::Exists(beside) || !CFile::Exists(stored)) return beside;
  return stored;
}

int CMeAcqData09Record::writeBackIfChanged(int k) {
  CMeAcqTrialqv* t = trials[k];
  if (!t) return 1;
  if (trialChanged(k, t)) {
    CFileException error;
    const CString path = reviewPath(k);
    if (t->writeTrialFile(path, error) != 1) {
      AfxMessageBox(kSaveError);
      return 0;
    }
    trialPaths.SetAt(k, path);
  }
  releaseTrial(t);
  trials[k] = nullptr;
  return 1;
}

int CMeAcqData09Record::openTrialRecord(int trial) {
  if (trials && trial == -1) trial = currentTrial;
  // No trials, an index outside them, a trial in memory, a run that writes into the trials or
  // paths that do not match them: the data set's own answer. Only a trial on disk is loaded here.
  if (!trials || trial < 0 || trial >= trialCount || trials[trial] || isAcquiring() ||
      trialCount != static_cast<int>(trialPaths.GetSize()))
    return openTrialInMemory(trial);
  endRecorder();
  // Review keeps one trial in memory: before a trial is loaded the others go back to their
  // files, written only when they changed.
  for (int i = 0; i < trialCount; ++i)
    if (trials[i] && i != trial && !writeBackIfChanged(i)) return 0;
  reviewDigests.clear();
  const CString path = reviewPath(trial);
  auto* t = new (std::nothrow) CMeAcqTrialqv;
  if (!t || !t->openTrialAcq(path, recordFolder)) {
    delete t;
    AfxMessageBox(kOpenFailed);
    return 0;
  }
  t->trialFilePath = path;
  trialPaths.SetAt(trial, path);
  trials[trial] = t;
  noteDigest(trial, archiveDigest(t));
  currentTrial = trial;
  if (t->getTotalChannel() <= 0) return 0;
  const CMeAcgChannelqv* first = t->channels[0];
  const INT64 length = first ? first->totalSample : 0;
  if (t->resampleFactor != recordInfo.resampleRatio && length != recordInfo.samplesPerTrial) {
    CString text;
    text.Format("Sample has been changed: %lld->%lld, Please re-sample and check the data",
                static_cast<long long>(recordInfo.samplesPerTrial), static_cast<long long>(length));
    AfxMessageBox(text);
  }
  return 1;
}

CMeAcqTrialqv* CMeAcqData09Record::getTrialRecord(int trial, int noLoad) {
  if (!trials || trialCount <= 0) return nullptr;
  if (trial == -1) trial = std::atomic_ref<int>(currentTrial).load(std::memory_order_acquire);
  trial = std::clamp(trial, 0, trialCount - 1);
  CMeAcqTrialqv* t = loadSlot(trials, trial);
  if (noLoad != 0 || t) return t;
  openTrialRecord(trial);
  return trials ? trials[trial] : nullptr;
}

CMeAcqTrialqv* CMeAcqData09Record::neighbourTrial(int offset, int openMissing) {
  if (!trials || trialCount <= 0) return nullptr;
  const int i = std::atomic_ref<int>(currentTrial).load(std::memory_order_acquire) + offset;
  if (i < 0 || i >= trialCount) return nullptr;
  CMeAcqTrialqv* t = loadSlot(trials, i);
  // No loading while a run writes: the slots belong to the reader and the recorder then.
  if (t || !openMissing || isAcquiring() || recorder) return t;
  if (trialCount != static_cast<int>(trialPaths.GetSize())) return nullptr;
  auto* loaded = new (std::nothrow) CMeAcqTrialqv;
  if (!loaded || !loaded->openTrialData4Acq(reviewPath(i))) {
    delete loaded;
    AfxMessageBox(kOpenFailed);
    return nullptr;
  }
  trials[i] = loaded;
  noteDigest(i, archiveDigest(loaded));
  return loaded;
}

CMeAcqTrialqv* CMeAcqData09Record::getTrialNext2Record(int openMissing) { return neighbourTrial(1, openMissing); }
CMeAcqTrialqv* CMeAcqData09Record::getTrialPrev2Record(int openMissing) { return neighbourTrial(-1, openMissing); }
CMeAcqTrialqv* CMeAcqData09Record::getTrialPrevPre2Record(int openMissing) { return neighbourTrial(-2, openMissing); }

// Trigger windows and the record-layer steps.

INT64 CMeAcqData09Record::getTrgRecordSmp(CMeAcqTrialqv* trial, INT64 sample) {
  if (!trial) return -1;
  if (trial->triggerRecord.flag) return 0;
  const INT64 pre = std::max<INT64>(recordInfo.preTrigPts, 0);
  const INT64 p = trial->triggerRecord.trigSample;
  if (p < pre && trialSwitchCount.load(std::memory_order_acquire) == 0) return 0;
  const INT64 n = recordInfo.samplesPerTrial;
  return sample >= p ? sample - p + pre : sample + (n - p) + pre;
}

int CMeAcqData09Record::recordSwitchTrlPcs(CMeAcqTrialqv* trial, INT64, INT64 sample) {
  if (switchMode != 0 && switchMode != 1) return kAcqRecording;
  const CMeAcgChannelqv* c = trial ? trial->getChannel(-1) : nullptr;
  const INT64 n = c ? c->totalSample : 0;
  if (sample < n) return kAcqRecording;
  const int next = std::atomic_ref<int>(currentTrial).load(std::memory_order_acquire) + 1;
  std::atomic_ref<int>(currentTrial).store(next, std::memory_order_release);
  startSavePrePre4RecordThread();
  if (next < trialCount) {
    startOpenNxt4Record();
    acqStatus.store(kAcqRecording, std::memory_order_release);
    return kAcqRecording;
  }
  acqStatus.store(kAcqRecordEnded, std::memory_order_release);
  return kAcqRecordEnded;
}

int CMeAcqData09Record::monitRepeat(CMeAcqTrialqv*, INT64, INT64 sample) {
  const int s = acqStatus.load(std::memory_order_acquire);
  if ((sample > 0 && s < kAcqRecording) || (sample <= 0 && s > kAcqMonitRepeat)) {
    acqStatus.store(kAcqMonitRepeat, std::memory_order_release);
    return kAcqMonitRepeat;
  }
  return s;
}

int CMeAcqData09Record::recordTrl2trgTrl(const ACQ_TRG_RECORDX* record, CMeAcqTrialqv* current, CMeAcqTrialqv* previous,
                                         CMeAcqTrialqv* target) {
  if (!record || !record->flag || !target) return 0;
  target->triggerRecord = *record;
  const CMeAcgChannelqv* tc = target->getChannel(-1);
  if (target->getTotalChannel() <= 0 || !tc || tc->totalSample <= 0) return 0;
  const INT64 pre = recordInfo.preTrigPts;
  if (pre <= 0) return 1;
  const INT64 p = record->trigSample;
  auto channelOf = [](CMeAcqTrialqv* t, int j) { return t && j < t->getTotalChannel() ? t->channels[j] : nullptr; };
  for (int j = 0; j < target->channelCount; ++j) {
    CMeAcgChannelqv* to = target->channels[j];
    if (!to) continue;
    // The window of pre samples ending at p: the current trial up to p, the rest from the end
    // of the previous trial; each part only as far as its source and the target have samples.
    auto put = [&](INT64 at, double v) {
      if (at < 0 || at >= to->totalSample) return;
      to->dataWave[at] = v;
      if (to->bkData && at < to->bkDataSample) to->bkData[at] = v;
    };
    const CMeAcgChannelqv* cur = channelOf(current, j);
    const INT64 fromCurrent = p >= pre ? pre : p + 1;
    const INT64 firstCurrent = p - fromCurrent + 1;
    for (INT64 m = 0; m < fromCurrent; ++m) {
      const INT64 src = firstCurrent + m;
      if (cur && src >= 0 && src < cur->totalSample) put(pre - fromCurrent + m, cur->dataWave[src]);
    }
    const CMeAcgChannelqv* prev = channelOf(previous, j);
    const INT64 fromPrevious = pre - fromCurrent;
    for (INT64 m = 0; prev && m < fromPrevious; ++m) {
      const INT64 src = prev->totalSample - fromPrevious + m;
      if (src >= 0) put(m, prev->dataWave[src]);
    }
    to->currentSample = pre;
  }
  return 1;
}

// Recorder state.

AcqRecordStop CMeAcqData09Record::getRecordStopCause() const {
  return recorder ? static_cast<AcqRecordStop>(recorder->stopCause.load(std::memory_order_acquire)) : lastStop;
}

CString CMeAcqData09Record::getRecordStopText() const { return recorder ? recorder->stopText() : lastStopText; }

int CMeAcqData09Record::getWrittenTrialCount() const { return recordedTrials.load(std::memory_order_acquire); }

int CMeAcqData09Record::getRecorderQueueHigh() const {
  return recorder ? recorder->queueHigh.load(std::memory_order_relaxed) : lastQueueHigh;
}

double CMeAcqData09Record::getLongestSaveMs() const {
  return (recorder ? static_cast<double>(recorder->longestSaveNs.load(std::memory_order_relaxed)) : lastLongestSaveNs) * 1e-6;
}

int CMeAcqData09Record::getTrialsInMemoryHigh() const {
  return recorder ? recorder->inMemoryHigh.load(std::memory_order_relaxed) : lastInMemoryHigh;
}

int CMeAcqData09Record::joinRecorder() {
  if (!recorder) return lastStop == kAcqStopNone ? 1 : 0;
  recorder->join();
  return recorder->stopCause.load(std::memory_order_acquire) == kAcqStopNone ? 1 : 0;
}

void CMeAcqData09Record::setTrialSaveHook(TrialSaveHook hook, void* context) {
  saveHook = hook;
  saveHookContext = context;
  if (recorder) {
    recorder->saveHook = hook;
    recorder->saveHookContext = context;
  }
}

int CMeAcqData09Record::writeDataSetIndex(int written) { return saveDataset4RecordTrials(written); }
