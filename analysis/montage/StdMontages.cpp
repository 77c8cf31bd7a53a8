// The ten standard montages that the facade builds for a trial: common references to ears,
// mastoids, chest-neck, vertex, nose and the average, the weighted average, and the
// longitudinal, transverse and Laplacian chains on the 10-20 names.
#include "analysis/montage/FaceMontage.h"

#include "analysis/montage/Montage.h"
#include "analysis/montage/MtgCommonRef.h"
#include "analysis/montage/MtgIndividualRef.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"

#include <memory>
#include <new>

namespace {

// Lets stdAverage turn a table down before it builds anything, since countEeg and the loop there
// dereference each entry unchecked. A count of 0 gives false.
bool anyNull(int count, CMDChannelqv** channels) {
  for (int i = 0; i < count; ++i)
    if (!channels[i]) return true;
  return false;
}

// The table must hold no null entry, so anyNull has to run first.
int countEeg(int count, CMDChannelqv** channels) {
  int n = 0;
  for (int i = 0; i < count; ++i)
    if (channels[i]->isEEGMeasureChannel()) ++n;
  return n;
}

// Each row is a channel and its reference: {"Fp1", "F7"} yields Fp1 minus F7. The row order
// becomes the order of the units and so of the derived channels; row 2, T3 against T5, is unit 2
// of the montage. Adding, dropping or moving a row shifts what stands at each position.
const char* const kLongitudinal[][2] = {
    {"Fp1", "F7"}, {"F7", "T3"}, {"T3", "T5"},  {"T5", "O1"},  {"Fp1", "F3"}, {"F3", "C3"}, {"C3", "P3"},
    {"P3", "O1"},  {"Fz", "Cz"}, {"Cz", "Pz"},  {"Pz", "Fz"},  {"Fp2", "F4"}, {"F4", "C4"}, {"C4", "P4"},
    {"P4", "O2"},  {"Fp2", "F8"}, {"F8", "T4"}, {"T4", "T6"},  {"T6", "O2"}};
// Rows follow one line across the head and then close it with a pair back to its start. T5-P3,
// P3-Pz, Pz-P4, P4-T6 and T6-T5 form such a ring, so the five differences add up to zero.
const char* const kTransverse[][2] = {
    {"Fp1", "Fp2"}, {"Fp2", "Fp1"}, {"F7", "F3"}, {"F3", "Fz"}, {"Fz", "F8"}, {"F8", "F7"}, {"A1", "T3"},
    {"T3", "C3"},   {"C3", "Cz"},   {"Cz", "C4"}, {"C4", "T4"}, {"T4", "A2"}, {"A2", "A1"}, {"T5", "P3"},
    {"P3", "Pz"},   {"Pz", "P4"},   {"P4", "T6"}, {"T6", "T5"}, {"O1", "O2"}, {"O2", "O1"}};
// The first name is the channel, the other four are its references, which share one divisor of 4:
// the Cz row gives Cz - (Fz + C3 + Pz + C4) / 4.
const char* const kLaplacian[][5] = {
    {"Fp1", "Fp2", "F7", "F3", "Fz"}, {"Fp2", "Fp1", "F8", "F4", "Fz"}, {"F7", "Fp1", "F3", "T3", "Fz"},
    {"F3", "Fp1", "F7", "C3", "Fz"},  {"Fz", "Fp1", "Cz", "C3", "F4"},  {"F4", "Fp2", "F8", "C4", "Fz"},
    {"F8", "Fp2", "T4", "C4", "F4"},  {"T3", "A1", "C3", "F7", "T5"},   {"C3", "T3", "F3", "Cz", "P3"},
    {"Cz", "Fz", "C3", "Pz", "C4"},   {"C4", "Cz", "F4", "T4", "P4"},   {"T4", "F8", "C4", "P4", "T6"},
    {"T5", "T3", "C3", "P3", "O1"},   {"P3", "T5", "C3", "Pz", "O1"},   {"Pz", "P3", "Cz", "P4", "O1"},
    {"P4", "Pz", "C4", "T6", "O2"},   {"T6", "P4", "C4", "T4", "O2"},   {"O1", "T5", "P3", "Pz", "O2"},
    {"O2", "T6", "P4", "Pz", "O1"}};

}  // namespace

// The list takes over the raw pointer, so the caller must not delete the montage afterwards.
// Entries at and after the position move up by one. Null is answered with 0 and leaves the list
// alone.
int CFaceMontage::insertAt(int position, CMontageqv* montage) {
  if (!montage) return 0;
  // A position outside the list means the end: 7 asked of a list with three entries becomes 3. A
  // builder can therefore be run alone on an empty list.
  if (position < 0 || position > mtgList.GetSize()) position = static_cast<int>(mtgList.GetSize());
  mtgList.InsertAt(position, montage);
  return 1;
}

// A missing reference is no failure: the montage is still made, with one operator or none, and its
// text tells which case applied. The texts stand in the order both, first alone, second alone,
// neither. The result is 0 when the scan meets a null channel or memory runs out.
int CFaceMontage::stdTwoRef(int count, CMDChannelqv** channels, int position, const char* name, int type,
                            const char* first, const char* second, const char* const texts[4]) {
  // The scan stops at the first channel where both references are known; until then a later
  // match replaces an earlier one.
  int a = -1, b = -1;
  for (int i = 0; i < count && (a < 0 || b < 0); ++i) {
    // A null ends the builder only while a reference is still being looked for. One that lies
    // behind both references is passed over by the input loop below.
    if (!channels[i]) return 0;
    const CString label = channels[i]->getSensorTypeName();
    // The match is on the electrode that the label names, not on the whole text: "EEG A1-REF" and
    // "M1" count as A1, while "FA1" and "A10" do not.
    if (CMontage01Prcs::labelNamesElectrode(label, CString(first))) a = i;
    if (CMontage01Prcs::labelNamesElectrode(label, CString(second))) b = i;
  }
  // The smart pointer frees the half-built montage on an early return; the nothrow form turns lack
  // of memory into a null that the next line can test.
  std::unique_ptr<CMtgCommonRefqv> m(new (std::nothrow) CMtgCommonRefqv);
  if (!m) return 0;
  if (a >= 0) m->addRefOperator(a, channels[a]->getSensorTypeName());
  if (b >= 0) m->addRefOperator(b, channels[b]->getSensorTypeName());
  // Two operators are summed, so halving the sum gives their mean. A single reference is
  // subtracted as it is.
  m->divisor = (a >= 0 && b >= 0) ? 2.0 : 1.0;
  m->refText = CString(a >= 0 && b >= 0 ? texts[0] : a >= 0 ? texts[1] : b >= 0 ? texts[2] : texts[3]);
  for (int i = 0; i < count; ++i) {
    // Only the indices finally chosen are left out. With the labels A1, EEG A1-REF, A2, the first
    // A1 is replaced by the second and so stays an input. The type test applies to inputs alone; a
    // reference may be a channel of another type.
    if (i == a || i == b || !channels[i] || !channels[i]->isEEGMeasureChannel()) continue;
    m->addInputChnl(i, channels[i]->getSensorTypeName());
  }
  m->name = CString(name);
  m->mtgClass = CMontage::commonRef;
  m->mtgType = type;
  return insertAt(position, m.release());
}

// Here the first match wins, unlike in stdTwoRef. Without a match the montage is still inserted,
// with no operator and the text from `missing`, such as "Cz?"; applying it is then refused with a
// message.
int CFaceMontage::stdOneRef(int count, CMDChannelqv** channels, int position, const char* name, int type,
                            const char* search, const char* missing) {
  int r = -1;
  for (int i = 0; i < count && r < 0; ++i) {
    if (!channels[i]) return 0;
    if (CMontage01Prcs::labelNamesElectrode(channels[i]->getSensorTypeName(), CString(search))) r = i;
  }
  std::unique_ptr<CMtgCommonRefqv> m(new (std::nothrow) CMtgCommonRefqv);
  if (!m) return 0;
  if (r >= 0) m->addRefOperator(r, channels[r]->getSensorTypeName());
  m->divisor = 1.0;
  for (int i = 0; i < count; ++i) {
    if (i == r || !channels[i] || !channels[i]->isEEGMeasureChannel()) continue;
    m->addInputChnl(i, channels[i]->getSensorTypeName());
  }
  m->refText = CString(r >= 0 ? search : missing);
  m->name = CString(name);
  m->mtgType = type;
  return insertAt(position, m.release());
}

// The average of the EEG measure channels: every one of them is input and reference operator at
// once, the divisor their count (builders 6 and 7).
int CFaceMontage::stdAverage(int count, CMDChannelqv** channels, int position, const char* name, int type,
                             const char* text) {
  if (anyNull(count, channels)) return 0;
  std::unique_ptr<CMtgCommonRefqv> m(new (std::nothrow) CMtgCommonRefqv);
  if (!m) return 0;
  const int n = countEeg(count, channels);
  for (int i = 0; i < count; ++i) {
    if (!channels[i]->isEEGMeasureChannel()) continue;
    // Being input and operator at once, a channel takes part in the mean it loses. Samples 3, 6
    // and 9 have the mean 6 and come out as -3, 0 and 3.
    m->addInputChnl(i, channels[i]->getSensorTypeName());
    m->addRefOperator(i, channels[i]->getSensorTypeName());
  }
  // With no EEG channel the divisor keeps the value it was constructed with, so it never becomes
  // zero here.
  if (n > 0) m->divisor = n;
  // `text` is a format string and must hold exactly one %d: "Average:%d" with six channels reads
  // "Average:6".
  m->refText.Format(text, n);
  m->name = CString(name);
  m->mtgType = type;
  return insertAt(position, m.release());
}

int CFaceMontage::stdMtg01A1A2(int count, CMDChannelqv** channels) {
  static const char* const texts[4] = {"(A1+A2)/2", "A1", "A2", "(A?+A?)/2.0"};
  return stdTwoRef(count, channels, 0, "Std1: CR A1-A2", 0, "A1", "A2", texts);
}

int CFaceMontage::stdMtg02Mastoid(int count, CMDChannelqv** channels) {
  static const char* const texts[4] = {"(Mastoid1+Mastoid2)/2", "Mastoid1", "Mastoid2", "(MMastoid1?+Mastoid2?)/2.0"};
  return stdTwoRef(count, channels, 1, "Std1: CR Mastoids", 1, "Mastoid1", "Mastoid2", texts);
}

int CFaceMontage::stdMtg03ChestNeck(int count, CMDChannelqv** channels) {
  static const char* const texts[4] = {"(Chest+Neck)/2", "Chest", "Neck", "(Chest?+Neck?)/2.0"};
  return stdTwoRef(count, channels, 2, "Std1: CR Chest-Neck", 2, "Chest", "Neck", texts);
}

int CFaceMontage::stdMtg04Cz(int count, CMDChannelqv** channels) {
  return stdOneRef(count, channels, 3, "Std4: CR CZ", 3, "Cz", "Cz?");
}

int CFaceMontage::stdMtg05Nose(int count, CMDChannelqv** channels) {
  return stdOneRef(count, channels, 4, "Std5: CR Nose", 4, "Nose", "Nose?");
}

int CFaceMontage::stdMtg06Average(int count, CMDChannelqv** channels) {
  // The average is formed by operators over the EEG measure channels, not by a channel appended
  // to the current trial: such a channel exists in that trial only, so the dataset's trials would
  // differ in channel count and the montage would fail on every other trial it is applied to.
  return stdAverage(count, channels, 5, "Std6: CR Average", 5, "Average:%d");
}

int CFaceMontage::stdMtg07IrAvrgWt(int count, CMDChannelqv** channels) {
  return stdAverage(count, channels, 6, "Std7: CR AvWt", 6, "(Channel x Weight)/%d");
}

int CFaceMontage::stdMtg08IrLongitudinal(int count, CMDChannelqv** channels) {
  std::unique_ptr<CMtgIndividualRefqv> m(new (std::nothrow) CMtgIndividualRefqv);
  if (!m) return 0;
  // The table must be set before the pairs are added, because they are given by name and looked up
  // in it. An electrode that the trial lacks does not fail the builder: its unit is kept with the
  // channel id -1.
  m->setChnlTable(count, channels);
  for (const auto& p : kLongitudinal)
    if (!m->addChnlRefPairS(CString(p[0]), CString(p[1]))) return 0;
  m->setChnlTable(0, nullptr);  // not kept: it would dangle once the trial's channel array is replaced
  m->name = CString("Std8:Longitudinal");
  m->mtgType = 7;
  return insertAt(7, m.release());
}

int CFaceMontage::stdMtg09IrTransverse(int count, CMDChannelqv** channels) {
  std::unique_ptr<CMtgIndividualRefqv> m(new (std::nothrow) CMtgIndividualRefqv);
  if (!m) return 0;
  m->setChnlTable(count, channels);
  for (const auto& p : kTransverse)
    if (!m->addChnlRefPairS(CString(p[0]), CString(p[1]))) return 0;
  m->setChnlTable(0, nullptr);
  m->name = CString("Std8:Transverse");
  m->mtgType = 8;
  return insertAt(8, m.release());
}

int CFaceMontage::stdMtg10IrLaplacian(int count, CMDChannelqv** channels) {
  std::unique_ptr<CMtgIndividualRefqv> m(new (std::nothrow) CMtgIndividualRefqv);
  if (!m) return 0;
  m->setChnlTable(count, channels);
  // One refused unit abandons the whole montage: the smart pointer frees it and the list stays
  // unchanged.
  for (const auto& u : kLaplacian)
    if (!m->addChnlRef4S(CString(u[0]), CString(u[1]), CString(u[2]), CString(u[3]), CString(u[4]))) return 0;
  m->setChnlTable(0, nullptr);
  m->name = CString("Std8:Laplacian");
  m->mtgType = 9;
  return insertAt(9, m.release());
}

// Each call inserts a further set in front of what the list holds: after two calls there are
// twenty entries, the newer ten first. A caller that wants a single set has to empty the list
// beforehand.
int CFaceMontage::initCommonRefStd() {
  if (!dataSet) return 0;
  int channels = 0;
  INT64 samples = 0;
  CMDTrialqv* current = nullptr;
  const int index = dataSet->getCurntTrialCSD(&channels, &samples, &current);
  if (samples <= 0 || channels <= 0 || !current || index < 0) {
    CString text;
    text.Format("Data error: sample%I64d channel:%d!", samples, channels);
    AfxMessageBox(text);
    if (!current) return 0;
  }
  trial = current;
  CMDChannelqv** table = current->getAllChannelPt();
  if (!table) return 0;
  const int count = current->getTotalChannel();
  stdCount = 0;
  // The builders run in ascending order of position, so on an empty list each montage lands on the
  // index that equals its mtgType.
  stdMtg01A1A2(count, table);
  stdMtg02Mastoid(count, table);
  stdMtg03ChestNeck(count, table);
  stdMtg04Cz(count, table);
  stdMtg05Nose(count, table);
  stdMtg06Average(count, table);
  stdMtg07IrAvrgWt(count, table);
  stdMtg08IrLongitudinal(count, table);
  stdMtg09IrTransverse(count, table);
  stdMtg10IrLaplacian(count, table);
  stdCount = 10;
  // Keeps the selection among the ten standard entries: -1 becomes 0 and 12 becomes 9.
  currentIndex = currentIndex < 0 ? 0 : currentIndex > 9 ? 9 : currentIndex;
  return 1;
}
