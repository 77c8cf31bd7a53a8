// CDlgSrcCohImgManager, the "Source Coherence Image Manager": the network images of one set as a
// list, with the commands that choose, show, rename, delete, collapse and group them and that
// show an image's graph measures, note and computing information; and CDlgSrcCohImgEditor, the
// modal name and spacing editor. The set makes the manager on its first showSamManagerDlg and
// keeps it until it ends.
#pragma once

#include "afxui/afxui.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "ui/RichInfo.h"

#include "afx/String.h"

#include <vector>

class CDlgSrcCohImgManager;
class CFaceVolumSourceCoherenceImageqv;
class CVolumSourcCoherencImagqv;

class CDlgSrcCohImgEditor : public CDialog {
  DECLARE_DYNAMIC(CDlgSrcCohImgEditor)
 public:
  enum { IDD = 18544 };
  explicit CDlgSrcCohImgEditor(CWnd* parent = nullptr);

  CString name;
  double spaceX = 0, spaceY = 0, spaceZ = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class CListSrcCohImgFile : public CListCtrl {
  DECLARE_DYNAMIC(CListSrcCohImgFile)
 public:
  ~CListSrcCohImgFile() override;
  // Image lists and the seven columns.
  int setupColumns();
  // Deletes every row ("Clean all items error" when that fails) and adds one per image in slot
  // order; stops at the first row that cannot be written.
  int rebuild();
  // The row of slot index; 0 for an index outside the list, an empty slot or a failed write.
  int insertItem(int index);
  // The slots of the selected rows, in slot order.
  std::vector<int> selectedSlots() const;
  // The slot of the image shown in row, -1 for none.
  int slotOfRow(int row) const;

  CFaceVolumSourceCoherenceImageqv* set = nullptr;
  CImageList* largeImages = nullptr;  // owned
  CImageList* smallImages = nullptr;  // owned
  CDlgSrcCohImgManager* manager = nullptr;
};

class CListSrcCohImgFileqv : public CListSrcCohImgFile {};

// One horizontal band of the colour strip, in the strip's client pixels.
using SrcCohImgStripBand = srcimgdlg::ColourBand;

class CDlgSrcCohImgManager : public CDialog {
  DECLARE_DYNAMIC(CDlgSrcCohImgManager)
 public:
  enum { IDD = 18578 };
  CDlgSrcCohImgManager();
  ~CDlgSrcCohImgManager() override;

  // Rebinds and rebuilds the list, then the title, the colour strip and the "Select Hide" mark
  // from the current image, and the controls from the members.
  void refresh();
  // The bands the strip of an image shows over a client height.
  static std::vector<SrcCohImgStripBand> stripBandsOf(const CVolumSourcCoherencImagqv& image, int height);
  // The second of the library's two graph-measure result windows, which "GH Data" writes to.
  static CRichInfoqv& graphResultWindow();

  void* reserved = nullptr;
  CWnd* parentWindow = nullptr;
  CFaceVolumSourceCoherenceImageqv* set = nullptr;
  int (*updateViewers)(bool) = nullptr;
  int (*secondCallback)(int) = nullptr;  // kept, never called
  CStatic colourStrip;
  CButton applyButton;
  CListSrcCohImgFileqv list;
  CString captionText = CString("Managers for Volumetric Images");
  int selectMode = 0;
  int allFlag = 1;
  CRichInfoqv resultInfo;
  CRichInfoqv secondResultInfo;
  int graphThreshold = 1;
  int graphDirected = 0;
  int graphPrecise = 1;
  std::vector<SrcCohImgStripBand> stripBands;  // what the strip shows since the last refresh

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void onExit();
  afx_msg void onChangeName();
  afx_msg void onDelete();
  afx_msg void onSourceNote();
  afx_msg void onComputeInfo();
  afx_msg void onToggleThreshold() { graphThreshold = !graphThreshold; }
  afx_msg void onToggleDirected() { graphDirected = !graphDirected; }
  afx_msg void onTogglePrecise() { graphPrecise = !graphPrecise; }
  afx_msg void onShow();
  afx_msg void onActive();
  afx_msg void onSelectHide();
  afx_msg void onTimeAverage();
  afx_msg void onTimeBest();
  afx_msg void onZeroDiagonal();
  afx_msg void onGroupNetwork();
  afx_msg void onHideAll() { setAllShown(0); }
  afx_msg void onShowAll() { setAllShown(1); }
  afx_msg void onGraphData();
  afx_msg void onApply();
  afx_msg void onSelect() { UpdateData(TRUE); }
  afx_msg void onColourActive();
  afx_msg void onColourSuppressive();
  afx_msg void onColourOne();
  afx_msg void onThin();
  afx_msg void onEnhance();
  afx_msg void onNormalize();
  afx_msg void onGroupImages();
  afx_msg void onComputeParameters() {}
  afx_msg void onItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CVolumSourcCoherencImagqv* currentImage();
  void callUpdateViewers();
  void rebuildList();
  void paintStrip(const CVolumSourcCoherencImagqv& image);
  void showText(const CString& text, const CString& title);
  enum class TimeOp { average, best, zeroDiagonal };
  void processCurrent(TimeOp op);
  enum class ColourField { active, suppressive, one };
  void chooseColours(ColourField field);
  void setAllShown(int shown);
  bool m_refilling = false;
};
