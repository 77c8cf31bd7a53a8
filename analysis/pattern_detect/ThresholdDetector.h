// The threshold detector: five criteria (amplitude, RMS across channels, window variance,
// window mean squared step, window mean absolute value), estimation of their thresholds from
// the data, the ".tdp" parameter archive, and detection runs that file the events as a marker
// set of the dataset's threshold marks.
#pragma once

#include "afx/Archive.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataEditFaceqv;
class CMEGDataqv;
class CMEGFilterqv;
class CMarkerDataqv;
class CWnd;

struct ThresholdCriterion {
  int estimated = 0;
  int index = 0;
  INT64 start = 0;
  INT64 end = 0;
  double sampleRate = 1.0;
  double preTrig = 0.0;
  double thresholdMin = 0.0;
  double thresholdMax = std::numeric_limits<double>::max();
  double reserved = 0.0;  // "DrvLimit"
  int limitMax = 0;
  int reserved2 = 0;
};

struct SegmentStats {
  INT64 count = 0;
  double sum = 0.0;
  double mean = 0.0;
  double variance = 0.0;
};

// A stop request of one detector's run, set from any thread. A copy is a detector of its own
// with no run yet, so it starts without a request, and assigning leaves the target's as it is.
struct ThresholdStopRequest : std::atomic<int> {
  ThresholdStopRequest() : std::atomic<int>(0) {}
  ThresholdStopRequest(const ThresholdStopRequest&) : std::atomic<int>(0) {}
  ThresholdStopRequest& operator=(const ThresholdStopRequest&) { return *this; }
};

class CThresholdDetector {
 public:
  CThresholdDetector();
  // Member-wise: the marker name and the RMS series are the copy's own, the links are the same
  // objects (none is owned).
  CThresholdDetector(const CThresholdDetector&) = default;
  CThresholdDetector& operator=(const CThresholdDetector&) = default;
  ~CThresholdDetector() = default;

  int updateMEGData();
  int isWorkChnl(int channelIndex, CMDChannelqv* channel);
  INT64 checkCorrect(INT64& value, INT64 low, INT64 high);
  int getThreshold(double& thresholdMin, double& thresholdMax);
  // Files one mark spanning the silent time either side of `sample` (addMark count and rate).
  int addMark(int trialIndex, int channelIndex, INT64 sample, double value, CMarkerDataqv* markers);

  double segmentVariance(SegmentStats& stats, const double* x, INT64 s, INT64 e);
  static double segmentMeanSquaredStep(const double* x, INT64 s, INT64 e);
  static double segmentMeanAbs(const double* x, INT64 s, INT64 e);

  CArrayMEDataSetqv* m_list = nullptr;
  CMEGDataqv* m_data = nullptr;
  CMDTrialqv* m_trial = nullptr;
  INT64 m_start = 0;
  INT64 m_end = 0;
  int m_criterion = 0;
  ThresholdCriterion m_records[9];
  INT64 m_silent = 3;
  int m_trialScope = 1;
  int m_channelKind = 0;
  int m_currentOnly = 0;
  int m_goodOnly = 0;
  int m_visibleOnly = 1;
  int m_maxMarks = 100;
  int m_addMarkCount = 0;
  double m_addMarkRate = 1.0;
  double m_addMarkPreTrig = 0.0;
  double m_scale = 0.75;
  int m_limitMax = 0;
  CString m_markerName = "Threshold Marks";
  SegmentStats m_stats;
  CMEGDataEditFaceqv* m_edit = nullptr;
  CMEGFilterqv* m_filter = nullptr;
  std::vector<double> m_rms;
  CWnd* m_parent = nullptr;
  // Set by Stop (any thread); polled by the detections once per scan position block.
  ThresholdStopRequest m_stop;
};

class CThresholdDetector01GetThreshold : public CThresholdDetector {
 public:
  int getThreshold4DetectAmpAllSns(double& minimum, double& maximum);
  int getThreshold4DetectAmpActSns(double& minimum, double& maximum);
  int getThreshold4DetectRmsAllSns(double& minimum, double& maximum);
  int getThreshold4DetectVrnAllSns(double& minimum, double& maximum);
  int getThreshold4DetectDstAllSns(double& minimum, double& maximum);
  int getThreshold4DetectWndSumAllSns(double& minimum, double& maximum);

 protected:
  int finishEstimate(int k, double minimum, double maximum);
  int windowEstimate(int k, double& minimum, double& maximum);
};

class CThresholdDetector02Detect : public CThresholdDetector01GetThreshold {
 public:
  int thresholdDetect01AmpAllSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* markers);
  int thresholdDetect01AmpSlctSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* markers);
  int thresholdDetect01RmsAllSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* markers);
  int thresholdDetect02VrncAllSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* markers);
  int thresholdDetect02DstnAllSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* markers);
  int thresholdDetect01WnsSumAllSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* markers);

 protected:
  // The event filing of one trial's scan.
  struct Filing {
    int trial = 0;
    int count = 0;
    void* current = nullptr;  // MarkTrigClass*
    INT64 currentAt = 0;      // the scan position of the current mark's event
  };
  int fileEvent(Filing& f, CMarkerDataqv* markers, INT64 p, int channel, const CString& name, double v, INT64 first,
                INT64 last);
  void describe(CMarkerDataqv* markers, const char* format) const;
  // A whole scan described (1); 0 for a stopped or failed one.
  int describeScan(int scanned, CMarkerDataqv* markers, const char* format) const {
    if (!scanned) return 0;
    describe(markers, format);
    return 1;
  }
  // One trial's scan: each(f, s) for every position s from `from` up to (not including) `to`
  // with one filing state, a stop looked for every few thousand positions; 0 when stopped or
  // when each returns 0.
  template <class Each>
  int scanPositions(int trialIndex, INT64 from, INT64 to, Each each);
  // The windows [s, s + W] for s from `from` up to `to`: each work channel's value(x, s) filed
  // at the window's centre p over span(p), a {first, last} pair.
  template <class Work, class Value, class Span>
  int scanWindows(int trialIndex, CMarkerDataqv* markers, INT64 from, INT64 to, INT64 W, const Work& work,
                  Value value, Span span);
  // The detection range clamped into the trial [0, samples - 1].
  void clampedRange(INT64 samples, INT64& start, INT64& end) const;
  // A trial with samples and channels, markers and a dataset: the clamped range; false else.
  bool scanRange(CMDTrialqv* trial, CMarkerDataqv* markers, INT64& start, INT64& end) const;
};

class CThresholdDetector02WindLineMag : public CThresholdDetector02Detect {};

class CThresholdDetector09File : public CThresholdDetector02WindLineMag {
 public:
  int serialize(CArchive& ar);
  int serialize20130502(CArchive& ar);
  // ".tdp" files: written through a temporary file; read into a new detector whose settings
  // replace these only when the whole file was read.
  int saveParameterFile(const CString& path);
  int openParameterFile(const CString& path);
};

class CThresholdDetectorqv : public CThresholdDetector09File {
 public:
  // The run and the filing of its marker set in one call.
  int thresholdDetect();
  // The run alone (safe on a worker: it shows nothing and files nothing). A stopped or failed
  // run gives 0 and no marks; `message` gets what the user should be told.
  int thresholdDetectCompute(std::unique_ptr<CMarkerDataqv>& marks, CString& message);
  int fileMarkerSet(std::unique_ptr<CMarkerDataqv> marks);
};
