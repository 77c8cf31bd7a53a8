// Class and type names of montages and the resolution of electrode names.
#include "analysis/montage/Montage.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "dataset/channel/MDChannelqv.h"

#include <algorithm>
#include <cmath>

namespace {

// The position is the montage type: getMtgTypeName indexes this table with mtgType, so the order
// must stay as it is, and a new entry also needs that method's upper bound of 10 raised.
const char* const kTypeNames[] = {"Left/Right Ears (A1-A2)", "Left/Right Mastoids", "Chest-Neck", "Vertex Cz",
                                  "Nose", "Average", "Weighted Average", "Longitudinal", "Transverse",
                                  "Laplacian", "Custom Montage"};

// The 10-20 names that the 10-10 system renamed.
const char* const kAliases[][2] = {{"T3", "T7"}, {"T4", "T8"}, {"T5", "P7"}, {"T6", "P8"}, {"A1", "M1"}, {"A2", "M2"}};

// Words that recordings put before the electrode in a label ("EEG Fp1-REF", "POL Fp1").
const char* const kModalityWords[] = {"eeg", "seeg", "eog", "ecg", "ekg", "emg", "pol"};

// Only ASCII letters and digits count, so spaces, dashes, underscores and accented letters all act
// as separators in the matching below.
bool isWordChar(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The label's electrode in lower case: a leading modality word and the separators after it
// dropped, and the reference from the first '-' on cut off.
CString electrodeOfLabel(CString label) {
  label.MakeLower();
  label.Trim();
  for (const char* word : kModalityWords) {
    // The word is dropped only when a separator follows it: "eeg1" keeps its prefix, and so does a
    // label that is nothing but "eeg".
    const CString w(word);
    const int n = w.GetLength();
    if (label.GetLength() <= n || label.Left(n) != w || isWordChar(label.GetAt(n))) continue;
    int at = n;
    while (at < label.GetLength() && !isWordChar(label.GetAt(at))) ++at;
    label = label.Mid(at);
    break;
  }
  // The cut comes after the modality word is gone. "EEG-Fp1-REF" first becomes "fp1-ref" and then
  // "fp1"; cutting first would leave just "eeg".
  const int dash = label.Find(u'-');
  return dash >= 0 ? label.Left(dash) : label;
}

// Whether `word` (lower case) stands in `text` with no letter or digit on either side.
bool holdsWholeWord(const CString& text, const CString& word) {
  if (word.IsEmpty()) return false;
  // A rejected hit doesn't end the search. In "xfp1 fp1" the hit at 1 fails because of the "x"
  // before it, and the one at 5 is accepted; "fp1" is not found in "fp10".
  for (int at = text.Find(word); at >= 0; at = text.Find(word, at + 1)) {
    const int end = at + word.GetLength();
    if ((at == 0 || !isWordChar(text.GetAt(at - 1))) && (end >= text.GetLength() || !isWordChar(text.GetAt(end))))
      return true;
  }
  return false;
}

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

// Tries the whole label, then the name as a word within the label's electrode part, then the
// name's 10-20 or 10-10 twin. For label "EEG T7-REF" and name "T3", the electrode is "t7", "t3" is
// not in it, and the twin "T7" matches.
bool CMontage01Prcs::labelNamesElectrode(const CString& label, const CString& name) {
  if (name.IsEmpty()) return false;
  // Lets a name that itself holds a dash, such as "Fp1-REF", match its own label; the electrode
  // part below has lost everything from the dash on.
  if (label.CompareNoCase(name) == 0) return true;
  const CString electrode = electrodeOfLabel(label);
  CString lowered = name;
  lowered.MakeLower();
  lowered.Trim();
  if (holdsWholeWord(electrode, lowered)) return true;
  for (const auto& pair : kAliases) {
    const CString x(pair[0]), y(pair[1]);
    // The pairs work in both directions, so an old name finds a new label and the reverse.
    const CString twin = name.CompareNoCase(x) == 0 ? y : name.CompareNoCase(y) == 0 ? x : CString();
    if (twin.IsEmpty()) continue;
    CString t = twin;
    if (holdsWholeWord(electrode, t.MakeLower())) return true;
  }
  return false;
}

// The lowest matching index wins when several labels name the same electrode. Null entries are
// skipped, and -1 means no match.
int CMontage01Prcs::findChnlID4Name(int count, CMDChannelqv* const* channels, const CString& name) {
  if (!channels || name.IsEmpty()) return -1;
  for (int i = 0; i < count; ++i) {
    if (channels[i] && labelNamesElectrode(channels[i]->getSensorTypeName(), name)) return i;
  }
  return -1;
}

int CMontage01Prcs::findChnlID4NameS(const CString& name) const { return findChnlID4Name(chnlCount, chnlTable, name); }

// The index is only a hint when a name is given: if the channel there no longer carries that name,
// the whole table is searched by name. Without a name the index alone decides. A result other than
// -1 always points to a non-null channel.
int CMontage01Prcs::resolveChnl(int index, const CString& name) const {
  if (!chnlTable) return -1;
  const bool inside = index >= 0 && index < chnlCount && chnlTable[index];
  if (name.IsEmpty()) return inside ? index : -1;
  if (inside && labelNamesElectrode(chnlTable[index]->getSensorTypeName(), name)) return index;
  return findChnlID4NameS(name);
}

int mtg::loadSlots(CArchive& ar, int cls, int expected, const std::function<bool(CArchive&)>& readItem) {
  // The class is what the object is: taken from a record of the other class, the montage list
  // would later cast the object to the class it is not.
  if (cls != expected) return 0;
  long long slots = 0;
  ar >> slots;
  checkSlotCount(ar, slots);
  // An empty slot is just its 0 flag with no record after it, so nothing more may be read for it.
  for (long long i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (present && !readItem(ar)) return 0;
  }
  return 1;
}

int mtg::serializeTagged(CArchive& ar, const char* tag, int version, const std::function<int(CArchive&)>& body) {
  if (ar.IsStoring()) {
    // Loading reads the tag and then the version in this same order, before the body.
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
  // A version without a reader is refused without a message.
  if (storedVersion != version) return 0;
  return body(ar);
}

// Adds weight times sample for each term, then divides by the divisor: samples 3, 6 and 9 with
// weight 1 and divisor 3 give 6. `ref` and `backup` must already be sized to the longest channel
// among the terms, as the loops don't check their bounds; appendTerms gathers those lengths.
void mtg::sumReference(const std::vector<RefTerm>& terms, double divisor, std::vector<double>& ref,
                       std::vector<double>* backup) {
  for (const RefTerm& t : terms) {
    if (const double* x = t.channel->getDataWave())
      for (INT64 i = 0; i < t.channel->getTotalSample(); ++i) ref[static_cast<size_t>(i)] += t.weight * x[i];
    if (const double* x = backup ? t.channel->getBkData() : nullptr)
      for (INT64 i = 0; i < t.channel->getBkDataSample(); ++i) (*backup)[static_cast<size_t>(i)] += t.weight * x[i];
  }
  // With a zero divisor the plain weighted sum stays.
  if (std::fabs(divisor) > 0) {
    for (double& v : ref) v /= divisor;
    if (backup)
      for (double& v : *backup) v /= divisor;
  }
}

// Writes `from` minus the reference into `to`. A result of 1 doesn't prove that data was written:
// a null `to`, or missing or empty main or backup data, also gives 1 and leaves `to` untouched.
// Only a failed buffer setup gives 0.
int mtg::writeReferenced(const CMDChannelqv* from, CMDChannelqv* to, const std::vector<double>& ref,
                         const std::vector<double>& refBackup) {
  // The shorter side sets the length, so 1000 samples against a reference of 800 yield 800.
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

// Turns operators into weighted channels for sumReference. Both lengths only grow from the values
// passed in, so several operator lists can share one pair. The terms borrow the channels and must
// not outlive them.
int CMontage01Prcs::appendTerms(const CPtrArray& ops, std::vector<mtg::RefTerm>& terms, INT64& length,
                                INT64& backupLength) const {
  int appended = 0;
  for (void* p : ops) {
    const auto* op = static_cast<const CMtgChnlOperatorqv*>(p);
    if (!op) continue;
    const int c = resolveChnl(op->chnlId, op->chnlName);
    // An operator whose electrode this recording lacks is left out and not counted, so the result
    // can be smaller than the list.
    if (c < 0) continue;
    const CMDChannelqv* channel = chnlTable[c];
    terms.push_back({channel, op->weight});
    length = std::max(length, channel->getDataWave() ? channel->getTotalSample() : 0);
    backupLength = std::max(backupLength, channel->getBkData() ? channel->getBkDataSample() : 0);
    ++appended;
  }
  return appended;
}
