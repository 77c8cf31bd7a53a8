/*
 * Works out where patient data lies and turns the paths stored in records into paths on this
 * machine. The image folder defaults to a place below the data folder, and both path mappings
 * build on it: the one for writing accepts just paths that land inside that folder, and the one
 * for reading tries that result first and then looks further. Results are plain UTF-8 strings, and
 * an empty one means that no usable path was found.
 */
#include "records/patient_record/PatientFiles.h"

#include "afx/File.h"
#include "afx/ProfileSettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace patient_record {

namespace {

// The parts of a relative path; false when one of them is "." or "..".
bool splitParts(const std::string& rel, std::vector<std::string>& parts) {
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    std::string part = rel.substr(start, end - start);
    if (part == "." || part == "..") return false;
    // Empty parts from doubled, leading or trailing slashes are dropped, so "a//b/" gives "a" and
    // "b".
    if (!part.empty()) parts.push_back(std::move(part));
    start = end + 1;
  }
  return true;
}

bool isFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string dataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  // A relative value is ignored, as the XDG rules ask.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.local/share";
  }
  return base + "/Soravex";
}

std::string imageFolder() {
  const CString fallback((dataFolder() + "/PatientImages").c_str());
  std::string folder = afx::nativePath(afx::profile::getString("Patient Record", "Image Folder", fallback));
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty() || folder[0] != '/') folder = fallback.toUtf8();
  return folder;
}

bool makePrivateFolders(const std::string& folder, int* error) {
  std::string path;
  std::vector<std::string> parts;
  splitParts(folder, parts);
  for (const std::string& part : parts) {
    path += "/" + part;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      if (error) *error = ENOTDIR;
      return false;
    }
    // EEXIST is accepted because another process can make the folder between the stat and this
    // call.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = errno;
      return false;
    }
  }
  return true;
}

std::string layOffTarget(const CString& storedPath) {
  std::string p = storedPath.toUtf8();
  for (char& c : p)
    if (c == '\\') c = '/';
  const std::string root = imageFolder();
  std::string rel;
  if (p.rfind("C:/", 0) == 0) {
    // "C:\A\b.dat" has become "C:/A/b.dat" by now and leaves "A/b.dat", which ends up as <image
    // folder>/A/b.dat.
    rel = p.substr(3);
  } else if (p.size() > root.size() + 1 && p.compare(0, root.size(), root) == 0 && p[root.size()] == '/') {
    rel = p.substr(root.size() + 1);
  } else {
    return std::string();
  }
  std::vector<std::string> parts;
  if (!splitParts(rel, parts) || parts.empty() || p.back() == '/') return std::string();
  std::string out = root;
  for (const std::string& part : parts) out += "/" + part;
  return out;
}

std::string readSource(const CString& storedPath) {
  std::string path = layOffTarget(storedPath);
  if (path.empty()) {
    path = afx::nativePath(storedPath);
    if (path.empty() || path[0] != '/') path.clear();
  }
  if (!path.empty() && isFile(path)) return path;
  // A record kept elsewhere: its file by name in the image folder.
  std::string name = afx::nativePath(storedPath);
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return path;
  const std::string beside = imageFolder() + "/" + name;
  // When neither file exists, the first path is returned, possibly empty, and the caller's open
  // then fails.
  return isFile(beside) ? beside : path;
}

}  // namespace patient_record
