// The single-window analysers: buffers, window checks, memory checks and the per-channel
// transforms.
#include "analysis/spectral_post/micro_setting/MicroTimeFreqAnalyz.h"

#include "afx/MessageBox.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"
#include "dsp/transforms/GaborTransform06Cmp.h"

#include <algorithm>
#include <new>

// Transforms one window of one channel at a time, by wavelet or by Gabor, and hands the real,
// imaginary and value planes to the channel's spectrum or to a caller's arrays. The base holds
// settings, progress reporting and work buffers; the layers above add window checks, then
// ownership of a transform, then the per-channel runs. The run methods ask for their buffers but
// for no kernel, so checkParameters, which passes the settings on and computes the kernel, comes
// before them. Most steps answer 1 or 0, while the memory checks use codes of their own.
CMicroTimeFreqAnalyz::CMicroTimeFreqAnalyz() = default;

CMicroTimeFreqAnalyz::~CMicroTimeFreqAnalyz() { freeBuffers(); }

// The assignment frees buffers first, so the buffer pointers must already be null in a newly
// constructed object.
CMicroTimeFreqAnalyz::CMicroTimeFreqAnalyz(const CMicroTimeFreqAnalyz& other) : CSignalProcessBasicqv(other) {
  *this = other;
}

// Copies settings and the plain window pointers, which both objects then share. The work buffers
// are dropped and not copied; the checkInit methods make them again on demand. A new setting has
// to be added to this list by hand, or copies will miss it.
CMicroTimeFreqAnalyz& CMicroTimeFreqAnalyz::operator=(const CMicroTimeFreqAnalyz& other) {
  if (this == &other) return *this;
  freeBuffers();
  progressWnd = other.progressWnd;
  progressTitle = other.progressTitle;
  progressText = other.progressText;
  viewerWnd = other.viewerWnd;
  dcOffset = other.dcOffset;
  channelsComputed = other.channelsComputed;
  crossChannelRun = other.crossChannelRun;
  computeMode = other.computeMode;
  spectrumMode = other.spectrumMode;
  sampleRate = other.sampleRate;
  freqLow = other.freqLow;
  freqHigh = other.freqHigh;
  freqBands = other.freqBands;
  stepPower = other.stepPower;
  borderLowFreq = other.borderLowFreq;
  dataPoints = other.dataPoints;
  acumTimePts = other.acumTimePts;
  kernelBorder = other.kernelBorder;
  resultRows = other.resultRows;
  resultCols = other.resultCols;
  return *this;
}

// The two-dimensional buffers are freed by the sizes they were made with, so the sizes are reset
// only afterwards.
void CMicroTimeFreqAnalyz::freeBuffers() {
  if (acumBuf) freeBuffer1D(acumBuf);
  if (acumReal) freeBuffer2D(acumLength, acumWidth, acumReal);
  if (acumImag) freeBuffer2D(acumLength, acumWidth, acumImag);
  acumLength = acumWidth = 0;
  if (mixReal) freeBuffer1D(mixReal);
  if (mixImag) freeBuffer1D(mixImag);
  mixLength = 1;
}

int CMicroTimeFreqAnalyz::updateProInfo(int a, int b, int c, int d) {
  // Nothing is formatted or posted while the progress window is missing or hidden. Otherwise b and
  // d are shown one higher: a=10, b=0, c=4, d=1 reads "Trial::10->1(Channel::4->2)".
  if (!progressWnd || !progressWnd->IsWindowVisible()) return 0;
  progressText.Format("%s:Trial::%d->%d(Channel::%d->%d)...", progressTitle.toUtf8().c_str(), a, b + 1, c, d + 1);
  ::PostMessage(progressWnd->GetSafeHwnd(), kProgressMessage, 0, 0);
  return 0;
}

int CMicroTimeFreqAnalyz::setProInfo(CString text) {
  if (!progressWnd) return 0;
  progressText = text;
  // Only the UI thread sets the window text directly. Other threads leave the text in progressText
  // and post a message, so they do not wait for the window.
  if (afxui::isUiThread())
    progressWnd->SetWindowText(text);
  else
    ::PostMessage(progressWnd->GetSafeHwnd(), kProgressMessage, 0, 0);
  return 1;
}

int CMicroTimeFreqAnalyz::updateViewer() {
  if (viewerWnd && viewerWnd->IsWindowVisible()) viewerWnd->Invalidate(TRUE);
  return 1;
}

int CMicroTimeFreqAnalyz::checkInitTimeRIBuff4Acum(INT64 first, INT64 second) {
  // On a change of size the old buffers go first, while acumLength and acumWidth still hold the
  // sizes they were made with. The null tests below rely on the free calls clearing the pointers.
  if (first != acumLength || second != acumWidth) {
    if (acumBuf) freeBuffer1D(acumBuf);
    if (acumReal) freeBuffer2D(acumLength, acumWidth, acumReal);
    if (acumImag) freeBuffer2D(acumLength, acumWidth, acumImag);
    acumLength = first;
    acumWidth = second;
  }
  // An empty size is a valid request: the old buffers are gone and the answer is 1 with none
  // allocated.
  if (first <= 0 || second <= 0) return 1;
  if (!acumBuf) acumBuf = newBuffer1D(first, true);
  if (!acumReal) acumReal = newBuffer2D(first, second, true);
  if (!acumImag) acumImag = newBuffer2D(first, second, true);
  // After a failed allocation the sizes stay recorded, so a repeated call with the same sizes
  // tries only the buffers still missing.
  return acumBuf && acumReal && acumImag ? 1 : 0;
}

int CMicroTimeFreqAnalyz::checkInitMixActCtlBuff(INT64 n) {
  if (n != mixLength) {
    if (mixReal) freeBuffer1D(mixReal);
    if (mixImag) freeBuffer1D(mixImag);
    mixLength = n;
  }
  // As with the accumulation buffers, a length of 0 or less releases the old pair and counts as
  // success.
  if (n <= 0) return 1;
  if (!mixReal) mixReal = newBuffer1D(n, true);
  if (!mixImag) mixImag = newBuffer1D(n, true);
  return mixReal && mixImag ? 1 : 0;
}

double CMicroTimeFreqAnalyz::availableMemoryMB() { return memory.getAvailableMemoryMB(); }

// Answers 1 when the memory does not suffice, 2 when the user declines and 3 to go ahead. The flag
// decides the case of need equal to what is available: refused without it, only asked about with
// it.
int CMicroTimeFreqAnalyz::memoryAnswer(double need, bool strictlyMore, const char* question) {
  const double avail = availableMemoryMB();
  if (strictlyMore ? need > avail : need >= avail) {
    log.report("There is no memory for computing Channel-cross spectral data!");
    return 1;
  }
  // The question comes once the need reaches half of what is available: with 1000 MB free, 499
  // passes silently and 500 asks.
  if (2 * need >= avail && log.report(question, MB_YESNO) != IDYES) return 2;
  return 3;
}

INT64 CMicroTimeFreqAnalyz00Prcs::checkSelection(CMDChannelqv* channel, INT64& begin, INT64& end, bool whole) {
  // A missing channel or one without data counts as 0 samples, which leaves the refusal to the
  // shared selection check. The limits go on by reference.
  const INT64 n = channel && channel->getDataWave() ? channel->getTotalSample() : 0;
  return tfa::checkSampleSelection(n, begin, end, whole, false, log);
}

int CMicroTimeFreqAnalyz00Prcs::matchAtiveControl(CMDChannelqv* channel, INT64& actBegin, INT64& actEnd,
                                                  INT64& ctlBegin, INT64& ctlEnd) {
  return tfa::matchSampleWindows(channel ? channel->getTotalSample() : 0, actBegin, actEnd, ctlBegin, ctlEnd, log);
}

// Fills all of buffer from the samples begin to end, end included. Stretches outside the recording
// do not fail; a missing channel, missing data or a length under 1 does.
int CMicroTimeFreqAnalyz00Prcs::copyWindow(const CMDChannelqv* channel, INT64 begin, INT64 end, double* buffer,
                                           INT64 length) {
  if (!channel || !channel->getDataWave() || channel->getTotalSample() <= 0 || !buffer || length < 1) return 0;
  // An owner's stretch around a window may begin before the first sample: zeros stand there, as
  // they do past the last one.
  const INT64 lead = begin < 0 ? std::min(-begin, length) : 0;
  std::fill(buffer, buffer + lead, 0.0);
  // The whole buffer lies before the first sample, for example begin -20 with length 10: it is all
  // zeros and no sample is read.
  if (lead == length) return 1;
  // For begin -3, end 6 and length 10, lead is 3: three zeros, then the samples from 0 on go into
  // the other 7 places. The end is cut to the last sample so that the read stays inside the
  // channel's data.
  return padData4wavelet(begin + lead, std::min(end, channel->getTotalSample() - 1), channel->getDataWave(),
                         buffer + lead, length - lead, dcOffset != 0);
}

// The transform and the two wave buffers belong to this object; the base destructor frees the
// rest.
CMicroTimeFreqAnalyzCwt01Basic::~CMicroTimeFreqAnalyzCwt01Basic() {
  delete cwt;
  if (waveXA) freeBuffer1D(waveXA);
  if (waveXC) freeBuffer1D(waveXC);
}

CMicroTimeFreqAnalyzCwt01Basic::CMicroTimeFreqAnalyzCwt01Basic(const CMicroTimeFreqAnalyzCwt01Basic& other)
    : CMicroTimeFreqAnalyz00Prcs(other) {
  copyTransform(other);
}

CMicroTimeFreqAnalyzCwt01Basic& CMicroTimeFreqAnalyzCwt01Basic::operator=(const CMicroTimeFreqAnalyzCwt01Basic& other) {
  // Self-assignment must be kept out, because copyTransform deletes its own transform before it
  // reads the other's.
  if (this != &other) {
    CMicroTimeFreqAnalyz00Prcs::operator=(other);
    copyTransform(other);
  }
  return *this;
}

// Makes a separate transform, so the two analysers never delete the same one. If the allocation
// fails the copy has none, and its size getters answer 0. The wave buffers are not copied.
void CMicroTimeFreqAnalyzCwt01Basic::copyTransform(const CMicroTimeFreqAnalyzCwt01Basic& other) {
  delete cwt;
  cwt = other.cwt ? new (std::nothrow) CCwtData01CMorletqv(*other.cwt) : nullptr;
}

// Creates the transform when missing, then initialises its kernel on each call, and computes it
// too when asked. A null answer after a kernel failure does not remove the transform; it stays in
// cwt for the next attempt.
CCwtData01CMorletqv* CMicroTimeFreqAnalyzCwt01Basic::cwtInit(bool compute) {
  if (!cwt) {
    cwt = new (std::nothrow) CCwtData01CMorletqv();
    if (!cwt) {
      log.report("Initialize Morlet kernel  error!");
      return nullptr;
    }
  }
  if (!cwt->_initKernel()) return nullptr;
  if (compute && !cwt->_computeKernel()) return nullptr;
  return cwt;
}

int CMicroTimeFreqAnalyzCwt01Basic::checkInitTimeSgBuff4WaveCross(INT64 n) {
  if (n != waveXLength) {
    if (waveXA) freeBuffer1D(waveXA);
    if (waveXC) freeBuffer1D(waveXC);
    waveXLength = n;
  }
  // Unlike the accumulation and mix buffers, a length of 0 or less answers 0 here, after the old
  // pair is released.
  if (n <= 0) return 0;
  if (!waveXA) waveXA = newBuffer1D(n, true);
  if (!waveXC) waveXC = newBuffer1D(n, true);
  return waveXA && waveXC ? 1 : 0;
}

int CMicroTimeFreqAnalyzCwt01Basic::checkMemoryCwt(INT64 channels, bool twice) {
  if (channels <= 0 || !cwt) return 0;
  // The size of one plane of doubles in MB: 100 frequencies by 1000 times take about 0.763.
  const double plane = static_cast<double>(cwt->m_spctmFreqPts) * static_cast<double>(cwt->m_spctmTimePts) * 8 / 1048576;
  // Three planes for the transform itself and three for each channel, doubled for the channels
  // when twice is set. With 4 channels that is 15 planes, about 11.4 MB, or 27 planes, about 20.6
  // MB.
  const double need = 3 * plane + (twice ? 2 : 1) * 3 * static_cast<double>(channels) * plane;
  return memoryAnswer(need, true,
                      "The memory size may be not enough for efficiently computing spectrum, would you like to continue?!");
}

// The caller gives the size in MB, and a need equal to the available memory is refused. Anything
// but a go-ahead also clears crossChannelRun.
int CMicroTimeFreqAnalyzCwt01Basic::checkMemoryCwtCCD(INT64 sizeMB) {
  const int r = memoryAnswer(static_cast<double>(sizeMB), false,
                             "The memory size may be not enough for efficiently computing channel-cross spectrum, "
                             "would you like to continue?!");
  if (r != 3) crossChannelRun = 0;
  return r;
}

int CMicroTimeFreqAnalyzCwt01Basic::checkSetAdvSet2Cwt() {
  if (!cwt) return 0;
  // The analyser's mode replaces the transform's output kind on each call, before the transform
  // checks its compute mode.
  cwt->m_outputKind = computeMode;
  return cwt->checkInitCwtCmpMode() ? 1 : 0;
}

INT64 CMicroTimeFreqAnalyzCwt01Basic::getCwtKFreq() const { return cwt ? cwt->m_spctmFreqPts : 0; }
INT64 CMicroTimeFreqAnalyzCwt01Basic::getCwtKTime() const { return cwt ? cwt->m_spctmTimePts : 0; }
INT64 CMicroTimeFreqAnalyzCwt01Basic::getCwtKBorder() const { return cwt ? cwt->m_border : 0; }

int CMicroTimeFreqAnalyzCwt01Basic::checkParameters(bool final) {
  if (!cwt) return 0;
  checkSetAdvSet2Cwt();
  // The order matters: limits and sizes are settled first, then the kernel is computed, then the
  // spectrum and time buffers are made. A failure stops the chain, so later steps do not run on
  // refused settings.
  if (!cwt->checkKernelParam(sampleRate, freqLow, freqHigh, static_cast<INT64>(freqBands), static_cast<int>(stepPower),
                             static_cast<int>(borderLowFreq), final) ||
      !cwt->checkDataSzAcmSpctm4Kernel(dataPoints, acumTimePts, spectrumMode, final)) {
    log.report("Initializing CWT time-data buffer failed!");
    return 0;
  }
  if (!cwt->_initKernel() || !cwt->_computeKernel()) {
    log.report("Initializing CWT kernel failed!");
    return 0;
  }
  if (!cwt->checkInitSpctmBuffer()) {
    log.report("Initializing CWT spectral buffer failed!");
    return 0;
  }
  if (!cwt->initTimeDataBuffer()) {
    log.report("Initializing CWT time-data buffer failed!");
    return 0;
  }
  return 1;
}

// Leaves the result in the transform's own planes for the two callers to store. Missing data or
// buffers fail silently; a failed computation is reported.
int CMicroTimeFreqAnalyzCwt02Cmp::transformChannel(CMDChannelqv* channel, INT64 begin, INT64 end) {
  if (!cwt) return 0;
  progressTitle = cwt->m_name;
  double* buffer = cwt->initTimeDataBuffer();
  if (!channel || !channel->getDataWave() || !buffer || !cwt->checkInitSpctmBuffer()) return 0;
  // The buffer is filled over its full m_timeDataSize, whatever the length of the window, since
  // the transform reads that many samples.
  if (!copyWindow(channel, begin, end, buffer, cwt->m_timeDataSize)) return 0;
  if (!cwt->cwtRealtimeRIP(buffer, cwt->m_timeDataSize, cwt->m_spctmReal, cwt->m_spctmImag, cwt->m_spctmValue,
                           cwt->m_spctmTimePts, cwt->m_spctmFreqPts, resultRows, resultCols)) {
    log.report("Morlet Wavelet computing and storing  data error!");
    return 0;
  }
  return 1;
}

int CMicroTimeFreqAnalyzCwt02Cmp::cwt01RealTime(CMDChannelqv* channel, INT64 begin, INT64 end) {
  if (!cwt || !channel || !channel->getDataWave()) return 0;
  // The channel's spectrum is fetched before the transform runs, so a channel that cannot store a
  // result costs no computation.
  CSpctmChnlqv* spectrum = channel->getSpctmChnlA(true);
  if (!spectrum || !transformChannel(channel, begin, end)) return 0;
  if (!spectrum->addSpctmDataRIM(cwt->m_spctmReal, cwt->m_spctmImag, cwt->m_spctmValue, cwt->m_spctmTimePts,
                                 cwt->m_spctmFreqPts, 0, 1, 0))
    return 0;
  // Counted only once the planes are stored, so failed channels do not add to it.
  ++channelsComputed;
  return 1;
}

int CMicroTimeFreqAnalyzCwt02Cmp::cwt01RealTimeSI(CMDChannelqv* channel, INT64 begin, INT64 end, double*** real,
                                                  double*** imag, double*** measure, INT64 index) {
  // The caller's arrays must be allocated as time, frequency, index, at least as large as the
  // transform's planes and with index in range; only the outer pointers are tested.
  if (!real || !imag || !measure || !transformChannel(channel, begin, end)) return 0;
  for (INT64 t = 0; t < cwt->m_spctmTimePts; ++t)
    for (INT64 f = 0; f < cwt->m_spctmFreqPts; ++f) {
      // Index comes last, so results of several runs lie side by side for each point: index 2
      // fills the third place at each time and frequency.
      real[t][f][index] = cwt->m_spctmReal[t][f];
      imag[t][f][index] = cwt->m_spctmImag[t][f];
      measure[t][f][index] = cwt->m_spctmValue[t][f];
    }
  ++channelsComputed;
  return 1;
}

CMicroTimeFreqAnalyzGabor01Basic::~CMicroTimeFreqAnalyzGabor01Basic() { delete gabor; }

CMicroTimeFreqAnalyzGabor01Basic::CMicroTimeFreqAnalyzGabor01Basic(const CMicroTimeFreqAnalyzGabor01Basic& other)
    : CMicroTimeFreqAnalyz00Prcs(other) {
  copyTransform(other);
}

CMicroTimeFreqAnalyzGabor01Basic& CMicroTimeFreqAnalyzGabor01Basic::operator=(
    const CMicroTimeFreqAnalyzGabor01Basic& other) {
  if (this != &other) {
    CMicroTimeFreqAnalyz00Prcs::operator=(other);
    copyTransform(other);
  }
  return *this;
}

// Deletes before it copies, so the assignment above must rule out self-assignment and the copy
// constructor needs gabor to start as null.
void CMicroTimeFreqAnalyzGabor01Basic::copyTransform(const CMicroTimeFreqAnalyzGabor01Basic& other) {
  delete gabor;
  gabor = other.gabor ? new (std::nothrow) CGaborTransformqv(*other.gabor) : nullptr;
}

// Without create, a missing transform is a silent null, which lets callers ask whether one exists.
// Unlike cwtInit, this neither initialises nor computes a kernel.
CGaborTransformqv* CMicroTimeFreqAnalyzGabor01Basic::getGaborT(bool create) {
  if (!gabor && create) {
    gabor = new (std::nothrow) CGaborTransformqv();
    if (!gabor) log.report("Initializing Gabor Transformer error!");
  }
  return gabor;
}

// Here a need equal to the available memory is still allowed after the question; the cross-channel
// check below refuses it.
int CMicroTimeFreqAnalyzGabor01Basic::checkMemoryGB(INT64 sizeMB) {
  return memoryAnswer(static_cast<double>(sizeMB), true,
                      "The memory size may be not enough for efficiently computing spectrum, would you like to continue?!");
}

int CMicroTimeFreqAnalyzGabor01Basic::checkMemoryGBccd(INT64 sizeMB) {
  const int r = memoryAnswer(static_cast<double>(sizeMB), false,
                             "The memory size may be not enough for efficiently computing channel-cross spectrum, "
                             "would you like to continue?!");
  // Both a refusal and a declined question switch the cross-channel run off.
  if (r != 3) crossChannelRun = 0;
  return r;
}

int CMicroTimeFreqAnalyzGabor01Basic::checkSetAdvSet2Gb() {
  if (!gabor) return 0;
  gabor->m_outputKind = computeMode;
  return gabor->checkInitGbCmpMode() ? 1 : 0;
}

// For Gabor the frequency count is the number of bands; it is also the second dimension of the
// planes copied in gb01RealTimeSI.
INT64 CMicroTimeFreqAnalyzGabor01Basic::getGaborKFreq() const { return gabor ? gabor->m_freqBands : 0; }
INT64 CMicroTimeFreqAnalyzGabor01Basic::getGaborKTime() const { return gabor ? gabor->m_spctmTimePts : 0; }
INT64 CMicroTimeFreqAnalyzGabor01Basic::getGaborKBorder() const { return gabor ? gabor->m_border : 0; }

// The Gabor check always says what it refuses, whatever `final` is.
int CMicroTimeFreqAnalyzGabor01Basic::checkParameters(bool) {
  if (!gabor) return 0;
  checkSetAdvSet2Gb();
  // The chain stops at the first failure, so the kernel is computed only for accepted settings and
  // the buffers are made only after the kernel. The border is passed in samples as kernelBorder,
  // while the wavelet check takes borderLowFreq.
  return gabor->checkGabor4QV(sampleRate, freqLow, freqHigh, static_cast<INT64>(freqBands), kernelBorder, dataPoints,
                              spectrumMode, acumTimePts, true) &&
                 gabor->_computeKernel() && gabor->checkInitGbSpctmBuffer() && gabor->checkInitGbTimeData()
             ? 1
             : 0;
}

int CMicroTimeFreqAnalyzGabor02Cmp::transformChannel(CMDChannelqv* channel, INT64 begin, INT64 end) {
  if (!gabor) return 0;
  progressTitle = gabor->m_name;
  // Both buffers are made ready before m_timeBuf and the planes are used below.
  if (!channel || !channel->getDataWave() || !gabor->checkInitGbTimeData() || !gabor->checkInitGbSpctmBuffer())
    return 0;
  if (!copyWindow(channel, begin, end, gabor->m_timeBuf, gabor->m_timeDataSize)) return 0;
  if (!gabor->gbRealtimeRIP(gabor->m_timeBuf, gabor->m_timeDataSize, gabor->m_spctmReal, gabor->m_spctmImag,
                            gabor->m_spctmValue, gabor->m_spctmTimePts, gabor->m_freqBands, resultRows, resultCols)) {
    log.report("Gabor tranform computing and storing  data error!!");
    return 0;
  }
  return 1;
}

int CMicroTimeFreqAnalyzGabor02Cmp::gb01RealTime(CMDChannelqv* channel, INT64 begin, INT64 end) {
  if (!gabor || !channel || !channel->getDataWave()) return 0;
  CSpctmChnlqv* spectrum = channel->getSpctmChnlA(true);
  // The transform runs only when the channel has a spectrum to receive it; the planes are then
  // added as time points by bands.
  if (!spectrum || !transformChannel(channel, begin, end)) return 0;
  if (!spectrum->addSpctmDataRIM(gabor->m_spctmReal, gabor->m_spctmImag, gabor->m_spctmValue, gabor->m_spctmTimePts,
                                 gabor->m_freqBands, 0, 1, 0))
    return 0;
  ++channelsComputed;
  return 1;
}

int CMicroTimeFreqAnalyzGabor02Cmp::gb01RealTimeSI(CMDChannelqv* channel, INT64 begin, INT64 end, double*** real,
                                                   double*** imag, double*** measure, INT64 index) {
  if (!real || !imag || !measure || !transformChannel(channel, begin, end)) return 0;
  // The loops run over the transform's current sizes, so the caller must size its arrays after
  // checkParameters has settled them.
  for (INT64 t = 0; t < gabor->m_spctmTimePts; ++t)
    for (INT64 f = 0; f < gabor->m_freqBands; ++f) {
      real[t][f][index] = gabor->m_spctmReal[t][f];
      imag[t][f][index] = gabor->m_spctmImag[t][f];
      measure[t][f][index] = gabor->m_spctmValue[t][f];
    }
  ++channelsComputed;
  return 1;
}
