// Clearing the valid flags of the report's information records.
#include "records/medimage_report/ReportDefines.h"

namespace {
// Marks the entries of the report's information records as not filled by clearing their valid
// flags; texts and numbers stay, so an old value still lies behind a cleared flag. The methods for
// the array records forward to one template that fits any entry count, and each method returns 1.
template <size_t N>
int clearFlags(REPORT_INF_RECORD<N>& record) {
  for (REPORT_INF_ENTRY& e : record.entries) e.valid = false;
  return 1;
}
}  // namespace

int CReportDefines::initPatientInfo(PATIENT_INF& record) { return clearFlags(record); }
int CReportDefines::initApplyInfo(APPLY_INF& record) { return clearFlags(record); }
int CReportDefines::initTestInfo(TEST_INF_STRUCT& record) { return clearFlags(record); }
int CReportDefines::initTestInfoFunct(TEST_INF_FUNCT& record) { return clearFlags(record); }
int CReportDefines::initReportInfo(REPORT_INF& record) { return clearFlags(record); }

// TEST_FIND is not a REPORT_INF_RECORD, so its loose flags are cleared by name around the four
// texts.
int CReportDefines::initTestFind(TEST_FIND& record) {
  record.value1Valid = false;
  record.value2Valid = false;
  for (REPORT_INF_ENTRY& e : record.texts) e.valid = false;
  record.lastValid = false;
  return 1;
}
