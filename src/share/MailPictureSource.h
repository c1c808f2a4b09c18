// Where the message builder gets its pictures: a photo of the open library, fitted into a box
// and written as a JPEG file of quality 75.
#pragma once

#include <string>

namespace vlm {

enum class MailPictureKind {
  Display,  // the full-screen picture, else high resolution, else the original
  Best,     // the best stored picture, without preferring the original
};

class MailPictureSource {
 public:
  virtual ~MailPictureSource() = default;
  // Exact, case-sensitive lookup among the photos of the library.
  virtual bool hasPhoto(const std::string& fileName) = 0;
  // Loads the chosen picture, fits it into width x height keeping its proportions (high-quality
  // resampling) and writes it to path as a JPEG of quality 75. False when any step fails.
  virtual bool writeFittedJpeg(const std::string& fileName, MailPictureKind kind, int width, int height,
                               const std::string& path) = 0;
  // Folder of the open library: the place for temporary files when the environment names none.
  virtual std::string libraryFolder() = 0;
};

}  // namespace vlm
