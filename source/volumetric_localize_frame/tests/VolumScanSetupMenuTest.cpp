// The shared Setup and Option menu commands over a pipeline with and without the objects they open.
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include "testsupport/TestSupport.h"

#include <string>
#include <vector>

namespace {

// One list shared by the fakes of a pipeline, so that it shows the order of calls across different
// objects.
struct Log {
  std::vector<std::string> calls;
};

struct FakeForward {
  int anatomicalScan = 0;
};
struct FakeInverse {
  int64_t getNumSns() const { return 40; }
};
struct FakeAmpMatch {
  Log* log;
  int64_t sensors = 0, keys = 0;
  int setupPatternMatch(int64_t s, int64_t k, CWnd*) {
    sensors = s, keys = k;
    log->calls.push_back("match");
    return 1;
  }
};
struct FakeObject {
  Log* log;
  const char* name;
  // The comma expression records the call and then returns 1.
  int setupMatrix() { return log->calls.push_back(name), 1; }
};

// The log is declared first because the members after it are built with its address. A copied
// pipeline would still write to the log of the one it was copied from, so the tests pass it by
// pointer.
struct FakePipeline {
  Log log;
  FakeForward* fwdData = nullptr;
  FakeInverse* timInvData = nullptr;
  FakeAmpMatch ampMatch{&log};
  FakeObject matrixWork{&log, "matrix"};
  int showDlgForwardSettings() { return log.calls.push_back("forward"), 1; }
  int getSnsLfd4SA(int64_t& f, int64_t& i, int64_t& l) const {
    // Three different numbers, so a mix-up shows: the match has to receive 50 as its keys and 40
    // as its sensors.
    f = 50, i = 40, l = 3;
    return 1;
  }
};

// A pipeline without any of the objects: every command is taken and does nothing.
struct BarePipeline {};

}  // namespace

TEST(VolumScanSetupMenu, CommandsReachTheirObjectsAndStoreFirst) {
  testsupport::MessageBoxRecorder boxes;
  FakePipeline p;
  int stores = 0;
  // Returns the running count, which is non-zero on every call, and so also tells how often the
  // settings were stored.
  auto store = [&] { return ++stores; };
  EXPECT_TRUE(vlscan::runSetupCommand(vlscan::kCmdForwardSettings, &p, nullptr, store));
  EXPECT_EQ(stores, 1);
  EXPECT_TRUE(vlscan::runSetupCommand(vlscan::kCmdMatrixOperation, &p, nullptr, store));
  EXPECT_EQ(stores, 1) << "the matrix settings need no store";
  // The inverse data is still null, so the user gets a message and no match is logged. The result
  // is true all the same: it says that the id was recognised, not that the command succeeded.
  EXPECT_TRUE(vlscan::runSetupCommand(vlscan::kCmdSourceMatch, &p, nullptr, store));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please initialize the inverse data first!"));
  FakeInverse inv;
  p.timInvData = &inv;
  EXPECT_TRUE(vlscan::runSetupCommand(vlscan::kCmdSourceMatch, &p, nullptr, store));
  EXPECT_EQ(p.ampMatch.sensors, 40);
  EXPECT_EQ(p.ampMatch.keys, 50);
  // Only one "match" appears, from the second attempt; the first ended at the message.
  EXPECT_EQ(p.log.calls, (std::vector<std::string>{"forward", "matrix", "match"}));
  // The cast gives the template its pipeline type, which a bare nullptr could not.
  EXPECT_TRUE(vlscan::runSetupCommand(vlscan::kCmdSourceMatch, static_cast<FakePipeline*>(nullptr), nullptr, store));
  EXPECT_EQ(boxes.last(), CString("Please setup the basic source scan class first!"));
  // The id of the Start button is no setup command, so false leaves it to the caller.
  EXPECT_FALSE(vlscan::runSetupCommand(1141, &p, nullptr, store));
}

TEST(VolumScanSetupMenu, AnatomicalScanTogglesOnlyWithForwardData) {
  FakePipeline p;
  auto store = [] { return 1; };
  // Without forward data there is nowhere to keep the switch, so it still reads as off. With the
  // data present, two calls take it to on and back to off.
  vlscan::runSetupCommand(vlscan::kCmdAnatomicalScan, &p, nullptr, store);
  EXPECT_FALSE(vlscan::anatomicalScanOn(&p));
  FakeForward fwd;
  p.fwdData = &fwd;
  vlscan::runSetupCommand(vlscan::kCmdAnatomicalScan, &p, nullptr, store);
  EXPECT_TRUE(vlscan::anatomicalScanOn(&p));
  vlscan::runSetupCommand(vlscan::kCmdAnatomicalScan, &p, nullptr, store);
  EXPECT_FALSE(vlscan::anatomicalScanOn(&p));
  BarePipeline bare;
  // Written as numbers, so the test also notices when a command constant gets a different id.
  for (UINT id : {1192u, 1194u, 32779u, 32780u, 1189u, 1191u, 1190u, 1193u, 32782u, 32783u, 1188u})
    EXPECT_TRUE(vlscan::runSetupCommand(id, &bare, nullptr, store)) << id;
}

namespace {

struct FakeMomentDialog {
  Log* log;
  int showDlgMomImgSetting() { return log->calls.push_back("moment"), 1; }
};
// The amplitude channel-by-channel pipelines hold their moment processor as momentDir.
struct AmpStylePipeline {
  // Declared before the dialog object, which takes its address.
  Log log;
  FakeMomentDialog momentDir{&log};
};
struct FramePipeline {
  Log log;
  FakeMomentDialog momDirPrcs{&log};
};

}  // namespace

TEST(VolumScanSetupMenu, MomentModeReachesEitherNameOfTheMomentProcessor) {
  auto store = [] { return 1; };
  AmpStylePipeline amp;
  EXPECT_TRUE(vlscan::runSetupCommand(vlscan::kCmdMomentMode, &amp, nullptr, store));
  EXPECT_EQ(amp.log.calls, (std::vector<std::string>{"moment"}));
  FramePipeline frame;
  EXPECT_TRUE(vlscan::runSetupCommand(vlscan::kCmdMomentMode, &frame, nullptr, store));
  EXPECT_EQ(frame.log.calls, (std::vector<std::string>{"moment"}));
  EXPECT_TRUE(vlscan::runSetupCommand(vlscan::kCmdMomentMode, static_cast<AmpStylePipeline*>(nullptr), nullptr, store));
}

// What a dialog asserts of its pipeline: every listed command reaches an object.
TEST(VolumScanSetupMenu, OpensTellsWhichCommandsReachAnObject) {
  // Checked while compiling, so a wrong answer stops the build and the test body has nothing left
  // to do at run time.
  static_assert(vlscan::opens<FakePipeline>({vlscan::kCmdForwardSettings, vlscan::kCmdMatrixOperation,
                                             vlscan::kCmdSourceMatch, vlscan::kCmdAnatomicalScan,
                                             vlscan::kCmdFileExit}));
  // One command without an object is enough to make the whole list false, although the forward
  // settings alone would pass.
  static_assert(!vlscan::opens<FakePipeline>({vlscan::kCmdForwardSettings, vlscan::kCmdSvdOperation}));
  static_assert(!vlscan::opens<FakePipeline>({vlscan::kCmdInverseSettings}));
  static_assert(vlscan::opens<AmpStylePipeline>({vlscan::kCmdMomentMode}));
  static_assert(vlscan::opens<FramePipeline>({vlscan::kCmdMomentMode}));
  static_assert(!vlscan::opens<BarePipeline>({vlscan::kCmdMomentMode}));
  // Exit needs no object, so even a pipeline with no members satisfies it.
  static_assert(vlscan::opens<BarePipeline>({vlscan::kCmdFileExit}));
  SUCCEED();
}
