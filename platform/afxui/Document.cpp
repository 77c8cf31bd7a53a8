// The document's path and title, its views, and opening, saving and closing.
#include "afxui/Document.h"
#include "afxui/detail/IndexPositions.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DocTemplate.h"
#include "afxui/Frame.h"
#include "afxui/StringTable.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"

#include <new>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

CString fileNameOf(const CString& path) {
  const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return path.Mid(slash + 1);
}

// Whether the document's file can be written where it is (MFC asks for a new name otherwise).
bool writableFile(const CString& path) {
  if (path.IsEmpty()) return false;
  const std::string p = path.toUtf8();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return false;
  return ::access(p.c_str(), W_OK) == 0;
}

}  // namespace

CDocument::~CDocument() {
  for (CView* v : m_viewList) v->m_pDocument = nullptr;
  m_viewList.clear();
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetPathName(const CString& path, bool addToRecentFiles) {
  m_strPathName = path;
  // The title is the file name, as the frame shows it; both separators are understood because
  // stored paths may come from Windows.
  SetTitle(fileNameOf(path));
  if (addToRecentFiles && !path.IsEmpty()) {
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path.GetString());
  }
}

void CDocument::SetTitle(const CString& title) {
  m_strTitle = title;
  // Every frame of the document shows the new title (and the main frame, for the active one).
  std::vector<CFrameWnd*> frames;
  for (CView* v : m_viewList) {
    CFrameWnd* f = v->GetParentFrame();
    if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) frames.push_back(f);
  }
  for (CFrameWnd* f : frames) f->OnUpdateFrameTitle(TRUE);
}

void CDocument::AddView(CView* view) {
  if (!view || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end()) return;
  if (view->m_pDocument && view->m_pDocument != this) view->m_pDocument->RemoveView(view);
  m_viewList.push_back(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
  if (it == m_viewList.end()) return;
  m_viewList.erase(it);
  view->m_pDocument = nullptr;
  OnChangedViewList();  // may delete this
}

POSITION CDocument::GetFirstViewPosition() const {
  return afxui::detail::firstIndexPosition(m_viewList);
}

CView* CDocument::GetNextView(POSITION& position) const {
  const auto* p = afxui::detail::nextIndexItem(m_viewList, position);
  return p ? *p : nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  const std::vector<CView*> views = m_viewList;
  for (CView* v : views) {
    if (v == sender || std::find(m_viewList.begin(), m_viewList.end(), v) == m_viewList.end()) continue;
    v->OnUpdate(sender, hint, hintObject);
  }
}

void CDocument::OnChangedViewList() {
  if (m_bAutoDelete && m_viewList.empty()) {
    OnCloseDocument();
    return;
  }
  for (CView* v : m_viewList)
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR path) {
  const CString name(path ? path : u"");
  CFile file;
  CFileException error;
  if (!file.Open(name, CFile::modeRead, &error)) {
    ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  DeleteContents();
  SetModifiedFlag(TRUE);  // dirty while it is read
  try {
    CWaitCursor wait;
    CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    archive.m_pDocument = this;
    if (file.GetLength() != 0) Serialize(archive);
    archive.Close();
  } catch (const CException& e) {
    DeleteContents();
    ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  } catch (const std::bad_alloc&) {
    DeleteContents();
    const CMemoryException e;
    ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR path) {
  const CString name(path ? path : u"");
  CSaveFile file;
  CFileException error;
  if (!file.Open(name, CFile::modeCreate | CFile::modeWrite, &error)) {
    ReportSaveLoadException(path, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  try {
    CWaitCursor wait;
    CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    archive.m_pDocument = this;
    Serialize(archive);
    archive.Close();
  } catch (const CException& e) {
    file.Abort();
    ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  } catch (const std::bad_alloc&) {
    file.Abort();
    const CMemoryException e;
    ReportSaveLoadException(path, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  if (!file.Commit(&error)) {
    ReportSaveLoadException(path, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR, const CException* e, BOOL, UINT defaultPromptId) {
  // The exception says what went wrong (which file, what kind of error) where there is one.
  AfxMessageBox(e ? e->GetErrorMessage() : afxui::loadString(defaultPromptId), MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument() {
  // Not deleted while its frames close.
  const BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  while (!m_viewList.empty()) {
    CView* view = m_viewList.front();
    CFrameWnd* frame = view->GetParentFrame();
    if (frame) {
      PreCloseFrame(frame);
      frame->DestroyWindow();  // destroys the view too
    } else {
      view->DestroyWindow();
    }
    // A view that is still listed (it had no window) leaves the list here.
    if (!m_viewList.empty() && m_viewList.front() == view) RemoveView(view);
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
  // Another frame still shows the document: closing this one loses nothing.
  for (CView* v : m_viewList) {
    CFrameWnd* f = v->GetParentFrame();
    if (f && f != frame) return TRUE;
  }
  return SaveModified();
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name;
  if (m_strPathName.IsEmpty()) {
    name = m_strTitle.IsEmpty() ? afxui::loadString(AFX_IDS_UNTITLED) : m_strTitle;
  } else {
    name = fileNameOf(m_strPathName);
  }
  CString prompt;
  AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
  switch (AfxMessageBox(prompt, MB_YESNOCANCEL)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
  }
}

BOOL CDocument::DoFileSave() {
  // A document without a file, or whose file is gone or read-only, asks for a new name.
  if (!writableFile(m_strPathName)) return DoSave(nullptr);
  return DoSave(m_strPathName.GetString());
}

BOOL CDocument::DoSave(LPCTSTR path, BOOL replace) {
  CString newName(path ? path : u"");
  if (newName.IsEmpty()) {
    newName = m_strPathName;
    if (replace && newName.IsEmpty()) {
      newName = m_strTitle;
      const int bad = newName.FindOneOf(CString(":/\\"));
      if (bad >= 0) newName = newName.Left(bad);
      CString ext;
      if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
        const int semicolon = ext.Find(u';');
        if (semicolon >= 0) ext = ext.Left(semicolon);
        newName += ext;
      }
    }
    CWinApp* app = AfxGetApp();
    if (!app || !app->DoPromptFileName(newName, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                       m_pDocTemplate))
      return FALSE;
  }
  CWaitCursor wait;
  // A failed save leaves the file that was there (the write goes to a temporary file).
  if (!OnSaveDocument(newName.GetString())) return FALSE;
  if (replace) SetPathName(newName);
  return TRUE;
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
