/*
 * Runs dipole files through the import and checks the dipoles, spheres, fiducials and messages
 * that result. Two text formats are covered: CTF files made of named sections, and 4D/MSI tables
 * that start at a Latency header. The fixture gives each test a temporary folder, into which write
 * and copyFixture put the input before import reads it. A MessageBoxRecorder made before the
 * import answers its questions and keeps the texts for comparison. Expected values come from a
 * JSON reference or are worked out by hand from short inline files.
 */
#include "source/dipole/DipoleFace.h"

#include "source/dipole/tests/TestData.h"
#include "testsupport/Json.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::json::Value;

// The file is read again on each call. Opening it is not checked separately; a file that cannot be
// read leaves an empty text, which is not valid JSON.
Value expectedDipoles() {
  std::ifstream in(dipoleTestData("dipoles.json"));
  std::stringstream text;
  text << in.rdbuf();
  Value v;
  EXPECT_TRUE(testsupport::json::parse(text.str(), v));
  return v;
}

// The allowance grows with the reference: for 50 with rtol 1e-6 and atol 1e-9 it is 5.0001e-5.
// Near zero the relative part vanishes and atol alone decides.
void expectNear(double ours, double reference, double rtol, double atol, const char* what, int i) {
  EXPECT_NEAR(ours, reference, atol + rtol * std::fabs(reference)) << what << " of dipole " << i;
}

class DipoleImport : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes that run side by side, and tests within one
    // process, from sharing files.
    folder = fs::temp_directory_path() / ("dipole_import_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  CString write(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends as given. The unnamed stream is closed at the end of this
    // statement, so the file is complete before its path is returned. Writing the same name again
    // replaces the contents, which the loops below rely on.
    std::ofstream(folder / name, std::ios::binary) << text;
    return CString((folder / name).string());
  }
  CString copyFixture(const std::string& name) {
    // copy_file throws when the target exists, so a fixture can be copied once per test.
    fs::copy_file(dipoleTestData(name), folder / name);
    return CString((folder / name).string());
  }
  // Passing false leaves out the question about importing all files of the folder; the test of
  // that question calls importDipoleX itself.
  int import(CDipoleFaceqv& set, CString path) { return set.importDipoleX(path, false); }

  // The imported dipoles against MNE's: 10 (y, z, x) of the cm values, rotated unit orientations.
  void expectMneDipoles(const CDipoleFaceqv& set, bool latencies, bool fitErrors) {
    // The two flags leave out latency and fit error where the caller checks them itself, as the
    // fixed-dipole test does with a wider fit-error tolerance.
    const Value ref = expectedDipoles();
    // A wrong count must stop here, before the loop reads reference entries or dipole slots that
    // do not match. ASSERT returns from this helper alone, so the calling test carries on.
    ASSERT_EQ(set.totalDipoles, static_cast<int>(ref["dipoles"].size()));
    for (int i = 0; i < set.totalDipoles; ++i) {
      const Value& r = ref["dipoles"][static_cast<size_t>(i)];
      const CDipolesqv* d = set.dipoles[i];
      for (int a = 0; a < 3; ++a) {
        expectNear(d->position[a], r["position"][static_cast<size_t>(a)].number, 1e-6, 1e-9, "position", i);
        expectNear(d->orientation[a], r["orientation"][static_cast<size_t>(a)].number, 1e-5, 1e-6, "orientation", i);
      }
      expectNear(d->moment, r["moment"].number, 1e-6, 1e-9, "moment", i);
      if (latencies) expectNear(d->latency, r["latency"].number, 1e-6, 1e-9, "latency", i);
      if (fitErrors) expectNear(d->fitError, r["fitError"].number, 1e-5, 1e-5, "fit error", i);
      // Dipole numbers start at 1 while slots start at 0.
      EXPECT_EQ(d->number, i + 1);
    }
  }

  fs::path folder;
};

}  // namespace

TEST_F(DipoleImport, CtfFixedDipolesMatchMne) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  EXPECT_EQ(import(set, copyFixture("fixed.dip")), 1);
  expectMneDipoles(set, false, false);
  EXPECT_EQ(set.dipoles[0]->label, "D1");
  EXPECT_EQ(set.locationUnitCode, 3);
  EXPECT_EQ(set.momentInNAm, 1);
  EXPECT_EQ(set.megOnlyModel, 1);
  // Header texts keep their leading blanks, so comparing them with the bare name would fail.
  EXPECT_EQ(set.mriFileName, "   sim.mri");
  EXPECT_EQ(set.fileInfo, "   3");
  EXPECT_EQ(set.patientName, "   sim");
  // The fit information (decimal fit errors) and the flags of the same file.
  const Value ref = expectedDipoles();
  // The ids rise by one per dipole, from 30 and from 40, so a fit-information line assigned to the
  // wrong dipole would show at once.
  for (int i = 0; i < set.totalDipoles; ++i) {
    const CDipolesqv* d = set.dipoles[i];
    EXPECT_EQ(d->id, i + 30);
    EXPECT_EQ(d->secondId, i + 40);
    expectNear(d->latency, ref["dipoles"][static_cast<size_t>(i)]["latency"].number, 1e-6, 1e-9, "latency", i);
    expectNear(d->fitError, ref["dipoles"][static_cast<size_t>(i)]["fitError"].number, 1e-4, 1e-3, "fit error", i);
  }
  const float green[3] = {0, 1, 0};
  EXPECT_EQ(std::vector<float>(set.dipoles[1]->colourRGB, set.dipoles[1]->colourRGB + 3),
            std::vector<float>(green, green + 3));
  EXPECT_EQ(set.dipoles[0]->displayKind, 1);
  // Sphere: cm to mm in the system's axes; no MRI fiducials, so the head points lie on it.
  EXPECT_EQ(set.megSphereRead, 1);
  EXPECT_DOUBLE_EQ(set.megSphere.centreX, -2.5);
  EXPECT_DOUBLE_EQ(set.megSphere.centreY, 40.0);
  EXPECT_DOUBLE_EQ(set.megSphere.centreZ, 5.0);
  EXPECT_DOUBLE_EQ(set.megSphere.radius, 85.0);
  EXPECT_EQ(set.headSphere.centreX, 0.0);
  EXPECT_EQ(set.headSphere.radius, 85.0);
  double x, y, z;
  set.headFiducials.getNasion(x, y, z);
  // The nasion lies on the head sphere, which is centred at x = 0 with radius 85, so its z equals
  // the radius.
  EXPECT_EQ(z, 85.0);
  EXPECT_EQ(boxes.last(), "Total imported dipoles:6 (0-6)\n");
  // Raw backups were taken of the imported positions.
  EXPECT_EQ(set.dipoles[5]->rawPosition.radius, 1.0);
}

TEST_F(DipoleImport, CtfMovingDipolesMatchMneWhenAccepted) {
  for (bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    testsupport::MessageBoxRecorder boxes(IDNO);
    boxes.answer(accept ? IDYES : IDNO);
    CDipoleFaceqv set;
    // The second round reuses the file copied by the first, as copying it again would throw.
    const CString path = accept ? copyFixture("moving.dip") : CString((folder / "moving.dip").string());
    EXPECT_EQ(import(set, path), 1);
    EXPECT_EQ(boxes.texts().front(), "This is moving dipoles, would you like to import?");
    if (!accept) {
      // Refusing leaves the set empty, yet the import still returned 1: the return value does not
      // say that dipoles were added.
      EXPECT_EQ(set.totalDipoles, 0);
      continue;
    }
    expectMneDipoles(set, true, true);
    EXPECT_EQ(set.dipoles[2]->id, 32);  // the fit information of the file has the last word
    EXPECT_EQ(set.dipoles[2]->label, "M3");
  }
}

// Moving dipoles replace the fixed ones of the same file; a Dipole_Flags section longer than the
// file's dipoles is reported and creates no dipole.
TEST_F(DipoleImport, CtfSectionsOfOneFile) {
  // After the colon come the position, the orientation, the moment and the label. Positions are in
  // the unit named by the comment line, here cm.
  const std::string fixed = "Dipoles\n{\n// (cm) (nAm)\n1 : 1.0 2.0 3.0   0 0 1   20.5  D1\n2 : 1 1 1 1 0 0 5 D2\n}\n";
  const std::string moving = "Fit_Results\n{\n// (cm) (nAm) (s)\n1: 4 5 0.010  1 2 3  0 0 1  7  2.5\n}\n";
  // Three flag lines are one more than the two dipoles of the fixed section, which is what brings
  // up the complaint.
  const std::string flags = "Dipole_Flags\n{\n1: 2 1 0 0 0\n2: 2 1 0 0 0\n3: 2 1 0 0 0\n}\n";
  // Each case gives the answer for its message boxes, the number of dipoles left and the full list
  // of messages. The lists are compared whole and in order, so one extra box fails the case as
  // surely as an absent one.
  struct Case {
    const char* name;
    std::string text;
    int answer;
    int total;
    std::vector<std::string> messages;
  } cases[] = {
      {"fixed", fixed, IDNO, 2, {"Total imported dipoles:2 (0-2)\n"}},
      {"moving replaces fixed", fixed + moving, IDYES, 1,
       {"This is moving dipoles, would you like to import?", "Total imported dipoles:1 (0-1)\n"}},
      {"moving refused keeps fixed", fixed + moving, IDNO, 2,
       {"This is moving dipoles, would you like to import?", "Total imported dipoles:2 (0-2)\n"}},
      {"too many flag lines", fixed + flags, IDNO, 2,
       {"It seems the CTF dipole file is not correct!", "Total imported dipoles:2 (0-2)\n"}},
      {"no unit header", "Dipoles\n{\n1 : 1.0 2.0 3.0   0 0 1   20.5  D1\n}\n", IDNO, 1,
       {"Can't find dipole location unit is cm or mm!", "Total imported dipoles:1 (0-1)\n"}},
      {"names match without case", "dipoles\n{\n// (cm)\n1 : 1 2 3 0 0 1 2 A\n}\n", IDNO, 1,
       {"Total imported dipoles:1 (0-1)\n"}},
      {"a trailing blank is no section name", "Dipoles \n{\n// (cm)\n1 : 1 2 3 0 0 1 2 A\n}\n", IDNO, 0,
       {"Total imported dipoles:0 (0-0)\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes(c.answer);
    CDipoleFaceqv set;
    // These files have no MEG sphere. Without this flag the import would try to place the head
    // points and add its message about the sphere to each list.
    set.ctfFiducialsFixed = true;
    EXPECT_EQ(import(set, write("case.dip", c.text)), 1);
    EXPECT_EQ(set.totalDipoles, c.total);
    std::vector<std::string> texts;
    for (const CString& t : boxes.texts()) texts.push_back(t.toUtf8());
    EXPECT_EQ(texts, c.messages);
    // Slots past the total must be null, not merely uncounted. When one moving dipole replaces two
    // fixed ones, slot 1 has to be emptied; likewise the third flag line must leave slot 2 empty.
    for (int i = c.total; i < 5; ++i) EXPECT_EQ(set.dipoles[i], nullptr);
  }
}

TEST_F(DipoleImport, CtfFixedDipoleValuesAndUnits) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  set.ctfFiducialsFixed = true;
  import(set, write("one.dip", "Dipoles\n{\n// Px(cm) Q(nAm)\n1 : 1.0 2.0 3.0   0 0 1   20.5  D1\n}\n"));
  ASSERT_EQ(set.totalDipoles, 1);
  const CDipolesqv* d = set.dipoles[0];
  // File order x, y, z becomes y, z, x, and cm become mm: (1, 2, 3) turns into (20, 30, 10). The
  // orientation is reordered the same way, so (0, 0, 1) has its 1 at index 1.
  EXPECT_DOUBLE_EQ(d->position[0], 20);
  EXPECT_DOUBLE_EQ(d->position[1], 30);
  EXPECT_DOUBLE_EQ(d->position[2], 10);
  EXPECT_DOUBLE_EQ(d->orientation[1], 1);
  EXPECT_DOUBLE_EQ(d->moment, 20.5);
  EXPECT_EQ(d->label, "D1");
}

// A coordinate beyond 300 mm either way asks; No skips the dipole.
TEST_F(DipoleImport, ImplausibleLocationsAsk) {
  // The values are in cm: 31 is 310 mm and passes the limit of 300 in either direction, while 29.9
  // is 299 mm and is taken without a question.
  struct Case {
    const char* x;
    int answer;
    int total;
    bool asked;
  } cases[] = {{"31", IDNO, 0, true}, {"-31", IDNO, 0, true}, {"31", IDYES, 1, true}, {"29.9", IDNO, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    testsupport::MessageBoxRecorder boxes(c.answer);
    CDipoleFaceqv set;
    set.ctfFiducialsFixed = true;
    import(set, write("far.dip", std::string("Dipoles\n{\n// (cm)\n1 : ") + c.x + " 0 0  1 0 0  1 F\n}\n"));
    EXPECT_EQ(set.totalDipoles, c.total);
    // Find returning 0 means that the text starts with the question. When nothing is asked,
    // another message comes first, so front() still has an element to read.
    EXPECT_EQ(boxes.texts().front().Find("It seems the dipole location is wrong") == 0, c.asked);
    // The same coordinate goes through the table format too, with a recorder of its own so that
    // front() is the first box of this import.
    testsupport::MessageBoxRecorder boxes4(c.answer);
    CDipoleFaceqv set4;
    import(set4, write("far.txt", std::string("Latency\n1 ") + c.x + " 0 0 1 0 0 1 0 0 0.9 0 1 a b c 2 L\n"));
    EXPECT_EQ(set4.totalDipoles, c.total);
    EXPECT_EQ(boxes4.texts().front().Find("It seems the dipole location is wrong") == 0, c.asked);
  }
}

TEST_F(DipoleImport, CtfSphereAndFiducials) {
  const std::string sphere = "MEG_Sphere\n{\nORIGIN_X: 0.0\nORIGIN_Y: 0.0\nORIGIN_Z: 4.0\nRADIUS: 8.0\n}\n";
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  // The volume's size and voxel spacing have to be set before the import, because the fiducials
  // are converted with them while the file is read.
  set.setDimensionXYZ(256, 256, 256);
  set.setSpaceXYZ(1.0, 1.0, 1.0);
  const std::string fids = "Fid_Points\n{\nNASION: 128 100 60\nLEFT_EAR: 200 130 128\nRIGHT_EAR: 56 130 128\n}\n";
  import(set, write("a.dip", sphere + fids));
  double x, y, z;
  set.mriFiducials.getNasion(x, y, z);
  // The MRI point is (x, 256 - third, 256 - second): 128 100 60 gives (128, 196, 156).
  EXPECT_EQ(x, 128.0);
  EXPECT_EQ(y, 196.0);
  EXPECT_EQ(z, 156.0);
  // Head points: millimetres from the ear midpoint with the volume's voxel size.
  set.headFiducials.getLeftEar(x, y, z);
  // The ears convert to (200, 128, 126) and (56, 128, 126), with midpoint (128, 128, 126). Head x
  // runs the other way, so the left ear is at 128 - 200 = -72. The nasion is at y = 196 - 128 = 68
  // and z = 156 - 126 = 30.
  EXPECT_DOUBLE_EQ(x, -72.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
  set.headFiducials.getNasion(x, y, z);
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_DOUBLE_EQ(y, 68.0);
  EXPECT_DOUBLE_EQ(z, 30.0);
  EXPECT_EQ(set.headSphere.radius, 80.0);
  // A second file whose sphere lies 4 mm away keeps the first one.
  boxes.clear();
  import(set, write("b.dip", "MEG_Sphere\n{\nORIGIN_X: 0.0\nORIGIN_Y: 0.4\nORIGIN_Z: 4.0\nRADIUS: 8.0\n}\n"));
  // The origins differ by 0.4 cm, which is 4 mm and over the limit of 3 mm. The old sphere stays,
  // and the user is told.
  EXPECT_EQ(boxes.texts().front(), "The different between new and old sphere model > 3 mm");
  EXPECT_DOUBLE_EQ(set.megSphere.centreX, 0.0);
  // Without a sphere no head points can be placed.
  boxes.clear();
  CDipoleFaceqv bare;
  import(bare, write("c.dip", "Dipoles\n{\n// (cm)\n1 : 1 2 3 0 0 1 2 A\n}\n"));
  EXPECT_EQ(boxes.texts().front(), "Can't set CTF dipole fiducial points without MEG sphere");
}

TEST_F(DipoleImport, FixedFiducialsSurviveImports) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  // With this flag the head points and head sphere set below belong to the user: a file's sphere
  // may not replace them. An import that ignored it would leave a radius of 90.
  set.ctfFiducialsFixed = true;
  set.headFiducials.setNasionf(1, 2, 3);
  set.headSphere.setSphere(4, 5, 6, 7);
  // The second round meets the MEG sphere that the first one read, so the flag is tested both with
  // and without an earlier sphere.
  for (int i = 0; i < 2; ++i)
    import(set, write("s.dip", "MEG_Sphere\n{\nORIGIN_X: 1\nORIGIN_Y: 1\nORIGIN_Z: 1\nRADIUS: 9\n}\n"));
  double x, y, z;
  set.headFiducials.getNasion(x, y, z);
  EXPECT_EQ(z, 3.0);
  EXPECT_EQ(set.headSphere.radius, 7.0);
}

TEST_F(DipoleImport, SecondImportCountsOnlyItsDipoles) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  set.ctfFiducialsFixed = true;
  const CString path = write("t.dip", "Dipoles\n{\n// (cm)\n1 : 1 2 3 0 0 1 2 A\n2 : 1 2 3 0 0 1 2 B\n}\n");
  import(set, path);
  import(set, path);
  // importFirst is the first slot of this import and importEnd is one past its last, so 4 - 2
  // gives the two dipoles in the message.
  EXPECT_EQ(set.importFirst, 2);
  EXPECT_EQ(set.importEnd, 4);
  EXPECT_EQ(boxes.last(), "Total imported dipoles:2 (2-4)\n");
  // Numbering runs on over the whole set and does not restart for each file.
  EXPECT_EQ(set.dipoles[3]->number, 4);
}

TEST_F(DipoleImport, MsiTableMatchesMne) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  // Values unlike those in the table, so that the checks below show the head sphere being replaced
  // rather than left alone.
  set.headSphere.setSphere(1, 2, 3, 4);
  EXPECT_EQ(import(set, copyFixture("table.txt")), 1);
  expectMneDipoles(set, true, true);  // the legend row with numbers is not a dipole
  EXPECT_EQ(set.patientName, " sim patient");
  EXPECT_EQ(set.fileInfo, " sim.dip");
  EXPECT_EQ(set.dipoles[0]->label, "S1");
  EXPECT_FLOAT_EQ(set.dipoles[1]->importValues[0], 2.5f);
  EXPECT_FLOAT_EQ(set.dipoles[1]->importValues[1], 3.5f);
  EXPECT_EQ(set.headSphere.centreX, 0.0);
  EXPECT_EQ(set.headSphere.radius, 70.0);
  EXPECT_EQ(set.megSphere.radius, 70.0);
  EXPECT_EQ(boxes.last(), "Total imported dipoles:6 (0-6)\n");
}

TEST_F(DipoleImport, MsiRowValues) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  import(set, write("r.txt", "Disk Media: x\nsomething else\nLatency\n12.5 1 2 3 0 0 10 30 0 0 0.95 0 1 a b c 2\n"));
  ASSERT_EQ(set.totalDipoles, 1);
  const CDipolesqv* d = set.dipoles[0];
  // The table uses the same reordering and scaling as the CTF files: 1 2 3 in cm becomes (20, 30,
  // 10) in mm.
  EXPECT_DOUBLE_EQ(d->position[0], 20);
  EXPECT_DOUBLE_EQ(d->position[1], 30);
  EXPECT_DOUBLE_EQ(d->position[2], 10);
  EXPECT_DOUBLE_EQ(d->orientation[1], 1.0);  // made unit length
  EXPECT_DOUBLE_EQ(d->latency, 12.5);
  // The moment is its own column and is not multiplied by the length 10 of the orientation that
  // was normalised.
  EXPECT_DOUBLE_EQ(d->moment, 30);
  // The file gives a goodness of fit, and the error is the rest in percent: 100 * (1 - 0.95) = 5.
  // The tolerance is there because 0.95 has no exact binary form.
  EXPECT_NEAR(d->fitError, 5.0, 1e-5);
  // The row ends before the label column, so the default label of a new dipole remains.
  EXPECT_EQ(d->label, "Non");
}

// A legend line of the export is skipped even when it names a block's header: the table starts
// at the real header only.
TEST_F(DipoleImport, MsiLegendLinesStartNoBlock) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  import(set, write("l.txt", "Code Shape Latency legend\n"
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 a b c 1 L0\n"
                             "Dot Disk Media: legend\n"
                             "Latency\n"
                             "12.5 1 2 3 0 0 10 30 0 0 0.95 0 1 a b c 2 L1\n"));
  // The row labelled L0 has enough columns to be read as a dipole. A count of 1 therefore proves
  // that the word Latency in the legend line above it opened no table.
  ASSERT_EQ(set.totalDipoles, 1);
  EXPECT_EQ(set.dipoles[0]->label, "L1");
  // Comparing with a new set shows that the Disk Media legend line did not set the patient name
  // either.
  EXPECT_EQ(set.patientName, CDipoleFaceqv().patientName);
}

// Files that fit neither importer, or that are cut anywhere or hold endless lines, import what
// they hold and never crash.
TEST_F(DipoleImport, DamagedFilesNeverCrash) {
  {
    testsupport::MessageBoxRecorder boxes;
    CDipoleFaceqv set;
    // A third format with the .dip ending: it has no section that the import knows, so the import
    // finishes normally with nothing added.
    const std::string xfit = "# Neuromag xfit\n#   begin end X (mm) Y (mm) Z (mm) Q(nAm) Qx Qy Qz g/% chi2\n"
                             "  33.3 33.3 1.2 -3.4 55.6 100.0 1 2 3 80 10\n";
    EXPECT_EQ(import(set, write("xfit.dip", xfit)), 1);
    EXPECT_EQ(set.totalDipoles, 0);
    EXPECT_EQ(boxes.last(), "Total imported dipoles:0 (0-0)\n");
  }
  for (const char* fixture : {"fixed.dip", "moving.dip", "table.txt"}) {
    std::ifstream in(dipoleTestData(fixture), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last four characters are the extension. Keeping it makes each damaged copy go the same
    // way as the whole file.
    const std::string ext = std::string(fixture).substr(std::string(fixture).size() - 4);
    // Steps of 7 let the cuts fall at varying places: inside numbers, between fields and at line
    // ends. n = 0 gives an empty file.
    for (size_t n = 0; n <= whole.size(); n += 7) {
      // Answering Yes takes the import further, since moving dipoles and odd locations are then
      // accepted and not dropped.
      testsupport::MessageBoxRecorder boxes(IDYES);
      CDipoleFaceqv set;
      EXPECT_EQ(import(set, write("cut" + ext, whole.substr(0, n))), 1);
      ASSERT_LE(set.totalDipoles, 6) << fixture << " " << n;
    }
    testsupport::MessageBoxRecorder boxes(IDYES);
    CDipoleFaceqv set;
    std::string longLines = whole;
    // The digits go in without a line break, so they join whatever line is in the middle of the
    // file into one of over 100000 characters.
    longLines.insert(whole.size() / 2, std::string(100000, '7'));
    longLines += std::string(50000, ' ') + "\n" + std::string(70000, 'x');
    EXPECT_EQ(import(set, write("long" + ext, longLines)), 1);
    // One more than the six dipoles of the fixture is allowed, as the damaged middle may be read
    // as an additional row.
    EXPECT_LE(set.totalDipoles, 7);
  }
}

// Numbers are read in the C locale whatever the process locale says about the decimal point.
TEST_F(DipoleImport, CommaLocaleChangesNothing) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  if (!comma) {
    // The locale is not installed: build it into the test folder from the system's sources.
    const fs::path locales = folder / "locales";
    fs::create_directories(locales);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
      ::setenv("LOCPATH", locales.c_str(), 1);
      // LOCPATH has to be set before this second try, as it tells the C library to look in the
      // test folder.
      comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
  }
  if (!comma) {
    std::setlocale(LC_ALL, saved.c_str());
    GTEST_SKIP() << "no locale with a decimal comma can be made here";
  }
  // Without a decimal comma in force the imports below would pass and prove nothing.
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  testsupport::MessageBoxRecorder boxes(IDYES);
  CDipoleFaceqv ctf, msi, moving;
  import(ctf, copyFixture("fixed.dip"));
  import(moving, copyFixture("moving.dip"));
  import(msi, copyFixture("table.txt"));
  // The old locale comes back before the comparisons, so the reference file is not read under the
  // comma locale.
  std::setlocale(LC_ALL, saved.c_str());
  ::unsetenv("LOCPATH");
  expectMneDipoles(ctf, false, false);
  expectMneDipoles(moving, true, true);
  expectMneDipoles(msi, true, true);
  EXPECT_DOUBLE_EQ(ctf.megSphere.radius, 85.0);
}

TEST_F(DipoleImport, AllFilesOfTheFolderOnRequest) {
  const std::string row = "Latency\n1 1 2 3 0 0 1 5 0 0 0.9 0 1 a b c 2 R\n";
  write("a.txt", row);
  write("b.txt", row + "2 1 2 3 0 0 1 5 0 0 0.9 0 1 a b c 2 R\n");
  // Its extension differs from that of the chosen file. The expected totals count the tables
  // alone: one row in a.txt and two in b.txt make 3.
  write("c.dip", "not a table");
  for (int answer : {IDYES, IDNO}) {
    testsupport::MessageBoxRecorder boxes(answer);
    CDipoleFaceqv set;
    CString path((folder / "a.txt").string());
    EXPECT_EQ(set.importDipoleX(path, true), 1);
    EXPECT_EQ(boxes.texts().front(), "Would you like to select all files in the same fold?");
    EXPECT_EQ(set.totalDipoles, answer == IDYES ? 3 : 1);
  }
}

TEST_F(DipoleImport, CtfImportThroughTheFileDialog) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::FileDialogScript dialogs;
  // The script is used in order: the first import meets a cancelled dialog and returns 0, the
  // second gets the fixture and returns 1.
  dialogs.cancel();
  dialogs.choose(copyFixture("fixed.dip"));
  CDipoleFaceqv set;
  EXPECT_EQ(set.importCTFDipoles(), 0);
  EXPECT_EQ(set.importCTFDipoles(), 1);
  EXPECT_EQ(set.totalDipoles, 6);
  ASSERT_EQ(dialogs.requests().size(), 2u);
  EXPECT_TRUE(dialogs.requests()[0].open);
  EXPECT_EQ(dialogs.requests()[0].filter, "CTF Dipole Files(*.DIP)|*.DIP|All Files(*.*)|*.*||");
  EXPECT_TRUE(dialogs.requests()[0].flags & OFN_ALLOWMULTISELECT);
  EXPECT_EQ(boxes.last(), "Total imported dipoles:6 (0-6)\n");
}

// The dipole limit stops the table it is reached in, not the file: the sections after the table
// are still read.
TEST_F(DipoleImport, FullSetStopsTheTableButNotTheFile) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  CDipoleFaceqv set;
  set.ctfFiducialsFixed = true;
  // Slots are filled directly, leaving room for one dipole, and totalDipoles must then be set by
  // hand to match.
  for (int i = 0; i < CDipoleFace::kMaxDipoles - 1; ++i) set.dipoles[i] = new CDipolesqv;
  set.totalDipoles = CDipoleFace::kMaxDipoles - 1;
  const std::string text =
      "Dipoles\n{\n// (cm)\n1 : 1 2 3 0 0 1 2 A\n2 : 1 2 3 0 0 1 2 B\n3 : 1 2 3 0 0 1 2 C\n}\n"
      "Dipole_FitInfo\n{\n1: 30 40 0.050000 0 33.420 0 0 0 x\n}\n";
  EXPECT_EQ(import(set, write("full.dip", text)), 1);
  EXPECT_EQ(set.totalDipoles, CDipoleFace::kMaxDipoles);
  std::vector<std::string> texts;
  for (const CString& t : boxes.texts()) texts.push_back(t.toUtf8());
  // Row 1 takes the last slot, row 2 brings up the message and ends the table, so row 3 causes no
  // second message. The numbers in the text follow from a kMaxDipoles of 30000 and must change
  // with it.
  EXPECT_EQ(texts, (std::vector<std::string>{"No dipole space", "Total imported dipoles:1 (29999-30000)\n"}));
  const CDipolesqv* last = set.dipoles[CDipoleFace::kMaxDipoles - 1];
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->label, "A");
  EXPECT_EQ(last->id, 30);  // from the fit-information section after the table
  // The section gives the latency in seconds: 0.05 s is stored as 50 ms.
  EXPECT_DOUBLE_EQ(last->latency, 50.0);
}

// A dipole that cannot be made: "Not enough memory", and the table ends there; the dipoles held
// before, and a dipole an older layout left in the next slot, stay as they were.
TEST_F(DipoleImport, ADipoleThatCannotBeMadeEndsTheTable) {
  // Both formats are tried, each with two data rows, so there is a further row that could still be
  // read after the failure.
  const struct {
    const char* what;
    const char* name;
    const char* text;
  } cases[] = {
      {"CTF", "m.dip", "Dipoles\n{\n// (cm)\n1 : 1 2 3 0 0 1 2 A\n2 : 1 2 3 0 0 1 2 B\n}\n"},
      {"4D/MSI", "m.txt", "Disk Media: x\nsomething else\nLatency\n12.5 1 2 3 0 0 10 30 0 0 0.95 0 1 a b c 2\n"
                          "13.5 1 2 3 0 0 10 30 0 0 0.95 0 1 a b c 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CDipoleFaceqv set;
    set.ctfFiducialsFixed = true;
    ASSERT_EQ(set.addDipole(), 1);
    set.dipoles[0]->label = "held";
    // This dipole lies in slot 1 while totalDipoles is 1, so it is in the very slot the import
    // would fill next. Deleting it before the new one exists would lose it.
    set.dipoles[1] = new CDipolesqv;
    set.dipoles[1]->label = "left";
    const CString path = write(c.name, c.text);
    {
      // The failure is chosen by the size of a dipole, so the dipoles above had to be made first.
      // The block ends it before the checks run.
      testsupport::ThrowingAllocation fail(sizeof(CDipolesqv));
      import(set, path);
      // Guards against a pass in which the import never tried to make a dipole.
      EXPECT_TRUE(fail.happened());
    }
    std::vector<std::string> texts;
    for (const CString& t : boxes.texts()) texts.push_back(t.toUtf8());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Not enough memory");
    EXPECT_EQ(set.totalDipoles, 1);
    EXPECT_EQ(set.dipoles[0]->label, "held");
    ASSERT_NE(set.dipoles[1], nullptr);
    EXPECT_EQ(set.dipoles[1]->label, "left");
  }
}
