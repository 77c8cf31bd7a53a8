// Queue element, sign look and control keys, and their archives.
#include "stimulus/sequencer/AVSStimQueue.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/sequencer/AssembleAVSStim.h"
#include "stimulus/visual/visual_stimulus/DlgLangStim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Reads the tag and the version; false (with the message) when either is wrong.
bool readHeader(CArchive& ar, const char* tag, std::initializer_list<int> versions, int& version,
                const char* message) {
  // The version is read only after the tag has matched, and it is handed back because a caller may
  // read different fields for different versions. An archive exception is not caught here but goes
  // up to the caller's try block.
  CString t;
  ar >> t;
  if (t == CString(tag)) {
    ar >> version;
    if (std::find(versions.begin(), versions.end(), version) != versions.end()) return true;
  }
  AfxMessageBox(CString(message));
  return false;
}

}  // namespace

// ---- queue element ----

int CAVSStimQueue::reset() {
  // Only the pointer is dropped, because the element does not own the entry. hasFace() is false
  // from here on, so the forwarding calls answer 0 until another entry is set.
  m_pAVSStim = nullptr;
  m_nQueueValue1 = m_nQueueValue2 = 0;
  m_nIntvlWait = m_nStimWait = 0;
  return 1;
}

// An entry alone is not enough, it must also have a current item. The forwarding methods test this
// first, so an unfilled element answers 0 instead of following a null pointer.
bool CAVSStimQueue::hasFace() const { return m_pAVSStim && m_pAVSStim->getStimFace(); }

int CAVSStimQueue2Response::checkResponse(CResponsePackageqv* pkg) {
  return hasFace() ? m_pAVSStim->checkResponse(pkg) : 0;
}
int CAVSStimQueue2Response::resetAllResponsePackageqv() {
  return hasFace() ? m_pAVSStim->resetAllResponsePackageqv() : 0;
}
int CAVSStimQueue2Response::getTotalResponsePkg() const {
  return hasFace() ? m_pAVSStim->getTotalResponsePkg() : 0;
}

int CAVSStimQueue6Stim::sendStim(DWORD& t) { return hasFace() ? m_pAVSStim->sendStim(t) : 0; }
int CAVSStimQueue6Stim::sendInterval(DWORD& t) { return hasFace() ? m_pAVSStim->sendInterval(t) : 0; }
int CAVSStimQueue6Stim::setRTNextWaitTimeStim() {
  // The stored waits are signed but the entry takes a DWORD, so they must not be negative: -1
  // would turn into 4294967295 ms.
  return hasFace() ? m_pAVSStim->setRTNextWaitTime(static_cast<DWORD>(m_nStimWait)) : 0;
}
int CAVSStimQueue6Stim::setRTNextWaitTimeIntvl() {
  return hasFace() ? m_pAVSStim->setRTNextWaitTime(static_cast<DWORD>(m_nIntvlWait)) : 0;
}
int CAVSStimQueue6Stim::setRTStimTimePoint(DWORD t) { return hasFace() ? m_pAVSStim->setRTStimTimePoint(t) : 0; }
int CAVSStimQueue6Stim::setRTNextWaitTimeStimSpecific(double ms) {
  // The fraction is cut, not rounded, so 16.7 gives a wait of 16 ms. The stored m_nStimWait is
  // neither used nor changed.
  return hasFace() ? m_pAVSStim->setRTNextWaitTime(static_cast<DWORD>(static_cast<int>(ms))) : 0;
}

int CAVSStimQueue9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // This order is the file format, and the array in the reading branch follows it index by
    // index. A new field needs a new version number and its own reading branch.
    ar << CString(kTag) << kVersion << m_nStimWait << m_nIntvlWait << m_nQueueValue1 << m_nQueueValue2
       << m_nQueueValue3 << m_nListID;
    return 1;
  }
  try {
    int version = 0;
    if (!readHeader(ar, kTag, {kVersion, kVersion20040320}, version, "CAVSStimQueueqv:: wrong file format!"))
      return 0;
    // The older version stores neither the stimulus wait nor the list id, so those two places
    // start with the element's present values and keep them. Only v[1] to v[4] are then filled
    // from the archive.
    int v[6] = {m_nStimWait, 0, 0, 0, 0, m_nListID};
    if (version == kVersion) {
      for (int& x : v) ar >> x;
    } else {
      ar >> v[1] >> v[2] >> v[3] >> v[4];
    }
    // The members are set only after the last value was read. An archive that ends early throws
    // before this point and leaves the element as it was.
    m_nStimWait = v[0];
    m_nIntvlWait = v[1];
    m_nQueueValue1 = v[2];
    m_nQueueValue2 = v[3];
    m_nQueueValue3 = v[4];
    m_nListID = v[5];
    return 1;
  } catch (const CArchiveException&) {
    return 0;
  }
}

// ---- sign look ----

CStimInfoDataqv::CStimInfoDataqv() {
  m_lfFont = arialLogFont(29);
  remakeFont();
}

CStimInfoDataqv::~CStimInfoDataqv() = default;

int CStimInfoDataqv::remakeFont() {
  // The old font goes first, so m_pFont is null if the creation fails. getFont() then selects
  // nothing and text is drawn in the font the DC already has.
  m_pFont.reset();
  auto font = std::make_unique<CFont>();
  if (!font->CreateFontIndirect(&m_lfFont)) return 0;
  m_pFont = std::move(font);
  return 1;
}

CFont* CStimInfoDataqv::getFont(CDC* dc) {
  if (!dc || !m_pFont) return nullptr;
  // The caller must give the returned font back through setFont() when it has finished drawing,
  // otherwise the DC still holds a font that this object owns and deletes.
  return dc->SelectObject(m_pFont.get());
}

int CStimInfoDataqv::setFont(CFont* font, CDC* dc) {
  // A null font is what getFont() returns when there is no info font, so the drawing methods can
  // pass its result back here without a test.
  if (!font || !dc) return 0;
  dc->SelectObject(font);
  return 1;
}

int CStimInfoDataqv::drawSign(CDC* dc, const CRect& rect, bool resetForm) {
  if (!dc) return 0;
  dc->FillSolidRect(&rect, m_crBkgrnd);
  COLORREF text = 0, background = 0;
  // This call also flips the blink phase, so each drawing of the sign, a plain repaint included,
  // moves the blinking one step on.
  nextSignColours(text, background);
  const COLORREF oldBk = dc->SetBkColor(background);
  const COLORREF oldText = dc->SetTextColor(text);
  CFont* oldFont = getFont(dc);
  CRect r = rect;
  dc->DrawText(signText(resetForm), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBk);
  setFont(oldFont, dc);
  return 1;
}

int CStimInfoDataqv::showStartStopSign(CDC* dc, CRect rect) { return drawSign(dc, rect, false); }

int CStimInfoDataqv::showStartStopResetSign(CDC* dc, CRect rect) { return drawSign(dc, rect, true); }

int CStimInfoDataqv::showInfo(CDC* dc, CRect rect, const CString& text) {
  if (!dc) return 0;
  // No text colour is set here, so the text takes the DC's current one, and black text would not
  // show.
  dc->FillSolidRect(&rect, COLORREF(0));  // black
  CFont* oldFont = getFont(dc);
  dc->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  setFont(oldFont, dc);
  return 1;
}

int CStimInfoDataqv::showVisualProgressInfo(CDC* dc, CRect, DWORD a, DWORD b) {
  if (!dc) return 0;
  CFont* oldFont = getFont(dc);
  dc->TextOut(0, 0, progressText(a, b));
  setFont(oldFont, dc);
  return 1;
}

COLORREF CStimInfoDataqv::getColorInverse(COLORREF c) {
  COLORREF out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    // For v = 0 the difference is 256, which would spill into the next colour byte, hence the cap
    // at 255. Example: 0x0000FF has red 255, which becomes 1, while green and blue become 255,
    // giving 0xFFFF01.
    const unsigned v = (c >> shift) & 0xFF;
    out |= static_cast<COLORREF>(std::min(256u - v, 255u)) << shift;
  }
  return out;
}

CString CStimInfoDataqv::signText(bool resetForm) const {
  CString s;
  if (m_pCtlKeys) {
    // The codes are shown in hexadecimal: the default keys 13 and 27 give "Start: RETURN (d)  ||
    // Stop: ESCAPE (1b)".
    if (m_pCtlKeys->m_bShowKeyCode)
      s.Format(u"Start: %s (%x)  || Stop: %s (%x)", m_pCtlKeys->m_strStartKey.GetString(), m_pCtlKeys->m_nStartKey,
               m_pCtlKeys->m_strStopKey.GetString(), m_pCtlKeys->m_nStopKey);
    else
      s.Format(u"Start: %s || Stop: %s ", m_pCtlKeys->m_strStartKey.GetString(), m_pCtlKeys->m_strStopKey.GetString());
    return s;
  }
  return CString(resetForm ? "Start:Enter  ||  Stop: Esc" : "Start: Enter  ||  Stop: Esc");
}

void CStimInfoDataqv::nextSignColours(COLORREF& text, COLORREF& background) {
  // With the default colours and phase 0 the text is m_crSign (255, red) on m_crSignAlt (0xFF0000,
  // blue), and the next call swaps the two. In inverse mode m_crSignAlt is not used, and the sign
  // colour alternates with its own inverse.
  if (m_bInverseColor) {
    if (m_bBlinkPhase) {
      background = m_crSign;
      text = getColorInverse(m_crSign);
    } else {
      text = m_crSign;
      background = getColorInverse(m_crSign);
    }
  } else if (m_bBlinkPhase) {
    background = m_crSign;
    text = m_crSignAlt;
  } else {
    background = m_crSignAlt;
    text = m_crSign;
  }
  m_bBlinkPhase = m_bBlinkPhase ? 0 : 1;
}

CString CStimInfoDataqv::progressText(DWORD a, DWORD b) {
  CString s;
  s.Format(u"%d --> %d", static_cast<int>(a), static_cast<int>(b));
  return s;
}

int CStimInfoDataqv09File::serialize(CArchive& ar) {
  LOGFONTW& f = m_lfFont;
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion << m_bBlinkPhase << m_bInverseColor << static_cast<int>(m_crBkgrnd)
       << static_cast<int>(m_crSign) << static_cast<int>(m_crSignAlt) << m_nReserved660;
    ar << static_cast<int>(f.lfHeight) << static_cast<int>(f.lfWidth) << static_cast<int>(f.lfEscapement)
       << static_cast<int>(f.lfOrientation) << static_cast<int>(f.lfWeight);
    ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision << f.lfClipPrecision
       << f.lfQuality << f.lfPitchAndFamily;
    // The whole fixed array is written, not just the part up to the terminating zero, so the
    // record has the same length for any font name and the reader can take the same count.
    for (char16_t c : f.lfFaceName) ar << c;
    return 1;
  }
  try {
    int version = 0;
    if (!readHeader(ar, kTag, {kVersion}, version, "CStimInfoDataqv09File:: wrong file format!")) return 0;
    // Everything is read into locals first, so an exception halfway leaves both the colours and
    // the font record untouched.
    int v[6];
    for (int& x : v) ar >> x;
    int l[5];
    for (int& x : l) ar >> x;
    LOGFONTW font;
    ar >> font.lfItalic >> font.lfUnderline >> font.lfStrikeOut >> font.lfCharSet >> font.lfOutPrecision >>
        font.lfClipPrecision >> font.lfQuality >> font.lfPitchAndFamily;
    for (char16_t& c : font.lfFaceName) ar >> c;
    font.lfHeight = l[0];
    font.lfWidth = l[1];
    font.lfEscapement = l[2];
    font.lfOrientation = l[3];
    font.lfWeight = l[4];
    m_bBlinkPhase = v[0];
    m_bInverseColor = v[1];
    m_crBkgrnd = static_cast<COLORREF>(v[2]);
    m_crSign = static_cast<COLORREF>(v[3]);
    m_crSignAlt = static_cast<COLORREF>(v[4]);
    m_nReserved660 = v[5];
    m_lfFont = font;
    // The font object is derived from the record, so without this the sign would still be drawn in
    // the font used before loading.
    remakeFont();
    return 1;
  } catch (const CArchiveException&) {
    return 0;
  }
}

// ---- control keys ----

int CStimWndCtlKey09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion << m_nStartKey << m_nStopKey << m_strStartKey << m_strStopKey << m_bShowKeyCode;
    return 1;
  }
  try {
    int version = 0;
    if (!readHeader(ar, kTag, {kVersion}, version, "CStimWndCtlKey09File:: wrong file format!")) return 0;
    // The keys and their names are collected here and copied only after the last read, so a code
    // never ends up beside the name of another key.
    int start = 0, stop = 0, show = 0;
    CString startName, stopName;
    ar >> start >> stop >> startName >> stopName >> show;
    m_nStartKey = start;
    m_nStopKey = stop;
    m_strStartKey = startName;
    m_strStopKey = stopName;
    m_bShowKeyCode = show;
    return 1;
  } catch (const CArchiveException&) {
    return 0;
  }
}
