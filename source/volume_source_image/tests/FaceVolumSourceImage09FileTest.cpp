// The facade record "MESRCDATAFACE" (the .vsi file): its byte layout in every version, round
// trips through memory and files, and refused or damaged records that leave the facade whole.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image/tests/SourceImageFixture.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include "afx/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using srcimgtest::Bytes;

namespace {

// The facade's own settings as a file holds them.
struct Settings {
  int averageColors = 0, showIn3D = 0, peaksAll = 1, peakType = 1, colorSource = 2, normalised = 1;
  double minSeparation = 4.5;
  double cut[3][5] = {{1, -1, 10, -10, 0.75}, {2, -2, 20, -20, 0.5}, {3, -3, 30, -30, 0.25}};
  const char* name = "Scan faces";
  int valueA = 5, valueB = 6;
  C3DSelectqv box;
  Settings() {
    box.m_nLocX = 11;
    box.m_nSizeZ = 22;
    box.m_dResY = 2.5;
  }
};

// The record of a facade whose slots hold images (null: an empty slot), built from the layout.
Bytes faceRecord(const char* tag, int version, const std::vector<const CVolumSourcImagqv*>& slots, int current,
                 const Settings& s, int settingsCount = -1) {
  const int count = static_cast<int>(slots.size());
  Bytes b;
  b.str(tag).i32(version).i32(count).i32(current);
  for (const CVolumSourcImagqv* image : slots) {
    b.i32(image ? 1 : 0);
    if (image) b.append(srcimgtest::imageRecord(*image));
  }
  b.i32(s.averageColors).i32(s.showIn3D).i32(s.peaksAll).i32(settingsCount < 0 ? count : settingsCount).i32(current);
  b.f64(s.cut[0][4]).f64(s.minSeparation).i32(s.peakType);
  b.f64s({s.cut[0][0], s.cut[0][1], s.cut[0][2], s.cut[0][3]}).i32(s.colorSource);
  b.i32(s.normalised);
  if (version >= 20100926)
    for (const auto& c : s.cut) b.f64s({c[0], c[1], c[2], c[3], c[4]});
  if (version == 20130328) b.str(s.name).i32(s.valueA).i32(s.valueB);
  if (version >= 20100928) b.append(srcimgtest::nestedBytes(s.box));
  return b;
}

void applySettings(CFaceVolumSourceImageqv& f, const Settings& s) {
  f.averageColors = s.averageColors;
  f.showIn3D = s.showIn3D;
  f.peaksOnAllImages = s.peaksAll;
  f.peakType = s.peakType;
  f.colorSource = s.colorSource;
  f.normalised = s.normalised;
  f.minSeparation = s.minSeparation;
  for (int c = 0; c < 3; ++c) {
    f.cutEdgePos[c] = s.cut[c][0];
    f.cutEdgeNeg[c] = s.cut[c][1];
    f.rangeMax[c] = s.cut[c][2];
    f.rangeMin[c] = s.cut[c][3];
    f.absThreshold[c] = s.cut[c][4];
  }
  f.faceName = s.name;
  f.storedValueA = s.valueA;
  f.storedValueB = s.valueB;
  f.selectBox = s.box;
}

int storeFace(CFaceVolumSourceImageqv& f, std::vector<BYTE>& bytes) {
  int result = -1;
  bytes = testsupport::storeWith([&](CArchive& ar) { return f.serializeSAMFace(ar); }, &result);
  return result;
}

int loadFace(CFaceVolumSourceImageqv& f, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return f.serializeSAMFace(ar); }, left);
}

// Two images in slots 0 and 2 of three, slot 1 empty, current 2.
struct TwoImages {
  CVolumSourcImagqv first, second;
  TwoImages() {
    srcimgtest::fillImage(first, 0.0);
    srcimgtest::fillImage(second, 1000.0);
    second.setSamName(CString("second"));
    // An empty band entry is dropped on reading; without one a re-write gives the same bytes.
    first.freqBands.pop_back();
    second.freqBands.pop_back();
  }
};

void fillFace(CFaceVolumSourceImageqv& f, const TwoImages& images, const Settings& s) {
  // Whole copies, handed over: an assigned copy would keep its own value kind, bands and notes.
  f.addSam3Dqv(new CVolumSourcImagqv(images.first), false);
  f.addSam3Dqv(new CVolumSourcImagqv, false);
  f.addSam3Dqv(new CVolumSourcImagqv(images.second), false);
  delete f.samFiles[1];
  f.samFiles[1] = nullptr;
  f.crntSamFileID = 2;
  applySettings(f, s);
}

void expectSettings(const CFaceVolumSourceImageqv& f, const Settings& s, int version) {
  EXPECT_EQ(f.averageColors, s.averageColors);
  EXPECT_EQ(f.showIn3D, s.showIn3D);
  EXPECT_EQ(f.peaksOnAllImages, s.peaksAll);
  EXPECT_EQ(f.peakType, s.peakType);
  EXPECT_EQ(f.colorSource, s.colorSource);
  EXPECT_EQ(f.normalised, s.normalised);
  EXPECT_EQ(f.minSeparation, s.minSeparation);
  const CFaceVolumSourceImageqv fresh;
  for (int c = 0; c < 3; ++c) {
    // Version 20070213 holds only component 0's values, in the settings block.
    const bool stored = c == 0 || version >= 20100926;
    EXPECT_EQ(f.cutEdgePos[c], stored ? s.cut[c][0] : fresh.cutEdgePos[c]) << c;
    EXPECT_EQ(f.cutEdgeNeg[c], stored ? s.cut[c][1] : fresh.cutEdgeNeg[c]) << c;
    EXPECT_EQ(f.rangeMax[c], stored ? s.cut[c][2] : fresh.rangeMax[c]) << c;
    EXPECT_EQ(f.rangeMin[c], stored ? s.cut[c][3] : fresh.rangeMin[c]) << c;
    EXPECT_EQ(f.absThreshold[c], stored ? s.cut[c][4] : fresh.absThreshold[c]) << c;
  }
  EXPECT_EQ(f.faceName, version == 20130328 ? CString(s.name) : fresh.faceName);
  EXPECT_EQ(f.storedValueA, version == 20130328 ? s.valueA : 1);
  EXPECT_EQ(f.storedValueB, version == 20130328 ? s.valueB : 1);
  if (version >= 20100928) {
    EXPECT_TRUE(f.selectBox.isSameSelection(&s.box));
  } else {
    EXPECT_TRUE(f.selectBox.isSameSelection(&fresh.selectBox));
  }
}

}  // namespace

TEST(FaceVolumSourceImage09File, WritesTheLayoutOfTwoImagesAndAnEmptySlot) {
  testsupport::MessageBoxRecorder boxes;
  TwoImages images;
  Settings s;
  CFaceVolumSourceImageqv face;
  fillFace(face, images, s);
  std::vector<BYTE> bytes;
  ASSERT_EQ(storeFace(face, bytes), 1);
  EXPECT_EQ(bytes, faceRecord("MESRCDATAFACE", 20130328, {&images.first, nullptr, &images.second}, 2, s).b);
  EXPECT_EQ(face.samFiles[0]->select3D, &face.selectBox);
  EXPECT_EQ(boxes.count(), 0u);
}

// Every readable version, with the images in their slots and what the version does not hold
// left as it was.
TEST(FaceVolumSourceImage09File, ReadsEveryVersion) {
  TwoImages images;
  Settings s;
  for (int version : {20070213, 20100926, 20100928, 20130328}) {
    SCOPED_TRACE(version);
    testsupport::MessageBoxRecorder boxes;
    CFaceVolumSourceImageqv face;
    ULONGLONG left = 99;
    ASSERT_EQ(loadFace(face, faceRecord("MESRCDATAFACE", version, {&images.first, nullptr, &images.second}, 2, s).b, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(face.getTotalSamFiles(), 3);
    EXPECT_EQ(face.crntSamFileID, 2);
    ASSERT_NE(face.samFiles[0], nullptr);
    EXPECT_EQ(face.samFiles[1], nullptr);
    ASSERT_NE(face.samFiles[2], nullptr);
    srcimgtest::expectSameStoredFields(images.first, *face.samFiles[0]);
    srcimgtest::expectSameStoredFields(images.second, *face.samFiles[2]);
    EXPECT_EQ(face.getCurrentSam3Dqv()->getSamName(), CString("second"));
    EXPECT_EQ(face.samFiles[2]->select3D, &face.selectBox);
    expectSettings(face, s, version);
  }
}

TEST(FaceVolumSourceImage09File, RoundTripsThroughBytesAndFiles) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  TwoImages images;
  Settings s;
  CFaceVolumSourceImageqv face;
  fillFace(face, images, s);
  std::vector<BYTE> first;
  ASSERT_EQ(storeFace(face, first), 1);
  CFaceVolumSourceImageqv read;
  ASSERT_EQ(loadFace(read, first), 1);
  std::vector<BYTE> second;
  ASSERT_EQ(storeFace(read, second), 1);
  EXPECT_TRUE(second == first);
  // Through a .vsi file.
  const CString path((dir.path() + "/images.vsi").c_str());
  ASSERT_EQ(face.saveFaceVolumeSrcImg(path), 1);
  std::ifstream in(path.toUtf8(), std::ios::binary);
  const std::vector<BYTE> onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(onDisk.size(), first.size());
  EXPECT_TRUE(onDisk == first);
  CFaceVolumSourceImageqv opened;
  ASSERT_EQ(opened.openFaceValumeSrcImg(path), 1);
  EXPECT_EQ(opened.getTotalSamFiles(), 3);
  srcimgtest::expectSameStoredFields(images.second, *opened.samFiles[2]);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceVolumSourceImage09File, TheFileDialogsProposeAndAppendTheExtension) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  testsupport::FileDialogScript dialogs;
  CFaceVolumSourceImageqv face;
  face.addSam3Dqv(new CVolumSourcImagqv, false);
  face.faceName = "Scan 1";
  const std::string plain = dir.path() + "/x", dotted = dir.path() + "/a.vsi.old";
  dialogs.choose(CString(plain.c_str()));
  dialogs.choose(CString(dotted.c_str()));
  dialogs.cancel();
  ASSERT_EQ(face.saveFaceVolumeSrcImgStd(), 1);
  ASSERT_EQ(face.saveFaceVolumeSrcImgStd(), 1);
  EXPECT_EQ(face.saveFaceVolumeSrcImgStd(), 0);
  EXPECT_TRUE(std::filesystem::exists(plain + ".vsi"));
  EXPECT_TRUE(std::filesystem::exists(dotted));
  ASSERT_GE(dialogs.requests().size(), 1u);
  EXPECT_EQ(dialogs.requests()[0].fileName, CString("Scan 1"));
  face.faceName = "";
  dialogs.cancel();
  EXPECT_EQ(face.saveFaceVolumeSrcImgStd(), 0);
  EXPECT_EQ(face.faceName, CString("Volumetric Source Image.vsi"));
  // Open: the chosen file, then Cancel.
  CFaceVolumSourceImageqv opened;
  dialogs.choose(CString((plain + ".vsi").c_str()));
  dialogs.cancel();
  EXPECT_EQ(opened.openFaceVolumeSrcImgStd(), 1);
  EXPECT_EQ(opened.getTotalSamFiles(), 1);
  EXPECT_EQ(opened.openFaceVolumeSrcImgStd(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// A facade without images is a record of its own: its settings, name and box come back.
TEST(FaceVolumSourceImage09File, AnEmptyFacadeStoresItsSettings) {
  testsupport::MessageBoxRecorder boxes;
  Settings s;
  CFaceVolumSourceImageqv face;
  applySettings(face, s);
  std::vector<BYTE> bytes;
  ASSERT_EQ(storeFace(face, bytes), 1);
  EXPECT_EQ(bytes, faceRecord("MESRCDATAFACE", 20130328, {}, face.crntSamFileID, s).b);
  CFaceVolumSourceImageqv read;
  ULONGLONG left = 99;
  ASSERT_EQ(loadFace(read, bytes, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(read.getTotalSamFiles(), 0);
  expectSettings(read, s, 20130328);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceVolumSourceImage09File, ChecksTagAndVersion) {
  TwoImages images;
  Settings s;
  struct Case {
    const char* tag;
    int version;
    int result;
    const char* message;
  } cases[] = {
      {"mesrcdataface", 20130328, 1, nullptr},
      {"CTFSAMDATA", 20100926, 1, nullptr},
      {"ctfsamdata", 20130328, 0, "Unknown MEG/EEG sourc imaging file!"},
      {"SAM3DDATA", 20130328, 0, "Unknown MEG/EEG sourc imaging file!"},
      {"MESRCDATAFACE", 20130329, 0, "Unknown CTF SAM file!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder boxes;
    CFaceVolumSourceImageqv face;
    EXPECT_EQ(loadFace(face, faceRecord(c.tag, c.version, {&images.first}, 0, s).b), c.result);
    EXPECT_EQ(face.getTotalSamFiles(), c.result);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

// The settings block's count replaces the image block's: a larger one lists empty slots, a
// smaller one drops the images above it.
TEST(FaceVolumSourceImage09File, TheSettingsCountIsTheOneTaken) {
  TwoImages images;
  Settings s;
  {
    testsupport::MessageBoxRecorder boxes;
    CFaceVolumSourceImageqv face;
    ASSERT_EQ(loadFace(face, faceRecord("MESRCDATAFACE", 20130328, {&images.first}, 0, s, 3).b), 1);
    EXPECT_EQ(face.getTotalSamFiles(), 3);
    ASSERT_NE(face.samFiles[0], nullptr);
    EXPECT_EQ(face.samFiles[1], nullptr);
    EXPECT_EQ(face.samFiles[2], nullptr);
    EXPECT_EQ(boxes.count(), 0u);
  }
  {
    testsupport::MessageBoxRecorder boxes;
    CFaceVolumSourceImageqv face;
    ASSERT_EQ(loadFace(face, faceRecord("MESRCDATAFACE", 20130328, {&images.first, &images.second}, 0, s, 1).b), 1);
    EXPECT_EQ(face.getTotalSamFiles(), 1);
    ASSERT_NE(face.samFiles[0], nullptr);
    EXPECT_EQ(face.samFiles[1], nullptr);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// Refused records leave the facade's images and settings exactly as they were.
TEST(FaceVolumSourceImage09File, ARefusedRecordLeavesTheFacadeWhole) {
  TwoImages images;
  Settings s;
  CVolumSourcImagqv badImage;  // a record with another version in slot 1
  const Bytes good = faceRecord("MESRCDATAFACE", 20130328, {&images.first, &images.second}, 1, s);
  Bytes badSecond = faceRecord("MESRCDATAFACE", 20130328, {&images.first}, 0, s);
  {
    // count 2, first image whole, second image of a version no reader knows.
    badSecond = Bytes().str("MESRCDATAFACE").i32(20130328).i32(2).i32(1).i32(1)
                    .append(srcimgtest::imageRecord(images.first)).i32(1).str("SAM3DDATA").i32(20140117);
  }
  Bytes tooMany = Bytes().str("MESRCDATAFACE").i32(20130328).i32(100).i32(0);
  Bytes huge = Bytes().str("MESRCDATAFACE").i32(20130328).i32(0x7FFFFFFF).i32(0);
  Bytes negative = Bytes().str("MESRCDATAFACE").i32(20130328).i32(-1).i32(0);
  const Bytes secondCountTooMany = faceRecord("MESRCDATAFACE", 20130328, {&images.first}, 0, s, 100);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"image of an unknown version", badSecond, "CVolumSourcImag09File: Wrong file format!"},
      {"100 images", tooMany, "Source image file holds more images than a facade can take!"},
      {"0x7FFFFFFF images", huge, "Source image file holds more images than a facade can take!"},
      {"negative count", negative, "Source image file holds more images than a facade can take!"},
      {"100 images in the settings", secondCountTooMany, "Source image file holds more images than a facade can take!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CFaceVolumSourceImageqv face;
    CVolumSourcImagqv* kept = new CVolumSourcImagqv;
    kept->setSamName(CString("kept"));
    face.addSam3Dqv(kept, false);
    face.faceName = "before";
    EXPECT_EQ(loadFace(face, c.bytes.b), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(face.getTotalSamFiles(), 1);
    EXPECT_EQ(face.samFiles[0], kept);
    EXPECT_EQ(face.samFiles[1], nullptr);
    EXPECT_EQ(face.faceName, CString("before"));
  }
  // Cut at every byte: refused or the archive error, and the facade as it was.
  for (size_t n = 0; n < good.b.size(); ++n) {
    testsupport::MessageBoxRecorder boxes;
    CFaceVolumSourceImageqv face;
    CVolumSourcImagqv* kept = new CVolumSourcImagqv;
    face.addSam3Dqv(kept, false);
    int result = -1;
    try {
      result = loadFace(face, good.cut(n).b);
    } catch (const CArchiveException&) {
      result = 0;
    }
    ASSERT_EQ(result, 0) << "cut at " << n;
    ASSERT_EQ(face.getTotalSamFiles(), 1);
    ASSERT_EQ(face.samFiles[0], kept);
  }
}

TEST(FaceVolumSourceImage09File, AFileThatCannotBeOpenedOrIsDamagedGivesZero) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.openFaceValumeSrcImg(CString((dir.path() + "/missing.vsi").c_str())), 0);
  EXPECT_EQ(boxes.count(), 0u);
  const std::string cut = dir.path() + "/cut.vsi";
  {
    TwoImages images;
    const Bytes b = faceRecord("MESRCDATAFACE", 20130328, {&images.first}, 0, Settings()).cut(500);
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(b.b.data()), b.b.size());
  }
  EXPECT_EQ(face.openFaceValumeSrcImg(CString(cut.c_str())), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(face.getTotalSamFiles(), 0);
}

// Damaged copies of a whole record are read whole or refused; a refused one leaves the facade
// as it was.
TEST(FaceVolumSourceImage09File, DamagedRecordsAreReadWholeOrRefused) {
  TwoImages images;
  const Bytes good = faceRecord("MESRCDATAFACE", 20130328, {&images.first, nullptr, &images.second}, 2, Settings());
  for (const testsupport::Mutant& m : testsupport::makeMutants(good.b, 400, 37, good.b.size())) {
    testsupport::MessageBoxRecorder boxes;
    CFaceVolumSourceImageqv face;
    CVolumSourcImagqv* kept = new CVolumSourcImagqv;
    face.addSam3Dqv(kept, false);
    int result = -1;
    try {
      result = loadFace(face, m.bytes);
    } catch (const CArchiveException&) {
      result = 0;
    }
    if (result == 0) {
      ASSERT_EQ(face.getTotalSamFiles(), 1) << m.what;
      ASSERT_EQ(face.samFiles[0], kept) << m.what;
    } else {
      ASSERT_EQ(result, 1) << m.what;
      ASSERT_GE(face.getTotalSamFiles(), 0) << m.what;
      ASSERT_LE(face.getTotalSamFiles(), 99) << m.what;
    }
  }
}

// A saved .vsi file cut at every byte, with every boundary count and inverted word and seeded
// damage: opened whole (and then written and read back the same) or refused with a message and
// the facade as it was; no block larger than the file could describe.
TEST(FaceVolumSourceImage09File, EveryDamagedCopyOfASavedFileIsOpenedWholeOrRefused) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder quiet;
  // One image, after an empty slot; a small sample block (2 slices of 2 x 1 x 1 voxels of 2
  // values) keeps the file small enough for every offset.
  CVolumSourcImagqv image;
  srcimgtest::fillImage(image);
  image.freqBands.pop_back();
  image.setSamTimVxlData(2, 2, 1, 1, 2, new double[8]{1, 2, 3, 4, 5, 6, 7, 8});
  image.sliceCurrent = 1;
  CFaceVolumSourceImageqv saved;
  saved.addSam3Dqv(new CVolumSourcImagqv, false);
  saved.addSam3Dqv(&image, true);  // the facade keeps a copy of its own
  delete saved.samFiles[0];
  saved.samFiles[0] = nullptr;
  saved.crntSamFileID = 1;
  applySettings(saved, Settings());
  ASSERT_EQ(saved.saveFaceVolumeSrcImg(dir.file("good.vsi")), 1);
  const std::vector<unsigned char> good = testsupport::readFileBytes(dir.path() + "/good.vsi");
  // The file's buffers aside, nothing larger than a few times the file.
  const size_t allowed = 16 * good.size() + (1 << 20);
  const std::string path = dir.path() + "/m.vsi";
  // Systematic copies are read from memory as the file opener reads them; the seeded ones from
  // files.
  auto check = [&](const testsupport::Mutant& m, bool fromFile) {
    SCOPED_TRACE(m.what);
    if (fromFile) testsupport::writeMutantFile(path, m.bytes);
    testsupport::MessageBoxRecorder boxes;
    CFaceVolumSourceImageqv face;
    CVolumSourcImagqv* kept = new CVolumSourcImagqv;
    kept->setSamName(CString("kept"));
    face.addSam3Dqv(kept, false);
    face.faceName = "before";
    int result = 0;
    {
      testsupport::LargestAllocation largest;
      if (fromFile) {
        result = face.openFaceValumeSrcImg(CString(path.c_str()));
      } else {
        try {
          result = loadFace(face, m.bytes);
        } catch (const CArchiveException&) {
          result = 0;
          AfxMessageBox("cut short");  // what the file opener says
        }
      }
      EXPECT_LE(largest.bytes(), allowed);
    }
    if (result != 1) {
      EXPECT_EQ(result, 0);
      EXPECT_GE(boxes.count(), 1u) << "refused without a message";
      ASSERT_EQ(face.getTotalSamFiles(), 1);
      EXPECT_EQ(face.samFiles[0], kept);
      EXPECT_EQ(face.faceName, CString("before"));
      return;
    }
    ASSERT_LE(face.getTotalSamFiles(), 99);
    std::vector<BYTE> again;
    if (storeFace(face, again) != 1) return;  // a facade without images writes nothing
    CFaceVolumSourceImageqv back;
    ASSERT_EQ(loadFace(back, again), 1);
    std::vector<BYTE> twice;
    ASSERT_EQ(storeFace(back, twice), 1);
    EXPECT_EQ(twice, again);
  };
  const testsupport::SystematicMutants systematic(good);
  for (size_t i = 0; i < systematic.size(); ++i) check(systematic[i], false);
  for (const testsupport::Mutant& m : testsupport::makeMutants(good, 400, 14, good.size())) check(m, true);
}

TEST(FaceVolumSourceImage09File, DeletesOneImageAndMovesTheRestDown) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* images[3];
  for (auto*& image : images) {
    image = new CVolumSourcImagqv;
    face.addSam3Dqv(image, false);
  }
  EXPECT_EQ(face.getCurrentSamFileID(), 2);
  EXPECT_EQ(face.deleteCtfSamFile(1), 2);
  EXPECT_EQ(face.samFiles[0], images[0]);
  EXPECT_EQ(face.samFiles[1], images[2]);
  EXPECT_EQ(face.samFiles[2], nullptr);
  EXPECT_EQ(face.getCurrentSamFileID(), 1);
  // Outside the list, or an empty slot: nothing happens, the count comes back.
  EXPECT_EQ(face.deleteCtfSamFile(2), 2);
  EXPECT_EQ(face.deleteCtfSamFile(-5), 2);
  face.addSam3Dqv(new CVolumSourcImagqv, false);
  delete face.samFiles[2];
  face.samFiles[2] = nullptr;
  EXPECT_EQ(face.deleteCtfSamFile(2), 3);
  EXPECT_EQ(face.getTotalSamFiles(), 3);
  // -1 names the current image; the one after it takes its number.
  face.setCurrentSamFile(0);
  EXPECT_EQ(face.deleteCtfSamFile(-1), 2);
  EXPECT_EQ(face.samFiles[0], images[2]);
  EXPECT_EQ(face.getCurrentSamFileID(), 0);
  EXPECT_EQ(face.deleteCurrentCtfSamFile(), 0);
  EXPECT_EQ(face.getTotalSamFiles(), 1);
  EXPECT_EQ(face.samFiles[0], nullptr);
  CFaceVolumSourceImageqv empty;
  EXPECT_EQ(empty.deleteCtfSamFile(0), 0);
  EXPECT_EQ(empty.deleteCurrentCtfSamFile(), 0);
}

TEST(FaceVolumSourceImage09File, DeletingTheOnlyImageLeavesNoCurrentImage) {
  CFaceVolumSourceImageqv face;
  face.addSam3Dqv(new CVolumSourcImagqv, false);
  EXPECT_EQ(face.deleteCurrentCtfSamFile(), 0);
  EXPECT_EQ(face.getTotalSamFiles(), 0);
  EXPECT_EQ(face.getCurrentSamFileID(), -1);
  EXPECT_EQ(face.samFiles[0], nullptr);
  EXPECT_EQ(face.getCurrentSam3Dqv(), nullptr);
}

// A shorter list read over a longer one leaves the slots above the new count as they were; the
// next addition replaces what such a slot holds.
TEST(FaceVolumSourceImage09File, ReadingAShorterListKeepsTheSlotsAboveIt) {
  testsupport::MessageBoxRecorder boxes;
  TwoImages images;
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* above[2];
  for (int i = 0; i < 3; ++i) face.addSam3Dqv(new CVolumSourcImagqv, false);
  above[0] = face.samFiles[1];
  above[1] = face.samFiles[2];
  ASSERT_EQ(loadFace(face, faceRecord("MESRCDATAFACE", 20130328, {&images.first}, 0, Settings()).b), 1);
  EXPECT_EQ(face.getTotalSamFiles(), 1);
  EXPECT_EQ(face.samFiles[1], above[0]);
  EXPECT_EQ(face.samFiles[2], above[1]);
  auto* added = new CVolumSourcImagqv;
  EXPECT_EQ(face.addSam3Dqv(added, false), 2);
  EXPECT_EQ(face.samFiles[1], added);
  EXPECT_EQ(boxes.count(), 0u);
}

namespace {

std::string fixturePath(const std::string& name) {
  return (std::filesystem::path(SORAVEX_VSI_TEST_DATA) / "facade" / (name + ".vsi")).string();
}

}  // namespace

// Files built from the record's layout by scripts/make_volume_facade_fixtures.py: three slots
// with flags 1, 0, 1 in every version; each opens with its images and settings and is written
// back as the version 20130328 record, fields the version lacks taken from a new facade.
TEST(FaceVolumSourceImage09File, OpensTheFixturesOfEveryVersionAndWritesThemBack) {
  for (int version : {20070213, 20100926, 20100928, 20130328}) {
    SCOPED_TRACE(version);
    testsupport::MessageBoxRecorder boxes;
    const std::string path = fixturePath("face_" + std::to_string(version));
    CFaceVolumSourceImageqv face;
    ASSERT_EQ(face.openFaceValumeSrcImg(CString(path.c_str())), 1);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(face.getTotalSamFiles(), 3);
    EXPECT_EQ(face.getCurrentSamFileID(), 2);
    ASSERT_NE(face.samFiles[0], nullptr);
    EXPECT_EQ(face.samFiles[1], nullptr);
    ASSERT_NE(face.samFiles[2], nullptr);
    EXPECT_EQ(face.samFiles[0]->samName, CString("first"));
    EXPECT_EQ(face.samFiles[2]->samName, CString("second"));
    ASSERT_EQ(face.samFiles[0]->sliceTotal * face.samFiles[0]->dimX, 2);
    EXPECT_EQ(face.samFiles[0]->getTimeVoxelPt()[1], -2.5);
    EXPECT_EQ(face.samFiles[2]->getTimeVoxelPt()[0], 40.0);
    EXPECT_EQ(face.samFiles[2]->select3D, &face.selectBox);
    Settings s;
    s.box.m_nSizeX = 10;
    s.box.m_nSizeY = 20;
    s.box.m_nSizeZ = 30;
    s.box.m_nLocX = 1;
    s.box.m_nLocY = 2;
    s.box.m_nLocZ = 3;
    expectSettings(face, s, version);
    if (version >= 20100928) {
      EXPECT_EQ(face.selectBox.m_bShown, 1);
      EXPECT_EQ(face.selectBox.m_dResZ, 3.0);
    }
    std::vector<BYTE> written;
    ASSERT_EQ(storeFace(face, written), 1);
    EXPECT_TRUE(written == testsupport::readFileBytes(fixturePath("face_" + std::to_string(version) + "_written")));
  }
}

TEST(FaceVolumSourceImage09File, TheFixturesTagsAndCount) {
  struct Case {
    const char* file;
    int result;
    const char* message;
  } cases[] = {
      {"face_lower_case_tag", 1, nullptr},
      {"face_older_tag", 1, nullptr},
      {"face_older_tag_lower_case", 0, "Unknown MEG/EEG sourc imaging file!"},
      {"face_count_100", 0, "Source image file holds more images than a facade can take!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::MessageBoxRecorder boxes;
    CFaceVolumSourceImageqv face;
    auto* kept = new CVolumSourcImagqv;
    face.addSam3Dqv(kept, false);
    testsupport::LargestAllocation largest;
    EXPECT_EQ(face.openFaceValumeSrcImg(CString(fixturePath(c.file).c_str())), c.result);
    EXPECT_LT(largest.bytes(), size_t{1} << 20);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
      EXPECT_EQ(face.getTotalSamFiles(), 1);
      EXPECT_EQ(face.samFiles[0], kept);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
      EXPECT_EQ(face.getTotalSamFiles(), 3);
      EXPECT_EQ(face.samFiles[1], nullptr);
    }
  }
}

// A save that cannot be made says so, and the file already there stays as it was, with no
// temporary file left beside it.
TEST(FaceVolumSourceImage09File, AFailedSaveSaysSoAndKeepsTheFile) {
  testsupport::TempDir dir;
  const std::string target = dir.path() + "/kept.vsi";
  std::ofstream(target, std::ios::binary) << "before";
  CFaceVolumSourceImageqv face;
  face.addSam3Dqv(new CVolumSourcImagqv, false);
  // An image whose sample block would not fit the record's 32-bit byte count.
  auto* huge = new CVolumSourcImagqv;
  huge->setSamTimVxlData(1, 1, 1, 1, 1, new double[1]{1.0});
  huge->sliceTotal = 1LL << 30;
  face.addSam3Dqv(huge, false);
  {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(face.saveFaceVolumeSrcImg(CString(target.c_str())), 0);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last(), CString("Save volumetric source image file error: ") + CString(target.c_str()));
  }
  EXPECT_EQ(testsupport::readFileBytes(target), (std::vector<unsigned char>{'b', 'e', 'f', 'o', 'r', 'e'}));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u);
  huge->sliceTotal = 1;
  // A folder that does not exist.
  testsupport::MessageBoxRecorder boxes;
  const std::string missing = dir.path() + "/no/such/folder/x.vsi";
  EXPECT_EQ(face.saveFaceVolumeSrcImg(CString(missing.c_str())), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Cannot create the file ") + CString(missing.c_str()));
}
