// The archives of sensor records, sensor lists, channel waves and wave measures as the trial
// archive holds them: nested between other records, and damaged at every byte.
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_data/WaveParamX.h"
#include "virtual_sensors/virtual_sensor_data/tests/WaveFixtureFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;

namespace {

// One archived object of some kind, made fresh for each load.
class Record {
 public:
  virtual ~Record() = default;
  virtual int serialize(CArchive& ar) = 0;
};

template <class T>
class RecordOf : public Record {
 public:
  int serialize(CArchive& ar) override { return object.serializeqv(ar); }
  T object;
};

class WaveParamRecord : public Record {
 public:
  int serialize(CArchive& ar) override { return serializeWaveParamX(ar, object); }
  WAVE_PARAMX object;
};

struct Kind {
  const char* file;    // the script's fixture
  const char* stored;  // what a store writes after loading it
  std::function<std::unique_ptr<Record>()> make;
};

std::vector<Kind> kinds() {
  auto param = [] { return std::make_unique<RecordOf<CVirtSnsParamqv>>(); };
  auto list = [] { return std::make_unique<RecordOf<CVirtSnsPOXlistqv>>(); };
  auto wave = [] { return std::make_unique<RecordOf<CVirtChnlWaveqv>>(); };
  return {
      {"param_20180717.bin", "param_20180717.bin", param},
      {"param_20120207.bin", "param_20120207_stored.bin", param},
      {"list_20120207.bin", "list_20120207.bin", list},
      {"list_gap_20120207.bin", "list_gap_20120207_stored.bin", list},
      {"wave_20190730.bin", "wave_20190730.bin", wave},
      {"wave_20180718.bin", "wave_20180718_stored.bin", wave},
      {"wave_20120209.bin", "wave_20120209_stored.bin", wave},
      {"waveparamx.bin", "waveparamx.bin", [] { return std::make_unique<WaveParamRecord>(); }},
  };
}

// The record between two others, as in a trial archive.
std::vector<BYTE> nested(const std::vector<BYTE>& record) {
  return Bytes().i32(0x5EED).str("before").append(record).str("after").i64(0x0123456789ABCDEFLL).b;
}

// Loads bytes into a fresh record; a read past the end counts as a refusal, as the outermost
// opener reports it.
int loadFresh(const Kind& kind, const std::vector<BYTE>& bytes, std::unique_ptr<Record>& out) {
  out = kind.make();
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  try {
    return out->serialize(ar);
  } catch (const CArchiveException&) {
    return 0;
  }
}

std::vector<BYTE> store(Record& r, int* result = nullptr) {
  return testsupport::storeWith([&](CArchive& ar) { return r.serialize(ar); }, result);
}

}  // namespace

// Each record read from the middle of an archive takes exactly its own bytes, so the record
// after it reads intact; written back in the same place it gives the same bytes.
TEST(VirtualWaveArchives, NestedRecordsRoundTripBitForBit) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.file);
    const std::vector<BYTE> bytes = nested(wavefixtures::bytesOf(kind.file));
    std::unique_ptr<Record> record = kind.make();
    {
      CMemFile f(bytes);
      CArchive ar(&f, CArchive::load);
      int seed = 0;
      CString before, after;
      INT64 sentinel = 0;
      ar >> seed >> before;
      ASSERT_EQ(record->serialize(ar), 1);
      ar >> after >> sentinel;
      EXPECT_EQ(seed, 0x5EED);
      EXPECT_EQ(before, CString("before"));
      EXPECT_EQ(after, CString("after"));
      EXPECT_EQ(sentinel, 0x0123456789ABCDEFLL);
      EXPECT_EQ(ar.GetRemaining(), 0u);
    }
    const std::vector<BYTE> again = testsupport::storeWith([&](CArchive& ar) {
      ar << 0x5EED << CString("before");
      const int r = record->serialize(ar);
      ar << CString("after") << static_cast<INT64>(0x0123456789ABCDEFLL);
      return r;
    });
    EXPECT_EQ(again, nested(wavefixtures::bytesOf(kind.stored)));
  }
}

// Every cut and every count, flag, length or version overwritten with a boundary value at every
// offset: the load reads the record or refuses it, never crashes, never asks for more memory
// than the damaged bytes could describe, and what it reads writes and reads back unchanged.
TEST(VirtualWaveArchives, DamagedRecordsLoadOrRefuseCleanly) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.file);
    const std::vector<BYTE> good = wavefixtures::bytesOf(kind.file);
    ASSERT_FALSE(good.empty());
    const size_t allowed = 64 * 1024 + 8 * good.size();
    const testsupport::SystematicMutants mutants(good);
    for (size_t i = 0; i < mutants.size(); ++i) {
      const testsupport::Mutant m = mutants[i];
      testsupport::MessageBoxRecorder boxes;
      std::unique_ptr<Record> record;
      int result = 0;
      {
        testsupport::LargestAllocation largest;
        result = loadFresh(kind, m.bytes, record);
        ASSERT_LE(largest.bytes(), allowed) << m.what;
      }
      if (result != 1) {
        ASSERT_EQ(result, 0) << m.what;
        continue;
      }
      int stored = 0;
      const std::vector<BYTE> once = store(*record, &stored);
      ASSERT_EQ(stored, 1) << m.what;
      std::unique_ptr<Record> back;
      ASSERT_EQ(loadFresh(kind, once, back), 1) << m.what;
      ASSERT_EQ(store(*back), once) << m.what;
    }
  }
}
