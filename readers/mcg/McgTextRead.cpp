// The .asc and .lvm readers of the MCG systems and the sensor set-up both share with the
// QuSpin reader.
#include "readers/mcg/McgTextRead.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegOpm.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/mcg/LabviewMeasurement.h"
#include "readers/mcg/McgLineReader.h"

#include <cmath>
#include <filesystem>
#include <new>

namespace {

// Fills the caller's dataset with one trial from either the .asc block text or the .lvm table.
// Both readers take the same path: open the file, parse it completely into plain structures, then
// write the record information, allocate a zeroed trial, set up and fill its channels, and hand it
// over with addTrial. The dataset is not touched before parsing has succeeded, so a file refused
// there leaves it as it was. Field values are converted to femtotesla on the way. The static
// helpers for opening, record information, grid points and sensors use no object state, which lets
// the QuSpin reader call them without a CMcgTextRead.
constexpr const char* kAscHeader =
    "Position=%d,     Channel=%d     NSamples=%d     FSampling=%fHz     CalibrCoef_pT=%f";
constexpr const char* kReadError = "Reading trigger error!";

// A trial of `channels` channels of `samples` zeroed samples; null (nothing left) on failure.
CMDTrialqv* newZeroTrial(int channels, INT64 samples) {
  auto* trial = new (std::nothrow) CMDTrialqv();
  if (!trial) return nullptr;
  if (!trial->allocateChannels(channels)) {
    delete trial;
    return nullptr;
  }
  // One channel that cannot be allocated gives up the whole trial, so a caller gets either a trial
  // it can index from 0 to channels - 1 or null.
  for (int i = 0; i < channels; ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    if (!channel || !channel->initData(samples, true)) {
      delete trial;
      return nullptr;
    }
  }
  return trial;
}

// A channel keeps two names, chosen by the flag; both get the same text here.
void setNames(CMDChannelqv* channel, const CString& name) {
  channel->setChannelName(name, false);
  channel->setChannelName(name, true);
}

// The .lvm grid: x and z of sensor columns 1 to 16.
constexpr double kLvmGrid[16][2] = {{20, 60},  {60, 60},   {20, 20},   {60, 20},  {-60, 60}, {-20, 60},
                                    {-60, 20}, {-20, 20},  {-60, -20}, {-20, -20}, {-60, -60}, {-20, -60},
                                    {20, -20}, {60, -20},  {20, -60},  {60, -60}};

}  // namespace

// Only stores the pointers and owns none of them. The dataset may be null here; both file readers
// check it before they open anything.
CMcgTextRead::CMcgTextRead(CPtrArray* datasets, CDocument* document, CMEGDataqv* dataset)
    : m_pDatasets(datasets), m_pDocument(document), m_pDataset(dataset) {}

// The error_code form of exists() does not throw, so a path that cannot be examined counts as
// missing and returns 0 silently. Only a file that exists but will not open brings up a message.
int CMcgTextRead::openTextFile(const CString& path, CFile& file) {
  std::error_code ec;
  if (path.IsEmpty() || !std::filesystem::exists(afx::nativePath(path), ec)) return 0;
  CFileException error;
  // Binary mode hands over CR and LF as they stand, which the line reader splits on. Other
  // programs may still read the file meanwhile, but not write to it.
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
    CString text;
    text.Format("Can't open file %s, error = %u\n", path, static_cast<unsigned>(error.m_cause));
    AfxMessageBox(text);
    return 0;
  }
  return 1;
}

// The current and the org fields start out equal because the trial holds the samples just as they
// were recorded, with no points before a trigger.
void CMcgTextRead::setOneTrialRecordInfo(CMEGDataqv* dataset, INT64 samples, double rate, int channels,
                                         const CString& application, int device) {
  CMEGRecordInfoqvProqv* info = dataset->getMEGRecordInfoqv();
  info->samplesPerTrial = samples;
  info->orgSamplesPerTrial = samples;
  info->sampleRate = rate;
  info->orgSampleRate = rate;
  info->preTrigPts = 0;
  info->orgPreTrigPts = 0;
  info->trials = 1;
  info->channels = channels;
  info->trials4Avrg = 0;
  // 5000 samples at 1000 Hz give 5 s. With a rate of 0 or less the sample count itself is stored,
  // which avoids the division.
  info->epochTime = rate > 0 ? static_cast<double>(samples) / rate : static_cast<double>(samples);
  info->appName = application;
  info->deviceValue = device;
}

// The four positions are 3 x 3 blocks that join into one 6 x 6 grid with 40 mm steps from -100 to
// 100 on both axes. The channel picks column and row within the block, and the position picks the
// quadrant. Position 3, channel 5 has x0 = 60 and row 1, so it lands at x = 60 - 120 = -60 and z =
// -60.
bool CMcgTextRead::ascGridPoint(int position, int channel, double& x, double& z) {
  if (position < 1 || position > 4) return false;
  double x0 = 20;
  if (channel == 2 || channel == 5 || channel == 8) x0 = 60;
  if (channel == 3 || channel == 6 || channel == 9) x0 = 100;
  const int row = channel >= 1 && channel <= 3 ? 0 : (channel >= 4 && channel <= 6 ? 1 : 2);
  const double z0 = row == 0 ? 100 : (row == 1 ? 60 : 20);
  const double z1 = row == 0 ? -20 : (row == 1 ? -60 : -100);
  // Positions 1 and 4 lie at positive x. Moving the columns 20, 60, 100 by 120 gives -100, -60,
  // -20, so the spacing stays 40 mm across the middle.
  x = position == 1 || position == 4 ? x0 : x0 - 120;
  z = position == 1 || position == 2 ? z0 : z1;
  return true;
}

// Columns count from 1 because column 0 of the file is the time, hence the - 1 into the table:
// column 5 reads entry 4, (-60, 60). On false, x and z are left unchanged.
bool CMcgTextRead::lvmGridPoint(int column, double& x, double& z) {
  if (column < 1 || column > 16) return false;
  x = kLvmGrid[column - 1][0];
  z = kLvmGrid[column - 1][1];
  return true;
}

int CMcgTextRead::setupOpmSensor(CMDChannelqv* channel, double x, double y, double z, int mode) {
  return setupMagSensor(channel, CMEGSensor::hwOpm, x, y, z, mode, false);
}

// The names are set before the geometry, so the channel is already named if the sensor cannot be
// made and 0 is returned.
int CMcgTextRead::setupOtherChannel(CMDChannelqv* channel, const CString& name, const CString& unit) {
  if (!channel) return 0;
  setNames(channel, name);
  channel->setChannelType(632);
  if (!channel->setGeomType(CMDChannel::geomMisceSensor)) return 0;
  // The unchecked cast relies on setGeomType having just succeeded with geomMisceSensor; keep the
  // two steps together and in this order.
  auto* sensor = static_cast<CMisceSnsr*>(channel->sensorObject);
  sensor->sensorName = name;
  sensor->acqSensorName = name;
  channel->setUnit(0, unit);
  return 1;
}

// Chooses or creates the coil model for the hardware kind, describes the coil in the model's first
// dewar cell, copies that to the first head cell and then lets the sensor update its working
// coils. Each failure returns 0 at once and undoes nothing, so the channel type may already be set
// by then.
int CMcgTextRead::setupMagSensor(CMDChannelqv* channel, int hardwareKind, double x, double y, double z, int mode,
                                 bool secondFactor) {
  if (!channel) return 0;
  channel->setChannelType(100);
  if (!channel->setGeomType(CMDChannel::geomMEGSensor)) return 0;
  CMEGSensorqv* sensor = channel->getMEGSensorqv();
  if (!sensor) return 0;
  // These base pointers let the code below the branch fill a SQUID and an OPM model with the same
  // statements.
  CMegGrdBsc* model = nullptr;
  CBscMagSns* cell = nullptr;
  CBscMagSns* second = nullptr;
  if (hardwareKind == CMEGSensor::hwSquid) {
    CMegSquidqv* squid = sensor->getSquidModel();
    // A model the sensor already has is reused, so setting up the same channel again moves its
    // coil and does not attach a second model.
    if (!squid) {
      squid = new (std::nothrow) CMegSquidqv();
      if (!squid) return 0;
      sensor->attachSquidModel(squid);
    }
    model = squid;
    cell = &squid->dewarCoils[0];
    second = &squid->headCoils[0];
  } else {
    CMegOpmqv* opm = sensor->getOpmModel();
    if (!opm) {
      opm = new (std::nothrow) CMegOpmqv();
      if (!opm) return 0;
      sensor->attachOpmModel(opm);
    }
    model = opm;
    cell = &opm->dewarCells[0];
    second = &opm->headCells[0];
  }
  sensor->hardwareType = hardwareKind;
  sensor->channelType = 100;
  model->scaleFactor = 1.0;
  // Without secondFactor the gain is left at the value the model already has; it is not reset.
  if (secondFactor) model->properGain = 1.0;

  cell->setCoilPosition(x, y, z);
  cell->posP4[3] = 0;
  // The coil looks along -y with a very small tilt that takes the sign of x here and of z below. x
  // = 60 gives 0.06 / 60.1, about 0.001, and x = -60 the same negated. The 0.1 keeps the division
  // defined at x = 0, where the tilt is 0.
  cell->oriP4[0] = x * 0.001 / (std::fabs(x) + 0.1);
  cell->oriP4[1] = -0.999;
  cell->oriP4[2] = z * 0.001 / (std::fabs(z) + 0.1);
  cell->oriP4[3] = 1;
  cell->coilShape = 1;
  cell->auxReal1 = 10;
  cell->auxReal2 = 10;
  // A negative mode leaves the coil's value alone. The .asc channels pass -1 and the .lvm sensors
  // 2.
  if (mode >= 0) cell->auxInt1 = mode;
  cell->orient2DirXYZW_VctXYRD();
  // The copy comes after the last change to the dewar cell, so both cells agree. The casts name
  // the coil type of each kind because an assignment through the common base would copy only the
  // base part.
  if (hardwareKind == CMEGSensor::hwSquid)
    static_cast<CMagCoilqv&>(*second) = static_cast<const CMagCoilqv&>(*cell);
  else
    static_cast<CMagVaporqv&>(*second) = static_cast<const CMagVaporqv&>(*cell);
  sensor->setCoilsDewar2work();
  return 1;
}

// ---- .asc -----------------------------------------------------------------------------------

int CMcgTextRead::readAscFile(const CString& path) {
  // Without a dataset to fill, the file is not even opened and no message appears.
  if (!m_pDataset) return 0;
  CFile file;
  if (!openTextFile(path, file)) return 0;
  std::vector<MCG_ASC_Block> blocks;
  INT64 samples = 0;
  double rate = 0;
  ULONGLONG length = 0;
  try {
    length = file.GetLength();
    CMcgLineReader lines(file);
    parseAscBlocks(lines, blocks, samples, rate);
  } catch (const CFileException&) {
    AfxMessageBox(kReadError);
    return 0;
  }
  // A cut file keeps what it holds (the rest of its samples stay 0), but a header announcing far
  // more values than the file could hold would make the trial an allocation of any size: beyond
  // 2^24 values more than the file's bytes the file is damaged.
  const double announced = static_cast<double>(blocks.size()) * static_cast<double>(samples);
  // The product is taken in double, so large headers cannot overflow an integer. For example, 36
  // blocks of 1000000 samples announce 36 million values, which a file of 10 MB fails. A complete
  // file with blocks of equal length passes, since every count takes at least a digit and a line
  // end.
  if (announced > static_cast<double>(length) + 16777216.0) {
    AfxMessageBox(kReadError);
    return 0;
  }
  CString failure;
  // Refused, not read as a dataset without a trial: any file ending in .asc that holds no block
  // (a text of another kind, a damaged header) would open as an empty document, reported as read.
  if (blocks.empty()) failure = "it holds no data block";
  // The loop stops at the first failure, so the message names the first bad block. Writing the
  // rate test as a negated comparison also refuses a rate that is not a number.
  for (size_t i = 0; i < blocks.size() && failure.IsEmpty(); ++i) {
    // A block that ends before its announced count keeps what it holds; the rest stay 0.
    const MCG_ASC_Block& b = blocks[i];
    // A rate of 0 would become the dataset's rate, and every time and filter divides by it.
    if (!(b.rate > 0) || !std::isfinite(b.rate))
      failure.Format("block %d (Position=%d, Channel=%d) has no sampling rate above 0", static_cast<int>(i + 1),
                     b.position, b.channel);
    else if (!std::isfinite(b.calibration))
      failure.Format("block %d (Position=%d, Channel=%d) has no usable calibration", static_cast<int>(i + 1),
                     b.position, b.channel);
  }
  if (!failure.IsEmpty()) {
    CString text;
    text.Format("Can't read MCG file %s: %s.", mcgFileTitle(path), failure);
    AfxMessageBox(text);
    return 0;
  }
  return buildAscTrial(blocks, samples, rate);
}

// Works with one line of look-ahead: on each pass, line holds the next line not yet used and have
// tells whether there is one. That lets the line which ends one block be tried as the header of
// the next.
int CMcgTextRead::parseAscBlocks(CMcgLineReader& lines, std::vector<MCG_ASC_Block>& blocks, INT64& samples,
                                 double& rate) {
  std::string line;
  bool have = lines.next(line);
  while (have) {
    double v[5] = {0, 0, 0, 0, 0};
    // All five values must match. The first line in header place that does not match ends the
    // parsing, and the blocks before it are kept.
    if (mcgScan(line, kAscHeader, v, 5) < 5) break;
    MCG_ASC_Block block;
    block.position = static_cast<int>(v[0]);
    block.channel = static_cast<int>(v[1]);
    block.samples = static_cast<int>(v[2]);
    block.rate = v[3];
    block.calibration = v[4];
    have = lines.next(line);
    // A header announcing no samples makes no block; the line after it has already been fetched
    // and is tried as a header.
    if (block.samples < 1) continue;
    // A line that is no integer ends the block early; it is tried as the next header, so that
    // the blocks after a short one are not lost.
    while (have && static_cast<int>(block.counts.size()) < block.samples) {
      double count = 0;
      // A header begins with a letter, so it fails %d and closes a block that holds fewer counts
      // than announced.
      if (mcgScan(line, "%d", &count, 1) < 1) break;
      block.counts.push_back(static_cast<int>(count));
      have = lines.next(line);
    }
    blocks.push_back(std::move(block));
  }
  if (blocks.empty()) {
    samples = 0;
    rate = 0;
    return 0;
  }
  int minCount = blocks[0].samples, maxCount = blocks[0].samples;
  double minRate = blocks[0].rate, maxRate = blocks[0].rate;
  for (const MCG_ASC_Block& b : blocks) {
    minCount = std::min(minCount, b.samples);
    maxCount = std::max(maxCount, b.samples);
    minRate = std::min(minRate, b.rate);
    maxRate = std::max(maxRate, b.rate);
  }
  // Unequal blocks are reported but still read. With blocks of 1000 and 800 samples the trial gets
  // 1000, and the last 200 of the shorter channel stay 0.
  if (minCount != maxCount) AfxMessageBox("Sample Changed!?", MB_OK);
  // Rates may differ by up to 1 Hz without a message; either way the smallest becomes the rate of
  // the trial.
  if (maxRate - minRate > 1) AfxMessageBox("Sampling rate Changed!?", MB_OK);
  samples = maxCount;
  rate = minRate;
  return static_cast<int>(blocks.size());
}

// Block i becomes channel i, in file order. The sample count must be the largest of all blocks,
// because each channel is allocated with it and then filled from its own counts.
int CMcgTextRead::buildAscTrial(const std::vector<MCG_ASC_Block>& blocks, INT64 samples, double rate) {
  const int n = static_cast<int>(blocks.size());
  setOneTrialRecordInfo(m_pDataset, samples, rate, n, CString("CardioMag 36 Channels"), 100);
  CMDTrialqv* trial = newZeroTrial(n, samples);
  if (!trial) return 0;
  m_pDataset->checkInitChnlParam(trial);
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    const MCG_ASC_Block& block = blocks[static_cast<size_t>(i)];
    channel->sourceIndex = i;
    setupAscChannel(channel, block);
    // Counts times pT per count, times 1000, gives fT: 250 counts at 0.02 pT are 5 pT, stored as
    // 5000.
    for (size_t j = 0; j < block.counts.size(); ++j)
      channel->addData1(static_cast<INT64>(j), block.counts[j] * block.calibration * 1000.0);
  }
  // The trial belongs to this method until addTrial succeeds; only a refused trial is deleted
  // here.
  if (!m_pDataset->addTrial(trial, 0)) {
    delete trial;
    return 0;
  }
  return 1;
}

// Position 2, channel 7 is named Mcg2N7. A position outside 1 to 4 has no grid point, so the
// channel keeps its name, type and samples but gets no sensor, and that still counts as success.
int CMcgTextRead::setupAscChannel(CMDChannelqv* channel, const MCG_ASC_Block& block) {
  CString name;
  name.Format("Mcg%dN%d", block.position, block.channel);
  setNames(channel, name);
  channel->setChannelType(100);
  double x = 0, z = 0;
  if (!ascGridPoint(block.position, block.channel, x, z)) return 1;
  return setupOpmSensor(channel, x, kSensorHeight, z, -1);
}

// ---- .lvm -----------------------------------------------------------------------------------

int CMcgTextRead::readLvmFile(const CString& path) {
  if (!m_pDataset) return 0;
  CFile file;
  if (!openTextFile(path, file)) return 0;
  MCG_LVM_Table table;
  CString failure;
  try {
    // The limit of 0 matters for wide tables: a row longer than the default limit would be cut,
    // and its rest would arrive as a separate line.
    CMcgLineReader lines(file, 0);
    if (!parseLvm(lines, table, failure)) {
      CString text;
      text.Format("Can't read LabVIEW measurement file %s: %s.", mcgFileTitle(path), failure);
      AfxMessageBox(text);
      return 0;
    }
  } catch (const CFileException&) {
    AfxMessageBox(kReadError);
    return 0;
  }
  // The time column counts as a channel too, so 16 sensors give 17 channels.
  setOneTrialRecordInfo(m_pDataset, table.samples, table.rate, table.columns, CString("CardioMag 36 Channels"), 100);
  CMDTrialqv* trial = newZeroTrial(table.columns, table.samples);
  if (!trial) return 0;
  m_pDataset->checkInitChnlParam(trial);
  for (int i = 0; i < table.columns; ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    channel->sourceIndex = i;
    const CString& unit = table.units[static_cast<size_t>(i)];
    // Column 0 has no unit entry either, so the time goes through setupLvmChannel, which treats it
    // separately. A unit is present only for channels that measure no field.
    if (unit.IsEmpty())
      setupLvmChannel(channel, i, table.names[static_cast<size_t>(i)]);
    else
      setupOtherChannel(channel, table.names[static_cast<size_t>(i)], unit);
    const std::vector<double>& column = table.values[static_cast<size_t>(i)];
    for (size_t j = 0; j < column.size(); ++j) channel->addData1(static_cast<INT64>(j), column[j]);
  }
  if (!m_pDataset->addTrial(trial, 0)) {
    delete trial;
    return 0;
  }
  // What was lost from a cut file is told only after the trial has been added, so the note refers
  // to data that is really there.
  if (!table.dropped.IsEmpty()) {
    CString text;
    text.Format("The LabVIEW measurement file %s %s.", mcgFileTitle(path), table.dropped);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
  }
  return 1;
}

int CMcgTextRead::parseLvm(CMcgLineReader& lines, MCG_LVM_Table& table, CString& failure) {
  CLabviewMeasurement file;
  if (!file.read(lines)) {
    failure = file.failure;
    return 0;
  }
  // Sensor values go into the dataset in femtotesla. The system's sensors write volts (2.7 V
  // per nT, so fT = V / 0.0027 x 1000), which is also what a channel without a unit label holds;
  // a channel already in tesla or a fraction of it is scaled by its prefix. A channel in any other
  // unit measures no field: its values stay as the file gives them, in its unit.
  std::vector<double> factor(file.channels.size());
  // One more column than the file has channels: index 0 is the time, so channel i of the file sits
  // at i + 1 in every table vector.
  table.columns = static_cast<int>(file.channels.size()) + 1;
  table.units.assign(static_cast<size_t>(table.columns), CString());
  for (size_t i = 0; i < file.channels.size(); ++i) {
    const std::string& unit = file.channels[i].unit;
    // An empty unit is scaled as volts: 2.7 V becomes 1000000 fT, which is 1 nT.
    if (unit.empty()) {
      lvmFemtoteslaPerUnit("V", factor[i]);
    } else if (!lvmFemtoteslaPerUnit(unit, factor[i])) {
      factor[i] = 1;
      table.units[i + 1] = mcgWide(unit);
    }
  }
  // The row count must be taken before file.x is moved into the table below; after that its size
  // can no longer be relied on.
  const size_t rows = file.x.size();
  table.dropped = file.dropped;
  table.samples = static_cast<INT64>(rows);
  // The rate is the file's own: its sample interval, not a count of rows over their span.
  table.rate = 1.0 / file.deltaX;
  table.names.assign(static_cast<size_t>(table.columns), CString());
  table.names[0] = "Time";
  table.values.resize(static_cast<size_t>(table.columns));
  table.values[0] = std::move(file.x);  // seconds
  const CString prefix = "cDAQ1Mod1/";
  for (size_t i = 0; i < file.channels.size(); ++i) {
    CString name = file.channels[i].name;
    // Removes the device prefix, so a channel cDAQ1Mod1/ai3 is shown as ai3.
    name.Replace(prefix, CString());
    table.names[i + 1] = name;
    std::vector<double>& column = table.values[i + 1];
    column = std::move(file.channels[i].values);
    for (double& v : column) v *= factor[i];
  }
  return 1;
}

// The time column loses its sensor geometry and gets its own channel type. Columns beyond 16 stay
// MEG channels without a sensor, since the grid has no point for them, and are reported as set up.
int CMcgTextRead::setupLvmChannel(CMDChannelqv* channel, int column, const CString& name) {
  setNames(channel, name);
  if (column == 0) {
    channel->_replaceGeomHw(CMDChannel::geomNone);
    channel->setChannelType(700);
    return 1;
  }
  channel->setChannelType(100);
  double x = 0, z = 0;
  if (!lvmGridPoint(column, x, z)) return 1;
  return setupOpmSensor(channel, x, kSensorHeight, z, 2);
}
