// The FTP client's modal window: a server, its folder listing, a multiple selection of files and
// the local folder they are fetched into. Connections and transfers run on a worker that only
// posts to the window, so the window stays responsive and Cancel stops a running transfer.
#pragma once

#include "afxui/afxui.h"
#include "afxui/DialogWorker.h"
#include "outside/ftp/FtpTransfer.h"

#include <memory>
#include <string>
#include <vector>

class CDlgFtpMain : public CDialogEx {
  DECLARE_DYNAMIC(CDlgFtpMain)
 public:
  enum { IDD = 4810 };
  enum {
    IDC_FTP_SERVER = 4811,
    IDC_FTP_PORT = 4812,
    IDC_FTP_USER = 4813,
    IDC_FTP_PASSWORD = 4814,
    IDC_FTP_PLAIN = 4815,
    IDC_FTP_WARNING = 4816,
    IDC_FTP_REMOTE = 4817,
    IDC_FTP_LIST = 4818,
    IDC_FTP_FILES = 4819,
    IDC_FTP_LOCAL = 4820,
    IDC_FTP_DOWNLOAD = 4821,
    IDC_FTP_STATUS = 4822,
  };
  // Posted by the worker: progress (wParam file index, lParam bytes so far) and the end of a run.
  static constexpr UINT WM_FTP_PROGRESS = WM_APP + 0x2F1;
  static constexpr UINT WM_FTP_DONE = WM_APP + 0x2F2;

  explicit CDlgFtpMain(CWnd* parent = nullptr);
  ~CDlgFtpMain() override;

  // In: the folder to download into when it exists. Out: the local paths of the fetched files.
  CString m_startFolder;
  std::vector<CString> m_fetched;

  struct Run;  // what one worker run does and found, shared with the worker

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;
  void OnPlainFtp();
  void OnList();
  void OnDownload();
  LRESULT OnProgress(WPARAM index, LPARAM done);
  LRESULT OnDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  ftp::Site siteFromControls() const;
  void saveSettings() const;
  void setBusy(bool busy);
  void setStatus(const CString& text);
  bool start(std::shared_ptr<Run> run);

  CListBox m_files;
  CDialogWorker m_worker;
  std::shared_ptr<Run> m_run;
};
