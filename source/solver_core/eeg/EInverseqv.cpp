// The EEG operator chain on the shared per-record operators.
#include "source/solver_core/eeg/EInverseqv.h"

#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "source/solver_core/basic/RecordInverse.h"
#include "source/solver_core/eeg/DlgEegInverseSettings.h"

#include <new>

int CEInverse02LfdInv::_01LfdInvFI_SrcSnsLfd2H(CFISrcElectrodeLf* record) {
  return recordinverse::directPrepare(*this, record);
}

int CEInverse02LfdInv::_02LfdInvFI_HBmea2Mom(const CFISrcElectrodeLf* record, const double* b, double* m) const {
  return recordinverse::directApply(record, b, m);
}

int CEInverse03aSvd::_01svdFI_SrcSnsLfd2uwv(CFISrcElectrodeLf* record) {
  return recordinverse::svdPrepare(*this, record);
}

int CEInverse03aSvd::_02svdFI_uwvBmea2Mom(const CFISrcElectrodeLf* record, const double* b, double* m) const {
  return recordinverse::svdApply(record, b, m);
}

int CEInverse03bLud::_01LuFI_SrcSnsLfd2Lu(CFISrcElectrodeLf* record) { return recordinverse::luPrepare(*this, record); }

int CEInverse03bLud::_02LuFI_LuBmea2Mom(CFISrcElectrodeLf* record, const double* b, double* m) {
  return recordinverse::luApply(*this, record, b, m);
}

int CEInverse03cQrd::_01QrFI_SrcSnsLfd2Qr(CFISrcElectrodeLf* record) { return recordinverse::qrPrepare(*this, record); }

int CEInverse03cQrd::_02QrFI_QrBmea2Mom(CFISrcElectrodeLf* record, const double* b, double* m) {
  return recordinverse::qrApply(*this, record, b, m);
}

int CEInverse09Operator::timDat01SetSrcSnsLfd4mom(CFISrcElectrodeLf* record) {
  switch (m_nInvType) {
    case kDirect:
      return _01LfdInvFI_SrcSnsLfd2H(record);
    case kSvd:
      return _01svdFI_SrcSnsLfd2uwv(record);
    case kLu:
      return _01LuFI_SrcSnsLfd2Lu(record);
    case kQr:
      return _01QrFI_SrcSnsLfd2Qr(record);
    default:
      return 0;
  }
}

int CEInverse09Operator::timDat02GetMom4LfdBmea(CFISrcElectrodeLf* record, const double* b, double* m) {
  switch (m_nInvType) {
    case kDirect:
      return _02LfdInvFI_HBmea2Mom(record, b, m);
    case kSvd:
      return _02svdFI_uwvBmea2Mom(record, b, m);
    case kLu:
      return _02LuFI_LuBmea2Mom(record, b, m);
    case kQr:
      return _02QrFI_QrBmea2Mom(record, b, m);
    default:
      return 0;
  }
}

CEInverseqv::CEInverseqv(const CEInverseqv& other) : CEInverse09Operator(other) {}

CEInverseqv& CEInverseqv::operator=(const CEInverseqv& other) {
  if (this != &other) CEInverse09Operator::operator=(other);
  return *this;
}

CEInverseqv::~CEInverseqv() {
  if (m_pDlgSettings != nullptr) {
    m_pDlgSettings->m_pOwner = nullptr;
    m_pDlgSettings->DestroyWindow();
    delete m_pDlgSettings;
    m_pDlgSettings = nullptr;
  }
}

int CEInverseqv::showDlgInvSettings(CEDataTimeInverseqv* data, CMeDataForwardqv* fwd, CWnd* wnd) {
  m_pInvData = data;
  m_pFwdData = fwd;
  if (m_pDlgSettings == nullptr) {
    m_pDlgSettings = new (std::nothrow) CDlgEegInverseSettings(nullptr);
    if (m_pDlgSettings == nullptr) return 0;
    m_pDlgSettings->m_pOwner = this;
    if (!m_pDlgSettings->Create(CDlgEegInverseSettings::IDD, nullptr)) {
      delete m_pDlgSettings;
      m_pDlgSettings = nullptr;
      return 0;
    }
  }
  m_pDlgSettings->m_pOwner = this;
  m_pDlgSettings->m_pNotifyWnd = wnd;
  m_pDlgSettings->ShowWindow(SW_SHOWNORMAL);
  m_pDlgSettings->loadFromSettings();
  m_pDlgSettings->SetForegroundWindow();
  return 1;
}

int CEInverseqv::setupMtxInvs() {
  m_matrix.setupMatrix();
  return 1;
}

int CEInverseqv::setupSVD() {
  m_faceSvd.setupSVD();
  return 1;
}

int CEMomToEcmp02Mom_Lfd::getBcmp4MomLfd01(const CFISrcElectrodeLf* record, const double* m, double* E) const {
  if (record == nullptr || record->snsLf == nullptr || m == nullptr || E == nullptr) return 0;
  for (int64_t i = 0; i < record->numSns; ++i) {
    double s = 0.0;
    for (int64_t j = 0; j < record->numLf; ++j) s += record->snsLf[i].getLf(j) * m[j];
    E[i] = s;
  }
  return 1;
}
