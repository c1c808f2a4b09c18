// Printing photo pages: lays the photos out at the device's scale, asks before more than 20
// pages, and sends page after page until done, cancelled or failed.
#pragma once

#include "PageTarget.h"
#include "PhotoPage.h"
#include "PhotoPictures.h"
#include "PrintRun.h"

namespace vlm::print {

// The type's size must already be set (printTypesFor). A type that fits neither way sends one
// page with "Image will not fit" and fails; a cancelled run keeps the pages sent and succeeds.
PrintOutcome printPhotoPages(PageTarget& target, const PhotoPageJob& job, PhotoPictures& photos,
                             const PrintFeedback& feedback);

}  // namespace vlm::print
