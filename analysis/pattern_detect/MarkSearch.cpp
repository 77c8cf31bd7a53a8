// The trial loop, filing, parameter archive and run of the mark searches.
#include "analysis/pattern_detect/MarkSearch.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <new>
#include <vector>

namespace marksearch {

// Carries a mark search from trial loop to filing. searchTrials collects the marks of the chosen
// trials into one set, fileMarks hands a set to the marker manager, and runAndFile joins a
// computation to a filing step, both passed in as functions. The set travels as a unique_ptr, so
// it is freed wherever it isn't accepted. serializeParameters stands apart and frames the
// parameter archive.
int searchTrials(CMEGDataqv* data, int scope, const CString& name, CMDTrialqv*& current,
                 const SearchTrial& searchTrial, std::unique_ptr<CMarkerDataqv>& marks, int& failedTrial) {
  failedTrial = -1;
  std::vector<int> trials;
  if (scope == 1) {
    trials.push_back(data->getCurrentTrialIndx());
  } else {
    for (int t = 0; t < data->getTotalTrial(); ++t) trials.push_back(t);
  }
  auto out = std::unique_ptr<CMarkerDataqv>(new (std::nothrow) CMarkerDataqv);
  if (!out) return 0;
  for (int t : trials) {
    CMDTrialqv* trial = data->getTrialqv(t);
    // A trial the dataset can't give is skipped, not counted as a failure.
    if (!trial) continue;
    current = trial;
    if (!searchTrial(trial, t, out.get())) {
      // With trials 0 to 4 and a failure in trial 2, failedTrial is 2, the set holds what trials 0
      // to 2 added, and 3 and 4 aren't searched.
      failedTrial = t;
      marks = std::move(out);
      return 0;
    }
  }
  out->m_dSampleRate = data->getSampleRate();
  out->m_strName = name;
  marks = std::move(out);
  return 1;
}

int fileMarks(CMarkerManagerqv* manager, std::unique_ptr<CMarkerDataqv> marks) {
  if (!marks || !manager) return 0;
  // Ownership is released only after the manager accepts; on a negative result the unique_ptr
  // still deletes the set.
  if (manager->addMarker(marks.get()) < 0) return 0;
  marks.release();
  return 1;
}

int serializeParameters(CArchive& ar, int version, const std::function<int(CArchive&)>& body) {
  if (ar.IsStoring()) {
    ar << CString("THRESHOLDPARAMETER") << version;
    body(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  // Tag and version are checked before body runs, so a refused file changes no parameters through
  // it.
  if (tag != CString("THRESHOLDPARAMETER")) {
    AfxMessageBox(CString("Unknown ThresholdDetector09File file!"));
    return 0;
  }
  int stored = 0;
  ar >> stored;
  if (stored != version) {
    AfxMessageBox(CString("ThresholdDetector09File format error!"));
    return 0;
  }
  return body(ar);
}

int runAndFile(std::atomic<int>& stop,
               const std::function<int(std::unique_ptr<CMarkerDataqv>&, CString&)>& compute,
               const std::function<int(std::unique_ptr<CMarkerDataqv>)>& file) {
  stop.store(0);
  std::unique_ptr<CMarkerDataqv> marks;
  CString message;
  if (!compute(marks, message)) {
    // Partial marks are filed before the message box, which blocks until it is closed; the run
    // still returns 0 even if that filing succeeds.
    if (marks) file(std::move(marks));
    if (!message.IsEmpty()) AfxMessageBox(message);
    return 0;
  }
  return file(std::move(marks));
}

}  // namespace marksearch
