/*
 * Checks how an image set is stored to and read from its binary record, first in memory, then
 * through files and the file dialog. Expected bytes are joined from fixture pieces on disk with an
 * image record in the middle, and fillFixtureSet builds the same set in code, so storing and
 * loading are each checked against a source outside the code under test. The load tests begin with
 * a set that already holds settings or an image, which shows whether a refused or partial load
 * changed it. Message boxes are recorded instead of shown, and their count and text are part of
 * what is expected. The last test leaves files aside and covers deletion from the list.
 */
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include "afx/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Image = CVolumSourcCoherencImagqv;
using Set = CFaceVolumSourceCoherenceImageqv;
using testsupport::Bytes;
using Blob = std::vector<BYTE>;

constexpr const char* kUnknown = "Unknown MEG/EEG sourc network imaging file!";

// A file that can't be opened is reported by name but doesn't stop the test: the result is then
// empty, and the comparisons that use it fail as well.
Blob fixture(const std::string& name) {
  std::ifstream in(std::string(SORAVEX_NW_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  // Stream buffer iterators copy raw bytes, so values that happen to equal whitespace are kept,
  // which formatted reading would skip.
  return Blob(std::istreambuf_iterator<char>(in), {});
}

// The image record of the image fixtures (version 20150703): its head and tail from the fixture
// script, the fiducial and sphere records of default objects between them.
Blob imageRecord() {
  CFiducialqv f;
  CSphereqv s;
  Bytes b;
  b.append(fixture("sam3d_20150703_head.bin"));
  for (int i = 0; i < 3; ++i) b.append(testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); }));
  for (int i = 0; i < 2; ++i) b.append(testsupport::storeWith([&](CArchive& ar) { return s.serialize(ar); }));
  b.append(fixture("sam3d_20150703_tail.bin"));
  return b.b;
}

// A whole set record of the fixture script: slot 0 holds the fixture image, slot 1 is empty.
Blob setRecord(int version) {
  // The version picks the head and the tail only; the image record between them is the same for
  // every version.
  Bytes b;
  b.append(fixture("nwset_" + std::to_string(version) + "_head.bin"));
  b.append(imageRecord());
  b.append(fixture("nwset_" + std::to_string(version) + "_tail.bin"));
  return b.b;
}

// Where two byte strings first differ (their common length when one is a prefix of the other),
// so that a layout fault names its offset.
size_t firstDifference(const Blob& a, const Blob& b) {
  // The form with both end iterators stops at the shorter string, so unequal lengths are never
  // read past their end. For {1,2,3} against {1,2} the result is 2.
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<size_t>(at.first - a.begin());
}

// Returns what the set's serializer returned and lets an archive exception pass through to the
// caller, which the test of cut records depends on.
int load(Set& set, const Blob& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return set.serializeFaceVlmSrcNtwk(ar); }, left);
}

// Uses the same serializer as load; the archive's direction decides whether it writes or reads.
Blob store(Set& set, int* result = nullptr) {
  return testsupport::storeWith([&](CArchive& ar) { return set.serializeFaceVlmSrcNtwk(ar); }, result);
}

// The set the fixture records describe (the image as the image fixtures describe it).
void fillFixtureSet(Set& set) {
  ULONGLONG left = 1;
  // The pointer owns the image until the load is known to have worked, so the early return of the
  // ASSERT below frees it. After release() the set owns it.
  std::unique_ptr<Image> image(new Image);
  const Blob record = imageRecord();
  // A failing ASSERT leaves only this helper, and the calling test goes on with a set that wasn't
  // filled.
  ASSERT_EQ(testsupport::loadWith(record, [&](CArchive& ar) { return image->serializeSam3D(ar); }, &left), 1);
  set.addSam3Dqv(image.release(), false);
  // Has to follow addSam3Dqv, which places the image by the count and moves both the count and the
  // current index. The index set next points at the empty slot on purpose, so the record holds a
  // current index without an image.
  set.totalSamFiles = 2;  // slot 1 empty
  set.crntSamFileID = 1;
  set.samColorOutputAvrg = 0;
  set.showSamFace3D = 0;
  set.samPeaksAll = 1;
  set.minSeparatT = 3.5;
  set.displayOption = 4;
  set.showSamMode = 2;
  set.normalizeSam = 1;
  // Each component gets numbers of its own, so swapped components or arrays show up in the bytes.
  // For c = 2 they are 12, -12, 22, -22 and 0.375.
  for (int c = 0; c < 3; ++c) {
    set.allCutActive[c] = 10.0 + c;
    set.allCutSuppress[c] = -10.0 - c;
    set.allSamMax[c] = 20.0 + c;
    set.allSamMin[c] = -20.0 - c;
    set.absolutThreshodT[c] = 0.125 * (c + 1);
  }
  // The three sizes and three positions are six different numbers, so an exchange of axes, or of
  // size and position, can't go unnoticed.
  C3DSelectqv& box = set.faceSelect3D;
  box.m_nSizeZ = 5;
  box.m_nSizeY = 6;
  box.m_nSizeX = 7;
  box.m_nLocX = 1;
  box.m_nLocY = 2;
  box.m_nLocZ = 3;
  box.m_bShown = 1;
  box.m_dResX = 0.5;
  box.m_dResY = 1.5;
  box.m_dResZ = 2.5;
  box.m_clrSelect = 0x11;
  box.m_clrNonSelect = 0x22;
  box.m_nCutEdgeColorMode = 2;
  box.m_clrOutline = 0x33;
  box.m_nParamA = 44;
  box.m_nParamB = 55;
}

// Every field of the set record, and the image through its own record.
void expectSameSet(const Set& a, const Set& b) {
  // Must stop the helper on a mismatch, because the loop below indexes both sets up to the count
  // of the first.
  ASSERT_EQ(a.totalSamFiles, b.totalSamFiles);
  EXPECT_EQ(a.crntSamFileID, b.crntSamFileID);
  for (int i = 0; i < a.totalSamFiles; ++i) {
    SCOPED_TRACE(i);
    // An image on one side only ends the comparison here, before the null slot would be
    // dereferenced below.
    ASSERT_EQ(a.samFiles[i] == nullptr, b.samFiles[i] == nullptr);
    if (!a.samFiles[i]) continue;
    Image& x = *a.samFiles[i];
    Image& y = *b.samFiles[i];
    // Images are compared by their stored bytes, so whatever the image record leaves out isn't
    // compared here.
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return x.serializeSam3D(ar); }),
              testsupport::storeWith([&](CArchive& ar) { return y.serializeSam3D(ar); }));
  }
  EXPECT_EQ(a.samColorOutputAvrg, b.samColorOutputAvrg);
  EXPECT_EQ(a.showSamFace3D, b.showSamFace3D);
  EXPECT_EQ(a.samPeaksAll, b.samPeaksAll);
  EXPECT_EQ(a.minSeparatT, b.minSeparatT);
  EXPECT_EQ(a.displayOption, b.displayOption);
  EXPECT_EQ(a.showSamMode, b.showSamMode);
  EXPECT_EQ(a.normalizeSam, b.normalizeSam);
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(a.allCutActive[c], b.allCutActive[c]);
    EXPECT_EQ(a.allCutSuppress[c], b.allCutSuppress[c]);
    EXPECT_EQ(a.allSamMax[c], b.allSamMax[c]);
    EXPECT_EQ(a.allSamMin[c], b.allSamMin[c]);
    EXPECT_EQ(a.absolutThreshodT[c], b.absolutThreshodT[c]);
  }
  // Both sets are const, so the boxes are copied into locals that can be handed to serialize as
  // modifiable objects.
  C3DSelectqv x = a.faceSelect3D, y = b.faceSelect3D;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return x.serialize(ar); }),
            testsupport::storeWith([&](CArchive& ar) { return y.serialize(ar); }));
}

}  // namespace

// Stores the set built in code and compares it byte for byte with the fixture record of version
// 20100928, the version that the set writes.
TEST(FaceVolumSourceCoherenceImage09File, StoresTheRecordOfTheFixtureScript) {
  testsupport::MessageBoxRecorder boxes;
  Set set;
  fillFixtureSet(set);
  int result = 0;
  const Blob bytes = store(set, &result);
  const Blob expected = setRecord(20100928);
  EXPECT_EQ(bytes.size(), expected.size());
  // Equal records differ nowhere, so the result is their common length. A smaller number is the
  // offset of the first wrong byte, which is easier to trace than two unequal blobs.
  EXPECT_EQ(firstDifference(bytes, expected), std::min(bytes.size(), expected.size()));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

// The fixture records of every version, each read into a set that already holds other settings:
// what an older version lacks keeps them.
TEST(FaceVolumSourceCoherenceImage09File, ReadsEveryVersion) {
  for (int version : {20070213, 20100926, 20100928}) {
    SCOPED_TRACE(version);
    testsupport::MessageBoxRecorder boxes;
    Set set;
    // Three markers in fields that not every version holds. Where the record has the field, the
    // marker must be overwritten; where it doesn't, it must survive the load.
    set.allCutActive[1] = 77;
    set.absolutThreshodT[2] = 66;
    set.faceSelect3D.m_nLocX = 42;
    // Starts at 1 so that the check for 0 can pass only if the load reported that every byte was
    // consumed.
    ULONGLONG left = 1;
    ASSERT_EQ(load(set, setRecord(version), &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    Set expected;
    fillFixtureSet(expected);
    if (version < 20100926) {
      // Only component 0 is in the oldest record, from its single fields.
      expected.allCutActive[0] = 0.6;
      expected.allCutSuppress[0] = -0.4;
      expected.allSamMax[0] = 0.9;
      expected.allSamMin[0] = -0.8;
      expected.absolutThreshodT[0] = 0.75;
      // Components 1 and 2 take their expected values from the loaded set, so that expectSameSet
      // can run over all three. What they must hold is pinned by the markers 77 and 66 after the
      // loop.
      for (int c = 1; c < 3; ++c) {
        expected.allCutActive[c] = set.allCutActive[c];
        expected.allCutSuppress[c] = set.allCutSuppress[c];
        expected.allSamMax[c] = set.allSamMax[c];
        expected.allSamMin[c] = set.allSamMin[c];
        expected.absolutThreshodT[c] = set.absolutThreshodT[c];
      }
      EXPECT_EQ(set.allCutActive[1], 77.0);
      EXPECT_EQ(set.absolutThreshodT[2], 66.0);
    }
    if (version < 20100928) {
      // A record older than 20100928 has no selection box, so the set keeps the one it was
      // constructed with: outline 255, not shown, and the marker 42 as its X position.
      expected.faceSelect3D = C3DSelectqv();
      expected.faceSelect3D.m_clrOutline = 255;
      expected.faceSelect3D.m_bShown = 0;
      expected.faceSelect3D.m_nLocX = 42;
      EXPECT_EQ(set.samFiles[0]->select3D, nullptr);
    } else {
      // With the newest record the loaded image points at the box inside this very set, not at a
      // copy, so that pointer is good only as long as the set lives.
      EXPECT_EQ(set.samFiles[0]->select3D, &set.faceSelect3D);
    }
    expectSameSet(set, expected);
    EXPECT_EQ(set.samFiles[0]->samName, CString("netA"));
    // Slice 1, row 2, column 0: a spot away from the start of the data, so a wrong slice or row
    // length would show.
    EXPECT_EQ(set.samFiles[0]->netTimVxlData[1][2][0], 120.5);
    EXPECT_EQ(set.samFiles[1], nullptr);
  }
}

TEST(FaceVolumSourceCoherenceImage09File, ARoundTripKeepsEveryFieldAndNullSlots) {
  testsupport::MessageBoxRecorder boxes;
  Set set;
  fillFixtureSet(set);
  // Gives the record an image, an empty slot and another image, so the reader has to get past the
  // empty slot and still find the third.
  set.totalSamFiles = 3;
  set.samFiles[2] = new Image;
  set.samFiles[2]->samName = "third";
  set.crntSamFileID = 2;
  const Blob bytes = store(set);
  Set back;
  ASSERT_EQ(load(back, bytes), 1);
  expectSameSet(back, set);
  EXPECT_EQ(back.samFiles[1], nullptr);
  EXPECT_EQ(back.samFiles[2]->samName, CString("third"));
  // Storing the loaded set again must give the same bytes, which also covers parts of the record
  // that expectSameSet doesn't look at.
  EXPECT_EQ(store(back), bytes);
  // An empty set, also with no current image, has a record of its own.
  Set empty, emptyBack;
  // A new set starts with index 0, so reading back -1 shows that the index came from the record
  // and wasn't left at its default or forced into a range.
  empty.crntSamFileID = -1;
  int result = 0;
  const Blob emptyBytes = store(empty, &result);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(load(emptyBack, emptyBytes), 1);
  EXPECT_EQ(emptyBack.getTotalSamFiles(), 0);
  EXPECT_EQ(emptyBack.getCurrentSamFileID(), -1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceVolumSourceCoherenceImage09File, ChecksTagAndVersion) {
  const Blob body = setRecord(20100928);
  // Measured by writing a tag and a version, so the test needn't know how long a stored string is.
  // Everything after this offset is reused behind other tags and versions.
  const size_t headLength = Bytes().str("MESRCDATAFACE").i32(0).b.size();
  // A null message means a refusal without a box: an unknown tag is announced, an unknown version
  // isn't. One tag is accepted in lower case, while ctfsamdata fails where CTFSAMDATA passes.
  // Version 20100927 lies between two accepted ones and is still refused, so a version has to
  // match exactly.
  struct Case {
    const char* tag;
    int version;
    int result;
    const char* message;
  } cases[] = {
      {"mesrcdataface", 20100928, 1, nullptr},
      {"CTFSAMDATA", 20100928, 1, nullptr},
      {"ctfsamdata", 20100928, 0, kUnknown},
      {"VLMSRCNTWK", 20100928, 0, kUnknown},
      {"MESRCDATAFACE", 20130328, 0, nullptr},
      {"MESRCDATAFACE", 20100927, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder boxes;
    Bytes b;
    b.str(c.tag).i32(c.version).raw(body.data() + headLength, body.size() - headLength);
    Set set;
    // One image and a separation of 9 mark the state before the load; both must still be there
    // after a refusal.
    set.addSam3Dqv(new Image, false);
    set.minSeparatT = 9;
    EXPECT_EQ(load(set, b.b), c.result);
    if (c.result) {
      // The two slots of the record replace the image that was there; adding to it would give 3.
      EXPECT_EQ(set.getTotalSamFiles(), 2);
      continue;
    }
    EXPECT_EQ(set.getTotalSamFiles(), 1);
    EXPECT_EQ(set.minSeparatT, 9.0);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

// Every cut of every version ends in 0 or the archive's exception, and the set as it was.
TEST(FaceVolumSourceCoherenceImage09File, ARecordCutShortLeavesTheSetAsItWas) {
  for (int version : {20070213, 20100926, 20100928}) {
    const Blob full = setRecord(version);
    // Tries each length from nothing up to one byte short of the full record, so a cut falls
    // inside every field once.
    for (size_t n = 0; n < full.size(); ++n) {
      SCOPED_TRACE(testing::Message() << version << " " << n);
      testsupport::MessageBoxRecorder boxes;
      Set set;
      // The set owns this image; the raw pointer is kept only to compare addresses, since an equal
      // but newly made image would not count as unchanged.
      auto* kept = new Image;
      set.addSam3Dqv(kept, false);
      set.displayOption = 9;
      int result = -1;
      try {
        result = load(set, Blob(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
      } catch (const CArchiveException&) {
        result = 0;
      }
      EXPECT_EQ(result, 0);
      ASSERT_EQ(set.getTotalSamFiles(), 1);
      EXPECT_EQ(set.samFiles[0], kept);
      EXPECT_EQ(set.displayOption, 9);
    }
  }
}

// Counts the set cannot hold or the bytes cannot hold are refused before anything is made.
TEST(FaceVolumSourceCoherenceImage09File, RefusesCountsItCannotHold) {
  const Blob full = setRecord(20100928);
  // The slot count comes right after the tag and the version.
  const size_t countAt = Bytes().str("MESRCDATAFACE").i32(0).b.size();
  // The record gives the count a second time, 16 bytes into the tail piece, and the current index
  // again in the four bytes after it. Both offsets depend on the fixture's layout and must move
  // with it.
  const size_t secondCountAt = full.size() - fixture("nwset_20100928_tail.bin").size() + 4 + 12;
  // 100 is just past the 99 images a set takes, -1 would pass a test of the upper limit alone, and
  // 0x7FFFFFFF would overflow if anything were added to it. Both places of the count have to be
  // checked.
  struct Case {
    size_t at;
    int32_t value;
    const char* message;
  } cases[] = {
      {countAt, 100, "The source network imaging file holds more networks than a set can take!"},
      {countAt, -1, "The source network imaging file holds more networks than a set can take!"},
      {countAt, 0x7FFFFFFF, "The source network imaging file holds more networks than a set can take!"},
      {secondCountAt, 100, "The source network imaging file holds more networks than a set can take!"},
      {secondCountAt, -1, "The source network imaging file holds more networks than a set can take!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at << " " << c.value);
    testsupport::MessageBoxRecorder boxes;
    Blob bytes = full;
    // Copied bytewise because the offset need not be aligned for a 32-bit integer.
    std::memcpy(bytes.data() + c.at, &c.value, 4);
    Set set;
    EXPECT_EQ(load(set, bytes), 0);
    EXPECT_EQ(set.getTotalSamFiles(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
  }
  // The count given again is the one the set takes; the slots it adds stay empty.
  {
    testsupport::MessageBoxRecorder boxes;
    Blob bytes = full;
    const int32_t second = 5;
    std::memcpy(bytes.data() + secondCountAt, &second, 4);
    Set set;
    Set reference;
    ASSERT_EQ(load(reference, full), 1);
    // Makes sure that the loop below has added slots to look at; the fixture has two, which leaves
    // slots 2, 3 and 4.
    ASSERT_LT(reference.getTotalSamFiles(), 5);
    EXPECT_EQ(load(set, bytes), 1);
    EXPECT_EQ(set.getTotalSamFiles(), 5);
    for (int i = reference.getTotalSamFiles(); i < 5; ++i) EXPECT_EQ(set.samFiles[i], nullptr) << i;
    EXPECT_EQ(boxes.count(), 0u);
  }
  // The current index given again is the one the set takes.
  {
    testsupport::MessageBoxRecorder boxes;
    Blob bytes = full;
    const int32_t second = 0;
    // The fixture's index is 1, so reading 0 shows that the later value wins.
    std::memcpy(bytes.data() + secondCountAt + 4, &second, 4);
    Set set;
    EXPECT_EQ(load(set, bytes), 1);
    EXPECT_EQ(set.crntSamFileID, 0);
    EXPECT_EQ(boxes.count(), 0u);
  }
  // 98 slots said but only the bytes of the two there.
  {
    testsupport::MessageBoxRecorder boxes;
    // 98 is within what a set can take, so the refusal has to come from comparing the count with
    // the bytes that are left. It must be a return value with one box, as nothing here catches an
    // exception.
    Blob bytes = Bytes().str("MESRCDATAFACE").i32(20100928).i32(98).i32(0).i32(0).b;
    Set set;
    EXPECT_EQ(load(set, bytes), 0);
    EXPECT_EQ(boxes.count(), 1u);
  }
}

TEST(FaceVolumSourceCoherenceImage09File, OpenIsHonestAndKeepsTheSetOnFailure) {
  testsupport::TempDir dir;
  const std::string good = dir.path() + "/good.vsnt";
  const std::string cut = dir.path() + "/cut.vsnt";
  const std::string wrongTag = dir.path() + "/tag.vsnt";
  const Blob record = setRecord(20100928);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is opened for reading.
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(record.data()), record.size());
  std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(record.data()), record.size() / 2);
  const Blob other = Bytes().str("SRCCOHFACE").i32(1).b;
  std::ofstream(wrongTag, std::ios::binary).write(reinterpret_cast<const char*>(other.data()), other.size());
  // The cut file ends in a message box here, whereas the serializer alone may throw. A file that
  // doesn't exist gives 0 and no box from the set.
  struct Case {
    std::string path;
    int result;
    const char* message;
  } cases[] = {
      {good, 1, nullptr},
      {cut, 0, "Open volumetric source network file error: the file is damaged or cut short!"},
      {wrongTag, 0, kUnknown},
      {dir.path() + "/missing.vsnt", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testsupport::MessageBoxRecorder boxes;
    Set set;
    set.addSam3Dqv(new Image, false);
    EXPECT_EQ(set.openFaceVlmSrcNetwk(CString(c.path.c_str())), c.result);
    // Two slots come from the record, one is the image from before; any other number means a mixed
    // state.
    EXPECT_EQ(set.getTotalSamFiles(), c.result ? 2 : 1);
    EXPECT_EQ(boxes.count(), c.message ? 1u : 0u);
    if (c.message) EXPECT_EQ(boxes.last(), c.message);
  }
  // Through the file dialog: its filter, and Cancel.
  testsupport::FileDialogScript files;
  // The scripted answers are used up in this order, so the first call below is cancelled and the
  // second opens the good file.
  files.cancel();
  files.choose(CString(good.c_str()));
  Set set;
  EXPECT_EQ(set.openFaceVlmSrcNetwkStd(), 0);
  EXPECT_EQ(set.openFaceVlmSrcNetwkStd(), 1);
  EXPECT_EQ(set.getTotalSamFiles(), 2);
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_EQ(files.requests()[0].filter, CString("Volumetric Source networks(*.vsnt)|*.vsnt|All Files(*.*)|*.*||"));
  EXPECT_TRUE(files.requests()[0].open);
}

TEST(FaceVolumSourceCoherenceImage09File, SavesThroughTheDialogAndAppendsTheExtension) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Set set;
  fillFixtureSet(set);
  // An empty name makes the save dialog propose the default name. The set keeps that name even
  // though the first dialog is cancelled.
  set.faceName = "";
  const std::string bare = dir.path() + "/net";
  // Has the extension in the middle of its name. It must be written exactly as chosen, while the
  // bare name gets .vsnt added.
  const std::string inner = dir.path() + "/a.vsnt.bak";
  testsupport::FileDialogScript files;
  files.cancel();
  files.choose(CString(bare.c_str()));
  files.choose(CString(inner.c_str()));
  EXPECT_EQ(set.saveFaceVlmSrcNetwkStd(), 0);
  EXPECT_EQ(set.faceName, CString("Volumetric Source Network.vsnt"));
  EXPECT_EQ(set.saveFaceVlmSrcNetwkStd(), 1);
  EXPECT_EQ(set.saveFaceVlmSrcNetwkStd(), 1);
  ASSERT_EQ(files.requests().size(), 3u);
  EXPECT_FALSE(files.requests()[0].open);
  EXPECT_EQ(files.requests()[0].fileName, CString("Volumetric Source Network.vsnt"));
  EXPECT_TRUE(std::filesystem::exists(bare + ".vsnt"));
  EXPECT_FALSE(std::filesystem::exists(bare));
  EXPECT_TRUE(std::filesystem::exists(inner));
  std::ifstream in(inner, std::ios::binary);
  // The content is compared too, so a file that merely exists isn't enough.
  EXPECT_EQ(Blob(std::istreambuf_iterator<char>(in), {}), setRecord(20100928));
  EXPECT_EQ(boxes.count(), 0u);
}

// A save that cannot be written says so and leaves the file on disk as it was.
TEST(FaceVolumSourceCoherenceImage09File, AFailedSaveKeepsTheFileOnDisk) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  Set set;
  fillFixtureSet(set);
  // The parent folders don't exist, so the file can't be created.
  const std::string missing = dir.path() + "/no/such/folder/a.vsnt";
  EXPECT_EQ(set.saveFaceVlmSrcNetwk(CString(missing.c_str())), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Save volumetric source network file error: ") + CString(missing.c_str()));
  // A target that cannot be replaced (a folder of that name) stays, and nothing is left beside it.
  const std::string folder = dir.path() + "/kept.vsnt";
  std::filesystem::create_directory(folder);
  // With a file inside, the folder can't be replaced by simply removing an empty directory.
  std::ofstream(folder + "/inside") << "old";
  boxes.clear();
  EXPECT_EQ(set.saveFaceVlmSrcNetwk(CString(folder.c_str())), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_TRUE(std::filesystem::exists(folder + "/inside"));
  // The only entry left must be the folder itself; a leftover temporary file next to it would make
  // this 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(FaceVolumSourceCoherenceImage09File, DeletesImagesAndKeepsTheCurrentIndexInTheList) {
  Set set;
  // An index of -1 stands for the current image, and an empty set has none. The result is the
  // number of images left, as the calls below show.
  EXPECT_EQ(set.deleteCtfSamFile(-1), 0);
  set.addSam3Dqv(new Image, false);
  EXPECT_EQ(set.deleteCtfSamFile(-1), 0);
  EXPECT_EQ(set.getCurrentSamFileID(), -1);
  Image* images[3];
  for (Image*& image : images) {
    image = new Image;
    set.addSam3Dqv(image, false);
  }
  // Deleting slot 0 of three moves the others down by one. The index stays 1, so the current image
  // changes from images[1] to images[2].
  set.crntSamFileID = 1;
  EXPECT_EQ(set.deleteCtfSamFile(0), 2);
  EXPECT_EQ(set.samFiles[0], images[1]);
  EXPECT_EQ(set.samFiles[1], images[2]);
  EXPECT_EQ(set.samFiles[2], nullptr);
  EXPECT_EQ(set.getCurrentSamFileID(), 1);
  EXPECT_EQ(set.deleteCtfSamFile(5), 2);  // outside: nothing
  // Deletes images[2] at index 1, the last slot, so the index has to step back to 0. The result is
  // 0 although one image is left, so unlike deleteCtfSamFile it doesn't return the count.
  EXPECT_EQ(set.deleteCurrentCtfSamFile(), 0);
  EXPECT_EQ(set.getTotalSamFiles(), 1);
  EXPECT_EQ(set.getCurrentSamFileID(), 0);
  EXPECT_EQ(set.samFiles[0], images[1]);
}
