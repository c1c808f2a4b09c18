#include "ListExifData.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ExifMessages.h"
#include "ListDirectory.h"

namespace vlm::exif {

namespace {

constexpr std::uint8_t kMarker = 255, kStartOfImage = 216, kFirstApp = 224, kApp1 = 225;
constexpr std::size_t kSegmentHead = 10;  // marker, code, length, first 6 data bytes
constexpr std::uint32_t kChainStep = 1000;

const char* const kCameraInformation = "Inbedded Camera Information";

bool endsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  auto tail = name.substr(name.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i]) return false;
  return true;
}

std::string header(const char* directory, int number = -1) {
  char text[160];
  if (number < 0)
    std::snprintf(text, sizeof text, "%30s<=>%s", kCameraInformation, directory);
  else
    std::snprintf(text, sizeof text, "%30s<=>%s%d", kCameraInformation, directory, number);
  return text;
}

const char* jpegDirectoryName(int n) {
  if (n == 0) return "Image File Directory(\"IFD\") for Main Image";
  if (n == 1) return "Image File Directory(\"IFD\") for Imbedded Thumbnail Image";
  return "Image File Directory(\"IFD\") for Unknown Image";
}

// The chained directories from the header's first offset. A JPEG counts them from 0 with the
// directory's kind in its header line; a TIFF from 1 with its number, and its blank line before
// the first directory has key 0 - 1, which puts it last.
bool listChain(const ExifData& data, ExifList& list, bool tiff) {
  ExifWalk walk(data, list);
  std::uint32_t offset = ReadNumber(data, 4, 4);
  bool listed = false;
  for (std::uint32_t n = 0; walk.canList(offset); ++n) {
    const std::uint32_t base = kChainStep * n;
    if (tiff || n >= 1) list.insert(" ", base - 1);
    list.insert(tiff ? header("Image File Directory(\"IFD\") for Image #", int(n + 1)) : header(jpegDirectoryName(int(n))),
                base);
    walk.ListDirectory(offset, base);
    listed = true;
    offset = walk.nextDirectory(offset);
    if (offset == 0) break;
  }
  return listed;
}

bool fail(ExifList& list, const char* message) {
  list.insert(message, 0);
  return false;
}

}  // namespace

ExifSource exifSourceFor(std::string_view name) {
  if (endsWith(name, "jpg") || endsWith(name, "jpeg")) return ExifSource::Jpeg;
  if (endsWith(name, "tif") || endsWith(name, "tiff")) return ExifSource::Tiff;
  return ExifSource::None;
}

bool ListExifFromJpeg(std::span<const std::uint8_t> file, ExifList& list) {
  // The start-of-image marker is looked for in whole byte pairs from the file's start.
  std::size_t at = 0;
  for (;; at += 2) {
    if (at + 2 > file.size()) return fail(list, msg::kNotJpeg);
    if (file[at] == kMarker && file[at + 1] == kStartOfImage) break;
  }
  at += 2;
  std::uint32_t length = 0;
  for (;;) {
    if (file.size() - at < kSegmentHead) return fail(list, msg::kNoExif);
    const std::uint8_t* head = file.data() + at;
    if (head[0] != kMarker || head[1] < kFirstApp) return fail(list, msg::kNoExif);
    length = std::uint32_t(head[2]) << 8 | head[3];
    if (head[1] == kApp1 && std::memcmp(head + 4, "Exif", 5) == 0) break;
    at += std::size_t{length} + 2;
    if (at > file.size()) return fail(list, msg::kNoExif);
  }
  // The segment's length counts itself and "Exif\0\0"; what follows is the TIFF structure,
  // seen as a reader of the whole segment length into a zeroed buffer would see it.
  if (length < 8 || file.size() - at - kSegmentHead < length - 8) return fail(list, msg::kReadError);
  ExifData data;
  data.bytes = file.subspan(at + kSegmentHead, length - 8);
  data.zeroTail = 8;
  data.order = ReadNumber(data, 0, 1) == 'M' ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
  return listChain(data, list, false);
}

bool ListExifFromTiff(std::span<const std::uint8_t> file, ExifList& list) {
  // Directory offsets are 32 bits: nothing past 4 GiB can be reached.
  if (file.size() > 0xFFFFFFFFu) file = file.first(0xFFFFFFFFu);
  if (file.size() < 8) return fail(list, msg::kReadError);
  ExifData data;
  data.bytes = file;
  if (file[0] == 'M' && file[1] == 'M' && file[2] == 0 && file[3] == '*')
    data.order = ByteOrder::BigEndian;
  else if (file[0] == 'I' && file[1] == 'I' && file[2] == '*' && file[3] == 0)
    data.order = ByteOrder::LittleEndian;
  else
    return fail(list, msg::kReadError);
  return listChain(data, list, true);
}

bool ListExifData(std::span<const std::uint8_t> file, std::string_view name, ExifList& list) {
  switch (exifSourceFor(name)) {
    case ExifSource::Jpeg: return ListExifFromJpeg(file, list);
    case ExifSource::Tiff: return ListExifFromTiff(file, list);
    default: return false;
  }
}

bool ListExifData(const std::string& path, ExifList& list) {
  if (exifSourceFor(path) == ExifSource::None) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(list, msg::kCannotOpen);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(list, msg::kCannotOpen);
  }
  // Mapped rather than read: only the pages the walk touches are read, and a large file needs
  // no buffer of its size.
  const std::size_t size = std::size_t(info.st_size);
  void* mapped = nullptr;
  if (size > 0) {
    mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
      ::close(fd);
      return fail(list, errno == ENOMEM ? msg::kTooLarge : msg::kReadError);
    }
  }
  ::close(fd);
  bool listed = ListExifData(std::span(static_cast<const std::uint8_t*>(mapped), size), path, list);
  if (mapped) ::munmap(mapped, size);
  return listed;
}

}  // namespace vlm::exif
