/*
 * Writes the text/plain and text/html alternatives of a message, both quoted-printable. In the
 * HTML, each inline picture's placeholder character becomes an img tag with a cid reference; in
 * the plain text, "[Image]" is placed after that character. The pictures are handled from the
 * highest position down. The HTML is then escaped by EscapeHtmlBody, which leaves the inserted
 * tags alone, and both parts share one charset label taken from textCharset.
 */
#include "MessageBodies.h"

#include <algorithm>

#include "HeaderText.h"
#include "QuotedPrintable.h"

namespace vlm {
namespace {

constexpr std::string_view kPictureTagStart = "<img SRC=";

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  // Each search resumes after the last replacement, so replaced text is never scanned again.
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start)).append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string escapeLessThan(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The picture tags inserted before escaping start with "<img SRC=" and are kept intact; every
    // other "<" is escaped.
    if (text[i] == '<' && text.substr(i, kPictureTagStart.size()) != kPictureTagStart) {
      out += "&lt;";
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string escapeSpaceRuns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each space that is followed by another becomes "&#160;", and the last space of a run stays
    // plain, so three spaces give "&#160;&#160; ".
    if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
      out += "&#160;";
      continue;
    }
    out += text[i];
  }
  return out;
}

void insertByDescendingPosition(std::vector<InlinePicture*>& ordered, InlinePicture* picture) {
  auto at = ordered.begin();
  while (at != ordered.end() && (*at)->position >= picture->position) ++at;
  ordered.insert(at, picture);
}

}  // namespace

std::string EscapeHtmlBody(std::string_view text) {
  // The ampersand goes first; otherwise the entities added by the later steps would be escaped a
  // second time.
  std::string html = replaceAll(text, "&", "&amp;");
  html = escapeLessThan(html);
  html = escapeSpaceRuns(html);
  return replaceAll(html, "\r\n", "<br />");
}

void BuildMessageBodies(std::string& message, int inlineCount, std::string_view body,
                        std::vector<InlinePicture>& pictures, const MimeBoundarySet& boundaries,
                        std::vector<InlinePicture*>& orderedPictures) {
  std::string plain(body);
  std::string html(body);

  for (InlinePicture& picture : pictures) {
    // The content identifier is the shared prefix followed by the picture's position.
    picture.contentId = boundaries.contentIdPrefix + std::to_string(picture.position);
    insertByDescendingPosition(orderedPictures, &picture);
  }
  // Highest position first, so that the positions still to come stay valid. A picture whose
  // position lies past the text (the body changed under it) gets its tag at the end.
  for (const InlinePicture* picture : orderedPictures) {
    std::size_t at = std::min(picture->position, html.size());
    std::string tag = "<img SRC=\"cid:" + picture->contentId + "\"" + " border=0>";
    // The tag replaces the placeholder character. Example: body "ab#c" with a picture at 2 gives
    // "ab<img ...>c".
    html = html.substr(0, at) + tag + (at < html.size() ? html.substr(at + 1) : std::string());
    std::size_t plainAt = std::min(picture->position + 1, plain.size());
    // The plain text keeps the placeholder and gets "[Image]" after it, so the same body gives
    // "ab#[Image]c".
    plain.insert(plainAt, "[Image]");
  }

  // Pure ASCII keeps the labels it always had; other bytes are labelled with what they are, the
  // same in both parts and in the page's meta, so that readers show the letters that were typed.
  std::string charset = textCharset(body);
  std::string partCharset = charset.empty() ? "us-ascii" : charset;
  std::string pageCharset = charset.empty() ? "iso-8859-1" : charset;

  message += "Content-Type: text/plain; charset=" + partCharset + "\r\nContent-Transfer-Encoding: quoted-printable\r\n";
  message += "\r\n";
  AppendQuotedPrintable(plain, message);
  message += "\r\n";
  message += "\r\n";
  message += "--" + boundaries.alternative + "\r\n";

  // With inline pictures the HTML is wrapped in a related part whose picture parts come later, so
  // the related and alternative boundaries are left open here.
  if (inlineCount > 0) {
    message += "Content-Type: multipart/related;\r\n";
    message += "        boundary=\"" + boundaries.related + "\"\r\n";
    message += "\r\n";
    message += "--" + boundaries.related + "\r\n";
  }

  message += "Content-Type: text/html; charset=" + partCharset + "\r\nContent-Transfer-Encoding: quoted-printable\r\n";
  message += "\r\n";
  std::string page =
      "<!doctype html public \"-//w3c//dtd html 4.0 transitional//en\">\r\n"
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + pageCharset + "\">\r\n"
      "</head>\r\n"
      "<body>\r\n" +
      EscapeHtmlBody(html) + "\r\n</body></html>\r\n";
  AppendQuotedPrintable(page, message);

  // Without inline pictures the alternative part is closed right after the HTML.
  if (inlineCount == 0) {
    message += "\r\n";
    message += "--" + boundaries.alternative + "--\r\n";
  }
}

}  // namespace vlm
