// The trial's spectra and frequency data: their holders and clean-up, their sizes, which channel
// has data to draw, and the values and display ranges of selected time-frequency blocks.
#include "dataset/trial/MDTrial4Spctm.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmBlockStats.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr const char* kInitSpctmError = "Initializing trial spectrogram error!";
constexpr const char* kInitFreqError = "Initializing trial frequency data error!";

// An index past the end becomes the last one and a negative one becomes 0: with count 10, 12 gives
// 9 and -3 gives 0. A count of 0 also gives 0, which is then no valid index, so callers have to
// know from elsewhere that there is something to read.
INT64 clampIndex(INT64 v, INT64 count) { return std::max<INT64>(0, std::min(v, count - 1)); }

// The kind is used directly as an index into the frequency data holders, so it has to be tested
// before that access.
bool validKind(int kind) { return kind >= 0 && kind <= 2; }

// A plane with its counts; p is null when there is nothing to read.
struct Grid {
  const double* p = nullptr;
  INT64 nt = 0;
  INT64 nf = 0;
  // Values lie row by row, one row of nf frequency points for each time point: with nf = 4, at(2,
  // 1) reads p[9]. There is no bounds check here; blocks are clamped before they are read.
  double at(INT64 t, INT64 f) const { return p[t * nf + f]; }
};

// The plane of a channel spectrum when it holds data.
Grid planeOf(const CSpctmChnlqv* spectrum, int plane) {
  // The counts may be filled in while p stays null, because p is set only when there is an array
  // and both counts are positive. Callers therefore test p alone, and a set p guarantees at least
  // one value.
  Grid g;
  if (!spectrum) return g;
  const double* p = spectrum->getSpctmDataPtr(plane, &g.nt, &g.nf);
  if (p && g.nt > 0 && g.nf > 0) g.p = p;
  return g;
}

// The summed array a source number 1 to 6 names.
Grid summedOf(CSumChnlSpctmDataqv* sum, int source) {
  // Entry 0 only keeps the table aligned with the source numbers. Source 0 means a channel's own
  // spectrum in the queries below, and the range test refuses it before the -1 could be used as an
  // index.
  static constexpr int kArray[7] = {-1,
                                    CSumChnlSpctmData::kMean,
                                    CSumChnlSpctmData::kMin,
                                    CSumChnlSpctmData::kMax,
                                    CSumChnlSpctmData::kPositive,
                                    CSumChnlSpctmData::kNegative,
                                    CSumChnlSpctmData::kRms};
  Grid g;
  if (!sum || source < 1 || source > 6) return g;
  const double* p = sum->m_pPlane[kArray[source]];
  if (p && sum->m_timePt > 0 && sum->m_freqPt > 0) {
    g.p = p;
    g.nt = sum->m_timePt;
    g.nf = sum->m_freqPt;
  }
  return g;
}

// Inclusive bounds of a time-frequency block.
struct Block {
  // Both ends belong to the block, so tb = 2 and te = 5 cover te - tb + 1 = 4 time points. A
  // reversed pair is what marks a block as empty.
  INT64 tb, te, fb, fe;
  bool empty() const { return te < tb || fe < fb; }
  // Keeps the bounds inside a grid, so that an array smaller than the trial spectrum's grid
  // is never read past its end.
  void clampInto(const Grid& g) {
    // Needs a grid with positive counts, which a non-null p guarantees. Ordered bounds stay
    // ordered, but a block lying wholly past the end shrinks to the last point: with nt = 10,
    // times 12 to 15 become 9 to 9.
    tb = clampIndex(tb, g.nt);
    te = clampIndex(te, g.nt);
    fb = clampIndex(fb, g.nf);
    fe = clampIndex(fe, g.nf);
  }
};

// Bounds of -1 take the trial spectrum's selection; each is then clamped into its dimension.
Block blockOf(const CSpctmTrialqv& s, INT64 tb, INT64 te, INT64 fb, INT64 fe) {
  // The test for -1 has to come before the clamping, which would turn -1 into 0. Each bound is
  // replaced on its own: with 100 time points and a selection starting at 20, a begin of -1 and an
  // end of 250 give 20 to 99.
  Block b{tb == -1 ? s.m_selTimeBegin : tb, te == -1 ? s.m_selTimeEnd : te,
          fb == -1 ? s.m_selFreqBegin : fb, fe == -1 ? s.m_selFreqEnd : fe};
  b.tb = clampIndex(b.tb, s.m_timePt);
  b.te = clampIndex(b.te, s.m_timePt);
  b.fb = clampIndex(b.fb, s.m_freqPt);
  b.fe = clampIndex(b.fe, s.m_freqPt);
  return b;
}

// One of the four arrays is enough, so a channel that holds only magnitudes counts as having data.
bool hasFreqPoints(const CFreqDataChnlqv* d) {
  return d && d->m_nFreq > 0 && (d->m_real || d->m_imag || d->m_magnitude || d->m_angle);
}

}  // namespace

// The two per-channel clean-ups walk m_channels, which still exists here because members and base
// classes are destroyed only after this body has run.
CMDTrial4Spctm::~CMDTrial4Spctm() {
  _cleanSpctmTrlData();
  _cleanSpctmChnlDataAll();
  _cleanFreqDataTrl();
  _cleanFreqDataAllChnl();
}

// ---------------------------------------------------------------------------------------------
// Holders

namespace {

// The slot keeps ownership and the caller gets a borrowed pointer. The nothrow form turns a failed
// allocation into a message and a null result, so null has to be expected even with create set.
CSpctmTrialqv* trialSpectrumIn(std::unique_ptr<CSpctmTrialqv>& slot, bool create) {
  if (!slot && create) {
    slot.reset(new (std::nothrow) CSpctmTrialqv);
    if (!slot) AfxMessageBox(kInitSpctmError, MB_OK);
  }
  return slot.get();
}

}  // namespace

CSpctmTrialqv* CMDTrial4Spctm::getSpctmTrialA(bool create) {
  return trialSpectrumIn(m_spectra.spectra[kindA], create);
}
CSpctmTrialqv* CMDTrial4Spctm::getSpctmTrialC(bool create) {
  return trialSpectrumIn(m_spectra.spectra[kindC], create);
}
CSpctmTrialqv* CMDTrial4Spctm::getSpctmTrialR(bool create) {
  return trialSpectrumIn(m_spectra.spectra[kindR], create);
}

// An unknown kind gives null even with create set, so the methods below treat it like a spectrum
// that does not exist.
CSpctmTrialqv* CMDTrial4Spctm::getSpctmTrial(bool create, int kind) {
  switch (kind) {
    case kindA: return getSpctmTrialA(create);
    case kindC: return getSpctmTrialC(create);
    case kindR: return getSpctmTrialR(create);
    default: return nullptr;
  }
}

// Unlike the trial spectra, the holder is refused, and not created either, while the trial has no
// channels. The untyped result points to a CFreqDataTrialqv that the trial still owns.
void* CMDTrial4Spctm::getFreqDataTrial(int kind, bool create) {
  if (!m_channels.exist() || !validKind(kind)) return nullptr;
  std::unique_ptr<CFreqDataTrialqv>& slot = m_spectra.frequencyData[kind];
  if (!slot && create) {
    slot.reset(new (std::nothrow) CFreqDataTrialqv);
    if (!slot) AfxMessageBox(kInitFreqError, MB_OK);
  }
  return slot.get();
}

// ---------------------------------------------------------------------------------------------
// Clean-up

int CMDTrial4Spctm::_cleanSpctmTrlData() {
  for (int kind : {kindC, kindA, kindR}) m_spectra.releaseSpectrum(kind);
  return 1;
}

// Deletes the holders themselves, so pointers obtained earlier from getFreqDataTrial dangle
// afterwards. A later call with create set makes a new holder.
int CMDTrial4Spctm::_cleanFreqDataTrl() {
  for (auto& slot : m_spectra.frequencyData) slot.reset();
  return 1;
}

int CMDTrial4Spctm::_cleanSpctmChnlDataAll() {
  if (!m_channels.exist()) return 0;
  m_channels.forEach([](CMDChannelqv& c) { c._cleanSpctmDataChnl(); });
  return 1;
}

int CMDTrial4Spctm::_cleanFreqDataAllChnl() {
  if (!m_channels.exist()) return 0;
  m_channels.forEach([](CMDChannelqv& c) { c._cleanFreqDataChnl(); });
  return 1;
}

int CMDTrial4Spctm::_cleanSpctmChnlData(int index, int kind) {
  CMDChannelqv* channel = channelAt(index);
  if (!channel) return 0;
  // Passing false above keeps the clean-up from creating a spectrum just to empty it. A channel
  // without a spectrum of this kind still counts as success.
  if (CSpctmChnlqv* spectrum = channel->getSpctmChnl(false, kind)) spectrum->_cleanSpctmData();
  return 1;
}

int CMDTrial4Spctm::reloadSpctmDataAll() {
  if (!m_channels.exist()) return 0;
  // A reload that runs out of memory is reported, after the other spectra were reloaded.
  int result = 1;
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!m_channels.at(i)) continue;
    for (int kind : {kindA, kindC, kindR}) {
      CSpctmChnlqv* spectrum = m_channels.at(i)->getSpctmChnl(false, kind);
      // A spectrum without a backup has nothing to restore and stays as it is.
      const bool backedUp = spectrum && spectrum->m_bkTimePt > 0 && spectrum->m_bkFreqPt > 0 &&
                            spectrum->m_pBkSpctm[0];
      if (backedUp && !spectrum->reloadRawSpctmDataRIX()) result = 0;
    }
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Sizes

int CMDTrial4Spctm::getChnlnumberSpctmFreqPt(int& count, INT64& freqPt, int index, int kind) {
  return getChnlnumberSpctmTimeFreqPts(&count, nullptr, &freqPt, index, kind);
}

int CMDTrial4Spctm::getChnlnumberSpctmTimePt(int& count, INT64& timePt, int index, int kind) {
  return getChnlnumberSpctmTimeFreqPts(&count, &timePt, nullptr, index, kind);
}

// Returns the channel actually used, which may differ from the one asked for: with 8 channels,
// index 20 gives 7. When that channel has no spectrum of the kind, timePt and freqPt are left
// untouched, so callers should set them beforehand.
int CMDTrial4Spctm::getChnlnumberSpctmTimeFreqPts(int* count, INT64* timePt, INT64* freqPt,
                                                  int index, int kind) {
  const int n = getTotalChannel();
  if (count) *count = n;
  if (n <= 0) return -1;
  // This has to precede the clamping, which would make channel 0 out of -1.
  if (index == -1) index = m_channels.current();
  index = static_cast<int>(clampIndex(index, n));
  CMDChannelqv* channel = m_channels.at(index);
  const CSpctmChnlqv* spectrum = channel ? channel->getSpctmChnl(false, kind) : nullptr;
  if (spectrum) {
    if (timePt) *timePt = spectrum->m_timePt;
    if (freqPt) *freqPt = spectrum->m_freqPt;
  }
  return index;
}

// Looks at three kinds and four planes of each channel. The time and frequency limits are gathered
// separately and may come from different planes: 100 x 40 and 80 x 60 points give times 80 to 100
// and frequencies 40 to 60, so the two maxima together need not be the size of an existing plane.
int CMDTrial4Spctm::getSpctmChnTimFrq(INT64& channelsWithData, INT64& minTime, INT64& maxTime,
                                      INT64& minFreq, INT64& maxFreq) {
  channelsWithData = minTime = maxTime = minFreq = maxFreq = 0;
  if (!m_channels.exist()) return 0;
  // The first plane found sets all four limits. Comparing it with the zeros set above would leave
  // both minima at 0.
  bool first = true;
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!m_channels.at(i)) continue;
    // A channel with data in several kinds or planes still adds only one to the count.
    bool counted = false;
    for (int kind : {kindA, kindC, kindR}) {
      const CSpctmChnlqv* spectrum = m_channels.at(i)->getSpctmChnl(false, kind);
      for (int plane = 0; plane < 4; ++plane) {
        const Grid g = planeOf(spectrum, plane);
        if (!g.p) continue;
        if (first) {
          minTime = maxTime = g.nt;
          minFreq = maxFreq = g.nf;
          first = false;
        } else {
          minTime = std::min(minTime, g.nt);
          maxTime = std::max(maxTime, g.nt);
          minFreq = std::min(minFreq, g.nf);
          maxFreq = std::max(maxFreq, g.nf);
        }
        counted = true;
      }
    }
    if (counted) ++channelsWithData;
  }
  return static_cast<int>(channelsWithData);
}

// Gives the number of points in the block: times 10 to 19 and frequencies 0 to 4 give 5 * 10 = 50.
// The bounds are written even when 0 is returned for a reversed range, so they must not be used
// without checking the result.
INT64 CMDTrial4Spctm::getSpctmSize(bool whole, INT64& timeBegin, INT64& timeEnd, INT64& freqBegin,
                                   INT64& freqEnd, int kind) {
  timeBegin = timeEnd = freqBegin = freqEnd = 0;
  const CSpctmTrialqv* s = getSpctmTrial(false, kind);
  if (!s) return 0;
  if (whole) {
    // A spectrum without time points gets an end of -1 here, which the test for reversed ranges
    // then turns into a size of 0.
    timeEnd = s->m_timePt - 1;
    freqEnd = s->m_freqPt - 1;
  } else {
    timeBegin = s->m_selTimeBegin;
    timeEnd = s->m_selTimeEnd;
    freqBegin = s->m_selFreqBegin;
    freqEnd = s->m_selFreqEnd;
  }
  // Two reversed ranges would otherwise multiply to a positive size.
  if (timeEnd < timeBegin || freqEnd < freqBegin) return 0;
  return (freqEnd - freqBegin + 1) * (timeEnd - timeBegin + 1);
}

// With recount this is more than a query: it overwrites the trial spectrum's frequency count,
// which blockOf clamps against and getSpctmSize reads.
int CMDTrial4Spctm::getSpctmFreqIndexMax(bool recount, int kind) {
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  if (!m_channels.exist() || m_channels.count() <= 0 || !s) return -1;
  if (recount) {
    INT64 freqPt = 0;
    for (int i = 0; i < m_channels.count(); ++i) {
      const CSpctmChnlqv* spectrum = m_channels.at(i) ? m_channels.at(i)->getSpctmChnl(false, kind) : nullptr;
      // The last channel with a spectrum decides, as each one overwrites the count before it.
      // Without any spectrum the count becomes 0 and the method returns -1.
      if (spectrum) freqPt = spectrum->m_freqPt;
    }
    s->m_freqPt = freqPt;
  }
  return static_cast<int>(s->m_freqPt - 1);
}

INT64 CMDTrial4Spctm::getSpctmTimePt(INT64 timeIndex, int kind) {
  const CSpctmTrialqv* s = getSpctmTrial(false, kind);
  // A spectrum without time points has no sample to name.
  if (!s || s->m_timePt <= 0) return -1;
  // Turns a time point of the spectrum into a sample position. With 10 points, a step of 50, an
  // offset of 100 and a window begin of 0, index 3 gives 250, and index 500 is first clamped to 9
  // and gives 550.
  return clampIndex(timeIndex, s->m_timePt) * s->m_timeStep + s->m_beginOffset + s->m_winBegin;
}

// The first channel that has a holder of this kind answers for the whole trial, even when its
// count is 0; later channels are not asked.
INT64 CMDTrial4Spctm::getSample4FreqData(int kind, int) {
  if (!m_channels.exist()) return 0;
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!m_channels.at(i)) continue;
    if (const auto* data =
            static_cast<const CFreqDataChnlqv*>(m_channels.at(i)->getFreqChnl(false, kind)))
      return data->m_nFreq;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Presence tests

bool CMDTrial4Spctm::hasSpctmData4Chnl(int kind, int, int index) {
  // True as soon as the channel has a spectrum holder of the kind, whether or not a plane holds
  // values; hasSpctmData4draw is the test that looks into a plane.
  CMDChannelqv* channel = channelAtStrict(index);
  return channel && channel->getSpctmChnl(false, kind);
}

bool CMDTrial4Spctm::hasFreqData4Chnl(int kind, int, int index) {
  CMDChannelqv* channel = channelAtStrict(index);
  return channel && channel->getFreqChnl(false, kind);
}

bool CMDTrial4Spctm::hasSpctmData4draw(int kind, int plane) {
  if (!m_channels.exist()) return false;
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!m_channels.at(i) || !planeOf(m_channels.at(i)->getSpctmChnl(false, kind), plane).p) continue;
    // The test can also move the selection. With channel 0 current and the first data in channel
    // 3, channel 3 becomes current; a current channel at or after 3 stays, without being tested
    // itself.
    if (m_channels.current() < i) m_channels.setCurrent(i);
    return true;
  }
  return false;
}

bool CMDTrial4Spctm::hasFreqData4draw(int kind, int) {
  if (!m_channels.exist()) return false;
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!m_channels.at(i) ||
        !hasFreqPoints(static_cast<const CFreqDataChnlqv*>(m_channels.at(i)->getFreqChnl(false, kind))))
      continue;
    // Moves the current channel forward in the same way as hasSpctmData4draw, so this test too can
    // change the selection.
    if (m_channels.current() < i) m_channels.setCurrent(i);
    return true;
  }
  return false;
}

// Needs the trial spectrum as well as a channel with data. Since it relies on hasSpctmData4draw,
// it can change the current channel too.
int CMDTrial4Spctm::hasSpctmData4SrcScan(int kind, int plane) {
  if (!getSpctmTrial(false, kind)) return 0;
  return hasSpctmData4draw(kind, plane) ? 1 : 0;
}

bool CMDTrial4Spctm::findSpctmChnl4Show(int kind, int plane) {
  if (!m_channels.exist()) return false;
  auto hasData = [&](int i) {
    return m_channels.at(i) && planeOf(m_channels.at(i)->getSpctmChnl(false, kind), plane).p;
  };
  // The current channel is kept only if it has data and is an MEG or EEG channel. The range tests
  // stand first so that at() is not called with a current index outside the channels.
  if (m_channels.current() >= 0 && m_channels.current() < m_channels.count() && hasData(m_channels.current()) &&
      m_channels.at(m_channels.current())->isMEG_EEG_Channel()) {
    return true;
  }
  // The fallback takes the first channel with data, whatever its type, so the result need not be
  // an MEG or EEG channel.
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!hasData(i)) continue;
    m_channels.setCurrent(i);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Selected values

namespace {

// The channel at index (-1 the current one), clamped into the channels, and its spectrum of
// the kind; null when there is none.
CSpctmChnlqv* clampedChannelSpectrum(const CTrialChannels& channels, int index, int kind) {
  const int count = channels.count();
  // An empty list has to be refused before the clamping, which would answer 0 for it and so name a
  // channel that is not there.
  if (count <= 0) return nullptr;
  if (index == -1) index = channels.current();
  CMDChannelqv* channel = channels.at(clampIndex(index, count));
  return channel ? channel->getSpctmChnl(false, kind) : nullptr;
}

}  // namespace

CString CMDTrial4Spctm::getSelectSpctmValue2Txt(int source, int kind, int plane, int index,
                                                INT64 timeBegin, INT64 timeEnd, INT64 freqBegin,
                                                INT64 freqEnd) {
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  if (!s || !m_channels.exist()) return CString("No data");
  Block b = blockOf(*s, timeBegin, timeEnd, freqBegin, freqEnd);
  if (source == 0) {
    const CSpctmChnlqv* spectrum =
        clampedChannelSpectrum(m_channels, index, kind);
    if (!spectrum) return CString("None");
    return spectrum->getSelectSpctmValue2Txt(plane, b.tb, b.te, b.fb, b.fe);
  }
  const Grid g = summedOf(s->getSumChnlSpctmData(plane), source);
  if (!g.p) return CString("None");
  // The summed arrays carry their own counts, so bounds that fit the trial spectrum still have to
  // be fitted to this grid.
  b.clampInto(g);
  CString text;
  text.Format("X->Time %I64d   Y-Frequency %I64d \n", b.te - b.tb + 1, b.fe - b.fb + 1);
  // Frequencies run downwards so that the highest comes first, as on a plot with frequency
  // upwards. Times 2 to 4 and frequencies 0 to 1 give two lines of three values, frequency 1 on
  // top.
  for (INT64 f = b.fe; f >= b.fb; --f) {
    for (INT64 t = b.tb; t <= b.te; ++t) text.AppendFormat("%f ", g.at(t, f));
    text += "\n";
  }
  return text;
}

// The four outputs are written here only on success; a return of 0 from the summed arrays leaves
// them as the caller had them, so the result has to be checked first.
INT64 CMDTrial4Spctm::getSelectSpctmValueMMMR(int source, int kind, int plane, int index,
                                              INT64 timeBegin, INT64 timeEnd, INT64 freqBegin,
                                              INT64 freqEnd, double& minimum, double& mean,
                                              double& maximum, double& rms) {
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  if (!s || !m_channels.exist()) return 0;
  Block b = blockOf(*s, timeBegin, timeEnd, freqBegin, freqEnd);
  if (source == 0) {
    const CSpctmChnlqv* spectrum =
        clampedChannelSpectrum(m_channels, index, kind);
    if (!spectrum) return 0;
    return spectrum->getSelectSpctmValueMMMR(plane, b.tb, b.te, b.fb, b.fe, minimum, mean, maximum,
                                             rms);
  }
  const Grid g = summedOf(s->getSumChnlSpctmData(plane), source);
  if (!g.p) return 0;
  b.clampInto(g);
  // An empty block has no statistics: refused, as for a channel's own spectrum (1 would pass
  // outputs never written for a result).
  if (b.empty()) return 0;
  spctmBlockStats(g, b.tb, b.te, b.fb, b.fe, minimum, mean, maximum, rms);
  return 1;
}

// Writes one value per frequency, taken over time: modes 1 and 4 the largest magnitude, 2 and 5
// the mean, 3 and 6 the RMS. Modes 1 to 3 use the selected block, 4 to 6 the whole grid. The
// values 3 and -4 give 4, -0.5 and about 3.54. The result 1 means success and is not the number of
// values written.
INT64 CMDTrial4Spctm::getSelectSpctmValueXX(int source, int kind, int plane, int mode, int index,
                                            INT64 timeBegin, INT64 timeEnd, INT64 freqBegin,
                                            INT64 freqEnd, INT64 maxCount, double* out) {
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  if (!s || !m_channels.exist() || !out) return 0;
  if (source < 0 || source > 6 || mode < 1 || mode > 6) return 0;
  Block b = blockOf(*s, timeBegin, timeEnd, freqBegin, freqEnd);
  // An empty selection is refused also by the modes that then read the whole grid.
  if (b.empty()) return 0;
  if (mode >= 4) b = Block{0, s->m_timePt - 1, 0, s->m_freqPt - 1};
  const Grid g =
      source == 0
          ? planeOf(clampedChannelSpectrum(m_channels, index, kind),
                    plane)
          : summedOf(s->getSumChnlSpctmData(plane), source);
  if (!g.p) return 0;
  b.clampInto(g);
  if (b.empty()) return 0;
  const double times = static_cast<double>(b.te - b.tb + 1);
  INT64 written = 0;
  // The limit on maxCount protects the caller's array: a block with more frequencies is cut off
  // after the lowest maxCount of them.
  for (INT64 f = b.fb; f <= b.fe && written < maxCount; ++f) {
    double largest = 0, sum = 0, squares = 0;
    for (INT64 t = b.tb; t <= b.te; ++t) {
      const double v = g.at(t, f);
      largest = std::max(largest, std::fabs(v));
      sum += v;
      squares += v * v;
    }
    switch (mode) {
      case 1:
      case 4: out[written++] = largest; break;
      case 2:
      case 5: out[written++] = sum / times; break;
      default: out[written++] = std::sqrt(squares / times); break;
    }
  }
  return 1;
}

int CMDTrial4Spctm::getSelectSpctmValueX_PhyVirt(int source, int index, INT64 timeBegin,
                                                 INT64 timeEnd, INT64 freqBegin, INT64 freqEnd,
                                                 double& mean, INT64& count, int kind, int plane) {
  mean = 0;
  count = 0;
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  if (!s || !m_channels.exist() || source < 0 || source > 6) return 0;
  // The bounds are clamped like those of the other block queries.
  Block b = blockOf(*s, timeBegin, timeEnd, freqBegin, freqEnd);
  if (source == 0) {
    const CSpctmChnlqv* spectrum =
        clampedChannelSpectrum(m_channels, index, kind);
    // A channel without a spectrum counts as success with a count of 0, so callers have to look at
    // count before they use the mean.
    if (!spectrum) return 1;
    double sum = 0;
    INT64 n = 0;
    // The channel answers with the sum of the block; the caller asks for its mean.
    if (spectrum->getSelectSpctmValueX(b.tb, b.te, b.fb, b.fe, sum, n, plane) <= 0) return 0;
    count = n;
    mean = sum / static_cast<double>(n);
    return 1;
  }
  const Grid g = summedOf(s->getSumChnlSpctmData(plane), source);
  if (!g.p) return 0;
  b.clampInto(g);
  double sum = 0;
  INT64 n = 0;
  for (INT64 t = b.tb; t <= b.te; ++t) {
    for (INT64 f = b.fb; f <= b.fe; ++f) {
      sum += g.at(t, f);
      ++n;
    }
  }
  count = n;
  // A reversed block leaves n at 0, and the mean then keeps the 0 set at the start instead of
  // being divided by zero.
  if (n > 0) mean = sum / static_cast<double>(n);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Display ranges

int CMDTrial4Spctm::getSpctmRange4OneChnlShow(int source, int index, double* minimum,
                                              double* maximum, double* mean, bool recompute,
                                              int kind, int plane) {
  return rangeOneChannel(false, source, index, minimum, maximum, mean, recompute, kind, plane);
}

int CMDTrial4Spctm::getSpctmRange4OneChnlShowAbs(int source, int index, double* minimum,
                                                 double* maximum, double* mean, bool recompute,
                                                 int kind, int plane) {
  return rangeOneChannel(true, source, index, minimum, maximum, mean, recompute, kind, plane);
}

// Each output pointer may be null, but a call asking for the mean alone is refused. The outputs
// are zeroed first, so a result of 1 with all zeros can also mean that there was no spectrum or
// summed array to measure.
int CMDTrial4Spctm::rangeOneChannel(bool absolute, int source, int index, double* minimum,
                                    double* maximum, double* mean, bool recompute, int kind,
                                    int plane) {
  if (minimum) *minimum = 0;
  if (maximum) *maximum = 0;
  if (mean) *mean = 0;
  if (!minimum && !maximum) return 0;
  auto write = [&](double mn, double mx, double avg) {
    if (minimum) *minimum = mn;
    if (maximum) *maximum = mx;
    if (mean) *mean = avg;
  };
  if (source == 0) {
    CMDChannelqv* channel = channelAt(index);
    if (index == -1) index = m_channels.current();
    if (!m_channels.exist() || index < 0 || index >= m_channels.count()) return 0;
    CSpctmChnlqv* spectrum = channel ? channel->getSpctmChnl(false, kind) : nullptr;
    if (!spectrum) return 1;
    double mn = 0, mx = 0, avg = 0;
    const int result = absolute ? spectrum->getSpctmRangeAbs(mn, mx, avg, recompute, plane)
                                : spectrum->getSpctmRange(mn, mx, avg, recompute, plane);
    // On failure the outputs keep their zeros, and the partial values of the channel are not
    // passed on.
    if (result) write(mn, mx, avg);
    return result;
  }
  if (source < 1 || source > 6) return 0;
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  if (!s) return 1;
  CSumChnlSpctmDataqv* sum = s->getSumChnlSpctmData(plane);
  if (!sum) return 0;
  const Grid g = summedOf(sum, source);
  if (!g.p) return 1;
  // The arrays of the maximum, positive, negative and RMS sums leave frequency point 0 of every
  // row out of the rows; minimum and maximum still start at the array's very first value. The
  // row sum is divided by the whole row length.
  const INT64 first = source >= 3 ? 1 : 0;
  // For source 3 with nf = 4, a row of 9, 1, 2, 3 sums to 6 without its first point and
  // contributes 6 / 4 = 1.5. If it is the first row, the 9 still counts as the starting maximum.
  const double columns = static_cast<double>(g.nf);
  // The magnitude is taken value by value, before the comparison: -5 and 2 give an absolute range
  // of 2 to 5.
  auto value = [&](INT64 t, INT64 f) { return absolute ? std::fabs(g.at(t, f)) : g.at(t, f); };
  double mn = value(0, 0), mx = mn, total = 0;
  for (INT64 t = 0; t < g.nt; ++t) {
    double rowSum = 0;
    for (INT64 f = first; f < g.nf; ++f) {
      const double v = value(t, f);
      mn = std::min(mn, v);
      mx = std::max(mx, v);
      rowSum += v;
    }
    total += rowSum / columns;
  }
  write(mn, mx, total / static_cast<double>(g.nt));
  return 1;
}

int CMDTrial4Spctm::getSpctmRangeAllChann(double* minimum, double* maximum, double* mean,
                                          int recompute, int kind, int plane) {
  return rangeAllChannels(false, minimum, maximum, mean, recompute, kind, plane);
}

int CMDTrial4Spctm::getSpctmRangeAllChannAbs(double* minimum, double* maximum, double* mean,
                                             int recompute, int kind, int plane) {
  return rangeAllChannels(true, minimum, maximum, mean, recompute, kind, plane);
}

// The result has two meanings: 1 when a kept range is returned, otherwise the number of channels
// that gave a range. On a return of 0 before any channel is asked, the outputs hold the default
// range, -1 to 1 or 0 to 1 for absolute values.
int CMDTrial4Spctm::rangeAllChannels(bool absolute, double* minimum, double* maximum, double* mean,
                                     int recompute, int kind, int plane) {
  if (!minimum || !maximum || !mean) return 0;
  *minimum = absolute ? 0.0 : -1.0;
  *maximum = 1.0;
  *mean = 0.0;
  CSpctmTrialqv* s = getSpctmTrial(false, kind);
  CSumChnlSpctmDataqv* sum = s ? s->getSumChnlSpctmData(plane) : nullptr;
  if (!sum) return 0;
  // The signed and the absolute range each have their own validity, so that a kept signed
  // range never passes for an absolute one that was not computed.
  const int valid = absolute ? sum->m_absRangeValid : sum->m_computed;
  // Changed channel data is not noticed here. Unless the validity flag has been cleared, a new
  // range is formed only when the caller passes recompute.
  const bool compute = !valid || recompute;
  if (sum->m_timePt <= 0 || sum->m_freqPt <= 0) {
    // Only the signed range fills in missing sizes, using the largest counts over all kinds and
    // planes. The absolute range relies on sizes already being there, so for a new sum the signed
    // range has to be asked for first.
    if (absolute) return 0;
    INT64 n = 0, minTime = 0, maxTime = 0, minFreq = 0, maxFreq = 0;
    getSpctmChnTimFrq(n, minTime, maxTime, minFreq, maxFreq);
    sum->m_timePt = maxTime;
    sum->m_freqPt = maxFreq;
    if (sum->m_timePt <= 0 || sum->m_freqPt <= 0) return 0;
  }
  // The references choose where the range is kept, so the code below serves both variants without
  // mixing their values. The absolute ones lie in m_more in the order maximum, mean, minimum.
  double& storedMax = absolute ? sum->m_more[0] : sum->m_max;
  double& storedMean = absolute ? sum->m_more[1] : sum->m_mean;
  double& storedMin = absolute ? sum->m_more[2] : sum->m_min;
  if (!compute) {
    *minimum = storedMin;
    *maximum = storedMax;
    *mean = storedMean;
    return 1;
  }
  // Only channels whose plane gave a range take part, in the mean as in the count.
  int answered = 0;
  double mn = 0, mx = 0, total = 0;
  for (int i = 0; m_channels.exist() && i < m_channels.count(); ++i) {
    CSpctmChnlqv* spectrum = m_channels.at(i) ? m_channels.at(i)->getSpctmChnl(false, kind) : nullptr;
    if (!spectrum) continue;
    double a = 0, b = 0, m = 0;
    const int ok = absolute ? spectrum->getSpctmRangeAbs(a, b, m, 1, plane)
                            : spectrum->getSpctmRange(a, b, m, 1, plane);
    if (!ok) continue;
    // The first answer sets the limits, because comparing with the initial zeros would widen them:
    // channels with 2 to 5 and 3 to 9 give 2 to 9, not 0 to 9.
    if (answered == 0) {
      mn = a;
      mx = b;
    } else {
      mn = std::min(mn, a);
      mx = std::max(mx, b);
    }
    total += m;
    ++answered;
  }
  storedMax = mx;
  storedMin = mn;
  // Every answering channel weighs the same, whatever its number of points: channel means of 2 and
  // 4 give 3.
  storedMean = answered > 0 ? total / answered : 0.0;
  if (absolute) {
    sum->m_absRangeValid = 1;
  } else {
    sum->m_computed = 1;
  }
  *minimum = storedMin;
  *maximum = storedMax;
  *mean = storedMean;
  return answered;
}
