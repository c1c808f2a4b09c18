// The three "Filter by " dialogs. Each keeps a subset of the listed photos, in list order.
#pragma once

#include <QDialog>
#include <ctime>
#include <vector>

#include "LibraryFacade.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace vlm {

// Date range (dialog 130): "Starting date range:" and "Ending date range".
class DateRangeFilterDialog : public QDialog {
  Q_OBJECT
 public:
  DateRangeFilterDialog(const LibraryFacade& library, const ListColumn& column, std::vector<DirectoryInfo*> listed,
                        int currentYear, QWidget* parent = nullptr);
  // What OK does: false (and the message line) when a date is not valid.
  bool apply(const QString& from, const QString& to);
  const std::vector<DirectoryInfo*>& kept() const { return kept_; }
  QString messageLine() const;

 private:
  const LibraryFacade& library_;
  ListColumn column_;
  std::vector<DirectoryInfo*> listed_, kept_;
  int currentYear_;
  QLineEdit* from_;
  QLineEdit* to_;
  QLabel* message_;
};

// Item choice (dialog 186): the column's defined values, Any / All / None.
class ItemFilterDialog : public QDialog {
  Q_OBJECT
 public:
  enum Mode { Any, All, None };
  ItemFilterDialog(const LibraryFacade& library, const ListColumn& column, std::vector<DirectoryInfo*> listed,
                   QWidget* parent = nullptr);
  void apply(const std::vector<std::string>& chosen, Mode mode);
  const std::vector<DirectoryInfo*>& kept() const { return kept_; }
  QListWidget* list() const { return list_; }

 private:
  const LibraryFacade& library_;
  ListColumn column_;
  std::vector<DirectoryInfo*> listed_, kept_;
  QListWidget* list_;
  QRadioButton* modes_[3];
};

// Words (dialog 182): any of the words, all of them, or the exact phrase, in the display text.
class WordsFilterDialog : public QDialog {
  Q_OBJECT
 public:
  enum Mode { Any, All, Phrase };
  WordsFilterDialog(const LibraryFacade& library, const ListColumn& column, std::vector<DirectoryInfo*> listed,
                    QWidget* parent = nullptr);
  void apply(const QString& text, Mode mode);
  const std::vector<DirectoryInfo*>& kept() const { return kept_; }

 private:
  const LibraryFacade& library_;
  ListColumn column_;
  std::vector<DirectoryInfo*> listed_, kept_;
  QPlainTextEdit* text_;
  QRadioButton* modes_[3];
};

int currentLocalYear();

}  // namespace vlm
