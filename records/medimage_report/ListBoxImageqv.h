// CListBoxImageqv: the list box of the report's images, which owns the pictures, keeps the
// per-page image layouts and knows how the shown images divide into image pages.
#pragma once

#include "afxui/Controls.h"
#include "afxui/afxui.h"
#include "records/medimage_report/ReportTemplate.h"

#include <vector>

class CPrintInfo;
class CStatMedicalReportViewer;
class CBioAnaDataView2Dfaceqv;

inline constexpr UINT IDR_MENU_LISTBOX_IMAGE = 3041;
inline constexpr UINT ID_LISTBOX_IMAGE_ADD = 3097;
inline constexpr UINT ID_LISTBOX_IMAGE_DELETE = 3101;
inline constexpr UINT ID_LISTBOX_IMAGE_SHOW = 3103;
inline constexpr UINT ID_LISTBOX_IMAGE_ARRANGE = 3104;
inline constexpr UINT ID_LISTBOX_IMAGE_PROCESS = 3105;

class CListBoxImageqv : public CListBox {
  DECLARE_DYNAMIC(CListBoxImageqv)
 public:
  CListBoxImageqv();
  ~CListBoxImageqv() override;
  CListBoxImageqv(const CListBoxImageqv&) = delete;
  CListBoxImageqv& operator=(const CListBoxImageqv&) = delete;

  CPrintInfo* m_pPageState = nullptr;              // not owned
  CStatMedicalReportViewer* m_pViewer = nullptr;  // not owned
  std::vector<CString> m_paths;
  std::vector<CString> m_names;
  std::vector<BYTE> m_shows;
  std::vector<CBioAnaDataView2Dfaceqv*> m_images;  // owned
  ImagePageLayouts m_layouts;
  INT32 m_nCount = 0;
  INT32 m_nCurrent = -1;

  int refill();
  // 2 + the image pages that are completely filled (one text page before them).
  int pageCount() const;
  // The page the image falls on (after `textPages` text pages); also makes it the viewer's
  // selected image.
  int pageOfImage(int index, int textPages = 1);
  // The image page (0 for the first) an image falls on, and the first image of an image page.
  int imagePageOf(int index) const;
  int firstImageOfPage(int imagePage) const;
  // The layout of an image page (0 for the first); pages past the last layout use the last one.
  const IMAGE_PAGE_LAYOUT& layoutOfPage(int imagePage) const;
  // Takes the view over, named "Added%d", shown and current; returns false.
  bool addImage(CBioAnaDataView2Dfaceqv* view);
  // A dropped picture file (".BMP", ".JPG", ".TIF" in either case); 1 when added.
  int addImageFile(const CString& path);
  int swapImages(int a, int b);
  // Deletes every image and empties the arrays (count 0, current -1).
  void clearImages();

  // Loading reads into new arrays and takes them over only when the whole record was read.
  int serialize(CArchive& ar);
  int serialize_2003_01_09(CArchive& ar);
  static constexpr INT32 kVersion = 20040101;
  static constexpr INT32 kOlderVersion = 20030109;

  afx_msg void OnAddImage();
  afx_msg void OnDeleteImage();
  afx_msg void OnShowImage();
  afx_msg void OnArrange();
  afx_msg void OnProcess();
  afx_msg void OnSelChange();
  afx_msg void OnGainFocus();

 protected:
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  struct Loaded;
  bool loadBody(CArchive& ar, bool older, Loaded& out);
  // Loads a picture file into a new view; null (nothing left behind) when it cannot be loaded.
  CBioAnaDataView2Dfaceqv* loadPicture(const CString& path);
  int currentPage() const;
  void redrawViewer();
};
