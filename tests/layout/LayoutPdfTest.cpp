// A layout printed into a PDF at 300 dpi and read back with poppler's tools: no placeholder text,
// picture tiles of the crop's pixel size, the fill colour at a rectangle's centre and white at an
// oval's corner.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LayoutTestSupport.h"
#include "PdfReadBack.h"
#include "layout/DrawObj.h"
#include "layout/LayoutPage.h"

namespace {

using namespace vlm::layout;
using layouttest::output;
using layouttest::Ppm;
using layouttest::readPpm;

TEST(LayoutPdf, PrintedPageAsPopplerSeesIt) {
  // Builds a page holding a rectangle, an oval, a text box left untouched, a text box with edited
  // words and a cropped picture. It prints the page to a PDF, then checks the extracted text, the
  // sizes of the embedded images and sampled pixel colours with poppler's command-line tools.
  char pattern[] = "/tmp/vlm-layout-pdf-XXXXXX";
  // mkdtemp overwrites the trailing XXXXXX of pattern in place, so pattern names the new directory
  // afterwards.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string pdf = dir + "/page.pdf";

  layouttest::FakePhotos photos;
  photos.sizes["p.jpg"] = {600, 450};
  LayoutPage page;
  DrawRecord rect;
  rect.position = rect.tracking = {-300, 200, -100, 400};
  page.add(makeDrawObject(rect, photos));
  // Copying rect keeps every other field, so the oval differs from the rectangle only in kind and
  // place, and the two centres can be checked for the same fill.
  DrawRecord oval = rect;
  oval.kind = kOval;
  oval.position = oval.tracking = {100, 200, 300, 400};
  page.add(makeDrawObject(oval, photos));
  // This box never gets edited text; the test expects its placeholder text to stay out of the
  // printed PDF.
  page.add(std::make_unique<CDrawText>(PageRect{-300, -100, 300, -300}));
  auto* words = static_cast<CDrawText*>(page.add(std::make_unique<CDrawText>(PageRect{-300, 100, 300, -50})));
  words->setEditedText("Printed words");
  std::string error;
  auto picture = CDrawImage::place({-400, -540, 200, 0}, photos, "p.jpg", error);
  ASSERT_NE(picture, nullptr) << error;
  picture->setCropMode(true);
  // The picture spans 600 units from -400 to 200 over a 600-pixel-wide photo, so moving handle 4
  // to -250 cuts 150 units, matching the 150-pixel crop left asserted next.
  picture->moveHandleTo(4, {-250, 0}, nullptr, true);
  ASSERT_EQ(picture->fields().crop, (PageRect{150, 0, 600, 450}));
  page.add(std::move(picture));

  {
    // Writer and painter live in an inner scope so both are destroyed, and the PDF finished,
    // before the tools read the file.
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // 1275 by 1650 is Letter at 300 dpi: 8.5 × 300 and 11 × 300.
    layouttest::ScaleView printer(1275, 1650, 3.0, true, 300);
    page.drawAll(painter, printer);
  }

  const std::string text = output("pdftotext '" + pdf + "' -");
  EXPECT_EQ(text.find(kPlaceholderText), std::string::npos) << text;
  EXPECT_NE(text.find("Printed words"), std::string::npos) << text;

  // pdfimages -list: two header lines, then one row per image: page num type width height ...
  std::istringstream images(output("pdfimages -list '" + pdf + "'"));
  std::string line;
  std::getline(images, line);
  std::getline(images, line);
  std::vector<std::pair<int, int>> sizes;
  while (std::getline(images, line)) {
    std::istringstream row(line);
    int pageNumber, number, width, height;
    std::string type;
    if (row >> pageNumber >> number >> type >> width >> height) sizes.push_back({width, height});
  }
  // Two tiles, each 450 pixels wide (600 minus the 150 cropped), with heights 256 + 194 = 450, the
  // crop's height.
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{450, 256}, {450, 194}}));

  // Rendering at 30 dpi gives a tenth of the page, 8.5 × 30 = 255 pixels wide; pdftoppm names the
  // first page page-1.ppm.
  ASSERT_EQ(std::system(("pdftoppm -r 30 '" + pdf + "' '" + dir + "/page'").c_str()), 0);
  Ppm ppm = readPpm(dir + "/page-1.ppm");
  ASSERT_EQ(ppm.width, 255);
  EXPECT_EQ(ppm.at(67, 75), 0xC0C0C0u) << "the rectangle's centre";
  EXPECT_EQ(ppm.at(187, 75), 0xC0C0C0u) << "the oval's centre";
  EXPECT_EQ(ppm.at(159, 46), 0xFFFFFFu) << "the oval's corner";
  // The picture may be stored compressed with loss: colours within a few levels.
  auto near = [](std::uint32_t a, std::uint32_t b) {
    // Each of the three 8-bit channels may differ by up to 8 levels.
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
    return true;
  };
  EXPECT_PRED2(near, ppm.at(157, 255), 0x0000FFu) << "the picture's right half";
  EXPECT_PRED2(near, ppm.at(67, 255), 0xFF0000u) << "the picture's left half, after the crop";
  EXPECT_EQ(ppm.at(30, 255), 0xFFFFFFu) << "left of the crop";
  // Reached only when no ASSERT above failed, so a failing run leaves the directory behind.
  std::filesystem::remove_all(dir);
}

}  // namespace
