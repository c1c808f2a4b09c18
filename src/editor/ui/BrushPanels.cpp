/*
 * Turns pointer input into red eye ellipses and paint or clone strokes. For red eye, a CentreBand
 * drag gives an ellipse, which RedEyePanel swaps for a TrackingRect drawn as an ellipse. Each
 * Process another pushes it as a run record, the preview redraws the run plus the current ellipse
 * on the base copy, and accept applies the run to the document. BrushTool reports press, move,
 * release and right click in image coordinates. BrushPanel draws each stroke segment into the
 * document and pushes the record on release, and openCopy_ keeps the opening document for reset
 * and reject.
 */
#include "BrushPanels.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "EditorWindow.h"
#include "EffectPanels.h"
#include "ImageViewer.h"
#include "SliderBank.h"
#include "editor/ops/Apply.h"
#include "editor/ops/RedEye.h"
#include "editor/ops/StrokeOps.h"

namespace vlm::editor {

constexpr const char* kInvalidRedEye = "Invalid area specified for Red Eye";

namespace {
// An ellipse that grows from its centre: the opposite corner mirrors the pointer, and a size
// whose corners leave the image is not taken.
class CentreBand : public ViewTool {
 public:
  // image_ is the picture's size in image coordinates, and done receives the final rectangle once
  // the button is released.
  CentreBand(QSize image, std::function<void(const QRect&)> done) : image_(image), done_(std::move(done)) {}
  void press(QPoint p, Qt::KeyboardModifiers) override {
    // A press outside the picture is ignored, so a band can only start inside it.
    if (!QRect(QPoint(0, 0), image_).contains(p)) return;
    active_ = true;
    centre_ = p;
    rect_ = QRect(p, p);
  }
  void move(QPoint p, bool down) override {
    if (!active_ || !down) return;
    // The opposite corner is the pointer reflected through the centre: with centre (50,40) and
    // pointer (60,45), the corners are (60,45) and (40,35). A size that would leave the picture is
    // dropped, so rect_ keeps the last size that fitted.
    QRect r = QRect(p, 2 * centre_ - p).normalized();
    if (QRect(QPoint(0, 0), image_).contains(r)) rect_ = r;
  }
  void release(QPoint p) override {
    if (!active_) return;
    // The release position is applied as a last drag step before the report. The callback is
    // called through a local copy, so the call does not depend on this band's member while it
    // runs.
    move(p, true);
    active_ = false;
    auto done = done_;
    if (done) done(rect_);
  }
  void paint(QPainter& painter, const ViewMapping& mapping) const override {
    if (!active_) return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The outline is shown only during the drag, with rect_'s corners mapped to view coordinates
    // one by one.
    painter.drawEllipse(QRect(mapping.toView(rect_.topLeft()), mapping.toView(rect_.bottomRight())));
    painter.restore();
  }

 private:
  QSize image_;
  std::function<void(const QRect&)> done_;
  bool active_ = false;
  QPoint centre_;
  QRect rect_;
};

// QRect's right and bottom are inclusive, while edit::Rect's are exclusive, so a QRect from
// (10,20) to (29,39) becomes {10, 20, 30, 40}.
edit::Rect redEyeRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }
}  // namespace

// --- Fix red eye ------------------------------------------------------------------------------

RedEyePanel::RedEyePanel(EditorWindow* editor, MenuEntry entry)
    : BankPanel(editor, std::move(entry), {"Select saturation threshhold", "Select color range"},
                "Use left mouse button to draw ellipse to cover red eye area.  Move and resize as necessary to "
                "cover just the eye.") {
  // Both rows run from 0 to 100 and start at 50, and then the colour range row is moved to 75.
  bank_->initialise(0, 100, 50);
  bank_->setValue(1, 75);
  another_ = new QPushButton("Process another red eye", this);
  another_->setObjectName("processAnother");
  body()->addWidget(another_);
  connect(another_, &QPushButton::clicked, this, &RedEyePanel::processAnother);
  finish(true);
  // The divider is remembered and set to 1 while the panel is open; closingOwn puts it back only
  // if it is still 1.
  dividerBefore_ = view_->divider();
  view_->setDivider(1);
  setTool(std::make_unique<CentreBand>(QSize(editor_->document().width(), editor_->document().height()),
                                       [this](const QRect& r) { ellipseDrawn(r); }));
}

// There is a current ellipse only while the view's tool is a TrackingRect. During a band drag, or
// with no tool, this gives nullopt, so the preview and pushCurrent see no ellipse.
std::optional<QRect> RedEyePanel::current() const {
  if (auto* figure = dynamic_cast<TrackingRect*>(view_->tool())) return figure->rect();
  return std::nullopt;
}

void RedEyePanel::ellipseDrawn(const QRect& rect) {
  const QSize image(editor_->document().width(), editor_->document().height());
  // The band that reported goes a moment later, not from inside its own report.
  QTimer::singleShot(75, this, [this, rect, image] {
    auto figure = std::make_unique<TrackingRect>(rect, image, [this](const QRect&) {
      if (current()) refreshPreview();
    });
    figure->setEllipse(true);
    setTool(std::move(figure));
    refreshPreview();
  });
  // At this moment the band is still the tool, so this preview shows only the ellipses already
  // pushed.
  refreshPreview();
}

void RedEyePanel::newBand() {
  // New bands are also installed after the same 75 ms delay.
  QTimer::singleShot(75, this, [this] {
    setTool(std::make_unique<CentreBand>(QSize(editor_->document().width(), editor_->document().height()),
                                         [this](const QRect& r) { ellipseDrawn(r); }));
  });
}

// The base copy is in view coordinates, so each image rectangle is shifted by the visible area's
// corner and scaled by the zoom percentage. At zoom 200 with the visible left at 100, x = 150 maps
// to (150 - 100) * 200 / 100 = 100.
void RedEyePanel::refreshPreview() {
  const double zoom = view_->zoom();
  const QRect visible = view_->visibleSourceRect();
  auto toView = [&](edit::Rect r) {
    auto sx = [&](int x) { return static_cast<int>((x - visible.left()) * zoom / 100.0); };
    auto sy = [&](int y) { return static_cast<int>((y - visible.top()) * zoom / 100.0); };
    return edit::Rect{sx(r.left), sy(r.top), sx(r.right), sy(r.bottom)};
  };
  // The pushed eyes come first and the current one, at the live slider values, comes last, all
  // processed in that order on one copy.
  std::vector<edit::RedEyeParams> eyes;
  for (const edit::OperationRecord& record : runRecords())
    if (const auto* eye = std::get_if<edit::RedEyeParams>(&record.params)) eyes.push_back(*eye);
  if (std::optional<QRect> r = current()) eyes.push_back({redEyeRect(*r), bank_->value(0), bank_->value(1)});
  view_->setWorkingCopy(processed(view_->baseCopy(), [&](const edit::Raster& raster) {
    for (const edit::RedEyeParams& eye : eyes) edit::redEye(raster, toView(eye.rect), eye.threshold, eye.range);
  }));
}

bool RedEyePanel::pushCurrent() {
  std::optional<QRect> r = current();
  const CIDImage& image = editor_->document();
  // An ellipse is refused if it is absent or if its exclusive right or bottom edge reaches the
  // picture's width or height. On a picture 640 wide, right() may be at most 638.
  if (!r || r->left() < 0 || r->top() < 0 || r->right() + 1 >= image.width() || r->bottom() + 1 >= image.height())
    return false;
  // The record joins the panel's run; the document is changed only by accept.
  pushRunRecord(recordOf(edit::RedEyeParams{redEyeRect(*r), bank_->value(0), bank_->value(1)}));
  return true;
}

void RedEyePanel::processAnother() {
  // On failure the message is shown, but the tool is still cleared and a new band started, so the
  // refused ellipse is dropped.
  if (!pushCurrent()) editor_->reportMessage(kInvalidRedEye);
  view_->setTool(nullptr);
  refreshPreview();
  newBand();
}

bool RedEyePanel::accept() {
  // A current ellipse that fails the check is dropped without a message, and then each run record
  // is applied to the document in order.
  pushCurrent();
  for (const edit::OperationRecord& record : runRecords()) editor_->applyRecordNow(record);
  return true;
}

void RedEyePanel::resetControls() {
  bank_->initialise(0, 100, 50);
  bank_->setValue(1, 75);
  view_->setTool(nullptr);
  newBand();
}

void RedEyePanel::closingOwn() {
  // The divider goes back only if it still holds the value this panel set.
  if (view_->divider() == 1) view_->setDivider(dividerBefore_);
}

// --- the brush --------------------------------------------------------------------------------

BrushTool::BrushTool(QSize imageSize, Report report) : image_(imageSize), report_(std::move(report)) {}

// Negative coordinates are refused, while x up to the width and y up to the height are accepted.
bool BrushTool::accepted(QPoint p) const {
  return p.x() >= 0 && p.y() >= 0 && p.x() <= image_.width() && p.y() <= image_.height();
}

// A point outside the picture is slid along an edge by keeping one coordinate of the last point.
// With a width of 100 and the last point at (90,50), a pointer at (120,60) yields (90,60).
std::optional<QPoint> BrushTool::slide(QPoint p) const {
  if (accepted(p)) return p;
  if (!last_) return std::nullopt;
  if (accepted(QPoint(last_->x(), p.y()))) return QPoint(last_->x(), p.y());
  if (accepted(QPoint(p.x(), last_->y()))) return QPoint(p.x(), last_->y());
  return std::nullopt;
}

// With Shift held, the point snaps to the horizontal or vertical line through the anchor,
// whichever axis moved more; ties go vertical. With anchor (10,10) and point (30,15), the result
// is (30,10).
QPoint BrushTool::constrained(QPoint p) const {
  if (!anchor_ || !(modifiers & Qt::ShiftModifier)) return p;
  if (std::abs(p.y() - anchor_->y()) < std::abs(p.x() - anchor_->x())) return {p.x(), anchor_->y()};
  return {anchor_->x(), p.y()};
}

void BrushTool::press(QPoint p, Qt::KeyboardModifiers) {
  if (!accepted(p)) return;
  last_ = p;
  // In line mode, left by a release with Ctrl held, a press does not start a stroke. It reports a
  // move to the (optionally Shift-snapped) point, drawing a straight segment from the anchor, and
  // it ends line mode.
  if (lineMode_) {
    lineMode_ = false;
    p = constrained(p);
    down_ = true;
    if (report_) report_(kMove, p);
    return;
  }
  down_ = true;
  anchor_ = p;
  if (report_) report_(kPress, p);
}

// last_ follows the pointer even with the button up, so the cursor outline can be drawn, but moves
// are reported only during a stroke.
void BrushTool::move(QPoint p, bool buttonDown) {
  std::optional<QPoint> at = slide(p);
  if (!at) return;
  last_ = *at;
  if (buttonDown && down_ && report_) report_(kMove, *at);
}

void BrushTool::release(QPoint p) {
  if (!down_) return;
  down_ = false;
  // A release outside the picture is taken at the last accepted position.
  QPoint at = accepted(p) ? p : last_.value_or(p);
  // With Ctrl held, the stroke is not ended: the release point becomes the anchor of a pending
  // straight line, which the next press extends.
  if (modifiers & Qt::ControlModifier) {
    at = constrained(at);
    lineMode_ = true;
    anchor_ = at;
    if (report_) report_(kMove, at);
    return;
  }
  anchor_.reset();
  if (report_) report_(kRelease, at);
}

// Closes a stroke left open by a Ctrl release, reporting the release at the line's anchor.
void BrushTool::endLine() {
  if (!lineMode_) return;
  lineMode_ = false;
  QPoint at = anchor_.value_or(QPoint());
  anchor_.reset();
  if (report_) report_(kRelease, at);
}

void BrushTool::rightPress(QPoint p) {
  // A right press first closes any pending line, and then reports the click if it falls inside the
  // picture.
  endLine();
  if (accepted(p) && report_) report_(kRightClick, p);
}

void BrushTool::paint(QPainter& painter, const ViewMapping& mapping) const {
  if (!last_) return;
  painter.save();
  // XOR drawing keeps the outline visible on any colour. Line mode previews the segment from the
  // anchor at the brush width; otherwise a circle of the brush diameter follows the pointer.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  QPoint at = mapping.toView(*last_);
  if (lineMode_ && anchor_) {
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), size_));
    painter.drawLine(mapping.toView(*anchor_), at);
  } else {
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, size_ / 2, size_ / 2);
  }
  painter.restore();
}

// --- the brush size control ---------------------------------------------------------------

BrushSizeControl::BrushSizeControl(QWidget* parent) : QWidget(parent) {
  setObjectName("brushSize");
  setFixedHeight(kHeight);
  setToolTip("Selection Tool Hover prompt");
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setRange(5, 2 * (kHeight - 28));
  slider_->setSingleStep(1);
  slider_->setPageStep(1);
  slider_->setTickInterval((kHeight - 33) / 5 + 1);
  slider_->setTickPosition(QSlider::TicksAbove);
  slider_->setValue(size_);
  // A drag is reported once, on release: valueChanged ignores values while the thumb is held down.
  connect(slider_, &QSlider::sliderReleased, this, [this] {
    size_ = slider_->value();
    update();
    emit sizeChanged(size_);
  });
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    // Keys and clicks in the channel count as soon as they move it.
    if (slider_->isSliderDown()) return;
    size_ = value;
    update();
    emit sizeChanged(size_);
  });
}

void BrushSizeControl::paintEvent(QPaintEvent*) {
  const int side = height();
  // The slider sits to the right of a square of side equal to the height. In that square, a
  // preview circle of the brush size, capped at the square's side, is drawn.
  slider_->setGeometry(side + 4, 0, std::max(10, width() - side - 4), std::max(10, side - 28));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QPointF centre(side / 2.0, side / 2.0);
  const double radius = std::min(size_, side) / 2.0;
  painter.setBrush(QColor(0xA0, 0xA0, 0xA0));
  painter.drawEllipse(centre, radius, radius);
  // The pale fill is inset by 2 pixels, leaving a grey ring, and is skipped for radii of 2 or
  // less.
  if (radius > 2) {
    painter.setBrush(QColor(0xFF, 0xFF, 0xC0));  // 0xC0FFFF as blue-green-red
    painter.drawEllipse(centre, radius - 2, radius - 2);
  }
}

// --- Paint and Clone --------------------------------------------------------------------------

BrushPanel::BrushPanel(EditorWindow* editor, MenuEntry entry)
    : OperationPanel(editor, entry, entry.itemId == edit::kPaint) {
  // When clone() is true, the panel offers a start-position group; otherwise it offers a colour
  // group and sets the divider. The compare flag is set only for the paint item.
  auto* sizeGroup = new QGroupBox(clone() ? "Select size of clone tool" : "Select size of paint tool", this);
  auto* sizeColumn = new QVBoxLayout(sizeGroup);
  size_ = new BrushSizeControl(sizeGroup);
  sizeColumn->addWidget(size_);
  body()->addWidget(sizeGroup);
  auto* clearGroup = new QGroupBox("Transparency Control", this);
  auto* clearColumn = new QVBoxLayout(clearGroup);
  clearColumn->addWidget(wrappedLabel(clone() ? "Move the slider change the transparency"
                                              : "Move the slider change the transparency of the painted area ",
                                      clearGroup));
  transparency_ = new SliderBank({""}, clearGroup);
  transparency_->initialise(0, 100, 0);
  clearColumn->addWidget(transparency_);
  body()->addWidget(clearGroup);
  if (clone()) {
    auto* group = new QGroupBox("Select relative start position", this);
    auto* column = new QVBoxLayout(group);
    column->addWidget(wrappedLabel("Either the first left mouse button click or any right mouse button click will "
                                   "set/reset the  relative start position",
                                   group));
    auto* resetStart = new QPushButton("Click to reset start position", group);
    resetStart->setObjectName("resetStart");
    connect(resetStart, &QPushButton::clicked, this, &BrushPanel::resetStartPosition);
    column->addWidget(resetStart);
    body()->addWidget(group);
  } else {
    auto* group = new QGroupBox("Select color to paint", this);
    auto* column = new QVBoxLayout(group);
    column->addWidget(wrappedLabel("Right click in image to set color or use button to select color ", group));
    colour_ = new ColourButton(group);
    column->addWidget(colour_);
    body()->addWidget(group);
    dividerBefore_ = view_->divider();
    view_->setDivider(1);
  }
  auto* group = new QGroupBox("Image Mask", this);
  auto* grid = new QGridLayout(group);
  showMask_ = new QCheckBox("Show Mask", group);
  showMask_->setChecked(true);
  feathered_ = new QCheckBox("Feathered Edges", group);
  // The feather settings come from the view's mask memory, which is written back on every brush
  // event and on accept, so they carry over from one opening of the panel to the next. The width
  // is clamped to 0..100.
  feathered_->setChecked(view_->maskMemory().feathered);
  pixels_ = new QSpinBox(group);
  pixels_->setRange(0, 100);
  pixels_->setValue(std::clamp(view_->maskMemory().featherWidth, 0, 100));
  auto* update = new QPushButton("Update Mask", group);
  grid->addWidget(showMask_, 0, 0, 1, 2);
  grid->addWidget(feathered_, 1, 0, 1, 2);
  grid->addWidget(pixels_, 2, 0);
  grid->addWidget(new QLabel("Pixels", group), 2, 1);
  grid->addWidget(update, 3, 0, 1, 2);
  body()->addWidget(group);
  finish(true);
  view_->setShowMask(true);
  connect(showMask_, &QCheckBox::toggled, this, [this](bool on) { view_->setShowMask(on); });
  connect(update, &QPushButton::clicked, this, [this] { editor_->dispatch(30); });
  connect(size_, &BrushSizeControl::sizeChanged, this, [this](int value) {
    if (BrushTool* tool = brush()) tool->setSize(value);
  });
  // openCopy_ is the document as opened; reset, reject and reapplyRun all start again from it.
  openCopy_.copyFrom(editor_->document());
  auto tool = std::make_unique<BrushTool>(QSize(editor_->document().width(), editor_->document().height()),
                                          [this](BrushTool::Event event, QPoint p) { brushEvent(event, p); });
  // Later size changes reach the tool only while a BrushTool is the view's tool.
  tool->setSize(size_->size());
  setTool(std::move(tool));
}

BrushTool* BrushPanel::brush() const { return dynamic_cast<BrushTool*>(view_->tool()); }

int BrushPanel::widthInImage() const {
  // The size control is in view pixels, so it is divided by the zoom percentage, with a zoom under
  // 1 counted as 1 and a result of at least 1. A size of 20 gives 40 image pixels at zoom 50 and 5
  // at zoom 400.
  return std::max(1, static_cast<int>(size_->size() * 100.0 / std::max(1.0, view_->zoom())));
}

edit::OperationRecord BrushPanel::strokeRecord() const {
  const edit::MaskSettings mask{feathered_->isChecked(), pixels_->value(), view_->maskShapes()};
  if (clone()) {
    edit::CloneParams p;
    p.transparency = transparency_->value(0);
    p.width = widthInImage();
    // The clone offset is written only once a first press has set it.
    if (offset_) {
      p.offsetX = offset_->x();
      p.offsetY = offset_->y();
    }
    p.points = stroke_;
    p.mask = mask;
    return recordOf(p);
  }
  edit::PaintParams p;
  p.transparency = transparency_->value(0);
  p.color = colour_->colour();
  p.width = size_->size() * 100.0 / std::max(1.0, view_->zoom());
  p.points = stroke_;
  p.mask = mask;
  return recordOf(p);
}

void BrushPanel::drawSegment() {
  // A segment needs the stroke's starting state and at least two points.
  if (!strokeStart_ || stroke_.size() < 2) return;
  const edit::OperationRecord record = strokeRecord();
  edit::StrokeStyle style = clone() ? edit::cloneStyle(std::get<edit::CloneParams>(record.params))
                                    : edit::paintStyle(std::get<edit::PaintParams>(record.params));
  const std::vector<edit::MaskShape> shapes = view_->maskShapes();
  // The style points at a local vector of mask shapes that lives through the drawing call, and its
  // width is replaced by widthInImage.
  style.shapes = &shapes;
  style.width = widthInImage();
  // The segment goes straight into the document from the state captured at press, and the working
  // copy is then rebuilt from the base copy.
  edit::drawLiveSegment(edit::rasterOf(editor_->document()), *strokeStart_, stroke_, style);
  editor_->documentChanged();
  view_->setWorkingCopy(view_->baseCopy().copy());
}

void BrushPanel::brushEvent(BrushTool::Event event, QPoint p) {
  view_->maskMemory().feathered = feathered_->isChecked();
  view_->maskMemory().featherWidth = pixels_->value();
  const edit::Point point{p.x(), p.y()};
  switch (event) {
    case BrushTool::kRightClick:
      if (clone()) {
        source_ = p;
        offset_.reset();
      } else {
        // The colour of the displayed pixel under the pointer.
        const QImage& shown = view_->workingCopy();
        const QRect visible = view_->visibleSourceRect();
        // The image point is mapped to the shown working copy the same way the red eye preview
        // maps it, and then clamped to that copy. The colour is packed with red in the low byte.
        QPoint at(static_cast<int>((p.x() - visible.left()) * view_->zoom() / 100.0),
                  static_cast<int>((p.y() - visible.top()) * view_->zoom() / 100.0));
        if (!shown.isNull()) {
          at = QPoint(std::clamp(at.x(), 0, shown.width() - 1), std::clamp(at.y(), 0, shown.height() - 1));
          QColor c = shown.pixelColor(at);
          colour_->setColour(static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
                             (static_cast<std::uint32_t>(c.blue()) << 16));
        }
      }
      return;
    case BrushTool::kPress:
      if (clone()) {
        // A clone press without a source does nothing. The first press after a source is set fixes
        // the offset as the source minus the press, kept until a right click or reset: source
        // (100,100) and press (150,120) give (-50,-20).
        if (!source_) return;
        if (!offset_) offset_ = *source_ - p;
      }
      stroke_ = {point};
      // The document's raster at the press is captured as the stroke's starting state.
      strokeStart_.emplace(edit::rasterOf(editor_->document()));
      return;
    case BrushTool::kMove:
      // Moves are dropped before a press, once the stroke holds kMaxStrokePoints, or when they
      // repeat the last point.
      if (stroke_.empty() || stroke_.size() >= edit::kMaxStrokePoints || stroke_.back() == point) return;
      stroke_.push_back(point);
      drawSegment();
      return;
    case BrushTool::kRelease:
      endStroke(p);
      return;
  }
}

void BrushPanel::endStroke(QPoint p) {
  const edit::Point point{p.x(), p.y()};
  if (stroke_.empty()) {
    // A clone release without a source sets it.
    if (clone() && !source_) source_ = p;
    return;
  }
  // The release point is added if it is new, or if the stroke has only its press point, so a plain
  // click becomes a two-point stroke that drawSegment can draw.
  if ((!(stroke_.back() == point) || stroke_.size() == 1) && stroke_.size() < edit::kMaxStrokePoints) {
    stroke_.push_back(point);
    drawSegment();
  }
  // The document already holds the stroke: the record is pushed without being applied again.
  pushRunRecord(strokeRecord());
  strokeStart_.reset();
  stroke_.clear();
  view_->refresh();
}

void BrushPanel::resetStartPosition() {
  source_.reset();
  offset_.reset();
}

void BrushPanel::reapplyRun() {
  // The document is rebuilt as the opening copy with each run record applied again in order.
  editor_->document().copyFrom(openCopy_);
  for (const edit::OperationRecord& record : runRecords()) edit::applyRecord(editor_->document(), record);
  editor_->documentChanged();
  view_->setWorkingCopy(view_->baseCopy().copy());
}

bool BrushPanel::accept() {
  // Strokes are already in the document; accept only saves the mask settings.
  view_->maskMemory().feathered = feathered_->isChecked();
  view_->maskMemory().featherWidth = pixels_->value();
  return true;
}

void BrushPanel::rejectOwn() {
  // Restoring the opening copy drops every stroke drawn while the panel was open.
  editor_->document().copyFrom(openCopy_);
  editor_->documentChanged();
}

void BrushPanel::resetControls() {
  transparency_->initialise(0, 100, 0);
  // Reset sets transparency to 0 and the paint colour to 0xFFFFFF, and restores the document as
  // opened; any clone source and offset are kept.
  if (colour_) colour_->setColour(0xFFFFFF);
  editor_->document().copyFrom(openCopy_);
  editor_->documentChanged();
  view_->setWorkingCopy(view_->baseCopy().copy());
}

void BrushPanel::closingOwn() {
  if (!clone() && view_->divider() == 1) view_->setDivider(dividerBefore_);
}

}  // namespace vlm::editor
