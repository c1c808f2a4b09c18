/*
 * Shows the library's column definitions next to a fixed list of column templates, for viewing
 * only. The action buttons are created disabled, and nothing is written back to the store.
 * columnListText turns each column's name and numeric type into its list entry.
 */
#include "DatabasePropertiesDialog.h"
#include "FixedSizeDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "engine/LibraryStore.h"

namespace vlm {

// Types 0 to 2 each get their own suffix, types 3 to 7 all read as Selection, and any other type
// gets no suffix. For example, type 5 with the name "Persons" gives "Persons (Selection)", while
// type 9 gives just "Persons".
QString columnListText(const std::string& name, int type) {
  const char* kind = "";
  switch (type) {
    case 0: kind = " (Single Line Text)"; break;
    case 1: kind = " (Multi Line Text)"; break;
    case 2: kind = " (Date/Time)"; break;
    default:
      if (type >= 3 && type <= 7) kind = " (Selection)";
  }
  // fromLatin1 turns each byte of the name into one character.
  return QString::fromLatin1(name.c_str()) + kind;
}

DatabasePropertiesDialog::DatabasePropertiesDialog(const LibraryStore& store, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Database Properties");
  auto* existing = new QListWidget(this);
  existing->setObjectName("existingColumns");
  for (const ColumnDefinition& column : store.columns()) existing->addItem(columnListText(column.name, column.type));
  auto* templates = new QListWidget(this);
  templates->setObjectName("columnTemplates");
  for (const char* name : {"Date/time column", "Notes (single line text)", "Notes (multiline text)", "Persons", "Events",
                           "Locations (City, State)", "Locations (City, Country)", "Groups",
                           "Generic single item selection", "Generic two field selection"})
    templates->addItem(name);
  // Each list with its own buttons beneath it: the existing columns' properties and delete on the
  // left, adding a column of the selected type on the right.
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Existing Column Names (Column Type)", this), 0, 0);
  layout->addWidget(existing, 1, 0);
  layout->addWidget(new QLabel("Select Column Type To Add", this), 0, 1);
  layout->addWidget(templates, 1, 1);
  // Each button's object name is its own text, so it can be found by that string.
  auto button = [this](const char* text) {
    auto* made = new QPushButton(text, this);
    made->setObjectName(text);
    made->setEnabled(false);  // the dialog changes nothing
    return made;
  };
  auto* existingButtons = new QHBoxLayout;
  existingButtons->addWidget(button("Column properties"));
  existingButtons->addWidget(button("Column Delete"));
  existingButtons->addStretch();
  layout->addLayout(existingButtons, 2, 0);
  auto* addButtons = new QHBoxLayout;
  addButtons->addWidget(button("Add selected column"));
  addButtons->addStretch();
  layout->addLayout(addButtons, 2, 1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The OK/Cancel box spans both columns of the last row.
  layout->addWidget(box, 3, 0, 1, 2);
  makeFixedSize(*this);
}

}  // namespace vlm
