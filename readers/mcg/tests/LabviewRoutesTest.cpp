// Every way the MCG and QuSpin readers take a LabVIEW measurement file, entered through the
// facade the program reads with, against NumPy's reading of the same text
// (scripts/make_lvm_fixtures.py): names, kinds and units of the channels, the rate, the sample
// count and every sample in the dataset's units.
#include "readers/mcg/FaceMcgRead.h"

#include "readers/mcg/tests/ReaderFixture.h"
#include "testsupport/Json.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace json = testsupport::json;

// The import dispatcher's path (the file's ending picks the reader), or the QuSpin command's
// chooser and read.
enum class Entry { import, quspinChooser };

struct Route {
  const char* what;
  const char* fixture;
  const char* golden;
  Entry entry;
  const char* readAs;        // the name the file is read under
  std::vector<int> answers;  // to the reader's questions, in order
};

// The QuSpin questions: more files (import only), a timing channel, filtered channels, file
// names in the channel names.
const Route kRoutes[] = {
    {"import: no line end after the last row", "route_noeol.lvm", "route_noeol.numpy.json", Entry::import,
     "noeol.lvm", {}},
    {"import: commas between columns, an X column per channel, two segments", "route_comma_multi.lvm",
     "route_comma_multi.numpy.json", Entry::import, "comma.lvm", {}},
    {"import: decimal commas, no X column, one header over two segments", "route_decimal_nox.lvm",
     "route_decimal_nox.numpy.json", Entry::import, "decimal.lvm", {}},
    {"QuSpin chooser: 224 channels in pT and 1|0", "route_quspin224.lvm", "route_quspin224.numpy.json",
     Entry::quspinChooser, "whole.lvm", {IDNO, IDNO, IDNO}},
    {"import as a V7 .txt file: 224 channels in pT and 1|0", "route_quspin224.lvm", "route_quspin224.numpy.json",
     Entry::import, "whole.txt", {IDNO, IDNO, IDNO, IDNO}},
    {"QuSpin chooser: one sensor's field, its filtered field left out", "route_quspin_pair.lvm",
     "route_quspin_pair.numpy.json", Entry::quspinChooser, "pair.lvm", {IDNO, IDNO, IDNO}},
    {"import as a V7 .txt file: one sensor's field and filtered field", "route_quspin_pair.lvm",
     "route_quspin_pair_filtered.numpy.json", Entry::import, "pair.txt", {IDNO, IDNO, IDYES, IDNO}},
    {"import as V3 by its question: V, nT and pT", "route_quspin_v3.lvm", "route_quspin_v3.numpy.json", Entry::import,
     "three.dat", {IDYES, IDNO}},
};

void PrintTo(const Route& r, std::ostream* os) { *os << r.what; }

std::string dataPath(const std::string& name) {
  std::string path = SORAVEX_MCG_DATA_DIR;
  path += '/';
  path += name;
  return path;
}

class LabviewRoutes : public ReaderTest, public ::testing::WithParamInterface<Route> {};

TEST_P(LabviewRoutes, AgreeWithNumpysReadingOfTheText) {
  const Route& r = GetParam();
  json::Value want;
  const std::vector<unsigned char> text = testsupport::readFileBytes(dataPath(r.golden));
  ASSERT_TRUE(json::parse(std::string(text.begin(), text.end()), want)) << r.golden;
  const std::string path = dir.path() + "/" + r.readAs;
  std::filesystem::copy_file(dataPath(r.fixture), path);
  testsupport::MessageBoxRecorder shown(IDCANCEL);
  for (int a : r.answers) shown.answer(a);
  CFaceMcgReadqv face;
  int result = 0;
  if (r.entry == Entry::import) {
    result = face.sendPathReadData2HdPa(CString(path.c_str()), &datasets, &doc, nullptr);
  } else {
    testsupport::FileDialogScript files;
    files.choose(CString(path.c_str()));
    CString first;
    ASSERT_EQ(face.opmQuSpin01SelectFile(first), 1);
    result = face.opmQuSpin02ReadData2PA(&datasets, &doc);
  }
  ASSERT_EQ(result, 1) << (shown.texts().empty() ? std::string() : shown.texts().back().toUtf8());
  // Only the questions were asked: nothing was dropped or refused on the way.
  EXPECT_EQ(shown.texts().size(), r.answers.size()) << shown.last().toUtf8();
  ASSERT_EQ(datasets.GetSize(), 1);
  const CMEGRecordInfoqvProqv* info = dataset()->getMEGRecordInfoqv();
  const json::Value& channels = want["channels"];
  const INT64 samples = static_cast<INT64>(want["samples"].number);
  EXPECT_NEAR(info->sampleRate, want["rate"].number, 1e-9 * want["rate"].number);
  EXPECT_EQ(info->samplesPerTrial, samples);
  ASSERT_EQ(trial()->getTotalChannel(), static_cast<int>(channels.size()));
  EXPECT_EQ(info->channels, static_cast<int>(channels.size()));
  for (size_t i = 0; i < channels.size(); ++i) {
    const json::Value& w = channels[i];
    SCOPED_TRACE(w["name"].text);
    CMDChannelqv* c = channel(static_cast<int>(i));
    EXPECT_EQ(c->getSensorTypeName().toUtf8(), w["name"].text);
    if (w["kind"].text == "mag") {
      EXPECT_TRUE(c->isMEGMeasureChannel());
    } else {
      EXPECT_FALSE(c->isMEGChannel());
    }
    // The time is a clock channel (in seconds); every other channel shows its unit.
    if (w["unit"].text == "s")
      EXPECT_EQ(c->getChannelType(), 700);
    else
      EXPECT_EQ(c->getUnitShortName().toUtf8(), w["unit"].text);
    ASSERT_EQ(c->getTotalSample(), samples);
    const json::Value& values = w["values"];
    ASSERT_EQ(static_cast<INT64>(values.size()), samples);
    const double* wave = c->getDataWave();
    const double factor = c->getUnitFactor();
    for (size_t k = 0; k < values.size(); ++k) {
      const double v = values[k].number;
      ASSERT_NEAR(wave[k] * factor, v, 1e-9 * std::max(1.0, std::abs(v))) << "sample " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LabviewRoutes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) {
                           std::string name = std::to_string(info.index) + "_" + info.param.readAs;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
