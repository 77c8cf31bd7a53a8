// libcurl behind the FTP client's transfers.
#include "outside/ftp/FtpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace ftp {
namespace {

namespace fs = std::filesystem;

// Called at the start of perform. call_once lets several threads arrive together while the global
// setup runs one time and is finished before anyone goes on.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The parsed form of Site::server. When problem is not empty the other members may be half filled,
// so callers test it first.
struct SiteUrl {
  std::string scheme;     // ftp, ftps or file
  std::string authority;  // host[:port]; empty for file
  std::string path;       // the URL's own path, decoded as the user typed it
  std::string problem;
};

std::string lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 127 can be as plain char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  const auto e = s.find_last_not_of(" \t\r\n");
  // The end index is inclusive, hence the + 1: two spaces, "a b" and a newline give b = 2, e = 4
  // and a length of 3.
  return s.substr(b, e - b + 1);
}

// Splits the server text into scheme, authority and path. An address without "://" is taken as
// ftp, and the scheme is compared in lower case, so "FTPS" works. The other methods parse the site
// anew through this one, so they share the same rules.
SiteUrl parseSite(const Site& site) {
  SiteUrl u;
  std::string s = trim(site.server);
  if (s.empty()) {
    u.problem = "No server given.";
    return u;
  }
  std::string rest;
  const auto sep = s.find("://");
  if (sep == std::string::npos) {
    u.scheme = "ftp";
    rest = s;
  } else {
    u.scheme = lower(s.substr(0, sep));
    rest = s.substr(sep + 3);
  }
  if (u.scheme != "ftp" && u.scheme != "ftps" && u.scheme != "file") {
    u.problem = "Only ftp://, ftps:// and file:// addresses can be used.";
    return u;
  }
  if (u.scheme == "file") {
    u.path = rest;  // file:///folder: the empty host, then the absolute path
    if (u.path.empty() || u.path[0] != '/') u.problem = "A file:// address needs an absolute folder.";
    return u;
  }
  const auto slash = rest.find('/');
  // Without a slash the position is npos and substr takes the whole rest, so a bare host name
  // becomes the authority.
  u.authority = rest.substr(0, slash);
  u.path = slash == std::string::npos ? std::string() : rest.substr(slash);
  // Refuses credentials in the address. The server text is saved in the settings, which leave the
  // password out.
  if (u.authority.find('@') != std::string::npos) {
    u.problem = "Put the user name and the password in their own fields, not in the address.";
  } else if (u.authority.empty()) {
    u.problem = "No server given.";
  } else if (site.port > 0 && u.authority.find(':') == std::string::npos) {
    u.authority += ":" + std::to_string(site.port);
  }
  return u;
}

// Drops empty parts, so "/a//b/" gives "a" and "b", and leading, doubled or trailing slashes make
// no difference to the callers.
std::vector<std::string> segments(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    const auto end = path.find('/', start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) out.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

std::string escape(const std::string& text) {
  // The text is allocated by libcurl and has to go back through curl_free, which accepts null. A
  // failed call yields an empty string.
  char* e = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
  std::string out = e != nullptr ? e : "";
  curl_free(e);
  return out;
}

// The folder on the disk of a file:// site.
std::string localFolderOf(const SiteUrl& u, const Site& site) {
  fs::path p(u.path);
  // The parts never begin with a slash, as segments cuts there; an absolute part would replace the
  // path built so far instead of extending it.
  for (const auto& part : segments(site.remoteFolder)) p /= part;
  return p.string();
}

std::string scrub(std::string text, const std::string& secret) {
  if (secret.empty()) return text;
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) text.replace(at, secret.size(), "***");
  return text;
}

// What the two callbacks share with the caller of perform. Either text or out is set: listFolder
// collects into text, fetchFile writes to out, and onData uses out without a check when text is
// null.
struct Transfer {
  FILE* out = nullptr;
  std::string* text = nullptr;
  const Progress* progress = nullptr;
  const std::atomic<bool>* cancel = nullptr;
  bool writeFailed = false;
};

bool cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Any count other than n makes libcurl abort the transfer, so 0 serves both for a stop and for a
  // failed write; writeFailed tells perform which it was.
  if (cancelled(t->cancel)) return 0;
  if (t->text != nullptr) {
    t->text->append(data, n);
    return n;
  }
  if (std::fwrite(data, 1, n, t->out) != n) {
    t->writeFailed = true;
    return 0;
  }
  return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A nonzero answer aborts the transfer. libcurl also calls this while no data flows, so a stop
  // works during a slow connect too.
  if (cancelled(t->cancel)) return 1;
  if (t->progress != nullptr && *t->progress) {
    (*t->progress)(static_cast<std::uint64_t>(std::max<curl_off_t>(now, 0)),
                   static_cast<std::uint64_t>(std::max<curl_off_t>(total, 0)));
  }
  return 0;
}

// Runs one transfer of url into `t`; the result's text names libcurl's reason.
Result perform(const Site& site, const std::string& url, bool nameList, Transfer& t) {
  initCurlOnce();
  Result r;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    r.error = "The transfer library could not start.";
    return r;
  }
  char reason[CURL_ERROR_SIZE] = {0};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // Limits libcurl to the same three schemes that parseSite accepts.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps,file");
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
  // Keeps libcurl from using signals for its timeouts, which is needed because this runs on a
  // worker thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_USE_SSL, site.plainFtp ? static_cast<long>(CURLUSESSL_NONE) : static_cast<long>(CURLUSESSL_ALL));
  // Without a user name neither option is set, and libcurl logs in as anonymous.
  if (!site.user.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, site.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, site.password.c_str());
  }
  // Asks the server for bare names instead of a long listing, which is the form parseNameList
  // reads.
  if (nameList) curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  // onProgress is called only with NOPROGRESS switched off; without this line a stop would be
  // noticed only when data arrives.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  const CURLcode code = curl_easy_perform(c);
  if (code == CURLE_OK) {
    r.ok = true;
    return r;
  }
  // Tested before the other reasons, because a stop from a callback also makes libcurl report an
  // error.
  if (cancelled(t.cancel)) {
    r.cancelled = true;
    r.error = "Cancelled.";
    return r;
  }
  if (t.writeFailed) {
    r.error = "The local file could not be written.";
    return r;
  }
  // The buffer holds the more detailed reason but may stay empty, in which case the general text
  // for the code is used.
  std::string text = reason[0] != '\0' ? reason : curl_easy_strerror(code);
  r.error = scrub(text, site.password);
  return r;
}

}  // namespace

std::string siteProblem(const Site& site) { return parseSite(site).problem; }

// Joins the address path, the remote folder and the name, escaping each part by itself so that the
// slashes between them survive: "/pub", "a b" and "x.txt" give "/pub/a%20b/x.txt". An unusable
// site gives an empty string.
std::string folderUrl(const Site& site, const std::string& name) {
  const SiteUrl u = parseSite(site);
  if (!u.problem.empty()) return std::string();
  std::string url = u.scheme + "://" + u.authority;
  for (const auto& part : segments(u.path)) url += "/" + escape(part);
  for (const auto& part : segments(site.remoteFolder)) url += "/" + escape(part);
  // The slash at the end tells libcurl that the path is a folder to list; with a name after it, a
  // file to fetch.
  url += "/";
  if (!name.empty()) url += escape(name);
  return url;
}

// Keeps what follows the last slash, so "sub/a.txt" gives "a.txt", while "sub/" leaves nothing and
// is refused.
std::optional<std::string> safeLocalName(const std::string& remoteName) {
  const auto slash = remoteName.find_last_of('/');
  const std::string name = slash == std::string::npos ? remoteName : remoteName.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  // Read as unsigned char so that UTF-8 bytes above 127 pass; as negative values they would fall
  // under the control character test.
  for (const unsigned char ch : name) {
    if (ch == '\\' || ch < 0x20 || ch == 0x7f) return std::nullopt;
  }
  return name;
}

std::optional<std::string> localPathFor(const std::string& folder, const std::string& remoteName) {
  const auto name = safeLocalName(remoteName);
  if (!name || folder.empty()) return std::nullopt;
  fs::path base = fs::path(folder).lexically_normal();
  // "/a/b/" keeps its final slash when normalized and would then never equal the parent path
  // compared below, so it is cut to "/a/b". The root stays as it is.
  if (base.filename().empty() && base.has_parent_path() && base != base.root_path()) base = base.parent_path();
  const fs::path full = (base / *name).lexically_normal();
  // A second check after safeLocalName: the joined path must lie directly in the folder and still
  // end in the very same name.
  if (full.parent_path() != base || full.filename() != *name) return std::nullopt;
  return full.string();
}

std::vector<std::string> parseNameList(const std::string& text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    // The last line may lack its newline; the end of the text then closes it.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto slash = line.find_last_of('/');
    if (slash != std::string::npos) line = line.substr(slash + 1);
    if (!line.empty() && line != "." && line != "..") names.push_back(line);
    start = end + 1;
  }
  // unique removes only neighbours that are equal, so the sort has to come first. "b\r\nsub/a\nb"
  // ends as "a", "b".
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

Result listFolder(const Site& site, std::vector<std::string>& names, const std::atomic<bool>* cancel) {
  names.clear();
  Result r;
  const SiteUrl u = parseSite(site);
  if (!u.problem.empty()) {
    r.error = u.problem;
    return r;
  }
  if (u.scheme == "file") {
    const std::string folder = localFolderOf(u, site);
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
      r.error = "The folder " + folder + " cannot be read: " + ec.message();
      return r;
    }
    std::string text;
    for (const auto& entry : it) {
      std::error_code typeError;
      // An entry whose type cannot be read counts as no folder and stays in the list.
      if (!entry.is_directory(typeError)) text += entry.path().filename().string() + "\n";
    }
    // Goes through the same parser as a server listing, so both kinds come out sorted and without
    // duplicates.
    names = parseNameList(text);
    r.ok = true;
    return r;
  }
  std::string text;
  Transfer t;
  t.text = &text;
  t.cancel = cancel;
  r = perform(site, folderUrl(site), true, t);
  if (r.ok) names = parseNameList(text);
  return r;
}

Result fetchFile(const Site& site, const std::string& remoteName, const std::string& localPath, bool overwrite,
                 const Progress& progress, const std::atomic<bool>* cancel) {
  Result r;
  const std::string url = folderUrl(site, remoteName);
  if (url.empty()) {
    r.error = siteProblem(site);
    return r;
  }
  std::error_code ec;
  const fs::path target(localPath);
  // An early refusal that saves a needless transfer; the final word is the link call after it.
  if (!overwrite && fs::exists(fs::symlink_status(target, ec))) {
    r.error = "The file " + localPath + " exists already.";
    return r;
  }
  // The temporary file lies in the target's own folder, because rename and link work only within
  // one file system. For "a.txt" it is ".a.txt." and six characters that mkstemp chooses.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    r.error = "The folder " + target.parent_path().string() + " cannot be written: " + std::strerror(errno);
    return r;
  }
  FILE* out = fdopen(fd, "wb");
  // Until fdopen succeeds the descriptor is still owned here, so it is closed by hand.
  if (out == nullptr) {
    ::close(fd);
    ::unlink(temp.c_str());
    r.error = "The local file could not be written.";
    return r;
  }
  Transfer t;
  t.out = out;
  t.progress = &progress;
  t.cancel = cancel;
  r = perform(site, url, false, t);
  // Closing writes out the buffered rest, so a full disk may show up only here. It must happen
  // before the file gets its final name.
  const bool closed = std::fclose(out) == 0;
  if (r.ok && !closed) {
    r.ok = false;
    r.error = "The local file could not be written.";
  }
  // Catches a stop that came too late to abort the transfer; the finished file is then not placed.
  if (r.ok && cancelled(cancel)) {
    r.ok = false;
    r.cancelled = true;
    r.error = "Cancelled.";
  }
  // The target is touched only after a complete transfer, so a failed one leaves an existing file
  // as it was. The unlink at the end removes the temporary name on failure and after a link; after
  // a rename it finds nothing.
  if (r.ok) {
    // Without overwrite a hard link claims the name only when it is still free.
    const bool placed = overwrite ? std::rename(temp.c_str(), localPath.c_str()) == 0
                                  : ::link(temp.c_str(), localPath.c_str()) == 0;
    // errno is read before the unlink below can change it.
    if (!placed) {
      r.ok = false;
      r.error = errno == EEXIST ? "The file " + localPath + " exists already."
                                : "The file " + localPath + " could not be made: " + std::strerror(errno);
    }
  }
  ::unlink(temp.c_str());
  return r;
}

}  // namespace ftp
