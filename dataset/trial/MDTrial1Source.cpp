// The trial's source image and source-coherence image facades, its processing over all channels
// and the EEG average channel.
#include "dataset/trial/MDTrial1Source.h"

#include <algorithm>
#include <memory>
#include <new>

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

namespace {

constexpr const char* kInitFaceError = "Initializing volume source error!";
constexpr const char* kDeleteExisting = "Would you like to delete the existing one?";

// The facade in slot, made when it is missing and create is set.
template <class Face>
Face* faceIn(std::unique_ptr<Face>& slot, bool create) {
  if (!slot && create) {
    slot.reset(new (std::nothrow) Face);
    if (!slot) AfxMessageBox(kInitFaceError, MB_OK);
  }
  return slot.get();
}

// The slot takes face; an occupied slot only when the user agrees to delete its facade.
template <class Face>
int replaceFace(std::unique_ptr<Face>& slot, Face* face) {
  if (slot.get() == face) return 1;
  if (slot && AfxMessageBox(kDeleteExisting, MB_YESNO) != IDYES) return 0;
  slot.reset(face);
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Source images

CMDTrial1Source::~CMDTrial1Source() { _cleanTriallSourceData(); }

CFaceVolumSourceImageqv* CMDTrial1Source::getVolumeSrcFaceqv(bool create) { return faceIn(m_sourceImages.images, create); }

int CMDTrial1Source::setVolumeSrcFaceqv(CFaceVolumSourceImageqv* face) { return replaceFace(m_sourceImages.images, face); }

int CMDTrial1Source::addVolumeSrc(CVolumSourcImagqv* image, bool copy) {
  CFaceVolumSourceImageqv* face = getVolumeSrcFaceqv(true);
  if (!face) return 0;
  // A refused image (a full facade, a failed copy) is reported as a failure, so that a caller
  // handing the image over knows it still owns it.
  return face->addSam3Dqv(image, copy) > 0 ? 1 : 0;
}

int CMDTrial1Source::_cleanTriallSourceData() {
  m_sourceImages.images.reset();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Source-coherence images

CFaceVolumSourceCoherenceImageqv* CMDTrial1SourceCoherenc::getFaceVolumSourceCoherenceImageqv(int create) {
  return faceIn(m_sourceImages.coherenceImages, create != 0);
}

int CMDTrial1SourceCoherenc::setFaceVolumeSourceCoherencImag(CFaceVolumSourceCoherenceImageqv* face) {
  return replaceFace(m_sourceImages.coherenceImages, face);
}

int CMDTrial1SourceCoherenc::addVolumeSourceCoherencImag(CVolumSourcCoherencImagqv* image, int copy) {
  CFaceVolumSourceCoherenceImageqv* face = getFaceVolumSourceCoherenceImageqv(1);
  if (!face) return 0;
  return face->addSam3Dqv(image, copy != 0) > 0 ? 1 : 0;
}

int CMDTrial1SourceCoherenc::_cleanTriallSourceCoherencData() {
  m_sourceImages.coherenceImages.reset();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Processing over all channels

int CMDTrial2Process::applyMEGSnsrGainDir2Chnls(bool once) {
  if (!m_channels.exist()) return 0;
  m_channels.forEach([once](CMDChannelqv& c) { c.applyMEGSnsrGainDir2Data(once); });
  return 1;
}

int CMDTrial2Process::scaleWaveData(double factor, int backupToo, int) {
  if (!m_channels.exist()) return 0;
  m_channels.forEach([&](CMDChannelqv& c) { c.scaleWaveData(factor, backupToo); });
  return 1;
}

int CMDTrial2Process::setStimTrigChannel2AbsDc(int backupToo) {
  if (!m_channels.exist()) return 0;
  m_channels.forEach([backupToo](CMDChannelqv& c) {
    if (c.isTriggerChannel()) c.stimTrigChnl_AbsDc(1, backupToo);
  });
  return 1;
}

int CMDTrial2Process::findChnlID4NameS(CString text) const {
  if (!m_channels.exist()) return -1;
  for (int i = 0; i < m_channels.count(); ++i)
    if (const CMDChannelqv* c = m_channels.at(i); c && c->getSensorTypeName().Find(text) >= 0) return i;
  return -1;
}

double* CMDTrial2Process::getChannMEGData(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  return channel ? channel->getDataWave() : nullptr;
}

double* CMDTrial2Process::getChnlBkData(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  return channel ? channel->getBkData() : nullptr;
}

INT64 CMDTrial2Process::getChnlBkDataSz(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  return channel ? channel->getBkDataSample() : 0;
}

INT64 CMDTrial2Process::getTotalSample(int index) const {
  if (m_channels.count() <= 0) return 0;
  const CMDChannelqv* channel = channelAt(index);
  return channel ? channel->getTotalSample() : 0;
}

// ---------------------------------------------------------------------------------------------
// EEG average channel

namespace {

// Adds the first min(n, count) values of source into sum and records that length; a channel
// without values contributes nothing.
void addPrefix(double* sum, INT64 n, const double* source, INT64 count, INT64* lengths, int& used) {
  const INT64 length = source ? std::clamp<INT64>(count, 0, n) : 0;
  for (INT64 i = 0; i < length; ++i) sum[i] += source[i];
  lengths[used++] = length;
}

// Divides each of the n values of sum by the number of the recorded lengths that reach it, so
// that the tail of a longer channel is averaged over the channels that have it; values no
// channel reached stay 0. (Dividing by every channel would give that tail a mean of three
// values over four: an average scaled down where a channel is short.)
void divideByContributors(double* sum, INT64 n, INT64* lengths, int used) {
  std::sort(lengths, lengths + used);
  int shorter = 0;  // lengths that end at or before sample i
  for (INT64 i = 0; i < n; ++i) {
    while (shorter < used && lengths[shorter] <= i) ++shorter;
    const int contributors = used - shorter;
    if (contributors > 0) sum[i] /= contributors;
  }
}

}  // namespace

int CMDTrial2Process::checkInitEegMeaAvrg(int create) {
  if (!m_channels.exist()) return 0;
  int eegCount = 0;
  for (int i = 0; i < m_channels.count(); ++i) {
    const CMDChannelqv* channel = m_channels.at(i);
    if (!channel) continue;
    if (channel->getChannelType() == eegAverageType) return 1;
    if (channel->isEEGMeasureChannel()) ++eegCount;
  }
  if (!create || m_channels.count() <= 0 || eegCount == 0) return 0;

  const CMDChannelqv* first = m_channels.at(0);
  const INT64 n = first ? first->getTotalSample() : 0;
  const INT64 m = first ? first->getBkDataSample() : 0;
  CMDChannelqv* average = (n > 0 && m > 0) ? new (std::nothrow) CMDChannelqv : nullptr;
  double* sum = average ? new (std::nothrow) double[static_cast<size_t>(n)]() : nullptr;
  double* sumBackup = sum ? new (std::nothrow) double[static_cast<size_t>(m)]() : nullptr;
  INT64* lengths = sumBackup ? new (std::nothrow) INT64[static_cast<size_t>(eegCount)] : nullptr;
  INT64* backupLengths = lengths ? new (std::nothrow) INT64[static_cast<size_t>(eegCount)] : nullptr;
  if (!backupLengths) {
    delete[] lengths;
    delete[] sumBackup;
    delete[] sum;
    delete average;
    return 0;
  }

  int used = 0, usedBackup = 0;
  for (int i = 0; i < m_channels.count(); ++i) {
    const CMDChannelqv* channel = m_channels.at(i);
    if (!channel || !channel->isEEGMeasureChannel()) continue;
    addPrefix(sum, n, channel->getDataWave(), channel->getTotalSample(), lengths, used);
    addPrefix(sumBackup, m, channel->getBkData(), channel->getBkDataSample(), backupLengths, usedBackup);
  }
  divideByContributors(sum, n, lengths, used);
  divideByContributors(sumBackup, m, backupLengths, usedBackup);
  delete[] lengths;
  delete[] backupLengths;

  average->samples = sum;
  average->sampleCount = n;
  average->setBkData(sumBackup, m);
  average->setChannelType(eegAverageType);
  average->setChannelTypeName(CString(eegAverageName));
  average->setChannelName(CString(eegAverageName), true);
  average->setChannelName(CString(eegAverageName), false);

  if (!m_channels.append(average)) {
    delete average;
    AfxMessageBox("Not enough memory!", MB_OK);
    return 0;
  }
  return 1;
}
