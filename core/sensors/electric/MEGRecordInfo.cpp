// Defaults, filter list and data-size figure of the record information.
#include "core/sensors/electric/MEGRecordInfo.h"

#include <limits>

// Twelve acquisition texts start as "Non"; subjectId and the texts of the database record start
// empty, and the numbers take their defaults from the class.
CMEGRecordInfo::CMEGRecordInfo()
    : appName("Non"),
      dataOrigin("Non"),
      dataDescription("Non"),
      dataDate("Non"),
      dataTime("Non"),
      runName("Non"),
      runTitle("Non"),
      instruments("Non"),
      collectionDescriptor("Non"),
      operatorName("Non"),
      sensorFileName("Non"),
      runDescription("Non") {}

// The array holds plain pointers and does not delete what they point to, so the filters must be
// freed here.
CMEGRecordInfo::~CMEGRecordInfo() { clearFilterInfo(); }

INT64 CMEGRecordInfo::getRecordedDataSizeByte() const {
  // Also keeps zero out of the two divisions below.
  if (trials <= 0 || channels <= 0 || samplesPerTrial <= 0) return 0;
  // The plain product, with no factor for the width of a sample; a file-borne count must not
  // overflow it.
  const INT64 limit = std::numeric_limits<INT64>::max();
  const INT64 perTrial = static_cast<INT64>(channels);
  // Dividing the limit first tests for overflow without causing it. With a limit of 100 and 30
  // channels, 100 / 30 is 3: three samples give 90 and fit, four would give 120 and are refused.
  if (samplesPerTrial > limit / perTrial) return limit;
  const INT64 trialFigure = samplesPerTrial * perTrial;
  // The same test for the last factor. For 10 trials, 300 channels and 1000 samples the result is
  // 3000000.
  if (trialFigure > limit / trials) return limit;
  return trialFigure * trials;
}

int CMEGRecordInfo::clearFilterInfo() {
  // The cast is needed so that the destructor runs and frees the parameter array; deleting through
  // void* would not do that. Empty slots do no harm, as deleting null does nothing.
  for (void* p : filterInfos) delete static_cast<ONLINE_FILTER_INFO*>(p);
  // Drops the dangling pointers, so that a second call, or the destructor after a call, does not
  // delete them again.
  filterInfos.RemoveAll();
  return 1;
}

// Class assignment is deleted because the filter list owns its elements, so the record is copied
// by hand. A new database member must be added here too, or it would silently keep its old value.
// Timing, triggers, channels and filters of the target stay as they are.
void CMEGRecordInfo::copyDatabase(const CMEGRecordInfo& s) {
  patientInfo = s.patientInfo;
  patientUid = s.patientUid;
  patientNameFirst = s.patientNameFirst;
  patientNameMiddle = s.patientNameMiddle;
  patientNameLast = s.patientNameLast;
  patientId = s.patientId;
  patientBirthDate = s.patientBirthDate;
  patientSex = s.patientSex;
  patientPacsName = s.patientPacsName;
  patientPacsUid = s.patientPacsUid;
  patientInstitute = s.patientInstitute;
  procedureInfo = s.procedureInfo;
  procedureVersion = s.procedureVersion;
  procedureUid = s.procedureUid;
  procedureAccessionNumber = s.procedureAccessionNumber;
  procedureTitle = s.procedureTitle;
  procedureSite = s.procedureSite;
  procedureStatus = s.procedureStatus;
  procedureType = s.procedureType;
  procedureStartedDateTime = s.procedureStartedDateTime;
  procedureClosedDateTime = s.procedureClosedDateTime;
  procedureComments = s.procedureComments;
  procedureLocation = s.procedureLocation;
  procedureIsInDb = s.procedureIsInDb;
  datasetInfo = s.datasetInfo;
  datasetVersion = s.datasetVersion;
  datasetUid = s.datasetUid;
  datasetPatientUid = s.datasetPatientUid;
  datasetProcedureUid = s.datasetProcedureUid;
  datasetStatus = s.datasetStatus;
  datasetRpFile = s.datasetRpFile;
  datasetProcStepTitle = s.datasetProcStepTitle;
  datasetProcStepProtocol = s.datasetProcStepProtocol;
  datasetProcStepDescription = s.datasetProcStepDescription;
  datasetCollectionDateTime = s.datasetCollectionDateTime;
  datasetCollectionSoftware = s.datasetCollectionSoftware;
  datasetCreatorDateTime = s.datasetCreatorDateTime;
  datasetCreatorSoftware = s.datasetCreatorSoftware;
  datasetKeywords = s.datasetKeywords;
  datasetComments = s.datasetComments;
  datasetOperatorName = s.datasetOperatorName;
  datasetLastModifiedDateTime = s.datasetLastModifiedDateTime;
  datasetNominalHcPositions = s.datasetNominalHcPositions;
  datasetCoefsFileName = s.datasetCoefsFileName;
  datasetSensorsFileName = s.datasetSensorsFileName;
  datasetSystem = s.datasetSystem;
  datasetSystemType = s.datasetSystemType;
  datasetLowerBandwidth = s.datasetLowerBandwidth;
  datasetUpperBandwidth = s.datasetUpperBandwidth;
  datasetIsInDb = s.datasetIsInDb;
  datasetHzMode = s.datasetHzMode;
  datasetMotionTolerance = s.datasetMotionTolerance;
  datasetMaxHeadMotion = s.datasetMaxHeadMotion;
  datasetMaxHeadMotionTrial = s.datasetMaxHeadMotionTrial;
  // The database record ends here; the extension block that follows it in the class is left out on
  // purpose.
  datasetMaxHeadMotionCoil = s.datasetMaxHeadMotionCoil;
}
