// What the slide show needs from the window that starts it: the listed photos in list order, the
// selection, their pictures, captions and sounds, and what to do with the list when the show ends.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

// How a caption is made (the show's own choice of columns, separator and labels).
struct SlideShowCaptionChoice {
  std::vector<int> codes;  // output codes: column ids, id + 256 for a time, 1000 for the file name
  std::string separator;
  bool fileName = false;
  bool columnNames = false;
};

class SlideShowHost {
 public:
  virtual ~SlideShowHost() = default;
  // Number of listed photos now.
  virtual int listedCount() const = 0;
  // List index of the first selected photo, -1 when none is selected.
  virtual int firstSelected() const = 0;
  // The photo's display picture made smaller to fit the box (never larger), smoothly when
  // highQuality is set; a null image when it has none (the show then draws the ground).
  virtual QImage displayPicture(int index, QSize box, bool highQuality) = 0;
  // The photo's information text with the show's choice, its pieces in the list's column order.
  virtual std::string captionText(int index, const SlideShowCaptionChoice& choice) = 0;
  // The photo's sound as wave file bytes; false when the photo has no sound.
  virtual bool sound(int index, std::vector<std::uint8_t>& wave) = 0;
  // The show is over: the first selected item loses its selection and focus; the photo last shown
  // (-1 when none was) becomes the current photo, selected, focused and scrolled into view, and
  // the list or grid gets the focus.
  virtual void showEnded(int shownIndex) = 0;
};

}  // namespace vlm
