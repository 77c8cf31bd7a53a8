// The program's working folders under the user's cache: one for each document that has no
// file of its own, holding its datasets' trial files until its first save puts them beside it.
#pragma once

#include "afx/String.h"

class CWorkingFolder {
 public:
  CWorkingFolder() = default;
  // The folder goes with its owner.
  ~CWorkingFolder();
  CWorkingFolder(CWorkingFolder&& other) noexcept;
  CWorkingFolder& operator=(CWorkingFolder&& other) noexcept;
  CWorkingFolder(const CWorkingFolder&) = delete;
  CWorkingFolder& operator=(const CWorkingFolder&) = delete;

  // Makes a new folder of this process, unique among all working folders. False when it cannot
  // be made; `why` then says where and why.
  bool make(CString* why = nullptr);
  // The folder, ending in a separator; empty until made.
  const CString& path() const { return m_path; }
  bool isMade() const { return !m_path.IsEmpty(); }
  // Whether the file lies inside the folder.
  bool holds(const CString& file) const;
  // Removes the folder and everything in it now.
  void remove();

  // Where all working folders live: <cache>/Soravex/working (the cache as XDG names it).
  static CString root();
  // Removes the working folders of processes of this machine that no longer run (left by a
  // crash); those of running processes, this one's and other machines' stay. Returns how many
  // went.
  static int removeStale();

 private:
  CString m_path;
};
