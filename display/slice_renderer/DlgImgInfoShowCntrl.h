// CDlgImgInfoShowCntrl: the modeless "Image Information Setting" dialog. Its five list boxes
// are the layout of the texts printed in the four corners of the slice views: four lists stand
// for the corners, the middle one holds the texts that are not shown. Arrow buttons move texts
// between the middle and a corner; the dialog also chooses the fonts of the corner texts and the
// orientation letters and switches both on or off. The renderer owns one and stores it.
#pragma once

#include "afx/Collections.h"
#include "afxui/afxui.h"
#include "display/slice_renderer/InfoLayoutLists.h"

#include <vector>

class CArchive;
class CAtmDta2DRnd01Pmt;
class CDlgImgInfoShowCntrl;

// One list of the layout: item codes and texts, same length, item i is (code i, text i), shown
// in array order.
class CListbImgParm : public CListBox {
 public:
  static constexpr INT32 kTag = 20040116;

  // Empties the list box and inserts every text at its index; 0 when the list box does not
  // exist, or (after "Insert item error!") when an insertion fails. The arrays stay as they are.
  int fillItems();
  void addItem(UINT code, const CString& text);
  void clearItems();
  // Removes the pair at index; 0 for an index outside the texts.
  int removeItem(int index);
  // Reads or writes the list: tag, code count and codes, text count and texts. Loading gives 0
  // (the arrays unchanged) for another tag ("Wrong CListbImagParm format!") or a count the
  // archive cannot hold.
  int serializeItems(CArchive& ar);
  // The selection change or focus of this list box: tells the owner dialog it is active.
  void onNotifyActive();

  // A list as read from an archive, before it replaces a list's items.
  struct ReadList {
    std::vector<UINT> codes;
    std::vector<CString> texts;
    // 0 after a message for another tag or a count the archive cannot hold.
    int load(CArchive& ar);
    void applyTo(CListbImgParm& list) const;
  };

  CUIntArray codes;
  CStringArray texts;
  CDlgImgInfoShowCntrl* owner = nullptr;  // not owned; set when the dialog initialises
};

class CDlgImgInfoShowCntrl : public CDialog {
  DECLARE_DYNAMIC(CDlgImgInfoShowCntrl)
 public:
  enum { IDD = 1031 };
  enum : int {
    IDC_MIDDLE = 1040,
    IDC_TOP_RIGHT = 1041,
    IDC_BOTTOM_RIGHT = 1042,
    IDC_TOP_LEFT = 1043,
    IDC_BOTTOM_LEFT = 1044,
    IDC_MOVE_TOP_RIGHT = 1045,
    IDC_MOVE_BOTTOM_RIGHT = 1046,
    IDC_MOVE_TOP_LEFT = 1047,
    IDC_MOVE_BOTTOM_LEFT = 1048,
    IDC_TEXT_FONT = 1049,
    IDC_ORIENTATION_FONT = 1050,
    IDC_SHOW_INFO = 1051,
    IDC_SHOW_ORIENTATION = 1052,
    IDC_APPLY = 1054,
    IDI_ARROW_RIGHT = info_layout::kArrowRight,
    IDI_ARROW_LEFT = info_layout::kArrowLeft,
  };
  static constexpr INT32 kTag = 20040116;

  explicit CDlgImgInfoShowCntrl(CWnd* parent = nullptr);
  ~CDlgImgInfoShowCntrl() override;

  // The default layout from the renderer's volume (null: the renderer already set). The four
  // corner lists are replaced, the middle one kept; 0 without renderer or volume.
  int fillDefaultItems(CAtmDta2DRnd01Pmt* renderer);
  // Reads or writes the layout: tag, then the middle, bottom-right, top-right, bottom-left and
  // top-left lists. Loading gives 0 for another tag ("DlgImgInfoShowCntrl file error!", nothing
  // read) or when a list could not be read.
  int serializeItems(CArchive& ar);
  // Refills the five list boxes (when the window exists) and gives the arrows their resting icons.
  void refreshLists();
  // Remembers the active list and points and enables the arrow buttons for it.
  void onListActive(CListbImgParm* list);
  // The move of one arrow button (1045 to 1048) between the middle and that button's corner.
  void moveItem(int buttonId);

  CListbImgParm middleList;       // 1040: texts not shown
  CListbImgParm topRightList;     // 1041
  CListbImgParm bottomRightList;  // 1042
  CListbImgParm topLeftList;      // 1043
  CListbImgParm bottomLeftList;   // 1044
  CAtmDta2DRnd01Pmt* renderer = nullptr;  // not owned
  // The window to redraw, held by its handle: once that window is gone nothing is redrawn.
  void setRedrawWindow(CWnd* window) { m_redrawHwnd = window ? window->GetSafeHwnd() : nullptr; }
  CWnd* redrawWindow() const { return m_redrawHwnd ? CWnd::FromHandlePermanent(m_redrawHwnd) : nullptr; }
  CButton moveTopLeft;      // 1047
  CButton moveTopRight;     // 1045
  CButton moveBottomLeft;   // 1048
  CButton moveBottomRight;  // 1046
  CListbImgParm* activeList = nullptr;
  int showImageInfo = 0;
  int showImageOrientation = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnMoveTopRight() { moveItem(IDC_MOVE_TOP_RIGHT); }
  afx_msg void OnMoveBottomRight() { moveItem(IDC_MOVE_BOTTOM_RIGHT); }
  afx_msg void OnMoveTopLeft() { moveItem(IDC_MOVE_TOP_LEFT); }
  afx_msg void OnMoveBottomLeft() { moveItem(IDC_MOVE_BOTTOM_LEFT); }
  afx_msg void OnMiddleActive() { middleList.onNotifyActive(); }
  afx_msg void OnTopRightActive() { topRightList.onNotifyActive(); }
  afx_msg void OnBottomRightActive() { bottomRightList.onNotifyActive(); }
  afx_msg void OnTopLeftActive() { topLeftList.onNotifyActive(); }
  afx_msg void OnBottomLeftActive() { bottomLeftList.onNotifyActive(); }
  afx_msg void OnTextFont();
  afx_msg void OnOrientationFont();
  afx_msg void OnShowInfo();
  afx_msg void OnShowOrientation();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

 private:
  // The corner list an arrow button moves to and from; null for another id.
  CListbImgParm* cornerOf(int buttonId);
  info_layout::Arrows arrows();
  void invalidateTarget(BOOL erase);

  HWND m_redrawHwnd = nullptr;
};
