// The reader's error lines, shown in the listing itself.
#pragma once

namespace vlm::exif::msg {

inline constexpr const char* kCannotOpen = "Error - Cannot open file";
inline constexpr const char* kNotJpeg = "Error - File is not a JPEG File";
inline constexpr const char* kNoExif = "File(s) do not contain Exif data";
inline constexpr const char* kTooLarge = "Error - Size of Exif data too large to handle. Possibly corrupted file.";
inline constexpr const char* kReadError = "Error reading Exif data from file - possibly corrupted data";

}  // namespace vlm::exif::msg
