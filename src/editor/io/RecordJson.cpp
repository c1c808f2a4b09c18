/*
 * Turns parsed JSON into operation records. recordFromJson starts from the type's default record
 * and lets the Fill visitor read each field of the active parameter struct through a Reader. The
 * Reader then rejects any key that no field asked for. It writes only the first fault into the
 * caller's error string and lets later reads run without replacing it. historyFromText checks each
 * array item's type, keys and step around one recordFromJson call and puts the item's 1-based
 * position before any fault.
 */
#include "RecordJson.h"

#include <cmath>
#include <cstdlib>

namespace vlm::edit {

namespace {

using Kind = JsonValue::Kind;

// Reads typed fields from one parameter object and notes each key it asks for, so finish() can
// find members that no field claimed. It keeps references to the object and to the error string,
// which must outlive it.
class Reader {
 public:
  Reader(const JsonValue& params, std::string& error) : params_(params), error_(error) {}

  bool fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return false;
  }
  bool ok() const { return error_.empty(); }

  // The key is noted whether or not the object has it; finish() needs only the names that were
  // asked for.
  const JsonValue* find(const char* key) {
    used_.push_back(key);
    return params_.member(key);
  }

  // true and false read as 1 and 0. Numbers must be whole and within ±2147483647, so 3.0 passes,
  // while 3.5 and -2147483648 fail.
  static bool toInt(const JsonValue& v, int& out) {
    if (v.kind == Kind::Bool) {
      out = v.boolean ? 1 : 0;
      return true;
    }
    if (v.kind != Kind::Number || v.number != std::trunc(v.number) || std::fabs(v.number) > 2147483647.0) return false;
    out = static_cast<int>(v.number);
    return true;
  }

  // A missing key leaves out at its default; a present key of the wrong kind sets the error and
  // also leaves out unchanged.
  void integer(const char* key, int& out) {
    if (const JsonValue* v = find(key); v && !toInt(*v, out)) fail(std::string("\"") + key + "\" must be a whole number");
  }
  // Read through integer(), so true, false or any whole number is accepted, and every non-zero
  // value means true.
  void flag(const char* key, bool& out) {
    int value = out ? 1 : 0;
    integer(key, value);
    out = value != 0;
  }
  void real(const char* key, double& out) {
    if (const JsonValue* v = find(key)) {
      if (v->kind == Kind::Number)
        out = v->number;
      else
        fail(std::string("\"") + key + "\" must be a number");
    }
  }
  void text(const char* key, std::string& out) {
    if (const JsonValue* v = find(key)) {
      if (v->kind == Kind::String)
        out = v->text;
      else
        fail(std::string("\"") + key + "\" must be a string");
    }
  }
  void color(const char* key, std::uint32_t& out) {
    const JsonValue* v = find(key);
    if (!v) return;
    // A whole number from 0 to 4294967295 is taken as it is. Otherwise the value must be a string
    // of "0x" followed by one to eight hex digits, so "0xFF" gives 255.
    if (v->kind == Kind::Number && v->number == std::trunc(v->number) && v->number >= 0 && v->number <= 4294967295.0) {
      out = static_cast<std::uint32_t>(v->number);
      return;
    }
    if (v->kind == Kind::String && v->text.size() > 2 && v->text.size() <= 10 && v->text[0] == '0' &&
        (v->text[1] == 'x' || v->text[1] == 'X')) {
      char* end = nullptr;
      unsigned long value = std::strtoul(v->text.c_str() + 2, &end, 16);
      // *end == 0 means strtoul read every character after "0x". A leading sign or space is turned
      // away separately, because strtoul would skip or accept it.
      if (end && *end == 0 && v->text[2] != '-' && v->text[2] != '+' && v->text[2] != ' ') {
        out = static_cast<std::uint32_t>(value);
        return;
      }
    }
    fail(std::string("\"") + key + "\" must be a colour (0x00BBGGRR)");
  }
  void rect(Rect& r) {
    integer("left", r.left);
    integer("top", r.top);
    integer("right", r.right);
    integer("bottom", r.bottom);
  }

  // out is cleared only after the kind and count checks pass, so those failures keep the defaults.
  // A bad point found later leaves out partly filled, with the error set.
  bool pointList(const JsonValue& v, std::vector<Point>& out, std::size_t limit) {
    if (v.kind != Kind::Array) return fail("points must be an array of [x, y]");
    if (v.items.size() > limit) return fail("too many points (at most " + std::to_string(limit) + ")");
    out.clear();
    for (const JsonValue& p : v.items) {
      Point point;
      if (p.kind != Kind::Array || p.items.size() != 2 || !toInt(p.items[0], point.x) || !toInt(p.items[1], point.y))
        return fail("a point must be [x, y] with whole numbers");
      out.push_back(point);
    }
    return true;
  }
  void points(const char* key, std::vector<Point>& out) {
    if (const JsonValue* v = find(key)) pointList(*v, out, kMaxStrokePoints);
  }

  // Shape keys are checked inline, not through find(), so they never count among the parameter
  // object's known keys. Shapes are added after any the defaults hold. Reading stops at the first
  // shape with a fault, and that shape is not added.
  void mask(MaskSettings& m) {
    flag("feathered", m.feathered);
    integer("feather_width", m.featherWidth);
    const JsonValue* v = find("shapes");
    if (!v) return;
    if (v->kind != Kind::Array) {
      fail("shapes must be an array");
      return;
    }
    if (v->items.size() > kMaxMaskShapes) {
      fail("too many shapes");
      return;
    }
    for (const JsonValue& s : v->items) {
      if (s.kind != Kind::Object) {
        fail("a shape must be an object");
        return;
      }
      MaskShape shape;
      for (const auto& [key, value] : s.members) {
        if (key == "tool") {
          if (!toInt(value, shape.tool) || shape.tool < 0 || shape.tool > 2) fail("a shape's tool must be 0, 1 or 2");
        } else if (key == "mode") {
          if (!toInt(value, shape.mode) || !(shape.mode == 2 || shape.mode == 3 || shape.mode == 4 || shape.mode == -1))
            fail("a shape's mode must be 2, 3, 4 or -1");
        } else if (key == "points") {
          pointList(value, shape.points, kMaxFreehandPoints);
        } else {
          fail("unknown shape key \"" + key + "\"");
        }
      }
      // Checked only after all of the shape's keys are read, so "points" may come before or after
      // "tool" and "mode".
      if (shape.mode != kModeInvert && shape.tool != kToolFreehand && shape.points.size() != 2)
        fail("a rectangle or ellipse shape needs two points");
      if (!ok()) return;
      m.shapes.push_back(std::move(shape));
    }
  }

  // Must run after every field has been read. The first member whose key matches no asked-for name
  // fails; each check scans the whole list of names.
  bool finish() {
    for (const auto& [key, value] : params_.members) {
      bool known = false;
      for (const char* u : used_) known = known || key == u;
      if (!known) return fail("unknown parameter \"" + key + "\"");
    }
    return ok();
  }

 private:
  const JsonValue& params_;
  std::string& error_;
  std::vector<const char*> used_;
};

// One overload per parameter struct; std::visit calls the one the record holds. Area types read
// their inner values and their mask from the same flat object, so for BrightenAreaParams the keys
// light, mid, dark, contrast, feathered, feather_width and shapes are all top-level.
struct Fill {
  Reader& r;
  void operator()(BrightnessContrastParams& p) {
    r.integer("light", p.light);
    r.integer("mid", p.mid);
    r.integer("dark", p.dark);
    r.integer("contrast", p.contrast);
  }
  void operator()(ColorBalanceParams& p) {
    r.integer("red", p.red);
    r.integer("green", p.green);
    r.integer("blue", p.blue);
  }
  void operator()(CropParams& p) { r.rect(p.rect); }
  void operator()(BrightenAreaParams& p) {
    (*this)(p.values);
    r.mask(p.mask);
  }
  void operator()(RedEyeParams& p) {
    r.rect(p.rect);
    r.integer("threshold", p.threshold);
    r.integer("range", p.range);
  }
  void operator()(CloneParams& p) {
    r.integer("transparency", p.transparency);
    r.integer("width", p.width);
    r.integer("offset_x", p.offsetX);
    r.integer("offset_y", p.offsetY);
    r.points("points", p.points);
    r.mask(p.mask);
  }
  void operator()(DefocusParams& p) {
    r.integer("shape", p.shape);
    r.rect(p.rect);
    r.integer("corner_width", p.cornerWidth);
    r.integer("corner_height", p.cornerHeight);
    r.integer("amount", p.amount);
    r.flag("soft_edges", p.softEdges);
  }
  void operator()(SharpenBlurAreaParams& p) {
    r.integer("amount", p.amount);
    r.mask(p.mask);
  }
  void operator()(FadeParams& p) {
    r.rect(p.rect);
    r.integer("corner_width", p.cornerWidth);
    r.integer("corner_height", p.cornerHeight);
    r.integer("shape", p.shape);
    r.color("color", p.color);
  }
  void operator()(SharpenBlurParams& p) { r.integer("amount", p.amount); }
  void operator()(ColorInAreaParams& p) {
    (*this)(p.values);
    r.mask(p.mask);
  }
  void operator()(AutoAdjustParams& p) {
    r.integer("saturation", p.saturation);
    r.integer("brightness", p.brightness);
  }
  void operator()(GrayScaleParams&) {}
  void operator()(TextParams& p) {
    r.rect(p.rect);
    r.text("font", p.font);
    r.integer("weight", p.weight);
    r.flag("italic", p.italic);
    r.integer("size", p.size);
    r.color("color", p.color);
    r.text("text", p.text);
    limitTextParams(p);
  }
  void operator()(PaintParams& p) {
    r.integer("transparency", p.transparency);
    r.color("color", p.color);
    r.real("width", p.width);
    r.points("points", p.points);
    r.mask(p.mask);
  }
  void operator()(ResizeParams& p) {
    r.integer("box_width", p.boxWidth);
    r.integer("box_height", p.boxHeight);
  }
  void operator()(HslParams& p) {
    r.integer("hue", p.hue);
    r.integer("saturation", p.saturation);
    r.integer("lightness", p.lightness);
  }
  void operator()(HslInAreaParams& p) {
    (*this)(p.values);
    r.mask(p.mask);
  }
  void operator()(RotateParams& p) { r.integer("angle", p.angle); }
};

}  // namespace

std::optional<OperationRecord> recordFromJson(int type, const JsonValue& params, std::string& error) {
  OperationRecord record;
  if (!makeDefaultRecord(type, record)) {
    error = "unknown operation type " + std::to_string(type);
    return std::nullopt;
  }
  if (params.kind != Kind::Object) {
    error = "parameters must be an object";
    return std::nullopt;
  }
  // Cleared before reading because fail() writes only into an empty string.
  error.clear();
  Reader reader(params, error);
  std::visit(Fill{reader}, record.params);
  // Mirror shares RotateParams. Its angle is forced to 0 after reading, so an "angle" key is
  // accepted and then ignored.
  if (type == kMirror) std::get<RotateParams>(record.params).angle = 0;
  if (!reader.finish()) return std::nullopt;
  return record;
}

std::optional<OperationRecord> recordFromParamsText(int type, std::string_view text, std::string& error) {
  std::optional<JsonValue> json = parseJson(text, error);
  if (!json) return std::nullopt;
  return recordFromJson(type, *json, error);
}

std::optional<std::vector<OperationRecord>> historyFromText(std::string_view text, std::string& error) {
  std::optional<JsonValue> json = parseJson(text, error);
  if (!json) return std::nullopt;
  if (json->kind != Kind::Array) {
    error = "a history must be an array of records";
    return std::nullopt;
  }
  if (json->items.size() > kMaxHistoryRecords) {
    error = "too many records";
    return std::nullopt;
  }
  std::vector<OperationRecord> records;
  for (std::size_t i = 0; i < json->items.size(); ++i) {
    const JsonValue& item = json->items[i];
    std::string where = "record " + std::to_string(i + 1) + ": ";
    const JsonValue* type = item.kind == Kind::Object ? item.member("type") : nullptr;
    int id = 0;
    // The type is a string or a whole number under 10^6 in size. A number is passed as its decimal
    // text, so 10 and "10" name the same type. A result of 0 means no type matched.
    if (type && type->kind == Kind::String) id = recordTypeFromText(type->text);
    if (type && type->kind == Kind::Number && type->number == std::trunc(type->number) && std::fabs(type->number) < 1e6)
      id = recordTypeFromText(std::to_string(static_cast<int>(type->number)));
    if (!id) {
      error = where + "unknown or missing \"type\"";
      return std::nullopt;
    }
    for (const auto& [key, value] : item.members)
      if (key != "type" && key != "params" && key != "step") {
        error = where + "unknown key \"" + key + "\"";
        return std::nullopt;
      }
    // Used when "params" is absent: an empty object passes every check and leaves each field at
    // the type's default.
    static const JsonValue empty{JsonValue::Kind::Object, false, 0, {}, {}, {}};
    const JsonValue* params = item.member("params");
    std::optional<OperationRecord> record = recordFromJson(id, params ? *params : empty, error);
    if (!record) {
      error = where + error;
      return std::nullopt;
    }
    // step is optional. When present, it must be a whole number from 0 to 10^6, so the int
    // conversion cannot overflow.
    if (const JsonValue* step = item.member("step")) {
      if (step->kind != Kind::Number || step->number != std::trunc(step->number) || step->number < 0 ||
          step->number > 1e6) {
        error = where + "\"step\" must be a whole number from 0";
        return std::nullopt;
      }
      record->step = static_cast<int>(step->number);
    }
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace vlm::edit
