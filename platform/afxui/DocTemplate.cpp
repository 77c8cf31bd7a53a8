// Document templates: document strings, matching a file to an open document or a template,
// making a document with its frame and view, and opening or creating a document.
#include "afxui/DocTemplate.h"
#include "afxui/detail/IndexPositions.h"
#include "afxui/ResourceModule.h"

#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"
#include "afxui/Frame.h"
#include "afxui/Menu.h"
#include "afxui/StringTable.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"

#include <algorithm>

// A template builds a document, then a frame whose creation context names the view class, and
// links the document back to itself through m_pDocTemplate. The base class walks documents only
// through the virtual GetFirstDocPosition and GetNextDoc, while CMultiDocTemplate holds the actual
// list. That list also tells whether a document still exists after its window is destroyed, so
// documents have to leave it when they are deleted. Opening runs in a fixed order: document,
// frame, content, then the first update of the views.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {
  m_strDocStrings = afxui::loadString(resourceId);
}

CDocTemplate::~CDocTemplate() = default;

// Skips one newline for each part before the wanted one. With "\nDoc\nDoc", windowTitle is the
// empty text before the first newline and gives FALSE, docName gives "Doc", and an index past the
// last part gives FALSE with text left empty.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
  text.Empty();
  int start = 0;
  for (int i = 0; i < static_cast<int>(index); ++i) {
    const int next = m_strDocStrings.Find(u'\n', start);
    if (next < 0) return FALSE;
    start = next + 1;
  }
  const int end = m_strDocStrings.Find(u'\n', start);
  text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
  return text.IsEmpty() ? FALSE : TRUE;
}

void CDocTemplate::AddDocument(CDocument* document) {
  if (document) document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document) {
  // The link is cleared only while it still points here, so a document that has since been added
  // to another template keeps its new owner.
  if (document && document->m_pDocTemplate == this) document->m_pDocTemplate = nullptr;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR path, CDocument*& match) {
  match = nullptr;
  const CString full = afxui::fullPath(CString(path ? path : u""));
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    CDocument* doc = GetNextDoc(pos);
    // A document without a path yet is passed over, so an untitled one is not taken for the file.
    if (!doc->GetPathName().IsEmpty() && afxui::fullPath(doc->GetPathName()) == full) {
      match = doc;
      return yesAlreadyOpen;
    }
  }
  // The extension of the file against the template's (a list like ".meg;.exg" is allowed).
  CString ext;
  if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
    CString lowerPath = full;
    lowerPath.MakeLower();
    int start = 0;
    // For ".meg;.exg" the first pass takes 0 to 4 and the second 5 to 9; start then becomes 10,
    // past the length of 9, and the loop ends.
    while (start <= ext.GetLength()) {
      int end = ext.Find(u';', start);
      if (end < 0) end = ext.GetLength();
      CString one = ext.Mid(start, end - start);
      one.Trim();
      one.MakeLower();
      // The entry is compared with the end of the whole path, so it needs its own dot: "meg" would
      // also match a file named "omeg".
      if (!one.IsEmpty() && lowerPath.GetLength() >= one.GetLength() && lowerPath.Right(one.GetLength()) == one)
        return yesAttemptNative;
      start = end + 1;
    }
  }
  return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* object = m_pDocClass->CreateObject();
  auto* doc = dynamic_cast<CDocument*>(object);
  // The cast gives null both when nothing was created and when the class is not a document;
  // deleting a null object does nothing.
  if (!doc) {
    delete object;
    return nullptr;
  }
  // The virtual call puts the document on the derived template's list before it has any content,
  // so a caller that gives up on it must see that it leaves the list.
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other) {
  // The context is a local that LoadFrame gets by address; frame and view code must not keep that
  // pointer after LoadFrame returns.
  CCreateContext context;
  context.m_pCurrentFrame = other;
  context.m_pCurrentDoc = document;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  if (!m_pFrameClass) return nullptr;
  CObject* object = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (!frame) {
    delete object;
    return nullptr;
  }
  // A frame that fails to load stays an object without a window, ours to delete.
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    delete frame;
    return nullptr;
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible) {
  if (frame) frame->InitialUpdateFrame(document, makeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    CDocument* doc = GetNextDoc(pos);
    // The first refusal ends the walk; documents handled before it stay as they are, with nothing
    // undone.
    if (!doc->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // Each close removes the document from the list; take the first one until none is left.
  for (POSITION pos = GetFirstDocPosition(); pos; pos = GetFirstDocPosition()) {
    CDocument* doc = GetNextDoc(pos);
    doc->OnCloseDocument();
    // A document that does not delete itself leaves the template's list here.
    POSITION again = GetFirstDocPosition();
    // The document may be deleted by now, so its pointer is only compared. Finding it still first
    // means it survived the close, and without removing it the loop would pick it again forever.
    if (again && GetNextDoc(again) == doc) RemoveDocument(doc);
  }
}

// ---- CMultiDocTemplate ----------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                     const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass) {
  auto menu = std::make_unique<CMenu>();
  // The menu is kept only when it loads, so sharedMenu() returns null rather than an empty menu.
  if (menu->loadMenuOf(resourceId, afxui::moduleOfObject(this))) m_menuShared = std::move(menu);
  m_hAccelTable = afxui::loadAccelerators(resourceId);
}

CMultiDocTemplate::~CMultiDocTemplate() {
  // The list does not own its documents: they live on, and only their links to the dying template
  // are cut.
  for (CDocument* doc : m_docList) doc->m_pDocTemplate = nullptr;
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const {
  return afxui::detail::firstIndexPosition(m_docList);
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& position) const {
  const auto* p = afxui::detail::nextIndexItem(m_docList, position);
  return p ? *p : nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* document) {
  if (!document) return;
  CDocTemplate::AddDocument(document);
  // A repeated add leaves a single entry, so walks over the list visit a document once.
  if (std::find(m_docList.begin(), m_docList.end(), document) == m_docList.end()) m_docList.push_back(document);
}

void CMultiDocTemplate::RemoveDocument(CDocument* document) {
  CDocTemplate::RemoveDocument(document);
  m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), document), m_docList.end());
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document) {
  CString name;
  if (!GetDocString(name, docName)) name = afxui::loadString(AFX_IDS_UNTITLED);
  CString title;
  // The number is one above the count of new documents made so far: "Doc" with a count of 0 gives
  // "Doc1". The count itself does not change here.
  title.Format("%s%u", name, m_nUntitledCount + 1);
  document->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_ICONEXCLAMATION);
    return nullptr;
  }
  // Not deleted by its own views while the frame is made.
  const BOOL autoDelete = doc->m_bAutoDelete;
  // With automatic deletion off, a frame that fails halfway leaves the document alive, and the
  // delete below is the only one.
  doc->m_bAutoDelete = FALSE;
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_ICONEXCLAMATION);
    delete doc;
    return nullptr;
  }
  // The handle is taken now because the document's code may close the window while opening; later
  // checks can then ask about the handle without touching a frame that may be gone.
  const HWND frameHandle = frame->GetSafeHwnd();
  // Whatever the document's own code throws while it opens, the open fails: the message
  // says so, and the new document and its frame go.
  auto fail = [&](const CString* message) {
    if (message) AfxMessageBox(*message, MB_ICONEXCLAMATION);
    if (IsWindow(frameHandle)) frame->DestroyWindow();  // the document goes with its last view
    // Destroying the window may already have deleted the document, so its pointer is looked up in
    // the list before it is used; if it is still there, it is deleted here.
    if (std::find(m_docList.begin(), m_docList.end(), doc) != m_docList.end()) delete doc;
    return static_cast<CDocument*>(nullptr);
  };
  try {
    if (!path) {
      SetDefaultTitle(doc);
      if (!makeVisible) doc->m_bEmbedded = TRUE;
      if (!doc->OnNewDocument()) return fail(nullptr);
      // Counted only after success, so a failed attempt leaves its number for the next new
      // document.
      ++m_nUntitledCount;
    } else {
      CWaitCursor wait;
      if (!doc->OnOpenDocument(path)) return fail(nullptr);
      // The path is set once loading has succeeded; from then on MatchDocType can report the file
      // as already open.
      doc->SetPathName(CString(path));
    }
  } catch (const CException& e) {
    const CString message = e.GetErrorMessage();
    return fail(&message);
  }
  if (!IsWindow(frameHandle)) return nullptr;
  // Comes last so that the views get their first update with the content already loaded.
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}
