// CDlgAiMarkDiagnosis: the modeless dialog that browses and edits the dataset's AI
// wave-to-disease marker classes and their points; choosing a point makes the program's views
// jump to its trial and sample. The analyser makes it on first show and keeps it.
#pragma once

#include "analysis/ai_analysis/ButtonColorMd.h"
#include "analysis/ai_analysis/ListBoxMainClassMd.h"
#include "analysis/ai_analysis/ListBoxSubType.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMEGDataqv;

class CDlgAiMarkDiagnosis : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAiMarkDiagnosis)
 public:
  enum {
    IDD = 3098,
    IDC_COLOUR = 3029,
    IDC_CLASS_ADD = 3027,
    IDC_CLASS_APPLY = 3028,
    IDC_CLASS_DELETE = 3030,
    IDC_REFRESH = 3031,
    IDC_GET = 3032,
    IDC_POINT_APPLY = 3033,
    IDC_POINT_ADD = 3034,
    IDC_POINT_DELETE = 3035,
    IDC_NAME = 3081,
    IDC_TRIAL = 3082,
    IDC_BEGIN = 3083,
    IDC_END = 3084,
    IDC_PRE = 3085,
    IDC_POST = 3086,
    IDC_THRESHOLD = 3087,
    IDC_POINTS = 3108,
    IDC_CLASSES = 3110,
    IDC_TEXT = 30009,
    IDC_TEXT_CHOICE = 30010,
  };
  // The marker kind of the AI wave-to-disease marks.
  static constexpr int kAiMarkKind = 7;
  using JumpCallback = int (*)(int, int, INT64, bool);

  explicit CDlgAiMarkDiagnosis(CWnd* parent = nullptr);
  ~CDlgAiMarkDiagnosis() override;

  // The dataset's AI marker classes and the current class's points into the lists; 0 (lists
  // emptied) without dataset list, dataset or while the marker kind is not 7.
  int updateDlg();
  // The list's current dataset; null without list, dataset or a valid current index.
  CMEGDataqv* currentDataset() const;

  aimark::CListBoxMainClassMd classList;
  aimark::CListBoxSubType pointList;
  aimark::CButtonColorMd colourButton;
  CComboBox textChoiceBox;
  CString markName = CString("AI Mark Diagnosis");
  INT64 preMark = 0;
  INT64 postMark = 0;
  COLORREF markColor = 255;
  int markTrial = 0;
  INT64 beginId = 0;
  INT64 endId = 0;
  CString diagnosisText = CString("Mark Diagnosis");
  int textChoice = 0;  // 0 the diagnoses, 1 the disease information
  double threshold = 0.5;
  int markerKind = kAiMarkKind;
  CString windowTitle = CString("AI Mark Diagnosis");
  CArrayMEDataSetqv* datasets = nullptr;  // not owned
  CWnd* parentWnd = nullptr;
  JumpCallback jumpCallback = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnColour();
  afx_msg void OnClassAdd();
  afx_msg void OnClassApply();
  afx_msg void OnClassDelete();
  afx_msg void OnGet();
  afx_msg void OnPointApply();
  afx_msg void OnPointAdd();
  afx_msg void OnPointDelete();
  afx_msg void OnClassPicked();
  afx_msg void OnPointPicked();
  afx_msg void OnTextChoice();
  afx_msg void OnRefresh();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The class's text of the text choice: its diagnoses (0) or disease information (1), then its
  // description.
  CString classText(const CMarkerDataqv& cls) const;
  // Name, marks, threshold, text (diagnoses, then description) and current point of the class
  // into the dialog's values.
  void takeClass(const CMarkerDataqv& cls);
  void takeColour(const CMarkerDataqv& cls);
  // The dialog's name, colour and marks into the class.
  void giveClass(CMarkerDataqv& cls) const;
  // The dataset shows the AI marks and follows a chosen one.
  void showMarkState(CMEGDataqv* data);
  CMarkerDataqv* currentClass() const;
};
