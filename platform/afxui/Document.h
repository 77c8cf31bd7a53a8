// The document of the doc/view frame: the file it was read from or saved to, its title, its
// views, and opening, saving and closing as MFC's CDocument does them.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afxui/Wnd.h"

#include <vector>

class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument() = default;
  // Leaves its template; views still attached forget it.
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // The full path of the document's file; empty until it is opened or saved.
  const CString& GetPathName() const { return m_strPathName; }
  // Sets the path; the title becomes the file name without its folder, and the path goes to
  // the application's recent-file list unless told otherwise.
  virtual void SetPathName(const CString& path, bool addToRecentFiles = true);
  // While the document has no file of its own: a path in a working folder of the program's,
  // beside which the files that belong to the document (its datasets' trial files) are kept
  // until its first save. Never the document's file: nothing saves to it, and it goes to no
  // recent-file list.
  void SetWorkingPathName(const CString& path) { m_strWorkingPath = path; }
  const CString& GetWorkingPathName() const { return m_strWorkingPath; }
  // Where the document's own files go beside: its file, or its working path while it has none.
  const CString& GetFilesPathName() const { return m_strPathName.IsEmpty() ? m_strWorkingPath : m_strPathName; }
  const CString& GetTitle() const { return m_strTitle; }
  // Also renames the document's frames.
  virtual void SetTitle(const CString& title);
  // Whether the document holds changes not yet saved.
  virtual BOOL IsModified() { return m_bModified ? TRUE : FALSE; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified != FALSE; }

  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  // Views, in the order they were added.
  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& position) const;
  // OnUpdate of every view but the sender.
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  virtual void DeleteContents() {}
  // A new empty document: DeleteContents, not modified. FALSE makes the new document fail.
  virtual BOOL OnNewDocument();
  // Reads the file through Serialize. FALSE (after a message) when it cannot be read; the
  // template then removes the new document and its frame.
  virtual BOOL OnOpenDocument(LPCTSTR path);
  // Writes through Serialize into a temporary file that replaces the target only when the whole
  // write succeeded; FALSE after a message otherwise (the old file is kept).
  virtual BOOL OnSaveDocument(LPCTSTR path);
  // Closes every frame of the document, then deletes it (when it deletes itself).
  virtual void OnCloseDocument();
  // Asks "Save changes to <name>?" for a modified document: Yes saves, No goes on, Cancel
  // stops. TRUE when closing may go on.
  virtual BOOL SaveModified();
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void PreCloseFrame(CFrameWnd*) {}
  // Save (path given) or Save As (path null: asks for the file; replace makes the new file the
  // document's path).
  virtual BOOL DoSave(LPCTSTR path, BOOL replace = TRUE);
  // Save to the document's file, or Save As when it has none or cannot be written.
  virtual BOOL DoFileSave();
  // A view came or went: a document without views closes itself.
  virtual void OnChangedViewList();
  // The message of a failed read or write: the exception's, else the default prompt.
  virtual void ReportSaveLoadException(LPCTSTR path, const CException* e, BOOL saving, UINT defaultPromptId);

  // Commands reach the document after its active view, then its template.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // The standard commands of a document (ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE).
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();
  afx_msg void OnFileClose();

  BOOL m_bAutoDelete = TRUE;
  BOOL m_bEmbedded = FALSE;
  CDocTemplate* m_pDocTemplate = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strPathName;
  CString m_strWorkingPath;
  CString m_strTitle;
  bool m_bModified = false;
  std::vector<CView*> m_viewList;
};
