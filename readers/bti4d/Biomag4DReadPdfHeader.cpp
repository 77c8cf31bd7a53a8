// The data file's header: trailer, header block, epochs and events, channel references and their
// match with the configuration's channel records, fixed events.
#include "readers/bti4d/Biomag4DRead.h"

#include "afx/File.h"
#include "afx/MessageBox.h"

#include <unordered_map>

// Reads one epoch record and the events that directly follow it, leaving pos at the next record.
// On false pos and epoch may be partly advanced, so the caller drops both.
bool CBiomag4DRead03PdfHdrItem::readEpochRecord(const std::vector<uint8_t>& bytes, size_t& pos, BTI_EPOCH& epoch) {
  if (bytes.size() - pos < kEpochSize) return false;
  convertEpoch(bytes.data() + pos, epoch);
  pos += kEpochSize;
  // A negative count is refused before the cast, which would turn it into a huge number. The
  // product is taken in 64 bits, so it cannot wrap and slip past the limit.
  if (epoch.eventCount < 0 || static_cast<uint64_t>(epoch.eventCount) * kEventSize > bytes.size() - pos) return false;
  for (int i = 0; i < epoch.eventCount; ++i) {
    BTI_EVENT e;
    convertEvent(bytes.data() + pos, e);
    epoch.events.push_back(e);
    pos += kEventSize;
  }
  return true;
}

bool CBiomag4DRead04PdfHdrBlock::headerOffset(CFile& file, uint64_t& aligned, uint64_t* raw) {
  const ULONGLONG length = file.GetLength();
  if (length < 8) return false;
  // The last 8 bytes hold the header's big-endian offset. In a file of 1000 bytes the trailer
  // starts at 992, so an offset of -1 or 993 is refused.
  const uint64_t trailer = length - 8;
  std::vector<uint8_t> t;
  if (!readAt(file, trailer, 8, t)) return false;
  const int64_t offset = beI64(t.data());
  if (offset < 0 || static_cast<uint64_t>(offset) > trailer) return false;
  if (!align8(static_cast<uint64_t>(offset), aligned)) return false;
  if (raw) *raw = static_cast<uint64_t>(offset);
  // Checked again after aligning, since that can move the start onto the trailer and leave no
  // header bytes.
  return aligned < trailer;
}

int CBiomag4DRead04PdfHdrBlock::readPdfHeader(CFile& file) {
  clearPdf();
  pdfFailure.Empty();
  uint64_t start = 0;
  std::vector<uint8_t> bytes;
  if (!headerOffset(file, start) || !readAt(file, start, file.GetLength() - start, bytes)) {
    pdfFailure = "its last 8 bytes do not point at a header inside the file";
    return 0;
  }
  // Set ahead of the checks so that each plain return of 0 below carries this reason; it is
  // emptied once all have passed.
  pdfFailure = "its header block is damaged";
  if (bytes.size() < kPdfHeaderSize + 8) return 0;
  // The trailer is not part of the header block.
  bytes.resize(bytes.size() - 8);
  BTI_PDF_HEADER h;
  convertPdfHeader(bytes.data(), h);
  size_t pos = kPdfHeaderSize;
  if (h.totalEpochs < 0 || h.totalEvents < 0 || h.totalProcesses < 0 || h.totalChannels < 0) return 0;
  // Needs the configuration to be read first. With a system type of 4, a stored mode of 1 becomes
  // 2, which is the value shown in the run title.
  if (configRead && config.systemType >= 4) ++h.acqMode;
  std::vector<BTI_EPOCH> ep;
  // Every record needs its bytes, so the counts are bounded by the block before anything grows.
  if (static_cast<uint64_t>(h.totalEpochs) * kEpochSize > bytes.size() - pos) return 0;
  for (int i = 0; i < h.totalEpochs; ++i) {
    BTI_EPOCH e;
    if (!readEpochRecord(bytes, pos, e)) return 0;
    ep.push_back(std::move(e));
  }
  if (static_cast<uint64_t>(h.totalChannels) * kChannelRefSize > bytes.size() - pos) return 0;
  // The first configuration record of each channel number, so that matching stays linear.
  std::unordered_map<int, int> byNumber;
  byNumber.reserve(channels.size());
  for (size_t c = 0; c < channels.size(); ++c) byNumber.emplace(channels[c].channelNumber, static_cast<int>(c));
  std::vector<BTI_CHANNEL_REF> refs;
  std::vector<int> matched;
  bool anyEmpty = false;
  for (int i = 0; i < h.totalChannels; ++i) {
    BTI_CHANNEL_REF r;
    convertChannelRef(bytes.data() + pos, r);
    pos += kChannelRefSize;
    const auto hit = byNumber.find(r.channelNumber);
    const int found = hit == byNumber.end() ? -1 : hit->second;
    if (found < 0) {
      AfxMessageBox("Creating Original Channel reference failed!?");
      anyEmpty = true;
    }
    // An unmatched channel is kept with -1, so that index k means the same channel in both lists.
    // The sample readers skip it and its samples stay 0; readPdfData fails only when no channel
    // matches.
    refs.push_back(r);
    matched.push_back(found);
  }
  if (anyEmpty) AfxMessageBox("Creating original channel error!?");
  if (static_cast<uint64_t>(h.totalEvents) * kEventSize > bytes.size() - pos) return 0;
  std::vector<BTI_EVENT> fixed;
  for (int i = 0; i < h.totalEvents; ++i) {
    BTI_EVENT e;
    convertEvent(bytes.data() + pos, e);
    fixed.push_back(e);
    pos += kEventSize;
  }
  // The members are filled only after the last check, so damage found part way never leaves a mix
  // of new and missing parts.
  pdf = h;
  epochs = std::move(ep);
  channelRefs = std::move(refs);
  matchedChannels = std::move(matched);
  fixedEvents = std::move(fixed);
  // A size of 0 does not fail here: readPdfData refuses it and names the format.
  elementSize = formatElementSize(h.dataFormat);
  pdfHeaderRead = true;
  pdfFailure.Empty();
  return 1;
}
