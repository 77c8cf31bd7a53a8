// CListBoxImageqv of the older report build: the list box of the report's images, which owns
// one bio-image data set per image (made empty; the chosen file is not read), with the grid of
// an image page, its pop-up menu commands and its archive.
#pragma once

#include "afxui/Controls.h"
#include "afxui/afxui.h"

#include <memory>
#include <vector>

class CArchive;
class CPrintInfo;
class CFaceBioAnaDataqv;

namespace older_report {

class CStatMedicalReportViewer;

inline constexpr UINT IDR_MENU_LISTBOX_IMAGE = 1008;
inline constexpr UINT ID_LISTBOX_IMAGE_ADD = 1032;
inline constexpr UINT ID_LISTBOX_IMAGE_DELETE = 1033;
inline constexpr UINT ID_LISTBOX_IMAGE_SHOW = 1034;
inline constexpr UINT ID_LISTBOX_IMAGE_ARRANGE = 1035;
inline constexpr UINT ID_LISTBOX_IMAGE_PROCESS = 1036;

class CListBoxImageqv : public CListBox {
  DECLARE_DYNAMIC(CListBoxImageqv)
 public:
  static constexpr int kMaxImages = 256;

  CListBoxImageqv();
  ~CListBoxImageqv() override;
  CListBoxImageqv(const CListBoxImageqv&) = delete;
  CListBoxImageqv& operator=(const CListBoxImageqv&) = delete;

  std::vector<std::unique_ptr<CFaceBioAnaDataqv>> m_images;  // one slot per image; a slot may be empty
  std::vector<CString> m_paths;
  std::vector<CString> m_names;
  std::vector<BYTE> m_shows;
  INT32 m_nCount = 0;
  INT32 m_nCurrent = -1;
  INT32 m_nColumns = 1;
  INT32 m_nRows = 1;
  CPrintInfo* m_pPageState = nullptr;              // not owned
  CStatMedicalReportViewer* m_pViewer = nullptr;  // not owned

  // Lists the file names; with an image selected shows its page; repaints the viewer.
  int refresh();
  // Shown images among the first count slots.
  int shownCount() const;
  // The page shown for the selected image: its grid page after the text and appendix pages.
  int pageOfSelection() const;
  // Takes the images and their lists over from another list.
  void takeImagesFrom(CListBoxImageqv& other);

  // The image list archive. Loading reads into a new list and takes it over only when the
  // whole record was read; 0 (the list as it was) otherwise.
  int serialize(CArchive& ar);
  static constexpr INT32 kVersion = 20030109;

  afx_msg void OnAddImage();
  afx_msg void OnDeleteImage();
  afx_msg void OnArrange();
  afx_msg void OnProcess();
  afx_msg void OnShowImage();
  afx_msg void OnSelChange();
  afx_msg void OnGainFocus();

 protected:
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  bool hasSelection() const;
  void showSelectedPage();
  void redrawViewer(bool erase);
};

}  // namespace older_report
