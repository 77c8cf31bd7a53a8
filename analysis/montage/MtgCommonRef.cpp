// Lists, reference text, copy application and archive of the common-reference montage.
#include "analysis/montage/MtgCommonRef.h"

#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

// Subtracts one weighted sum of channels, over a divisor, from a list of input channels, either
// into a second trial or in place. Both of these paths first build the whole reference through
// formReference, which also points the channel table at the trial; the name lookups that follow
// depend on that table. A third path leaves the arithmetic to the trial's own montage layer. The
// montage owns its input and operator lists and empties them before an archive record is read into
// them.
CMtgCommonRef::CMtgCommonRef() = default;

CMtgCommonRef::~CMtgCommonRef() { cleanPaCmRfChnls(); }

// Inputs are freed as well, though the count returned covers the operators alone. The reference
// text and the selected input index keep their values.
int CMtgCommonRef::cleanPaCmRfChnls() {
  cleanInput1Chnls();
  const int n = mtg::freeTerms(refOperators);
  divisor = 1.0;
  return n;
}

int CMtgCommonRef::cleanInput1Chnls() {
  for (void* p : inputChnls) delete static_cast<CMtgChnlIdNameqv*>(p);
  inputChnls.RemoveAll();
  return 1;
}

// Matches on spareId, not on the channel index; when nothing matches, selectedInput stays as it
// was.
CMtgChnlIdNameqv* CMtgCommonRef::findSelectChnl(int id) {
  return mtg::findSelected<CMtgChnlIdNameqv>(inputChnls, selectedInput, id,
                                              [](const CMtgChnlIdNameqv& c) { return c.spareId; });
}

int CMtgCommonRef::updateCommonRefName() {
  CString text;
  for (void* p : refOperators) {
    const auto* op = static_cast<const CMtgChnlOperatorqv*>(p);
    if (!op) continue;
    CString term;
    // Testing the text instead of a loop index avoids a leading plus sign when the first entries
    // are null.
    term.Format(text.IsEmpty() ? "%s(%d) x %f" : " + %s(%d) x %f", op->chnlName, op->chnlId, op->weight);
    text += term;
  }
  // Operators A1(3) and A2(7) of weight 1 with divisor 2 give "(A1(3) x 1.000000 + A2(7) x
  // 1.000000)/2.000000". Divisor 1 is written out too; divisor 0 means no division and leaves the
  // sum without brackets.
  if (std::fabs(divisor) > 0) {
    CString tail;
    tail.Format("/%f", divisor);
    text = CString("(") + text + CString(")") + tail;
  }
  refText = text;
  return 1;
}

CMtgChnlIdNameqv* CMtgCommonRef::addInputChnl(int index, const CString& chnlName) {
  auto* c = new (std::nothrow) CMtgChnlIdNameqv;
  if (!c) return nullptr;
  c->chnlId = index;
  c->chnlName = chnlName;
  inputChnls.Add(c);
  return c;
}

// Does not touch refText: call updateCommonRefName after the last change, since refText is the
// description handed to the trial. Returns 0 when memory runs out.
int CMtgCommonRef::addRefOperator(int index, const CString& chnlName, double weight) {
  auto* op = new (std::nothrow) CMtgChnlOperatorqv;
  if (!op) return 0;
  op->chnlId = index;
  op->chnlName = chnlName;
  op->weight = weight;
  refOperators.Add(op);
  return 1;
}

struct CMtgCommonRef01Prcs::Reference {
  std::vector<double> samples, backup;
};

// Sets the channel table to this trial before anything is resolved, and leaves it set: callers
// index chnlTable and call resolveChnl after this returns.
bool CMtgCommonRef01Prcs::formReference(CMDTrialqv* trial, Reference& out, bool withBackup) {
  setChnlTable(trial->getTotalChannel(), trial->getAllChannelPt());
  std::vector<mtg::RefTerm> terms;
  INT64 length = 0, backupLength = 0;
  appendTerms(refOperators, terms, length, backupLength);
  // Without backups the length is forced to 0, so out.backup stays empty and missing backups are
  // no reason to fail.
  if (!withBackup) backupLength = 0;
  if (terms.empty() || length <= 0 || (withBackup && backupLength <= 0)) return false;
  try {
    out.samples.assign(static_cast<size_t>(length), 0.0);
    out.backup.assign(static_cast<size_t>(backupLength), 0.0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The buffers must already be zeroed and as long as the longest term, because the sum is added
  // into them. With weights 1 and 1, divisor 2 and samples 4 and 6, the reference sample is 5.
  mtg::sumReference(terms, divisor, out.samples, withBackup ? &out.backup : nullptr);
  return true;
}

int CMtgCommonRef01Prcs::doCommonRefWx(CMDTrialqv* source, CMDTrialqv* target) {
  if (!source || !target) return 0;
  if (refOperators.GetSize() == 0) {
    AfxMessageBox("No reference channel has been setup");
    return 0;
  }
  if (source->getTotalChannel() <= 0 || !source->getAllChannelPt()) return 0;
  Reference ref;
  if (!formReference(source, ref)) return 0;
  // The reference is complete before the target is allocated, so a montage that does not resolve
  // leaves the target's channels alone.
  if (!target->allocateChannels(static_cast<int>(inputChnls.GetSize())) || target->getTotalChannel() < 1) return 0;
  for (INT_PTR k = 0; k < inputChnls.GetSize(); ++k) {
    const auto* in = static_cast<const CMtgChnlIdNameqv*>(inputChnls.GetAt(k));
    if (!in) continue;
    const int c = resolveChnl(in->chnlId, in->chnlName);
    // A skipped input still uses up its position: input k goes to target channel k, whether or not
    // the inputs before it resolved.
    if (c < 0) continue;
    if (!mtg::writeReferenced(chnlTable[c], target->getChannel(static_cast<int>(k)), ref.samples, ref.backup))
      return 0;
  }
  return 1;
}

int CMtgCommonRef01Prcs::substractInPlace(CMDTrialqv* trial, int noAsk, bool withBackup) {
  if (!trial) return 0;
  if (!noAsk && AfxMessageBox("The substraction of commonen reference may not be reversed! Continue?", MB_YESNO) != IDYES)
    return 0;
  if (refOperators.GetSize() == 0) {
    AfxMessageBox("No reference channel has been setup");
    return 0;
  }
  if (trial->getTotalChannel() <= 0 || !trial->getAllChannelPt()) return 0;
  Reference ref;
  // The reference is summed in full before any channel is changed. A channel that is both operator
  // and input would otherwise alter the reference for the inputs after it.
  if (!formReference(trial, ref, withBackup)) return 0;
  // The previous record is dropped only after the reference has been formed, and before
  // addCopyMcrChnl starts adding the channels of this run.
  trial->cleanMontageCrInfo();
  const INT64 length = static_cast<INT64>(ref.samples.size());
  const INT64 backupLength = static_cast<INT64>(ref.backup.size());
  for (void* p : inputChnls) {
    const auto* in = static_cast<const CMtgChnlIdNameqv*>(p);
    if (!in) continue;
    const int c = resolveChnl(in->chnlId, in->chnlName);
    if (c < 0) continue;
    if (noAsk) {
      for (void* q : refOperators) {
        const auto* op = static_cast<const CMtgChnlOperatorqv*>(q);
        if (!op || resolveChnl(op->chnlId, op->chnlName) != c) continue;
        CString text;
        text.Format("Channel %s(%d) and references %s(%d) are same?!", in->chnlName, c, op->chnlName, c);
        AfxMessageBox(text);
      }
    }
    CMDChannelqv* channel = chnlTable[c];
    if (!channel->getDataWave() || channel->getTotalSample() <= 0) continue;
    double* x = channel->getDataWave();
    // Stops at the shorter of the two: with a reference of 1000 samples and a channel of 1200, the
    // last 200 samples stay unreferenced.
    for (INT64 i = 0; i < std::min(channel->getTotalSample(), length); ++i) x[i] -= ref.samples[static_cast<size_t>(i)];
    if (withBackup) {
      double* xb = channel->getBkData();
      if (!xb || channel->getBkDataSample() <= 0) continue;
      for (INT64 i = 0; i < std::min(channel->getBkDataSample(), backupLength); ++i)
        xb[i] -= ref.backup[static_cast<size_t>(i)];
    }
    // The record names the channel as found in this trial, so that the trial can undo it.
    CMtgChnlIdNameqv done = *in;
    done.chnlId = c;
    trial->addCopyMcrChnl(&done);
  }
  // The trial gets copies of the operators that carry the indices found in this trial; the
  // montage's own operators keep their stored indices. Operators that did not resolve took no part
  // in the sum and are left out.
  CPtrArray resolved;
  std::vector<CMtgChnlOperatorqv> copies;
  copies.reserve(static_cast<size_t>(refOperators.GetSize()));
  for (void* q : refOperators) {
    const auto* op = static_cast<const CMtgChnlOperatorqv*>(q);
    if (!op) continue;
    const int c = resolveChnl(op->chnlId, op->chnlName);
    if (c < 0) continue;
    copies.push_back(*op);
    copies.back().chnlId = c;
  }
  // Addresses are taken only once the vector is full, because a push_back that reallocates would
  // leave earlier pointers dangling.
  for (CMtgChnlOperatorqv& op : copies) resolved.Add(&op);
  trial->setMontageCr(refText, &resolved, divisor, withBackup ? 1 : 0);
  return 1;
}

int CMtgCommonRef01Prcs::doCRsubstractW(CMDTrialqv* trial, int noAsk) { return substractInPlace(trial, noAsk, false); }

int CMtgCommonRef01Prcs::doCRsubstractWB(CMDTrialqv* trial, int noAsk) { return substractInPlace(trial, noAsk, true); }

// Hands over the operators with their stored indices, without resolving them by name here. A 0
// from setMontageCr ends the call before the trial subtracts anything.
int CMtgCommonRef01Prcs::doCommonRefW(CMDTrialqv* trial) {
  if (!trial) return 0;
  if (!trial->setMontageCr(refText, &refOperators, divisor, 0)) return 0;
  return trial->doCommonRefSubstractW() ? 1 : 0;
}

int CMtgCommonRef01Prcs::reverseCRadd(CMDTrialqv* trial) {
  if (trial) {
    // The reversal needs the recorded reference, so it has to come before the record is cleaned.
    trial->reverseMontageCrW();
    trial->cleanMontageCrInfo();
  }
  return 1;
}

int CMtgCommonRef09File::serialize(CArchive& ar) {
  return mtg::serializeTagged(ar, "MTGCOMMONREF", kVersion, [this](CArchive& a) { return serialize20160704(a); });
}

// Storing and loading must keep the same field order, as the stream holds no field names; a
// changed layout needs a new version number.
int CMtgCommonRef09File::serialize20160704(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name << author << mtgClass << mtgType << listId;
    ar << static_cast<long long>(inputChnls.GetSize());
    for (void* p : inputChnls) {
      const auto* c = static_cast<const CMtgChnlIdNameqv*>(p);
      if (!c) {
        // A null entry is stored as flag 0 and still counts as a slot, so the count written above
        // stays true. Loading adds nothing for it.
        ar << 0;
        continue;
      }
      ar << 1 << c->chnlId << c->chnlName;
    }
    ar << selectedInput << refText;
    mtg::storeTerms(ar, refOperators);
    ar << divisor << trailingFlag;
    return 1;
  }
  cleanPaCmRfChnls();
  int cls = 0;
  // The class is read into a local, so a record of another class cannot change mtgClass. loadSlots
  // compares it before reading any slot.
  ar >> name >> author >> cls >> mtgType >> listId;
  const int loaded = mtg::loadSlots(ar, cls, commonRef, [this](CArchive& a) {
    auto c = std::make_unique<CMtgChnlIdNameqv>();
    a >> c->chnlId >> c->chnlName;
    inputChnls.Add(c.release());
    return true;
  });
  if (!loaded) return 0;
  ar >> selectedInput >> refText;
  mtg::loadTerms(ar, refOperators);
  ar >> divisor >> trailingFlag;
  return 1;
}
