// The bio-image archive "BIOANADATAQV": the bytes against the fixture that
// scripts/bio_image_fixture.py builds from the record's layout, round trips, refusals, damaged
// and truncated archives (which leave the image as it was), and the raw image file ".bid".
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// A piece of the expected archive. Kind "bytes" carries its content as hex digits; another kind
// names a nested record whose bytes recordOf makes.
struct Segment {
  const char* kind;
  const char* hex;
};

const Segment kFixture[] = {
#include "BioImageFixture.inc"
};

// The image whose archive the fixture holds (the values stand in the script too).
void fillImage(CBioAnaDataqv& v) {
  // The size comes first because it makes the 3 * 2 * 1 = 6 words that the next line fills.
  ASSERT_EQ(v.checkInitData(3, 2, 1, 1), 1);
  // Odd words carry a mark in their top four bits above the colour value, so the marks have to
  // survive as well: word 1 is 0x10000000 + 0x010203 + 5 = 0x10010208.
  for (int i = 0; i < 6; ++i) v.words[static_cast<size_t>(i)] = 0x10000000u * (i % 2) + 0x010203u * i + 5;
  v.spaceX = 0.5;
  v.spaceY = 0.75;
  v.spaceZ = 1.25;
  // Taken once words and spacing are filled, so that the backup block has the image's own 3 x 2 x
  // 1 size and real content.
  v._00bkupAnaData(true);
  // The undo block gets a size of its own, 2 x 1 x 1, so that a mix-up with the current or backup
  // block shows. The array length must equal the product of the three sizes set below it.
  v.undo.words.reset(new UINT32[2]{0xAA, 0x200000BB});
  v.undo.dimX = 2;
  v.undo.dimY = 1;
  v.undo.dimZ = 1;
  v.undo.spaceX = 2;
  v.undo.spaceY = 3;
  v.undo.spaceZ = 4;
  v.udFiducials.setTopf(1, 2, 3);
  v.bkFiducials.setInionf(4, 5, 6);
  v.planeX = 1;
  v.planeY = 1;
  v.dataSetting = 7;
  v.loadScaleX = 1.5;
  v.loadScaleY = 2.5;
  v.loadScaleZ = 3.5;
  v.grayScaleFactor = 4.25;
  v.dataMin = 5;
  v.dataMax = 600;
  v.dataSetting2 = 9;
  v.headValue = 6.5;
  v.sphere.setSphere(1, 2, 3, 4);
  v.sphere2.setSphere(5, 6, 7, 8);
  v.infoSetting[0] = 21;
  v.infoSetting[1] = 22;
  v.infoSetting[2] = 23;
  v.tissueType = 5;
  v.name = CString("photo");
  v.nameTexts[0] = CString("n0");
  v.nameTexts[1] = CString("n1");
  // Array elements get values that differ from one another, so an element written out of order or
  // twice changes the bytes.
  for (int i = 0; i < 8; ++i) v.dateTime[i] = static_cast<WORD>(2000 + i);
  for (int k = 0; k < 7; ++k) v.texts7[k] = CString(("s" + std::to_string(k)).c_str());
  v.value7 = 77;
  // All 28 texts are filled, though text 22 is one that a load leaves alone.
  for (int k = 0; k < 28; ++k) v.texts28[k] = CString(("t" + std::to_string(k)).c_str());
  v.values9[0] = 91;
  v.values9[1] = 92;
  v.texts10[0] = CString("u0");
  v.texts10[1] = CString("u1");
  for (int i = 0; i < 3; ++i) {
    v.tripleA[i] = 100 + i;
    v.tripleB[i] = 200 + i;
    v.tripleC[i] = 300 + i;
    v.tripleD[i] = 400 + i;
    v.tripleE[i] = 500 + i;
  }
  v.values13[0] = 131;
  v.values13[1] = 132;
  v.texts14[0] = CString("v0");
  v.texts14[1] = CString("v1");
  v.int15 = 15;
  for (int k = 0; k < 6; ++k) {
    v.orientation[k] = 0.1 * (k + 1);
    v.imageInfo[k] = 61 + k;
  }
  v.displayMin = 6;
  v.displayMax = 599;
  v.level = -12;
  v.gain = 2.5;
  v.shown = 0;
  v.fiducialsShown = 0;
  v.change2D = 41;
  v.display2DInt = 42;
  v.flag3D = 0;
  v.change3D = 43;
  for (int i = 0; i < 3; ++i) {
    v.centreMove[i] = 50 + i;
    v.companion[i] = 60 + i;
  }
  v.cutMode = 2;
  v.markComponents = 105;
  v.mergeModality = 1;
  v.int3D = 3;
  v.surfaceFlag = 1;
  v.stepMode = 4;
  v.flags3D[0] = 5;
  v.flags3D[1] = 6;
  v.flags3D[2] = 7;
  v.colorBasic = 0x111111;
  v.colorMark1 = 0x222222;
  v.colorMark2 = 0x333333;
  v.colorMark3 = 0x444444;
  v.colorMarks = 0x555555;
  v.color2DSetting = 0x666666;
  v.visibleLow = 10;
  v.visibleHigh = 500;
  v.brightness3D = -20;
  v.contrast3D = 1.5;
  v.stepX = 2;
  v.stepY = 3;
  v.stepZ = 4;
  v.fiducialDrawSize = 3.5;
  v.material.transparency = 1;
  v.coordState = 8;
  v.coordMode = 3;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // One matrix is positive and the other negative, and no two entries are equal, so swapped
      // matrices or exchanged rows and columns cannot pass.
      v.matrixA[i][j] = i * 4 + j + 0.5;
      v.matrixB[i][j] = -(i * 4 + j) - 0.25;
    }
  v.translation.setSphere(9, 8, 7, 1);
  v.rotation.setSphere(10, 20, 30, 1);
  v.fiducialsVoxel.setNasionf(1, 1, 0);
  v.fiducialsMm.setLeftEarf(-3, 0, 0);
  v.originMm.setSphere(-1, -2, -3, 0);
  v.originVoxel.setSphere(1, 1, 0, 0);
}

// Lets a nested record write itself. The fixture therefore checks where such a record stands in
// the archive, not how it is laid out inside.
std::vector<BYTE> recordOf(CBioAnaDataqv& v, const std::string& kind) {
  auto store = [&](auto& record) { return storeWith([&](CArchive& ar) { return record.serialize(ar); }); };
  if (kind == "headSphere") return store(v.sphere);
  if (kind == "secondSphere") return store(v.sphere2);
  if (kind == "backupFiducials") return store(v.bkFiducials);
  if (kind == "undoFiducials") return store(v.udFiducials);
  if (kind == "mmFiducials") return store(v.fiducialsMm);
  if (kind == "voxelFiducials") return store(v.fiducialsVoxel);
  if (kind == "material") return store(v.material);
  if (kind == "normals") return store(v.rawVtxNmls);
  if (kind == "translation") return store(v.translation);
  if (kind == "rotation") return store(v.rotation);
  if (kind == "originMm") return store(v.originMm);
  if (kind == "originVoxel") return store(v.originVoxel);
  // A name in the fixture that has no branch here fails the test instead of silently dropping
  // bytes.
  ADD_FAILURE() << "unknown placeholder " << kind;
  return {};
}

// Joins the segments in order. The image must be filled as the one under test, because the nested
// records are taken from it.
std::vector<BYTE> fixtureBytes(CBioAnaDataqv& v) {
  Bytes b;
  for (const Segment& s : kFixture) {
    const std::string kind = s.kind;
    if (kind != "bytes") {
      b.append(recordOf(v, kind));
      continue;
    }
    const std::string hex = s.hex;
    // Two hex digits make one byte: "4A" gives 74.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) b.u8(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return b.b;
}

// Serves as a full snapshot too: tests compare it before and after a refused load. EXPECT is used
// because ASSERT cannot stand in a function that returns a value.
std::vector<BYTE> archiveOf(CBioAnaDataqv& v) {
  int result = 0;
  auto bytes = storeWith([&](CArchive& ar) { return v.serializeCAnaDataqvx(ar); }, &result);
  EXPECT_EQ(result, 1);
  return bytes;
}

// A non-null left receives the number of bytes the load did not read.
int loadInto(CBioAnaDataqv& v, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return loadWith(bytes, [&](CArchive& ar) { return v.serializeCAnaDataqvx(ar); }, left);
}

}  // namespace

TEST(BioAnaDataFile, StoreWritesTheFixtureBytes) {
  CBioAnaDataqv image;
  fillImage(image);
  // A round trip alone would miss an error made alike in storing and loading; bytes built apart
  // from the class do not.
  EXPECT_EQ(archiveOf(image), fixtureBytes(image));
}

TEST(BioAnaDataFile, LoadReadsEveryArchivedField) {
  CBioAnaDataqv source;
  fillImage(source);
  const auto bytes = fixtureBytes(source);
  CBioAnaDataqv image;
  // Starts at 99 so that the 0 checked below must come from the load, which has to use up the
  // whole archive.
  ULONGLONG left = 99;
  ASSERT_EQ(loadInto(image, bytes, &left), 1);
  EXPECT_EQ(left, 0u);
  // Storing the loaded image again gives the same bytes: every field came back.
  EXPECT_EQ(archiveOf(image), bytes);
  EXPECT_EQ(image.dimX, 3);
  EXPECT_EQ(image.dimY, 2);
  EXPECT_EQ(image.backup.dimX, 3);
  EXPECT_EQ(image.backup.dimY, 2);
  EXPECT_EQ(image.undo.dimX, 2);
  EXPECT_EQ(image.undo.dimY, 1);
  EXPECT_EQ(image.words[1], 0x10000000u + 0x010203u + 5);
  EXPECT_EQ(image.undo.words[1], 0x200000BBu);
  EXPECT_EQ(image.texts28[26], CString("t26"));
  EXPECT_EQ(image.dateTime[0], 2000);
  EXPECT_EQ(image.tripleE[2], 502);
}

TEST(BioAnaDataFile, LoadKeepsWhatTheArchiveDoesNotCarry) {
  CBioAnaDataqv source;
  fillImage(source);
  const auto bytes = archiveOf(source);
  CBioAnaDataqv image;
  C3DSelectqv box;
  C3DPickqv pick;
  // The box and pick belong to others and are held as pointers, so a load must carry them over to
  // the restored image.
  image.set3DSelectqv(&box);
  image.set3DPickqv(&pick);
  image.texts28[22] = CString("kept");
  image.bytes12[0] = 3;
  image.ints18[1] = 4;
  ASSERT_EQ(loadInto(image, bytes), 1);
  EXPECT_EQ(image.get3DSelectqv(), &box);
  EXPECT_EQ(image.pick, &pick);
  // Text 22 keeps its own value although the source had "t22". Text 21 is different: it ends up
  // empty, though the source had "t21".
  EXPECT_EQ(image.texts28[22], CString("kept"));
  EXPECT_EQ(image.texts28[21], CString());
  EXPECT_EQ(image.bytes12[0], 3);
  EXPECT_EQ(image.ints18[1], 4);
}

TEST(BioAnaDataFile, EmptyImageWritesFlagsWithoutWords) {
  CBioAnaDataqv empty;
  const auto bytes = archiveOf(empty);
  CBioAnaDataqv image;
  // Starts from a filled image, so the load has to release the words, the backup and the undo
  // block, and not just skip them.
  fillImage(image);
  ASSERT_EQ(loadInto(image, bytes), 1);
  EXPECT_EQ(image.get3DPtData(), nullptr);
  EXPECT_EQ(image.backup.words, nullptr);
  EXPECT_EQ(image.undo.words, nullptr);
  EXPECT_EQ(image.hasAnaData(), 0);
  // The empty image's default name replaces "photo".
  EXPECT_EQ(image.name, CString("Rawdata"));
}

TEST(BioAnaDataFile, RefusedTagOrVersionLeavesTheImage) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } const cases[] = {
      {"ANADATA", 20140728, "Bioanatomical data file format error"},
      {"BIOANADATAQV", 20140729, "Bioanatoical data:Wrong file format!"},
  };
  // The first row fails on the tag, the second on a version one higher than the tag's own. Just 8
  // bytes follow, so the refusal must come before the body is read.
  for (const Case& c : cases) {
    CBioAnaDataqv image;
    fillImage(image);
    const auto before = archiveOf(image);
    MessageBoxRecorder boxes;
    Bytes b;
    b.str(c.tag).i32(c.version).i64(0);
    EXPECT_EQ(loadInto(image, b.b), 0) << c.tag;
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(archiveOf(image), before);
  }
}

TEST(BioAnaDataFile, SizesTheArchiveCannotHoldAreRefusedBeforeAllocating) {
  // A current or backup block that claims more words than the bytes left, or sizes whose
  // product does not fit, is refused with its message; nothing huge is allocated.
  struct Case {
    // 1000 * 1000 * 1000 words would need 4 GB. 2^40 * 2^40 * 4 is 2^82, which wraps to 0 in 64
    // bits and would seem to fit, so the product has to be checked for overflow before it is
    // compared with the bytes left.
    INT64 x, y, z;
    bool backupBlock;
    const char* message;
  } const cases[] = {
      {1000, 1000, 1000, false, "Reading AnaData Error! \n"},
      {INT64(1) << 40, INT64(1) << 40, 4, false, "Reading AnaData Error! \n"},
      {-3, 2, 1, false, "Reading AnaData Error! \n"},
      {0, 2, 1, false, "Reading AnaData Error! \n"},
      {1000, 1000, 1000, true, "Reading bk AnaData Error! \n"},
      {1, 1, -1, true, "Reading bk AnaData Error! \n"},
  };
  for (const Case& c : cases) {
    CBioAnaDataqv source;
    fillImage(source);
    auto bytes = archiveOf(source);
    // Header: tag, version, the 8-byte value, six values, an int, the text "s3".
    size_t at = Bytes().str("BIOANADATAQV").b.size() + 4 + 8 + 48 + 4 + Bytes().str("s3").b.size();
    // Steps over the rest of the current block and what follows it up to the backup's sizes. The 6
    // * 4 is the six words of the 3 x 2 x 1 image, so it changes with fillImage.
    if (c.backupBlock) at += 24 + 24 + 4 + 6 * 4 + 24 + 4 + 24 + 8 + 16 + 4 + 8 + 2 * recordOf(source, "headSphere").size();
    const INT64 sizes[3] = {c.backupBlock ? c.x : c.y, c.backupBlock ? c.y : c.x, c.z};  // current: Y first
    // Overwrites the sizes in place. The archive keeps its length and its other bytes, so the
    // sizes are the one thing wrong with it.
    for (int i = 0; i < 3; ++i) std::memcpy(&bytes[at + 8 * i], &sizes[i], 8);
    CBioAnaDataqv image;
    fillImage(image);
    const auto before = archiveOf(image);
    MessageBoxRecorder boxes;
    EXPECT_EQ(loadInto(image, bytes), 0) << c.x;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.x;
    EXPECT_EQ(archiveOf(image), before) << c.x;
  }
}

TEST(BioAnaDataFile, TruncationAtEveryByteLeavesTheImage) {
  CBioAnaDataqv source;
  fillImage(source);
  const auto bytes = archiveOf(source);
  CBioAnaDataqv image;
  // A size and name unlike the source's, so that anything taken over from a half-read archive
  // shows in the snapshot.
  ASSERT_EQ(image.checkInitData(2, 2, 2, 1), 1);
  image.name = CString("kept");
  image.words[3] = 17;
  const auto before = archiveOf(image);
  MessageBoxRecorder boxes;
  for (size_t n = 0; n < bytes.size(); ++n) {
    const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    int result = -1;
    try {
      result = loadInto(image, cut);
    } catch (const CArchiveException&) {
      result = 0;
    }
    ASSERT_EQ(result, 0) << "cut at " << n;
    ASSERT_EQ(archiveOf(image), before) << "cut at " << n;
  }
}

TEST(BioAnaDataFile, RawFileRoundTripAndLayout) {
  // The process number in the folder name keeps test runs going on at the same time from writing
  // to each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("bid-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  CBioAnaDataqv image;
  ASSERT_EQ(image.checkInitData(3, 2, 1, 1), 1);
  for (int i = 0; i < 6; ++i) image.words[static_cast<size_t>(i)] = 0x30000000u + 0x0A0B0Cu * i;
  image.spaceX = 0.25;
  image.spaceY = 0.5;
  image.spaceZ = 2;
  // Given without an extension: the save appends ".bid" and changes the caller's string, so path
  // names the real file from here on.
  CString path((dir / "picture").string().c_str());
  ASSERT_EQ(image.saveRawDataSX(path), 1);
  EXPECT_EQ(path, CString((dir / "picture.bid").string().c_str()));
  CString upper((dir / "PIC.BID").string().c_str());
  ASSERT_EQ(image.saveRawDataSX(upper), 1);
  EXPECT_EQ(upper, CString((dir / "PIC.BID").string().c_str()));  // the test is on the lower-cased path

  std::ifstream in((dir / "picture.bid"), std::ios::binary);
  std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bytes expected;
  // The header is 4 + 3 * 8 + 3 * 8 = 52 bytes and the six words add 24, with their marks kept.
  // Sizes stand X first here, while the archive's current block has Y first.
  expected.raw("BIDX", 4).i64(3).i64(2).i64(1).f64(0.25).f64(0.5).f64(2.0);
  for (int i = 0; i < 6; ++i) expected.u32(0x30000000u + 0x0A0B0Cu * i);
  EXPECT_EQ(file, expected.b);

  CBioAnaDataqv back;
  CString readPath = path;
  ASSERT_EQ(back.readRawDataSX(readPath), 1);
  EXPECT_EQ(back.dimX, 3);
  EXPECT_EQ(back.dimY, 2);
  EXPECT_DOUBLE_EQ(back.spaceY, 0.5);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.words[static_cast<size_t>(i)], image.words[static_cast<size_t>(i)]);

  // Damaged files: each refused with its message (or none for a short file), image unchanged.
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    const char* message;
  };
  // Builds a 52-byte header with spacing 1; the caller adds as many word bytes as its case needs.
  auto header = [](const char* magic, INT64 x, INT64 y, INT64 z) {
    Bytes b;
    b.raw(magic, 4).i64(x).i64(y).i64(z).f64(1).f64(1).f64(1);
    return b;
  };
  // 3 x 2 x 1 needs 24 bytes of words. "magic" has all 24, so just its first letters are wrong;
  // "short" has 23. "claims" asks for 10^12 words with none behind it, a product that still fits
  // 64 bits and so counts as a short file, without a message.
  const Case cases[] = {
      {"magic", header("MIRX", 3, 2, 1).append(std::vector<BYTE>(24)).b, "File format error!"},
      {"zero", header("BIDX", 0, 2, 1).b, "File format error!"},
      {"huge", header("BIDX", INT64(1) << 40, INT64(1) << 40, 1).b, "File format error!"},
      {"short", header("BIDX", 3, 2, 1).append(std::vector<BYTE>(23)).b, ""},
      {"shortHeader", Bytes().raw("BIDX", 4).i64(3).b, ""},
      {"claims", header("BIDX", 100000, 100000, 100).b, ""},
  };
  // back still holds the picture read above, so each refused file must leave its size and last
  // word alone.
  for (const Case& c : cases) {
    const auto p = dir / (std::string(c.name) + ".bid");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before it is read.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                             static_cast<std::streamsize>(c.bytes.size()));
    MessageBoxRecorder boxes;
    CString named(p.string().c_str());
    EXPECT_EQ(back.readRawDataSX(named), 0) << c.name;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.name;
    EXPECT_EQ(back.dimX, 3) << c.name;
    EXPECT_EQ(back.words[5], image.words[5]) << c.name;
  }
  // A copy of the good file cut at every byte is refused and leaves the image as it was.
  for (size_t n = 0; n < file.size(); ++n) {
    const auto p = dir / "cut.bid";
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(n));
    MessageBoxRecorder quiet;
    CString named(p.string().c_str());
    EXPECT_EQ(back.readRawDataSX(named), 0) << "cut at " << n;
    EXPECT_EQ(back.dimX, 3) << "cut at " << n;
    EXPECT_EQ(back.words[5], image.words[5]) << "cut at " << n;
  }
  MessageBoxRecorder boxes;
  CString missing((dir / "none.bid").string().c_str());
  EXPECT_EQ(back.readRawDataSX(missing), 0);
  EXPECT_EQ(boxes.last(), CString("Open file error!"));
  // The save does not make the missing folder; it reports that the file cannot be created.
  CString nowhere((dir / "no-such-folder" / "x.bid").string().c_str());
  EXPECT_EQ(back.saveRawDataSX(nowhere), 0);
  EXPECT_EQ(boxes.last(), CString("Create file error!"));
  CBioAnaDataqv empty;
  CString unwritten((dir / "empty.bid").string().c_str());
  // An image without words is turned down before the file is created, so no empty file is left
  // behind.
  EXPECT_EQ(empty.saveRawDataSX(unwritten), 0);  // nothing to write
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.bid"));
  std::filesystem::remove_all(dir);
}
