/*
 * Checks how slice headers are grouped into series, how a series is stacked into one image, and
 * how that image becomes volumes. Most tests build header records in memory and feed pixels
 * through FakeImages, so grouping and stacking run without touching the disk. Grouping returns
 * lists of indices, and stacking uses the same indices for both the records and the file names, so
 * those two vectors must stay parallel. Both steps also write into the records, which is why tests
 * copy or reset them between calls. The tests under SORAVEX_DICOM_SERIES_DATA add fixture files
 * and run the conversion through to finished volumes.
 */
#include "readers/dicom/DicomSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A record of one 2 x 2 axial slice, as the header parser would fill it.
DicomFileHeader slice(const char* seriesUid, int instance, float z, const char* sop = "") {
  DicomFileHeader r;
  r.isValid = true;
  r.columns = r.rows = 2;
  r.instanceNumber = instance;
  // Element 0 is unused padding: the row direction is in 1 to 3 and the column direction in 4 to
  // 6. Here they are +x and +y, so the slice normal is z and the z argument alone decides the
  // order.
  const float orientation[7] = {0, 1, 0, 0, 0, 1, 0};
  std::memcpy(r.imageOrientation, orientation, sizeof orientation);
  r.imagePositionPatient[1] = 10;
  r.imagePositionPatient[2] = 20;
  r.imagePositionPatient[3] = z;
  std::strncpy(r.seriesInstanceUid, seriesUid, kDicomUidSize - 1);
  std::strncpy(r.sopInstanceUid, sop, kDicomUidSize - 1);
  return r;
}

std::vector<std::string> names(size_t n) {
  std::vector<std::string> files;
  // FakeImages takes a file's default value from the last character of this path, so value and
  // index agree only for the first ten files; "/data/f10" would give 0.
  for (size_t i = 0; i < n; ++i) files.push_back("/data/f" + std::to_string(i));
  return files;
}

// Each file's image is 2 x 2 words of one value (its index, unless given), or nothing.
struct FakeImages {
  // The three containers are keyed by the full path that names() makes. A path without an entry
  // gets the default value, loads properly and keeps its record's width.
  std::map<std::string, int> value;
  std::set<std::string> broken;
  std::map<std::string, int> columns;
  bool rgb = false;

  DicomImageLoader loader() {
    // The lambda holds a pointer to this object and looks the maps up when it is called. The
    // FakeImages must therefore outlive the loader, and entries added after loader() still count.
    return [this](const std::string& path, nifti_1_header& h, const DicomFileHeader& r, bool, bool, int,
                  std::string* why) -> std::vector<unsigned char> {
      // An empty vector is the failure signal. The header is left as it was, and the reason is
      // written only if the caller passed a string for it.
      if (broken.count(path)) {
        if (why) *why = "its pixel data is cut short";
        return {};
      }
      h = nifti_1_header{};
      h.dim[0] = 3;
      // An override changes the image header but not the DICOM record, so the mismatch shows up
      // only once the file is loaded, after grouping has accepted it.
      h.dim[1] = short(columns.count(path) ? columns[path] : r.columns);
      h.dim[2] = short(r.rows);
      h.dim[3] = 1;
      for (int i = 0; i < 8; ++i) h.pixdim[i] = 1;
      if (rgb) {
        h.datatype = DT_RGB24;
        h.bitpix = 24;
        std::vector<unsigned char> planes;
        // Writes one whole colour plane after the other. The tens give the plane and the units the
        // pixel, so a 2 x 2 image is 0 1 2 3, 10 11 12 13, 20 21 22 23.
        for (int p = 0; p < 3; ++p)
          for (int k = 0; k < h.dim[1] * h.dim[2]; ++k) planes.push_back(static_cast<unsigned char>(10 * p + k));
        return planes;
      }
      h.datatype = r.isSigned ? DT_INT16 : DT_UINT16;
      h.bitpix = 16;
      const int v = value.count(path) ? value[path] : int(path.back() - '0');
      std::vector<unsigned char> b(size_t(h.dim[1]) * h.dim[2] * 2);
      for (size_t k = 0; k < b.size(); k += 2) {
        // The low byte goes first, so 32768 is stored as 0x00 0x80. The bytes do not depend on the
        // sign; only the datatype above does.
        b[k] = static_cast<unsigned char>(v & 0xFF);
        b[k + 1] = static_cast<unsigned char>(v >> 8 & 0xFF);
      }
      return b;
    };
  }
};

// Reads the first word of a slice as unsigned, low byte first. The 8 is the size of a 2 x 2 slice
// of 16-bit words, so this does not fit colour or wider images.
int wordAt(const std::vector<unsigned char>& b, size_t slice) { return b[slice * 8] | b[slice * 8 + 1] << 8; }

}  // namespace

TEST(DicomSeriesGrouping, SeriesSetsAndOrderWhateverTheFileOrder) {
  struct Case {
    const char* name;
    std::vector<DicomFileHeader> records;
    // Expected indices into records. The comparison is exact, so both the order inside a series
    // and the order of the series count; the series whose file comes first in the input is listed
    // first.
    std::vector<std::vector<int64_t>> series;
    // Counts files dropped as duplicates. The case with an invalid record expects 0, so such a
    // record is left out without being counted here.
    int skipped;
  };
  // Losing the z component alone is enough to make the position unusable, after which the instance
  // numbers decide the order.
  auto noPosition = [](DicomFileHeader r) {
    r.imagePositionPatient[3] = DicomFileHeader::kNaN;
    return r;
  };
  auto echo = [](DicomFileHeader r, int e) {
    r.echoNumber = e;
    r.echoTime = 10.f * e;
    return r;
  };
  // Zeroing the first character makes the UID an empty string, which leaves the series number as
  // the key that tells series apart.
  auto number = [](DicomFileHeader r, int n) {
    r.seriesInstanceUid[0] = 0;
    r.seriesNumber = n;
    return r;
  };
  auto invalid = [](DicomFileHeader r) {
    r.isValid = false;
    return r;
  };
  // The row runs along +y and the column along -z, so the normal lies along x and no longer
  // matches that of slice().
  auto sagittal = [](DicomFileHeader r) {
    const float o[7] = {0, 0, 1, 0, 0, 0, -1};
    std::memcpy(r.imageOrientation, o, sizeof o);
    return r;
  };
  // In the first case files 0, 2 and 4 share a UID and lie at z 4, 0 and 2, which sorts to {2, 4,
  // 0}. In the last, z is 0 0 2 2 4 4: the first file at each place forms 0, 2, 4 and the second
  // forms 1, 3, 5.
  const Case cases[] = {
      {"two series alternating, ordered by position",
       {slice("1.1", 3, 4), slice("1.2", 1, 0), slice("1.1", 1, 0), slice("1.2", 2, 2), slice("1.1", 2, 2)},
       {{2, 4, 0}, {1, 3}},
       0},
      {"positions sort against instance numbers",
       {slice("1.1", 1, 8), slice("1.1", 2, -4), slice("1.1", 3, 2)},
       {{1, 2, 0}},
       0},
      {"no instance numbers",
       {slice("1.1", 0, 6), slice("1.1", 0, 2), slice("1.1", 0, 4)},
       {{1, 2, 0}},
       0},
      {"no positions: instance numbers",
       {noPosition(slice("1.1", 3, 0)), noPosition(slice("1.1", 1, 0)), noPosition(slice("1.1", 2, 0))},
       {{1, 2, 0}},
       0},
      {"a file selected twice",
       {slice("1.1", 1, 0, "9.1"), slice("1.1", 2, 2, "9.2"), slice("1.1", 1, 0, "9.1")},
       {{0, 1}},
       1},
      {"two echoes interleaved: both sets kept",
       {echo(slice("1.1", 1, 0), 1), echo(slice("1.1", 2, 0), 2), echo(slice("1.1", 3, 2), 1),
        echo(slice("1.1", 4, 2), 2)},
       {{0, 2}, {1, 3}},
       0},
      {"no series UID: the series number",
       {number(slice("", 1, 0), 5), number(slice("", 1, 0), 6), number(slice("", 2, 2), 5)},
       {{0, 2}, {1}},
       0},
      {"orientation splits a series; unusable files are left out",
       {slice("1.1", 1, 0), invalid(slice("1.1", 2, 2)), sagittal(slice("1.1", 3, 4)), slice("1.1", 4, 6)},
       {{0, 3}, {2}},
       0},
      {"repeated positions: one volume after the other",
       {slice("1.1", 1, 0), slice("1.1", 2, 0), slice("1.1", 3, 2), slice("1.1", 4, 2), slice("1.1", 5, 4),
        slice("1.1", 6, 4)},
       {{0, 2, 4, 1, 3, 5}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Grouping marks the records it has handled, so it works on a copy and leaves the case table
    // unchanged.
    std::vector<DicomFileHeader> records = c.records;
    DicomImportLog log;
    const auto series = groupDicomSeries(records, names(records.size()), DicomImportOptions(), &log);
    EXPECT_EQ(series, c.series);
    EXPECT_EQ(log.filesSkipped, c.skipped);
    // Each valid record ends up marked, including a duplicate that joined no series. Invalid ones
    // stay at 0.
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].convertedAlone, records[i].isValid ? 1 : 0) << i;
  }
}

TEST(DicomSeriesGrouping, ForcedStackIgnoresEchoAndConvertedFilesStayOut) {
  std::vector<DicomFileHeader> records = {slice("1.1", 1, 0), slice("1.1", 2, 2), slice("1.1", 3, 4)};
  records[1].echoNumber = 2;
  // A record already marked before the call is taken as done, so file 2 is missing from the result
  // although its UID and position fit.
  records[2].convertedAlone = 1;
  DicomImportOptions options;
  options.forceStackSameSeries = true;
  EXPECT_EQ(groupDicomSeries(records, names(3), options), (std::vector<std::vector<int64_t>>{{0, 1}}));
  // Size and frames always split, even forced.
  std::vector<DicomFileHeader> sized = {slice("1.1", 1, 0), slice("1.1", 2, 2)};
  // The width is now 4 against 2. Slices of different size cannot share one buffer layout, so the
  // forced option does not join them.
  sized[1].columns = 4;
  EXPECT_EQ(groupDicomSeries(sized, names(2), options).size(), 2u);
}

TEST(DicomSeriesRules, SliceDistanceAndScale) {
  DicomFileHeader a = slice("1", 1, 0), b = slice("1", 2, 3);
  // The offset between a and b is now (4, 0, 3), whose length is 5. The projection on the normal
  // would give 3, so this pins the full distance.
  b.imagePositionPatient[1] = 14;
  EXPECT_FLOAT_EQ(dicomSliceDistance(a, b), 5);
  // The tilt scales the distance by its cosine: 5 * cos(60 degrees) = 2.5.
  a.gantryTilt = 60;
  EXPECT_FLOAT_EQ(dicomSliceDistance(a, b), 2.5f);
  DicomFileHeader none = slice("1", 3, DicomFileHeader::kNaN);
  // Without a position the distance falls back to the slice spacing of the first argument. The
  // tilt of 60 is still set on a, yet the result is 1.5, so the fallback is not scaled.
  a.pixelSpacing[3] = 1.5f;
  EXPECT_FLOAT_EQ(dicomSliceDistance(a, none), 1.5f);
  // Two unknown positions do not count as the same place; otherwise files without positions would
  // look like repeats of one slice.
  EXPECT_FALSE(dicomSamePosition(none, none));
  std::vector<DicomFileHeader> records = {slice("1", 1, 0), slice("1", 2, 1)};
  EXPECT_FALSE(dicomScaleVaries({0, 1}, records));
  // One differing intercept is enough: the same stored word would then mean different values in
  // the two slices.
  records[1].rescaleIntercept = -1024;
  EXPECT_TRUE(dicomScaleVaries({0, 1}, records));
}

TEST(DicomSeriesStack, LayoutSpacingAndPositions) {
  struct Case {
    const char* name;
    std::vector<float> z;
    // Slices per volume as the header states them, or 0 if it gives none. With 3, six rising
    // positions still split into two volumes although no position repeats.
    int locations;
    // A dim4 of 0 stands for no fourth dimension.
    int dim0, dim3, dim4;
    // The step between the first two slices. For z 0, 3, 6, 12, 22 the gaps are 3, 3, 6 and 10,
    // and 3 is expected.
    float spacing;
    // Filled only when the gaps differ; an even stack is described by its spacing alone, so the
    // list must come back empty.
    std::vector<float> positions;
  } cases[] = {
      {"even 3D stack", {0, 2, 4, 6, 8}, 0, 3, 5, 0, 2, {}},
      {"repeated positions become volumes", {0, 2, 4, 0, 2, 4}, 0, 4, 3, 2, 2, {}},
      {"locations in acquisition", {0, 2, 4, 6, 8, 10}, 3, 4, 3, 2, 2, {}},
      {"unequal spacing keeps the positions", {0, 3, 6, 12, 22}, 0, 3, 5, 0, 3, {0, 3, 6, 12, 22}},
      {"one place: a time series", {5, 5, 5}, 0, 4, 1, 3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DicomFileHeader> records;
    std::vector<int64_t> list;
    for (size_t i = 0; i < c.z.size(); ++i) {
      records.push_back(slice("1", int(i + 1), c.z[i]));
      records.back().locationsInAcquisition = c.locations;
      list.push_back(int64_t(i));
    }
    FakeImages images;
    DicomSeriesImage image;
    std::string why;
    ASSERT_EQ(stackDicomSeries(list, records, names(records.size()), DicomImportOptions(), DicomVolumeTable(), image,
                               &why, images.loader()),
              0)
        << why;
    const nifti_1_header& h = image.header;
    EXPECT_EQ(h.dim[0], c.dim0);
    EXPECT_EQ(h.dim[3], c.dim3);
    // A dim[4] of 0 and of 1 both mean a single volume, so they are folded together before
    // comparing.
    EXPECT_EQ(h.dim[4] > 1 ? h.dim[4] : 0, c.dim4);
    // slice() sets no spacing, so the value found here was measured from the positions and stored
    // by stackDicomSeries in the first record.
    EXPECT_FLOAT_EQ(records[0].pixelSpacing[3], c.spacing);
    // Slices at one place have a step of 0, and the header's pixdim[3] is left unchecked for them.
    if (c.spacing > 0) {
      EXPECT_FLOAT_EQ(h.pixdim[3], c.spacing);
    }
    EXPECT_EQ(image.slicePositions, c.positions);
    ASSERT_EQ(image.buffer.size(), c.z.size() * 8);
    // Each fake image holds its file index, so word i in slice i shows that the buffer follows the
    // list order with no slice lost or swapped.
    for (size_t i = 0; i < c.z.size(); ++i) EXPECT_EQ(wordAt(image.buffer, i), int(i)) << "slice " << i;
  }
}

TEST(DicomSeriesStack, SiemensCutAndUnsignedWords) {
  // Slices walk back toward the first one: the series ends before the first step back.
  std::vector<DicomFileHeader> records = {slice("1", 1, 0), slice("1", 2, 2), slice("1", 3, 4), slice("1", 4, 1),
                                          slice("1", 5, 3)};
  // Only the first record is marked, and that is enough to turn on the cut. The steps are +2, +2,
  // -3, +2, so the series ends after three slices.
  records[0].manufacturer = 1;
  FakeImages images;
  DicomSeriesImage image;
  ASSERT_EQ(stackDicomSeries({0, 1, 2, 3, 4}, records, names(5), DicomImportOptions(), DicomVolumeTable(), image,
                             nullptr, images.loader()),
            0);
  EXPECT_EQ(image.header.dim[3], 3);
  EXPECT_EQ(image.buffer.size(), 3u * 8);

  // Unsigned words become DT_INT16 as long as the largest fits: 32767 does, 32768 does not and
  // keeps DT_UINT16. Signed input stays DT_INT16 whatever its values.
  struct Words {
    int value;
    bool isSigned;
    short datatype;
  } words[] = {{32767, false, DT_INT16}, {32768, false, DT_UINT16}, {100, true, DT_INT16}};
  for (const Words& w : words) {
    std::vector<DicomFileHeader> two = {slice("1", 1, 0), slice("1", 2, 2)};
    for (DicomFileHeader& r : two) r.isSigned = w.isSigned;
    FakeImages valued;
    // The deciding word is in the second file. Looking at the first slice alone would find 1 and
    // choose DT_INT16 for 32768 too.
    valued.value["/data/f0"] = 1;
    valued.value["/data/f1"] = w.value;
    ASSERT_EQ(stackDicomSeries({0, 1}, two, names(2), DicomImportOptions(), DicomVolumeTable(), image, nullptr,
                               valued.loader()),
              0);
    EXPECT_EQ(image.header.datatype, w.datatype) << w.value;
  }
}

// Tells the return codes apart: 1 is a failure with its reason in why, and -1 is a series left out
// because of the options.
TEST(DicomSeriesStack, FailuresAndSkipsSayWhy) {
  std::vector<DicomFileHeader> records = {slice("1", 1, 0), slice("1", 2, 2), slice("1", 3, 4)};
  FakeImages broken;
  broken.broken.insert("/data/f1");
  DicomSeriesImage image;
  std::string why;
  EXPECT_EQ(stackDicomSeries({0, 1, 2}, records, names(3), DicomImportOptions(), DicomVolumeTable(), image, &why,
                             broken.loader()),
            1);
  // The reason starts with the file name without its folder, so a message about many files stays
  // readable.
  EXPECT_EQ(why, "f1: its pixel data is cut short");
  // File 0 loaded before file 1 failed, yet no partial image may be handed back.
  EXPECT_TRUE(image.buffer.empty());

  FakeImages wider;
  // The records agree on 2 columns, so only the loaded header, with 3, reveals the difference. The
  // first file sets the size the others must match.
  wider.columns["/data/f2"] = 3;
  EXPECT_EQ(stackDicomSeries({0, 1, 2}, records, names(3), DicomImportOptions(), DicomVolumeTable(), image, &why,
                             wider.loader()),
            1);
  EXPECT_EQ(why, "f2: its image size differs from the first file of the series");

  DicomImportOptions strict;
  strict.ignoreDerivedAnd2D = true;
  FakeImages fine;
  // A list of one file is a 2D image under this option and gives -1 even though its pixels would
  // load.
  EXPECT_EQ(stackDicomSeries({0}, records, names(3), strict, DicomVolumeTable(), image, &why, fine.loader()), -1);
  // The doubled backslash is one character in the text, the DICOM separator between values. The
  // next call passes two slices, so the image type is the only reason left for -1.
  std::strcpy(records[0].imageType, "DERIVED\\PRIMARY");
  EXPECT_EQ(stackDicomSeries({0, 1}, records, names(3), strict, DicomVolumeTable(), image, &why, fine.loader()), -1);
}

TEST(DicomSeriesStack, PlanarColourIsInterleaved) {
  std::vector<DicomFileHeader> records = {slice("1", 1, 0), slice("1", 2, 2)};
  FakeImages images;
  images.rgb = true;
  DicomSeriesImage image;
  ASSERT_EQ(stackDicomSeries({0, 1}, records, names(2), DicomImportOptions(), DicomVolumeTable(), image, nullptr,
                             images.loader()),
            0);
  // One slice is 2 x 2 pixels of 3 bytes, 12 in all. Interleaved, pixel 0 takes the first byte of
  // each plane: 0, 10, 20.
  const std::vector<unsigned char> slice0(image.buffer.begin(), image.buffer.begin() + 12);
  EXPECT_EQ(slice0, (std::vector<unsigned char>{0, 10, 20, 1, 11, 21, 2, 12, 22, 3, 13, 23}));
  DicomImportOptions planar;
  planar.keepRgbPlanar = true;
  ASSERT_EQ(stackDicomSeries({0, 1}, records, names(2), planar, DicomVolumeTable(), image, nullptr, images.loader()), 0);
  // In planar order byte 1 is the second pixel of the first plane, which is 1; interleaved it
  // would be 10.
  EXPECT_EQ(image.buffer[1], 1);
}

TEST(DicomSeriesStack, TrailingDerivedDiffusionVolumes) {
  // A Philips single-slice diffusion series: b 0, two directions and a trace image at the end.
  const float dti[4][4] = {{0, 0, 0, 0}, {1000, 1, 0, 0}, {1000, 0, 1, 0}, {1000, 0, 0, 0}};
  std::vector<DicomFileHeader> records;
  for (int i = 0; i < 4; ++i) {
    // All four slices lie at z 0, so they stack as four volumes of one slice.
    records.push_back(slice("1", i + 1, 0));
    records.back().manufacturer = 3;
    records.back().csa.numDti = 1;
    std::memcpy(records.back().csa.dtiV, dti[i], sizeof dti[i]);
  }
  FakeImages images;
  DicomSeriesImage image;
  ASSERT_EQ(stackDicomSeries({0, 1, 2, 3}, records, names(4), DicomImportOptions(), DicomVolumeTable(), image, nullptr,
                             images.loader()),
            0);
  // The derived volume stays in the image and is only counted, so a later step can still decide to
  // drop it.
  EXPECT_EQ(image.header.dim[4], 4);
  EXPECT_EQ(image.trailingDerivedVolumes, 1);
  // The first record receives the number of measured volumes, 4 - 1 = 3, in place of its own count
  // of 1.
  EXPECT_EQ(records[0].csa.numDti, 3);
  // Another vendor's series keeps every volume.
  for (DicomFileHeader& r : records) {
    r.manufacturer = 1;
    // The first stacking left 3 in record 0, so the count is set back before the same records are
    // stacked again.
    r.csa.numDti = 1;
  }
  ASSERT_EQ(stackDicomSeries({0, 1, 2, 3}, records, names(4), DicomImportOptions(), DicomVolumeTable(), image, nullptr,
                             images.loader()),
            0);
  EXPECT_EQ(image.trailingDerivedVolumes, 0);
}

TEST(DicomSeriesImport, EverySkippedSeriesIsNamed) {
  std::vector<DicomFileHeader> records = {slice("1.1", 1, 0), slice("1.2", 1, 0), slice("1.1", 2, 2)};
  FakeImages images;
  // File 1 is the whole of series 1.2, so that series fails at loading while series 1.1, files 0
  // and 2, stacks and fails later for want of a volume list.
  images.broken.insert("/data/f1");
  DicomImportLog log;
  importDicomSeries(nullptr, records, DicomImportOptions(), names(3), nullptr, &log, images.loader());
  // Without a volume list nothing is made: both series are named, the broken one with its reason.
  EXPECT_EQ(log.volumesMade, 0);
  EXPECT_EQ(log.seriesSkipped, 2);
  EXPECT_EQ(log.filesSkipped, 3);
  const std::string text = log.message();
  EXPECT_NE(text.find("3 files were not imported (2 series):"), std::string::npos) << text;
  EXPECT_NE(text.find("series of f1 (1 file): f1: its pixel data is cut short"), std::string::npos) << text;
  EXPECT_NE(text.find("series of f0 (2 files): no volume was made from its image"), std::string::npos) << text;
  // A log with nothing to report gives an empty text, so a caller can test the text to decide
  // whether to show it.
  EXPECT_TRUE(DicomImportLog().message().empty());
}

#ifdef SORAVEX_DICOM_SERIES_DATA
#include "readers/dicom/DicomParse.h"

#include <algorithm>
#include <filesystem>

// Files written by pydicom: an axial and a coronal series shuffled together, the coronal one
// without instance numbers, and one file copied under a second name.
TEST(DicomSeriesGrouping, ShuffledSeriesWrittenByPydicom) {
  const std::string folder = SORAVEX_DICOM_SERIES_DATA "/grouping";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().string());
  // Directory iteration has no set order; sorting makes the indices the same on each run.
  std::sort(files.begin(), files.end());
  // 10 axial slices, 8 coronal ones and the copy. The copy is the one file counted as skipped
  // below.
  ASSERT_EQ(files.size(), 19u);
  std::vector<DicomFileHeader> records;
  auto table = std::make_unique<DicomVolumeTable>();
  for (const std::string& f : files) {
    std::string why;
    records.push_back(parseDicomHeader(f, table.get(), &why));
    ASSERT_TRUE(records.back().isValid) << f << ": " << why;
  }
  DicomImportLog log;
  const auto series = groupDicomSeries(records, files, DicomImportOptions(), &log);
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(log.filesSkipped, 1);
  // Which series comes first depends on the file names, so the sizes are sorted before comparing.
  std::vector<size_t> sizes = {series[0].size(), series[1].size()};
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<size_t>{8, 10}));  // coronal 8 slices, axial 10
  for (const auto& s : series) {
    // Ordered along the normal: the positions' projections rise by the 2 mm spacing.
    for (size_t i = 1; i < s.size(); ++i)
      EXPECT_FLOAT_EQ(dicomSliceDistance(records[size_t(s[i - 1])], records[size_t(s[i])]), 2.f) << i;
    const DicomFileHeader& first = records[size_t(s[0])];
    const DicomFileHeader& last = records[size_t(s.back())];
    // Steps of 2 between neighbours would also fit a path that turns back on itself. The full
    // length, 14 for 8 slices and 18 for 10, rules that out.
    EXPECT_FLOAT_EQ(dicomSliceDistance(first, last), 2.f * float(s.size() - 1));
  }
}
#endif

#ifdef SORAVEX_DICOM_SERIES_DATA
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include <testsupport/TestSupport.h>

namespace {

std::vector<std::string> phantomFiles(const std::string& plane) {
  const std::string folder = std::string(SORAVEX_DICOM_SERIES_DATA "/phantom_") + plane;
  std::vector<std::string> files;
  // Searching backwards from position 0 can match only at the start, so this keeps names beginning
  // with IM and passes over anything else in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("IM", 0) == 0) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The background runs from 100 to 227 at (11, 9, 7), far below the markers. A shift by one voxel
// along one axis changes it by 3, 5 or 7, so swapped or moved axes are noticed.
int phantomValue(int x, int y, int z) {
  if (x == 10 && y == 4 && z == 3) return 3000;  // L
  if (x == 5 && y == 4 && z == 0) return 2500;   // A
  if (x == 5 && y == 9 && z == 3) return 2000;   // H
  return 100 + 3 * x + 5 * y + 7 * z;
}

}  // namespace

// The stacked image of each phantom stack: its sform takes every voxel to the patient place
// (LPS, 2 mm voxels) where the phantom holds that voxel's value, markers included.
TEST(DicomSeriesStack, PhantomStackSformFindsEveryValue) {
  for (const char* plane : {"axial", "coronal", "sagittal", "3d"}) {
    SCOPED_TRACE(plane);
    const std::vector<std::string> files = phantomFiles(plane);
    std::vector<DicomFileHeader> records;
    auto table = std::make_unique<DicomVolumeTable>();
    for (const std::string& f : files) records.push_back(parseDicomHeader(f, table.get()));
    const auto series = groupDicomSeries(records, files, DicomImportOptions());
    ASSERT_EQ(series.size(), 1u);
    DicomSeriesImage image;
    std::string why;
    ASSERT_EQ(stackDicomSeries(series[0], records, files, DicomImportOptions(), *table, image, &why), 0) << why;
    const nifti_1_header& h = image.header;
    ASSERT_EQ(h.datatype, DT_INT16);
    // Only the product is fixed, because the plane of the slices decides which image axis has
    // which length.
    ASSERT_EQ(int64_t(h.dim[1]) * h.dim[2] * h.dim[3], 12 * 10 * 8);
    ASSERT_EQ(image.buffer.size(), size_t(12 * 10 * 8 * 2));
    int markers = 0;
    for (int k = 0; k < h.dim[3]; ++k)
      for (int j = 0; j < h.dim[2]; ++j)
        for (int i = 0; i < h.dim[1]; ++i) {
          const float* rows[3] = {h.srow_x, h.srow_y, h.srow_z};
          double lps[3];
          // Applies the affine to the zero-based voxel index; the fourth column is the place of
          // voxel (0, 0, 0).
          for (int r = 0; r < 3; ++r) lps[r] = rows[r][0] * i + rows[r][1] * j + rows[r][2] * k + rows[r][3];
          // Volume frame: x toward the left (L), y toward superior (S), z toward posterior (P).
          const int x = int(std::lround(lps[0] / 2)), y = int(std::lround(lps[2] / 2)), z = int(std::lround(lps[1] / 2));
          ASSERT_TRUE(x >= 0 && x < 12 && y >= 0 && y < 10 && z >= 0 && z < 8) << i << " " << j << " " << k;
          int16_t v;
          // The buffer is bytes with i running fastest, then j, then k; the offset is doubled for
          // 16-bit words.
          std::memcpy(&v, image.buffer.data() + 2 * ((int64_t(k) * h.dim[2] + j) * h.dim[1] + i), 2);
          ASSERT_EQ(v, phantomValue(x, y, z)) << "voxel " << i << " " << j << " " << k;
          markers += v >= 2000 ? 1 : 0;
        }
    // Each voxel could match its own place even if several voxels mapped to one place. Meeting
    // each marker exactly once excludes that.
    EXPECT_EQ(markers, 3);
  }
}

// The phantom of scripts/make_dicom_series_fixtures.py in the volume frame (x toward the
// patient's left, y toward superior, z toward posterior) with its L, A and H markers, written
// as axial, coronal and sagittal 2D stacks and as a 3D acquisition: after the import every
// voxel holds (value - min) * 4094 / (max - min), truncated, at the place its patient position
// gives.
TEST(DicomSeriesImport, PhantomStacksReachTheVolumeFrame) {
  constexpr int nx = 12, ny = 10, nz = 8;
  auto value = [](int x, int y, int z) {
    if (x == 10 && y == 4 && z == 3) return 3000;  // L
    if (x == 5 && y == 4 && z == 0) return 2500;   // A
    if (x == 5 && y == 9 && z == 3) return 2000;   // H
    return 100 + 3 * x + 5 * y + 7 * z;
  };
  for (const char* plane : {"axial", "coronal", "sagittal", "3d"}) {
    SCOPED_TRACE(plane);
    const std::string folder = std::string(SORAVEX_DICOM_SERIES_DATA "/phantom_") + plane;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().rfind("IM", 0) == 0) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<DicomFileHeader> records;
    auto table = std::make_unique<DicomVolumeTable>();
    for (const std::string& f : files) records.push_back(parseDicomHeader(f, table.get()));
    // Answers message boxes raised during the import with No, so the test does not wait for a
    // user.
    testsupport::MessageBoxRecorder boxes(IDNO);
    CFaceAnaDataqv volumes;
    CAnaDatProcessqv process;
    DicomImportLog log;
    importDicomSeries(&process, records, DicomImportOptions(), files, &volumes, &log);
    ASSERT_EQ(log.volumesMade, 1) << log.message();
    ASSERT_EQ(volumes.getTotalVolumeItem(), 1);
    const CAnaDataqv* v = volumes.getAnaData(0);
    ASSERT_EQ(v->dimX, nx);
    ASSERT_EQ(v->dimY, ny);
    ASSERT_EQ(v->dimZ, nz);
    EXPECT_DOUBLE_EQ(v->spaceX, 2);
    EXPECT_DOUBLE_EQ(v->spaceY, 2);
    EXPECT_DOUBLE_EQ(v->spaceZ, 2);
    // Volumes store z fastest, then y, then x, and the intensity is compared in the low 12 bits.
    // Integer division truncates: the background minimum 100 becomes 0, 2000 becomes 2682, 2500
    // becomes 3388 and 3000 becomes 4094.
    for (int x = 0; x < nx; ++x)
      for (int y = 0; y < ny; ++y)
        for (int z = 0; z < nz; ++z)
          ASSERT_EQ(v->voxels[(x * ny + y) * nz + z] & 0x0FFF, (value(x, y, z) - 100) * 4094 / 2900)
              << x << " " << y << " " << z;
  }
}
#endif

#ifdef SORAVEX_DICOM_SERIES_DATA
// The slice corrections add their volumes after the series' own one: a tilted signed CT
// stack gets a sheared volume with more rows, an unevenly spaced stack an equidistant one, a
// tall 3D acquisition with the neck crop a shorter one; an unsigned tilted stack none.
TEST(DicomSeriesImport, SliceCorrectionsAddTheirVolumes) {
  struct Case {
    const char* name;
    int slices;
    float step;
    // When set, positions come from the uneven list and step is ignored.
    bool uneven;
    float tilt;
    bool isSigned;
    // Turns on both the 3D acquisition flag of the records and the crop option.
    bool crop;
    // The series' own volume plus one if a correction applies.
    int volumes;
  } cases[] = {
      {"tilt 15 degrees, signed", 6, 2, false, 15, true, false, 2},
      {"tilt 15 degrees, unsigned words past 32767", 6, 2, false, 15, false, false, 1},
      {"unequal spacing", 5, 0, true, 0, true, false, 2},
      {"neck crop of 176 slices", 176, 1, false, 0, true, true, 2},
      {"plain stack", 6, 2, false, 0, true, false, 1},
  };
  const float uneven[] = {0, 3, 6, 12, 22};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DicomFileHeader> records;
    std::vector<int64_t> list;
    FakeImages images;
    for (int i = 0; i < c.slices; ++i) {
      records.push_back(slice("1", i + 1, c.uneven ? uneven[i] : c.step * float(i)));
      DicomFileHeader& r = records.back();
      r.columns = r.rows = 2;
      r.gantryTilt = c.tilt;
      r.manufacturer = 2;
      r.isSigned = c.isSigned;
      r.is3DAcquisition = c.crop;
      list.push_back(i);
      // A bright head over a dark neck: the crop keeps the top 170 slices.
      images.value["/data/f" + std::to_string(i)] = c.crop ? (i < 20 ? 1 : 1000 + i) : c.isSigned ? 10 * (i + 1) : 33000 + i;
    }
    DicomImportOptions options;
    options.cropNeck = c.crop;
    testsupport::MessageBoxRecorder boxes(IDNO);
    CFaceAnaDataqv volumes;
    CAnaDatProcessqv process;
    DicomImportLog log;
    // A correction that does not apply is no failure: the result is 0 for one volume as well as
    // for two.
    EXPECT_EQ(convertDicomSeries(&process, &volumes, list, records, names(records.size()), options, DicomVolumeTable(),
                                 &log, images.loader()),
              0);
    EXPECT_EQ(volumes.getTotalVolumeItem(), c.volumes) << log.message();
    EXPECT_EQ(log.volumesMade, c.volumes);
    if (volumes.getTotalVolumeItem() == 2) {
      // Sheared: more rows; equidistant: 6 slices for 5; cropped: 170 of 176 slices (the
      // conversion may resample each to cubic voxels, so only the order of sizes is certain).
      auto size = [&](int i) {
        const CAnaDataqv* v = volumes.getAnaData(i);
        return int64_t(v->dimX) * v->dimY * v->dimZ;
      };
      if (c.crop) EXPECT_LT(size(1), size(0));
      else EXPECT_GT(size(1), size(0));
    }
  }
}
#endif
