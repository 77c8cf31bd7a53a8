#include "records/patient_record/PatientRecordFace.h"

int CPatientRecordFaceqv::showPatientRecordDlg(CWnd*, CString) { return 1; }
