// Reading and writing the dataset's record information, its assignment and its text view.
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <memory>
#include <new>

namespace {

constexpr const char* kTag = "MEGRECORDINFO";
constexpr int kVersion = 20160320;
constexpr const char* kNotRecord = "The opened file is not recording information file or corrupted!";
constexpr const char* kNoMemory = "Is memory enough?!";

}  // namespace

int CMEGRecordInfoqvPro09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    if (!serialize20160320(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag.Compare(CString(kTag)) != 0) {
    AfxMessageBox(kNotRecord);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20090803: return serialize20090803(ar);
    case 20120419: return serialize20120419(ar);
    case 20140513: return serialize20140513(ar);
    case 20160320: return serialize20160320(ar);
    default:
      AfxMessageBox("Wrong recording file format!!?");
      return 0;
  }
}

int CMEGRecordInfoqvPro09File::serialize20090803(CArchive& ar) {
  return serialize01Basic(ar) && serialize02AcqInfo(ar) && serialize03Trigger(ar) &&
                 serialize04OnlineFilterOld(ar) && serialize06Database(ar)
             ? 1
             : 0;
}

int CMEGRecordInfoqvPro09File::serialize20120419(CArchive& ar) {
  return serialize00Bk(ar) && serialize01Basic(ar) && serialize02AcqInfo(ar) && serialize03Trigger(ar) &&
                 serialize04OnlineFilterOld(ar) && serialize06Database(ar)
             ? 1
             : 0;
}

int CMEGRecordInfoqvPro09File::serialize20140513(CArchive& ar) {
  return serialize00Bk(ar) && serialize01Basic(ar) && serialize02AcqInfo(ar) && serialize03Trigger(ar) &&
                 serialize04OnlineFilterNew(ar) && serialize06Database(ar) && serializeTail(ar)
             ? 1
             : 0;
}

int CMEGRecordInfoqvPro09File::serialize20160320(CArchive& ar) {
  return serialize00Bk(ar) && serialize01Basic(ar) && serialize02AcqInfo(ar) && serialize03Trigger(ar) &&
                 serialize04OnlineFilterNew(ar) && serialize06Database(ar) && serializeTail(ar)
             ? 1
             : 0;
}

int CMEGRecordInfoqvPro09File::serializeTail(CArchive& ar) {
  exchange(ar, tailInt1);
  exchange(ar, tailInt2);
  exchange(ar, tailValue1);
  exchange(ar, tailValue2);
  exchange(ar, tailValue3);
  exchange(ar, tailValue4);
  return 1;
}

int CMEGRecordInfoqvPro09File::serialize00Bk(CArchive& ar) {
  exchange(ar, orgSamplesPerTrial);
  exchange(ar, orgPreTrigPts);
  exchange(ar, orgSampleRate);
  exchange(ar, resampleByAveraging);
  exchange(ar, resampleRatio);
  return 1;
}

int CMEGRecordInfoqvPro09File::serialize01Basic(CArchive& ar) {
  exchange(ar, trials);
  exchange(ar, trialsDone);
  exchange(ar, trialsDisplay);
  exchange(ar, saveTrials);
  exchange(ar, trials4Avrg);
  exchange(ar, averageTrigValue);
  exchange(ar, channels);
  // What follows the coefficient sets is not theirs; when they could not be read (they have
  // said why) the rest of the record cannot be found either.
  if (!m_sensorCoefficients.serialize(ar) && !ar.IsStoring()) return 0;
  exchange(ar, samplesPerTrial);
  exchange(ar, preTrigPts);
  exchange(ar, sampleRate);
  exchange(ar, epochTime);
  return 1;
}

int CMEGRecordInfoqvPro09File::serialize02AcqInfo(CArchive& ar) {
  exchange(ar, acceptReject);
  exchange(ar, runTimeDisplay);
  exchange(ar, zeroHead);
  exchange(ar, artifactMode);
  for (CString* s : {&appName, &dataOrigin, &dataDescription, &dataDate, &dataTime, &runName, &runTitle,
                     &instruments, &collectionDescriptor, &subjectId, &operatorName, &sensorFileName}) {
    exchange(ar, *s);
  }
  exchange(ar, runDescriptionLength);
  exchange(ar, runDescription);
  exchange(ar, deviceValue);
  return 1;
}

int CMEGRecordInfoqvPro09File::serialize03Trigger(CArchive& ar) {
  exchange(ar, triggerMode);
  exchange(ar, triggerParam);
  exchange(ar, primaryTrigger);
  for (int& t : secondaryTriggers) exchange(ar, t);
  exchange(ar, triggerMask);
  return 1;
}

// Both versions of the filter section have the same layout.
int CMEGRecordInfoqvPro09File::serialize04OnlineFilterOld(CArchive& ar) { return serialize04OnlineFilterNew(ar); }

int CMEGRecordInfoqvPro09File::serialize04OnlineFilterNew(CArchive& ar) {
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
  // Every slot takes at least its presence word.
  if (slots < 0 || !ar.CanHold(static_cast<ULONGLONG>(slots), sizeof(int))) {
    AfxMessageBox(kNotRecord);
    return 0;
  }
  for (INT64 i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    std::unique_ptr<ONLINE_FILTER_INFO> f(new (std::nothrow) ONLINE_FILTER_INFO);
    if (!f) {
      AfxMessageBox(kNoMemory);
      return 0;
    }
    int hasParams = 0;
    ar >> f->filterClass >> f->frequency >> f->filterType >> f->paramCount >> hasParams;
    if (hasParams && f->paramCount != 0) {
      if (f->paramCount < 0 || !ar.CanHold(static_cast<ULONGLONG>(f->paramCount), sizeof(double))) {
        AfxMessageBox(kNotRecord);
        return 0;
      }
      f->params = new (std::nothrow) double[static_cast<size_t>(f->paramCount)];
      if (!f->params) {
        AfxMessageBox(kNoMemory);
        return 0;
      }
      for (int k = 0; k < f->paramCount; ++k) ar >> f->params[k];
    }
    filterInfos.Add(f.release());
  }
  return 1;
}

int CMEGRecordInfoqvPro09File::serialize06Database(CArchive& ar) { return serialize6Database(ar); }

CMEGRecordInfoqvProqv& CMEGRecordInfoqvProqv::operator=(const CMEGRecordInfoqvProqv& src) {
  // Emptying this record's filter list must not touch the source's.
  if (this == &src) return *this;
  CMEGRecordInfoqv::operator=(src);
  return *this;
}

CString CMEGRecordInfoqvProqv::recordInfoText() const {
  CString text;
  for (const CString* s :
       {&patientInfo, &patientUid, &patientNameMiddle, &patientNameLast, &patientId, &patientBirthDate,
        &patientPacsName, &patientPacsUid, &patientInstitute, &procedureUid, &procedureAccessionNumber,
        &procedureTitle, &procedureSite, &procedureStartedDateTime, &procedureClosedDateTime,
        &procedureComments, &procedureLocation, &datasetUid, &datasetPatientUid, &datasetProcedureUid,
        &datasetStatus, &datasetRpFile, &datasetProcStepTitle, &datasetProcStepProtocol,
        &datasetProcStepDescription, &datasetCollectionDateTime, &datasetCollectionSoftware,
        &datasetCreatorDateTime, &datasetCreatorSoftware, &datasetKeywords, &datasetComments,
        &datasetOperatorName, &datasetLastModifiedDateTime, &datasetCoefsFileName, &datasetSensorsFileName,
        &datasetSystem, &datasetSystemType, &datasetMaxHeadMotionCoil}) {
    text += "\n";
    text += *s;
  }
  return text;
}

int CMEGRecordInfoqvProqv::showRecordInfo() {
  return m_richInfo.showRichInfo02(recordInfoText(), CString("MEG Data Information"));
}
