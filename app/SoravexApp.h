// The application: start-up with the splash screen, the document template, the main frame,
// and the dispatcher that opens files by their final extension.
#pragma once

#include "afx/String.h"
#include "afxui/WinApp.h"
#include "outside/ftp/FtpFace.h"

class CCmdUI;
class CDocument;

class CSoravexApp : public CWinApp {
 public:
  CSoravexApp();
  BOOL InitInstance() override;
  // A new empty document (OnFileNew); the document made, or null.
  CDocument* newDocument();
  // Opens a dropped or chosen path: a document or a recording in a new document window (or,
  // when the user agrees, into the document opened last), a folder's files one by one.
  // 1: the caller may go on with further paths; 0: it stops.
  int openFileByExtension(const CString& path);
  // The files of a folder that a reader takes (its sub-folders are passed over), each opened as
  // a dropped file; a folder without any is named in a message.
  int openFilesInFolder(const CString& folder);
  // Whether the dispatcher takes the path as an image (pictures, MRI/CT files, NIfTI, a volume
  // list) or as anything it opens.
  static bool isImageKind(const CString& path);
  static bool isOpenableFile(const CString& path);

  // The document opened or made last (cleared when it goes).
  CDocument* m_pCurDoc = nullptr;
  // Whether the splash screen shows at start-up (the tests start without it).
  bool m_bSplash = true;
  // "Make a Folder for New Dataset": while on (as at every start; not kept in the profile) a
  // document saved under a new name goes into a folder of that name.
  BOOL m_bDatasetFolder = TRUE;
  // The FTP client whose window fetches recordings into local folders ("FTP...").
  Cftpfaceqv m_ftp;
  // The folder the FTP window starts in: that of the first recent file, else "C:\" (which the
  // window replaces by a folder that exists).
  CString ftpStartFolder() const;

 protected:
  afx_msg void onFileOpen();
  afx_msg void onAppAbout();
  afx_msg void onMakeDatasetFolder();
  afx_msg void onFileFtp();
  afx_msg void onUpdateMakeDatasetFolder(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
