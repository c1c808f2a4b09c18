// Shared pieces of the layout tests: a view with a plain scale and a photo source of generated
// pictures.
#pragma once

#include <cmath>
#include <map>
#include <string>

#include "image/CIDImage.h"
#include "image/ImageError.h"
#include "layout/LayoutView.h"
#include "layout/PhotoSource.h"

namespace layouttest {

// Page origin at the device point (cx, cy); scale device pixels per page unit; y flipped.
class ScaleView final : public vlm::layout::LayoutView {
 public:
  ScaleView(int cx, int cy, double scale, bool printing = false, int dpi = 600)
      : cx_(cx), cy_(cy), scale_(scale), printing_(printing), dpi_(dpi) {}
  QPoint toDevice(QPoint p) const override {
    return {cx_ + int(std::lround(p.x() * scale_)), cy_ - int(std::lround(p.y() * scale_))};
  }
  QPoint toPage(QPoint d) const override {
    return {int(std::lround((d.x() - cx_) / scale_)), int(std::lround((cy_ - d.y()) / scale_))};
  }
  bool printing() const override { return printing_; }
  int printerDpiX() const override { return dpi_; }
  int printerDpiY() const override { return dpi_; }

 private:
  int cx_, cy_;
  double scale_;
  bool printing_;
  int dpi_;
};

// Photos by name with the size of their best picture: a red left half and a blue right half.
class FakePhotos final : public vlm::layout::PhotoSource {
 public:
  std::map<std::string, std::pair<int, int>> sizes;  // width 0: the picture cannot be loaded
  int loads = 0;
  bool hasPhoto(const std::string& name) override { return sizes.count(name) > 0; }
  int loadBestPicture(const std::string& name, vlm::CIDImage& picture) override {
    ++loads;
    picture.clear();
    auto it = sizes.find(name);
    if (it == sizes.end()) return vlm::imgerr::kFileOpen;
    if (it->second.first == 0) return vlm::imgerr::kBadJpeg;
    const int w = it->second.first, h = it->second.second;
    if (picture.allocate(w, h)) return vlm::imgerr::kOutOfMemory;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = picture.pixels() + (std::size_t(y) * w + x) * 3;
        p[0] = x < w / 2 ? 255 : 0;
        p[2] = x < w / 2 ? 0 : 255;
        p[1] = std::uint8_t(y == 0 ? 255 : 0);  // the top row is marked green
      }
    return vlm::imgerr::kNone;
  }
};

}  // namespace layouttest
