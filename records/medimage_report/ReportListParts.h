// What the report's list boxes of both report builds do alike: the pop-up menu with its "Show"
// check, listing the item names, dropping an index from parallel arrays, the text items' record
// and the older image list's array record, the version ahead of a report record, and the
// owner-only save of a report file, and a patient record's age and id texts.
#pragma once

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>

class CPatientRecordFaceqv;

namespace medreport {

// The information list's "Age" ("<years> Y") and "HID" texts of a patient record.
struct PatientAgeAndId {
  CString age;
  CString id;
};
PatientAgeAndId patientAgeAndId(const CPatientRecordFaceqv& face);

void wrongFormat();

// Reads a record's version into `version`; false, after the format message, when it is none of
// `accepted`.
bool readVersion(CArchive& ar, INT32& version, std::initializer_list<INT32> accepted);
// The same for the one version `expected`.
inline bool readVersion(CArchive& ar, INT32 expected) {
  INT32 version = 0;
  return readVersion(ar, version, {expected});
}

// Opens the pop-up menu `menuId` at the point with its "Show" command checked when `shown`.
void trackShowMenu(CWnd* owner, UINT menuId, UINT showId, bool shown, CPoint point);

// Lists the first `count` names in the box, calling `added(at, index)` for each entry listed
// (false stops); a name the box refuses shows "Insert item error!" and stops. False when stopped.
template <class Added>
bool listNames(CListBox& box, const std::vector<CString>& names, int count, Added&& added) {
  box.ResetContent();
  for (int i = 0; i < count; ++i) {
    const size_t k = static_cast<size_t>(i);
    const int at = box.AddString(k < names.size() ? names[k] : CString());
    if (at < 0) {
      AfxMessageBox(CString("Insert item error!"));
      return false;
    }
    if (!added(at, k)) return false;
  }
  return true;
}

// Drops entry k from each array that has it.
template <class... Arrays>
void eraseAt(size_t k, Arrays&... arrays) {
  auto erase = [k](auto& v) {
    if (k < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(k));
  };
  (erase(arrays), ...);
}

// The text items' record: the current index, the count and each item's kind, show flag, text
// and name. Storing writes the first `count` items (missing kinds as 1, texts and names empty).
struct TextItemArrays {
  std::vector<INT32>& kinds;
  std::vector<BYTE>& shows;
  std::vector<CString>& texts;
  std::vector<CString>& names;
};
void storeTextItems(CArchive& ar, INT32 current, INT32 count, const TextItemArrays& items);
// Reads the record into new arrays and puts them in place only when the whole record was read;
// the count read, or -1 (the arrays untouched) for a count the archive cannot hold.
INT32 loadTextItems(CArchive& ar, INT32& current, const TextItemArrays& items);

// The older image list's arrays in their array forms: the show flags as a byte array, then the
// paths and the names as string arrays. False, with the format message, for a count the
// archive cannot hold.
bool loadOlderImageArrays(CArchive& ar, std::vector<BYTE>& shows, std::vector<CString>& paths,
                          std::vector<CString>& names);
void storeOlderImageArrays(CArchive& ar, const std::vector<BYTE>& shows, const std::vector<CString>& paths,
                           const std::vector<CString>& names);

// A record behind its version: storing writes the version and the body (then flushes the
// archive when `flush`); loading reads the version and the body only when it is `version`,
// otherwise shows the format message and gives 0.
template <class Body>
int versionedRecord(CArchive& ar, INT32 version, bool flush, Body&& body) {
  if (ar.IsStoring()) {
    ar << version;
    const int ok = body(ar);
    if (flush) ar.Flush();
    return ok;
  }
  if (!readVersion(ar, version)) return 0;
  return body(ar);
}

// Saves a report file through `write`; a file it makes is owner-only from the start, and the saved
// file is owner-only. False (a file it made removed again) when the file cannot be written.
bool saveOwnerOnly(const CString& path, const std::function<bool(CArchive&)>& write);

}  // namespace medreport
