// The modeless montage dialog with its two report lists: the montages of the facade and the
// channels or units of the shown montage.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CDlgMontageSetup;
class CDocument;
class CFaceMontage01Prcs;
class CFaceMontageqv;
class CMEGDataqv;
class CMontageqv;

class CListMtgChnlArray : public CListCtrl {
  DECLARE_DYNAMIC(CListMtgChnlArray)
 public:
  enum { IDI_CHANNELS = 2003 };
  CListMtgChnlArray() = default;
  ~CListMtgChnlArray() override;
  int initList();
  // One row per input channel or unit of the shown montage; 0 without one.
  int refillItems();

  CMEGDataqv* dataSet = nullptr;
  CImageList* largeImages = nullptr;  // owned
  CImageList* smallImages = nullptr;  // owned
  CMontageqv* montage = nullptr;      // not owned
};

class CListMtgChnlArrayqv : public CListMtgChnlArray {
  DECLARE_DYNAMIC(CListMtgChnlArrayqv)
 protected:
  afx_msg void OnItemchanged(NMHDR* header, LRESULT* result);
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CListMontageDatabse : public CListCtrl {
  DECLARE_DYNAMIC(CListMontageDatabse)
 public:
  enum { IDI_MONTAGES = 2002 };
  CListMontageDatabse() = default;
  ~CListMontageDatabse() override;
  int initList();
  // One row per montage of the facade; each montage's list id becomes its row.
  int refillItems();

  CMEGDataqv* dataSet = nullptr;
  CImageList* largeImages = nullptr;  // owned
  CImageList* smallImages = nullptr;  // owned
  CFaceMontage01Prcs* face = nullptr;
  CListMtgChnlArrayqv* channelList = nullptr;
  CDlgMontageSetup* dialog = nullptr;
};

class CListMontageDatabseqv : public CListMontageDatabse {
  DECLARE_DYNAMIC(CListMontageDatabseqv)
 protected:
  afx_msg void OnItemchanged(NMHDR* header, LRESULT* result);
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CDlgMontageSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMontageSetup)
 public:
  enum {
    IDD = 2231,
    IDR_MENU = 2005,
    IDC_MONTAGES = 2000,
    IDC_CHANNELS = 2001,
    IDC_ADD_MONTAGE = 2002,
    IDC_DELETE_MONTAGE = 2003,
    IDC_EDIT_LEAD = 2004,
    IDC_ADD_LEAD = 2005,
    IDC_DELETE_LEAD = 2006,
    IDC_APPLY_MONTAGE = 2007,
    IDC_SPLITTER = 2014,
    IDM_OPEN = 32771,
    IDM_SAVE = 32772,
    IDM_ALL_TRIALS = 32773,
  };
  CDlgMontageSetup();
  ~CDlgMontageSetup() override;

  // Applies the shown montage to the current dataset as a new dataset handed to the document.
  int applyMontage2NewData();
  // The current trial's channels become the inputs of the shown common-reference montage; the
  // number of inputs.
  int fillCommonRefInputs();

  CDocument* (*getDocument)() = nullptr;
  int (*addDatasets)(CPtrArray*, CDocument*) = nullptr;
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CWnd* view = nullptr;
  CListMontageDatabseqv montageList;
  CListMtgChnlArrayqv channelList;
  CString nameBuffer = CString("Mtg");
  int applyAllTrials = 0;
  CPoint lastMouse;
  int splitterActive = 0;  // 1 while the pointer is over the splitter or it is dragged

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  CFaceMontageqv* face() const;
  void refreshDataset();
  afx_msg void OnAddMontage();
  afx_msg void OnDeleteMontage();
  afx_msg void OnEditLead();
  afx_msg void OnAddLead();
  afx_msg void OnDeleteLead();
  afx_msg void OnApplyMontage();
  afx_msg void OnOpen();
  afx_msg void OnSave();
  afx_msg void OnAllTrials();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};
