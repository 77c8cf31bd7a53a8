// The two stimulus lists of the response-select item: the item's current stimulus (settings
// dialog) and the result stimulus of one response package (consequence dialog), each a base
// class with columns, images and filling and a complete class with the menu commands.
#pragma once

#include "afxui/Controls.h"

class CDlgResponseResultMaker;
class CDlgStimResponseSelectSettings;
class CImageList;
class CResponsePackageqv;
class CStimFaceqv;
class CStimFaceqvResponseSelectqv;
class CStimParaqvResponseSelectqv;

inline constexpr UINT IDC_LIST_RS_STIM_FACE = 12049;
inline constexpr UINT IDC_LIST_RS_RESULT_STIM = 12071;
inline constexpr UINT IDR_MENU_RS_SETTINGS = 12069;
inline constexpr UINT IDR_MENU_RS_RESULT = 12110;

// Menu commands of the stimulus lists (the result list's own ids where they differ).
inline constexpr UINT ID_RS_RECORD_SOUND = 12104;
inline constexpr UINT ID_RS_AUDITORY_2D = 12095;
inline constexpr UINT ID_RS_AUDITORY_3D = 12020;
inline constexpr UINT ID_RS_CAPTURE_IMAGE = 12103;
inline constexpr UINT ID_RS_VISUAL_IMAGE = 12098;
inline constexpr UINT ID_RS_VISUAL_PATTERN = 12100;
inline constexpr UINT ID_RS_VISUAL_MOTION = 12099;
inline constexpr UINT ID_RS_VISUAL_ZOOM = 12021;
inline constexpr UINT ID_RS_VISUAL_DOTS = 12022;
inline constexpr UINT ID_RS_VISUAL_PIXELS = 12023;
inline constexpr UINT ID_RS_VISUAL_LANGUAGE = 12097;
inline constexpr UINT ID_RS_VIDEO = 12115;
inline constexpr UINT ID_RS_SENSORY = 12096;
inline constexpr UINT ID_RS_MOTOR = 12114;
inline constexpr UINT ID_RS_PATTERN_PARALLEL = 12024;
inline constexpr UINT ID_RS_PATTERN_LINK = 12025;
inline constexpr UINT ID_RS_DELETE_SELECTED = 12101;
inline constexpr UINT ID_RS_EDIT_SELECTED = 12102;
inline constexpr UINT ID_RS_ORIGINAL_STIM = 12054;
inline constexpr UINT ID_RS_NEW_AUDITORY_3D = 12014;
inline constexpr UINT ID_RS_NEW_VISUAL_ZOOM = 12015;
inline constexpr UINT ID_RS_NEW_VISUAL_DOTS = 12016;
inline constexpr UINT ID_RS_NEW_VISUAL_PIXELS = 12017;
inline constexpr UINT ID_RS_NEW_VIDEO = 12117;
inline constexpr UINT ID_RS_NEW_MOTOR = 12116;
inline constexpr UINT ID_RS_NEW_PATTERN_PARALLEL = 12018;
inline constexpr UINT ID_RS_NEW_PATTERN_LINK = 12019;
inline constexpr UINT ID_RS_NEW_RESPONSE_SELECT = 12118;

namespace rslist {
// The stimulus lists' icons in image order, and the row image of a module code.
inline constexpr UINT kStimIcons[] = {12106, 12105, 12108, 240, 12107, 12039, 18040, 310, 12026};
int stimImageOf(int module);
// Both image lists (32 and 16 pixels, 16-bit colour, growing by one) with the icons, given to
// the list as its normal and small list.
void makeImageLists(CListCtrl& list, CImageList*& large, CImageList*& small, const UINT* icons, int count);
void releaseImageLists(CListCtrl& list, CImageList*& large, CImageList*& small);
// Full-row select, track select and two-click activation.
void setRowStyle(CListCtrl& list);
// Inserts the row of facade `face` at `index` (the row becomes its list item id); the row, or -1.
int insertStimRow(CListCtrl& list, int index, CStimFaceqv* face);
}  // namespace rslist

// The common data of the three lists: image lists, owner, item and facade (none owned).
class CListStimFace01 : public CListCtrl {
  DECLARE_DYNAMIC(CListStimFace01)
 public:
  ~CListStimFace01() override;
  int setupImageLists();
  int setupColumns();
  // The current stimulus (one row when there is one); the owner loads its fields again.
  virtual int refillList();

  CImageList* m_pImageLarge = nullptr;  // owned
  CImageList* m_pImageSmall = nullptr;  // owned
  CDlgStimResponseSelectSettings* m_pDlgOwner = nullptr;
  CStimParaqvResponseSelectqv* m_pStimPara = nullptr;
  CStimFaceqvResponseSelectqv* m_pStimFace = nullptr;
};

class CListStimFace01qv : public CListStimFace01 {
  DECLARE_DYNAMIC(CListStimFace01qv)
 public:
  // The "add" command of the item's "Stimulus" menu: the checks, a new facade with its design
  // dialog, and on OK the facade as current stimulus. 1 when added.
  int addNewStim(UINT command);
  afx_msg void OnDeleteSelected();
  afx_msg void OnEditSelected();
  // The "add" commands by table, then the message map.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CListStimFace02inRspnsPkg : public CListCtrl {
  DECLARE_DYNAMIC(CListStimFace02inRspnsPkg)
 public:
  ~CListStimFace02inRspnsPkg() override;
  int setupImageLists();
  int setupColumns();
  // The package's result stimulus (one row when there is one); the owner loads again.
  int refillList();

  CImageList* m_pImageLarge = nullptr;  // owned
  CImageList* m_pImageSmall = nullptr;  // owned
  CDlgResponseResultMaker* m_pDlgOwner = nullptr;
  CStimParaqvResponseSelectqv* m_pStimPara = nullptr;
  CStimFaceqvResponseSelectqv* m_pStimFace = nullptr;
  CResponsePackageqv* m_pResponsePkg = nullptr;
};

class CListStimFace02inRspnsPkgqv : public CListStimFace02inRspnsPkg {
  DECLARE_DYNAMIC(CListStimFace02inRspnsPkgqv)
 public:
  // A "new" command of the consequence menu: the old result stimulus goes first, then a new
  // facade with its design dialog becomes the result stimulus on OK. 1 when attached.
  int newResultStim(UINT command);
  afx_msg void OnOriginalStim();
  afx_msg void OnDeleteSelected();
  afx_msg void OnEditSelected();
  // The "new" commands by table, then the message map.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  // Takes the result stimulus from the package (released unless it is the current stimulus).
  void removeResultStim();
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
