// Processing of a trial's channel spectra as a whole: cuts, normalisation across channels,
// frequency weighting, baseline ratios, scaling, logarithm and the clearing of invalid values.
#include "dataset/trial/MDTrial4SpctmProcess.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this a sampling rate, frequency, ratio or step counts as zero.
constexpr double kTiny = 1e-15;

// The normalisation states the trial spectrum records.
constexpr int kNormAcrossChannels = 1;
// normalizeFreq records this state for every mode other than 1; mode 1 records the next one.
constexpr int kFreqWeighted = 2;
constexpr int kFreqWeightedRoot = 3;

}  // namespace

// Null channels and channels without a spectrum of the kind are passed over, so fn can use its
// pointer unchecked. exist() is tested before count() on each pass, so a missing channel array
// simply means no calls. A return inside fn ends the work for that one channel only; the loop goes
// on with the next.
template <class Fn>
void CMDTrial4SpctmProcess::forEachSpectrum(int kind, Fn fn) {
  for (int i = 0; m_channels.exist() && i < m_channels.count(); ++i) {
    if (CSpctmChnlqv* spectrum = m_channels.at(i) ? m_channels.at(i)->getSpctmChnl(false, kind) : nullptr)
      fn(spectrum);
  }
}

// ---------------------------------------------------------------------------------------------
// Cuts

int CMDTrial4SpctmProcess::cutSpctmDataExtrama(double lower, double upper, double value, int kind,
                                               int plane) {
  // The 0 stands for a trial without channels only. When there are channels but none holds a
  // spectrum of the kind, nothing is cut and the result is still 1.
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) {
    spectrum->cutSpctmDataExtrama(lower, upper, value, plane);
  });
  return 1;
}

// The bounds go to each spectrum as given: a -1 is not replaced by the trial's selection here,
// unlike in cutSpctmSelect.
int CMDTrial4SpctmProcess::cutSpctmFreqBlock(INT64 freqBegin, INT64 freqEnd, double value, int kind,
                                             int plane) {
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) {
    spectrum->cutSpctmFreqBlock(freqBegin, freqEnd, value, plane);
  });
  return 1;
}

int CMDTrial4SpctmProcess::cutSpctmTimeBlock(INT64 timeBegin, INT64 timeEnd, double value, int kind,
                                             int plane) {
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) {
    spectrum->cutSpctmTimeBlock(timeBegin, timeEnd, value, plane);
  });
  return 1;
}

int CMDTrial4SpctmProcess::cutSpctmSelect(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin,
                                          INT64 freqEnd, double value, bool all, int kind,
                                          int plane) {
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  // Each bound is filled in on its own, before the choice between all channels and one, so both
  // paths cut the same block. With a selected time range of 10 to 90, a call with timeBegin -1 and
  // timeEnd 50 cuts 10 to 50. Without a trial spectrum of the kind a -1 is passed on unchanged.
  if (const CSpctmTrialqv* s = getSpctmTrial(false, kind)) {
    if (timeBegin == -1) timeBegin = s->m_selTimeBegin;
    if (timeEnd == -1) timeEnd = s->m_selTimeEnd;
    if (freqBegin == -1) freqBegin = s->m_selFreqBegin;
    if (freqEnd == -1) freqEnd = s->m_selFreqEnd;
  }
  if (all) {
    forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) {
      spectrum->cutSpctmSelect(timeBegin, timeEnd, freqBegin, freqEnd, value, plane);
    });
    return 1;
  }
  CMDChannelqv* channel = channelAt(-1);
  // No current channel gives 0, but a current channel without a spectrum of the kind counts as
  // done and gives 1.
  if (!channel) return 0;
  if (CSpctmChnlqv* spectrum = channel->getSpctmChnl(false, kind))
    spectrum->cutSpctmSelect(timeBegin, timeEnd, freqBegin, freqEnd, value, plane);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Normalisation across channels

template <class Divisor>
int CMDTrial4SpctmProcess::normalizeEachFreq(int kind, int plane, Divisor divisorAt) {
  // The trial spectrum supplies the number of frequencies and later keeps the normalisation state,
  // so without one nothing is divided, even if channels have spectra of the kind.
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  if (!s) return 0;
  for (INT64 f = 0; f < s->m_freqPt; ++f) {
    // Two passes over the channels per frequency: divisorAt first reads all of them, then the same
    // divisor goes to each. Dividing while still collecting would mix normalised and raw values in
    // the divisor, and the channels would lose their common scale.
    double divisor = 0;
    if (!divisorAt(f, divisor)) continue;
    forEachSpectrum(
        kind, [&](CSpctmChnlqv* spectrum) { spectrum->globaleNormalSpctmFreq(f, divisor, plane); });
  }
  // The state belongs to the trial spectrum of the kind, not to a plane, so normalising a single
  // plane already sets it.
  s->setSpctmResultType(kNormAcrossChannels);
  return 1;
}

int CMDTrial4SpctmProcess::normSpctmGlobEachFreqAllChnAllTim_max(int kind, int plane) {
  return normalizeEachFreq(kind, plane, [&](INT64 f, double& divisor) {
    int answered = 0;
    forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) {
      const double v = spectrum->getSpctmFreqAbsMax(f, plane);
      // The first channel's value replaces the preset 0 and later ones compete with it: 3, 7 and 5
      // give the divisor 7. If no spectrum was visited, the lambda returns false and the frequency
      // is left as it is.
      divisor = answered++ == 0 ? v : std::max(divisor, v);
    });
    return answered > 0;
  });
}

int CMDTrial4SpctmProcess::normSpctmGlobEachFreqAllChnAllTim_max() {
  int done = 0;
  // Kinds without a trial spectrum are skipped, so the result is 1 as soon as one kind exists and
  // 0 when none does.
  for (int kind : {kindA, kindC, kindR}) {
    if (!getSpctmTrial(false, kind)) continue;
    for (int plane = 0; plane < 4; ++plane)
      done |= normSpctmGlobEachFreqAllChnAllTim_max(kind, plane);
  }
  return done;
}

int CMDTrial4SpctmProcess::normSpctmGlobEachFreqAllChnAllTim_mean(double, int kind, int plane) {
  return normalizeEachFreq(kind, plane, [&](INT64 f, double& divisor) {
    int answered = 0;
    double sum = 0;
    forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) {
      // Each channel adds one average, so channels weigh the same however many time points they
      // have.
      sum += spectrum->getSpctmFreqAverage(f, 1, plane);
      ++answered;
    });
    if (answered == 0) return false;
    // The division by 100 is what turns the result into percent: channel averages of 3 and 5 give
    // a mean of 4 and the divisor 0.04, so a value of 6 becomes 150.
    divisor = sum / answered / 100.0;
    return true;
  });
}

int CMDTrial4SpctmProcess::normSpctmGlobEachFreqAllChnAllTimSc_rms(int kind) {
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  if (!s) return 0;
  // Each plane gets its own divisors, since the planes are normalised one after the other and
  // never pooled.
  for (int plane = 0; plane < 4; ++plane) {
    normalizeEachFreq(kind, plane, [&](INT64 f, double& divisor) {
      int asked = 0;
      double sum = 0;
      forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) {
        sum += spectrum->getSpctmFreqRootMean(f, plane);
        ++asked;
      });
      // Written as a negated comparison so that a NaN sum is refused along with zero and negative
      // ones. The frequency then keeps its values instead of being divided by zero or NaN.
      if (asked <= 0 || !(sum > 0)) return false;
      // The root is taken after averaging over the channels: channel results of 16 and 34 average
      // to 25 and give the divisor 5.
      divisor = std::sqrt(sum / asked);
      return true;
    });
  }
  return 1;
}

int CMDTrial4SpctmProcess::normSpctmGlobEachFreqAllChnAllTim_rms() {
  int done = 0;
  for (int kind : {kindA, kindC, kindR}) {
    if (getSpctmTrial(false, kind)) done |= normSpctmGlobEachFreqAllChnAllTimSc_rms(kind);
  }
  return done;
}

int CMDTrial4SpctmProcess::normSpctmValue2ShrtAllChnl(bool recompute, int kind, int plane) {
  double minimum = 0, maximum = 0, mean = 0;
  // Without a range of the channels there is nothing to map: the preset range would scale
  // every value by an arbitrary factor.
  if (!getSpctmRangeAllChann(&minimum, &maximum, &mean, recompute ? 1 : 0, kind, plane)) return 0;
  // 65532 is twice 32766, so the range ends land on the limits after centring. For a range of -1
  // to 3 the scale is 16383 and the centre 1, and 3 maps to (3 - 1) * 16383 = 32766. A flat range
  // takes scale 1 to avoid dividing by zero.
  const double scale = maximum == minimum ? 1.0 : 65532.0 / (maximum - minimum);
  const double centre = (maximum + minimum) * 0.5;
  forEachSpectrum(
      kind, [&](CSpctmChnlqv* spectrum) { spectrum->normSpctmValue2Shrt(scale, centre, plane); });
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Frequency weighting

int CMDTrial4SpctmProcess::normalizeFreq(int mode, double power, bool usePower, int kind,
                                         int plane) {
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  // These cases return 0 silently, while the checks below show a message. The negated comparisons
  // also turn away NaN.
  if (!(power > 0) || !s || !(s->m_freqLow > 0) || s->m_freqPt <= 0 || s->m_timePt <= 0) return 0;
  // A geometric axis multiplies by m_freqRatio from one frequency to the next, a linear one adds
  // m_freqStep. Only the step that is in use gets checked.
  const bool geometric = s->m_logFreq != 0;
  const char* refusal = nullptr;
  if (s->m_sampleRate <= kTiny) {
    refusal = "Sampling rate is smaller than %0.16f";
  } else if (s->m_freqLow <= kTiny) {
    refusal = "Low-frequency is smaller than %0.16f";
  } else if (geometric && s->m_freqRatio <= kTiny) {
    refusal = "Frequency power step is smaller than %0.16f";
  } else if (!geometric && s->m_freqStep <= kTiny) {
    refusal = "Frequency linear step is smaller than %0.16f";
  }
  if (refusal) {
    CString text;
    text.Format(refusal, kTiny);
    AfxMessageBox(text, MB_OK);
    return 0;
  }
  // The frequency is rebuilt step by step from the lowest one and must advance even when a pass is
  // skipped, which is why the update sits in the loop header.
  double hz = s->m_freqLow;
  for (INT64 f = 0; f < s->m_freqPt;
       ++f, hz = geometric ? hz * s->m_freqRatio : hz + s->m_freqStep) {
    const double r = hz / s->m_freqLow;
    if (!(r > 0)) continue;
    const double base = mode == 1 ? std::sqrt(r) : r;
    // For a lowest frequency of 2 Hz and a ratio of 2, the third column is 8 Hz and r is 4; mode 1
    // makes the base 2. A power of 3 then gives the factor 8 with usePower and 6 without. The
    // factor multiplies the stored values in place, so a second call weights them again.
    const double factor = usePower ? std::pow(base, power) : base * power;
    forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) {
      INT64 nt = 0, nf = 0;
      double* p = spectrum->getSpctmDataPtr(plane, &nt, &nf);
      // A channel's grid may have fewer frequencies than the trial spectrum. Without this test,
      // p[t * nf + f] would reach into the next time point's row, or past the end on the last row.
      if (!p || f >= nf) return;
      // Mode 1 weights the trial spectrum's time points, never more than the channel has.
      const INT64 rows = mode == 1 ? std::min(nt, s->m_timePt) : nt;
      for (INT64 t = 0; t < rows; ++t) p[t * nf + f] *= factor;
    });
  }
  s->setSpctmResultType(mode == 1 ? kFreqWeightedRoot : kFreqWeighted);
  return 1;
}

int CMDTrial4SpctmProcess::normalizeFreqAll(int mode, double power, bool usePower) {
  for (int kind = 0; kind <= 2; ++kind) {
    // Single results are ignored: a kind without a trial spectrum or with refused settings is left
    // alone, and the others are still weighted.
    for (int plane = 0; plane < 4; ++plane) normalizeFreq(mode, power, usePower, kind, plane);
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Other value changes

int CMDTrial4SpctmProcess::rootStrip(unsigned int first, unsigned int end, double scale, int index,
                                     bool all, int kind, int plane) {
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  // A spectrum with data that cannot be processed (no baseline, no memory) is reported.
  auto strip = [&](CSpctmChnlqv* spectrum) {
    // A plane without data has nothing to strip and counts as success, so that it does not turn
    // the overall result into 0.
    if (!spectrum->getSpctmDataPtr(plane)) return 1;
    return spectrum->rootStrip(first, end, scale, plane);
  };
  if (all) {
    int result = 1;
    forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) {
      // A failure is remembered but does not stop the loop, so the remaining channels are still
      // processed and a result of 0 can go with changed data.
      if (!strip(spectrum)) result = 0;
    });
    return result;
  }
  if (index == -1) index = m_channels.current();
  if (index < 0 || index >= m_channels.count()) return 0;
  CSpctmChnlqv* spectrum = m_channels.at(index) ? m_channels.at(index)->getSpctmChnl(false, kind) : nullptr;
  return spectrum ? strip(spectrum) : 1;
}

int CMDTrial4SpctmProcess::scaleSpctmAllDataType4Class(int kind, double factor) {
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  for (int k = 0; k <= 2; ++k) {
    // A kind outside -1 to 2 matches no pass, so nothing is scaled although the result is 1.
    if (kind != -1 && kind != k) continue;
    forEachSpectrum(k, [&](CSpctmChnlqv* spectrum) {
      for (int plane = 0; plane < 4; ++plane) spectrum->scaleSpctm(factor, plane);
    });
  }
  return 1;
}

int CMDTrial4SpctmProcess::setAllChnlSpctmNAN2zero(int kind, int plane) {
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) { spectrum->setSpctmNAN2zero(plane); });
  return 1;
}

int CMDTrial4SpctmProcess::transformSpctm2log(int index, bool all, int kind, int plane) {
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  if (all) {
    forEachSpectrum(kind, [&](CSpctmChnlqv* spectrum) { spectrum->transformSpctm2log(plane); });
    return 1;
  }
  // The current channel may itself be unset, so the index is checked after the replacement, not
  // before.
  if (index == -1) index = m_channels.current();
  if (index < 0 || index >= m_channels.count()) return 0;
  if (CSpctmChnlqv* spectrum =
          m_channels.at(index) ? m_channels.at(index)->getSpctmChnl(false, kind) : nullptr)
    spectrum->transformSpctm2log(plane);
  return 1;
}

int CMDTrial4SpctmProcess::setPeakDistTotal(int, int, double, int kind, int plane) {
  // The trial spectrum is looked up without creating one, so asking leaves the trial unchanged.
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  return s && s->getSumChnlSpctmData(plane) ? 1 : 0;
}
