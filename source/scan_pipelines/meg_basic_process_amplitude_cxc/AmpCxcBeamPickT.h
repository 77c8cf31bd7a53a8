// The beam pick of AmpCxcBeamPick.h on a pick matcher of the pattern-match library (Matcher) and
// its lead-field records (Holder): the sensor or the electrode kind. Included by the pipeline
// file that makes one.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/matrix/Matrix2D.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcBeamPick.h"

#include <algorithm>

namespace ampcxc {

template <class Matcher, class Holder>
class BeamPickT : public BeamPick {
 public:
  // With averageReference the picked values, computed and measured, are referenced to their own
  // average (the electrode kind), so that the recording's reference does not enter the match.
  explicit BeamPickT(bool averageReference = false) { m_matcher.m_bAverageReference = averageReference; }
  // The clone's pick matcher builds its own buffers for this one's set-up.
  std::unique_ptr<BeamPick> clone() const override {
    auto copy = std::make_unique<BeamPickT>(*this);
    copy->m_matcher.checkInitSnBcmBufAs(m_matcher);
    return copy;
  }
  void link(CSrcSnsAmpMatchqv* amp) override { m_matcher.m_pAmpMatch = amp; }
  int checkInitSnBcmBuf(CSrcSnsAmpMatchqv* amp, int64_t forward, int64_t inverse, int64_t keys) override {
    return m_matcher.checkInitSnBcmBuf(amp, forward, inverse, keys);
  }
  int64_t pickMatch(CSrcSnsAmpMatchqv* amp, int64_t sensors, int64_t components, const double* lf,
                    const int64_t* channel, const double* moment, CMDTrialqv* trial, int window, int64_t sample,
                    int64_t voxel, double scale, int64_t& count, double* out) override {
    if (amp == nullptr || lf == nullptr || channel == nullptr || moment == nullptr || out == nullptr ||
        sensors != m_matcher.m_nFwdSns || components < 1)
      return 0;
    // A copy of the pipeline links its own amplitude matcher.
    m_matcher.m_pAmpMatch = amp;
    m_matcher.m_dMeasuredScale = scale;
    if (m_record.numSns != sensors || m_record.numLf != components || m_record.snsLf == nullptr)
      m_record.initSnsLfx(sensors, components);
    if (m_record.snsLf == nullptr) return 0;
    for (int64_t j = 0; j < sensors; ++j) {
      auto& r = m_record.snsLf[j];
      r.chnlID = channel[j];
      r.snsID = j;
      std::copy(lf + j * components, lf + (j + 1) * components, r.lf);
    }
    double** m = m_moments.checkInit(1, components);
    if (m == nullptr) return 0;
    std::copy(moment, moment + components, m[0]);
    if (!m_matcher.getMom_AllFwdSnsBcm(&m_record, &m_moments, 0) || !m_matcher.findAllSns2BcmPickBeam() ||
        !m_matcher.setPickSnsBcmBmea2MtxS(trial, window, sample, voxel))
      return 0;
    int64_t made = count;
    if (m_matcher.bcmPickSnsCxcPM(made, out) < 1) return 0;
    count = made;
    return made;
  }
  const std::vector<int64_t>& picks() const override { return m_matcher.picks(); }
  int64_t forwardSensors() const override { return m_matcher.m_nFwdSns; }
  int64_t pickCount() const override { return m_matcher.m_nPick; }

 private:
  Matcher m_matcher;
  Holder m_record;
  CMMatrix2Dqv m_moments;
};

}  // namespace ampcxc
