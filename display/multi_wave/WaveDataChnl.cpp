// Channel waves and wave epochs, their makers and archives.
#include "display/multi_wave/WaveDataChnl.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/multi_wave/DlgShowDataEditor.h"
#include "display/multi_wave/DrawWaveMC.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

namespace {

// Builds, edits and archives the wave lists of the multi-wave display. A wave owns its channel,
// which is a copy, so it does not depend on the dataset it was taken from. The makers look up the
// dataset when called, build the wave in a unique_ptr and pass it to appendWave, which sets the
// time base, stores the raw pointer and re-centres the drawer. Loading fills a fresh object and
// swaps it in as the last step, so a failed load leaves the old contents in place. The list owns
// its raw pointers, but the epoch's destructor does not delete them: cleanWaveShowData must run
// first.
constexpr INT32 kWaveVersion = 20170619;
// Both versions are compared for equality on loading, so a changed value makes the records stored
// before it unreadable. The same holds for the wave version above.
constexpr INT32 kEpochVersion = 20221128;

// Copies a channel by writing it to a memory archive and reading it back into target.
int copyChannel(CMDChannelqv& source, CMDChannelqv& target) {
  // The file lives outside both archives because the loading archive reads what the storing one
  // left in it.
  CMemFile file;
  try {
    CArchive store(&file, CArchive::store, 4096);
    if (!source.serializeqv(store)) {
      // Abort drops the archive without writing out its buffer, so the half-written record is not
      // flushed when store is destroyed.
      store.Abort();
      AfxMessageBox("addChnl store error!");
      return 0;
    }
    // Close flushes the 4096-byte buffer into the file. It must come before the Seek below, or the
    // tail of the channel would be missing when it is read back.
    store.Close();
  } catch (const CException&) {
    AfxMessageBox("addChnl store error!");
    return 0;
  }
  file.Seek(0, CFile::begin);
  try {
    CArchive load(&file, CArchive::load, 4096);
    if (!target.serializeqv(load)) {
      AfxMessageBox("addChnl load error!");
      return 0;
    }
  } catch (const CException&) {
    AfxMessageBox("addChnl load error!");
    return 0;
  }
  return 1;
}

}  // namespace

CWaveDataChnl::CWaveDataChnl() { pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); }

CWaveDataChnl::~CWaveDataChnl() { delete channel; }

int CWaveDataChnl::addChnl(CMDChannelqv* source) {
  if (!source) return 0;
  // The copy is finished before the old channel is deleted. A failed copy therefore leaves the
  // wave as it was, and passing the wave's own channel as source works too.
  auto copy = std::make_unique<CMDChannelqv>();
  if (!copyChannel(*source, *copy)) return 0;
  delete channel;
  channel = copy.release();
  return 1;
}

int CWaveDataChnl::cleanChnlData() {
  delete channel;
  channel = nullptr;
  return 1;
}

double CWaveDataChnl::getLatencyMs4TimePt(INT64 t) {
  // The negated comparison also catches NaN, which a plain "less than" would let through to the
  // division.
  if (!(sampleRate >= 1e-15)) sampleRate = 1e-15;
  if (preTrigPts < 0) preTrigPts = 0;
  // With 1000 Hz and 100 pre-trigger points, sample 150 gives (0.150 - 0.100) * 1000 = 50 ms, and
  // sample 0 gives -100 ms.
  return (static_cast<double>(t) / sampleRate - static_cast<double>(preTrigPts) / sampleRate) * 1000.0;
}

void CWaveDataChnl::swapWith(CWaveDataChnl& other) {
  std::swap(channel, other.channel);
  // The pens change places through their descriptions, not their GDI objects. This pen's
  // description has to be copied out first, because the next line replaces the pen it belongs to.
  const LOGPEN mine = pen.logPen();
  CWaveDataChnl09File::applyPen(pen, other.pen.logPen());
  CWaveDataChnl09File::applyPen(other.pen, mine);
  std::swap(sampleRate, other.sampleRate);
  std::swap(preTrigPts, other.preTrigPts);
  std::swap(name, other.name);
}

void CWaveDataChnl09File::applyPen(CPen& pen, const LOGPEN& p) {
  // A CPen has to release its GDI object before a new one can be created in it.
  pen.DeleteObject();
  pen.CreatePenIndirect(&p);
}

void CWaveDataChnl09File::writePen(CArchive& ar, const CPen& pen) {
  const LOGPEN& p = pen.logPen();
  ar << static_cast<UINT32>(p.lopnColor) << static_cast<UINT32>(p.lopnStyle) << static_cast<INT32>(p.lopnWidth.x)
     << static_cast<INT32>(0);
}

void CWaveDataChnl09File::readPen(CArchive& ar, LOGPEN& pen) {
  UINT32 colour = 0, style = 0;
  INT32 width = 0, second = 0;
  // Four 32-bit values in the order writePen stores them. The last one is read only to keep the
  // archive position right and is then dropped.
  ar >> colour >> style >> width >> second;
  pen.lopnColor = colour;
  pen.lopnStyle = style;
  pen.lopnWidth.x = width;
  pen.lopnWidth.y = 0;
}

int CWaveDataChnl09File::writeFont(CArchive& ar, const CFont& font) {
  LOGFONT f;
  if (!font.GetLogFont(&f)) {
    // A font without a readable description is stored as a single 0. readFont stops after that
    // flag, so nothing more may follow it here.
    ar << static_cast<INT32>(0);
    return 0;
  }
  ar << static_cast<INT32>(1) << static_cast<INT32>(f.lfHeight) << static_cast<INT32>(f.lfWidth)
     << static_cast<INT32>(f.lfEscapement) << static_cast<INT32>(f.lfOrientation) << static_cast<INT32>(f.lfWeight);
  for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                 f.lfQuality, f.lfPitchAndFamily})
    ar << b;
  // The face name is stored at its full length of LF_FACESIZE 16-bit units, whatever the width of
  // TCHAR, so the block has a fixed size.
  for (int i = 0; i < LF_FACESIZE; ++i) ar << static_cast<char16_t>(f.lfFaceName[i]);
  return 1;
}

int CWaveDataChnl09File::readFont(CArchive& ar, LOGFONT& f) {
  INT32 flag = 0;
  ar >> flag;
  // On a 0 flag f stays untouched and unset, so callers must test the result before they use it.
  if (flag == 0) return 0;
  INT32 v[5];
  for (INT32& x : v) ar >> x;
  f.lfHeight = v[0];
  f.lfWidth = v[1];
  f.lfEscapement = v[2];
  f.lfOrientation = v[3];
  f.lfWeight = v[4];
  for (BYTE* b : {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision, &f.lfClipPrecision,
                  &f.lfQuality, &f.lfPitchAndFamily})
    ar >> *b;
  for (int i = 0; i < LF_FACESIZE; ++i) {
    char16_t c = 0;
    ar >> c;
    f.lfFaceName[i] = static_cast<TCHAR>(c);
  }
  // A stored name may fill the whole array without a terminator; this bounds it to LF_FACESIZE - 1
  // characters.
  f.lfFaceName[LF_FACESIZE - 1] = 0;
  return flag;
}

int CWaveDataChnl09File::_01BaseSerialPen(CArchive& ar, CPen& pen) {
  if (ar.IsStoring()) {
    writePen(ar, pen);
    return 1;
  }
  LOGPEN p;
  readPen(ar, p);
  applyPen(pen, p);
  return 1;
}

int CWaveDataChnl09File::_02serializeFont(CArchive& ar, CFont& font) {
  if (ar.IsStoring()) return writeFont(ar, font);
  LOGFONT f;
  const int flag = readFont(ar, f);
  // With no font stored, the caller keeps the font it already has.
  if (flag) {
    font.DeleteObject();
    font.CreateFontIndirect(&f);
  }
  return flag;
}

int CWaveDataChnl09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The channel flag tells the loader whether a channel record follows. A wave without a channel
    // is stored with 0 and goes straight on to the pen.
    ar << CString("WAVESHOWDATA") << kWaveVersion << static_cast<INT32>(channel ? 1 : 0);
    if (channel && !channel->serializeqv(ar)) return 0;
    writePen(ar, pen);
    ar << sampleRate << static_cast<INT64>(preTrigPts) << name;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("WAVESHOWDATA")) {
    AfxMessageBox("MEG draw file is corrupted!");
    return 0;
  }
  // The tag is taken here and the rest is read by loadAfterTag, because readWaveList has to look
  // at the tag itself before it knows what kind of entry follows.
  return loadAfterTag(ar);
}

int CWaveDataChnl09File::loadAfterTag(CArchive& ar) {
  INT32 version = 0;
  ar >> version;
  if (version != kWaveVersion) {
    AfxMessageBox("Wrong one-wave draw file format!!?");
    return 0;
  }
  CWaveDataChnlqv fresh;
  INT32 present = 0;
  ar >> present;
  if (present == 1) {
    fresh.channel = new CMDChannelqv;
    // Returning here destroys fresh together with its partly read channel; this wave has not been
    // touched yet.
    if (!fresh.channel->serializeqv(ar)) return 0;
  }
  LOGPEN p;
  readPen(ar, p);
  applyPen(fresh.pen, p);
  INT64 pre = 0;
  ar >> fresh.sampleRate >> pre >> fresh.name;
  fresh.preTrigPts = pre;
  // After the swap fresh holds the previous channel and pen and frees them as it goes out of
  // scope.
  swapWith(fresh);
  return 1;
}

// ---- Epoch ----

void CWaveDataEpoch::clampLead() {
  const INT64 n = static_cast<INT64>(waves.size());
  // With no waves there is no valid index, so the lead keeps its value until a wave exists.
  if (n == 0) return;
  leadWaveID = std::clamp<INT64>(leadWaveID, 0, n - 1);
}

CWaveDataChnlqv* CWaveDataEpoch::getLeadShowData() {
  if (waves.empty()) return nullptr;
  // The stored lead may be out of range, for example -1 after a clean or a value from an archive.
  // It is corrected here, so reading the lead can change leadWaveID.
  clampLead();
  return waves[static_cast<size_t>(leadWaveID)];
}

int CWaveDataEpoch::setLeadWaveID(int index) {
  if (waves.empty()) return 0;
  leadWaveID = std::clamp<INT64>(index, 0, static_cast<INT64>(waves.size()) - 1);
  // Index 0 and an empty list both return 0; use getWaveCount to tell them apart.
  return static_cast<int>(leadWaveID);
}

int CWaveDataEpoch::setLeadWaveID2Front() {
  if (waves.empty()) return 0;
  leadWaveID = static_cast<INT64>(waves.size()) - 1;
  return static_cast<int>(leadWaveID);
}

int CWaveDataEpoch::updateWaveShowData() { return getLeadShowData() ? 1 : 0; }

int CWaveDataEpoch::cleanWaveShowData() {
  CWaveDataEpoch09File::deleteWaves(waves);
  // -1 marks "no lead". Once waves are added again, clampLead turns it into 0.
  leadWaveID = -1;
  return 1;
}

int CWaveDataEpoch::deleteShowWaveData(INT64 index) {
  if (waves.empty()) return 0;
  // -1 stands for the lead wave. Other indices are clamped, so with three waves 7 deletes the last
  // one and -5 the first.
  if (index == -1) {
    clampLead();
    index = leadWaveID;
  }
  index = std::clamp<INT64>(index, 0, static_cast<INT64>(waves.size()) - 1);
  delete waves[static_cast<size_t>(index)];
  waves.erase(waves.begin() + index);
  // Deleting the last entry while it leads would leave the lead one past the end: with waves 0 to
  // 2 and lead 2, it becomes 1.
  clampLead();
  return 1;
}

int CWaveDataEpoch::getSampleRange() {
  shortestSamples = longestSamples = meanSamples = 0;
  if (!getLeadShowData()) return 0;
  int counted = 0;
  INT64 sum = 0;
  for (CWaveDataChnlqv* w : waves) {
    // Entries without a channel or without samples count neither in the range nor in the mean.
    if (!w || !w->channel || !w->channel->getDataWave()) continue;
    const INT64 n = w->channel->getTotalSample();
    if (counted == 0) {
      shortestSamples = longestSamples = n;
    } else {
      shortestSamples = std::min(shortestSamples, n);
      longestSamples = std::max(longestSamples, n);
    }
    sum += n;
    ++counted;
  }
  // The mean is an integer division: lengths 10, 11 and 13 give 34 / 3 = 11. With nothing counted
  // all three values stay 0.
  if (counted) meanSamples = sum / counted;
  return counted;
}

void CWaveDataEpoch::swapContents(CWaveDataEpoch& other) {
  std::swap(virtualPkgID, other.virtualPkgID);
  std::swap(operatorID, other.operatorID);
  std::swap(waves, other.waves);
  std::swap(leadWaveID, other.leadWaveID);
  std::swap(shortestSamples, other.shortestSamples);
  std::swap(longestSamples, other.longestSamples);
  std::swap(meanSamples, other.meanSamples);
  std::swap(dataKind, other.dataKind);
  std::swap(recordKind, other.recordKind);
  std::swap(title, other.title);
}

void CWaveDataEpoch::recentre(CMEGDataqv* data) {
  if (!drawer || !data) return;
  INT64 first = 0, last = 0;
  data->getSelect(first, last);
  const double centre = std::trunc((static_cast<double>(first) + static_cast<double>(last)) * 0.5);
  // Width divided by scale is the number of samples on screen. For a selection of 100 to 300, a
  // width of 300 and a scale of 2, the centre is 200, 150 samples fit and the view begins at 125.
  const double shown = drawer->waveWidth / drawer->shownTimeScale();
  double begin = std::trunc(centre - shown * 0.5);
  const INT64 total = data->getTotalSample();
  // This takes NaN as well as a negative start near the beginning of the data.
  if (!(begin >= 0)) begin = 0;
  // A double beyond the INT64 range must not be cast, so huge values become total and the next
  // line brings them to the last sample.
  INT64 b = begin >= 9.0e18 ? total : static_cast<INT64>(begin);
  if (b >= total) b = std::max<INT64>(total - 1, 0);
  drawer->bgnID = b;
}

void CWaveDataEpoch::appendWave(CWaveDataChnlqv* wave, CMEGDataqv* data, const CString& name) {
  if (data) {
    wave->sampleRate = data->getSampleRate();
    wave->preTrigPts = data->getPreTrigPts();
  }
  wave->name = name;
  // The list owns the wave from here on. The lead is not moved; setLeadWaveID2Front makes the new
  // wave the lead.
  waves.push_back(wave);
  recentre(data);
}

int CWaveDataEpoch::addChnlDataName2MultiWave(int channelIndex, CString name) {
  CMEGDataqv* data = currentDataGetter ? currentDataGetter() : nullptr;
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  // The lookup passes a null along: no getter, dataset, trial or channel all end in the one
  // message below.
  CMDChannelqv* source = trial ? trial->getChannel(channelIndex) : nullptr;
  auto wave = std::make_unique<CWaveDataChnlqv>();
  if (!source || !wave->addChnl(source)) {
    AfxMessageBox("Adding channel-wave data failed!?");
    return 0;
  }
  appendWave(wave.release(), data, name);
  return 1;
}

int CWaveDataEpoch::addVirtChnl2MultiWave(CMDChannelqv* a, CMDChannelqv* b, int op, CString name) {
  if (op == -1) op = operatorID;
  CMEGDataqv* data = currentDataGetter ? currentDataGetter() : nullptr;
  if (!data || !a || !b) return 0;
  // The shorter channel sets the length of the result, so indexing both inputs up to n stays in
  // range. With 13 and 11 samples the result has 11; on equal lengths a is copied.
  CMDChannelqv* shorter = b->getTotalSample() < a->getTotalSample() ? b : a;
  auto channel = std::make_unique<CMDChannelqv>();
  if (!copyChannel(*shorter, *channel)) return 0;
  const double* x = a->getDataWave();
  const double* y = b->getDataWave();
  // z belongs to the copy, so writing the result leaves both input channels unchanged.
  double* z = channel->getDataWave();
  const INT64 n = channel->getTotalSample();
  if (!x || !y || !z) return 0;
  for (INT64 i = 0; i < n; ++i) {
    // Operator 0 gives a minus b, 1 and 2 both give the sum, and other values give a flat zero
    // wave.
    if (op == 0)
      z[i] = x[i] - y[i];
    else if (op == 1 || op == 2)
      z[i] = x[i] + y[i];
    else
      z[i] = 0.0;
  }
  channel->backup2RawData();
  std::unique_ptr<CWaveDataChnlqv> wave(new (std::nothrow) CWaveDataChnlqv);
  if (!wave) {
    AfxMessageBox("Making virtual channel-wave data failed!?");
    return 0;
  }
  wave->channel = channel.release();
  appendWave(wave.release(), data, name);
  return 1;
}

int CWaveDataEpoch::addVirtSnsDataName2MultiWave(CString name) {
  CMEGDataqv* data = currentDataGetter ? currentDataGetter() : nullptr;
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (!trial) return 0;
  if (trial->correctFaceVirtualSnsPkgID(virtualPkgID) <= 0) return 0;
  CFaceVirtChnlWaveqv* pkg = trial->getFaceVirtChnlWave(virtualPkgID, 0);
  CVirtChnlWaveqv* wave = pkg ? pkg->getVirtChnlWaveqv(-1) : nullptr;
  // A missing trial, package or wave returns 0 without a message; the message box below is kept
  // for a failed copy.
  if (!wave || !wave->getDataWave() || wave->getTotalSample() <= 0) return 0;
  // The channel wave holds a copy of the samples; when either cannot be made nothing is added.
  std::unique_ptr<CMDChannelqv> channel(new (std::nothrow) CMDChannelqv);
  std::unique_ptr<CWaveDataChnlqv> entry(new (std::nothrow) CWaveDataChnlqv);
  // addData reports how many samples it took, and anything but the full count is treated as a
  // failure. Both unique_ptrs then free what was made.
  if (!channel || !entry || channel->addData(wave->getTotalSample(), wave->getDataWave()) != wave->getTotalSample()) {
    AfxMessageBox("Adding virtual sensor data failed!?");
    return 0;
  }
  entry->channel = channel.release();
  appendWave(entry.release(), data, name);
  return 1;
}

void CWaveDataEpoch09File::deleteWaves(std::vector<CWaveDataChnlqv*>& waves) {
  for (CWaveDataChnlqv* w : waves) delete w;
  waves.clear();
}

void CWaveDataEpoch09File::writeWaveList(CArchive& ar, const std::vector<CWaveDataChnlqv*>& waves) {
  ar << static_cast<INT32>(waves.size());
  for (CWaveDataChnlqv* w : waves) {
    // A null entry is stored as a bare 0 flag and skipped on reading, so a list of wave, null,
    // wave comes back with two entries.
    ar << static_cast<INT32>(w ? 1 : 0);
    if (w) w->serialize(ar);
  }
}

bool CWaveDataEpoch09File::readWaveList(CArchive& ar, std::vector<CWaveDataChnlqv*>& waves) {
  INT32 n = 0;
  ar >> n;
  // Every entry takes at least its four-byte flag.
  if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), 4)) {
    AfxMessageBox("MEG draw file is corrupted!");
    return false;
  }
  for (INT32 i = 0; i < n; ++i) {
    INT32 present = 0;
    ar >> present;
    if (present != 1) continue;
    CString tag;
    ar >> tag;
    if (tag == CString("FREQDATAONE")) {
      // The multi-frequency drawer's files share the file's tag and version; their entries
      // are frequency data.
      AfxMessageBox("This file holds frequency data, not waves: open it in the multi-frequency viewer.");
      return false;
    }
    if (tag != CString("WAVESHOWDATA")) {
      AfxMessageBox("MEG draw file is corrupted!");
      return false;
    }
    auto w = std::make_unique<CWaveDataChnlqv>();
    // The waves read so far stay in the list when this fails; the caller has to delete them, as
    // WaveListOwner does.
    if (!w->loadAfterTag(ar)) return false;
    waves.push_back(w.release());
  }
  return true;
}

int CWaveDataEpoch09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("WAVEDATAEPOCH") << kEpochVersion;
    writeWaveList(ar, waves);
    // The order and widths here must match the single read statement in the loading branch.
    ar << static_cast<INT64>(leadWaveID) << static_cast<INT32>(operatorID) << static_cast<INT32>(virtualPkgID)
       << static_cast<INT64>(shortestSamples) << static_cast<INT64>(longestSamples) << static_cast<INT64>(meanSamples)
       << dataKind << recordKind << title;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("WAVEDATAEPOCH")) {
    AfxMessageBox("MEG draw file is corrupted!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != kEpochVersion) {
    AfxMessageBox("Wrong one-wave draw file format!!?");
    return 0;
  }
  CWaveDataEpochqv fresh;
  // The epoch does not free its waves itself: whatever is left in fresh at the end goes here.
  WaveListOwner owner(fresh.waves);
  if (!readWaveList(ar, fresh.waves)) return 0;
  INT64 lead = 0, s = 0, l = 0, m = 0;
  INT32 op = 0, pkg = 0;
  ar >> lead >> op >> pkg >> s >> l >> m >> fresh.dataKind >> fresh.recordKind >> fresh.title;
  fresh.leadWaveID = lead;
  fresh.operatorID = op;
  fresh.virtualPkgID = pkg;
  fresh.shortestSamples = s;
  fresh.longestSamples = l;
  fresh.meanSamples = m;
  // The swap puts the old waves into fresh.waves, which owner still refers to, so they are deleted
  // on return. owner is declared after fresh and is therefore destroyed while that vector still
  // exists.
  swapContents(fresh);
  return 1;
}

int CWaveDataEpoch09File::setTrl2epoch(CMDTrialqv* trial, CMEGDataqv* data, int centre) {
  if (!trial) {
    AfxMessageBox("Adding channel-wave data failed!?");
    return 0;
  }
  double rate = 1.0;
  INT64 pre = 0;
  if (!data) {
    // Without a dataset the user gives the time base; a cancelled editor leaves 1 Hz and 0.
    CDlgShowDataEditor editor;
    editor.waveName = "None";
    if (editor.DoModal() == IDOK) {
      rate = editor.sampleRate;
      pre = editor.preTrigPts;
    }
  } else {
    rate = data->getSampleRate();
    pre = data->getPreTrigPts();
  }
  CMDChannelqv** channels = trial->getAllChannelPt();
  const int n = trial->getTotalChannel();
  // A trial without channels succeeds and adds nothing; a missing array is an error only when
  // channels are announced.
  if (!channels && n > 0) {
    AfxMessageBox("Adding channel-wave data failed!?");
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    auto wave = std::make_unique<CWaveDataChnlqv>();
    if (!channels[i] || !wave->addChnl(channels[i])) {
      AfxMessageBox("Adding channel-wave data failed!?");
      return 0;
    }
    wave->name = channels[i]->channelName;
    wave->sampleRate = rate;
    wave->preTrigPts = pre;
    waves.push_back(wave.release());
    // Once is enough, since the position depends on the dataset's selection and the drawer and not
    // on the waves added.
    if (i == 0 && centre && data) recentre(data);
  }
  return 1;
}
