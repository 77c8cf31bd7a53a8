// The montage layer of the trial: common- and individual-reference montages applied to the
// channels' samples and undone.
#include "dataset/trial/MDTrial3Montage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "afx/MessageBox.h"
#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "dataset/channel/MDChannelqv.h"

namespace {

const char* const kNoReference = "No reference channel has been setup";
const char* const kNoReferenceReversed = "No reference channel has been setup or reversed";

}  // namespace

// What a common-reference subtraction of this layer took away: the reference and, per changed
// target, its index and the number of samples changed. Kept so that the reversal gives the
// targets back exactly, also when a reference channel is itself a target (its samples are no
// longer those the reference was formed from).
struct CMDTrial3Montage::AppliedCommonRef {
  std::vector<double> signature;  // the unit it was applied with (see unitSignature)
  std::vector<double> reference;
  std::vector<std::pair<int, INT64>> targets;
};

namespace {

// Reference terms (index, weight), divisor and target indexes of a unit: a stored subtraction
// is undone only for a unit that still describes it.
std::vector<double> unitSignature(const CMtgUnit4CommonRefqv& unit) {
  std::vector<double> signature;
  for (void* p : unit.refTerms) {
    if (!p) continue;
    signature.push_back(static_cast<const CMtgChnlOperatorqv*>(p)->chnlId);
    signature.push_back(static_cast<const CMtgChnlOperatorqv*>(p)->weight);
  }
  signature.push_back(unit.refDivisor);
  for (void* p : unit.inputChnls)
    if (p) signature.push_back(static_cast<const CMtgChnlIdNameqv*>(p)->chnlId);
  return signature;
}

// Samples and length of a channel (current samples or raw backup); length 0 without samples.
INT64 lengthOf(const CMDChannelqv* channel, bool backup) {
  if (!channel) return 0;
  if (backup) return channel->getBkData() ? std::max<INT64>(channel->getBkDataSample(), 0) : 0;
  return channel->getDataWave() ? std::max<INT64>(channel->getTotalSample(), 0) : 0;
}

double* samplesOf(CMDChannelqv* channel, bool backup) {
  if (!channel) return nullptr;
  return backup ? channel->getBkData() : channel->getDataWave();
}

template <class T>
std::vector<T*> presentItems(const CPtrArray& array) {
  std::vector<T*> items;
  for (void* p : array)
    if (p) items.push_back(static_cast<T*>(p));
  return items;
}

template <class T>
std::vector<T*> presentItems(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<T*> items;
  for (const auto& p : list)
    if (p) items.push_back(p.get());
  return items;
}

}  // namespace

CMDTrial3Montage::CMDTrial3Montage() = default;
CMDTrial3Montage::~CMDTrial3Montage() = default;

int CMDTrial3Montage::findChnlContainingName(const CString& name) const {
  return findChannelContaining(name);  // the exact name first, then the first that contains it
}

int CMDTrial3Montage::addCopyMcrChnl(CMtgChnlIdNameqv* target) {
  if (!target) return 0;
  if (!m_montageUnits.commonRef) {
    m_montageUnits.commonRef.reset(new (std::nothrow) CMtgUnit4CommonRefqv);
    if (!m_montageUnits.commonRef) return 0;
  }
  CMtgChnlIdNameqv* copy = new (std::nothrow) CMtgChnlIdNameqv(*target);
  if (!copy) return 0;
  m_montageUnits.commonRef->inputChnls.Add(copy);
  return 1;
}

int CMDTrial3Montage::addCopyMuIr(CMtgUnit4IndividualRefqv* unit) {
  if (!unit) return 0;
  std::unique_ptr<CMtgUnit4IndividualRefqv> copy(new (std::nothrow) CMtgUnit4IndividualRefqv);
  if (!copy) return 0;
  try {
    *copy = *unit;
    m_montageUnits.individualRefs.push_back(std::move(copy));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CMDTrial3Montage::cleanMontageCrInfo() {
  m_montageUnits.commonRef.reset();
  appliedCommonRef.reset();
  return 1;
}

int CMDTrial3Montage::cleanMontageIrInfo() {
  m_montageUnits.individualRefs.clear();
  return 1;
}

CMtgUnit4IndividualRefqv* CMDTrial3Montage::getMontageIr(int index) const {
  if (index < 0 || index >= getMontageIrCount()) return nullptr;
  return m_montageUnits.individualRefs[static_cast<size_t>(index)].get();
}

int CMDTrial3Montage::setMontageCrUnit(CMtgUnit4CommonRefqv* unit) {
  // What the last subtraction took away stays: its reversal checks that the unit is the same.
  if (unit != m_montageUnits.commonRef.get()) m_montageUnits.commonRef.reset(unit);
  return 1;
}

int CMDTrial3Montage::setMontageIrUnits(std::vector<std::unique_ptr<CMtgUnit4IndividualRefqv>> units) {
  m_montageUnits.individualRefs = std::move(units);
  return 1;
}

int CMDTrial3Montage::setMontageCr(CString name, CPtrArray* terms, double divisor, int mode) {
  if (!m_montageUnits.commonRef) {
    m_montageUnits.commonRef.reset(new (std::nothrow) CMtgUnit4CommonRefqv);
    if (!m_montageUnits.commonRef) return 0;
  }
  m_montageUnits.commonRef->refName = name;
  int appended = 0;
  if (terms) {
    for (CMtgChnlOperatorqv* term : presentItems<CMtgChnlOperatorqv>(*terms)) {
      CMtgChnlOperatorqv* copy = new (std::nothrow) CMtgChnlOperatorqv(*term);
      if (!copy) return 0;
      m_montageUnits.commonRef->refTerms.Add(copy);
      ++appended;
    }
  }
  m_montageUnits.commonRef->refDivisor = divisor;
  m_montageUnits.commonRef->crFlag = mode;
  return appended;
}

int CMDTrial3Montage::setMontageIr(CPtrArray* units) {
  cleanMontageIrInfo();
  if (!units) return 0;
  int appended = 0;
  for (CMtgUnit4IndividualRefqv* unit : presentItems<CMtgUnit4IndividualRefqv>(*units)) {
    if (!addCopyMuIr(unit)) return 0;
    ++appended;
  }
  return appended;
}

int CMDTrial3Montage::formCommonRef(bool backup, double*& buffer, const double*& ref, INT64& length) const {
  buffer = nullptr;
  ref = nullptr;
  length = 0;
  if (!m_montageUnits.commonRef) return 0;
  const std::vector<CMtgChnlOperatorqv*> terms = presentItems<CMtgChnlOperatorqv>(m_montageUnits.commonRef->refTerms);
  INT64 n = 0;
  for (const CMtgChnlOperatorqv* term : terms) n = std::max(n, lengthOf(channelAt(term->chnlId), backup));
  if (terms.empty() || n <= 0) return 0;
  buffer = new (std::nothrow) double[static_cast<size_t>(n)];
  if (!buffer) return 0;
  // The reference is copied out, so that it stays fixed while the targets change. It is formed
  // as the montage library forms what it subtracts and records here, one entry or many, weighted
  // and divided by any divisor other than 0: by other rules a weighted one-entry reference or a
  // negative divisor would be added back other than it was taken away.
  std::fill(buffer, buffer + n, 0.0);
  for (const CMtgChnlOperatorqv* term : terms) {
    CMDChannelqv* channel = channelAt(term->chnlId);
    const INT64 c = lengthOf(channel, backup);
    const double* s = samplesOf(channel, backup);
    for (INT64 i = 0; i < c; ++i) buffer[i] += term->weight * s[i];
  }
  const double divisor = m_montageUnits.commonRef->refDivisor;
  if (std::fabs(divisor) > 0)
    for (INT64 i = 0; i < n; ++i) buffer[i] /= divisor;
  ref = buffer;
  length = n;
  return 1;
}

int CMDTrial3Montage::doCommonRefSubstractW() {
  if (!m_montageUnits.commonRef) return 0;
  if (m_montageApplied.commonRef == 1) reverseMontageCrW();
  if (presentItems<CMtgChnlOperatorqv>(m_montageUnits.commonRef->refTerms).empty()) {
    AfxMessageBox(kNoReference);
    return 0;
  }
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  double* buffer = nullptr;
  const double* ref = nullptr;
  INT64 n = 0;
  if (!formCommonRef(false, buffer, ref, n)) return 0;
  // The reference and the targets to change are kept before any sample changes, since a
  // reference channel may be among the targets.
  AppliedCommonRef applied;
  try {
    applied.signature = unitSignature(*m_montageUnits.commonRef);
    applied.reference.assign(ref, ref + n);
    for (const CMtgChnlIdNameqv* target : presentItems<CMtgChnlIdNameqv>(m_montageUnits.commonRef->inputChnls)) {
      if (!isValidChnl(target->chnlId)) continue;
      const INT64 m = std::min(lengthOf(m_channels.at(target->chnlId), false), n);
      if (m > 0) applied.targets.emplace_back(target->chnlId, m);
    }
  } catch (const std::bad_alloc&) {
    delete[] buffer;
    return 0;
  }
  delete[] buffer;
  // Kept before any sample changes, so a failed allocation leaves the trial as it was.
  std::unique_ptr<AppliedCommonRef> kept(new (std::nothrow) AppliedCommonRef(std::move(applied)));
  if (!kept) return 0;
  for (const auto& [index, m] : kept->targets) {
    double* s = m_channels.at(index)->getDataWave();
    for (INT64 i = 0; i < m; ++i) s[i] -= kept->reference[static_cast<size_t>(i)];
  }
  appliedCommonRef = std::move(kept);
  m_montageApplied.commonRef = 1;
  return 1;
}

int CMDTrial3Montage::reverseMontageCrW() {
  if (!m_montageUnits.commonRef) return 0;
  {
    // A subtraction of this layer (current samples only, whatever the mode) is undone with
    // exactly what it took away.
    if (appliedCommonRef) {
      const AppliedCommonRef applied = std::move(*appliedCommonRef);
      appliedCommonRef.reset();
      bool same = false;
      try {
        same = applied.signature == unitSignature(*m_montageUnits.commonRef);
      } catch (const std::bad_alloc&) {
      }
      if (same && m_montageApplied.commonRef == 1 && m_channels.exist()) {
        for (const auto& [index, m] : applied.targets) {
          if (!isValidChnl(index)) continue;
          CMDChannelqv* channel = m_channels.at(index);
          const INT64 count = std::min(lengthOf(channel, false), m);
          double* s = samplesOf(channel, false);
          for (INT64 i = 0; i < count; ++i) s[i] += applied.reference[static_cast<size_t>(i)];
        }
        m_montageApplied.commonRef = 0;
        return 1;
      }
    }
  }
  if (m_montageUnits.commonRef->crFlag != 0) {
    const int result = reverseMontageCrWB();
    if (result) m_montageApplied.commonRef = 0;
    return result;
  }
  return reverseMontageCr0();
}

int CMDTrial3Montage::reverseMontageCr0() {
  if (!m_montageUnits.commonRef) return 0;
  const std::vector<CMtgChnlOperatorqv*> terms = presentItems<CMtgChnlOperatorqv>(m_montageUnits.commonRef->refTerms);
  if (terms.empty()) {
    AfxMessageBox(kNoReferenceReversed);
    return 0;
  }
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  // A montage recorded by the caller: the reference is formed again from the channels as they
  // are now.
  double* buffer = nullptr;
  const double* ref = nullptr;
  INT64 n = 0;
  if (!formCommonRef(false, buffer, ref, n)) {
    if (terms.size() == 1 && lengthOf(channelAt(terms[0]->chnlId), true) > 0) {
      m_montageApplied.commonRef = 0;
      return 1;
    }
    return 0;
  }
  for (const CMtgChnlIdNameqv* target : presentItems<CMtgChnlIdNameqv>(m_montageUnits.commonRef->inputChnls)) {
    if (!isValidChnl(target->chnlId)) continue;
    CMDChannelqv* channel = m_channels.at(target->chnlId);
    const INT64 m = std::min(lengthOf(channel, false), n);
    double* s = samplesOf(channel, false);
    for (INT64 i = 0; i < m; ++i) s[i] += ref[i];
  }
  delete[] buffer;
  m_montageApplied.commonRef = 0;
  return 1;
}

int CMDTrial3Montage::reverseMontageCrWB() {
  if (!m_montageUnits.commonRef) return 0;
  if (m_montageUnits.commonRef->crFlag == 0) return reverseMontageCr0();
  if (presentItems<CMtgChnlOperatorqv>(m_montageUnits.commonRef->refTerms).empty()) {
    AfxMessageBox(kNoReferenceReversed);
    return 0;
  }
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  double* currentBuffer = nullptr;
  const double* currentRef = nullptr;
  INT64 n = 0;
  if (!formCommonRef(false, currentBuffer, currentRef, n)) return 0;
  double* backupBuffer = nullptr;
  const double* backupRef = nullptr;
  INT64 nb = 0;
  if (!formCommonRef(true, backupBuffer, backupRef, nb)) {
    delete[] currentBuffer;
    return 0;
  }
  for (const CMtgChnlIdNameqv* target : presentItems<CMtgChnlIdNameqv>(m_montageUnits.commonRef->inputChnls)) {
    if (!isValidChnl(target->chnlId)) continue;
    CMDChannelqv* channel = m_channels.at(target->chnlId);
    const INT64 length = lengthOf(channel, false);
    if (length < 1) continue;
    double* s = samplesOf(channel, false);
    for (INT64 i = 0; i < std::min(length, n); ++i) s[i] += currentRef[i];
    const INT64 backupLength = lengthOf(channel, true);
    double* b = samplesOf(channel, true);
    for (INT64 i = 0; i < std::min(backupLength, nb); ++i) b[i] += backupRef[i];
  }
  delete[] currentBuffer;
  delete[] backupBuffer;
  return 1;
}

namespace {

// The reference of one individual-reference unit from the raw backups of its resolved terms
// (terms with a valid index): ref points at a channel's backup or at `buffer` (n doubles);
// false when the unit has no usable reference.
bool formUnitRef(const CTrialChannels& channels, const CMtgUnit4IndividualRefqv& unit, double* buffer, INT64 n,
                 const double*& ref, INT64& length) {
  std::vector<const CMtgChnlOperatorqv*> resolved;
  for (const CMtgChnlOperatorqv* term : presentItems<CMtgChnlOperatorqv>(unit.input2ChnlAry))
    if (term->chnlId >= 0 && term->chnlId < channels.count()) resolved.push_back(term);
  if (resolved.empty()) return false;
  // One entry or many, weighted and divided by any divisor other than 0, as the montage library
  // subtracts the units it records here: so the reversal adds back what it took away.
  std::fill(buffer, buffer + n, 0.0);
  bool any = false;
  for (const CMtgChnlOperatorqv* term : resolved) {
    CMDChannelqv* channel = channels.at(term->chnlId);
    const INT64 c = std::min(lengthOf(channel, true), n);
    const double* b = samplesOf(channel, true);
    for (INT64 i = 0; i < c; ++i) buffer[i] += term->weight * b[i];
    any = any || c > 0;
  }
  if (!any) return false;
  if (std::fabs(unit.refDivisor) > 0)
    for (INT64 i = 0; i < n; ++i) buffer[i] /= unit.refDivisor;
  ref = buffer;
  length = n;
  return true;
}

}  // namespace

bool CMDTrial3Montage::canWorkIndividualRefs() const {
  if (m_montageUnits.individualRefs.empty()) {
    AfxMessageBox(kNoReference);
    return false;
  }
  return m_channels.exist() && m_channels.count() > 0;
}

bool CMDTrial3Montage::applyIndividualRefs(const std::vector<CMtgUnit4IndividualRefqv*>& units, INT64 n,
                                           bool addBack) {
  std::unique_ptr<double[]> scratch(new (std::nothrow) double[static_cast<size_t>(n)]);
  double* buffer = scratch.get();
  if (!buffer) return false;
  for (const CMtgUnit4IndividualRefqv* unit : units) {
    const double* ref = nullptr;
    INT64 refLength = 0;
    if (!formUnitRef(m_channels, *unit, buffer, n, ref, refLength)) continue;
    // A target named rather than indexed is found by its name, by both directions alike: the
    // reversal skipping it would leave it re-referenced once its unit is gone.
    const int target = isValidChnl(unit->input1Id) ? unit->input1Id : findChnlContainingName(unit->input1Name);
    if (target < 0 || !m_channels.at(target)) continue;
    CMDChannelqv* channel = m_channels.at(target);
    if (addBack) {
      // A target without raw data was left alone by the subtraction.
      if (lengthOf(channel, true) <= 0) continue;
    } else if (!channel->reverseRawData()) {
      // Each target starts again from its raw data; one without raw data is left alone, so
      // that a second application cannot subtract twice.
      continue;
    }
    const INT64 m = std::min(lengthOf(channel, false), refLength);
    double* s = samplesOf(channel, false);
    if (addBack)
      for (INT64 i = 0; i < m; ++i) s[i] += ref[i];
    else
      for (INT64 i = 0; i < m; ++i) s[i] -= ref[i];
  }
  return true;
}

int CMDTrial3Montage::doIndividualRefSubstract() {
  const std::vector<CMtgUnit4IndividualRefqv*> units = presentItems<CMtgUnit4IndividualRefqv>(m_montageUnits.individualRefs);
  if (!canWorkIndividualRefs()) return 0;
  // Resolve terms by name where their index is not valid, and size the buffer.
  INT64 n = 0;
  int largestCount = 0;
  for (CMtgUnit4IndividualRefqv* unit : units) {
    int counted = 0;
    for (CMtgChnlOperatorqv* term : presentItems<CMtgChnlOperatorqv>(unit->input2ChnlAry)) {
      if (!isValidChnl(term->chnlId)) {
        const int found = findChnlContainingName(term->chnlName);
        if (found < 0) continue;
        term->chnlId = found;
      }
      ++counted;
      n = std::max(n, lengthOf(m_channels.at(term->chnlId), true));
    }
    largestCount = std::max(largestCount, counted);
  }
  if (largestCount < 2 || n <= 0) return 0;
  if (!applyIndividualRefs(units, n, false)) return 0;
  m_montageApplied.individualRef = 1;
  return 1;
}

int CMDTrial3Montage::reverseMontageIr() {
  const std::vector<CMtgUnit4IndividualRefqv*> units = presentItems<CMtgUnit4IndividualRefqv>(m_montageUnits.individualRefs);
  if (!canWorkIndividualRefs()) return 0;
  INT64 n = 0;
  int largestCount = 0;
  for (const CMtgUnit4IndividualRefqv* unit : units) {
    const std::vector<CMtgChnlOperatorqv*> terms = presentItems<CMtgChnlOperatorqv>(unit->input2ChnlAry);
    largestCount = std::max(largestCount, static_cast<int>(terms.size()));
    for (const CMtgChnlOperatorqv* term : terms)
      if (isValidChnl(term->chnlId)) n = std::max(n, lengthOf(m_channels.at(term->chnlId), true));
  }
  if (largestCount < 2 || n <= 0) return 0;
  if (!applyIndividualRefs(units, n, true)) return 0;
  cleanMontageIrInfo();
  m_montageApplied.individualRef = 0;
  return 1;
}
