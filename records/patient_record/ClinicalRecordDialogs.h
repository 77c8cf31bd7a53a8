// Further forms of the patient record library: the clinical history, the physical examination
// and the MEG/EEG test record (plain forms without field exchange), and a second sheet of the
// patient and hospital pages that opens centred with both pages marked changed.
#pragma once

#include "afxui/Dialog.h"
#include "records/patient_record/PatientRecordPages.h"

class CDlgClinicalHistory : public CDialog {
  DECLARE_DYNAMIC(CDlgClinicalHistory)
 public:
  enum {
    IDD = 12050,
    IDC_PATIENT = 12051, IDC_DOCTOR = 12052, IDC_ADMISSION = 12053, IDC_COMPLAINTS = 12054,
    IDC_PRESENT_HISTORY = 12055, IDC_PAST_HISTORY = 12056, IDC_FAMILY_HISTORY = 12057, IDC_EXAMINATIONS = 12058,
    IDC_TESTS = 12059, IDC_DIAGNOSIS = 12060,
  };
  explicit CDlgClinicalHistory(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
};

class CDlgClinicalPhysicalExam : public CDialog {
  DECLARE_DYNAMIC(CDlgClinicalPhysicalExam)
 public:
  enum {
    IDD = 12061,
    // The eight choice boxes, in the order of their labels.
    IDC_FIRST_CHOICE = 12062,
  };
  static constexpr int kChoices = 8;
  explicit CDlgClinicalPhysicalExam(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  // The label of choice box k (0 to 7).
  static const char* choiceLabel(int k);
};

class CDlgMegEegRecord : public CDialog {
  DECLARE_DYNAMIC(CDlgMegEegRecord)
 public:
  enum {
    IDD = 12071,
    IDC_REQUEST = 12072, IDC_REQUEST_DATE = 12073, IDC_TEST = 12074, IDC_TEST_DATE = 12075, IDC_FINDINGS = 12076,
    IDC_REPORT = 12077, IDC_REPORT_DATE = 12078, IDC_SPONTANEOUS = 12079, IDC_SEF = 12080, IDC_AEF = 12081,
    IDC_VEF = 12082, IDC_LANGUAGE = 12083,
  };
  explicit CDlgMegEegRecord(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
};

// The patient and hospital pages in a sheet of their own; the caller attaches their records
// (m_pagePatient.m_pPatientData, m_pageHospital.m_pHospitalRecord) before DoModal.
class CPSheetScanRecords : public CPatientRecordSheet {
  DECLARE_DYNAMIC(CPSheetScanRecords)
 public:
  CPSheetScanRecords(const CString& caption, CWnd* parent);

  CPagePatientRecords m_pagePatient;
  CPageHospitalRecords m_pageHospital;

 protected:
  BOOL OnInitDialog() override;
};
