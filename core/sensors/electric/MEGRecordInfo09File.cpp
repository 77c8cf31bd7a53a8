// Reading and writing the record information archive, and the record's assignment.
#include "core/sensors/electric/MEGRecordInfo09File.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <memory>
#include <new>

namespace {

// Stores and loads the record information archive through one routine per section, and copies a
// record by assignment. serialize writes or checks a tag and a version and then hands over to the
// versioned body, which runs the sections in a fixed order and ends with the tail. Most sections
// name their fields once for both directions, so the order of the exchange calls is the file
// layout. The online filter section branches by direction instead, because it holds a list of
// objects of varying length.
constexpr int kVersion = 20181223;
constexpr const char* kNotRecord = "The opened file is not recording information file or corrupted!";
constexpr const char* kNoMemory = "Is memory enough?!";

}  // namespace

// Tag and version are read into locals before the body runs, so a wrong tag or version leaves the
// record's members untouched. A refusal later, in the filter section, leaves the sections before
// it already loaded.
int CMEGRecordInfo09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGRECORDINFO") << kVersion;
    if (!serialize20181223(ar)) return 0;
    // Flushing before the return hands buffered bytes to the file while a write error can still
    // reach the caller.
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag.Compare(CString("MEGRECORDINFO")) != 0) {
    AfxMessageBox(kNotRecord, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == kVersion) return serialize20181223(ar);
  AfxMessageBox("Wrong recording file format!!?");
  return 0;
}

// The sections follow each other with no lengths or markers between them, so each must read
// exactly what it wrote. The chain stops at the first section that returns 0, and nothing after it
// is then read from a wrong position.
int CMEGRecordInfo09File::serialize20181223(CArchive& ar) {
  if (!serialize0Bk(ar) || !serialize1Basic(ar) || !serialize2AcqInfo(ar) || !serialize3Trigger(ar) ||
      !serialize4OnlineFilterNew(ar) || !serialize6Database(ar)) {
    return 0;
  }
  return serializeTail(ar);
}

int CMEGRecordInfo09File::serializeTail(CArchive& ar) {
  exchange(ar, {&tailInt1, &tailInt2});
  exchange(ar, {&tailValue1, &tailValue2, &tailValue3, &tailValue4});
  return 1;
}

// Holds the timing before re-sampling, from which setResampledTiming derives the current timing,
// so a loaded record can be re-sampled again from its recorded values.
int CMEGRecordInfo09File::serialize0Bk(CArchive& ar) {
  exchange(ar, orgSamplesPerTrial);
  exchange(ar, orgPreTrigPts);
  exchange(ar, orgSampleRate);
  exchange(ar, resampleByAveraging);
  exchange(ar, resampleRatio);
  return 1;
}

int CMEGRecordInfo09File::serialize1Basic(CArchive& ar) {
  serializeCounts(ar);
  serializeTiming(ar);
  return 1;
}

void CMEGRecordInfo09File::serializeCounts(CArchive& ar) {
  exchange(ar, {&trials, &trialsDone, &trialsDisplay, &saveTrials, &trials4Avrg, &averageTrigValue, &channels});
}

void CMEGRecordInfo09File::serializeTiming(CArchive& ar) {
  exchange(ar, {&samplesPerTrial, &preTrigPts});
  exchange(ar, {&sampleRate, &epochTime});
}

int CMEGRecordInfo09File::serialize2AcqInfo(CArchive& ar) {
  exchange(ar, {&acceptReject, &runTimeDisplay, &zeroHead, &artifactMode});
  exchange(ar, {&appName, &dataOrigin, &dataDescription, &dataDate, &dataTime, &runName, &runTitle, &instruments,
                &collectionDescriptor, &subjectId, &operatorName, &sensorFileName});
  exchange(ar, runDescriptionLength);
  exchange(ar, runDescription);
  exchange(ar, deviceValue);
  return 1;
}

int CMEGRecordInfo09File::serialize3Trigger(CArchive& ar) {
  exchange(ar, {&triggerMode, &triggerParam, &primaryTrigger, &triggerMask});
  // No count is stored, so the length of the array is part of the format; changing it would shift
  // the filter section and all that follows.
  for (int& t : secondaryTriggers) exchange(ar, t);
  return 1;
}

int CMEGRecordInfo09File::serialize4OnlineFilterNew(CArchive& ar) {
  // The chosen policy matters only while loading; storing never looks at it.
  return serializeOnlineFilters(ar, FilterCounts::throwBeyondData);
}

// Each slot is written as a presence value and, if a filter is there, its fields, a flag for the
// parameters and the parameters. A null slot followed by a filter with two parameters gives: 2, 0,
// 1, class, frequency, type, 2, 1 and two doubles. Loading drops null slots, so that list comes
// back with one entry.
int CMEGRecordInfo09File::serializeOnlineFilters(CArchive& ar, FilterCounts counts) {
  if (ar.IsStoring()) {
    ar << onlineFilterValue1 << onlineFilterValue2 << onlineFilterValue3 << onlineFilterValue4
       << onlineFilterValue5;
    // The count goes out as 64 bits and must be read back in the same width, as `slots` is below.
    ar << static_cast<INT64>(filterInfos.GetSize());
    for (void* p : filterInfos) {
      const auto* f = static_cast<const ONLINE_FILTER_INFO*>(p);
      if (!f) {
        ar << 0;
        continue;
      }
      ar << 1 << f->filterClass << f->frequency << f->filterType << f->paramCount;
      ar << (f->params ? 1 : 0);
      if (f->params) {
        for (int i = 0; i < f->paramCount; ++i) ar << f->params[i];
      }
    }
    return 1;
  }

  // A count the data cannot hold: thrown, or refused with 0.
  auto beyond = [&]() -> int {
    // The exception leaves the whole load, so the return value of 0 exists only for the refusing
    // policy.
    if (counts == FilterCounts::throwBeyondData) throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    AfxMessageBox(kNotRecord);
    return 0;
  };
  // Emptying the list first makes the loaded filters replace the present ones rather than add to
  // them.
  clearFilterInfo();
  ar >> onlineFilterValue1 >> onlineFilterValue2 >> onlineFilterValue3 >> onlineFilterValue4 >>
      onlineFilterValue5;
  INT64 slots = 0;
  ar >> slots;
  // Under the throwing policy a negative count passes this test; the next check and the loop both
  // skip it, so it reads as an empty list.
  if (slots < 0 && counts == FilterCounts::refuse) return beyond();
  // Every slot takes at least its presence value.
  if (slots > 0 && !ar.CanHold(static_cast<ULONGLONG>(slots), sizeof(int))) return beyond();
  for (INT64 i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    // The smart pointer frees the filter object if the archive throws halfway through its fields.
    // The nothrow form is what makes the null test below meaningful.
    std::unique_ptr<ONLINE_FILTER_INFO> f(new (std::nothrow) ONLINE_FILTER_INFO);
    if (!f) {
      AfxMessageBox(kNoMemory);
      return 0;
    }
    int hasParams = 0;
    ar >> f->filterClass >> f->frequency >> f->filterType >> f->paramCount >> hasParams;
    if (hasParams) {
      if (f->paramCount < 0 && counts == FilterCounts::refuse) return beyond();
      // A negative count is taken as zero parameters while paramCount keeps the loaded value. Even
      // for zero, new[] returns a non-null pointer, so params stays set and the flag is stored as
      // 1 again next time.
      const int n = f->paramCount > 0 ? f->paramCount : 0;
      if (!ar.CanHold(static_cast<ULONGLONG>(n), sizeof(double))) return beyond();
      f->params = new (std::nothrow) double[static_cast<size_t>(n)]();
      if (!f->params) {
        AfxMessageBox(kNoMemory);
        return 0;
      }
      for (int k = 0; k < n; ++k) ar >> f->params[k];
    }
    filterInfos.Add(f.release());
  }
  return 1;
}

// Fields carry no names or count in the file, so the order of these lines is the format. Moving,
// adding or dropping one would misplace every later field and the tail for files of this version.
int CMEGRecordInfo09File::serialize6Database(CArchive& ar) {
  exchange(ar, patientInfo);
  exchange(ar, patientUid);
  exchange(ar, patientNameFirst);
  exchange(ar, patientNameMiddle);
  exchange(ar, patientNameLast);
  exchange(ar, patientId);
  exchange(ar, patientBirthDate);
  exchange(ar, patientSex);
  exchange(ar, patientPacsName);
  exchange(ar, patientPacsUid);
  exchange(ar, patientInstitute);
  exchange(ar, procedureInfo);
  exchange(ar, procedureVersion);
  exchange(ar, procedureUid);
  exchange(ar, procedureAccessionNumber);
  exchange(ar, procedureTitle);
  exchange(ar, procedureSite);
  exchange(ar, procedureStatus);
  exchange(ar, procedureType);
  exchange(ar, procedureStartedDateTime);
  exchange(ar, procedureClosedDateTime);
  exchange(ar, procedureComments);
  exchange(ar, procedureLocation);
  exchange(ar, procedureIsInDb);
  exchange(ar, datasetInfo);
  exchange(ar, datasetVersion);
  exchange(ar, datasetUid);
  exchange(ar, datasetPatientUid);
  exchange(ar, datasetProcedureUid);
  exchange(ar, datasetStatus);
  exchange(ar, datasetRpFile);
  exchange(ar, datasetProcStepTitle);
  exchange(ar, datasetProcStepProtocol);
  exchange(ar, datasetProcStepDescription);
  exchange(ar, datasetCollectionDateTime);
  exchange(ar, datasetCollectionSoftware);
  exchange(ar, datasetCreatorDateTime);
  exchange(ar, datasetCreatorSoftware);
  exchange(ar, datasetKeywords);
  exchange(ar, datasetComments);
  exchange(ar, datasetOperatorName);
  exchange(ar, datasetLastModifiedDateTime);
  exchange(ar, datasetNominalHcPositions);
  exchange(ar, datasetCoefsFileName);
  exchange(ar, datasetSensorsFileName);
  exchange(ar, datasetSystem);
  exchange(ar, datasetSystemType);
  exchange(ar, datasetLowerBandwidth);
  exchange(ar, datasetUpperBandwidth);
  exchange(ar, datasetIsInDb);
  exchange(ar, datasetHzMode);
  exchange(ar, datasetMotionTolerance);
  exchange(ar, datasetMaxHeadMotion);
  exchange(ar, datasetMaxHeadMotionTrial);
  exchange(ar, datasetMaxHeadMotionCoil);
  return 1;
}

CMEGRecordInfoqv& CMEGRecordInfoqv::operator=(const CMEGRecordInfoqv& s) {
  // Emptying the filter list of the target would also empty the source's.
  if (this == &s) return *this;

  samplesPerTrial = s.samplesPerTrial;
  preTrigPts = s.preTrigPts;
  sampleRate = s.sampleRate;
  epochTime = s.epochTime;
  channels = s.channels;
  trials = s.trials;
  trialsDone = s.trialsDone;
  trialsDisplay = s.trialsDisplay;
  orgSamplesPerTrial = s.orgSamplesPerTrial;
  orgPreTrigPts = s.orgPreTrigPts;
  orgSampleRate = s.orgSampleRate;
  resampleByAveraging = s.resampleByAveraging;
  resampleRatio = s.resampleRatio;
  trials4Avrg = s.trials4Avrg;
  averageTrigValue = s.averageTrigValue;
  saveTrials = s.saveTrials;
  triggerMode = s.triggerMode;
  triggerParam = s.triggerParam;
  primaryTrigger = s.primaryTrigger;
  triggerMask = s.triggerMask;
  for (int i = 0; i < 8; ++i) secondaryTriggers[i] = s.secondaryTriggers[i];

  acceptReject = s.acceptReject;
  runTimeDisplay = s.runTimeDisplay;
  zeroHead = s.zeroHead;
  artifactMode = s.artifactMode;
  appName = s.appName;
  dataOrigin = s.dataOrigin;
  dataDescription = s.dataDescription;
  dataDate = s.dataDate;
  dataTime = s.dataTime;
  runName = s.runName;
  runTitle = s.runTitle;
  instruments = s.instruments;
  collectionDescriptor = s.collectionDescriptor;
  operatorName = s.operatorName;
  sensorFileName = s.sensorFileName;
  runDescriptionLength = s.runDescriptionLength;
  runDescription = s.runDescription;
  deviceValue = s.deviceValue;

  // The list holds raw pointers, so taking over the source's entries would leave two records
  // pointing at the same filter objects.
  clearFilterInfo();
  onlineFilterValue2 = s.onlineFilterValue2;
  onlineFilterValue3 = s.onlineFilterValue3;
  onlineFilterValue4 = s.onlineFilterValue4;
  onlineFilterValue5 = s.onlineFilterValue5;

  copyDatabase(s);
  return *this;
}
