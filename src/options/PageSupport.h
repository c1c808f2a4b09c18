// What every options page needs: the host, whether the library may be read or changed, the
// library's options with their defaults, and control ids as object names.
#pragma once

#include <QString>
#include <string>

#include "engine/LibraryOption.h"

class QObject;

namespace vlm {

class CommandHost;

class LibraryOptionsAccess {
 public:
  explicit LibraryOptionsAccess(CommandHost& host) : host_(host) {}

  // A library is open (its options can be read and set in memory).
  bool open() const;
  // ... and it may be written (never, for the libraries this program opens).
  bool writable() const;

  int integer(const std::string& name, int fallback) const;
  std::string text(const std::string& name, const std::string& fallback) const;
  OptionArray array(const std::string& name, std::int16_t fallback) const;

  // Set with writing; a failure is reported with the engine's message. Nothing happens without
  // an open library.
  void setInteger(const std::string& name, int value);
  void setText(const std::string& name, const std::string& value);
  void setArray(const std::string& name, const OptionArray& values);

  CommandHost& host() const { return host_; }

 private:
  void check(bool ok);
  CommandHost& host_;
  bool reported_ = false;  // one message for a page, however many of its options fail
};

// The control's id becomes its object name, so that tests and the manual can name it.
template <class Widget>
Widget* withId(Widget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

// The library's single-byte texts at the user-interface edge.
inline QString libraryText(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string toLibraryText(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace vlm
