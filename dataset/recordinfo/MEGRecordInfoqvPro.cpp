// Reading and writing the dataset's record information, its assignment and its text view.
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"


namespace {

constexpr const char* kTag = "MEGRECORDINFO";
constexpr int kVersion = 20160320;
constexpr const char* kNotRecord = "The opened file is not recording information file or corrupted!";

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

// The sections this archive shares with the base record's archive are stored in that form; the
// basic section holds the coefficient sets between its counts and its timing, and the trigger
// section puts the polarity mask after the secondary triggers.
int CMEGRecordInfoqvPro09File::serialize00Bk(CArchive& ar) { return serialize0Bk(ar); }

int CMEGRecordInfoqvPro09File::serialize01Basic(CArchive& ar) {
  serializeCounts(ar);
  // What follows the coefficient sets is not theirs; when they could not be read (they have
  // said why) the rest of the record cannot be found either.
  if (!m_sensorCoefficients.serialize(ar) && !ar.IsStoring()) return 0;
  serializeTiming(ar);
  return 1;
}

int CMEGRecordInfoqvPro09File::serialize02AcqInfo(CArchive& ar) { return serialize2AcqInfo(ar); }

int CMEGRecordInfoqvPro09File::serialize03Trigger(CArchive& ar) {
  exchange(ar, {&triggerMode, &triggerParam, &primaryTrigger});
  for (int& t : secondaryTriggers) exchange(ar, t);
  exchange(ar, triggerMask);
  return 1;
}

// Both versions of the filter section have the same layout.
int CMEGRecordInfoqvPro09File::serialize04OnlineFilterOld(CArchive& ar) { return serialize04OnlineFilterNew(ar); }

int CMEGRecordInfoqvPro09File::serialize04OnlineFilterNew(CArchive& ar) {
  return serializeOnlineFilters(ar, FilterCounts::refuse);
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
