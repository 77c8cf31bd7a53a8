// The data editor's shift and scale and the virtual channel's sums and differences against
// values that NumPy computed (scripts/make_wave_set_goldens.py).
#include "display/multi_wave/DlgShowDataEditor.h"
#include "display/multi_wave/WaveDataChnl.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

#include "display/multi_wave/tests/WaveSetGoldens.inc"

// The static local is built on the first call and shared by all later ones. The signature has to
// fit currentDataGetter, which takes the function's address below.
CMEGDataqv* theData() {
  static CMEGDataqv data;
  return &data;
}

std::vector<double> samplesOf(const CMDChannelqv& c) {
  return {c.getDataWave(), c.getDataWave() + c.getTotalSample()};
}

}  // namespace

TEST(WaveEditor, ShiftIsCircularForEverySizeAndSign) {
  const size_t n = std::size(kEditInput);
  // A new channel is filled for each shift, so one shift never works on the result of another. Row
  // k of kEditRolled belongs to entry k of kEditShifts.
  for (size_t k = 0; k < std::size(kEditShifts); ++k) {
    CWaveDataChnlqv wave;
    wave.channel = new CMDChannelqv;
    wave.channel->addData(static_cast<INT64>(n), kEditInput);
    CDlgShowDataEditor editor;
    editor.wave = &wave;
    editor.waveName = "edited";
    editor.shift = kEditShifts[k];
    editor.scale = kEditScale;
    ASSERT_EQ(editor.applyToWave(), 1);
    const std::vector<double> got = samplesOf(*wave.channel);
    ASSERT_EQ(got.size(), n);
    // The comparison is exact, with no tolerance, so the order of the arithmetic in the editor
    // matters as well as its result.
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(got[i], kEditRolled[k][i]) << "shift " << kEditShifts[k] << " at " << i;
    // The raw copy holds the edited samples too.
    EXPECT_EQ(std::vector<double>(wave.channel->getBkData(), wave.channel->getBkData() + n), got);
    EXPECT_EQ(wave.name, CString("edited"));
  }
  // A wave whose channel has no samples keeps its name.
  CWaveDataChnlqv empty;
  empty.channel = new CMDChannelqv;
  empty.name = "kept";
  CDlgShowDataEditor editor;
  editor.wave = &empty;
  editor.waveName = "new";
  EXPECT_EQ(editor.applyToWave(), 0);
  EXPECT_EQ(empty.name, CString("kept"));
}

TEST(WaveEditor, VirtualChannelMatchesNumpy) {
  std::unique_ptr<CMDChannelqv> a(new CMDChannelqv), b(new CMDChannelqv);
  a->addData(static_cast<INT64>(std::size(kPairA)), kPairA);
  b->addData(static_cast<INT64>(std::size(kPairB)), kPairB);
  struct Case {
    int op;
    const double* expected;
  };
  // Operator 0 is a minus b; 1 and 2 both expect the sum, so the sum table appears twice.
  for (const Case& c : {Case{0, kPairDifference}, Case{1, kPairSum}, Case{2, kPairSum}}) {
    CWaveDataEpochqv epoch;
    epoch.currentDataGetter = theData;
    ASSERT_EQ(epoch.addVirtChnl2MultiWave(a.get(), b.get(), c.op, "v"), 1);
    const std::vector<double> z = samplesOf(*epoch.waves[0]->channel);
    // The result has the length of kPairB. The assertion also guards the index into the expected
    // table in the next line.
    ASSERT_EQ(z.size(), std::size(kPairB));
    for (size_t i = 0; i < z.size(); ++i) EXPECT_EQ(z[i], c.expected[i]) << c.op << " " << i;
    epoch.cleanWaveShowData();
  }
}
