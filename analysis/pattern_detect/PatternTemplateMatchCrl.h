// The template-match controller: settings, capture of templates from the selection, the check
// before a run, the parameter archive and the sliding Pearson search that files its matches as
// a marker class of the dataset's pattern marks.
#pragma once

#include "analysis/pattern_detect/PatternTemplate.h"
#include "afx/Archive.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <memory>

class CArrayMEDataSetqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataEditFaceqv;
class CMEGDataqv;
class CMEGFilterqv;
class CMarkerDataqv;
class CWnd;

namespace ptm {
// The sums of the window x[0..n) about its mean: of the squares (sxx) and of the products with
// t (sxt). Two passes over the window; inline, for the scans' inner loops.
inline void windowSums(const double* x, const double* t, INT64 n, double& sxx, double& sxt) {
  double sum = 0.0;
  for (INT64 j = 0; j < n; ++j) sum += x[j];
  const double m = sum / static_cast<double>(n);
  sxx = 0.0;
  sxt = 0.0;
  for (INT64 j = 0; j < n; ++j) {
    const double d = x[j] - m;
    sxx += d * d;
    sxt += d * t[j];
  }
}
// Pearson correlation of x[0..n) with the mean-free template t (sum of squares st); 0 for a
// flat window. Two passes over the window.
double pearsonWindow(const double* x, const double* t, INT64 n, double st);
// Correlations of the windows starting at first .. first+count-1 of x with the template t,
// into r[0..count). The caller makes sure x holds first+count-1+n samples.
void slidingPearson(const double* x, const double* t, INT64 n, double st, INT64 first, INT64 count, double* r);
// Threads the searches spread their channels over (0: the machine's cores, at most 8). The
// results do not depend on it: every channel's correlations are formed alike.
void setSearchThreads(int threads);
int searchThreads();
}  // namespace ptm

class CPatternTemplateMatchCrl {
 public:
  CPatternTemplateMatchCrl() = default;
  CPatternTemplateMatchCrl(const CPatternTemplateMatchCrl&) = delete;
  CPatternTemplateMatchCrl& operator=(const CPatternTemplateMatchCrl&) = delete;
  ~CPatternTemplateMatchCrl();

  int cleanPTMdata();
  double* getOnePTMstd(bool create);
  int updateMEGData();
  // Whether the channel is of the selected kind (0 MEG, 1 EEG, other: neither).
  bool isKindChannel(const CMDChannelqv* channel) const;
  // Channel k of the trial takes part in a search: present, of the kind, shown in all trials
  // when visible-only is set, and with samples.
  bool passesFilter(int k, const CMDChannelqv* channel) const;

  CArrayMEDataSetqv* m_list = nullptr;
  CMEGDataqv* m_data = nullptr;
  CMDTrialqv* m_trial = nullptr;
  CMEGDataEditFaceqv* m_edit = nullptr;
  CWnd* m_parent = nullptr;
  int m_channelKind = 0;
  int m_trialRange = 1;
  int m_useAbsolute = 1;
  int m_useWoody = 0;
  int m_activeOnly = 0;
  int m_visibleOnly = 0;
  int m_groupMatch = 0;
  int m_maxPatterns = 100;
  CString m_name;
  double m_threshold = 0.5;
  double m_megWeight = 1.0;
  double m_eegWeight = 1.0;
  CMEGFilterqv* m_filter = nullptr;
  COnePatternTemplateDataqv* m_template = nullptr;
  COnePatternTemplateData m_scratch;
  CPatternTemplateDataqv* m_templateSet = nullptr;
  CPatternTemplateData m_scratchSet;
  // Set by Stop (any thread); polled by the search between blocks of windows.
  std::atomic<int> m_stop{0};
};

class CPatternTemplateMatchCrl01Process : public CPatternTemplateMatchCrl {
 public:
  int select2OnePTM();
  int select2AryPTM();
};

class CPatternTemplateMatchCrl02OnePTM : public CPatternTemplateMatchCrl01Process {
 public:
  int doPTMone4AllSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* marks, COnePatternTemplateDataqv* templ);
  int doPTMone4ActSns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* marks, COnePatternTemplateDataqv* templ);

 protected:
  // Files one match (appends below the maximum, else replaces the weakest weaker mark).
  int fileMatch(CMarkerDataqv* marks, int& count, int trialIndex, int channel, INT64 w, INT64 n, double value);
  void setOthers(CMarkerDataqv* marks, INT64 n) const;
  // What a failed search has to tell the user (shown by the caller, never by the search).
  CString m_message;
};

class CPatternTemplateMatchCrl03AryPTM : public CPatternTemplateMatchCrl02OnePTM {
 public:
  int doPTM4ArySns(CMDTrialqv* trial, int trialIndex, CMarkerDataqv* marks, CPatternTemplateDataqv* set);
};

class CPatternTemplateMatchCrl09File : public CPatternTemplateMatchCrl03AryPTM {
 public:
  int serialize(CArchive& ar);
  // Writes the single template (".ptm") through a temporary file; 0 without a template.
  int saveTemplateFile(const CString& path);
  // Reads a ".ptm" file: a single template or a parameter archive, told apart by the tag.
  // Read into new objects, which replace the held ones only when the whole file was read.
  int openTemplateFile(const CString& path);
};

class CPatternTemplateMatchCrlqv : public CPatternTemplateMatchCrl09File {
 public:
  int check4run();
  // The search and the filing of its marker class in one call.
  int patternTemplateMatch();
  // The search alone (safe on a worker: it shows nothing and files nothing). A failed search
  // gives 0 and the marks found until then, without name and sampling rate, which are filed all
  // the same; a stopped one gives 0 and no marks. `message` gets what the user should be told.
  int patternTemplateMatchCompute(std::unique_ptr<CMarkerDataqv>& marks, CString& message);
  // Adds the marker class of a finished search to the dataset's pattern marks (UI thread).
  int fileMarkerClass(std::unique_ptr<CMarkerDataqv> marks);
};
