// The wave coherence maker: each pair of virtual waves of a package compared window by window,
// and the wave helpers offered to callers.
#include "source/source_coherence_maker/VirtWaveSrcCohMaker.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/basic/MathBasic.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"

#include <algorithm>
#include <new>

// The smallest sample count of the set's waves, counted now rather than taken from the set's
// cache (which may predate changes of the waves, and which a worker must not write).
static INT64 shortestWave(const CFaceVirtChnlWaveqv& face) {
  INT64 shortest = 0;
  // Tells "no wave seen yet" from a real length of 0; taking the minimum against the initial 0
  // would give 0 for any set. Waves of 100 and 40 samples give 40, and empty slots are passed
  // over.
  bool any = false;
  for (INT64 i = 0; i < face.getTotalSns(); ++i) {
    if (const CVirtChnlWaveqv* w = face.channelAt(static_cast<INT_PTR>(i))) {
      shortest = any ? std::min(shortest, w->getTotalSample()) : w->getTotalSample();
      any = true;
    }
  }
  return shortest;
}

CFaceVirtChnlWaveqv* CVirtWaveSrcCohMaker::packageOf(CMDTrialqv* target) {
  if (!target) return nullptr;
  const int packages = target->getTotalFaceVirtSnsWave();
  // The clamped index is stored, so later calls start from it: with 2 packages a 9 becomes 1 and
  // stays 1. Without packages the clamp is skipped, because std::clamp needs an upper bound that
  // is not below the lower one.
  vsPkgID = packages > 0 ? std::clamp(vsPkgID, 0, packages - 1) : 0;
  return packages > 0 ? target->getFaceVirtChnlWave(vsPkgID, 0) : nullptr;
}

int CVirtWaveSrcCohMaker::updateMEGData() {
  refreshDatasetTrial();
  // packageOf accepts a null trial, so the result of refreshDatasetTrial need not be tested first.
  virtFace = packageOf(trial);
  return virtFace ? 1 : 0;
}

double CVirtWaveSrcCohMaker01Prcs::virtWavCoh(const double* x, const double* y, INT64 n) {
  if (cohType == 0) return correlation.pearsoncorrelation(x, y, n);
  if (cohType == 1) return covariance.cmpCovx(x, y, n);
  return 0.0;
}

int CVirtWaveSrcCohMaker02DataSgmt::doSrcCohSet(CFaceVirtChnlWaveqv* face, CSrcCohFaceqv* set, INT64 window,
                                                INT64 step, INT64 delay) {
  SrcCohItems items;
  // A null set ends the call before anything is computed. The items go straight into the set on
  // the calling thread, whereas cmpSrcCoh4Trial goes through attachItems to reach the windows'
  // thread.
  return set && makeSrcCohItems(face, window, step, delay, items) ? addToSet(set, items) : 0;
}

int CVirtWaveSrcCohMaker02DataSgmt::makeSrcCohItems(CFaceVirtChnlWaveqv* face, INT64 window, INT64 step,
                                                    INT64 delay, SrcCohItems& items) {
  items.clear();
  if (!face) return 0;
  // The value -1 stands for the maker's setting in window and step only; delay is used as passed,
  // since its sign has a meaning of its own.
  if (window == -1) window = cohWnd;
  if (step == -1) step = cohStep;
  const INT64 n = face->getTotalSns();
  const INT64 samples = shortestWave(*face);
  const INT64 count = virtCohValueCount(samples, window, step, delay);
  if (!virtCohItemsFit(CMMathMisc::getSquareMtxUpTrgSz(n), count)) return 0;
  const auto measure = [this](const double* a, const double* b, INT64 len) { return virtWavCoh(a, b, len); };
  INT64 number = 0;
  for (INT64 i = 0; i < n; ++i) {
    for (INT64 j = i + 1; j < n; ++j) {
      if (stopped()) return 0;
      const CVirtChnlWaveqv* wi = face->channelAt(static_cast<INT_PTR>(i));
      const CVirtChnlWaveqv* wj = face->channelAt(static_cast<INT_PTR>(j));
      // The window pass reads the waves' own buffers without a copy, so both must exist. An empty
      // slot, which shortestWave passes over, fails the whole trial here.
      if (!wi || !wj || !wi->getDataWave() || !wj->getDataWave()) return 0;
      // The pass reads up to `samples` values from both buffers, so a wave that has become shorter
      // since the count would be read past its end.
      if (wi->getTotalSample() < samples || wj->getTotalSample() < samples) return 0;
      std::unique_ptr<CSrcCohDataqv> item(new (std::nothrow) CSrcCohDataqv);
      double* values = item ? item->checkInitSrcCoh(count, true) : nullptr;
      if (!values ||
          !fillVirtCohWindows(wi->getDataWave(), wj->getDataWave(), samples, window, step, delay, values, count,
                              measure))
        return 0;
      ++number;
      item->name.Format("SrcCoh_virtwave%I64d", number);
      item->windowLength = static_cast<int>(window);
      item->methodCode = cohType;
      if (wi->sensorParam && wj->sensorParam) {
        for (int c = 0; c < 3; ++c) {
          item->position1[c] = wi->sensorParam->location[c];
          item->position2[c] = wj->sensorParam->location[c];
        }
      }
      // For waves the two ranges carry the filter parameters and the extras the sample offsets;
      // the spectral maker puts band limits and transform settings into the same fields.
      item->range1[0] = wi->filterParam1;
      item->range1[1] = wi->filterParam2;
      item->range2[0] = wj->filterParam1;
      item->range2[1] = wj->filterParam2;
      item->extra1[0] = static_cast<double>(wi->sampleOffset);
      item->extra1[1] = static_cast<double>(wi->sampleOffset2);
      item->extra2[0] = static_cast<double>(wj->sampleOffset);
      item->extra2[1] = static_cast<double>(wj->sampleOffset2);
      try {
        // Growing the vector may throw; the item then still belongs to the local pointer, which
        // deletes it on return.
        items.push_back(std::move(item));
      } catch (const std::bad_alloc&) {
        return 0;
      }
    }
  }
  return 1;
}

int CVirtWaveSrcCohMaker03TrlSns::cmpSrcCoh4Trial(CMDTrialqv* target) {
  CFaceVirtChnlWaveqv* face = packageOf(target);
  if (!face) return 0;
  SrcCohItems items;
  if (!makeSrcCohItems(face, cohWnd, cohStep, cohDelay, items)) return 0;
  // Reached only with a complete set of items. After a failure the local vector deletes whatever
  // had been made.
  return attachItems(target, items);
}

int CVirtWaveSrcCohMaker04Dataset::cmpSrcCoh4Dataset() {
  return runTrialChoice([this] { return updateMEGData(); },
                        [this](CMDTrialqv* t) { return cmpSrcCoh4Trial(t); });
}

int CVirtWaveSrcCohMaker04Dataset::setCohType(int type) {
  const bool known = type == 0 || type == 1;
  // An unknown code still changes the setting: 9, a spectral code, stores 0 and so selects Pearson
  // correlation, while the result 0 tells the caller.
  cohType = known ? type : 0;
  return known ? 1 : 0;
}

int CVirtWaveSrcCohMaker04Dataset::getSnsTimeData(const CVirtChnlWaveqv* wave, INT64 from, INT64 to,
                                                  double* out) const {
  if (!wave || !wave->getDataWave() || !out) return 0;
  if (from < 0 || from > to || to >= wave->getTotalSample()) return 0;
  // `to` is inclusive, hence the + 1: from 2 to 4 copies three samples, and out must have room for
  // to - from + 1 values.
  std::copy(wave->getDataWave() + from, wave->getDataWave() + to + 1, out);
  return 1;
}

std::vector<std::unique_ptr<double[]>> CVirtWaveSrcCohMaker04Dataset::copySelectData(INT64 from, INT64 to,
                                                                                     CMDTrialqv* target) {
  std::vector<std::unique_ptr<double[]>> out;
  // The package index is tested here and not clamped as in packageOf, so the call leaves vsPkgID
  // as it is.
  if (from > to || vsPkgID < 0 || !target || vsPkgID >= target->getTotalFaceVirtSnsWave()) return out;
  CFaceVirtChnlWaveqv* face = target->getFaceVirtChnlWave(vsPkgID, 0);
  if (!face || face->getTotalSns() < 1) return out;
  const INT64 length = to - from + 1;
  try {
    out.resize(static_cast<size_t>(face->getTotalSns()));
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Is memory enough?!");
    return out;
  }
  for (INT64 i = 0; i < face->getTotalSns(); ++i) {
    const CVirtChnlWaveqv* wave = face->getVirtChnlWaveqv(i);
    if (!wave) {
      out.clear();
      return out;
    }
    // The null entry keeps the result's indices in step with the wave indices.
    if (!wave->getDataWave()) continue;
    INT64 first = from, last = to;
    // The trailing parentheses zero the array, which is what leaves zeros where the wave has no
    // samples.
    out[static_cast<size_t>(i)].reset(new (std::nothrow) double[static_cast<size_t>(length)]());
    if (!out[static_cast<size_t>(i)] || !wave->checkSelect(first, last, true)) {
      out.clear();
      return out;
    }
    // If checkSelect narrows 90..109 to 90..99, ten samples are copied and the last ten places
    // stay zero. The minimum with length keeps the copy inside the new array.
    const INT64 copied = std::min(length, last - first + 1);
    std::copy(wave->getDataWave() + first, wave->getDataWave() + first + copied, out[static_cast<size_t>(i)].get());
  }
  return out;
}

INT64 CVirtWaveSrcCohMaker04Dataset::getWorkChnl(CMDTrialqv* target) {
  // Refreshes the maker's dataset, trial and virtFace even when a target is given; the target then
  // decides only whose waves are counted.
  updateMEGData();
  CFaceVirtChnlWaveqv* face = target ? packageOf(target) : virtFace;
  if (!face || face->getTotalSns() < 1 || shortestWave(*face) < 1) {
    AfxMessageBox("There is error in channel number or sample!?");
    return 0;
  }
  INT64 working = 0;
  for (INT64 i = 0; i < face->getTotalSns(); ++i) {
    const CVirtChnlWaveqv* wave = face->getVirtChnlWaveqv(i);
    if (wave && wave->getTotalSample() > 0 && wave->getDataWave()) ++working;
  }
  return working;
}

int CVirtWaveSrcCohMaker04Dataset::updateProgress(int a, int b, int c, int d) {
  if (!infoWnd || !infoWnd->IsWindowVisible()) return 0;
  CString text;
  // With the initial methodName, the arguments 1, 2, 3, 4 give "Wave Cross-channel Coherence 1->2
  // (3->4)...".
  text.Format("%s %d->%d (%d->%d)...", methodName, a, b, c, d);
  infoWnd->SetWindowText(text);
  return 1;
}
