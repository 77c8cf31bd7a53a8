// The report's built-in vocabulary: the three report templates the setup window starts with,
// the built-in report sample, and the date written into the templates' "Report Date" items.
#pragma once

#include "records/medimage_report/ReportTemplate.h"

#include <memory>
#include <vector>

namespace medreport {

// The current date in UTC as year-month-day without leading zeros ("2024-3-7").
CString reportDate();
// The English, the Chinese-language and the hospital template, in that order; `date` is the
// value of their item 103.
std::vector<std::unique_ptr<CReportTemplate>> builtinTemplates(const CString& date);
// The sample "Epi MEG".
std::unique_ptr<CReportSample> builtinSample();

}  // namespace medreport
