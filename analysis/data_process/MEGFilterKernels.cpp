// The filter layers of the dataset filter: settings into each designer's definitions, and
// channels and trials filtered through the work buffers.
#include "analysis/data_process/MEGFilter.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/FilterSettingSteps.h"
#include "analysis/data_process/WorkerThreads.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/filters/SosCascade.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace {

const char kSetupFirst[] = "Please setup the filter parameters first!";
const char kDesignError[] = "Do filter getButterworthIirFilterCoef error!";
const char kPassError[] = "Do filter zeroPhaseShiftIIRDigitFilter error!";

// The null test stands first because the later ones read the channel. Passing says nothing about
// length, so each caller still compares the channel's sample count with its buffers or with the
// trial's count.
bool filterable(const CMDChannelqv* ch) {
  return ch && ch->isMEG_EEG_Channel() && ch->getDataWave() && ch->getTotalSample() > 0;
}

// The ranges must not overlap, and n must not be negative: the cast to size_t would turn -1 into a
// huge byte count. The callers reach this with counts already found positive.
void copySamples(const double* from, double* to, INT64 n) { std::memcpy(to, from, static_cast<size_t>(n) * sizeof(double)); }

// The m samples of in are copied to b0 and filtered; filter answers the buffer the result ended
// in (the filters swap their buffers). It goes to out when there is one (2), else back over in (1).
template <class Filter>
int filterThrough(double* in, double* b0, double* out, INT64 m, Filter filter) {
  // Filtering a copy leaves in untouched when the caller gave an out buffer.
  copySamples(in, b0, m);
  const double* data = filter(b0);
  if (out) {
    copySamples(data, out, m);
    return 2;
  }
  copySamples(data, in, m);
  return 1;
}

}  // namespace

// ---- CMEGFilter01Averaging --------------------------------------------------------------------

CMEGFilter01Averaging::~CMEGFilter01Averaging() = default;

int CMEGFilter01Averaging::initFilter4MoveAvrgFilter() { return filtersteps::initMoveAvrg(settings, movAvrg); }

// Settings go into the moving-average designer part by part, and a part that cannot be built is
// switched off on both sides, so the settings afterwards name just the parts that were built. With
// low and high pass on and the high pass failing, the result is 1 and settings.highPassOn is 0.
int CMEGFilter01Averaging::setComputeCoefMoveAvrg() {
  setDcTrnSettings();
  const double fs = settings.sampleRateHz;
  const INT64 N = settings.totalSamples;
  if (fs <= 0 || N <= 0) {
    AfxMessageBox(kSetupFirst);
    return 0;
  }
  movAvrg.setRepetition(settings.movAvgRepeat);
  const int k = settings.filterOrder;
  // The references tie each row to its switch in the settings and its flag in the designer, so the
  // loop below writes straight into both. The lambdas capture nothing, which is what lets them
  // convert to the plain function pointer; their inputs therefore come as arguments.
  struct Part {
    int& on;
    int& flag;
    bool (*build)(CDigitFiltCoefMak00MovAvrg&, const CFilterDcLtSettingqv&, double, INT64, int);
  } parts[] = {
      {settings.lowPassOn, movAvrg.lowPassOn,
       [](CDigitFiltCoefMak00MovAvrg& m, const CFilterDcLtSettingqv& s, double f, INT64 n, int o) {
         return m.setWndLowPass(f, n, s.lowPassHz, o) != 0;
       }},
      {settings.highPassOn, movAvrg.highPassOn,
       [](CDigitFiltCoefMak00MovAvrg& m, const CFilterDcLtSettingqv& s, double f, INT64 n, int o) {
         return m.setWndHighPass(f, n, s.highPassHz, o) != 0;
       }},
      {settings.bandPassOn, movAvrg.bandPassOn,
       [](CDigitFiltCoefMak00MovAvrg& m, const CFilterDcLtSettingqv& s, double f, INT64 n, int o) {
         return m.setWndBandPass(f, n, s.bandPassLowHz, s.bandPassHighHz, o) != 0;
       }},
      {settings.notchOn, movAvrg.notchOn,
       [](CDigitFiltCoefMak00MovAvrg& m, const CFilterDcLtSettingqv& s, double f, INT64 n, int o) {
         return m.setWndNotch(f, n, s.notchLowHz, s.notchHighHz, o) != 0;
       }},
      {settings.powerNoiseOn, movAvrg.powerLineOn,
       [](CDigitFiltCoefMak00MovAvrg& m, const CFilterDcLtSettingqv& s, double f, INT64 n, int o) {
         return m.setWndPowerLineNoise(f, n, s.powerLineHz, s.powerLineWidthHz, s.powerHarmonics, o) != 0;
       }},
  };
  int built = 0;
  for (Part& p : parts) {
    if (!p.on) {
      // A flag left at 1 by an earlier set-up would otherwise outlive the switch.
      p.flag = 0;
      continue;
    }
    if (p.build(movAvrg, settings, fs, N, k)) {
      p.flag = 1;
      ++built;
    } else {
      p.flag = 0;
      p.on = 0;
    }
  }
  return built;
}

// The opposite direction of setComputeCoefMoveAvrg: the designer's flags overwrite the switches of
// the settings. The frequencies and the order in the settings stay as they are.
int CMEGFilter01Averaging::restoreFilters4MovingAverage() {
  settings.lowPassOn = movAvrg.lowPassOn;
  settings.highPassOn = movAvrg.highPassOn;
  settings.bandPassOn = movAvrg.bandPassOn;
  settings.notchOn = movAvrg.notchOn;
  settings.powerNoiseOn = movAvrg.powerLineOn;
  return 1;
}

// The two counts must agree, and all three buffers must hold m samples: b0 takes the samples, b1
// and b2 are scratch. With out null the result replaces in.
int CMEGFilter01Averaging::MEGFilter_MovingAverageChnl(double* in, INT64 n, double* b0, double* b1, double* b2,
                                                       double* out, INT64 m) {
  if (!in || n != m || m <= 0 || !b0 || !b1 || !b2) return 0;
  // The lambda works on its own pointer variables and reads data again after filterStd, so
  // whichever buffer data names by then is taken as the result, while the caller's b1 and b2 keep
  // their values.
  return filterThrough(in, b0, out, m, [&](double* data) {
    double* work = b1;
    double* copy = b2;
    movAvrg.filterStd(data, m, work, copy);
    return data;
  });
}

// The buffers are sized by the trial's count N, so n has to equal it. Shorter channels are
// filtered over their own length, longer ones are passed over because they would overrun the
// buffers. The answer is 1 even when no channel qualified.
int CMEGFilter01Averaging::MEGFilter_MovingAverageTrl(CMDTrialqv* t, INT64 n, double* b0, double* b1, double* b2) {
  if (!t) return 0;
  trial = t;
  const INT64 N = t->getTotalSample(-1);
  if (N <= 0 || n != N || !b0 || !b1 || !b2) return 0;
  for (int c = 0; c < t->getTotalChannel(); ++c) {
    CMDChannelqv* ch = t->getChannel(c);
    if (!filterable(ch) || ch->getTotalSample() > N) continue;
    const INT64 m = ch->getTotalSample();
    MEGFilter_MovingAverageChnl(ch->getDataWave(), m, b0, b1, b2, nullptr, m);
  }
  return 1;
}

// ---- CMEGFilter02FourierTransform -------------------------------------------------------------

CMEGFilter02FourierTransform::~CMEGFilter02FourierTransform() = default;

int CMEGFilter02FourierTransform::MEGFilter_Fourier(CMEGDataqv* data) {
  CMDTrialqv* t = data ? data->getCurrentTrialPt() : nullptr;
  if (!t) {
    AfxMessageBox("No data for filtering!");
    return 0;
  }
  // The pass band runs from highPassHz up to lowPassHz, so 1 and 40 are accepted and 40 and 1 are
  // refused. The two are compared whatever switches are on.
  if (settings.highPassHz > settings.lowPassHz) {
    CString text;
    text.Format("Filter parameter error:(%f->%f)", settings.lowPassHz, settings.highPassHz);
    AfxMessageBox(text);
    return 0;
  }
  const double fs = static_cast<float>(data->getSampleRate());
  const INT64 N = data->getTotalSample();
  // The transforms are handed the count as an int, so a count beyond the int range is refused
  // before the cast.
  if (N <= 0 || N > 0x7fffffff) return 0;
  // The fast transform is taken for power-of-two lengths only: 1024 samples go through the fft
  // calls, 1200 through the dft calls.
  const bool fft = fourier.isPower2(N);
  const int n = static_cast<int>(N);
  const int channels = data->getTotalChannel(-1);
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* ch = t->getChannel(c);
    // Exactly N samples are transformed in each channel, so a shorter channel has to be skipped;
    // of a longer one just the first N change.
    if (!filterable(ch) || ch->getTotalSample() < N) continue;
    double* x = ch->getDataWave();
    // The notch comes first and works on the samples in place, so the pass filter below receives
    // its result. Of the pass filters one at most runs: low and high pass switched on together
    // become a single band pass.
    if (settings.notchOn)
      fft ? fourier.fftNotch(x, n, fs, settings.notchLowHz, settings.notchHighHz)
          : fourier.dftNotch(x, n, fs, settings.notchLowHz, settings.notchHighHz);
    if (settings.lowPassOn && settings.highPassOn)
      fft ? fourier.fftBandPass(x, n, fs, settings.highPassHz, settings.lowPassHz)
          : fourier.dftBandPass(x, n, fs, settings.highPassHz, settings.lowPassHz);
    else if (settings.lowPassOn)
      fft ? fourier.fftLowPass(x, n, fs, settings.lowPassHz) : fourier.dftLowPass(x, n, fs, settings.lowPassHz);
    else if (settings.highPassOn)
      fft ? fourier.fftHighPass(x, n, fs, settings.highPassHz) : fourier.dftHighPass(x, n, fs, settings.highPassHz);
  }
  return 1;
}

// ---- CMEGFilter03Butterworth ------------------------------------------------------------------

CMEGFilter03Butterworth::~CMEGFilter03Butterworth() = default;

// Slots 0 to 3 are low pass, high pass, band pass and notch; slots 4 to 63 are the power-line
// harmonics. Every slot is reset before the switched-on ones are filled, so nothing of an earlier
// set-up stays enabled. Coefficients are not made here: computeCoefButterworth or the first
// filtering does that.
int CMEGFilter03Butterworth::setCheckButterworthFilterCoeff() {
  setDcTrnSettings();
  const double fs = settings.sampleRateHz;
  if (fs <= 0 || settings.totalSamples <= 0) {
    AfxMessageBox(kSetupFirst);
    return 0;
  }
  if (!butterworth.initCtfButterworthFilter4SmplRate(fs)) return 0;
  CDigitFiltCoefMak01Butterworth02ctfqv& b = butterworth;
  filter_iirspec* slots = b.getFilterCoeffPt();
  for (int i = 0; i < 4; ++i) {
    slots[i].sampleRate = fs;
    slots[i].order = 4;
    // A zero count marks the slot as not designed. MEGFilter_ButterworthTrl designs such a slot on
    // first use, so a count kept from older edges would let the old coefficients run.
    slots[i].coefCount = 0;
    slots[i].kind = i;
    slots[i].enabled = 0;
    slots[i].freqLow = b.freqMin;
    slots[i].freqHigh = b.freqMax;
  }
  if (settings.lowPassOn) {
    b.correctFilterRange(settings.lowPassHz);
    slots[0].enabled = 1;
    slots[0].freqHigh = settings.lowPassHz;
  }
  if (settings.highPassOn) {
    b.correctFilterRange(settings.highPassHz);
    slots[1].enabled = 1;
    slots[1].freqLow = settings.highPassHz;
  }
  if (settings.bandPassOn) {
    b.correctFilterRange(settings.bandPassLowHz);
    b.correctFilterRange(settings.bandPassHighHz);
    slots[2].enabled = 1;
    slots[2].freqLow = settings.bandPassLowHz;
    slots[2].freqHigh = settings.bandPassHighHz;
  }
  if (settings.notchOn) {
    b.correctFilterRange(settings.notchLowHz);
    b.correctFilterWidth(settings.notchHighHz);
    slots[3].enabled = 1;
    slots[3].freqLow = settings.notchLowHz;
    slots[3].freqHigh = settings.notchHighHz;
  }
  for (int slot = 4; slot < 64; ++slot) {
    filter_iirspec& s = slots[slot];
    // Harmonics are narrow band stops, so they share the kind of the notch in slot 3, with order 2
    // instead of 4.
    s.kind = 3;
    s.order = 2;
    s.coefCount = 0;
    s.sampleRate = fs;
    s.enabled = 0;
    s.freqLow = b.freqMin;
    s.freqHigh = b.freqMax;
  }
  if (settings.powerNoiseOn) {
    // The line frequency as the settings give it; the centre and width are clamped after it.
    const double f0 = settings.powerLineChoice == 0 ? 60.0 : settings.powerLineChoice == 1 ? 50.0 : settings.powerLineHz;
    // Harmonics must stay below half the sampling rate. At 600 Hz with a 60 Hz line the limit is
    // 5; a count of 5 is cut to floor(4.99) = 4, so the last one lies at 240 Hz and not on the 300
    // Hz edge. The 0.01 matters just for such exact multiples.
    if (settings.powerHarmonics >= fs / f0 * 0.5) {
      const int before = settings.powerHarmonics;
      settings.powerHarmonics = static_cast<int>(std::floor(fs / f0 * 0.5 - 0.01));
      CString text;
      text.Format("Power-line noise harmonic is out of the filtering range (%d->%d)!?", before, settings.powerHarmonics);
      AfxMessageBox(text);
    }
    b.correctFilterRange(settings.powerLineHz);
    b.correctFilterRange(settings.powerLineWidthHz);
    b.correctPNHarmonics(settings.powerHarmonics);
    const double w = settings.powerLineWidthHz;
    // Harmonic h goes to slot 3 + h, so the bound of 60 keeps the last one in slot 63, the end of
    // the table. With a 50 Hz line and a width of 2, harmonic 3 fills slot 6 with 149 to 151 Hz.
    for (int h = 1; h <= settings.powerHarmonics && h <= 60; ++h) {
      filter_iirspec& s = slots[3 + h];
      double low = h * f0 - w / 2, high = h * f0 + w / 2;
      b.correctFilterRange(low);
      b.correctFilterRange(high);
      s.enabled = 1;
      s.freqLow = low;
      s.freqHigh = high;
    }
  }
  // A 0 here makes doFilter skip the filtering and remove the offsets alone.
  return b.checkCorrectAllFilterSettings4SmplRate() > 0 ? 1 : 0;
}

// The slot table has to be filled by setCheckButterworthFilterCoeff first, since the coefficients
// are made from what the slots hold.
int CMEGFilter03Butterworth::computeCoefButterworth() {
  setDcTrnSettings();
  return butterworth.makeAllButterworthCoeffs(true) > 0 ? 1 : 0;
}

int CMEGFilter03Butterworth::MEGFilter_ButterworthChnl(double* in, INT64 n, double* b0, double* b1, double* b2,
                                                       double* out, INT64 m) {
  if (!in || n != m || !b0 || m <= 0) return 0;
  // As in the moving average, data is returned after the call, so the buffer it names at that
  // point is the one copied out.
  return filterThrough(in, b0, out, m, [&](double* data) {
    double* work = b1;
    butterworth.ctfFilterQv(data, work, b2, m);
    return data;
  });
}

// The enabled slots become a list of cascades first; then the channels of full length are filtered
// in groups shared between threads, and shorter ones singly on the calling thread. Each channel
// belongs to one group, so threads never write the same samples and the number of threads does not
// decide which stages a channel gets.
int CMEGFilter03Butterworth::MEGFilter_ButterworthTrl(CMDTrialqv* t, INT64 n, double* b0, double* b1, double* b2) {
  if (!t) return 0;
  const INT64 N = t->getTotalSample(-1);
  if (n != N || !b0) return 0;
  // A trial without channels counts as done, before any slot is designed or any message shown.
  if (t->getTotalChannel() <= 0) return 1;

  // Each enabled slot as the channel filter runs it: designed on first use (a slot that cannot
  // be designed is switched off), passed over when it cannot run on this record.
  std::vector<sos::Cascade> stages;
  bool passFailed = false;
  for (filter_iirspec& s : butterworth.filterSlots) {
    if (!s.enabled) continue;
    if (s.coefCount == 0 && !butterworth.ctfButterworthIirFilterCoef(&s)) {
      AfxMessageBox(kDesignError);
      // The failing slot is left out and the remaining slots still filter the trial.
      continue;
    }
    // The record must have at least as many samples as the slot has coefficients; a shorter one
    // leaves the cascade empty. The enabled switch is read again because the design call above can
    // change it.
    sos::Cascade c = s.enabled && s.coefCount >= 1 && N >= s.coefCount ? iirpass::sections(s) : sos::Cascade();
    if (c.empty()) {
      // Collected so that several slots that cannot run give one message rather than one each.
      passFailed = true;
      continue;
    }
    s.denominator[0] = 0;
    stages.push_back(std::move(c));
  }
  if (passFailed) AfxMessageBox(kPassError);
  // With no stage to run the samples stay as they are, which still counts as success.
  if (stages.empty()) return 1;

  std::vector<double*> full;
  double* tmp = b1 ? b1 : b0;
  for (int c = 0; c < t->getTotalChannel(); ++c) {
    CMDChannelqv* ch = t->getChannel(c);
    if (!filterable(ch)) continue;
    const INT64 m = ch->getTotalSample();
    // The lanes of a group run over one common sample count, so only channels of exactly N samples
    // are gathered here.
    if (m == N) {
      full.push_back(ch->getDataWave());
    } else if (m < N) {
      // A channel of another length than the trial's runs alone through the caller's buffer.
      for (const sos::Cascade& stage : stages) sos::zeroPhase(stage, ch->getDataWave(), ch->getDataWave(), tmp, m);
    }
  }

  // Rounded up so that a partly filled last group counts: with 4 lanes, 10 channels give (10 + 3)
  // / 4 = 3 groups.
  const size_t groups = (full.size() + sos::kLanes - 1) / sos::kLanes;
  if (groups == 0) return 1;
  // hardware_concurrency may answer 0 when the number is unknown, hence the floor of 1. More
  // threads than groups would find nothing to do, so the number of groups caps them.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::min<size_t>(threadCount > 0 ? static_cast<size_t>(threadCount) : cores, groups);
  std::atomic<size_t> next{0};
  std::atomic<bool> noMemory{false};
  // The worker uses the locals of this method by reference, so all its runs must have ended before
  // the method moves on to read next or returns.
  auto worker = [&] {
    std::vector<double> work;
    try {
      // Each thread needs scratch of its own, with room for N samples in every lane; shared
      // scratch would mix the channels of different groups.
      work.resize(static_cast<size_t>(sos::kLanes) * static_cast<size_t>(N));
    } catch (const std::bad_alloc&) {
      // This thread leaves before taking a group, so the others pick up its share. Catching here
      // also keeps the exception from leaving a thread, which would end the program.
      noMemory = true;
      return;
    }
    // The atomic increment hands each group number to one thread only, and a thread that finishes
    // early simply fetches the next.
    for (size_t g = next++; g < groups; g = next++) {
      const size_t first = g * sos::kLanes;
      // The last group may be short: with 4 lanes and 10 channels, group 2 starts at channel 8 and
      // holds 2 records.
      const int records = static_cast<int>(std::min<size_t>(sos::kLanes, full.size() - first));
      const double* in[sos::kLanes];
      double* out[sos::kLanes];
      // Input and output are the same array, so every stage reads what the stage before it wrote.
      for (int k = 0; k < records; ++k) in[k] = out[k] = full[first + k];
      for (const sos::Cascade& stage : stages) sos::zeroPhaseLanes(stage, in, out, records, N, work.data());
    }
  };
  workers::runShared(threads, worker);
  // A worker that got its buffer increments next at least once, so 0 proves that no group was
  // begun. Only then may the channels be filtered here; otherwise some would pass through the
  // stages twice.
  if (noMemory && next.load() == 0) {
    // No thread could have its buffer: the channels go one by one through the caller's.
    for (double* x : full)
      for (const sos::Cascade& stage : stages) sos::zeroPhase(stage, x, x, tmp, N);
  }
  return 1;
}

// ---- CMEGFilter04Remez ------------------------------------------------------------------------

CMEGFilter04Remez::~CMEGFilter04Remez() = default;

namespace {

// Bands that the exchange can design: edges within 0 ... 0.5, each band wider than nothing and
// every transition positive.
bool designable(const Filter_Remez& s) {
  // Each band has a lower and an upper edge, so the first 2 * numBands entries are in use.
  const int edges = static_cast<int>(2 * s.numBands);
  for (int i = 0; i < edges; ++i) {
    // Written as a negated comparison so that an edge that is not a number is refused too.
    if (!(s.bandEdges[i] >= 0 && s.bandEdges[i] <= 0.5)) return false;
    // Equal edges are refused as well: a transition of 0 Hz makes a slot undesignable.
    if (i > 0 && !(s.bandEdges[i] > s.bandEdges[i - 1])) return false;
  }
  return true;
}

// The lists must match: two edges and one weight for every desired value. Nothing here checks it,
// and numBands follows the desired list alone.
void writeSlot(Filter_Remez& s, int enabled, int kind, const FilterDesignParam& band, int density,
               std::initializer_list<double> edges, std::initializer_list<double> desired,
               std::initializer_list<double> weights) {
  s.enabled = enabled;
  s.methodCode = 3;
  s.filterType = 1;
  s.bandKind = kind;
  s.gridDensity = density;
  // An odd order goes up to the next even one, 51 to 52, while 52 stays.
  s.requestedTaps = band.order + band.order % 2;
  s.numBands = static_cast<INT64>(desired.size());
  int i = 0;
  for (double e : edges) {
    s.bandEdgesOfRate[i] = e;
    s.bandEdges[i] = e;
    ++i;
  }
  i = 0;
  for (double d : desired) s.bandDesired[i++] = d;
  i = 0;
  for (double w : weights) s.bandWeights[i++] = w;
}

}  // namespace

// Every slot is rewritten, switched on or not, so no band of an earlier set-up remains. All edges
// are fractions of the sampling rate. The coefficients are made afterwards, by computeCoefRemez or
// by remez.makeAllCoef.
int CMEGFilter04Remez::setKernelRemez() {
  // Without a sampling rate the divisor becomes 1, which avoids a division by zero and takes the
  // frequencies as fractions already.
  const double fs = settings.sampleRateHz > 0 ? settings.sampleRateHz : 1.0;
  const double P = settings.passGain, S = settings.stopGain;
  const int density = settings.remezDensity;
  const FilterDesignParam* r = settings.bandDesign;
  Filter_Remez* slots = remez.getFilterRemez();
  const double top = 0.5;  // half the sampling rate, as the exchange takes its edges
  auto f = [&](double hz) { return hz / fs; };

  const double LP = f(settings.lowPassHz), HP = f(settings.highPassHz);
  const double BL = f(settings.bandPassLowHz), BH = f(settings.bandPassHighHz);
  const double NL = f(settings.notchLowHz), NH = f(settings.notchHighHz);
  // The transition lies above the cut-off: 40 Hz with a 5 Hz transition at 1000 Hz gives the edges
  // 0, 0.04, 0.045 and 0.5.
  writeSlot(slots[0], settings.lowPassOn, 0, r[0], density, {0, LP, LP + f(r[0].transitionHz), top}, {P, S},
            {r[0].passWeight, r[0].stopWeight});
  // Here the transition lies below the cut-off. A 0.5 Hz high pass with a 1 Hz transition would
  // put an edge below 0, which designable refuses further down.
  writeSlot(slots[1], settings.highPassOn, 1, r[1], density, {0, HP - f(r[1].transitionHz), HP, top}, {S, P},
            {r[1].stopWeight, r[1].passWeight});
  const double tb = f(r[2].transitionHz), tn = f(r[3].transitionHz);
  // Both transitions lie outside the pass band, so BL to BH passes in full.
  writeSlot(slots[2], settings.bandPassOn, 2, r[2], density, {0, BL - tb, BL, BH, BH + tb, top}, {S, P, S},
            {r[2].stopWeight, r[2].passWeight, r[2].stopWeight});
  // The stop band covers NL to NH in full; the transitions are taken from the pass bands on either
  // side.
  writeSlot(slots[3], settings.notchOn, 3, r[3], density, {0, NL - tn, NL, NH, NH + tn, top}, {P, S, P},
            {r[3].passWeight, r[3].stopWeight, r[3].passWeight});

  const double f0 = settings.powerLineChoice == 0 ? 60.0 : settings.powerLineChoice == 1 ? 50.0 : settings.powerLineHz;
  const double w = f(settings.powerLineWidthHz) / 2, tp = f(r[4].transitionHz);
  for (int h = 1; h <= 59; ++h) {
    const double c = f(h * f0);
    // Harmonics up to the count asked for, as far as their upper transition lies below half the
    // sampling rate: bands past half the rate cannot be designed, and all 59 would make a
    // stop band of every line harmonic whatever was asked.
    const bool wanted = settings.powerNoiseOn && h <= settings.powerHarmonics && c + w + tp < top;
    // At 600 Hz with a 60 Hz line, width 2 and transition 1, harmonic 4 ends at 0.4 + 0.0017 +
    // 0.0017, below 0.5, and is kept; harmonic 5 is centred on 0.5 and is dropped. Dropped
    // harmonics are still written, as disabled.
    writeSlot(slots[3 + h], wanted ? 1 : 0, 3, r[4], density, {0, c - w - tp, c - w, c + w, c + w + tp, top},
              {P, S, P}, {r[4].passWeight, r[4].stopWeight, r[4].passWeight});
  }

  // A slot whose bands leave 0 ... half the rate (the high pass at its defaults starts below 0)
  // is not used: the exchange would design garbage or fail without a word.
  const char* const names[] = {"low-pass", "high-pass", "band-pass", "notch", "power-line"};
  bool refused[5] = {false, false, false, false, false};
  // The loop covers the four single filters and the 59 harmonics, slots 0 to 62.
  for (int i = 0; i < 63; ++i) {
    Filter_Remez& s = slots[i];
    if (!s.enabled || designable(s)) continue;
    s.enabled = 0;
    // All harmonics share entry 4, so however many are refused there is one power-line message.
    // Only the slot is disabled; the switch in the settings stays.
    refused[std::min(i, 4)] = true;
  }
  for (int k = 0; k < 5; ++k) {
    if (!refused[k]) continue;
    CString text;
    text.Format("The %s Remez filter does not fit the sampling rate (%f Hz): it is not used!", names[k], fs);
    AfxMessageBox(text);
  }
  return 1;
}

// Works on the slots as setKernelRemez left them, so that has to run first.
int CMEGFilter04Remez::computeCoefRemez() {
  if (remez.makeAllCoef() <= 0) {
    AfxMessageBox("Computing Coefficients for Remez error!");
    return 0;
  }
  return 1;
}

// The call passes no samples; a positive answer from the filter is what tells that a design
// exists.
bool CMEGFilter04Remez::hasRemezDesign() { return remez.filter(nullptr, nullptr, 0) > 0; }

// b0 holds the copied samples and b1 receives the result, so the two must be distinct, each with
// room for N samples. The first failing channel ends the run with 0, and the channels before it
// then already hold filtered samples.
int CMEGFilter04Remez::MEGFilter_Remez(CMDTrialqv* t, INT64 n, double* b0, double* b1) {
  if (!t) return 0;
  trial = t;
  const INT64 N = t->getTotalSample(-1);
  if (n != N || !b0 || !b1) return 0;
  for (int c = 0; c < t->getTotalChannel(); ++c) {
    CMDChannelqv* ch = t->getChannel(c);
    if (!filterable(ch) || ch->getTotalSample() > N) continue;
    const INT64 m = ch->getTotalSample();
    copySamples(ch->getDataWave(), b0, m);
    if (!remez.filter(b0, b1, m)) return 0;
    copySamples(b1, ch->getDataWave(), m);
  }
  return 1;
}

// ---- CMEGFilter08Other ------------------------------------------------------------------------

CMEGFilter08Other::~CMEGFilter08Other() = default;

// The dataset supplies just its sampling rate; its samples are not changed here.
int CMEGFilter08Other::MEGFileter_Kaiser(CMEGDataqv* data) {
  if (!data) return 0;
  kaiser.setRate(static_cast<float>(data->getSampleRate()));
  kaiser.setFreq1(settings.highPassHz);
  kaiser.setFreq2(settings.lowPassHz);
  kaiser.setAtten(settings.stopWeight);
  kaiser.setTrBand(settings.transitionHz);
  // The order follows from the rate, edges, attenuation and transition set above, so the estimate
  // has to come after them. It replaces the order held in the settings.
  settings.filterOrder = kaiser.estimatedOrder();
  kaiser.design();
  if (settings.lowPassOn) kaiser.setFilterType(CString("LP"));
  if (settings.highPassOn) kaiser.setFilterType(CString("HP"));
  return 1;
}

int CMEGFilter08Other::doMEGFilter_KaiserFilter(CMEGDataqv*) { return 0; }
