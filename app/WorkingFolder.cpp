// Working folders: <root>/<host>-<pid>/<n>/, so that a folder names the process that owns it
// and the folders of a process that is gone can be told from those of one that runs.
#include "app/WorkingFolder.h"

#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string hostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof(name) - 1) != 0 || !name[0]) return "localhost";
  std::string host(name);
  for (char& c : host)
    if (c == '/') c = '_';
  return host;
}

std::string processFolderName(long pid) { return hostName() + "-" + std::to_string(pid); }

bool processRuns(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The process number of a folder named "<this host>-<pid>", else 0 (another machine's, or not
// a working folder at all).
long ownerOnThisHost(const std::string& name) {
  const std::string host = hostName() + "-";
  if (name.size() <= host.size() || name.compare(0, host.size(), host) != 0) return 0;
  const std::string digits = name.substr(host.size());
  if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::strtol(digits.c_str(), nullptr, 10);
}

}  // namespace

CWorkingFolder::~CWorkingFolder() { remove(); }

CWorkingFolder::CWorkingFolder(CWorkingFolder&& other) noexcept : m_path(other.m_path) { other.m_path.Empty(); }

CWorkingFolder& CWorkingFolder::operator=(CWorkingFolder&& other) noexcept {
  if (this != &other) {
    remove();
    m_path = other.m_path;
    other.m_path.Empty();
  }
  return *this;
}

CString CWorkingFolder::root() {
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty()) return CString();
  return CString(cache.toUtf8().constData()) + u"/Soravex/working";
}

bool CWorkingFolder::make(CString* why) {
  remove();
  const CString base = root();
  if (base.IsEmpty()) {
    if (why) *why = u"The user's cache folder is not known.";
    return false;
  }
  const fs::path process = fs::path(base.toUtf8()) / processFolderName(::getpid());
  std::error_code ec;
  fs::create_directories(process, ec);
  if (ec) {
    if (why) why->Format("The working folder %s cannot be made: %s", process.string().c_str(), ec.message().c_str());
    return false;
  }
  // One number a folder for the life of the process; a number in use (left by an earlier
  // process of the same number) is passed over.
  static unsigned long next = 0;
  for (int attempt = 0; attempt < 10000; ++attempt) {
    const fs::path folder = process / std::to_string(++next);
    if (fs::create_directory(folder, ec)) {
      m_path = CString(folder.string().c_str()) + u"/";
      return true;
    }
    if (ec) break;
  }
  if (why)
    why->Format("The working folder cannot be made in %s: %s", process.string().c_str(),
                ec ? ec.message().c_str() : "no free name");
  return false;
}

bool CWorkingFolder::holds(const CString& file) const {
  return isMade() && file.GetLength() > m_path.GetLength() && file.Left(m_path.GetLength()) == m_path;
}

void CWorkingFolder::remove() {
  if (m_path.IsEmpty()) return;
  const fs::path folder = fs::path(m_path.toUtf8()).parent_path();
  m_path.Empty();
  std::error_code ec;
  fs::remove_all(folder, ec);
  // The process's folder goes with its last document folder (it is made again when needed).
  fs::remove(folder.parent_path(), ec);
}

int CWorkingFolder::removeStale() {
  const CString base = root();
  if (base.IsEmpty()) return 0;
  std::error_code ec;
  fs::directory_iterator it(fs::path(base.toUtf8()), ec);
  if (ec) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    if (!entry.is_directory(ec) || entry.is_symlink(ec)) continue;
    const long pid = ownerOnThisHost(entry.path().filename().string());
    if (pid <= 0 || pid == static_cast<long>(::getpid()) || processRuns(pid)) continue;
    if (fs::remove_all(entry.path(), ec) != static_cast<std::uintmax_t>(-1) && !ec) ++removed;
  }
  return removed;
}
