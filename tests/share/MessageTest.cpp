// The message builder: time stamps, recipients, the header block, the text and HTML bodies and
// the picture parts; whole messages are parsed by Python's email package.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <regex>

#include "ShareTestSupport.h"
#include "share/HeaderText.h"
#include "share/MailRecipients.h"
#include "share/MessageBodies.h"
#include "share/MessageHeaders.h"
#include "share/MailTempFile.h"
#include "share/PictureParts.h"

using namespace vlm;
using namespace sharetest;

namespace {

// 2024-03-05 07:08:09 UTC plus the given milliseconds.
MailClock::time_point fixedTime(int milliseconds) {
  // A fixed instant plus the given milliseconds. The tests then pick the time zone with ZoneGuard,
  // so the local fields are known.
  return MailClock::from_time_t(1709622489) + std::chrono::milliseconds(milliseconds);
}

// Sets TZ for the guard's lifetime, then restores the earlier value or removes TZ if there was
// none. tzset makes the C library reread TZ; without it, local time could keep the old zone.
// Nested guards undo in reverse order because destructors run last-in, first-out.
struct ZoneGuard {
  std::string saved;
  bool had;
  explicit ZoneGuard(const char* zone) {
    const char* old = std::getenv("TZ");
    had = old != nullptr;
    if (had) saved = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (had) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
};

// Fixed boundaries and picture identifier prefix, so built headers can be compared as exact text.
// They are listed as mixed, alternative, related, then the identifier prefix.
MimeBoundarySet fixedBoundaries() {
  return {"---BoundaryMixed---M", "---BoundaryAltern--A", "---BoundaryRelated-R", "Image-P"};
}

// The first twelve digits are the local month, day, two-digit year, hour, minute and second. The
// millisecond count follows without padding, so 0 adds "0" (13 digits), 45 adds "45" and 999 adds
// "999" (15 digits).
TEST(MailTimestamp, LocalDigitsThenMillisecondsWithoutLeadingZeros) {
  ZoneGuard zone("UTC");
  const std::pair<int, const char*> cases[] = {
      {0, "0305240708090"}, {7, "0305240708097"}, {45, "03052407080945"}, {999, "030524070809999"}};
  for (auto [ms, expected] : cases) EXPECT_EQ(MakeMailTimestamp(fixedTime(ms)), expected);
  // "XST-2" is a POSIX zone two hours east of UTC, so the hour field reads 09 instead of 07. This
  // inner guard is destroyed first, returning to UTC before the outer one restores the original.
  ZoneGuard east("XST-2");
  EXPECT_EQ(MakeMailTimestamp(fixedTime(5)), "0305240908095");
}

// MakeBoundarySet reads the real clock, so only the shape is checked: a fixed prefix followed by a
// 13- to 15-digit stamp.
TEST(MailTimestamp, BoundarySetHasFixedPrefixesAndFreshStamps) {
  MimeBoundarySet set = MakeBoundarySet();
  const std::regex stamp("[0-9]{13,15}");
  const std::pair<const std::string*, std::string> parts[] = {{&set.mixed, "---BoundaryMixed---"},
                                                              {&set.alternative, "---BoundaryAltern--"},
                                                              {&set.related, "---BoundaryRelated-"},
                                                              {&set.contentIdPrefix, "Image-"}};
  for (const auto& [value, prefix] : parts) {
    ASSERT_EQ(value->substr(0, prefix.size()), prefix);
    EXPECT_TRUE(std::regex_match(value->substr(prefix.size()), stamp)) << *value;
  }
  // Each boundary's prefix, as made, is 19 characters: its stamp starts right after them.
  for (const std::string* boundary : {&set.mixed, &set.alternative, &set.related})
    EXPECT_EQ(boundary->find_first_of("0123456789"), 19u) << *boundary;
}

// The time and -0000 are in UTC whatever TZ holds. The name in brackets is the zone's daylight
// name when it has a daylight rule, even on a day when standard time applies. That is why the CET
// zone shows CEST, while EST5 has no rule and shows EST. The 500 milliseconds do not appear.
TEST(MailTimestamp, DateLineIsUtcWithTheDaylightNameWhenTheZoneHasOne) {
  const std::pair<const char*, const char*> zones[] = {
      {"UTC0", "Date: Tue, 05 Mar 2024 07:08:09 -0000 (UTC)\r\n"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "Date: Tue, 05 Mar 2024 07:08:09 -0000 (CEST)\r\n"},
      {"EST5", "Date: Tue, 05 Mar 2024 07:08:09 -0000 (EST)\r\n"},
  };
  for (auto [tz, expected] : zones) {
    ZoneGuard zone(tz);
    EXPECT_EQ(MakeDateLine(fixedTime(500)), expected) << tz;
  }
}

// Pieces are split at semicolons and line breaks, leading spaces are dropped, and empty pieces
// vanish. A bare address needs an '@' with a dot after it and no space anywhere. "@x.y" passes
// with nothing before the '@', while "a.b@c" and a trailing space both fail.
TEST(Recipients, SplittingAndTheBareAddressTest) {
  EXPECT_EQ(splitRecipientNames("a@b.c; d@e.f\n  g@h.i;;\r\n;"),
            (std::vector<std::string>{"a@b.c", "d@e.f", "g@h.i"}));
  EXPECT_TRUE(splitRecipientNames(" ;\n ; ").empty());
  const std::pair<const char*, bool> pieces[] = {
      {"joe@example.com", true}, {"joe@host", false},  {"joe.example.com", false}, {"joe@example.com ", false},
      {"Joe Bloggs", false},     {"a b@c.d", false},   {"a.b@c", false},           {"@x.y", true},
  };
  for (auto [piece, valid] : pieces) EXPECT_EQ(isBareAddress(piece), valid) << piece;
}

TEST(Recipients, UnresolvedNamesAreAskedAboutInOneQuestion) {
  struct Case {
    bool askUser;
    bool answerYes;
    int result;
    std::vector<std::string> addresses;
    int questions;
  };
  const Case cases[] = {
      {true, true, kResolveDone, {"a@b.c", "d@e.f"}, 1},
      {true, false, kResolveUserCancelled, {"a@b.c", "d@e.f"}, 1},
      {false, false, kResolveDone, {"a@b.c", "Joe Bloggs", "d@e.f", "x@y.z "}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    MailPrompts prompts;
    prompts.askYesNo = [&](const std::string& text) {
      asked.push_back(text);
      return c.answerYes;
    };
    std::vector<MailRecipient> recipients{{kTo, "kept@x.y", "kept@x.y"}};
    int result = ResolveRecipients("a@b.c;Joe Bloggs; d@e.f;x@y.z ", kCc, recipients, c.askUser, prompts);
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(recipients.size(), c.addresses.size() + 1);
    EXPECT_EQ(recipients[0].address, "kept@x.y");
    for (std::size_t i = 0; i < c.addresses.size(); ++i) {
      EXPECT_EQ(recipients[i + 1].address, c.addresses[i]);
      EXPECT_EQ(recipients[i + 1].name, c.addresses[i]);
      EXPECT_EQ(recipients[i + 1].recipientClass, kCc);
    }
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(c.questions));
    if (c.questions) {
      EXPECT_EQ(asked[0],
                "The following names could not be resolved:\nJoe Bloggs; x@y.z \nEnter Yes to send without these "
                "names or No to cancel");
    }
  }
}

// UTC0 fixes the Date line, and the prompt records each question and answers Yes. Fixed boundaries
// and 12 ms make the stamp 03052407080912, which starts the Message-Id. The third argument stays 0
// throughout.
struct HeaderFixture : ::testing::Test {
  ZoneGuard zone{"UTC0"};
  std::string message;
  std::vector<std::string> addresses;
  std::vector<std::string> asked;
  MailPrompts prompts;
  void SetUp() override {
    prompts.askYesNo = [this](const std::string& text) {
      asked.push_back(text);
      return true;
    };
  }
  int build(const MessageHeaderFields& fields, int attachments) {
    return BuildMessageHeaders(message, addresses, 0, attachments, fields, fixedBoundaries(), prompts, fixedTime(12));
  }
};

// With no attachments the top type is multipart/alternative. Each address is written in angle
// brackets, the second To address goes on a continuation line after a comma, and the block ends
// with the first part's boundary opened. The sender comes first in addresses, followed by each
// recipient.
TEST_F(HeaderFixture, AlternativeHeaderBlockWithTwoToRecipients) {
  EXPECT_EQ(build({"me@home.org", "a@b.c; d@e.f", "", "Holiday", "me@home.org"}, 0), kResolveDone);
  EXPECT_EQ(message,
            "Message-Id: <03052407080912me@home.org>\r\n"
            "From: <me@home.org>\r\n"
            "To: <a@b.c>,\r\n"
            "         <d@e.f>\r\n"
            "Subject: Holiday\r\n"
            "Date: Tue, 05 Mar 2024 07:08:09 -0000 (UTC)\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/alternative;\r\n"
            "        boundary=\"---BoundaryAltern--A\"\r\n"
            "X-Priority: 3\r\n"
            "\r\n"
            "This is a multi-part message in MIME format\r\n"
            "\r\n"
            "-----BoundaryAltern--A\r\n");
  EXPECT_EQ(addresses, (std::vector<std::string>{"me@home.org", "a@b.c", "d@e.f"}));
}

// Two attachments make the top type multipart/mixed, with the alternative part nested in its first
// part. The empty subject leaves the Subject line out altogether, and Cc follows To.
TEST_F(HeaderFixture, MixedHeaderBlockWithCcAndNoSubject) {
  build({"me@home.org", "a@b.c", "c@d.e", "", "me@home.org"}, 2);
  EXPECT_NE(message.find("To: <a@b.c>\r\nCc: <c@d.e>\r\nDate: "), std::string::npos) << message;
  EXPECT_EQ(message.find("Subject:"), std::string::npos);
  std::string tail = message.substr(message.find("MIME-Version"));
  EXPECT_EQ(tail,
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed;\r\n"
            "        boundary=\"---BoundaryMixed---M\"\r\n"
            "X-Priority: 3\r\n"
            "\r\n"
            "This is a multi-part message in MIME format\r\n"
            "\r\n"
            "-----BoundaryMixed---M\r\n"
            "Content-Type: multipart/alternative;\r\n"
            "        boundary=\"---BoundaryAltern--A\"\r\n"
            "\r\n"
            "-----BoundaryAltern--A\r\n");
  EXPECT_EQ(addresses, (std::vector<std::string>{"me@home.org", "a@b.c", "c@d.e"}));
}

// "Joe Bloggs" is not a bare address, so one question is asked. After No, the call returns
// kResolveUserCancelled, there is no From line, and only the recipient's address was collected.
TEST_F(HeaderFixture, UnresolvedSenderLeavesOutTheFromLineAndAnswerNoCancels) {
  prompts.askYesNo = [this](const std::string& text) {
    asked.push_back(text);
    return false;
  };
  EXPECT_EQ(build({"Joe Bloggs", "a@b.c", "", "", "me@home.org"}, 0), kResolveUserCancelled);
  EXPECT_EQ(message.find("From:"), std::string::npos);
  EXPECT_EQ(addresses, (std::vector<std::string>{"a@b.c"}));
  EXPECT_EQ(asked.size(), 1u);
}

// CR and LF in the subject each become a space, so "\r\n" gives two spaces and "\n" one. All the
// text stays on the Subject line.
TEST_F(HeaderFixture, LineBreaksInTheSubjectCannotStartHeadersOfTheirOwn) {
  build({"me@home.org", "a@b.c", "", "Hi\r\nBcc: victim@x.y\nX: 1", "me@home.org"}, 0);
  EXPECT_NE(message.find("Subject: Hi  Bcc: victim@x.y X: 1\r\n"), std::string::npos) << message;
}

// '&' is replaced first, so "&lt;" typed by the user becomes "&amp;lt;" and is not read as an
// escape. '<' becomes "&lt;" except in a tag written like the body builder's "<img SRC=" form; an
// uppercase "<IMG" is escaped. In a run of spaces all but the last become "&#160;". CRLF becomes
// "<br />", while a lone LF, quotes and '>' stay as they are.
TEST(HtmlBody, EscapingPassesInTheirOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"a & b", "a &amp; b"},
      {"x<y", "x&lt;y"},
      {"<img SRC=\"cid:1\" border=0>", "<img SRC=\"cid:1\" border=0>"},
      {"<IMG src=x>", "&lt;IMG src=x>"},
      {"a   b", "a&#160;&#160; b"},
      {"a  b", "a&#160; b"},
      {"one\r\ntwo\nthree", "one<br />two\nthree"},
      {"\"q\" > 'r'", "\"q\" > 'r'"},
      {"&lt;", "&amp;lt;"},
  };
  for (auto [text, expected] : cases) EXPECT_EQ(EscapeHtmlBody(text), expected) << text;
}

// Tags are inserted from the highest position down, so an earlier insertion never shifts a later
// position. ordered follows that order, 12 then 5. Each identifier is the prefix plus the position
// and is written into the caller's own pictures.
TEST(Bodies, PictureTagsGoInFromTheHighestPosition) {
  // Picture characters at 5 and 12, listed by the composer in the order 5, 12.
  std::string body = "Look #. And #!";
  std::vector<InlinePicture> pictures = {{"first", 320, 200, 5, ""}, {"second", 320, 200, 12, ""}};
  std::vector<InlinePicture*> ordered;
  std::string message;
  BuildMessageBodies(message, 2, body, pictures, fixedBoundaries(), ordered);
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[0]->contentId, "Image-P12");
  EXPECT_EQ(ordered[1]->contentId, "Image-P5");
  EXPECT_EQ(pictures[0].contentId, "Image-P5");
  // The built text is wrapped in an outer alternative part and given its closing boundaries, so
  // the parser can read it as a whole message.
  MessageReport report = checkMessage("Content-Type: multipart/alternative; boundary=\"---BoundaryAltern--A\"\r\n\r\n"
                                      "-----BoundaryAltern--A\r\n" + message +
                                      "\r\n-----BoundaryRelated-R--\r\n\r\n-----BoundaryAltern--A--\r\n");
  // The plain text keeps the picture character and adds "[Image]" after it, while the HTML
  // replaces the character with the tag.
  EXPECT_EQ(report.first("plain"), "Look #[Image]. And #[Image]!\r\n");
  std::string html = report.first("html");
  EXPECT_NE(html.find("<body>\r\nLook <img SRC=\"cid:Image-P5\" border=0>. And <img SRC=\"cid:Image-P12\" "
                      "border=0>!\r\n</body></html>\r\n"),
            std::string::npos)
      << html;
  EXPECT_EQ(report.first("structure"), "multipart/alternative(text/plain,multipart/related(text/html))");
}

// The order by position is stable: "a" and "c" both stand at 3, so they follow "b" at 7 in the
// order the composer listed them.
TEST(Bodies, EqualPositionsKeepTheComposersOrder) {
  std::vector<InlinePicture> pictures = {{"a", 1, 1, 3, ""}, {"b", 1, 1, 7, ""}, {"c", 1, 1, 3, ""}};
  std::vector<InlinePicture*> ordered;
  std::string message;
  BuildMessageBodies(message, 3, "0123456789", pictures, fixedBoundaries(), ordered);
  std::vector<std::string> names;
  for (const InlinePicture* p : ordered) names.push_back(p->fileName);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c"}));
}

// The split is at the last '(' and the space before it is dropped, so "a (b)" keeps its own
// brackets. A size that is not numbers gives 0x0, and no brackets gives nullopt. A number too
// large is held at 999999999, and "(10x20)" gives an empty name.
TEST(Attachments, EntriesSplitAtTheirLastParenthesis) {
  struct Case {
    const char* entry;
    std::optional<AttachmentRequest> expected;
  };
  const Case cases[] = {
      {"beach.jpg (640x400)", AttachmentRequest{"beach.jpg", 640, 400}},
      {"a (b) (320x200)", AttachmentRequest{"a (b)", 320, 200}},
      {"(10x20)", AttachmentRequest{"", 10, 20}},
      {"odd (abc)", AttachmentRequest{"odd", 0, 0}},
      {"no size", std::nullopt},
      {"huge (99999999999x1)", AttachmentRequest{"huge", 999999999, 1}},
  };
  for (const Case& c : cases) {
    auto got = parseAttachmentEntry(c.entry);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.entry;
    if (!got) continue;
    EXPECT_EQ(got->fileName, c.expected->fileName) << c.entry;
    EXPECT_EQ(got->width, c.expected->width) << c.entry;
    EXPECT_EQ(got->height, c.expected->height) << c.entry;
  }
  EXPECT_EQ(makeAttachmentEntry("beach.jpg", 640, 400), "beach.jpg (640x400)");
}

// Whole messages, built the way a send builds them and parsed by Python's email package.
struct WholeMessage : ::testing::Test {
  // TMPDIR points to a test folder so the written pictures can be checked, and it is restored in
  // TearDown, where an earlier empty value counts as unset. Two photos are registered, each with
  // two size pairs.
  TempDir pictures;
  TempDir temporary;
  MagickPictureSource source{pictures.path};
  RecordingHost host;
  std::string savedTmp;

  void SetUp() override {
    if (const char* t = std::getenv("TMPDIR")) savedTmp = t;
    setenv("TMPDIR", temporary.path.c_str(), 1);
    source.addPhoto("beach", {400, 300}, {1200, 600});
    source.addPhoto("tower", {300, 400}, {500, 1000});
  }
  void TearDown() override {
    if (savedTmp.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", savedTmp.c_str(), 1);
  }
  MailSendRequest request(std::vector<InlinePicture> inlinePictures, std::vector<std::string> attachments,
                          std::string body) {
    MailSendRequest r;
    r.server = "127.0.0.1";
    r.fields = {"me@home.org", "you@away.org", "", "Pictures", "me@home.org"};
    r.body = std::move(body);
    r.inlinePictures = std::move(inlinePictures);
    r.attachmentEntries = std::move(attachments);
    r.pictures = &source;
    return r;
  }
  // Builds the message without sending it, expects code 0 and returns the text that was put
  // together.
  std::string build(MailSendRequest r) {
    MailSender sender(std::move(r), {}, host);
    SendResult result = sender.buildOnly();
    EXPECT_EQ(result.code, 0);
    return sender.message();
  }
  // Asks the source what size a picture of this kind comes out at for the given box and formats it
  // as "WxH". The expectations thus follow the source's own scaling.
  std::string size(const std::string& name, MailPictureKind kind, int w, int h) {
    auto s = source.expectedSize(name, kind, w, h);
    return std::to_string(s.first) + "x" + std::to_string(s.second);
  }
};

// These are the parser's report fields for one picture part, joined by '|'. Inline parts have no
// filename, which the parser reports as None. Attached parts carry a filename parameter, both
// kinds have an inline disposition, and the size is that of the decoded picture.
std::string inlineImage(const std::string& name, const std::string& size) {
  return "image/jpeg;\r\n        name=\"" + name + ".jpg\"\r\n        name=\"" + name + ".jpg\"|None|inline;|" + size;
}
std::string attachedImage(const std::string& name, const std::string& size) {
  return "image/jpeg;\r\n        name=\"" + name + ".jpg\"|" + name + ".jpg|inline;\r\n        filename=\"" + name +
         ".jpg\"|" + size;
}

// Inline pictures get a related part inside the alternative one, and attachments wrap everything
// in multipart/mixed. Inline pictures are sized as Display at their box, and attached ones as Best
// at the box from the entry.
TEST_F(WholeMessage, EveryStructureParsesWithItsPicturesAtTheRequestedSizes) {
  struct Case {
    const char* label;
    std::vector<InlinePicture> inlinePictures;
    std::vector<std::string> attachments;
    std::string structure;
    std::vector<std::string> images;
  };
  // "Hello * and * end": the picture characters stand at 6 and 12.
  std::vector<Case> cases = {
      {"text only", {}, {}, "multipart/alternative(text/plain,text/html)", {}},
      {"inline only",
       {{"beach", 320, 200, 6, ""}, {"tower", 200, 200, 12, ""}},
       {},
       "multipart/alternative(text/plain,multipart/related(text/html,image/jpeg,image/jpeg))",
       {inlineImage("beach", size("beach", MailPictureKind::Display, 320, 200)),
        inlineImage("tower", size("tower", MailPictureKind::Display, 200, 200))}},
      {"attachments only",
       {},
       {"beach (640x400)", "tower (1600x1200)"},
       "multipart/mixed(multipart/alternative(text/plain,text/html),image/jpeg,image/jpeg)",
       {attachedImage("beach", size("beach", MailPictureKind::Best, 640, 400)),
        attachedImage("tower", size("tower", MailPictureKind::Best, 1600, 1200))}},
      {"both",
       {{"tower", 320, 200, 6, ""}},
       {"beach (800x600)"},
       "multipart/mixed(multipart/alternative(text/plain,multipart/related(text/html,image/jpeg)),image/jpeg)",
       {inlineImage("tower", size("tower", MailPictureKind::Display, 320, 200)),
        attachedImage("beach", size("beach", MailPictureKind::Best, 800, 600))}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The body ends in a line that starts with a dot, which must come back unchanged.
    std::string message = build(request(c.inlinePictures, c.attachments, "Hello * and * end\r\n.dot line"));
    MessageReport report = checkMessage(message);
    EXPECT_EQ(report.first("structure"), c.structure);
    EXPECT_EQ(report.all("image"), c.images);
    EXPECT_TRUE(report.all("defect").empty());
    EXPECT_EQ(report.first("header").substr(0, 12), "Message-Id: ");
    // The line end before a boundary belongs to the boundary, so each text ends with one more.
    std::string plain = report.first("plain");
    EXPECT_EQ(plain.substr(plain.size() - 13), "\r\n.dot line\r\n");
    EXPECT_EQ(plain.find("[Image]") != std::string::npos, !c.inlinePictures.empty());
    // Each picture part is the one its tag in the HTML names, and its identifier ends in the position.
    std::vector<std::string> cids = report.all("cid");
    ASSERT_EQ(cids.size(), c.inlinePictures.size());
    for (std::size_t i = 0; i < cids.size(); ++i) {
      // Takes the angle brackets off the Content-ID before comparing it with the tag.
      std::string id = cids[i].substr(1, cids[i].size() - 2);
      EXPECT_EQ(id.substr(0, 6), "Image-");
      std::string position = std::to_string(c.inlinePictures[i].position);
      EXPECT_EQ(id.substr(id.size() - position.size()), position);
      EXPECT_NE(report.first("html").find("<img SRC=\"cid:" + id + "\" border=0>"), std::string::npos) << id;
    }
  }
  // A successful build shows the user no message.
  EXPECT_TRUE(host.messages.empty());
}

// One inline picture and one attachment give two written files. Each sits in TMPDIR, has a name
// starting "VLMMail" and ending ".jpg", and is gone once the build returns.
TEST_F(WholeMessage, TemporaryPicturesAreVlmMailJpegsInTmpdirAndAreDeleted) {
  build(request({{"beach", 100, 100, 0, ""}}, {"tower (100x100)"}, "x"));
  ASSERT_EQ(source.writtenPaths.size(), 2u);
  for (const std::string& path : source.writtenPaths) {
    std::string name = path.substr(path.rfind('/') + 1);
    EXPECT_EQ(path.substr(0, temporary.path.size()), temporary.path);
    EXPECT_EQ(name.substr(0, 7), "VLMMail");
    EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
    struct stat info {};
    EXPECT_NE(stat(path.c_str(), &info), 0) << path << " was left behind";
  }
}

// "gone" does not exist, so it stops the rest of its kind. The inline "tower" listed after it and
// the attached "beach" listed after it are left out, so only the inline "beach" remains. The error
// message appears once for inline pictures and once for attachments.
TEST_F(WholeMessage, AMissingPhotoStopsItsKindButTheMessageStaysWhole) {
  std::string message = build(request({{"beach", 100, 100, 0, ""}, {"gone", 100, 100, 2, ""}, {"tower", 90, 90, 4, ""}},
                                      {"gone (640x400)", "beach (640x400)"}, "a b c d"));
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Error retreiving image(s) for message",
                                                     "Error retreiving image(s) for message"}));
  MessageReport report = checkMessage(message);
  EXPECT_EQ(report.first("structure"),
            "multipart/mixed(multipart/alternative(text/plain,multipart/related(text/html,image/jpeg)))");
  EXPECT_TRUE(report.all("defect").empty());
  EXPECT_EQ(report.all("image").size(), 1u);
}

// The quote, CR and LF in the photo's name each become '_' inside the parameter, giving "evil___".
// No new header line can start from it.
TEST_F(WholeMessage, PhotoNamesCannotBreakOutOfTheirHeaderParameter) {
  source.addPhoto("evil\"\r\nX-Injected: 1", {10, 10}, {10, 10});
  std::string message = build(request({}, {"evil\"\r\nX-Injected: 1 (10x10)"}, "x"));
  EXPECT_EQ(message.find("\r\nX-Injected"), std::string::npos);
  MessageReport report = checkMessage(message);
  EXPECT_EQ(report.all("image"), (std::vector<std::string>{attachedImage("evil___X-Injected: 1", "10x10")}));
}

// Reading replaces the vector's old contents and keeps zero bytes; both failures leave it empty. A
// folder opens but cannot be read, which gives a different code from a missing file.
TEST(ReadWholeFileTest, ReadOpenFailureAndCannotOpen) {
  TempDir dir;
  writeFile(dir.file("data"), std::string("a\0b", 3));
  std::vector<std::uint8_t> bytes = {9, 9};
  EXPECT_EQ(ReadWholeFile(dir.file("data"), bytes), kReadWholeFileDone);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'a', 0, 'b'}));
  EXPECT_EQ(ReadWholeFile(dir.path, bytes), kReadWholeFileFailed);  // a folder opens but does not read
  EXPECT_TRUE(bytes.empty());
  bytes = {9};
  EXPECT_EQ(ReadWholeFile(dir.file("missing"), bytes), kReadWholeFileCannotOpen);
  EXPECT_TRUE(bytes.empty());
}

// With To empty, only the sender's address is collected. One address is below the two needed,
// which gives kMailNoRecipients.
TEST_F(WholeMessage, FewerThanTwoAddressesIsNoRecipients) {
  MailSendRequest r = request({}, {}, "x");
  r.fields.to = "";
  MailSender sender(std::move(r), {}, host);
  EXPECT_EQ(sender.buildOnly().code, kMailNoRecipients);
  EXPECT_EQ(MailErrorText(kMailNoRecipients), "No Recipients specified, send not possible");
}

}  // namespace

namespace {

// The message checker must be able to fail: the header forms strict servers refuse are reported.
TEST(MessageChecker, ReportsTheHeaderFormsStrictServersRefuse) {
  // Two defective forms are shown: an '@' in a display name left unquoted, and a line of more than
  // 998 characters. The third, clean message shows the checker also passes good headers.
  const std::string tail = "Subject: x\r\nMIME-Version: 1.0\r\nContent-Type: text/plain\r\n\r\nbody\r\n";
  EXPECT_FALSE(checkMessage("From: me@home.org <me@home.org>\r\nTo: <a@b.c>\r\n" + tail).all("defect").empty());
  EXPECT_FALSE(checkMessage("From: <me@home.org>\r\nTo: <a@b.c>\r\nX-Long: " + std::string(1000, 'x') + "\r\n" + tail)
                   .all("defect")
                   .empty());
  EXPECT_TRUE(checkMessage("From: <me@home.org>\r\nTo: <a@b.c>\r\n" + tail).all("defect").empty());
}

// ASCII text keeps us-ascii on its parts and iso-8859-1 in the HTML meta tag. UTF-8 text is
// labelled utf-8 in both places. Bytes that are not UTF-8 are labelled iso-8859-1. A subject that
// only looks like an encoded word must read back as typed.
TEST_F(WholeMessage, StrictParsersAcceptEveryHeaderAndReadTheTextsAsTyped) {
  struct Case {
    const char* label;
    std::string subject, body, charset, meta;
  };
  const std::string utf8Subject = "Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln \xe2\x82\xac " + std::string(300, 'a') + " " +
                                  std::string(1200, 'b');
  const Case cases[] = {
      {"ASCII keeps its labels", "Photos " + std::string(120, 'x') + " and " + std::string(200, 'y'), "plain text",
       "us-ascii", "iso-8859-1"},
      {"UTF-8", utf8Subject, "Gr\xc3\xbc\xc3\x9f" "e, \xe2\x82\xac 5", "utf-8", "utf-8"},
      {"single-byte", "Caf\xe9 =?not?encoded?=", "Caf\xe9 au lait", "iso-8859-1", "iso-8859-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MailSendRequest r = request({}, {}, c.body);
    r.fields.to = "you@away.org; x.y@sub.away.org";
    r.fields.cc = "cc@away.org";
    r.fields.subject = c.subject;
    std::string message = build(std::move(r));
    MessageReport report = checkMessage(message);
    EXPECT_TRUE(report.all("defect").empty()) << testing::PrintToString(report.all("defect"));
    EXPECT_EQ(report.all("address"), (std::vector<std::string>{"From||me@home.org", "To||you@away.org",
                                                               "To||x.y@sub.away.org", "Cc||cc@away.org"}));
    // The reader gets the subject back exactly (decoded to text, compared as that charset's bytes).
    std::string expectedSubject = c.subject;
    // The parser hands single-byte text back as UTF-8, so each byte from 0x80 up becomes two
    // bytes: 0xE9 gives 0xC3 0xA9.
    if (c.charset == "iso-8859-1") {
      expectedSubject.clear();
      for (unsigned char ch : c.subject) {
        if (ch < 0x80) {
          expectedSubject += static_cast<char>(ch);
        } else {
          expectedSubject += static_cast<char>(0xc0 | (ch >> 6));
          expectedSubject += static_cast<char>(0x80 | (ch & 0x3f));
        }
      }
    }
    EXPECT_EQ(report.first("subject"), expectedSubject);
    // Both text parts, plain and HTML, must carry the charset.
    EXPECT_EQ(report.all("charset"), (std::vector<std::string>{c.charset, c.charset}));
    EXPECT_NE(report.first("html").find("content=\"text/html; charset=" + c.meta + "\""), std::string::npos);
    // Every header line with white space to fold at stays within 78 characters.
    std::string header = message.substr(0, message.find("\r\n\r\n"));
    // Each step moves past the CRLF. A line with a space after its first non-space character could
    // have been folded, so it must fit in 78 characters. Any other line only has to fit the 998
    // limit.
    for (std::size_t at = 0, end; at < header.size(); at = end + 2) {
      end = header.find("\r\n", at);
      if (end == std::string::npos) end = header.size();
      std::string line = header.substr(at, end - at);
      std::size_t text = line.find_first_not_of(' ');
      bool foldable = text != std::string::npos && line.find(' ', text) != std::string::npos;
      EXPECT_LE(line.size(), foldable ? 78u : 998u) << line;
    }
  }
}

}  // namespace

namespace {

// Display names come back from a strict parser exactly as given, whatever they hold.
TEST(MailboxText, StrictParsersReadBackEveryDisplayName) {
  struct Case {
    std::string name, written, readBack;
  };
  // An empty name, or one equal to the address, gives just the bracketed address. Plain words go
  // in as they are, while commas, brackets, quotes and backslashes force a quoted form with
  // escapes. Non-ASCII names become B-encoded words in utf-8 or iso-8859-1. Text that looks like
  // an encoded word is itself encoded, so it reads back as typed.
  const Case cases[] = {
      {"", "<joe@b.c>", ""},
      {"joe@b.c", "<joe@b.c>", ""},
      {"Joe Bloggs", "Joe Bloggs <joe@b.c>", "Joe Bloggs"},
      {"Bloggs, Joe (home)", "\"Bloggs, Joe (home)\" <joe@b.c>", "Bloggs, Joe (home)"},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\" <joe@b.c>", "say \"hi\" \\o/"},
      {"Jos\xc3\xa9", "=?utf-8?B?Sm9zw6k=?= <joe@b.c>", "Jos\xc3\xa9"},
      {"Jos\xe9", "=?iso-8859-1?B?Sm9z6Q==?= <joe@b.c>", "Jos\xc3\xa9"},
      {"=?utf-8?B?eA==?=", "=?us-ascii?B?PT91dGYtOD9CP2VBPT0/PQ==?= <joe@b.c>", "=?utf-8?B?eA==?="},
  };
  std::string message;
  for (const Case& c : cases) {
    EXPECT_EQ(mailboxText(c.name, "joe@b.c"), c.written) << c.name;
    message += "Cc: " + mailboxText(c.name, "joe@b.c") + "\r\n";
  }
  // A 1200-character name needs several encoded words, and the message must still parse without a
  // defect.
  std::string longName(1200, 'n');
  message += "Cc: " + mailboxText(longName, "joe@b.c") + "\r\n";
  MessageReport report = checkMessage(message + "From: <me@home.org>\r\nMIME-Version: 1.0\r\n\r\nbody\r\n");
  EXPECT_TRUE(report.all("defect").empty()) << testing::PrintToString(report.all("defect"));
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back("Cc|" + c.readBack + "|joe@b.c");
  expected.push_back("From||me@home.org");
  std::vector<std::string> addresses = report.all("address");
  // One more than expected because of the long name's entry, which sits right after the cases and
  // is removed before the comparison below.
  ASSERT_EQ(addresses.size(), expected.size() + 1);
  // A name too long for one encoded word comes back whole, though Python's phrase parser keeps
  // the folding space between encoded words that RFC 2047 says to drop.
  std::string longReadBack = addresses[std::size(cases)];
  std::erase(longReadBack, ' ');
  EXPECT_EQ(longReadBack, "Cc|" + longName + "|joe@b.c");
  addresses.erase(addresses.begin() + std::size(cases));
  EXPECT_EQ(addresses, expected);
}

}  // namespace
