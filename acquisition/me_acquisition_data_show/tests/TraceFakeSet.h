// A data set for the trace drawing tests and benchmarks: real trials and channels behind both
// links of the display, with acquisition counters, flags and texts set by the caller.
#pragma once

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"

#include <functional>
#include <string>
#include <vector>

namespace tracefixture {

// Fills trial with one channel per name, n samples each, sample k of channel i = value(i, k).
inline void fillTrial(CMeAcqTrialqv& trial, const std::vector<std::string>& names, LONGLONG n,
                      const std::function<double(int, LONGLONG)>& value) {
  // Emptying the trial first lets a test fill the same trial again without the channels of the
  // earlier filling staying in front.
  trial._cleanTrialChannels();
  for (size_t i = 0; i < names.size(); ++i) {
    // The trial receives the channel by pointer through _addChnl, and nothing here deletes it.
    auto* c = new CMeAcgChannelqv;
    // The n samples are set up before the loop below writes dataWave[0] to dataWave[n - 1].
    c->initData(n, true);
    c->showName = CString(names[i].c_str());
    for (LONGLONG k = 0; k < n; ++k) c->dataWave[k] = value(static_cast<int>(i), k);
    trial._addChnl(c, -1);
  }
  // Runs after the loop because channel 0 has to be in the trial before it can be made current.
  trial.setCurrentChannel(0);
}

// Registers itself as both links on construction, so code that asks through a link reads the
// public fields below and a test changes an answer by assigning a field. Use one object at a time:
// a second one replaces the first, and whichever is destroyed first sets both links to null.
class FakeSet final : public CAcqDrawDataLink, public CAcqDrawTraceLink {
 public:
  FakeSet() {
    setAcqDrawDataLink(this);
    setAcqDrawTraceLink(this);
  }
  ~FakeSet() override {
    setAcqDrawDataLink(nullptr);
    setAcqDrawTraceLink(nullptr);
  }
  // A copy would not be the registered link, yet its destruction would clear the links of the
  // original.
  FakeSet(const FakeSet&) = delete;
  FakeSet& operator=(const FakeSet&) = delete;

  // The address of tag serves only as an identity for getTrialRecord to compare. No CMeAcqDataqv
  // lives there, so the pointer must never be dereferenced.
  CMeAcqDataqv* data() { return reinterpret_cast<CMeAcqDataqv*>(&tag); }
  void setChannels(const std::vector<std::string>& names, LONGLONG n,
                   const std::function<double(int, LONGLONG)>& value) {
    fillTrial(trial, names, n, value);
    // Each filling resets the flags, zooms and texts to one entry per name, so a test sets its own
    // values after this call. The previous trial and the counters stay as they were.
    shown.assign(names.size(), true);
    good.assign(names.size(), true);
    zoom.assign(names.size(), 1.0);
    values.assign(names.size(), "");
  }

  // The display model's link.
  CMeAcqTrialqv* getTrialRecord(CMeAcqDataqv* d, int, int) override { return d == data() ? &trial : nullptr; }
  INT64 getTotalSample(CMeAcqDataqv*) override { return trial.getTotalSample(-1); }
  int hasChannelArray(CMeAcqTrialqv* t) override { return t && t->getAllChannelPt() != nullptr; }
  int getTotalChannel(CMeAcqTrialqv* t) override { return t ? t->getTotalChannel() : 0; }
  int hasChannel(CMeAcqTrialqv* t, int i) override { return t && t->getChannel(i) != nullptr; }
  CString showName(CMeAcqTrialqv* t, int i) override { return t->getChannel(i)->showName; }
  int setCurntChnlIndx(CMeAcqTrialqv* t, int i) override { return t->setCurrentChannel(i); }
  int isShowChnl4Alltrials(CMeAcqDataqv*, int i) override { return flag(shown, i); }
  int isGoodChnl4Alltrials(CMeAcqDataqv*, int i) override { return flag(good, i); }
  // Reports success but leaves shown unchanged; tests switch channels by writing shown directly.
  int setShowChnl4Alltrials(CMeAcqDataqv*, int, int) override { return 1; }
  int getChnlShow_PhycVirt(CMeAcqDataqv*, int i) override { return flag(shown, i); }
  CString getSelectDataValueUnitMonit(CMeAcqDataqv*, int i, INT64, INT64, int) override {
    return i >= 0 && i < static_cast<int>(values.size()) ? CString(values[static_cast<size_t>(i)].c_str()) : CString();
  }

  // The trace drawing's link.
  INT64 getAcqSampleCount(CMeAcqDataqv*) override { return acquired; }
  INT64 getTrialSwitchCount(CMeAcqDataqv*) override { return switches; }
  CMeAcqTrialqv* getTrialPrev2Record(CMeAcqDataqv*, int) override { return previousKept ? &previous : nullptr; }
  double* getMonitTrlChnlDataWave(CMeAcqDataqv*, int i, bool) override {
    CMeAcgChannelqv* c = trial.getChannel(i);
    // A hidden channel yields null just as a missing one does.
    return c && i >= 0 && flag(shown, i) ? c->getDataWave() : nullptr;
  }
  double getShowZoomChnlMonit(CMeAcqDataqv*, int i) override {
    return i >= 0 && i < static_cast<int>(zoom.size()) ? zoom[static_cast<size_t>(i)] : 0.0;
  }
  int getTotalChnlMonit(CMeAcqDataqv*, bool) override {
    // A count of zero or more overrides the flags, so the reported number may differ from them on
    // purpose. At -1 the flags are counted: shown, hidden, shown gives 2.
    if (shownCount >= 0) return shownCount;
    int k = 0;
    for (bool s : shown) k += s;
    return k;
  }
  CString getChnlNameMonit(CMeAcqDataqv*, int i, bool) override {
    return flag(shown, i) && trial.getChannel(i) ? trial.getChannel(i)->showName : CString();
  }
  CString getSelectUnitMonit(CMeAcqDataqv*, int) override { return unit; }
  CString getSessionName(CMeAcqDataqv*) override { return session; }
  double getSampleRate(CMeAcqDataqv*) override { return rate; }
  // Dividing by the double rate keeps fractions: sample 250 at 1000 Hz gives 0.25 s. A rate of
  // zero gives 0 instead of a division by zero.
  double getLatency4ptSecond(CMeAcqDataqv*, INT64 s) override { return rate > 0 ? s / rate : 0.0; }
  // The cast drops the fraction: 12.5 ms at 1000 Hz gives sample 12.
  INT64 getPts4LatencyMs(CMeAcqDataqv*, double ms) override { return static_cast<INT64>(ms / 1000.0 * rate); }
  int getSelect(CMeAcqDataqv*, INT64& first, INT64& last) override {
    first = selectFirst;
    last = selectLast;
    return 1;
  }
  int setSelect(CMeAcqDataqv*, INT64 first, INT64 last) override {
    selectFirst = first;
    selectLast = last;
    return 1;
  }
  int getCurrentTrialIndex(CMeAcqDataqv*) override { return 0; }
  int getMarkLineKind(CMeAcqDataqv*) override { return markKind; }
  CMarkerManagerqv* getShowMarkLineManager(CMeAcqDataqv*, int) override { return marks; }
  int getSegmentMarkCount(CMeAcqDataqv*) override { return segments; }
  int getRecordResample(CMeAcqDataqv*, INT64& r) override {
    r = resample;
    // The default of -1 means no resample position: r is still written, but the result is 0.
    return resample >= 0;
  }
  int getInvertHighlight(CMeAcqDataqv*) override { return invertHighlight; }
  double getZoomMEGSensor(CMeAcqDataqv*) override { return zoomMEG; }

  CMeAcqTrialqv trial;
  CMeAcqTrialqv previous;  // the trial of the previous filling while recording
  bool previousKept = true;
  std::vector<bool> shown, good;
  std::vector<double> zoom;
  std::vector<std::string> values;
  int shownCount = -1;  // the shown-channel count reported, when set
  INT64 acquired = 0;
  INT64 switches = 0;
  CString unit = "fT";
  CString session;
  double rate = 1000.0;
  INT64 selectFirst = 0, selectLast = 0;
  int segments = -1;
  INT64 resample = -1;
  double zoomMEG = 1.0;
  int markKind = 0;
  CMarkerManagerqv* marks = nullptr;  // not owned
  int invertHighlight = 0;

 private:
  // The test for i >= 0 comes before the cast to size_t, which would turn -1 into a huge index. An
  // index outside the vector counts as not set.
  static int flag(const std::vector<bool>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) && v[static_cast<size_t>(i)]; }
  int tag = 0;
};

}  // namespace tracefixture
