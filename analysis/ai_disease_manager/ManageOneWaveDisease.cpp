// The one-wave disease records and the knowledge base manager with their archives.
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "analysis/ai_disease/Disease.h"
#include "analysis/ai_disease_manager/KbMeArchiveTag.h"
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"
#include "analysis/ai_disease_manager/KbMeWaveSample.h"

namespace {

// Holds one-wave disease records, each pairing a knowledge item with its diseases, and the manager
// that creates, selects, deletes, loads and saves them. New items pass through appendNewRecord,
// which takes ownership, stamps and signs the record and lets the first one complete the identity
// of the base. Saving goes from manager to record to item, each level writing its own tag and
// version; loading runs the same path into a fresh manager and then moves the contents over.
// Clock, author prompt and manager dialog are replaceable functions kept in function statics,
// shared by the whole process.
OneWaveDiseaseClock& clockSlot() {
  static OneWaveDiseaseClock slot;
  return slot;
}

OneWaveDiseaseAuthorPrompt& authorSlot() {
  static OneWaveDiseaseAuthorPrompt slot;
  return slot;
}

// Empty when no prompt is installed, which lets the callers fall through to the login name.
CString askAuthor() { return authorSlot() ? authorSlot()() : CString(); }

// With 3 entries, index 7 becomes 2 and -4 becomes 0. An empty list also gives 0, so callers that
// index with the result test for an empty list first.
int clampIndex(int index, int count) { return std::clamp(index, 0, std::max(count - 1, 0)); }

// Forgets a record's or a knowledge base's creation number, names and protection.
template <class Owner>
void clearIdentity(Owner& o) {
  // -1 marks a missing number; checkInitDatabase stamps a new one only when it finds this value.
  o.uid = -1;
  o.name.Empty();
  o.note.Empty();
  o.author.Empty();
  o.protectMode = 0;
}

// YYYYMMDDhhmmss of the local time as a number, with two more digits 00 when asked.
INT64 localTimeNumber(bool twoMoreDigits) {
  const std::tm t = oneWaveDiseaseLocalTime();
  CString text;
  // tm_year counts from 1900 and tm_mon from 0, hence the additions. The fixed two-digit fields
  // make later times larger numbers, and even with the two extra digits the 16 digits fit into
  // INT64.
  text.Format("%d%.2d%.2d%.2d%.2d%.2d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  if (twoMoreDigits) text += "00";
  return std::atoll(CStringA(text).GetString());
}

// A counted list of optional objects: the count, then for each slot a presence flag (0 or 1) and
// the object. Loading appends what it reads and refuses negative counts and other flags.
template <class T>
int serializeSlots(CArchive& ar, CArray<T*, T*>& slots) {
  // Empty slots are written but not restored: a list of A, null, B is stored with count 3 and
  // flags 1, 0, 1 and loads as A, B, so B moves from index 2 to 1. When loading fails midway, the
  // objects already appended stay in slots and are left to its owner.
  if (ar.IsStoring()) {
    ar << static_cast<INT64>(slots.GetSize());
    for (INT_PTR i = 0; i < slots.GetSize(); ++i) {
      ar << static_cast<INT32>(slots[i] ? 1 : 0);
      if (slots[i] && !slots[i]->serialize(ar)) return 0;
    }
    return 1;
  }
  INT64 count = 0;
  ar >> count;
  if (count < 0) return 0;
  for (INT64 i = 0; i < count; ++i) {
    INT32 present = 0;
    ar >> present;
    if (present == 0) continue;
    if (present != 1) return 0;
    // Held by a unique_ptr until it is complete, so an object whose reading fails or throws is
    // freed and does not enter the list.
    auto object = std::make_unique<T>();
    if (!object->serialize(ar)) return 0;
    slots.Add(object.release());
  }
  return 1;
}

const char* const kAwdFilter = "AI One Wave Disease(*.awd)|*.awd|All Files(*.*)|*.*||";

}  // namespace

// Returns the clock that was in force, so a caller can put it back later. Installing an empty
// function returns to the system time.
OneWaveDiseaseClock setOneWaveDiseaseClock(OneWaveDiseaseClock clock) {
  return std::exchange(clockSlot(), std::move(clock));
}

std::tm oneWaveDiseaseLocalTime() {
  if (clockSlot()) return clockSlot()();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

OneWaveDiseaseAuthorPrompt setOneWaveDiseaseAuthorPrompt(OneWaveDiseaseAuthorPrompt prompt) {
  return std::exchange(authorSlot(), std::move(prompt));
}

CString oneWaveDiseaseComputerName() {
  utsname u{};
  if (uname(&u) != 0) return CString();
  std::string host = u.nodename;
  // Only the part before the first dot is kept: "station.local" gives "station". Without a dot,
  // find returns npos and substr takes the whole name.
  return CString(host.substr(0, host.find('.')).c_str());
}

CString oneWaveDiseaseLoginName() {
  passwd pw{};
  passwd* found = nullptr;
  char buffer[4096];
  // found points to pw, whose strings lie in the local buffer, so the name has to be copied into a
  // CString before returning. USER is asked only when the account lookup gives no name.
  if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
    return CString(found->pw_name);
  const char* user = std::getenv("USER");
  return user ? CString(user) : CString();
}

// ---- record ----------------------------------------------------------------------------------

COneWaveDisease::~COneWaveDisease() {
  delete kbItem;
  for (INT_PTR i = 0; i < diseases.GetSize(); ++i) delete diseases[i];
}

int COneWaveDisease02Prcs::cleanData() {
  // Items are destroyed through their virtual destructor, whatever kbType says.
  delete kbItem;
  // Cleared so that the destructor or a second cleanData does not delete the item again.
  kbItem = nullptr;
  for (INT_PTR i = 0; i < diseases.GetSize(); ++i) delete diseases[i];
  diseases.RemoveAll();
  return 1;
}

int COneWaveDisease02Prcs::reset() {
  cleanData();
  clearIdentity(*this);
  return 1;
}

// Stamps a new number at each call, whatever uid held before; the manager's checkInitDatabase, in
// contrast, tests for -1 first.
INT64 COneWaveDisease02Prcs::checkInitUID() {
  uid = localTimeNumber(true);
  return uid;
}

// Fills only what is empty, the name as well as the author. For the author the order is the value
// already there, then the prompt, then the login name, which is taken only with useHostNames.
int COneWaveDisease02Prcs::getDefaultAuthor(bool useHostNames) {
  if (name.IsEmpty() && useHostNames) name = oneWaveDiseaseComputerName();
  if (author.IsEmpty()) author = askAuthor();
  if (author.IsEmpty() && useHostNames) author = oneWaveDiseaseLoginName();
  return 1;
}

// A record that already has a disease is left alone, so repeated calls add no second entry.
int COneWaveDisease02Prcs::checkInitDiseaseEpilepsy() {
  if (diseases.GetSize() > 0) return 1;
  auto* epilepsy = new CDiseaseqvEpilepsyqv;
  epilepsy->addSeizureType();
  diseases.Add(epilepsy);
  curDisease = static_cast<INT32>(diseases.GetSize() - 1);
  return 1;
}

// Each disease ends with a line break, so two of them give two lines. A null slot adds an empty
// line, and a record without diseases gives "None", not an empty text.
CString COneWaveDisease02Prcs::getAllDiseaseName() const {
  if (diseases.GetSize() == 0) return CString("None");
  CString all;
  for (INT_PTR i = 0; i < diseases.GetSize(); ++i) {
    CString diagnosis, symptoms;
    if (diseases[i]) diseases[i]->getIDiagSymp(diagnosis, symptoms);
    all += diagnosis + CString("\n");
  }
  return all;
}

CString COneWaveDisease02Prcs::getAllDiseaseInfo() const {
  if (diseases.GetSize() == 0) return CString("None");
  CString all;
  for (INT_PTR i = 0; i < diseases.GetSize(); ++i) {
    CString diagnosis, symptoms, one;
    if (diseases[i]) diseases[i]->getIDiagSymp(diagnosis, symptoms);
    one.Format("%d):%s \n %s \n", static_cast<int>(i + 1), diagnosis, symptoms);
    all += one;
  }
  return all;
}

// An index of -1 means the current disease. The call also moves the selection: with 3 diseases,
// getDisease(7) returns the third and sets curDisease to 2.
CDiseaseqv* COneWaveDisease02Prcs::getDisease(int index) {
  const int count = static_cast<int>(diseases.GetSize());
  if (count == 0) return nullptr;
  curDisease = clampIndex(index == -1 ? curDisease : index, count);
  return diseases[curDisease];
}

// The list owns the new disease, so the caller may fill it in but must not delete it. It becomes
// the current one.
CDiseaseqv* COneWaveDisease02Prcs::addDisease() {
  auto* disease = new CDiseaseqv;
  diseases.Add(disease);
  curDisease = static_cast<INT32>(diseases.GetSize() - 1);
  return disease;
}

// Returns how many diseases are left, so 0 can mean that the last one was just deleted or that
// there was none.
int COneWaveDisease02Prcs::deleteDisease(int index) {
  const int count = static_cast<int>(diseases.GetSize());
  if (count == 0) return 0;
  const int at = clampIndex(index == -1 ? curDisease : index, count);
  // Nothing else owns the disease once it leaves the list, so it is destroyed here.
  delete diseases[at];
  diseases.RemoveAt(at);
  // Brings the selection back into range: with 3 diseases and curDisease 2, deleting the last
  // gives clampIndex(2, 2) = 1.
  curDisease = clampIndex(curDisease, count - 1);
  return count - 1;
}

int COneWaveDisease02Prcs::setFilterParam(CFilterDcLtSettingqv* filter, int copy) {
  if (kbItem) kbItem->setFilterParam(filter, copy);
  return 1;
}

CFilterDcLtSettingqv* COneWaveDisease02Prcs::getFilterParam() const { return kbItem ? kbItem->filterSetting : nullptr; }

int COneWaveDisease09File::_01serializeMeBase(CArchive& ar, INT32 version) {
  if (ar.IsStoring()) {
    ar << static_cast<INT32>(kbItem ? 1 : 0);
    if (!kbItem) return 1;
    // kbType selects the class for the casts below, so it must agree with the real class of the
    // item. The layout is an item flag, the kind, a data flag and then the data of the item.
    const INT32 kind = kbItem->kbType;
    ar << kind;
    if (kind == 0) {
      ar << static_cast<INT32>(1);
      return static_cast<CKbMeWaveSampleqv*>(kbItem)->serialize(ar);
    }
    if (kind == 1) {
      ar << static_cast<INT32>(1);
      return static_cast<CKbMeStatisticqv*>(kbItem)->serialize(ar);
    }
    // Criteria items are carried from the new version on.
    if (kind == 2 && version >= kVersion) {
      ar << static_cast<INT32>(1);
      return static_cast<CKbMeWaveCriteriaqv*>(kbItem)->serialize(ar);
    }
    // A kind that cannot be written keeps its number but carries no data. On loading, the 0 makes
    // the reader stop there and leave the record without an item.
    ar << static_cast<INT32>(0);
    return 1;
  }
  INT32 hasItem = 0, kind = 0, hasData = 0;
  ar >> hasItem;
  if (hasItem == 0) return 1;
  if (hasItem != 1) return 0;
  ar >> kind >> hasData;
  if (hasData == 0) return 1;
  if (hasData != 1) return 0;
  std::unique_ptr<CKbMeBaseqv> item;
  // Stays 0 when no branch takes the kind, which leads to the refusal below.
  int ok = 0;
  if (kind == 0) {
    auto sample = std::make_unique<CKbMeWaveSampleqv>();
    ok = sample->serialize(ar);
    item = std::move(sample);
  } else if (kind == 1) {
    auto statistic = std::make_unique<CKbMeStatisticqv>();
    ok = statistic->serialize(ar);
    item = std::move(statistic);
  } else if (kind == 2 && version >= kVersion) {
    auto criteria = std::make_unique<CKbMeWaveCriteriaqv>();
    ok = criteria->serialize(ar);
    item = std::move(criteria);
  }
  // Item data of a kind this file cannot hold cannot be skipped: the file is refused.
  if (!ok) return 0;
  // The old pointer is overwritten, not deleted, so kbItem must be null by now. serialize sees to
  // that with cleanData.
  kbItem = item.release();
  return 1;
}

// The stored order is item, diseases, identity, for both versions; the version only decides
// whether a criteria item may occur.
int COneWaveDisease09File::serialize_20170615(CArchive& ar, INT32 version) {
  if (!_01serializeMeBase(ar, version)) return 0;
  if (!serializeSlots(ar, diseases)) return 0;
  if (ar.IsStoring()) {
    ar << uid << name << note << author << protectMode;
    return 1;
  }
  ar >> uid >> name >> note >> author >> protectMode;
  // The selection is not stored, so the one from before loading is fitted to the new list.
  curDisease = clampIndex(curDisease, static_cast<int>(diseases.GetSize()));
  return 1;
}

int COneWaveDisease09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("ONEWAVEDISEASE") << kVersion;
    return serialize_20170615(ar, kVersion);
  }
  INT32 version = 0;
  if (!readKbMeItemHead(ar, "ONEWAVEDISEASE", {kVersion, kVersionOld}, version, "Wrong Wave-Disease file format!!?",
                        "The opened file is not wave-disease file or corrupted!"))
    return 0;
  // A wrong tag or version has returned by now with the record unchanged. From here on its old
  // item and diseases are gone, even if the rest cannot be read.
  cleanData();
  return serialize_20170615(ar, version);
}

// ---- manager ---------------------------------------------------------------------------------

CManageOneWaveDisease::~CManageOneWaveDisease() {
  for (INT_PTR i = 0; i < records.GetSize(); ++i) delete records[i];
}

// Takes ownership of item, which the record deletes later. The record is numbered and signed
// before the user is asked about epileptic activity; answering no leaves its disease list empty.
int CManageOneWaveDisease02Prcs::appendNewRecord(CKbMeBaseqv* item) {
  auto* record = new COneWaveDiseaseqv;
  record->kbItem = item;
  record->checkInitUID();
  // The knowledge base's author signs its new records, and the first record's author becomes the
  // base's, so the user is asked once, not for every record.
  if (record->author.IsEmpty()) record->author = author;
  record->getDefaultAuthor(useHostNames);
  if (AfxMessageBox("Is epileptic activity? ", MB_YESNO) == IDYES) record->checkInitDiseaseEpilepsy();
  records.Add(record);
  if (records.GetSize() == 1) {
    // Has to come before checkInitDatabase, which asks for an author when the base has none.
    if (author.IsEmpty()) author = record->author;
    checkInitDatabase();
  }
  curRecord = static_cast<INT32>(records.GetSize() - 1);
  return 1;
}

int CManageOneWaveDisease02Prcs::addOneWave(double* wave, INT64 first, INT64 last, double sampleRate,
                                            CFilterDcLtSettingqv* filter, int copy, CString chnlTypeName,
                                            CString chnlName, int chnlType, int chnlIndex) {
  if (!wave) return 0;
  auto sample = std::make_unique<CKbMeWaveSampleqv>();
  if (!sample->setdOneWave(wave, first, last, sampleRate, filter, copy, chnlTypeName, chnlName, chnlType, chnlIndex))
    return 0;
  // setdOneWave does not apply the filter, so it is set here, before the record takes the sample.
  sample->setFilterParam(filter, copy);
  appendNewRecord(sample.release());
  // Gives the number of samples, 1000 for first 0 and last 999, while the statistic and criteria
  // calls return the 1 of appendNewRecord.
  return static_cast<int>(last - first + 1);
}

namespace {

// Which statistics a new item gets: the whole stretch, its two halves with their change, or both.
enum class StatSets { both, whole, dual };

// Fills the chosen sets and passes the item to append, which takes ownership. If one set fails,
// the unique_ptr frees the item and no record is made. With both sets, a stretch of 5 samples is
// therefore refused, as the halves need 7, although the whole-stretch set alone needs only 4.
int addStatistic(CManageOneWaveDisease02Prcs& manager, StatSets sets, double* wave, INT64 first, INT64 last,
                 double sampleRate, CFilterDcLtSettingqv* filter, int copy, const CString& chnlTypeName,
                 const CString& chnlName, int chnlType, int chnlIndex,
                 const std::function<int(CKbMeBaseqv*)>& append) {
  if (!wave) return 0;
  auto statistic = std::make_unique<CKbMeStatisticqv>();
  if (sets != StatSets::whole &&
      !statistic->setWave4StatDwB(wave, first, last, sampleRate, filter, copy, chnlTypeName, chnlName, chnlType,
                                  chnlIndex))
    return 0;
  if (sets != StatSets::dual &&
      !statistic->setWave4StatB(wave, first, last, sampleRate, filter, copy, chnlTypeName, chnlName, chnlType,
                                chnlIndex))
    return 0;
  return append(statistic.release());
}

}  // namespace

int CManageOneWaveDisease02Prcs::addWave2Stat(double* wave, INT64 first, INT64 last, double sampleRate,
                                              CFilterDcLtSettingqv* filter, int copy, CString chnlTypeName,
                                              CString chnlName, int chnlType, int chnlIndex) {
  return addStatistic(*this, StatSets::both, wave, first, last, sampleRate, filter, copy, chnlTypeName, chnlName,
                      chnlType, chnlIndex, [this](CKbMeBaseqv* item) { return appendNewRecord(item); });
}

int CManageOneWaveDisease02Prcs::setWave2StatB(double* wave, INT64 first, INT64 last, double sampleRate,
                                               CFilterDcLtSettingqv* filter, int copy, CString chnlTypeName,
                                               CString chnlName, int chnlType, int chnlIndex) {
  return addStatistic(*this, StatSets::whole, wave, first, last, sampleRate, filter, copy, chnlTypeName, chnlName,
                      chnlType, chnlIndex, [this](CKbMeBaseqv* item) { return appendNewRecord(item); });
}

int CManageOneWaveDisease02Prcs::setWave2StatDwB(double* wave, INT64 first, INT64 last, double sampleRate,
                                                 CFilterDcLtSettingqv* filter, int copy, CString chnlTypeName,
                                                 CString chnlName, int chnlType, int chnlIndex) {
  return addStatistic(*this, StatSets::dual, wave, first, last, sampleRate, filter, copy, chnlTypeName, chnlName,
                      chnlType, chnlIndex, [this](CKbMeBaseqv* item) { return appendNewRecord(item); });
}

// Needs no wave: the item starts from the defaults set in its constructor, to be changed in its
// setup dialog.
int CManageOneWaveDisease02Prcs::addWave2Criteria() { return appendNewRecord(new CKbMeWaveCriteriaqv); }

int CManageOneWaveDisease02Prcs::getTotalAiKnowledgeItem() const { return static_cast<int>(records.GetSize()); }

// -1 means the current record and other values are clamped. Unlike getDisease, this leaves the
// selection where it is; setCurrentW2D moves it.
COneWaveDiseaseqv* CManageOneWaveDisease02Prcs::getOneWaveDisease(int index) {
  const int count = getTotalAiKnowledgeItem();
  if (count == 0) return nullptr;
  return records[clampIndex(index == -1 ? curRecord : index, count)];
}

// Returns the index really selected. For an empty base this is 0 as well, so the result does not
// prove that a record exists.
int CManageOneWaveDisease02Prcs::setCurrentW2D(int index) {
  curRecord = clampIndex(index, getTotalAiKnowledgeItem());
  return curRecord;
}

// Tests the index as given, without clamping it or reading -1 as the current record, and refuses
// an empty slot.
int CManageOneWaveDisease02Prcs::checkW2Dvalidation(int index) const {
  return index >= 0 && index < getTotalAiKnowledgeItem() && records[index] ? 1 : 0;
}

int CManageOneWaveDisease02Prcs::deleteOneWaveDisease(int index) {
  const int count = getTotalAiKnowledgeItem();
  if (count == 0) return 0;
  const int at = clampIndex(index == -1 ? curRecord : index, count);
  delete records[at];
  records.RemoveAt(at);
  curRecord = clampIndex(curRecord, count - 1);
  return count - 1;
}

// Removes the records but keeps the number, names and curRecord; reset clears the identity as
// well.
int CManageOneWaveDisease02Prcs::clean() {
  for (INT_PTR i = 0; i < records.GetSize(); ++i) delete records[i];
  records.RemoveAll();
  return 1;
}

int CManageOneWaveDisease02Prcs::reset() {
  clean();
  clearIdentity(*this);
  return 1;
}

INT64 CManageOneWaveDisease02Prcs::setdate2Ui() {
  uid = localTimeNumber(false);
  return uid;
}

// Completes only what is missing, so a base that already has a number, names and note keeps them.
int CManageOneWaveDisease02Prcs::checkInitDatabase() {
  if (uid == -1) setdate2Ui();
  if (name.IsEmpty() && useHostNames) name = oneWaveDiseaseComputerName();
  if (author.IsEmpty()) author = askAuthor();
  if (author.IsEmpty() && useHostNames) author = oneWaveDiseaseLoginName();
  if (note.IsEmpty()) {
    const std::tm t = oneWaveDiseaseLocalTime();
    CString date;
    date.Format("%.2d-%.2d, %d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    note.Format("AI Wave-Disease Core born on %s", date);
  }
  return 1;
}

int CManageOneWaveDisease09File::serialize_20170615(CArchive& ar, INT32 version) {
  if (!serializeSlots(ar, records)) return 0;
  if (ar.IsStoring())
    ar << uid << name << note << author << protectMode;
  else
    ar >> uid >> name >> note >> author >> protectMode;
  return 1;
}

void CManageOneWaveDisease09File::takeContents(CManageOneWaveDisease09File& other) {
  clean();
  for (INT_PTR i = 0; i < other.records.GetSize(); ++i) records.Add(other.records[i]);
  // The records now belong to this manager. Emptying the other list keeps its destructor from
  // deleting them.
  other.records.RemoveAll();
  uid = other.uid;
  name = other.name;
  note = other.note;
  author = other.author;
  protectMode = other.protectMode;
  curRecord = clampIndex(curRecord, getTotalAiKnowledgeItem());
}

int CManageOneWaveDisease09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MANAGEONEWAVEDISEASE") << kVersion;
    return serialize_20170615(ar, kVersion);
  }
  INT32 version = 0;
  if (!readKbMeItemHead(ar, "MANAGEONEWAVEDISEASE", {kVersion, kVersionOld}, version, "Wrong Disease file format!!?",
                        "The opened file is not disease file or corrupted!"))
    return 0;
  // Read into a fresh manager: the knowledge base changes only when the whole file was read.
  CManageOneWaveDisease09File read;
  if (!read.serialize_20170615(ar, version)) return 0;
  takeContents(read);
  return 1;
}

int CManageOneWaveDisease09File::openOneWaveDisease(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  // Made after file and therefore destroyed before it, so the archive never outlives the file it
  // reads from.
  CArchive ar(&file, CArchive::load, 4096);
  try {
    return serialize(ar);
  } catch (CException&) {
    // A short file ends the read inside a record; the knowledge base is left as it was.
    AfxMessageBox("The opened file is not disease file or corrupted!", MB_OK);
    return 0;
  }
}

int CManageOneWaveDisease09File::saveOneWaveDisease(const CString& path) {
  // Written beside the target and renamed over it only when the whole base was stored, so a
  // failed save leaves the file already there as it was.
  return afx::saveArchive(path, [this](CArchive& ar) { return serialize(ar) != 0; }, 4096) ? 1 : 0;
}

// Looks for ".awd" anywhere in the path: "base" becomes "base.awd", while "base.awd" stays as it
// is.
CString CManageOneWaveDisease09File::savePathFor(const CString& chosen) {
  return chosen.Find(CString(".awd")) >= 0 ? chosen : chosen + CString(".awd");
}

// Returns 0 both when the user cancels and when the file cannot be loaded.
int CManageOneWaveDisease09File::openOneWaveDiseaseStd() {
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                     CString(kAwdFilter));
  if (dialog.DoModal() != IDOK) return 0;
  return openOneWaveDisease(dialog.GetPathName());
}

int CManageOneWaveDisease09File::saveOneWaveDiseaseStd() {
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kAwdFilter));
  if (dialog.DoModal() != IDOK) return 0;
  return saveOneWaveDisease(savePathFor(dialog.GetPathName()));
}

// ---- manager with its dialogs ----------------------------------------------------------------

namespace {

// The functions through which the manager reaches its dialog. They let this code make, show, query
// and destroy it without including its class.
struct ManagerDialogHooks {
  CManageOneWaveDiseaseqv::ManagerDialogFactory make;
  CManageOneWaveDiseaseqv::ManagerDialogShow show;
  CManageOneWaveDiseaseqv::ManagerDialogList list;
  CManageOneWaveDiseaseqv::ManagerDialogDelete destroy;
};

// Built at the first call, so installManagerDialog can already run while other static objects are
// being set up.
ManagerDialogHooks& dialogHooks() {
  static ManagerDialogHooks hooks;
  return hooks;
}

}  // namespace

// Replaces all four functions at once, for every manager in the process. Any of them may be empty,
// which is why the users test a function before calling it.
void CManageOneWaveDiseaseqv::installManagerDialog(ManagerDialogFactory make, ManagerDialogShow show,
                                                   ManagerDialogList list, ManagerDialogDelete destroy) {
  dialogHooks() = {std::move(make), std::move(show), std::move(list), std::move(destroy)};
}

CManageOneWaveDiseaseqv::~CManageOneWaveDiseaseqv() {
  if (dlgManager && dialogHooks().destroy) dialogHooks().destroy(dlgManager);
}

// Null until showDlgManageW2D has made the dialog, so the setup dialogs can be handed no list.
CListCtrl* CManageOneWaveDiseaseqv::managerList() const {
  return dlgManager && dialogHooks().list ? dialogHooks().list(*dlgManager) : nullptr;
}

int CManageOneWaveDiseaseqv::showDlgManageW2D(CWnd* parent, CString title) {
  // Made once for each manager and reused at later calls, until the destructor hands it to
  // destroy.
  if (!dlgManager && dialogHooks().make) dlgManager = dialogHooks().make(*this);
  if (!dlgManager || !dialogHooks().show) return 0;
  return dialogHooks().show(*dlgManager, parent, title);
}

int CManageOneWaveDiseaseqv::showDlgSetup1WD(CWnd* parent, CString title) {
  COneWaveDiseaseqv* record = getOneWaveDisease(-1);
  if (!record) return 0;
  // The virtual call picks the dialog that fits the kind of item. A record without an item shows
  // nothing, and the result is still 1.
  if (record->kbItem) record->kbItem->showDlgSetup1WD(parent, title, managerList(), record);
  return 1;
}
