// The records of one patient's clinical file: personal data, the hospital request and test, the
// anatomical image with the place where it is stored, and the MEG/EEG dataset reference; each
// record with its own tagged, dated archive.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <cstdint>
#include <memory>

class CArchive;
class CAnaDataqv;
class CMEGDataqv;

// Personal data of the patient.
class CPatientData {
 public:
  CPatientData();
  virtual ~CPatientData() = default;
  CPatientData(const CPatientData&) = default;
  CPatientData& operator=(const CPatientData&) = default;

  // The defaults of the quoted texts, the age in years, the birth date and the patient ID; 1.
  int reset();

  CString m_strName;
  CString m_strName2;
  CString m_strName3;
  CString m_strSpare;
  CString m_strSex;
  int32_t m_nAgeYears = 0;
  int32_t m_nAgeMonths = 0;
  int32_t m_nAgeDays = 0;
  int32_t m_nBirthDay = 1;
  int32_t m_nBirthMonth = 1;
  int32_t m_nBirthYear = 2002;
  uint32_t m_uMedicalRecordID = 0;
  CString m_strCity;
  CString m_strCountry;
  CString m_strStreet;
  uint32_t m_uPatientID = 900009;  // the hospital's ID of the patient
  CString m_strFax;
  CString m_strPhone;
  CString m_strEmail;
  CString m_strSpare2;
};

class CPatientDataqv : public CPatientData {
 public:
  static constexpr int kVersion = 20020616;
  CPatientDataqv() = default;
  CPatientDataqv(const CPatientDataqv&) = default;
  // Copies the thirteen stored fields only.
  CPatientDataqv& operator=(const CPatientDataqv& other);

  // The archive "PATIENTDATA". Loading: 0 for another tag or another version (with its
  // message); the record changes only when the whole record was read.
  int serialize(CArchive& ar);
};

// The request for the test and the test itself.
class CHospitalRecord {
 public:
  CHospitalRecord();
  virtual ~CHospitalRecord() = default;
  CHospitalRecord(const CHospitalRecord&) = default;
  CHospitalRecord& operator=(const CHospitalRecord&) = default;

  int reset();

  int32_t m_nReserved = 0;
  int16_t m_sReserved = 0;
  CString m_strReserved;
  CString m_strApplyDepartment;
  CString m_strApplyPhysician;
  CString m_strApplyHospital;
  CString m_strDiagnosis;
  CString m_strContrast;
  CString m_strScanner;
  CString m_strOthers;
  CString m_strProtocol;
  int32_t m_nApplyDay = 0;
  int32_t m_nApplyMonth = 0;
  int32_t m_nApplyYear = 2002;
  int32_t m_nTestDay = 2;
  int32_t m_nTestMonth = 1;
  int32_t m_nTestYear = 2002;
};

// Admission, stay and discharge: layers that add nothing to the hospital record.
class CHospitalRecord1Ent : public CHospitalRecord {};
class CHospitalRecord2Stay : public CHospitalRecord1Ent {};
class CHospitalRecord3Out : public CHospitalRecord2Stay {};

class CHospitalRecordqv : public CHospitalRecord {
 public:
  static constexpr int kVersion = 20020616;
  // The archive "HOSPITALRECORDS"; loading as CPatientDataqv::serialize.
  int serialize(CArchive& ar);
};

// The anatomical image of the record. The volume is shared by the copies of a record: each
// copy keeps it alive, and it is freed when the last copy lets go of it.
class CMedicalImageRecords {
 public:
  CMedicalImageRecords();
  virtual ~CMedicalImageRecords() = default;
  CMedicalImageRecords(const CMedicalImageRecords&) = default;
  CMedicalImageRecords& operator=(const CMedicalImageRecords&) = default;

  // Image texts, file path and database folder to their defaults, the update flag cleared and
  // the volume let go; the in-file flag, extra text and backup fields stay. 1.
  int reset();
  int resetBk();

  // The image file path while the image is in its file; otherwise "NON" after "No images or
  // have been moved".
  CString getImageFilePath();
  // Writes the volume held in memory to the image file and lets it go (see the .cpp).
  int layOffImage();
  // The volume: the one held (reread from the file when reload is set and it is in its file),
  // else read from the image file; null when there is none or the file cannot be read.
  CAnaDataqv* loadImage(bool reload);

  // The volume held in memory, or null.
  CAnaDataqv* imageData() const { return m_pImage.get(); }
  const std::shared_ptr<CAnaDataqv>& sharedImageData() const { return m_pImage; }
  // Holds the volume (shared with every copy); in-file flag 0 and a new image file name.
  void holdImage(std::shared_ptr<CAnaDataqv> volume, uint32_t patientID);

  std::shared_ptr<CAnaDataqv> m_pImage;
  int32_t m_bImageInFile = 0;
  CString m_strExtra;
  CString m_strImageFilePath;
  CString m_strDatabaseDir;
  CString m_strImageText1;
  CString m_strImageText2;
  CString m_strImageText3;
  CString m_strImageText4;
  int32_t m_bUpdateImage = 0;
  CString m_strBkText1;
  CString m_strBkMedium;
  uint32_t m_uBk1 = 0;
  uint32_t m_uBk2 = 0;
  uint32_t m_uBk3 = 0;
  uint32_t m_uBk4 = 0;
  uint32_t m_uBk5 = 0;
  CString m_strBkText2;
  int32_t m_nBk6 = 0;
};

class CMedicalImageRecords2Backup : public CMedicalImageRecords {
 public:
  CMedicalImageRecords2Backup();
};

class CMedicalImageRecordsqv : public CMedicalImageRecords2Backup {
 public:
  static constexpr int kVersionOld = 20020616;
  static constexpr int kVersion = 20021002;
  CMedicalImageRecordsqv() = default;
  CMedicalImageRecordsqv(const CMedicalImageRecordsqv&) = default;
  // Copies the fields of version 20020616 only: the volume, the in-file flag, the extra text
  // and the update flag stay as they were.
  CMedicalImageRecordsqv& operator=(const CMedicalImageRecordsqv& other);

  // The archive "MIRECORDS" (writes 20021002 with the volume held; reads 20020616 too).
  int serialize(CArchive& ar);
};

// The MEG/EEG dataset that the record names; never stored.
class CMegEegRecord {
 public:
  CMegEegRecord() = default;
  virtual ~CMegEegRecord() = default;
  CMegEegRecord(const CMegEegRecord&) = default;
  CMegEegRecord& operator=(const CMegEegRecord&) = default;

  CMEGDataqv* getMegEegData() const { return m_pDataset.get(); }
  // As CMedicalImageRecords::loadImage, for the dataset file.
  CMEGDataqv* loadMegEegData(bool reload);
  // Holds the dataset (the record takes it over). A dataset already held is freed when the
  // user agrees; otherwise the record lets go of it without freeing it. 1.
  int setMEGData(CMEGDataqv* dataset);

  CString m_strDatasetPath;
  int32_t m_bDatasetInFile = 0;
  std::shared_ptr<CMEGDataqv> m_pDataset;
};

class CMegEegRecordqv : public CMegEegRecord {};
