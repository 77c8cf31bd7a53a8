// The trial files of a dataset, one full path a trial, with an index of the names as a Windows
// file system compares them (either separator, case ignored), so that a new trial file's name
// is checked against every other in constant time however many trials the dataset holds.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

#include <unordered_map>

class CTrialPathList {
 public:
  CTrialPathList() = default;
  CTrialPathList(const CTrialPathList&) = delete;
  CTrialPathList& operator=(const CTrialPathList&) = delete;

  INT_PTR GetSize() const { return m_paths.GetSize(); }
  BOOL IsEmpty() const { return m_paths.IsEmpty(); }
  const CString& GetAt(INT_PTR i) const { return m_paths.GetAt(i); }
  const CString& operator[](INT_PTR i) const { return m_paths.GetAt(i); }
  void SetAt(INT_PTR i, const CString& path);
  INT_PTR Add(const CString& path);
  void RemoveAt(INT_PTR i, INT_PTR count = 1);
  void RemoveAll();
  // Replaces every path by those of the array, in order.
  void assign(const CStringArray& paths);
  const CStringArray& paths() const { return m_paths; }
  auto begin() const { return m_paths.begin(); }
  auto end() const { return m_paths.end(); }

  // Whether a path of the list names the same file as `path` does on Windows.
  bool contains(const CString& path) const;

 private:
  static CString keyOf(const CString& path);
  void forget(const CString& path);

  CStringArray m_paths;
  std::unordered_map<CString, int> m_keys;  // folded path -> how many entries have it
};
