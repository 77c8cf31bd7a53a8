#include "records/patient_record/PatientRecord.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afx/Time.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"
#include "records/patient_record/PatientFiles.h"
#include "records/patient_record/RecordMessages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <new>
#include <string>

using patient_record::kNotOurFile;
using patient_record::kWrongFormat;
using patient_record::kWrongImageFormat;
using patient_record::showFailure;

namespace patient_record {
namespace {
thread_local CString t_lastFailure;
}
void showFailure(const CString& text) {
  t_lastFailure = text;
  AfxMessageBox(text);
}
void noteFailure(const CString& text) { t_lastFailure = text; }
CString lastFailure() { return t_lastFailure; }
}  // namespace patient_record

namespace {

// Reads the tag and the version of a record archive; false after the tag's message, or after
// `wrongVersion` for a version that is none of `accepted`.
bool readHead(CArchive& ar, const char* tag, int& version, std::initializer_list<int> accepted,
              const CString& wrongVersion) {
  CString stored;
  ar >> stored;
  if (stored != CString(tag)) {
    showFailure(kNotOurFile);
    return false;
  }
  ar >> version;
  for (int v : accepted)
    if (version == v) return true;
  showFailure(wrongVersion);
  return false;
}

// Stores or loads every field, in order, in the archive's direction.
template <class... Fields>
void exchangeFields(CArchive& ar, Fields&... fields) {
  if (ar.IsStoring())
    (ar << ... << fields);
  else
    (ar >> ... >> fields);
}

// A record of one version behind its tag, its fields given by fields(ar, record) in both
// directions. Loading reads into a copy of `record` that replaces it only once the whole record
// was read; 0 for another tag or version (with its message).
template <class Record, class Fields>
int taggedRecord(CArchive& ar, const char* tag, int version, Record& record, Fields&& fields) {
  if (ar.IsStoring()) {
    ar << CString(tag) << version;
    fields(ar, record);
    ar.Flush();
    return 1;
  }
  int read = 0;
  if (!readHead(ar, tag, read, {version}, kWrongFormat)) return 0;
  Record loaded(record);
  fields(ar, loaded);
  record = loaded;
  return 1;
}

// A new file of the name, or of the name with "_2", "_3"... before its extension when the name
// is taken: never another file. Made 0600; empty when none can be made (errno set).
std::string reserveNewFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExt ? path.substr(0, dot) : path;
  const std::string ext = hasExt ? path.substr(dot) : std::string();
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = n == 1 ? path : stem + "_" + std::to_string(n) + ext;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
    if (errno != EEXIST) return std::string();
  }
  errno = EEXIST;
  return std::string();
}

// The archive of one object in a file of its own (4096-byte archive buffer), written through a
// temporary file; the file is left 0600.
template <class T>
bool writeObjectFile(const std::string& path, T& object) {
  const bool ok = afx::saveArchive(CString(path.c_str()), [&](CArchive& ar) { return object.serializeCAnaDataqvx(ar) != 0; }, 4096);
  if (ok) ::chmod(path.c_str(), 0600);
  return ok;
}

// Loads an object from the file at path through its reader; false when the file cannot be
// opened or read.
template <class T, class Read>
bool readObjectFile(const std::string& path, T& object, Read read) {
  if (path.empty()) return false;
  try {
    CFile file;
    if (!file.Open(CString(path.c_str()), CFile::modeRead)) return false;
    CArchive ar(&file, CArchive::load, 4096);
    return (object.*read)(ar) != 0;
  } catch (const CException&) {
    return false;
  }
}

// The object the record holds; with reload and a file, or when none is held, the object read
// (made by make) from the record's file, which then holds it. Null without either, when memory
// runs out or (the file flag then cleared) when the file cannot be read, each after its message.
template <class T, class Flag, class Read, class Make>
T* loadHeld(std::shared_ptr<T>& held, Flag& inFile, const CString& path, bool reload, Read read, Make&& make) {
  if (held) {
    if (!(reload && inFile)) return held.get();
    held.reset();
  }
  if (!inFile) return nullptr;
  std::shared_ptr<T> object = make();
  if (!object) {
    AfxMessageBox("Please make sure you have enough memory!");
    return nullptr;
  }
  if (!readObjectFile(patient_record::readSource(path), *object, read)) {
    AfxMessageBox("File could not be opened ");
    inFile = 0;
    return nullptr;
  }
  inFile = 1;
  held = std::move(object);
  return held.get();
}

// Frees a dataset only while the record still owns it (the user may keep it elsewhere).
struct DatasetDeleter {
  bool owned = true;
  void operator()(CMEGDataqv* dataset) const {
    if (owned) delete dataset;
  }
};

}  // namespace

// ---- Personal data ----

CPatientData::CPatientData() { reset(); }

int CPatientData::reset() {
  m_strName = "Name";
  m_strSex = "Sex";
  m_nAgeYears = 0;
  m_nBirthDay = 1;
  m_nBirthMonth = 1;
  m_nBirthYear = 2002;
  m_strCity = "City";
  m_strCountry = "Country";
  m_strStreet = "Street";
  m_uPatientID = 900009;
  m_strFax = "Fax";
  m_strPhone = "Phone";
  m_strEmail = "E-mail";
  return 1;
}

CPatientDataqv& CPatientDataqv::operator=(const CPatientDataqv& o) {
  m_nAgeYears = o.m_nAgeYears;
  m_uPatientID = o.m_uPatientID;
  m_strCity = o.m_strCity;
  m_strCountry = o.m_strCountry;
  m_strStreet = o.m_strStreet;
  m_strName = o.m_strName;
  m_strFax = o.m_strFax;
  m_strPhone = o.m_strPhone;
  m_strSex = o.m_strSex;
  m_nBirthDay = o.m_nBirthDay;
  m_nBirthMonth = o.m_nBirthMonth;
  m_nBirthYear = o.m_nBirthYear;
  m_strEmail = o.m_strEmail;
  return *this;
}

int CPatientDataqv::serialize(CArchive& ar) {
  return taggedRecord(ar, "PATIENTDATA", kVersion, *this, [](CArchive& a, CPatientDataqv& d) {
    exchangeFields(a, d.m_nAgeYears, d.m_uPatientID, d.m_strCity, d.m_strCountry, d.m_strStreet, d.m_strName,
                   d.m_strFax, d.m_strPhone, d.m_strSex, d.m_nBirthDay, d.m_nBirthMonth, d.m_nBirthYear, d.m_strEmail);
  });
}

// ---- Hospital record ----

CHospitalRecord::CHospitalRecord() { reset(); }

int CHospitalRecord::reset() {
  m_nReserved = 0;
  m_sReserved = 0;
  m_strReserved = "NON";
  m_strApplyDepartment = "Department";
  m_strApplyPhysician = "Physician";
  m_strApplyHospital = "Hospital";
  m_strDiagnosis = "Diagnosis";
  m_strContrast = "Contrast";
  m_strScanner = "Scanner";
  m_strOthers = "Others";
  m_strProtocol = "Protocol";
  m_nApplyDay = 0;
  m_nApplyMonth = 0;
  m_nApplyYear = 2002;
  m_nTestDay = 2;
  m_nTestMonth = 1;
  m_nTestYear = 2002;
  return 1;
}

int CHospitalRecordqv::serialize(CArchive& ar) {
  CHospitalRecord& record = *this;
  return taggedRecord(ar, "HOSPITALRECORDS", kVersion, record, [](CArchive& a, CHospitalRecord& r) {
    exchangeFields(a, r.m_sReserved, r.m_nReserved, r.m_strReserved, r.m_strApplyDepartment, r.m_strApplyPhysician,
                   r.m_strApplyHospital, r.m_strDiagnosis, r.m_strContrast, r.m_strScanner, r.m_strOthers,
                   r.m_strProtocol, r.m_nApplyDay, r.m_nApplyMonth, r.m_nApplyYear, r.m_nTestDay, r.m_nTestMonth,
                   r.m_nTestYear);
  });
}

// ---- Image record ----

CMedicalImageRecords::CMedicalImageRecords() { m_strDatabaseDir = "C:\\ORVANELDATA\\"; }

int CMedicalImageRecords::reset() {
  m_strImageText1 = "No";
  m_strImageText2 = "No";
  m_strImageText3 = "Non";
  m_strImageText4 = "Non";
  m_strImageFilePath = "Non";
  m_strDatabaseDir = "Non";
  m_bUpdateImage = 0;
  m_pImage.reset();
  return 1;
}

int CMedicalImageRecords::resetBk() {
  m_strBkText1 = "Non";
  m_strBkMedium = "CD";
  m_uBk2 = 8;
  m_uBk3 = 1;
  m_uBk4 = 0;
  m_uBk5 = 0;
  m_strBkText2 = "Unknow";
  m_nBk6 = 0;
  return 1;
}

CString CMedicalImageRecords::getImageFilePath() {
  if (m_bImageInFile) return m_strImageFilePath;
  AfxMessageBox("No images or have been moved");
  return CString("NON");
}

void CMedicalImageRecords::holdImage(std::shared_ptr<CAnaDataqv> volume, uint32_t patientID) {
  m_pImage = std::move(volume);
  m_bImageInFile = 0;
  // A zero-padded stamp to the second and the patient ID, so that names of other moments or
  // other patients never meet; a name taken in the same second gets a number at the lay-off.
  const CTime now = CTime::GetCurrentTime();
  CString name;
  name.Format("%04d%02d%02d%02d%02d%02d.dat", now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
              now.GetMinute(), now.GetSecond());
  CString folder = m_strDatabaseDir;
  folder.TrimRight(CString("\\/"));
  if (folder.IsEmpty() || folder == CString("Non") || folder == CString("NON"))
    folder = CString(patient_record::imageFolder().c_str());
  const char* separator = folder.GetLength() > 0 && folder[0] == u'/' ? "/" : "\\";
  m_strImageFilePath.Format("%s%s%u_%s", folder.GetString(), separator, static_cast<unsigned>(patientID),
                            name.GetString());
}

int CMedicalImageRecords::layOffImage() {
  if (!m_pImage) return 0;
  const std::string target = patient_record::layOffTarget(m_strImageFilePath);
  if (target.empty()) {
    AfxMessageBox("File path error");
    return 0;
  }
  int error = 0;
  if (!patient_record::makePrivateFolders(target.substr(0, target.rfind('/')), &error)) {
    CString text;
    text.Format("Create Directory error:%d\n", error);
    AfxMessageBox(text);
    return 0;
  }
  // A new image gets a file of its own; an image read from its file goes back into it.
  std::string path = target;
  if (!m_bImageInFile) path = reserveNewFile(target);
  if (path.empty() || !writeObjectFile(path, *m_pImage)) {
    if (!path.empty() && !m_bImageInFile) ::unlink(path.c_str());
    AfxMessageBox("File could not be created ");
    return 0;
  }
  m_strImageFilePath = CString(path.c_str());
  m_pImage.reset();
  m_bImageInFile = 1;
  return 1;
}

CAnaDataqv* CMedicalImageRecords::loadImage(bool reload) {
  return loadHeld(m_pImage, m_bImageInFile, m_strImageFilePath, reload, &CAnaDataqv::serializeCAnaDataqvx,
                  [] { return std::shared_ptr<CAnaDataqv>(new (std::nothrow) CAnaDataqv); });
}

CMedicalImageRecords2Backup::CMedicalImageRecords2Backup() { reset(); }

CMedicalImageRecordsqv& CMedicalImageRecordsqv::operator=(const CMedicalImageRecordsqv& o) {
  m_strImageFilePath = o.m_strImageFilePath;
  m_strImageText1 = o.m_strImageText1;
  m_strImageText2 = o.m_strImageText2;
  m_strImageText3 = o.m_strImageText3;
  m_strImageText4 = o.m_strImageText4;
  m_nBk6 = o.m_nBk6;
  m_uBk2 = o.m_uBk2;
  m_uBk3 = o.m_uBk3;
  m_uBk4 = o.m_uBk4;
  m_uBk5 = o.m_uBk5;
  m_strBkText2 = o.m_strBkText2;
  m_strBkMedium = o.m_strBkMedium;
  m_strBkText1 = o.m_strBkText1;
  m_strDatabaseDir = o.m_strDatabaseDir;
  return *this;
}

int CMedicalImageRecordsqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MIRECORDS") << static_cast<int>(kVersion);
    ar << m_strImageFilePath << m_strImageText1 << m_strImageText2 << m_strImageText3 << m_strImageText4 << m_nBk6
       << m_uBk3 << m_uBk2 << m_uBk3 << m_uBk4 << m_uBk5 << m_strBkText2 << m_strBkMedium << m_strBkText1
       << m_strDatabaseDir << m_bImageInFile << m_strExtra;
    ar << static_cast<int>(m_pImage ? 1 : 0);
    ar.Flush();
    if (m_pImage && !m_pImage->serializeCAnaDataqvx(ar)) return 0;
    ar.Flush();
    return 1;
  }
  int version = 0;
  if (!readHead(ar, "MIRECORDS", version, {kVersionOld, kVersion}, kWrongImageFormat)) return 0;
  CMedicalImageRecords t(*this);
  ar >> t.m_strImageFilePath >> t.m_strImageText1 >> t.m_strImageText2 >> t.m_strImageText3 >> t.m_strImageText4 >>
      t.m_nBk6 >> t.m_uBk3 >> t.m_uBk2 >> t.m_uBk3 >> t.m_uBk4 >> t.m_uBk5 >> t.m_strBkText2 >> t.m_strBkMedium >>
      t.m_strBkText1 >> t.m_strDatabaseDir;
  if (version == kVersion) {
    int present = 0;
    ar >> t.m_bImageInFile >> t.m_strExtra >> present;
    t.m_pImage.reset();
    if (present == 1) {
      auto volume = std::make_shared<CAnaDataqv>();
      if (!volume->serializeCAnaDataqvx(ar)) {
        patient_record::noteFailure(kNotOurFile);
        return 0;
      }
      t.m_pImage = std::move(volume);
    }
  }
  static_cast<CMedicalImageRecords&>(*this) = t;
  return 1;
}

// ---- MEG/EEG record ----

CMEGDataqv* CMegEegRecord::loadMegEegData(bool reload) {
  return loadHeld(m_pDataset, m_bDatasetInFile, m_strDatasetPath, reload, &CMEGDataqv::serializeqv,
                  [] { return std::shared_ptr<CMEGDataqv>(new (std::nothrow) CMEGDataqv, DatasetDeleter()); });
}

int CMegEegRecord::setMEGData(CMEGDataqv* dataset) {
  if (m_pDataset && m_pDataset.get() != dataset) {
    if (AfxMessageBox("This is one dataset, do you would like to delete it?", MB_YESNO) != IDYES) {
      if (auto* deleter = std::get_deleter<DatasetDeleter>(m_pDataset)) deleter->owned = false;
    }
    m_pDataset.reset();
  }
  if (dataset && m_pDataset.get() != dataset) m_pDataset = std::shared_ptr<CMEGDataqv>(dataset, DatasetDeleter());
  return 1;
}
