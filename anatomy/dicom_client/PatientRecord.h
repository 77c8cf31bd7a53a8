// The patient record that a find-patient reply carries is the record library's own facade.
#pragma once

#include "records/patient_record/PatientRecordFace.h"
