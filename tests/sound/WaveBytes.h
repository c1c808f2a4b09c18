// Wave files built in memory for tests: chunks with any id and size, so that broken files are as
// easy to make as good ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlmtest {

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// One chunk: id, the size written in its header (by default the real size), its bytes, and the
// pad byte of an odd size.
inline std::vector<std::uint8_t> chunk(const std::string& id, const std::vector<std::uint8_t>& body,
                                       std::int64_t claimedSize = -1) {
  std::vector<std::uint8_t> out(id.begin(), id.end());
  putU32(out, claimedSize < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(claimedSize));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
  return out;
}

// A "fmt " body: 16 bytes (PCMWAVEFORMAT) or 18 with the extra-size word.
inline std::vector<std::uint8_t> formatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                            std::uint16_t bits, bool withExtra = true,
                                            std::int64_t blockAlign = -1) {
  std::uint16_t align = blockAlign < 0 ? static_cast<std::uint16_t>(channels * bits / 8)
                                       : static_cast<std::uint16_t>(blockAlign);
  std::vector<std::uint8_t> out;
  putU16(out, tag);
  putU16(out, channels);
  putU32(out, rate);
  putU32(out, rate * align);
  putU16(out, align);
  putU16(out, bits);
  if (withExtra) putU16(out, 0);
  return out;
}

inline std::vector<std::uint8_t> join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// "RIFF" size "WAVE" + the given sub-chunks; the RIFF size is the real one unless given.
inline std::vector<std::uint8_t> riffWave(const std::vector<std::uint8_t>& subChunks, std::int64_t claimedSize = -1,
                                          const std::string& form = "WAVE") {
  std::vector<std::uint8_t> body(form.begin(), form.end());
  body.insert(body.end(), subChunks.begin(), subChunks.end());
  return chunk("RIFF", body, claimedSize);
}

// A playable PCM wave: mono, 8 bits, silence of the given length.
inline std::vector<std::uint8_t> pcmWave(std::uint32_t rate, std::uint32_t milliseconds) {
  std::vector<std::uint8_t> samples(static_cast<std::size_t>(rate) * milliseconds / 1000, 0x80);
  return riffWave(join({chunk("fmt ", formatBody(1, 1, rate, 8)), chunk("data", samples)}));
}

}  // namespace vlmtest
