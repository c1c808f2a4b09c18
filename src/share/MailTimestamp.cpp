/*
 * Builds the local-time stamps used in boundaries and content identifiers, and the Date header
 * line in UTC with the name of the local zone appended.
 */
#include "MailTimestamp.h"

#include <cstdio>
#include <ctime>

namespace vlm {
namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string zoneName() {
  tzset();
  // tzset refreshes the zone from the environment. daylight only says that the zone has a
  // daylight-saving rule, so the daylight name is chosen even when that rule is not in effect.
  const char* name = daylight ? tzname[1] : tzname[0];
  return name ? name : "";
}

}  // namespace

std::string MakeMailTimestamp(MailClock::time_point now) {
  auto sinceEpoch = now.time_since_epoch();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  long milliseconds = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count());
  // Before the epoch the cast truncates toward zero and leaves a negative remainder; adding 1000
  // brings it back into 0..999.
  if (milliseconds < 0) milliseconds += 1000;
  std::time_t t = MailClock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::size_t n = std::strftime(text, sizeof text, "%m%d%y%H%M%S", &local);
  // The milliseconds follow the 12 date digits without padding, so 7 ms adds "7" and 250 ms adds
  // "250".
  std::snprintf(text + n, sizeof text - n, "%ld", milliseconds);
  return text;
}

std::string MakeMailTimestamp() { return MakeMailTimestamp(MailClock::now()); }

MimeBoundarySet MakeBoundarySet() {
  MimeBoundarySet set;
  // Each field takes a stamp of its own, and calls within the same millisecond give equal stamps.
  // The differing prefixes keep the boundaries apart even then.
  set.mixed = "---BoundaryMixed---" + MakeMailTimestamp();
  set.alternative = "---BoundaryAltern--" + MakeMailTimestamp();
  set.related = "---BoundaryRelated-" + MakeMailTimestamp();
  set.contentIdPrefix = "Image-" + MakeMailTimestamp();
  return set;
}

std::string MakeDateLine(MailClock::time_point now) {
  std::time_t t = MailClock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %d %02d:%02d:%02d -0000", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  std::string line = std::string("Date: ") + text;
  std::string zone = zoneName();
  if (!zone.empty()) line += " (" + zone + ")";
  return line + "\r\n";
}

}  // namespace vlm
