// Coded test movies for the video item's tests.
#include "TestMovie.h"

#include "stimulus/items/stimulus_video/VideoPipeline.h"

#include <gst/gst.h>

#include <cmath>
#include <cstdlib>

namespace videotest {

// Writes a short MJPEG AVI whose frames carry their own number in their colour, and reads that
// number back from a pixel. Frame k is painted with red 4k and green 255 - 4k, so frame 10 is (40,
// 215), and decoding averages both channels before checking each to within 2, half the step
// between frames. White and black fail that check and give -1. The encoder and decoder must keep
// the same step, and codes stay distinct only up to frame 63, where 4k still fits a byte.
int frameOfColour(int r, int g) {
  const int k = int(std::lround((r + (255 - g)) / 8.0));
  return std::abs(r - 4 * k) <= 2 && std::abs((255 - g) - 4 * k) <= 2 ? k : -1;
}

// Returns the path, or an empty string with the cause in reason, which must not be null.
std::string makeMovie(const std::filesystem::path& folder, const MovieSpec& spec, std::string* reason) {
  if (!CVideoPipeline::available(reason)) return {};
  for (const char* e : {"appsrc", "jpegenc", "avimux", "filesink", "jpegdec", "avidemux", "audiotestsrc", "queue"})
    if (GstElementFactory* f = gst_element_factory_find(e)) gst_object_unref(f);
    else {
      *reason = std::string("GStreamer element missing: ") + e;
      return {};
    }
  const std::string path = (folder / spec.name).string();
  std::string description = "appsrc name=src format=time caps=video/x-raw,format=BGRx,width=" +
                            std::to_string(spec.width) + ",height=" + std::to_string(spec.height) +
                            ",framerate=30/1 ! videoconvert ! jpegenc quality=" + std::to_string(spec.quality) +
                            " ! queue ! avimux name=mux ! filesink name=out";
  // Sound length is fixed: 60 buffers of 1600 samples at 48000 Hz last 2 s, whatever spec.frames
  // says.
  if (spec.withSound)
    description += " audiotestsrc wave=sine freq=440 volume=0.5 samplesperbuffer=1600 num-buffers=60 "
                   "! audio/x-raw,format=S16LE,rate=48000,channels=1 ! queue ! mux.";
  GError* err = nullptr;
  GstElement* p = gst_parse_launch(description.c_str(), &err);
  if (!p) {
    *reason = err ? err->message : "no pipeline";
    if (err) g_error_free(err);
    return {};
  }
  // A pipeline can come back together with a recoverable error, which still has to be freed.
  if (err) g_error_free(err);
  GstElement* out = gst_bin_get_by_name(GST_BIN(p), "out");
  // Set as a property, the path needs no escaping for the pipeline parser.
  g_object_set(out, "location", path.c_str(), nullptr);
  gst_object_unref(out);
  GstElement* src = gst_bin_get_by_name(GST_BIN(p), "src");
  gst_element_set_state(p, GST_STATE_PLAYING);
  const size_t rowBytes = size_t(spec.width) * 4;
  for (int k = 0; k < spec.frames; ++k) {
    GstBuffer* b = gst_buffer_new_allocate(nullptr, rowBytes * size_t(spec.height), nullptr);
    GstMapInfo m;
    gst_buffer_map(b, &m, GST_MAP_WRITE);
    for (size_t i = 0; i < m.size; i += 4) {
      // i / rowBytes is the row: at height 240, rows 0 to 59 are white.
      const bool band = spec.topBand && i / rowBytes < size_t(spec.height / 4);
      m.data[i] = band ? 255 : 60;
      m.data[i + 1] = band ? 255 : uint8_t(255 - 4 * k);
      m.data[i + 2] = band ? 255 : uint8_t(4 * k);
      m.data[i + 3] = 255;
    }
    gst_buffer_unmap(b, &m);
    GST_BUFFER_PTS(b) = gst_util_uint64_scale(k, GST_SECOND, 30);
    GST_BUFFER_DURATION(b) = gst_util_uint64_scale(1, GST_SECOND, 30);
    GstFlowReturn ret;
    g_signal_emit_by_name(src, "push-buffer", b, &ret);
    // The push-buffer signal takes its own reference, unlike gst_app_src_push_buffer, so ours is
    // dropped here.
    gst_buffer_unref(b);
  }
  GstFlowReturn ended;
  // Without end of stream the muxer would not finalise the file and no EOS would reach the bus.
  g_signal_emit_by_name(src, "end-of-stream", &ended);
  GstBus* bus = gst_element_get_bus(p);
  GstMessage* msg =
      gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  // msg is null after the 20 s timeout, which counts as failure.
  const bool ok = msg && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS;
  if (msg) gst_message_unref(msg);
  gst_object_unref(bus);
  gst_object_unref(src);
  gst_element_set_state(p, GST_STATE_NULL);
  gst_object_unref(p);
  if (!ok) {
    *reason = "the test movie could not be written";
    return {};
  }
  return path;
}

}  // namespace videotest
