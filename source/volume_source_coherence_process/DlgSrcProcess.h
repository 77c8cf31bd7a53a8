// CDlgSrcProcess: the modeless "Source Data Process" dialog, which averages selected images of
// two source image sets into a result set and moves result images into the first set.
#pragma once

#include "source/volume_source_coherence_process/ListBoxSourceImagFace.h"

#include "afxui/afxui.h"

#include <memory>

class CFaceVolumSourceImageqv;

class CDlgSrcProcess : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcProcess)
 public:
  enum { IDD = 3000 };
  enum {
    IDC_FIRST_LIST = 3000,
    IDC_AVERAGE = 3001,
    IDC_SECOND_LIST = 3002,
    IDC_RESULT_LIST = 3003,
    IDC_MOVE_RIGHT = 3004,
    IDC_MOVE_DOWN = 3005,
    IDC_BUTTON2 = 3006,
    IDC_MOVE_LEFT = 3007,
    IDC_MOVE_RIGHT2 = 3008,
    IDC_MOVE_LEFT2 = 3009,
  };

  CDlgSrcProcess();
  ~CDlgSrcProcess() override;

  // Binds the first and second sets (not owned; either may be null), creating the window on
  // first use, then shows it, refreshes the lists and brings it to the front. 1, or 0 when the
  // window cannot be created.
  int showOn(CFaceVolumSourceImageqv* first, CFaceVolumSourceImageqv* second);
  // A set is forgotten when it ends while the dialog is open.
  void setSets(CFaceVolumSourceImageqv* first, CFaceVolumSourceImageqv* second);
  // Each list gets its colour and set and is filled again.
  void refreshLists();
  CFaceVolumSourceImageqv* getFirstSet() const;
  CFaceVolumSourceImageqv* getSecondSet() const;
  // The result set, made by the first "Average"; it lives as long as the dialog.
  CFaceVolumSourceImageqv* getResultSet() const { return resultSet.get(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnAverage();
  afx_msg void OnMoveLeft();
  DECLARE_MESSAGE_MAP()

  CListBoxSourceImagFace firstList;
  CListBoxSourceImagFace secondList;
  CListBoxSourceImagFace resultList;

 private:
  CFaceVolumSourceImageqv* firstSet = nullptr;   // not owned unless it is ownFirstSet
  CFaceVolumSourceImageqv* secondSet = nullptr;  // not owned
  std::weak_ptr<const void> firstLife, secondLife;
  std::unique_ptr<CFaceVolumSourceImageqv> ownFirstSet;  // made by "Move Left" when no first set was given
  std::unique_ptr<CFaceVolumSourceImageqv> resultSet;
};
