/*
 * Works out where a picture goes in a print cell and draws it in tiles. placePicture picks a
 * quarter turn and a source rectangle in the turned picture's coordinates, either cropped to the
 * cell's shape or fitted whole and centred; fitPicture makes the same fit without turning.
 * drawTiled splits source and target into the same grid of tiles. For each tile it maps the source
 * part back to the unturned picture, borrows those pixels without copying, shrinks them to their
 * place on the page, turns only that tile, draws it and then checks the device.
 */
#include "TiledPicture.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cstdint>

#include "image/FitGeometry.h"

namespace vlm::print {

namespace {

// Integer halving leaves an odd spare pixel on the right or bottom: width 50 in a box 101 wide at
// left 0 starts at 25.
QRect centred(int width, int height, const QRect& box) {
  return {box.left() + (box.width() - width) / 2, box.top() + (box.height() - height) / 2, width, height};
}

// The rectangle of the unturned picture (w x h) that a rectangle of the turned one shows.
QRect unturned(const QRect& r, int turn, int w, int h) {
  // Ends are exclusive, so widths and heights come out as plain differences.
  int x0 = r.left(), x1 = r.left() + r.width(), y0 = r.top(), y1 = r.top() + r.height();
  // A turned point (X, Y) comes from the unturned point (Y, h-1-X). For example, with w=400 and
  // h=300, the turned rectangle x 0..100, y 0..50 maps to unturned (0, 200, 50, 100); any other
  // turn, including 0, passes through unchanged.
  if (turn == 90) return QRect(y0, h - x1, y1 - y0, x1 - x0);
  if (turn == 270) return QRect(w - y1, x0, y1 - y0, x1 - x0);
  return r;
}

// A part of the picture without copying its pixels (valid while the picture is).
QImage partOf(const QImage& picture, const QRect& r) {
  // Clipping keeps the pointer arithmetic inside the buffer; an empty overlap yields a null image.
  QRect part = r.intersected(picture.rect());
  if (part.isEmpty()) return {};
  // The offset is computed in qsizetype so that row times bytesPerLine cannot overflow int on
  // large pictures; the view keeps the picture's stride and format.
  const uchar* bits = picture.constBits() + qsizetype(part.top()) * picture.bytesPerLine() +
                      qsizetype(part.left()) * picture.depth() / 8;
  return QImage(bits, part.width(), part.height(), picture.bytesPerLine(), picture.format());
}

// Splits length into count parts. The product is taken in 64 bits, so length 10 and count 3 give
// edges 0, 3, 6 and 10; neighbouring tiles share an edge, so they meet without gaps or overlap.
int edge(int start, int length, int i, int count) {
  return start + static_cast<int>(std::int64_t(length) * i / count);
}

}  // namespace

PicturePlacement placePicture(QSize picture, const QRect& cell, bool crop) {
  PicturePlacement placement;
  // An empty picture or cell leaves turn 0 and null rectangles, which drawTiled treats as nothing
  // to draw.
  if (picture.isEmpty() || cell.isEmpty()) return placement;
  placement.turn = turnForBox(picture.width(), picture.height(), cell.width(), cell.height());
  int tw = picture.width(), th = picture.height();
  // From here on, sizes are those of the turned picture, the space that source is measured in.
  if (placement.turn != 0) std::swap(tw, th);
  if (crop) {
    std::int64_t cw = cell.width(), ch = cell.height();
    // Aspect ratios are compared by cross-multiplying in 64 bits. A turned 4000x3000 picture in a
    // 600x600 cell gives 4000*600 > 3000*600, so used = 3000 and the source is x 500..3499 at full
    // height.
    if (std::int64_t(tw) * ch > std::int64_t(th) * cw) {
      // The max with 1 keeps a very thin picture from getting a zero-width source.
      int used = static_cast<int>(std::max<std::int64_t>(1, th * cw / ch));
      placement.source = QRect((tw - used) / 2, 0, used, th);
    } else {
      int used = static_cast<int>(std::max<std::int64_t>(1, tw * ch / cw));
      placement.source = QRect(0, (th - used) / 2, tw, used);
    }
    placement.target = cell;
  } else {
    FitSize size = fitSize(tw, th, cell.width(), cell.height());
    placement.source = QRect(0, 0, tw, th);
    placement.target = centred(size.width, size.height, cell);
  }
  return placement;
}

PicturePlacement fitPicture(QSize picture, const QRect& box) {
  PicturePlacement placement;
  if (picture.isEmpty() || box.isEmpty()) return placement;
  FitSize size = fitSize(picture.width(), picture.height(), box.width(), box.height());
  placement.source = QRect(QPoint(0, 0), picture);
  placement.target = centred(size.width, size.height, box);
  return placement;
}

// At 300 ppi this gives 999; at 600 ppi it gives 1200.
int tileSide(int pixelsPerInch) { return std::max(2 * pixelsPerInch, 999); }

bool drawTiled(QPainter& painter, const QImage& picture, const PicturePlacement& placement, int tileWidth,
               int tileHeight, const std::function<bool()>& healthy) {
  const QRect& src = placement.source;
  const QRect& dst = placement.target;
  if (picture.isNull() || src.isEmpty() || dst.isEmpty()) return true;
  // Floor division makes each tile at least tileWidth wide on the page. The clamp keeps at least
  // one column and no more columns than source pixels, so every tile has a source pixel. A
  // 2400-wide target with tileWidth 999 gets 2 columns of 1200.
  int columns = std::clamp(dst.width() / std::max(1, tileWidth), 1, src.width());
  int rows = std::clamp(dst.height() / std::max(1, tileHeight), 1, src.height());
  // save and restore keep the render hint from leaking; restore also runs when healthy ends the
  // loop early.
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QTransform turn;
  // With Qt's y-down axis, a positive angle turns clockwise, which matches placement.turn.
  turn.rotate(placement.turn);
  bool ok = true;
  for (int row = 0; row < rows && ok; ++row) {
    for (int column = 0; column < columns && ok; ++column) {
      QRect part(QPoint(edge(src.left(), src.width(), column, columns), edge(src.top(), src.height(), row, rows)),
                 QPoint(edge(src.left(), src.width(), column + 1, columns) - 1,
                        edge(src.top(), src.height(), row + 1, rows) - 1));
      QRect onPage(QPoint(edge(dst.left(), dst.width(), column, columns), edge(dst.top(), dst.height(), row, rows)),
                   QPoint(edge(dst.left(), dst.width(), column + 1, columns) - 1,
                          edge(dst.top(), dst.height(), row + 1, rows) - 1));
      // part is in turned coordinates; mapping it back to the picture means only this tile's
      // pixels are rotated.
      QImage tile = partOf(picture, unturned(part, placement.turn, picture.width(), picture.height()));
      // No device shows more pixels than it has: a tile larger than its place on the page is
      // reduced before it is turned, so a 24-megapixel photo in a wallet print is never copied
      // or sent at full size.
      QSize place = placement.turn != 0 ? onPage.size().transposed() : onPage.size();
      if (tile.width() > place.width() || tile.height() > place.height())
        tile = tile.scaled(place, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      if (placement.turn != 0) tile = tile.transformed(turn);
      painter.drawImage(onPage, tile);
      // The check follows the draw, so the failing tile has already been sent when the loop ends
      // with false.
      if (healthy && !healthy()) ok = false;
    }
  }
  painter.restore();
  return ok;
}

}  // namespace vlm::print
