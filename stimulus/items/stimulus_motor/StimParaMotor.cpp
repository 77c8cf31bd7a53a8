// The motor item: key sets to trigger packages, the wait for a press, the routing text, and the
// two archives.
#include "stimulus/items/stimulus_motor/StimParaMotor.h"

#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "stimulus/items/stimulus_general/StimFaceOf.h"
#include "stimulus/items/stimulus_motor/DlgStimMotorKeypadSettings.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CStimParaMotor, CStimParaqv)
IMPLEMENT_DYNAMIC(CStimParaMotor8Stim, CStimParaMotor)
IMPLEMENT_DYNAMIC(CStimParaMotor9File, CStimParaMotor8Stim)
IMPLEMENT_DYNAMIC(CStimParaMotorqv, CStimParaMotor9File)
IMPLEMENT_DYNAMIC(CStimFaceqvMotor, CStimFaceqv)
IMPLEMENT_DYNAMIC(CStimFaceqvMotor8Stim, CStimFaceqvMotor)
IMPLEMENT_DYNAMIC(CStimFaceqvMotor9File, CStimFaceqvMotor8Stim)
IMPLEMENT_DYNAMIC(CStimFaceqvMotorqv, CStimFaceqvMotor9File)

namespace {

std::unique_ptr<CTriggerPackageqv> copyOf(const std::unique_ptr<CTriggerPackageqv>& p) {
  return p ? std::make_unique<CTriggerPackageqv>(*p) : nullptr;
}

}  // namespace

// ---- CStimParaMotor ----

CStimParaMotor::CStimParaMotor() {
  m_strStimName = CString("Motor");
  m_nStimModule = kStimModuleMotor;
  for (int i = 0; i < kTenSets; ++i) m_strTenKeys[i] = CString::Formatted("%d", i + 1);
}

CStimParaMotor::CStimParaMotor(const CStimParaMotor& other) : CStimParaqv(other) { copyMotorFrom(other); }

CStimParaMotor& CStimParaMotor::operator=(const CStimParaMotor& other) {
  if (this != &other) {
    CStimParaqv::operator=(other);
    copyMotorFrom(other);
  }
  return *this;
}

CStimParaMotor::~CStimParaMotor() = default;

void CStimParaMotor::copyMotorFrom(const CStimParaMotor& o) {
  m_nKeypadEnabled = o.m_nKeypadEnabled;
  m_nPressCount.store(o.m_nPressCount.load());
  m_nPressMode = o.m_nPressMode;
  m_dwWaitTime = o.m_dwWaitTime;
  m_pOneSetPkg = copyOf(o.m_pOneSetPkg);
  m_strOneSetKeys = o.m_strOneSetKeys;
  m_pLeftPkg = copyOf(o.m_pLeftPkg);
  m_pRightPkg = copyOf(o.m_pRightPkg);
  m_strLeftKeys = o.m_strLeftKeys;
  m_strRightKeys = o.m_strRightKeys;
  for (int i = 0; i < kTenSets; ++i) {
    m_pTenPkg[i] = copyOf(o.m_pTenPkg[i]);
    m_strTenKeys[i] = o.m_strTenKeys[i];
  }
}

bool CStimParaMotor::keySetHolds(const CString& keys, int keyCode) {
  if (keyCode <= 0) return false;
  for (int i = 0; i < keys.GetLength(); ++i)
    if (static_cast<int>(keys[i]) == keyCode) return true;
  return false;
}

CString CStimParaMotor::getTriggerInfo() {
  CTriggerResponseFaceqv* face = getTriggerResponseFaceqv();
  if (!face) return CString("Non");
  auto info = [face](const std::unique_ptr<CTriggerPackageqv>& p) {
    return p ? face->getTriggerPackageInfo(p.get()) : CString("0");
  };
  switch (m_nPressMode) {
    case kMotorAnyMovement: return CString("AnyK:") + CStimParaqv::getTriggerInfo();
    case kMotorOneMovement: return m_strOneSetKeys + CString("->") + info(m_pOneSetPkg);
    case kMotorTwoMovements:
      return m_strLeftKeys + CString("->") + info(m_pLeftPkg) + m_strRightKeys + CString("->") + info(m_pRightPkg);
    case kMotorTenMovements: {
      CString out;
      for (int i = 0; i < kTenSets; ++i)
        out += m_strTenKeys[i] + (m_pTenPkg[i] ? CString("->") + info(m_pTenPkg[i]) : CString("->0;"));
      return out;
    }
    default: return CString("PressModeError");
  }
}

int CStimParaMotor::processingMotorKeyboard(CResponsePackageqv* pkg) {
  if (m_nKeypadEnabled != 1 || !pkg || pkg->getResponseDeviceID() != kRespDeviceKeyboard || pkg->m_nKeyStrokeCount <= 0)
    return 0;
  const int key = pkg->m_nKeyCode;
  switch (m_nPressMode) {
    case kMotorAnyMovement: return sendTrig();
    case kMotorOneMovement:
      return m_pOneSetPkg && keySetHolds(m_strOneSetKeys, key) ? sendTrigX(m_pOneSetPkg.get()) : 0;
    case kMotorTwoMovements:
      if (m_pLeftPkg && keySetHolds(m_strLeftKeys, key)) return sendTrigX(m_pLeftPkg.get());
      if (m_pRightPkg && keySetHolds(m_strRightKeys, key)) return sendTrigX(m_pRightPkg.get());
      return 0;
    case kMotorTenMovements:
      for (int i = 0; i < kTenSets; ++i)
        if (m_pTenPkg[i] && keySetHolds(m_strTenKeys[i], key)) return sendTrigX(m_pTenPkg[i].get());
      return 0;
    default: return 0;
  }
}

// ---- CStimParaMotor8Stim ----

CStimParaMotor8Stim::CStimParaMotor8Stim(const CStimParaMotor8Stim& other) : CStimParaMotor(other) {
  m_dwPressTime.store(other.m_dwPressTime.load());
}

CStimParaMotor8Stim& CStimParaMotor8Stim::operator=(const CStimParaMotor8Stim& other) {
  CStimParaMotor::operator=(other);
  m_dwPressTime.store(other.m_dwPressTime.load());
  return *this;
}

int CStimParaMotor8Stim::checkResponse(CResponsePackageqv* pkg) {
  if (!pkg) return 0;
  const int device = pkg->getResponseDeviceID();
  if (device == kRespDeviceMouse) return 1;
  if (device != kRespDeviceKeyboard || pkg->m_nKeyStrokeCount <= 0) return 0;
  if (processingMotorKeyboard(pkg) > 0) {
    // The time first: the run thread reads it once it sees the count.
    m_dwPressTime.store(timeGetTime());
    m_nPressCount.fetch_add(1);
  }
  return 1;
}

int CStimParaMotor8Stim::sendStim(DWORD& t) {
  if (!waitPrevious2End()) return 0;
  afx::Clock& clock = afx::clock();
  const DWORD start = timeGetTime();
  m_nPressCount.store(0);
  // Sleeps in slices of at most a millisecond, looking for a press and a stop after each.
  const uint64_t endUs = clock.nowUs() + static_cast<uint64_t>(m_dwWaitTime) * 1000;
  for (;;) {
    if (m_nPressCount.load() >= 1) {
      t = m_dwPressTime.load();
      logRecordStim(&t);
      return 1;
    }
    if (timeGetTime() - start >= m_dwWaitTime) return 1;
    if (getRTStop()) return 0;
    const uint64_t now = clock.nowUs();
    clock.sleepUntilUs(std::min(endUs, now + 1000));
  }
}

int CStimParaMotor8Stim::sendInterval(DWORD& t) {
  if (!waitPrevious2End()) return 0;
  t = timeGetTime();
  logRecordIntvl(&t);
  return 1;
}

// ---- CStimParaMotor9File ----

int CStimParaMotor9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20070326;
    const int ok = serialize20070326(ar);
    ar.Flush();
    return ok;
  }
  // Read into a copy, put in place only when the whole record was read.
  CStimParaMotor9File staged(*this);
  try {
    CString tag;
    ar >> tag;
    if (tag != CString(kTag)) {
      AfxMessageBox(CString("CStimParaMotor9File:: wrong file format!"));
      return 0;
    }
    int version = 0;
    ar >> version;
    int ok = 0;
    if (version == kVersion20070326) {
      ok = staged.serialize20070326(ar);
    } else if (version == kVersion20070307) {
      ok = staged.serialize20070307(ar);
    } else {
      AfxMessageBox(CString("CStimParaMotor9File:: wrong file format!"));
      return 0;
    }
    if (!ok) return 0;
  } catch (const CArchiveException&) {
    return 0;
  }
  *this = staged;
  return 1;
}

int CStimParaMotor9File::serialize20070307(CArchive& ar) {
  if (!serializeParaqv(ar)) return 0;
  int count = 0;
  ar >> m_nKeypadEnabled >> count >> m_strOneSetKeys;
  m_nPressCount.store(count);
  return 1;
}

int CStimParaMotor9File::serialize20070326(CArchive& ar) {
  auto slot = [&ar](std::unique_ptr<CTriggerPackageqv>& pkg, CString& keys) {
    if (ar.IsStoring()) {
      const int present = pkg ? 1 : 0;
      ar << present;
      if (present && !pkg->serialize(ar)) return 0;
      ar << keys;
      return 1;
    }
    int present = 0;
    ar >> present;
    if (present == 1) {
      std::unique_ptr<CTriggerPackageqv> loaded(new (std::nothrow) CTriggerPackageqv);
      if (!loaded) {
        AfxMessageBox(CString("Is memory enough?"));
        return 0;
      }
      if (!loaded->serialize(ar)) return 0;
      pkg = std::move(loaded);
    }
    ar >> keys;
    return 1;
  };
  if (!serializeParaqv(ar)) return 0;
  if (ar.IsStoring()) {
    ar << m_nKeypadEnabled << m_nPressCount.load() << static_cast<int>(m_dwWaitTime) << m_nPressMode;
  } else {
    int count = 0, wait = 0;
    ar >> m_nKeypadEnabled >> count >> wait >> m_nPressMode;
    m_nPressCount.store(count);
    m_dwWaitTime = static_cast<DWORD>(wait);
  }
  if (!slot(m_pOneSetPkg, m_strOneSetKeys) || !slot(m_pLeftPkg, m_strLeftKeys) || !slot(m_pRightPkg, m_strRightKeys))
    return 0;
  for (int i = 0; i < kTenSets; ++i)
    if (!slot(m_pTenPkg[i], m_strTenKeys[i])) return 0;
  return 1;
}

// ---- the facade ----

int CStimFaceqvMotorqv::showStimMovementDlg(bool create, CTriggerResponseFaceqv* face) {
  return showParaDlg<CDlgStimMotorKeypadSettings>(create, face, "Not enough memory!");
}
