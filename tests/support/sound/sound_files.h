// SPDX-License-Identifier: Zlib
// For the sound tests and benchmark: sound files written on the spot. WAVs byte by byte; FLAC,
// Ogg Vorbis and MP3 through GStreamer's encoders, so no binary fixture is kept in the tree.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gst/gst.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace audio_test {

// A 440 Hz sine at half scale, mono 16-bit 44.1 kHz; cut >= 0 keeps only that many bytes of the
// file, and another format tag than 1 (PCM) labels the samples as some other encoding. The sine
// starts at its peak, so the very first sample is loud.
inline void WriteSineWav(const std::filesystem::path &path, double seconds, long cut = -1, std::uint16_t format = 1) {
    constexpr std::uint32_t rate = 44100;
    const auto count = std::uint32_t(seconds * rate);
    std::string bytes;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes += char(v >> (8 * i)); };
    auto u16 = [&](std::uint16_t v) { bytes += char(v); bytes += char(v >> 8); };
    bytes += "RIFF";
    u32(36 + 2 * count);
    bytes += "WAVEfmt ";
    u32(16);
    u16(format);
    u16(1);
    u32(rate);
    u32(2 * rate);
    u16(2);
    u16(16);
    bytes += "data";
    u32(2 * count);
    for (std::uint32_t i = 0; i < count; ++i) u16(std::uint16_t(std::int16_t(16000 * std::cos(2 * M_PI * 440 * i / rate))));
    if (cut >= 0) bytes.resize(std::size_t(cut));
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a GStreamer pipeline description that ends in the file path, such as
// "videotestsrc num-buffers=1 ! pngenc", to its end.
inline void WriteWithPipeline(const std::filesystem::path &path, const std::string &upToFile) {
    gst_init(nullptr, nullptr);
    GError *error = nullptr;
    const std::string description = upToFile + " ! filesink name=out";
    GstElement *pipeline = gst_parse_launch(description.c_str(), &error);
    if (!pipeline) throw std::runtime_error(description + ": " + error->message);
    GstElement *out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(out, "location", path.c_str(), nullptr);
    gst_object_unref(out);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *end = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end) gst_message_unref(end);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(pipeline);
    if (!ok) throw std::runtime_error("could not write " + path.string() + " with " + upToFile);
}

// One second of a 440 Hz tone through `encoder`, a fragment such as "flacenc" or
// "vorbisenc ! oggmux".
inline void EncodeTone(const std::filesystem::path &path, const std::string &encoder) {
    WriteWithPipeline(path, "audiotestsrc num-buffers=44 samplesperbuffer=1000 ! audio/x-raw,rate=44000,channels=1 ! "
                            "audioconvert ! audioresample ! " + encoder);
}

}  // namespace audio_test
