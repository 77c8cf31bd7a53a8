// The FTP client window.
#include "outside/ftp/DlgFtpMain.h"

#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

namespace fs = std::filesystem;

// The settings section that saveSettings writes and OnInitDialog reads back; the key names in the
// two methods must stay equal.
const CString kSection("FtpClient");

afxui::DialogTemplate ftpTemplate() {
  using C = afxui::Control;
  using D = CDlgFtpMain;
  // No control carries IDOK: the window ends with IDOK solely from OnDone, after a complete batch.
  // The ids given here are the ones the message map, setBusy and the text calls use.
  return afxui::DialogTemplate{
      .id = D::IDD,
      .caption = "FTP Download",
      .cx = 330,
      .cy = 262,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {IDC_STATIC, C::Text, "Server (host or URL):", 7, 9, 76, 8},
          {D::IDC_FTP_SERVER, C::Edit, "", 86, 7, 160, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {IDC_STATIC, C::Text, "Port:", 252, 9, 20, 8},
          {D::IDC_FTP_PORT, C::Edit, "", 274, 7, 49, 14, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP},
          {IDC_STATIC, C::Text, "User:", 7, 27, 76, 8},
          {D::IDC_FTP_USER, C::Edit, "", 86, 25, 90, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {IDC_STATIC, C::Text, "Password:", 182, 27, 36, 8},
          {D::IDC_FTP_PASSWORD, C::Edit, "", 220, 25, 103, 14, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP},
          {D::IDC_FTP_PLAIN, C::CheckBox, "Plain FTP without TLS (only for old servers)", 86, 43, 237, 10, WS_TABSTOP},
          {D::IDC_FTP_WARNING, C::Text, "", 86, 55, 237, 8},
          {IDC_STATIC, C::Text, "Remote folder:", 7, 69, 76, 8},
          {D::IDC_FTP_REMOTE, C::Edit, "", 86, 67, 177, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {D::IDC_FTP_LIST, C::PushButton, "Connect/List", 268, 67, 55, 14, WS_TABSTOP},
          {D::IDC_FTP_FILES, C::ListBox, "", 7, 86, 316, 106,
           LBS_EXTENDEDSEL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
          {IDC_STATIC, C::Text, "Download into:", 7, 200, 76, 8},
          {D::IDC_FTP_LOCAL, C::Edit, "", 86, 198, 237, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {D::IDC_FTP_STATUS, C::Text, "", 7, 220, 316, 16},
          {D::IDC_FTP_DOWNLOAD, C::DefPushButton, "Download", 212, 241, 55, 14, WS_TABSTOP},
          {IDCANCEL, C::PushButton, "Cancel", 268, 241, 55, 14, WS_TABSTOP},
      }};
}

// Being a namespace-scope object, it builds the template and hands it over during static
// initialization, without a call from the dialog class.
const afxui::DialogTemplateRegistration registerFtp(ftpTemplate());

std::string utf8(const CString& s) { return s.toUtf8(); }
CString fromUtf8(const std::string& s) { return CString(s); }

// Uses the error_code overload, so an unreadable or missing path answers false instead of
// throwing. A symbolic link to a folder counts as a folder.
bool isFolder(const CString& path) {
  std::error_code ec;
  return !path.IsEmpty() && fs::is_directory(fs::path(utf8(path)), ec);
}

CString homeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? CString(home) : CString("/");
}

}  // namespace

// One worker run: a listing or a batch of downloads. The worker writes only here and posts.
struct CDlgFtpMain::Run {
  // One file of a batch. The window fills in the paths and overwrite before the start; the worker
  // then writes result alone, so OnProgress may read local while the batch runs.
  struct Job {
    std::string remote, local;
    bool overwrite = false;
    ftp::Result result;
  };
  // Decides which members a run uses: names and listResult for a listing, jobs for a download.
  bool listing = false;
  ftp::Site site;
  std::vector<Job> jobs;
  std::vector<std::string> names;
  ftp::Result listResult;
  // The one member the window thread writes while the worker runs, hence atomic.
  std::atomic<bool> cancel{false};
};

IMPLEMENT_DYNAMIC(CDlgFtpMain, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgFtpMain, CDialogEx)
  ON_BN_CLICKED(IDC_FTP_PLAIN, &CDlgFtpMain::OnPlainFtp)
  ON_BN_CLICKED(IDC_FTP_LIST, &CDlgFtpMain::OnList)
  ON_BN_CLICKED(IDC_FTP_DOWNLOAD, &CDlgFtpMain::OnDownload)
  ON_MESSAGE(WM_FTP_PROGRESS, &CDlgFtpMain::OnProgress)
  ON_MESSAGE(WM_FTP_DONE, &CDlgFtpMain::OnDone)
END_MESSAGE_MAP()

CDlgFtpMain::CDlgFtpMain(CWnd* parent) : CDialogEx(IDD, parent) {}

// The worker must have ended before the members go, so the flag is raised first to keep the wait
// short.
CDlgFtpMain::~CDlgFtpMain() {
  if (m_run) m_run->cancel = true;
  m_worker.wait();
}

void CDlgFtpMain::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FTP_FILES, m_files);
}

BOOL CDlgFtpMain::OnInitDialog() {
  // The base call comes first because it runs DoDataExchange, which binds m_files to the list box.
  CDialogEx::OnInitDialog();
  // The password is never read from or written to the settings.
  SetDlgItemText(IDC_FTP_SERVER, afx::profile::getString(kSection, "Server"));
  const int port = afx::profile::getInt(kSection, "Port", 0);
  SetDlgItemText(IDC_FTP_PORT, port > 0 ? CString(std::to_string(port)) : CString());
  SetDlgItemText(IDC_FTP_USER, afx::profile::getString(kSection, "User"));
  SetDlgItemText(IDC_FTP_REMOTE, afx::profile::getString(kSection, "RemoteFolder"));
  CheckDlgButton(IDC_FTP_PLAIN, afx::profile::getInt(kSection, "PlainFtp", 0) != 0 ? BST_CHECKED : BST_UNCHECKED);
  // Three choices in order: the caller's folder, the folder of the last use, the home folder. The
  // first two are taken only when they exist on the disk now.
  CString local = m_startFolder;
  if (!isFolder(local)) local = afx::profile::getString(kSection, "LocalFolder");
  if (!isFolder(local)) local = homeFolder();
  SetDlgItemText(IDC_FTP_LOCAL, local);
  // Setting the check mark from code sends no click, so the warning is brought in step by hand.
  OnPlainFtp();
  setStatus("Enter the server and press Connect/List.");
  return TRUE;
}

void CDlgFtpMain::OnPlainFtp() {
  SetDlgItemText(IDC_FTP_WARNING, IsDlgButtonChecked(IDC_FTP_PLAIN) == BST_CHECKED
                                      ? CString("Warning: the password and the files travel unencrypted.")
                                      : CString());
}

// Copies the fields into a plain value on the window's thread, so the worker never has to touch a
// control.
ftp::Site CDlgFtpMain::siteFromControls() const {
  ftp::Site site;
  site.server = utf8(GetDlgItemText(IDC_FTP_SERVER));
  site.port = std::atoi(utf8(GetDlgItemText(IDC_FTP_PORT)).c_str());
  // Port 0 means that none was given: an empty field and 70000 both end as 0, and parseSite then
  // adds no port to the address.
  if (site.port < 0 || site.port > 65535) site.port = 0;
  site.user = utf8(GetDlgItemText(IDC_FTP_USER));
  site.password = utf8(GetDlgItemText(IDC_FTP_PASSWORD));
  site.remoteFolder = utf8(GetDlgItemText(IDC_FTP_REMOTE));
  site.plainFtp = IsDlgButtonChecked(IDC_FTP_PLAIN) == BST_CHECKED;
  return site;
}

// Takes the values from siteFromControls, so an out-of-range port is stored as an empty text, not
// as typed.
void CDlgFtpMain::saveSettings() const {
  const ftp::Site site = siteFromControls();
  afx::profile::setString(kSection, "Server", fromUtf8(site.server));
  afx::profile::setString(kSection, "Port", site.port > 0 ? CString(std::to_string(site.port)) : CString());
  afx::profile::setString(kSection, "User", fromUtf8(site.user));
  afx::profile::setString(kSection, "RemoteFolder", fromUtf8(site.remoteFolder));
  afx::profile::setString(kSection, "PlainFtp", site.plainFtp ? CString("1") : CString("0"));
  afx::profile::setString(kSection, "LocalFolder", GetDlgItemText(IDC_FTP_LOCAL));
}

void CDlgFtpMain::setStatus(const CString& text) { SetDlgItemText(IDC_FTP_STATUS, text); }

// Locks the inputs for the length of a run. Cancel is left out of the list on purpose, since it
// has to stay usable to stop the worker.
void CDlgFtpMain::setBusy(bool busy) {
  for (int id : {IDC_FTP_SERVER, IDC_FTP_PORT, IDC_FTP_USER, IDC_FTP_PASSWORD, IDC_FTP_PLAIN, IDC_FTP_REMOTE,
                 IDC_FTP_LIST, IDC_FTP_FILES, IDC_FTP_LOCAL, IDC_FTP_DOWNLOAD}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(!busy);
  }
}

bool CDlgFtpMain::start(std::shared_ptr<Run> run) {
  const HWND target = GetSafeHwnd();
  // The worker's function holds its own shared_ptr to the run and a copy of the window handle, not
  // the dialog, so the run's data lives until both sides have let go of it.
  const bool started = m_worker.start(target, WM_FTP_DONE, [run, target] {
    if (run->listing) {
      run->listResult = ftp::listFolder(run->site, run->names, &run->cancel);
      return;
    }
    // The flag is looked at before each file, so files after a stop keep an empty result. A failed
    // file does not end the batch.
    for (size_t i = 0; i < run->jobs.size() && !run->cancel; ++i) {
      // Starts at the clock's zero point, so the first progress call of a file is normally posted
      // at once.
      auto last = std::chrono::steady_clock::time_point();
      // Posts rather than sends: the destructor waits for the worker on the window's thread, and a
      // sent message would make the two wait for each other.
      auto progress = [&](std::uint64_t done, std::uint64_t) {
        const auto now = std::chrono::steady_clock::now();
        // Limits the messages to about ten a second for a file. Calls at 0, 40, 99 and 120 ms post
        // at 0 and 120.
        if (now - last < std::chrono::milliseconds(100)) return;
        last = now;
        ::PostMessage(target, WM_FTP_PROGRESS, static_cast<WPARAM>(i), static_cast<LPARAM>(done));
      };
      auto& job = run->jobs[i];
      job.result = ftp::fetchFile(run->site, job.remote, job.local, job.overwrite, progress, &run->cancel);
    }
  });
  if (!started) {
    setStatus("The transfer could not be started.");
    return false;
  }
  // Set after the worker has started, which is in time: the done message is handled on this same
  // thread, after the current handler has returned. A failed start leaves m_run as it was.
  m_run = std::move(run);
  setBusy(true);
  return true;
}

void CDlgFtpMain::OnList() {
  if (m_worker.busy()) return;
  auto run = std::make_shared<Run>();
  run->listing = true;
  run->site = siteFromControls();
  // Checked before anything is saved or cleared, so a bad address changes neither the settings nor
  // the shown list.
  const std::string problem = ftp::siteProblem(run->site);
  if (!problem.empty()) {
    setStatus(fromUtf8(problem));
    return;
  }
  saveSettings();
  // OnDone appends the names, so the old listing has to go first; after a failed listing the box
  // stays empty.
  m_files.ResetContent();
  setStatus("Connecting...");
  start(std::move(run));
}

void CDlgFtpMain::OnDownload() {
  if (m_worker.busy()) return;
  // GetSelCount answers a negative number on an error; the maximum turns that into an empty
  // selection.
  std::vector<int> rows(static_cast<size_t>(std::max(m_files.GetSelCount(), 0)));
  if (rows.empty()) {
    setStatus("Choose the files to download in the list.");
    return;
  }
  m_files.GetSelItems(static_cast<int>(rows.size()), rows.data());
  const CString folder = GetDlgItemText(IDC_FTP_LOCAL);
  if (!isFolder(folder)) {
    setStatus("The local folder " + folder + " does not exist.");
    return;
  }
  auto run = std::make_shared<Run>();
  run->site = siteFromControls();
  CString refused;
  for (int row : rows) {
    CString name;
    m_files.GetText(row, name);
    // The names come from the server. localPathFor gives no path for one that would not land
    // directly in the folder.
    const auto local = ftp::localPathFor(utf8(folder), utf8(name));
    if (!local) {
      refused += (refused.IsEmpty() ? "" : ", ") + name;
      continue;
    }
    Run::Job job;
    job.remote = utf8(name);
    job.local = *local;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link also counts as an existing file
    // and leads to the question.
    if (fs::exists(fs::symlink_status(fs::path(job.local), ec))) {
      const int answer = AfxMessageBox(fromUtf8(job.local) + " exists already. Replace it?", MB_YESNOCANCEL | MB_ICONQUESTION);
      // Cancel drops the whole batch. Nothing is lost, because the worker starts only after all
      // the questions.
      if (answer == IDCANCEL) {
        setStatus("Nothing was downloaded.");
        return;
      }
      // No skips this one file and goes on with the rest.
      if (answer != IDYES) continue;
      // Set only after a Yes. A file that appears after this check still has overwrite false, and
      // fetchFile then refuses to replace it.
      job.overwrite = true;
    }
    run->jobs.push_back(std::move(job));
  }
  if (!refused.IsEmpty()) AfxMessageBox("These names cannot be used for local files and are skipped: " + refused);
  // Also keeps OnDone from seeing an empty batch, where 0 of 0 fetched would count as complete and
  // close the window.
  if (run->jobs.empty()) {
    setStatus("Nothing was downloaded.");
    return;
  }
  saveSettings();
  setStatus("Downloading...");
  start(std::move(run));
}

LRESULT CDlgFtpMain::OnProgress(WPARAM index, LPARAM done) {
  // A message may arrive when no run is held, so the run and the index are checked before jobs is
  // read.
  if (!m_run || m_run->listing || index >= m_run->jobs.size()) return 0;
  CString text;
  // The index counts from 0 and is shown from 1; bytes are cut to whole KB, so 1536000 bytes show
  // as 1500 KB.
  text.Format("Fetching %s (%d of %d): %lld KB", fromUtf8(fs::path(m_run->jobs[index].local).filename().string()).GetString(),
              static_cast<int>(index) + 1, static_cast<int>(m_run->jobs.size()), static_cast<long long>(done / 1024));
  setStatus(text);
  return 0;
}

LRESULT CDlgFtpMain::OnDone(WPARAM, LPARAM) {
  if (!m_run) return 0;
  // Takes the run out of the member first: m_run is then empty, so the window counts as idle,
  // while the local pointer keeps the results alive to the end of this method.
  const std::shared_ptr<Run> run = std::move(m_run);
  setBusy(false);
  if (run->listing) {
    if (!run->listResult.ok) {
      setStatus(run->listResult.cancelled ? CString("Listing cancelled.")
                                          : "The folder could not be listed: " + fromUtf8(run->listResult.error));
      return 0;
    }
    for (const auto& name : run->names) m_files.AddString(fromUtf8(name));
    CString text;
    text.Format("%d files in the folder.", static_cast<int>(run->names.size()));
    setStatus(text);
    return 0;
  }
  int fetched = 0;
  CString failures;
  for (const auto& job : run->jobs) {
    if (job.result.ok) {
      // Grows over the runs of one window, so files of an earlier, partly failed batch stay in the
      // answer to the caller.
      m_fetched.push_back(fromUtf8(job.local));
      ++fetched;
    } else if (!job.result.error.empty() && !job.result.cancelled) {
      failures += "\n" + fromUtf8(fs::path(job.local).filename().string()) + ": " + fromUtf8(job.result.error);
    }
  }
  CString text;
  text.Format("%d of %d files fetched.", fetched, static_cast<int>(run->jobs.size()));
  if (run->cancel) text += " Stopped.";
  setStatus(text);
  if (!failures.IsEmpty()) AfxMessageBox("Some files could not be fetched:" + failures, MB_ICONWARNING);
  // One missing file keeps the window open for another try: 4 of 5 stays, 5 of 5 closes.
  if (fetched == static_cast<int>(run->jobs.size())) EndDialog(IDOK);
  return 0;
}

// Enter in an edit field must not close the window.
void CDlgFtpMain::OnOK() {}

// Cancel stops a running transfer and keeps the window; otherwise it closes the window.
void CDlgFtpMain::OnCancel() {
  if (m_worker.busy() && m_run) {
    // Just raises the flag. The worker notices it at its next check and ends, and OnDone then
    // unlocks the controls.
    m_run->cancel = true;
    setStatus("Stopping...");
    return;
  }
  EndDialog(IDCANCEL);
}
