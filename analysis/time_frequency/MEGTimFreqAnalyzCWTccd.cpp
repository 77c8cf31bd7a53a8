// The cross-channel runs of the Morlet wavelet analyser: the channel spectra of each trial (or,
// when the analysed trials' spectra are discarded, of the result trial as a staging area) are
// handed to the cross-channel processor, and the result trial's pairs are averaged once.
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"

#include "dataset/trial/MDTrialqv.h"

CMEGTimFreqAnalyz00Prcs::HeaderWriter CMEGTimFreqAnalyzCWT02cmpCCD::headerOf(CCwtData01CMorletqv* w) {
  return [this, w](CMDTrialqv* trial, int type, int mode, int chnls, int trials) {
    return setCwtData2Trial(w, trial, type, mode, chnls, trials, true);
  };
}

int CMEGTimFreqAnalyzCWT02cmpCCD::cwtCxc01RealTime(CMDTrialqv* trial, CMDTrialqv* rslt) {
  stageResult = discardWorkTrial && rslt;
  const int channels = realTimeChannels(trial, rslt);
  stageResult = false;
  if (!channels) return 0;
  return cxcTrialEnd(trial, rslt, useControl ? 3 : 1, 0, headerOf(cwtData));
}

int CMEGTimFreqAnalyzCWT02cmpCCD::cxcAccumulating(CMDTrialqv* trial, CMDTrialqv* rslt, bool perWindow) {
  if (!cwtData || !trial) return 0;
  analysisName.Format(perWindow ? "CWT Accumulation %s" : "CWT Sequence %s", cwtData->m_name.toUtf8().c_str());
  const INT64 T = cwtData->m_spctmTimePts, F = cwtData->m_spctmFreqPts;
  const INT64 W = cwtData->getTimeDataSize4SpctmTimePts();
  // The cross-channel routine takes windows of exactly the transform's time-data length.
  if (W != cwtData->m_timeDataSize || !cwtData->initTimeDataBuffer() || !cwtData->checkInitSpctmBuffer()) return 0;
  auto window = [this, T, F, W](const double* samples, INT64 begin, INT64 end, WindowOut& out) {
    double* buf = cwtData->m_timeBuf;
    if (!padData4wavelet(begin, end, const_cast<double*>(samples), buf, W, dcOffset != 0)) return false;
    INT64 unused1 = 0, unused2 = 0, positions = 0;
    if (!cwtData->cwtRtCxCacm(buf, W, cwtData->m_spctmReal, cwtData->m_spctmImag, T, F, unused1, unused2, positions))
      return false;
    out = {cwtData->m_spctmReal, cwtData->m_spctmImag, cwtData->m_spctmValue};
    return true;
  };
  if (perWindow) {
    const INT64 windows = cxcWindows(
        trial, rslt, T, F, W,
        [&window](int, const double* samples, INT64 begin, INT64 end, WindowOut& out) {
          return window(samples, begin, end, out);
        },
        headerOf(cwtData), "CWT computing error!");
    if (windows < 0) return 0;
    return cxcAccumulateEnd(trial, rslt, windows, windows, headerOf(cwtData));
  }
  // A sequence keeps, per channel, the last of the windows that tile the active window.
  const INT64 done = cxcSequence(
      trial, rslt, T, F,
      [&window, T, W](const double* samples, INT64 begin, INT64 end, WindowOut& out) -> INT64 {
        INT64 windows = 0;
        for (INT64 start = begin; start + W - 1 <= end; start += T, ++windows)
          if (!window(samples, start, start + W - 1, out)) return -1;
        return windows;
      },
      headerOf(cwtData), "CWT computing error!");
  if (done < 0) return 0;
  return cxcAccumulateEnd(trial, rslt, 1, 1, headerOf(cwtData));
}

int CMEGTimFreqAnalyzCWT02cmpCCD::cwtCxc02Acumulat(CMDTrialqv* trial, CMDTrialqv* rslt) {
  return cxcAccumulating(trial, rslt, true);
}

int CMEGTimFreqAnalyzCWT02cmpCCD::cwtCxc03Sequenc(CMDTrialqv* trial, CMDTrialqv* rslt) {
  return cxcAccumulating(trial, rslt, false);
}

int CMEGTimFreqAnalyzCWT02cmpCCD::cwtCxc04WaveCross(CMDTrialqv* trial, CMDTrialqv* rslt) {
  stageResult = discardWorkTrial && rslt;
  const int channels = waveCrossChannels(trial, rslt);
  stageResult = false;
  if (!channels) return 0;
  const HeaderWriter active = headerOf(cwtData), crossed = headerOf(cwtDataX);
  // With the spectra discarded the pairs are still formed from the staged result trial: a run
  // that forms none would end as a success without a single cross-channel spectrum.
  return cxcTrialEnd(trial, rslt, 2, 3, [&](CMDTrialqv* t, int type, int mode, int chnls, int trials) {
    return (type == 0 ? active : crossed)(t, type, mode, chnls, trials);
  });
}

int CMEGTimFreqAnalyzCWT03Trials::cmpTimeFreqCwtCCD(CMDTrialqv* trial, CMDTrialqv* rslt) {
  if (!cwtData) return 0;
  return analyseTrial(trial, [&] {
    switch (cwtData->m_spctmStoreType) {
      case 0: return cwtCxc01RealTime(trial, rslt);
      case 1: return cwtCxc02Acumulat(trial, rslt);
      case 2: return cwtCxc03Sequenc(trial, rslt);
      case 3: return cwtCxc04WaveCross(trial, rslt);
      default: report("CWT Time-frequency analysis type error!"); return 0;
    }
  });
}

int CMEGTimFreqAnalyzCWTqv::_02cwtCompleteCCD() {
  const int mode = cwtData ? cwtData->m_spctmStoreType : 0;
  return completeResult(true, mode);
}
