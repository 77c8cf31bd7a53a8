// The trial space layer of the dataset chain: document binding, growing and shrinking the trial
// store with one new trial file a trial, virtual trials and lending a trial to a worker.
#include "dataset/megdata/MEGData9FileA.h"

#include "dataset/megdata/RecordedTrials.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialFreqRestore.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/Progress.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>

namespace {

const char* const kNoMemorySlots = "Not enough memory?!";
const char* const kNoMemoryChannels = "Not enough memory?";
const char* const kSaveError = "Save trial data error!";
const char* const kPathTrialError = "File path and trial error!";

// The filter chosen last in the dialog that asks where to store the trial files.
DWORD& storeDialogFilterIndex() {
  // Lives as long as the process, so every dataset shares the choice. It starts at 1 because the
  // dialog counts its filter pairs from 1, which makes the *.trl pair the first default.
  static DWORD index = 1;
  return index;
}

// Tests the native form of the path, not the text as stored. An empty path counts as not absolute,
// so callers need no separate check for it.
bool isAbsoluteNative(const CString& path) {
  const std::string native = afx::nativePath(path);
  return !native.empty() && native.front() == '/';
}

bool isFolder(const CString& path) {
  std::error_code ec;
  // The overload with an error code does not throw on a file system error; a missing or unreadable
  // path simply gives false.
  return std::filesystem::is_directory(std::filesystem::path(afx::nativePath(path)), ec);
}

// Whether n values a channel for `channels` channels fit into one addressable block.
bool blockFits(int channels, INT64 samples) {
  // Dividing the limit avoids the overflow that channels * samples could cause, and the positive
  // check in front keeps the division from meeting zero. For 4 channels the largest accepted count
  // is 2305843009213693951 samples.
  return channels > 0 && samples > 0 && samples <= std::numeric_limits<INT64>::max() / channels;
}

// This pair of overloads lets appendTrialData stay one template: the element type of the block
// picks addDataL for INT32 values and addData for double values.
void appendTo(CMDChannelqv* channel, INT64 samples, const INT32* data) { channel->addDataL(samples, data); }
void appendTo(CMDChannelqv* channel, INT64 samples, const double* data) { channel->addData(samples, data); }

}  // namespace

CMEGData9FileA00Basic::~CMEGData9FileA00Basic() = default;

// ---- Helpers ----------------------------------------------------------------------------------

bool CMEGData9FileA00Basic::splitFolderTitle(const CString& path, CString& folder, CString& title) {
  const CString dir = CMDTrial9FileA::filePath2FileDirectory(path);
  const CString name = CMDTrial9FileA::fileName2FileTitle(CMDTrial9FileA::filePath2FileName(path));
  // The outputs are assigned after this check, so on false the caller's folder and title keep what
  // they held.
  if (dir.IsEmpty() || name.IsEmpty()) return false;
  folder = dir;
  title = name;
  return true;
}

CString CMEGData9FileA00Basic::uniqueTrialPath(const CString& wanted) const {
  // A new trial's path is reserved in m_trials.paths before its file exists, so looking at the
  // disk alone could hand the same name out twice. The lambda makes reserved paths count as taken.
  return CMDTrial9FileA::makeUniqueFilePath(wanted, [this](const CString& p) { return m_trials.paths.contains(p); });
}

int CMEGData9FileA00Basic::writeTrialAt(CMDTrialqv* trial, CString& path, bool newFile) {
  if (!trial || path.IsEmpty()) return 0;
  // For a trial that already has a file, the place where it is found wins over the stored text.
  // When nothing is found, or a new file is wanted, path itself is the target.
  CString target = newFile ? CString() : locateTrialFile(path);
  if (target.IsEmpty()) target = path;
  // A relative path would land in whatever the current directory is.
  if (!isAbsoluteNative(target)) return 0;
  if (!trial->saveTrialData(target, m_files.document, m_files.datasetFilePath, true)) return 0;
  // The caller's path changes only once the save has succeeded, and it is read back from the trial
  // so that both name the same file.
  path = trial->getTrialPath();
  return 1;
}

int CMEGData9FileA00Basic::readTrialAt(CMDTrialqv* trial, CString& path) {
  if (!trial) return 0;
  CString found = locateTrialFile(path);
  // A file that is not found or cannot be opened leaves the caller's path as it was. The frequency
  // data is restored after a successful read, because it works on the loaded trial and the
  // dataset's sample rate.
  if (found.IsEmpty() || !trial->openTrialData(found, m_files.document, m_files.datasetFilePath)) return 0;
  path = trial->getTrialPath();
  restoreTrialFreqData(*trial, m_recordInfo.sampleRate);
  return 1;
}

bool CMEGData9FileA00Basic::writeNewTrialFile(CMDTrialqv* trial, const CString& wanted) {
  // The trial gets the path of its file, which the next save of the document writes; until then
  // it stays loaded in its slot.
  const CString path = uniqueTrialPath(wanted);
  // The free name is determined before it is added to the paths, otherwise it would collide with
  // itself. The path goes to the end of the array, so a caller has to append the trial's slot just
  // before this call to keep slot number and path number equal. A trial without a slot gets its
  // path but no origin mark.
  trial->setTrialPath(path);
  m_trials.paths.Add(path);
  const int slot = slotOf(trial);
  if (slot >= 0) m_trials.slots.setOrigin(slot, CTrialSlots::Origin::memory);
  return true;
}

int CMEGData9FileA00Basic::appendSlot(CMDTrialqv* trial) {
  const int n = m_trials.slots.count();
  // The INT_MAX test comes first because n + 1 would overflow. Up to here the trial has not been
  // touched, so on 0 it still belongs to the caller; after put the slot owns it.
  if (n == INT_MAX || !m_trials.slots.resize(n + 1)) {
    AfxMessageBox(kNoMemorySlots);
    return 0;
  }
  m_trials.slots.put(n, std::unique_ptr<CMDTrialqv>(trial));
  m_trials.current = n;
  return 1;
}

// Compares addresses, so a copy of a trial held in a slot is not taken for the trial itself.
int CMEGData9FileA00Basic::slotOf(const CMDTrialqv* trial) const {
  if (!trial || !m_trials.slots.exist()) return -1;
  for (int i = 0; i < m_trials.slots.count(); ++i)
    if (m_trials.slots.at(i) == trial) return i;
  return -1;
}

int CMEGData9FileA00Basic::saveAllTrialsExcept(CMDTrialqv* keep) {
  const int slot = slotOf(keep);
  // With the trial taken out of its slot, saveAllTrials has nothing there to write or delete, and
  // the caller's pointer stays valid. It goes back under the same number afterwards. When keep is
  // null or sits in no slot, this is a plain saveAllTrials.
  std::unique_ptr<CMDTrialqv> kept = slot >= 0 ? m_trials.slots.take(slot) : nullptr;
  const int result = saveAllTrials();
  if (kept) m_trials.slots.put(slot, std::move(kept));
  return result;
}

// ---- Document binding -------------------------------------------------------------------------

int CMEGData9FileA00Basic::setDocument(CDocument* doc, bool derive) {
  // Without derive a null doc is stored as well, which unbinds the dataset from its document. With
  // derive, null means that the stored document is used.
  if (!derive) {
    m_files.document = doc;
    return 1;
  }
  if (doc) m_files.document = doc;
  CString folder, title;
  // A document without a file of its own hands out its working path instead.
  if (m_files.document && !m_files.document->GetFilesPathName().IsEmpty() &&
      splitFolderTitle(m_files.document->GetFilesPathName(), folder, title)) {
    m_files.documentTitle = title;
    m_files.sessionName = title;
    m_files.trialFolder = folder;
    // Folder and title are joined with nothing between them, so the folder has to carry its
    // trailing separator. Folder "/data/" and title "run" give "/data/run", to which
    // setOneTrialChannels appends a number and the extension.
    m_files.datasetFilePath = folder + title;
    return 1;
  }
  // This fallback settles the trial folder alone; title, session name and dataset file path keep
  // their earlier values.
  const CMDTrialqv* current = getCurrentTrialPt();
  if (current && !current->getTrialPath().IsEmpty()) {
    folder = CMDTrial9FileA::filePath2FileDirectory(current->getTrialPath());
    if (!folder.IsEmpty()) {
      m_files.trialFolder = folder;
      return 1;
    }
  }
  AfxMessageBox("Please select a direcotry to store the  data!");
  CFileDialog dialog(FALSE, CString(), CString(), OFN_OVERWRITEPROMPT | OFN_EXPLORER,
                     CString("MEG Trial Data(*.trl)|*.trl|All Files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = storeDialogFilterIndex();
  // Cancelling returns before the folder, the names and the remembered filter change.
  if (dialog.DoModal() != IDOK) return 0;
  storeDialogFilterIndex() = dialog.m_ofn.nFilterIndex;
  if (!splitFolderTitle(dialog.GetPathName(), folder, title)) return 0;
  m_files.documentTitle = title;
  m_files.sessionName = title;
  m_files.trialFolder = folder;
  m_files.datasetFilePath = folder + title;
  return 1;
}

int CMEGData9FileA00Basic::checkFilePath(CArchive* archive) {
  if (!archive || !archive->GetFile()) return 0;
  const CString path = archive->GetFile()->GetFilePath();
  if (path.IsEmpty()) return 0;
  m_files.datasetFilePath = path;
  return 1;
}

int CMEGData9FileA00Basic::setFilePathDirectory(const CString& path) {
  CString found;
  if (!CMDTrial9FileA::findFile(path, found)) {
    CString text;
    text.Format("Find file:%s error \n", path);
    AfxMessageBox(text);
    return 0;
  }
  // The folder is taken from where the file was actually found, which may differ from the folder
  // in the path passed in.
  const CString folder = CMDTrial9FileA::filePath2FileDirectory(found);
  if (folder.IsEmpty() || !isFolder(folder)) {
    CString text;
    text.Format("Set directory error:%s error \n", folder);
    AfxMessageBox(text);
    return 0;
  }
  m_files.trialFolder = folder;
  return 1;
}

// ---- Growing and shrinking the trial store ----------------------------------------------------

int CMEGData9FileA00Basic::appendImportTrial(CMDTrialqv* trial, int isVirtual, int origin) {
  saveAllTrials();
  // Since slots count from 0, the count before appending is the new trial's slot number. With five
  // trials, folder "/data/" and session "run", the new one gets index 5, the name "ImportTrial5"
  // and the wanted path "/data/runTrial5.trl".
  const int n = m_trials.slots.count();
  if (!appendSlot(trial)) return -1;
  CTrialIdentity identity = trial->getTrialIdentity();
  identity.virtualTrial = isVirtual;
  identity.origin = origin;
  identity.index = n;
  identity.name.Format("ImportTrial%d", n);
  trial->setTrialIdentity(identity);
  CString wanted;
  wanted.Format("%s%sTrial%d.trl", m_files.trialFolder, m_files.sessionName, n);
  // Has to follow appendSlot: it looks the trial up in the slots to mark it as living in memory,
  // and its path must land at the number of the slot just added.
  writeNewTrialFile(trial, wanted);
  return n;
}

int CMEGData9FileA00Basic::addTrial(CMDTrialqv* trial, int isVirtual) {
  // A trial that already sits in a slot is refused, because a second slot would own, and later
  // delete, the same object.
  if (!trial || slotOf(trial) >= 0) return 0;
  if (m_files.document) setDocument(m_files.document, true);
  return appendImportTrial(trial, isVirtual, isVirtual ? 2 : 1) < 0 ? 0 : 1;
}

CMDTrialqv* CMEGData9FileA00Basic::addRecordedTrial(std::unique_ptr<CMDTrialqv> model, CRecordedTrial samples,
                                                    std::vector<double> scales,
                                                    std::function<bool(CMDTrialqv&)> finish) {
  if (!model) return nullptr;
  if (m_files.document) setDocument(m_files.document, true);
  saveAllTrials();
  const int n = m_trials.slots.count();
  CTrialIdentity identity = model->getTrialIdentity();
  identity.virtualTrial = 0;
  identity.origin = 1;
  identity.index = n;
  identity.name.Format("ImportTrial%d", n);
  CString wanted;
  wanted.Format("%s%sTrial%d.trl", m_files.trialFolder, m_files.sessionName, n);
  // Names can repeat, for instance when the count falls after a deletion and n is reached again,
  // so the numbered name still goes through uniqueTrialPath.
  const CString path = uniqueTrialPath(wanted);
  identity.filePath = path;

  // The dataset's recording, or a new one when it has none yet; a trial of another model is
  // made from a recording of its own that is not kept.
  std::shared_ptr<CRecordedTrials> recording = m_trials.recording;
  // True for the first recorded trial and for later ones whose model and factors agree with the
  // dataset's recording. When it is false, the trial is made from a temporary recording and the
  // dataset's own stays untouched.
  const bool kept = !recording || recording->sameModel(*model, scales);
  if (!recording || !kept) {
    recording = std::make_shared<CRecordedTrials>();
    if (!recording->setModel(*model)) {
      AfxMessageBox("Not enough memory?");
      return nullptr;
    }
    // Factors and finish are handed over only to a newly made recording. A trial that joins the
    // existing one is finished by the function set with the first trial, and the finish passed in
    // is dropped.
    recording->setScales(std::move(scales));
    recording->setFinish(std::move(finish));
  }
  // The model has served its purpose once it has been compared or given to the recording.
  // Releasing it here frees its memory before the trial itself is made, so nothing below may use
  // it.
  model.reset();
  // The number within the recording, which can differ from the slot number n when the dataset also
  // holds other trials. With three recorded trials among five slots, the new one is number 3 in
  // the recording and goes to slot 5.
  const int index = kept ? recording->count() : 0;
  if (!recording->setTrial(index, std::move(samples))) return nullptr;
  std::unique_ptr<CMDTrialqv> made = recording->make(index, identity);
  if (!made) {
    AfxMessageBox("Not enough memory?");
    return nullptr;
  }
  CMDTrialqv* trial = made.get();
  // When the store cannot grow, made still owns the trial and deletes it on return. Releasing it
  // before this call would leak it.
  if (!appendSlot(trial)) return nullptr;
  made.release();  // the slot owns it
  m_trials.paths.Add(path);
  if (kept) {
    recording->setIdentity(index, identity);
    m_trials.recording = std::move(recording);
    // Notes both the slot and the number in the recording, which is what allows the trial to be
    // dropped and made again later.
    m_trials.slots.setOrigin(n, CTrialSlots::Origin::recording, index);
  } else {
    // The temporary recording is not stored in the dataset, so this trial cannot be made again
    // from it and has to stay in memory.
    m_trials.slots.setOrigin(n, CTrialSlots::Origin::memory);
  }
  return trial;
}

int CMEGData9FileA00Basic::addTrialSave(CMDTrialqv* trial, CString path, int save) {
  if (!trial || slotOf(trial) >= 0) return 0;
  saveAllTrials();
  const int n = m_trials.slots.count();
  // A file name is generated only when the trial is to be saved and no path was given; in that
  // case the trial is renamed to match. A path that was given is kept as the wanted name, though
  // uniqueTrialPath may still add a suffix.
  if (save && path.IsEmpty()) {
    if (m_files.document) setDocument(m_files.document, true);
    path.Format("%s%sTrial%d.trl", m_files.trialFolder, m_files.sessionName, n);
    CTrialIdentity identity = trial->getTrialIdentity();
    identity.name.Format("ImportTrial%d", n);
    trial->setTrialIdentity(identity);
  }
  if (!appendSlot(trial)) return 0;
  CTrialIdentity identity = trial->getTrialIdentity();
  identity.index = n;
  trial->setTrialIdentity(identity);
  if (save) writeNewTrialFile(trial, path);
  return 1;
}

int CMEGData9FileA00Basic::deleteTrial(int trial) {
  if (m_trials.slots.count() <= 0 || !m_trials.slots.exist() || trial < -1 || trial >= m_trials.slots.count()) return 0;
  if (trial == -1) trial = m_trials.current;
  // The second check covers -1 when no trial is current. The range test above lets -1 through, and
  // m_trials.current can itself be -1.
  if (trial < 0 || trial >= m_trials.slots.count()) return 0;
  m_trials.slots.erase(trial);
  // Of three trials with current 2, deleting number 2 leaves two and current becomes 1. Deleting
  // the last remaining trial gives -1, meaning no current trial.
  if (m_trials.current >= m_trials.slots.count()) m_trials.current = m_trials.slots.count() - 1;
  return 1;
}

int CMEGData9FileA00Basic::expandTrialSpace(int count) {
  // The store can only grow here; a count equal to or below the present one is refused before
  // anything is saved or changed.
  if (count <= m_trials.slots.count() || count <= 0) return 0;
  saveAllTrials();
  const int old = m_trials.slots.count();
  m_trials.slots.resize(count);
  for (int i = old; i < count; ++i) {
    std::unique_ptr<CMDTrialqv> made(new (std::nothrow) CMDTrialqv());
    if (!made) {
      m_trials.slots.resize(old);  // and the trials made so far go
      AfxMessageBox(kNoMemorySlots);
      return 0;
    }
    m_trials.slots.put(i, std::move(made));
  }
  m_trials.current = count - 1;
  return 1;
}

int CMEGData9FileA00Basic::setTrialChannels(int trials, int channels, CMDTrialqv* pattern, CString suffix) {
  if (trials <= 0 || channels <= 0) return 0;
  // The old trials and their paths go together, since a path belongs to the slot of the same
  // number. This happens before the folder is settled, so the old content is gone even when the
  // call then returns 0.
  _cleanDatasetTrials();
  m_trials.paths.RemoveAll();
  if (!setDocument(nullptr, true)) return 0;
  if (m_files.trialFolder.IsEmpty()) {
    AfxMessageBox("File directory has not been initialized!");
    return 0;
  }
  m_trials.slots.reset(trials);
  m_trials.current = -1;
  CProgressqv progress;
  progress.showProgress("set trial and channel data ...");
  progress.setRange(0, trials);
  for (int i = 0; i < trials; ++i) {
    progress.setPosition(i);
    CMDTrialqv* trial = new (std::nothrow) CMDTrialqv();
    if (!trial || !trial->allocateChannels(channels)) {
      // This trial is in no slot yet and must be deleted by hand; the ones made in earlier rounds
      // belong to their slots and go with the cleanup below.
      delete trial;
      AfxMessageBox(kNoMemoryChannels);
      _cleanDatasetTrials();
      m_trials.paths.RemoveAll();
      return 0;
    }
    // Copying from the pattern comes before the identity is set, so that number, name and origin
    // written below are the new trial's own.
    if (pattern) trial->copyTrialInfo(pattern);
    CTrialIdentity identity = trial->getTrialIdentity();
    identity.virtualTrial = 0;
    identity.origin = 1;
    identity.index = i;
    identity.name.Format("%d%s", i, suffix);
    trial->setTrialIdentity(identity);
    CString wanted;
    wanted.Format("%s%s_%s.trl", m_files.trialFolder, m_files.sessionName, trial->getTrialName());
    // The slot takes ownership first, then writeNewTrialFile finds the trial there and marks its
    // origin. The raw pointer stays usable because the slot holds the same object.
    m_trials.slots.put(i, std::unique_ptr<CMDTrialqv>(trial));
    writeNewTrialFile(trial, wanted);
  }
  openTrial(0);
  return 1;
}

int CMEGData9FileA00Basic::setOneTrialChannels(int channels, CMDTrialqv* pattern, CDocument* doc, CString* suffix) {
  if (channels <= 0) return 0;
  _cleanDatasetTrials();
  m_trials.paths.RemoveAll();
  if (!setDocument(doc, true)) return 0;
  if (m_files.datasetFilePath.IsEmpty()) return 0;
  CMDTrialqv* trial = new (std::nothrow) CMDTrialqv();
  if (!trial || !trial->allocateChannels(channels)) {
    delete trial;
    AfxMessageBox(kNoMemoryChannels);
    return 0;
  }
  const bool withSuffix = suffix && !suffix->IsEmpty();
  if (pattern) trial->copyTrialInfo(pattern);
  CTrialIdentity identity = trial->getTrialIdentity();
  identity.virtualTrial = 1;
  identity.origin = 2;
  identity.index = 0;
  identity.name.Format("%d%s", 0, withSuffix ? *suffix : CString());
  trial->setTrialIdentity(identity);
  m_trials.slots.reset(1);
  m_trials.slots.put(0, std::unique_ptr<CMDTrialqv>(trial));
  m_trials.current = 0;
  CProgressqv progress;
  progress.showProgress("set trial and channel data ...");
  progress.setRange(0, 1);
  CString wanted;
  // The file is numbered 1 although the trial's index is 0. With dataset file path "/data/run" and
  // suffix "avg", the wanted file is "/data/run1avg.trl" and the trial's name is "0avg".
  if (withSuffix)
    wanted.Format("%s%d%s.trl", m_files.datasetFilePath, 1, *suffix);
  else
    wanted.Format("%s%d.trl", m_files.datasetFilePath, 1);
  writeNewTrialFile(trial, wanted);
  return 1;
}

CMDTrialqv* CMEGData9FileA00Basic::makeInitTrial(CMDTrialqv* pattern, INT64 samples, int kind, CString folderPrefix,
                                                 CString title) {
  // The number -1 asks for the current trial, so a null pattern works as long as the dataset has
  // one.
  if (!pattern) pattern = getTrialqv(-1);
  if (!pattern) {
    AfxMessageBox("There is no data to make a new trial!");
    return nullptr;
  }
  const int channels = pattern->getTotalChannel();
  if (channels <= 0) return nullptr;
  CMDTrialqv* trial = new (std::nothrow) CMDTrialqv();
  if (!trial || !trial->allocateChannels(channels)) {
    delete trial;
    AfxMessageBox(kNoMemoryChannels);
    return nullptr;
  }
  // With samples of 0 or less the channels are allocated but get no data. Until the trial is
  // returned each failure path deletes it; afterwards it belongs to the caller, as no slot holds
  // it.
  if (samples > 0) {
    for (int i = 0; i < channels; ++i) {
      CMDChannelqv* channel = trial->getChannel(i);
      if (!channel || !channel->initData(samples, true)) {
        delete trial;
        return nullptr;
      }
    }
  }
  if (!trial->copyTrialInfo(pattern)) {
    delete trial;
    return nullptr;
  }
  CTrialIdentity identity = trial->getTrialIdentity();
  identity.virtualTrial = 1;
  identity.origin = kind;
  identity.filePath.Format("%s%s.trl", folderPrefix, title);
  identity.name = title;
  trial->setTrialIdentity(identity);
  return trial;
}

// ---- Filling trials ---------------------------------------------------------------------------

template <class T>
CMDTrialqv* CMEGData9FileA00Basic::appendTrialData(int trial, int channels, INT64 samples, const T* data) {
  CMDTrialqv* opened = getTrialqv(trial);
  if (!opened) {
    AfxMessageBox("Open trial data error?");
    return nullptr;
  }
  if (opened->getTotalChannel() <= 0) {
    AfxMessageBox("Channels have not been initialized!?");
    return nullptr;
  }
  if (!data || !blockFits(channels, samples)) return nullptr;
  // Surplus channels in the block are ignored, and surplus channels in the trial receive nothing.
  const int count = std::min(channels, opened->getTotalChannel());
  for (int i = 0; i < count; ++i) {
    CMDChannelqv* channel = opened->getChannel(i);
    // The offset is computed in 64 bits, and blockFits has made sure that it cannot overflow. With
    // 3 channels of 100 samples, channel 2 reads from data[200] to data[299].
    if (channel) appendTo(channel, samples, data + static_cast<INT64>(i) * samples);
  }
  return opened;
}

// The template's body is in this source file while the header only declares it, so other source
// files can link against it only for the types instantiated here.
template CMDTrialqv* CMEGData9FileA00Basic::appendTrialData<INT32>(int, int, INT64, const INT32*);
template CMDTrialqv* CMEGData9FileA00Basic::appendTrialData<double>(int, int, INT64, const double*);

int CMEGData9FileA00Basic::addTrialDataL2F(int trial, int channels, INT64 samples, const INT32* data) {
  return appendTrialData(trial, channels, samples, data) ? 1 : 0;
}

int CMEGData9FileA00Basic::setTrialDataF(int trial, int channels, INT64 samples, const double* data) {
  return appendTrialData(trial, channels, samples, data) ? 1 : 0;
}

// ---- Virtual trials and lending ---------------------------------------------------------------

CMDTrialqv* CMEGData9FileA00Basic::virtualTrialInit(CMDTrialqv* pattern, int kind, CString suffix, bool detach) {
  if (!pattern) {
    pattern = getTrialqv(-1);
    if (!pattern) {
      AfxMessageBox("There is no data for making virtual trial!");
      return nullptr;
    }
  }
  if (pattern->getTotalChannel() <= 0 || pattern->getTotalSample(-1) <= 0) return nullptr;
  const int n = m_trials.slots.count();
  if (n < 0 || n == INT_MAX) {
    AfxMessageBox(kNoMemorySlots);
    return nullptr;
  }
  CMDTrialqv* trial = new (std::nothrow) CMDTrialqv();
  if (!trial || !trial->allocateChannels(pattern->getTotalChannel())) {
    delete trial;
    AfxMessageBox(kNoMemoryChannels);
    return nullptr;
  }
  trial->copyTrialInfo(pattern);
  CTrialIdentity identity = trial->getTrialIdentity();
  identity.virtualTrial = 1;
  identity.origin = kind;
  identity.index = n;
  // The name already contains the extension because it serves as the file name further down: slot
  // 4 with suffix "avg" gives "VirtualTrial4avg.trl".
  identity.name.Format("VirtualTrial%d%s.trl", n, suffix);
  trial->setTrialIdentity(identity);
  // The two counts can differ, since expandTrialSpace adds slots without paths. The user is told
  // and the work goes on.
  if (m_trials.paths.GetSize() != n) AfxMessageBox("file path and trial number does not match in MEGData9FileA!?");

  // The new trial's file goes beside the pattern's (where it is found, else where it is to be
  // written: a trial of the dataset no file holds yet has its path in the dataset), or into the
  // document's folder.
  CString folder;
  CString patternPath = pattern->getTrialPath();
  const int patternSlot = slotOf(pattern);
  if (patternPath.IsEmpty() && patternSlot >= 0 && patternSlot < m_trials.paths.GetSize())
    patternPath = m_trials.paths[patternSlot];
  if (!patternPath.IsEmpty()) {
    const CString found =
        CMDTrial9FileA::findFile4FilePath(patternPath, m_files.document, m_files.datasetFilePath, false);
    folder = CMDTrial9FileA::filePath2FileDirectory(found.IsEmpty() ? patternPath : found);
    // A relative folder is dropped, since it would depend on the current directory. The document's
    // folder is tried only when the pattern has no path at all, so a relative one ends in the null
    // return below.
    if (!folder.IsEmpty() && !isAbsoluteNative(folder)) folder.Empty();
  } else if (m_files.document && setDocument(m_files.document, true)) {
    folder = m_files.trialFolder;
  }
  if (folder.IsEmpty()) {
    delete trial;
    return nullptr;
  }
  // Nothing is written: the trial stays in the working store until the document is saved, and
  // a detached trial leaves a copy there that the dataset reads meanwhile.
  const CString path = uniqueTrialPath(folder + m_files.sessionName + trial->getTrialName());
  trial->setTrialPath(path);
  std::unique_ptr<CMDTrialqv> kept;
  if (detach) {
    // The copy is made before the store is touched, so running out of memory here leaves slots and
    // paths as they were.
    kept = copyOfTrial(*trial);
    if (!kept) {
      delete trial;
      AfxMessageBox(kNoMemoryChannels);
      return nullptr;
    }
  }
  if (!appendSlot(trial)) {
    delete trial;
    return nullptr;
  }
  m_trials.paths.Add(path);
  m_trials.slots.setOrigin(m_trials.current, CTrialSlots::Origin::memory);
  if (detach) {
    // The slot lets go of the original without deleting it, so the caller can own it, and the copy
    // takes its place. Without the release, put would replace an object the caller is about to
    // receive.
    m_trials.slots.release(m_trials.current);
    m_trials.slots.put(m_trials.current, std::move(kept));
  }
  return trial;
}

int CMEGData9FileA00Basic::virtualTrialUpdate(CMDTrialqv* trial, int channels, INT64 samples, const double* data) {
  // The trial is exempted because the caller goes on using the pointer. Saving it like the others
  // would delete it before the data is appended below.
  saveAllTrialsExcept(trial);
  if (!trial || !data || !blockFits(channels, samples)) return 0;
  const INT64 index = trial->getTrialIdentity().index;
  // The index is checked as a 64-bit value before it is narrowed to int, so a large number cannot
  // wrap into a valid slot.
  if (index < 0 || index >= m_trials.slots.count() || index >= m_trials.paths.GetSize()) {
    AfxMessageBox("Virtual trial ID is out of range!");
    return 0;
  }
  const int slot = static_cast<int>(index);
  // Slot numbers shift when a trial is deleted, so an index within range may by now name another
  // trial. Comparing paths catches that before data is appended.
  if (m_trials.paths[slot].Compare(trial->getTrialPath()) != 0) {
    AfxMessageBox("The updated virtual trial file path does not match!");
    return 0;
  }
  const int count = std::min(channels, trial->getTotalChannel());
  for (int i = 0; i < count; ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    if (channel) channel->addData(samples, data + static_cast<INT64>(i) * samples);
  }
  // The working store keeps the trial as updated until the document is saved: a trial the
  // caller holds apart leaves its copy there.
  if (m_trials.slots.at(slot) != trial) {
    std::unique_ptr<CMDTrialqv> kept = copyOfTrial(*trial);
    if (!kept) {
      AfxMessageBox("Save updated virtual trial error!");
      return 0;
    }
    m_trials.slots.put(slot, std::move(kept));
  }
  m_trials.slots.setOrigin(slot, CTrialSlots::Origin::memory);
  return 1;
}

CMDTrialqv* CMEGData9FileA00Basic::wkVtTrialRent(int trial, bool virtualOnly) {
  CMDTrialqv* lent = getTrialqv(trial);
  if (!lent || (virtualOnly && !lent->isVirtualTrial())) return nullptr;
  // The slot number is taken from the current trial, not from the argument, because the argument
  // may be -1.
  const int index = m_trials.current;
  if (index < 0 || index >= m_trials.paths.GetSize()) {
    AfxMessageBox(kPathTrialError);
    return nullptr;
  }
  // While it is out the dataset reads the trial as it was lent: from where it lives unchanged,
  // else from a copy kept in the working store.
  std::unique_ptr<CMDTrialqv> kept;
  // An unchanged trial can be read again from its origin, so its slot may stay empty while it is
  // out and the cost of a copy is saved.
  if (!trialUnchanged(index)) {
    kept = copyOfTrial(*lent);
    if (!kept) {
      AfxMessageBox(kSaveError);
      return nullptr;
    }
  }
  CTrialIdentity identity = lent->getTrialIdentity();
  // Stamps the slot number on the trial, since wkVtTrialReturn uses it to find the way back.
  identity.index = index;
  lent->setTrialIdentity(identity);
  // Gives up ownership without deleting; from here on the borrower holds the trial.
  m_trials.slots.release(index);
  if (kept) {
    kept->setTrialIdentity(identity);
    m_trials.slots.put(index, std::move(kept));
    m_trials.slots.setOrigin(index, CTrialSlots::Origin::memory);
  }
  return lent;
}

int CMEGData9FileA00Basic::wkVtTrialReturn(CMDTrialqv* trial) {
  if (!trial) return 0;
  const INT64 number = trial->getTrialIdentity().index;
  if (number < 0 || number >= m_trials.slots.count() || number >= m_trials.paths.GetSize() || !m_trials.slots.exist()) {
    AfxMessageBox("Virtual trial ID is out of range!");
    return 0;
  }
  const int index = static_cast<int>(number);
  // A trial handed back while it is still in a slot of its own is already the dataset's.
  const int slot = slotOf(trial);
  // A trial sitting in a slot other than its index says is refused, as putting it into a second
  // slot would give it two owners.
  if (slot >= 0 && slot != index) return 0;
  saveAllTrialsExcept(trial);
  // A differing path suggests that the slot now stands for another trial, so the user decides. Any
  // answer but yes returns 0 with the slot untouched and the trial still the caller's.
  if (m_trials.paths[index].Compare(trial->getTrialPath()) != 0 &&
      AfxMessageBox("The work trial has been changed  or corrupted! continue?", MB_YESNO) != IDYES)
    return 0;
  // The trial keeps the dataset's path for it; what was read or kept meanwhile gives way to
  // it, and it stays in the working store until the document is saved.
  trial->setTrialPath(m_trials.paths[index]);
  // From this point the dataset owns the trial again, and the copy kept while it was out is
  // replaced. The caller must not delete the pointer after a return of 1.
  m_trials.slots.put(index, std::unique_ptr<CMDTrialqv>(trial));
  m_trials.slots.setOrigin(index, CTrialSlots::Origin::memory);
  m_trials.current = index;
  return 1;
}
