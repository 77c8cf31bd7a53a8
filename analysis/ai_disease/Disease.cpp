// The disease model: defaults, symptoms, registered dialogs and the "DISEASEQV" archive.
#include "Disease.h"

#include <cstdlib>

#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afxui/Dialog.h"

namespace {

// Keeps one disease in memory: label texts, numbers, a list of symptom records and three lists of
// item records. The lists own raw pointers, so reset, load and destruction free the records before
// the pointers are dropped. Adding and deleting symptoms keep up a current index, curSymptom,
// which callers can name by passing -1. Dialogs sit in a separate list that is not owned and are
// messaged on request. Saving writes a tag, a version and the body; loading fills a second disease
// and then moves its contents across.
constexpr int kDiseaseVersion = 20170612;
const char* const kNotDiseaseFile = "The opened file is not disease file or corrupted!";
const char* const kWrongDiseaseVersion = "Wrong Disease file format!!?";

std::tm systemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

CDisease02Prcs::LocalClock g_localClock = &systemLocalTime;

// Smallest stored size of one list entry (its presence flag), to check counts from the file.
constexpr size_t kEntryFlagBytes = 4;

}  // namespace

CDisease::~CDisease() {
  deleteSymptoms(symptoms);
  deleteItems(itemListA);
  deleteItems(itemListB);
  deleteItems(itemListC);
}

// The array holds void pointers, so the cast is needed for the record's destructor to run and free
// its strings. Emptying the array afterwards makes a second call harmless.
void CDisease::deleteSymptoms(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<SYMPTOM_WT*>(list[i]);
  list.RemoveAll();
}

void CDisease::deleteItems(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<DISEASE_ITEM*>(list[i]);
  list.RemoveAll();
}

// These values repeat the member initializers of the class; change both together, or a reset
// disease would differ in its numbers from a new one.
void CDisease::resetNumbers() {
  attrI0 = 1;
  attrL1 = -1;
  diseaseCode = -1;
  attrL3 = -1;
  nameCode = 1;
  attrD0 = 1.0;
  attrD1 = 1.0;
  attrD2 = 0.0;
  attrD3 = 0.0;
  attrI1 = -1;
  attrD4 = 1.0;
  attrD5 = 0.0;
  attrD6 = 0.0;
  attrD7 = -1.0;
  attrI2 = -1;
  attrD8 = 0.0;
  attrD9 = 0.0;
  attrD10 = 0.0;
}

int CDisease::resetData() {
  resetNumbers();
  className.Empty();
  diagnosis.Empty();
  typeName.Empty();
  deleteSymptoms(symptoms);
  deleteItems(itemListA);
  deleteItems(itemListB);
  deleteItems(itemListC);
  return 1;
}

int CDisease::getIDiagSymp(CString& diagnosisOut, CString& symptomsOut) const {
  diagnosisOut = diagnosis;
  symptomsOut.Empty();
  for (INT_PTR i = 0; i < symptoms.GetSize(); ++i) {
    CString one;
    one.Format("(%d) %s; ", static_cast<int>(i + 1), static_cast<const SYMPTOM_WT*>(symptoms[i])->name);
    symptomsOut += one;
  }
  symptomsOut += "\n";
  return static_cast<int>(symptoms.GetSize());
}

int CDisease02Prcs::setUname(int code, CString newClassName, CString newDiagnosis, CString newTypeName) {
  nameCode = code;
  className = newClassName;
  diagnosis = newDiagnosis;
  typeName = newTypeName;
  return 1;
}

int CDisease02Prcs::addSymptom(CString name, CString description, int) {
  auto* s = new SYMPTOM_WT;
  s->standard = 1;
  s->uid = getDate2UID();
  s->name = name;
  s->description = description;
  s->aware = 10;
  s->oddsRatio = 100.0;
  s->exclusiveWeight = 0.0;
  s->inclusiveWeight = 100.0;
  // Add returns the index of the new last entry, so getSymptom(-1) now gives this record.
  curSymptom = static_cast<INT32>(symptoms.Add(s));
  return 1;
}

CDisease02Prcs::LocalClock CDisease02Prcs::setLocalClock(LocalClock clock) {
  LocalClock previous = g_localClock;
  g_localClock = clock ? clock : &systemLocalTime;
  return previous;
}

// Padding gives each field a fixed place: hour 9, minute 5 and second 7 become 090507. The 16
// digits do not fit in 32 bits, hence the 64-bit parse.
INT64 CDisease02Prcs::getDate2UID() {
  const std::tm t = g_localClock();
  CString text;
  text.Format("%d%.2d%.2d%.2d%.2d%.2d%.2d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
              t.tm_sec, 0);
  return std::strtoll(CStringA(text).GetString(), nullptr, 10);
}

SYMPTOM_WT* CDisease02Prcs::getSymptom(int index) const {
  const INT_PTR n = symptoms.GetSize();
  if (n <= 0) return nullptr;
  // Replaced before the clamping, which would otherwise turn -1 into 0. With three symptoms, 7
  // gives index 2 and -5 gives index 0.
  if (index == -1) index = curSymptom;
  if (index < 0) index = 0;
  if (index >= n) index = static_cast<int>(n - 1);
  return static_cast<SYMPTOM_WT*>(symptoms[index]);
}

int CDisease02Prcs::deleteSymptom(int index) {
  const INT_PTR n = symptoms.GetSize();
  if (n <= 0) return 0;
  if (index == -1) index = curSymptom;
  // No clamping here, unlike getSymptom: a bad index must not remove a neighbouring symptom.
  if (index < 0 || index >= n) return 0;
  delete static_cast<SYMPTOM_WT*>(symptoms[index]);
  symptoms.RemoveAt(index);
  const INT_PTR left = symptoms.GetSize();
  if (curSymptom < 0) curSymptom = 0;
  // With three symptoms and the last one current, deleting it moves curSymptom from 2 to 1.
  // Deleting a sole symptom leaves -1, which the next addSymptom replaces with 0.
  if (curSymptom >= left) curSymptom = static_cast<INT32>(left - 1);
  return 1;
}

int CDisease08Dlgview::dlgAdd(CDialog* dlg) {
  for (INT_PTR i = 0; i < dialogs.GetSize(); ++i)
    if (dialogs[i] == dlg) return 0;
  return static_cast<int>(dialogs.Add(dlg) + 1);
}

// Takes the pointer off the list and leaves the dialog itself alone. A dialog has to be removed
// before it is destroyed, since dlgSendMsg calls into the registered ones.
int CDisease08Dlgview::dlgRemove(CDialog* dlg, bool all) {
  if (all) {
    dialogs.RemoveAll();
    return 0;
  }
  for (INT_PTR i = 0; i < dialogs.GetSize(); ++i) {
    if (dialogs[i] == dlg) {
      dialogs.RemoveAt(i);
      return static_cast<int>(dialogs.GetSize());
    }
  }
  return -1;
}

int CDisease08Dlgview::dlgSendMsg(UINT msg) {
  for (INT_PTR i = 0; i < dialogs.GetSize(); ++i) {
    auto* dlg = static_cast<CDialog*>(dialogs[i]);
    // SendMessage returns after the message is handled, so the receivers run one after another
    // before this method returns.
    if (dlg && dlg->GetSafeHwnd()) dlg->SendMessage(msg, 0, 0);
  }
  return 1;
}

namespace {

void storeSymptom(CArchive& ar, const SYMPTOM_WT* s) {
  if (!s) {
    ar << INT32(0);
    return;
  }
  ar << INT32(1) << s->exclusiveWeight << s->inclusiveWeight << s->oddsRatio << s->standard << s->aware << s->uid
     << s->description << s->name;
}

void storeItem(CArchive& ar, const DISEASE_ITEM* it) {
  if (!it) {
    ar << INT32(0);
    return;
  }
  ar << INT32(1) << it->itemValue3 << it->itemValue4 << it->itemValue2 << it->itemValue0 << it->itemValue1
     << it->itemId << it->itemName;
}

// The count of a list from the file, refused when it is negative or larger than the data left.
bool readCount(CArchive& ar, INT64& n) {
  ar >> n;
  // The sign is tested first because the cast would turn a negative count into a huge one.
  return n >= 0 && ar.CanHold(static_cast<ULONGLONG>(n), kEntryFlagBytes);
}

// Mirrors the order in storeSymptom; the archive holds no field names, so a difference would put
// values into the wrong members.
void readBody(CArchive& ar, SYMPTOM_WT& s) {
  ar >> s.exclusiveWeight >> s.inclusiveWeight >> s.oddsRatio >> s.standard >> s.aware >> s.uid >> s.description >>
      s.name;
}

void readBody(CArchive& ar, DISEASE_ITEM& it) {
  ar >> it.itemValue3 >> it.itemValue4 >> it.itemValue2 >> it.itemValue0 >> it.itemValue1 >> it.itemId >>
      it.itemName;
}

// A counted list of entries, each a presence flag and, when 1, a record; empty slots are skipped.
template <class Record>
bool readList(CArchive& ar, CPtrArray& list) {
  INT64 n = 0;
  if (!readCount(ar, n)) return false;
  for (INT64 i = 0; i < n; ++i) {
    INT32 flag = 0;
    ar >> flag;
    // Three stored slots with one empty come back as two entries, so later indices move down.
    if (flag == 0) continue;
    auto* record = new Record;
    list.Add(record);  // owned by the list before anything else can throw
    readBody(ar, *record);
  }
  return true;
}

void moveList(CPtrArray& to, CPtrArray& from) {
  // Drops pointers without deleting records, so the target's records must already be freed, as
  // takeBody does. Emptying the source keeps its destructor from deleting what was moved.
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
  from.RemoveAll();
}

}  // namespace

int CDisease09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("DISEASEQV") << INT32(kDiseaseVersion);
    return serialize_20170612(ar);
  }
  // A damaged file must leave the disease as it was: the body is read into a scratch disease,
  // taken over only when all of it was read.
  CString tag;
  INT32 version = 0;
  try {
    ar >> tag;
    if (tag.Compare(CString("DISEASEQV")) != 0) {
      AfxMessageBox(kNotDiseaseFile, MB_OK);
      return 0;
    }
    ar >> version;
  } catch (const CArchiveException&) {
    AfxMessageBox(kNotDiseaseFile, MB_OK);
    return 0;
  }
  if (version != kDiseaseVersion) {
    AfxMessageBox(kWrongDiseaseVersion, MB_OK);
    return 0;
  }
  // Leaving early destroys scratch, and with it the records read so far.
  CDisease09File scratch;
  try {
    if (!scratch.serialize_20170612(ar)) {
      AfxMessageBox(kNotDiseaseFile, MB_OK);
      return 0;
    }
  } catch (const CArchiveException&) {
    AfxMessageBox(kNotDiseaseFile, MB_OK);
    return 0;
  }
  takeBody(scratch);
  return 1;
}

int CDisease09File::serialize_20170612(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << attrL1 << diseaseCode << attrI0 << attrL3 << nameCode << className << diagnosis << typeName;
    ar << attrD0 << attrD2 << attrD3 << attrD1 << attrD5 << attrD6 << attrD4 << attrI1;
    ar << attrD8 << attrD9 << attrD10 << attrD7 << attrI2;
    ar << INT64(symptoms.GetSize());
    for (INT_PTR i = 0; i < symptoms.GetSize(); ++i) storeSymptom(ar, static_cast<const SYMPTOM_WT*>(symptoms[i]));
    for (const CPtrArray* list : {&itemListA, &itemListB, &itemListC}) {
      ar << INT64(list->GetSize());
      for (INT_PTR i = 0; i < list->GetSize(); ++i) storeItem(ar, static_cast<const DISEASE_ITEM*>((*list)[i]));
    }
    return 1;
  }
  resetData();
  ar >> attrL1 >> diseaseCode >> attrI0 >> attrL3 >> nameCode >> className >> diagnosis >> typeName;
  ar >> attrD0 >> attrD2 >> attrD3 >> attrD1 >> attrD5 >> attrD6 >> attrD4 >> attrI1;
  ar >> attrD8 >> attrD9 >> attrD10 >> attrD7 >> attrI2;
  if (!readList<SYMPTOM_WT>(ar, symptoms)) return 0;
  for (CPtrArray* list : {&itemListA, &itemListB, &itemListC})
    if (!readList<DISEASE_ITEM>(ar, *list)) return 0;
  return 1;
}

// The reset frees the old records before moveList replaces the pointers. curSymptom and dialogs
// are not taken over, so registrations survive a load. A new stored field needs a line here and in
// both halves of serialize_20170612.
void CDisease09File::takeBody(CDisease09File& from) {
  resetData();
  attrI0 = from.attrI0;
  attrL1 = from.attrL1;
  diseaseCode = from.diseaseCode;
  attrL3 = from.attrL3;
  nameCode = from.nameCode;
  className = from.className;
  diagnosis = from.diagnosis;
  typeName = from.typeName;
  attrD0 = from.attrD0;
  attrD1 = from.attrD1;
  attrD2 = from.attrD2;
  attrD3 = from.attrD3;
  attrI1 = from.attrI1;
  attrD4 = from.attrD4;
  attrD5 = from.attrD5;
  attrD6 = from.attrD6;
  attrD7 = from.attrD7;
  attrI2 = from.attrI2;
  attrD8 = from.attrD8;
  attrD9 = from.attrD9;
  attrD10 = from.attrD10;
  moveList(symptoms, from.symptoms);
  moveList(itemListA, from.itemListA);
  moveList(itemListB, from.itemListB);
  moveList(itemListC, from.itemListC);
}
