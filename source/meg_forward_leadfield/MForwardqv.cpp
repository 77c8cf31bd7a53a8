// The MEG forward model's grid entry points on worker threads, and the complete model.
#include "source/meg_forward_leadfield/MForwardqv.h"

#include "source/common_forward_leadfield/FwdGridPass.h"
#include "source/common_forward_leadfield/FwdSettingsDlg.h"
#include "source/meg_forward_leadfield/DlgForwardSettings.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/MDataForward.h"

#include <vector>

bool CMForward08Grid01Bcmp::gridChecks(CMDataForwardqv* d) {
  if (d == nullptr) return false;
  data = d;
  return fwdlf::gridDataReady(*d);
}

int CMForward08Grid01Bcmp::gridPass(CMDataForwardqv* d, Pass pass) {
  if (!gridChecks(d)) return 0;
  int order = integrationOrder;
  if (!checkedOrder(order) || !prepareAllTables(d->fwChnl, order)) return 0;
  // The references' outputs are computed for the reference form and wherever the samples hold
  // them (a compensated channel set), so that no form models compensated samples without them.
  const bool refs = useReferenceSensors != 0 || compensated(d);
  const bool refForm = useReferenceSensors != 0;
  const int64_t rows = 3 * d->fwChnl->numChnl;
  return fwdlf::runGridPass(*d, threadCount, 16, pass == Pass::bcmp, [&] {
    return [&, scratch = std::vector<double>(refs ? static_cast<size_t>(rows) : 0)](CFISrcSnsLf& h) mutable {
      double* rowsOf = refs ? scratch.data() : nullptr;
      switch (pass) {
        case Pass::bcmp: return passBcmp(&h.srcDipole, d, order, &h, false, rowsOf, false, refForm);
        case Pass::lfd: return passLfd(&h.srcDipole, d, &d->lfSphere, order, &h, rowsOf, false, refForm);
        case Pass::lfx: return passLfx(&h.srcDipole, d, &d->lfSphere, order, &h, rowsOf, false, refForm);
      }
      return 0;
    };
  });
}

int CMForward08Grid01Bcmp::gridDewarBcmp(CMDataForwardqv* d) { return gridPass(d, Pass::bcmp); }

int CMForward08Grid01Bcmp::dewarSrcMom2Bcmp(CMDataForwardqv* d, const MAGFIELD* src, CFISrcSnsLf* holder) {
  if (d == nullptr) d = data;
  if (!gridChecks(d) || src == nullptr || holder == nullptr) return 0;
  const int order = integrationOrder;
  return useReferenceSensors ? dewarMeaRefSns61Q6B1m(src, d, order, holder) : dewarMeaSns60Q6B1m(src, d, order, holder);
}

int CMForward08Grid03Lfd::gridDewarLfx(CMDataForwardqv* d) { return gridPass(d, Pass::lfx); }

int CMForward08Grid03Lfd::gridDewarLfd(CMDataForwardqv* d) { return gridPass(d, Pass::lfd); }

// The settings dialog is not copied: both models would destroy the one dialog.
CMForwardqv::CMForwardqv(const CMForwardqv& other) : CMForward08Grid06Sam(other) {}

CMForwardqv& CMForwardqv::operator=(const CMForwardqv& other) {
  if (this != &other) CMForward08Grid06Sam::operator=(other);
  return *this;
}

CMForwardqv::~CMForwardqv() { fwdlf::destroySettingsDlg(settingsDlg); }

int CMForwardqv::showDlgFwdSetting(CMDataForwardqv* d, CWnd* parent) {
  if (d != nullptr) data = d;
  if (parent != nullptr) parentWnd = parent;
  return fwdlf::showSettingsDlg(settingsDlg, this, SW_SHOWNORMAL);
}
