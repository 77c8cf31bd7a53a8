// The FIF reader's facade: the file parsed, then one dataset of one trial built from it.
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "core/markers/MarkerData.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/coefficients/CoefficientManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_reader_neuro_mag/FifFile.h"
#include "outside/meg_reader_neuro_mag/FifMri.h"
#include "readers/dicom/DicomImageVolumes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace {

class FileSource : public fif::Source {
 public:
  explicit FileSource(CFile& file) : m_file(file), m_size(file.GetLength()) {}
  uint64_t size() const override { return m_size; }
  bool read(uint64_t offset, void* buffer, size_t count) override {
    if (offset > m_size || count > m_size - offset) return false;
    m_file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    size_t done = 0;
    auto* p = static_cast<BYTE*>(buffer);
    while (done < count) {
      const size_t n = m_file.Read(p + done, count - done);
      if (n == 0) return false;
      done += n;
    }
    return true;
  }

 private:
  CFile& m_file;
  uint64_t m_size;
};

// The file's device axes (x right, y forward, z up) in the system's (x left, y up, z back).
// A channel without a place has not-a-number coordinates: it stays at the origin.
void toSystemAxes(const float* in, double* out) {
  if (!std::isfinite(in[0]) || !std::isfinite(in[1]) || !std::isfinite(in[2])) {
    out[0] = out[1] = out[2] = 0.0;
    return;
  }
  out[0] = -static_cast<double>(in[0]);
  out[1] = static_cast<double>(in[2]);
  out[2] = -static_cast<double>(in[1]);
}

bool isMeg(int kind) { return kind == fif::kChMeg || kind == fif::kChRefMeg || kind == fif::kChMcg; }
bool isElectric(int kind) {
  return kind == fif::kChEeg || kind == fif::kChEog || kind == fif::kChEmg || kind == fif::kChEcg;
}

// The coils of the FIF coil types (the low 16 bits of a channel's coil type; the high ones
// give the gradient order its values hold): how many, laid out how along the coil frame (the
// second coil `base` metres along z for an axial gradiometer; both base / 2 either side along x
// for an off-diagonal or a planar one, base being the distance of the two loops' centres), and
// the radius of the disc with the same second moment of area as each coil. The sizes are the
// vendors' (the published coil geometry of each type).
struct CoilLayout {
  int type;
  int coils;
  char kind;  // 'a' axial, 'x' off-diagonal, 'p' planar, 'm' one coil
  double base;
  double radius;
  double lift = 0.0;  // the coils' plane above the channel's position along z (Vectorview: 0.3 mm)
};

constexpr CoilLayout kCoilLayouts[] = {
    {2, 2, 'p', 0.01654, 0.011578},
    {3011, 2, 'p', 0.016681, 0.010106, 0.0003}, {3012, 2, 'p', 0.016681, 0.010106, 0.0003},
    {3013, 2, 'p', 0.016681, 0.010106, 0.0003}, {3014, 2, 'p', 0.016681, 0.010106, 0.0003},
    {3015, 2, 'p', 0.016681, 0.010106, 0.0003}, {3021, 1, 'm', 0.0, 0.014423, 0.0003},
    {3022, 1, 'm', 0.0, 0.014423, 0.0003},      {3023, 1, 'm', 0.0, 0.014423, 0.0003},
    {3024, 1, 'm', 0.0, 0.011739, 0.0003},      {3025, 1, 'm', 0.0, 0.015652, 0.0003},
    {4001, 1, 'm', 0.0, 0.0115},
    {4002, 2, 'a', 0.05, 0.009},      {4003, 1, 'm', 0.0, 0.015},       {4004, 2, 'a', 0.135, 0.04},
    {4005, 2, 'x', 0.135, 0.04},      {5001, 2, 'a', 0.05, 0.009},      {5002, 1, 'm', 0.0, 0.008},
    {5003, 2, 'a', 0.0786, 0.0172},   {5004, 2, 'x', 0.0786, 0.017},    {6001, 2, 'a', 0.05, 0.00775},
    {6002, 1, 'm', 0.0, 0.00775},     {7001, 2, 'a', 0.05, 0.003},      {7002, 1, 'm', 0.0, 0.005},
    {7003, 1, 'm', 0.0, 0.01},        {7004, 1, 'm', 0.0, 0.01},        {7501, 2, 'a', 0.0574, 0.00743},
    {7502, 1, 'm', 0.0, 0.007424},    {7503, 2, 'a', 0.03, 0.00743},    {9001, 2, 'a', 0.05, 0.01},
    {9101, 2, 'a', 0.05, 0.01025},    {9102, 2, 'a', 0.047, 0.0083},
};

// A type the table does not know is read as one coil at the channel's position (a point).
CoilLayout layoutOf(int32_t coilType) {
  const int type = coilType & 0xFFFF;
  for (const CoilLayout& l : kCoilLayouts)
    if (l.type == type) return l;
  return {type, 1, 'm', 0.0, 0.0};
}

// The channels whose values are a gradient in the file (T/m), which the dataset keeps in fT/cm.
bool isGradientUnit(int unit) { return unit == fif::kUnitTPerM; }

// A SQUID sensor of the channel's coil type at its position, in mm and the system's axes: the
// coils along its coil frame (x, y and z unit vectors of loc), each normal to z, the second with
// turns -1; the name the compensation records know it by and, for a MEG channel, the gradient
// order of its values.
CMEGSensorqv* makeSensor(const fif::Channel& c, int code) {
  auto* sensor = new (std::nothrow) CMEGSensorqv;
  auto* model = sensor ? new (std::nothrow) CMegSquidqv : nullptr;
  if (!model) {
    delete sensor;
    return nullptr;
  }
  const CoilLayout layout = layoutOf(c.coilType);
  model->coilCount = layout.coils;
  model->reserveCount = layout.coils;
  // The order is that of real coefficients without adaptive balancing, as the CTF system that
  // wrote the compensation records formed it.
  model->gradOrderNo = c.kind == fif::kChMeg ? (c.coilType >> 16) & 0xFFFF : 0;
  model->realIdealCoefMode = true;
  model->adaptiveBalance = false;
  double origin[3], ex[3], ez[3];
  toSystemAxes(c.loc, origin);
  toSystemAxes(c.loc + 3, ex);
  toSystemAxes(c.loc + 9, ez);
  for (int k = 0; k < layout.coils; ++k) {
    double pos[3];
    for (int m = 0; m < 3; ++m) {
      pos[m] = origin[m] + layout.lift * ez[m];
      if (layout.kind == 'a') pos[m] += k * layout.base * ez[m];
      if (layout.kind == 'x' || layout.kind == 'p') pos[m] += (k == 0 ? 0.5 : -0.5) * layout.base * ex[m];
    }
    for (CMagCoilqv* coil : {&model->dewarCoils[k], &model->headCoils[k]}) {
      for (int m = 0; m < 3; ++m) {
        coil->posP4[m] = pos[m];
        coil->oriP4[m] = ez[m];
      }
      coil->posP4[3] = 0.0;
      coil->oriP4[3] = 0.0;
      coil->coilTurns = k == 0 ? 1 : -1;
      coil->convertNeuromagM2mm();
      coil->coilRadius = layout.radius * 1000.0;
    }
  }
  sensor->attachSquidModel(model);
  sensor->hardwareType = CMEGSensor::hwSquid;
  sensor->channelType = code;
  sensor->rawName = sensor->showName = CString(c.name.c_str());
  sensor->setCoilsHead2work();
  return sensor;
}

// The file's compensation records as the dataset's coefficient records: per row channel the
// weights of the column channels on the values in SI units (a stored weight times the row
// channel's factor over the column channel's; a record of more columns than a coefficient
// record holds keeps its first ones). The number of records added.
int addCompensations(CMEGDataqv* dataset, const fif::Recording& recording) {
  std::map<std::string, double> factor;
  for (const fif::Channel& c : recording.channels) factor[c.name] = c.factor();
  size_t total = 0;
  for (const fif::Compensation& comp : recording.compensations) total += comp.rows.size();
  if (total == 0 || total > static_cast<size_t>(std::numeric_limits<int>::max())) return 0;
  // One block of every record: the manager replaces its sets by what it is given.
  auto* sets = new (std::nothrow) CCoefficientDataqv[total];
  if (!sets) return 0;
  size_t at = 0;
  for (const fif::Compensation& comp : recording.compensations) {
    const size_t columns = comp.columns.size();
    for (size_t r = 0; r < comp.rows.size(); ++r, ++at) {
      CCoefficientDataqv& set = sets[at];
      set.m_sensorName = CString(comp.rows[r].c_str());
      set.m_coefType = static_cast<unsigned int>(comp.kind);
      int n = 0;
      for (size_t k = 0; k < columns && n < CCoefficientData::kSlotCount; ++k) {
        double w = comp.weights[r * columns + k];
        if (!comp.calibrated) {
          const auto row = factor.find(comp.rows[r]), column = factor.find(comp.columns[k]);
          if (row == factor.end() || column == factor.end() || column->second == 0.0) continue;
          w *= row->second / column->second;
        }
        set.m_refName[n] = CString(comp.columns[k].c_str());
        set.m_coef[n] = w;
        ++n;
      }
      set.m_nCoef = n;
    }
  }
  // The manager takes the block over.
  dataset->getMEGRecordInfoqv()->getSensorCoefficientqv()->addCoefficientsData(static_cast<int>(total), sets);
  return static_cast<int>(total);
}

// A new trigger class a distinct value of a stimulus channel; a point at each sample where the
// channel changes to a value other than zero. A value the channel holds from its first sample
// is no event.
void scanEvents(CMEGDataqv* dataset, CMDTrialqv* trial, const fif::Recording& recording) {
  std::vector<CMarkerDataqv*> classes;
  const double rate = recording.sfreq;
  for (size_t c = 0; c < recording.channels.size(); ++c) {
    if (recording.channels[c].kind != fif::kChStim) continue;
    CMDChannelqv* ch = trial->getChannel(static_cast<int>(c));
    if (!ch) continue;
    const double* wave = ch->getDataWave();
    const INT64 n = ch->getTotalSample();
    if (!wave || n <= 0) continue;
    std::map<long long, CMarkerDataqv*> byValue;
    long long previous = std::llround(wave[0]);
    for (INT64 s = 1; s < n; ++s) {
      const long long value = std::isfinite(wave[s]) ? std::llround(wave[s]) : 0;
      if (value != previous && value != 0) {
        CMarkerDataqv*& cls = byValue[value];
        if (!cls) {
          cls = new CMarkerDataqv;
          classes.push_back(cls);
          cls->m_strName.Format("%s %lld", recording.channels[c].name.c_str(), value);
          cls->m_strSourceName = cls->m_strName;
          cls->m_nTrigValue = value;
          cls->m_dSampleRate = rate;
        }
        auto* point = new MarkTrigClass;
        point->ptBegin = s;
        point->ptEnd = s + 1;
        point->timeBegin = static_cast<double>(s) / rate * 1000.0;
        point->timeEnd = static_cast<double>(s + 1) / rate * 1000.0;
        point->channel = static_cast<int>(c);
        cls->m_arrMarkPts.Add(point);
      }
      previous = value;
    }
  }
  if (!classes.empty()) dataset->getTrigManager()->addFindMatchMarkers(classes);
  for (CMarkerDataqv* cls : classes) delete cls;
}

// The position of `width` zero bytes before the first data buffer (in the tags of the
// measurement info), or false when there are none (or the file changed under its mapping).
bool zeroBefore(const CSampleBytes& bytes, size_t end, size_t width, size_t& at) {
  end = std::min(end, bytes.size());
  bool found = false;
  const bool read = bytes.read([&] {
    size_t run = 0;
    for (size_t i = 0; i < end && !found; ++i) {
      run = bytes.data()[i] == 0 ? run + 1 : 0;
      if (run == width) {
        at = i + 1 - width;
        found = true;
      }
    }
  });
  return read && found;
}

// The data buffers of the recording as runs of the mapped file: channel c's sample s of a
// buffer at offset + c * width + s * channels * width. A data skip is zeros: its run repeats one
// stored zero of the file (steps of 0). False when the buffers are not all of one type, or no
// zero is there for a skip.
bool recordedRuns(const fif::Recording& recording, const std::shared_ptr<const CSampleBytes>& bytes,
                  CRecordedTrial& out) {
  int32_t type = 0;
  uint64_t first = bytes->size();
  bool skips = false;
  for (const fif::Buffer& b : recording.buffers) {
    if (b.type == 0) {
      skips = true;
      continue;
    }
    if (type != 0 && b.type != type) return false;
    type = b.type;
    first = std::min(first, b.offset);
  }
  switch (type) {
    case fif::kTypeShort:
    case fif::kTypeDauPack16: out.type = CSampleType::int16BE; break;
    case fif::kTypeInt: out.type = CSampleType::int32BE; break;
    case fif::kTypeFloat: out.type = CSampleType::float32BE; break;
    case fif::kTypeDouble: out.type = CSampleType::float64BE; break;
    default: return false;
  }
  const size_t width = sampleWidth(out.type);
  size_t zero = 0;
  if (skips && !zeroBefore(*bytes, static_cast<size_t>(first), width, zero)) return false;
  const auto channels = static_cast<INT64>(recording.channels.size());
  out.bytes = bytes;
  out.channels = static_cast<int>(channels);
  out.runs.clear();
  for (const fif::Buffer& b : recording.buffers) {
    CSampleRun run;
    run.samples = b.samples;
    if (b.type == 0) {
      run.offset = zero;
    } else {
      run.offset = static_cast<size_t>(b.offset);
      run.channelStep = static_cast<INT64>(width);
      run.sampleStep = channels * static_cast<INT64>(width);
    }
    out.runs.push_back(run);
  }
  return true;
}

// Asks for a FIF file; false on Cancel.
bool askFifFile(CString& path) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     CString("FIF Files(*.fif)|*.fif|All Files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

// Opens the file for reading; says why not and answers false when it cannot.
bool openFifFile(const CString& path, CFile& file) {
  CFileException error;
  if (file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error)) return true;
  CString text;
  text.Format("Can't open file %s, error = %u\n", path, static_cast<unsigned>(error.m_cause));
  AfxMessageBox(text, MB_OK);
  return false;
}

}  // namespace

double CMEGReadFaceNeuromagqv::unitFactor(int kind, int unit) {
  if (unit == fif::kUnitT) return 1e15;
  if (unit == fif::kUnitTPerM) return 1e13;
  if (unit == fif::kUnitV && isElectric(kind)) return 1e6;
  return 1.0;
}

int CMEGReadFaceNeuromagqv::channelTypeOf(int kind) {
  switch (kind) {
    case fif::kChMeg:
    case fif::kChMcg: return 100;
    case fif::kChRefMeg: return 10;
    case fif::kChEeg: return 302;
    case fif::kChEog: return 310;
    case fif::kChEmg: return 320;
    case fif::kChEcg: return 330;
    case fif::kChStim: return 602;
    default: return 632;
  }
}

CMEGDataqv* CMEGReadFaceNeuromagqv::buildDataset(fif::Source& source, const fif::Recording& recording,
                                                 CDocument* document, std::string& why,
                                                 std::shared_ptr<const CSampleBytes> mapped) {
  std::unique_ptr<CMEGDataqv> dataset(new (std::nothrow) CMEGDataqv);
  std::unique_ptr<CMDTrialqv> trial(new (std::nothrow) CMDTrialqv);
  const int n = static_cast<int>(recording.channels.size());
  if (!dataset || !trial || !trial->allocateChannels(n)) {
    why = "Out of  memory!";
    return nullptr;
  }
  dataset->setDocument(document, true);
  if (document) dataset->setSessionName(document->GetPathName());
  if (!dataset->checkInitChnlParam(trial.get())) {
    why = "Out of  memory!";
    return nullptr;
  }
  // Each stored value times one factor, its calibration and the factor to the dataset's unit
  // together: the same in the trial made from the file, in anything made again from it, and in
  // the read into memory.
  std::vector<double> scales(static_cast<size_t>(n));
  CRecordedTrial recorded;
  const bool fromMapping = mapped && mapped->size() == source.size() && recordedRuns(recording, mapped, recorded);
  CMDChannelqv** slots = trial->getAllChannelPt();
  std::vector<double*> waves(static_cast<size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    const fif::Channel& c = recording.channels[static_cast<size_t>(i)];
    scales[static_cast<size_t>(i)] = c.factor() * unitFactor(c.kind, c.unit);
    CMDChannelqv* ch = slots[i];
    if (!ch || (!fromMapping && !ch->initData(recording.samples, true))) {
      why = "Out of  memory!";
      return nullptr;
    }
    waves[static_cast<size_t>(i)] = ch->getDataWave();
    const CString name(c.name);
    ch->setChannelName(name, true);
    ch->setChannelName(name, false);
    ch->setChannelTypeName(name);
    const int code = channelTypeOf(c.kind);
    ch->setChannelType(code);
    // A planar gradiometer measures a field gradient, kept in fT/cm: its values and its display
    // must not take the unit of the magnetometers beside it.
    if (c.unit == fif::kUnitTPerM) ch->setUnit(0.0, CString("fT/cm"));
    CGeomqv* object = nullptr;
    int geom = CMDChannel::geomMisceSensor;
    bool shown = true;
    if (isMeg(c.kind)) {
      object = makeSensor(c, code);
      geom = CMDChannel::geomMEGSensor;
      shown = c.kind != fif::kChRefMeg;
      // A gradient (T/m in the file) is kept in fT/cm: the unit says so, and the forward models
      // read it as the flux difference over the baseline.
      if (isGradientUnit(c.unit)) ch->setUnit(0.0, CString("fT/cm"));
    } else if (isElectric(c.kind)) {
      auto* electrode = new (std::nothrow) CEEGelectrodeqv;
      if (electrode) {
        electrode->channelType = code;
        double pos[3];
        toSystemAxes(c.loc, pos);
        for (double& v : pos) v *= 1000.0;  // mm, as the sensors
        electrode->setPosDiir(pos, nullptr);
      }
      object = electrode;
      geom = CMDChannel::geomEEGElectrode;
    } else if (c.kind == fif::kChStim) {
      object = new (std::nothrow) CStimTrigqv;
      geom = CMDChannel::geomStimTrig;
    } else {
      auto* misc = new (std::nothrow) CMisceSnsrqv;
      if (misc) misc->sensorName = name;
      object = misc;
      shown = false;
    }
    if (!object) {
      why = "Out of  memory!";
      return nullptr;
    }
    ch->_attachGeomHw(geom, object);
    dataset->setShowChnl4Alltrials(i, shown ? 1 : 0);
  }
  CMDTrialqv* held = nullptr;
  if (fromMapping) {
    // The channels are the model of the trial, which the dataset makes from the mapped buffers
    // whenever it opens.
    held = dataset->addRecordedTrial(std::move(trial), std::move(recorded), scales);
    if (!held) {
      why = "Out of  memory!";
      return nullptr;
    }
  } else {
    if (!fif::readSamples(source, recording, waves, scales, why)) return nullptr;
    for (int i = 0; i < n; ++i) slots[i]->backup2RawData();
    held = trial.get();
    if (!dataset->addTrial(held, 0)) {
      why = "Out of  memory!";
      return nullptr;
    }
    trial.release();
  }
  CMEGRecordInfoqvProqv* info = dataset->getMEGRecordInfoqv();
  // The file's bad channels are the dataset's, and its compensation records the gradients its
  // MEG channels' values hold.
  for (int i = 0; i < n; ++i)
    if (std::find(recording.bads.begin(), recording.bads.end(), recording.channels[static_cast<size_t>(i)].name) !=
        recording.bads.end())
      dataset->setGoodChnl4Alltrials(i, 0);
  addCompensations(dataset.get(), recording);
  info->samplesPerTrial = info->orgSamplesPerTrial = recording.samples;
  info->sampleRate = info->orgSampleRate = recording.sfreq;
  scanEvents(dataset.get(), held, recording);
  return dataset.release();
}

int CMEGReadFaceNeuromagqv::readNeuromagMEGData2HdPa(CString path, CPtrArray* datasets, CDocument* document,
                                                     CMarkerDataqv*) {
  if (!datasets) return 0;
  CFile file;
  if (!openFifFile(path, file)) return 0;
  std::string why;
  CMEGDataqv* dataset = nullptr;
  try {
    FileSource source(file);
    fif::Recording recording;
    // The samples stay in the file where it can be mapped; else they are read into the trial.
    if (fif::parse(source, recording, why))
      dataset = buildDataset(source, recording, document, why, CSampleBytes::mapFile(path));
  } catch (const std::bad_alloc&) {
    why = "Out of  memory!";
  } catch (...) {
    why = "the file could not be read";
  }
  if (!dataset) {
    CString text;
    if (why == "Out of  memory!")
      text = "Out of  memory!";
    else
      text.Format("%s is not read: %s.", path, why.c_str());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  datasets->Add(dataset);
  dataset->openTrial(0);
  return 1;
}

int CMEGReadFaceNeuromagqv::importNeuromagMEGData2PA(CPtrArray* datasets, CDocument* document,
                                                     CMarkerDataqv* markers) {
  CString path;
  return askFifFile(path) ? readNeuromagMEGData2HdPa(path, datasets, document, markers) : 0;
}

int CMEGReadFaceNeuromagqv::importNeuromagMri(CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing) {
  CString path;
  return volumes && askFifFile(path) ? readNeuromagMri(path, volumes, processing) : 0;
}

int CMEGReadFaceNeuromagqv::readNeuromagMri(CString path, CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing) {
  if (!volumes) return 0;
  CFile file;
  if (!openFifFile(path, file)) return 0;
  std::string why;
  fif::MriVolume mri;
  bool parsed = false;
  try {
    FileSource source(file);
    parsed = fif::parseMri(source, mri, why);
  } catch (const std::bad_alloc&) {
    why = "there is not enough memory for its voxels";
  } catch (...) {
    why = "the file could not be read";
  }
  if (!parsed) {
    CString text;
    text.Format("%s is not read: %s.", path, why.c_str());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  // The volume as the other image imports make theirs: a header of the image's sizes with its
  // voxel-to-patient matrix in millimetres and DICOM's patient axes (x to the left, y to the
  // back, z up), from which the shared conversion turns the voxels into the volume frame.
  nifti_1_header h{};
  h.sizeof_hdr = sizeof h;
  h.dim[0] = 3;
  h.dim[1] = static_cast<short>(mri.columns);
  h.dim[2] = static_cast<short>(mri.rows);
  h.dim[3] = static_cast<short>(mri.slices);
  for (int i = 4; i < 8; ++i) h.dim[i] = 1;
  h.datatype = DT_FLOAT32;
  h.bitpix = 32;
  h.pixdim[0] = 1.0f;
  const double toPatient[3] = {-1000.0, -1000.0, 1000.0};
  float* rows[3] = {h.srow_x, h.srow_y, h.srow_z};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) rows[r][c] = static_cast<float>(mri.matrix[r][c] * toPatient[r]);
  for (int c = 0; c < 3; ++c)
    h.pixdim[c + 1] = static_cast<float>(
        1000.0 * std::sqrt(mri.matrix[0][c] * mri.matrix[0][c] + mri.matrix[1][c] * mri.matrix[1][c] +
                           mri.matrix[2][c] * mri.matrix[2][c]));
  h.sform_code = 1;
  const int before = volumes->getTotalVolumeItem();
  const int made = convertDicomImageToVolumes(processing, volumes, h,
                                              reinterpret_cast<const unsigned char*>(mri.values.data()),
                                              mri.values.size() * sizeof(float));
  return made && volumes->getTotalVolumeItem() > before ? 1 : 0;
}
