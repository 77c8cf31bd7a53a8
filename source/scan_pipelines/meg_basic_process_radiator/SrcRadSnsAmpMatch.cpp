// The radiator amplitude and cross-channel matchers.
#include "source/scan_pipelines/meg_basic_process_radiator/SrcRadSnsAmpMatch.h"

#include "source/scan_pipelines/meg_basic_process_radiator/DlgSrcRadSettings.h"

#include <cmath>
#include <limits>
#include <new>

// Two passes over the patterns: the means first, then sums that need them. For measured (1, 2, 3)
// and computed (1, 2, 4) with mean removal, power is 14, residual 1 and the mean-free cross
// product 3, so out becomes about 0.816, 14 and 5.196.
int CSrcRadSnsAmpMatch02Cgc::ccgBcmpBmea03A(int64_t n, const double* b, const double* c, int& count,
                                            double* out) const {
  count = 3;
  if (out == nullptr) return 3;
  out[0] = out[1] = out[2] = 0.0;
  if (n < 1 || b == nullptr || c == nullptr) return 3;
  const double dn = static_cast<double>(n);
  double mb = 0.0, mc = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    mb += b[i] / dn;
    mc += c[i] / dn;
  }
  double power = 0.0, residual = 0.0, sbb = 0.0, scc = 0.0, sbc = 0.0, raw = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    power += b[i] * b[i];
    residual += (b[i] - c[i]) * (b[i] - c[i]);
    const double x = b[i] - mb, y = c[i] - mc;
    sbb += x * x;
    scc += y * y;
    sbc += x * y;
    raw += b[i] * c[i];
  }
  // The flag changes only this cross product; the correlation is mean-free either way, and power
  // and residual use the raw values.
  const double cross = m_bRemoveMean ? sbc : raw;
  // One root of the product, so that identical patterns give r = 1 exactly.
  const double r = sbb != 0.0 && scc != 0.0 ? sbc / std::sqrt(scc * sbb) : 0.0;
  double t = 0.0;
  if (n > 2) {
    // Rounding can push r * r to 1 or just above, so a rest of zero or less gives a signed
    // infinity instead of a division by zero or the root of a negative number.
    const double rest = 1.0 - r * r;
    t = rest > 0.0 ? r * std::sqrt((dn - 2.0) / rest)
                   : (r > 0.0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
  }
  double a = (cross - residual) / dn;
  if (a != 0.0) a = a > 0.0 ? std::sqrt(a) : -std::sqrt(-a);
  out[0] = a;
  out[1] = residual != 0.0 ? power / residual : 0.0;
  out[2] = t;
  return 3;
}

CSrcRadSnsAmpMatchqv& CSrcRadSnsAmpMatchqv::operator=(const CSrcRadSnsAmpMatchqv& other) {
  // m_pDlg stays out of the assignment: two matchers holding one dialog would both delete it.
  if (this != &other) CSrcRadSnsAmpMatch02Cgc::operator=(other);
  return *this;
}

CSrcRadSnsAmpMatchqv::~CSrcRadSnsAmpMatchqv() {
  if (m_pDlg != nullptr) {
    // The back pointer is cleared first, so the dialog does not refer to a dying matcher while its
    // window is torn down.
    m_pDlg->m_pMatch = nullptr;
    m_pDlg->DestroyWindow();
    delete m_pDlg;
  }
}

int CSrcRadSnsAmpMatchqv::setupPatternMatch(CWnd*) {
  if (m_pDlg == nullptr) {
    m_pDlg = new (std::nothrow) CDlgSrcRadSettings(nullptr);
    if (m_pDlg == nullptr) return 0;
    m_pDlg->m_pMatch = this;
    if (!m_pDlg->Create(CDlgSrcRadSettings::IDD, nullptr)) {
      delete m_pDlg;
      // Reset to null so that a later call tries to create the dialog again.
      m_pDlg = nullptr;
      return 0;
    }
  }
  m_pDlg->m_pMatch = this;
  m_pDlg->ShowWindow(SW_SHOWNORMAL);
  m_pDlg->m_bRemoveMean = m_bRemoveMean ? TRUE : FALSE;
  m_pDlg->m_kindList.SetCurSel(m_nMatchKind);
  m_pDlg->m_secondList.SetCurSel(static_cast<int>(m_nSecondSel));
  // UpdateData(FALSE) moves the dialog's members into its controls, so it has to follow the
  // assignment of m_bRemoveMean.
  m_pDlg->UpdateData(FALSE);
  m_pDlg->SetForegroundWindow();
  return 1;
}

int CSrcRadSnsCxcAmpMatch::checkInitPMGrdBuff(int64_t sensors) {
  m_nSns = sensors;
  // 3 sensors give 3 pairs and 36 give 630; 2 sensors give a single pair and are refused below.
  m_nPairs = sensors * (sensors - 1) / 2;
  if (sensors < 2 || m_nPairs < 2) return 0;
  if (m_measured.checkInitData(m_nPairs, true) == nullptr || m_computed.checkInitData(m_nPairs, true) == nullptr)
    return 0;
  return 1;
}

int CSrcRadSnsCxcAmpMatch::cleanPMGrdBuff() {
  m_measured.cleanData();
  m_computed.cleanData();
  return 1;
}

// Values (5, 2, 1) become (3, 4, 1). Needs the counts and vector sizes set by checkInitPMGrdBuff
// for the same number of sensors.
int CSrcRadSnsCxcAmpMatch02CgC::setPairs(const double* values, int64_t sensors, CMMatrix1Dqv& pairs) const {
  if (values == nullptr || sensors != m_nSns || pairs.getSize() != m_nPairs || m_nPairs < 1) return 0;
  double* out = pairs.getData();
  int64_t i = 0;
  for (int64_t j = 0; j + 1 < sensors; ++j)
    for (int64_t k = j + 1; k < sensors; ++k) out[i++] = values[j] - values[k];
  return 1;
}

int CSrcRadSnsCxcAmpMatchqv::patternMatch04RadGrdCgc(int& count, double* out) const {
  count = 0;
  if (m_pAmpMatch == nullptr || m_measured.getSize() < 1 || m_computed.getSize() != m_measured.getSize()) return 0;
  // The sample size is the number of pairs, not of sensors, so the t value is computed with pairs
  // - 2.
  return m_pAmpMatch->ccgBcmpBmea03A(m_measured.getSize(), m_measured.getData(), m_computed.getData(), count, out);
}
