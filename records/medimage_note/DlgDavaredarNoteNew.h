// CDlgDavaredarNoteNew: the modal prompt that asks for a new note's text.
#pragma once

#include "records/medimage_note/MedImageNoteResources.h"

#include "afxui/afxui.h"

class CDlgDavaredarNoteNew : public CDialog {
  DECLARE_DYNAMIC(CDlgDavaredarNoteNew)
 public:
  enum { IDD = IDD_DLG_DAVAREDAR_NOTE_NEW };
  explicit CDlgDavaredarNoteNew(CWnd* parent = nullptr);
  ~CDlgDavaredarNoteNew() override;

  CString m_strNote;  // the text typed, once the prompt ended with OK

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  DECLARE_MESSAGE_MAP()
};
