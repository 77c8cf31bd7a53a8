/*
 * Checks reading and writing of whole dipole sets, the text export and the choice of importer by
 * file name. The binary tests build the script's set with scriptSet, send it through
 * serializeDipolesFace or serializeObsolete20050630, and compare bytes or fields with the
 * fixtures. Failure cases start from a set that already holds a dipole and require it to survive.
 * The export tests work in a temporary folder with scripted dialog answers, which are used up in
 * the order they were queued.
 */
#include "source/dipole/DipoleFace.h"

#include "source/dipole/tests/ScriptDipole.h"
#include "source/dipole/tests/TestData.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <memory>
#include <unistd.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

// The set of the fixture script: its set fields and the dipoles D (number 7) and B (number 2).
std::unique_ptr<CDipoleFaceqv> scriptSet(bool withGap) {
  // The dipoles are handed to the set as raw pointers, and no test here deletes them.
  auto s = std::make_unique<CDipoleFaceqv>();
  CDipolesqv d = scriptDipole();
  CDipolesqv b = scriptDipole();
  // B differs from D in number, label, latency and position, so swapped or doubled dipoles show up
  // in the checks.
  b.number = 2, b.label = "B", b.latency = 50.0, b.position[0] = -1, b.position[1] = -2, b.position[2] = -3;
  s->dipoles[0] = new CDipolesqv(d);
  // totalDipoles counts slots, not dipoles: with slot 1 left null, two dipoles give a total of 3.
  if (withGap) {
    s->dipoles[2] = new CDipolesqv(b);
    s->totalDipoles = 3;
  } else {
    s->dipoles[1] = new CDipolesqv(b);
    s->totalDipoles = 2;
  }
  s->currentDipole = 1;
  s->spareValue = 0.5, s->showOrientationAll = 1;
  s->newDipolePosition[0] = 1.5, s->newDipolePosition[1] = 2.5, s->newDipolePosition[2] = 3.5;
  s->megSphereRead = 1, s->fileInfo = "info", s->patientName = "patient", s->mriFileName = "mri.mri";
  s->megOnlyModel = 1, s->locationUnitCode = 3, s->momentInNAm = 1, s->ctfFiducialsFixed = true;
  s->showCurrentDipoleOnly = 1, s->mergeRadius = 12.5f, s->showFiducialPoints = 0, s->showDipoleArray = 0;
  s->volumeDimensions[0] = 90, s->volumeDimensions[1] = 80, s->volumeDimensions[2] = 70;
  s->voxelSpacing[0] = 0.5, s->voxelSpacing[1] = 0.75, s->voxelSpacing[2] = 1.25;
  s->rotationSphere.centreX = 5, s->rotationSphere.centreY = 6, s->rotationSphere.centreZ = 7;
  s->headSphere.setSphere(1, 2, 3, 80);
  s->megSphere.setSphere(4, 5, 6, 90);
  return s;
}

// The 2001-11-18 record: the script's parts around two default fiducial-set archives.
std::vector<BYTE> set20011118Bytes() {
  // The fiducial parts come from the serializer itself rather than from a fixture. A change to the
  // fiducial layout therefore changes both sides of the comparison and is not caught here.
  CFiducialqv fids;
  const std::vector<BYTE> f = storeWith([&](CArchive& ar) { return fids.serialize(ar); });
  return Bytes(readDipoleFixture("set_20011118_head.bin")).append(f).append(f).append(
      readDipoleFixture("set_20011118_tail.bin")).b;
}

// The flags leave out what a layout does not carry. The names, merge radius and moment unit are
// checked for the tagged layout, and the MEG sphere for the untagged ones; its 5 and 90 come from
// setSphere(4, 5, 6, 90) in scriptSet.
void expectSetFields(const CDipoleFace& s, bool currentLayout, bool spheres) {
  EXPECT_EQ(s.currentDipole, 1);
  EXPECT_EQ(s.spareValue, 0.5);
  EXPECT_EQ(s.showOrientationAll, 1);
  EXPECT_EQ(s.newDipolePosition[2], 3.5);
  EXPECT_EQ(s.megSphereRead, 1);
  EXPECT_EQ(s.showDipoleArray, 0);
  EXPECT_EQ(s.volumeDimensions[0], 90);
  EXPECT_EQ(s.volumeDimensions[1], 80);
  EXPECT_EQ(s.volumeDimensions[2], 70);
  EXPECT_EQ(s.voxelSpacing[1], 0.75);
  if (currentLayout) {
    EXPECT_EQ(s.fileInfo, "info");
    EXPECT_EQ(s.patientName, "patient");
    EXPECT_EQ(s.mriFileName, "mri.mri");
    EXPECT_TRUE(s.ctfFiducialsFixed);
    EXPECT_EQ(s.mergeRadius, 12.5f);
    EXPECT_EQ(s.momentInNAm, 1);
  }
  if (spheres) {
    EXPECT_EQ(s.megSphere.centreY, 5.0);
    EXPECT_EQ(s.megSphere.radius, 90.0);
  }
}

}  // namespace

TEST(DipoleSetFile, ReadsEveryLayoutOfTheScript) {
  struct Case {
    const char* name;
    bool tagged;
    int total;
    // Slot expected to be null inside the list; a total of 3 with gap 1 means dipoles in slots 0
    // and 2.
    int gap;  // -1: none
    bool currentLayout;
  } cases[] = {
      {"set_20050629.bin", true, 3, 1, true},
      {"2001-11-18", false, 2, -1, false},
      {"set_20010901.bin", false, 2, -1, false},
      {"set_20010101.bin", false, 2, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    const std::vector<BYTE> bytes =
        std::string(c.name) == "2001-11-18" ? set20011118Bytes() : readDipoleFixture(c.name);
    ASSERT_FALSE(bytes.empty());
    CDipoleFaceqv s;
    for (int i = 0; i < 5; ++i) s.addDipole();  // an older file must not leave these behind
    // Preset to 1 so that an unreported remainder cannot pass as a fully read file.
    ULONGLONG left = 1;
    const int r = loadWith(
        bytes, [&](CArchive& ar) { return c.tagged ? s.serializeDipolesFace(ar) : s.serializeObsolete20050630(ar); },
        &left);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(s.totalDipoles, c.total);
    // Covers the slots past the new total up to index 5. With a total of 2, slots 2 to 4 held
    // dipoles before the load and must be null now, not merely lie beyond the count.
    for (int i = c.total; i < 6; ++i) EXPECT_EQ(s.dipoles[i], nullptr) << i;
    ASSERT_NE(s.dipoles[0], nullptr);
    expectScriptDipole(*s.dipoles[0], false);
    EXPECT_EQ(s.dipoles[0]->number, 7);
    // B sits in the last counted slot: index 2 in the file with a gap, index 1 in the others.
    const CDipolesqv* b = s.dipoles[c.total - 1];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->label, "B");
    EXPECT_EQ(b->position[2], -3.0);
    if (c.gap >= 0) {
      EXPECT_EQ(s.dipoles[c.gap], nullptr);
    }
    expectSetFields(s, c.currentLayout, !c.tagged);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(DipoleSetFile, WritesTheScriptsBytes) {
  // The tagged layout stores empty slots, so its fixture needs the set with the gap; the older
  // layout has no place for them.
  auto tagged = scriptSet(true);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return tagged->serializeDipolesFace(ar); }),
            readDipoleFixture("set_20050629.bin"));
  auto old = scriptSet(false);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return old->serializeObsolete20050630(ar); }), set20011118Bytes());
  // A list with a gap is written without it, and storing does not change the set.
  auto gapped = scriptSet(true);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return gapped->serializeObsolete20050630(ar); }), set20011118Bytes());
  EXPECT_EQ(gapped->totalDipoles, 3);
  EXPECT_EQ(gapped->dipoles[1], nullptr);
}

TEST(DipoleSetFile, CurrentLayoutRoundTripKeepsWhatItDoesNotHold) {
  auto s = scriptSet(true);
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return s->serializeDipolesFace(ar); });
  CDipoleFaceqv back;
  // Values the tagged record does not hold are set to something unusual first. They must come
  // through the load unchanged, where a reader that resets the whole set would wipe them.
  back.headSphere.setSphere(9, 9, 9, 9);
  back.rotationSphere.centreX = 3;
  back.show2DOverlap = 0;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serializeDipolesFace(ar); }), 1);
  expectSetFields(back, true, false);
  EXPECT_EQ(back.totalDipoles, 3);
  EXPECT_EQ(back.dipoles[1], nullptr);
  EXPECT_EQ(back.dipoles[2]->label, "B");
  EXPECT_EQ(back.headSphere.centreX, 9.0);
  EXPECT_EQ(back.rotationSphere.centreX, 3.0);
  EXPECT_EQ(back.show2DOverlap, 0);
  // The gap survives loading and is closed only by this explicit call, which brings the total from
  // 3 to 2.
  back.reSortDipoles();
  EXPECT_EQ(back.totalDipoles, 2);
}

// The tagged cases cross the two record types: a set's tag with the version of a single dipole is
// reported, and a single dipole's tag with the version of a set is refused silently. The untagged
// cases hold just a leading value that the older reader must reject with a message.
TEST(DipoleSetFile, WrongTagVersionOrLeadingValueChangeNothing) {
  struct Case {
    Bytes bytes;
    bool tagged;
    const char* message;
  } cases[] = {
      {Bytes().str("DIPOLESFACEQV").i32(20061206), true, "Wrong file format!"},
      {Bytes().str("DIPOLEQV").i32(20050629), true, nullptr},
      {Bytes().i32(2), false, "Dipole file format error"},
      {Bytes().i32(20050629), false, "Dipole file format error"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CDipoleFaceqv s;
    s.addDipole();
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return c.tagged ? s.serializeDipolesFace(ar)
                                                                           : s.serializeObsolete20050630(ar); }),
              0);
    EXPECT_EQ(boxes.count(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.last(), c.message);
    }
    EXPECT_EQ(s.totalDipoles, 1);
    EXPECT_NE(s.dipoles[0], nullptr);
  }
}

// Counts beyond the list's capacity or the bytes left are refused before anything is made.
TEST(DipoleSetFile, ImpossibleCountsAreRefused) {
  // Offset of the dipole count: it follows the tag, the version and one more 32-bit value.
  // Building that prefix avoids a fixed number that would depend on how the tag is encoded.
  const size_t countAt = Bytes().str("DIPOLESFACEQV").i32(20050629).i32(1).b.size();
  // 30001 is one above the capacity of 30000. 20000 would fit the list but needs more bytes than
  // the file has left, and the last two are a negative count and the largest int.
  for (int count : {30001, 20000, -1, 0x7FFFFFFF}) {
    SCOPED_TRACE(count);
    testsupport::MessageBoxRecorder boxes;
    Bytes b(readDipoleFixture("set_20050629.bin"));
    // Only the four count bytes are replaced, so the count is the sole reason for a refusal.
    std::memcpy(b.b.data() + countAt, &count, 4);
    CDipoleFaceqv s;
    s.addDipole();
    int r = -1;
    try {
      r = loadWith(b.b, [&](CArchive& ar) { return s.serializeDipolesFace(ar); });
    } catch (CArchiveException&) {
      r = 0;
    }
    EXPECT_EQ(r, 0);
    EXPECT_EQ(s.totalDipoles, 1);
    // The message is required whether the refusal came as 0 or as an exception.
    EXPECT_EQ(boxes.last(), "Dipole file format error");
  }
}

// A file cut at any byte ends in 0 or an archive exception, and the set keeps its dipoles.
TEST(DipoleSetFile, TruncationAtEveryByteLeavesTheSetAsItWas) {
  struct Case {
    const char* name;
    bool tagged;
  } cases[] = {{"set_20050629.bin", true}, {"2001-11-18", false}, {"set_20010901.bin", false},
               {"set_20010101.bin", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes all(std::string(c.name) == "2001-11-18" ? set20011118Bytes() : readDipoleFixture(c.name));
    for (size_t n = 0; n < all.b.size(); ++n) {
      testsupport::MessageBoxRecorder boxes;
      CDipoleFaceqv s;
      // Position y = 2 and the text "kept" mark the state before the load. Since they must survive
      // a cut at any byte, a reader may change the set only once the complete record has been
      // read.
      s.addDipoleF(1, 2, 3);
      s.fileInfo = "kept";
      int r = -1;
      try {
        r = loadWith(all.cut(n).b, [&](CArchive& ar) { return c.tagged ? s.serializeDipolesFace(ar)
                                                                          : s.serializeObsolete20050630(ar); });
      } catch (CArchiveException&) {
        r = 0;
      }
      // An assertion that ends the test keeps one broken layout from reporting a failure for each
      // remaining length.
      ASSERT_EQ(r, 0) << n;
      ASSERT_EQ(s.totalDipoles, 1) << n;
      ASSERT_EQ(s.dipoles[0]->position[1], 2.0) << n;
      ASSERT_EQ(s.fileInfo, "kept") << n;
    }
  }
}

// Gives each test a folder of its own and a set with one dipole. The process id and test name in
// the folder name keep parallel runs apart, and TearDown removes the folder with everything in it.
class DipoleExport : public testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("dipole_export_" + std::to_string(::getpid()) + "_" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    set.addDipole();
    CDipolesqv* d = set.dipoles[0];
    // The export of this dipole is compared byte by byte with export_one.txt, so changing an
    // exported value here requires a new fixture.
    d->id = 7, d->latency = 12.5, d->position[0] = 1, d->position[1] = 2, d->position[2] = 3;
    d->setDipoleOrientation(0, 0, 1);
    d->fitError = 0.2, d->moment = 15;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::vector<unsigned char> bytesOf(const std::filesystem::path& p) {
    // Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an
    // empty vector, which fails the comparison rather than throwing.
    std::ifstream in(p, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path folder;
  CDipoleFaceqv set;
};

TEST_F(DipoleExport, WritesTheUtf16LinesOfTheScript) {
  testsupport::FileDialogScript dialogs;
  // The name is chosen without an extension, and the export is expected to add ".txt".
  dialogs.choose(CString((folder / "dipoles").string()));
  EXPECT_EQ(set.exportExelFile(), 1);
  EXPECT_EQ(bytesOf(folder / "dipoles.txt"), readDipoleFixture("export_one.txt"));
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_FALSE(dialogs.requests()[0].open);
  EXPECT_EQ(dialogs.requests()[0].filter, "Text file(*.txt)|*.txt|All Files(*.*)|*.*||");
  EXPECT_TRUE(dialogs.requests()[0].flags & OFN_OVERWRITEPROMPT);
}

TEST_F(DipoleExport, ExtensionCancelAndFileErrors) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::FileDialogScript dialogs;
  // The queued answers serve the three export calls below in turn: a name that has an extension
  // already and is kept as it is, a cancelled dialog, and a path in a folder that does not exist.
  dialogs.choose(CString((folder / "dipoles.txt.bak").string()));
  dialogs.cancel();
  dialogs.choose(CString((folder / "missing" / "x.txt").string()));
  EXPECT_EQ(set.exportExelFile(), 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "dipoles.txt.bak"));
  EXPECT_EQ(set.exportExelFile(), 0);
  // Cancelling returns 0 like an error does, but without a message; the failed opening afterwards
  // is the one that reports.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(set.exportExelFile(), 0);
  EXPECT_EQ(boxes.last(), "File could not be opened ");
}

// A write that cannot be put in place (the target is a folder) fails and leaves nothing behind.
TEST_F(DipoleExport, AFailedExportLeavesNoTemporaryFile) {
  const auto target = folder / "taken.txt";
  // The folder is given contents so that it cannot be replaced by a file, which makes the last
  // step of the write fail.
  std::filesystem::create_directories(target / "inside");
  EXPECT_FALSE(set.writeExportFile(CString(target.string())));
  EXPECT_TRUE(std::filesystem::exists(target / "inside"));
  size_t entries = 0;
  // Adds 1 for every entry other than the target, so a leftover temporary file of whatever name
  // makes the count nonzero.
  for (const auto& e : std::filesystem::directory_iterator(folder)) entries += e.path() != target;
  EXPECT_EQ(entries, 0u);
}

TEST(DipoleImportChoice, ByExtension) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv s;
  // The match is case-sensitive: "a.Dip" is ignored without a message, while "a.DIP" below gets as
  // far as looking for the file. "ip" is shorter than an extension and must be handled without
  // reading before its start.
  for (const char* p : {"a.Dip", "ip", "a.dat", "a.Txt"}) {
    CString path(p);
    EXPECT_EQ(s.importDipoleX(path, false), 0) << p;
  }
  EXPECT_EQ(boxes.count(), 0u);
  CString missing("/nonexistent/a.DIP");
  EXPECT_EQ(s.importDipoleX(missing, false), 0);
  EXPECT_EQ(boxes.last(), "Find file:/nonexistent/a.DIP error \n");
}
