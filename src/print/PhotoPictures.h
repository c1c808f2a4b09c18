// Where the print code gets its photos' pictures and names: the library for the program and
// vlmtool, a list of images for the editor and the tests.
#pragma once

#include <QImage>
#include <QString>

namespace vlm::print {

enum class PictureUse {
  Thumbnail,  // the preview of a small cell
  Display,    // the preview of a larger cell
  Best,       // printing: the best stored picture, the original not preferred
};

class PhotoPictures {
 public:
  virtual ~PhotoPictures() = default;
  virtual int count() const = 0;
  virtual QString name(int index) const = 0;
  // A null image when the picture cannot be loaded. The image may share memory with the source
  // and stays valid until the next call.
  virtual QImage picture(int index, PictureUse use) = 0;
};

}  // namespace vlm::print
