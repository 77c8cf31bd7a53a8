// The visual item facade: kind entry points, forwarding and the "VISUALSTIMQV" archive.
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "stimulus/visual/visual_stimulus/Language.h"
#include "stimulus/visual/visual_stimulus/PatternReversal.h"
#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afxui/Dialog.h"

#include <memory>

IMPLEMENT_DYNAMIC(CStimFaceqvVisual, CStimFaceqv)
IMPLEMENT_DYNAMIC(CStimFaceqvVisual01Language, CStimFaceqvVisual)
IMPLEMENT_DYNAMIC(CStimFaceqvVisual06MultipleSettings, CStimFaceqvVisual01Language)
IMPLEMENT_DYNAMIC(CStimFaceqvVisual08Stim, CStimFaceqvVisual06MultipleSettings)
IMPLEMENT_DYNAMIC(CStimFaceqvVisual09File, CStimFaceqvVisual08Stim)
IMPLEMENT_DYNAMIC(CStimFaceqvVisualqv, CStimFaceqvVisual09File)

CStimFaceqvVisual::~CStimFaceqvVisual() {
  delete m_pStimParaqv;
  m_pStimParaqv = nullptr;
  m_nKind = kVisualKindNone;
}

CStimParaqvVisualqv* CStimFaceqvVisual::getStimParaqvVisualqv() const {
  return static_cast<CStimParaqvVisualqv*>(m_pStimParaqv);
}

int CStimFaceqvVisual::setD3DStim(CD3Dstimqv* presenter) {
  CStimParaqvVisual::setStaticD3Dstimqv(presenter);
  return 1;
}

CStimParaqvVisualqv* CStimFaceqvVisual::createKindParameters(int kind) {
  switch (kind) {
    case kVisualKindLanguage: return new CStimParaqvVisualqvLanguageqv;
    case kVisualKindPatternReversal: return new CStimParaqvVisualqvPatternReversalqv;
    default: return nullptr;
  }
}

void CStimFaceqvVisual::replaceParameters(CStimParaqvVisualqv* para, int kind) {
  if (m_pStimParaqv != para) delete m_pStimParaqv;
  m_pStimParaqv = para;
  m_nKind = para ? kind : kVisualKindNone;
}

int CStimFaceqvVisual::cleanStimuli() {
  replaceParameters(nullptr, kVisualKindNone);
  return 1;
}

int CStimFaceqvVisual::runKindDialog(int /*kind*/) {
  // No kind of this library has its editing dialog yet.
  return -1;
}

int CStimFaceqvVisual::showKind(int kind) {
  bool created = false;
  if (!m_pStimParaqv) {
    CStimParaqvVisualqv* para = createKindParameters(kind);
    if (!para) return 0;
    replaceParameters(para, kind);
    created = true;
  } else if (m_nKind != kind) {
    return 0;
  }
  const int result = runKindDialog(kind);
  if (result == IDOK) return getStimParaqvVisualqv()->stimPreparation(-1);
  // The pattern-reversal entry forgets its parameters on Cancel; so does any entry whose
  // dialog could not be shown on parameters it made itself.
  if (kind == kVisualKindPatternReversal || (created && result < 0)) replaceParameters(nullptr, kVisualKindNone);
  return 0;
}

int CStimFaceqvVisual::showRandomDot() { return showKind(kVisualKindRandomDot); }
int CStimFaceqvVisual::showPatternReversal() { return showKind(kVisualKindPatternReversal); }
int CStimFaceqvVisual::showRandomPixel() { return showKind(kVisualKindRandomPixel); }
int CStimFaceqvVisual::showMotion() { return showKind(kVisualKindMotion); }
int CStimFaceqvVisual::showZoom() { return showKind(kVisualKindZoom); }

int CStimFaceqvVisual::desginVisualStimqv() {
  if (!m_pStimParaqv) return 0;
  if (runKindDialog(m_nKind) != IDOK) return 0;
  getStimParaqvVisualqv()->stimPreparation(-1);
  return 1;
}

// ---- run time ----

int CStimFaceqvVisual08Stim::stimPreparation(int mode) {
  CStimParaqvVisualqv* para = getStimParaqvVisualqv();
  return para ? para->stimPreparation(mode) : 0;
}

int CStimFaceqvVisual08Stim::sendStim(DWORD& onset) {
  CStimParaqvVisualqv* para = getStimParaqvVisualqv();
  return para ? para->sendStim(onset) : 0;
}

int CStimFaceqvVisual08Stim::sendInterval(DWORD& onset) {
  CStimParaqvVisualqv* para = getStimParaqvVisualqv();
  return para ? para->sendInterval(onset) : 0;
}

int CStimFaceqvVisual08Stim::stimClean() {
  if (CStimParaqvVisualqv* para = getStimParaqvVisualqv()) para->stimClean();
  return 1;
}

// ---- archive ----

int CStimFaceqvVisual09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20060507 << m_nKind << (m_pStimParaqv ? 1 : 0);
    if (m_pStimParaqv) getStimParaqvVisualqv()->serialize(ar);
    return 1;
  }
  int version = 0, kind = 0, present = 0;
  try {
    CString tag;
    ar >> tag;
    if (tag == CString(kTag)) ar >> version;
    if (version != kVersion20030309 && version != kVersion20060507) {
      AfxMessageBox(CString("CStimFaceqvVisualqv:: wrong file format!"));
      return 0;
    }
    ar >> kind >> present;
  } catch (const CArchiveException&) {
    return 0;
  }
  if (present == 0) {
    replaceParameters(nullptr, kVisualKindNone);
    m_nKind = kind;
    return 1;
  }
  const bool accepted = version == kVersion20060507 ? kind >= 1 && kind <= 8 && kind != 5 : kind >= 1 && kind <= 4;
  if (!accepted) return 0;
  std::unique_ptr<CStimParaqvVisualqv> para(createKindParameters(kind));
  if (!para) return 0;
  const int ok = version == kVersion20060507 ? para->serialize(ar)
                                            : para->serializeStimParaqvVisualqv_obsolete20060507(ar);
  if (!ok) return 0;
  replaceParameters(para.release(), kind);
  return 1;
}
