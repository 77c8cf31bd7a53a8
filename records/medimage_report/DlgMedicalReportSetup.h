// CDlgMedicalReportSetup: the report setup window, which holds the report document (mode,
// title and footnote, report templates and samples, the text and image lists, the page viewer
// and the page state) with its archive (the .MRT file), applies templates and samples, takes
// data from information records and image records, and lets the user work on the page with
// the mouse, step pages, open and save reports, add screen images and keep its settings.
#pragma once

#include "afxui/Dialog.h"
#include "afxui/Controls.h"
#include "afxui/Drop.h"
#include "afxui/Print.h"
#include "afxui/ScrollBar.h"
#include "records/medimage_report/ListBoxImageqv.h"
#include "records/medimage_report/ListBoxTextqv.h"
#include "records/medimage_report/ReportDefines.h"
#include "records/medimage_report/ReportTemplate.h"
#include "records/medimage_report/StatMedicalReportViewer.h"
#include "ui/screen_shot/ScreenShotFace.h"

#include <memory>
#include <utility>
#include <vector>

class CDavAredar2DFaceqv;
class CBioAnaDataView2Dfaceqv;

inline constexpr UINT IDD_DLG_MEDICAL_REPORT_SETUP = 3023;
inline constexpr UINT IDR_MENU_MEDICAL_REPORT = 3055;
inline constexpr UINT IDR_MENU_VIEW_EDIT = 3106;
inline constexpr UINT IDC_CURSOR_REPORT_DESIGN = 3123;
inline constexpr UINT IDC_REPORT_EDIT = 3075;
inline constexpr UINT IDC_REPORT_DESIGN = 3078;
inline constexpr UINT IDC_REPORT_PREV_PAGE = 3073;
inline constexpr UINT IDC_REPORT_NEXT_PAGE = 3076;
inline constexpr UINT IDC_REPORT_DATABASE = 3082;
inline constexpr UINT IDC_REPORT_CAMERA = 3080;
inline constexpr UINT IDC_REPORT_TEMPLATES = 3086;
inline constexpr UINT IDC_REPORT_SAMPLES = 3088;
inline constexpr UINT IDC_REPORT_TITLE = 3037;
inline constexpr UINT IDC_REPORT_INFO_LIST = 3025;
inline constexpr UINT IDC_REPORT_SECTION_LIST = 3033;
inline constexpr UINT IDC_REPORT_SIGNATURE_LIST = 3028;
inline constexpr UINT IDC_REPORT_IMAGE_LIST = 3031;
inline constexpr UINT IDC_REPORT_FOOTNOTE = 3043;
inline constexpr UINT IDC_REPORT_EXIT = 3065;
inline constexpr UINT IDC_REPORT_SCROLL = 3062;
inline constexpr UINT IDC_REPORT_VIEWER = 3051;
inline constexpr UINT ID_REPORT_OPEN = 3061;
inline constexpr UINT ID_REPORT_SAVE = 3063;
inline constexpr UINT ID_REPORT_IMPORT_DESIGN = 3115;
inline constexpr UINT ID_REPORT_IMPORT_TEMPLATE = 3114;
inline constexpr UINT ID_REPORT_SAVE_DESIGN = 3107;
inline constexpr UINT ID_REPORT_SAVE_TEMPLATE = 3109;
inline constexpr UINT ID_REPORT_PRINT_SETUP = 3118;
inline constexpr UINT ID_REPORT_KEEP_DESIGN = 3112;
inline constexpr UINT ID_REPORT_KEEP_TEMPLATE = 3113;
inline constexpr UINT ID_REPORT_DELETE_DESIGN = 3116;
inline constexpr UINT ID_REPORT_DELETE_TEMPLATE = 3117;
inline constexpr UINT ID_REPORT_TITLE_FONT = 3121;
inline constexpr UINT ID_REPORT_BODY_FONT = 3057;
inline constexpr UINT ID_REPORT_HEAD_FONT = 3053;
inline constexpr UINT ID_REPORT_NOTE_FONT = 3049;
inline constexpr UINT ID_REPORT_PAGE_DESIGN = 3120;
inline constexpr UINT ID_REPORT_VIEW_EDIT = 3108;

class CDlgMedicalReportSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMedicalReportSetup)
 public:
  CDlgMedicalReportSetup();
  ~CDlgMedicalReportSetup() override;

  INT32 m_nMode = 1;  // 1 edit, 2 design
  CString m_strFootnote;
  CString m_strTitle;
  std::vector<std::unique_ptr<CReportTemplate>> m_templates;
  int m_nCurrentTemplate = -1;
  std::vector<std::unique_ptr<CReportSample>> m_samples;
  int m_nCurrentSample = -1;
  CListBoxTextqv m_infoList;
  CListBoxTextqv m_sectionList;
  CListBoxTextqv m_signatureList;
  CListBoxImageqv m_imageList;
  CStatMedicalReportViewerqv m_viewer;
  CPrintInfo m_pageState;
  CDavAredar2DFaceqv* m_pMedimageRecordFace = nullptr;  // not owned
  // A view handed in by the MRI viewer, appended when the mouse is released over the window;
  // the window owns it until then.
  CBioAnaDataView2Dfaceqv* m_pPendingImage = nullptr;
  CEdit m_titleBox;
  CEdit m_footnoteBox;
  CComboBox m_templateBox;
  CComboBox m_sampleBox;
  CScrollBar m_scrollBar;
  // The window's horizontal scroll bar (the template has a vertical one only).
  CScrollBar m_hScrollBar;
  static constexpr UINT kHorizontalScrollId = 3190;
  CScreenShotFaceqv m_screenShot;
  // The last left-button press or release, or right click, in window coordinates.
  CPoint m_lastPoint{0, 0};
  INT32 m_nImageDragSource = 0;
  INT32 m_nImageDropTarget = 0;
  INT32 m_nTextDragSource = 0;
  INT32 m_nTextDropTarget = 0;
  INT32 m_nDragList = -1;  // -1 none, 1 information, 2 sections, 3 signatures
  // The horizontal scroll position.
  int m_nScrollPosX = 1;
  static CRect horizontalBarRect(CSize client);

  // Makes the hidden modeless window (template 3023, no parent); TRUE when it exists.
  BOOL createWindow();

  // Templates and samples: the index is brought into the list's range and becomes current;
  // the template's texts, colours, fonts, lists (with carried-over values), image layouts and
  // paper fill the report. A sample fills the sections 109, 86 and 90.
  void applyTemplate(int index);
  void applySample(int index);

  // Each valid entry of the record into the item of its identifier.
  void writePatientInfo(const PATIENT_INF& r);
  void writeApplyInfo(const APPLY_INF& r);
  void writeTestInfo(const TEST_INF_STRUCT& r);
  void writeTestInfoFunct(const TEST_INF_FUNCT& r);
  void writeTestFindings(const TEST_FIND& r);
  void writeTestReport(const REPORT_INF& r);
  // The image-record facade's current record into the items; 0.
  int importImageRecord();

  // The paper settings and the samples in the program's settings.
  void readRegistry();
  void writeRegistry();
  // A report file opened by the "Open" command or a drop; 1 when read.
  int openReportFile(const CString& path);

  afx_msg void OnOpenReport();
  afx_msg void OnSaveReport();
  afx_msg void OnExit();
  afx_msg void OnPrevPage();
  afx_msg void OnNextPage();
  afx_msg void OnModeEdit();
  afx_msg void OnModeDesign();
  afx_msg void OnDatabase();
  afx_msg void OnCamera();
  afx_msg void OnBodyFont();
  afx_msg void OnHeadFont();
  afx_msg void OnNoteFont();
  afx_msg void OnTitleChange();
  afx_msg void OnFootnoteChange();
  afx_msg void OnTemplateChange();
  afx_msg void OnSampleChange();
  afx_msg void OnViewEdit();
  // "Title Font": the title font and colour, as the other font commands.
  afx_msg void OnTitleFont();
  // "Print setup...": the printer that the report prints on from now on.
  afx_msg void OnPrintSetup();
  // "Page Design": the page borders and the paper size in the "Report Settings" form.
  afx_msg void OnPageDesign();
  // "Keep report desgin": the current report's design joins the templates as a new one, made
  // current. "Delete report design": the current template goes, unless it is the last one; the
  // report keeps what it shows.
  afx_msg void OnKeepDesign();
  afx_msg void OnDeleteDesign();
  // "Keep report template": the current test note, findings and conclusion become a new sample
  // (kept in the settings with the others). "Delete report template": the current sample goes,
  // unless it is the built-in one.
  afx_msg void OnKeepSample();
  afx_msg void OnDeleteSample();

  // Paper size and margins from a template's inches at the report's 96 pixels per inch.
  void applyPageGeometry(const CReportTemplate& t);
  // A template named "MUser" holding the current report's design.
  std::unique_ptr<CReportTemplate> makeUserTemplate() const;

  // The report archive. Loading reads into a new report and takes it over only when the whole
  // archive was read; 1 on success, 0 (after the message) for a refused or damaged one.
  int serializeReport(CArchive& ar);
  int serialize_2004_01_01(CArchive& ar);
  static constexpr INT32 kVersion = 20040101;

  // The .MRT file: written through a temporary file renamed over the target, readable by the
  // owner only; read whole or not at all. 1 on success.
  int saveReportFile(const CString& path);
  int loadReportFile(const CString& path);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnDropFiles(HDROP drop);
  afx_msg void OnClose();
  afx_msg void OnInfoSelChange();
  afx_msg void OnSectionSelChange();
  afx_msg void OnSignatureSelChange();
  afx_msg void OnImageSelChange();
  afx_msg void OnInfoDblClk();
  afx_msg void OnSectionDblClk();
  afx_msg void OnSignatureDblClk();
  afx_msg void OnInfoFocus();
  afx_msg void OnSectionFocus();
  afx_msg void OnSignatureFocus();
  afx_msg void OnImageFocus();
  DECLARE_MESSAGE_MAP()

 private:
  // Moves what a loaded report holds into this one (the loaded template is appended).
  void takeContentFrom(CDlgMedicalReportSetup& loaded);
  void connect();

  // Mouse work on the page.
  struct TextHit {
    int list = -1;  // 1 information, 2 sections, 3 signatures, -1 none
    int index = -1;
    int hit = -1;   // the entry among that list's hits
  };
  CListBoxTextqv* textList(int list);
  bool overViewer(CPoint windowPoint) const;
  CPoint pagePoint(CPoint windowPoint) const;
  bool onTextPage();
  TextHit textHitAt(CPoint windowPoint) const;
  // The image index and hit entry under the point (-1, -1 when none).
  std::pair<int, int> imageHitAt(CPoint windowPoint) const;
  void selectInList(int list, int index);
  void editItemAt(CPoint windowPoint);
  void finishDrag(CPoint windowPoint);
  void panTo(CPoint windowPoint);
  void redrawPage();
  void showPageAt(int page);
  CSize clientSize() const;
  void setScrollPositions(int x, int y);
  void chooseFont(CFont& font, COLORREF& colour);
  void takeBoxes();
  void fillBoxes();
  void dropPendingImage();
  bool m_fillingBoxes = false;
};
