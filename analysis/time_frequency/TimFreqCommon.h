// The steps that every time-frequency analyser shares (the wavelet and Gabor family as well as
// the Fourier and Hilbert family): the run's messages and progress line, channel filters, window
// checks and copies, the matching of two windows, the filtered copy of a trial, and the parallel
// walk over a trial's channels.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CTimFreqTrialFilter;

// The messages and the progress line of a run. A run on a worker thread defers its messages:
// they are kept for the user-interface thread, which shows them when the run has ended, and a
// question gets its safe answer (No, Cancel). Safe to use from every thread.
class CTimFreqRunLog {
 public:
  void defer(bool on);
  bool deferring() const;
  int report(const CString& text, UINT type = MB_OK);
  std::vector<CString> takeDeferred();
  void setProgress(const CString& text);
  CString progress() const;

 private:
  mutable std::mutex m_lock;
  bool m_defer = false;
  std::vector<CString> m_kept;
  CString m_progress;
};

// While alive, the log keeps its messages: threads of a channel walk must not show a box while
// the thread that started them waits for them. At the end the kept messages are shown on the
// thread that made the hold, unless the log was deferring already.
class CTimFreqRunLogHold {
 public:
  explicit CTimFreqRunLogHold(CTimFreqRunLog& log);
  ~CTimFreqRunLogHold();
  CTimFreqRunLogHold(const CTimFreqRunLogHold&) = delete;
  CTimFreqRunLogHold& operator=(const CTimFreqRunLogHold&) = delete;

 private:
  CTimFreqRunLog& m_log;
  bool m_wasDeferring;
};

namespace tfa {

// Rounds towards zero for display: above 10 the whole part, above 1 one decimal, then two,
// three, four and five decimals down to 0.0001; anything smaller gives 0.00001.
double simpleFloat(double x);
// Both ends of a frequency band rounded down to simpleFloat's few digits.
void simplifyBand(double& low, double& high);
// out = pos + shift clamped into [0, total - 1]; 1 when no clamping was needed.
int getTrigShift(INT64 pos, INT64 shift, INT64 total, INT64& out);
// 1 when the channel is of the kind: 0 any, 1 MEG measurement, 2 EEG measurement, 3 MEG or EEG.
int checkTimeFreqChnlType(int type, const CMDChannelqv* channel);

// The channel type a settings dialog starts with for the trial (the codes above): MEG
// measurement channels when the trial has any, else EEG measurement channels when it has any,
// else any channel.
int defaultChannelType(const CMDTrialqv* trial);

// The checks of a settings dialog before a run; each shows its message when a value does not fit.
// The frequency range: both edges above 0 and at most ceiling (the message names top), the low
// edge below the high one; false after the message.
bool checkFrequencyRange(double low, double high, double top, double ceiling);
// The window step of a run: 1 .. maxStep for an accumulated spectrum (out of range it is moved
// into 1 .. max(maxStep, 1)), else 1 (it is made 1); with limitSamples a real-time run takes at
// most 765536 samples.
enum class StepFault { none, step, tooManySamples };
StepFault checkWindowStep(bool accumulated, INT64& timeStep, INT64 maxStep, INT64 samples, bool limitSamples);

// The channel filters of a run.
struct ChannelFilter {
  int channelType = 1;
  int goodChannelsOnly = 1;
  int visibleChannelsOnly = 1;
};
// Channel idx of the trial when it passes the filters (good and shown in all trials by the
// dataset's flags), else null.
CMDChannelqv* checkTrlChnl(CMEGDataqv* dataset, CMDTrialqv* trial, int idx, const ChannelFilter& filter);
INT64 countChannels(CMEGDataqv* dataset, CMDTrialqv* trial, const ChannelFilter& filter);
// The count, asking to widen the filters when nothing passes (the answers change `filter`).
INT64 countChannelsAsking(CMEGDataqv* dataset, CMDTrialqv* trial, ChannelFilter& filter, CTimFreqRunLog& log);

// Clamps a window into the trial's samples; its length, 0 on error (with the message).
INT64 checkSelection(CMDTrialqv* trial, INT64& begin, INT64& end, bool whole, CTimFreqRunLog& log);
// The same over n samples: the end held below n, the begin from 0 and, with holdBegin, below n.
INT64 checkSampleSelection(INT64 n, INT64& begin, INT64& end, bool whole, bool holdBegin, CTimFreqRunLog& log);
// n values into dst: src[begin ...] up to end, zeros after. With removeMean the mean of the
// copied samples is taken off them (the zeros stay 0). 0 when a buffer is null or n < 1.
int padData4wavelet(INT64 begin, INT64 end, const double* src, double* dst, INT64 n, bool removeMean);
// Widens the shorter of the two windows inside the trial until both have the same length.
int matchAtiveControl(CMDTrialqv* trial, INT64& activeStart, INT64& activeEnd, INT64& controlStart,
                      INT64& controlEnd, CTimFreqRunLog& log);
// The same inside n samples.
int matchSampleWindows(INT64 n, INT64& activeStart, INT64& activeEnd, INT64& controlStart, INT64& controlEnd,
                       CTimFreqRunLog& log);

// The trial's name and its trigger name.
CString trialNameOf(const CMDTrialqv* trial);
CString trialTriggerNameOf(const CMDTrialqv* trial);

// A copy of the trial's channels and samples (names and types included) filtered with the
// selection; null, after a message, when memory is short or the filter fails. The recorded trial
// is not touched, so a filter is applied once per run, never twice to the same samples.
std::unique_ptr<CMDTrialqv> filteredCopy(CMDTrialqv* trial, CTimFreqTrialFilter* filter, CTimFreqRunLog& log);

// The value of derived kind 0 to 4 (modulus, phase, modulus with the sign of the phase, of the
// real part, of the imaginary part) of one coefficient.
double derivedValue(int kind, double re, double im);
// True for the kinds whose third matrix is a function of the coefficient itself (0 to 4).
inline bool derivedFromCoefficient(int kind) { return kind >= 0 && kind <= 4; }

// Threads for a run: `wanted` when positive, else the machine's cores; at least 1.
int workThreadCount(int wanted);

// Runs work(slot, index) for index 0 .. count - 1 on up to `threads` threads (slot 0 .. threads - 1,
// one per thread), each index once and in increasing order per thread. Stops handing out
// indexes once stop() holds after a work, or a work returned false; false when a work failed.
bool forEachIndex(int count, int threads, const std::function<bool()>& stop,
                  const std::function<bool(int slot, int index)>& work);

}  // namespace tfa
