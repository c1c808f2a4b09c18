// Prints each run as usual and, at the end, the time ratios a benchmark is about: first / second
// by adjusted real time, each named by its full benchmark name. A row without names is a heading.
// A ratio whose runs did not both happen is left out.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vlmbench {

struct RatioRow {
  std::string label, first, second;
};

class TimeRatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit TimeRatioReporter(std::vector<RatioRow> rows, int labelWidth = 60)
      : rows_(std::move(rows)), labelWidth_(labelWidth) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const RatioRow& row : rows_) {
      if (row.first.empty()) {
        std::printf("\n%s\n", row.label.c_str());
        continue;
      }
      auto first = seconds_.find(row.first), second = seconds_.find(row.second);
      if (first == seconds_.end() || second == seconds_.end() || second->second == 0) continue;
      std::printf("%-*s %7.2f\n", labelWidth_, row.label.c_str(), first->second / second->second);
    }
  }

 private:
  std::vector<RatioRow> rows_;
  int labelWidth_;
  std::map<std::string, double> seconds_;
};

}  // namespace vlmbench
