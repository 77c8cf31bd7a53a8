// The shared parts of the report's list boxes and records.
#include "records/medimage_report/ReportListParts.h"

#include "afx/SafeSave.h"
#include "afxui/Menu.h"
#include "records/medimage_report/ReportTemplate.h"
#include "records/patient_record/PatientRecordFace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace medreport {

// Holds the archive steps, the pop-up menu and the owner-only file save that the report's list
// boxes and records share. Loaders check a version or a count before reading on, and a bad one
// shows the format message and reaches the caller as false or -1. The store and load functions
// come in pairs whose field order must stay equal, because the archive holds the bare values one
// after the other.
bool readVersion(CArchive& ar, INT32& version, std::initializer_list<INT32> accepted) {
  ar >> version;
  for (INT32 v : accepted)
    if (version == v) return true;
  wrongFormat();
  return false;
}

PatientAgeAndId patientAgeAndId(const CPatientRecordFaceqv& face) {
  PatientAgeAndId texts;
  texts.age.Format("%d Y", static_cast<int>(face.m_patientData.m_nAgeYears));
  texts.id.Format("%d", static_cast<int>(face.getHospitalID()));
  return texts;
}

void trackShowMenu(CWnd* owner, UINT menuId, UINT showId, bool shown, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    // MF_BYCOMMAND makes `showId` a command identifier; without it a position in the menu could be
    // meant.
    popup->CheckMenuItem(showId, MF_BYCOMMAND | (shown ? MF_CHECKED : MF_UNCHECKED));
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
  }
  menu.DestroyMenu();
}

void storeTextItems(CArchive& ar, INT32 current, INT32 count, const TextItemArrays& items) {
  ar << current << count;
  for (INT32 i = 0; i < count; ++i) {
    // `shows` is the one array read without a length check, so `count` must not be larger than its
    // size.
    const size_t k = static_cast<size_t>(i);
    ar << (k < items.kinds.size() ? items.kinds[k] : 1) << items.shows[k]
       << (k < items.texts.size() ? items.texts[k] : CString())
       << (k < items.names.size() ? items.names[k] : CString());
  }
}

INT32 loadTextItems(CArchive& ar, INT32& current, const TextItemArrays& items) {
  INT32 n = 0;
  // `current` takes the stored value before the count is checked, so it changes even when -1 is
  // returned.
  ar >> current >> n;
  // An item takes at least 5 bytes of numbers and two 1-byte empty texts.
  if (!countFits(ar, n, 7)) return -1;
  std::vector<INT32> kinds;
  std::vector<BYTE> shows;
  std::vector<CString> texts, names;
  for (INT32 i = 0; i < n; ++i) {
    INT32 kind = 0;
    BYTE show = 0;
    CString text, name;
    ar >> kind >> show >> text >> name;
    kinds.push_back(kind);
    shows.push_back(show);
    texts.push_back(text);
    names.push_back(name);
  }
  // The members of `items` are references, so these moves replace the caller's own arrays although
  // `items` is const.
  items.kinds = std::move(kinds);
  items.shows = std::move(shows);
  items.texts = std::move(texts);
  items.names = std::move(names);
  return n;
}

namespace {

// Appends to `out` without clearing it, so entries already there stay in front of the ones read.
bool readStrings(CArchive& ar, std::vector<CString>& out) {
  const ULONGLONG n = ar.ReadCount();
  // A text takes at least its one length byte.
  if (n > ar.GetRemaining()) {
    wrongFormat();
    return false;
  }
  for (ULONGLONG i = 0; i < n; ++i) {
    CString s;
    ar >> s;
    out.push_back(s);
  }
  return true;
}

}  // namespace

bool loadOlderImageArrays(CArchive& ar, std::vector<BYTE>& shows, std::vector<CString>& paths,
                          std::vector<CString>& names) {
  const ULONGLONG n = ar.ReadCount();
  // Each show flag is one byte, so the count can be compared directly with the bytes left.
  if (n > ar.GetRemaining()) {
    wrongFormat();
    return false;
  }
  shows.resize(static_cast<size_t>(n));
  if (n) ar.ReadArray(shows.data(), static_cast<size_t>(n));
  // Paths come before names in the record, and a refused path count stops the reading there.
  return readStrings(ar, paths) && readStrings(ar, names);
}

void storeOlderImageArrays(CArchive& ar, const std::vector<BYTE>& shows, const std::vector<CString>& paths,
                           const std::vector<CString>& names) {
  // Each array carries its own count, so the three may differ in length and still be read back.
  ar.WriteCount(shows.size());
  for (BYTE b : shows) ar << b;
  ar.WriteCount(paths.size());
  for (const CString& s : paths) ar << s;
  ar.WriteCount(names.size());
  for (const CString& s : names) ar << s;
}

bool saveOwnerOnly(const CString& path, const std::function<bool(CArchive&)>& write) {
  const std::string target = path.toUtf8();
  // A new file is made owner-only first, so that the saved file keeps those permissions.
  bool made = false;
  // O_EXCL makes the open fail when the file exists, so `made` is set only for a file created here
  // and a failed save does not remove an earlier report.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    made = true;
  }
  if (!afx::saveArchive(path, write)) {
    if (made) ::unlink(target.c_str());
    return false;
  }
  ::chmod(target.c_str(), 0600);
  return true;
}

}  // namespace medreport
