// CFileTools, CFileToolsqv: the bare name of a file from its path.
#pragma once

#include "afx/String.h"

class CFileTools {
 public:
  // "Non" for an empty path; else the part after the last separator without its last four
  // characters (a dot and a three-letter extension), empty when nothing is left.
  CString getFileName4FilePath(CString path);
};

class CFileToolsqv : public CFileTools {};
