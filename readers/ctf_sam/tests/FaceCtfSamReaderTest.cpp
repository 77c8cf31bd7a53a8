// The SAM import facade: files chosen one by one, several at once or by folder, into new
// images of a source-image facade, with the facade's limit of 99 images.
#include "readers/ctf_sam/FaceCtfSamReader.h"

#include "readers/ctf_sam/SAMreader.h"
#include "readers/ctf_sam/tests/SamExpected.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include "afxui/CommonDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using samtest::dataPath;
using samtest::Expected;
using samtest::expected;

// Here `to` is a full target path, not a folder, so one fixture can appear under several names. An
// existing target is overwritten rather than raising an exception.
void copyFixture(const std::string& name, const std::string& to) {
  std::filesystem::copy_file(dataPath(name), to, std::filesystem::copy_options::overwrite_existing);
}

// Answers the multi-selection dialog with the given paths and keeps the filter index it was
// shown with; the dialog then reports newIndex as chosen.
class MultiFileAnswer {
 public:
  // The handler captures `this`, so the object must stay in place and alive for as long as a
  // dialog can open. An empty `paths` stands for Cancel, and `newIndex` is then unused.
  MultiFileAnswer(std::vector<CString> paths, int newIndex) {
    previous = afxui::setFileDialogHandler([this, paths, newIndex](FileDialogRequest& r, CString& chosen) {
      // The request is copied before the answer is written into it, so `filterIndex` in `requests`
      // is the one the dialog was offered, not the one reported back.
      requests.push_back(r);
      if (paths.empty()) return static_cast<int>(IDCANCEL);
      r.paths = paths;
      r.filterIndex = newIndex;
      chosen = paths.front();
      return static_cast<int>(IDOK);
    });
  }
  // Putting the earlier handler back keeps later dialogs from calling into a destroyed object.
  // Nested answers unwind in reverse order of construction.
  ~MultiFileAnswer() { afxui::setFileDialogHandler(previous); }
  std::vector<FileDialogRequest> requests;

 private:
  FileDialogHandler previous;
};

// The image axes are the file's Y, Z, X, and the samples are the reader's array as it was.
void expectImageOf(const CVolumSourcImagqv* image, const Expected& e, const char* name) {
  // A failed ASSERT leaves this helper alone; the calling test goes on after it.
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->dimX, e.ny);
  EXPECT_EQ(image->dimY, e.nz);
  EXPECT_EQ(image->dimZ, e.nx);
  EXPECT_EQ(image->sliceTotal, 1);
  EXPECT_EQ(image->ptsPerVoxel, 1);
  EXPECT_EQ(image->getSamName(), CString(name));
  ASSERT_NE(image->timeVoxelData, nullptr);
  // Both pointers must name the same buffer: with one slice and one point per voxel there is no
  // second copy of the samples.
  EXPECT_EQ(image->sliceData, image->timeVoxelData);
  for (size_t i = 0; i < e.values.size(); ++i) ASSERT_EQ(image->timeVoxelData[i], e.values[i]) << "index " << i;
  // The image's cell (ix, iy, iz) is the file's value (iz, ix, iy).
  const int64_t fx = e.nx - 1, fy = 1, fz = e.nz - 2;
  // Both sides reduce to the same flat index, since dimY is nz and dimZ is nx: fx + nx * (fz + nz
  // * fy). The chosen point needs ny and nz of at least 2. It differs along each axis, so swapped
  // dimensions would show.
  EXPECT_EQ(image->timeVoxelData[(fy * image->dimY + fz) * image->dimZ + fx], e.values[fx + e.nx * (fz + e.nz * fy)]);
  EXPECT_TRUE(image->_00bkHasData());
}

// The import by path names the image without the extension, "v2", while the dialog imports further
// down keep "v2.svl". No box is expected, because a version-2 file shows no header information.
TEST(FaceCtfSamReaderTest, OneFileBecomesTheCurrentImage) {
  CFaceVolumSourceImageqv images;
  CFaceCtfSamReaderqv face;
  testsupport::MessageBoxRecorder boxes;
  CString path(dataPath("v2.svl"));
  EXPECT_EQ(face.importCtfSAMfileX(&images, path, false), 1);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(images.getTotalSamFiles(), 1);
  EXPECT_EQ(images.getCurrentSamFileID(), 0);
  expectImageOf(images.getCurrentSam3Dqv(), expected("v2.svl"), "v2");
  // The facade's reader exists just for the duration of an import, so the pointer must be null
  // again once the call returns.
  EXPECT_EQ(face.reader, nullptr);
}

TEST(FaceCtfSamReaderTest, SingleFileDialog) {
  CFaceVolumSourceImageqv images;
  CFaceCtfSamReaderqv face;
  testsupport::MessageBoxRecorder boxes;
  testsupport::FileDialogScript dialogs;
  // Answers are used in the order they are queued: the first import meets Cancel and adds nothing,
  // the second gets the file.
  dialogs.cancel();
  dialogs.choose(CString(dataPath("v2.svl")));
  EXPECT_EQ(face.importCtfSAMfile(&images), 0);
  EXPECT_EQ(images.getTotalSamFiles(), 0);
  EXPECT_EQ(face.importCtfSAMfile(&images), 1);
  ASSERT_EQ(dialogs.requests().size(), 2u);
  EXPECT_TRUE(dialogs.requests()[1].open);
  EXPECT_EQ(dialogs.requests()[1].filter, CString("CTF SAM file(*.svl)|*.svl|All Files(*.*)|*.*||"));
  EXPECT_EQ(dialogs.requests()[1].filterIndex, 1);
  ASSERT_EQ(images.getTotalSamFiles(), 1);
  expectImageOf(images.getCurrentSam3Dqv(), expected("v2.svl"), "v2.svl");
  EXPECT_EQ(face.reader, nullptr);
}

// The expected order is by character code, not alphabetical: 'B' (66) comes before 'a' (97), which
// comes before 'c' (99).
TEST(FaceCtfSamReaderTest, FolderImportTakesEveryFileWithTheExtensionInNameOrder) {
  testsupport::TempDir dir;
  copyFixture("v2.svl", dir.path() + "/c.svl");
  copyFixture("v2.svl", dir.path() + "/a.svl");
  copyFixture("v2.svl", dir.path() + "/B.SVL");  // extensions match in any case
  // The content is a valid SAM file, so nothing but the extension can keep it out of the count of
  // 3.
  copyFixture("v2.svl", dir.path() + "/other.dat");
  const auto before = std::filesystem::current_path();

  CFaceVolumSourceImageqv images;
  CFaceCtfSamReaderqv face;
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  CString path = dir.file("c.svl");
  EXPECT_EQ(face.importCtfSAMfileX(&images, path, true), 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Would you like to select all files in the same fold?"));
  EXPECT_EQ(boxes.texts()[1], CString("3 files will be imported"));
  ASSERT_EQ(images.getTotalSamFiles(), 3);
  // Each imported image becomes the current one, so after three files the index is that of the
  // last, 2.
  EXPECT_EQ(images.getCurrentSamFileID(), 2);
  EXPECT_EQ(images.getSam3Dqv(0)->getSamName(), CString("B"));
  EXPECT_EQ(images.getSam3Dqv(1)->getSamName(), CString("a"));
  EXPECT_EQ(images.getSam3Dqv(2)->getSamName(), CString("c"));
  expectImageOf(images.getSam3Dqv(2), expected("v2.svl"), "c");
  // The folder search must leave the process's working folder as it found it, since relative paths
  // elsewhere depend on it.
  EXPECT_EQ(std::filesystem::current_path(), before);

  // No: the given file alone.
  boxes.clear();
  boxes.answer(IDNO);
  // The images of the first import stay, so one more file makes 3 + 1 = 4. The single box is the
  // question itself; no file count is announced for one file.
  EXPECT_EQ(face.importCtfSAMfileX(&images, path, true), 1);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(images.getTotalSamFiles(), 4);
}

TEST(FaceCtfSamReaderTest, RelativePathIsTakenFromTheCurrentFolder) {
  testsupport::TempDir dir;
  copyFixture("v2.svl", dir.path() + "/rel.svl");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  CFaceVolumSourceImageqv images;
  CFaceCtfSamReaderqv face;
  testsupport::MessageBoxRecorder boxes;
  CString path("rel.svl");
  const int result = face.importCtfSAMfileX(&images, path, false);
  // The working folder is process-wide state. It goes back before the checks and before `dir` is
  // destroyed, so no later test starts from the temporary folder.
  std::filesystem::current_path(before);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(images.getTotalSamFiles(), 1);
}

TEST(FaceCtfSamReaderTest, MissingFile) {
  CFaceVolumSourceImageqv images;
  CFaceCtfSamReaderqv face;
  testsupport::MessageBoxRecorder boxes;
  CString path("/nowhere/x.svl");
  // The folder question is requested with `true`, yet the one box is the error: the file is looked
  // up before anything is asked.
  EXPECT_EQ(face.importCtfSAMfileX(&images, path, true), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Find file:/nowhere/x.svl error \n"));
}

TEST(FaceCtfSamReaderTest, FullFacadeTakesNoMoreImages) {
  CFaceVolumSourceImageqv images;
  std::vector<CVolumSourcImagqv*> held;
  for (int i = 0; i < CFaceVolumSourceImageqv::kMaxImages; ++i) {
    CVolumSourcImagqv* image = new CVolumSourcImagqv();
    // The return value is the new number of images, so i + 1 also proves that no slot was skipped.
    ASSERT_EQ(images.addSam3Dqv(image, false), i + 1);
    held.push_back(image);
  }
  // An index that is neither the first nor the last, so that a refused import which still moved
  // the selection would be noticed.
  images.setCurrentSamFile(5);
  CFaceCtfSamReaderqv face;
  testsupport::MessageBoxRecorder boxes;
  CString path(dataPath("v2.svl"));
  EXPECT_EQ(face.importCtfSAMfileX(&images, path, false), 0);
  EXPECT_EQ(boxes.last(), CString("This is no space for new SAM file, please delete one and try again!"));
  testsupport::FileDialogScript dialogs;
  // The two entry points word the refusal differently: "SAM file" for a given path, "Source
  // Imaging file" for the dialog.
  EXPECT_EQ(face.importCtfSAMfile(&images), 0);
  EXPECT_EQ(boxes.last(), CString("This is no space for new Source Imaging file, please delete one and try again!"));
  EXPECT_EQ(images.getTotalSamFiles(), 99);
  EXPECT_EQ(images.getCurrentSamFileID(), 5);
  // Comparing pointers shows that the refused imports neither replaced nor reordered an image.
  for (int i = 0; i < 99; ++i) EXPECT_EQ(images.samFiles[i], held[static_cast<size_t>(i)]);
}

TEST(FaceCtfSamReaderTest, SeveralFilesSkipTheOnesThatCannotBeRead) {
  CFaceVolumSourceImageqv images;
  CFaceCtfSamReaderqv face;
  testsupport::MessageBoxRecorder boxes;
  // `filterIndex` is static and outlives each facade object, so it is set here to make the check
  // on the first request independent of the tests run before.
  CFaceCtfSamReaderqv::filterIndex = 1;
  {
    MultiFileAnswer answer({CString(dataPath("v2.svl")), CString(dataPath("bad_identity.svl")),
                            CString(dataPath("all_negative.svl"))},
                           2);
    // The result is 1 although the second file is refused: one bad file does not fail the whole
    // selection.
    EXPECT_EQ(face.importCtfSAMfilesPro(&images), 1);
    ASSERT_EQ(answer.requests.size(), 1u);
    EXPECT_EQ(answer.requests[0].filterIndex, 1);
    EXPECT_NE(answer.requests[0].flags & OFN_ALLOWMULTISELECT, 0u);
  }
  // At least two, not exactly two: all_negative.svl is a version-1 file and adds its own header
  // box after these.
  ASSERT_GE(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("3 files will be imported"));
  EXPECT_EQ(boxes.texts()[1], CString("It seems this is not right CTF SAM format file"));
  ASSERT_EQ(images.getTotalSamFiles(), 2);
  EXPECT_EQ(images.getCurrentSamFileID(), 1);
  expectImageOf(images.getSam3Dqv(0), expected("v2.svl"), "v2.svl");
  // All values negative: the largest stays 0.
  EXPECT_EQ(images.getSam3Dqv(1)->getSamName(), CString("all_negative.svl"));
  EXPECT_EQ(face.reader, nullptr);

  // The filter chosen last time is offered again; Cancel imports nothing.
  MultiFileAnswer cancel({}, 1);
  EXPECT_EQ(face.importCtfSAMfilesPro(&images), 0);
  ASSERT_EQ(cancel.requests.size(), 1u);
  // The 2 was reported by the first dialog and kept in the static field. The 1 given to `cancel`
  // plays no part, because the handler returns before using it.
  EXPECT_EQ(cancel.requests[0].filterIndex, 2);
}

// Memory that runs out: for the reader, its values or the new image, in that order.
TEST(FaceCtfSamReaderTest, MemoryThatRunsOut) {
  struct Case {
    // The number of non-throwing allocations that succeed before one fails: 0 hits the reader, 1
    // its values, 2 the new image.
    int skip;
    int result;
    const char* message;
    int images;
  };
  const Case cases[] = {
      {0, 0, "Initializing CTF SAM 3D error", 0},
      {1, 1, "Is memory enough?", 0},  // that file is skipped
      {2, 0, "Initializing CTF SAM 3D error", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    CFaceVolumSourceImageqv images;
    CFaceCtfSamReaderqv face;
    testsupport::MessageBoxRecorder boxes;
    CString path(dataPath("v2.svl"));
    int result = -1;
    {
      // The inner scope ends the forced failure before the checks below, which may allocate
      // themselves.
      allocfail::FailNothrowAllocation fail(c.skip);
      result = face.importCtfSAMfileX(&images, path, false);
      // Without this check a case would prove nothing if the import made fewer such allocations
      // than `skip` expects.
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(images.getTotalSamFiles(), c.images);
    // Whichever allocation fails, the reader must be released and its pointer cleared.
    EXPECT_EQ(face.reader, nullptr);
  }
}

TEST(FaceCtfSamReaderTest, AHundredthFileIsNotCollected) {
  testsupport::TempDir dir;
  std::vector<CString> paths;
  // These are paths alone, no files are written, so each collected one ends in an open error and
  // the test needs no 100 imports.
  for (int i = 0; i < 100; ++i) paths.push_back(dir.file("f" + std::to_string(i) + ".svl"));
  CFaceVolumSourceImageqv images;
  CFaceCtfSamReaderqv face;
  testsupport::MessageBoxRecorder boxes;
  MultiFileAnswer answer(paths, 1);
  EXPECT_EQ(face.importCtfSAMfilesPro(&images), 1);  // every collected file was handled (none opens)
  ASSERT_GE(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("99 files, this version ZQW can't hold!"));
  EXPECT_EQ(boxes.texts()[1], CString("99 files will be imported"));
  // The hundredth path gives the first box, the file count the second, and the 99 failed opens the
  // rest: 101 in total.
  EXPECT_EQ(boxes.count(), 2u + 99u);  // one "File could not be opened " for each
  EXPECT_EQ(images.getTotalSamFiles(), 0);
}

}  // namespace
