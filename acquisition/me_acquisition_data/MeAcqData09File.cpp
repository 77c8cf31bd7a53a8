// The data-set file (.mega): its archive "MEACQDATASETQV" in the three versions, section by
// section, and the trial files it names.
#include <atomic>
#include <climits>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/AcqArchiveHeader.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"

namespace {

// Written ahead of the version and compared on reading, so changing it makes existing data-set
// files unreadable.
const char* const kTag = "MEACQDATASETQV";
const char* const kNotAcq = "The opened file is not MEG acquisition file or corrupted!";

// More trial slots than any recording makes: a count above it is a damaged file, refused before
// the slot block is allocated.
const int kMaxTrials = 1 << 24;

// One routine serves both directions, so a section that uses it has a single field order for
// writing and reading. The order of these calls is the file format: moving, adding or dropping one
// breaks existing files.
template <class T>
void io(CArchive& ar, T& v) {
  if (ar.IsStoring())
    ar << v;
  else
    ar >> v;
}

// The pointers of one list must share a type, which is why sections split their fields into
// several calls. The values are exchanged in list order.
template <class T>
void io(CArchive& ar, std::initializer_list<T*> values) {
  for (T* v : values) io(ar, *v);
}

// No element count is stored, so changing the size of such an array changes the file format.
template <class T, size_t N>
void io(CArchive& ar, T (&values)[N]) {
  for (T& v : values) io(ar, v);
}

// The file beside the data-set file with the stored path's file name when there is one (a data
// set moved or copied with its trials), else the stored path.
CString besideDataSet(const CString& stored, const CString& dataSetFile) {
  if (dataSetFile.IsEmpty() || stored.IsEmpty()) return stored;
  // For a data set in D:/set and a stored path E:/old/t1.dat, the candidate is D:/set/t1.dat. It
  // is used if that file exists; otherwise the stored path is kept.
  const CString folder = CMeAcqTrial09File::filePath2FileDirectory(dataSetFile);
  const CString name = CMeAcqTrial09File::filePath2FileName(stored);
  if (name.IsEmpty()) return stored;
  CString beside = folder;
  if (!beside.IsEmpty() && beside.Right(1) != CString("/") && beside.Right(1) != CString("\\")) beside += "/";
  beside += name;
  // With an error code the file test does not throw; a path that cannot be examined counts as
  // absent.
  std::error_code ec;
  return std::filesystem::is_regular_file(afx::nativePath(beside), ec) ? beside : stored;
}

}  // namespace

// Remembers the trial's content as it stands in its file. An existing entry for the index is
// overwritten, so there is one digest per trial index and trialChanged can stop at the first
// match.
void CMeAcqData09File::noteDigest(int k, unsigned long long digest) {
  for (auto& d : reviewDigests)
    if (d.first == k) {
      d.second = digest;
      return;
    }
  reviewDigests.emplace_back(k, digest);
}

// Hashes the bytes the trial would write, so a difference in memory that does not reach the
// archive is not noticed. A trial that cannot be serialized gives 0.
unsigned long long CMeAcqData09File::archiveDigest(CMeAcqTrialqv* t) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    if (!t->serializeqv(ar)) return 0;
    // Closing flushes the archive's buffer into the memory file; without it the hash could miss
    // the last bytes.
    ar.Close();
  }
  unsigned long long h = 1469598103934665603ull;
  // The result depends on the order of the bytes as well as their values. The multiplication wraps
  // around in unsigned arithmetic, which is well defined.
  for (BYTE b : file.GetData()) h = (h ^ b) * 1099511628211ull;
  return h;
}

// A noted digest decides by content, at the cost of serializing the trial. Without one, trials
// below recordedTrials count as unchanged: with a value of 5, trial 4 is unchanged and trial 5 is
// changed.
bool CMeAcqData09File::trialChanged(int k, CMeAcqTrialqv* t) const {
  for (const auto& d : reviewDigests)
    if (d.first == k) return archiveDigest(t) != d.second;
  return k >= recordedTrials.load(std::memory_order_acquire);
}

// ---- Header and versions -------------------------------------------------------------------

int CMeAcqData09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kDataSetVersion;
    const int sections = serializeAcq20220918(ar);
    // The trials go to files of their own, not into this archive. This step runs even if a section
    // failed, but success needs both results.
    const int trialFiles = _20serializeAcqTrials(1);
    ar.Flush();
    return sections && trialFiles ? 1 : 0;
  }
  return loadWhole(ar);
}

// Reads the tag, the version and the sections that belong to it. It opens no trial file; that is
// the work of _20serializeAcqTrials.
int CMeAcqData09File::readVersioned(CArchive& ar) {
  if (!acqarchive::readTag(ar, kTag, kNotAcq)) return 0;
  int version = 0;
  ar >> version;
  switch (version) {
    case 20200727:
      return serializeAcq20200727(ar);
    case 20220418:
      return serializeAcq20220418(ar);
    case kDataSetVersion:
      return serializeAcq20220918(ar);
    default:
      AfxMessageBox("Wrong MEG acquisition file format!!?", MB_OK);
      return 0;
  }
}

int CMeAcqData09File::serializeAcq20200727(CArchive& ar) { return serializeSections(ar, 20200727); }
int CMeAcqData09File::serializeAcq20220418(CArchive& ar) { return serializeSections(ar, 20220418); }
int CMeAcqData09File::serializeAcq20220918(CArchive& ar) { return serializeSections(ar, kDataSetVersion); }

// The section order is fixed and shared by the versions, which differ in two places: the show
// section gained two zooms, and the channel flags a fourth array. Version 20220418 already has the
// fourth array but still the shorter show section.
int CMeAcqData09File::serializeSections(CArchive& ar, int version) {
  const bool longShow = version >= kDataSetVersion;
  const bool fourFlags = version >= 20220418;
  if (!_00serializeMDTrialInfo(ar)) return 0;
  if (!_01serializeAcqFiducialPts(ar)) return 0;
  if (!_02serializeAcqTrgMkSgTrPtAm(ar)) return 0;
  if (!_04serializeAcqFilterInfo(ar)) return 0;
  if (!_06serializeAcqRecordInfo(ar)) return 0;
  if (!(longShow ? _09serializeAcqShowInfo(ar) : _09serializeAcqShowInfo_obsolete20220918(ar))) return 0;
  _10serializeAcqMEGOthers(ar);
  _11serializeAcqROI(ar);
  if (!(fourFlags ? _12serializeAcqParam4AllTrlChnlShow(ar) : _12serializeAcqParam4AllTrlChnlShow_obsolete20220418(ar)))
    return 0;
  if (!_13serializeAcqMkMgSelect4Cut(ar)) return 0;
  if (!_14serializeAcqEegData(ar)) return 0;
  // Section 14, the closing values.
  io(ar, {&selectBegin, &selectEnd});
  io(ar, {&acqInfoInt1, &acqInfoInt2});
  io(ar, acqInfoValue1);
  io(ar, {&markLineKind, &syncView});
  io(ar, syncPointCount);
  io(ar, {&invertHighlight, &acqInfoInt3, &acqInfoInt4, &acqInfoInt5, &acqInfoInt6, &acqInfoInt7});
  return 1;
}

// An archive on a file without a path gives 0 and leaves the former data-set path in place.
int CMeAcqData09File::checkFilePath(CArchive& ar) {
  CFile* file = ar.GetFile();
  if (!file || file->GetFilePath().IsEmpty()) return 0;
  dataSetFilePath = file->GetFilePath();
  return 1;
}

// ---- Sections ------------------------------------------------------------------------------

int CMeAcqData09File::_00serializeMDTrialInfo(CArchive& ar) {
  if (ar.IsStoring()) {
    // A quiet write leaves the record folder and the data-set path as they are.
    if (!quietWrite) {
      recordFolder.Empty();
      checkFilePath(ar);
    }
    // The recorder's index lists only the trials written so far.
    const bool cut = listedTrials >= 0;
    // A negative listedTrials means no limit, and the full trial count is written.
    const int listed = cut ? listedTrials : trialCount;
    // The recorder writes its index while the driver's reader moves the current trial on.
    int current = std::atomic_ref<int>(currentTrial).load(std::memory_order_acquire);
    // The index must name a trial within the list: with 3 listed trials and a current trial of 5,
    // 2 is written. With none listed the result would be -1, which the next step raises to 0.
    if (cut && current > listed - 1) current = listed - 1;
    if (cut && current < 0) current = 0;
    ar << listed << current << realTrialCount << virtualTrialCount << trialListText << sessionName << trialListValue
       << workFolder;
    INT64 paths = static_cast<INT64>(trialPaths.GetSize());
    if (cut && paths > listed) paths = listed;
    ar << paths;
    for (INT64 i = 0; i < paths; ++i) ar << trialPaths[static_cast<INT_PTR>(i)];
    // Tells the reader whether to allocate the slot array. In a limited list one listed trial is
    // enough, even if no slots exist in memory.
    ar << ((trials || (cut && listed > 0)) ? 1 : 0);
    return 1;
  }

  recordFolder.Empty();
  // The path is needed again after loading, when the trial files are looked for beside the
  // data-set file.
  checkFilePath(ar);
  _cleanTrialRecord();
  trialPaths.RemoveAll();
  // Count and current trial stay in locals until the paths have been read and the count has been
  // checked.
  int count = 0;
  int current = 0;
  ar >> count >> current >> realTrialCount >> virtualTrialCount >> trialListText >> sessionName >> trialListValue >>
      workFolder;
  INT64 paths = 0;
  ar >> paths;
  if (count > kMaxTrials) {
    AfxMessageBox(kNotAcq, MB_OK);
    return 0;
  }
  // Every stored path takes at least its length byte: more than the data holds ends the archive.
  if (paths > 0) ar.RequireHold(paths, 1);
  for (INT64 i = 0; i < paths; ++i) {
    CString path;
    ar >> path;
    trialPaths.Add(path);
  }
  int slots = 0;
  ar >> slots;
  trialCount = count;
  currentTrial = current;
  if (slots && count > 0) {
    // The trailing parentheses set the slots to null, which marks a trial as not opened yet. Only
    // the current one is opened by _20serializeAcqTrials.
    trials = new (std::nothrow) CMeAcqTrialqv*[static_cast<size_t>(count)]();
    if (!trials) {
      // Keeps the count in step with the missing slot array.
      trialCount = 0;
      AfxMessageBox("Not enough memory?!", MB_OK);
      return 0;
    }
  }
  return 1;
}

int CMeAcqData09File::_01serializeAcqFiducialPts(CArchive& ar) { return headLocation.serializeqv(ar) ? 1 : 0; }

int CMeAcqData09File::_02serializeAcqTrgMkSgTrPtAm(CArchive& ar) {
  // The stores carry no names in the file, so this order alone tells them apart. The first one
  // that fails ends the section.
  for (CMarkerManagerqv* store : {&trigManager, &trigRecord, &markerManager, &segmentManager, &classManager,
                                  &thresholdMarks, &patternMarks, &aiWave2Disease})
    if (!store->serializeMLM(ar)) return 0;
  return 1;
}

int CMeAcqData09File::_04serializeAcqFilterInfo(CArchive& ar) {
  io(ar, filterChangeCount);
  io(ar, spareFilterValue);
  if (!filterSettings.serializeqv(ar)) return 0;
  return spareFilterSettings.serializeqv(ar) ? 1 : 0;
}

int CMeAcqData09File::_04serializeAcqProcessInfo(CArchive& ar) {
  if (!filterSettings.serializeqv(ar)) return 0;
  io(ar, filterChangeCount);
  io(ar, megOthersText);
  return 1;
}

int CMeAcqData09File::_06serializeAcqRecordInfo(CArchive& ar) {
  // The qualified name calls exactly this class's serialize, even if a derived class overrides it.
  return recordInfo.CMEGRecordInfo09File::serialize(ar) ? 1 : 0;
}

int CMeAcqData09File::_09serializeAcqShowInfo(CArchive& ar) { return exchangeShowInfo(ar, true); }

int CMeAcqData09File::_09serializeAcqShowInfo_obsolete20220918(CArchive& ar) { return exchangeShowInfo(ar, false); }

int CMeAcqData09File::exchangeShowInfo(CArchive& ar, bool withKindZooms) {
  io(ar, {&showVirtualChannels, &showMEGSensorActive, &showSensor2DOverlap, &showMEGSensor, &showInfoInt1,
          &showInfoInt2});
  io(ar, {&zoomMEGSensor, &zoomMEGRef, &zoomEEGSensor, &zoomEEGRef});
  // Three reserved places in the format: 1.0 is written, and on reading the value is dropped.
  // Without them the fields after this point would be read from the wrong position.
  for (int i = 0; i < 3; ++i) {
    if (ar.IsStoring()) {
      ar << 1.0;
    } else {
      double reserved = 0.0;
      ar >> reserved;
    }
  }
  io(ar, {&zoomTrig, &zoomOthers});
  // When an older file is read, these two zooms keep the values they had before.
  if (withKindZooms) io(ar, {&zoomAccelerometer, &zoomKind420});
  io(ar, timeScaleX);
  io(ar, sensorSize2D);
  io(ar, showInfoValue1);
  io(ar, megMapColour);
  io(ar, showInfoInt3);
  io(ar, {&showInfoValue2, &showInfoValue3, &showInfoValue4, &showInfoValue5});
  io(ar, {&showInfoInt4, &displayChanged});
  return 1;
}

int CMeAcqData09File::_10serializeAcqMEGOthers(CArchive& ar) {
  io(ar, megOthersText);
  return 1;
}

int CMeAcqData09File::_11serializeAcqROI(CArchive& ar) {
  io(ar, dewarDisplay);
  io(ar, dewarRegion);
  io(ar, dewarExtent);
  return 1;
}

int CMeAcqData09File::_12serializeAcqParam4AllTrlChnlShow(CArchive& ar) { return exchangeChnlFlags(ar, 4); }

int CMeAcqData09File::_12serializeAcqParam4AllTrlChnlShow_obsolete20220418(CArchive& ar) {
  return exchangeChnlFlags(ar, 3);
}

int CMeAcqData09File::exchangeChnlFlags(CArchive& ar, int arrays) {
  // The table order is the file order. The enable flags stand last, so the older format with three
  // arrays simply stops before them.
  int** flags[] = {&goodChnl, &showChnl, &selectChnl, &enableChnl};
  if (ar.IsStoring()) {
    ar << chnlParamCount;
    for (int k = 0; k < arrays; ++k) {
      const int* values = *flags[k];
      // A presence mark precedes the values. For 3 channels with an array of 1, 0, 1, the file
      // holds the count 3 once and then 1, 1, 0, 1 for this array; a missing array is a single 0.
      ar << (values ? 1 : 0);
      if (values && chnlParamCount > 0) ar.WriteArray(values, static_cast<size_t>(chnlParamCount));
    }
    return 1;
  }
  _cleanChnlParam();
  int count = 0;
  ar >> count;
  chnlParamCount = count;
  bool read = false;
  for (int k = 0; k < arrays; ++k) {
    int present = 0;
    ar >> present;
    // A negative count is stored with no array after its flags; one the stored data cannot
    // hold ends the archive.
    if (present != 1 || count < 0) continue;
    // Checked before the allocation, so a damaged count cannot ask for a huge block.
    ar.RequireHold(count, sizeof(int));
    // A count of 0 still gets one element, so that a stored array is not null after loading.
    int* values = new (std::nothrow) int[static_cast<size_t>(count > 0 ? count : 1)];
    if (!values) return 0;
    *flags[k] = values;
    ar.ReadArray(values, static_cast<size_t>(count));
    read = true;
  }
  // The four arrays exist together or not at all (an older file has no enable flags): the
  // missing ones start as a new data set's, so that fitting the arrays to a trial later keeps
  // the flags read instead of resetting them all.
  if (read && count > 0) {
    // In table order: good, shown, not selected, enabled. A file with three arrays thus loads with
    // its channels enabled.
    const int defaults[] = {1, 1, 0, 1};
    for (int k = 0; k < 4; ++k) {
      if (*flags[k]) continue;
      int* values = new (std::nothrow) int[static_cast<size_t>(count)];
      if (!values) return 0;
      for (int i = 0; i < count; ++i) values[i] = defaults[k];
      *flags[k] = values;
    }
  }
  return 1;
}

int CMeAcqData09File::_13serializeAcqMkMgSelect4Cut(CArchive& ar) {
  io(ar, {&segmentsRemoved, &segmentHoldMode});
  return select4Move.serializeMLM(ar) ? 1 : 0;
}

int CMeAcqData09File::_14serializeAcqEegData(CArchive& ar) {
  if (!eegFiducials.serialize(ar)) return 0;
  if (!eegWorkFiducials.serialize(ar)) return 0;
  io(ar, eegInfoInt1);
  io(ar, eegInfoValue1);
  io(ar, eegInfoInt2);
  io(ar, eegMapColour);
  io(ar, {&eegInfoValue2, &eegInfoValue3});
  return 1;
}

// ---- Trial files ---------------------------------------------------------------------------

int CMeAcqData09File::_20serializeAcqTrials(int storing) {
  if (storing) {
    // Empty slots are trials that were not opened, so there is nothing in memory to save for them.
    for (int i = 0; trials && i < trialCount; ++i) {
      CMeAcqTrialqv* trial = trials[i];
      if (!trial) continue;
      const bool hasPath = i < trialPaths.GetSize() && !trialPaths[i].IsEmpty();
      // A trial that is in its file as it is in memory is not written again.
      std::error_code ec;
      // An unchanged trial is still written if its file has disappeared.
      if (hasPath && !trialChanged(i, trial) && std::filesystem::is_regular_file(afx::nativePath(trialPaths[i]), ec))
        continue;
      CString path = hasPath ? trialPaths[i] : CString();
      CString folder;
      if (!hasPath || !trial->saveTrialData4Acq(path, folder)) {
        AfxMessageBox("Save trial data error!", MB_OK);
        // Trials saved before the failure keep their updated paths and digests.
        return 0;
      }
      // The path is taken back from the trial, since saving may have set a different one; the
      // fresh digest then lets the next save skip this trial.
      trialPaths.SetAt(i, trial->trialFilePath);
      noteDigest(i, archiveDigest(trial));
    }
    return 1;
  }

  if (trialCount <= 0 || !trials) return 1;
  const int paths = static_cast<int>(trialPaths.GetSize());
  if (paths == 0) {
    AfxMessageBox("No trial path for opening trial!", MB_OK);
    return 0;
  }
  // A mismatch is reported but does not stop loading, because the index is limited by both counts
  // below.
  if (paths != trialCount) AfxMessageBox("File path and trial error!", MB_OK);
  // The trial files are found beside the data-set file first.
  for (int i = 0; i < paths; ++i) trialPaths.SetAt(i, besideDataSet(trialPaths[i], dataSetFilePath));
  int current = currentTrial;
  if (current > trialCount - 1) current = trialCount - 1;
  // With 10 trials, 4 paths and a stored current trial of 8, the trial opened is 3.
  if (current > paths - 1) current = paths - 1;
  if (current < 0) current = 0;
  currentTrial = current;
  auto* trial = new (std::nothrow) CMeAcqTrialqv;
  if (!trial) return 0;
  if (!trial->openTrialData4Acq(trialPaths[current])) {
    delete trial;
    AfxMessageBox("Open trial data failed ", MB_OK);
    return 0;
  }
  trialPaths.SetAt(current, trial->trialFilePath);
  // The old trial is released only after the new one has been opened, so a failed opening leaves
  // the slot as it was.
  delete trials[current];
  trials[current] = trial;
  // Noted right after opening, so that a later save can tell whether the trial was changed in
  // memory.
  noteDigest(current, archiveDigest(trial));
  const CMeAcgChannelqv* first = trial->getChannel(0);
  // The message needs both a different resampling factor and a different length. It is a notice
  // only, and the load still succeeds.
  if (first && trial->resampleFactor != recordInfo.resampleRatio && first->totalSample != recordInfo.samplesPerTrial) {
    CString text;
    text.Format("Sample has been changed: %I64d->%I64d, Please re-sample and check the data", recordInfo.samplesPerTrial,
                first->totalSample);
    AfxMessageBox(text, MB_OK);
  }
  return 1;
}
