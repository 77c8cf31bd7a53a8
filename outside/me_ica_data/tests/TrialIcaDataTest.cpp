// ICA results of a trial: what addIcaData keeps, selections, values and the facade's list.
#include "outside/me_ica_data/TrialIcaData.h"

#include "outside/me_ica_data/FaceIca.h"
#include "outside/matrix/AryVctMtxBasic.h"

#include "afx/Archive.h"
#include "testsupport/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <cmath>
#include <memory>

namespace {

// W 2 x 3, A 3 x 2 and Y 2 x 5 with distinct entries.
struct Decomposition {
  Decomposition() {
    // The member initializers have already allocated the matrices when this body runs. Each entry
    // encodes its own indices, so a swapped row and column shows up: W[1][2] is 12, A[2][1] is -21
    // and Y[1][4] is 104.
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) W[i][j] = 10 * i + j, A[j][i] = -(10 * j + i);
    for (int i = 0; i < 2; ++i)
      for (int s = 0; s < 5; ++s) Y[i][s] = 100 * i + s;
  }
  // The struct owns its three raw matrices, and a copy would free them twice, so pass it by
  // reference.
  ~Decomposition() {
    CAryVctMtxBasic::freeMatrix2D(W);
    CAryVctMtxBasic::freeMatrix2D(A);
    CAryVctMtxBasic::freeMatrix2D(Y);
  }
  double** W = CAryVctMtxBasic::newMatrix2D(2, 3);
  double** A = CAryVctMtxBasic::newMatrix2D(3, 2);
  double** Y = CAryVctMtxBasic::newMatrix2D(2, 5);
};

std::unique_ptr<CTrialIcaDataqv> filled(const Decomposition& d) {
  auto data = std::make_unique<CTrialIcaDataqv>();
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot stand
  // in a function that returns one.
  EXPECT_EQ(data->addIcaData(2, 3, 5, d.W, d.A, d.Y), 1);
  return data;
}

}  // namespace

TEST(TrialIcaData, AddIcaDataCopiesTheThreeMatricesAndKeepsTheChannelList) {
  Decomposition d;
  CTrialIcaDataqv data;
  // The argument 1 makes the parameters of an entry that has none; with 0 the call only looks them
  // up and gives null for a new entry.
  CIcaParamqv* params = data.getIcaParamqv(1);
  ASSERT_NE(params, nullptr);
  params->channelIndices.Add(7);
  ASSERT_EQ(data.addIcaData(2, 3, 5, d.W, d.A, d.Y), 1);
  d.W[1][2] = d.A[2][1] = d.Y[1][4] = -1.0;  // the entry holds copies

  // addIcaData fills the parameter object that is already there. Replacing it would lose the
  // channel index added above and leave `params` dangling.
  ASSERT_EQ(data.getIcaParamqv(0), params);
  EXPECT_EQ(params->channelIndices.GetSize(), 1);
  EXPECT_EQ(params->hasWunmix(), 1);
  EXPECT_EQ(params->unmixing.m_nRows, 2);
  EXPECT_EQ(params->unmixing.m_nCols, 3);
  EXPECT_EQ(params->unmixing.getDataPP()[1][2], 12.0);
  EXPECT_EQ(params->mixing.m_nRows, 3);
  EXPECT_EQ(params->mixing.getDataPP()[2][1], -21.0);
  EXPECT_EQ(data.getTotalComponent(), 2);
  EXPECT_EQ(data.getTotalSample(), 5);
  ASSERT_NE(data.getDataWave(1), nullptr);
  EXPECT_EQ(data.getDataWave(1)[4], 104.0);
  // Default names count from one, so component 1 is "ICA 2".
  EXPECT_EQ(data.getComponent(1)->name, CString("ICA 2"));
  EXPECT_EQ(data.getDataWave(2), nullptr);
}

TEST(TrialIcaData, RefusedInputLeavesTheEntryAsItWas) {
  Decomposition d;
  std::unique_ptr<CTrialIcaDataqv> data = filled(d);
  // The table itself is not null and its first row is valid, so the refusal depends on a check of
  // every row pointer.
  double* rows[2] = {d.Y[0], nullptr};
  struct Case {
    const char* what;
    int components, channels, samples;
    double **W, **A, **Y;
  } cases[] = {
      {"no components", 0, 3, 5, d.W, d.A, d.Y},
      {"no samples", 2, 3, 0, d.W, d.A, d.Y},
      {"null unmixing", 2, 3, 5, nullptr, d.A, d.Y},
      {"a null wave row", 2, 3, 5, d.W, d.A, rows},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(data->addIcaData(c.components, c.channels, c.samples, c.W, c.A, c.Y), 0) << c.what;
    EXPECT_EQ(data->getTotalSample(), 5) << c.what;
    EXPECT_EQ(data->getTotalComponent(), 2) << c.what;
  }
  // A refused call must not leave a parameter object behind on an entry that had none.
  CTrialIcaDataqv empty;
  EXPECT_EQ(empty.getIcaParamqv(0), nullptr);
  EXPECT_EQ(empty.addIcaData(2, 3, 5, nullptr, d.A, d.Y), 0);
  EXPECT_EQ(empty.getIcaParamqv(0), nullptr);
}

TEST(TrialIcaData, SelectionValuesAndMeasurements) {
  Decomposition d;
  std::unique_ptr<CTrialIcaDataqv> data = filled(d);
  int64_t first = -1, last = -1;
  // Before any selection is set, the whole entry of five samples counts as selected.
  EXPECT_EQ(data->getSelect(first, last), 5);
  // With samples 0 to 4, the 9 becomes 4 and the pair is swapped to 2..4; both ends belong to the
  // selection, hence 3 samples.
  ASSERT_EQ(data->setSelect(9, 2), 1);  // clamped and ordered
  EXPECT_EQ(data->getSelect(first, last), 3);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 4);

  data->currentComponent = 1;
  // -1 stands for the current component and the start of the selection: component 1, sample 2, so
  // 100 * 1 + 2 = 102.
  EXPECT_EQ(data->getValue(-1, -1), 102.0);
  EXPECT_EQ(data->getValue(0, 3), 3.0);
  // Sample 5 and component 2 are each one past the end, and both read as 0.0 instead of failing.
  EXPECT_EQ(data->getValue(0, 5), 0.0);
  EXPECT_EQ(data->getValue(2, 0), 0.0);

  double mn, mean, mx, rms;
  // Measured over the selected samples of the current component, 102, 103 and 104; the rms divides
  // by the sample count, 3.
  ASSERT_EQ(data->getMeasurementResults(mn, mean, mx, rms), 1);
  EXPECT_EQ(mn, 102.0);
  EXPECT_EQ(mx, 104.0);
  EXPECT_EQ(mean, 103.0);
  EXPECT_NEAR(rms, std::sqrt((102.0 * 102 + 103.0 * 103 + 104.0 * 104) / 3), 1e-12);

  // Collapses the selection onto its first sample, so 2..4 becomes 2..2 and still counts one
  // sample.
  ASSERT_EQ(data->zeroSelection(), 1);
  EXPECT_EQ(data->getSelect(first, last), 1);
  EXPECT_EQ(last, 2);

  EXPECT_EQ(data->getNumShowSns(), 2);
  // Hides the current component, which is 1 here, and leaves one of the two shown.
  ASSERT_EQ(data->hideSelectIca(), 1);
  EXPECT_EQ(data->getComponent(1)->showFlag, 0);
  EXPECT_EQ(data->getNumShowSns(), 1);
  EXPECT_EQ(data->getLongestChannelName(), CString("ICA 1"));

  CTrialIcaDataqv copy(*data);  // deep: the copy keeps its own parameters
  EXPECT_NE(copy.getIcaParamqv(0), data->getIcaParamqv(0));
  EXPECT_EQ(copy.getIcaParamqv(0)->unmixing.getDataPP()[0][1], 1.0);
}

TEST(FaceIca, ListCurrentEntryAndComponentLookUp) {
  Decomposition d;
  CFaceIcaqv face;
  EXPECT_EQ(face.getIcaData(-1), nullptr);
  EXPECT_EQ(face.getTrlIcaDataAny(), nullptr);
  EXPECT_EQ(face.appendIcaData(nullptr), -1);
  // The facade takes over both entries, so the test doesn't delete them; the raw pointers stay
  // usable only while `face` holds the entries.
  CTrialIcaDataqv* first = filled(d).release();
  CTrialIcaDataqv* second = new CTrialIcaDataqv;
  EXPECT_EQ(face.appendIcaData(first), 0);
  EXPECT_EQ(face.appendIcaData(second), 1);
  // -1 asks for the current entry, which is still the first after the second was appended.
  EXPECT_EQ(face.getIcaData(-1), first);
  EXPECT_EQ(face.getMaxSample(), 5);
  // Two entries allow the indices 0 and 1 only, so 2 is refused.
  EXPECT_EQ(face.setCurrentIca(2), 0);
  ASSERT_EQ(face.setCurrentIca(1), 1);
  EXPECT_EQ(face.getTrlIcaDataAny(), second);
  EXPECT_EQ(face.getNumShowSns(), 0);

  // The name look-ups below need the first entry to be current, as the second has no components.
  face.setCurrentIca(0);
  first->components[0].name = "eye";
  EXPECT_EQ(face.showChnlName("eye"), 1);
  EXPECT_EQ(first->currentComponent, 0);
  // The look-up of "eye" found component 0, which was current already; this one has to move the
  // current component from 0 to 1.
  first->components[1].name = "heart";
  EXPECT_EQ(face.showChnlName("heart"), 1);
  EXPECT_EQ(first->currentComponent, 1);
  EXPECT_EQ(face.showChnlName("muscle"), 0);
  EXPECT_EQ(face.getLongestChannelName(), CString("heart"));

  // Only the second entry takes the new filter; the first keeps its 0.0.
  EXPECT_EQ(face.setFilterParam(1.0, 40.0, 1, 9), 1);
  EXPECT_EQ(first->filterHigh, 0.0);
  EXPECT_EQ(second->filterHigh, 40.0);
  double mn, mean, mx, rms;
  EXPECT_EQ(face.getMeasurementResults(mn, mean, mx, rms, 1), 1);
  // 104 is the last sample of component 1, made current by the look-up of "heart"; no selection
  // was set on this entry, so all five samples count.
  EXPECT_EQ(mx, 104.0);
  EXPECT_EQ(face.getMeasurementResults(mn, mean, mx, rms, 0), 0);
}

// Matrix sizes whose product wraps around 64 bits are refused before anything is allocated.
TEST(TrialIcaData, MatrixSizesBeyondTheArchiveAreRefused) {
  Decomposition d;
  const auto good = filled(d);
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { return good->serialize(ar); });
  // The unmixing matrix's size: int64 2, int64 3.
  std::vector<BYTE> dims(16, 0);
  // Little-endian int64 values keep their low byte first, so setting bytes 0 and 8 is enough. The
  // 3 x 2 mixing matrix cannot match this pattern.
  dims[0] = 2, dims[8] = 3;
  const auto at = std::search(stored.begin(), stored.end(), dims.begin(), dims.end());
  ASSERT_NE(at, stored.end());
  const size_t offset = static_cast<size_t>(at - stored.begin());
  // 2^62 * 4 is 2^64, which wraps to 0 in 64 bits, as does 2^62 * 2^62. A check of the product
  // alone would take the matrix for an empty one.
  const int64_t huge = int64_t{1} << 62;
  for (const auto& [rows, cols] : {std::pair<int64_t, int64_t>{huge, 4}, {4, huge}, {huge, huge}}) {
    // Each case patches a fresh copy, so only the two sizes differ from a record that is well
    // formed.
    std::vector<BYTE> bytes = stored;
    std::memcpy(&bytes[offset], &rows, 8);
    std::memcpy(&bytes[offset + 8], &cols, 8);
    CTrialIcaDataqv back;
    EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 0) << rows << " " << cols;
    // A refused record must leave no components behind, even though they are stored ahead of the
    // matrices.
    EXPECT_EQ(back.getTotalComponent(), 0);
  }
}
