// The document of the doc/view frame: the file it was read from or saved to and its title.
#pragma once

#include "afx/String.h"
#include "afxui/Wnd.h"

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument() = default;
  ~CDocument() override = default;

  // The full path of the document's file; empty until it is opened or saved.
  const CString& GetPathName() const { return m_strPathName; }
  // Sets the path; unless told otherwise the title becomes the file name without its folder.
  virtual void SetPathName(const CString& path, bool addToRecentFiles = true);
  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const CString& title) { m_strTitle = title; }
  // Whether the document holds changes not yet saved.
  virtual BOOL IsModified() { return m_bModified ? TRUE : FALSE; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified != FALSE; }

 private:
  CString m_strPathName;
  CString m_strTitle;
  bool m_bModified = false;
};
