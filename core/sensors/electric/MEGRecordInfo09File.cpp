// Reading and writing the record information archive, and the record's assignment.
#include "core/sensors/electric/MEGRecordInfo09File.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <memory>
#include <new>

namespace {

constexpr int kVersion = 20181223;

template <class T>
void xfer(CArchive& ar, T& v) {
  if (ar.IsStoring()) {
    ar << v;
  } else {
    ar >> v;
  }
}

}  // namespace

int CMEGRecordInfo09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGRECORDINFO") << kVersion;
    if (!serialize20181223(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag.Compare(CString("MEGRECORDINFO")) != 0) {
    AfxMessageBox("The opened file is not recording information file or corrupted!", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == kVersion) return serialize20181223(ar);
  AfxMessageBox("Wrong recording file format!!?");
  return 0;
}

int CMEGRecordInfo09File::serialize20181223(CArchive& ar) {
  if (!serialize0Bk(ar) || !serialize1Basic(ar) || !serialize2AcqInfo(ar) || !serialize3Trigger(ar) ||
      !serialize4OnlineFilterNew(ar) || !serialize6Database(ar)) {
    return 0;
  }
  xfer(ar, tailInt1);
  xfer(ar, tailInt2);
  xfer(ar, tailValue1);
  xfer(ar, tailValue2);
  xfer(ar, tailValue3);
  xfer(ar, tailValue4);
  return 1;
}

int CMEGRecordInfo09File::serialize0Bk(CArchive& ar) {
  xfer(ar, orgSamplesPerTrial);
  xfer(ar, orgPreTrigPts);
  xfer(ar, orgSampleRate);
  xfer(ar, resampleByAveraging);
  xfer(ar, resampleRatio);
  return 1;
}

int CMEGRecordInfo09File::serialize1Basic(CArchive& ar) {
  xfer(ar, trials);
  xfer(ar, trialsDone);
  xfer(ar, trialsDisplay);
  xfer(ar, saveTrials);
  xfer(ar, trials4Avrg);
  xfer(ar, averageTrigValue);
  xfer(ar, channels);
  xfer(ar, samplesPerTrial);
  xfer(ar, preTrigPts);
  xfer(ar, sampleRate);
  xfer(ar, epochTime);
  return 1;
}

int CMEGRecordInfo09File::serialize2AcqInfo(CArchive& ar) {
  xfer(ar, acceptReject);
  xfer(ar, runTimeDisplay);
  xfer(ar, zeroHead);
  xfer(ar, artifactMode);
  for (CString* s : {&appName, &dataOrigin, &dataDescription, &dataDate, &dataTime, &runName, &runTitle,
                     &instruments, &collectionDescriptor, &subjectId, &operatorName, &sensorFileName}) {
    xfer(ar, *s);
  }
  xfer(ar, runDescriptionLength);
  xfer(ar, runDescription);
  xfer(ar, deviceValue);
  return 1;
}

int CMEGRecordInfo09File::serialize3Trigger(CArchive& ar) {
  xfer(ar, triggerMode);
  xfer(ar, triggerParam);
  xfer(ar, primaryTrigger);
  xfer(ar, triggerMask);
  for (int& t : secondaryTriggers) xfer(ar, t);
  return 1;
}

int CMEGRecordInfo09File::serialize4OnlineFilterNew(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << onlineFilterValue1 << onlineFilterValue2 << onlineFilterValue3 << onlineFilterValue4
       << onlineFilterValue5;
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

  clearFilterInfo();
  ar >> onlineFilterValue1 >> onlineFilterValue2 >> onlineFilterValue3 >> onlineFilterValue4 >>
      onlineFilterValue5;
  INT64 slots = 0;
  ar >> slots;
  // Every slot takes at least its presence value.
  if (slots > 0 && !ar.CanHold(static_cast<ULONGLONG>(slots), sizeof(int))) {
    throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
  }
  for (INT64 i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    std::unique_ptr<ONLINE_FILTER_INFO> f;
    try {
      f.reset(new ONLINE_FILTER_INFO);
    } catch (const std::bad_alloc&) {
      AfxMessageBox("Is memory enough?!");
      return 0;
    }
    int hasParams = 0;
    ar >> f->filterClass >> f->frequency >> f->filterType >> f->paramCount >> hasParams;
    if (hasParams) {
      const int n = f->paramCount > 0 ? f->paramCount : 0;
      if (!ar.CanHold(static_cast<ULONGLONG>(n), sizeof(double))) {
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
      }
      try {
        f->params = new double[static_cast<size_t>(n)]();
      } catch (const std::bad_alloc&) {
        AfxMessageBox("Is memory enough?!");
        return 0;
      }
      for (int k = 0; k < n; ++k) ar >> f->params[k];
    }
    filterInfos.Add(f.release());
  }
  return 1;
}

int CMEGRecordInfo09File::serialize6Database(CArchive& ar) {
  xfer(ar, patientInfo);
  xfer(ar, patientUid);
  xfer(ar, patientNameFirst);
  xfer(ar, patientNameMiddle);
  xfer(ar, patientNameLast);
  xfer(ar, patientId);
  xfer(ar, patientBirthDate);
  xfer(ar, patientSex);
  xfer(ar, patientPacsName);
  xfer(ar, patientPacsUid);
  xfer(ar, patientInstitute);
  xfer(ar, procedureInfo);
  xfer(ar, procedureVersion);
  xfer(ar, procedureUid);
  xfer(ar, procedureAccessionNumber);
  xfer(ar, procedureTitle);
  xfer(ar, procedureSite);
  xfer(ar, procedureStatus);
  xfer(ar, procedureType);
  xfer(ar, procedureStartedDateTime);
  xfer(ar, procedureClosedDateTime);
  xfer(ar, procedureComments);
  xfer(ar, procedureLocation);
  xfer(ar, procedureIsInDb);
  xfer(ar, datasetInfo);
  xfer(ar, datasetVersion);
  xfer(ar, datasetUid);
  xfer(ar, datasetPatientUid);
  xfer(ar, datasetProcedureUid);
  xfer(ar, datasetStatus);
  xfer(ar, datasetRpFile);
  xfer(ar, datasetProcStepTitle);
  xfer(ar, datasetProcStepProtocol);
  xfer(ar, datasetProcStepDescription);
  xfer(ar, datasetCollectionDateTime);
  xfer(ar, datasetCollectionSoftware);
  xfer(ar, datasetCreatorDateTime);
  xfer(ar, datasetCreatorSoftware);
  xfer(ar, datasetKeywords);
  xfer(ar, datasetComments);
  xfer(ar, datasetOperatorName);
  xfer(ar, datasetLastModifiedDateTime);
  xfer(ar, datasetNominalHcPositions);
  xfer(ar, datasetCoefsFileName);
  xfer(ar, datasetSensorsFileName);
  xfer(ar, datasetSystem);
  xfer(ar, datasetSystemType);
  xfer(ar, datasetLowerBandwidth);
  xfer(ar, datasetUpperBandwidth);
  xfer(ar, datasetIsInDb);
  xfer(ar, datasetHzMode);
  xfer(ar, datasetMotionTolerance);
  xfer(ar, datasetMaxHeadMotion);
  xfer(ar, datasetMaxHeadMotionTrial);
  xfer(ar, datasetMaxHeadMotionCoil);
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

  clearFilterInfo();
  onlineFilterValue2 = s.onlineFilterValue2;
  onlineFilterValue3 = s.onlineFilterValue3;
  onlineFilterValue4 = s.onlineFilterValue4;
  onlineFilterValue5 = s.onlineFilterValue5;

  copyDatabase(s);
  return *this;
}
