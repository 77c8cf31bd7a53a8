// A trial's copy filtered with the dataset filter, for the analyses and scans that filter the
// trials they read without changing them.
#pragma once

#include <memory>

class CMDTrialqv;
class CMEGFilter09FilterSelection;

namespace dataprocess {

// A copy that reads as the trial does: every channel's information, samples and raw backup, and
// the trial's identity (without its file), goodness, trigger mark, sensor layout and head
// localisation; none of its spectra, images or results. Null when memory is short.
std::unique_ptr<CMDTrialqv> copyTrialData(const CMDTrialqv& trial);

// copyTrialData filtered and offset with the filter's current settings, as filterOffsetMEGTrl
// does to a trial in place; null when the copy cannot be made or the filter fails. The trial is
// not changed, and the filter is left pointing at the trial it pointed at before.
std::unique_ptr<CMDTrialqv> filteredTrialCopy(CMEGFilter09FilterSelection& filter, const CMDTrialqv& trial);

}  // namespace dataprocess
