// Applying one operation record to the document picture: the routine of every record type,
// used for the first application and for every replay. A record whose values lie outside what
// the panels can produce is applied with its values held to the panels' ranges. Every routine
// does nothing on an empty picture or with a rectangle that is not inside the picture.
#pragma once

#include <functional>
#include <string>

#include "Records.h"

namespace vlm {
class CIDImage;
}

namespace vlm::edit {

// Draws a text record on the picture; false when the drawing could not be done (the picture
// keeps its pixels). Text drawing needs the platform's fonts, so the host supplies it.
using TextDrawer = std::function<bool(CIDImage& image, const TextParams& params)>;

constexpr const char* kTextFailed = "Error in text processing,\nOperation aborted";

struct ApplyOutcome {
  bool clearsMask = false;  // crop, resize, the rotations and the mirror end the view's mask
  std::string message;      // a failure to report, else empty
};

ApplyOutcome applyRecord(CIDImage& image, const OperationRecord& record, const TextDrawer& drawText = {});

// The record with its values held to the panels' ranges and its lists to their limits.
OperationRecord normalisedRecord(const OperationRecord& record);

}  // namespace vlm::edit
