// Class and type names of montages and the resolution of electrode names.
#include "analysis/montage/Montage.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "dataset/channel/MDChannelqv.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kTypeNames[] = {"Left/Right Ears (A1-A2)", "Left/Right Mastoids", "Chest-Neck", "Vertex Cz",
                                  "Nose", "Average", "Weighted Average", "Longitudinal", "Transverse",
                                  "Laplacian", "Custom Montage"};

// The 10-20 names that the 10-10 system renamed.
const char* const kAliases[][2] = {{"T3", "T7"}, {"T4", "T8"}, {"T5", "P7"}, {"T6", "P8"}, {"A1", "M1"}, {"A2", "M2"}};

}  // namespace

CString CMontage::getMtgClassName() const {
  if (mtgClass == commonRef) return CString("Common Reference");
  if (mtgClass == individualRef) return CString("Individual Reference");
  return CString("Unknown Montage");
}

CString CMontage::getMtgTypeName() const {
  if (mtgType < 0 || mtgType > 10) return CString("Unknown Montage");
  return CString(kTypeNames[mtgType]);
}

bool CMontage01Prcs::sameElectrode(const CString& a, const CString& b) {
  if (a.CompareNoCase(b) == 0) return true;
  for (const auto& pair : kAliases) {
    const CString x(pair[0]), y(pair[1]);
    if ((a.CompareNoCase(x) == 0 && b.CompareNoCase(y) == 0) || (a.CompareNoCase(y) == 0 && b.CompareNoCase(x) == 0))
      return true;
  }
  return false;
}

int CMontage01Prcs::findChnlID4Name(int count, CMDChannelqv* const* channels, const CString& name) {
  if (!channels || name.IsEmpty()) return -1;
  for (int i = 0; i < count; ++i) {
    if (channels[i] && sameElectrode(channels[i]->getSensorTypeName(), name)) return i;
  }
  return -1;
}

int CMontage01Prcs::findChnlID4NameS(const CString& name) const { return findChnlID4Name(chnlCount, chnlTable, name); }

int CMontage01Prcs::resolveChnl(int index, const CString& name) const {
  if (!chnlTable) return -1;
  const bool inside = index >= 0 && index < chnlCount && chnlTable[index];
  if (name.IsEmpty()) return inside ? index : -1;
  if (inside && sameElectrode(chnlTable[index]->getSensorTypeName(), name)) return index;
  return findChnlID4NameS(name);
}

int mtg::loadSlots(CArchive& ar, int cls, int expected, const std::function<bool(CArchive&)>& readItem) {
  // The class is what the object is: a record of the other class is damaged.
  if (cls != expected) {
    AfxMessageBox("The opened file is not trial data or corrupted!");
    return 0;
  }
  long long slots = 0;
  ar >> slots;
  checkSlotCount(ar, slots);
  for (long long i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (present && !readItem(ar)) return 0;
  }
  return 1;
}

int mtg::serializeTagged(CArchive& ar, const char* tag, int version, const std::function<int(CArchive&)>& body) {
  if (ar.IsStoring()) {
    ar << CString(tag) << version;
    const int ok = body(ar);
    ar.Flush();
    return ok;
  }
  CString stored;
  ar >> stored;
  if (stored.Compare(CString(tag)) != 0) {
    AfxMessageBox("The opened file is not trial data or corrupted!");
    return 0;
  }
  int storedVersion = 0;
  ar >> storedVersion;
  if (storedVersion != version) {
    AfxMessageBox("The opened file is not trial data or corrupted!");
    return 0;
  }
  return body(ar);
}

void mtg::sumReference(const std::vector<RefTerm>& terms, double divisor, std::vector<double>& ref,
                       std::vector<double>* backup) {
  for (const RefTerm& t : terms) {
    if (const double* x = t.channel->getDataWave())
      for (INT64 i = 0; i < t.channel->getTotalSample(); ++i) ref[static_cast<size_t>(i)] += t.weight * x[i];
    if (const double* x = backup ? t.channel->getBkData() : nullptr)
      for (INT64 i = 0; i < t.channel->getBkDataSample(); ++i) (*backup)[static_cast<size_t>(i)] += t.weight * x[i];
  }
  if (std::fabs(divisor) > 0) {
    for (double& v : ref) v /= divisor;
    if (backup)
      for (double& v : *backup) v /= divisor;
  }
}

int mtg::writeReferenced(const CMDChannelqv* from, CMDChannelqv* to, const std::vector<double>& ref,
                         const std::vector<double>& refBackup) {
  const INT64 n = std::min(from->getTotalSample(), static_cast<INT64>(ref.size()));
  const INT64 m = std::min(from->getBkDataSample(), static_cast<INT64>(refBackup.size()));
  if (!to || !from->getDataWave() || !from->getBkData() || n <= 0 || m <= 0) return 1;
  if (!to->initDataBk(n, m, true)) return 0;
  const double* x = from->getDataWave();
  const double* xb = from->getBkData();
  double* y = to->getDataWave();
  double* yb = to->getBkData();
  for (INT64 i = 0; i < n; ++i) y[i] = x[i] - ref[static_cast<size_t>(i)];
  for (INT64 i = 0; i < m; ++i) yb[i] = xb[i] - refBackup[static_cast<size_t>(i)];
  to->copyChannelInfo(from);
  return 1;
}

int CMontage01Prcs::appendTerms(const CPtrArray& ops, std::vector<mtg::RefTerm>& terms, INT64& length,
                                INT64& backupLength) const {
  int appended = 0;
  for (void* p : ops) {
    const auto* op = static_cast<const CMtgChnlOperatorqv*>(p);
    if (!op) continue;
    const int c = resolveChnl(op->chnlId, op->chnlName);
    if (c < 0) continue;
    const CMDChannelqv* channel = chnlTable[c];
    terms.push_back({channel, op->weight});
    length = std::max(length, channel->getDataWave() ? channel->getTotalSample() : 0);
    backupLength = std::max(backupLength, channel->getBkData() ? channel->getBkDataSample() : 0);
    ++appended;
  }
  return appended;
}
