// The MEG forward model's grid entry points on worker threads, and the complete model.
#include "source/meg_forward_leadfield/MForwardqv.h"

#include "source/meg_forward_leadfield/DlgForwardSettings.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/MDataForward.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>
#include <vector>

namespace {

// Runs work(first, last) over blocks of [0, n) on the given number of threads (0: every core).
template <class Work>
void parallelBlocks(int64_t n, int threads, Work work) {
  constexpr int64_t kBlock = 16;
  int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
  count = std::max(1, std::min<int>(count, static_cast<int>((n + kBlock - 1) / kBlock)));
  std::atomic<int64_t> next{0};
  auto loop = [&] {
    for (;;) {
      const int64_t first = next.fetch_add(kBlock);
      if (first >= n || !work(first, std::min(n, first + kBlock))) return;
    }
  };
  if (count == 1) {
    loop();
    return;
  }
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(count - 1));
  for (int t = 1; t < count; ++t) pool.emplace_back(loop);
  loop();
  for (std::thread& t : pool) t.join();
}

}  // namespace

bool CMForward08Grid01Bcmp::gridChecks(CMDataForwardqv* d) {
  if (d == nullptr) return false;
  data = d;
  if (d->fwChnl == nullptr || d->numSns <= 1) return false;
  if (d->fwPos == nullptr || d->fwPos->getTotalSrc() <= 0 || d->fwPos->getTotalSrc() != d->numSrc) return false;
  if (d->voxSnsLfx != nullptr && (d->numLf > INT_MAX || d->numLf != d->voxSnsLfx[0].numLf)) return false;
  return d->fwChnl->numChnl > 0 && d->voxSnsLfx != nullptr && d->numSrc > 0;
}

int CMForward08Grid01Bcmp::gridPass(CMDataForwardqv* d, Pass pass) {
  if (!gridChecks(d)) return 0;
  int order = integrationOrder;
  if (!checkedOrder(order) || !prepareAllTables(d->fwChnl, order)) return 0;
  const bool refs = useReferenceSensors != 0;
  const int64_t rows = 3 * d->fwChnl->numChnl;
  std::atomic<bool> failed{false};
  d->setBusy(true);
  parallelBlocks(d->numSrc, threadCount, [&](int64_t first, int64_t last) {
    std::vector<double> scratch(refs ? static_cast<size_t>(rows) : 0);
    double* rowsOf = refs ? scratch.data() : nullptr;
    for (int64_t s = first; s < last; ++s) {
      if (failed.load(std::memory_order_relaxed)) return false;
      CFISrcSnsLf& h = d->voxSnsLfx[s];
      if (h.inUse != 1) {
        if (pass == Pass::bcmp) h.resetAllSnsBcmp2V(0.0);
        else h.resetAllSnsLf2V(0.0);
        continue;
      }
      int ok = 0;
      switch (pass) {
        case Pass::bcmp: ok = passBcmp(&h.srcDipole, d, order, &h, false, rowsOf, false); break;
        case Pass::lfd: ok = passLfd(&h.srcDipole, d, &d->lfSphere, order, &h, rowsOf, false); break;
        case Pass::lfx: ok = passLfx(&h.srcDipole, d, &d->lfSphere, order, &h, rowsOf, false); break;
      }
      if (!ok) {
        failed.store(true);
        return false;
      }
    }
    return true;
  });
  d->setBusy(false);
  return failed.load() ? 0 : 1;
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

CMForwardqv::CMForwardqv(const CMForwardqv& other) : CMForward08Grid06Sam(other) {}

CMForwardqv& CMForwardqv::operator=(const CMForwardqv& other) {
  if (this != &other) CMForward08Grid06Sam::operator=(other);
  return *this;
}

CMForwardqv::~CMForwardqv() {
  if (settingsDlg != nullptr) {
    settingsDlg->owner = nullptr;
    settingsDlg->DestroyWindow();
    delete settingsDlg;
    settingsDlg = nullptr;
  }
}

int CMForwardqv::showDlgFwdSetting(CMDataForwardqv* d, CWnd* parent) {
  if (d != nullptr) data = d;
  if (parent != nullptr) parentWnd = parent;
  if (settingsDlg == nullptr) {
    settingsDlg = new CDlgForwardSettings(nullptr);
    settingsDlg->Create(CDlgForwardSettings::IDD, nullptr);
  }
  settingsDlg->owner = this;
  settingsDlg->ShowWindow(SW_SHOWNORMAL);
  settingsDlg->loadFromSettings();
  settingsDlg->SetForegroundWindow();
  return 1;
}
