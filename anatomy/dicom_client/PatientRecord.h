// The patient record package a find-patient reply carries: the least the client needs to read
// it whole from the server's stream (patient data, hospital record, image records, MEG/EEG
// record, each kept as one archive string here; the log lines are not stored).
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"

class CPatientRecordFaceqz {
 public:
  static constexpr int kVersionThreeParts = 20020616;
  static constexpr int kVersionFourParts = 20030130;

  CPatientRecordFaceqz() = default;
  virtual ~CPatientRecordFaceqz() = default;

  // Storing: the tag "PATIENTRECORDFILE", version 20030130 and the four parts; 1. Loading: reads
  // into temporaries and takes them only when the whole record was read; 0 with lastError()
  // for another tag or an unknown version. Cut-off data throws the archive's exception.
  int serialize(CArchive& ar);
  const CString& lastError() const { return m_strError; }

  CString m_strPatientData;
  CString m_strHospitalRecord;
  CString m_strImageRecords;
  CString m_strMegEegRecord;
  CStringArray m_arrLogLines;

 private:
  CString m_strError;
};

class CPatientRecordFaceqv : public CPatientRecordFaceqz {
 public:
  CPatientRecordFaceqv() = default;
  ~CPatientRecordFaceqv() override = default;
};
