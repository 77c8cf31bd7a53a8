// The recorded data sets of the interop test, written by the acquisition's own writer.
#pragma once

#include <string>

namespace interop {

// The sample k of channel ch in trial t: ch * 1e6 + t * 1e3 + k (exact in a double).
double recordedCode(int ch, int t, int k);

// Records `trials` trials of `channels` channels (an MEG channel first, EEG after) with
// `samples` codes each into folder/rec_<t>.trla and writes folder/rec.mega: after the whole
// recording with the post-recording save when written < 0, else the recorder's index listing
// the first `written` trials (only those are on disk). 1 when every write succeeded.
int writeRecordedDataSet(const std::string& folder, int trials, int channels, int samples, int written);

}  // namespace interop
