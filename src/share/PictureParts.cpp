/*
 * Turns inline pictures and attachment entries into the MIME parts of an outgoing message. For
 * each picture, the MailPictureSource fits it to its requested size and writes it as a JPEG
 * temporary file, which is read back, base64 encoded and appended under the related boundary
 * (inline) or the mixed boundary (attachment). An attachment entry carries its size as a " (WxH)"
 * suffix: makeAttachmentEntry writes it and parseAttachmentEntry reads it. The first picture that
 * cannot be produced is reported once and ends the loop, but the closing boundaries are still
 * appended.
 */
#include "PictureParts.h"

#include <unistd.h>

#include <cassert>
#include <cstdint>

#include "Base64.h"
#include "MailTempFile.h"

namespace vlm {
namespace {

// Decimal digits at the start of text, 0 when there are none; stops before an overflow.
int leadingNumber(std::string_view text) {
  int value = 0;
  for (char c : text) {
    // At most 9 digits are read, because 99999999 * 10 + 9 still fits an int. Example:
    // "1234567890" gives 123456789.
    if (c < '0' || c > '9' || value > 99999999) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The picture as JPEG bytes, by way of a temporary file that is deleted right after reading.
bool fittedJpegBytes(MailPictureSource& source, const std::string& fileName, MailPictureKind kind, int width,
                     int height, std::vector<std::uint8_t>& bytes) {
  // A size that is not positive, or a photo the source does not have, fails before any temporary
  // file is made.
  if (width <= 0 || height <= 0 || !source.hasPhoto(fileName)) return false;
  std::string path = makeMailTempFile(source.libraryFolder());
  if (path.empty()) return false;
  bool written = source.writeFittedJpeg(fileName, kind, width, height, path);
  ReadWholeFileResult read = written ? ReadWholeFile(path, bytes) : kReadWholeFileFailed;
  // The temporary file is deleted whether the write and the read succeeded or not.
  unlink(path.c_str());
  return written && read == kReadWholeFileDone && !bytes.empty();
}

// A photo's name comes from the library file; in a header parameter it must neither end the
// quoted value nor break the line.
std::string parameterName(const std::string& fileName) {
  std::string name = fileName + ".jpg";
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || c == '"' || c == 127) c = '_';
  return name;
}

}  // namespace

std::string makeAttachmentEntry(const std::string& fileName, int width, int height) {
  return fileName + " (" + std::to_string(width) + "x" + std::to_string(height) + ")";
}

std::optional<AttachmentRequest> parseAttachmentEntry(std::string_view entry) {
  // The last "(" is used, so parentheses in the name stay in it: "a (1) (640x400)" gives "a (1)",
  // 640 and 400.
  std::size_t open = entry.rfind('(');
  if (open == std::string_view::npos) return std::nullopt;
  AttachmentRequest request;
  // Drops the space that makeAttachmentEntry puts before "("; when "(" comes first, the name is
  // empty.
  request.fileName = std::string(entry.substr(0, open == 0 ? 0 : open - 1));
  std::string_view size = entry.substr(open + 1);
  request.width = leadingNumber(size);
  std::size_t x = size.find('x');
  // Without an "x" the height is 0, and fittedJpegBytes then refuses the picture.
  request.height = x == std::string_view::npos ? 0 : leadingNumber(size.substr(x + 1));
  return request;
}

void AppendInlinePictureParts(std::string& message, int inlineCount, const std::vector<InlinePicture>& pictures,
                              MailPictureSource& source, const MimeBoundarySet& boundaries,
                              const MailPrompts& prompts) {
  assert(inlineCount == static_cast<int>(pictures.size()));
  (void)inlineCount;
  for (const InlinePicture& picture : pictures) {
    std::vector<std::uint8_t> jpeg;
    if (!fittedJpegBytes(source, picture.fileName, MailPictureKind::Display, picture.width, picture.height, jpeg)) {
      prompts.tell(kPictureRetrievalError);
      // Later pictures are not attempted; the closing boundaries below are still written.
      break;
    }
    const std::string name = parameterName(picture.fileName);
    message += "\r\n";
    message += "--" + boundaries.related + "\r\n";
    message += "Content-Type: image/jpeg;\r\n        name=\"" + name + "\"\r\n";
    message += "        name=\"" + name + "\"\r\n";
    message += "Content-Transfer-Encoding: base64\r\nContent-Disposition: inline;";
    message += "\r\n";
    message += "Content-ID: <" + picture.contentId + ">\r\n";
    message += "\r\n";
    AppendBase64Lines(jpeg.data(), jpeg.size(), message);
  }
  // Closes the related boundary and then the alternative one, which BuildMessageHeaders opened.
  message += "\r\n";
  message += "--" + boundaries.related + "--\r\n";
  message += "\r\n";
  message += "--" + boundaries.alternative + "--\r\n";
}

void AppendAttachmentParts(std::string& message, int attachmentCount, MailPictureSource& source,
                           const MimeBoundarySet& boundaries, const std::vector<std::string>& entries,
                           const MailPrompts& prompts) {
  assert(attachmentCount == static_cast<int>(entries.size()));
  (void)attachmentCount;
  for (const std::string& entry : entries) {
    std::optional<AttachmentRequest> request = parseAttachmentEntry(entry);
    std::vector<std::uint8_t> jpeg;
    if (!request || !fittedJpegBytes(source, request->fileName, MailPictureKind::Best, request->width,
                                     request->height, jpeg)) {
      prompts.tell(kPictureRetrievalError);
      break;
    }
    const std::string name = parameterName(request->fileName);
    message += "\r\n";
    message += "--" + boundaries.mixed + "\r\n";
    message += "Content-Type: image/jpeg;\r\n        name=\"" + name +
               "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: inline;\r\n        filename=\"" +
               name + "\"\r\n\r\n";
    AppendBase64Lines(jpeg.data(), jpeg.size(), message);
  }
  message += "\r\n";
  // Closes the mixed boundary that BuildMessageHeaders opens when there are attachments.
  message += "--" + boundaries.mixed + "--\r\n";
}

}  // namespace vlm
