// Base64 and quoted-printable: RFC vectors, the line rules of mail bodies, and round trips
// checked by independent decoders (coreutils base64, Python's binascii).
#include <gtest/gtest.h>

#include <random>

#include "ShareTestSupport.h"
#include "share/Base64.h"
#include "share/QuotedPrintable.h"

using namespace vlm;
using namespace sharetest;

namespace {

std::string allByteValues() {
  std::string bytes;
  // Gives all 256 byte values in order, so every possible byte passes through the encoders at
  // least once.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

std::string randomBytes(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  // A fixed seed makes the data identical on every run, so a failure can be reproduced.
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Splits only on CR LF, so a lone CR or LF stays inside a line. A trailing CR LF adds no empty
  // last element: "a\r\n" gives just "a".
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(text.substr(start, end - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : vectors) {
    EXPECT_EQ(base64Encode(plain), encoded) << plain;
    EXPECT_EQ(base64Decode(encoded), std::optional<std::string>(plain)) << encoded;
  }
}

TEST(Base64, EncodeHonoursCapacityAndWritesTheZeroOnlyWhenThereIsRoom) {
  const std::uint8_t input[] = {'a', 'b', 'c', 'd'};  // 4 bytes -> 8 characters
  struct Case {
    std::size_t capacity;
    int result;
    const char* expected;  // buffer content after the call, '#' = untouched
  };
  // The output needs 8 characters. With capacity 7 nothing is written, 8 holds the text without
  // its terminating zero, and only 9 also writes the zero.
  const Case cases[] = {
      {7, kBase64BufferTooSmall, "##########"},
      {8, 0, "YWJjZA==##"},
      {9, 0, "YWJjZA==\0#"},
  };
  for (const Case& c : cases) {
    char buffer[10];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    std::size_t length = 0;
    EXPECT_EQ(EncodeBase64(input, sizeof input, buffer, c.capacity, &length), c.result) << c.capacity;
    // length is 8 even in the failing case, so a caller learns the size it needs.
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(std::string(buffer, 10), std::string(c.expected, 10)) << c.capacity;
  }
}

TEST(Base64, ShortInputsGiveFourCharactersWithTheirFill) {
  const std::pair<std::string, std::string> cases[] = {{"", ""}, {"\xff", "/w=="}, {"\xff\xfe", "//4="},
                                                       {"\xff\xfe\xfd", "//79"}};
  for (const auto& [input, expected] : cases) EXPECT_EQ(base64Encode(input), expected);
}

TEST(Base64, LinesHold76CharactersEachEndedByCrLf) {
  struct Case {
    std::size_t bytes;
    std::vector<std::size_t> lineLengths;
  };
  // A line of 76 characters holds 57 input bytes. So 56 and 57 bytes both fill one line (56 with
  // padding), 58 spills 4 characters onto a second line, and 114 = 2 × 57 fills exactly two.
  const Case cases[] = {{0, {}}, {1, {4}}, {56, {76}}, {57, {76}}, {58, {76, 4}}, {114, {76, 76}}, {115, {76, 76, 4}}};
  for (const Case& c : cases) {
    std::string bytes = randomBytes(c.bytes, 7);
    std::string message = "prefix";
    AppendBase64Lines(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), message);
    ASSERT_EQ(message.substr(0, 6), "prefix");
    std::string body = message.substr(6);
    // A non-empty body must end with CR LF, so the last line is terminated as well.
    EXPECT_TRUE(body.empty() || body.substr(body.size() - 2) == "\r\n") << c.bytes;
    std::vector<std::size_t> lengths;
    for (const std::string& line : lines(body)) lengths.push_back(line.size());
    EXPECT_EQ(lengths, c.lineLengths) << c.bytes;
    std::string joined;
    for (const std::string& line : lines(body)) joined += line;
    EXPECT_EQ(joined, base64Encode(bytes));
  }
}

TEST(Base64, AgreesWithCoreutilsOnEveryByteValueAndRandomData) {
  std::string bytes = allByteValues() + randomBytes(100000, 11);
  std::string ours;
  AppendBase64Lines(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), ours);
  // coreutils wraps at 76 with bare LF; turning each LF into CR LF gives the form expected from
  // the mail encoder.
  CommandResult coreutils = runCommand({"base64", "-w", "76"}, bytes);
  ASSERT_EQ(coreutils.status, 0);
  std::string expected;
  for (char c : coreutils.out) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ours, expected);
  EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
}

TEST(Base64, StrictDecodingRefusesMalformedText) {
  // The table covers: a padded group missing a character, text after padding, a character outside
  // the alphabet, all padding, a trailing line break or space, three pad characters, and a pad
  // inside a group.
  const char* bad[] = {"Zg=", "Zg==Zg==", "Z!==", "====", "Zm9v\r\n", "Zm9v ", "Z===", "Zm=v"};
  for (const char* text : bad) EXPECT_FALSE(base64Decode(text).has_value()) << text;
}

struct QpCase {
  std::string input;
  std::string expected;
};

TEST(QuotedPrintable, LineRulesAndEscapes) {
  const std::string a72(72, 'a'), a73(73, 'a'), a74(74, 'a');
  // = becomes =3D. A line-start dot is escaped, and so is a line-start "From" followed by a space,
  // but not "From" alone or "Fromage". A space before CR LF or at the end becomes =20. Lone CR or
  // LF, control and high bytes are hex-escaped. Example: 72 a's then "=x" keeps =3D whole on a
  // 75-character line, adds a soft break, and puts x on the next line.
  const QpCase cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"a=b", "a=3Db"},
      {".start", "=2Estart"},
      {"From here", "=46rom here"},
      {"From", "From"},
      {"Fromage", "Fromage"},
      {"x\r\n.dot", "x\r\n=2Edot"},
      {"x\r\nFrom y", "x\r\n=46rom y"},
      {"mid.dot From ", "mid.dot From=20"},
      {"trail \r\nx", "trail=20\r\nx"},
      {"end ", "end=20"},
      {"two  spaces", "two  spaces"},
      {"\xe9t\xe9", "=E9t=E9"},
      {"\x7f\t\x01", "=7F=09=01"},
      {"lone\nfeed", "lone=0Afeed"},
      {"lone\rreturn", "lone=0Dreturn"},
      {a73 + "\r\nnext", a73 + "\r\nnext"},
      {a74 + "\r\n", a73 + "=\r\na\r\n"},
      {a73, a73 + "=\r\n"},
      {a72 + "=x", a72 + "=3D=\r\nx"},
      {a73 + ".x", a73 + "=\r\n=2Ex"},
      {a73 + "From x", a73 + "=\r\n=46rom x"},
      {a72 + " b", a72 + " =\r\nb"},
  };
  for (const QpCase& c : cases) {
    EXPECT_EQ(EncodeQuotedPrintable(c.input), c.expected) << '"' << c.input << '"';
    // QuotedPrintableLength must predict the exact encoded size, soft breaks included.
    EXPECT_EQ(QuotedPrintableLength(c.input), c.expected.size()) << '"' << c.input << '"';
  }
}

TEST(QuotedPrintable, PythonDecodesEveryOutputBackAndNoLineExceeds76) {
  std::vector<std::string> inputs = {allByteValues(), std::string(500, 'x'), std::string(300, ' '),
                                     std::string(200, '='), "line\r\n.\r\nFrom me\r\n \r\n"};
  // The alphabet is made of characters that trigger rules (spaces, =, dots, line ends, F, a high
  // byte), so rules collide often in the random texts.
  std::string alphabet = "ab =.\r\nF\xe9";
  std::mt19937 generator(5);
  for (int i = 0; i < 40; ++i) {
    std::string text;
    std::size_t length = generator() % 400;
    for (std::size_t k = 0; k < length; ++k) text += alphabet[generator() % alphabet.size()];
    inputs.push_back(text);
  }
  TempDir dir;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    std::string encoded = EncodeQuotedPrintable(inputs[i]);
    for (const std::string& line : lines(encoded)) EXPECT_LE(line.size(), 76u) << "input " << i;
    writeFile(dir.file("in" + std::to_string(i)), inputs[i]);
    writeFile(dir.file("qp" + std::to_string(i)), encoded);
  }
  // Python decodes each encoded file, compares it with its source, and prints the indices that
  // differ, so "[]" means every input round-tripped.
  std::string script =
      "import binascii,sys\n"
      "d=sys.argv[1]; n=int(sys.argv[2]); bad=[]\n"
      "for i in range(n):\n"
      "  src=open('%s/in%d'%(d,i),'rb').read(); qp=open('%s/qp%d'%(d,i),'rb').read()\n"
      "  if binascii.a2b_qp(qp)!=src: bad.append(i)\n"
      "print(bad)\n";
  CommandResult r = runCommand({"/usr/bin/python3", "-c", script, dir.path, std::to_string(inputs.size())});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "[]\n");
}

}  // namespace
