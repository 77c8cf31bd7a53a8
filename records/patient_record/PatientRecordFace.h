// CPatientRecordFaceqv: one patient's record as other libraries create, pass and read it (the
// personal data, hospital record, image record, MEG/EEG record and a free-text log), with the
// archive "PATIENTRECORDFILE" that nests the records' own archives.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "records/patient_record/PatientRecord.h"

class CArchive;
class CWnd;

class CPatientRecordFace {
 public:
  CPatientRecordFace();
  virtual ~CPatientRecordFace() = default;
  // Copies share the image volume and the dataset; the assignment takes the records through
  // their own assignments (the stored fields only).
  CPatientRecordFace(const CPatientRecordFace& other);
  CPatientRecordFace& operator=(const CPatientRecordFace& other);

  // Appends to the log; the index of the new entry.
  int addlog(const CString& text);
  // Entry index (-1 the last); "Non" past the last entry, "NON" for other negative indexes and
  // for -1 on an empty log.
  CString getLog(int index) const;
  CStringArray* getLogSAP() { return &m_arrLog; }

  CString getApplyDepartment() const { return m_hospitalRecord.m_strApplyDepartment; }
  CString getApplyDoctor() const { return m_hospitalRecord.m_strApplyPhysician; }
  CString getApplyHospital() const { return m_hospitalRecord.m_strApplyHospital; }
  CString getDiagnosis() const { return m_hospitalRecord.m_strDiagnosis; }
  unsigned long getHospitalID() const { return m_patientData.m_uPatientID; }
  unsigned int getMedicalRecordID() const { return m_patientData.m_uMedicalRecordID; }
  int getListID() const { return m_nListID; }
  int setListID(int id) { m_nListID = id; return 1; }
  CMegEegRecordqv* getMegEegRecordqv() { return &m_megEegRecord; }
  // "%dY%dM%dD" of the age in years, months and days.
  CString getPatientAges() const;
  // The name and its second and third parts, joined without separator.
  CString getPatientName() const;
  // The sex as the patient page edits and the archive stores it.
  CString getPatientSex() const { return m_patientData.m_strSex; }
  // "%d %d %d" of the test year, month and day.
  CString getScanTime() const;
  // ((year << 2) | month) << 2 | day of the test date (the parts overlap).
  unsigned long getScanTimeDW() const;
  int getUpdateImage() const { return m_imageRecord.m_bUpdateImage; }
  int setUpdateImage(int update) { m_imageRecord.m_bUpdateImage = update; return 1; }
  // 1 when the image is held in memory or laid off to its file.
  int hasMedialImage() const;
  int setNewPatientNameID(const CString& name, unsigned long id);

  CPatientDataqv m_patientData;
  CHospitalRecordqv m_hospitalRecord;
  CMedicalImageRecordsqv m_imageRecord;
  CMegEegRecordqv m_megEegRecord;
  int m_nListID = 0;
  CStringArray m_arrLog;
};

class CPatientRecordFaceqz : public CPatientRecordFace {
 public:
  static constexpr int kVersionThreeParts = 20020616;
  static constexpr int kVersion = 20030130;

  // The archive "PATIENTRECORDFILE". Loading reads the parts in order and stops at the first
  // that fails: 0 then (and for another tag or version), with the message shown and kept in
  // lastError(); the record changes only when the whole archive was read. Data cut short
  // throws the archive's exception and leaves the record as it was.
  int serialize(CArchive& ar);
  const CString& lastError() const { return m_strError; }

 private:
  CString m_strError;
};

class CPatientRecordFaceqv : public CPatientRecordFaceqz {
 public:
  CString getDatabaseDir() const { return m_imageRecord.m_strDatabaseDir; }
  int setDatabaseDir(const CString& dir) { m_imageRecord.m_strDatabaseDir = dir; return 1; }
  CString getImageFilePath() { return m_imageRecord.getImageFilePath(); }
  int setImageFilePath(const CString& path, int) { m_imageRecord.m_strImageFilePath = path; return 1; }
  CAnaDataqv* getPatientAnaDatProc() { return m_imageRecord.loadImage(false); }
  CMEGDataqv* getPatientEegData() { return m_megEegRecord.loadMegEegData(false); }
  // Gives the record a new image, which it takes over (give one volume to one record only;
  // its copies share it), and names a new image file for it. 1.
  int setImageData(CAnaDataqv* volume);
  int setImageData(std::shared_ptr<CAnaDataqv> volume);
  // The record window (modal): pages for the personal data, the hospital record and the image
  // record; anything but OK puts the stored fields back as they were. 1.
  int showPatientRecordDlg(CWnd* parent, CString caption);

 protected:
  int showPatientDBRecordDlg(CWnd*, CString, bool) { return 0; }
};
