#include "DatabasePropertiesDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "engine/LibraryStore.h"

namespace vlm {

QString columnListText(const std::string& name, int type) {
  const char* kind = "";
  switch (type) {
    case 0: kind = " (Single Line Text)"; break;
    case 1: kind = " (Multi Line Text)"; break;
    case 2: kind = " (Date/Time)"; break;
    default:
      if (type >= 3 && type <= 7) kind = " (Selection)";
  }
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
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Existing Column Names (Column Type)", this), 0, 0);
  layout->addWidget(existing, 1, 0);
  layout->addWidget(new QLabel("Select Column Type To Add", this), 0, 1);
  layout->addWidget(templates, 1, 1);
  int column = 0;
  for (const char* text : {"Column properties", "Column Delete", "Add selected column"}) {
    auto* button = new QPushButton(text, this);
    button->setEnabled(false);  // the dialog changes nothing
    layout->addWidget(button, 2, column++ % 2, 1, 1);
  }
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box, 4, 0, 1, 2);
}

}  // namespace vlm
