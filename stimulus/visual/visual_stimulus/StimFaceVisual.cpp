// The visual item facade: kind entry points, forwarding and the "VISUALSTIMQV" archive.
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include "stimulus/visual/visual_stimulus/Dlg3DImage.h"
#include "stimulus/visual/visual_stimulus/DlgImage.h"
#include "stimulus/visual/visual_stimulus/DlgLangStim.h"
#include "stimulus/visual/visual_stimulus/DlgMotionPattern.h"
#include "stimulus/visual/visual_stimulus/DlgPatternReversal.h"
#include "stimulus/visual/visual_stimulus/DlgRandomDot.h"
#include "stimulus/visual/visual_stimulus/DlgRandomPixel.h"
#include "stimulus/visual/visual_stimulus/DlgVisualAngleCalculate.h"
#include "stimulus/visual/visual_stimulus/DlgVisualNote.h"
#include "stimulus/visual/visual_stimulus/DlgZoom.h"
#include "stimulus/visual/visual_stimulus/Image2D.h"
#include "stimulus/visual/visual_stimulus/Language.h"
#include "stimulus/visual/visual_stimulus/Motion.h"
#include "stimulus/visual/visual_stimulus/PatternReversal.h"
#include "stimulus/visual/visual_stimulus/RandomDot.h"
#include "stimulus/visual/visual_stimulus/RandomPixel.h"
#include "stimulus/visual/visual_stimulus/StimParaVisual.h"
#include "stimulus/visual/visual_stimulus/Zoom.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afxui/Dialog.h"

#include <memory>
#include <new>

// Holds at most one visual parameter object together with a kind number that tells its real class,
// and passes the work on to it. Dialog entries edit the held object or make a new one, while
// loading a picture or an archive builds the new object aside and installs it only on success. The
// casts to a kind's class are unchecked and trust m_nKind, so object and kind must change
// together, which replaceParameters does. At run time the calls for preparing, sending, intervals
// and cleaning are forwarded to the held object. The archive stores the kind ahead of the object's
// record, so that a load can create the right class first.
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

// The cast is unchecked: it holds because the objects installed through replaceParameters are all
// CStimParaqvVisualqv.
CStimParaqvVisualqv* CStimFaceqvVisual::getStimParaqvVisualqv() const {
  return static_cast<CStimParaqvVisualqv*>(m_pStimParaqv);
}

// The presenter is static to the parameter class, so setting it through one facade sets it for the
// visual items of the others too.
int CStimFaceqvVisual::setD3DStim(CD3Dstimqv* presenter) {
  CStimParaqvVisual::setStaticD3Dstimqv(presenter);
  return 1;
}

// The caller owns the result; an unknown kind gives null. The classes made here must match the
// casts in runKindDialog, so a new kind needs an entry in both.
CStimParaqvVisualqv* CStimFaceqvVisual::createKindParameters(int kind) {
  switch (kind) {
    case kVisualKindImage2D: return new CStimParaqvVisualqvImage2Dqv;
    case kVisualKindLanguage: return new CStimParaqvVisualqvLanguageqv;
    case kVisualKindPatternReversal: return new CStimParaqvVisualqvPatternReversalqv;
    case kVisualKindMotion: return new CStimParaqvVisualqvMotionqv;
    case kVisualKindZoom: return new CStimParaqvVisualqvZoomqv;
    case kVisualKindRandomDot: return new CStimParaqvVisualqvRdmDotqv;
    case kVisualKindRandomPixel: return new CStimParaqvVisualqvRdmPixelqv;
    default: return nullptr;
  }
}

// Takes ownership of para and deletes the former object, unless both are the same. A null para
// sets the kind to none whatever kind was passed, so no kind is left describing an object that is
// gone.
void CStimFaceqvVisual::replaceParameters(CStimParaqvVisualqv* para, int kind) {
  if (m_pStimParaqv != para) delete m_pStimParaqv;
  m_pStimParaqv = para;
  m_nKind = para ? kind : kVisualKindNone;
}

// Deletes the held object itself, whereas stimClean below only asks it to clean up and keeps it.
int CStimFaceqvVisual::cleanStimuli() {
  replaceParameters(nullptr, kVisualKindNone);
  return 1;
}

// The held object must already be of this kind, since the casts are unchecked. Any dialog result
// but IDOK becomes IDCANCEL, even that of a dialog that failed to open, so -1 is left to mean a
// kind that has no dialog here.
int CStimFaceqvVisual::runKindDialog(int kind) {
  if (kind == kVisualKindImage2D) {
    CDlgImage dlg(static_cast<CStimParaqvVisualqvImage2Dqv*>(m_pStimParaqv));
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
  }
  if (kind == kVisualKindLanguage) {
    CDlgLangStimOne dlg;
    dlg.m_pStimPara = static_cast<CStimParaqvVisualqvLanguageqv*>(m_pStimParaqv);
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
  }
  if (kind == kVisualKindPatternReversal) {
    CDlgPatternReversal dlg(static_cast<CStimParaqvVisualqvPatternReversalqv*>(m_pStimParaqv));
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
  }
  if (kind == kVisualKindRandomPixel) {
    CDlgRandomPixel dlg(static_cast<CStimParaqvVisualqvRdmPixelqv*>(m_pStimParaqv));
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
  }
  if (kind == kVisualKindMotion) {
    CDlgMotionPattern dlg(static_cast<CStimParaqvVisualqvMotionqv*>(m_pStimParaqv));
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
  }
  if (kind == kVisualKindZoom) {
    CDlgZoom dlg(static_cast<CStimParaqvVisualqvZoomqv*>(m_pStimParaqv));
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
  }
  if (kind == kVisualKindRandomDot) {
    CDlgRandomDot dlg(static_cast<CStimParaqvVisualqvRdmDotqv*>(m_pStimParaqv));
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
  }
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
    // An object of another kind is neither replaced nor edited; the caller has to clear it first,
    // for instance with cleanStimuli.
    return 0;
  }
  const int result = runKindDialog(kind);
  // -1 keeps the send mode and prepares again with the settings just accepted. The entry returns
  // the outcome of that preparation, so 0 can also follow an OK.
  if (result == IDOK) return getStimParaqvVisualqv()->stimPreparation(-1);
  // The pattern-reversal entry forgets its parameters on Cancel; so does any entry whose
  // dialog could not be shown on parameters it made itself.
  if (kind == kVisualKindPatternReversal || (created && result < 0)) replaceParameters(nullptr, kVisualKindNone);
  // For the other kinds a newly made object stays after Cancel. If showMotion is cancelled on an
  // empty facade, the motion object is still held and a following showZoom returns 0.
  return 0;
}

int CStimFaceqvVisual::showRandomDot() { return showKind(kVisualKindRandomDot); }
int CStimFaceqvVisual::showPatternReversal() { return showKind(kVisualKindPatternReversal); }
int CStimFaceqvVisual::showRandomPixel() { return showKind(kVisualKindRandomPixel); }
int CStimFaceqvVisual::showMotion() { return showKind(kVisualKindMotion); }
int CStimFaceqvVisual::showZoom() { return showKind(kVisualKindZoom); }

// Edits what is already held and never creates. Its 1 means that the dialog was accepted; the
// preparation's result is not passed on.
int CStimFaceqvVisual::desginVisualStimqv() {
  if (!m_pStimParaqv) return 0;
  if (runKindDialog(m_nKind) != IDOK) return 0;
  getStimParaqvVisualqv()->stimPreparation(-1);
  return 1;
}

// ---- picture entries ----

namespace {

CStimParaqvVisualqvImage2Dqv* imageOf(CStimParaqvVisualqv* para) {
  return static_cast<CStimParaqvVisualqvImage2Dqv*>(para);
}

}  // namespace

// With create false this only edits a picture that is already held.
int CStimFaceqvVisual::show2DImage(bool create) {
  bool created = false;
  if (!m_pStimParaqv) {
    if (!create) return 0;
    CStimParaqvVisualqv* para = createKindParameters(kVisualKindImage2D);
    if (!para) return 0;
    replaceParameters(para, kVisualKindImage2D);
    created = true;
  } else if (m_nKind != kVisualKindImage2D) {
    return 0;
  }
  CStimParaqvVisualqvImage2Dqv* image = imageOf(getStimParaqvVisualqv());
  CDlgImage dlg(image);
  // The opening title; the dialog replaces it with the parameters' own locus and sizes.
  dlg.m_strTitle = CString("Image Stimulus: Present Size(0,0), Surface Size(0,0)");
  if (dlg.DoModal() == IDOK) {
    // OK alone is not enough: without a picture the entry reports failure and falls through to the
    // clean-up.
    if (image->getImageqvx()) return image->stimPreparation(-1);
    AfxMessageBox(CString("No image as a stimulus!"));
  }
  // Only an object made by this call is dropped; one held before stays, with whatever the dialog
  // changed in it.
  if (created) replaceParameters(nullptr, kVisualKindNone);
  return 0;
}

// Runs the dialog alone; the held object and its kind are not involved.
int CStimFaceqvVisual::show3DImage() {
  CDlg3DImage dlg;
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int CStimFaceqvVisual::loadImage() {
  std::unique_ptr<CStimParaqvVisualqv> para(createKindParameters(kVisualKindImage2D));
  if (!para) return 0;
  // The new picture is read first: a failed or cancelled load keeps what the facade holds.
  if (!imageOf(para.get())->loadStimImage()) return 0;
  // release() hands the object over, so the unique_ptr does not delete it as well.
  replaceParameters(para.release(), kVisualKindImage2D);
  return 1;
}

int CStimFaceqvVisual::readImagePathWizard(CString& path) {
  std::unique_ptr<CStimParaqvVisualqv> para(createKindParameters(kVisualKindImage2D));
  if (!para) return 0;
  // The new picture is read first: a failed or cancelled load keeps what the facade holds.
  if (!imageOf(para.get())->readImagePathWizard(path)) return 0;
  replaceParameters(para.release(), kVisualKindImage2D);
  return 1;
}

int CStimFaceqvVisual::showScreenCapturer() {
  std::unique_ptr<CStimParaqvVisualqv> para(createKindParameters(kVisualKindImage2D));
  if (!para || !imageOf(para.get())->showScreenCapturer()) return 0;
  replaceParameters(para.release(), kVisualKindImage2D);
  // The capture is already installed here, so it stays held even when this preparation returns 0.
  return getStimParaqvVisualqv()->stimPreparation(-1);
}

// ---- language layer ----

namespace {

// One dialog object serves the whole process, so a pointer returned by getVisualLangSettings stays
// valid and the next call opens the same object again.
CDlgVLangMultiSettings& langSettings() {
  static CDlgVLangMultiSettings* settings = new CDlgVLangMultiSettings;  // lives as long as the process
  return *settings;
}

// Shared in the same way: showMultiVisualLangStimuli fills it and makeNewVisualLangStimuli later
// reads it through the returned pointer.
CDlgLangStimOne& langMulti() {
  static CDlgLangStimOne* dialog = new CDlgLangStimOne;
  return *dialog;
}

}  // namespace

CDialog* CStimFaceqvVisual01Language::getVisualLangSettings() {
  CDlgVLangMultiSettings& s = langSettings();
  // The pointer refers to the shared dialog, so the caller must not delete it.
  return s.DoModal() == IDOK ? &s : nullptr;
}

int CStimFaceqvVisual01Language::setVisualLangSettings(CDialog* settings) {
  auto* s = dynamic_cast<CDlgVLangMultiSettings*>(settings);
  // The dynamic cast turns a null or different dialog into null, and the kind test guards the
  // unchecked cast on the next line.
  if (!s || !m_pStimParaqv || m_nKind != kVisualKindLanguage) return 0;
  auto* item = static_cast<CStimParaqvVisualqvLanguageqv*>(m_pStimParaqv);
  if (s->m_bApplyTextColor) item->m_crText = s->m_crText;
  if (s->m_bApplyBkgrndColor) item->m_crTextBkgrnd = s->m_crBkgrnd;
  if (s->m_bApplyFont) item->setLogFont(s->m_logFont);
  // Set in both directions: a dialog without the fixation option turns the flag off, while the
  // options above leave the item as it was when they are not ticked.
  item->m_bFlag2 = s->m_bApplyFixPoint != 0;
  if (s->m_bApplyFixPoint) {
    CFixPointqv* fix = item->getFixPointCreate();
    if (!fix) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    // Assigns only the CFixPoint part; whatever CFixPointqv adds keeps its values.
    static_cast<CFixPoint&>(*fix) = s->m_fixPoint;
  }
  if (s->m_bApplyTrim) item->trimString(s->m_strTrim);
  return 1;
}

int CStimFaceqvVisual01Language::showOneLangStimulus(bool create) {
  bool created = false;
  if (!m_pStimParaqv) {
    if (!create) return 0;
    replaceParameters(new CStimParaqvVisualqvLanguageqv, kVisualKindLanguage);
    created = true;
  } else if (m_nKind != kVisualKindLanguage) {
    return 0;
  }
  // Unlike the other kinds' entries, this returns without preparing the stimulus, so the caller
  // has to do that.
  if (runKindDialog(kVisualKindLanguage) == IDOK) return 1;
  if (created) replaceParameters(nullptr, kVisualKindNone);
  return 0;
}

CDialog* CStimFaceqvVisual01Language::showMultiVisualLangStimuli(int& count, bool multiple) {
  CDlgLangStimOne& dlg = langMulti();
  // The dialog is shared, so the item and lines of an earlier call are cleared first; old lines
  // would otherwise be counted again.
  dlg.m_pStimPara = nullptr;
  dlg.m_arrLines.RemoveAll();
  dlg.m_strText = CString(multiple ? "Each line will be one stimulus" : "Language stimulus");
  dlg.m_bAllowMultiple = multiple;
  if (dlg.DoModal() != IDOK) {
    count = 0;
    return nullptr;
  }
  // Five lines in multiple mode give 5, and the caller then passes indices 0 ... 4 to
  // makeNewVisualLangStimuli. Single mode counts as one stimulus.
  count = dlg.m_bMultiple ? static_cast<int>(dlg.m_arrLines.GetSize()) : 1;
  return &dlg;
}

int CStimFaceqvVisual01Language::makeNewVisualLangStimuli(CDialog* dialog, int index) {
  auto* dlg = dynamic_cast<CDlgLangStimOne*>(dialog);
  if (!dlg || index > static_cast<int>(dlg->m_arrLines.GetSize()) - 1) return 0;
  // A negative line index names no line: the array's invalid-argument exception, raised before
  // the held item is dropped (raised later it would lose that item and leak the new one).
  if (dlg->m_bMultiple && index < 0) throw CInvalidArgException();
  // Made before the held item is dropped: a failed allocation would otherwise lose that item for nothing.
  auto* item = new (std::nothrow) CStimParaqvVisualqvLanguageqv;
  if (!item) {
    AfxMessageBox(CString("Not enough memory for set New Visual Language Stimuli!"));
    return 0;
  }
  replaceParameters(nullptr, kVisualKindNone);
  // The dialog only borrows the item; the facade takes ownership at the end of this method.
  dlg->m_pStimPara = item;
  // Applied before the text and name are set, so the values below stand over anything this call
  // put there.
  dlg->applySettings2Stim();
  if (dlg->m_bMultiple) {
    const CString& line = dlg->m_arrLines[index];
    item->m_strText = line;
    // The name joins the dialog's name, the line number from 1 and at most nine characters of the
    // line: "Word", index 0 and "elephants run" give "Word1_elephants".
    item->setStimName(CString::Formatted("%s%d_%s", dlg->m_strName, index + 1,
                                         line.GetLength() > 9 ? line.Left(9) : line));
  } else {
    item->m_strText = dlg->m_strText;
    item->setStimName(dlg->m_strName);
  }
  replaceParameters(item, kVisualKindLanguage);
  return 1;
}

int CStimFaceqvVisual01Language::trimString(const CString& chars) {
  if (!m_pStimParaqv || m_nKind != kVisualKindLanguage) return 0;
  return static_cast<CStimParaqvVisualqvLanguageqv*>(m_pStimParaqv)->trimString(chars);
}

// ---- run time ----

int CStimFaceqvVisual08Stim::stimPreparation(int mode) {
  // A facade without an object answers 0 here, as it does for sending and intervals.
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

// Having nothing to clean counts as success, so this returns 1 in either case.
int CStimFaceqvVisual08Stim::stimClean() {
  if (CStimParaqvVisualqv* para = getStimParaqvVisualqv()) para->stimClean();
  return 1;
}

// ---- archive ----

int CStimFaceqvVisual09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The kind and the presence flag come before the object's record, because the loader must know
    // which class to create before it can read the rest.
    ar << CString(kTag) << kVersion20060507 << m_nKind << (m_pStimParaqv ? 1 : 0);
    if (m_pStimParaqv) getStimParaqvVisualqv()->serialize(ar);
    return 1;
  }
  int version = 0, kind = 0, present = 0;
  try {
    CString tag;
    ar >> tag;
    // With a foreign tag the version is not read and stays 0, so the one test below rejects a
    // wrong tag and an unknown version alike.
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
    // Set after replaceParameters, which has just reset it to none: an empty facade gets back the
    // kind it was saved with.
    m_nKind = kind;
    return 1;
  }
  // The newer form takes kinds 1 ... 8 except 5, the older one only 1 ... 4. The check comes
  // before anything is created, so a refused kind leaves the held object alone.
  const bool accepted = version == kVersion20060507 ? kind >= 1 && kind <= 8 && kind != 5 : kind >= 1 && kind <= 4;
  if (!accepted) return 0;
  // The record is read into a separate object; if that fails, the unique_ptr deletes it and the
  // facade keeps what it had.
  std::unique_ptr<CStimParaqvVisualqv> para(createKindParameters(kind));
  if (!para) return 0;
  // The newer form goes through the kind's own serialize, the older one through the reader shared
  // by the visual items.
  const int ok = version == kVersion20060507 ? para->serialize(ar)
                                            : para->serializeStimParaqvVisualqv_obsolete20060507(ar);
  // The older form's result counts as well: ignoring it would report an unread record as loaded.
  if (!ok) return 0;
  replaceParameters(para.release(), kind);
  return 1;
}

// ---- tools ----

int CStimFaceqvVisualqv::visualAngleCalculate() {
  CDlgVisualAngleCalculate dlg;
  // The starting values agree with one another: 337 / 1280 x 100 pixels = 26.3281, which at
  // distance 5300 spans 0.28462 degrees, and 1280 / 337 = 3.79822 pixels per unit. A change to one
  // needs the others worked out again.
  dlg.m_dSize = 26.3281;
  dlg.m_dDistance = 5300;
  dlg.m_dAngle = 0.28462;
  dlg.m_dScreenSize = 337;
  dlg.m_dScreenPixels = 1280;
  dlg.m_dRatio = 3.79822;
  dlg.m_dPixels = 100;
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int CStimFaceqvVisualqv::setUpVisualNote() {
  bool created = false;
  if (!m_pStimParaqv) {
    replaceParameters(createKindParameters(kVisualKindImage2D), kVisualKindImage2D);
    // replaceParameters also accepts null, so the test on the held pointer covers a creation that
    // gave nothing.
    if (!m_pStimParaqv) return 0;
    created = true;
  } else if (m_nKind != kVisualKindImage2D) {
    return 0;
  }
  auto* image = static_cast<CStimParaqvVisualqvImage2Dqv*>(m_pStimParaqv);
  CDlgVisualNote dlg(image);
  if (dlg.DoModal() == IDOK) {
    if (image->getImageqvx()) {
      // The flag and the show time are copied only after OK with a picture present; on any other
      // way out they stay as they were.
      image->m_bFlag3 = dlg.m_bBackground != 0;
      image->setStimTime(dlg.m_fShowTime);
      // A note is drawn on the back buffer when it is shown, whatever the paradigm's mode.
      return image->stimPreparation(3);
    }
    AfxMessageBox("No image note!");
  }
  // A note object made by this call is dropped on Cancel or without a picture; one held before is
  // kept.
  if (created) replaceParameters(nullptr, kVisualKindNone);
  return 0;
}

int CStimFaceqvVisualqv::showVisualNote() {
  // The kind is tested first because the cast below would accept any held object.
  if (!m_pStimParaqv || m_nKind != kVisualKindImage2D) return 0;
  return static_cast<CStimParaqvVisualqvImage2Dqv*>(m_pStimParaqv)->showVisualNote();
}
