// The trial archive "MEGTRIALQV": the readers of every stored layout, the sections they are made
// of, and the hand-over of a trial read in full into the trial that asked for it.
#include "dataset/trial/MDTrial9FileB.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

using Section = CMDTrial9FileB::Section;

// First item of every stored trial. Loading compares it before it reads anything else, so a
// changed text would make the existing files count as not being trials.
const char* const kTrialTag = "MEGTRIALQV";
const char* const kNotTrial = "The opened file is not trial or corrupted!";
const char* const kWrongVersion = "Wrong MEG data file format!!?";
// Shown both when storing fails in a section and when loading fails after the tag and the version
// were accepted.
const char* const kTrialFormat = "Trial file format!!?";

// The layouts of the stored versions, section by section.
constexpr Section k20080229[] = {Section::basic,     Section::channels,    Section::volumeSource,
                                 Section::spectra,   Section::trigMarks,   Section::headLocation};
// The order of a list is the order of the bytes in the file. Sections are stored without a name or
// a length, so a swapped, added or dropped entry makes everything behind it read from the wrong
// place. This list also serves version 20091228.
constexpr Section k20080601[] = {Section::basic,     Section::channels,     Section::volumeSource, Section::spectra,
                                 Section::trigMarks, Section::headLocation, Section::coherence};
constexpr Section k20100419[] = {Section::basic,        Section::channels,  Section::volumeSource,
                                 Section::spectra,      Section::trigMarks, Section::headLocation,
                                 Section::coherence,    Section::cxcSpectra};
constexpr Section k20120228[] = {Section::basic,        Section::channels,  Section::volumeSource,
                                 Section::spectra,      Section::trigMarks, Section::headLocation,
                                 Section::coherence,    Section::cxcSpectra, Section::virtualOld};
// From here on the resampling values close the layout, and sections added by the lists below stand
// before them.
constexpr Section k20120618[] = {Section::basic,      Section::channels,   Section::volumeSource, Section::spectra,
                                 Section::trigMarks,  Section::headLocation, Section::coherence,  Section::cxcSpectra,
                                 Section::virtualOld, Section::resampleTail};
// The source coherence goes in directly behind the volume source, not at the end, so the sections
// behind it start later than in k20120618.
constexpr Section k20130212[] = {Section::basic,      Section::channels,     Section::volumeSource,
                                 Section::volumeSourceCoherence,             Section::spectra,
                                 Section::trigMarks,  Section::headLocation, Section::coherence,
                                 Section::cxcSpectra, Section::virtualOld,   Section::resampleTail};
constexpr Section k20160704[] = {Section::basic,      Section::channels,     Section::volumeSource,
                                 Section::volumeSourceCoherence,             Section::spectra,
                                 Section::trigMarks,  Section::headLocation, Section::coherence,
                                 Section::cxcSpectra, Section::virtualOld,   Section::montages,
                                 Section::resampleTail};
constexpr Section k20161110[] = {Section::basic,      Section::channels,     Section::volumeSource,
                                 Section::volumeSourceCoherence,             Section::spectra,
                                 Section::trigMarks,  Section::headLocation, Section::coherence,
                                 Section::cxcSpectra, Section::virtualOld,   Section::montages,
                                 Section::ica,        Section::resampleTail};
constexpr Section k20161122[] = {Section::basic,      Section::channels,     Section::volumeSource,
                                 Section::volumeSourceCoherence,             Section::spectra,
                                 Section::trigMarks,  Section::headLocation, Section::coherence,
                                 Section::cxcSpectra, Section::virtualOld,   Section::montages,
                                 Section::ica,        Section::seegProbes,   Section::resampleTail};
// Holds the virtual sensor waves in the single-set form (virtualOld), the one difference from
// k20190730.
constexpr Section k20190906[] = {Section::basic,       Section::channels,     Section::volumeSource,
                                 Section::volumeSourceCoherence,              Section::spectra,
                                 Section::trigMarks,   Section::headLocation, Section::coherence,
                                 Section::cxcSpectra,  Section::virtualOld,   Section::montages,
                                 Section::ica,         Section::seegProbes,   Section::waveResults,
                                 Section::resampleTail};
// The layout used for storing. Its virtualNew section stores the whole package of wave sets, where
// virtualOld has room for one set.
constexpr Section k20190730[] = {Section::basic,       Section::channels,     Section::volumeSource,
                                 Section::volumeSourceCoherence,              Section::spectra,
                                 Section::trigMarks,   Section::headLocation, Section::coherence,
                                 Section::cxcSpectra,  Section::virtualNew,   Section::montages,
                                 Section::ica,         Section::seegProbes,   Section::waveResults,
                                 Section::resampleTail};

// A presence flag is any non-zero value.
bool readFlag(CArchive& ar) {
  // Flags are stored as an int, the type of the literals 0 and 1 on the storing side. The checks
  // of stored counts rely on that size too.
  int flag = 0;
  ar >> flag;
  return flag != 0;
}

// Stores an optional object behind its presence flag. The object's record is built in memory
// first, so that an object whose record cannot store anything yet (it writes nothing and
// returns 0) is written as absent instead of leaving a flag without a record. 1 when stored or
// absent; 0 (nothing written) when the record failed after writing part of itself.
template <class Store>
int storeOptional(CArchive& ar, bool present, Store store) {
  // An absent object costs just its flag and counts as success. `store` is not called, so the
  // callers' lambdas may dereference their pointer without a check.
  if (!present) {
    ar << 0;
    return 1;
  }
  CMemFile memory;
  int result = 0;
  {
    CArchive nested(&memory, CArchive::store, 4096);
    // Hands the document on, so that a record which asks its archive for it finds the same one as
    // in a direct store.
    nested.m_pDocument = ar.m_pDocument;
    result = store(nested);
    // Closing writes out what the archive still buffers. Without it up to 4096 bytes could be
    // missing from `memory`, and the test for an empty record below would be wrong.
    nested.Close();
  }
  const std::vector<BYTE>& bytes = memory.GetData();
  if (!result) {
    // Result 0 with no bytes means nothing to store yet, and flag 0 is written. Result 0 after,
    // say, 12 bytes means a broken record: it returns before the flag, so `ar` gets nothing of it.
    if (!bytes.empty()) return 0;
    ar << 0;
    return 1;
  }
  // The bytes follow the flag without a length, exactly as if the record had been stored straight
  // into `ar`. The loading side therefore needs no nested archive.
  ar << 1;
  ar.Write(bytes.data(), bytes.size());
  return 1;
}

// Reads an optional object behind its presence flag into a new object that `slot` owns from
// then on. The memory message (when given) is shown when the object cannot be made. A nested
// record that fails fails the section: its unread rest would be read as the next sections.
template <class T, class Read>
int loadOptional(CArchive& ar, std::unique_ptr<T>& slot, const char* memoryMessage, Read read) {
  // An absent object leaves `slot` as it was and is a success. A caller must empty the slot
  // beforehand if absent is to mean none.
  if (!readFlag(ar)) return 1;
  slot.reset(new (std::nothrow) T);
  if (!slot) {
    if (memoryMessage) AfxMessageBox(memoryMessage);
    return 0;
  }
  // After a failed read the object stays in `slot`. A null slot thus tells a failed allocation
  // from a failed record, which _12serializeIcaFace uses.
  return read(*slot) ? 1 : 0;
}

// Moves the entries of `from` into `to`, deleting what `to` held.
template <class T>
void moveList(std::vector<std::unique_ptr<T>>& to, std::vector<std::unique_ptr<T>>& from) {
  // The assignment deletes the objects `to` owned and takes over the pointers, so the objects keep
  // their addresses. Clearing `from` then gives it a definite empty state.
  to = std::move(from);
  from.clear();
}

// Moves the wave sets of the package `from` into `to`; what `to` held is deleted once the move
// worked.
void movePointers(CPtrArray& to, CPtrArray& from) {
  // The list holds plain pointers, so Copy overwrites them without deleting anything. The old ones
  // are noted first, as they could not be reached afterwards.
  std::vector<void*> old(to.begin(), to.end());
  to.Copy(from);
  // For a moment both lists point to the same sets. Emptying `from` leaves `to` as the one owner,
  // otherwise the sets could be deleted twice.
  from.RemoveAll();
  for (void* p : old) delete static_cast<CFaceVirtChnlWaveqv*>(p);
}

// A record moved through its own archive: stored from `from`, loaded into `to`.
template <class T>
int copyThroughArchive(T& from, T& to) {
  // Copies just what the record stores: a member of T that serializeqv does not write keeps the
  // value `to` had.
  CMemFile memory;
  {
    CArchive ar(&memory, CArchive::store, 4096);
    if (!from.serializeqv(ar)) return 0;
    // The buffer must reach `memory` before the second archive reads from it.
    ar.Close();
  }
  // Storing left the position at the end, where loading would find no data.
  memory.SeekToBegin();
  CArchive ar(&memory, CArchive::load, 4096);
  return to.serializeqv(ar);
}

}  // namespace

// ---- whole trial ----

int CMDTrial9FileB::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    // The version number must be the one whose row in the table below reads the layout stored
    // here, since loading picks the reader by this number alone.
    ar << CString(kTrialTag) << kTrialVersion;
    // Each section function asks the archive for its direction, so the same function that reads
    // this layout also stores it.
    if (!serializeqv20190730(ar)) {
      AfxMessageBox(kTrialFormat);
      return 0;
    }
    ar.Flush();
    return 1;
  }

  CString tag;
  ar >> tag;
  if (tag != CString(kTrialTag)) {
    AfxMessageBox(kNotTrial);
    return 0;
  }
  int version = 0;
  ar >> version;
  // Ties a stored version number to its reader and to the sections that reader fills. The list is
  // needed a second time for the hand-over: a section read but not listed would be lost with the
  // temporary trial, and one listed but not read would replace this trial's data with a new
  // trial's defaults.
  struct Layout {
    int version;
    int (CMDTrial9FileB::*reader)(CArchive&);
    const Section* sections;
    size_t count;
  };
  static const Layout layouts[] = {
      {20080229, &CMDTrial9FileB::serializeqv20080229, k20080229, std::size(k20080229)},
      {20080601, &CMDTrial9FileB::serializeqv20080601, k20080601, std::size(k20080601)},
      {20091228, &CMDTrial9FileB::serializeqv20091228, k20080601, std::size(k20080601)},
      {20100419, &CMDTrial9FileB::serializeqv20100419, k20100419, std::size(k20100419)},
      {20120228, &CMDTrial9FileB::serializeqv20120228, k20120228, std::size(k20120228)},
      {20120618, &CMDTrial9FileB::serializeqv20120618, k20120618, std::size(k20120618)},
      {20130212, &CMDTrial9FileB::serializeqv20130212, k20130212, std::size(k20130212)},
      {20160704, &CMDTrial9FileB::serializeqv20160704, k20160704, std::size(k20160704)},
      {20161110, &CMDTrial9FileB::serializeqv20161110, k20161110, std::size(k20161110)},
      {20161122, &CMDTrial9FileB::serializeqv20161122, k20161122, std::size(k20161122)},
      {20190906, &CMDTrial9FileB::serializeqv20190609, k20190906, std::size(k20190906)},
      {20190730, &CMDTrial9FileB::serializeqv20190730, k20190730, std::size(k20190730)},
  };
  // Only an exact match counts; there is no fallback to the nearest older layout. A stored
  // 20170101, for example, finds no row and is refused. The order of the rows does not matter as
  // long as no number appears twice.
  const Layout* layout = nullptr;
  for (const Layout& l : layouts) {
    if (l.version == version) layout = &l;
  }
  if (!layout) {
    AfxMessageBox(kWrongVersion);
    return 0;
  }

  // The file is read into a new trial; an archive exception leaves with it, and this trial
  // takes over the sections only once all of them were read.
  std::unique_ptr<CMDTrialqv> fresh(new (std::nothrow) CMDTrialqv);
  if (!fresh) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  // The readers in the table are members of this class, so the new trial is addressed through its
  // CMDTrial9FileB part.
  CMDTrial9FileB& read = *fresh;
  // The hand-over starts only after the reader returned 1. When the reader fails, this trial has
  // not been touched, and the part-read one is deleted with `fresh`.
  if (!(read.*(layout->reader))(ar) || !takeOverSections(read, layout->sections, layout->count)) {
    AfxMessageBox(kTrialFormat);
    return 0;
  }
  // `fresh` goes out of scope here and deletes whatever was not moved out of it.
  return 1;
}

// The readers of the single versions differ only in the list they run. They are separate members
// so that the table in serializeqv can point to them, and each works in the direction of its
// archive.
int CMDTrial9FileB::serializeqv20080229(CArchive& ar) { return runSections(ar, k20080229, std::size(k20080229)); }
int CMDTrial9FileB::serializeqv20080601(CArchive& ar) { return runSections(ar, k20080601, std::size(k20080601)); }
// Same sections in the same order as 20080601; only the stored number differs.
int CMDTrial9FileB::serializeqv20091228(CArchive& ar) { return runSections(ar, k20080601, std::size(k20080601)); }
int CMDTrial9FileB::serializeqv20100419(CArchive& ar) { return runSections(ar, k20100419, std::size(k20100419)); }
int CMDTrial9FileB::serializeqv20120228(CArchive& ar) { return runSections(ar, k20120228, std::size(k20120228)); }
int CMDTrial9FileB::serializeqv20120618(CArchive& ar) { return runSections(ar, k20120618, std::size(k20120618)); }
int CMDTrial9FileB::serializeqv20130212(CArchive& ar) { return runSections(ar, k20130212, std::size(k20130212)); }
int CMDTrial9FileB::serializeqv20160704(CArchive& ar) { return runSections(ar, k20160704, std::size(k20160704)); }
int CMDTrial9FileB::serializeqv20161110(CArchive& ar) { return runSections(ar, k20161110, std::size(k20161110)); }
int CMDTrial9FileB::serializeqv20161122(CArchive& ar) { return runSections(ar, k20161122, std::size(k20161122)); }
int CMDTrial9FileB::serializeqv20190609(CArchive& ar) { return runSections(ar, k20190906, std::size(k20190906)); }
int CMDTrial9FileB::serializeqv20190730(CArchive& ar) { return runSections(ar, k20190730, std::size(k20190730)); }

// Stops at the first section that returns 0. The archive then stands somewhere inside that
// section, and since no lengths are stored there is no way to skip to the next one.
int CMDTrial9FileB::runSections(CArchive& ar, const Section* sections, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!runSection(ar, sections[i])) return 0;
  }
  return 1;
}

// Stores or loads one section, depending on the archive. A new Section value needs a case here and
// one in takeOverSection; without it the section ends in the 0 below and the whole trial fails.
int CMDTrial9FileB::runSection(CArchive& ar, Section section) {
  switch (section) {
    case Section::basic: return _01serializeTralBasic(ar);
    case Section::channels: return _02serializeTrialChnls(ar, false);
    case Section::acqChannels: return _02serializeTrialChnls(ar, true);
    case Section::volumeSource: return _03serializeTrialVlmSrc01(ar);
    case Section::volumeSourceCoherence: return _03serializeTrialVlmSrcCoh02(ar);
    case Section::spectra: return _04serializeTrialSpctm(ar);
    case Section::trigMarks: return _05serializeTrigMarks(ar);
    case Section::headLocation: return _06serializeTrialHeadLocation(ar);
    case Section::coherence: return _07serializeTrialCohFace(ar);
    case Section::cxcSpectra: return _08serializeSpctmCCDataFace(ar);
    case Section::virtualOld: return _09serializeVirtWaveSpctmSrcCoh_obsolete20190730(ar);
    case Section::virtualNew: return _09serializeVirtWaveSpctmSrcCoh(ar);
    case Section::montages: return _11serializeMontages(ar);
    case Section::ica: return _12serializeIcaFace(ar);
    case Section::seegProbes: return _13serializeSeegProbe(ar);
    case Section::waveResults: return serializeWaveAnalyzedResult(ar);
    case Section::resampleTail: return serializeResampleTail(ar);
  }
  return 0;
}

// ---- hand-over of a trial read in full ----

int CMDTrial9FileB::takeOverSections(CMDTrial9FileB& from, const Section* sections, size_t count) {
  // Works in two passes so that a failing copy returns before anything has been moved out of
  // `from`. Both passes look only at the sections of the layout just read.
  try {
    // The records held by value are copied first: they are the only steps that can fail.
    for (size_t i = 0; i < count; ++i) {
      // The head localization is held by value and is copied by storing and reloading it in
      // memory.
      if (sections[i] == Section::headLocation && !copyThroughArchive(from.m_headLocalization, m_headLocalization))
        return 0;
      if (sections[i] == Section::waveResults && !m_waveResults.copyFrom(from.m_waveResults)) return 0;
    }
    // The second pass moves the remaining sections. A section the layout does not list is skipped
    // and keeps what this trial held: a 20080229 file, for instance, leaves the montages and the
    // ICA results as they were.
    for (size_t i = 0; i < count; ++i) {
      if (!takeOverSection(from, sections[i])) return 0;
    }
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  return 1;
}

// Gives one section of `from` to this trial. Plain values are copied, owned objects are moved, and
// what this trial owned in that section is deleted. Afterwards `from` is only fit to be destroyed.
int CMDTrial9FileB::takeOverSection(CMDTrial9FileB& from, Section section) {
  switch (section) {
    case Section::basic:
      m_reserved = from.m_reserved;
      m_good = from.m_good;
      // Of the sensor layout just this value and the extent below are taken, the two parts the
      // basic section reads.
      m_sensorLayout.megLaidOut2D = from.m_sensorLayout.megLaidOut2D;
      m_identity = from.m_identity;
      {
        // The stored doubles only; the extent's integer is not in the file.
        const int kept = m_sensorLayout.megExtent.reservedValue;
        // Assigns only the CContourMap2DInfo part of the extent. The integer is put back on the
        // next line in case it came along.
        static_cast<CContourMap2DInfo&>(m_sensorLayout.megExtent) = from.m_sensorLayout.megExtent;
        m_sensorLayout.megExtent.reservedValue = kept;
      }
      return 1;
    case Section::channels:
    case Section::acqChannels:
      m_channels.takeFrom(from.m_channels);
      return 1;
    case Section::volumeSource:
      // The pointer move deletes the images this trial had; if the file held none, the trial ends
      // up without images.
      m_sourceImages.images = std::move(from.m_sourceImages.images);
      return 1;
    case Section::volumeSourceCoherence:
      m_sourceImages.coherenceImages = std::move(from.m_sourceImages.coherenceImages);
      return 1;
    case Section::spectra:
      for (int k = 0; k < 3; ++k) {
        m_spectra.releaseSpectrum(k);
        m_spectra.spectra[k] = std::move(from.m_spectra.spectra[k]);
      }
      return 1;
    case Section::trigMarks:
      m_trigMark = from.m_trigMark;
      return 1;
    case Section::headLocation:
    case Section::waveResults:
      return 1;  // copied before the others
    case Section::coherence:
      m_coherence.channels = std::move(from.m_coherence.channels);
      return 1;
    case Section::cxcSpectra:
      m_coherence.crossSpectra = std::move(from.m_coherence.crossSpectra);
      return 1;
    case Section::virtualOld:
    case Section::virtualNew:
      // Same order as the cleaning before loading: source coherence, then spectra, then the wave
      // sets.
      m_virtualSensors.sourceCoherence.reset();
      m_virtualSensors.spectra.reset();
      movePointers(m_virtualSensors.waves.fvcwList, from.m_virtualSensors.waves.fvcwList);
      // The current position belongs to the list just moved, so the two have to be taken together.
      m_virtualSensors.waves.current = from.m_virtualSensors.waves.current;
      m_virtualSensors.sourceCoherence = std::move(from.m_virtualSensors.sourceCoherence);
      m_virtualSensors.spectra = std::move(from.m_virtualSensors.spectra);
      return 1;
    case Section::montages:
      cleanMontageCrInfo();
      // The individual references this trial had are deleted by the move; only the common one is
      // cleaned beforehand.
      moveList(m_montageUnits.individualRefs, from.m_montageUnits.individualRefs);
      m_montageUnits.commonRef = std::move(from.m_montageUnits.commonRef);
      m_montageApplied = from.m_montageApplied;
      return 1;
    case Section::ica:
      m_ica = std::move(from.m_ica);
      return 1;
    case Section::seegProbes:
      moveList(m_seegProbes.probes, from.m_seegProbes.probes);
      // Loading has already fitted this index to the probes it read, so it is taken along with the
      // list unchanged.
      m_seegProbes.current = from.m_seegProbes.current;
      return 1;
    case Section::resampleTail:
      m_resampling = from.m_resampling;
      return 1;
  }
  return 0;
}

// ---- sections ----

int CMDTrial9FileB::_01serializeTralBasic(CArchive& ar) {
  CContourMap2DInfoqv& e = m_sensorLayout.megExtent;
  if (ar.IsStoring()) {
    // The two INT64 zeros keep the places of two values that loading reads and drops. Leaving them
    // out would shift all later data by 16 bytes.
    ar << m_reserved.value1 << m_good << m_sensorLayout.megLaidOut2D << INT64(0) << INT64(0) << m_reserved.value2 << m_reserved.value3;
    ar << m_identity.name << m_identity.filePath << m_identity.virtualTrial << m_identity.origin << m_identity.index;
  } else {
    // One variable takes both dropped values in turn; whatever a file holds there has no effect.
    INT64 skipped = 0;
    ar >> m_reserved.value1 >> m_good >> m_sensorLayout.megLaidOut2D >> skipped >> skipped >> m_reserved.value2 >> m_reserved.value3;
    ar >> m_identity.name >> m_identity.filePath >> m_identity.virtualTrial >> m_identity.origin >> m_identity.index;
  }
  // Eleven doubles in file order: six limits in 3D, four in 2D and the projection scale. One table
  // for both directions keeps storing and loading in step. The extent's reservedValue is not among
  // them.
  double* extent[] = {&e.xMin3D, &e.xMax3D, &e.yMin3D, &e.yMax3D, &e.zMin3D,   &e.zMax3D,
                      &e.xMin2D, &e.xMax2D, &e.yMin2D, &e.yMax2D, &e.projScale};
  for (double* v : extent) {
    if (ar.IsStoring())
      ar << *v;
    else
      ar >> *v;
  }
  return 1;
}

int CMDTrial9FileB::_02serializeTrialChnls(CArchive& ar, bool acquired) {
  // `acquired` selects the form of each channel record; the frame of counts and flags around the
  // records is the same in both forms.
  auto serializeChannel = [&ar, acquired](CMDChannelqv& c) { return acquired ? c.serializeAcqqv(ar) : c.serializeqv(ar); };
  if (ar.IsStoring()) {
    const int count = getTotalChannel();
    // The count is stored even when no list exists. The third value tells a missing list from an
    // existing one.
    ar << m_channels.current() << count << (m_channels.exist() ? 1 : 0);
    if (!m_channels.exist()) return 1;
    for (int i = 0; i < count; ++i) {
      CMDChannelqv* c = m_channels.at(i);
      // An empty place is stored as flag 0 and keeps its number. A channel whose record fails
      // makes the whole section fail, because its flag is already in the archive.
      ar << (c ? 1 : 0);
      if (c && !serializeChannel(*c)) return 0;
    }
    return 1;
  }

  // Empties the channel list first, so that a file without channels leaves none from before.
  _cleanTrialChannels();
  int current = 0;
  int count = 0;
  ar >> current >> count;
  // Set before the flag is looked at, so that the stored position is kept even when the file has
  // no channel list.
  m_channels.setCurrent(current);
  if (!readFlag(ar)) return 1;
  // Every entry takes at least its presence flag.
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(int))) return 0;
  // An existing but empty list is valid and needs no entries.
  if (count == 0) return 1;
  // Installed at once, so that whatever was read is freed with the trial when reading stops.
  if (!m_channels.makeEntries(count)) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  // Set once more, so that the stored position holds whatever making the entries did to it.
  m_channels.setCurrent(current);
  for (int i = 0; i < count; ++i) {
    // The place stays empty and the later channels do not move up: flags 1, 0, 1 fill places 0 and
    // 2 of three.
    if (!readFlag(ar)) continue;
    auto* c = new (std::nothrow) CMDChannelqv;
    if (!c) {
      AfxMessageBox("Not enough memory?");
      _cleanTrialChannels();
      return 0;
    }
    // Put into the list before its record is read, so that a failure or an archive exception in
    // the record does not leak the channel.
    m_channels.put(i, c);
    if (!serializeChannel(*c)) {
      // Drops the channels already read as well; a list read in part is not kept.
      _cleanTrialChannels();
      return 0;
    }
  }
  return 1;
}

int CMDTrial9FileB::_03serializeTrialVlmSrc01(CArchive& ar) {
  if (ar.IsStoring()) {
    // Goes through storeOptional, so images that have nothing to store yet are written as absent
    // and do not make the trial fail.
    return storeOptional(ar, m_sourceImages.images != nullptr,
                         [this](CArchive& a) { return m_sourceImages.images->serializeSAMFace(a); });
  }
  _cleanTriallSourceData();
  return loadOptional(ar, m_sourceImages.images, "Memory is not enough!?",
                      [&ar](CFaceVolumSourceImageqv& f) { return f.serializeSAMFace(ar); });
}

int CMDTrial9FileB::_03serializeTrialVlmSrcCoh02(CArchive& ar) {
  if (ar.IsStoring()) {
    return storeOptional(ar, m_sourceImages.coherenceImages != nullptr,
                         [this](CArchive& a) { return m_sourceImages.coherenceImages->serializeFaceVlmSrcNtwk(a); });
  }
  // Must come before the flag is read, because loadOptional leaves the slot alone when the file
  // has no coherence images.
  _cleanTriallSourceCoherencData();
  return loadOptional(ar, m_sourceImages.coherenceImages, "Memory is not enough!?",
                      [&ar](CFaceVolumSourceCoherenceImageqv& f) {
                        if (f.serializeFaceVlmSrcNtwk(ar)) return 1;
                        AfxMessageBox("Open volumetric source-coherence data error!?");
                        return 0;
                      });
}

int CMDTrial9FileB::_04serializeTrialSpctm(CArchive& ar) {
  if (ar.IsStoring()) {
    for (const auto& s : m_spectra.spectra) {
      // The flag goes straight into the archive, without the detour through memory. A spectrum
      // that returns 0 therefore fails the section even if it wrote nothing.
      ar << (s ? 1 : 0);
      if (s && !s->serializeTrlSpctmQv(ar)) return 0;
    }
    return 1;
  }
  // All three are released before the first is read, so a failure at the second does not leave an
  // old third one beside a new first one.
  for (int kind = 0; kind < 3; ++kind) m_spectra.releaseSpectrum(kind);
  for (auto& s : m_spectra.spectra) {
    if (!loadOptional(ar, s, "Is memory enough?!", [&ar](CSpctmTrialqv& t) { return t.serializeTrlSpctmQv(ar); }))
      return 0;
  }
  return 1;
}

// Six values without a flag or a count; both branches must name them in the same order.
int CMDTrial9FileB::_05serializeTrigMarks(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_trigMark.value1 << m_trigMark.value2 << m_trigMark.value3 << m_trigMark.sourceName << m_trigMark.value4 << m_trigMark.value5;
  else
    ar >> m_trigMark.value1 >> m_trigMark.value2 >> m_trigMark.value3 >> m_trigMark.sourceName >> m_trigMark.value4 >> m_trigMark.value5;
  return 1;
}

// The record is part of the trial itself, so it has no presence flag and is stored in every
// layout.
int CMDTrial9FileB::_06serializeTrialHeadLocation(CArchive& ar) { return m_headLocalization.serializeqv(ar); }

int CMDTrial9FileB::_07serializeTrialCohFace(CArchive& ar) {
  if (ar.IsStoring())
    return storeOptional(ar, m_coherence.channels != nullptr, [this](CArchive& a) { return m_coherence.channels->serialize(a); });
  m_coherence.channels.reset();
  return loadOptional(ar, m_coherence.channels, "Is memeory enough?!", [&ar](CSnsCohFaceqv& f) { return f.serialize(ar); });
}

int CMDTrial9FileB::_08serializeSpctmCCDataFace(CArchive& ar) {
  if (ar.IsStoring())
    return storeOptional(ar, m_coherence.crossSpectra != nullptr, [this](CArchive& a) { return m_coherence.crossSpectra->serializeSpctmFace(a); });
  m_coherence.crossSpectra.reset();
  // No message of its own when memory runs out; the section still fails, and serializeqv then
  // reports the format error.
  return loadOptional(ar, m_coherence.crossSpectra, nullptr, [&ar](CMEGSpctmCCDataFaceqv& f) { return f.serializeSpctmFace(ar); });
}

int CMDTrial9FileB::_09serializeVirtWaveSpctmSrcCoh_obsolete20190730(CArchive& ar) {
  if (ar.IsStoring()) {
    // This form has room for one set, so only the one at (0, 0) is stored and further sets of the
    // package are left out.
    CFaceVirtChnlWaveqv* set = m_virtualSensors.waves.getFaceVirtChnlWave(0, 0);
    if (!storeOptional(ar, set != nullptr, [set](CArchive& a) { return set->serializeqv(a); })) return 0;
    return serializeVirtSpctmSrcCoh(ar);
  }
  cleanFaceSrcCoh();
  cleanFaceVirtSpctm();
  cleanFaceVirtWave();
  if (readFlag(ar)) {
    std::unique_ptr<CFaceVirtChnlWaveqv> set(new (std::nothrow) CFaceVirtChnlWaveqv);
    // The three steps run in this order and stop at the first failure. Until the package has
    // accepted the set, `set` owns it and deletes it on the early return.
    if (!set || !set->serializeqv(ar) || !m_virtualSensors.waves.addFaceVirtChnlWave(set.get())) return 0;
    set.release();  // the package owns it now
  }
  return serializeVirtSpctmSrcCoh(ar);
}

int CMDTrial9FileB::_09serializeVirtWaveSpctmSrcCoh(CArchive& ar) {
  // Cleans only when loading; storing must leave the data in place. The package's own record then
  // handles both directions.
  if (ar.IsLoading()) {
    cleanFaceSrcCoh();
    cleanFaceVirtSpctm();
    cleanFaceVirtWave();
  }
  if (!m_virtualSensors.waves.serializeqv(ar)) return 0;
  return serializeVirtSpctmSrcCoh(ar);
}

// The common end of the old and the new virtual sensor sections: spectra first, then source
// coherence, each behind its own flag.
int CMDTrial9FileB::serializeVirtSpctmSrcCoh(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!storeOptional(ar, m_virtualSensors.spectra != nullptr,
                       [this](CArchive& a) { return m_virtualSensors.spectra->serializeSpctmC(a, virtSpctmTimeAxesOf(*this)); }))
      return 0;
    return storeOptional(ar, m_virtualSensors.sourceCoherence != nullptr, [this](CArchive& a) { return m_virtualSensors.sourceCoherence->serialize(a); });
  }
  // The time axes are taken from this trial at the moment the record is read. Only the sections
  // before this one are filled by then, so this section must stay behind those the axes come from.
  if (!loadOptional(ar, m_virtualSensors.spectra, nullptr,
                    [&ar, this](CFaceVirtChnlSpctmqv& f) { return f.serializeSpctmC(ar, virtSpctmTimeAxesOf(*this)); }))
    return 0;
  return loadOptional(ar, m_virtualSensors.sourceCoherence, nullptr, [&ar](CSrcCohFaceqv& f) { return f.serialize(ar); });
}

int CMDTrial9FileB::_11serializeMontages(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_montageApplied.commonRef << m_montageApplied.individualRef << (m_montageUnits.commonRef ? 1 : 0);
    if (m_montageUnits.commonRef && !m_montageUnits.commonRef->serialize(ar)) return 0;
    // This count is an INT64, unlike the int counts of channels and probes; loading has to read
    // the same width.
    ar << static_cast<INT64>(m_montageUnits.individualRefs.size());
    for (const auto& unit : m_montageUnits.individualRefs) {
      ar << (unit ? 1 : 0);
      if (unit && !unit->serialize(ar)) return 0;
    }
    return 1;
  }
  cleanMontageCrInfo();
  cleanMontageIrInfo();
  ar >> m_montageApplied.commonRef >> m_montageApplied.individualRef;
  if (!loadOptional(ar, m_montageUnits.commonRef, nullptr, [&ar](CMtgUnit4CommonRefqv& u) { return u.serialize(ar); })) return 0;
  INT64 count = 0;
  ar >> count;
  // Each unit takes at least its flag, so with 4-byte ints a count of 1000 needs 4000 more bytes.
  // A damaged count is refused here before the loop starts.
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(int))) return 0;
  for (INT64 i = 0; i < count; ++i) {
    // Absent units are dropped, not kept as empty places: flags 1, 0, 1 give a list of two. The
    // channel list behaves differently and keeps its places.
    if (!readFlag(ar)) continue;
    std::unique_ptr<CMtgUnit4IndividualRefqv> unit(new (std::nothrow) CMtgUnit4IndividualRefqv);
    if (!unit || !unit->serialize(ar)) return 0;
    m_montageUnits.individualRefs.push_back(std::move(unit));
  }
  return 1;
}

int CMDTrial9FileB::_12serializeIcaFace(CArchive& ar) {
  if (ar.IsStoring())
    return storeOptional(ar, m_ica != nullptr, [this](CArchive& a) { return m_ica->serialize(a); });
  m_ica.reset();
  if (loadOptional(ar, m_ica, "Memory is not enough!?", [&ar](CFaceIcaqv& f) { return f.serialize(ar); })) return 1;
  // Without a facade its record stays unread and would be taken for the next sections. A record
  // the facade could not read it has said and passed: the trial goes on without ICA results.
  if (!m_ica) return 0;
  // Drops what was read in part. The hand-over then moves a null pointer, so this trial loses its
  // earlier ICA results too instead of keeping those of other data.
  m_ica.reset();
  return 1;
}

int CMDTrial9FileB::_13serializeSeegProbe(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_seegProbes.current << getTotalSeegProbe();
    for (const auto& probe : m_seegProbes.probes) {
      ar << (probe ? 1 : 0);
      if (probe && !probe->serializeqv(ar)) return 0;
    }
    return 1;
  }
  // The probes read below are appended, so the list has to start empty.
  cleanSeegProbe();
  int current = 0;
  int count = 0;
  ar >> current >> count;
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(int))) return 0;
  for (int i = 0; i < count; ++i) {
    if (!readFlag(ar)) continue;
    std::unique_ptr<CSeegProbeqv> probe(new (std::nothrow) CSeegProbeqv);
    if (!probe || !probe->serializeqv(ar)) return 0;
    // Absent probes are passed over, so the list can be shorter than `count`. The stored index is
    // therefore checked against the real number afterwards.
    m_seegProbes.probes.push_back(std::move(probe));
  }
  const int probes = getTotalSeegProbe();
  // With count 3, flags 1, 0, 1 and a stored index of 2, two probes remain and the index becomes
  // 1. Without probes, an index of 0 or more becomes -1.
  if (current >= probes) current = probes - 1;
  // A negative index stands only while the list is empty; as soon as there are probes the first
  // one is current.
  if (probes > 0 && current < 0) current = 0;
  m_seegProbes.current = current;
  return 1;
}

// The results choose the direction themselves. They are held by value, and the hand-over copies
// them with copyFrom in its first pass.
int CMDTrial9FileB::serializeWaveAnalyzedResult(CArchive& ar) { return m_waveResults.serialize(ar); }

// Two values without a flag, at the end of each layout that has them. Layouts before 20120618 lack
// them, and the hand-over then leaves m_resampling unchanged.
int CMDTrial9FileB::serializeResampleTail(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_resampling.averaged << m_resampling.step;
  else
    ar >> m_resampling.averaged >> m_resampling.step;
  return 1;
}
