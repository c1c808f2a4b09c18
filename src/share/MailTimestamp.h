// Time-stamp texts of one message: boundaries, content identifiers, the message identifier and
// the Date line.
#pragma once

#include <chrono>
#include <string>

namespace vlm {

using MailClock = std::chrono::system_clock;

// Local time as "%m%d%y%H%M%S" followed by the milliseconds in decimal without leading zeros.
std::string MakeMailTimestamp();
std::string MakeMailTimestamp(MailClock::time_point now);

struct MimeBoundarySet {
  std::string mixed;            // "---BoundaryMixed---" + stamp
  std::string alternative;      // "---BoundaryAltern--" + stamp
  std::string related;          // "---BoundaryRelated-" + stamp
  std::string contentIdPrefix;  // "Image-" + stamp
};

// Four fresh stamps, taken in the order mixed, alternative, related, prefix.
MimeBoundarySet MakeBoundarySet();

// "Date: " + UTC time as "%a, %d %b %Y %H:%M:%S -0000" (English names) + " (zone)" when the local
// zone has a name + "\r\n". The zone named is the daylight-saving one when the zone observes it.
std::string MakeDateLine(MailClock::time_point now);

}  // namespace vlm
