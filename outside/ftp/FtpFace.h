// Cftpfaceqv: the facade of the FTP client: its modal window fetches files from an FTP server
// (TLS by default) into a local folder.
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

  // Shows the window owned by mainWindow, starting in the local folder `folder` when it exists.
  // The local paths of the fetched files are added to fetched; the answer is their number, so
  // nonzero when files were fetched.
  int showFtpMainDoMo(CString folder, CStringArray* fetched, CWnd* mainWindow);
};
