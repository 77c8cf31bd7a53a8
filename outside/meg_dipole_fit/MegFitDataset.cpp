// The dataset side of the MEG dipole fit: channels, samples, the band pass and the results.
#include "outside/meg_dipole_fit/MegFitDataset.h"

#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/transforms/FourierPlan.h"
#include "source/dipole/DipoleFace.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kMmToM = 1e-3;
constexpr double kFemtoTesla = 1e-15;

// The coils of a forward sensor copy in metres, their weights times factor.
void appendCoils(const CMEGSensorqv& sensor, double factor, std::vector<MegFitCoil>& coils) {
  // Dividing by the size of the first coil's turns keeps each coil's own sign: turns 2 and -2 with
  // factor 1 give weights 1 and -1, turns -2 and 2 give -1 and 1. A missing first coil or one with
  // zero turns divides by 1 instead.
  const CBscMagSnsqv* first = sensor.getCoil(0);
  const double t0 = first != nullptr && first->coilTurns != 0 ? std::abs(first->coilTurns) : 1.0;
  for (int k = 0; k < sensor.getTotalCoils(); ++k) {
    const CBscMagSnsqv* coil = sensor.getCoil(k);
    if (coil == nullptr) continue;
    MegFitCoil fc;
    for (int m = 0; m < 3; ++m) fc.pos[m] = coil->posP4[m] * kMmToM, fc.normal[m] = coil->oriP4[m];
    fc.weight = factor * coil->coilTurns / t0;
    fc.radius = coil->coilRadius * kMmToM;
    coils.push_back(fc);
  }
}

// Splits at commas and spaces alike and drops empty words; the comma added at the end flushes the
// last word. "ab, cd" gives two prefixes, and a blank filter gives an empty list, which the caller
// takes as no restriction.
std::vector<CString> prefixes(const CString& filter) {
  std::vector<CString> out;
  const std::string text = filter.toUtf8();
  std::string word;
  for (char ch : text + ",") {
    if (ch == ',' || ch == ' ') {
      if (!word.empty()) out.push_back(CString(word.c_str()));
      word.clear();
    } else {
      word += ch;
    }
  }
  return out;
}

}  // namespace

// Entry n of out.coils and entry n of out.index describe the same channel, in ascending trial
// index. The two lists must grow together, because the samples are later read in the order of
// index and matched to the coils by position.
int megFitChannels(CMEGDataqv* data, const CString& filter, MegFitChannels& out, CString& message) {
  out = {};
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (trial == nullptr) {
    message = "No dataset or trial to fit.";
    return 0;
  }
  // The forward channel set of the scans: good measuring channels, sensor copies in the samples'
  // sign, and the reference compensation the samples hold.
  CForwardChnlqv set;
  set.initChnl(data, trial, 0, 1, 0);
  const std::vector<CString> wanted = prefixes(filter);
  for (int64_t i = 0; set.records != nullptr && i < set.numChnl; ++i) {
    const CForwardC0SnsCoilsqv& r = set.records[i];
    if (!r.isMEGMeasureSns() || r.sensor == nullptr) continue;
    if (!wanted.empty()) {
      const CString name = trial->getChannelName(static_cast<int>(i));
      bool match = false;
      for (const CString& p : wanted) match = match || name.Left(p.GetLength()) == p;
      if (!match) continue;
    }
    std::vector<MegFitCoil> coils;
    appendCoils(*r.sensor, r.valueScale, coils);
    // Tested before the references are added, so a channel without coils of its own is not kept on
    // the strength of its references.
    if (coils.empty()) continue;
    // A compensated sample is the sensor's value less the weighted references, hence the minus
    // sign. A coefficient of 0.5 on a reference with valueScale 1 appends that reference's coils
    // with their turns ratio times -0.5. Entries whose index is out of range or has no sensor are
    // passed over.
    for (int64_t b = 0; r.bal != nullptr && b < r.numBal; ++b) {
      const int64_t k = r.bal[b].index;
      if (k < 0 || k >= set.numChnl || set.records[k].sensor == nullptr) continue;
      appendCoils(*set.records[k].sensor, -r.bal[b].value * set.records[k].valueScale, coils);
    }
    out.coils.push_back(coils);
    out.index.push_back(static_cast<int>(i));
  }
  if (out.coils.empty()) {
    message = "The dataset has no good MEG channels to fit.";
    return 0;
  }
  out.gradientOrder = set.getGradientOrder();
  return 1;
}

CString megFitChannelNote(const MegFitChannels& channels) {
  char text[96];
  std::snprintf(text, sizeof text, "%d channels, gradient order %d", static_cast<int>(channels.coils.size()),
                channels.gradientOrder);
  return CString(text);
}

// Each channel adds last - first + 1 values in one run, the layout CMegDipoleFit::fitSamples
// reads. On failure out may already hold earlier channels, so the return value decides whether it
// can be used.
int megFitSamples(CMEGDataqv* data, const MegFitChannels& channels, int first, int last, double bandLow,
                  double bandHigh, std::vector<double>& out, CString& message) {
  out.clear();
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (trial == nullptr) {
    message = "No dataset or trial to fit.";
    return 0;
  }
  // Equal limits, such as 0 and 0, mean no band and select the baseline route.
  const bool band = bandLow < bandHigh;
  for (int idx : channels.index) {
    const CMDChannelqv* c = trial->getChannel(idx);
    const double* wave = c ? c->getDataWave() : nullptr;
    const INT64 total = c ? c->getTotalSample() : 0;
    if (wave == nullptr || first < 0 || last < first || last >= total) {
      char text[128];
      std::snprintf(text, sizeof text, "The samples %d to %d are outside the trial (0 to %lld).", first, last,
                    static_cast<long long>(total) - 1);
      message = text;
      return 0;
    }
    // The unit factor brings the stored values to femtotesla, the constant from there to tesla.
    const double scale = c->getUnitFactor() * kFemtoTesla;
    if (band) {
      // The filter works on a copy, which leaves the dataset's samples as they are. It runs over
      // the whole trial before the range is cut out, so first and last do not become ends of the
      // filtered series.
      std::vector<double> w(wave, wave + total);
      if (!megFitBandPass(w, data->getSampleRate(), bandLow, bandHigh)) {
        message = "The band or the sample rate is not valid.";
        return 0;
      }
      for (int s = first; s <= last; ++s) out.push_back(w[s] * scale);
    } else {
      // The recorded offsets are no field of the brain: the mean before the trigger (when the
      // trial has samples there) is taken off.
      const INT64 pre = std::min<INT64>(data->getPreTrigPts(), total);
      double baseline = 0.0;
      for (INT64 s = 0; s < pre; ++s) baseline += wave[s];
      if (pre > 0) baseline /= static_cast<double>(pre);
      for (int s = first; s <= last; ++s) out.push_back((wave[s] - baseline) * scale);
    }
  }
  return 1;
}

int megFitBandPass(std::vector<double>& wave, double rate, double low, double high) {
  // The negated comparisons also turn away NaN, which a plain "rate <= 0.0" would let through. A
  // low of 0 is accepted, a high equal to low is not.
  if (!(rate > 0.0) || !(low >= 0.0) || !(high > low) || wave.empty()) return 0;
  const size_t m = wave.size();
  // The series and its mirror image, so that its periodic continuation has no jump at the
  // ends, then zeros up to a power of two; the mean is carried separately.
  size_t n = 1;
  while (n < 2 * m) n <<= 1;
  CRealFourierPlan plan;
  if (!plan.init(static_cast<INT64>(n))) return 0;
  double mean = 0.0;
  for (double v : wave) mean += v;
  mean /= static_cast<double>(m);
  std::vector<double> series(n, 0.0);
  // For m = 3 the values a b c are stored as a b c c b a, so both the middle and the outer ends
  // meet at equal values. The mean is taken off first, otherwise the zero padding would begin with
  // a step as large as the offset.
  for (size_t i = 0; i < m; ++i) series[i] = series[2 * m - 1 - i] = wave[i] - mean;
  // Bins 0 .. n / 2 as (re, im) pairs; the upper half mirrors them.
  std::vector<double> bins(2 * (n / 2 + 1));
  plan.forward(series.data(), bins.data());
  for (size_t k = 0; k <= n / 2; ++k) {
    // Bin k lies at k * rate / n. With 600 samples at 600 Hz, n is 2048 and the spacing about
    // 0.293 Hz, so a band of 8 to 12 Hz keeps bins 28 (8.20 Hz) to 40 (11.72 Hz). Both parts of a
    // bin are cleared or kept together, which leaves the phases alone.
    const double f = static_cast<double>(k) * rate / static_cast<double>(n);
    if (f < low || f > high) bins[2 * k] = bins[2 * k + 1] = 0.0;
  }
  plan.backward(bins.data(), series.data());
  const double mean0 = low <= 0.0 ? mean : 0.0;
  // The forward and backward transforms together scale by n, hence the division. Only the first m
  // values return to wave; the mirror image and the padding are dropped.
  for (size_t i = 0; i < m; ++i) wave[i] = series[i] / static_cast<double>(n) + mean0;
  return 1;
}

int megFitAddDipoles(CDipoleFaceqv* set, const std::vector<MegFitResult>& fits, int first, double sampleRate,
                     double preTriggerMs) {
  if (set == nullptr) return 0;
  int added = 0;
  for (size_t i = 0; i < fits.size(); ++i) {
    const MegFitResult& r = fits[i];
    const double pos[3] = {r.pos[0] / kMmToM, r.pos[1] / kMmToM, r.pos[2] / kMmToM};
    const double q[3] = {r.moment[0] * 1e9, r.moment[1] * 1e9, r.moment[2] * 1e9};
    // The first refused dipole ends the loop, so the count returned is also the number of leading
    // fits that were stored.
    if (!set->addDipolePME(pos, q, 1.0 - r.gof)) break;
    // Has to follow the add directly: the current dipole is then the new one, which receives its
    // latency and label here.
    CDipolesqv* d = set->getCurrentDipole();
    const int sample = first + static_cast<int>(i);
    // The fits must belong to consecutive samples starting at first. At 600 Hz with 100 ms before
    // the trigger, sample 330 gives 550 - 100 = 450 ms. Without a sample rate the sample number
    // itself is stored.
    d->latency = sampleRate > 0.0 ? 1000.0 * sample / sampleRate - preTriggerMs : sample;
    char text[64];
    std::snprintf(text, sizeof text, "GOF %.1f%%", 100.0 * r.gof);
    d->label = CString(text);
    ++added;
  }
  return added;
}
