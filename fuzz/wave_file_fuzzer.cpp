// Opens arbitrary bytes as a wave file held in memory, answering the "fact" question both ways, and
// asks for the sound's length as the slide show does.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (bool answer : {false, true}) {
    vlm::WavePrompts prompts;
    prompts.notifyCorrupt = [](const std::string&) {};
    prompts.askLoadWithoutFact = [answer](const std::string&) { return answer; };
    vlm::WaveInfo info;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (vlm::openWave(vlm::makeWaveMemorySource(std::move(bytes)), &info, prompts) == vlm::kWaveOk) {
      vlm::waveLengthSeconds(size, info);
      std::uint8_t probe = 0;
      info.file->readAt(info.dataOffset, &probe, 1);
    }
    vlm::closeWave(info);
  }
  return 0;
}
