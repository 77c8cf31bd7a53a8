// The language kind: font, text drawing, the two send paths and the "STIMPARMLANG" archive.
#include "stimulus/visual/visual_stimulus/Language.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "stimulus/visual/visual_stimulus/DlgLangStim.h"

#include "afx/Archive.h"
#include "afx/HResult.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"

#include <cstring>

// Shows one line of text in a chosen font, either by copying a surface prepared earlier or by
// drawing on the presenter's back buffer at send time. Both ways paint through drawFrame, so a
// prepared frame and a directly drawn one look alike. stimPreparation has to run before the Fast
// path, and again after a change of text, font or colours, because a prepared surface keeps what
// was drawn on it. The surface is borrowed from the presenter and handed back, not deleted.
// Loading reads the language fields into a temporary record and puts the item back as it was if
// the record breaks off.
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvLanguage, CStimParaqvVisualqv)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvLanguage09, CStimParaqvVisualqvLanguage)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqvLanguageqv, CStimParaqvVisualqvLanguage09)


CStimParaqvVisualqvLanguage::CStimParaqvVisualqvLanguage() { resetMember(); }

// The virtual call resolves to this class's own stimClean here, since any derived part is already
// gone.
CStimParaqvVisualqvLanguage::~CStimParaqvVisualqvLanguage() { stimClean(); }

// Keeps m_logFont and m_pFont in step, so the description should be changed through here. The last
// character of the face name is forced to 0 so that the name ends within its array. If the font
// cannot be made, m_pFont becomes null and drawText uses whatever font the context already has.
void CStimParaqvVisualqvLanguage::setLogFont(const LOGFONTW& font) {
  m_logFont = font;
  m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  auto made = std::make_unique<CFont>();
  m_pFont = made->CreateFontIndirect(&m_logFont) ? std::move(made) : nullptr;
}

int CStimParaqvVisualqvLanguage::resetMember() {
  setLogFont(defaultLanguageLogFont());
  m_crText = 0x00FFFFFF;
  m_crTextBkgrnd = 0;
  m_strText = CString("Dorrimel");
  m_nWidth = 600;
  m_nHeight = 400;
  m_crIntvlBkgrnd = 0;
  m_fIntvlTime = 300.0f;
  m_fStimTime = 200.0f;
  m_nTrial = 30;
  m_pFixPoint.reset();
  m_strStimName = CString("Visual Language");
  m_bShowIntvl = true;
  return 1;
}

int CStimParaqvVisualqvLanguage::setupFont() {
  for (bool first = true;; first = false) {
    if (!first &&
        AfxMessageBox(CString("The text  is invisible due to it's color same as background"), MB_YESNO) == IDYES)
      return 1;
    // Taken anew in each round, so Cancel in a second round returns to the font accepted in the
    // first. The dialog works on its own copy, chosen.
    const LOGFONTW saved = m_logFont;
    LOGFONTW chosen = m_logFont;
    CFontDialog dlg(&chosen, CF_EFFECTS | CF_SCREENFONTS);
    dlg.m_cf.rgbColors = m_crText;
    if (dlg.DoModal() != IDOK) {
      setLogFont(saved);
      return 0;
    }
    dlg.GetCurrentFont(&chosen);
    setLogFont(chosen);
    m_crText = dlg.GetColor();
    if (m_crText != m_crTextBkgrnd) return 1;
  }
}

int CStimParaqvVisualqvLanguage::drawText(CDC* dc, CRect* rect) {
  if (!dc || !rect) return 0;
  // Fills the whole rectangle, so anything that is to lie over the text, such as the fixation
  // point, must be drawn afterwards.
  dc->FillSolidRect(rect, m_crStimBkgrnd);
  const COLORREF oldBk = dc->SetBkColor(m_crTextBkgrnd);
  const COLORREF oldText = dc->SetTextColor(m_crText);
  CFont* oldFont = m_pFont ? dc->SelectObject(m_pFont.get()) : nullptr;
  // DT_VCENTER takes effect only together with DT_SINGLELINE, which also means that line breaks in
  // the text do not start a new line.
  dc->DrawText(m_strText, -1, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Our font must not stay selected in the context, because the next setLogFont destroys it.
  if (m_pFont) dc->SelectObject(oldFont);
  dc->SetBkColor(oldBk);
  dc->SetTextColor(oldText);
  return 1;
}

int CStimParaqvVisualqvLanguage::trimString(const CString& chars) {
  if (chars.IsEmpty()) {
    m_strText.Trim();
    return 1;
  }
  m_strText.Trim(chars);
  return 2;
}

void CStimParaqvVisualqvLanguage::drawFrame(CDC* dc, int w, int h) {
  CRect rect(0, 0, w, h);
  drawText(dc, &rect);
  if (m_bFlag2 && m_pFixPoint) m_pFixPoint->drawFixPoint(dc, w, h);
}

// m_pSurface is set only after the frame is drawn and its context released, so a non-null pointer
// means a finished frame. Failure to get a surface is reported in a message; a later failure gives
// the surface back and returns 0 silently.
int CStimParaqvVisualqvLanguage::initializeD3DOffScrnSurface() {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (presenter && m_pSurface) presenter->releaseOffScreenSurface(m_pSurface);
  m_pSurface = nullptr;
  CD3DSurfaceStimqv* surface = presenter ? presenter->getOffScreenSurface(0, 0) : nullptr;
  if (!surface) {
    AfxMessageBox(CString("Making off screen surface error!"));
    return 0;
  }
  int w = 10, h = 10;
  surface->getSurfaceSize(&w, &h);
  CDC* dc = (w >= 1 && h >= 1) ? surface->getDC(1, 1) : nullptr;
  if (dc) {
    drawFrame(dc, w, h);
    if (surface->releaseDC()) {
      m_pSurface = surface;
      return 1;
    }
  }
  // The presenter cannot be null here, as the surface came from it.
  presenter->releaseOffScreenSurface(surface);
  return 0;
}

int CStimParaqvVisualqvLanguage::stimPreparation(int mode) {
  // Mode -1 keeps the mode set earlier. The old surface goes back before the mode is looked at, so
  // mode 3 or an unknown mode leaves none behind.
  if (mode != -1) m_nReserved2 = mode;
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (presenter && m_pSurface) presenter->releaseOffScreenSurface(m_pSurface);
  m_pSurface = nullptr;
  if (m_nReserved2 == 1 || m_nReserved2 == 2) return initializeD3DOffScrnSurface();
  return m_nReserved2 == 3 ? 1 : 0;
}

int CStimParaqvVisualqvLanguage::sendStim(DWORD& onset) {
  return sendForMode(
      onset, false, [this](DWORD& t) { return sendStim_Fast(t); }, [this](DWORD& t) { return sendStim_Safe(t); });
}

int CStimParaqvVisualqvLanguage::sendStim_Fast(DWORD& onset) { return presentSurfaceOnset(m_pSurface, onset); }

int CStimParaqvVisualqvLanguage::sendStim_Safe(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter) return 0;
  CDC* dc = presenter->getDCback(1);
  if (!dc) return 0;
  int w = 0, h = 0;
  // With an unknown size the frame is drawn as 0 x 0 and still presented.
  if (!presenter->getPresntSize(&w, &h)) w = h = 0;
  drawFrame(dc, w, h);
  // The back buffer's context is released before the present, once all drawing is done.
  presenter->releaseDCback();
  return presentStimOnset(presenter, onset);
}

int CStimParaqvVisualqvLanguage::stimClean() {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter || !m_pSurface) {
    m_pSurface = nullptr;
    return 0;
  }
  const int r = presenter->releaseOffScreenSurface(m_pSurface);
  m_pSurface = nullptr;
  return r;
}

// ---- archive ----

struct CStimParaqvVisualqvLanguage09::Loaded {
  COLORREF textBkgrnd = 0, text = 0;
  int width = 0, height = 0;
  CString str;
  LOGFONTW font;
};

namespace {

// Writes field by field in the order readLogFont expects; change both together. With 4-byte int,
// 1-byte flags and 2-byte characters this takes 20 + 8 + 64 = 92 bytes.
void writeLogFont(CArchive& ar, const LOGFONTW& f) {
  ar << int(f.lfHeight) << int(f.lfWidth) << int(f.lfEscapement) << int(f.lfOrientation) << int(f.lfWeight);
  ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision << f.lfClipPrecision
     << f.lfQuality << f.lfPitchAndFamily;
  for (int i = 0; i < LF_FACESIZE; ++i) ar << f.lfFaceName[i];
}

void readLogFont(CArchive& ar, LOGFONTW& f) {
  int v[5];
  for (int& x : v) ar >> x;
  f.lfHeight = v[0];
  f.lfWidth = v[1];
  f.lfEscapement = v[2];
  f.lfOrientation = v[3];
  f.lfWeight = v[4];
  ar >> f.lfItalic >> f.lfUnderline >> f.lfStrikeOut >> f.lfCharSet >> f.lfOutPrecision >> f.lfClipPrecision >>
      f.lfQuality >> f.lfPitchAndFamily;
  for (int i = 0; i < LF_FACESIZE; ++i) ar >> f.lfFaceName[i];
  // A damaged record may hold a name without a terminator.
  f.lfFaceName[LF_FACESIZE - 1] = 0;
}

}  // namespace

int CStimParaqvVisualqvLanguage09::readTail(CArchive& ar, Loaded& l, bool oldPointSize) {
  int bk = 0, text = 0, dropped = 0;
  ar >> bk >> text;
  // Version 20030309 has one more int between the colours and the width. It is read and dropped,
  // otherwise width, height and everything after them would be read one int out of step.
  if (oldPointSize) ar >> dropped;
  ar >> l.width >> l.height >> l.str;
  readLogFont(ar, l.font);
  l.textBkgrnd = COLORREF(bk);
  l.text = COLORREF(text);
  return 1;
}

int CStimParaqvVisualqvLanguage09::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20160802;
    if (!serializeStimParaqvVisualqv(ar)) return 0;
    ar << int(m_crTextBkgrnd) << int(m_crText) << m_nWidth << m_nHeight << m_strText;
    writeLogFont(ar, m_logFont);
    return 1;
  }
  int version = 0;
  if (!readStimArchiveTagOrZero(ar, kTag, version)) return 0;
  if (version != kVersion20030309 && version != kVersion20160802) {
    AfxMessageBox(CString("CStimParaqvVisualqvLanguageqv:: wrong file format!"));
    return 0;
  }
  // The base part is read straight into the item, so its state is saved first; the language fields
  // wait in l until the whole record has been read. A failed base read or an archive exception
  // ends in the restore below.
  const Snapshot before(*this);
  try {
    Loaded l;
    const bool base = version == kVersion20160802 ? serializeStimParaqvVisualqv(ar)
                                                  : serializeStimParaqvVisualqv_obsolete20060507(ar);
    if (base && readTail(ar, l, version == kVersion20030309)) {
      m_crTextBkgrnd = l.textBkgrnd;
      m_crText = l.text;
      m_nWidth = l.width;
      m_nHeight = l.height;
      m_strText = l.str;
      // Goes through setLogFont so that the font object is remade along with the description.
      setLogFont(l.font);
      return 1;
    }
  } catch (const CArchiveException&) {
  }
  before.restore(*this);
  return 0;
}

CStimParaqvVisualqvLanguageqv::CStimParaqvVisualqvLanguageqv() { resetMember(); }
