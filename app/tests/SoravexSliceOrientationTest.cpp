// Real images imported through the program's commands and shown in the three slice windows,
// against nibabel's and pydicom's own reading of the same files: each window shows the patient
// the way round the slice views draw the volume frame (coronal: the patient's right on the left,
// the head at the top; sagittal: anterior on the left, the head at the top; axial: the
// patient's right on the left, posterior at the top).
#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"
#include "anatomy/mri_view/MRIViewFace.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

// One slice of a NIfTI image as its window lays it out, values from nibabel (row 0 at the top).
struct NiftiView {
  const char* file;
  int plane;
  long long slice;  // the volume's slice index of that plane
  int rows, columns;
  const double* values;
};

// An axial DICOM frame laid out as the axial window shows it: 8 x 8 cell means of pydicom's
// pixel values, row by row from the top.
struct DicomAxialView {
  const char* file;
  double cells[64];
};

#include "app/tests/data/slice_orientation_goldens.inc"

const char* kNibabelData = "/usr/lib/python3/dist-packages/nibabel/tests/data";
const char* kPydicomData = "/usr/lib/python3/dist-packages/pydicom/data/test_files";

const NiftiView* const kNiftiViews[] = {
    &kView12_anatomical,           &kView10_anatomical,           &kView11_anatomical,
    &kView12_reoriented_anat_moved, &kView10_reoriented_anat_moved, &kView11_reoriented_anat_moved,
};

class SliceOrientationTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override { start(false); }

  CAnaDataqv* currentVolume() {
    CSoravexDocqv* doc = activeDoc();
    CFaceAnaDataqv* list = doc ? doc->getAnatomyFace() : nullptr;
    return list ? list->getAnaData(-1) : nullptr;
  }

  // Opens the slice windows on the current volume with the whole grey range spread linearly
  // over the display levels, nearest-neighbour scaling and no letters over the picture.
  CAtmDta2DRndqv* openWindows() {
    CAnaDataqv* volume = currentVolume();
    if (!volume || !command(180)) return nullptr;
    CAtmDta2DRndqv* renderer = activeDoc()->getAnatomyRenderer2D(false);
    if (!renderer) return nullptr;
    volume->checkDataRange();
    volume->showMin2D = volume->grayMin;
    volume->showMax2D = volume->grayMax;
    volume->brightness2D = 0;
    volume->contrast2D = 1.0;
    renderer->highQualityScaling = 0;
    renderer->showOrientation = false;
    renderer->_clean3PlaneColor();
    return renderer;
  }

  // The window of `plane`, painted; its picture's place and zoom from the renderer.
  struct Shown {
    CStateMriAnalysisqv* view = nullptr;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float zoom = 0;
    int grey(double x, double y) const {
      return GetRValue(view->backBuffer()->GetPixel(static_cast<int>(x), static_cast<int>(y)));
    }
  };
  Shown paint(CAtmDta2DRndqv& renderer, int plane) {
    Shown s;
    for (int k = 0; k < 3; ++k) {
      CMRIViewFaceqv* face = activeDoc()->getMriViewFace(k);
      if (face && face->viewer() && face->viewer()->view.plane == plane) s.view = &face->viewer()->view;
    }
    if (!s.view) return s;
    CRect client;
    s.view->GetClientRect(&client);
    s.view->render(nullptr, client);
    renderer.getPlaneViewPm(s.x0, s.y0, s.x1, s.y1, s.zoom, plane);
    return s;
  }
};

// Pairs (reference value, shown grey) where a larger reference value shows a darker grey, or
// equal ones different greys: none when the picture is the reference the right way round.
int orderBreaks(std::vector<std::pair<double, int>> pairs) {
  std::sort(pairs.begin(), pairs.end());
  int breaks = 0;
  for (size_t i = 1; i < pairs.size(); ++i) {
    const bool same = pairs[i].first == pairs[i - 1].first;
    if (same ? pairs[i].second != pairs[i - 1].second : pairs[i].second < pairs[i - 1].second) ++breaks;
  }
  return breaks;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n, mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

}  // namespace

// Every voxel of the middle slice of each plane shows nibabel's value of the voxel that the
// plane's screen directions put there: the greys follow the values' order exactly, where any
// mirrored or upside-down picture breaks it at hundreds of pixels.
TEST_F(SliceOrientationTest, NiftiSlicesShowThePatientAsNibabelPlacesIt) {
  if (!std::filesystem::exists(kNibabelData)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  std::string imported;
  CAtmDta2DRndqv* renderer = nullptr;
  for (const NiftiView* g : kNiftiViews) {
    SCOPED_TRACE(::testing::Message() << g->file << " plane " << g->plane);
    if (imported != g->file) {
      files.choose(CString((std::filesystem::path(kNibabelData) / g->file).string()));
      ASSERT_TRUE(command(33030));
      renderer = openWindows();
      ASSERT_NE(renderer, nullptr);
      imported = g->file;
    }
    const CAnaDataqv& v = *currentVolume();
    const long long slice = g->plane == 10 ? v.planeZ : g->plane == 11 ? v.planeX : v.planeY;
    ASSERT_EQ(slice, g->slice);
    const Shown s = paint(*renderer, g->plane);
    ASSERT_NE(s.view, nullptr);
    ASSERT_GE(s.zoom, 1.0f);
    ASSERT_EQ(s.x1 - s.x0, static_cast<int>(g->columns * s.zoom));
    ASSERT_EQ(s.y1 - s.y0, static_cast<int>(g->rows * s.zoom));
    std::vector<std::pair<double, int>> pairs;
    std::vector<int> greys;
    for (int r = 0; r < g->rows; ++r)
      for (int c = 0; c < g->columns; ++c) {
        const int grey = s.grey(s.x0 + (c + 0.5) * s.zoom, s.y0 + (r + 0.5) * s.zoom);
        pairs.emplace_back(g->values[r * g->columns + c], grey);
        greys.push_back(grey);
      }
    std::sort(greys.begin(), greys.end());
    ASSERT_GE(std::unique(greys.begin(), greys.end()) - greys.begin(), 32) << "too few greys to tell the order";
    EXPECT_EQ(orderBreaks(pairs), 0);
  }
}

// pydicom's axial frames (rows toward posterior, columns toward the patient's left), imported
// as DICOM files and resampled to cubic voxels: the axial window shows them with posterior at
// the top and the patient's right on the left, matching far better than upside down.
TEST_F(SliceOrientationTest, DicomAxialFramesShowThePatientAsPydicomPlacesIt) {
  if (!std::filesystem::exists(kPydicomData)) GTEST_SKIP() << "python3-pydicom's test data is not installed";
  for (const DicomAxialView* g : {&kAxial_MR_small, &kAxial_CT_small}) {
    SCOPED_TRACE(g->file);
    // In a folder of its own: the import reads the chosen file's series from its folder.
    const std::filesystem::path folder = std::filesystem::path(tmp.path()) / std::filesystem::path(g->file).stem();
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / g->file;
    std::filesystem::copy_file(std::filesystem::path(kPydicomData) / g->file, path,
                               std::filesystem::copy_options::overwrite_existing);
    files.choose(CString(path.string()));
    ASSERT_TRUE(command(33029));
    CAtmDta2DRndqv* renderer = openWindows();
    ASSERT_NE(renderer, nullptr);
    const Shown s = paint(*renderer, 12);
    ASSERT_NE(s.view, nullptr);
    const int w = s.x1 - s.x0, h = s.y1 - s.y0;
    ASSERT_GE(w, 8);
    ASSERT_GE(h, 8);
    std::vector<double> shown(64, 0.0), reference(g->cells, g->cells + 64), upsideDown(64), mirrored(64);
    for (int a = 0; a < 8; ++a)
      for (int b = 0; b < 8; ++b) {
        double sum = 0;
        int n = 0;
        for (int y = a * h / 8; y < (a + 1) * h / 8; ++y)
          for (int x = b * w / 8; x < (b + 1) * w / 8; ++x, ++n) sum += s.grey(s.x0 + x, s.y0 + y);
        shown[a * 8 + b] = sum / n;
        upsideDown[a * 8 + b] = g->cells[(7 - a) * 8 + b];
        mirrored[a * 8 + b] = g->cells[a * 8 + 7 - b];
      }
    const double right = correlation(shown, reference);
    EXPECT_GT(right, 0.9);
    EXPECT_GT(right - correlation(shown, upsideDown), 0.3);
    EXPECT_GT(right - correlation(shown, mirrored), 0.05);
  }
}
