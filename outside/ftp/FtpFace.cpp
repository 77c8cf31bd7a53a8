// The FTP client facade.
#include "outside/ftp/FtpFace.h"

#include "afx/Collections.h"
#include "outside/ftp/DlgFtpMain.h"

// The answer of DoModal is not used: files fetched before the user pressed Cancel are still in
// m_fetched and count.
int Cftpfaceqv::showFtpMainDoMo(CString folder, CStringArray* fetched, CWnd* mainWindow) {
  CDlgFtpMain dialog(mainWindow);
  dialog.m_startFolder = folder;
  dialog.DoModal();
  if (fetched != nullptr) {
    for (const auto& path : dialog.m_fetched) fetched->Add(path);
  }
  return static_cast<int>(dialog.m_fetched.size());
}
