// The data-set model's readers of recorded trials and data-set files, kept apart from the
// acquisition channel's headers.
#pragma once

#include "afx/String.h"

#include <vector>

namespace qzfmtest {
// The samples of channel c of a trial file as the data-set model reads them (empty when it
// cannot).
std::vector<double> dataSetReaderSamples(const CString& path, int c);
// The number of trials the data-set model reads from a .mega file, -1 when it cannot.
int dataSetModelTrialCount(const CString& megaPath);
}  // namespace qzfmtest
