// The two display-format languages and the date and time strings, as tables of formats, values
// and the texts they must give.
#include <gtest/gtest.h>

#include "HeaderFixtures.h"
#include "engine/DateTimeFormat.h"
#include "engine/TemplateFormat.h"

using namespace vlm;
using namespace vlmtest;

namespace {

struct TemplateCase {
  const char* format;
  const char* field1;
  const char* field2;
  bool more;
  const char* expected;
};

TEST(TemplateLanguage, FormatsFieldsConditionsAndSeparators) {
  const TemplateCase cases[] = {
      {"%1", "Ann", "", false, "Ann"},
      {kPairDisplay, "Ann", "Lee", true, "Ann Lee, "},
      {kPairDisplay, "Bob", "", false, "Bob"},
      {kPairDisplay, "", "Lee", false, "Lee"},
      {kPairInput, "Ann", "Lee", false, "Lee, Ann"},
      {kPairInput, "Ann", "", false, " Ann"},
      {"a%nb", "", "", false, "a\nb"},
      {"%c2\"[%2]\"", "x", "", false, ""},
      {"%c2\"[%2]\"", "x", "y", false, "[y]"},
      {"%c21\"both\"", "x", "", false, ""},
      {"%c21\"both\"", "x", "y", false, "both"},
      {"%c\"always\"", "", "", false, "always"},
      {"%cx\"always\"", "", "", false, "always"},
      {"%s\"; \"", "a", "", false, ""},
      {"%1%s\"; \"", "a", "", true, "a; "},
      // "%" followed by anything else, a "%" at the end and a missing quote end the format.
      {"ab%xcd", "", "", false, "ab"},
      {"ab%", "", "", false, "ab"},
      {"x%c1\"abc", "1", "", false, "x"},
      {"x%s", "", "", true, "x"},
      // An end inside a quoted text ends only that text.
      {"%c1\"a%qb\"c", "x", "", false, "ac"},
  };
  for (const TemplateCase& c : cases)
    EXPECT_EQ(formatTemplate(c.format, c.field1, c.field2, c.more), c.expected) << c.format;
}

struct DateTimeCase {
  const char* format;
  StoredDateTime value;
  const char* expected;
};

TEST(DateTimeLanguage, FormatsEveryDirective) {
  const DateTimeCase cases[] = {
      {"%m%cm/%d%cd/%Y", {2003, 5, 0, 0}, "5/2003"},
      {"%m%cm/%d%cd/%Y", {2003, 5, 12, 0}, "5/12/2003"},
      {"%m%cm/%d%cd/%Y", {0, 0, 0, 0}, ""},
      {"%d.%m.%Y", {2003, 5, 7, 0}, "7.05.2003"},
      {"%Y-%m-%d", {2003, 5, 7, 0}, "2003-05-07"},
      {"%Y", {7, 0, 0, 0}, "0007"},
      {"%d %B %Y", {2003, 5, 7, 0}, "7 May 2003"},
      {"%b %d, %y", {2003, 12, 25, 0}, "Dec 25, 03"},
      {"%cy'%y", {1999, 0, 0, 0}, "'99"},
      {"%cy'%y", {0, 0, 0, 0}, ""},
      {"%%Y%n", {2003, 0, 0, 0}, "%Y"},
      {"%H:%M:%S", {0, 0, 0, timeOfDay(14, 5, 9)}, "14:05:09"},
      {"%H:%M:%S", {0, 0, 0, timeOfDay(9, 5, 0)}, "9:05:00"},
      {"at %H", {0, 0, 0, timeOfDay(9, 0, 0)}, "at 9"},
      {"at-%H", {0, 0, 0, timeOfDay(9, 0, 0)}, "at-09"},
      {"%h:%M %p", {0, 0, 0, timeOfDay(13, 45, 0)}, "1:45 PM"},
      {"%h:%M %p", {0, 0, 0, timeOfDay(12, 30, 0)}, "12:30 PM"},
      {"%h:%M %p", {0, 0, 0, timeOfDay(11, 59, 59)}, "11:59 AM"},
      // Hour 0 shows as 12 when "%p" is in the format, and it is still morning.
      {"%h:%M %p", {0, 0, 0, timeOfDay(0, 15, 0)}, "12:15 AM"},
      {"%H %p", {0, 0, 0, timeOfDay(0, 0, 5)}, "12 AM"},
      {"%h:%M", {0, 0, 0, timeOfDay(0, 15, 0)}, ":15"},
      {"x%h", {0, 0, 0, timeOfDay(21, 0, 0)}, "x09"},
      {"%h:%M %p", {0, 0, 0, 0}, ":"},
      {kDateTimeTemplate, {2003, 5, 12, timeOfDay(0, 15, 0)}, "5/12/2003\n12:15:00 AM"},
      {kDateTimeTemplate, {2003, 5, 12, timeOfDay(21, 7, 30)}, "5/12/2003\n9:07:30 PM"},
      {kDateTimeTemplate, {2003, 5, 12, 0}, "5/12/2003"},
      {kDateTimeTemplate, {0, 0, 0, timeOfDay(9, 5, 30)}, "9:05:30 AM"},
      {kDateTimeTemplate, {0, 0, 0, 0}, ""},
      // Trailing spaces go, then one line break.
      {"%Y %n\n  ", {2003, 0, 0, 0}, "2003 \n"},
      // No month name outside 1-12, whatever the file holds.
      {"%B%b.", {2003, 13, 1, 0}, "."},
      {"%Y%sX", {2003, 0, 0, 0}, "2003X"},
      {"%Y%s\"-%m", {2003, 5, 0, 0}, "2003"},
      {"%Y%q%", {2003, 0, 0, 0}, "2003"},
  };
  for (const DateTimeCase& c : cases)
    EXPECT_EQ(formatDateTime(c.format, c.value), c.expected)
        << c.format << " " << c.value.year << "-" << c.value.month << "-" << c.value.day << " t" << c.value.time;
}

struct StringsCase {
  const char* format;
  StoredDateTime value;
  const char* date;
  const char* time;
};

TEST(DateTimeStrings, TakeTheirPartOfTheFormatAndFallBack) {
  const StringsCase cases[] = {
      {kDateTimeTemplate, {2003, 5, 12, timeOfDay(0, 15, 0)}, "5/12/2003", "12:15:00 AM"},
      {kDateTimeTemplate, {2003, 5, 0, 0}, "5/2003", ""},
      {kDateTimeTemplate, {0, 0, 0, 0}, "", ""},
      {kDateTimeTemplate, {0, 0, 0, timeOfDay(16, 0, 0)}, "", "4:00:00 PM"},
      // Formats without date or time directives fall back.
      {"%Y", {2003, 5, 7, timeOfDay(13, 45, 30)}, "2003", "01:45:30PM"},
      {"%Y", {2003, 5, 7, timeOfDay(0, 15, 0)}, "2003", "12:15AM"},
      {"%Y", {2003, 5, 7, timeOfDay(12, 0, 0)}, "2003", "12:00PM"},
      {"%Y", {2003, 5, 7, 1}, "2003", ""},
      {"%H", {2003, 5, 7, 0}, "5/07/2003", ""},
      {"%n", {2003, 11, 25, 0}, "11/25/2003", ""},
      {"%n", {2003, 0, 25, 0}, "2003", ""},
      {"%n", {2003, 4, 0, 0}, "4/2003", ""},
      {"%n", {0, 4, 5, 0}, "", ""},
      {"%n", {1899, 12, 30, 0}, "", ""},
      // "%c" keeps its character only in the string of its own part; ordinary characters stay.
      {"%d%cd.%m%cm.%Y %H%ct:%M", {2003, 5, 7, timeOfDay(8, 30, 0)}, "7.05.2003", " 8:30"},
  };
  for (const StringsCase& c : cases) {
    EXPECT_EQ(dateString(c.format, c.value), c.date) << c.format << " " << c.value.year;
    EXPECT_EQ(timeString(c.format, c.value), c.time) << c.format << " " << c.value.time;
  }
}

}  // namespace
