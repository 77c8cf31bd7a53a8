// What the threshold detector and the pattern-template search share of a run: the trials it
// covers, the marks it makes trial by trial, the filing of those marks with the dataset, and
// the frame of their parameter archive.
#pragma once

#include "afx/String.h"

#include <atomic>
#include <functional>
#include <memory>

class CArchive;
class CMarkerDataqv;
class CMarkerManagerqv;
class CMDTrialqv;
class CMEGDataqv;

namespace marksearch {

// One trial's search: marks of the trial (its index in the dataset) added to the set; 0 when it
// stopped or failed.
using SearchTrial = std::function<int(CMDTrialqv* trial, int index, CMarkerDataqv* marks)>;

// searchTrial over the current trial (scope 1) or every trial, into a new set of marks; the
// trial under search is kept in `current`. The first trial that fails ends the search: 0, its
// index in failedTrial, and the set as filled so far, with the defaults' name and rate, in
// `marks` (failedTrial -1 and no set when it could not be made). Else 1 and the set, named and
// at the dataset's sampling rate, in `marks`.
int searchTrials(CMEGDataqv* data, int scope, const CString& name, CMDTrialqv*& current,
                 const SearchTrial& searchTrial, std::unique_ptr<CMarkerDataqv>& marks, int& failedTrial);

// The marks added to the manager, which owns them from then on; 0 (and the marks dropped) when
// there are none or the manager refuses them.
int fileMarks(CMarkerManagerqv* manager, std::unique_ptr<CMarkerDataqv> marks);

// The parameter archive of both searches: the tag "THRESHOLDPARAMETER" and the version, then
// body; loading another tag or version is a message and 0. Storing flushes after the body.
int serializeParameters(CArchive& ar, int version, const std::function<int(CArchive&)>& body);

// A run on the user-interface thread: the stop cleared, compute, then its marks filed (those
// that a failed computation hands back too) and, when it failed, its message shown (when it says
// something); 1 when it succeeded and its marks were filed.
int runAndFile(std::atomic<int>& stop,
               const std::function<int(std::unique_ptr<CMarkerDataqv>&, CString&)>& compute,
               const std::function<int(std::unique_ptr<CMarkerDataqv>)>& file);

}  // namespace marksearch
