// Folder listing over POSIX readdir, and the path splitting of the C run-time.
#include "afx/FileFind.h"

#include "afx/File.h"

#include <algorithm>
#include <cwctype>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lists the entries of a folder that match a name pattern and cuts paths into their parts.
// FindFile reads the whole folder at once, filters it with matches, sorts it with lessIgnoringCase
// and keeps the result. FindNextFile then only moves an index over that list, and the getters read
// the entry it points at through current(), so FindFile has to come first and FindNextFile before
// any getter. Case folding leaves surrogate halves alone, because half a pair has no lower case.
// _wsplitpath_s stands apart and shares no state with the search.
char16_t fold(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

// * and ? over UTF-16 units, ignoring case.
bool matches(const char16_t* p, const char16_t* pe, const char16_t* s, const char16_t* se) {
  const char16_t* star = nullptr;
  const char16_t* resume = nullptr;
  while (s < se) {
    if (p < pe && (*p == u'?' || fold(*p) == fold(*s))) {
      ++p;
      ++s;
    } else if (p < pe && *p == u'*') {
      star = ++p;
      resume = s;
    } else if (star) {
      p = star;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (p < pe && *p == u'*') ++p;
  return p == pe;
}

// Equal apart from case falls through to the exact comparison, so only identical names tie and the
// sorted order doesn't depend on the order readdir gave.
bool lessIgnoringCase(const CString& a, const CString& b) {
  const int n = std::min(a.GetLength(), b.GetLength());
  for (int i = 0; i < n; ++i) {
    const char16_t x = fold(a[i]), y = fold(b[i]);
    if (x != y) return x < y;
  }
  if (a.GetLength() != b.GetLength()) return a.GetLength() < b.GetLength();
  return a.Compare(b) < 0;
}

int lastSeparator(const CString& s) { return std::max(s.ReverseFind(u'/'), s.ReverseFind(u'\\')); }

CString currentFolder() {
  std::vector<char> buffer(4096);
  // Only ERANGE, a buffer too small for the path, is worth another try with twice the room; any
  // other error, or a buffer already above 1 MiB, falls back to the root.
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return CString("/");
    buffer.resize(buffer.size() * 2);
  }
  return CString(buffer.data());
}

}  // namespace

BOOL CFileFind::FindFile(LPCTSTR pattern, DWORD) {
  Close();
  CString full = pattern && *pattern ? CString(pattern) : CString("*.*");
  full.Replace(u'\\', u'/');
  const int cut = lastSeparator(full);
  CString folder = cut >= 0 ? full.Left(cut + 1) : CString();
  const CString name = full.Mid(cut + 1);
  // A pattern that ends in a separator has no name part and finds nothing.
  if (name.IsEmpty()) return FALSE;
  if (folder.IsEmpty() || folder[0] != u'/') {
    CString cwd = currentFolder();
    // The root already ends in '/', so it doesn't get a second one.
    if (cwd.IsEmpty() || cwd[cwd.GetLength() - 1] != u'/') cwd += u'/';
    folder = cwd + folder;
  }
  m_root = folder;

  DIR* dir = ::opendir(afx::nativePath(folder).c_str());
  if (!dir) return FALSE;
  const char16_t* pb = name.GetString();
  const char16_t* pe = pb + name.GetLength();
  std::vector<Entry> found;
  while (const dirent* d = ::readdir(dir)) {
    const CString entryName(d->d_name);
    const bool dots = entryName == CString(".") || entryName == CString("..");
    const char16_t* sb = entryName.GetString();
    const char16_t* se = sb + entryName.GetLength();
    // As on Windows, a closing ".*" also matches a name without a dot ("*.*" matches "config").
    const bool openEnd = pe - pb >= 2 && pe[-2] == u'.' && pe[-1] == u'*';
    // "*.*" fails on "config" for want of a dot, but without its last two units it is "*", which
    // matches.
    if (!matches(pb, pe, sb, se) && !(openEnd && matches(pb, pe - 2, sb, se))) continue;
    if (dots && folder == CString("/")) continue;  // a root lists no dots
    Entry e;
    e.name = entryName;
    const std::string path = afx::nativePath(folder + entryName);
    struct stat st {};
    // stat follows links, so a link to a folder counts as a directory. When it fails, as for a
    // link whose target is gone, the entry is still listed, as a file of length 0.
    if (::stat(path.c_str(), &st) == 0) {
      e.directory = S_ISDIR(st.st_mode);
      e.length = e.directory ? 0 : static_cast<ULONGLONG>(st.st_size);
    }
    e.readOnly = ::access(path.c_str(), W_OK) != 0;
    found.push_back(std::move(e));
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    const bool ad = a.name == CString(".") || a.name == CString("..");
    const bool bd = b.name == CString(".") || b.name == CString("..");
    // Puts both dot entries before all other names; between themselves the shorter "." comes
    // first.
    if (ad != bd) return ad;
    return lessIgnoringCase(a.name, b.name);
  });
  m_entries = std::move(found);
  if (m_entries.empty()) return FALSE;
  m_next = 0;
  // No entry is current yet, so the getters give empty values until the first FindNextFile.
  m_current = -1;
  return TRUE;
}

// With two entries the first call returns TRUE and the second FALSE, though the second entry is
// then current. Further calls return FALSE and stay on the last entry.
BOOL CFileFind::FindNextFile() {
  if (m_next >= static_cast<int>(m_entries.size())) return FALSE;
  m_current = m_next++;
  return m_next < static_cast<int>(m_entries.size()) ? TRUE : FALSE;
}

void CFileFind::Close() {
  m_entries.clear();
  m_root.Empty();
  m_next = 0;
  m_current = -1;
}

// Null before the first FindNextFile and after Close. The pointer goes into m_entries, so it holds
// only until the next FindFile or Close.
const CFileFind::Entry* CFileFind::current() const {
  return m_current >= 0 && m_current < static_cast<int>(m_entries.size()) ? &m_entries[static_cast<size_t>(m_current)]
                                                                            : nullptr;
}

CString CFileFind::GetFilePath() const {
  const Entry* e = current();
  return e ? m_root + e->name : CString();
}

CString CFileFind::GetFileName() const {
  const Entry* e = current();
  return e ? e->name : CString();
}

CString CFileFind::GetFileTitle() const {
  const Entry* e = current();
  if (!e) return CString();
  const int dot = e->name.ReverseFind(u'.');
  // Cuts at the last dot: "a.tar.gz" gives "a.tar", and ".profile" gives an empty title.
  return dot >= 0 ? e->name.Left(dot) : e->name;
}

ULONGLONG CFileFind::GetLength() const {
  const Entry* e = current();
  return e ? e->length : 0;
}

BOOL CFileFind::IsDots() const {
  const Entry* e = current();
  return e && (e->name == CString(".") || e->name == CString("..")) ? TRUE : FALSE;
}

BOOL CFileFind::IsDirectory() const {
  const Entry* e = current();
  return e && e->directory ? TRUE : FALSE;
}

BOOL CFileFind::IsHidden() const {
  const Entry* e = current();
  return e && !IsDots() && e->name.GetLength() > 0 && e->name[0] == u'.' ? TRUE : FALSE;
}

BOOL CFileFind::IsReadOnly() const {
  const Entry* e = current();
  return e && e->readOnly ? TRUE : FALSE;
}

// Measures every part first and copies only once all of them fit, so an error never leaves some
// parts filled and others not.
errno_t _wsplitpath_s(const TCHAR* path, TCHAR* drive, size_t driveSize, TCHAR* dir, size_t dirSize, TCHAR* fname,
                      size_t fnameSize, TCHAR* ext, size_t extSize) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  struct Part {
    TCHAR* out;
    size_t size;
    size_t from = 0, length = 0;
  };
  Part parts[4] = {{drive, driveSize}, {dir, dirSize}, {fname, fnameSize}, {ext, extSize}};
  auto clear = [&] {
    for (Part& p : parts)
      if (p.out && p.size) p.out[0] = 0;
  };
  for (const Part& p : parts) {
    // A buffer and its size must be given or left out together; a buffer with size 0 is refused as
    // well.
    if ((p.out == nullptr) != (p.size == 0)) {
      clear();
      return EINVAL;
    }
  }
  if (!path) {
    clear();
    return EINVAL;
  }
  size_t n = 0;
  while (path[n]) ++n;
  size_t at = 0;
  // Only a colon in second place makes a drive. "C:x" then has an empty folder part, since no
  // separator follows.
  if (n >= 2 && path[1] == u':') {
    parts[0].length = 2;
    at = 2;
  }
  size_t lastSep = kNone;
  for (size_t i = at; i < n; ++i)
    if (path[i] == u'\\' || path[i] == u'/') lastSep = i;
  const size_t nameStart = lastSep == kNone ? at : lastSep + 1;
  parts[1].from = at;
  parts[1].length = nameStart - at;
  size_t dot = kNone;
  // The search starts after the last separator, so dots in folder names don't count:
  // "C:\a.b\c.tar.gz" gives "C:", "\a.b\", "c.tar" and ".gz".
  for (size_t i = nameStart; i < n; ++i)
    if (path[i] == u'.') dot = i;
  const size_t nameEnd = dot == kNone ? n : dot;
  parts[2].from = nameStart;
  parts[2].length = nameEnd - nameStart;
  parts[3].from = nameEnd;
  parts[3].length = n - nameEnd;
  for (const Part& p : parts) {
    // One more unit is needed for the terminating zero, so "C:" takes a buffer of 3. Parts that
    // aren't wanted are not checked.
    if (p.out && p.length + 1 > p.size) {
      clear();
      return ERANGE;
    }
  }
  for (const Part& p : parts) {
    if (!p.out) continue;
    std::copy(path + p.from, path + p.from + p.length, p.out);
    p.out[p.length] = 0;
  }
  return 0;
}
