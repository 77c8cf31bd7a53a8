// The records a report design is made of: the image page layout, the item list, the report
// sample and the report template, with their archives, and the checks every report record's
// loader shares.
#pragma once

#include "afx/Types.h"
#include "afx/String.h"
#include "afxui/Gdi.h"

#include <array>
#include <vector>

class CArchive;

// Entry k describes image page k + 2 (page 1 is the text page).
struct IMAGE_PAGE_LAYOUT {
  INT32 nRows = 3;
  INT32 nColumns = 2;
  INT32 nBorder = 2;  // screen pixels around each cell and image
  COLORREF background = 0;
};
inline constexpr int kImagePageLayoutCount = 256;
using ImagePageLayouts = std::array<IMAGE_PAGE_LAYOUT, kImagePageLayoutCount>;

// Items added by the user get identifiers from this value on.
inline constexpr UINT32 kFirstUserItemId = 1000;

namespace medreport {
// The message of a record whose version (or, for a damaged file, whose counts) cannot be read.
void wrongFormat();
// A count read from an archive that must fit in what is left of it, at least `minBytes` per
// element; shows the format message and returns false when it does not.
bool countFits(CArchive& ar, INT64 count, ULONGLONG minBytes);
// LOGFONT with every member 0 but the height, the weight and the face name.
LOGFONT plainFont(LONG height, LONG weight, const char* face);
void exchangeFont(CArchive& ar, LOGFONT& font);
}  // namespace medreport

// Five parallel arrays, one item at each index.
class CReportItemList {
 public:
  std::vector<CString> m_texts;   // values (a section's paragraph)
  std::vector<CString> m_names;   // labels
  std::vector<INT32> m_kinds;     // 1 for every item the program makes
  std::vector<UINT32> m_ids;      // identifiers by which data is written into items
  std::vector<BYTE> m_shows;      // 1 printed, 0 only listed

  int GetCount() const { return static_cast<int>(m_shows.size()); }
  void append(const CString& name, const CString& text, INT32 kind, BYTE show, UINT32 id);
  void clear();

  // Loading appends what it reads, and only when the whole record was read; 1 on success.
  int serialize(CArchive& ar);
  int serialize_2004_01_14(CArchive& ar);
  static constexpr INT32 kVersion = 20040114;
};

class CReportSample {
 public:
  CString m_strNote;
  CString m_strFindings;
  CString m_strConclusion;
  CString m_strName;
};

class CReportTemplate {
 public:
  CReportTemplate();

  CReportItemList m_infoItems;
  CReportItemList m_sectionItems;
  CReportItemList m_signatureItems;
  ImagePageLayouts m_layouts;
  float m_fPaperHeight = 11.0f;  // inches
  float m_fPaperWidth = 8.5f;
  float m_fLeftMargin = 0.6f;
  float m_fRightMargin = 0.6f;
  float m_fTopMargin = 0.5f;
  float m_fBottomMargin = 0.5f;
  CString m_strFootnote;
  CString m_strTitle;
  CString m_strName;
  INT32 m_nKind = 0;      // 1 Chinese, 2 English, 3 hospital, 0 otherwise
  INT32 m_nBoxIndex = 0;  // position in the template box when it was added there
  LOGFONT m_titleFont;
  LOGFONT m_labelFont;
  LOGFONT m_valueFont;
  LOGFONT m_noteFont;
  COLORREF m_titleColor = 0x010101;
  COLORREF m_labelColor = 0x010101;
  COLORREF m_valueColor = 0x010101;
  COLORREF m_footnoteColor = 0x010101;
  COLORREF m_backgroundColor = 0xFFFFFF;

  // Loading reads into a new template and takes it over only when the whole record was read,
  // so a refused or damaged record leaves this one as it was; 1 on success.
  int serialize(CArchive& ar);
  int serialize_2004_01_10(CArchive& ar);
  static constexpr INT32 kVersion = 20040110;
};
