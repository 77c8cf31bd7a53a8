// The trial's channel coherence in time with its summary values, and its cross-channel spectra.
#include "dataset/trial/MDTrial7Coherence.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "afx/MessageBox.h"
#include "analysis/channel_coherence/GroupMeegCxcFace.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/channel/WidenRange.h"

namespace {

constexpr const char* kDeleteCoherence = "Would you like to delete the existing coherence data?!";

template <class Face>
Face* faceIn(std::unique_ptr<Face>& slot, bool create) {
  if (!slot && create) slot.reset(new (std::nothrow) Face);
  return slot.get();
}

// The slot takes face; an occupied slot only when the user agrees to delete its facade.
template <class Face>
int replaceFace(std::unique_ptr<Face>& slot, Face* face) {
  // Handing back the facade the slot holds must not delete it.
  if (slot.get() == face) return 1;
  if (slot && AfxMessageBox(kDeleteCoherence, MB_YESNO) != IDYES) return 0;
  slot.reset(face);
  return 1;
}

// Minimum, maximum, sum and sum of squares of the values taken so far.
struct Summary {
  double minimum = 0.0;
  double maximum = 0.0;
  double sum = 0.0;
  double squares = 0.0;
  long long n = 0;

  void take(double v) {
    widenRange(n == 0, minimum, maximum, v, v);
    sum += v;
    squares += v * v;
    ++n;
  }
  // Without values the mean and RMS are 0 / 0.
  void write(double& mn, double& mean, double& mx, double& rms) const {
    const double count = static_cast<double>(n);
    mn = minimum;
    mx = maximum;
    mean = n > 0 ? sum / count : std::nan("");
    rms = n > 0 ? std::sqrt(squares / count) : std::nan("");
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Channel coherence in time

CMDTrial7Coh01TimeData::~CMDTrial7Coh01TimeData() { _cleanTrialCoherenceFaceqvTime(); }

CSnsCohFaceqv* CMDTrial7Coh01TimeData::getCoherenceFaceqvTime(bool create) { return faceIn(m_coherence.channels, create); }

CGroupMeegCxcFaceqv* CMDTrial7Coh01TimeData::getGroupCxcData(int create) {
  return faceIn(m_coherence.groups, create != 0);
}

int CMDTrial7Coh01TimeData::setCoherenceFaceqvTime(CSnsCohFaceqv* face) { return replaceFace(m_coherence.channels, face); }

int CMDTrial7Coh01TimeData::_cleanTrialCoherenceFaceqvTime() {
  m_coherence.channels.reset();
  return 1;
}

int CMDTrial7Coh01TimeData::getCohMeasurementResults(int kind, double& minimum, double& mean, double& maximum,
                                                     double& rms, bool) {
  CSnsCohFaceqv* face = getCoherenceFaceqvTime(false);
  if (!face) return 0;
  const CSnsCohDataqv* data = face->getCoherenceData(kind);
  if (!data) return 0;
  // The records of the current row, each at the first selected time slice.
  Summary summary;
  for (long long j = 0; data->matrices && j < data->columnTotal; ++j) summary.take(data->getValue(-1, -1, j));
  summary.write(minimum, mean, maximum, rms);
  return 1;
}

CString CMDTrial7Coh01TimeData::getCohMeasurementResults(int kind) {
  double minimum = 0.0, mean = 0.0, maximum = 0.0, rms = 0.0;
  if (!getCohMeasurementResults(kind, minimum, mean, maximum, rms, false)) return CString("None");
  CString text;
  text.Format("%f      %f      %f    %f ", minimum, mean, maximum, rms);
  return text;
}

int CMDTrial7Coh01TimeData::getCohMeasurementResultsSN(int kind, CString text, double& minimum, double& mean,
                                                       double& maximum, double& rms, bool) {
  if (!m_channels.exist()) return 0;
  CSnsCohFaceqv* face = getCoherenceFaceqvTime(false);
  if (!face) return 0;
  const CSnsCohDataqv* data = face->getCoherenceData(kind);
  if (!data) return 0;
  Summary summary;
  for (long long j = 0; data->matrices && j < data->columnTotal; ++j) {
    // A record whose column channel names no channel of this trial takes no part.
    const CWavChnlChnlDataqv* cell = data->cellAt(data->currentRow, j);
    const CMDChannelqv* channel =
        cell && cell->colChannel >= 0 && cell->colChannel <= 0x7FFFFFFF ? channelAtStrict(static_cast<int>(cell->colChannel)) : nullptr;
    if (channel && channel->getSensorTypeName().Find(text) >= 0) summary.take(data->getValue(-1, -1, j));
  }
  summary.write(minimum, mean, maximum, rms);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Cross-channel spectra

CMDTrial7Coh02SpctmData::~CMDTrial7Coh02SpctmData() { _cleanTrialCoherenceFaceqvSpctm(); }

CMEGSpctmCCDataFaceqv* CMDTrial7Coh02SpctmData::getTrlSpctmCCDataFace(int create) {
  return faceIn(m_coherence.crossSpectra, create != 0);
}

int CMDTrial7Coh02SpctmData::setCoherenceFaceqvSpctm(CMEGSpctmCCDataFaceqv* face) {
  return replaceFace(m_coherence.crossSpectra, face);
}

int CMDTrial7Coh02SpctmData::_cleanTrialCoherenceFaceqvSpctm() {
  m_coherence.crossSpectra.reset();
  return 1;
}
