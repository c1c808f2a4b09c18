// vlmtool layout list LIB | get LIB NAME OUT | put LIB NAME STREAM | dump STREAM | encode JSON OUT
// Stored print layouts and their stream. dump prints one JSON array with an object per record:
//   {"class": "CDrawObj|CDrawRect|CDrawText|CDrawImage", "position": [l,t,r,b], "tracking": [l,t,r,b],
//    "picture_shape": n, "outline_on": n, "pen": {"style","width_x","width_y","color"}, "fill_on": n,
//    "brush": {"style","color","hatch"}, "kind": n, "corner": [w,h], "text": s, "text_color": n,
//    "font": {...}, "crop_mode": n, "crop": [l,t,r,b], "cropped_size": [w,h], "full": [l,t,r,b],
//    "photo_name": s}
// with the keys a class does not have left out; encode takes the same JSON (a missing key keeps
// the new object's default) and refuses what the stream reader would refuse.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "JsonWriter.h"
#include "LibraryText.h"
#include "StoredLayout.h"
#include "ToolSupport.h"
#include "editor/io/Json.h"
#include "engine/LibraryStore.h"
#include "layout/stream/LayoutStorage.h"
#include "layout/stream/LayoutStream.h"

namespace vlmtool {

namespace {

using vlm::layout::DrawClass;
using vlm::layout::DrawRecord;
using vlm::layout::PageRect;

// Writes the bytes to path, replacing any existing file. Returns 0 on success; otherwise it
// returns failure's result after printing the reason, so callers treat any nonzero value as
// failure.
int writeOut(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return failure(path + ": " + std::strerror(errno));
  // An empty vector skips fwrite and still leaves an empty file. Otherwise every byte must be
  // written for the write to count.
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose always runs, even after a short write. Its result is checked too, because buffered data
  // can still fail to reach the file when it closes.
  ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : failure(path + ": write failed");
}

// Emits key as a four-number array in the order left, top, right, bottom, which is the same order
// rectOf reads back.
void rect(JsonWriter& json, const char* key, const PageRect& r) {
  json.key(key);
  json.beginArray();
  for (std::int32_t v : {r.left, r.top, r.right, r.bottom}) json.number(v);
  json.endArray();
}

void pair(JsonWriter& json, const char* key, std::int32_t a, std::int32_t b) {
  json.key(key);
  json.beginArray();
  json.number(a);
  json.number(b);
  json.endArray();
}

void field(JsonWriter& json, const char* key, std::int64_t v) {
  json.key(key);
  json.number(v);
}

// Emits one record as a JSON object. The keys depend on the class: every class gets the position,
// tracking, pen and brush fields; every class but CDrawObj adds kind and corner; CDrawText adds
// text and font; CDrawImage adds the crop fields. These are exactly the keys RecordParser::parse
// accepts for each class, so dump output can be fed back to encode.
void dumpRecord(JsonWriter& json, const DrawRecord& d) {
  json.beginObject();
  json.key("class");
  // Strings in a record are ISO-8859-1 bytes, so they go through the writer's Latin-1 path rather
  // than being copied as raw bytes.
  json.latin1(vlm::layout::className(d.drawClass));
  rect(json, "position", d.position);
  rect(json, "tracking", d.tracking);
  field(json, "picture_shape", d.pictureShape);
  field(json, "outline_on", d.outlineOn);
  json.key("pen");
  json.beginObject();
  field(json, "style", d.penStyle);
  field(json, "width_x", d.penWidthX);
  field(json, "width_y", d.penWidthY);
  field(json, "color", d.penColor);
  json.endObject();
  field(json, "fill_on", d.fillOn);
  json.key("brush");
  json.beginObject();
  field(json, "style", d.brushStyle);
  field(json, "color", d.brushColor);
  field(json, "hatch", d.brushHatch);
  json.endObject();
  // CDrawImage also gets kind and corner here, because only CDrawObj lacks them.
  if (d.drawClass != DrawClass::Obj) {
    field(json, "kind", d.kind);
    pair(json, "corner", d.cornerWidth, d.cornerHeight);
  }
  if (d.drawClass == DrawClass::Text) {
    json.key("text");
    json.latin1(d.text);
    field(json, "text_color", d.textColor);
    const vlm::layout::LogFont& f = d.font;
    json.key("font");
    json.beginObject();
    field(json, "height", f.height);
    field(json, "width", f.width);
    field(json, "escapement", f.escapement);
    field(json, "orientation", f.orientation);
    field(json, "weight", f.weight);
    field(json, "italic", f.italic);
    field(json, "underline", f.underline);
    field(json, "strike_out", f.strikeOut);
    field(json, "charset", f.charSet);
    field(json, "out_precision", f.outPrecision);
    field(json, "clip_precision", f.clipPrecision);
    field(json, "quality", f.quality);
    field(json, "pitch_and_family", f.pitchAndFamily);
    json.key("face_name");
    json.latin1(f.faceName);
    json.endObject();
  }
  if (d.drawClass == DrawClass::Image) {
    field(json, "crop_mode", d.cropMode);
    rect(json, "crop", d.crop);
    pair(json, "cropped_size", d.croppedWidth, d.croppedHeight);
    rect(json, "full", d.full);
    json.key("photo_name");
    json.latin1(d.photoName);
  }
  json.endObject();
}

// Reads JSON members into a record, refusing keys the class does not have and numbers that do
// not fit their field.
class RecordParser {
 public:
  // The parser keeps a reference to the caller's error string, so that string must outlive the
  // parser. Every failure message is written there.
  explicit RecordParser(std::string& error) : error_(error) {}

  // Fills d from one JSON record. It returns false with error_ set on the first problem: a
  // non-object, a missing or unknown class, a key the class does not have, a value that does not
  // fit, or a fault recordFault finds in the finished record.
  bool parse(const vlm::edit::JsonValue& object, DrawRecord& d) {
    if (object.kind != vlm::edit::JsonValue::Kind::Object) return fail("each record must be an object");
    const vlm::edit::JsonValue* cls = object.member("class");
    if (!cls || cls->kind != vlm::edit::JsonValue::Kind::String) return fail("a record without \"class\"");
    bool known = false;
    for (DrawClass c : {DrawClass::Obj, DrawClass::Rect, DrawClass::Text, DrawClass::Image})
      if (cls->text == vlm::layout::className(c)) d.drawClass = c, known = true;
    if (!known) return fail("unknown class " + cls->text);
    // Class defaults are set before the members are read, so any text, font or kind given in the
    // JSON replaces them. A missing key keeps the default.
    if (d.drawClass == DrawClass::Text) {
      d.kind = vlm::layout::kTextBox;
      d.text = vlm::layout::kPlaceholderText;
      d.font = vlm::layout::defaultTextFont();
    }
    if (d.drawClass == DrawClass::Image) d.kind = vlm::layout::kPicture;
    // These flags gate the class-specific keys below. A key that belongs to another class falls
    // through to the final else and is refused.
    bool rectLike = d.drawClass != DrawClass::Obj;
    bool text = d.drawClass == DrawClass::Text, image = d.drawClass == DrawClass::Image;
    // Members are applied in JSON order. A key that appears twice is assigned twice, so the later
    // value wins.
    for (const vlm::edit::JsonMember& m : object.members) {
      const std::string& k = m.key;
      const vlm::edit::JsonValue& v = m.value;
      bool ok = true;
      if (k == "class") continue;
      else if (k == "position") ok = rectOf(v, d.position);
      else if (k == "tracking") ok = rectOf(v, d.tracking);
      else if (k == "picture_shape") ok = number(v, d.pictureShape);
      else if (k == "outline_on") ok = number(v, d.outlineOn);
      else if (k == "fill_on") ok = number(v, d.fillOn);
      else if (k == "pen")
        ok = members(v, {{"style", [&](auto& x) { return number(x, d.penStyle); }},
                         {"width_x", [&](auto& x) { return number(x, d.penWidthX); }},
                         {"width_y", [&](auto& x) { return number(x, d.penWidthY); }},
                         {"color", [&](auto& x) { return number(x, d.penColor); }}});
      else if (k == "brush")
        ok = members(v, {{"style", [&](auto& x) { return number(x, d.brushStyle); }},
                         {"color", [&](auto& x) { return number(x, d.brushColor); }},
                         {"hatch", [&](auto& x) { return number(x, d.brushHatch); }}});
      else if (rectLike && k == "kind") ok = number(v, d.kind);
      else if (rectLike && k == "corner") ok = pairOf(v, d.cornerWidth, d.cornerHeight);
      else if (text && k == "text") ok = latin1(v, d.text);
      else if (text && k == "text_color") ok = number(v, d.textColor);
      else if (text && k == "font") ok = font(v, d.font);
      else if (image && k == "crop_mode") ok = number(v, d.cropMode);
      else if (image && k == "crop") ok = rectOf(v, d.crop);
      else if (image && k == "cropped_size") ok = pairOf(v, d.croppedWidth, d.croppedHeight);
      else if (image && k == "full") ok = rectOf(v, d.full);
      else if (image && k == "photo_name") ok = latin1(v, d.photoName);
      else return fail("\"" + k + "\" is not a field of " + cls->text);
      // latin1 and members set a specific message through fail before returning false. The plain
      // number checks set none, so the generic message names the key instead. This relies on
      // error_ being empty when parse starts.
      if (!ok) return fail(error_.empty() ? "\"" + k + "\" does not fit its field" : error_);
    }
    // The whole-record check runs only after every member is in place, so it sees the final values
    // rather than a half-filled record.
    std::string fault = vlm::layout::recordFault(d);
    if (!fault.empty()) return fail(fault);
    return true;
  }

 private:
  using Setter = std::function<bool(const vlm::edit::JsonValue&)>;

  bool fail(const std::string& why) {
    error_ = why;
    return false;
  }

  // Accepts only a JSON number that is a whole value and fits in T. It never calls fail, so the
  // caller chooses the message.
  template <typename T>
  bool number(const vlm::edit::JsonValue& v, T& out) {
    if (v.kind != vlm::edit::JsonValue::Kind::Number) return false;
    double n = v.number;
    // Truncating through int64 and comparing back rejects fractions. For example, 2.5 becomes 2,
    // and 2.0 differs from 2.5, so the value is refused.
    if (n != static_cast<double>(static_cast<std::int64_t>(n))) return false;
    auto i = static_cast<std::int64_t>(n);
    // Range check against T itself. If T were std::uint8_t, 255 would pass and 256 or -1 would
    // fail.
    if (i < std::int64_t(std::numeric_limits<T>::min()) || i > std::int64_t(std::numeric_limits<T>::max()))
      return false;
    out = static_cast<T>(i);
    return true;
  }

  // Needs an array of exactly four numbers that fit the rect's fields. A failing item may leave
  // the earlier corners already changed, but parse then fails anyway.
  bool rectOf(const vlm::edit::JsonValue& v, PageRect& r) {
    return v.kind == vlm::edit::JsonValue::Kind::Array && v.items.size() == 4 && number(v.items[0], r.left) &&
           number(v.items[1], r.top) && number(v.items[2], r.right) && number(v.items[3], r.bottom);
  }

  bool pairOf(const vlm::edit::JsonValue& v, std::int32_t& a, std::int32_t& b) {
    return v.kind == vlm::edit::JsonValue::Kind::Array && v.items.size() == 2 && number(v.items[0], a) &&
           number(v.items[1], b);
  }

  // A JSON string is UTF-8, and the record holds ISO-8859-1. Any character from U+0100 up is
  // refused with its own message.
  bool latin1(const vlm::edit::JsonValue& v, std::string& out) {
    if (v.kind != vlm::edit::JsonValue::Kind::String) return false;
    std::optional<std::string> text = latin1FromUtf8(v.text);
    if (!text) return fail("a text outside ISO-8859-1 / Latin-1");
    out = *text;
    return true;
  }

  // Applies a nested object's members through the matching setters. Names not in the list are
  // refused. Names the JSON leaves out keep the field's current value. An empty object changes
  // nothing and succeeds.
  bool members(const vlm::edit::JsonValue& v, const std::vector<std::pair<std::string, Setter>>& setters) {
    if (v.kind != vlm::edit::JsonValue::Kind::Object) return false;
    for (const vlm::edit::JsonMember& m : v.members) {
      bool found = false;
      for (const auto& [name, set] : setters) {
        if (m.key != name) continue;
        found = true;
        // This message replaces whatever the setter wrote, including latin1's message for
        // face_name.
        if (!set(m.value)) return fail("\"" + m.key + "\" does not fit its field");
      }
      if (!found) return fail("\"" + m.key + "\" is not a member here");
    }
    return true;
  }

  bool font(const vlm::edit::JsonValue& v, vlm::layout::LogFont& f) {
    return members(v, {{"height", [&](auto& x) { return number(x, f.height); }},
                       {"width", [&](auto& x) { return number(x, f.width); }},
                       {"escapement", [&](auto& x) { return number(x, f.escapement); }},
                       {"orientation", [&](auto& x) { return number(x, f.orientation); }},
                       {"weight", [&](auto& x) { return number(x, f.weight); }},
                       {"italic", [&](auto& x) { return number(x, f.italic); }},
                       {"underline", [&](auto& x) { return number(x, f.underline); }},
                       {"strike_out", [&](auto& x) { return number(x, f.strikeOut); }},
                       {"charset", [&](auto& x) { return number(x, f.charSet); }},
                       {"out_precision", [&](auto& x) { return number(x, f.outPrecision); }},
                       {"clip_precision", [&](auto& x) { return number(x, f.clipPrecision); }},
                       {"quality", [&](auto& x) { return number(x, f.quality); }},
                       {"pitch_and_family", [&](auto& x) { return number(x, f.pitchAndFamily); }},
                       {"face_name", [&](auto& x) { return latin1(x, f.faceName); }}});
  }

  std::string& error_;
};

// Reads and decodes a layout stream file. On either failure the reason is printed and the result
// is empty, so the caller only needs to return kExitFailure.
std::optional<std::vector<DrawRecord>> readStreamFile(const std::string& path) {
  std::string error;
  auto bytes = readWholeFile(path, error);
  if (!bytes) {
    failure(error);
    return std::nullopt;
  }
  auto records = vlm::layout::readLayoutStream(*bytes, error);
  if (!records) failure(path + ": not a layout stream: " + error);
  return records;
}

// positional[0] is the subcommand word, so LIB is positional[1]. Each stored name is Latin-1 and
// is printed as UTF-8, one per line.
ExitStatus list(const Arguments& args) {
  if (args.positional.size() != 2) return usage();
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibrary(args.positional[1], false)) return failure(store.lastError());
  for (const std::string& name : vlm::layout::layoutNames(store)) std::printf("%s\n", utf8FromLatin1(name).c_str());
  return flushedOutput();
}

ExitStatus get(const Arguments& args) {
  if (args.positional.size() != 4) return usage();
  std::string name = args.positional[2];
  // The name is converted to the library's Latin-1 text for the lookup, and the original UTF-8
  // argument is passed alongside it.
  if (!toLibraryText(name, "Layout name")) return kExitFailure;
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibrary(args.positional[1], false)) return failure(store.lastError());
  std::vector<std::uint8_t> stream;
  if (!fetchStoredLayout(store, name, args.positional[2], stream)) return kExitFailure;
  // writeOut returns 0 on success, which is why the result is inverted here.
  return writeOut(args.positional[3], stream) ? kExitFailure : kExitOk;
}

ExitStatus put(const Arguments& args) {
  if (args.positional.size() != 4) return usage();
  std::string name = args.positional[2];
  if (!toLibraryText(name, "Layout name")) return kExitFailure;
  // The emptiness check comes after the conversion; it cannot reject any text the conversion
  // accepts.
  if (name.empty()) return failure("Layout name must be provided");
  std::string error;
  auto bytes = readWholeFile(args.positional[3], error);
  if (!bytes) return failure(error);
  // The stream is decoded before the library is opened for writing, so a bad file fails without
  // touching the library.
  if (!vlm::layout::readLayoutStream(*bytes, error)) return failure(args.positional[3] + ": not a layout stream: " + error);
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibraryForWriting(args.positional[1])) return failure(store.lastError());
  // Any existing entry with this name, of whatever kind, blocks the store.
  if (store.VLM_FindEntry(name, false)) return failure("File name is already in use, please select another");
  if (!vlm::layout::storeLayout(store, name, *bytes, error)) return failure(error);
  store.VLM_CloseLibrary();
  return kExitOk;
}

// Prints the whole stream as one JSON array on a single line, with each record in stream order.
ExitStatus dump(const Arguments& args) {
  if (args.positional.size() != 2) return usage();
  auto records = readStreamFile(args.positional[1]);
  if (!records) return kExitFailure;
  JsonWriter json;
  json.beginArray();
  for (const DrawRecord& d : *records) dumpRecord(json, d);
  json.endArray();
  // The JSON is written with fwrite at its exact length rather than through a format string.
  std::fwrite(json.text().data(), 1, json.text().size(), stdout);
  std::fputc('\n', stdout);
  return flushedOutput();
}

ExitStatus encode(const Arguments& args) {
  if (args.positional.size() != 3) return usage();
  std::string error;
  auto bytes = readWholeFile(args.positional[1], error);
  if (!bytes) return failure(error);
  // The JSON bytes are parsed in place, as a view over the file's buffer.
  auto document = vlm::edit::parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                       error);
  if (!document) return failure(args.positional[1] + ": " + error);
  if (document->kind != vlm::edit::JsonValue::Kind::Array) return failure(args.positional[1] + ": not a JSON array");
  std::vector<DrawRecord> records;
  RecordParser parser(error);
  // Each item gets a freshly constructed record, so a missing key keeps that record's default.
  for (const vlm::edit::JsonValue& item : document->items) {
    DrawRecord d;
    if (!parser.parse(item, d))
      return failure(args.positional[1] + ": record " + std::to_string(records.size() + 1) + ": " + error);
    records.push_back(std::move(d));
  }
  // OUT is written only after every record has parsed, so a bad record leaves no output file.
  return writeOut(args.positional[2], vlm::layout::writeLayoutStream(records)) ? kExitFailure : kExitOk;
}

}  // namespace

ExitStatus runLayout(const Arguments& args) {
  // No options are accepted here. Each handler checks its own positional count, and that count
  // includes the subcommand word.
  if (args.positional.empty() || !args.options.empty()) return usage();
  const std::string& what = args.positional[0];
  if (what == "list") return list(args);
  if (what == "get") return get(args);
  if (what == "put") return put(args);
  if (what == "dump") return dump(args);
  if (what == "encode") return encode(args);
  return usage();
}

}  // namespace vlmtool
