/*
 * Stores and loads a patient record as a tag, a version and its text parts. Loading returns 0 with
 * an error text for a wrong tag or version, while cut-off or oversized strings leave as
 * exceptions.
 */
#include "anatomy/dicom_client/PatientRecord.h"

#include "anatomy/dicom_client/PackageString.h"

namespace {
const char* const kRecordTag = "PATIENTRECORDFILE";
}

int CPatientRecordFaceqz::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kRecordTag) << static_cast<int>(kVersionFourParts);
    ar << m_strPatientData << m_strHospitalRecord << m_strImageRecords << m_strMegEegRecord;
    ar.Flush();
    return 1;
  }
  m_strError.Empty();
  const CString tag = dicom_client::readBoundedString(ar);
  if (tag != CString(kRecordTag)) {
    m_strError = CString("Wrong file format!!?");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersionThreeParts && version != kVersionFourParts) {
    m_strError = CString("Wrong file format!!?");
    return 0;
  }
  // Read into locals first, so an exception midway leaves the old parts untouched. A three-part
  // record empties the fourth.
  CString patient = dicom_client::readBoundedString(ar);
  CString hospital = dicom_client::readBoundedString(ar);
  CString images = dicom_client::readBoundedString(ar);
  CString megEeg;
  if (version == kVersionFourParts) megEeg = dicom_client::readBoundedString(ar);
  m_strPatientData = patient;
  m_strHospitalRecord = hospital;
  m_strImageRecords = images;
  m_strMegEegRecord = megEeg;
  return 1;
}
