// The acquisition configuration record and settings file.
#include "acquisition/digitiser/ph_digital_acquisition/PhAcqConfig.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "outside/ph_digital_data/DigitData.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <mutex>
#include <sys/stat.h>

namespace {

// Stores and loads one tagged record, the guide file path plus the dataset's transform when a
// dataset is attached, either as a guide file or behind a save count in the settings file.
// serialize writes the record and passes loading on to load, which reads into temporaries before
// it changes the object or the dataset. The other methods wrap these two in dialogs, archives and
// messages. Reading must keep the writing order of tag, version, path, flag and transform.
const char* const kTag = "GUIDCONFIGDATA";

// Guards g_folder. settingsPath copies the string under the lock and does its file system work
// after releasing it.
std::mutex g_folderMutex;
CString g_folder;

}  // namespace

void CPhAcqConfig::setSettingsFolder(const CString& folder) {
  std::lock_guard lock(g_folderMutex);
  g_folder = folder;
}

CString CPhAcqConfig::settingsPath() {
  CString folder;
  {
    std::lock_guard lock(g_folderMutex);
    folder = g_folder;
  }
  if (folder.IsEmpty()) {
    // The user's configuration folder, as the XDG rules name it.
    std::string base;
    // An XDG_CONFIG_HOME that is not absolute is ignored and HOME is tried next: HOME=/home/a
    // gives /home/a/.config/Soravex.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.config";
    if (base.empty()) return CString();
    folder = CString((base + "/Soravex").c_str());
  }
  const std::string f = folder.toUtf8();
  std::error_code ec;
  std::filesystem::create_directories(f, ec);
  // This test decides, not the result of the creation: an existing folder passes, while a plain
  // file of that name yields the empty path, which callers treat as failure.
  if (!std::filesystem::is_directory(f, ec)) return CString();
  ::chmod(f.c_str(), 0700);
  return folder + CString("/DigitDataPhQv.ini");
}

int CPhAcqConfig::serialize(CArchive& ar, CDigitDataqv* ds) {
  if (!ar.IsStoring()) return load(ar, ds, false);
  ar << CString(kTag);
  ar << int(kVersion);
  ar << m_strConfigPath;
  const int flag = ds ? 1 : 0;
  ar << flag;
  if (flag) ds->_00serializeTransformParm(ar);
  return 1;
}

int CPhAcqConfig::load(CArchive& ar, CDigitDataqv* ds, bool quiet) {
  CString tag, path;
  int version = 0, flag = 0;
  ar >> tag;
  // The version is read only behind a matching tag, so a foreign file is not parsed any further.
  if (tag == CString(kTag)) ar >> version;
  if (tag != CString(kTag) || version != kVersion) {
    if (!quiet) AfxMessageBox("Wrong file format!");
    return 0;
  }
  ar >> path >> flag;
  double transform[16];
  bool haveTransform = false;
  // With the flag set but no dataset the transform stays unread, which is harmless because it is
  // the last item of the record.
  if (flag && ds) {
    CDigitDataqv scratch;
    // The scratch dataset takes the read, so a failed or throwing transform leaves both ds and the
    // path as they were.
    if (!scratch._00serializeTransformParm(ar)) return 0;
    std::memcpy(transform, scratch.transform, sizeof transform);
    haveTransform = true;
  }
  m_strConfigPath = path;
  if (haveTransform) std::memcpy(ds->transform, transform, sizeof transform);
  return 1;
}

int CPhAcqConfig::saveConfig(const CString& path, CDigitDataqv* ds) {
  if (!afx::saveArchive(path, [&](CArchive& ar) { return serialize(ar, ds) == 1; })) {
    AfxMessageBox("File could not be opened ");
    return 0;
  }
  return 1;
}

int CPhAcqConfig::saveConfigAs(CDigitDataqv* ds) {
  CFileDialog dlg(FALSE, CString(), CString(), OFN_OVERWRITEPROMPT, CString(kGuideFilter));
  if (dlg.DoModal() != IDOK) return 0;
  CString path = dlg.GetPathName();
  CString lower = path;
  lower.MakeLower();
  // The lower-case copy serves only this test: "A.GCI" keeps its spelling and "A" becomes "A.gci".
  if (lower.Find(CString(".gci")) < 0) path += CString(".gci");
  return saveConfig(path, ds);
}

int CPhAcqConfig::saveConfigOrAsk(CDigitDataqv* ds) {
  return m_strConfigPath.IsEmpty() ? saveConfigAs(ds) : saveConfig(m_strConfigPath, ds);
}

int CPhAcqConfig::openConfigAsk(CDigitDataqv* ds) {
  CFileDialog dlg(TRUE, CString(), CString(), OFN_ALLOWMULTISELECT, CString(kGuideFilter));
  if (dlg.DoModal() != IDOK) return 0;
  return openConfig(dlg.GetPathName(), ds);
}

int CPhAcqConfig::openConfig(const CString& path, CDigitDataqv* ds) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) {
    AfxMessageBox("File could not be opened ");
    return 0;
  }
  try {
    CArchive ar(&file, CArchive::load);
    return load(ar, ds, false);
  } catch (CException& e) {
    e.Delete();
    AfxMessageBox("Wrong file format!");
    return 0;
  }
}

int CPhAcqConfig::readSettings(CDigitDataqv* ds) {
  const CString path = settingsPath();
  CFile file;
  if (path.IsEmpty() || !file.Open(path, CFile::modeRead)) return 0;
  try {
    CArchive ar(&file, CArchive::load);
    int count = 0;
    ar >> count;
    // A second record takes the load, so the count and the path change together or not at all.
    CPhAcqConfig record;
    record.m_strConfigPath = m_strConfigPath;
    if (!record.load(ar, ds, true)) return 0;
    m_nSaveCount = count;
    m_strConfigPath = record.m_strConfigPath;
    return 1;
  } catch (CException& e) {
    e.Delete();
    return 0;
  }
}

int CPhAcqConfig::writeSettings(CDigitDataqv* ds) {
  const CString path = settingsPath();
  // The member follows only after a successful save: holding 4, the file gets 5, and a failure
  // leaves 4, so the next try writes 5 again.
  const int count = m_nSaveCount + 1;
  const bool ok = !path.IsEmpty() && afx::saveArchive(path, [&](CArchive& ar) {
    ar << count;
    return serialize(ar, ds) == 1;
  });
  if (!ok) {
    AfxMessageBox(CString("File could not be opened ") + path);
    return 0;
  }
  m_nSaveCount = count;
  return 1;
}
