// The virtual spectrum maker on the CTF test recording: channel spectra made of a dipole's field
// with a known complex source spectrum are turned back into that spectrum at the dipole's
// position; windows, beams, names, appending, statuses, refusals, the stop flag and the
// processing flag.
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// CTF head frame, millimetres: a left temporal source with a tangential moment, and a right one.
const double kLeft[3] = {0.0, 50.0, 40.0};
// The same point as kLeft mirrored in y, 100 mm away, so a beam aimed here should pick up little
// of a source at kLeft.
const double kRight[3] = {0.0, -50.0, 40.0};
const double kMoment[3] = {1.0, 0.0, 0.0};
// The two counts differ on purpose of the checks: a swapped time and frequency index, or a wrong
// row length, reads another value instead of passing unseen.
constexpr int kTimes = 20, kFreqs = 5;

std::string utf8(const CString& s) {
  return afx::utf16ToUtf8(std::u16string_view(s.GetString(), static_cast<size_t>(s.GetLength())));
}

// Puts a heap-allocated primary position at the end of the list. The tests rely on the order of
// the calls, because voxel statuses and output spectra are looked up by index. Callers pass a null
// dir for a position given without a direction.
void addPosition(CVirtSnsPOXlistqv& list, const char* name, const double* at, const double* dir) {
  auto* p = new CVirtSnsParamqv;
  p->name = name;
  p->kind = CVirtSnsParam::kindPrimary;
  p->setChannelLOciDir(at, dir);
  list.Add(p);
}

// The complex source spectrum of the dipole, in A m.
std::complex<double> source(int t, int f) {
  // Both parts depend on both t and f, so a shift or swap of either axis changes the value. At t =
  // 0, f = 0 the result is 1e-8 * (0 + 1i); at t = 4, f = 2 it is about 1e-8 * (-0.06 + 1.18i).
  return 1e-8 * std::complex<double>(std::sin(0.3 * t + f), std::cos(0.2 * t - 0.5 * f) + 0.1 * f);
}

// Fixture that holds one opened recording. Call open first, then writeSpectra, then addPosition
// and setUp. Members are destroyed in reverse order, so the data goes before the document it was
// read with, and both go before the temporary folder.
struct Recording {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> data;
  CMDTrialqv* trial = nullptr;
  CVirtSnsPOXlistqv list;

  // Returns false when the reader does not deliver exactly one dataset or no trial can be opened;
  // the tests reach it through OPEN_RECORDING, which stops them in that case.
  bool open(const std::string& folder) {
    doc.SetPathName(dir.file("Session.meg"), false);
    CPtrArray datasets;
    CMEGReaderFaceqv reader;
    const std::string ds = folder + "/ctf/somMDYO-18av.ds";
    if (reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr) != 1 ||
        datasets.GetSize() != 1)
      return false;
    // The reader hands back an untyped pointer; from here on the unique_ptr owns the dataset,
    // while trial is just a borrowed pointer into it.
    data.reset(static_cast<CMEGDataqv*>(datasets[0]));
    trial = data->getTrialqv(-1);
    return trial != nullptr;
  }

  // Active spectra kTimes x kFreqs on every measuring MEG channel: the field of a dipole at kLeft
  // with moment kMoment x source(t, f), plus a little complex noise. Returns the channels.
  std::vector<int64_t> writeSpectra(double noise = 2e-16) { return writeSpectraOf(trial, noise, 1.0); }

  // The lead field of a position at the measuring sensors of trial t: sensors x 3.
  std::vector<double> leadField(CMDTrialqv* t, const double* at, std::vector<int64_t>* channels) {
    // Runs the forward model for a single position. The steps build on each other: positions, then
    // sensors, then the scan buffers, then the model over them, then the post-processing, and the
    // results are read last.
    CVirtSnsPOXlistqv one;
    addPosition(one, "src", at, kMoment);
    CMDataForwardqv fwd;
    // Unconstrained, so each sensor gives three lead field components and not one along kMoment;
    // writeSpectraNow does the projection on the moment itself.
    fwd.constrained = 0;
    fwd.toMetre = 1;
    // Positions are in millimetres, so the factor 0.001 takes 50 mm to 0.05 m.
    fwd.unitFactor = 0.001;
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion can be used only in a function
    // that returns void. A failed step is therefore reported and the function goes on.
    EXPECT_EQ(fwd.initFwdPosVsp(&one), 1);
    EXPECT_EQ(fwd.initFwdChn(data.get(), t, 1, 1, 0), 1);
    EXPECT_EQ(fwd.prepare4VoxSnsLfdScan(3), 1);
    CMForwardqv model;
    model.useReferenceSensors = 0;
    EXPECT_EQ(model.gridDewarLfx(&fwd), 1);
    EXPECT_EQ(fwd.postScanLfProcess(), 1);
    // Index 0 is the one position put into the list above.
    const CFISrcSnsLf* lf = fwd.getVoxSnsLfx4ID(0);
    std::vector<double> g;
    for (int64_t j = 0; j < lf->numSns; ++j) {
      // The IDs are collected in the same order as the rows of g, so component k of channels[j] is
      // g[3 * j + k]. Callers that need just the numbers pass null.
      if (channels) channels->push_back(lf->snsLf[j].chnlID);
      for (int k = 0; k < 3; ++k) g.push_back(lf->snsLf[j].getLf(k));
    }
    return g;
  }

  // The direction a sensor at `at` cannot see (the least singular direction of its lead field).
  std::vector<double> silentDirection(const double* at) {
    // Finds the unit vector v for which the field G v is smallest, as the eigenvector of the 3 x 3
    // matrix G^T G with the smallest eigenvalue.
    const std::vector<double> g = leadField(trial, at, nullptr);
    double a[3][3] = {};
    for (size_t j = 0; j < g.size() / 3; ++j)
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) a[p][q] += g[3 * j + p] * g[3 * j + q];
    // Inverse iteration on the 3 x 3 normal matrix (shifted slightly for safety).
    std::vector<double> v = {0.3, 0.5, 0.8};
    // Each solve multiplies the part of v along an eigenvector by one over its eigenvalue, so the
    // smallest one wins. With eigenvalues 4 and 1, the wanted part gains a factor of 4 per pass on
    // the other, and 50 passes leave nothing visible of the rest. The start vector must have some
    // part along the wanted direction.
    for (int it = 0; it < 50; ++it) {
      // Solve a x = v by Cramer's rule.
      auto det3 = [](double m[3][3]) {
        // Expansion along the first row.
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
      };
      // Every component of x is divided by this determinant, so the matrix has to be non-singular:
      // the sensors must see at least a little of each direction.
      const double d = det3(a);
      std::vector<double> x(3);
      for (int c = 0; c < 3; ++c) {
        // The matrix a with column c replaced by v; its determinant over d is component c of the
        // solution.
        double m[3][3];
        for (int p = 0; p < 3; ++p)
          for (int q = 0; q < 3; ++q) m[p][q] = q == c ? v[static_cast<size_t>(p)] : a[p][q];
        x[static_cast<size_t>(c)] = det3(m) / d;
      }
      // Without scaling back to length 1 in each pass, v would grow or shrink by one over the
      // eigenvalue 50 times over and could leave the range of a double.
      const double n = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
      for (int k = 0; k < 3; ++k) v[static_cast<size_t>(k)] = x[static_cast<size_t>(k)] / n;
    }
    return v;
  }

  // Spectra on trial t as writeSpectra does, the source spectrum times `gain`.
  std::vector<int64_t> writeSpectraOf(CMDTrialqv* t, double noise, double gain) {
    // writeSpectraNow works on the member trial, so the wanted trial is swapped in for the call
    // and the former one is put back before returning.
    CMDTrialqv* keep = trial;
    trial = t;
    std::vector<int64_t> out = writeSpectraNow(noise, gain);
    trial = keep;
    return out;
  }

  // Creates the trial spectrum and the channel spectra first, then asks the forward model which
  // channels it uses, and fills those. Other channels keep a spectrum without the dipole's field.
  // The order matters, because the returned channels are the ones the maker is later expected to
  // pick.
  std::vector<int64_t> writeSpectraNow(double noise, double gain) {
    CSpctmTrialqv* s = trial->getSpctmTrial(true, 0);
    s->setSpctmTimePtFreqPt(kTimes, kFreqs, 1);
    // Entry 0 is the good-sensor flag that the maker takes over when it selects its forward
    // sensors; entry 1, the visible-sensor flag, is left as it is.
    s->m_analysisFlag[0] = 1;
    // Every channel first gets a spectrum, so that the forward sensors are the spectral ones.
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      if (ch) ch->getSpctmChnl(true, 0)->initSpctmSpace(kTimes, kFreqs, 1, 1, 0);
    }
    std::vector<int64_t> channels;
    const std::vector<double> lead = leadField(trial, kLeft, &channels);
    // The fixed seed gives the same noise in every run, so the error limits in the tests do not
    // depend on chance. The standard requires a deviation above zero, so noise must not be 0.
    std::mt19937 rng(11);
    std::normal_distribution<double> n(0.0, noise);
    for (size_t j = 0; j < channels.size(); ++j) {
      const int64_t c = channels[j];
      double g = 0.0;
      // Projects the three lead field components on the moment. With kMoment = (1, 0, 0) this is
      // the x component times gain, so a gain of 3 gives three times the field.
      for (int k = 0; k < 3; ++k) g += lead[3 * j + static_cast<size_t>(k)] * kMoment[k] * gain;
      // Asked for without creating: the loop above has already given each existing channel its
      // spectrum, so the pointer is used without a check.
      CSpctmChnlqv* sp = trial->getChannel(static_cast<int>(c))->getSpctmChnl(false, 0);
      double* re = sp->getSpctmDataPtr(0);
      double* im = sp->getSpctmDataPtr(1);
      for (int t = 0; t < kTimes; ++t)
        for (int f = 0; f < kFreqs; ++f) {
          // Flat storage, one row of kFreqs values per time point: t = 2, f = 3 lands at index 13.
          // The noise is drawn separately for the real and the imaginary part.
          re[t * kFreqs + f] = g * source(t, f).real() + n(rng);
          im[t * kFreqs + f] = g * source(t, f).imag() + n(rng);
        }
    }
    return channels;
  }

  // A maker on the current trial with the window and the list set as the dialog sets them.
  void setUp(CMEGMakerVirtChnlSpctm08Trial& m, INT64 t0, INT64 t1, INT64 f0, INT64 f1) {
    // The maker gets bare pointers to the dataset, the trial and the list, so the Recording has to
    // outlive its run. Both window ends are inclusive: 0 to kTimes - 1 covers all 20 time points.
    m.dataset = data.get();
    m.trial = trial;
    m.virtSnsList = &list;
    m.timeStart = t0;
    m.timeEnd = t1;
    m.freqStart = f0;
    m.freqEnd = f1;
    m.threads = 3;
  }

  // Looked up anew at each call because trial can change during a test. The result may be null
  // before a run has added anything, which the refusal tests allow for.
  CFaceVirtChnlSpctmqv* set() { return trial->getFaceVirtChnlSpctmqv(0); }
};

// Declares folder and r in the scope of the test, so it must stand as a statement of its own and
// at most once per test. The fatal assertion leaves the test when the recording cannot be read.
#define OPEN_RECORDING(r)                                   \
  SORAVEX_REQUIRE_TESTDATA(folder);                         \
  Recording r;                                              \
  ASSERT_TRUE(r.open(folder)) << "cannot read the recording"

TEST(VirtSpctmMaker, RecoversTheSourceSpectrumInANarrowWindowAndNamesAndDescribesIt) {
  OPEN_RECORDING(r);
  r.writeSpectra(2e-17);
  addPosition(r.list, "Left", kLeft, kMoment);
  addPosition(r.list, "Right", kRight, nullptr);
  CSpctmTrialqv* ts = r.trial->getSpctmTrial(false, 0);
  // The descriptive fields get values that all differ, so a field copied into the wrong place
  // shows up in the comparisons further down.
  ts->m_cmptType = 3;
  ts->m_freqLow = 4.0;
  ts->m_freqHigh = 40.0;
  ts->m_winBegin = 12;
  ts->m_winEnd = 600;
  ts->m_freqStep = 2.5;
  CMEGMakerVirtChnlSpctm08Trial m;
  m.normaliseLeadFields = 0;  // the estimate in A m
  // A window narrower than the spectrum on both axes: each value is read at its own time and
  // frequency of a channel whose rows are kFreqs long.
  r.setUp(m, 3, 17, 1, 3);
  // The window is inclusive on both axes, so 3 to 17 gives 15 time points and 1 to 3 gives 3
  // frequencies, the sizes checked below.
  ASSERT_EQ(m.startVirtSpctmCmp(), 1) << utf8(m.infoText);
  EXPECT_EQ(utf8(m.infoText), "All virtual senosors have been computed successfully");
  EXPECT_EQ(m.trialsComputed, 1);
  EXPECT_EQ(m.voxelStatus, (std::vector<int>{kVoxelDone, kVoxelDone}));
  EXPECT_EQ(r.data->getProcessing(), 0);
  CFaceVirtChnlSpctmqv* set = r.set();
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->getTotalVirtChnlSpctm(), 2);
  const CVirtChnlSpctmqv* left = set->getVirtChnlSpctm(0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(utf8(left->rawName), "Left");
  EXPECT_EQ(utf8(left->displayName), "Left");
  ASSERT_NE(left->param, nullptr);
  EXPECT_EQ(left->param->location[1], kLeft[1]);
  EXPECT_EQ(utf8(set->getVirtChnlSpctm(1)->rawName), "Right");
  ASSERT_EQ(left->timePoints, 15);
  ASSERT_EQ(left->frequencyBands, 3);
  ASSERT_NE(left->realTable, nullptr);
  ASSERT_NE(left->imaginaryTable, nullptr);
  EXPECT_EQ(left->derivedTable, nullptr);
  double worst = 0.0;
  for (int t = 0; t < 15; ++t)
    for (int f = 0; f < 3; ++f) {
      // The output tables count from the start of the window: element [0][0] belongs to source(3,
      // 1) and [14][2] to source(17, 3).
      const std::complex<double> want = source(t + 3, f + 1);
      const std::complex<double> got(left->realTable[t][f], left->imaginaryTable[t][f]);
      // Dividing by the source amplitude makes the error relative, so the limit of 5e-3 stands for
      // 5e-11 A m.
      worst = std::max(worst, std::abs(got - want) / 1e-8);
    }
  EXPECT_LT(worst, 5e-3);
  EXPECT_EQ(left->transformType, 3);
  EXPECT_EQ(left->firstFrequency, 4.0);
  EXPECT_EQ(left->lastFrequency, 40.0);
  EXPECT_EQ(left->firstSample, 12);
  EXPECT_EQ(left->lastSample, 600);
  EXPECT_EQ(left->frequencyStep, 2.5);
  // The right position sees little of the left source.
  const CVirtChnlSpctmqv* right = set->getVirtChnlSpctm(1);
  double rightPeak = 0.0;
  for (int t = 0; t < 15; ++t)
    for (int f = 0; f < 3; ++f) rightPeak = std::max(rightPeak, std::hypot(right->realTable[t][f], right->imaginaryTable[t][f]));
  // A tenth of the source amplitude: the beam at the mirrored position may leak a little, but must
  // not show the left source.
  EXPECT_LT(rightPeak, 0.1e-8);
}

// The forward sensors take the channel selection the trial spectrum was computed with: its
// good-sensor and visible-sensor flags replace what the maker was given.
TEST(VirtSpctmMaker, ForwardSensorsTakeTheSpectrumsSensorFlags) {
  OPEN_RECORDING(r);
  r.writeSpectra();
  addPosition(r.list, "Left", kLeft, kMoment);
  CSpctmTrialqv* ts = r.trial->getSpctmTrial(false, 0);
  struct Case {
    int good, visible;
  };
  // One trial spectrum serves all cases, so its flags are rewritten in each of them and a new
  // maker is used.
  for (const Case c : {Case{1, 1}, Case{0, 0}, Case{1, 0}}) {
    SCOPED_TRACE(testing::Message() << "good " << c.good << " visible " << c.visible);
    ts->m_analysisFlag[0] = c.good;
    ts->m_analysisFlag[1] = c.visible;
    CMEGMakerVirtChnlSpctm08Trial m;
    r.setUp(m, 0, kTimes - 1, 0, kFreqs - 1);
    // The maker starts with the opposite of each flag, so the expected values can come from
    // nowhere but the trial spectrum.
    m.goodSensorsOnly = 1 - c.good;
    m.visibleSensorsOnly = 1 - c.visible;
    // Just the two preparing steps are run, positions before sensors; no spectrum is computed
    // here.
    ASSERT_EQ(m._11setVirtSnsPos(), 1);
    ASSERT_EQ(m._11setPhysSnsPos(), 1);
    EXPECT_EQ(m.goodSensorsOnly, c.good);
    EXPECT_EQ(m.visibleSensorsOnly, c.visible);
  }
}

TEST(VirtSpctmMaker, EstimateIsLinearAndASecondRunAppends) {
  OPEN_RECORDING(r);
  r.writeSpectra(2e-15);
  addPosition(r.list, "Left", kLeft, kMoment);
  CMEGMakerVirtChnlSpctm08Trial m;
  r.setUp(m, 0, kTimes - 1, 0, kFreqs - 1);
  ASSERT_EQ(m.startVirtSpctmCmp(), 1) << utf8(m.infoText);
  // Twice the sensor spectra: twice the virtual spectrum, added after the first.
  for (int c = 0; c < r.trial->getTotalChannel(); ++c) {
    // A channel may be absent or carry no spectrum; both are skipped.
    CSpctmChnlqv* sp = r.trial->getChannel(c) ? r.trial->getChannel(c)->getSpctmChnl(false, 0) : nullptr;
    if (!sp) continue;
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < kTimes * kFreqs; ++i) sp->getSpctmDataPtr(k)[i] *= 2.0;
  }
  // The pointer is kept across the second run to show that appending leaves the earlier spectrum
  // object in its place.
  const CVirtChnlSpctmqv* first = r.set()->getVirtChnlSpctm(0);
  ASSERT_EQ(m.startVirtSpctmCmp(), 1) << utf8(m.infoText);
  ASSERT_EQ(r.set()->getTotalVirtChnlSpctm(), 2);
  EXPECT_EQ(r.set()->getVirtChnlSpctm(0), first);
  const CVirtChnlSpctmqv* second = r.set()->getVirtChnlSpctm(1);
  for (int t = 0; t < kTimes; ++t)
    for (int f = 0; f < kFreqs; ++f) {
      // Relative tolerance with a tiny floor: a value of 1e-8 may be off by 1e-17, and a value of
      // exactly zero still has some room.
      EXPECT_NEAR(second->realTable[t][f], 2.0 * first->realTable[t][f], 1e-9 * std::abs(first->realTable[t][f]) + 1e-30);
      EXPECT_NEAR(second->imaginaryTable[t][f], 2.0 * first->imaginaryTable[t][f],
                  1e-9 * std::abs(first->imaginaryTable[t][f]) + 1e-30);
    }
}

// Each run of one maker rebuilds its stores from the trial as it is now: the same forward
// channels and the same spectra every time, and after a channel loses its spectrum the next run
// takes the channels that remain and gives what a new maker gives.
TEST(VirtSpctmMaker, EveryRunRecomputesItsStoresFromTheCurrentTrial) {
  OPEN_RECORDING(r);
  const std::vector<int64_t> channels = r.writeSpectra(2e-17);
  const size_t c = channels.size();
  ASSERT_GT(c, 30u);
  addPosition(r.list, "Left", kLeft, kMoment);
  CMEGMakerVirtChnlSpctm08Trial m;
  r.setUp(m, 0, kTimes - 1, 0, kFreqs - 1);
  // Flattens a spectrum into 200 numbers, real and imaginary parts in turn, so that two spectra
  // can be compared in one step.
  auto table = [](const CVirtChnlSpctmqv* s) {
    std::vector<double> v;
    for (int t = 0; t < kTimes; ++t)
      for (int f = 0; f < kFreqs; ++f) v.insert(v.end(), {s->realTable[t][f], s->imaginaryTable[t][f]});
    return v;
  };
  std::vector<double> first;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(m.startVirtSpctmCmp(), 1) << utf8(m.infoText);
    ASSERT_EQ(m.getDataInvs(0)->forwardChannels, channels);
    ASSERT_EQ(r.set()->getTotalVirtChnlSpctm(), run + 1);
    const std::vector<double> got = table(r.set()->getVirtChnlSpctm(run));
    if (run == 0) first = got;
    // Compared bit for bit and not within a tolerance: repeated runs on unchanged data must agree
    // exactly, even with three threads.
    EXPECT_EQ(got, first);
  }
  // Another channel set: a channel in the middle carries no spectrum any more.
  r.trial->getChannel(static_cast<int>(channels[c / 2]))->_cleanSpctmDataChnl();
  ASSERT_EQ(m.startVirtSpctmCmp(), 1) << utf8(m.infoText);
  std::vector<int64_t> rest = channels;
  // Drops the same entry, c / 2, whose channel lost its spectrum above; the order of the remaining
  // channels must not change.
  rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(c / 2));
  EXPECT_EQ(m.getDataInvs(0)->forwardChannels, rest);
  EXPECT_EQ(m.voxelStatus, std::vector<int>{kVoxelDone});
  CMEGMakerVirtChnlSpctm08Trial fresh;
  r.setUp(fresh, 0, kTimes - 1, 0, kFreqs - 1);
  ASSERT_EQ(fresh.startVirtSpctmCmp(), 1) << utf8(fresh.infoText);
  // Three equal runs, one after the channel was lost and one by the new maker make five, so
  // indices 3 and 4 are the two results from the reduced channel set.
  ASSERT_EQ(r.set()->getTotalVirtChnlSpctm(), 5);
  EXPECT_EQ(table(r.set()->getVirtChnlSpctm(3)), table(r.set()->getVirtChnlSpctm(4)));
}

TEST(VirtSpctmMaker, BeamsHoldOnlyPickedSensorsStrongestFirst) {
  OPEN_RECORDING(r);
  const std::vector<int64_t> channels = r.writeSpectra();
  const int64_t c = static_cast<int64_t>(channels.size());
  ASSERT_GT(c, 30);
  addPosition(r.list, "Left", kLeft, kMoment);
  // n is the number of sensors picked by strength, m the number picked for each of the three
  // components. Both are capped at the c available channels: 10 and 4 give 10 + 3 * 4 = 22
  // entries, c + 50 gives c, and c + 1 per component gives 3 * c.
  struct Case {
    int n, m;
    int64_t size;
  } cases[] = {{30, 0, 30}, {static_cast<int>(c) + 50, 0, c}, {10, 4, 10 + 3 * 4}, {0, static_cast<int>(c) + 1, 3 * c}};
  for (const Case& k : cases) {
    CMEGMakerVirtChnlSpctm08Trial m;
    r.setUp(m, 0, kTimes - 1, 0, kFreqs - 1);
    m.beamSensors = k.n;
    m.beamPerComponent = k.m;
    ASSERT_EQ(m.startVirtSpctmCmp(), 1) << k.n << " " << k.m << " " << utf8(m.infoText);
    // Read from the maker and not from the trial: the cases share one trial, whose set of spectra
    // grows with each run.
    const CVirtSpctmBeamStore* beams = m.getDataInvs(0);
    ASSERT_NE(beams, nullptr);
    const auto& ch = beams->channels[0];
    ASSERT_EQ(static_cast<int64_t>(ch.size()), k.size) << k.n << " " << k.m;
    const std::set<int64_t> known(channels.begin(), channels.end());
    for (int64_t x : ch) EXPECT_TRUE(known.count(x)) << "channel " << x << " is no forward sensor";
    // The strength pick comes strongest first.
    const auto& g = beams->leadFields[0];
    // Just the leading entries come from the strength pick. With n = 0 this is 0 and the loop
    // below checks nothing.
    const int64_t strongest = std::min<int64_t>(k.n, c);
    for (int64_t i = 1; i < strongest; ++i) {
      // Squared length of the lead field of entry b in the beam, which is enough for ordering. b
      // counts positions in the beam and is not a channel number.
      auto norm = [&](int64_t b) { return g[3 * b] * g[3 * b] + g[3 * b + 1] * g[3 * b + 1] + g[3 * b + 2] * g[3 * b + 2]; };
      EXPECT_GE(norm(i - 1), norm(i));
    }
    // Distinctness is asked of the pure strength pick alone. The component picks may name a
    // channel again, as they must when 3 * c entries come from c channels.
    if (k.n == 30) {
      std::set<int64_t> distinct(ch.begin(), ch.end());
      EXPECT_EQ(distinct.size(), ch.size());
    }
  }
}

TEST(VirtSpctmMaker, WindowsOutsideTheSpectrumAreRefusedBeforeAnyTrialIsTouched) {
  OPEN_RECORDING(r);
  r.writeSpectra();
  addPosition(r.list, "Left", kLeft, kMoment);
  // Each row breaks one rule of the window. The ends are inclusive, so kTimes and kFreqs are
  // already one past the last valid index.
  struct Case {
    const char* name;
    INT64 t0, t1, f0, f1;
  } cases[] = {
      {"one time point", 4, 4, 0, 2},
      {"a negative first time", -1, 5, 0, 2},
      {"a negative first frequency", 0, 5, -2, 2},
      {"a time end beyond the spectrum", 0, kTimes, 0, 2},
      {"a frequency end beyond the spectrum", 0, 5, 0, kFreqs},
      {"an empty frequency window", 0, 5, 3, 2},
  };
  for (const Case& c : cases) {
    CMEGMakerVirtChnlSpctm08Trial m;
    r.setUp(m, c.t0, c.t1, c.f0, c.f1);
    // The check is called on its own first, then through the full run, which has to refuse as well
    // and leave the processing flag clear.
    EXPECT_EQ(m.checkMEGData4cmpVirtSpctm(), 0) << c.name;
    EXPECT_EQ(m.startVirtSpctmCmp(), 0) << c.name;
    EXPECT_EQ(m.trialsComputed, 0) << c.name;
    EXPECT_TRUE(r.set() == nullptr || r.set()->getTotalVirtChnlSpctm() == 0) << c.name;
    EXPECT_EQ(r.data->getProcessing(), 0) << c.name;
  }
}

TEST(VirtSpctmMaker, OutputThatWouldNotFitInMemoryIsRefusedBeforeAnythingIsComputed) {
  OPEN_RECORDING(r);
  r.writeSpectra();
  addPosition(r.list, "Left", kLeft, kMoment);
  // A trial spectrum that claims 10^7 time points by 10^5 frequencies: 16 TB of output.
  r.trial->getSpctmTrial(false, 0)->setSpctmTimePtFreqPt(10000000, 100000, 1);
  CMEGMakerVirtChnlSpctm08Trial m;
  r.setUp(m, 0, 10000000 - 1, 0, 100000 - 1);
  // 10^7 times 10^5 is 10^12 values, each with a real and an imaginary double, so 16 bytes each
  // and 1.6e13 bytes for the one position.
  EXPECT_GT(m.estimateOutputBytes(), 1.5e13);
  EXPECT_FALSE(m.outputFits());
  EXPECT_EQ(m.startVirtSpctmCmp(), 0);
  // The count is a fatal check so that the last message is read only when there is one.
  ASSERT_EQ(r.boxes.count(), 1u);
  EXPECT_EQ(utf8(r.boxes.last()), "Not enough memory!");
  // Passing false looks the store up without creating it, so null shows that the refusal came
  // before the forward step.
  EXPECT_EQ(m.getDataFwd(false), nullptr);
  EXPECT_EQ(m.trialsComputed, 0);
  EXPECT_EQ(r.data->getProcessing(), 0);
}

TEST(VirtSpctmMaker, AFailedSensorIsReportedAndTheOthersKept) {
  OPEN_RECORDING(r);
  r.writeSpectra();
  addPosition(r.list, "Left", kLeft, kMoment);
  // The direction the sensors cannot see at this position (radial in a spherical model).
  const std::vector<double> radial = r.silentDirection(kRight);
  addPosition(r.list, "Radial", kRight, radial.data());
  CMEGMakerVirtChnlSpctm08Trial m;
  r.setUp(m, 0, kTimes - 1, 0, kFreqs - 1);
  // One failed position makes the whole run return 0, although the spectrum of the other one is
  // still added to the trial.
  EXPECT_EQ(m.startVirtSpctmCmp(), 0);
  EXPECT_EQ(utf8(m.infoText), "Computing virtual sensors stoped or failed!?");
  ASSERT_EQ(m.voxelStatus.size(), 2u);
  EXPECT_EQ(m.voxelStatus[0], kVoxelDone);
  // Statuses follow the order of the position list, so index 1 is the position with the silent
  // direction.
  EXPECT_EQ(m.voxelStatus[1], kVoxelBadDirection);
  ASSERT_NE(r.set(), nullptr);
  ASSERT_EQ(r.set()->getTotalVirtChnlSpctm(), 1);
  EXPECT_EQ(utf8(r.set()->getVirtChnlSpctm(0)->rawName), "Left");
}

TEST(VirtSpctmMaker, TrialWhoseChannelsNoLongerCarryTheSpectraIsRefused) {
  OPEN_RECORDING(r);
  const std::vector<int64_t> channels = r.writeSpectra();
  addPosition(r.list, "Left", kLeft, kMoment);
  CMEGMakerVirtChnlSpctm08Trial m;
  r.setUp(m, 0, kTimes - 1, 0, kFreqs - 1);
  ASSERT_EQ(m.startVirtSpctmCmp(), 1);
  ASSERT_EQ(r.set()->getTotalVirtChnlSpctm(), 1);
  // Drops earlier messages so that the count below covers the direct call alone.
  r.boxes.clear();
  // The beams were made on this trial; one of their channels then loses its spectrum.
  r.trial->_cleanSpctmChnlData(static_cast<int>(channels[3]), 0);
  // Called directly because a full run would rebuild the beams from the remaining channels and
  // succeed. Here the beams still name the channel that lost its spectrum.
  EXPECT_EQ(m.trialVirtSns(r.trial), 0);
  EXPECT_EQ(r.set()->getTotalVirtChnlSpctm(), 1);
  ASSERT_EQ(r.boxes.count(), 1u);
  EXPECT_NE(utf8(r.boxes.last()).find("has no spectrum that covers the time and frequency window"), std::string::npos);

  // Steps asked for a voxel that was not prepared for this trial, or that does not exist, refuse.
  CVirtChnlSpctmqv spectrum;
  EXPECT_EQ(m.computVirtSns(0, r.trial, &spectrum), 0);
  EXPECT_EQ(spectrum.realTable, nullptr);
  EXPECT_EQ(m.cmp02GetMomBcmp4LfdTimData(0), 0);
  // The list holds one position, so 5 and -1 both lie outside the valid voxel indices.
  EXPECT_EQ(m.cmp01GetTimSnsMtx4SrcTrlSlc(5, r.trial), 0);
  EXPECT_EQ(m.cmp01GetTimSnsMtx4SrcTrlSlc(-1, r.trial), 0);
  // A maker that has been set up but not run has no beams at all, and must refuse the same calls.
  CMEGMakerVirtChnlSpctm08Trial fresh;
  r.setUp(fresh, 0, kTimes - 1, 0, kFreqs - 1);
  EXPECT_EQ(fresh.computVirtSns(0, r.trial, &spectrum), 0);
  EXPECT_EQ(fresh.trialVirtSns(r.trial), 0);
  EXPECT_EQ(r.set()->getTotalVirtChnlSpctm(), 1);
}

// Both trials of the recording get spectra; trial 0 is current again afterwards.
void prepareBothTrials(Recording& r) {
  ASSERT_EQ(r.data->getTotalTrial(), 2) << "the test recording has two trials";
  CMDTrialqv* second = r.data->getTrialqv(1);
  ASSERT_NE(second, nullptr);
  // Trial 1 gets three times the source, so a result computed from the wrong trial's data is told
  // apart by its size.
  r.writeSpectraOf(second, 2e-16, 3.0);
  r.trial = r.data->getTrialqv(0);
  ASSERT_NE(r.trial, nullptr);
  r.writeSpectra();
  ASSERT_NE(r.data->getTrialqv(1)->getSpctmTrial(false, 0), nullptr) << "trial 1 lost its spectra";
  // The check above opens trial 1 through getTrialqv, so trial 0 has to be opened once more to be
  // the current one.
  r.trial = r.data->getTrialqv(0);
}

// Looked at without opening the trial, so the current one stays.
INT64 spectraIn(Recording& r, int trial) {
  CMDTrialqv* t = r.data->getMDTrial(trial);
  CFaceVirtChnlSpctmqv* set = t ? t->getFaceVirtChnlSpctmqv(0) : nullptr;
  // A missing trial or a missing set counts as no spectra.
  return set ? set->getTotalVirtChnlSpctm() : 0;
}

TEST(VirtSpctmMaker, TrialChoiceWalksTheChosenTrialsAndLeavesTheCurrentOne) {
  OPEN_RECORDING(r);
  prepareBothTrials(r);
  addPosition(r.list, "Left", kLeft, kMoment);
  CMarkerDataqv second;
  second.addClassifyTrial(1, 0, 0, 0, 1250.0, 0.0);
  // computed is the number of trials the run should count; in0 and in1 are the spectra expected in
  // each trial afterwards.
  struct Case {
    const char* name;
    int mode;
    CMarkerDataqv* marker;
    bool secondBad;
    INT64 computed, in0, in1;
  } cases[] = {
      {"the current trial", 0, nullptr, false, 1, 1, 0},
      {"all trials", 1, nullptr, false, 2, 1, 1},
      {"the trials of a marker", 2, &second, false, 1, 0, 1},
      {"good trials only", 1, nullptr, true, 1, 1, 0},
  };
  for (const Case& c : cases) {
    // The cases share the recording, so the spectra and the good flags left by the previous case
    // are reset first. Trial 1 is marked bad only when secondBad is set.
    for (int t = 0; t < 2; ++t) {
      CMDTrialqv* trial = r.data->getMDTrial(t);
      ASSERT_NE(trial, nullptr);
      CFaceVirtChnlSpctmqv* set = trial->getFaceVirtChnlSpctmqv(0);
      if (set) set->cleanVirtSpctm();
      trial->setTrialGood(!(t == 1 && c.secondBad));
    }
    r.trial = r.data->getTrialqv(0);
    CMEGMakerVirtChnlSpctm08Trial m;
    r.setUp(m, 0, kTimes - 1, 0, kFreqs - 1);
    m.trialMode = c.mode;
    m.marker = c.marker;
    // The result is compared with the source in A m, so the lead fields must not be normalised.
    m.normaliseLeadFields = 0;
    EXPECT_EQ(m.startVirtSpctmCmp(), 1) << c.name << ": " << utf8(m.infoText);
    EXPECT_EQ(m.trialsComputed, c.computed) << c.name;
    EXPECT_EQ(spectraIn(r, 0), c.in0) << c.name;
    EXPECT_EQ(spectraIn(r, 1), c.in1) << c.name;
    EXPECT_EQ(r.data->getCurrentTrialIndx(), 0) << c.name;
    if (c.in1) {
      EXPECT_EQ(r.data->getMDTrial(1)->getTrialIdentity().index, 1) << c.name;
      // Each trial's spectrum comes from its own data (trial 1 holds three times the source).
      const CVirtChnlSpctmqv* a = r.data->getMDTrial(1)->getFaceVirtChnlSpctmqv(0)->getVirtChnlSpctm(0);
      // The size of source(4, 2) is about 1.18e-8, so trial 1 should give about 3.54e-8 within 5
      // percent; data from trial 0 would give a third of that.
      EXPECT_NEAR(std::hypot(a->realTable[4][2], a->imaginaryTable[4][2]), 3.0 * std::abs(source(4, 2)),
                  0.05 * 3.0 * std::abs(source(4, 2)))
          << c.name;
    }
  }
}

TEST(VirtSpctmMaker, StopFlagEndsTheWalkAfterTheTrialWithNothingAddedAndTheProcessingFlagGuardsTheDataset) {
  OPEN_RECORDING(r);
  prepareBothTrials(r);
  addPosition(r.list, "Left", kLeft, kMoment);
  addPosition(r.list, "Right", kRight, nullptr);
  // Raised before the run starts, so the first trial already meets it.
  std::atomic<int> stop{1};
  CMEGMakerVirtChnlSpctm08Trial m;
  r.setUp(m, 0, kTimes - 1, 0, kFreqs - 1);
  m.stopFlag = &stop;
  m.trialMode = 1;
  EXPECT_EQ(m.startVirtSpctmCmp(), 0);
  EXPECT_EQ(utf8(m.infoText), "Computing virtual sensors stoped or failed!?");
  // The trial in which the stop is noticed is still counted, but the second one is not begun.
  EXPECT_EQ(m.trialsComputed, 1);
  EXPECT_EQ(m.voxelStatus, (std::vector<int>{kVoxelNotComputed, kVoxelNotComputed}));
  EXPECT_EQ(spectraIn(r, 0), 0);
  EXPECT_EQ(spectraIn(r, 1), 0);
  EXPECT_EQ(r.data->getProcessing(), 0);
  EXPECT_EQ(r.data->getCurrentTrialIndx(), 0);

  // While another job processes the dataset, the run refuses and leaves the flag as it was.
  stop = 0;
  r.data->setProcessing(1);
  r.boxes.clear();
  EXPECT_EQ(m.startVirtSpctmCmp(), 0);
  // The run did not set this flag, so it must not clear it on its way out either.
  EXPECT_EQ(r.data->getProcessing(), 1);
  EXPECT_EQ(r.boxes.count(), 1u);
  EXPECT_EQ(spectraIn(r, 0), 0);
  r.data->setProcessing(0);
  // The same maker works again once the stop flag and the processing flag are clear: two positions
  // in each of two trials give two spectra per trial.
  EXPECT_EQ(m.startVirtSpctmCmp(), 1) << utf8(m.infoText);
  EXPECT_EQ(spectraIn(r, 0), 2);
  EXPECT_EQ(spectraIn(r, 1), 2);
}

TEST(VirtSpctmMaker, ProgressTextAndSliceLimit) {
  testsupport::MessageBoxRecorder boxes;
  CMEGMakerVirtChnlSpctm08Trial m;
  m.updateProgressInf(196, 7);
  EXPECT_EQ(utf8(m.infoText), "Computing virtual spectrum...196->7");
  // Only a length above 12000 raises the question: Yes cuts 13000 to 12000, No keeps it. Exactly
  // 12000 passes without a question, and 0 or a negative length becomes 1 without one.
  struct Case {
    INT64 length;
    int answer;
    INT64 want;
    size_t asked;
  } cases[] = {{13000, IDYES, 12000, 1}, {13000, IDNO, 13000, 1}, {12000, IDYES, 12000, 0}, {0, IDYES, 1, 0}, {-5, IDYES, 1, 0}};
  for (const Case& c : cases) {
    boxes.clear();
    // The reply has to be queued before the call, because the check reads it while it runs.
    boxes.answer(c.answer);
    m.sliceLength = c.length;
    EXPECT_EQ(m.checkSrcSlices(), 1);
    EXPECT_EQ(m.sliceLength, c.want) << c.length;
    ASSERT_EQ(boxes.count(), c.asked) << c.length;
    if (c.asked)
      EXPECT_EQ(utf8(boxes.last()),
                "Active source time window is too wide, would you like to limit to 12000 with accumulated spectrogram?");
  }
}

TEST(VirtSpctmMaker, CopiesKeepSettingsButNeverShareStores) {
  CMEGMakerVirtChnlSpctm08Trial a;
  a.timeStart = 4;
  a.freqEnd = 9;
  a.spectrumKind = 2;
  a.beamSensors = 40;
  ASSERT_NE(a.getDataFwd(true), nullptr);
  // An argument of 1 creates the store when it is missing and 0 just looks, which is how the
  // checks on b below can expect null.
  ASSERT_NE(a.getDataInvs(1), nullptr);
  ASSERT_NE(a.getDataWtsRI(1), nullptr);
  CMEGMakerVirtChnlSpctm08Trial b(a);
  EXPECT_EQ(b.timeStart, 4);
  EXPECT_EQ(b.freqEnd, 9);
  EXPECT_EQ(b.spectrumKind, 2);
  EXPECT_EQ(b.beamSensors, 40);
  EXPECT_EQ(b.getDataFwd(false), nullptr);
  EXPECT_EQ(b.getDataInvs(0), nullptr);
  EXPECT_EQ(b.getDataWtsRI(0), nullptr);
  b = a;
  EXPECT_EQ(b.getDataInvs(0), nullptr);
  // Here b creates a store of its own, which must be a different object from the one a holds.
  EXPECT_NE(b.getDataInvs(1), a.getDataInvs(0));
}

// Every setting, shared with the EEG maker or its own, reaches a copy and an assigned maker;
// the statuses of the last run stay with the original.
TEST(VirtSpctmMaker, CopiesAndAssignmentsCarryEverySetting) {
  std::atomic<int> stop{0};
  CMEGMakerVirtChnlSpctm08Trial a;
  a.normaliseLeadFields = 0;
  a.beamSensors = 17;
  a.beamPerComponent = 3;
  a.regularisation = 0.2;
  a.threads = 5;
  // The address of stop stands in for all object pointers. They are only compared with each other
  // here and do not point to objects of those types, so these makers must not be run.
  a.dataSets = reinterpret_cast<CArrayMEDataSetqv*>(&stop);
  a.dataset = reinterpret_cast<CMEGDataqv*>(&stop);
  a.trial = reinterpret_cast<CMDTrialqv*>(&stop);
  a.virtSnsList = reinterpret_cast<CVirtSnsPOXlistqv*>(&stop);
  a.marker = reinterpret_cast<CMarkerDataqv*>(&stop);
  a.infoDialog = reinterpret_cast<CDialog*>(&stop);
  a.stopFlag = &stop;
  a.trialMode = 2;
  a.goodSensorsOnly = 0;
  a.visibleSensorsOnly = 1;
  a.goodTrialsOnly = 0;
  a.trialsComputed = 6;
  a.spectrumKind = 1;
  a.timeStart = 2;
  a.timeEnd = 8;
  a.timeCount = 7;
  a.freqStart = 1;
  a.freqEnd = 3;
  a.freqCount = 3;
  a.algorithm = 4;
  a.sliceLength = 11;
  a.progressPrefix = "Prefix ";
  a.infoText = "Last text";
  a.voxelStatus = {kVoxelDone, kVoxelNoBeam};

  // Compares with literal values where it can, so a change to a would not hide a setting that was
  // not copied.
  auto expectSame = [&](const CMEGMakerVirtChnlSpctm08Trial& b, const char* how) {
    EXPECT_EQ(b.normaliseLeadFields, 0) << how;
    EXPECT_EQ(b.beamSensors, 17) << how;
    EXPECT_EQ(b.beamPerComponent, 3) << how;
    EXPECT_EQ(b.regularisation, 0.2) << how;
    EXPECT_EQ(b.threads, 5) << how;
    EXPECT_EQ(b.dataSets, a.dataSets) << how;
    EXPECT_EQ(b.dataset, a.dataset) << how;
    EXPECT_EQ(b.trial, a.trial) << how;
    EXPECT_EQ(b.virtSnsList, a.virtSnsList) << how;
    EXPECT_EQ(b.marker, a.marker) << how;
    EXPECT_EQ(b.infoDialog, a.infoDialog) << how;
    EXPECT_EQ(b.stopFlag, &stop) << how;
    EXPECT_EQ(b.trialMode, 2) << how;
    EXPECT_EQ(b.goodSensorsOnly, 0) << how;
    EXPECT_EQ(b.visibleSensorsOnly, 1) << how;
    EXPECT_EQ(b.goodTrialsOnly, 0) << how;
    EXPECT_EQ(b.trialsComputed, 6) << how;
    EXPECT_EQ(b.spectrumKind, 1) << how;
    EXPECT_EQ(b.timeStart, 2) << how;
    EXPECT_EQ(b.timeEnd, 8) << how;
    EXPECT_EQ(b.timeCount, 7) << how;
    EXPECT_EQ(b.freqStart, 1) << how;
    EXPECT_EQ(b.freqEnd, 3) << how;
    EXPECT_EQ(b.freqCount, 3) << how;
    EXPECT_EQ(b.algorithm, 4) << how;
    EXPECT_EQ(b.sliceLength, 11) << how;
    EXPECT_EQ(b.progressPrefix, CString("Prefix ")) << how;
    EXPECT_EQ(b.infoText, CString("Last text")) << how;
    EXPECT_TRUE(b.voxelStatus.empty()) << how;
  };
  CMEGMakerVirtChnlSpctm08Trial copied(a);
  expectSame(copied, "copied");
  CMEGMakerVirtChnlSpctm08Trial assigned;
  assigned = a;
  expectSame(assigned, "assigned");
  // Copying must leave the statuses of the original in place, not move them out.
  EXPECT_EQ(a.voxelStatus.size(), 2u);
}

// A refused window leaves the counts of the last window that fitted; one that fits stores its own.
TEST(VirtSpctmMaker, WindowCheckStoresTheCountsOnlyWhenTheWindowFits) {
  CMEGDataqv data;
  // A small dataset built in memory is enough, because the window check needs just the trial
  // spectrum and its sizes; this test runs without the recording.
  ASSERT_EQ(data.initMEGData(1, 2, 100), 1);
  CMDTrialqv* trial = data.getMDTrial(0);
  ASSERT_NE(trial, nullptr);
  CSpctmTrialqv* active = trial->getSpctmTrial(true, 0);
  ASSERT_NE(active, nullptr);
  // Valid indices are 0 to 19 in time and 0 to 7 in frequency.
  active->setSpctmTimePtFreqPt(20, 8, 1);
  CMEGMakerVirtChnlSpctm08Trial m;
  m.trial = trial;
  m.timeStart = 5;
  m.timeEnd = 9;
  m.freqStart = 2;
  m.freqEnd = 4;
  ASSERT_EQ(m.checkMEGData4cmpVirtSpctm(), 1);
  // Both ends count: 9 - 5 + 1 = 5 time points and 4 - 2 + 1 = 3 frequencies.
  EXPECT_EQ(m.timeCount, 5);
  EXPECT_EQ(m.freqCount, 3);
  // The last row has a window that fits the active spectrum; it is refused because kind 1 asks for
  // the control spectrum, which was not created.
  struct Case {
    const char* what;
    int kind;
    INT64 t0, t1, f0, f1;
  } refused[] = {
      {"one time point", 0, 5, 5, 0, 7},
      {"time end at the count", 0, 0, 20, 0, 7},
      {"frequency end at the count", 0, 0, 19, 0, 8},
      {"negative time start", 0, -1, 5, 0, 7},
      {"control spectrum missing", 1, 0, 19, 0, 7},
  };
  for (const Case& c : refused) {
    m.spectrumKind = c.kind;
    m.timeStart = c.t0;
    m.timeEnd = c.t1;
    m.freqStart = c.f0;
    m.freqEnd = c.f1;
    EXPECT_EQ(m.checkMEGData4cmpVirtSpctm(), 0) << c.what;
    // No refused window has 5 time points or 3 frequencies, so counts stored too early would show:
    // times 0 to 20, for example, would leave 21.
    EXPECT_EQ(m.timeCount, 5) << c.what;
    EXPECT_EQ(m.freqCount, 3) << c.what;
  }
}

}  // namespace
