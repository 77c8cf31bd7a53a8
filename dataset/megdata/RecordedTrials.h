// The samples of a recording as the dataset keeps them while a document is open: the recording's
// own bytes (mapped from its file where it can be, else held in memory), in the width and order
// the recording stores them, and one model of the trials' channels with their sensors and coils.
// A trial is made from them when it is opened and dropped again when it is left unchanged.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dataset/trial/MDTrialState.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class CMDTrialqv;

// Bytes that samples are read from: a read-only mapping of a file, or a block held in memory.
// Another program may truncate or rewrite a mapped file while it is open; a read of the mapped
// bytes goes through `read` or `copy`, which refuse it (with a message, once) when the file is no
// longer as it was mapped, instead of reading changed samples or taking the bus error that a page
// past the file's new end gives.
class CSampleBytes {
 public:
  // The whole file mapped read-only; null when it cannot be opened or mapped (or is empty).
  static std::shared_ptr<const CSampleBytes> mapFile(const CString& path);
  // Whether mapFile maps at all (on unless turned off): tests turn it off to take the reads that
  // hold the samples in memory, as where a file system cannot map.
  static void setMapping(bool on);
  // The bytes taken into memory.
  static std::shared_ptr<const CSampleBytes> hold(std::vector<unsigned char> bytes);
  ~CSampleBytes();
  CSampleBytes(const CSampleBytes&) = delete;
  CSampleBytes& operator=(const CSampleBytes&) = delete;

  // The bytes; those of a mapping are touched only inside `read`.
  const unsigned char* data() const { return m_data; }
  size_t size() const { return m_size; }
  bool mapped() const { return m_mapped; }
  // Runs `reader`, which reads from data(); false, after the message, when the mapped file has
  // changed since it was mapped (before, during or after the reader) or a page of it is gone
  // (the reader then stops where the page was). `reader` must not make anything that needs a
  // destructor: it may be left at any byte it reads.
  template <class Reader>
  bool read(Reader&& reader) const {
    return guarded([](void* context) { (*static_cast<std::remove_reference_t<Reader>*>(context))(); },
                   const_cast<void*>(static_cast<const void*>(&reader)));
  }
  // Bytes offset .. offset + n - 1 into `out`; false when they are not all there or as `read`.
  bool copy(size_t offset, size_t n, void* out) const;
  // Whether a read was refused because the mapped file changed (every later read is refused too).
  bool changed() const { return m_changed.load(std::memory_order_acquire); }
  // Tells the system that the range was read and need not stay in this process's memory (a
  // mapping's pages go back to the file cache); nothing for bytes held in memory.
  void done(size_t offset, size_t bytes) const;

 private:
  CSampleBytes() = default;
  bool guarded(void (*reader)(void* context), void* context) const;
  // Whether the mapped file still has the size and modification time it had when mapped.
  bool asMapped() const;
  // Marks the bytes changed and says so the first time; false.
  bool refuse() const;
  const unsigned char* m_data = nullptr;
  size_t m_size = 0;
  bool m_mapped = false;
  std::vector<unsigned char> m_held;
  // The mapped file, kept open so that its own size and time are checked even after another
  // file has been renamed over its name; its path for the message.
  int m_fd = -1;
  CString m_path;
  long long m_mtimeSeconds = 0;
  long m_mtimeNanoseconds = 0;
  mutable std::atomic<bool> m_changed{false};
  mutable std::atomic<bool> m_told{false};
};

// How one sample is stored.
enum class CSampleType : int {
  int16LE, int16BE, int24LE, int32LE, int32BE, float32LE, float32BE, float64LE, float64BE, uint16LE
};
size_t sampleWidth(CSampleType type);

// A stretch of a trial in which every channel's samples lie at fixed steps: channel c's sample s
// of the stretch is at offset + c * channelStep + s * sampleStep.
struct CSampleRun {
  size_t offset = 0;
  INT64 samples = 0;
  INT64 channelStep = 0;
  INT64 sampleStep = 0;
};

// Where one trial's samples are: the bytes, their type, and the runs in time order.
struct CRecordedTrial {
  std::shared_ptr<const CSampleBytes> bytes;
  CSampleType type = CSampleType::int32LE;
  int channels = 0;  // channels the runs hold, the first ones of the model
  std::vector<CSampleRun> runs;
  INT64 samples() const;
};

class CRecordedTrials {
 public:
  // What the reader does to a trial after its samples are in (gains, scaling), so that a trial
  // made here is the trial the reader would have made.
  using Finish = std::function<bool(CMDTrialqv& trial)>;

  CRecordedTrials() = default;
  CRecordedTrials(const CRecordedTrials&) = delete;
  CRecordedTrials& operator=(const CRecordedTrials&) = delete;

  // The model of every trial: its channels, sensors, coils and electrodes, without samples. It
  // is kept as its archive bytes; false when it cannot be written.
  bool setModel(CMDTrialqv& model);
  bool hasModel() const { return !m_model.empty(); }
  // Whether `model` and `scales` are what this recording makes its trials with (the model
  // compared by its archive bytes).
  bool sameModel(CMDTrialqv& model, const std::vector<double>& scales) const;
  size_t modelBytes() const { return m_model.size(); }
  void setFinish(Finish finish) { m_finish = std::move(finish); }
  // Per-channel factors applied to each stored value as it becomes a double (none: 1).
  void setScales(std::vector<double> scales) { m_scales = std::move(scales); }

  // The number of trials known, their samples and their identities (name, index, origin).
  int count() const { return static_cast<int>(m_trials.size()); }
  // Sets trial `index`'s samples (the list grows as needed); false for a run outside its bytes.
  bool setTrial(int index, CRecordedTrial trial);
  // Null while the trial's samples are not known.
  const CRecordedTrial* trial(int index) const;
  void setIdentity(int index, const CTrialIdentity& identity);
  CTrialIdentity identity(int index) const;

  // The model as a trial of its own, to be changed and set again; null when it fails.
  std::unique_ptr<CMDTrialqv> makeModel() const;
  // A new trial: the model, then the samples of trial `index` and the reader's finish when the
  // samples are known (the bare model otherwise), and the identity given. Null when memory or
  // the model fails.
  std::unique_ptr<CMDTrialqv> make(int index, const CTrialIdentity& identity) const;

 private:
  std::vector<unsigned char> m_model;
  Finish m_finish;
  std::vector<double> m_scales;
  std::vector<CRecordedTrial> m_trials;
  std::vector<CTrialIdentity> m_identities;
};

// A fingerprint of everything the trial archive stores of the trial (its samples included): two
// trials with the same fingerprint store the same bytes. 0 when the trial cannot be written.
unsigned long long trialFingerprint(CMDTrialqv& trial);

// A new trial that stores what `trial` stores (made through the trial archive); null when the
// trial cannot be written or memory fails.
std::unique_ptr<CMDTrialqv> copyOfTrial(CMDTrialqv& trial);
