// Document templates: which document, frame and view classes make up one kind of document,
// its strings (the string resource of the template's id) and, for the MDI template, its menu
// and accelerators.
//
//   AddDocTemplate(new CMultiDocTemplate(IDR_DOC, RUNTIME_CLASS(CMyDoc), RUNTIME_CLASS(CChildFrame),
//                                        RUNTIME_CLASS(CMyView)));
//   // string IDR_DOC: "\nDoc\nDoc\nDoc Files (*.meg)\n.meg\nDoc.Document\nDoc Document"
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afxui/Accelerator.h"
#include "afxui/Wnd.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CMenu;
class CView;

// What a frame and its view are made with.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative, yesAlreadyOpen };

  ~CDocTemplate() override;

  // One of the "\n"-separated parts of the template's string; FALSE when it is empty.
  virtual BOOL GetDocString(CString& text, DocStringIndex index) const;

  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& position) const = 0;
  virtual void AddDocument(CDocument* document);
  virtual void RemoveDocument(CDocument* document);
  // yesAlreadyOpen (with the document) for a file that one of its documents shows; else how
  // well the file's extension fits.
  virtual Confidence MatchDocType(LPCTSTR path, CDocument*& match);
  virtual CDocument* CreateNewDocument();
  // The frame and view for a document (null when the frame cannot be made).
  virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL endSession);
  // A new document (path null) or one opened from the file; null when that fails.
  virtual CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) = 0;
  virtual void SetDefaultTitle(CDocument* document) = 0;

  UINT GetResourceID() const { return m_nIDResource; }

  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;

 protected:
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
};

// Documents that each open in MDI child frames of the main frame; the frames show the menu and
// use the accelerators of the template's resource id.
class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)
 public:
  CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                    const CRuntimeClass* viewClass);
  ~CMultiDocTemplate() override;

  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& position) const override;
  void AddDocument(CDocument* document) override;
  void RemoveDocument(CDocument* document) override;
  CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) override;
  void SetDefaultTitle(CDocument* document) override;

  // The shared menu and accelerators of the template's frames (null when not registered).
  CMenu* sharedMenu() const { return m_menuShared.get(); }
  HACCEL m_hAccelTable = nullptr;

 protected:
  std::vector<CDocument*> m_docList;
  UINT m_nUntitledCount = 0;

 private:
  std::unique_ptr<CMenu> m_menuShared;
};
