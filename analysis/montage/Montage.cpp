// Class and type names of montages and the resolution of electrode names.
#include "analysis/montage/Montage.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"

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
