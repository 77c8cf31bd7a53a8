// The dataset's coefficient sets: ownership, look-up and archive record.
#include "dataset/coefficients/CoefficientManager.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/coefficients/TaggedRecord.h"

#include <memory>
#include <new>

namespace {

// Keeps a list of heap-allocated coefficient sets that the manager owns through untyped pointers,
// finds the set for a sensor and gradient kind, and stores the list in an archive. Assignment,
// adding and reading follow one pattern: the new sets are first built in a local array, and only
// when all of them exist are the held ones deleted and the pointers moved over. A failure on the
// way frees the local array and leaves the held sets as they were.
constexpr const char* kTag = "SENSORCOEFFICIENTQV";
constexpr int kVersion = 20080104;
constexpr const char* kNoMemory = "Is memory enough?!";

// Returns null when the object's memory can't be had, but copying strings or growing an array can
// still throw std::bad_alloc. That is why callers both test the pointer and catch the exception.
CCoefficientDataqv* newSetNothrow() { return new (std::nothrow) CCoefficientDataqv; }

CCoefficientDataqv* setAt(const CPtrArray& sets, INT_PTR i) {
  return static_cast<CCoefficientDataqv*>(sets.GetAt(i));
}

bool isSeparator(char16_t c) {
  return !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
}

}  // namespace

// Replaceable source of new sets. A replacement must return an object made with new, or null for
// failure, since the manager later frees it with delete.
CCoefficientDataqv* (*CCoefficientManager::s_newSet)() = newSetNothrow;

CCoefficientManager::~CCoefficientManager() { deleteSets(m_sets); }

// The cast back to the real type is needed because deleting through void* would not run the
// destructor. Null entries do no harm.
void CCoefficientManager::deleteSets(CPtrArray& sets) {
  for (void* p : sets) delete static_cast<CCoefficientDataqv*>(p);
  sets.RemoveAll();
}

// Null entries are skipped, so out can end up shorter than source. Pass out empty: on failure
// everything in it is deleted.
bool CCoefficientManager::copySets(const CPtrArray& source, CPtrArray& out) {
  try {
    for (INT_PTR i = 0; i < source.GetSize(); ++i) {
      const CCoefficientDataqv* from = setAt(source, i);
      if (!from) continue;
      std::unique_ptr<CCoefficientDataqv> copy(s_newSet());
      if (!copy) {
        deleteSets(out);
        return false;
      }
      *copy = *from;
      // Add comes before release so that the set still has an owner if growing the array throws.
      out.Add(copy.get());
      copy.release();
    }
  } catch (const std::bad_alloc&) {
    deleteSets(out);
    return false;
  }
  return true;
}

// Takes over sets, which must come from new[], and frees it on success and failure alike. The
// elements are copied because they can't be deleted singly. A null array or a count of 0 succeeds
// and leaves the manager empty.
int CCoefficientManager::addCoefficientsData(int count, CCoefficientDataqv* sets) {
  CPtrArray taken;
  bool ok = true;
  try {
    for (int i = 0; sets && i < count; ++i) {
      std::unique_ptr<CCoefficientDataqv> copy(s_newSet());
      if (!copy) {
        ok = false;
        break;
      }
      *copy = sets[i];
      taken.Add(copy.get());
      copy.release();
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  delete[] sets;
  if (!ok) {
    deleteSets(taken);
    return 0;
  }
  deleteSets(m_sets);
  for (void* p : taken) m_sets.Add(p);
  m_nSets = static_cast<int>(m_sets.GetSize());
  m_currentIndex = 0;
  return 1;
}

int CCoefficientManager::cleanData() {
  deleteSets(m_sets);
  m_nSets = 0;
  m_currentIndex = 0;
  return 1;
}

// Compares the type code first, for example G1BR for order 1, real and not adaptive. Among the
// matching sets an exact name wins at once, then the first with the name followed by a separator,
// then the first containing it anywhere. For "MLC1", "MLC1-1609" beats an earlier "MLC11-1609".
CCoefficientDataqv* CCoefficientManager::getSensorCoefRecord(CString name, int order, bool real, bool adaptive) {
  // By containment alone "MLC1" would take the set of "MLC11-1609" when it comes first, and an
  // empty name any set: the balancing of another sensor.
  if (name.IsEmpty()) return nullptr;
  const unsigned int type = CCoefficientData::getCoefficientType(order, real, adaptive);
  CCoefficientDataqv* withSuffix = nullptr;
  CCoefficientDataqv* containing = nullptr;
  for (INT_PTR i = 0; i < m_sets.GetSize(); ++i) {
    CCoefficientDataqv* set = setAt(m_sets, i);
    if (!set || set->m_coefType != type) continue;
    const CString& own = set->m_sensorName;
    if (own == name) return set;
    const int at = own.Find(name);
    if (at < 0) continue;
    // Reading the character after the name stays in range: own starts with name but differs from
    // it, so it is longer.
    if (!withSuffix && at == 0 && isSeparator(own[name.GetLength()])) withSuffix = set;
    if (!containing) containing = set;
  }
  return withSuffix ? withSuffix : containing;
}

CCoefficientManagerqv::CCoefficientManagerqv(const CCoefficientManagerqv& other) : CCoefficientManager() {
  *this = other;
}

// If memory runs out, a message appears and this manager keeps its old sets. The copy constructor
// goes through here too, and then yields an empty manager.
CCoefficientManagerqv& CCoefficientManagerqv::operator=(const CCoefficientManagerqv& other) {
  if (this == &other) return *this;
  CPtrArray copies;
  if (!copySets(other.m_sets, copies)) {
    AfxMessageBox(kNoMemory);
    return *this;
  }
  deleteSets(m_sets);
  for (void* p : copies) m_sets.Add(p);
  m_nSets = other.m_nSets;
  m_currentIndex = other.m_currentIndex;
  return *this;
}

int CCoefficientManagerqv::serialize(CArchive& ar) {
  return serializeTaggedRecord(ar, kTag, kVersion, "The opened file is not Dataset information file or corrupted!", "Wrong file format!!?",
                               [this](CArchive& a) { return serializeqv20080104(a); });
}

int CCoefficientManagerqv::serializeqv20080104(CArchive& ar) {
  if (ar.IsStoring()) {
    // Writes the array's real size beside m_nSets, and the reader loops by that size. Each entry
    // is a flag, followed by the set's own record when the flag is 1.
    ar << m_nSets << m_currentIndex << static_cast<int>(m_sets.GetSize());
    for (INT_PTR i = 0; i < m_sets.GetSize(); ++i) {
      CCoefficientDataqv* set = setAt(m_sets, i);
      ar << int(set ? 1 : 0);
      if (set) set->serialize(ar);
    }
    return 1;
  }
  int nSets = 0;
  int currentIndex = 0;
  int count = 0;
  ar >> nSets >> currentIndex >> count;
  // Every entry holds at least its presence flag.
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(int))) {
    AfxMessageBox("The opened file is not Dataset information file or corrupted!");
    return 0;
  }
  // The sets are read aside and replace the held ones only when all of them were read.
  CPtrArray read;
  try {
    for (int i = 0; i < count; ++i) {
      int present = 0;
      ar >> present;
      if (present == 0) continue;
      std::unique_ptr<CCoefficientDataqv> set(s_newSet());
      if (!set) {
        AfxMessageBox(kNoMemory);
        deleteSets(read);
        return 0;
      }
      if (!set->serialize(ar)) {  // the set has said what is wrong; what follows is not its data
        deleteSets(read);
        return 0;
      }
      read.Add(set.get());
      set.release();
    }
  } catch (const std::bad_alloc&) {
    AfxMessageBox(kNoMemory);
    deleteSets(read);
    return 0;
  } catch (...) {
    // Covers other exceptions, such as those from the archive: the sets read so far are freed, the
    // held ones stay, and the caller still receives the exception.
    deleteSets(read);
    throw;
  }
  deleteSets(m_sets);
  for (void* p : read) m_sets.Add(p);
  m_nSets = nSets;
  m_currentIndex = currentIndex;
  return 1;
}
