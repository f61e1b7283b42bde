/*
 * Turns encoded audio into interleaved float samples and back through libsndfile, which works on
 * memory here instead of on files. LoadFromFile reads the bytes and hands them to Decode, which
 * sizes a clip with Create and fills it; EncodeToWav goes the other way. Both directions pass a
 * MemoryFile as the user pointer of the same callbacks. Sample access wraps around the clip, which
 * relies on m_data holding m_frames times m_channels floats.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/io/Files.h"

namespace engine {
namespace {

// libsndfile's virtual I/O over a byte buffer, for reading and for writing.
struct MemoryFile {
  // Set when encoding; when null, the bytes come from readFrom. Neither buffer is owned, so both
  // must outlive the SNDFILE that uses them.
  std::vector<uint8_t>* writeTo = nullptr;
  std::span<const uint8_t> readFrom;
  sf_count_t pos = 0;
  sf_count_t Size() const { return writeTo ? static_cast<sf_count_t>(writeTo->size()) : static_cast<sf_count_t>(readFrom.size()); }
};

sf_count_t VioLength(void* user) { return static_cast<MemoryFile*>(user)->Size(); }

// A target past the end is accepted: a read there returns 0, and a write first grows the buffer up
// to it. A target before the start fails and leaves the position alone.
sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? f->Size() : 0;
  sf_count_t target = base + offset;
  if (target < 0) return -1;
  f->pos = target;
  return f->pos;
}

sf_count_t VioRead(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t size = f->Size();
  if (f->pos >= size || count <= 0) return 0;
  // Near the end fewer bytes are returned than asked for: at position 90 of 100, a request for 64
  // copies 10.
  sf_count_t n = std::min(count, size - f->pos);
  const uint8_t* src = f->writeTo ? f->writeTo->data() : f->readFrom.data();
  std::memcpy(ptr, src + f->pos, static_cast<size_t>(n));
  f->pos += n;
  return n;
}

sf_count_t VioWrite(const void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  if (!f->writeTo || count <= 0) return 0;
  size_t end = static_cast<size_t>(f->pos + count);
  // Grows the buffer only when the write runs past its end, so a header rewritten after seeking
  // back replaces its bytes in place and the samples behind it stay.
  if (f->writeTo->size() < end) f->writeTo->resize(end);
  std::memcpy(f->writeTo->data() + f->pos, ptr, static_cast<size_t>(count));
  f->pos += count;
  return count;
}

sf_count_t VioTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

SF_VIRTUAL_IO MakeVio() {
  SF_VIRTUAL_IO vio{};
  vio.get_filelen = VioLength;
  vio.seek = VioSeek;
  vio.read = VioRead;
  vio.write = VioWrite;
  vio.tell = VioTell;
  return vio;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool stream) {
  if (lengthSamples < 1 || channels < 1 || frequency < 1) {
    throw std::invalid_argument(fmt::format("AudioClip '{}': length {}, channels {} and frequency {} must be positive",
                                            name, lengthSamples, channels, frequency));
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->m_frames = lengthSamples;
  clip->m_channels = channels;
  clip->m_frequency = frequency;
  clip->m_stream = stream;
  // The cast comes first so that the product is worked out in size_t rather than int.
  clip->m_data.assign(static_cast<size_t>(lengthSamples) * channels, 0.0f);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    if (error) *error = fmt::format("Audio '{}' could not be decoded: {}", name, why);
    return nullptr;
  };
  if (bytes.empty()) return fail("no data");
  MemoryFile mem;
  mem.readFrom = bytes;
  SF_VIRTUAL_IO vio = MakeVio();
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&vio, SFM_READ, &info, &mem);
  // A failed open leaves no handle, so libsndfile is asked for the reason with null.
  if (!sf) return fail(sf_strerror(nullptr));
  // The limit is on frames times channels, so stereo passes up to 1073741824 frames. The channel
  // test comes first so that the division never sees zero.
  if (info.frames < 1 || info.channels < 1 || info.samplerate < 1 || info.frames > (int64_t{1} << 31) / info.channels) {
    sf_close(sf);
    return fail("empty or oversized audio");
  }
  auto clip = Create(std::move(name), static_cast<int>(info.frames), info.channels, info.samplerate);
  sf_count_t got = sf_readf_float(sf, clip->m_data.data(), info.frames);
  sf_close(sf);
  if (got <= 0) return fail("no samples could be read");
  if (got < info.frames) {  // a truncated file: keep what was read
    // Frame count and data shrink together, because SampleAt wraps on m_frames and GetData on the
    // size of m_data.
    clip->m_frames = static_cast<int>(got);
    clip->m_data.resize(static_cast<size_t>(got) * info.channels);
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path, std::string* error) {
  auto bytes = Files::ReadBytes(path);
  if (!bytes) {
    if (error) *error = fmt::format("Audio file '{}' could not be read", path);
    return nullptr;
  }
  return Decode(*bytes, Files::FileName(path), error);
}

std::vector<uint8_t> AudioClip::EncodeToWav() const {
  std::vector<uint8_t> out;
  MemoryFile mem;
  mem.writeTo = &out;
  SF_VIRTUAL_IO vio = MakeVio();
  SF_INFO info{};
  info.channels = m_channels;
  info.samplerate = m_frequency;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open_virtual(&vio, SFM_WRITE, &info, &mem);
  if (!sf) throw std::runtime_error(std::string("WAV encode failed: ") + sf_strerror(nullptr));
  // Samples outside -1..1 are held at the 16-bit limits; without this the conversion could wrap
  // them to the opposite sign.
  sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  sf_writef_float(sf, m_data.data(), m_frames);
  // Closing brings the header's sizes up to date through the callbacks, so `out` is complete only
  // after this, and `mem` must still exist.
  sf_close(sf);
  return out;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
  if (offsetSamples < 0 || offsetSamples >= m_frames) return false;
  size_t total = m_data.size();
  size_t start = static_cast<size_t>(offsetSamples) * m_channels;
  // In a stereo clip of 100 frames, offset 99 starts at float 198, so a span of 4 reads floats
  // 198, 199, 0 and 1.
  for (size_t i = 0; i < data.size(); ++i) data[i] = m_data[(start + i) % total];
  return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  if (offsetSamples < 0 || offsetSamples >= m_frames) return false;
  size_t total = m_data.size();
  size_t start = static_cast<size_t>(offsetSamples) * m_channels;
  // Wraps as GetData does; data longer than the clip overwrites what it wrote earlier, so the last
  // values stay.
  for (size_t i = 0; i < data.size(); ++i) m_data[(start + i) % total] = data[i];
  return true;
}

float AudioClip::SampleAt(int64_t frame, int channel) const {
  if (channel < 0 || channel >= m_channels || m_frames == 0) return 0.0f;
  int64_t f = frame % m_frames;
  // The remainder keeps the sign of the frame: in a clip of 100 frames, -1 stays -1 and becomes 99
  // here.
  if (f < 0) f += m_frames;
  return m_data[static_cast<size_t>(f) * m_channels + channel];
}

}  // namespace engine
