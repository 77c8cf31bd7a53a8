// The record information of one recording: timing, trials and channels, trigger set-up, online
// filters, acquisition texts and the patient/procedure/dataset record.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <cstdint>

// One online filter of the acquisition. Owns its parameter array.
struct ONLINE_FILTER_INFO {
  ONLINE_FILTER_INFO() = default;
  ONLINE_FILTER_INFO(const ONLINE_FILTER_INFO&) = delete;
  ONLINE_FILTER_INFO& operator=(const ONLINE_FILTER_INFO&) = delete;
  ~ONLINE_FILTER_INFO() { delete[] params; }

  int filterClass = 0;
  int filterType = 0;
  double frequency = 0.0;
  int paramCount = 0;
  double* params = nullptr;  // paramCount values, or none
};

class CMEGRecordInfo {
 public:
  CMEGRecordInfo();
  CMEGRecordInfo(const CMEGRecordInfo&) = delete;
  CMEGRecordInfo& operator=(const CMEGRecordInfo&) = delete;
  ~CMEGRecordInfo();

  int getTrials() const { return trials; }
  int setTrial(int count) { trials = count; return 0; }
  int setTrials4Avrg(int count) { trials4Avrg = count; return 0; }
  // Size figure of the recorded data: trials x channels x samples per trial; 0 when any of the
  // three is not positive, INT64_MAX when the product does not fit.
  INT64 getRecordedDataSizeByte() const;
  // Deletes every filter with its parameters and empties the list; always 1.
  int clearFilterInfo();
  int setFilterParameters(int, double*) { return 0; }

  // Timing.
  INT64 samplesPerTrial = 0;
  INT64 preTrigPts = 0;
  double sampleRate = 0.0;
  double epochTime = 0.0;
  // Timing as recorded, before any resampling.
  INT64 orgSamplesPerTrial = 0;
  INT64 orgPreTrigPts = 0;
  double orgSampleRate = 0.0;
  int resampleByAveraging = 1;
  INT64 resampleRatio = 1;
  // Trigger set-up of the recording system.
  int triggerMode = 0;
  int triggerParam = 0;
  int primaryTrigger = 0;
  int triggerMask = 0;
  int secondaryTriggers[8] = {};
  // Extension block: header values that readers of other formats keep; never stored or copied.
  int auxInt1 = 0;
  int auxInt2 = 0;
  int auxInt3 = 0;
  int auxInt4 = 0;
  int auxInt5 = 0;
  int16_t auxShort1 = 0;
  INT64 auxValue1 = 0;
  // Trials and channels.
  int trials = 0;
  int trialsDone = 0;
  int trialsDisplay = 0;
  int saveTrials = 0;
  int trials4Avrg = 0;
  int averageTrigValue = 0;
  int channels = 0;
  // Online filters.
  double onlineFilterValue1 = 0.0;
  double onlineFilterValue2 = 0.0;
  double onlineFilterValue3 = 0.0;
  double onlineFilterValue4 = 0.0;
  double onlineFilterValue5 = 0.0;
  CPtrArray filterInfos;  // owned ONLINE_FILTER_INFO*, may hold empty slots
  // Acquisition.
  int acceptReject = 0;
  int runTimeDisplay = 0;
  int zeroHead = 0;
  int artifactMode = 0;
  CString appName;
  CString dataOrigin;
  CString dataDescription;
  CString dataDate;
  CString dataTime;
  CString runName;
  CString runTitle;
  CString instruments;
  CString collectionDescriptor;
  CString subjectId;
  CString operatorName;
  CString sensorFileName;
  int runDescriptionLength = 0;
  CString runDescription;
  int deviceValue = 0;
  // Database record: one member per key of a dataset information file.
  CString patientInfo;
  CString patientUid;
  CString patientNameFirst;
  CString patientNameMiddle;
  CString patientNameLast;
  CString patientId;
  CString patientBirthDate;
  int patientSex = 0;
  CString patientPacsName;
  CString patientPacsUid;
  CString patientInstitute;
  CString procedureInfo;
  int procedureVersion = 0;
  CString procedureUid;
  CString procedureAccessionNumber;
  CString procedureTitle;
  CString procedureSite;
  int procedureStatus = 0;
  int procedureType = 0;
  CString procedureStartedDateTime;
  CString procedureClosedDateTime;
  CString procedureComments;
  CString procedureLocation;
  int procedureIsInDb = 0;
  CString datasetInfo;
  int datasetVersion = 0;
  CString datasetUid;
  CString datasetPatientUid;
  CString datasetProcedureUid;
  CString datasetStatus;
  CString datasetRpFile;
  CString datasetProcStepTitle;
  CString datasetProcStepProtocol;
  CString datasetProcStepDescription;
  CString datasetCollectionDateTime;
  CString datasetCollectionSoftware;
  CString datasetCreatorDateTime;
  CString datasetCreatorSoftware;
  CString datasetKeywords;
  CString datasetComments;
  CString datasetOperatorName;
  CString datasetLastModifiedDateTime;
  int datasetNominalHcPositions = 0;
  CString datasetCoefsFileName;
  CString datasetSensorsFileName;
  CString datasetSystem;
  CString datasetSystemType;
  double datasetLowerBandwidth = 0.0;
  double datasetUpperBandwidth = 0.0;
  int datasetIsInDb = 0;
  int datasetHzMode = 0;
  double datasetMotionTolerance = 0.0;
  double datasetMaxHeadMotion = 0.0;
  uint16_t datasetMaxHeadMotionTrial = 0;
  CString datasetMaxHeadMotionCoil;
  // More of the extension block.
  CString auxText1;
  CString auxText2;
  CString auxText3;
  CString auxText4;
  CString auxText5;
  CString auxText6;
  CString auxText7;
  int auxInt6 = 0;
  int auxInt7 = 0;
  int auxInt8 = 0;
  INT64 auxValue2 = 0;
  double auxDouble1 = 0.0;
  double auxDouble2 = 0.0;
  double auxDouble3 = 0.0;
  double auxDouble4 = 0.0;
  double auxDouble5 = 0.0;
  CString auxText8;
  CString auxText9;
  // Stored after the sections; not copied.
  int tailInt1 = 0;
  int tailInt2 = 0;
  double tailValue1 = 0.0;
  double tailValue2 = 0.0;
  double tailValue3 = 0.0;
  double tailValue4 = 0.0;
  int auxInt9 = 0;
  int auxInt10 = 0;
  int16_t auxShort2 = 0;
  int16_t auxShort3 = 0;
  int16_t auxShort4 = 0;
  int auxInt11 = 0;
  int auxInt12 = 0;

 protected:
  // Copies the database record member by member, in its order.
  void copyDatabase(const CMEGRecordInfo& src);
};
