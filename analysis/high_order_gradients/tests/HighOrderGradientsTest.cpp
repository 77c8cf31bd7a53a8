// The gradient order switched from the dialog on the real CTF test recording against MNE-Python's
// compensation, the round trip back to the recorded order, the correction of computed values,
// and the two signal-space archives.
#include "analysis/high_order_gradients/HighOrderGradientsFace.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/Document.h"
#include "analysis/high_order_gradients/HighOrderGradient.h"
#include "analysis/high_order_gradients/SignalSpace.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/CtfDatasetReader.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using D = CDlgHighOrderGradient;
using testsupport::MessageBoxRecorder;

std::string u8(const CString& s) { return s.toUtf8(); }

// The test recording read by the CTF reader, with the independent reader's reference values.
struct Recording {
  // Returns false when the reference JSON does not parse or when the dataset or its trials cannot
  // be read. The document gets a path inside the temporary directory before the reader is given
  // the document.
  bool load(const std::string& data) {
    const std::string ds = data + "/ctf/somMDYO-18av.ds";
    const std::string reference = SORAVEX_CTF_REFERENCE_DIR;
    const std::vector<unsigned char> text = testsupport::readFileBytes(reference + "/somMDYO-18av.gradients.json");
    if (!testsupport::json::parse(std::string(text.begin(), text.end()), golden)) return false;
    blob = testsupport::readFileBytes(reference + "/somMDYO-18av.gradients.f64");
    doc.SetPathName(session.file("Session.meg"), false);
    CCtfDatasetReader reader;
    reader.setDocument(&doc);
    const CString meg4(ds + "/somMDYO-18av.meg4");
    if (!reader.readCtfDataset(meg4, &dataset, nullptr) || !reader.readAllTrials(meg4)) return false;
    gains = ctffixture::res4Gains(ds + "/somMDYO-18av.res4", dataset.getMEGRecordInfoqv()->channels);
    return true;
  }
  // Channels' samples of both trials in tesla, as the independent reader gives them. Each trial
  // is opened once for all of them: opening a trial writes the one it leaves.
  std::vector<std::vector<double>> tesla(const std::vector<int>& indices) {
    const CMEGRecordInfo& info = *dataset.getMEGRecordInfoqv();
    // The 2.0 keeps this a floating-point division, as whole numbers would give 0 for more than
    // two averages. With trials4Avrg of 18 the scale is 0.111, so dividing by it multiplies the
    // stored wave by 9.
    const double averageScale = 2.0 / info.trials4Avrg;
    std::vector<std::vector<double>> all(indices.size());
    for (int t = 0; t < dataset.getTotalTrial(); ++t) {
      const CMDTrialqv* trial = dataset.getTrialqv(t);
      for (size_t k = 0; k < indices.size(); ++k) {
        // The sign factor cancels the sign of the first gain, so each sample is divided by
        // |proper| * q and keeps the sign it is stored with: proper -2 and q 4 give -1 / -8 = 1/8.
        const double proper = gains[indices[k]].first, q = gains[indices[k]].second;
        const CMDChannelqv* ch = trial->getChannel(indices[k]);
        // The trials are appended end to end, so an index beyond the first trial's samples runs on
        // into the second. The reference offsets index this joined wave.
        for (INT64 i = 0; i < ch->getTotalSample(); ++i)
          all[k].push_back(ch->getDataWave()[i] / averageScale * (proper < 0 ? -1.0 : 1.0) / (proper * q));
      }
    }
    return all;
  }
  // The indices of the channels that the reference values cover.
  std::vector<int> goldenChannels() const {
    std::vector<int> indices;
    for (size_t k = 0; k < golden["channels"].size(); ++k)
      indices.push_back(static_cast<int>(golden["channels"][k]["index"].number));
    return indices;
  }
  // `order` is a position in the golden "orders" list, not the gradient order itself. Values lie
  // by order, then channel, then kept sample: with 3 channels and 10 kept samples, (1, 2, 4) is
  // value (1 * 3 + 2) * 10 + 4 = 54, at byte 432. The caller keeps all three in range.
  double goldenAt(size_t order, size_t channel, size_t i) const {
    const size_t kept = static_cast<size_t>(golden["n_samples"].number / golden["step"].number);
    double v;
    // Copied bytewise because the blob is a plain byte buffer, which promises no alignment for a
    // double.
    std::memcpy(&v, blob.data() + ((order * golden["channels"].size() + channel) * kept + i) * sizeof(double),
                sizeof(double));
    return v;
  }
  // Declared first so that it is destroyed last: the dataset and the document go while their
  // directory still exists.
  testsupport::TempDir session;
  CDocument doc;
  CMEGDataqv dataset;
  testsupport::json::Value golden;
  std::vector<unsigned char> blob;
  // Indexed by channel index; both numbers of a pair are divisors in tesla().
  std::vector<std::pair<double, double>> gains;
};

// Orders 0, 1 and 2 chosen in the dialog of the recording stored at third order: every MEG
// channel as MNE-Python compensates it to 1e-9 of its peak; back at the third order the samples
// are the recorded ones to 1e-12.
TEST(HighOrderGradients, OrdersFromTheDialogAsMneCompensates) {
  SORAVEX_REQUIRE_TESTDATA(data);
  // Set up before the load, so that a message raised by the reader can be printed by the assertion
  // that fails.
  MessageBoxRecorder boxes;
  Recording r;
  ASSERT_TRUE(r.load(data)) << (boxes.count() ? u8(boxes.last()) : std::string());
  const testsupport::json::Value& channels = r.golden["channels"];
  const size_t step = static_cast<size_t>(r.golden["step"].number);
  const size_t kept = static_cast<size_t>(r.golden["n_samples"].number) / step;
  const std::vector<int> indices = r.goldenChannels();
  // Taken before the dialog is opened; this is the baseline for every return to the third order
  // below.
  const std::vector<std::vector<double>> recorded = r.tesla(indices);

  // Declared after the recording and therefore destroyed before it, so the dialog does not outlive
  // the dataset it points to.
  CMEGHighOrderGradientsFaceqv face;
  ASSERT_EQ(face.showHighOrderGradientDlg(&r.dataset, nullptr), 1);
  D& dlg = *face.getDialog();
  EXPECT_GT(dlg.recordCount, 0);
  for (size_t o = 0; o < r.golden["orders"].size(); ++o) {
    const int order = static_cast<int>(r.golden["orders"][o].number);
    // The order buttons have consecutive identifiers, so order 2 is 1000 + 2 = IDC_ORDER2. No
    // click on Apply follows: the samples read next must already be switched.
    testsupport::clickButton(dlg, D::IDC_ORDER0 + order);
    double worst = 0;
    const std::vector<std::vector<double>> switched = r.tesla(indices);
    for (size_t k = 0; k < channels.size(); ++k) {
      const std::vector<double>& now = switched[k];
      const double peak = channels[k]["orders"][std::to_string(order)]["peak"].number;
      const size_t offset = static_cast<size_t>(channels[k]["offset"].number);
      // Reference sample i is sample offset + step * i of the joined wave: offset 1, step 2 and i
      // 3 compare sample 7. The deviation is relative to the channel's peak at this order, so
      // strong and weak channels weigh alike.
      for (size_t i = 0; i < kept; ++i) worst = std::max(worst, std::fabs(now[offset + step * i] - r.goldenAt(o, k, i)) / peak);
    }
    EXPECT_LE(worst, 1e-9) << "order " << order;
    std::printf("order %d from the dialog: largest deviation from MNE %.3g of the channel's peak\n", order, worst);

    // Going back each time makes every tested order start from the third, and checks that the
    // switch can be undone.
    testsupport::clickButton(dlg, D::IDC_ORDER3);
    double back = 0;
    const std::vector<std::vector<double>> again = r.tesla(indices);
    for (size_t k = 0; k < channels.size(); ++k) {
      const std::vector<double>& now = again[k];
      double peak = 0;
      // The peak comes from the recorded wave here, and every sample is compared, not just those
      // kept in the reference values.
      for (double v : recorded[k]) peak = std::max(peak, std::fabs(v));
      for (size_t i = 0; i < now.size(); ++i) back = std::max(back, std::fabs(now[i] - recorded[k][i]) / peak);
    }
    EXPECT_LE(back, 1e-12) << "3 -> " << order << " -> 3";
    std::printf("order 3 -> %d -> 3 from the dialog: largest change %.3g\n", order, back);
  }
  EXPECT_EQ(boxes.count(), 0u) << u8(boxes.last());
  EXPECT_EQ(r.dataset.getProcessing(), 0);
}

// Computed values carry no gradient. Those of the recording brought to no gradient (as the
// dialog brings it, which agrees with MNE-Python) are given each order: they come out as MNE
// compensates the recording to that order, and as recorded for the present (third) order.
TEST(HighOrderGradients, ComputedValuesTakeTheGradientAsMneCompensates) {
  SORAVEX_REQUIRE_TESTDATA(data);
  MessageBoxRecorder boxes;
  Recording r;
  ASSERT_TRUE(r.load(data));
  const int C = r.dataset.getCurrentTrialPt()->getTotalChannel();
  std::vector<int> every;
  // With all indices in ascending order, wave k of tesla() is channel k, so `recorded` and `none`
  // can be indexed by channel below.
  for (int c = 0; c < C; ++c) every.push_back(c);
  const std::vector<std::vector<double>> recorded = r.tesla(every);
  CMEGHighOrderGradientsFaceqv face;
  ASSERT_EQ(face.showHighOrderGradientDlg(&r.dataset, nullptr), 1);
  testsupport::clickButton(*face.getDialog(), D::IDC_ORDER0);
  const std::vector<std::vector<double>> none = r.tesla(every);
  // The uncompensated samples are held in `none` by now. The dataset must be back at the third
  // order, because the operation that takes no order is expected to give the recorded samples.
  testsupport::clickButton(*face.getDialog(), D::IDC_ORDER3);
  // Called for its effect: tesla() ended on the last trial, and the first one is opened again.
  r.dataset.getTrialqv(0);

  const testsupport::json::Value& channels = r.golden["channels"];
  const size_t step = static_cast<size_t>(r.golden["step"].number);
  // Two neighbouring samples: each is kept in the reference values for half of the channels.
  for (const size_t at : {size_t(17), size_t(18)}) {
    std::vector<std::vector<double>> vectors;
    std::vector<double*> values;
    // The operations change the values in place, so each call needs a newly filled set. The value
    // under test is the fourth of each row, with zeros before it. The pointers are rebuilt after
    // the rows, since they point into them.
    auto fresh = [&] {
      vectors.assign(static_cast<size_t>(C), std::vector<double>(4, 0.0));
      values.clear();
      for (int c = 0; c < C; ++c) {
        vectors[c][3] = none[c][at];
        values.push_back(vectors[c].data());
      }
    };
    auto peakOf = [](const std::vector<double>& wave) {
      double peak = 0;
      for (double v : wave) peak = std::max(peak, std::fabs(v));
      return peak;
    };

    fresh();
    // A result of 0 stands for nothing done, hence the exact comparison on the next line instead
    // of a tolerance.
    EXPECT_EQ(CHighOrderGradient::setHigherOrderGradient2ComputedData(&r.dataset, values.data(), 4, true, false, false), 0);
    for (int c = 0; c < C; ++c) EXPECT_EQ(vectors[c][3], none[c][at]) << "order 4 changes nothing";

    // The present order, by either operation: the recorded samples.
    for (int way = 0; way < 2; ++way) {
      fresh();
      // The first way is given no order and goes by the dataset's present one; the second names
      // order 3. Both must arrive at the same samples.
      ASSERT_EQ(way == 0 ? CHighOrderGradient::setGradient2Non2ComputedData(&r.dataset, values.data(), false)
                         : CHighOrderGradient::setHigherOrderGradient2ComputedData(&r.dataset, values.data(), 3, true,
                                                                                  false, false),
                1);
      double worst = 0;
      for (size_t k = 0; k < channels.size(); ++k) {
        const int index = static_cast<int>(channels[k]["index"].number);
        worst = std::max(worst, std::fabs(vectors[index][3] - recorded[index][at]) / peakOf(recorded[index]));
      }
      EXPECT_LE(worst, 1e-9) << (way == 0 ? "present order" : "order 3") << " at sample " << at;
    }

    for (size_t o = 0; o < r.golden["orders"].size(); ++o) {
      const int order = static_cast<int>(r.golden["orders"][o].number);
      fresh();
      ASSERT_EQ(
          CHighOrderGradient::setHigherOrderGradient2ComputedData(&r.dataset, values.data(), order, true, false, false), 1);
      double worst = 0;
      int compared = 0;
      for (size_t k = 0; k < channels.size(); ++k) {
        const size_t offset = static_cast<size_t>(channels[k]["offset"].number);
        // Skips channels whose reference values do not include this sample. With step 2, an offset
        // of 0 skips sample 17 and finds 18 at position 9, while an offset of 1 finds 17 at
        // position 8. The subtraction is unsigned, so offsets must not exceed `at`.
        if ((at - offset) % step != 0) continue;
        const int index = static_cast<int>(channels[k]["index"].number);
        const double peak = channels[k]["orders"][std::to_string(order)]["peak"].number;
        worst = std::max(worst, std::fabs(vectors[index][3] - r.goldenAt(o, k, (at - offset) / step)) / peak);
        ++compared;
      }
      // Without this, a run that skipped every channel would pass with `worst` still 0.
      EXPECT_GT(compared, 50);
      EXPECT_LE(worst, 1e-9) << "order " << order << " at sample " << at;
    }
  }
  EXPECT_EQ(boxes.count(), 0u) << u8(boxes.last());
}

TEST(HighOrderGradients, ADatasetWithoutCoefficientsSaysSo) {
  CMEGDataqv data;
  MessageBoxRecorder boxes;
  CMEGHighOrderGradientsFaceqv face;
  ASSERT_EQ(face.showHighOrderGradientDlg(&data, nullptr), 1);
  EXPECT_EQ(u8(boxes.last()), "No Sensor Coefficients data!?");
  CMEGHighOrderGradientsFaceqv copy = face;
  EXPECT_EQ(copy.getDialog(), face.getDialog()) << "copies share one dialog";
  // The only value pointer is null, so the call has to give up for want of coefficients before
  // following it.
  double* none = nullptr;
  EXPECT_EQ(CHighOrderGradient::setGradient2Non2ComputedData(&data, &none, true), 0);
}

// ---- The archives ----

struct ArchiveFile {
  testsupport::TempDir dir;
  // Initialised from `dir`, which therefore has to stay declared above it.
  std::string path = dir.path() + "/space.bin";
  // The container's own result, or -1 when the file cannot be created. The archive is closed while
  // its file is still open, so that buffered bytes reach it.
  template <class Container>
  int write(Container& c) {
    CFile f;
    if (!f.Open(CString(path), CFile::modeCreate | CFile::modeWrite)) return -1;
    CArchive ar(&f, CArchive::store);
    const int done = c.serializeqv(ar);
    ar.Close();
    return done;
  }
  // The container's own result, -1 when the file cannot be opened, or -2 when the archive throws,
  // so a refusal (0) can be told from running off the end.
  template <class Container>
  int read(Container& c) {
    CFile f;
    if (!f.Open(CString(path), CFile::modeRead)) return -1;
    CArchive ar(&f, CArchive::load);
    int done = -1;
    try {
      done = c.serializeqv(ar);
    } catch (const CArchiveException&) {
      done = -2;
    }
    ar.Close();
    return done;
  }
};

TEST(SignalSpaceArchives, VectorsRoundTripAndTheirBytes) {
  CSignalSpaceVectorqv v;
  v.name = "ssp";
  v.attribute = 7;
  v.length = 5;
  v.vectors = 3;
  v.strings.Add("a");
  v.indices = {4, 5};
  // The container takes ownership and frees `vectors` rows and then the row array with delete[],
  // so the rows are allocated one by one and their number must match `vectors`.
  v.matrix = new double*[3];
  for (int k = 0; k < 3; ++k) {
    v.matrix[k] = new double[5];
    // Each cell gets a different value, 24 at [2][4], so swapped rows and columns would show.
    for (int j = 0; j < 5; ++j) v.matrix[k][j] = 10.0 * k + j;
  }
  ArchiveFile file;
  ASSERT_EQ(file.write(v), 1);
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(file.path);
  // Tag (FF FE FF, 17 code units), version 20080111, name, attribute, N, K, 1 string, 2 values, flag, 15 doubles.
  ASSERT_EQ(bytes.size(), 4u + 34 + 4 + (4 + 6) + 4 + 4 + 4 + 4 + (4 + 2) + 4 + 8 + 4 + 15 * 8);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[3], 17);
  int version = 0;
  // The version follows the tag's 4 prefix bytes and 17 two-byte units, at byte 38.
  std::memcpy(&version, &bytes[4 + 34], 4);
  EXPECT_EQ(version, 20080111);
  CSignalSpaceVectorqv back;
  ASSERT_EQ(file.read(back), 1);
  EXPECT_EQ(back.name, CString("ssp"));
  EXPECT_EQ(back.attribute, 7);
  ASSERT_EQ(back.vectors, 3);
  ASSERT_EQ(back.length, 5);
  EXPECT_EQ(back.strings.GetAt(0), CString("a"));
  EXPECT_EQ(back.indices, (std::vector<int>{4, 5}));
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 5; ++j) EXPECT_EQ(back.matrix[k][j], 10.0 * k + j);
  // Constructed first and then assigned, because the base class deletes its copy constructor.
  CSignalSpaceVectorqv copy;
  copy = back;
  EXPECT_EQ(copy.matrix[2][4], 24);
  // Each container frees its own rows, so a shared matrix would be freed twice.
  EXPECT_NE(copy.matrix, back.matrix);
}

TEST(SignalSpaceArchives, ProjectionRoundTripAndRefusals) {
  CSignalSpaceProjection4Modelingqv p;
  p.name = "proj";
  p.order = 2;
  p.indices = {1, 2, 3};
  p.matrix = new double*[2]{new double[2]{1, 2}, new double[2]{3, 4}};
  ArchiveFile file;
  ASSERT_EQ(file.write(p), 1);
  CSignalSpaceProjection4Modelingqv back;
  ASSERT_EQ(file.read(back), 1);
  EXPECT_EQ(back.indices, (std::vector<int>{1, 2, 3}));
  // A transposed matrix would have 2 here.
  EXPECT_EQ(back.matrix[1][0], 3);

  MessageBoxRecorder boxes;
  std::vector<unsigned char> bytes = testsupport::readFileBytes(file.path);
  // The 4 prefix bytes and the 12 two-byte letters of SIGSPCPROMOD put the version at byte 28.
  const size_t versionAt = 4 + 2 * 12;
  // Flips the lowest bit, turning 20080111 into 20080110; the same operation later restores it.
  bytes[versionAt] ^= 1;
  testsupport::writeFileBytes(file.path, bytes);
  CSignalSpaceProjection4Modelingqv kept;
  // Tag and version are checked before the container is emptied, so this name must survive the
  // refusal.
  kept.name = "kept";
  EXPECT_EQ(file.read(kept), 0) << "a wrong version is no success";
  EXPECT_EQ(u8(boxes.last()), "Wrong file format!!?");
  EXPECT_EQ(kept.name, CString("kept"));
  // The tag is compared before the version, so this container reports a foreign file although the
  // version is wrong too.
  CSignalSpaceVectorqv other;
  EXPECT_EQ(file.read(other), 0);
  EXPECT_EQ(u8(boxes.last()), "The opened file is not MEG dataset file or corrupted!");

  // An order that the file cannot hold allocates nothing.
  bytes[versionAt] ^= 1;
  // Past the version, the name "proj" (4 prefix bytes and 8 for its letters) and the attribute: 28
  // + 4 + 12 + 4 = byte 48.
  const size_t orderAt = versionAt + 4 + (4 + 8) + 4;
  // An order of 2^30 asks for 2^60 doubles, or 2^63 bytes, which still fits the unsigned 64-bit
  // count. The archive's capacity check refuses it before any row is allocated.
  const int huge = 1 << 30;
  std::memcpy(&bytes[orderAt], &huge, 4);
  testsupport::writeFileBytes(file.path, bytes);
  CSignalSpaceProjection4Modelingqv hostile;
  EXPECT_EQ(file.read(hostile), 0);
  EXPECT_EQ(hostile.matrix, nullptr);
}

}  // namespace
