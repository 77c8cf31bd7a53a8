/*
 * Builds, copies, queries and archives one patient's record, which is held as four sub-records
 * plus a free-text log. Loading works on a scratch copy of the record: each part reads its own
 * archive into the copy, and the live record takes the result over only at the end. Copying an
 * object takes everything, while assigning one goes through the parts' own assignments and so
 * leaves some image fields alone. Image volumes are held by shared pointer, so a copied record
 * keeps the same volume alive.
 */
#include "records/patient_record/PatientRecordFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/RichEdit.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "records/patient_record/RecordMessages.h"

// The record window's image page has rich edit controls, whose window class must be registered
// before the dialog is created; doing it here covers every record built from scratch.
CPatientRecordFace::CPatientRecordFace() { AfxInitRichEdit2(); }

CPatientRecordFace::CPatientRecordFace(const CPatientRecordFace& o)
    : m_patientData(o.m_patientData),
      m_hospitalRecord(o.m_hospitalRecord),
      m_imageRecord(o.m_imageRecord),
      m_megEegRecord(o.m_megEegRecord),
      m_nListID(o.m_nListID) {
  m_arrLog.Copy(o.m_arrLog);
}

// After a = b the target still holds its own image volume and in-file flag, because the image part
// assigns only its stored fields; use the copy constructor to get those too.
CPatientRecordFace& CPatientRecordFace::operator=(const CPatientRecordFace& o) {
  if (this == &o) return *this;
  m_patientData = o.m_patientData;
  m_hospitalRecord = o.m_hospitalRecord;
  m_imageRecord = o.m_imageRecord;
  m_megEegRecord = o.m_megEegRecord;
  m_nListID = o.m_nListID;
  m_arrLog.Copy(o.m_arrLog);
  return *this;
}

int CPatientRecordFace::addlog(const CString& text) { return static_cast<int>(m_arrLog.Add(text)); }

CString CPatientRecordFace::getLog(int index) const {
  const int count = static_cast<int>(m_arrLog.GetSize());
  // With three entries, -1 gives entry 2; on an empty log -1 falls through to the next test.
  if (index == -1 && count > 0) return m_arrLog[count - 1];
  if (index < 0) return CString("NON");
  if (index >= count) return CString("Non");
  return m_arrLog[index];
}

CString CPatientRecordFace::getPatientAges() const {
  CString s;
  s.Format("%dY%dM%dD", m_patientData.m_nAgeYears, m_patientData.m_nAgeMonths, m_patientData.m_nAgeDays);
  return s;
}

CString CPatientRecordFace::getPatientName() const {
  return m_patientData.m_strName + m_patientData.m_strName2 + m_patientData.m_strName3;
}

CString CPatientRecordFace::getScanTime() const {
  CString s;
  s.Format("%d %d %d", m_hospitalRecord.m_nTestYear, m_hospitalRecord.m_nTestMonth, m_hospitalRecord.m_nTestDay);
  return s;
}

unsigned long CPatientRecordFace::getScanTimeDW() const {
  const auto year = static_cast<unsigned long>(static_cast<uint32_t>(m_hospitalRecord.m_nTestYear));
  const auto month = static_cast<unsigned long>(static_cast<uint32_t>(m_hospitalRecord.m_nTestMonth));
  const auto day = static_cast<unsigned long>(static_cast<uint32_t>(m_hospitalRecord.m_nTestDay));
  // For 2 January 2002: 2002 << 2 is 8008, | 1 is 8009, << 2 is 32036, | 2 is 32038. The cast
  // keeps 32 bits where unsigned long is wider.
  return static_cast<uint32_t>((((year << 2) | month) << 2) | day);
}

int CPatientRecordFace::hasMedialImage() const {
  return (m_imageRecord.imageData() != nullptr || m_imageRecord.m_bImageInFile) ? 1 : 0;
}

int CPatientRecordFace::setNewPatientNameID(const CString& name, unsigned long id) {
  // Replaces the first name part only; getPatientName still appends the second and third.
  m_patientData.m_strName = name;
  m_patientData.m_uPatientID = static_cast<uint32_t>(id);
  return 1;
}

int CPatientRecordFaceqz::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("PATIENTRECORDFILE") << static_cast<int>(kVersion);
    if (!m_patientData.serialize(ar) || !m_hospitalRecord.serialize(ar) || !m_imageRecord.serialize(ar)) return 0;
    ar.WriteCount(static_cast<ULONGLONG>(m_arrLog.GetSize()));
    for (const CString& line : m_arrLog) ar << line;
    ar.Flush();
    return 1;
  }
  m_strError.Empty();
  CString tag;
  ar >> tag;
  if (tag != CString("PATIENTRECORDFILE")) {
    patient_record::showFailure(patient_record::kNotOurFile);
    m_strError = patient_record::kNotOurFile;
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersionThreeParts && version != kVersion) {
    patient_record::showFailure(patient_record::kWrongFormat);
    m_strError = patient_record::kWrongFormat;
    return 0;
  }
  // Into a copy, taken whole only when every part was read.
  CPatientRecordFace read(*this);
  if (!read.m_patientData.serialize(ar) || !read.m_hospitalRecord.serialize(ar) || !read.m_imageRecord.serialize(ar)) {
    // The part that failed has already shown its message, so it is only fetched here, not shown
    // again.
    m_strError = patient_record::lastFailure();
    return 0;
  }
  // The three-part version has no log. The scratch copy then still holds this record's log, and
  // copying it back changes nothing.
  if (version == kVersion) {
    const ULONGLONG count = ar.ReadCount();
    // Every entry takes at least its one-byte length.
    if (!ar.CanHold(count, 1)) throw CArchiveException(CArchiveException::endOfFile);
    read.m_arrLog.RemoveAll();
    for (ULONGLONG i = 0; i < count; ++i) {
      CString line;
      ar >> line;
      read.m_arrLog.Add(line);
    }
  }
  // The parts' assignments keep fields they do not store; the base assignments take them all.
  static_cast<CPatientData&>(m_patientData) = read.m_patientData;
  static_cast<CHospitalRecord&>(m_hospitalRecord) = read.m_hospitalRecord;
  // Takes the volume pointer as well; the previous volume is freed here if no other copy holds it.
  // The dataset record and the list ID are not touched by loading.
  static_cast<CMedicalImageRecords&>(m_imageRecord) = read.m_imageRecord;
  m_arrLog.Copy(read.m_arrLog);
  return 1;
}

int CPatientRecordFaceqv::setImageData(CAnaDataqv* volume) {
  // A volume already held must reuse its existing shared pointer: a second one made from the raw
  // pointer would count separately and free the volume twice.
  if (volume == m_imageRecord.imageData()) return setImageData(m_imageRecord.sharedImageData());
  return setImageData(std::shared_ptr<CAnaDataqv>(volume));
}

int CPatientRecordFaceqv::setImageData(std::shared_ptr<CAnaDataqv> volume) {
  // The image file name is made with the patient ID of this moment, so set the ID before the
  // image.
  m_imageRecord.holdImage(std::move(volume), m_patientData.m_uPatientID);
  return 1;
}
