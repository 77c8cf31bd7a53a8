// The linked pattern item: element list, the sequence on one schedule, responses and archives.
#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/items/stimulus_pattern_link/DlgStimPatternLinkSettings.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_general/StimFaceOf.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include <memory>
#include <new>
#include <stdexcept>

IMPLEMENT_DYNAMIC(CStimParaqvPatternLink, CStimParaqv)
IMPLEMENT_DYNAMIC(CStimParaqvPatternLink02Stim, CStimParaqvPatternLink)
IMPLEMENT_DYNAMIC(CStimParaqvPatternLink09File, CStimParaqvPatternLink02Stim)
IMPLEMENT_DYNAMIC(CStimParaqvPatternLinkqv, CStimParaqvPatternLink09File)
IMPLEMENT_DYNAMIC(CStimFaceqvPatternLink, CStimFaceqv)
IMPLEMENT_DYNAMIC(CStimFaceqvPatternLink02Stim, CStimFaceqvPatternLink)
IMPLEMENT_DYNAMIC(CStimFaceqvPatternLink09File, CStimFaceqvPatternLink02Stim)
IMPLEMENT_DYNAMIC(CStimFaceqvPatternLinkqv, CStimFaceqvPatternLink09File)

StimLinkSets::~StimLinkSets() { delete pStimFace; }

CStimFaceqv* newLinkStimFace4Module(int module) {
  if (module == kStimModuleParallel) return new (std::nothrow) CStimFaceqvPatternParallelqv;
  return newStimFace4Module(module);
}

namespace {
DWORD msOf(float ms) { return ms > 0.0f ? static_cast<DWORD>(ms) : 0u; }
}  // namespace

// ---- CStimParaqvPatternLink ----

CStimParaqvPatternLink::CStimParaqvPatternLink() { CStimParaqvPatternLink::_reset(); }

CStimParaqvPatternLink::~CStimParaqvPatternLink() { _cleanAllData(); }

int CStimParaqvPatternLink::_reset() {
  resetItemBasics(CString("PatternLink"), kStimModuleLink);
  m_bShowIntvl = false;
  return 1;
}

int CStimParaqvPatternLink::_cleanAllData() {
  for (int i = 0; i < getTotalLinkStimuli(); ++i) delete recordAt(i);
  m_arrLinkSets.RemoveAll();
  return 1;
}

StimLinkSets* CStimParaqvPatternLink::recordAt(int index) const {
  if (index < 0 || index >= getTotalLinkStimuli()) return nullptr;
  return static_cast<StimLinkSets*>(m_arrLinkSets.GetAt(index));
}

CStimFaceqv* CStimParaqvPatternLink::getLinkStimFace(int index) {
  if (index == -1) index = m_nCurrentLink;
  // An index outside the list gives no facade (instead of an invalid-argument error).
  const StimLinkSets* rec = recordAt(index);
  return rec ? rec->pStimFace : nullptr;
}

CStimFaceqv* CStimParaqvPatternLink::getLinkStimFaceCurrent() {
  const int n = getTotalLinkStimuli();
  if (n == 0) return nullptr;
  if (m_nCurrentLink < 0) m_nCurrentLink = 0;
  if (m_nCurrentLink >= n) m_nCurrentLink = n - 1;
  return getLinkStimFace(m_nCurrentLink);
}

int CStimParaqvPatternLink::getLinkStimName4ID(int index, CString& name) {
  const CStimFaceqv* face = getLinkStimFace(index);
  name = face ? face->getStimName() : CString("Not Found");
  return 1;
}

int CStimParaqvPatternLink::getTotalStimTime(float& total) {
  total = 0.0f;
  for (int i = 0; i < getTotalLinkStimuli(); ++i)
    if (const CStimFaceqv* f = getLinkStimFace(i)) total += f->getStimTime();
  return 1;
}

int CStimParaqvPatternLink::getTotalInterval(float& total) {
  total = 0.0f;
  for (int i = 0; i < getTotalLinkStimuli(); ++i)
    if (const CStimFaceqv* f = getLinkStimFace(i)) total += f->getIntvlTime();
  return 1;
}

int CStimParaqvPatternLink::setCurrent4List(int listItemId) {
  for (int i = 0; i < getTotalLinkStimuli(); ++i) {
    const StimLinkSets* rec = recordAt(i);
    if (rec && rec->nListItemId == listItemId) {
      m_nCurrentLink = i;
      break;
    }
  }
  return 1;
}

// ---- CStimParaqvPatternLink02Stim ----

int CStimParaqvPatternLink02Stim::stimPreparation(int n) {
  for (int i = 0; i < getTotalLinkStimuli(); ++i)
    if (CStimFaceqv* f = getLinkStimFace(i)) f->stimPreparation(n);
  return 1;
}

int CStimParaqvPatternLink02Stim::stimClean() {
  for (int i = 0; i < getTotalLinkStimuli(); ++i)
    if (CStimFaceqv* f = getLinkStimFace(i)) f->stimClean();
  return 1;
}

int CStimParaqvPatternLink02Stim::checkResponse(CResponsePackageqv* pkg) {
  CStimParaqv* running = getStimParaCurrentRunTime();
  if (running && running != this) running->checkResponse(pkg);
  return 0;
}

int CStimParaqvPatternLink02Stim::sendStim(DWORD& t) {
  // The sequence's onset: the previous presentation has run its time, then the item's trigger.
  if (!waitPrevious2End() || getRTStop()) return 0;
  const DWORD plannedOnset = getRTScheduledEnd();
  sendTrig();
  t = timeGetTime();
  logRecordStimBP(&t);
  DWORD b = t;
  for (int i = 0; i < getTotalLinkStimuli() && !getRTStop(); ++i) {
    CStimFaceqv* face = getLinkStimFace(i);
    if (!face) continue;
    setStimParaCurrentRunTime(face->getStimParaqv());
    for (int k = 0; k < face->getTrials() && !getRTStop(); ++k) {
      face->checkSetSelfRandomStimTime();
      if (!face->sendStim(b)) continue;
      // Each next wait counts from the planned end of the one before, never from the stamp the
      // element took after its onset, so lateness does not add up along the sequence.
      scheduleNextWait(msOf(face->getStimTime()));
      face->checkSetSelfRandomIntvltime();
      face->sendInterval(b);
      scheduleNextWait(msOf(face->getIntvlTime()));
    }
  }
  if (!waitPrevious2End() || getRTStop()) return 0;
  // The caller counts the item's own time from the sequence's onset.
  s_dwRTScheduledEnd.store(plannedOnset);
  logRecordStimBP(nullptr);
  return 1;
}

int CStimParaqvPatternLink02Stim::sendInterval(DWORD& t) {
  logRecordIntvlBP(nullptr);
  CD3Dstimqv* d3d = nullptr;
  if (hasInterval()) {
    d3d = CStimParaqvVisual::getStaticD3Dstimqv();
    if (d3d) d3d->fillDDBacksurface(m_crIntvlBkgrnd, nullptr);
  }
  if (!waitPrevious2End() || getRTStop()) return 0;
  if (d3d) d3d->_06present();
  t = timeGetTime();
  logRecordIntvlBP(&t);
  return 1;
}

// ---- CStimParaqvPatternLink09File ----

int CStimParaqvPatternLink09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20090229;
    if (!serializeParaqv(ar)) return 0;
    ar << m_nCurrentLink << getTotalLinkStimuli();
    for (int i = 0; i < getTotalLinkStimuli(); ++i) {
      const StimLinkSets* rec = recordAt(i);
      if (!rec) {
        ar << 0;
        continue;
      }
      ar << 1 << rec->nReserved << rec->nListItemId;
      if (!rec->pStimFace) {
        ar << 0;
        continue;
      }
      ar << 1 << static_cast<int>(rec->pStimFace->getStimModule());
      if (!rec->pStimFace->serialize(ar)) return 0;
    }
    return 1;
  }
  int version = 0;
  try {
    CString tag;
    ar >> tag;
    if (tag != CString(kTag)) {
      AfxMessageBox(CString("CStimParaqvPatternLink09File:: wrong file format!"));
      return 0;
    }
    ar >> version;
  } catch (const CArchiveException&) {
    return 0;
  }
  if (version != kVersion20090229) {
    AfxMessageBox(CString(" the software or the file is too old !"));
    return 0;
  }
  if (!serializeParaqv(ar)) return 0;
  try {
    _cleanAllData();
    int current = 0, count = 0;
    ar >> current >> count;
    m_nCurrentLink = current;
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.GetRemaining() / 4) return 0;
    for (int i = 0; i < count; ++i) {
      int flag = 0;
      ar >> flag;
      if (flag != 1) continue;
      std::unique_ptr<StimLinkSets> rec(new (std::nothrow) StimLinkSets);
      if (!rec) {
        AfxMessageBox(CString("Initialize StimLinkSets error!"));
        return 0;
      }
      int hasFace = 0;
      ar >> rec->nReserved >> rec->nListItemId >> hasFace;
      if (hasFace != 1) continue;  // an element without facade is dropped
      int module = 0;
      ar >> module;
      rec->pStimFace = newLinkStimFace4Module(module);
      // An element of unknown kind cannot be skipped (its record has no length): the read stops
      // here instead of reading its data as the next elements.
      if (!rec->pStimFace) {
        AfxMessageBox(CString("CStimParaqvPatternLink09File:: wrong file format!"));
        return 0;
      }
      if (!rec->pStimFace->serialize(ar)) return 0;
      m_arrLinkSets.Add(rec.release());
    }
    return 1;
  } catch (const CArchiveException&) {
    return 0;
  }
}

// ---- CStimParaqvPatternLinkqv ----

int CStimParaqvPatternLinkqv::addStimParaqvPatternLinkqv(StimLinkSets* rec) {
  if (!rec) return 1;
  m_arrLinkSets.Add(rec);
  m_nCurrentLink = getTotalLinkStimuli() - 1;
  return 1;
}

int CStimParaqvPatternLinkqv::deleteSelectItem(int index) {
  if (index == -1) index = m_nCurrentLink;
  if (index < 0 || index >= getTotalLinkStimuli()) return 0;
  StimLinkSets* rec = recordAt(index);
  if (!rec) return 0;
  delete rec;
  m_arrLinkSets.RemoveAt(index);
  return 1;
}

StimLinkSets* CStimParaqvPatternLinkqv::editStimParaqvPatternLinkqv4ID(int index) {
  if (index == -1) index = m_nCurrentLink;
  StimLinkSets* rec = recordAt(index);
  if (!rec || !rec->pStimFace) return nullptr;
  CStimFaceqv* f = rec->pStimFace;
  switch (static_cast<int>(f->getStimModule())) {
    case kStimModuleVisual: static_cast<CStimFaceqvVisualqv*>(f)->desginVisualStimqv(); break;
    case kStimModuleAuditory: static_cast<CStimFaceqvAuditoryqv*>(f)->designAuditoryStimqv(); break;
    case kStimModuleVideo: static_cast<CStimFaceqvVideoqv*>(f)->showDlgVideoSettings(0, nullptr); break;
    case kStimModuleSensory: static_cast<CStimFaceqvSensoryqv*>(f)->showStimSensoryDlg(false, nullptr); break;
    case kStimModuleMotor: static_cast<CStimFaceqvMotorqv*>(f)->showStimMovementDlg(false, nullptr); break;
    case kStimModuleParallel: static_cast<CStimFaceqvPatternParallelqv*>(f)->showPatternParallelDlg(); break;
    default: return nullptr;
  }
  return rec;
}

StimLinkSets* CStimParaqvPatternLinkqv::getStimParaqvPatternLinkqv4ID(int listItemId) const {
  for (int i = 0; i < getTotalLinkStimuli(); ++i) {
    StimLinkSets* rec = recordAt(i);
    if (rec && rec->nListItemId == listItemId) return rec;
  }
  return nullptr;
}

int CStimParaqvPatternLinkqv::setVisualLangSettings(CDialog* dlg) {
  for (int i = 0; i < getTotalLinkStimuli(); ++i) {
    CStimFaceqv* f = getLinkStimFace(i);
    if (!f) continue;
    if (f->getStimModule() == kStimModuleVisual)
      static_cast<CStimFaceqvVisualqv*>(f)->setVisualLangSettings(dlg);
    else if (f->getStimModule() == kStimModuleParallel)
      static_cast<CStimFaceqvPatternParallelqv*>(f)->setVisualLangSettings(dlg);
  }
  return 1;
}

int CStimParaqvPatternLinkqv::updateStimParam() {
  float s = 0.0f, i = 0.0f;
  getTotalStimTime(s);
  getTotalInterval(i);
  if (s > m_fStimTime) m_fStimTime = s + i;
  return 1;
}

// ---- the facade ----

int CStimFaceqvPatternLinkqv::getNewPatternLink() {
  CStimParaqvPatternLinkqv* para = getStimParaPatternLink(1);
  if (!para) return 0;
  CDlgStimPatternLinkSettings dlg(this, para);
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int CStimFaceqvPatternLinkqv::setVisualLangSettings(CDialog* dlg) {
  return m_pPara ? m_pPara->setVisualLangSettings(dlg) : 0;
}
