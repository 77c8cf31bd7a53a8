// The root and the two scans of one trial of the marker scan engine: settings access, the
// computation note, the per-thread pipeline copies, the usable marks of a trial and the voxel
// pass over one mark's slice.
#include "source/cai_engines/meg_cell_assemble_image_trigger_class_markers/MEGVolumScanCaiTrgClsMks.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>

namespace {

// The members named copied from one object to another, in their order.
template <class T, class... Member>
void copyMembers(T& to, const T& from, Member... members) {
  ((to.*members = from.*members), ...);
}

}  // namespace

// Each thread owns one pipeline copy and one row buffer, because the per-voxel calls leave results
// such as curSliceSize in the pipeline object itself. Threads sharing a single pipeline would
// overwrite each other's slice.
struct CMEGVolumScanCaiTrgClsMks::Worker {
  CMEGVolumLocalTrgClsMksqvTimeqv pipe;
  std::vector<double> row;
};

CMEGVolumScanCaiTrgClsMks::CMEGVolumScanCaiTrgClsMks() = default;
CMEGVolumScanCaiTrgClsMks::~CMEGVolumScanCaiTrgClsMks() = default;

// Only the pointer is stored. The workers are copied from it in makeWorkers, so settings changed
// later reach them only through another makeWorkers call, while the stop flag and the progress
// output are used on this object directly.
int CMEGVolumScanCaiTrgClsMks::setSettings(CMEGVolumLocalTrgClsMksqvTimeqv* pipeline) {
  m_pPipeline = pipeline;
  return 1;
}

int CMEGVolumScanCaiTrgClsMks::getSrcCmpNote(CString& note) const {
  return appendScanComputationNote(m_pPipeline, note);
}

// Limits the step to 1..length, changing the argument as well as returning it. With length 10, a
// step of 0 becomes 1 and a step of 25 becomes 10. The upper limit is applied last, so a length of
// 0 gives a step of 0.
int64_t CMEGVolumScanCaiTrgClsMks::correctStepScale(int64_t length, int64_t& step) {
  if (step <= 0) step = 1;
  if (step > length) step = length;
  return step;
}

// A positive setting is used up to 64, so 100 gives 64. Zero or a negative value leaves the choice
// to the scan default.
int CMEGVolumScanCaiTrgClsMks::threads() const {
  return m_nThreads > 0 ? std::min(m_nThreads, 64) : srcscan::defaultScanThreads();
}

// The old workers are dropped before the first test, so without a pipeline or inverse data the
// list stays empty, which snapshot and scannableMarks take as not ready.
int CMEGVolumScanCaiTrgClsMks::makeWorkers() {
  m_workers.clear();
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  if (p == nullptr || p->timInvData == nullptr) return 0;
  const int n = threads();
  for (int t = 0; t < n; ++t) {
    auto w = std::make_unique<Worker>();
    CMEGVolumLocalTrgClsMksqvTimeqv& c = w->pipe;
    if (!c.setSettings(p)) return 0;
    // What setSettings leaves out: the marks, the slices, the operators and the image values.
    using P = CMEGVolumLocalTrgClsMksqvTimeqv;
    copyMembers(c, *p, &P::markerData, &P::trialSelectMode, &P::sliceMode, &P::samplesBefore, &P::samplesAfter,
                &P::allMarksOneImage, &P::filterMode, &P::inverse, &P::momToBcmp, &P::momDirPrcs, &P::voxelStore,
                &P::pointsPerVoxel);
    // These overrides come after setSettings and copyMembers, so that nothing taken from the
    // source pipeline can put the dialog or the text output back.
    c.infDialog = nullptr;  // the copies stay silent; the engine reports
    c.infText = nullptr;
    c.autoConfirm = 1;
    // No mark is chosen yet, hence the null. usableMarks and markPass repeat this call with a real
    // mark.
    if (!c._60bInitWavMtx4MomBcmp(nullptr)) return 0;
    c.voxelStore.accumulateSelect();
    // The row is reused for every voxel and slice of its thread. It gets at least one element, so
    // its buffer exists even when pointsPerVoxel is 0.
    w->row.assign(static_cast<size_t>(std::max<int64_t>(p->pointsPerVoxel, 1)), 0.0);
    m_workers.push_back(std::move(w));
  }
  return 1;
}

void CMEGVolumScanCaiTrgClsMks::clearWorkers() { m_workers.clear(); }

// trial says which trial is being scanned, and data is where the samples are read from. They
// differ when a filtered copy is scanned.
void CMEGVolumScanCaiTrgClsMks::readTrial(CMDTrialqv* trial, CMDTrialqv* data) {
  const CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  for (auto& w : m_workers) {
    w->pipe.mdTrial = data;
    // A filtered copy stands for the trial it was made of.
    w->pipe.normTrial = p != nullptr ? p->normTrial : CScanTrialRef();
    w->pipe.normTrial.setStandIn(p != nullptr && data != trial && p->normTrial.is(trial) ? data : nullptr);
  }
}

// Scope guard for one trial: the workers read data for as long as this object lives.
CMEGVolumScanCaiTrgClsMks::ScanTrial::ScanTrial(CMEGVolumScanCaiTrgClsMks& engine, CMDTrialqv* trial,
                                                CMDTrialqv* data)
    : m_engine(engine), m_trial(trial) {
  m_engine.readTrial(trial, data);
}

CMEGVolumScanCaiTrgClsMks::ScanTrial::~ScanTrial() { m_engine.readTrial(m_trial, m_trial); }

// This is the first thread's own pipeline, not a separate copy. Use it for planning between voxel
// passes, since calls on it change state that the first worker uses.
CMEGVolumLocalTrgClsMksqvTimeqv* CMEGVolumScanCaiTrgClsMks::snapshot() const {
  return m_workers.empty() ? nullptr : &m_workers.front()->pipe;
}

// A null entry is passed over without being counted. Any other mark counts as scanned, and also as
// skipped if it fails a test below. Those two counters add up over calls, while m_nTrialMarks
// holds only the latest trial's total.
std::vector<CMEGVolumScanCaiTrgClsMks01aGridScanTimData::Usable> CMEGVolumScanCaiTrgClsMks01aGridScanTimData::usableMarks(
    CMDTrialqv* trial, int index, CMarkerData* marks) {
  std::vector<Usable> out;
  CMEGVolumLocalTrgClsMksqvTimeqv* p = snapshot();
  if (p == nullptr || trial == nullptr || marks == nullptr) return out;
  const int64_t count = marks->getTotalTrgMrkPts4Trial(index);
  m_nTrialMarks = count;
  for (int64_t e = 0; e < count; ++e) {
    const MarkTrigClass* mark = marks->getMarkPt4TrlMid(index, e);
    if (mark == nullptr) continue;
    ++m_nScannedMarks;
    const int64_t d = p->checkDataSlices(trial, mark);
    // A slice cut by the trial's first or last sample is shorter than the mark's window.
    if (d <= 0 || !p->_60bInitWavMtx4MomBcmp(mark) || d != p->curSliceSize) {
      ++m_nSkippedMarks;
      continue;
    }
    int64_t begin = 0, end = 0, x = 0, y = 0, z = 0;
    // Both ends are inclusive: begin 100 and end 149 make 50 samples, which must equal d.
    if (!p->getTrlSelectID2DataBES(trial, mark, begin, end, x, y, z) || end - begin + 1 != d) {
      ++m_nSkippedMarks;
      continue;
    }
    // The mark's number in the trial is kept along with its data. If mark 1 of 0, 1 and 2 is
    // skipped, the list holds events 0 and 2.
    out.push_back({mark, begin, d, e});
  }
  return out;
}

// Sizes come from a worker copy, but messages go through m_pPipeline because the copies have no
// dialog. The caller owns the image; null means that it could not be made.
std::unique_ptr<CVolumSourcImagqv> CMEGVolumScanCaiTrgClsMks01aGridScanTimData::newImage(int64_t slices) {
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  CMEGVolumLocalTrgClsMksqvTimeqv* settings = snapshot();
  if (p == nullptr || settings == nullptr || settings->timInvData == nullptr) return nullptr;
  CString message;
  const double bytes = srcscan::imageBytes(settings->timInvData->getNumVxl(), settings->pointsPerVoxel, slices, 1);
  if (!srcscan::checkScanMemory(bytes, "the source image of the marks", message)) {
    m_strReport = message;
    p->showMessage(message);
    return nullptr;
  }
  std::unique_ptr<CVolumSourcImagqv> image(settings->_91getSam4Default(-1, slices));
  if (!image) {
    p->showMessage(CString("creating volumetric source storage failed, is there enough memory?! \n"));
    return nullptr;
  }
  getSrcCmpNote(image->notes);
  return image;
}

int CMEGVolumScanCaiTrgClsMks01aGridScanTimData::markPass(CMDTrialqv* trial, const Usable& u, CVolumSourcImagqv* image,
                                                          std::atomic<int64_t>& values) {
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  // Every copy has to be prepared for this mark. usableMarks prepared only the first one, and left
  // it at the last mark it tested.
  for (auto& w : m_workers)
    if (!w->pipe._60bInitWavMtx4MomBcmp(u.mark)) return 0;
  const int64_t voxels = std::min(p->timInvData->getNumVxl(), image->getSizeWHD());
  const int64_t points = image->getDataPts4Voxel(), slices = image->getTimeSliceTotal();
  // Values are stored slice after slice, with the voxel's points together. With 3 points and 1000
  // voxels, voxel 5 of slice 2 starts at 5 * 3 + 2 * 3000 = 6015. The stride uses the image's full
  // size, even if fewer voxels are scanned.
  const int64_t perSlice = points * image->getSizeWHD();
  // A mark shorter than the image fills only the leading slices, so pooled marks are aligned at
  // slice 0.
  const int64_t rows = std::min(u.length, slices);
  return srcscan::countedVoxelPass(
      m_workers, voxels, p->stopFlag, values, m_nFailedVoxels, m_bStopped,
      [&](Worker& w, int64_t v) -> int64_t {
        CMEGVolumLocalTrgClsMksqvTimeqv& c = w.pipe;
        const CFISrcSnsLf* record = c.timInvData->getVxlSnsLf4VxlID(v);
        if (record == nullptr || record->isVoxOut()) return srcscan::kVoxelSkipped;
        if (!c._61aGetTimSnsMtx4SrcTrlSlc(v, trial, u.mark) || c.curSliceSize != u.length)
          return srcscan::kVoxelFailed;
        int64_t n = 0;
        for (int64_t l = 0; l < rows; ++l) {
          if (!c._62GetMom4LfdTimData(v, u.mark, l)) continue;
          int64_t count = points;
          if (c._81GetMatchCgcMn4BmeaBcmp(v, u.mark, u.begin + l, l, count, w.row.data()) <= 0) continue;
          // n is overwritten, not added to: a voxel with 3 points reports 3 however many slices
          // were stored, and 0 if none was.
          if (c.voxelStore.srcImgStorBestAcm(v * points + l * perSlice, image, count, w.row.data()) > 0) n = count;
        }
        return n;
      },
      [p](int64_t all, int64_t finished) { p->updateProgressInf(all, finished); });
}

void CMEGVolumScanCaiTrgClsMks01aGridScanTimData::noteWindow(CVolumSourcImagqv* image, int64_t begin,
                                                            int64_t end) const {
  // Without a sampling rate the latencies stay 0 (asking for them would open a message box on
  // the worker thread).
  CMEGDataqv* data = m_pPipeline->megData;
  const bool timed = data != nullptr && data->getMEGRecordInfoqv()->sampleRate > 0.0;
  // Seconds to milliseconds: 0.25 becomes 250.
  const double a = timed ? data->getLatency4ptSecond(begin) * 1000.0 : 0.0;
  const double b = timed ? data->getLatency4ptSecond(end) * 1000.0 : 0.0;
  // The marks' window is the image's active and its control window.
  image->actPoints[0] = image->ctlPoints[0] = begin;
  image->actPoints[1] = image->ctlPoints[1] = end;
  image->actLatencyMs[0] = image->ctlLatencyMs[0] = a;
  image->actLatencyMs[1] = image->ctlLatencyMs[1] = b;
}

namespace {

void filterBand(CMEGDataqv* data, double& low, double& high) {
  low = high = 0.0;
  if (data != nullptr) data->getFilterRange(low, high);
}

}  // namespace

// markPass uses the pipeline and its inverse data without testing them, so both scans must come
// through here first.
std::vector<CMEGVolumScanCaiTrgClsMks01aGridScanTimData::Usable>
CMEGVolumScanCaiTrgClsMks01aGridScanTimData::scannableMarks(CMDTrialqv* trial, int index, CMarkerData* marks) {
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr || marks == nullptr || p->timInvData == nullptr || m_workers.empty()) return {};
  return usableMarks(trial, index, marks);
}

// e indexes the usable list, while the text shows the mark's number in the trial. The returned
// reference points into usable, which must outlive it.
const CMEGVolumScanCaiTrgClsMks01aGridScanTimData::Usable& CMEGVolumScanCaiTrgClsMks01aGridScanTimData::startEvent(
    const std::vector<Usable>& usable, int64_t e) {
  CString prefix;
  const Usable& u = usable[static_cast<size_t>(e)];
  prefix.Format("VolumSourceScan(TimeData) Events:%I64d->%I64d:", m_nTrialMarks, u.event);
  m_pPipeline->progressPrefix = prefix;
  return u;
}

// Makes one image per usable mark. Each image joins m_pending before the pass result is tested, so
// a stopped pass keeps its partly filled image and returns 1; a failed one returns 0.
int CMEGVolumScanCaiTrgClsMks01aGridScanTimData::grdScanWav01TrlSrc_OneEvt1Src(CMDTrialqv* trial, int index,
                                                                             CMarkerData* marks) {
  const std::vector<Usable> usable = scannableMarks(trial, index, marks);
  if (usable.empty()) return 0;
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  double low = 0.0, high = 0.0;
  filterBand(p->megData, low, high);
  const int64_t count = static_cast<int64_t>(usable.size());
  for (int64_t e = 0; e < count; ++e) {
    const Usable& u = startEvent(usable, e);
    std::unique_ptr<CVolumSourcImagqv> image = newImage(u.length);
    if (!image || image->getTimeVoxelPt() == nullptr) return 0;
    // Reset for each mark, so the statistics of one image hold no samples of the mark before.
    for (auto& w : m_workers) w->pipe.voxelStore.m_sdSkewKurt.reset();
    std::atomic<int64_t> n{0};
    const int ok = markPass(trial, u, image.get(), n);
    // One mark feeds each slice, so every divisor is 1.
    srcscan::divideSliceSums(image.get(), n.load(), std::vector<double>(static_cast<size_t>(u.length), 1.0));
    image->setFreqRange(low, high);
    image->addMFB4SI(low, high);
    noteWindow(image.get(), u.begin, u.begin + u.length - 1);
    image->notes += CString("One event one source\n");
    m_pending.push_back(std::move(image));
    if (!ok) return m_bStopped ? 1 : 0;
  }
  return 1;
}

// Pools all usable marks into one image as long as the longest mark. The image is attached only
// after every pass has succeeded.
int CMEGVolumScanCaiTrgClsMks01aGridScanTimData::grdScanWav01TrlSrc_AllEvt1Src(CMDTrialqv* trial, int index,
                                                                             CMarkerData* marks) {
  const std::vector<Usable> usable = scannableMarks(trial, index, marks);
  if (usable.empty()) return 0;
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  int64_t slices = 0, first = usable[0].begin, last = usable[0].begin + usable[0].length - 1;
  for (const Usable& u : usable) slices = std::max(slices, u.length);
  std::unique_ptr<CVolumSourcImagqv> image = newImage(slices);
  if (!image || image->getTimeVoxelPt() == nullptr) return 0;
  // The statistics run over the samples of every mark the image pools.
  for (auto& w : m_workers) w->pipe.voxelStore.m_sdSkewKurt.reset();
  std::vector<double> hits(static_cast<size_t>(slices), 0.0);
  std::atomic<int64_t> n{0};
  const int64_t count = static_cast<int64_t>(usable.size());
  for (int64_t e = 0; e < count; ++e) {
    const Usable& u = startEvent(usable, e);
    const int ok = markPass(trial, u, image.get(), n);
    if (!ok) {
      if (m_bStopped) return 1;  // nothing of this trial is attached
      return 0;
    }
    // Counts the marks that reached each slice. Lengths of 50 and 40 would give 2 for slices 0 to
    // 39 and 1 for the rest, so each sum is divided by its own number of marks.
    for (int64_t l = 0; l < u.length; ++l) hits[static_cast<size_t>(l)] += 1.0;
    first = std::min(first, u.begin);
    last = std::max(last, u.begin + u.length - 1);
  }
  srcscan::divideSliceSums(image.get(), n.load(), hits);
  double low = 0.0, high = 0.0;
  filterBand(p->megData, low, high);
  image->setFreqRange(low, high);
  image->addMFB4SI(low, high);
  // The noted window spans all pooled marks: 100 to 149 and 400 to 449 are noted as 100 to 449.
  noteWindow(image.get(), first, last);
  image->notes += CString("All event to one source \n");
  m_pending.push_back(std::move(image));
  return 1;
}
