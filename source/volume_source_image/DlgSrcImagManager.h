// CDlgSrcImagManager, the "Source Imaging Manager": the images of one facade as a list, with the
// commands that choose, show, colour, rename, delete, copy, paste, normalise, enhance and group
// them. Its list is CListSrcImagFileqv.
#pragma once

#include "afxui/afxui.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "ui/RichInfo.h"

#include "afx/String.h"

#include <vector>

class CDlgSrcImagAnalysis;
class CDlgSrcImagManager;
class CDlgSrcImagPeakAnalyze;
class CDlgSrcImagSettings;
class CFaceVolumSourceImageqv;
class CVolumSourcImagqv;

class CListSrcImagFile : public CListCtrl {
  DECLARE_DYNAMIC(CListSrcImagFile)
 public:
  ~CListSrcImagFile() override;
  // Image lists and the seven columns.
  int setupColumns();
  // One row per image slot below the count, in slot order; each image keeps its row in
  // listItemIndex. Stops at the first row that cannot be written.
  int refillItems();
  // The images of the selected rows, in slot order.
  std::vector<CVolumSourcImagqv*> selectedImages() const;
  // The slot of the image shown in row, -1 for none.
  int slotOfRow(int row) const;

  CFaceVolumSourceImageqv* facade = nullptr;
  CImageList* largeImages = nullptr;  // owned
  CImageList* smallImages = nullptr;  // owned
  CDlgSrcImagManager* owner = nullptr;
};

class CListSrcImagFileqv : public CListSrcImagFile {};

// One horizontal band of the colour swatch, in the swatch's client pixels.
using SrcImagSwatchBand = srcimgdlg::ColourBand;

class CDlgSrcImagManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImagManager)
 public:
  enum { IDD = 18134 };
  CDlgSrcImagManager();
  ~CDlgSrcImagManager() override;

  void refresh();
  // The bands the swatch of an image of colorMode shows over a height.
  static std::vector<SrcImagSwatchBand> swatchBandsOf(const CVolumSourcImagqv& image, int height);
  // 1 while the module-wide clipboard holds a copied image.
  static int clipboardHoldsImage();
  static void clearClipboard();

  CDlgSrcImagAnalysis* analysisDlg = nullptr;
  CDlgSrcImagSettings* settingsDlg = nullptr;
  CDlgSrcImagPeakAnalyze* peakAnalyzeDlg = nullptr;
  CWnd* viewer = nullptr;
  CFaceVolumSourceImageqv* facade = nullptr;
  int (*updateViewers)(bool) = nullptr;
  int (*secondCallback)(int) = nullptr;
  int selectMode = 0;
  CStatic swatch;
  CButton applyButton;
  CListSrcImagFileqv list;
  CString captionText = CString("Managers for Volumetric Images");
  int allFlag = 1;
  CRichInfoqv notesInfo;
  CRichInfoqv secondInfo;
  std::vector<SrcImagSwatchBand> swatchBands;  // what the swatch shows since the last refresh

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void onExit();
  afx_msg void onChangeName();
  afx_msg void onCopy();
  afx_msg void onPaste();
  afx_msg void onDelete();
  afx_msg void onSourceNote();
  afx_msg void onScanInfo();
  afx_msg void onShow();
  afx_msg void onActive();
  afx_msg void onColorActive();
  afx_msg void onColorSuppressive();
  afx_msg void onColorOne();
  afx_msg void onPeakSettings();
  afx_msg void onSelectHide();
  afx_msg void onMultiVolumeColors();
  afx_msg void onEnhanceThick();
  afx_msg void onEnhancePositive();
  afx_msg void onEnhanceRaw();
  afx_msg void onNormalizeRange();
  afx_msg void onNormalizeMean();
  afx_msg void onGroupImages();
  afx_msg void onHideAll();
  afx_msg void onShowAll();
  afx_msg void onApply();
  afx_msg void onExport();
  afx_msg void onSelect();
  afx_msg void onUpdateCopy(CCmdUI* ui);
  afx_msg void onUpdatePaste(CCmdUI* ui);
  afx_msg void onUpdateEnabled(CCmdUI* ui);
  afx_msg void onItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  // A menu of the bar opens: the update handlers set Copy and Paste by the current image and
  // the clipboard, which another manager may have changed meanwhile.
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  DECLARE_MESSAGE_MAP()

 private:
  CVolumSourcImagqv* currentImage();
  void callUpdateViewers();
  // Copy and Paste of the menu bar enabled as the current image and the clipboard allow.
  void updateMenuStates();
  void notifySettingDialogs();
  void paintSwatch(const CVolumSourcImagqv& image);
  void showNote(bool extra);
  enum class ColorField { active, suppressive, one };
  void chooseColors(ColorField field);
  // Grid doublings on the current image, each only after the one before it succeeded.
  void enhance(int (CVolumSourcImagqv::*const steps[3])());
  void normalizeAll(bool range);
  void setAllShown(int shown);
  bool m_refilling = false;
};
