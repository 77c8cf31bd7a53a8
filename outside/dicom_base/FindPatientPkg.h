// The find-patient query a DICOM client sends to its picture server: the patient's name and ID.
#pragma once

#include "afx/Archive.h"
#include "afx/String.h"

#include <cstdint>

class CFindPatientPkg {
 public:
  CFindPatientPkg() = default;
  virtual ~CFindPatientPkg() = default;

  // Stores or loads the name (an archive string) then the ID (uint32); 1 on success. A load
  // reads into temporaries and changes the record only when both fields were read.
  int serialize(CArchive& ar);

  CString m_strPatientName;
  uint32_t m_nPatientID = 0;
};
