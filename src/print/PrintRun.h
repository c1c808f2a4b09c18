// What a print run asks of whoever runs it: progress steps (which tell whether cancel was pressed),
// a yes/no question and a message box. The progress window answers them in the program; vlmtool
// answers them on the terminal.
#pragma once

#include <QString>
#include <functional>

namespace vlm::print {

struct PrintFeedback {
  std::function<bool(const QString& message)> step;     // true: cancel was pressed
  std::function<bool(const QString& question)> confirm;  // true: OK
  std::function<void(const QString& message)> report;
};

struct PrintOutcome {
  bool ok = false;
  int pagesSent = 0;
  bool cancelled = false;
};

}  // namespace vlm::print
