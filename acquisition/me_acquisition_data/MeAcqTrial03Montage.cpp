// Common-reference and individual-reference montages of a trial, applied to the samples in place.
#include <algorithm>
#include <memory>
#include <new>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"

namespace {
// Keeps a trial's two kinds of montage and re-references channel samples with them. The common
// montage forms one wave from its reference terms, subtracts it from the listed channels and keeps
// it, so that the reversal can add the same numbers back. The individual montage builds a separate
// reference for each unit from raw buffers and is undone through reverseRawData() on the input
// channels. A montage must be set before its subtraction, which otherwise changes nothing and
// returns 0.
const char* const kNoReference = "No reference channel has been setup";
const char* const kNoReferenceOrReversed = "No reference channel has been setup or reversed";

CMtgChnlOperatorqv* opAt(const CPtrArray& list, INT_PTR i) { return static_cast<CMtgChnlOperatorqv*>(list[i]); }
CMtgUnit4IndividualRefqv* unitAt(const CPtrArray& list, INT_PTR i) {
  return static_cast<CMtgUnit4IndividualRefqv*>(list[i]);
}
}  // namespace

// Creates the common montage on first use, so terms and listed channels can be set in either
// order. False means that the allocation failed.
bool CMeAcqTrial03Montage::ensureCommonRef() {
  if (!commonRef) commonRef = new (std::nothrow) CMtgUnit4CommonRefqv;
  return commonRef != nullptr;
}

// Copies each operator, so the caller keeps its own list. The copies are appended to the terms
// already held, null entries are skipped, and the result is the number added. If memory runs out,
// the copies made so far stay and the divisor and flag are still stored.
int CMeAcqTrial03Montage::setMontageCr(const CString& refName, const CPtrArray* operators, double divisor,
                                       int bothBuffers) {
  if (!ensureCommonRef()) return 0;
  commonRef->refName = refName;
  int added = 0;
  for (INT_PTR i = 0; operators && i < operators->GetSize(); ++i) {
    const CMtgChnlOperatorqv* op = opAt(*operators, i);
    if (!op) continue;
    auto* copy = new (std::nothrow) CMtgChnlOperatorqv(*op);
    if (!copy) break;
    commonRef->refTerms.Add(copy);
    ++added;
  }
  commonRef->refDivisor = divisor;
  commonRef->crFlag = bothBuffers;
  return added;
}

// Adds one channel to the list that addWaveToListed() changes. A channel that is only a reference
// term and not in this list keeps its samples.
int CMeAcqTrial03Montage::addCopyMcrChnl(const CMtgChnlIdNameqv* e) {
  if (!e || !ensureCommonRef()) return 0;
  auto* copy = new (std::nothrow) CMtgChnlIdNameqv(*e);
  if (!copy) return 0;
  commonRef->inputChnls.Add(copy);
  return 1;
}

// Replaces the whole set: the old units are deleted first, even when units is null. A list that is
// individualRefs itself would therefore be emptied before it is copied.
int CMeAcqTrial03Montage::setMontageIr(const CPtrArray* units) {
  cleanMontageIrInfo();
  if (!units) return 0;
  int added = 0;
  for (INT_PTR i = 0; i < units->GetSize(); ++i) added += addCopyMuIr(unitAt(*units, i));
  return added;
}

int CMeAcqTrial03Montage::addCopyMuIr(const CMtgUnit4IndividualRefqv* unit) {
  if (!unit) return 0;
  auto* copy = new (std::nothrow) CMtgUnit4IndividualRefqv;
  if (!copy) return 0;
  *copy = *unit;
  individualRefs.Add(copy);
  return 1;
}

// With byName, the index is tried first and the name only when the index gives no channel. The
// index found is written back into the operator, so later lookups by index alone, as in
// reverseMontageIr(), reach the same channel.
CMeAcgChannelqv* CMeAcqTrial03Montage::operatorChannel(CMtgChnlOperatorqv* op, bool byName) {
  if (!op) return nullptr;
  if (!byName) return getChannel(op->chnlId);
  if (CMeAcgChannelqv* c = entry(op->chnlId)) return c;
  const int found = findChnlID4NameS(op->chnlName);
  if (found < 0) return nullptr;
  op->chnlId = found;
  return entry(found);
}

CMeAcgChannelqv* CMeAcqTrial03Montage::inputChannel(const CMtgUnit4IndividualRefqv* unit) const {
  if (CMeAcgChannelqv* c = entry(unit->input1Id)) return c;
  return entry(findChnlID4NameS(unit->input1Name));
}

// Forms the weighted sum of the reference channels divided by refDivisor. With weights 1 and 1,
// samples 4 and 6 and divisor 2, the wave holds (4 + 6) / 2 = 5. The reversal flag only selects
// the message shown when there are no terms.
int CMeAcqTrial03Montage::formCommonWave(std::vector<double>& wave, bool reversal) {
  const CPtrArray& ops = commonRef->refTerms;
  const INT_PTR n = ops.GetSize();
  if (n <= 0) {
    AfxMessageBox(reversal ? kNoReferenceOrReversed : kNoReference);
    return 0;
  }
  if (getTotalChannel() == 0) return 0;
  LONGLONG length = 0;
  bool anyOperator = false;
  for (INT_PTR i = 0; i < n; ++i) {
    CMtgChnlOperatorqv* op = opAt(ops, i);
    if (!op) continue;
    anyOperator = true;
    // The wave gets the length of the longest reference, so the summing loop below can run over
    // each channel's full totalSample without passing its end.
    if (const CMeAcgChannelqv* c = operatorChannel(op, false); c && c->dataWave)
      length = std::max(length, c->totalSample);
  }
  if (!anyOperator || length <= 0) return 0;
  if (n == 1) {
    // A single reference channel is subtracted as it is, unweighted and not divided.
    const CMeAcgChannelqv* c = operatorChannel(opAt(ops, 0), false);
    if (!c || !c->dataWave || c->totalSample <= 0) return 0;
    wave.assign(c->dataWave, c->dataWave + c->totalSample);
    return 1;
  }
  wave.assign(static_cast<size_t>(length), 0.0);
  for (INT_PTR i = 0; i < n; ++i) {
    CMtgChnlOperatorqv* op = opAt(ops, i);
    const CMeAcgChannelqv* c = operatorChannel(op, false);
    // A null operator also ends here, since operatorChannel() returns null for it; op->weight is
    // therefore read only from a real operator.
    if (!c || !c->dataWave) continue;
    for (LONGLONG k = 0; k < c->totalSample; ++k) wave[k] += op->weight * c->dataWave[k];
  }
  // A divisor of 0 or less means no division, and the plain weighted sum is used.
  if (commonRef->refDivisor > 0) {
    for (double& v : wave) v /= commonRef->refDivisor;
  }
  return 1;
}

// A sign of -1 subtracts the wave and +1 adds it back. Samples past the end of the wave stay as
// they are: a channel of 1000 samples with a wave of 800 keeps its last 200. A channel listed
// twice is changed twice, in both directions alike.
void CMeAcqTrial03Montage::addWaveToListed(const std::vector<double>& wave, double sign) {
  // The list names channels by index only; -1 is not the current channel here.
  const LONGLONG length = static_cast<LONGLONG>(wave.size());
  const CPtrArray& list = commonRef->inputChnls;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    const auto* e = static_cast<const CMtgChnlIdNameqv*>(list[i]);
    CMeAcgChannelqv* c = e ? entry(e->chnlId) : nullptr;
    if (!c || !c->dataWave) continue;
    for (LONGLONG k = 0, end = std::min(c->totalSample, length); k < end; ++k) c->dataWave[k] += sign * wave[k];
  }
}

int CMeAcqTrial03Montage::doCommonRefSubstractW() {
  if (!commonRef) return 0;
  // A montage still in force is taken off first, or its wave would be subtracted on top of the
  // earlier one and would itself be formed from re-referenced samples.
  if (commonRefApplied) reverseMontageCrW();
  // The wave is a copy taken before any channel changes, so reference channels that are also in
  // the list are re-referenced with the same wave as the others.
  std::vector<double> wave;
  if (!formCommonWave(wave, false)) return 0;
  addWaveToListed(wave, -1.0);
  // Kept for the reversal: once reference channels in the list have changed, the same wave can no
  // longer be formed from their samples.
  commonRefWave = std::move(wave);
  commonRefApplied = 1;
  return 1;
}

int CMeAcqTrial03Montage::reverseMontageCrW() {
  if (!commonRef) return 0;
  // The subtraction changed only the samples, so the reversal adds back to the samples only, the
  // wave that was subtracted when it is known, else the wave formed from the present samples.
  std::vector<double> wave = std::move(commonRefWave);
  // A moved-from vector has no guaranteed content; clearing it makes sure that the kept wave is
  // used for one reversal only.
  commonRefWave.clear();
  if (wave.empty() && !formCommonWave(wave, true)) return 0;
  addWaveToListed(wave, 1.0);
  commonRefApplied = 0;
  return 1;
}

// Works in two passes: the first finds the longest raw buffer and checks that there is something
// to do, the second builds and subtracts one reference per unit. References are read from bkData
// and results go to dataWave, so a channel that an earlier unit re-referenced still serves later
// units with its raw samples.
int CMeAcqTrial03Montage::doIndividualRefSubstract() {
  const INT_PTR units = individualRefs.GetSize();
  if (units == 0) {
    AfxMessageBox(kNoReference);
    return 0;
  }
  if (getTotalChannel() == 0) return 0;
  LONGLONG lraw = 0;
  INT_PTR most = 0;
  for (INT_PTR u = 0; u < units; ++u) {
    CMtgUnit4IndividualRefqv* unit = unitAt(individualRefs, u);
    if (!unit) continue;
    INT_PTR entries = 0;
    for (INT_PTR i = 0; i < unit->input2ChnlAry.GetSize(); ++i) {
      CMtgChnlOperatorqv* op = opAt(unit->input2ChnlAry, i);
      if (!op) {
        ++entries;
        continue;
      }
      const CMeAcgChannelqv* c = operatorChannel(op, true);
      if (!c) continue;
      ++entries;
      if (c->bkData) lraw = std::max(lraw, c->bkDataSample);
    }
    most = std::max(most, entries);
  }
  // At least one unit must have two or more entries that count, where a null entry counts and an
  // operator without a channel does not. If no unit reaches that, units with one reference are not
  // applied either.
  if (most <= 1 || lraw <= 0) return 0;

  std::vector<double> work;
  for (INT_PTR u = 0; u < units; ++u) {
    CMtgUnit4IndividualRefqv* unit = unitAt(individualRefs, u);
    if (!unit) continue;
    const CPtrArray& ops = unit->input2ChnlAry;
    const double* reference = nullptr;
    LONGLONG d = 0;
    // A single reference is used directly from its raw buffer, without weight or divisor and with
    // its own length.
    if (ops.GetSize() == 1) {
      const CMeAcgChannelqv* c = operatorChannel(opAt(ops, 0), true);
      if (!c || !c->bkData || c->bkDataSample <= 0) continue;
      reference = c->bkData;
      d = c->bkDataSample;
    } else if (ops.GetSize() >= 2) {
      // Refilled with zeros for each unit, as the buffer is shared and would otherwise carry the
      // previous unit's sum.
      work.assign(static_cast<size_t>(lraw), 0.0);
      for (INT_PTR i = 0; i < ops.GetSize(); ++i) {
        CMtgChnlOperatorqv* op = opAt(ops, i);
        const CMeAcgChannelqv* c = operatorChannel(op, true);
        if (!c || !c->bkData) continue;
        for (LONGLONG k = 0, e = std::min(c->bkDataSample, lraw); k < e; ++k) work[k] += op->weight * c->bkData[k];
      }
      if (unit->refDivisor > 0) {
        for (double& v : work) v /= unit->refDivisor;
      }
      reference = work.data();
      d = lraw;
    } else {
      continue;
    }
    CMeAcgChannelqv* input = inputChannel(unit);
    if (!input) continue;
    // Called before the subtraction, which then works on what this call leaves in dataWave;
    // reverseMontageIr() relies on the same call alone to undo the montage.
    input->reverseRawData();
    if (!input->dataWave) continue;
    // A single reference that is the input itself reads the raw buffer, which is not changed here.
    for (LONGLONG k = 0, e = std::min(input->totalSample, d); k < e; ++k) input->dataWave[k] -= reference[k];
  }
  individualRefApplied = 1;
  return 1;
}

// Needs a unit with at least two entries and a reference channel with raw samples, much as the
// subtraction does. On success the units are deleted, so a second call finds none and shows the
// message.
int CMeAcqTrial03Montage::reverseMontageIr() {
  const INT_PTR units = individualRefs.GetSize();
  if (units == 0) {
    AfxMessageBox(kNoReference);
    return 0;
  }
  if (getTotalChannel() == 0) return 0;
  bool multi = false, anyRaw = false;
  for (INT_PTR u = 0; u < units; ++u) {
    const CMtgUnit4IndividualRefqv* unit = unitAt(individualRefs, u);
    if (!unit) continue;
    multi = multi || unit->input2ChnlAry.GetSize() >= 2;
    for (INT_PTR i = 0; i < unit->input2ChnlAry.GetSize(); ++i) {
      const CMtgChnlOperatorqv* op = opAt(unit->input2ChnlAry, i);
      const CMeAcgChannelqv* c = op ? getChannel(op->chnlId) : nullptr;
      anyRaw = anyRaw || (c && c->bkData && c->bkDataSample > 0);
    }
  }
  if (!multi || !anyRaw) return 0;
  // Inputs are found as the subtraction found them, by name when the index is outside.
  for (INT_PTR u = 0; u < units; ++u) {
    const CMtgUnit4IndividualRefqv* unit = unitAt(individualRefs, u);
    if (CMeAcgChannelqv* input = unit ? inputChannel(unit) : nullptr) input->reverseRawData();
  }
  // The applied flag stays as the subtraction left it: only the common reversal clears its flag.
  cleanMontageIrInfo();
  return 1;
}

// The kept wave goes with the montage it came from, so a montage set later is never reversed with
// it.
int CMeAcqTrial03Montage::cleanMontageCrInfo() {
  delete commonRef;
  commonRef = nullptr;
  commonRefWave.clear();
  return 1;
}

// CPtrArray holds bare pointers and RemoveAll() frees none of them, so the units are deleted one
// by one first.
int CMeAcqTrial03Montage::cleanMontageIrInfo() {
  for (INT_PTR i = 0; i < individualRefs.GetSize(); ++i) delete unitAt(individualRefs, i);
  individualRefs.RemoveAll();
  return 1;
}

// Frees slot 0 only and sets it to null, so a repeated call returns 0 instead of deleting twice.
int CMeAcqTrial03Montage::cleanMontageBsc() {
  if (!montageRefChannels[0]) return 0;
  delete montageRefChannels[0];
  montageRefChannels[0] = nullptr;
  return 1;
}

int CMeAcqTrial03Montage::cleanMontageStd() {
  cleanMontageBsc();
  return 0;
}
