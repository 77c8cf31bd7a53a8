// Lead fields of a whole source grid beside MNE-Python's make_forward_solution, timed in the
// same run: 19,179-odd sources of a 5 mm grid in a sphere, MEG with 275 axial gradiometers and
// 29 references (integration orders 2 and 7; MNE is given the same integration points through
// use_coil_def) and EEG with 343 electrodes in three shells; on 1 and on every core, with the
// results of both compared bit for bit. Also the making of the holders alone. Prints the times
// and the ratios ours / MNE. SORAVEX_FWD_RADIUS (mm, default 83) sets the grid's sphere.
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both trials and the closing summary line use these counts. MEG channels 0 to 274 are
// gradiometers and 275 to 303 are references, so megTrial tells the two kinds apart by index
// alone.
constexpr int kGradiometers = 275, kReferences = 29, kElectrodes = 343;
constexpr double kOrigin[3] = {0.0, 0.0, 0.0};  // system frame, mm

// The radius feeds both sources() and the script's command line, so both sides build the same
// grid. The default of 83 keeps the sources inside the 85.5 mm brain shell set in Eeg; a value
// above 85.5 puts some outside it.
double gridRadius() {
  const char* env = std::getenv("SORAVEX_FWD_RADIUS");
  const double r = env ? std::atof(env) : 83.0;
  // Text that is not a number reads as 0 from atof and, like any value up to 10, gives the default
  // of 83.
  return r > 10.0 ? r : 83.0;
}

// Points of a 5 mm grid strictly inside the sphere (system frame, mm), as the script makes them.
std::vector<std::array<double, 3>> sources() {
  std::vector<std::array<double, 3>> out;
  const double R = gridRadius();
  // One step more than fits, so the cube of candidates always covers the sphere: R = 83 gives 16 +
  // 1 = 17, thus indices -17 to 17 and coordinates up to 85 mm. The test below drops the surplus.
  const int n = static_cast<int>(R / 5.0) + 1;
  // x runs slowest and z fastest, the same order as in the script's list of points.
  for (int i = -n; i <= n; ++i)
    for (int j = -n; j <= n; ++j)
      for (int k = -n; k <= n; ++k) {
        const double p[3] = {5.0 * i, 5.0 * j, 5.0 * k};
        // A point exactly on the sphere is left out: with R = 85 the point (85, 0, 0) does not
        // count.
        if (std::hypot(p[0], p[1], p[2]) < R) out.push_back({p[0], p[1], p[2]});
      }
  return out;
}

// Directions over the upper part of the head (y up).
std::array<double, 3> direction(int i, int n, double spread) {
  // A spiral of unit vectors: y falls in equal steps while the angle a grows by a fixed amount per
  // index, which spreads the points evenly. With n = 275 and spread 1.1, y goes from 1 - 1.1 * 0.5
  // / 275 = 0.998 down to -0.098, slightly below the centre. The spread must not exceed 2, or y
  // could pass -1 and the square root would fail.
  const double y = 1.0 - spread * (i + 0.5) / n, s = std::sqrt(1.0 - y * y), a = 2.399963229728653 * i;
  return {s * std::cos(a), y, s * std::sin(a)};
}

// Sets the place, normal and size of one coil in the sensor's hardware geometry. It does not touch
// the coil count, which the caller has to set on the squid model afterwards.
void coil(CMEGSensorqv* s, int index, const double* pos, const double* normal) {
  s->setSnsPos(CMEGSensor::hwSquid, index, pos[0], pos[1], pos[2]);
  s->setSnsOrn(CMEGSensor::hwSquid, index, normal[0], normal[1], normal[2]);
  CBscMagSnsqv* c = s->getCoil(index);
  c->coilTurns = 1;
  // In mm; the script's ring() gets the same radius as 0.009 m, so the two must change together.
  c->coilRadius = 9.0;
  c->coilArea = 1.0;
}

// The MEG array: axial gradiometers 115 mm from the centre with a 50 mm baseline (the far coil
// with the reversed normal), references 200 mm up; positions written for the script too.
void megTrial(CMDTrialqv& trial, std::ostream* geometry) {
  // The channels must exist before getChannel can hand them out in the loop.
  trial.allocateChannels(kGradiometers + kReferences);
  // One zero sample per channel; the benchmark is concerned with the sensor geometry, not with
  // signals.
  const double samples[1] = {0};
  for (int j = 0; j < kGradiometers + kReferences; ++j) {
    CMDChannelqv* ch = trial.getChannel(j);
    ch->addData(1, samples);
    ch->setGeomType(CMDChannel::geomMEGSensor);
    CMEGSensorqv* s = ch->getMEGSensorqv();
    if (j < kGradiometers) {
      const auto u = direction(j, kGradiometers, 1.1);
      const double n1[3] = {u[0], u[1], u[2]}, n2[3] = {-u[0], -u[1], -u[2]};
      // The same direction u scaled to 115 and 165 mm, so both coils lie on one radial line, 50 mm
      // apart.
      const double p1[3] = {115 * u[0], 115 * u[1], 115 * u[2]}, p2[3] = {165 * u[0], 165 * u[1], 165 * u[2]};
      coil(s, 0, p1, n1);
      coil(s, 1, p2, n2);
      s->getSquidModel()->coilCount = 2;
      ch->setChannelType(101);
      // One line per gradiometer: the coil count, then position and normal for each coil, 13
      // numbers in all. The script finds coil c at offset 1 + 6 * c, so the order here is a format
      // shared with it. References are not written, and MNE therefore computes the 275
      // gradiometers alone.
      if (geometry) *geometry << 2 << ' ' << p1[0] << ' ' << p1[1] << ' ' << p1[2] << ' ' << n1[0] << ' ' << n1[1]
                              << ' ' << n1[2] << ' ' << p2[0] << ' ' << p2[1] << ' ' << p2[2] << ' ' << n2[0] << ' '
                              << n2[1] << ' ' << n2[2] << '\n';
    } else {
      // References go round a circle of 60 mm radius at 0.7 rad per channel, from 0 to 19.6 rad,
      // or about three turns.
      const double a = 0.7 * (j - kGradiometers);
      const double p[3] = {60 * std::cos(a), 200.0, 60 * std::sin(a)}, n[3] = {0, 1, 0};
      coil(s, 0, p, n);
      s->getSquidModel()->coilCount = 1;
      ch->setChannelType(11);
    }
  }
}

void eegTrial(CMDTrialqv& trial, std::ostream* geometry) {
  trial.allocateChannels(kElectrodes);
  const double samples[1] = {0};
  for (int j = 0; j < kElectrodes; ++j) {
    CMDChannelqv* ch = trial.getChannel(j);
    ch->addData(1, samples);
    ch->setGeomType(CMDChannel::geomEEGElectrode);
    ch->setChannelType(302);
    CEEGelectrodeqv* e = ch->getEegElectrode(0);
    const auto u = direction(j, kElectrodes, 1.3);
    // 95 mm is also the outermost shell radius in Eeg and the script's head_radius of 0.095 m. The
    // electrodes lie on the scalp surface only as long as the three agree.
    for (int k = 0; k < 3; ++k) e->position[k] = 95.0 * u[k];
    if (geometry) *geometry << e->position[0] << ' ' << e->position[1] << ' ' << e->position[2] << '\n';
  }
}

// Works for the MEG and the EEG data alike, since it needs nothing but initFwdPosVsp. The list
// comes from the caller, so it outlives this call.
template <class Data>
void positions(Data& data, CVirtSnsPOXlistqv& list) {
  for (const auto& p : sources()) {
    auto* item = new CVirtSnsParamqv;
    std::copy(p.begin(), p.end(), item->location);
    list.Add(item);
  }
  data.initFwdPosVsp(&list);
}

// A complete MEG problem ready for gridDewarLfd. The constructor puts in sensors and source
// positions first, then the sphere and the unit settings, and calls prepare4VoxSnsLfdScan last,
// when the rest is in place.
struct Meg {
  Meg() {
    megTrial(trial, nullptr);
    positions(data, list);
    data.initFwdChn(nullptr, &trial, 0, 0, 1);
    data.sphereModel = 1;
    data.userSphere.setSphere(kOrigin[0], kOrigin[1], kOrigin[2], 90.0);
    data.constrained = 0;
    data.toMetre = 1;
    // Positions here are in mm; the factor corresponds to the script's division by 1000, so 115 mm
    // stands for 0.115 m.
    data.unitFactor = 0.001;
    data.applySnsGain = 0;
    data.restoreCoord = data.restoreUnit = 0;
    data.prepare4VoxSnsLfdScan(3);
  }
  // data is handed pointers to trial and list. Members are destroyed in reverse order, so with
  // data declared after them both outlive it.
  CMDTrialqv trial;
  CVirtSnsPOXlistqv list;
  CMDataForwardqv data;
};

// The EEG counterpart of Meg. It also keeps the head model, whose shells stay the same from run to
// run while the thread count changes.
struct Eeg {
  Eeg() {
    eegTrial(trial, nullptr);
    positions(data, list);
    data.initFwdChn(nullptr, &trial, 0, 0, 0);
    data.sphereModel = 1;
    data.userSphere.setSphere(kOrigin[0], kOrigin[1], kOrigin[2], 95.0);
    data.constrained = 0;
    data.applySnsGain = 0;
    data.prepare4VoxSnsLfdScan(3);
    // Three shells: brain 0.90, skull 0.97 and scalp 1.0 of 95 mm, as the script's model.
    model.forwardType = 0;
    model.numSpheres = 3;
    // Both arrays have five places for three shells: 0.90 * 95 = 85.5, 0.97 * 95 = 92.15 and 95,
    // with the first and last value repeated at the ends. The conductivities follow the same
    // pattern, so index k means the same shell in both arrays.
    const double radii[5] = {85.5, 85.5, 92.15, 95.0, 95.0}, sigma[5] = {0.33, 0.33, 0.004, 0.33, 0.33};
    std::copy(radii, radii + 5, model.radii);
    std::copy(sigma, sigma + 5, model.conductivities);
  }
  CMDTrialqv trial;
  CVirtSnsPOXlistqv list;
  CMeDataForwardqv data;
  CEegForwardqv model;
};

// Built on first use and then shared by every MEG run, so a run overwrites the lead fields of the
// one before. The benchmarks call it ahead of their timed loop, which keeps the set-up out of the
// times.
Meg& meg() {
  static Meg m;
  return m;
}

Eeg& eeg() {
  static Eeg e;
  return e;
}

// Flattens the lead fields by source, then sensor, then component. The fixed order lets two runs
// be compared with a plain vector ==. It copies everything: 19,179 sources, 343 sensors and three
// components would make 19.7 million doubles, about 158 MB.
template <class Data>
std::vector<double> values(const Data& d) {
  std::vector<double> out;
  for (int64_t s = 0; s < d.getNumSrc(); ++s)
    for (int64_t j = 0; j < d.getNumSns(); ++j)
      for (int64_t k = 0; k < d.getNumLf(); ++k) out.push_back(d.getVoxSnsLfx4ID(s)->snsLf[j].lf[k]);
  return out;
}

// Lead fields by run, under keys such as "meg2/1" or "eeg/8" (kind and order, then threads). The
// benchmarks fill it and main reads it after they have run; a benchmark left out by a filter has
// no entry.
std::map<std::string, std::vector<double>> results;

void BM_MegLeadFields(benchmark::State& state, int order, int threads) {
  Meg& m = meg();
  CMForwardqv model;
  model.integrationOrder = order;
  model.threadCount = threads;
  // The script's MNE model has no reference channels either, so both sides do the same work.
  model.useReferenceSensors = 0;
  for (auto _ : state) {
    if (!model.gridDewarLfd(&m.data)) state.SkipWithError("MEG grid pass failed");
  }
  // After the loop, so the copy is not timed, and before the next run overwrites the shared data.
  results["meg" + std::to_string(order) + "/" + std::to_string(threads)] = values(m.data);
  state.counters["sources"] = static_cast<double>(m.data.getNumSrc());
}

void BM_EegLeadFields(benchmark::State& state, int threads) {
  Eeg& e = eeg();
  // The model is shared between runs, so the thread count has to be set each time.
  e.model.threadCount = threads;
  for (auto _ : state) {
    if (!e.model.gridDewarLfd(&e.data)) state.SkipWithError("EEG grid pass failed");
  }
  results["eeg/" + std::to_string(threads)] = values(e.data);
  state.counters["sources"] = static_cast<double>(e.data.getNumSrc());
}

void BM_Holders(benchmark::State& state) {
  CMDataForwardqv data;
  for (auto _ : state) {
    if (!data.initVoxSnsLfx(static_cast<int64_t>(sources().size()), kElectrodes, 3)) state.SkipWithError("no memory");
    // Keeps the compiler from treating the allocated holders as unused.
    benchmark::DoNotOptimize(data.getVoxSnsLfx());
  }
}

// Seconds of MNE's make_forward_solution for the same geometry (written by the C++ side), one
// run each; empty without MNE.
std::map<std::string, double> mneSeconds() {
  std::map<std::string, double> out;
  if (!fs::exists("/usr/bin/python3")) return out;
  // The process id in the name keeps two benchmarks running at once out of each other's files.
  const fs::path folder = fs::temp_directory_path() / ("forward_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  {
    // The inner block closes both streams, and so flushes the files, before the script reads them.
    // The trials themselves are thrown away.
    CMDTrialqv t1, t2;
    std::ofstream megGeometry(folder / "meg.txt"), eegGeometry(folder / "eeg.txt");
    megTrial(t1, &megGeometry);
    eegTrial(t2, &eegGeometry);
  }
  const fs::path script = folder / "mne_times.py", result = folder / "times.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before it starts. It turns each coil into integration points, 2 * 3 = 6 per gradiometer at
  // order 2 and 2 * 12 = 24 at order 7, and defines one coil type per channel from them. The clock
  // covers make_forward_solution alone, with one job. Only times come back; MNE's lead fields are
  // not compared with ours.
  std::ofstream(script) << R"PY(import math, os, sys, time
try:
    import numpy as np, mne
    from mne.io.constants import FIFF
except Exception:
    sys.exit(3)
folder, radius = sys.argv[1], float(sys.argv[2])
def to_ctf(p):
    p = np.asarray(p, float)
    return np.stack([-p[..., 2], p[..., 0], p[..., 1]], axis=-1)
n = int(radius / 5.0) + 1
g = np.arange(-n, n + 1) * 5.0
pts = np.array([(x, y, z) for x in g for y in g for z in g if math.sqrt(x*x + y*y + z*z) < radius])
src = mne.setup_volume_source_space(pos=dict(rr=to_ctf(pts) / 1000.0, nn=np.tile([0., 0., 1.], (len(pts), 1))), verbose=False)
trans = mne.transforms.Transform('head', 'mri', np.eye(4))
def weights(order):
    return {2: [0.333333] * 3, 7: [0.12321] * 4 + [0.074074] * 4 + [0.052715] * 4}[order]
def ring(c, nrm, R, order):
    a = np.abs(nrm); k = 2 if (a[2] > a[0] and a[2] > a[1]) else (1 if a[1] > a[0] else 0)
    t = {0: [nrm[1], -nrm[0], 0.0], 1: [0.0, nrm[2], -nrm[1]], 2: [-nrm[2], 0.0, nrm[0]]}[k]
    p1 = np.array(t) / np.linalg.norm(t); p2 = np.cross(nrm, p1); p2 /= np.linalg.norm(p2)
    if order == 2:
        rings = [(0.7071067811865476 * R, i * 2 * math.pi / 3) for i in range(3)]
    else:
        rings = ([(0.45667 * R, (i - 0.5) * math.pi / 2) for i in range(4)] + [(0.86603 * R, i * math.pi / 2) for i in range(4, 8)]
                 + [(0.911 * R, (i - 0.5) * math.pi / 2) for i in range(8, 12)])
    return [c + r * math.cos(al) * p1 + r * math.sin(al) * p2 for r, al in rings]
meg = [list(map(float, line.split())) for line in open(os.path.join(folder, 'meg.txt'))]
times = {}
for order in (2, 7):
    names = ['M%03d' % i for i in range(len(meg))]
    info = mne.create_info(names, 1000.0, 'mag')
    lines = []
    with info._unlock():
        info['dev_head_t'] = mne.transforms.Transform('meg', 'head', np.eye(4))
        for i, row in enumerate(meg):
            ch = info['chs'][i]
            ch['coil_type'] = 9000 + i; ch['kind'] = FIFF.FIFFV_MEG_CH; ch['coord_frame'] = FIFF.FIFFV_COORD_DEVICE
            ch['loc'] = np.array([0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1], float)
            pts_ = []
            for c in range(int(row[0])):
                cc = np.array(row[1 + 6 * c:4 + 6 * c]) / 1000.0; nn = np.array(row[4 + 6 * c:7 + 6 * c])
                for w, p in zip(weights(order), ring(cc, nn, 0.009, order)):
                    pts_.append((w, to_ctf(p), to_ctf(nn)))
            for acc in (0, 1, 2):
                lines.append('1 %d %d %d 1.0e-02 0.0 "bench"' % (9000 + i, acc, len(pts_)))
                lines += ['%.17g %.17g %.17g %.17g %.17g %.17g %.17g' % (w, *p, *q) for w, p, q in pts_]
    path = os.path.join(folder, 'coil_def.dat')
    open(path, 'w').write('\n'.join(lines) + '\n')
    sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.0), head_radius=None, verbose=False)
    with mne.use_coil_def(path):
        start = time.perf_counter()
        mne.make_forward_solution(info, trans=trans, src=src, bem=sphere, meg=True, eeg=False, mindist=0.0, n_jobs=1, verbose=False)
        times['meg%d' % order] = time.perf_counter() - start
eeg = np.array([list(map(float, line.split())) for line in open(os.path.join(folder, 'eeg.txt'))])
info = mne.create_info(['E%03d' % i for i in range(len(eeg))], 1000.0, 'eeg')
with info._unlock():
    for i, p in enumerate(eeg):
        info['chs'][i]['loc'][:3] = to_ctf(p) / 1000.0
        info['chs'][i]['coord_frame'] = FIFF.FIFFV_COORD_HEAD
sphere = mne.make_sphere_model(r0=(0.0, 0.0, 0.0), head_radius=0.095, relative_radii=(0.90, 0.97, 1.0), sigmas=(0.33, 0.004, 0.33), verbose=False)
start = time.perf_counter()
mne.make_forward_solution(info, trans=trans, src=src, bem=sphere, meg=False, eeg=True, mindist=0.0, n_jobs=1, verbose=False)
times['eeg'] = time.perf_counter() - start
with open(sys.argv[3], 'w') as out:
    for k, v in times.items():
        out.write('%s %.9f\n' % (k, v))
)PY";
  // Arguments in the order the script reads them: folder, radius, result file. Its output is
  // discarded so that it does not mix with the benchmark table.
  const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + folder.string() + "' " +
                              std::to_string(gridRadius()) + " '" + result.string() + "' > /dev/null 2>&1";
  // The script exits with 3 when the import of NumPy or MNE fails, and writes its times only at
  // the very end, so a failure at any point leaves the map empty.
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(result);
    std::string name;
    double seconds = 0.0;
    while (in >> name >> seconds) out[name] = seconds;
  }
  fs::remove_all(folder);
  return out;
}

// Prints the usual console table and also keeps the times, which main needs for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregates such as mean or median are passed over. The time comes in the unit the
      // benchmark was registered with, so it is in seconds for the MEG and EEG runs but in
      // milliseconds for Holders, which main does not look up.
      if (run.run_type == Run::RT_Iteration) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

// hardware_concurrency may return 0 when the number is unknown; that counts as one core.
int cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

}  // namespace

int main(int argc, char** argv) {
  // MNE runs to its end before any of our grids exist, so the two do not compete for cores or
  // memory.
  const std::map<std::string, double> peer = mneSeconds();
  // At most 8 threads: 4 cores give 4, 16 give 8.
  const int all = std::min(cores(), 8);
  for (int order : {2, 7}) {
    for (int threads : {1, all})
      benchmark::RegisterBenchmark(("MegLeadFields/order" + std::to_string(order) + "/threads" + std::to_string(threads)).c_str(),
                                   BM_MegLeadFields, order, threads)
          ->Unit(benchmark::kSecond)
          ->Iterations(1);
  }
  for (int threads : {1, all})
    benchmark::RegisterBenchmark(("EegLeadFields/threads" + std::to_string(threads)).c_str(), BM_EegLeadFields, threads)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  benchmark::RegisterBenchmark("Holders", BM_Holders)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("%zu sources, MEG %d + %d channels, EEG %d electrodes\n", sources().size(), kGradiometers, kReferences,
              kElectrodes);
  // Looks up with find, so asking for a run that did not take place adds no empty entry. The
  // vectors must match in length and in every value; a NaN in either gives "no".
  auto same = [](const std::string& a, const std::string& b) {
    const auto x = results.find(a), y = results.find(b);
    if (x == results.end() || y == results.end()) return "not both run";
    return x->second == y->second ? "yes" : "no";
  };
  for (int order : {2, 7}) {
    const std::string key = "meg" + std::to_string(order) + "/";
    std::printf("MEG order %d: 1 and %d threads bitwise equal: %s\n", order, all, same(key + "1", key + std::to_string(all)));
  }
  std::printf("EEG: 1 and %d threads bitwise equal: %s\n", all, same("eeg/1", "eeg/" + std::to_string(all)));
  // The thread comparison above needs no MNE and is already printed; just the ratios are dropped.
  if (peer.empty()) {
    std::cout << "MNE: not available (/usr/bin/python3 without mne)\n";
    return 0;
  }
  // name must equal the library's full benchmark name, including the "/iterations:1" it appends
  // for a fixed count, so a change to the registration above has to be repeated here. reference is
  // a key written by the script; the rows for one thread and for several share the same single-job
  // MNE time.
  const struct {
    std::string name, label, reference;
  } rows[] = {
      {"MegLeadFields/order2/threads1/iterations:1", "MEG order 2, 1 thread", "meg2"},
      {"MegLeadFields/order2/threads" + std::to_string(all) + "/iterations:1", "MEG order 2, " + std::to_string(all) + " threads", "meg2"},
      {"MegLeadFields/order7/threads1/iterations:1", "MEG order 7, 1 thread", "meg7"},
      {"MegLeadFields/order7/threads" + std::to_string(all) + "/iterations:1", "MEG order 7, " + std::to_string(all) + " threads", "meg7"},
      {"EegLeadFields/threads1/iterations:1", "EEG 3 shells, 1 thread", "eeg"},
      {"EegLeadFields/threads" + std::to_string(all) + "/iterations:1", "EEG 3 shells, " + std::to_string(all) + " threads", "eeg"},
  };
  for (const auto& r : rows) {
    const auto it = reporter.seconds.find(r.name);
    const auto p = peer.find(r.reference);
    // Rows whose benchmark was filtered out are skipped.
    if (it == reporter.seconds.end() || p == peer.end()) continue;
    // Below 1 means ours is faster: 0.5 s against 2 s prints 0.250.
    std::printf("%-26s %8.3f s, MNE %8.3f s, ours / MNE %6.3f\n", r.label.c_str(), it->second, p->second, it->second / p->second);
  }
  return 0;
}
