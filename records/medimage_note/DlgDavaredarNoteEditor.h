// CDlgDavaredarNoteEditor: the one modeless note editor window, "Medical Image Notes": shape
// buttons that tell the calling view which kind of note the next drag makes, the pen of new
// notes, the notes of the current note list in their pen colours (CListBoxMINotes) and the
// selected note's text.
#pragma once

#include "records/medimage_note/ListBoxColorStringMks.h"
#include "records/medimage_note/MedImageNoteResources.h"

#include "afxui/afxui.h"

class CDavaredarNoteFace;

class CListBoxMINotes : public CListBoxColorStringMks {
  DECLARE_DYNAMIC(CListBoxMINotes)
 public:
  // Replaces the entries by the notes of `face` ("1", "2", ... in their pen colours; one entry
  // "Non " when it holds none) and remembers it; the index of the last entry added, 0 for null.
  int fillNoteList(CDavaredarNoteFace* face);
  // Every entry is as high as the system's menu check mark.
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;

  CDavaredarNoteFace* m_pNoteFace = nullptr;  // the note list shown, not owned
};

class CDlgDavaredarNoteEditor : public CDialog {
  DECLARE_DYNAMIC(CDlgDavaredarNoteEditor)
 public:
  enum { IDD = IDD_DLG_DAVAREDAR_NOTE_EDITOR };
  explicit CDlgDavaredarNoteEditor(CWnd* parent = nullptr);
  ~CDlgDavaredarNoteEditor() override;

  // Shows the selected note's text.
  void showSelectedNote();
  // Lists the shown note list again, selecting and showing its first note.
  void refreshNoteList();

  UINT* m_pnNoteType = nullptr;  // receives the shape kind; the caller's
  CButton m_btnLine, m_btnRect, m_btnEllipse, m_btnPolygon, m_btnPen;
  CPen* m_pPen = nullptr;  // the pen of new notes, owned
  CListBoxMINotes m_listNotes;
  CRichEditCtrl m_richNote;
  CString m_strNote;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Closing the window only hides it.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnBtnLine();
  afx_msg void OnBtnRect();
  afx_msg void OnBtnEllipse();
  afx_msg void OnBtnPolygon();
  afx_msg void OnBtnPen();
  afx_msg void OnSelchangeNotes();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnTextCut();
  afx_msg void OnTextCopy();
  afx_msg void OnTextPaste();
  afx_msg void OnNoteDelete();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void setNoteType(UINT type);
};
