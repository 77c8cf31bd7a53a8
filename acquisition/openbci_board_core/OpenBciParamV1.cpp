/*
 * Converts one channel's settings record to and from a flat little-endian byte block that hangs on
 * the channel's geometry. Writer and Reader do the encoding, toBytes and fromBytes fix the field
 * order, and writeTo and readFrom move the block to and from the geometry, which holds it as a
 * new[] array. To edit settings, call channelParamOf to load a record and bind it to its geometry,
 * change it, then call storeChannelParamOf to write it back.
 */
#include "acquisition/openbci_board_core/OpenBciParamV1.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"

#include <cstring>
#include <new>

namespace {

// Little-endian writer and a reader bounded by the bytes left.
struct Writer {
  std::vector<uint8_t> bytes;
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  // Length in 16-bit units, then each unit low byte first: "Ab" takes 4 + 2 * 2 = 8 bytes.
  void text(const CString& s) {
    u32(static_cast<uint32_t>(s.GetLength()));
    for (int i = 0; i < s.GetLength(); ++i) {
      const auto c = static_cast<uint16_t>(s.GetString()[i]);
      bytes.push_back(static_cast<uint8_t>(c));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
  }
};

struct Reader {
  const uint8_t* p;
  size_t left;
  bool ok = true;
  // A failure is sticky: once ok is false each later take returns 0 without moving, so a caller
  // can read a whole record and test ok once. n may be at most 8.
  uint64_t take(int n) {
    if (!ok || left < size_t(n)) {
      ok = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(p[i]) << (8 * i);
    p += n;
    left -= n;
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(take(4))); }
  double f64() {
    const uint64_t u = take(8);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
  }
  CString text() {
    const uint64_t n = take(4);
    // Checked before the string is allocated, so a corrupt length cannot ask for more than the
    // block holds: with 5 bytes left, at most 2 units pass.
    if (!ok || n > left / 2) {
      ok = false;
      return CString();
    }
    std::u16string s(static_cast<size_t>(n), u'\0');
    for (auto& c : s) c = static_cast<char16_t>(take(2));
    return CString(s);
  }
};

}  // namespace

// The order here is the format and fromBytes must mirror it. Eleven integers, one double and two
// text lengths make 44 + 8 + 8 = 60 bytes when both texts are empty. There is no version field, so
// adding a field makes blocks in the former layout unreadable. m_pGeom is not stored.
std::vector<uint8_t> OPENBCIPARAMV1::toBytes() const {
  Writer w;
  w.i32(m_nWord);
  w.i32(m_nPowerDown);
  w.i32(m_nGain);
  w.i32(m_nInputType);
  w.text(m_sInputType);
  w.i32(m_nBias);
  w.i32(m_nSrb2);
  w.i32(m_nSrb1);
  w.f64(m_dLatency);
  w.i32(m_nImpedanceCheck);
  w.i32(m_nTestP);
  w.i32(m_nTestN);
  w.text(m_sNotes);
  w.i32(m_nListRow);
  return std::move(w.bytes);
}

bool OPENBCIPARAMV1::fromBytes(const uint8_t* bytes, size_t n) {
  if (!bytes) return false;
  Reader r{bytes, n};
  OPENBCIPARAMV1 v;
  v.m_nWord = r.i32();
  v.m_nPowerDown = r.i32();
  v.m_nGain = r.i32();
  v.m_nInputType = r.i32();
  v.m_sInputType = r.text();
  v.m_nBias = r.i32();
  v.m_nSrb2 = r.i32();
  v.m_nSrb1 = r.i32();
  v.m_dLatency = r.f64();
  v.m_nImpedanceCheck = r.i32();
  v.m_nTestP = r.i32();
  v.m_nTestN = r.i32();
  v.m_sNotes = r.text();
  v.m_nListRow = r.i32();
  // Leftover bytes are refused as well as missing ones. Parsing went into v, so a refused block
  // leaves this record unchanged.
  if (!r.ok || r.left != 0) return false;
  // The assignment copies every member, so the geometry binding is carried over first.
  v.m_pGeom = m_pGeom;
  *this = v;
  return true;
}

bool OPENBCIPARAMV1::writeTo(CAcqChnlGeomqv& geom) const {
  const std::vector<uint8_t> bytes = toBytes();
  auto* block = new (std::nothrow) unsigned char[bytes.size()];
  if (!block) return false;
  std::memcpy(block, bytes.data(), bytes.size());
  // The old block is freed only once the new one is complete; a failed allocation above leaves the
  // geometry as it was.
  freeBlock(geom);
  geom.m_pBlock = block;
  geom.m_nBlockSize = static_cast<int32_t>(bytes.size());
  geom.m_nLink = 2;
  return true;
}

bool OPENBCIPARAMV1::readFrom(const CAcqChnlGeomqv& geom) {
  if (!geom.m_pBlock || geom.m_nBlockSize <= 0) return false;
  if (!fromBytes(geom.m_pBlock, static_cast<size_t>(geom.m_nBlockSize))) return false;
  m_pGeom = const_cast<CAcqChnlGeomqv*>(&geom);
  return true;
}

void OPENBCIPARAMV1::freeBlock(CAcqChnlGeomqv& geom) {
  delete[] geom.m_pBlock;
  geom.m_pBlock = nullptr;
  geom.m_nBlockSize = 0;
}

// m_pGeom is left out, so equal settings on different channels compare equal.
bool OPENBCIPARAMV1::operator==(const OPENBCIPARAMV1& o) const {
  return m_nWord == o.m_nWord && m_nPowerDown == o.m_nPowerDown && m_nGain == o.m_nGain &&
         m_nInputType == o.m_nInputType && m_sInputType == o.m_sInputType && m_nBias == o.m_nBias &&
         m_nSrb2 == o.m_nSrb2 && m_nSrb1 == o.m_nSrb1 && m_dLatency == o.m_dLatency &&
         m_nImpedanceCheck == o.m_nImpedanceCheck && m_nTestP == o.m_nTestP && m_nTestN == o.m_nTestN &&
         m_sNotes == o.m_sNotes && m_nListRow == o.m_nListRow;
}

OPENBCIPARAMV1* channelParamOf(ACQ_CHNL_GEOM_LIST* geom, int index, std::deque<OPENBCIPARAMV1>& params) {
  if (!geom || index < 0) return nullptr;
  ACQ_CHNL_GEOM_LIST& list = *geom;
  if (uint32_t(index) >= list.Size() || !list[uint32_t(index)]) return nullptr;
  // Growing a deque at its end keeps references to existing elements valid, so record pointers
  // returned earlier survive.
  if (params.size() < list.Size()) params.resize(list.Size());
  OPENBCIPARAMV1& record = params[size_t(index)];
  // Read afresh on each call, which overwrites edits to this record that were not stored.
  if (!record.readFrom(*list[uint32_t(index)])) return nullptr;
  record.m_pGeom = list[uint32_t(index)];
  return &record;
}

// Needs a record that channelParamOf has bound, with its geometry still alive; an unbound one
// returns 0.
int storeChannelParamOf(std::deque<OPENBCIPARAMV1>& params, int index) {
  if (index < 0 || size_t(index) >= params.size()) return 0;
  OPENBCIPARAMV1& record = params[size_t(index)];
  if (!record.m_pGeom) return 0;
  OPENBCIPARAMV1::freeBlock(*record.m_pGeom);
  return record.writeTo(*record.m_pGeom) ? 1 : 0;
}
