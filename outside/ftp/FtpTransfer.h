// The transfers of the FTP client on libcurl, apart from its window: listing a remote folder,
// fetching one file into a local folder, and the rules that keep remote names inside that folder.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ftp {

// Where to connect. `server` is a host name or a URL (ftp://, ftps:// or file://); the password
// is handed to libcurl only and never kept anywhere else.
struct Site {
  std::string server;
  int port = 0;  // 0: the scheme's own port
  std::string user;
  std::string password;
  std::string remoteFolder;
  // Plain FTP without TLS; only for old servers the user chose it for.
  bool plainFtp = false;
};

struct Result {
  bool ok = false;
  bool cancelled = false;
  std::string error;  // libcurl's reason, without the password
};

// The URL of the remote folder (with a trailing slash), or of `name` inside it when given.
// Empty when the server is empty, names another scheme or carries a user or password in it.
std::string folderUrl(const Site& site, const std::string& name = std::string());
// Why folderUrl refused the site (empty when it accepts it).
std::string siteProblem(const Site& site);

// The local file name of a remote entry: its last path component, refused (nullopt) when that is
// empty, "." or "..", or holds a backslash, a NUL or another control character.
std::optional<std::string> safeLocalName(const std::string& remoteName);
// folder/safe name, or nullopt when the name is refused or the result would leave the folder.
std::optional<std::string> localPathFor(const std::string& folder, const std::string& remoteName);

// The file names of a name-only listing (one a line, CR LF or LF), last components, without
// empty lines, "." and "..", sorted and without repeats.
std::vector<std::string> parseNameList(const std::string& text);

// Called during a transfer with the bytes so far and the expected total (0 when unknown).
using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Lists the file names of the remote folder. A file:// folder is read from the disk (libcurl
// does not list local folders), every entry that is not a folder; other sites by a name-only
// listing.
Result listFolder(const Site& site, std::vector<std::string>& names, const std::atomic<bool>* cancel = nullptr);

// Fetches `remoteName` of the remote folder to `localPath`. The data go to a fresh hidden file
// beside it that becomes localPath only when the whole transfer succeeded; a failed or cancelled
// transfer leaves nothing behind. An existing localPath is replaced only with `overwrite`.
Result fetchFile(const Site& site, const std::string& remoteName, const std::string& localPath, bool overwrite,
                 const Progress& progress = Progress(), const std::atomic<bool>* cancel = nullptr);

}  // namespace ftp
