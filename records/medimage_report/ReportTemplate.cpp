// Archives of the item list and the report template, and the shared loader checks.
#include "records/medimage_report/ReportTemplate.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/GdiRecords.h"
#include "records/medimage_report/ReportListParts.h"

#include <algorithm>
#include <cstring>

namespace medreport {

// Moves a report design between memory and an archive, and builds and checks the fonts and counts
// it needs. A template's record holds its plain fields, then three item lists, each behind its own
// version, then four fonts. Loading fills a temporary object and changes the real one only at the
// end, so a refused version, count or size leaves it as it was. The template uses one field
// sequence for both directions, so moving a line there changes the file format.
void wrongFormat() { AfxMessageBox(CString("Wrong file format or version ")); }

bool countFits(CArchive& ar, INT64 count, ULONGLONG minBytes) {
  // Dividing the bytes left, rather than multiplying the count, cannot overflow: with 100 bytes
  // left and 11 per item, 100 / 11 = 9, so 9 items pass and 10 are refused. The lower bound of 1
  // prevents a division by zero.
  if (count < 0 || static_cast<ULONGLONG>(count) > ar.GetRemaining() / std::max<ULONGLONG>(minBytes, 1)) {
    wrongFormat();
    return false;
  }
  return true;
}

LOGFONT plainFont(LONG height, LONG weight, const char* face) {
  LOGFONT f;
  f.lfCharSet = 0;
  f.lfOutPrecision = 0;
  f.lfClipPrecision = 0;
  f.lfQuality = 0;
  f.lfPitchAndFamily = 0;
  f.lfHeight = height;
  f.lfWeight = weight;
  const std::u16string name = CString(face).toUtf16();
  // Stops one unit short of LF_FACESIZE, so a longer name is cut and the last place is not
  // written.
  for (size_t i = 0; i < name.size() && i + 1 < LF_FACESIZE; ++i) f.lfFaceName[i] = name[i];
  return f;
}

void exchangeFont(CArchive& ar, LOGFONT& font) {
  if (ar.IsStoring()) {
    afxui::writeLogFontRecord(ar, font);
    return;
  }
  afxui::readLogFontRecord(ar, font);
  // Values no font has (a damaged file) are brought into range before a font is made of them.
  font.lfHeight = std::clamp<LONG>(font.lfHeight, -4096, 4096);
  font.lfWidth = std::clamp<LONG>(font.lfWidth, -4096, 4096);
  // Font angles are in tenths of a degree, so these limits are one full turn either way.
  font.lfEscapement = std::clamp<LONG>(font.lfEscapement, -3600, 3600);
  font.lfOrientation = std::clamp<LONG>(font.lfOrientation, -3600, 3600);
  font.lfWeight = std::clamp<LONG>(font.lfWeight, 0, 1000);
}

}  // namespace medreport

// Adds to all five arrays at once, which keeps index k the same item in each of them.
void CReportItemList::append(const CString& name, const CString& text, INT32 kind, BYTE show, UINT32 id) {
  m_names.push_back(name);
  m_texts.push_back(text);
  m_kinds.push_back(kind);
  m_shows.push_back(show);
  m_ids.push_back(id);
}

void CReportItemList::clear() {
  m_names.clear();
  m_texts.clear();
  m_kinds.clear();
  m_shows.clear();
  m_ids.clear();
}

int CReportItemList::serialize(CArchive& ar) {
  // The list does not flush; inside a template's record, the template flushes once after its last
  // field.
  return medreport::versionedRecord(ar, kVersion, false, [this](CArchive& a) { return serialize_2004_01_14(a); });
}

int CReportItemList::serialize_2004_01_14(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count comes from the show flags, and kinds and identifiers are read without a check, so
    // those arrays must be at least as long. Missing texts and names are stored empty.
    const INT32 n = GetCount();
    ar << n;
    for (INT32 i = 0; i < n; ++i) {
      const size_t k = static_cast<size_t>(i);
      ar << m_shows[k] << m_kinds[k] << m_ids[k];
      ar << (k < m_texts.size() ? m_texts[k] : CString()) << (k < m_names.size() ? m_names[k] : CString());
    }
    return 1;
  }
  INT32 n = 0;
  ar >> n;
  // An item takes at least 9 bytes of numbers and two 1-byte empty strings.
  if (!medreport::countFits(ar, n, 11)) return 0;
  CReportItemList read;
  for (INT32 i = 0; i < n; ++i) {
    BYTE show = 0;
    INT32 kind = 0;
    UINT32 id = 0;
    CString text, name;
    ar >> show >> kind >> id >> text >> name;
    // append() takes the name before the text and the kind before the show flag, the reverse of
    // their order in the archive.
    read.append(name, text, kind, show, id);
  }
  // Items already in this list stay in front, and identifiers are not compared, so duplicates are
  // kept.
  for (int i = 0; i < read.GetCount(); ++i) {
    const size_t k = static_cast<size_t>(i);
    append(read.m_names[k], read.m_texts[k], read.m_kinds[k], read.m_shows[k], read.m_ids[k]);
  }
  return 1;
}

CReportTemplate::CReportTemplate()
    : m_strName("Default"),
      m_titleFont(medreport::plainFont(18, 700, "Arial")),
      m_labelFont(medreport::plainFont(16, 0, "Arial")),
      m_valueFont(medreport::plainFont(14, 0, "Arial")),
      m_noteFont(medreport::plainFont(14, 0, "Arial")) {}

int CReportTemplate::serialize(CArchive& ar) {
  return medreport::versionedRecord(ar, kVersion, true, [this](CArchive& a) { return serialize_2004_01_10(a); });
}

int CReportTemplate::serialize_2004_01_10(CArchive& ar) {
  CReportTemplate read;
  // `t` is this object when storing and the temporary when loading, so the exchanges below serve
  // both ways.
  CReportTemplate& t = ar.IsStoring() ? *this : read;
  exchange(ar, t.m_nKind);
  exchange(ar, t.m_nBoxIndex);
  exchange(ar, t.m_strFootnote);
  exchange(ar, t.m_strName);
  exchange(ar, t.m_strTitle);
  exchange(ar, {&t.m_backgroundColor, &t.m_valueColor, &t.m_labelColor, &t.m_footnoteColor, &t.m_titleColor});
  exchange(ar, {&t.m_fBottomMargin, &t.m_fLeftMargin, &t.m_fRightMargin, &t.m_fTopMargin, &t.m_fPaperHeight,
                &t.m_fPaperWidth});
  for (IMAGE_PAGE_LAYOUT& l : t.m_layouts) {
    exchange(ar, l.background);
    // Columns are stored before rows, unlike their order in the struct. All 256 layouts are
    // written, however many pages are in use.
    exchange(ar, {&l.nColumns, &l.nRows, &l.nBorder});
  }
  if (ar.IsLoading()) {
    // Paper and margins beyond 50 inches, negative or not numbers at all (a damaged file).
    for (float f : {t.m_fBottomMargin, t.m_fLeftMargin, t.m_fRightMargin, t.m_fTopMargin, t.m_fPaperHeight,
                    t.m_fPaperWidth}) {
      // The test is written as a negated range because comparisons with a NaN are false, so a NaN
      // is refused too.
      if (!(f >= 0.0f && f <= 50.0f)) {
        medreport::wrongFormat();
        return 0;
      }
    }
    // A template read from a file starts with empty lists, not the defaults of a new one.
    t.m_infoItems.clear();
    t.m_sectionItems.clear();
    t.m_signatureItems.clear();
  }
  // The first list that fails ends the loading, and the lists already read are dropped with the
  // temporary.
  if (!t.m_infoItems.serialize(ar) || !t.m_sectionItems.serialize(ar) || !t.m_signatureItems.serialize(ar)) return 0;
  medreport::exchangeFont(ar, t.m_valueFont);
  medreport::exchangeFont(ar, t.m_labelFont);
  medreport::exchangeFont(ar, t.m_noteFont);
  medreport::exchangeFont(ar, t.m_titleFont);
  if (ar.IsLoading()) *this = std::move(read);
  return 1;
}
