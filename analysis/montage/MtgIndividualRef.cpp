// Units, copy application and archive of the individual-reference montage.
#include "analysis/montage/MtgIndividualRef.h"

#include "core/sensors/electric/MtgChnlOperator.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

// Gives each output channel its own weighted reference and subtracts it, either into a second
// trial or inside the trial itself. Units are built from names and indices, and both paths bind
// those names to the trial's channel table before computing, writing the indices found back into
// the units. The copy path works on samples and backups together, while the in-place path forms
// references from the backups and restores each channel before subtracting. The montage owns the
// units, and their order is the order of the target's channels.
CMtgIndividualRef::CMtgIndividualRef() { mtgClass = individualRef; }

CMtgIndividualRef::~CMtgIndividualRef() { cleanIndividualChnlRefAry(); }

int CMtgIndividualRef::cleanIndividualChnlRefAry() {
  const int n = static_cast<int>(units.GetSize());
  for (void* p : units) delete static_cast<CMtgUnit4IndividualRefqv*>(p);
  units.RemoveAll();
  return n;
}

// The id compared is input2Id, not the channel index input1Id; selectedUnit changes only on a
// match.
CMtgUnit4IndividualRefqv* CMtgIndividualRef::findSelectChnl(int id) {
  return mtg::findSelected<CMtgUnit4IndividualRefqv>(units, selectedUnit, id,
                                                      [](const CMtgUnit4IndividualRefqv& u) { return u.input2Id; });
}

namespace {

// Appends one reference of weight 1 to the unit's list. False means that memory ran out and the
// list is unchanged.
bool addTerm(CMtgUnit4IndividualRefqv& unit, const CString& chnlName, int index) {
  auto* op = new (std::nothrow) CMtgChnlOperatorqv;
  if (!op) return false;
  op->chnlName = chnlName;
  op->chnlId = index;
  op->weight = 1.0;
  unit.input2ChnlAry.Add(op);
  return true;
}

}  // namespace

CMtgUnit4IndividualRefqv* CMtgIndividualRef::addChnlRefPair(const CString& channel, int channelIndex,
                                                            const CString& reference, int referenceIndex) {
  auto unit = std::unique_ptr<CMtgUnit4IndividualRefqv>(new (std::nothrow) CMtgUnit4IndividualRefqv);
  if (!unit || !addTerm(*unit, reference, referenceIndex)) return nullptr;
  unit->input1Name = channel;
  unit->input1Id = channelIndex;
  unit->input2Name = reference;
  unit->refDivisor = 1.0;
  // The pointer is added while unique_ptr still holds the unit, so an exception from Add would not
  // leak it; ownership passes to the list with release.
  units.Add(unit.get());
  return unit.release();
}

// Looks names up in the current channel table, so setChnlTable should come first. A name not found
// gives -1, yet the unit is still added, and its name is looked up again when the montage is
// applied.
CMtgUnit4IndividualRefqv* CMtgIndividualRef::addChnlRefPairS(const CString& channel, const CString& reference) {
  return addChnlRefPair(channel, findChnlID4NameS(channel), reference, findChnlID4NameS(reference));
}

// The four references are summed and divided by 4, so values 8, 4, 6 and 2 give 20 / 4 = 5. The
// dashes in the display name only separate the labels; nothing is subtracted between them.
CMtgUnit4IndividualRefqv* CMtgIndividualRef::addChnlRef4(const CString& channel, int channelIndex, const CString& r1,
                                                         const CString& r2, const CString& r3, const CString& r4,
                                                         int i1, int i2, int i3, int i4) {
  auto unit = std::unique_ptr<CMtgUnit4IndividualRefqv>(new (std::nothrow) CMtgUnit4IndividualRefqv);
  if (!unit || !addTerm(*unit, r1, i1) || !addTerm(*unit, r2, i2) || !addTerm(*unit, r3, i3) ||
      !addTerm(*unit, r4, i4))
    return nullptr;
  unit->input1Name = channel;
  unit->input1Id = channelIndex;
  unit->input2Name = CString("(") + r1 + CString("-") + r2 + CString("-") + r3 + CString("-") + r4 + CString(")");
  unit->refDivisor = 4.0;
  units.Add(unit.get());
  return unit.release();
}

CMtgUnit4IndividualRefqv* CMtgIndividualRef::addChnlRef4S(const CString& channel, const CString& r1,
                                                          const CString& r2, const CString& r3, const CString& r4) {
  return addChnlRef4(channel, findChnlID4NameS(channel), r1, r2, r3, r4, findChnlID4NameS(r1), findChnlID4NameS(r2),
                     findChnlID4NameS(r3), findChnlID4NameS(r4));
}

int CMtgIndividualRef::removeSelectChnl(int index) {
  const int count = static_cast<int>(units.GetSize());
  if (count == 0) return 0;
  if (index == -1) index = selectedUnit;
  // Out-of-range indices are pulled to the nearest unit instead of being refused: with 3 units,
  // index 9 deletes unit 2.
  index = std::clamp(index, 0, count - 1);
  delete static_cast<CMtgUnit4IndividualRefqv*>(units.GetAt(index));
  units.RemoveAt(index);
  const int now = count - 1;
  // Keeps the selection inside the shortened list. With 3 units and unit 2 selected, a removal
  // leaves 2 units and selects unit 1; removing the last remaining unit gives -1 here, which the
  // next line turns into 0.
  if (selectedUnit >= now) selectedUnit = now - 1;
  if (selectedUnit < 0) selectedUnit = 0;
  return now;
}

// Runs in two passes: the first resolves the references of every unit and finds the common buffer
// length, the second computes and writes. Memory and target are thus settled before any output is
// written.
int CMtgIndividualRef01Prcs::doIndividualRefX(CMDTrialqv* source, CMDTrialqv* target) {
  if (!source || !target) return 0;
  if (units.GetSize() == 0) {
    AfxMessageBox("No reference channel has been setup");
    return 0;
  }
  if (source->getTotalChannel() <= 0 || !source->getAllChannelPt()) return 0;
  setChnlTable(source->getTotalChannel(), source->getAllChannelPt());

  // The references of every unit, resolved once; the longest reference channel sets the length.
  std::vector<std::vector<mtg::RefTerm>> terms(static_cast<size_t>(units.GetSize()));
  INT64 length = 0, backupLength = 0;
  bool usable = false;
  for (INT_PTR k = 0; k < units.GetSize(); ++k) {
    const auto* u = static_cast<const CMtgUnit4IndividualRefqv*>(units.GetAt(k));
    if (!u) continue;
    // Entries found by name keep the index, so that the units as filed and recorded name it.
    for (void* q : u->input2ChnlAry)
      if (auto* op = static_cast<CMtgChnlOperatorqv*>(q)) bindChnl(op->chnlId, op->chnlName);
    // Both lengths grow across all units, so one pair of buffers is long enough for each of them.
    if (appendTerms(u->input2ChnlAry, terms[static_cast<size_t>(k)], length, backupLength) > 0) usable = true;
  }
  // One unit with a resolving reference is enough to go on. A unit whose references all fail keeps
  // an empty term list, hence a zero reference, and its channel is written without any
  // subtraction.
  if (!usable || length <= 0 || backupLength <= 0) return 0;
  std::vector<double> ref, refBackup;
  try {
    ref.resize(static_cast<size_t>(length));
    refBackup.resize(static_cast<size_t>(backupLength));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!target->allocateChannels(static_cast<int>(units.GetSize())) || target->getTotalChannel() < 1) return 0;

  for (INT_PTR k = 0; k < units.GetSize(); ++k) {
    auto* u = static_cast<CMtgUnit4IndividualRefqv*>(units.GetAt(k));
    if (!u) continue;
    // The buffers are shared and sumReference adds into them, so without this reset a unit would
    // also carry the references of the units before it.
    std::fill(ref.begin(), ref.end(), 0.0);
    std::fill(refBackup.begin(), refBackup.end(), 0.0);
    mtg::sumReference(terms[static_cast<size_t>(k)], u->refDivisor, ref, &refBackup);
    const int c = bindChnl(u->input1Id, u->input1Name);
    // Target channel k belongs to unit k, so an unresolved channel leaves its position unwritten
    // instead of moving later units up.
    if (c < 0) continue;
    if (!mtg::writeReferenced(chnlTable[c], target->getChannel(static_cast<int>(k)), ref, refBackup)) return 0;
  }
  return 1;
}

// The first loop binds names, measures the backups and looks for a unit with at least two entries;
// only then is the trial changed. References are read from backups, which this method does not
// subtract from, so a channel already re-referenced by one unit can still serve as reference for a
// later one.
int CMtgIndividualRef01Prcs::dIRsubstract(CMDTrialqv* trial) {
  if (!trial) return 0;
  if (units.GetSize() == 0) {
    AfxMessageBox("No reference channel has been setup");
    return 0;
  }
  if (trial->getTotalChannel() <= 0 || !trial->getAllChannelPt()) return 0;
  setChnlTable(trial->getTotalChannel(), trial->getAllChannelPt());
  INT64 backupLength = 0;
  bool multi = false;
  for (void* p : units) {
    const auto* u = static_cast<const CMtgUnit4IndividualRefqv*>(p);
    if (!u) continue;
    int entries = 0;
    for (void* q : u->input2ChnlAry) {
      auto* op = static_cast<CMtgChnlOperatorqv*>(q);
      if (!op) {
        ++entries;
        continue;
      }
      // Written back: the record copied from the unit below undoes by these indices.
      const int c = bindChnl(op->chnlId, op->chnlName);
      if (c < 0) continue;
      ++entries;
      // A channel without a backup counts as length 0. The maximum covers every resolved reference
      // of every unit, which is what keeps the unclamped summing loop below inside ref.
      backupLength = std::max(backupLength, chnlTable[c]->getBkData() ? chnlTable[c]->getBkDataSample() : 0);
    }
    if (entries >= 2) multi = true;
  }
  // Refusing here, before the record is cleaned, leaves both the samples and the trial's earlier
  // record as they were.
  if (!multi || backupLength <= 0) return 0;
  std::vector<double> ref;
  try {
    ref.resize(static_cast<size_t>(backupLength));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  trial->cleanMontageIrInfo();
  for (void* p : units) {
    auto* u = static_cast<CMtgUnit4IndividualRefqv*>(p);
    if (!u) continue;
    // One entry is weighted and divided too: unweighted, a unit of C3 and 0.5 x Cz would lose its weight here but keep it in a copy.
    std::fill(ref.begin(), ref.end(), 0.0);
    bool any = false;
    for (void* q : u->input2ChnlAry) {
      const auto* op = static_cast<const CMtgChnlOperatorqv*>(q);
      if (!op) continue;
      const int c = resolveChnl(op->chnlId, op->chnlName);
      if (c < 0 || !chnlTable[c]->getBkData()) continue;
      const double* x = chnlTable[c]->getBkData();
      for (INT64 i = 0; i < chnlTable[c]->getBkDataSample(); ++i) ref[static_cast<size_t>(i)] += op->weight * x[i];
      any = true;
    }
    // Without a single usable backup there is no reference, so the unit is passed over: its
    // channel is neither restored nor recorded.
    if (!any) continue;
    // With two entries of weight 1, values 10 and 6 and divisor 2, the sum 16 becomes 8. A divisor
    // of 0 leaves the sum undivided.
    if (std::fabs(u->refDivisor) > 0)
      for (double& v : ref) v /= u->refDivisor;
    const int c = bindChnl(u->input1Id, u->input1Name);
    if (c < 0) continue;
    CMDChannelqv* channel = chnlTable[c];
    // Restoring comes before the subtraction so that the reference is taken from raw samples;
    // otherwise a second run would subtract on top of the first.
    channel->reverseRawData();
    if (!channel->getDataWave() || channel->getTotalSample() <= 0) continue;
    double* x = channel->getDataWave();
    // Samples beyond the longest reference backup keep their restored values.
    for (INT64 i = 0; i < std::min(channel->getTotalSample(), backupLength); ++i) x[i] -= ref[static_cast<size_t>(i)];
    // Recorded only after the subtraction, as a separate copy of the unit, so units skipped above
    // do not enter the record.
    CMtgUnit4IndividualRefqv done;
    done = *u;
    done.input1Id = c;
    trial->addCopyMuIr(&done);
  }
  // The record holds the units as applied (with this trial's indices) and no others, so that
  // undoing it never adds back what was not taken away.
  return 1;
}

// Applies no table and resolves no names here; the units go over as they stand. A result of 0 or
// less from setMontageIr stops the call before the trial subtracts.
int CMtgIndividualRef01Prcs::doIndividualRef(CMDTrialqv* trial) {
  if (!trial) return 0;
  if (trial->setMontageIr(&units) <= 0) return 0;
  return trial->doIndividualRefSubstract() ? 1 : 0;
}

int CMtgIndividualRef01Prcs::reverseCRadd(CMDTrialqv* trial) {
  if (trial) {
    // Undo first, clean second: the undo works from the record that the next call discards.
    trial->reverseMontageIr();
    trial->cleanMontageIrInfo();
  }
  return 1;
}

int CMtgIndividualRef09File::serialize(CArchive& ar) {
  return mtg::serializeTagged(ar, "MTGINDIVIDUALREF", kVersion, [this](CArchive& a) { return serialize20160704(a); });
}

// selectedUnit comes before the slots in this record, so the read order below has to match. Each
// unit writes and reads its own part through its serialize.
int CMtgIndividualRef09File::serialize20160704(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name << author << mtgClass << mtgType << listId << selectedUnit;
    ar << static_cast<long long>(units.GetSize());
    for (void* p : units) {
      auto* u = static_cast<CMtgUnit4IndividualRefqv*>(p);
      // Units A, null, B are stored as count 3 with flags 1, 0, 1. Loading yields two units, so B
      // moves from position 2 to 1.
      ar << (u ? 1 : 0);
      if (u) u->serialize(ar);
    }
    return 1;
  }
  // Old units are freed first, so the loaded ones replace the list instead of extending it.
  cleanIndividualChnlRefAry();
  int cls = 0;
  ar >> name >> author >> cls >> mtgType >> listId >> selectedUnit;
  return mtg::loadSlots(ar, cls, individualRef, [this](CArchive& a) {
    auto u = std::make_unique<CMtgUnit4IndividualRefqv>();
    // A unit that fails to load is freed by its unique_ptr and ends the load with 0; units read
    // before it stay in the list.
    if (!u->serialize(a)) return false;
    units.Add(u.release());
    return true;
  });
}
