// Cftpfaceqv: the facade of the FTP client. Its window is not built yet: it fetches nothing and
// answers 0.
#pragma once

#include "afx/String.h"

class CStringArray;
class CWnd;

class Cftpfaceqv {
 public:
  Cftpfaceqv() = default;
  Cftpfaceqv(const Cftpfaceqv&) = delete;
  Cftpfaceqv& operator=(const Cftpfaceqv&) = delete;
  virtual ~Cftpfaceqv() = default;

  // Nonzero when files were fetched; their local paths go to fetched.
  int showFtpMainDoMo(CString folder, CStringArray* fetched, CWnd* mainWindow);
};
