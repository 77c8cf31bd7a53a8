// The information records that other libraries fill and hand to the report facade (patient,
// application, structural and functional test, findings, report), and CReportDefines, which
// clears their valid flags so that a caller fills only the entries it has.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <array>

// One entry of an information record: a text, or for the entries that hold a number a signed
// 64-bit value written into its item as decimal digits; copied only when `valid` is set.
struct REPORT_INF_ENTRY {
  CString text;
  INT64 number = 0;
  bool valid = false;
};

template <size_t N>
struct REPORT_INF_RECORD {
  std::array<REPORT_INF_ENTRY, N> entries;
  REPORT_INF_ENTRY& operator[](size_t i) { return entries[i]; }
  const REPORT_INF_ENTRY& operator[](size_t i) const { return entries[i]; }
};

// 0 name, 1 sex, 2 age, 4 (number) hospital ID, 10.
struct PATIENT_INF : REPORT_INF_RECORD<11> {};
// 0 applying doctor, 1 applying department, 4 diagnosis, 7 clinical information.
struct APPLY_INF : REPORT_INF_RECORD<10> {};
// 0 scanner, 3 modality, 4 scan type, 5 protocol, 6 contrast agent, 7, 8 (number) image ID,
// 10, 11 scan information, 12.
struct TEST_INF_STRUCT : REPORT_INF_RECORD<13> {};
// 0, 3, 4, 5, 7, 8 (number).
struct TEST_INF_FUNCT : REPORT_INF_RECORD<13> {};
// 0 reporter, 3 diagnosis 1, 4 diagnosis 2, 7 report information.
struct REPORT_INF : REPORT_INF_RECORD<10> {};

// Two values with their flags, four texts (the fourth is the findings) and reserved fields
// closed by a last flag; only the findings are read.
struct TEST_FIND {
  INT32 value1 = 0;
  bool value1Valid = false;
  INT32 value2 = 0;
  bool value2Valid = false;
  std::array<REPORT_INF_ENTRY, 4> texts;
  REPORT_INF_ENTRY& findings() { return texts[3]; }
  const REPORT_INF_ENTRY& findings() const { return texts[3]; }
  INT32 reserved1 = 0;
  INT32 reserved2 = 0;
  bool lastValid = false;
};

class CReportDefines {
 public:
  // Each clears every valid flag of the record, leaving texts and numbers; 1.
  int initPatientInfo(PATIENT_INF& record);
  int initApplyInfo(APPLY_INF& record);
  int initTestInfo(TEST_INF_STRUCT& record);
  int initTestInfoFunct(TEST_INF_FUNCT& record);
  int initTestFind(TEST_FIND& record);
  int initReportInfo(REPORT_INF& record);
};
