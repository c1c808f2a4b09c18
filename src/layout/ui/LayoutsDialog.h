// The layouts dialog (215): pick a stored layout to open or delete, or name the page to save.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QListWidget;

namespace vlm {
class LibraryStore;
}

namespace vlm::layout {

enum class LayoutsChoice { None, Open, Save };

class LayoutsDialog : public QDialog {
 public:
  using MessageSink = std::function<void(const std::string&)>;
  static constexpr const char* kMustBeSelected = "Layout must be selected";
  static constexpr const char* kNameInUse = "File name is already in use, please select another";
  static constexpr const char* kNameRequired = "Layout name must be provided";

  // Lists the library's layouts and preselects the first that begins with currentName (any case).
  LayoutsDialog(LibraryStore& store, const std::string& currentName, MessageSink message, QWidget* parent = nullptr);

  LayoutsChoice choice() const { return choice_; }
  // The layout's name in the library's single bytes.
  const std::string& chosenName() const { return chosenName_; }

  // The handlers of the buttons (tests call them as the buttons do).
  void openPressed();
  void savePressed();
  void deletePressed();

 private:
  void fill(const std::string& preselect);
  std::string selectedName() const;

  LibraryStore& store_;
  MessageSink message_;
  QLineEdit* edit_;
  QListWidget* list_;
  LayoutsChoice choice_ = LayoutsChoice::None;
  std::string chosenName_;
};

// Runs the dialog; the choice and, unless None, the name.
LayoutsChoice runLayoutsDialog(LibraryStore& store, const std::string& currentName, std::string& chosenName,
                               const LayoutsDialog::MessageSink& message, QWidget* parent);

}  // namespace vlm::layout
