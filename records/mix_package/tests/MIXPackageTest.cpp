// The image package: its archive "CMIXPackageqv" (bytes built by hand, both versions, round trip,
// refusals, every cut), the SAM import, the 2D image operations and the hand-over to the report.
#include "records/mix_package/MIXPackage.h"

#include "afxui/CommonDialogs.h"
#include "readers/ctf_sam/FaceCtfSamReader.h"
#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"
#include "records/medimage_2d_recording/DlgMedImage2DRecord.h"
#include "records/medimage_report/DlgMedicalReportSetup.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

// The folder comes from the build as a string macro; turning it into a std::string first lets the
// + operators join it with the name.
std::string samPath(const char* name) { return std::string(SORAVEX_MIX_SAM_DATA) + "/" + name; }

// Answers the multi-file dialog of the SAM import with the given files (none: Cancel).
class SamFilesAnswer {
 public:
  // The handler captures this object as well as a copy of the paths, so the object must stay in
  // place for as long as the handler is installed.
  explicit SamFilesAnswer(std::vector<std::string> names) {
    std::vector<CString> paths;
    for (const std::string& n : names) paths.push_back(CString(samPath(n.c_str())));
    m_previous = afxui::setFileDialogHandler([this, paths](FileDialogRequest& r, CString& chosen) {
      // Recorded before the answer is filled in, so requests shows what the import asked for
      // (filter, flags) and not the paths handed back.
      requests.push_back(r);
      if (paths.empty()) return static_cast<int>(IDCANCEL);
      r.paths = paths;
      chosen = paths.front();
      return static_cast<int>(IDOK);
    });
  }
  // Puts back the handler found at construction. Answers that overlap, as in SamImportOnceOnly,
  // must therefore end in reverse order, which scopes give.
  ~SamFilesAnswer() { afxui::setFileDialogHandler(m_previous); }
  std::vector<FileDialogRequest> requests;

 private:
  FileDialogHandler m_previous;
};

// 2D images whose current record carries the values the package reads.
CDavAredar2DFaceqv* recordedImages(const char* name, long long healthID) {
  // Goes into a package's m_p2DImages, whose package deletes it. The tests assign it directly,
  // which deletes nothing, so the package must hold no 2D images at that point.
  auto* images = new CDavAredar2DFaceqv;
  images->m_pRecord = new CDavAredar2DRecordqv;
  images->m_pRecord->cMedImagePtntName = name;
  images->m_pRecord->uMedImagePtntHlthID = healthID;
  images->m_pRecord->cMedImageReporter = "Dr. Weiß";
  images->m_pRecord->cMedImageReportDiagnos01 = "左侧颞叶癫痫";
  images->m_pRecord->uMedImageID = 2024011509070001LL;
  return images;
}

// Source images of the given SAM files, imported through the package.
void importSources(CMIXPackageqv& package, std::vector<std::string> files) {
  // The import announces its file count in a message box. A recorder of its own takes that
  // message, so tests such as RefusedArchivesSayWhyAndChangeNothing can compare their recorder
  // with one exact text.
  MessageBoxRecorder boxes;
  SamFilesAnswer answer(std::move(files));
  // Needs a package without source images, since readFuvoX refuses a second import. A failure here
  // leaves only this helper; the calling test runs on.
  ASSERT_EQ(package.readFuvoX(), 1);
}

// The package is not const because storing also sets its m_bStored. result, when given, receives
// what serialize returned.
std::vector<BYTE> storePackage(CMIXPackageqv& package, int* result = nullptr) {
  return storeWith([&](CArchive& ar) { return package.serialize(ar); }, result);
}

// remaining, when given, receives the number of bytes left unread; 0 shows that the load consumed
// the whole archive. A CArchiveException can pass through, so the tests with cut or damaged bytes
// catch it around this call.
int loadPackage(CMIXPackageqv& package, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return loadWith(bytes, [&](CArchive& ar) { return package.serialize(ar); }, remaining);
}

// What follows depends on the version: 20050229 has a 2D flag and a source flag, each followed by
// its part when it is 1, while 20030630 ends after the 2D flag and its part.
Bytes head(INT32 version) { return Bytes().str("CMIXPackageqv").i32(version).boolean(true); }

// The archive of 2D images without a record, as the image recording writes it.
Bytes emptyImagesArchive() { return Bytes().str("CDavAredar2DFaceqv").i32(20030630).i32(0); }

TEST(MIXPackageArchiveTest, BytesOfTheLayout) {
  MessageBoxRecorder boxes;
  {
    // A new package: tag, version, the stored mark and two absent parts, nothing else.
    CMIXPackageqv package;
    int result = 0;
    EXPECT_EQ(storePackage(package, &result), head(20050229).i32(0).i32(0).b);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(package.m_bStored);
  }
  {
    CMIXPackageqv package;
    package.m_p2DImages = new CDavAredar2DFaceqv;
    EXPECT_EQ(storePackage(package), head(20050229).i32(1).append(emptyImagesArchive()).i32(0).b);
  }
  {
    // Both parts nest their own archives in turn.
    CMIXPackageqv package;
    package.m_p2DImages = recordedImages("Anna Lindqvist", 4711);
    importSources(package, {"v2.svl", "all_negative.svl"});
    // The expected nested bytes come from the parts' own serializers, so this case checks the
    // package's framing and the order of the parts: 2D images first, then source images.
    const std::vector<BYTE> images = storeWith([&](CArchive& ar) { return package.m_p2DImages->serialize(ar); });
    const std::vector<BYTE> sources = storeWith([&](CArchive& ar) { return package.m_pSrcImages->serializeSAMFace(ar); });
    // Guards the comparison below: a source archive of next to nothing would match without showing
    // that the two files were stored.
    ASSERT_GT(sources.size(), 100u);
    int result = 0;
    EXPECT_EQ(storePackage(package, &result), head(20050229).i32(1).append(images).i32(1).append(sources).b);
    EXPECT_EQ(result, 1);
  }
}

TEST(MIXPackageArchiveTest, SourceImagesOfAFailedImportAreStoredAndComeBackEmpty) {
  // The empty facade a failed import leaves stays in the package and in its archive.
  CMIXPackageqv package;
  {
    MessageBoxRecorder boxes;
    SamFilesAnswer cancel({});
    // Cancelling returns 0, but the source facade was already made by then and stays in the
    // package.
    EXPECT_EQ(package.readFuvoX(), 0);
  }
  ASSERT_NE(package.m_pSrcImages, nullptr);
  const std::vector<BYTE> bytes = storePackage(package);
  // The same archive with both flags 0. Its last four bytes are the source flag, the first place
  // where the two archives may differ.
  const std::vector<BYTE> absent = head(20050229).i32(0).i32(0).b;
  ASSERT_GT(bytes.size(), absent.size());
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + absent.size() - 4),
            std::vector<BYTE>(absent.begin(), absent.end() - 4));
  // The source flag as a little-endian INT32 of 1: the empty facade counts as present although it
  // holds no files.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin() + absent.size() - 4, bytes.begin() + absent.size()),
            (std::vector<BYTE>{1, 0, 0, 0}));
  CMIXPackageqv loaded;
  // Starts at 1 so that the 0 expected below can only come from the load.
  ULONGLONG remaining = 1;
  MessageBoxRecorder boxes;
  EXPECT_EQ(loadPackage(loaded, bytes, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  ASSERT_NE(loaded.m_pSrcImages, nullptr);
  EXPECT_EQ(loaded.m_pSrcImages->getTotalSamFiles(), 0);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(MIXPackageArchiveTest, RoundTripKeepsEveryStoredPart) {
  MessageBoxRecorder boxes;
  CMIXPackageqv package;
  package.m_p2DImages = recordedImages("Anna Lindqvist", 4711);
  importSources(package, {"v2.svl", "all_negative.svl"});
  package.setListID(7);
  package.m_nReportCount = 3;
  // Stored after the list ID became 7 and the report count 3, so the checks for 0 below would
  // catch either value slipping into the archive.
  const std::vector<BYTE> bytes = storePackage(package);

  CMIXPackageqv loaded;
  ULONGLONG remaining = 1;
  ASSERT_EQ(loadPackage(loaded, bytes, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_TRUE(loaded.m_bStored);
  ASSERT_NE(loaded.m_p2DImages, nullptr);
  EXPECT_EQ(loaded.getMedimageName(), CString("Anna Lindqvist"));
  EXPECT_EQ(loaded.getMedimageHealthID(), 4711);
  EXPECT_EQ(loaded.getDoctorName(), CString("Dr. Weiß"));
  EXPECT_EQ(loaded.getDiagnosis(), CString("左侧颞叶癫痫"));
  ASSERT_NE(loaded.m_pSrcImages, nullptr);
  ASSERT_EQ(loaded.m_pSrcImages->getTotalSamFiles(), 2);
  EXPECT_EQ(loaded.m_pSrcImages->getSam3Dqv(0)->getSamName(), CString("v2.svl"));
  EXPECT_EQ(loaded.m_pSrcImages->getSam3Dqv(1)->getSamName(), CString("all_negative.svl"));
  // What the archive does not hold keeps the new package's values.
  EXPECT_EQ(loaded.getListID(), 0);
  EXPECT_EQ(loaded.m_nReportCount, 0);
  EXPECT_EQ(loaded.m_pSamReader, nullptr);
  // Storing the loaded package again must give the same bytes, which also covers stored fields
  // that are not compared one by one above.
  EXPECT_EQ(storePackage(loaded), bytes);
}

TEST(MIXPackageArchiveTest, LoadingReplacesTheImagesAndKeepsSourceImagesTheArchiveLacks) {
  MessageBoxRecorder boxes;
  struct Case {
    const char* what;
    Bytes bytes;
    bool images;  // the loaded package holds 2D images
    bool stored;  // the stored mark read back
  };
  // The 20030630 archives end without a source flag; reading one there would run past the end of
  // the bytes. The last case differs from the first only in the stored mark.
  const Case cases[] = {
      {"a new package's archive", head(20050229).i32(0).i32(0), false, true},
      {"version 20030630 without 2D images", head(20030630).i32(0), false, true},
      {"version 20030630 with 2D images", head(20030630).i32(1).append(emptyImagesArchive()), true, true},
      {"stored mark 0", Bytes().str("CMIXPackageqv").i32(20050229).boolean(false).i32(0).i32(0), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMIXPackageqv package;
    package.m_p2DImages = recordedImages("Old Patient", 1);
    importSources(package, {"all_negative.svl"});
    package.m_bStored = !c.stored;
    // m_bStored now holds the opposite of the expected mark, so a load that skipped it would fail.
    // The source pointer is kept because none of these archives brings source images, and the
    // facade must survive all of them.
    CFaceVolumSourceImageqv* sources = package.m_pSrcImages;
    ULONGLONG remaining = 1;
    ASSERT_EQ(loadPackage(package, c.bytes.b, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(package.m_bStored, c.stored);
    EXPECT_EQ(package.m_p2DImages != nullptr, c.images);
    // Empty in every case: the 2D images are either gone or come from emptyImagesArchive, which
    // has no record. "Old Patient" here would mean the old facade was still in use.
    EXPECT_EQ(package.getMedimageName(), CString());
    EXPECT_EQ(package.getMedimageHealthID(), 0);
    EXPECT_EQ(package.m_pSrcImages, sources);
    EXPECT_EQ(sources->getTotalSamFiles(), 1);
  }
}

TEST(MIXPackageArchiveTest, SourceImagesLoadIntoTheFacadeHeld) {
  MessageBoxRecorder boxes;
  CMIXPackageqv source;
  importSources(source, {"v2.svl", "all_negative.svl"});
  const std::vector<BYTE> bytes = storePackage(source);

  CMIXPackageqv package;
  importSources(package, {"all_negative.svl"});
  // Loading source images keeps the facade's address, unlike the 2D images, which are replaced by
  // a new object. Pointers to the source facade therefore stay valid across a load.
  CFaceVolumSourceImageqv* held = package.m_pSrcImages;
  ASSERT_EQ(loadPackage(package, bytes), 1);
  EXPECT_EQ(package.m_pSrcImages, held);
  // The one file held before is replaced, not added to: appending would give 3.
  ASSERT_EQ(held->getTotalSamFiles(), 2);
  EXPECT_EQ(held->getSam3Dqv(0)->getSamName(), CString("v2.svl"));
}

// What a package holds before a load that must leave it as it was.
struct Held {
  CDavAredar2DFaceqv* images;
  CFaceVolumSourceImageqv* sources;
  // -1 when the package has no source facade, which keeps that state apart from an empty facade
  // with 0 files.
  int sourceCount;
  CString firstSource;
  bool stored;
};

// A snapshot that owns nothing: the pointers serve to compare addresses, while count, name and
// mark are copies that show changes inside a facade that stayed in place.
Held heldBy(const CMIXPackageqv& p) {
  return {p.m_p2DImages, p.m_pSrcImages, p.m_pSrcImages ? p.m_pSrcImages->getTotalSamFiles() : -1,
          p.m_pSrcImages && p.m_pSrcImages->getSam3Dqv(0) ? p.m_pSrcImages->getSam3Dqv(0)->getSamName() : CString(),
          p.m_bStored};
}

// Works only for packages set up with recordedImages("Old Patient", ...), as that name is fixed
// here. The address shows that the facade was not exchanged, the name that its record is still the
// old one.
void expectUnchanged(const CMIXPackageqv& p, const Held& before) {
  EXPECT_EQ(p.m_p2DImages, before.images);
  EXPECT_EQ(p.getMedimageName(), CString("Old Patient"));
  EXPECT_EQ(p.m_pSrcImages, before.sources);
  const Held now = heldBy(p);
  EXPECT_EQ(now.sourceCount, before.sourceCount);
  EXPECT_EQ(now.firstSource, before.firstSource);
  EXPECT_EQ(p.m_bStored, before.stored);
}

TEST(MIXPackageArchiveTest, RefusedArchivesSayWhyAndChangeNothing) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  const Bytes images = Bytes().str("CDavAredar2DFaceqv").i32(20030630).i32(0);
  // The refusals come from successive depths: the package's tag, its version, the nested 2D
  // archive and the nested source archive. In the last case the 2D flag 0 was already read and
  // would drop the held images, yet they must stay because the source part is refused afterwards.
  const Case cases[] = {
      {"other tag", Bytes().str("CMIXPackage").i32(20050229).boolean(true).i32(0).i32(0),
       "The opened file is not right file or corrupted!"},
      {"tag in another case", Bytes().str("cmixpackageqv").i32(20050229).boolean(true).i32(0).i32(0),
       "The opened file is not right file or corrupted!"},
      {"unknown version", head(20050228).i32(0).i32(0), "Wrong file format!!?"},
      {"2D archive with another tag", head(20050229).i32(1).str("CDavAredar2DFace").i32(20030630).i32(0).i32(0),
       "The opened file is not Orvanel file or corrupted!"},
      {"source archive with another tag", head(20050229).i32(0).i32(1).str("NOTSRCDATA").i32(20130328),
       "Unknown MEG/EEG sourc imaging file!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    CMIXPackageqv package;
    package.m_p2DImages = recordedImages("Old Patient", 1);
    importSources(package, {"all_negative.svl"});
    const Held before = heldBy(package);
    EXPECT_EQ(loadPackage(package, c.bytes.b), 0);
    // Exactly one message for each refusal; a second one from the package on top of the nested
    // archive's own would fail here.
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)});
    expectUnchanged(package, before);
  }
}

// Only a presence flag of 1 brings its part: any other value is read as an absent part.
TEST(MIXPackageArchiveTest, PresenceFlagsOtherThanOneAreAbsentParts) {
  MessageBoxRecorder boxes;
  CMIXPackageqv package;
  package.m_p2DImages = recordedImages("Old Patient", 1);
  importSources(package, {"all_negative.svl"});
  CFaceVolumSourceImageqv* sources = package.m_pSrcImages;
  // 2 as the 2D flag acts like 0 and removes the held 2D images; -1 as the source flag leaves the
  // held source images alone. No part follows either flag, so a reader that took any nonzero value
  // as present would run out of bytes.
  EXPECT_EQ(loadPackage(package, head(20050229).i32(2).i32(-1).b), 1);
  EXPECT_EQ(package.m_p2DImages, nullptr);
  EXPECT_EQ(package.m_pSrcImages, sources);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(MIXPackageArchiveTest, EveryCutIsRefusedAndChangesNothing) {
  MessageBoxRecorder boxes;
  CMIXPackageqv source;
  source.m_p2DImages = recordedImages("New Patient", 2);
  importSources(source, {"all_negative.svl"});
  const std::vector<BYTE> bytes = storePackage(source);

  CMIXPackageqv package;
  package.m_p2DImages = recordedImages("Old Patient", 1);
  importSources(package, {"v2.svl"});
  package.m_bStored = false;
  // The held package differs from the archive in patient name, source file and stored mark, so a
  // partial takeover of any of these would show.
  const Held before = heldBy(package);
  // n is the number of bytes kept, from 0 (an empty stream) to one byte short of the whole
  // archive.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    int result = -1;
    // A cut may end in a return of 0 or in CArchiveException, depending on where the bytes run
    // out. Both count as refusal and must leave the package the same.
    try {
      result = loadPackage(package, cut);
    } catch (const CArchiveException&) {
      result = 0;
    }
    ASSERT_EQ(result, 0);
    expectUnchanged(package, before);
    // The checks in expectUnchanged do not stop the test, so the loop ends at the first bad cut
    // instead of repeating its failures for all later ones.
    if (HasFailure()) break;
  }
  // The package that went through every failed load still takes the complete archive.
  ASSERT_EQ(loadPackage(package, bytes), 1);
  EXPECT_EQ(package.getMedimageName(), CString("New Patient"));
}

TEST(MIXPackageArchiveTest, DamagedArchivesAreReadWholeOrRefused) {
  MessageBoxRecorder boxes;
  CMIXPackageqv source;
  source.m_p2DImages = recordedImages("New Patient", 2);
  importSources(source, {"all_negative.svl"});
  const std::vector<BYTE> good = storePackage(source);
  // The package's own fields and the seams to the nested archives, which their own tests damage
  // throughout: the head with the 2D flag, and the source flag between the two nested parts.
  const size_t headEnd = head(20050229).b.size() + 4;
  // The offset of the source flag, found by adding the size of the nested 2D archive.
  const size_t seam = headEnd + storeWith([&](CArchive& ar) { return source.m_p2DImages->serialize(ar); }).size();
  std::vector<testsupport::Mutant> mutants;
  // The first range reaches 8 bytes into the 2D archive. The second covers its last 8 bytes, the 4
  // of the source flag and the first 8 of the source archive.
  for (const auto& range : {testsupport::SystematicMutants::within(good, 0, headEnd + 8),
                            testsupport::SystematicMutants::within(good, seam - 8, seam + 12)})
    for (size_t i = 0; i < range.size(); ++i) mutants.push_back(range[i]);
  for (const testsupport::Mutant& m : testsupport::makeMutants(good, 300, 26, good.size())) mutants.push_back(m);
  for (const testsupport::Mutant& m : mutants) {
    SCOPED_TRACE(m.what);
    // A new package for each mutant, because an accepted one replaces its contents. It has no
    // source images, so a refused load must leave that pointer null.
    CMIXPackageqv package;
    package.m_p2DImages = recordedImages("Old Patient", 1);
    CDavAredar2DFaceqv* held = package.m_p2DImages;
    boxes.clear();
    int result = -1;
    try {
      result = loadPackage(package, m.bytes);
    } catch (const CArchiveException&) {
      result = 0;
    }
    if (result != 1) {
      ASSERT_EQ(result, 0);
      ASSERT_EQ(package.m_p2DImages, held);
      ASSERT_EQ(package.getMedimageName(), CString("Old Patient"));
      ASSERT_EQ(package.m_pSrcImages, nullptr);
      ASSERT_FALSE(package.m_bStored);
      continue;
    }
    // What was accepted is a package that stores and reads back as itself.
    const std::vector<BYTE> again = storePackage(package);
    // The comparison is with the package's own output, not with the mutant: accepted bytes need
    // not be what a store writes. A 2D flag changed to 2, for example, is read as absent and
    // stored again as 0.
    CMIXPackageqv back;
    ASSERT_EQ(loadPackage(back, again), 1);
    ASSERT_EQ(storePackage(back), again);
  }
}

TEST(MIXPackageTest, SamImportOnceOnly) {
  CMIXPackageqv package;
  {
    MessageBoxRecorder boxes;
    SamFilesAnswer cancel({});
    EXPECT_EQ(package.readFuvoX(), 0);
    ASSERT_EQ(cancel.requests.size(), 1u);
    EXPECT_EQ(cancel.requests[0].filter, CString("CTF SAM file(*.svl)|*.svl|All Files(*.*)|*.*||"));
    // Without this flag the dialog would let the user pick only one file.
    EXPECT_NE(cancel.requests[0].flags & OFN_ALLOWMULTISELECT, 0u);
  }
  // The empty images of the cancelled import stay, and a second import is refused.
  ASSERT_NE(package.m_pSrcImages, nullptr);
  EXPECT_EQ(package.m_pSrcImages->getTotalSamFiles(), 0);
  ASSERT_NE(package.m_pSamReader, nullptr);
  MessageBoxRecorder boxes;
  SamFilesAnswer answer({"v2.svl"});
  // The refusal depends on the facade being there, not on its file count of 0, and comes before
  // the dialog is opened, so the answer prepared above receives no request.
  EXPECT_EQ(package.readFuvoX(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Sam Images have Already imported!")});
  EXPECT_TRUE(answer.requests.empty());

  CMIXPackageqv fresh;
  // Takes over from the answer above, which is still in scope; being declared later, it is
  // destroyed first and hands the dialog back to it.
  SamFilesAnswer two({"v2.svl", "all_negative.svl"});
  boxes.clear();
  EXPECT_EQ(fresh.readFuvoX(), 1);
  // Fatal, because the next line indexes the first text. Only that one is fixed; further messages
  // of the import are allowed.
  ASSERT_FALSE(boxes.texts().empty());
  EXPECT_EQ(boxes.texts()[0], CString("2 files will be imported"));
  ASSERT_NE(fresh.m_pSrcImages, nullptr);
  EXPECT_EQ(fresh.m_pSrcImages->getTotalSamFiles(), 2);
}

TEST(MIXPackageTest, MemoryThatRunsOut) {
  MessageBoxRecorder boxes;
  {
    CMIXPackageqv package;
    // The argument is how many nothrow allocations succeed before one fails: 0 fails the first,
    // here the 2D facade.
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(package.importImage2DX(), 0);
    // Confirms that the planned failure was really reached; otherwise a 0 returned for another
    // reason would pass as well.
    EXPECT_TRUE(fail.happened());
    EXPECT_EQ(package.m_p2DImages, nullptr);
  }
  {
    CMIXPackageqv package;
    {
      allocfail::FailNothrowAllocation fail(0);
      EXPECT_EQ(package.readFuvoX(), 0);
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(package.m_pSrcImages, nullptr);
    EXPECT_EQ(package.m_pSamReader, nullptr);
  }
  {
    // The SAM reader cannot be made: the new empty source images stay.
    CMIXPackageqv package;
    {
      // The import makes the source images first and the SAM reader second, so letting one
      // allocation through hits the reader.
      allocfail::FailNothrowAllocation fail(1);
      EXPECT_EQ(package.readFuvoX(), 0);
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_NE(package.m_pSrcImages, nullptr);
    EXPECT_EQ(package.m_pSamReader, nullptr);
  }
  {
    // No memory for the 2D images of a load: 0, and the package keeps what it held.
    CMIXPackageqv source;
    source.m_p2DImages = recordedImages("New Patient", 2);
    const std::vector<BYTE> bytes = storePackage(source);
    CMIXPackageqv package;
    package.m_p2DImages = recordedImages("Old Patient", 1);
    importSources(package, {"all_negative.svl"});
    const Held before = heldBy(package);
    {
      // Set up only after the archive, the package and the snapshot exist, so that the failure
      // falls into the load.
      allocfail::FailNothrowAllocation fail(0);
      EXPECT_EQ(loadPackage(package, bytes), 0);
      EXPECT_TRUE(fail.happened());
    }
    expectUnchanged(package, before);
  }
}

TEST(MIXPackageTest, ImageOperationsWithAndWithout2DImages) {
  MessageBoxRecorder boxes;
  CMIXPackageqv package;
  EXPECT_EQ(package.get3DSurfaceMakerqv(), nullptr);
  EXPECT_EQ(package._coregisterDipole2Mri(), 0);
  // 0 without 2D images and again with them further down, so the return value tells a caller
  // nothing.
  EXPECT_EQ(package.readCtfDipole(), 0);
  EXPECT_EQ(package.getMedimageName(), CString());
  EXPECT_EQ(package.getMedimageHealthID(), 0);
  EXPECT_EQ(package.getDoctorName(), CString());
  EXPECT_EQ(package.getDiagnosis(), CString());
  EXPECT_EQ(package.setListID(12), 12);
  EXPECT_EQ(package.getListID(), 12);

  // Without a database the import makes the record and its image object all the same.
  EXPECT_EQ(package.importImage2DX(), 1);
  ASSERT_NE(package.m_p2DImages, nullptr);
  ASSERT_NE(package.m_p2DImages->m_pRecord, nullptr);
  C3DSurfaceMakerqv* image = package.get3DSurfaceMakerqv();
  ASSERT_NE(image, nullptr);
  // The package hands out the record's own image, not a copy.
  EXPECT_EQ(image, package.m_p2DImages->m_pRecord->m_pImage);
  EXPECT_EQ(package._coregisterDipole2Mri(), 1);
  EXPECT_EQ(package.readCtfDipole(), 0);
  // A second import keeps the facade and replaces the image.
  CDavAredar2DFaceqv* images = package.m_p2DImages;
  EXPECT_EQ(package.importImage2DX(), 1);
  EXPECT_EQ(package.m_p2DImages, images);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(MIXPackageTest, HandOverToTheReport) {
  MessageBoxRecorder boxes;
  CMIXPackageqv package;
  // Without 2D images the hand-over still returns 1, counts, and makes the setup dialog, which
  // then holds a null facade.
  EXPECT_EQ(package.transferImageInfo2Report(), 1);
  EXPECT_EQ(package.m_nReportCount, 1);
  ASSERT_NE(package.m_report.setupDlg(), nullptr);
  EXPECT_EQ(package.m_report.setupDlg()->m_pMedimageRecordFace, nullptr);

  package.m_p2DImages = recordedImages("Anna Lindqvist", 4711);
  // No record dialog exists yet, and asking with false does not make one; it is there after the
  // hand-over below, which must therefore have created it.
  EXPECT_EQ(package.m_p2DImages->getMedImage2DRecordDlg(false), nullptr);
  EXPECT_EQ(package.transferImageInfo2Report(), 1);
  EXPECT_EQ(package.m_nReportCount, 2);
  EXPECT_NE(package.m_p2DImages->getMedImage2DRecordDlg(false), nullptr);
  EXPECT_EQ(package.m_report.setupDlg()->m_pMedimageRecordFace, package.m_p2DImages);

  // Loading replaces the 2D images: the report is handed the new ones, never the deleted ones.
  CMIXPackageqv other;
  other.m_p2DImages = recordedImages("Bo Berg", 5);
  // The load deletes the facade that the report's dialog points to, so it has to pass on the new
  // one in the same step.
  ASSERT_EQ(loadPackage(package, storePackage(other)), 1);
  EXPECT_EQ(package.getMedimageName(), CString("Bo Berg"));
  EXPECT_EQ(package.m_report.setupDlg()->m_pMedimageRecordFace, package.m_p2DImages);
  // An archive without 2D images clears the dialog's pointer as well. The count stays 2 because a
  // load's replacement is not counted as a hand-over.
  ASSERT_EQ(loadPackage(package, head(20050229).i32(0).i32(0).b), 1);
  EXPECT_EQ(package.m_report.setupDlg()->m_pMedimageRecordFace, nullptr);
  EXPECT_EQ(package.m_nReportCount, 2);
  EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace
