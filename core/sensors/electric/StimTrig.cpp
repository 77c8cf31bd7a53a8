// The stimulus/trigger channel definition: set management, trigger filing during a run and
// the "STIMTRIG" archive record.
#include "core/sensors/electric/StimTrig.h"

#include "core/sensors/electric/DlgTrigMarkSet.h"

#include "afx/MessageBox.h"

#include <new>

namespace {

// Keeps a list of trigger mark sets, files incoming triggers under them and stores or loads the
// whole definition. A run begins with ready4MonitRecord, which zeroes the totals and empties the
// sets' received lists; addNewTrg then fills them. crntSetIdx may point outside the list, since
// deletion and loading leave it unadjusted, so getAcqStim and deleteTrig resolve it through
// clampedIndex. The totals are atomic so that the status text can be built while triggers arrive.
const char* const kWrongTag = "The opened file is not miscellanea sensor file or corrupted!";
const char* const kWrongVersion = "Wrong stim file format!!?";
const char* const kNoMemory = "Is there enough memory?";

// Smallest stored size of a list entry: its presence flag.
constexpr size_t kEntryMinBytes = 4;

}  // namespace

// Written out by hand because std::atomic cannot be copied. A member added to the class has to be
// added here and in operator= as well, or copies silently lose it.
CStimTrig::CStimTrig(const CStimTrig& other)
    : CGeomqv(other),
      trigName(other.trigName),
      acqTrigName(other.acqTrigName),
      reservedValue(other.reservedValue),
      channelType(other.channelType),
      crntSetIdx(other.crntSetIdx),
      trigMarkSets(other.trigMarkSets),
      unmatchedSet(other.unmatchedSet),
      totalExpected(other.totalExpected.load()),
      totalReceived(other.totalReceived.load()) {}

CStimTrig& CStimTrig::operator=(const CStimTrig& other) {
  if (this == &other) return *this;
  CGeomqv::operator=(other);
  trigName = other.trigName;
  acqTrigName = other.acqTrigName;
  reservedValue = other.reservedValue;
  channelType = other.channelType;
  crntSetIdx = other.crntSetIdx;
  trigMarkSets = other.trigMarkSets;
  unmatchedSet = other.unmatchedSet;
  totalExpected = other.totalExpected.load();
  totalReceived = other.totalReceived.load();
  return *this;
}

// With three sets, 5 gives 2 and -7 gives 0. For -1 the current index is taken first and then
// clamped too, so a crntSetIdx of -1 ends up as the first set.
INT_PTR CStimTrig::clampedIndex(int idx) const {
  const INT_PTR n = trigMarkSets.GetSize();
  if (n == 0) return -1;
  INT_PTR i = idx == -1 ? crntSetIdx : idx;
  if (i < 0) i = 0;
  if (i >= n) i = n - 1;
  return i;
}

int CStimTrig::cleanTrigMk(int, int doClean) {
  if (doClean) {
    trigMarkSets.RemoveAll();
    crntSetIdx = -1;
  }
  return 1;
}

// A miss leaves crntSetIdx as it was. Sets start with listRow -1, so asking for row -1 finds a set
// that has no row yet.
ACQ_TRIG_MARK_SETS* CStimTrig::getSelectStim(int row) {
  for (INT_PTR i = 0; i < trigMarkSets.GetSize(); ++i) {
    ACQ_TRIG_MARK_SETS* s = trigMarkSets.GetAt(i);
    if (s && s->listRow == row) {
      crntSetIdx = static_cast<int>(i);
      return s;
    }
  }
  return nullptr;
}

ACQ_TRIG_MARK_SETS* CStimTrig::getAcqStim(int idx) const {
  const INT_PTR i = clampedIndex(idx);
  return i < 0 ? nullptr : trigMarkSets.GetAt(i);
}

// crntSetIdx is not moved. With three sets and current index 2, deleting the current one leaves 2
// behind, which the next clamped access reads as 1. A result of 0 means either an empty list or
// that the last set has just gone.
int CStimTrig::deleteTrig(int idx) {
  const INT_PTR i = clampedIndex(idx);
  if (i < 0) return 0;
  trigMarkSets.RemoveAt(i);
  return static_cast<int>(trigMarkSets.GetSize());
}

// This can be lower than totalExpected, which ready4MonitRecord sums over all sets, synchronising
// or not.
int CStimTrig::getStimTrigTotalSyn() const {
  int total = 0;
  for (INT_PTR i = 0; i < trigMarkSets.GetSize(); ++i) {
    const ACQ_TRIG_MARK_SETS* s = trigMarkSets.GetAt(i);
    if (s && s->synchronize) total += s->totalExpect;
  }
  return total;
}

int CStimTrig::getStimTrigTotalRcv() const {
  int total = 0;
  for (INT_PTR i = 0; i < trigMarkSets.GetSize(); ++i) {
    const ACQ_TRIG_MARK_SETS* s = trigMarkSets.GetAt(i);
    // The list's size is an atomic count that another thread may read during a run; rcvCount is a
    // plain int and is not.
    if (s && s->synchronize) total += static_cast<int>(s->rcvTrigs.GetSize());
  }
  return total;
}

int CStimTrig::ready4MonitRecord() {
  totalExpected = 0;
  totalReceived = 0;
  if (trigMarkSets.IsEmpty()) return 0;
  // The sum is built in a local and published once, so a reader on another thread sees 0 or the
  // full total, not a partial one.
  int expected = 0;
  for (INT_PTR i = 0; i < trigMarkSets.GetSize(); ++i) {
    ACQ_TRIG_MARK_SETS* s = trigMarkSets.GetAt(i);
    expected += s->totalExpect;
    s->rcvTrigs.RemoveAll();
    s->rcvCount = 0;
  }
  totalExpected = expected;
  return expected;
}

int CStimTrig::addNewTrg(int trigValue, int trialIdx, int chnlIdx, unsigned long long sampleBefore,
                         unsigned long long sampleNow) {
  // Counted before the search, so the total includes triggers that match no set.
  ++totalReceived;
  auto rec = std::make_unique<ACQ_TRIG_RCV_MARK>();
  rec->trigValue = trigValue;
  rec->trialIdx = trialIdx;
  rec->chnlIdx = chnlIdx;
  rec->sampleBefore = sampleBefore;
  rec->sampleNow = sampleNow;
  for (INT_PTR i = 0; i < trigMarkSets.GetSize(); ++i) {
    ACQ_TRIG_MARK_SETS* s = trigMarkSets.GetAt(i);
    // The whole value is compared; mask and offset take no part. When two sets share pattern 5,
    // the earlier one receives every 5.
    if (s->pattern == trigValue) {
      // The record is moved into the list, leaving rec empty, so the function must return before
      // the unmatched branch can use it.
      s->rcvTrigs.Add(std::move(rec));
      ++s->rcvCount;
      return 1;
    }
  }
  unmatchedSet.rcvTrigs.Add(std::move(rec));
  ++unmatchedSet.rcvCount;
  return 0;
}

CString CStimTrig::getRtStimTrigInfo() const {
  CString s;
  s.Format(" ||Trig:%d->%d", totalExpected.load(), totalReceived.load());
  return s;
}

// Storing uses the 20200210 layout under version 200200210; the 20090701 layout is reached only by
// loading.
int CStimTrig09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("STIMTRIG") << 200200210;
    return serializeqv20200210(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != "STIMTRIG") {
    AfxMessageBox(kWrongTag);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == 20090701) return serializeqv20090701(ar);
  if (version == 200200210) return serializeqv20200210(ar);
  AfxMessageBox(kWrongVersion);
  return 0;
}

int CStimTrig09File::serializeqv20090701(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << trigName << acqTrigName;
  } else {
    // This layout holds just the two names, read straight into the members. The sets, the current
    // index and the channel type keep their values.
    ar >> trigName >> acqTrigName;
  }
  return 1;
}

int CStimTrig09File::serializeqv20200210(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << chnlGeomType << trigName << acqTrigName << reservedValue << channelType << crntSetIdx;
    ar << static_cast<int>(trigMarkSets.GetSize());
    for (INT_PTR i = 0; i < trigMarkSets.GetSize(); ++i) {
      const ACQ_TRIG_MARK_SETS* s = trigMarkSets.GetAt(i);
      // The leading 1 is the presence flag the loader tests before reading an entry. The order of
      // the fields is the format, so it must match the reads below.
      ar << 1 << s->setFlag << s->setName << s->sourceType << s->pattern << s->mask << s->offset
         << s->synchronize << s->average << s->avgName << s->totalExpect;
      ar << static_cast<int>(s->rcvTrigs.GetSize());
      for (INT_PTR j = 0; j < s->rcvTrigs.GetSize(); ++j) {
        const ACQ_TRIG_RCV_MARK* r = s->rcvTrigs.GetAt(j);
        ar << 1 << r->trigValue << r->trialIdx << r->sampleBefore << r->sampleNow;
      }
    }
    return 1;
  }

  // Everything is read into locals first: a refused record leaves the definition unchanged.
  int geomType = 0;
  ar >> geomType;
  CString name, acqName;
  int reserved = 0, chType = 0, current = -1, setCount = 0;
  ar >> name >> acqName >> reserved >> chType >> current >> setCount;
  // A channel type without a known kind (-1) is let through; one that maps to another kind than
  // stimulus/trigger refuses the record.
  const int chTypeKind = geomTypeOfChannelType(chType);
  if (!acceptsLoadedGeomType(geomType, geomStimTrig) || (chTypeKind != -1 && chTypeKind != geomStimTrig)) {
    AfxMessageBox(kWrongTag);
    return 0;
  }
  // A count the stored data cannot hold ends the archive: its exception goes to the caller.
  if (setCount > 0) ar.RequireHold(setCount, kEntryMinBytes);
  std::vector<std::unique_ptr<ACQ_TRIG_MARK_SETS>> sets;
  // Shared by the complete load and the out-of-memory path. It moves the sets out of the local
  // vector, so it can run only once per load, and adds them behind those already in the list.
  const auto apply = [&] {
    chnlGeomType = geomType;
    trigName = name;
    acqTrigName = acqName;
    reservedValue = reserved;
    channelType = chType;
    for (auto& s : sets) trigMarkSets.Add(std::move(s));
    crntSetIdx = current;  // as stored: every user of the index clamps it
  };
  // Only a failed allocation is caught. An archive exception passes through to the caller before
  // apply has run, so the definition stays unchanged.
  try {
    for (int i = 0; i < setCount; ++i) {
      int present = 0;
      ar >> present;
      if (present != 1) continue;  // only 1 brings a set; any other value is an empty entry
      // The set joins the vector before its fields are read, so that running out of memory halfway
      // still keeps it.
      sets.push_back(std::make_unique<ACQ_TRIG_MARK_SETS>());
      ACQ_TRIG_MARK_SETS* s = sets.back().get();
      int rcvCount = 0;
      ar >> s->setFlag >> s->setName >> s->sourceType >> s->pattern >> s->mask >> s->offset >> s->synchronize >>
          s->average >> s->avgName >> s->totalExpect >> rcvCount;
      // Each trigger takes at least its 4-byte flag, so a count of 1000 calls for 4000 bytes. A
      // zero or negative count skips the check and the loop.
      if (rcvCount > 0) ar.RequireHold(rcvCount, kEntryMinBytes);
      for (int j = 0; j < rcvCount; ++j) {
        int recPresent = 0;
        ar >> recPresent;
        if (recPresent != 1) continue;
        auto r = std::make_unique<ACQ_TRIG_RCV_MARK>();
        ar >> r->trigValue >> r->trialIdx >> r->sampleBefore >> r->sampleNow;
        s->rcvTrigs.Add(std::move(r));
      }
    }
  } catch (const std::bad_alloc&) {
    // The fields read so far are kept, and the sets with them (the one being read holds the
    // triggers read into it); the rest of the record is not read.
    apply();
    AfxMessageBox(kNoMemory);
    return 0;
  }
  apply();
  return 1;
}

CStimTrigqv& CStimTrigqv::operator=(const CStimTrigqv& other) {
  if (this == &other) return *this;
  // If copying the sets throws, no field of the target has changed yet.
  trigMarkSets = other.trigMarkSets;  // copies first, then frees the old sets
  chnlGeomType = other.chnlGeomType;
  trigName = other.trigName;
  acqTrigName = other.acqTrigName;
  crntSetIdx = other.crntSetIdx;
  return *this;
}

// The dialog works on this definition itself: Add, Apply and Delete take effect at once and
// stay however the dialog is closed; only Exit answers 1.
int CStimTrigqv::setupTrig() {
  CDlgTrigMarkSet dlg(nullptr);
  // The dialog edits through this plain pointer, which has to be set before DoModal starts.
  dlg.trigMarkList.trigDef = this;
  return dlg.DoModal() == IDOK ? 1 : 0;
}
