// The template-match controller and its sliding Pearson search.
#include "analysis/pattern_detect/PatternTemplateMatchCrl.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "analysis/pattern_detect/MarkSearch.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <functional>
#include <new>
#include <thread>
#include <vector>

namespace {

// Version handed to serializeParameters together with the controller's fields.
constexpr int kParameterVersion = 20130504;
// Windows correlated at a time, per channel.
constexpr INT64 kBlock = 4096;

// 0 means that no number was set, and searchThreads then chooses one from the processor count.
std::atomic<int> g_threads{0};

// f(u) for every u below count, spread over the search threads.
void forEachChannel(size_t count, const std::function<void(size_t)>& f) {
  // There is no use for more threads than channels. With no channel at all the plain loop below
  // simply does nothing.
  const size_t threads = std::min<size_t>(static_cast<size_t>(ptm::searchThreads()), count);
  if (threads <= 1) {
    for (size_t u = 0; u < count; ++u) f(u);
    return;
  }
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (size_t i = 0; i < threads; ++i)
    pool.emplace_back([&] {
      // The atomic counter hands out each index once, so a thread that finishes early takes the
      // next channel. f runs at the same time for different u and must write only to places
      // belonging to its own u.
      for (size_t u; (u = next.fetch_add(1)) < count;) f(u);
    });
  // The threads use next, count and f by reference, and the caller reads their results next, so
  // all must have ended before the return.
  for (std::thread& t : pool) t.join();
}

// Walks the windows 0..windows-1 in blocks of kBlock: at the start of each block (unless stop
// is set, which ends the walk with 0) correlate(first, count) computes the block's
// correlations; judge(w, at), at being w's place in its block, gives the next window (past the
// match it filed, or w + 1) or -1 when filing failed, which ends the walk with 0. 1 at the end.
template <class Correlate, class Judge>
int walkWindowBlocks(INT64 windows, const std::atomic<int>& stop, Correlate correlate, Judge judge) {
  INT64 blockStart = 0, blockEnd = 0;
  // A block begins where the walk stands, not at a multiple of kBlock. With n = 100, a match at
  // window 4090 moves w to 4190, past the first block's end at 4096; the next block then covers
  // 4190 to 8285, and windows skipped by the match are not computed.
  for (INT64 w = 0; w < windows;) {
    if (w >= blockEnd) {
      // The stop flag is looked at once per block, so a stop takes effect after the current block
      // has been judged.
      if (stop.load()) return 0;
      blockStart = w;
      blockEnd = std::min(windows, w + kBlock);
      correlate(blockStart, blockEnd - blockStart);
    }
    w = judge(w, w - blockStart);
    if (w < 0) return 0;
  }
  return 1;
}

// The dataset's selection [first, last] and its size; 0 after the message when it is empty.
INT64 selectionSize(CMEGDataqv* data, INT64& first, INT64& last) {
  data->getSelect(first, last);
  // Both ends belong to the selection: 10 to 19 is 10 samples.
  const INT64 count = last - first + 1;
  if (count >= 1) return count;
  AfxMessageBox(CString("The selected data range is too small!?"));
  return 0;
}

// walkWindowBlocks over the used channels: correlate(u, first, count, r) puts channel u's
// correlations of a block into r (spread over the search threads), judge(w, value) sees
// value(u), channel u's correlation of window w.
template <class Correlate, class Judge>
int walkChannelBlocks(size_t used, INT64 windows, const std::atomic<int>& stop, Correlate correlate, Judge judge) {
  // One buffer serves every block, with kBlock places per channel: channel 2's window at place 5
  // is r[2 * 4096 + 5]. The rows do not overlap, which lets the threads fill them without a lock.
  std::vector<double> r(used * static_cast<size_t>(kBlock));
  return walkWindowBlocks(
      windows, stop,
      [&](INT64 first, INT64 length) {
        forEachChannel(used, [&](size_t u) { correlate(u, first, length, &r[u * kBlock]); });
      },
      [&](INT64 w, INT64 at) { return judge(w, [&](size_t u) { return r[u * kBlock + at]; }); });
}

}  // namespace

namespace ptm {

// The direct form for a single window, which slidingPearson falls back on. t holds the template's
// deviations and st their sum of squares; a flat window or template gives 0 instead of a division
// by zero.
double pearsonWindow(const double* x, const double* t, INT64 n, double st) {
  double sxx = 0.0, sxt = 0.0;
  windowSums(x, t, n, sxx, sxt);
  if (sxx <= 0.0 || st <= 0.0) return 0.0;
  return sxt / std::sqrt(sxx * st);
}

// Gives r[0..count-1] for the windows starting at first, first + 1 and so on. The running sums
// make each window's variance part cost the same whatever n is; only the products with the
// template grow with n. x must be readable up to first + count + n - 2.
void slidingPearson(const double* x, const double* t, INT64 n, double st, INT64 first, INT64 count, double* r) {
  if (count <= 0) return;
  // Samples are taken relative to the block's first one, so that a large offset does not
  // cost digits; window sums come from running sums in extended precision.
  const double* xb = x + first;
  const double c = xb[0];
  // The samples that the block's windows touch together: 4096 windows of 100 samples need 4195.
  const INT64 span = count + n - 1;
  std::vector<long double> s1(static_cast<size_t>(span + 1)), s2(static_cast<size_t>(span + 1));
  s1[0] = s2[0] = 0.0L;
  for (INT64 i = 0; i < span; ++i) {
    // s1[i] and s2[i] hold the sums of the first i shifted samples and of their squares, so the
    // difference of two entries gives any window's sum.
    const long double d = static_cast<long double>(xb[i] - c);
    s1[i + 1] = s1[i] + d;
    s2[i + 1] = s2[i] + d * d;
  }
  double tsum = 0.0;
  for (INT64 j = 0; j < n; ++j) tsum += t[j];
  // sum over j of (x[w+j] - c) t[j], for every window of the block at once, four template
  // samples per pass over the block.
  std::vector<double> shifted(static_cast<size_t>(span));
  for (INT64 i = 0; i < span; ++i) shifted[i] = xb[i] - c;
  std::vector<double> dot(static_cast<size_t>(count), 0.0);
  double* dp = dot.data();
  const double* xs = shifted.data();
  INT64 j = 0;
  // The inner loop runs over the windows and not over the template, so it reads and writes memory
  // in sequence. The furthest index, j + 3 + count - 1, stays below span because j + 3 is at most
  // n - 1.
  for (; j + 4 <= n; j += 4) {
    const double t0 = t[j], t1 = t[j + 1], t2 = t[j + 2], t3 = t[j + 3];
    const double* x0 = xs + j;
    for (INT64 w = 0; w < count; ++w) dp[w] += x0[w] * t0 + x0[w + 1] * t1 + x0[w + 2] * t2 + x0[w + 3] * t3;
  }
  // The up to three template samples left over when n is not a multiple of four.
  for (; j < n; ++j) {
    const double tj = t[j];
    const double* xj = xs + j;
    for (INT64 w = 0; w < count; ++w) dp[w] += xj[w] * tj;
  }
  const long double ln = static_cast<long double>(n);
  for (INT64 w = 0; w < count; ++w) {
    // a is the window's sum and q its sum of squares. Shifted samples 0, 2, 4 give a = 6 and q =
    // 20, so S_xx = 20 - 36 / 3 = 8, the same as from their deviations -2, 0, 2.
    const long double a = s1[w + n] - s1[w];
    const long double q = s2[w + n] - s2[w];
    long double sxx = q - a * a / ln;
    // Where the running sums lost most digits (a nearly flat window), both sums are formed
    // directly from the window's deviations: the block sums' rounding (of the order of
    // eps x |x - c| x |t|) would be divided by a tiny S_xx and give |r| far above 1.
    if (sxx <= q * 1e-9L) {
      r[w] = pearsonWindow(xb + w, t, n, st);
      continue;
    }
    // Reached with a flat template; 0 keeps such a window below any positive threshold and avoids
    // dividing by zero.
    if (sxx <= 0.0L || st <= 0.0) {
      r[w] = 0.0;
      continue;
    }
    // sum (x - m) t = sum (x - c) t - (m - c) sum t; the template's deviations sum to ~0.
    const double sxt = dp[w] - static_cast<double>(a / ln) * tsum;
    r[w] = sxt / std::sqrt(static_cast<double>(sxx) * st);
  }
}

// A negative number counts as 0 and brings back the automatic choice.
void setSearchThreads(int threads) { g_threads.store(std::max(threads, 0)); }

int searchThreads() {
  const int set = g_threads.load();
  if (set > 0) return set;
  // hardware_concurrency may return 0 when the count is unknown, which the lower bound turns into
  // one thread.
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
}

}  // namespace ptm

// ---- Data, links, capture ----

CPatternTemplateMatchCrl::~CPatternTemplateMatchCrl() { cleanPTMdata(); }

// Clearing the pointers makes a second call harmless, and the destructor, reading a file and
// loading a template all go through here.
int CPatternTemplateMatchCrl::cleanPTMdata() {
  delete m_template;
  delete m_templateSet;
  m_template = nullptr;
  m_templateSet = nullptr;
  return 1;
}

// A template just created has no samples yet, so null can also mean that it exists but is empty; a
// caller that passes create must look at m_template to tell the two apart.
double* CPatternTemplateMatchCrl::getOnePTMstd(bool create) {
  if (!m_template && create) m_template = new (std::nothrow) COnePatternTemplateDataqv;
  return m_template ? m_template->m_samples : nullptr;
}

int CPatternTemplateMatchCrl::updateMEGData() {
  // Without a list the dataset set earlier stays in use. The trial is fetched anew each time.
  if (m_list) m_data = m_list->getSessionData(-1);
  if (!m_data) return 0;
  m_trial = m_data->getTrialqv(-1);
  return m_trial ? 1 : 0;
}

// Kind 0 is MEG, 1 is EEG, and any other value takes the channels that are neither.
bool CPatternTemplateMatchCrl::isKindChannel(const CMDChannelqv* channel) const {
  if (!channel) return false;
  if (m_channelKind == 0) return channel->isMEGChannel();
  if (m_channelKind == 1) return channel->isEEGChannel() != 0;
  return !channel->isMEGChannel() && !channel->isEEGChannel();
}

// The channel tests shared by the all-channel and the set search. Asking for visible channels
// without a dataset rejects the channel, and one without waveform data is rejected because the
// search reads it directly.
bool CPatternTemplateMatchCrl::passesFilter(int k, const CMDChannelqv* channel) const {
  if (!channel || !isKindChannel(channel)) return false;
  if (m_visibleOnly && !(m_data && m_data->isShowChnl4Alltrials(k))) return false;
  return channel->getDataWave() != nullptr;
}

namespace {
const char* kindText(int kind) {
  if (kind == 0) return "MEG Pattern-Template!";
  if (kind == 1) return "EEG Pattern-Template!";
  return "Non-MEG/EEG Pattern-Template!";
}
}  // namespace

// Cuts the dataset's selection out of the current channel into the single template. Visibility,
// kind and range are checked before the template is touched, so those refusals leave the previous
// one in place.
int CPatternTemplateMatchCrl01Process::select2OnePTM() {
  if (!updateMEGData()) return 0;
  CMDChannelqv* channel = m_trial->getChannel(-1);
  if (!channel) return 0;
  const int index = m_trial->getCurntChnlIndx();
  if (m_visibleOnly && !m_data->isShowChnl4Alltrials(index)) {
    AfxMessageBox(CString("The channel for Pattern-Template data is not visible!?"));
    return 0;
  }
  if (!isKindChannel(channel)) {
    AfxMessageBox(CString("Select channel does not match with channel type!"));
    return 0;
  }
  INT64 first = 0, last = 0;
  const INT64 count = selectionSize(m_data, first, last);
  if (count < 1) return 0;
  const INT64 samples = m_trial->getTotalSample(-1);
  if (samples <= 0) return 0;
  // The selection must be shorter than the trial, since a search needs at least one window start
  // from N - n. As last is included, it has to be below samples for the copy to stay inside the
  // waveform.
  if (count >= samples || first < 0 || last >= samples) {
    AfxMessageBox(CString("The selected data range is too big!"));
    return 0;
  }
  // A null result is normal for a newly created template, so only a missing m_template is a
  // failure.
  if (!getOnePTMstd(true) && !m_template) return 0;
  if (!m_template->checkInitData(count, true)) return 0;
  const double* x = channel->getDataWave();
  if (!x) {
    AfxMessageBox(CString("No data!?"));
    return 0;
  }
  std::memcpy(m_template->m_samples, x + first, sizeof(double) * static_cast<size_t>(count));
  // A flat or one-sample selection ends here, before channel, kind and rate are filled in.
  if (!m_template->set4PearsonCorrelation()) return 0;
  // Set after checkInitData, which resets the channel to -1 when the length changes.
  m_template->m_channel = index;
  m_template->m_kindText = kindText(m_channelKind);
  m_template->m_sampleRate = m_data->getSampleRate();
  return 1;
}

// Cuts the same selection out of every channel, regardless of kind and visibility; those are
// applied later, when the set is matched. Slot i must belong to channel i, because doPTM4ArySns
// pairs them by position.
int CPatternTemplateMatchCrl01Process::select2AryPTM() {
  if (!updateMEGData()) return 0;
  const double rate = m_data->getSampleRate();
  INT64 first = 0, last = 0;
  const INT64 count = selectionSize(m_data, first, last);
  if (count < 1) return 0;
  const int channels = m_trial->getTotalChannel();
  const INT64 samples = m_trial->getTotalSample(-1);
  if (channels <= 0 || !m_trial->getAllChannelPt() || samples <= 0) return 0;
  if (count >= samples || first < 0 || last >= samples) {
    AfxMessageBox(CString("The selected data range is too big!"));
    return 0;
  }
  if (m_templateSet) {
    m_templateSet->cleanData();
  } else {
    m_templateSet = new (std::nothrow) CPatternTemplateDataqv;
    if (!m_templateSet) return 0;
  }
  m_templateSet->m_name = m_name;
  m_templateSet->m_sampleRate = rate;
  m_templateSet->m_channels = channels;
  for (int i = 0; i < channels; ++i) {
    auto* t = new (std::nothrow) COnePatternTemplateDataqv;
    if (!t) return 0;
    // Added before it is filled, so the set frees it if a later step returns early, and the slot
    // exists even for an empty channel.
    m_templateSet->m_templates.Add(t);
    if (!t->checkInitData(count, true)) return 0;
    CMDChannelqv* channel = m_trial->getChannel(i);
    if (!channel) {
      AfxMessageBox(CString("Channel is empty!?"));
      // The slot keeps a zero-filled template with channel -1, which holds the following channels
      // at their positions and is left out of the search.
      continue;
    }
    const double* x = channel->getDataWave();
    if (!x) {
      AfxMessageBox(CString("No data!?"));
      return 0;
    }
    std::memcpy(t->m_samples, x + first, sizeof(double) * static_cast<size_t>(count));
    // A flat stretch cannot be correlated; its channel stays -1, so the set search passes over it.
    if (t->set4PearsonCorrelation()) {
      t->m_channel = i;
      t->m_sampleRate = rate;
    }
  }
  return 1;
}

// ---- Matching ----

int CPatternTemplateMatchCrl02OnePTM::fileMatch(CMarkerDataqv* marks, int& count, int trialIndex, int channel,
                                                INT64 w, INT64 n, double value) {
  const double rate = m_data->getSampleRate();
  const double pre = m_data->getPreTrigMsc();
  auto fill = [&](MarkTrigClass* m) {
    m->trial = trialIndex;
    m->channel = channel;
    // Times are in milliseconds from the trigger: at 600 Hz with 100 ms before it, window 600
    // begins at 1000 - 100 = 900 ms. ptEnd is one past the window's last sample.
    m->timeBegin = static_cast<double>(w * 1000) / rate - pre;
    m->timeEnd = static_cast<double>((w + n) * 1000) / rate - pre;
    m->ptBegin = w;
    m->ptEnd = w + n;
    m->matchValue[0] = value;
    // The square ranks marks by strength whatever their sign, and it is the value findSmallMk is
    // given below.
    m->matchValue[1] = value * value;
  };
  // count belongs to the caller and starts at 0 for each trial, so the limit is on the marks added
  // per trial.
  if (count < m_maxPatterns) {
    auto* m = new (std::nothrow) MarkTrigClass;
    if (!m) return 0;
    fill(m);
    marks->m_arrMarkPts.Add(m);
    ++count;
    return 1;
  }
  // At the limit no mark is added; the one findSmallMk returns is overwritten with the new match.
  // With no such mark the match is dropped, and the result is still 1 so that the walk goes on.
  if (MarkTrigClass* weakest = marks->findSmallMk(1, value * value)) fill(weakest);
  return 1;
}

// Records the settings of the search with the marks, the channel kind choosing the wording.
void CPatternTemplateMatchCrl02OnePTM::setOthers(CMarkerDataqv* marks, INT64 n) const {
  const char* format =
      m_channelKind == 0   ? "Pattern-Template Matching for MEG sensor :threshold%0.3f Size:%I64d visibleC:%d"
      : m_channelKind == 1 ? "Pattern-Template Matching for EEG sensor :threshold%0.3f Size:%I64d visibleC:%d"
                           : "Pattern-Template Matching for Non-MEG/EEG sensor :threshold%0.3f Size:%I64d visibleC:%d";
  marks->m_strOthers.Format(format, m_threshold, n, m_visibleOnly);
}

// Lays one template over every channel that passes the filter and files, for each window, the
// channel with the strongest correlation. The channels of a block are computed in parallel, but
// the windows are judged one after another, since a match decides where the next window starts.
int CPatternTemplateMatchCrl02OnePTM::doPTMone4AllSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* marks,
                                                      COnePatternTemplateDataqv* templ) {
  if (!trial || !marks || !templ || !m_data) return 0;
  // Renews the deviations from the samples, and ends the search for a template that is flat or
  // shorter than two samples.
  if (!templ->set4PearsonCorrelation()) return 0;
  if (!m_scratch.checkInitData(templ->m_n, true)) return 0;
  const INT64 N = trial->getTotalSample(-1);
  const int channels = trial->getTotalChannel();
  if (N <= 0 || channels <= 0 || !trial->getAllChannelPt()) return 0;
  const INT64 n = templ->m_n;
  // Windows start at 0 .. N - n - 1: the trial's last sample is never inside one.
  if (N - n <= 0) return 0;
  // With N = 1000 and n = 100 there are 900 windows, starting at 0 to 899; the last one covers
  // samples 899 to 998.
  const INT64 windows = N - n;
  const double st = templ->deviationSquares();
  std::vector<int> used;
  for (int k = 0; k < channels; ++k)
    if (passesFilter(k, trial->getChannel(k))) used.push_back(k);
  // Only the size of the threshold counts here; its sign has no effect.
  const double limit = std::fabs(m_threshold);
  int count = 0;
  const int walked = walkChannelBlocks(
      used.size(), windows, m_stop,
      [&](size_t u, INT64 first, INT64 length, double* r) {
        ptm::slidingPearson(trial->getChannel(used[u])->getDataWave(), templ->m_deviations, n, st, first, length, r);
      },
      [&](INT64 w, auto value) -> INT64 {
        double best = limit;
        int bestChannel = -1;
        for (size_t u = 0; u < used.size(); ++u) {
          const double a = std::fabs(value(u));
          // Strictly greater, so a value equal to the threshold is no match and a tie goes to the
          // lower channel. With a limit of 0.8, correlations 0.82 and -0.91 choose the second
          // channel, filed as 0.91 without its sign.
          if (a > best) {
            best = a;
            bestChannel = used[u];
          }
        }
        if (bestChannel < 0) return w + 1;
        // Going on at w + n keeps the matches of one trial from overlapping; -1 tells the walk
        // that the mark could not be made.
        return fileMatch(marks, count, trialIndex, bestChannel, w, n, best) ? w + n : -1;
      });
  if (!walked) return 0;
  // Written only after a complete walk, so a stopped or failed search leaves this text unset here.
  setOthers(marks, n);
  return 1;
}

// Searches the trial's current channel alone, so the correlations are computed on the calling
// thread. The mark keeps the sign of the correlation, unlike the all-channel search.
int CPatternTemplateMatchCrl02OnePTM::doPTMone4ActSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* marks,
                                                      COnePatternTemplateDataqv* templ) {
  if (!trial || !marks || !templ || !m_data) return 0;
  if (!templ->set4PearsonCorrelation()) return 0;
  if (!m_scratch.checkInitData(templ->m_n, true)) return 0;
  const INT64 N = trial->getTotalSample(-1);
  if (N <= 0) return 0;
  CMDChannelqv* channel = trial->getChannel(-1);
  if (!channel) return 0;
  const int index = trial->getCurntChnlIndx();
  if (!isKindChannel(channel)) return 0;
  const INT64 n = templ->m_n;
  // Set before the waveform is looked at, so the description is there even when the search ends
  // early.
  setOthers(marks, n);
  const double* x = channel->getDataWave();
  if (!x || N - n <= 0) return 0;
  const INT64 windows = N - n;
  const double st = templ->deviationSquares();
  const double limit = std::fabs(m_threshold);
  std::vector<double> r(static_cast<size_t>(kBlock));
  int count = 0;
  return walkWindowBlocks(
      windows, m_stop,
      [&](INT64 first, INT64 length) { ptm::slidingPearson(x, templ->m_deviations, n, st, first, length, r.data()); },
      [&](INT64 w, INT64 at) -> INT64 {
        const double v = r[static_cast<size_t>(at)];
        // A value equal to the threshold matches here. A strong negative correlation matches as
        // well, and is filed as negative.
        if (std::fabs(v) < limit) return w + 1;
        return fileMatch(marks, count, trialIndex, index, w, n, v) ? w + n : -1;
      });
}

// Lays each channel's own template over that channel at the same window and judges the mean of the
// correlations, so a match is a pattern across the sensors and not on one of them.
int CPatternTemplateMatchCrl03AryPTM::doPTM4ArySns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* marks,
                                                   CPatternTemplateDataqv* set) {
  if (!trial || !marks || !set || set->getSize() == 0 || !m_data) return 0;
  set->setPtmAry4PearsonCorrelation();
  if (!m_scratchSet.checkInit(set)) return 0;
  // The first slot's template sets the window length for all channels, so the search cannot start
  // without it.
  COnePatternTemplateDataqv* head = set->getAt(0);
  if (!head || !head->hasData()) return 0;
  const INT64 N = trial->getTotalSample(-1);
  const int channels = trial->getTotalChannel();
  if (N <= 0 || channels <= 0) return 0;
  // Templates and channels are paired by index, which means something only when there are equally
  // many. The text goes to m_message and is shown by the caller, not here.
  if (set->getSize() != channels) {
    m_message = "The pattern Array and the MEG data must have the same number of channel!";
    return 0;
  }
  if (!trial->getAllChannelPt()) return 0;
  const INT64 n = head->m_n;
  if (N - n <= 0) return 0;
  const INT64 windows = N - n;
  // Channels that take part: filter passed, own template present, cut from that channel and
  // at least as long as the window (a shorter one cannot be laid over it).
  std::vector<int> used;
  for (int k = 0; k < channels; ++k) {
    COnePatternTemplateDataqv* t = set->getAt(k);
    if (t && t->m_channel == k && t->hasData() && t->m_n >= n && passesFilter(k, trial->getChannel(k)))
      used.push_back(k);
  }
  const double limit = std::fabs(m_threshold);
  int count = 0;
  const int walked = walkChannelBlocks(
      used.size(), windows, m_stop,
      [&](size_t u, INT64 first, INT64 length, double* r) {
        COnePatternTemplateDataqv* t = set->getAt(used[u]);
        // A longer template is correlated over its first n samples with their own sum of squares:
        // its whole S_T over those n deviations would give no Pearson coefficient.
        double st = 0.0;
        for (INT64 j = 0; j < n; ++j) st += t->m_deviations[j] * t->m_deviations[j];
        ptm::slidingPearson(trial->getChannel(used[u])->getDataWave(), t->m_deviations, n,
                            t->m_n == n ? t->deviationSquares() : st, first, length, r);
      },
      [&](INT64 w, auto value) -> INT64 {
        double sum = 0.0;
        for (size_t u = 0; u < used.size(); ++u) sum += value(u);
        const int usedCount = static_cast<int>(used.size());
        // A negative mean is never a match, whatever the threshold. Correlations 0.9, 0.7 and 0.5
        // average 0.7 and match at a limit of 0.7 or less, while 0.9, -0.2 and 0.5 average only
        // 0.4.
        if (usedCount > 0 && sum >= 0.0) {
          const double mean = sum / usedCount;
          // The mark's channel field takes the number of channels averaged, since no single
          // channel made the match.
          if (std::fabs(mean) >= limit) return fileMatch(marks, count, trialIndex, usedCount, w, n, mean) ? w + n : -1;
        }
        return w + 1;
      });
  if (!walked) return 0;
  setOthers(marks, n);
  return 1;
}

// ---- Parameter archive and files ----

int CPatternTemplateMatchCrl09File::serialize(CArchive& ar) {
  // One function serves both directions, so the writing and the reading half must list the same
  // fields in the same order.
  return marksearch::serializeParameters(ar, kParameterVersion, [this](CArchive& a) {
    if (a.IsStoring()) {
      a << m_channelKind << m_trialRange << m_useAbsolute << m_useWoody << m_activeOnly << m_visibleOnly << m_threshold
        << m_megWeight << m_eegWeight;
      a << (m_template ? 1 : 0);
      if (m_template) m_template->serialize(a);
      a << (m_templateSet ? 1 : 0);
      if (m_templateSet) m_templateSet->serialize(a);
      return 1;
    }
    // Both pointers must be empty before reading: a flag of 0 in the file then means no template,
    // and not the one held before.
    cleanPTMdata();
    a >> m_channelKind >> m_trialRange >> m_useAbsolute >> m_useWoody >> m_activeOnly >> m_visibleOnly >>
        m_threshold >> m_megWeight >> m_eegWeight;
    int present = 0;
    a >> present;
    if (present) {
      // Stored in the member before it is read, so the controller owns it and frees it even if
      // reading throws.
      m_template = new (std::nothrow) COnePatternTemplateDataqv;
      if (!m_template || !m_template->serialize(a)) return 0;
    }
    a >> present;
    if (present) {
      m_templateSet = new (std::nothrow) CPatternTemplateDataqv;
      if (!m_templateSet || !m_templateSet->serialize(a)) return 0;
    }
    return 1;
  });
}

// Writes the template alone, without the search parameters; openTemplateFile tells such a file by
// its leading tag.
int CPatternTemplateMatchCrl09File::saveTemplateFile(const CString& path) {
  if (!m_template) return 0;
  try {
    CSaveFile file;
    if (!file.Open(path)) return 0;
    {
      CArchive ar(&file, CArchive::store, 4096);
      if (!m_template->serialize(ar)) {
        ar.Abort();
        return 0;
      }
      // The archive is closed and gone before the commit, so its buffered data has reached the
      // file by then. Any earlier return leaves the file uncommitted.
      ar.Close();
    }
    return file.Commit() ? 1 : 0;
  } catch (const CException&) {
    return 0;
  }
}

int CPatternTemplateMatchCrl09File::openTemplateFile(const CString& path) {
  try {
    CString tag;
    {
      CFile file;
      if (!file.Open(path, CFile::modeRead)) return 0;
      CArchive ar(&file, CArchive::load, 4096);
      // This first pass reads the tag only. The file is then opened again from the start, because
      // the serialize functions expect to read the tag themselves.
      ar >> tag;
    }
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return 0;
    CArchive ar(&file, CArchive::load, 4096);
    if (tag == CString("ONEPATTERNTEMPLATEDATA")) {
      // Read into an object of its own, so the current template survives a file that fails
      // halfway. The parameters are left alone in this case.
      auto read = std::make_unique<COnePatternTemplateDataqv>();
      if (!read->serialize(ar)) return 0;
      delete m_template;
      m_template = read.release();
      return 1;
    }
    // A whole controller is read aside and taken over only once complete. The limit on marks and
    // the group setting are not among the fields copied, so they keep their current values.
    auto read = std::make_unique<CPatternTemplateMatchCrl09File>();
    if (!read->serialize(ar)) return 0;
    m_channelKind = read->m_channelKind;
    m_trialRange = read->m_trialRange;
    m_useAbsolute = read->m_useAbsolute;
    m_useWoody = read->m_useWoody;
    m_activeOnly = read->m_activeOnly;
    m_visibleOnly = read->m_visibleOnly;
    m_threshold = read->m_threshold;
    m_megWeight = read->m_megWeight;
    m_eegWeight = read->m_eegWeight;
    cleanPTMdata();
    // After cleanPTMdata the members are null, so the swap moves the templates over and leaves
    // nothing for the temporary's destructor to delete.
    std::swap(m_template, read->m_template);
    std::swap(m_templateSet, read->m_templateSet);
    return 1;
  } catch (const CArchiveException&) {
    AfxMessageBox(CString("The file is damaged or incomplete; nothing was loaded."));
    return 0;
  } catch (const CException&) {
    return 0;
  }
}

// ---- Check and run ----

int CPatternTemplateMatchCrlqv::check4run() {
  auto fail = [](const char* text) {
    AfxMessageBox(CString(text));
    return 0;
  };
  if (!m_template) return fail("Match data must be initialized!");
  if (m_template->m_n < 2) return fail("the number of match data points must be larger than 1!");
  if (!m_template->m_samples || !m_template->m_deviations)
    return fail(" match data points must be initialized appropriately!");
  if (m_template->m_name.IsEmpty()) return fail("Please give a name to the new pattern-template");
  // In absolute mode the threshold must be positive; otherwise negative values down to -1.0 pass
  // the next test.
  if (m_useAbsolute && m_threshold <= 0.0) return fail("The threshold value should be larger than 0.0");
  if (std::fabs(m_threshold) > 1.0) return fail("The threshold value should be in a range of -1.0~1.0");
  if (m_maxPatterns < 1 || m_maxPatterns > 2147483646) {
    // The value is put back into range as well as refused, so a repeated check passes this test.
    m_maxPatterns = 1;
    return fail("Total patterns must be in 1~2147483646");
  }
  return 1;
}

// Runs the search over the chosen trials and hands marks and message back without showing or
// filing anything itself. The single template is needed even for a set search, since its name is
// passed on to searchTrials.
int CPatternTemplateMatchCrlqv::patternTemplateMatchCompute(std::unique_ptr<CMarkerDataqv>& marks, CString& message) {
  m_message.Empty();
  marks.reset();
  if (!updateMEGData() || !m_template) return 0;
  // The set search goes before the current-channel search, and that before the one over all
  // channels. Choosing the set without having one gives 0 for the trial.
  const auto searchTrial = [this](CMDTrialqv* trial, int t, CMarkerDataqv* out) {
    if (m_groupMatch) return m_templateSet ? doPTM4ArySns(trial, t, out, m_templateSet) : 0;
    if (m_activeOnly) return doPTMone4ActSns(trial, t, out, m_template);
    return doPTMone4AllSns(trial, t, out, m_template);
  };
  int failed = -1;
  if (!marksearch::searchTrials(m_data, m_trialRange, m_template->m_name, m_trial, searchTrial, marks, failed)) {
    // failed stays negative when no trial is reported as failing; marks and message are then left
    // as they are. A stop is told from a failure by the flag, as both end the walk with 0.
    if (failed >= 0 && m_stop.load()) {
      // A stopped search hands back nothing partial.
      marks.reset();
      message = CString("Matching pattern-template was stopped; no marks were filed.");
    } else if (failed >= 0) {
      // A failed one hands back the marks found until then, to be filed as they are; only a
      // message of the search itself is shown.
      message = m_message;
    }
    return 0;
  }
  return 1;
}

// Takes over the marks. Without a dataset there is no manager to file them with, and they are
// freed on return.
int CPatternTemplateMatchCrlqv::fileMarkerClass(std::unique_ptr<CMarkerDataqv> marks) {
  return m_data ? marksearch::fileMarks(m_data->getPatternMkManager(), std::move(marks)) : 0;
}

// Hands runAndFile the stop flag and the two steps, computing and filing. The marks pass between
// them by unique_ptr, so they have one owner at each point.
int CPatternTemplateMatchCrlqv::patternTemplateMatch() {
  return marksearch::runAndFile(
      m_stop, [this](std::unique_ptr<CMarkerDataqv>& marks, CString& message) { return patternTemplateMatchCompute(marks, message); },
      [this](std::unique_ptr<CMarkerDataqv> marks) { return fileMarkerClass(std::move(marks)); });
}
