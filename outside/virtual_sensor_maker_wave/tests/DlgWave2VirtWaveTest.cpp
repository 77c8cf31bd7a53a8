// The virtual wave run on the CTF test recording: a dipole's field written into the trial is
// recovered at its position, the chosen wave group alone is replaced, bad requests change
// nothing, and the window runs it.
#include "outside/virtual_sensor_maker_wave/DlgWave2VirtWave.h"

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Positions in the CTF head frame (millimetres): a left temporal source with a tangential
// moment, and a right one.
const double kLeft[3] = {0.0, 50.0, 40.0};
// kRight mirrors kLeft in y, so a wave computed there should pick up little of a source placed on
// the left.
const double kRight[3] = {0.0, -50.0, 40.0};
// The dot product with both positions is 0, so the moment is perpendicular to the line from the
// frame's origin. In a spherical conductor a radial moment would give no outside field to recover.
const double kMoment[3] = {1.0, 0.0, 0.0};

// The record is created on the heap and handed to the list by pointer; nothing here deletes it. A
// zero dir is allowed and leaves the direction to be chosen by largest power.
void addPosition(CVirtSnsPOXlistqv& list, const char* name, const double* at, const double* dir) {
  auto* p = new CVirtSnsParamqv;
  p->name = name;
  p->kind = CVirtSnsParam::kindPrimary;
  p->setChannelLOciDir(at, dir);
  list.Add(p);
}

// Members are destroyed in reverse order, so data goes before the document it was read with, and
// the temporary directory goes last.
struct Recording {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> data;
  bool open(const std::string& folder) {
    doc.SetPathName(dir.file("Session.meg"), false);
    CPtrArray datasets;
    CMEGReaderFaceqv reader;
    const std::string ds = folder + "/ctf/somMDYO-18av.ds";
    if (reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr) != 1 ||
        datasets.GetSize() != 1)
      return false;
    // CPtrArray stores plain void pointers and does not delete what they point to, so the dataset
    // is taken over by the unique_ptr here.
    data.reset(static_cast<CMEGDataqv*>(datasets[0]));
    // The tests reach their trial through index -1 and dereference it unchecked, so a recording
    // without one is refused here.
    return data->getTrialqv(-1) != nullptr;
  }
  // Replaces the measuring sensors' samples by the field of a dipole at kLeft with moment
  // kMoment x q(t), q a 10 nA m sine, plus 0.2 fT of noise, each written in the channel's own
  // unit (the recording keeps counts); returns q in nA m.
  std::vector<double> writeDipole() {
    // The steps build the lead field of one source at kLeft, then overwrite the channels with it.
    // The checks are EXPECT because ASSERT macros need a function returning void.
    CMDTrialqv* trial = data->getTrialqv(-1);
    CVirtSnsPOXlistqv one;
    addPosition(one, "src", kLeft, kMoment);
    CMDataForwardqv fwd;
    fwd.constrained = 0;
    fwd.toMetre = 1;
    // Millimetres become metres: the 50 in kLeft is 0.05 m.
    fwd.unitFactor = 0.001;
    fwd.applySnsGain = 0;
    // The order matters: positions and channels are set up first, then the scan is prepared, the
    // model fills it and the post step finishes it. Only after that is the lead field read.
    EXPECT_EQ(fwd.initFwdPosVsp(&one), 1);
    EXPECT_EQ(fwd.initFwdChn(data.get(), trial, 0, 1, 0), 1);
    EXPECT_EQ(fwd.prepare4VoxSnsLfdScan(3), 1);
    CMForwardqv model;
    model.useReferenceSensors = 0;
    EXPECT_EQ(model.gridDewarLfx(&fwd), 1);
    EXPECT_EQ(fwd.postScanLfProcess(), 1);
    const CFISrcSnsLf* lf = fwd.getVoxSnsLfx4ID(0);
    // The length of the first sensor's channel is used for every channel written below, so the
    // measuring channels must share one sample count.
    const int64_t n = trial->getTotalSample(static_cast<int>(lf->snsLf[0].chnlID));
    std::vector<double> q(static_cast<size_t>(n));
    // One period is 2 pi / 0.05, about 126 samples, with a peak of 10 nA m.
    for (int64_t t = 0; t < n; ++t) q[static_cast<size_t>(t)] = 10.0 * std::sin(0.05 * static_cast<double>(t));
    // The fixed seed repeats the same noise on every run. Without noise the channels would be
    // multiples of q and their covariance would have rank one.
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 2e-16);
    for (int64_t j = 0; j < lf->numSns; ++j) {
      const int c = static_cast<int>(lf->snsLf[j].chnlID);
      double* d = trial->getChannMEGData(c);
      // The conversion on the next line holds only when the channel's unit factor leads to fT.
      EXPECT_EQ(trial->getChannel(c)->getUnitShortName(), CString("fT"));
      // With a factor of 2 fT per count this is 2e-15 T, so a field of 1e-13 T is stored as 50.
      const double teslaPerSample = trial->getChannel(c)->getUnitFactor() * 1e-15;
      double g = 0.0;
      // The gain is the lead field projected on the moment; with kMoment along x only component 0
      // counts.
      for (int k = 0; k < 3; ++k) g += lf->snsLf[j].getLf(k) * kMoment[k];
      // q is in nA m, so 1e-9 brings it to A m before the gain applies. The sum is in tesla, and
      // the division turns it into the channel's stored unit.
      for (int64_t t = 0; t < n; ++t) d[t] = (g * q[static_cast<size_t>(t)] * 1e-9 + noise(rng)) / teslaPerSample;
    }
    return q;
  }
};

// No mean is removed and the scale cancels out, so a wave twice too large still gives 1; the gain
// needs its own check. The first array must hold at least b.size() samples.
double correlation(const double* a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return ab / std::sqrt(aa * bb);
}

TEST(VirtWaveRun, RecoversADipoleAtItsPositionAndFillsOnlyTheChosenGroup) {
  SORAVEX_REQUIRE_TESTDATA(folder);
  // Each pass reads the recording again, because writeDipole overwrites its samples and the run
  // adds wave groups. A count of 0 is a valid setting, and both settings must meet the same
  // tolerances.
  for (int local : {0, 60}) {
    Recording r;
    ASSERT_TRUE(r.open(folder));
    const std::vector<double> q = r.writeDipole();
    CVirtSnsPOXlistqv* list = r.data->getVirtSnsPOXlist4Wave(1);
    const double none[3] = {0, 0, 0};
    addPosition(*list, "Along", kLeft, kMoment);
    addPosition(*list, "Strongest", kLeft, none);
    addPosition(*list, "Right", kRight, kMoment);
    // Group 1 already holds a channel of its own; group 3 is asked for.
    CMDTrialqv* trial = r.data->getTrialqv(-1);
    // Indices in the package start at 0 while the group in the settings starts at 1: group 1 is
    // index 0 here and group 3 is index 2 below.
    CFaceVirtChnlWaveqv* first = trial->getPkgFaceVirtChnlWave()->getFaceVirtChnlWave(0, 1);
    auto* mine = new CVirtChnlWaveqv;
    const double samples[3] = {1, 2, 3};
    mine->addData(3, samples);
    first->Add(mine);

    VirtWaveMakeSettings s;
    s.group = 3;
    s.sensorsPerSource = local;
    VirtWaveMakeResult result;
    CString error;
    ASSERT_EQ(makeVirtWaves4Dataset(r.data.get(), s, result, error), 1) << afx::utf16ToUtf8(std::u16string_view(error.GetString(), static_cast<size_t>(error.GetLength())));
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(result.trials, 1);
    EXPECT_EQ(result.channels, 3);
    EXPECT_EQ(r.data->getProcessing(), 0) << "the flag is given back";

    CPkgFaceVirtChnlWaveqv* pkg = trial->getPkgFaceVirtChnlWave();
    // Asking for group 3 when only group 1 exists also creates group 2, which must stay empty.
    ASSERT_EQ(pkg->getTotalFvcw(), 3);
    ASSERT_EQ(pkg->getFaceVirtChnlWave(0, 0)->GetSize(), 1);
    // Comparing the pointer shows that the channel object itself was kept, not rebuilt with equal
    // contents.
    EXPECT_EQ(pkg->getFaceVirtChnlWave(0, 0)->channelAt(0), mine);
    EXPECT_EQ(pkg->getFaceVirtChnlWave(1, 0)->GetSize(), 0);
    CFaceVirtChnlWaveqv* set = pkg->getFaceVirtChnlWave(2, 0);
    ASSERT_EQ(set->GetSize(), 3);
    EXPECT_EQ(set->getChannelName(0), CString("Along"));
    EXPECT_EQ(set->sampleRate, r.data->getSampleRate());
    // Time 0 is the trigger: 300 samples before it at a rate of 600 would give -0.5.
    EXPECT_DOUBLE_EQ(set->startTime, -static_cast<double>(r.data->getPreTrigPts()) / r.data->getSampleRate());

    // Unit gain: the wave along the moment is q itself, in nA m; the strongest direction gives
    // it up to sign; the other side sees little.
    const double* along = set->getVirtChnlWaveData(0);
    const double* strongest = set->getVirtChnlWaveData(1);
    const double* right = set->getVirtChnlWaveData(2);
    EXPECT_GT(correlation(along, q), 0.999) << local;
    // A direction and its opposite have the same power, so the strongest one may come out with
    // either sign.
    EXPECT_GT(std::fabs(correlation(strongest, q)), 0.999) << local;
    double qq = 0, aq = 0, rr = 0;
    for (size_t i = 0; i < q.size(); ++i) {
      qq += q[i] * q[i];
      aq += along[i] * q[i];
      rr += right[i] * right[i];
    }
    // aq / qq is the least-squares gain of the wave on q. It must lie between 0.98 and 1.02, which
    // the correlation alone cannot show.
    EXPECT_NEAR(aq / qq, 1.0, 0.02) << local;
    // The RMS of the right wave must stay below a tenth of that of q.
    EXPECT_LT(std::sqrt(rr / qq), 0.1) << local;

    // A second run replaces the group's channels.
    ASSERT_EQ(makeVirtWaves4Dataset(r.data.get(), s, result, error), 1);
    // The count would be 6 if the second run appended its channels.
    EXPECT_EQ(pkg->getFaceVirtChnlWave(2, 0)->GetSize(), 3);
  }
}

// Each table row breaks one condition and expects its exact message. The rows share one recording,
// so the list and the processing flag are set afresh for each.
TEST(VirtWaveRun, RefusedRequestsSayWhyAndChangeNothing) {
  SORAVEX_REQUIRE_TESTDATA(folder);
  Recording r;
  ASSERT_TRUE(r.open(folder));
  struct Case {
    const char* name;
    int group;
    int sensors;
    bool positions;
    bool busy;
    const char* message;
  } cases[] = {
      {"no positions", 1, 0, false, false, "Virtual sensor position has not been defined!?"},
      {"group 0", 0, 0, true, false, "The wave group must be 1 to 9."},
      {"group 10", 10, 0, true, false, "The wave group must be 1 to 9."},
      {"negative sensors", 1, -1, true, false, "The number of sensors per virtual sensor cannot be negative."},
      {"busy", 1, 0, true, true, "The dataset is being processed; try again when that has finished."},
  };
  for (const Case& c : cases) {
    CVirtSnsPOXlistqv* list = r.data->getVirtSnsPOXlist4Wave(1);
    list->cleanAllParam();
    const double dir[3] = {1, 0, 0};
    if (c.positions) addPosition(*list, "A", kLeft, dir);
    r.data->setProcessing(c.busy ? 1 : 0);
    VirtWaveMakeSettings s;
    s.group = c.group;
    s.sensorsPerSource = c.sensors;
    VirtWaveMakeResult result;
    CString error;
    EXPECT_EQ(makeVirtWaves4Dataset(r.data.get(), s, result, error), 0) << c.name;
    EXPECT_EQ(error, CString(c.message)) << c.name;
    EXPECT_EQ(r.data->getProcessing(), c.busy ? 1 : 0) << c.name << ": another owner's flag stays";
    // The group must not be created before the request is accepted. A group left by an earlier row
    // would also show up here.
    EXPECT_EQ(r.data->getTrialqv(-1)->getPkgFaceVirtChnlWave()->getTotalFvcw(), 0) << c.name;
  }
  // The last row leaves the flag set, so it is cleared before the call without a dataset.
  r.data->setProcessing(0);
  VirtWaveMakeResult result;
  CString error;
  EXPECT_EQ(makeVirtWaves4Dataset(nullptr, VirtWaveMakeSettings(), result, error), 0);
}

TEST(VirtWaveWindow, AddsAPositionAndComputesTheChosenGroup) {
  SORAVEX_REQUIRE_TESTDATA(folder);
  Recording r;
  ASSERT_TRUE(r.open(folder));
  r.writeDipole();
  using D = CDlgWave2VirtWave;
  for (bool local : {false, true}) {
    // The recording is shared by both passes, so the position added in the first must go for the
    // window to open with no rows.
    r.data->getVirtSnsPOXlist4Wave(1)->cleanAllParam();
    D dlg(r.data.get(), local);
    testsupport::DialogScript script;
    // This step drives the wave window. The click on Add opens the editor modally, so the second
    // step runs inside that click and the row count is already 1 when it returns.
    script.then([&](CDialog& d) {
      EXPECT_EQ(testsupport::rowsOf(d, D::IDC_WV_LIST), 0);
      testsupport::clickButton(d, D::IDC_WV_ADD);  // opens the position editor
      EXPECT_EQ(testsupport::rowsOf(d, D::IDC_WV_LIST), 1);
      // The item index starts at 0, so item 1 is wave group 2, as the status text confirms.
      testsupport::chooseItem(d, D::IDC_WV_GROUP, 1);
      if (local) {
        testsupport::typeInto(d, D::IDC_WV_SENSORS, "2");
        testsupport::clickButton(d, D::IDC_WV_COMPUTE);  // refused: too few sensors
        testsupport::typeInto(d, D::IDC_WV_SENSORS, "40");
      }
      testsupport::clickButton(d, D::IDC_WV_COMPUTE);
      EXPECT_EQ(testsupport::textOf(d, D::IDC_WV_STATUS),
                CString("Virtual waves of 1 channel(s) made in 1 trial(s), wave group 2."));
      testsupport::clickButton(d, IDCANCEL);
    });
    script.then([](CDialog& editor) {
      testsupport::typeInto(editor, CDlgEditVcSrcLocat::IDC_VS_X, "10");
      testsupport::typeInto(editor, CDlgEditVcSrcLocat::IDC_VS_Y, "50");
      testsupport::typeInto(editor, CDlgEditVcSrcLocat::IDC_VS_Z, "40");
      testsupport::typeInto(editor, CDlgEditVcSrcLocat::IDC_VS_DX, "1");
      testsupport::clickButton(editor, IDOK);
    });
    dlg.DoModal();
    // The checks inside the steps count only if the steps ran, so a dialog that did not open has
    // to fail here.
    EXPECT_EQ(script.unfinished(), 0);
    EXPECT_TRUE(dlg.madeWaves());
    CFaceVirtChnlWaveqv* set = r.data->getTrialqv(-1)->getPkgFaceVirtChnlWave()->getFaceVirtChnlWave(1, 0);
    ASSERT_NE(set, nullptr);
    // In the second pass the group still holds the first pass's channel, so a count of 1 also
    // shows that it was replaced.
    EXPECT_EQ(set->GetSize(), 1);
    EXPECT_EQ(set->getChannelName(0), CString("VS1"));
    if (local) {
      EXPECT_EQ(r.boxes.last(), CString("Sensors per position must be a whole number of at least 3!"));
    }
  }
}

}  // namespace
