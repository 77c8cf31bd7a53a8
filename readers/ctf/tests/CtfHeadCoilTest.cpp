// The head-coil file read as plain coil blocks: layouts of three and five coils, blocks that end
// the reading, and the records they replace.
#include "readers/ctf/CtfDatasetReader.h"

#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/megdata/MEGDataqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One coil section: header, then the three coordinates in centimetres.
std::string coil(const std::string& header, double x, double y, double z) {
  return header + " coil position (cm):\n\tx = " + std::to_string(x) + "\n\ty = " + std::to_string(y) +
         "\n\tz = " + std::to_string(z) + "\n";
}

// A block of the coils named, the k-th block's coil c at (k + 1, c + 1, -(k + c)) cm, each header
// starting with `kind`.
std::string block(int k, const std::string& kind, bool fiveCoils) {
  const char* names[] = {"nasion", "left ear", "right ear", "inion", "Cz"};
  std::string text;
  for (int c = 0; c < (fiveCoils ? 5 : 3); ++c)
    text += coil(kind + names[c], k + 1, c + 1, -(k + c));
  return text;
}

struct Read {
  int measured = -1;  // sets read by their headers
  int blocks = -1;
  std::vector<const CFiducialqv*> records;
};

Read readFile(CMEGDataqv& dataset, const std::string& text, testsupport::TempDir& dir) {
  testsupport::writeFileBytes(dir.path() + "/run.hc", std::vector<unsigned char>(text.begin(), text.end()));
  CCtfDatasetReader reader;
  reader.setDataset(&dataset);
  const CString base(dir.path() + "/run.");
  Read r;
  r.measured = reader.readHeadCoilMeasured(base);
  r.blocks = reader.readHeadCoilBlocks(base);
  const CPtrArray& list = dataset.getHeadLocationDataset()->fidPAList;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) r.records.push_back(&static_cast<const FIDRECORD*>(list[i])->fiducial);
  return r;
}

// The usual nine sections fill the dataset's three sets with three points each, each set
// marked by the kind its headers name (0 standard, 1 measured), whatever it held before.
TEST(CtfHeadCoilSets, TheUsualSectionsFillTheThreeSetsMarkedByTheirKind) {
  std::string text;
  for (const char* set : {"standard %s coil position relative to dewar", "measured %s coil position relative to dewar",
                          "measured %s coil position relative to head"})
    for (const char* name : {"nasion", "left ear", "right ear"}) {
      char header[128];
      std::snprintf(header, sizeof(header), set, name);
      text += std::string(header) + " (cm):\n\tx = 1\n\ty = 2\n\tz = 3\n";
    }
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv dataset;
  for (CFiducialqv* set : {dataset.getFidDewarStd(), dataset.getFidDewarMsr(), dataset.getFidHeadMsr()})
    set->spareInt = 7;
  const Read r = readFile(dataset, text, dir);
  EXPECT_EQ(r.measured, 3);
  EXPECT_EQ(boxes.count(), 0u);
  const struct {
    const char* what;
    const CFiducialqv* set;
    int flag;
  } sets[] = {{"standard dewar", dataset.getFidDewarStd(), 0},
              {"measured dewar", dataset.getFidDewarMsr(), 1},
              {"measured head", dataset.getFidHeadMsr(), 1}};
  for (const auto& s : sets) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.set->totalFidPts, 3);
    EXPECT_EQ(s.set->spareInt, s.flag);
  }
}

TEST(CtfHeadCoilBlocks, LayoutsFlagsAndTheBlocksThatEndTheReading) {
  const std::string bad = "nasion coil position (cm):\n\tx = 1\n\ty = oops\n\tz = 1\n";
  struct Case {
    const char* what;
    std::string text;
    int blocks;
    int points;              // of each block
    std::vector<int> flags;  // 0 standard, 1 measured, of each block
  } cases[] = {
      {"three coils, no set words", block(0, "", false) + block(1, "", false) + block(2, "", false), 3, 3,
       {0, 0, 0}},
      {"five coils, standard and measured", block(0, "standard ", true) + block(1, "measured ", true), 2, 5, {0, 1}},
      {"the misspelt standard header", block(0, "stadard ", false) + block(1, "measured ", false), 2, 3, {0, 1}},
      {"no more than three blocks", block(0, "", false) + block(1, "", false) + block(2, "", false) +
           block(3, "", false), 3, 3, {0, 0, 0}},
      {"a broken block ends the reading", block(0, "measured ", false) + bad + block(2, "", false), 1, 3, {1}},
      // The third block's first header names the left ear: its coordinates are not taken for
      // the nasion.
      {"coils out of order", block(0, "", false) + block(1, "", false) + coil("left ear", 1, 1, 1) +
           block(2, "", false), 2, 3, {0, 0}},
      {"a last block cut short", block(0, "", false) + block(1, "", false).substr(0, 120), 1, 3, {0}},
      {"not a coil file", "some text\nmore\n", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv dataset;
    // Records the dataset held before are replaced by the file's.
    auto* old = new FIDRECORD();
    dataset.getHeadLocationDataset()->fidPAList.Add(old);
    const Read r = readFile(dataset, c.text, dir);
    EXPECT_EQ(boxes.count(), 0u);
    // None of these files has headers that name their sets.
    EXPECT_EQ(dataset.getFidDewarStd()->totalFidPts, 0);
    EXPECT_EQ(dataset.getFidHeadMsr()->totalFidPts, 0);
    EXPECT_EQ(r.blocks, c.blocks);
    ASSERT_EQ(r.records.size(), static_cast<size_t>(c.blocks));
    const int slots[] = {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight, CFiducial::kInion, CFiducial::kTop};
    for (int k = 0; k < c.blocks; ++k) {
      SCOPED_TRACE(k);
      const CFiducialqv& set = *r.records[static_cast<size_t>(k)];
      EXPECT_EQ(set.totalFidPts, c.points);
      EXPECT_EQ(set.spareInt, c.flags[static_cast<size_t>(k)]);
      for (int p = 0; p < 5; ++p) {
        const CFiduciaryPtqv& point = set.fidPt[slots[p]];
        if (p >= c.points) {
          EXPECT_EQ(point.isSet, 0) << p;
          continue;
        }
        // Centimetres in CTF axes become millimetres in (y, z, -x).
        EXPECT_EQ(point.isSet, 1) << p;
        EXPECT_NEAR(point.posXYZ[0], 10.0 * (p + 1), 1e-5) << p;
        EXPECT_NEAR(point.posXYZ[1], -10.0 * (k + p), 1e-5) << p;
        EXPECT_NEAR(point.posXYZ[2], -10.0 * (k + 1), 1e-5) << p;
      }
    }
  }
}

TEST(CtfHeadCoilBlocks, AMissingFileLeavesTheRecordsAlone) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv dataset;
  dataset.getHeadLocationDataset()->fidPAList.Add(new FIDRECORD());
  CCtfDatasetReader reader;
  reader.setDataset(&dataset);
  EXPECT_EQ(reader.readHeadCoilBlocks(CString(dir.path() + "/run.")), 0);
  EXPECT_EQ(dataset.getHeadLocationDataset()->fidPAList.GetSize(), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
