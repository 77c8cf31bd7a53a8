// The trial archive "MEACQTRIALQV" (version 20200727) and the text export of a trial.
#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "acquisition/me_acquisition_data/AcqArchiveHeader.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "core/sensors/electric/SeegProbe.h"

namespace {

// Stores and loads a trial as a fixed sequence of sections behind a tag and version, and passes
// text export on to the channels. One function per section handles both directions, so its writing
// and reading halves must name the same fields in the same order and width. Loading fills a
// temporary trial and exchanges contents only after the last section succeeded. Failure is
// reported either by a return of 0 or by an exception from the archive, and the reading code has
// to release its objects in both cases.
const char* const kTag = "MEACQTRIALQV";
const char* const kCorrupted = "The opened file is not trial or corrupted!";

// Every stored entry of a list starts with its int32 presence flag.
const size_t kMinEntryBytes = 4;

// A count past the file's bytes raises the archive's end of file before anything is allocated,
// as the read of a cut file would; a negative list count reads as no entries.
void requireEntries(CArchive& ar, LONGLONG count) {
  // With 4 bytes as the least size of an entry, a count of 1000 needs 4000 bytes.
  if (count > 0) ar.RequireHold(count, kMinEntryBytes);
}

// T must be the type the entries were created as: the list stores void pointers, and deleting
// through another type would be undefined.
template <class T>
void deleteAll(CPtrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<T*>(list[i]);
  list.RemoveAll();
}

// Exchanges the pointers through a third list, since the arrays cannot be copied or swapped as
// values. Each object ends up in exactly one list, so ownership moves without a double delete.
void swapLists(CPtrArray& a, CPtrArray& b) {
  CPtrArray held;
  held.Append(a);
  a.RemoveAll();
  a.Append(b);
  b.RemoveAll();
  b.Append(held);
}

}  // namespace

// Exchanges what the archive holds with o, which is left with this trial's former channels,
// montages and probes. A member added to one of the section functions must be added here as well,
// or its loaded value would be lost with the temporary trial.
void CMeAcqTrial09FileB::swapArchived(CMeAcqTrial09FileB& o) {
  using std::swap;
  swap(storedValue1, o.storedValue1);
  swap(goodTrial, o.goodTrial);
  swap(megLayoutDone, o.megLayoutDone);
  swap(storedInt1, o.storedInt1);
  swap(storedInt2, o.storedInt2);
  swap(trialLabel, o.trialLabel);
  swap(trialFilePath, o.trialFilePath);
  swap(virtualTrial, o.virtualTrial);
  swap(storedInt3, o.storedInt3);
  swap(storedValue2, o.storedValue2);
  // The layout's last member is not stored and stays.
  CContourMap2DInfo& l = megLayout2D;
  CContourMap2DInfo& m = o.megLayout2D;
  for (auto member : {&CContourMap2DInfo::xMin3D, &CContourMap2DInfo::xMax3D, &CContourMap2DInfo::yMin3D,
                      &CContourMap2DInfo::yMax3D, &CContourMap2DInfo::zMin3D, &CContourMap2DInfo::zMax3D,
                      &CContourMap2DInfo::xMin2D, &CContourMap2DInfo::xMax2D, &CContourMap2DInfo::yMin2D,
                      &CContourMap2DInfo::yMax2D, &CContourMap2DInfo::projScale})
    swap(l.*member, m.*member);
  swap(currentChannel, o.currentChannel);
  swap(channelCount, o.channelCount);
  swap(channels, o.channels);
  swap(trigMarkValue1, o.trigMarkValue1);
  swap(trigMarkValue2, o.trigMarkValue2);
  swap(trigMarkInt, o.trigMarkInt);
  swap(trigMarkLabel, o.trigMarkLabel);
  swap(trigMarkValue3, o.trigMarkValue3);
  swap(trigMarkValue4, o.trigMarkValue4);
  // Assigned rather than exchanged, so o keeps its own head location.
  headLocation = o.headLocation;
  swap(commonRefApplied, o.commonRefApplied);
  swap(individualRefApplied, o.individualRefApplied);
  swap(commonRef, o.commonRef);
  // The kept reference wave belongs to the channels it was subtracted from, which are replaced.
  swap(commonRefWave, o.commonRefWave);
  swapLists(individualRefs, o.individualRefs);
  swap(currentSeegProbe, o.currentSeegProbe);
  swapLists(seegProbes, o.seegProbes);
  swap(resampleOn, o.resampleOn);
  swap(resampleFactor, o.resampleFactor);
}

int CMeAcqTrial09FileB::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kTrialVersion;
    if (!serializeqv20200727(ar)) return 0;
    ar.Flush();
    return 1;
  }
  if (!acqarchive::readHeader(ar, kTag, kTrialVersion, kCorrupted, "Wrong MeAcqTrial file format!!?")) return 0;
  // Read into a fresh trial and take its content over only when the whole archive was read, so
  // that a damaged or short file leaves this trial as it was.
  std::unique_ptr<CMeAcqTrial09FileB> loaded(new (std::nothrow) CMeAcqTrial09FileB);
  if (!loaded) {
    AfxMessageBox("Not enough memory!", MB_OK);
    return 0;
  }
  if (!loaded->serializeqv20200727(ar)) return 0;
  swapArchived(*loaded);
  return 1;
}

// The && chain fixes the section order and stops at the first section that returns 0. Nothing is
// written between the sections here, so changing the order would make existing archives
// unreadable.
int CMeAcqTrial09FileB::serializeqv20200727(CArchive& ar) {
  return _01serializeAcqTralBasic(ar) && _02serializeAcqTralChnls(ar) && _05serializeAcqTrigMarks(ar) &&
                 _06serializeAcqTrialHeadLocation(ar) && _11serializeAcqMontages(ar) && _13serializeAcqSeegProbe(ar) &&
                 serializeResample(ar)
             ? 1
             : 0;
}

int CMeAcqTrial09FileB::_01serializeAcqTralBasic(CArchive& ar) {
  CContourMap2DInfo& l = megLayout2D;
  if (ar.IsStoring()) {
    // The casts fix these fields at the width of long long, whatever the members' types. The two
    // zeros hold places that the reader skips; leaving them out would shift every field after
    // them.
    ar << static_cast<long long>(storedValue1) << goodTrial << megLayoutDone << 0LL << 0LL << storedInt1 << storedInt2
       << trialLabel << trialFilePath << virtualTrial << storedInt3 << static_cast<long long>(storedValue2);
    ar << l.xMin3D << l.xMax3D << l.yMin3D << l.yMax3D << l.zMin3D << l.zMax3D << l.xMin2D << l.xMax2D << l.yMin2D
       << l.yMax2D << l.projScale;
    return 1;
  }
  // Read through locals of the stored width and then converted to the members' types. reserved is
  // read twice and dropped.
  long long value1 = 0, reserved = 0, value2 = 0;
  ar >> value1 >> goodTrial >> megLayoutDone >> reserved >> reserved >> storedInt1 >> storedInt2 >> trialLabel >>
      trialFilePath >> virtualTrial >> storedInt3 >> value2;
  ar >> l.xMin3D >> l.xMax3D >> l.yMin3D >> l.yMax3D >> l.zMin3D >> l.zMax3D >> l.xMin2D >> l.xMax2D >> l.yMin2D >>
      l.yMax2D >> l.projScale;
  storedValue1 = value1;
  storedValue2 = value2;
  return 1;
}

// Stores the current index, the slot count and an array flag, then a presence flag before each
// channel. Empty slots are stored as 0 and come back as null, so the channels keep their indexes.
int CMeAcqTrial09FileB::_02serializeAcqTralChnls(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << currentChannel << channelCount << (channels ? 1 : 0);
    for (int i = 0; channels && i < channelCount; ++i) {
      CMeAcgChannelqv* c = channels[i];
      ar << (c ? 1 : 0);
      if (c && !c->serializeAcqqv(ar)) return 0;
    }
    return 1;
  }
  _cleanTrialChannels();
  int flag = 0;
  ar >> currentChannel >> channelCount >> flag;
  // Without the array the stored count is kept as read; a negative one cannot describe a trial.
  if (flag != 1) {
    if (channelCount >= 0) return 1;
    AfxMessageBox(kCorrupted, MB_OK);
    return 0;
  }
  // An array of a negative number of slots cannot be made: the archive's end of file, as above.
  ar.RequireHold(channelCount, kMinEntryBytes);
  const int count = channelCount;
  // Held at 0 while the slots are read, so a failure does not leave a count for channels that were
  // never installed. installArray() gets the array and its count together.
  channelCount = 0;
  // The slots are owned here until all are read: a failure frees what was read so far.
  std::unique_ptr<CMeAcgChannelqv*[]> slots(new (std::nothrow) CMeAcgChannelqv*[static_cast<size_t>(count) + 1]());
  if (!slots) {
    AfxMessageBox("Not enough memory!", MB_OK);
    return 0;
  }
  // The unique_ptr frees only the array of pointers; the channels in it need this explicit delete.
  auto freeSlots = [&slots](int upTo) {
    for (int j = 0; j < upTo; ++j) delete slots[j];
  };
  for (int i = 0; i < count; ++i) {
    int present = 0;
    try {
      ar >> present;
      if (present != 1) continue;
      slots[i] = new (std::nothrow) CMeAcgChannelqv;
      if (!slots[i]) {
        AfxMessageBox("Not enough memory?", MB_OK);
        // Slot i is null here, so only the slots before it are freed; the failures below pass i +
        // 1 to include the partly read channel.
        freeSlots(i);
        return 0;
      }
      if (!slots[i]->serializeAcqqv(ar)) {
        freeSlots(i + 1);
        return 0;
      }
    } catch (...) {
      freeSlots(i + 1);
      throw;
    }
  }
  // release() gives the array up only when there are slots; for a count of 0 the unique_ptr still
  // frees its one spare slot.
  installArray(count > 0 ? slots.release() : nullptr, count);
  return 1;
}

// Three of the values are stored as long long through casts and read back through locals; the
// others go directly.
int CMeAcqTrial09FileB::_05serializeAcqTrigMarks(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<long long>(trigMarkValue1) << trigMarkValue2 << trigMarkInt << trigMarkLabel
       << static_cast<long long>(trigMarkValue3) << static_cast<long long>(trigMarkValue4);
    return 1;
  }
  long long v1 = 0, v3 = 0, v4 = 0;
  ar >> v1 >> trigMarkValue2 >> trigMarkInt >> trigMarkLabel >> v3 >> v4;
  trigMarkValue1 = v1;
  trigMarkValue3 = v3;
  trigMarkValue4 = v4;
  return 1;
}

int CMeAcqTrial09FileB::_06serializeAcqTrialHeadLocation(CArchive& ar) { return headLocation.serializeqv(ar) ? 1 : 0; }

// Stores the two applied flags, the optional common montage and then the individual units, each
// behind a presence flag. The flags travel with the samples, so a loaded trial still knows that a
// reference was subtracted.
int CMeAcqTrial09FileB::_11serializeAcqMontages(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << commonRefApplied << individualRefApplied << (commonRef ? 1 : 0);
    if (commonRef && !commonRef->serialize(ar)) return 0;
    ar << static_cast<long long>(individualRefs.GetSize());
    for (INT_PTR i = 0; i < individualRefs.GetSize(); ++i) {
      auto* unit = static_cast<CMtgUnit4IndividualRefqv*>(individualRefs[i]);
      ar << (unit ? 1 : 0);
      if (unit && !unit->serialize(ar)) return 0;
    }
    return 1;
  }
  // The old montages are deleted before reading, so the stored units replace them and are not
  // appended.
  delete commonRef;
  commonRef = nullptr;
  deleteAll<CMtgUnit4IndividualRefqv>(individualRefs);
  int present = 0;
  ar >> commonRefApplied >> individualRefApplied >> present;
  if (present == 1) {
    commonRef = new (std::nothrow) CMtgUnit4CommonRefqv;
    if (!commonRef) {
      AfxMessageBox("Not enough memory?", MB_OK);
      return 0;
    }
    if (!commonRef->serialize(ar)) return 0;
  }
  long long count = 0;
  ar >> count;
  requireEntries(ar, count);
  for (long long i = 0; i < count; ++i) {
    ar >> present;
    // An absent unit adds no entry, so a stored list of A, null, B is read as A, B. Unlike
    // channels, units are not addressed by a stored index.
    if (present != 1) continue;
    // Owned by the unique_ptr until it is complete, so a partly read unit is freed both on a
    // return of 0 and on an exception.
    auto unit = std::unique_ptr<CMtgUnit4IndividualRefqv>(new (std::nothrow) CMtgUnit4IndividualRefqv);
    if (!unit) {
      AfxMessageBox("Not enough memory?", MB_OK);
      return 0;
    }
    if (!unit->serialize(ar)) return 0;
    individualRefs.Add(unit.release());
  }
  return 1;
}

// Follows the pattern of the individual units, but the count is stored as an int here and as a
// long long there. The two widths must not be mixed up.
int CMeAcqTrial09FileB::_13serializeAcqSeegProbe(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << currentSeegProbe << static_cast<int>(seegProbes.GetSize());
    for (INT_PTR i = 0; i < seegProbes.GetSize(); ++i) {
      auto* probe = static_cast<CSeegProbeqv*>(seegProbes[i]);
      ar << (probe ? 1 : 0);
      if (probe && !probe->serializeqv(ar)) return 0;
    }
    return 1;
  }
  deleteAll<CSeegProbeqv>(seegProbes);
  currentSeegProbe = -1;
  int count = 0;
  ar >> currentSeegProbe >> count;
  requireEntries(ar, count);
  for (int i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;
    if (present != 1) continue;
    auto probe = std::unique_ptr<CSeegProbeqv>(new (std::nothrow) CSeegProbeqv);
    if (!probe) {
      AfxMessageBox("Not enough memory?", MB_OK);
      return 0;
    }
    if (!probe->serializeqv(ar)) return 0;
    seegProbes.Add(probe.release());
  }
  const INT_PTR read = seegProbes.GetSize();
  // Dropped null entries or a bad stored value can leave the index outside: 5 with 3 probes read
  // becomes 2. The test for read > 0 is needed because std::clamp with an upper bound of -1 below
  // its lower bound is undefined.
  if (read > 0) currentSeegProbe = static_cast<int>(std::clamp<INT_PTR>(currentSeegProbe, 0, read - 1));
  return 1;
}

// The last section of the archive; swapArchived() runs only after it was read.
int CMeAcqTrial09FileB::serializeResample(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << resampleOn << static_cast<long long>(resampleFactor);
    return 1;
  }
  long long factor = 0;
  ar >> resampleOn >> factor;
  resampleFactor = factor;
  return 1;
}

// An index of -1 means the current channel, and others are moved into range: 9 of 4 channels
// exports channel 3. The result is the channel's own, or 0 for an empty slot.
int CMeAcqTrial09FileB::exportMEGData2TxtFile(CFile& file, int index, LONGLONG first, LONGLONG count, int useRange) {
  if (!channels || channelCount <= 0) return 0;
  if (index == -1) index = currentChannel;
  index = std::clamp(index, 0, channelCount - 1);
  CMeAcgChannelqv* c = channels[index];
  return c ? c->exportMEGData2TxtFile(file, first, count, useRange) : 0;
}

// Writes the channels in slot order and returns how many were passed to the export, not whether
// each write succeeded.
int CMeAcqTrial09FileB::exportSnsrInf2TxtFile(CFile& file) {
  int lines = 0;
  for (int i = 0; channels && i < channelCount; ++i) {
    if (!channels[i]) continue;
    channels[i]->exportSnsrInf2TxtFile(file);
    ++lines;
  }
  return lines;
}
