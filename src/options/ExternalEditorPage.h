// "External Editor": the program name, typed or chosen with Browse (executable files only).
#pragma once

#include <functional>

#include "shell/OptionsPage.h"

class QLineEdit;

namespace vlm {

class CommandHost;

// Shown when Browse chose a file that cannot be run; %1 is its path.
inline constexpr const char* kNotAProgram = "%1\nis not a program that can be started.";

class ExternalEditorPage final : public OptionsPage {
 public:
  ExternalEditorPage(CommandHost& host, QWidget* parent);
  void load() override;
  void save() override;

  // The file dialog (tests answer here): the starting folder -> the chosen path, empty = Cancel.
  std::function<QString(const QString& folder)> chooseProgram;
  void browseForProgram();

 private:
  CommandHost& host_;
  QLineEdit* program_;
};

}  // namespace vlm
