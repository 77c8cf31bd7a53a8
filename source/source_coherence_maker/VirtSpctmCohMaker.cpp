// The spectral coherence maker: band time courses of each pair of virtual spectra compared
// window by window.
#include "source/source_coherence_maker/VirtSpctmCohMaker.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/basic/MathBasic.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <new>
#include <vector>

// Compares each pair of a trial's virtual spectra band by band and turns each pair and band into
// one coherence item. The dataset entry gives runTrialChoice two callbacks, this refresh and the
// computation of one trial. That computation collects its items in a local vector and passes them
// to attachItems only once all are made, so a trial that fails or is stopped adds nothing. Window,
// step, delay and measure code are members read when a trial is computed.
int CVirtSpctmCohMaker::updateMEGData() {
  refreshDatasetTrial();
  virtFace = trial ? trial->getFaceVirtChnlSpctmqv(0) : nullptr;
  return virtFace ? 1 : 0;
}

// The wave maker keeps its codes in the same inherited cohType but uses 0 and 1, so a code cannot
// be carried from one maker to the other.
double CVirtSpctmCohMaker01Prcs::virtWavCoh(const double* x, const double* y, INT64 n) {
  if (cohType == 8) return covariance.cmpCovx(x, y, n);
  if (cohType == 9) return correlation.pearsoncorrelation(x, y, n);
  return 0.0;
}

int CVirtSpctmCohMaker02DataSgmt::doSrcCohSet(CFaceVirtChnlSpctmqv* face, CSrcCohFaceqv* set, INT64 window,
                                              INT64 step, INT64 delay) {
  SrcCohItems items;
  return set && makeSrcCohItems(face, window, step, delay, items) ? addToSet(set, items) : 0;
}

// The band of index k of a spectrum: its centre k·Δf + f0 with half a band either side.
static void bandRange(const CVirtChnlSpctmqv& s, INT64 k, double* range) {
  // With a first frequency of 4 Hz and a spacing of 2 Hz, k = 1 has its centre at 6 and the range
  // 5 to 7.
  const double centre = static_cast<double>(k) * s.frequencyStep + s.firstFrequency;
  range[0] = centre - s.frequencyStep / 2;
  range[1] = centre + s.frequencyStep / 2;
}

int CVirtSpctmCohMaker02DataSgmt::makeSrcCohItems(CFaceVirtChnlSpctmqv* face, INT64 window, INT64 step, INT64 delay,
                                                  SrcCohItems& items) {
  items.clear();
  if (!face) return 0;
  if (window == -1) window = cohWnd;
  if (step == -1) step = cohStep;
  const INT64 n = face->getTotalVirtChnlSpctm();
  const INT64 samples = face->getMinSample();
  const INT64 bands = face->getMinFreqBands();
  // Must come before the resizes: a negative count cast to size_t would ask for a huge buffer.
  if (samples < 1) return 0;
  std::vector<double> x, y;
  try {
    x.resize(static_cast<size_t>(samples));
    y.resize(static_cast<size_t>(samples));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const INT64 count = virtCohValueCount(samples, window, step, delay);
  // The whole trial is held in memory until its last pair is done, so the check covers pairs times
  // bands: 3 spectra with 2 bands make 6 items.
  if (!virtCohItemsFit(CMMathMisc::getSquareMtxUpTrgSz(n) * bands, count)) return 0;
  const auto measure = [this](const double* a, const double* b, INT64 len) { return virtWavCoh(a, b, len); };
  INT64 number = 0;
  for (INT64 i = 0; i < n; ++i) {
    for (INT64 j = i + 1; j < n; ++j) {
      // Polled once per pair, so a stop takes effect after all bands of the pair in hand.
      if (stopped()) return 0;
      const CVirtChnlSpctmqv* si = face->getVirtChnlSpctm(i);
      const CVirtChnlSpctmqv* sj = face->getVirtChnlSpctm(j);
      if (!si || !sj) return 0;
      for (INT64 k = 0; k < bands; ++k) {
        if (!si->getOneFreqBandData(dataType, x.data(), k, samples) ||
            !sj->getOneFreqBandData(dataType, y.data(), k, samples))
          return 0;
        std::unique_ptr<CSrcCohDataqv> item(new (std::nothrow) CSrcCohDataqv);
        double* values = item ? item->checkInitSrcCoh(count, true) : nullptr;
        if (!values ||
            !fillVirtCohWindows(x.data(), y.data(), samples, window, step, delay, values, count, measure))
          return 0;
        ++number;
        item->name.Format("SrcCoh_virtspctm%I64d", number);
        item->windowLength = static_cast<int>(window);
        item->methodCode = cohType;
        if (si->param && sj->param) {
          for (int c = 0; c < 3; ++c) {
            item->position1[c] = si->param->location[c];
            item->position2[c] = sj->param->location[c];
          }
        }
        // Each side uses its own frequency grid: spectra starting at 4 and 5 Hz with 2 Hz spacing
        // give 3 to 5 and 4 to 6 for the same k = 0.
        bandRange(*si, k, item->range1);
        bandRange(*sj, k, item->range2);
        item->extra1[0] = si->transformType;
        item->extra1[1] = si->transformOption;
        item->extra2[0] = sj->transformType;
        item->extra2[1] = sj->transformOption;
        try {
          items.push_back(std::move(item));
        } catch (const std::bad_alloc&) {
          return 0;
        }
      }
    }
  }
  return 1;
}

int CVirtSpctmCohMaker03TrlSns::cmpSrcCoh4Trial(CMDTrialqv* target) {
  CFaceVirtChnlSpctmqv* face = target ? target->getFaceVirtChnlSpctmqv(0) : nullptr;
  if (!face) return 0;
  SrcCohItems items;
  if (!makeSrcCohItems(face, cohWnd, cohStep, cohDelay, items)) return 0;
  return attachItems(target, items);
}

int CVirtSpctmCohMaker04Dataset::cmpSrcCoh4Dataset() {
  // The trial's spectra are fetched from t itself, not from virtFace, which belongs to the current
  // trial.
  return runTrialChoice([this] { return updateMEGData(); },
                        [this](CMDTrialqv* t) { return cmpSrcCoh4Trial(t); });
}
