// Throughput of the mail transfer encodings, side by side with coreutils `base64 -w 76` run on
// the same bytes in the same process run. Pictures go out as base64 and texts as
// quoted-printable, so both are set against the peer tool; the tool's timing includes starting
// it (well under a millisecond against tens of milliseconds of work). Besides wall time, the
// tool's own processor time is reported, to compare with our CPU column on a busy machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "share/Base64.h"
#include "share/QuotedPrintable.h"

extern char** environ;

namespace {

constexpr std::size_t kBytes = 32 << 20;

const std::string& pictureBytes() {
  static const std::string bytes = [] {
    std::mt19937 generator(42);
    std::string b(kBytes, '\0');
    for (char& c : b) c = static_cast<char>(generator() & 0xFF);
    return b;
  }();
  return bytes;
}

// Prose: the GPL text every Debian system carries, with CRLF line ends, repeated.
const std::string& proseText() {
  static const std::string text = [] {
    std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    std::string crlf;
    for (char c : read.str()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string t;
    while (!crlf.empty() && t.size() < kBytes) t += crlf;
    return t;
  }();
  return text;
}

// A hard case: random words with line ends every 60 to 80 characters, and one byte in twenty an
// accented letter or "=", each of which becomes three characters.
const std::string& accentedText() {
  static const std::string text = [] {
    std::mt19937 generator(7);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz      ABCDE,.\xe9=";
    std::string t;
    t.reserve(kBytes);
    std::size_t column = 0, lineLength = 70;
    while (t.size() < kBytes) {
      if (column == lineLength) {
        t += "\r\n";
        column = 0;
        lineLength = 60 + generator() % 21;
        continue;
      }
      t += alphabet[generator() % alphabet.size()];
      ++column;
    }
    return t;
  }();
  return text;
}

std::string writeTemporary(const std::string& bytes) {
  char path[] = "/tmp/vlm-bench-XXXXXX";
  int fd = mkstemp(path);
  std::size_t done = 0;
  while (fd >= 0 && done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (fd >= 0) close(fd);
  return path;
}

// Runs `base64 -w 76 FILE > /dev/null`, adding its processor time to cpuSeconds; false when it
// could not run.
bool runCoreutilsBase64(const std::string& file, double& cpuSeconds) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"base64", "-w", "76", file.c_str(), nullptr};
  pid_t pid = -1;
  int r = posix_spawnp(&pid, "base64", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return false;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Base64Lines(benchmark::State& state) {
  const std::string& bytes = pictureBytes();
  // One message buffer for all runs, as a send grows one message: the first run pays for the
  // memory, the others measure the encoding.
  std::string message;
  for (auto _ : state) {
    message.clear();
    vlm::AppendBase64Lines(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), message);
    benchmark::DoNotOptimize(message.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void quotedPrintable(benchmark::State& state, const std::string& text) {
  if (text.empty()) state.SkipWithError("no text");
  std::string message;  // reused, as for base64
  for (auto _ : state) {
    message.clear();
    vlm::AppendQuotedPrintable(text, message);
    benchmark::DoNotOptimize(message.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void coreutils(benchmark::State& state, const std::string& bytes) {
  std::string file = writeTemporary(bytes);
  double cpuSeconds = 0;
  for (auto _ : state) {
    if (!runCoreutilsBase64(file, cpuSeconds)) {
      state.SkipWithError("coreutils base64 did not run");
      break;
    }
  }
  std::remove(file.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  // The tool's own processor time, comparable with the CPU column of our encoders when other
  // work shares the machine.
  if (cpuSeconds > 0)
    state.counters["tool_cpu_MB_per_s"] =
        static_cast<double>(state.iterations() * bytes.size()) / cpuSeconds / (1024.0 * 1024.0);
}

void BM_CoreutilsBase64_Pictures(benchmark::State& state) { coreutils(state, pictureBytes()); }
void BM_QuotedPrintable_Prose(benchmark::State& state) { quotedPrintable(state, proseText()); }
void BM_CoreutilsBase64_Prose(benchmark::State& state) { coreutils(state, proseText()); }
void BM_QuotedPrintable_Accented(benchmark::State& state) { quotedPrintable(state, accentedText()); }
void BM_CoreutilsBase64_Accented(benchmark::State& state) { coreutils(state, accentedText()); }

// With repetitions, "min" is the run least disturbed by other work on the machine.
double fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

#define VLM_MAIL_BENCHMARK(name) \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", fastest)

VLM_MAIL_BENCHMARK(BM_Base64Lines);
VLM_MAIL_BENCHMARK(BM_CoreutilsBase64_Pictures);
VLM_MAIL_BENCHMARK(BM_QuotedPrintable_Prose);
VLM_MAIL_BENCHMARK(BM_CoreutilsBase64_Prose);
VLM_MAIL_BENCHMARK(BM_QuotedPrintable_Accented);
VLM_MAIL_BENCHMARK(BM_CoreutilsBase64_Accented);

}  // namespace

BENCHMARK_MAIN();
