// The NIfTI-1 import of a 256^3 16-bit image with 1 mm voxels written as RAS: the library read,
// the turn into the volume frame and the spread over 12 bits into a new volume of the list,
// beside nibabel's load plus the same NumPy steps (bench/NiftiImportPeer.py, run in the same
// process). Goal: faster than the peer and under 250 ms.
#include "bench/PythonPeer.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "readers/nifti/NiftiReadFace.h"

extern "C" {
#include <nifti1_io.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

constexpr int kN = 256;
double oursBest = 1e9;

const std::string& imagePath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / ("nifti_import_bench_" + std::to_string(getpid()) + ".nii")).string();
    const int dims[8] = {3, kN, kN, kN, 1, 1, 1, 1};
    nifti_image* image = nifti_make_new_nim(dims, DT_INT16, 1);
    nifti_set_filenames(image, p.c_str(), 0, 1);
    auto* v = static_cast<int16_t*>(image->data);
    unsigned s = 1;
    for (size_t i = 0; i < image->nvox; ++i) v[i] = static_cast<int16_t>((s = s * 1103515245u + 12345u) >> 20);
    image->sform_code = 1;
    image->sto_xyz = nifti_quatern_to_mat44(0, 0, 0, -128, -128, -128, 1, 1, 1, 1);
    nifti_image_write(image);
    nifti_image_free(image);
    return p;
  }();
  return path;
}

void BM_NiftiImport(benchmark::State& state) {
  AfxSetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
  CAnaDatProcessqv process;
  CNiftiReadFaceqv reader;
  for (auto _ : state) {
    CFaceAnaDataqv list;
    const auto start = std::chrono::steady_clock::now();
    reader.readNIfTIfile(CString(imagePath()), nullptr, &list, &process);
    oursBest = std::min(oursBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (list.getTotalVolumeItem() != 1) state.SkipWithError("no volume was made");
    process.anaData = nullptr;
  }
}

double peerSeconds() {
  std::ifstream in(SORAVEX_BENCH_DIR "/NiftiImportPeer.py");
  std::stringstream script;
  script << "PATH = '" << imagePath() << "'\n" << in.rdbuf();
  std::string out;
  if (!in || !bench::runPython(script.str(), out)) return -1;
  const auto named = bench::namedSeconds(out);
  const auto it = named.find("peer");
  return it == named.end() ? -1 : it->second;
}

}  // namespace

BENCHMARK(BM_NiftiImport)->Iterations(8)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double peer = peerSeconds();
  std::printf("NIfTI 256^3 int16 import with turn and scaling: ours %.1f ms", oursBest * 1e3);
  if (peer > 0) std::printf(", nibabel + NumPy %.1f ms (peer/ours %.2f)\n", peer * 1e3, peer / oursBest);
  else std::printf(", the peer did not run\n");
  std::remove(imagePath().c_str());
  benchmark::Shutdown();
  return 0;
}
