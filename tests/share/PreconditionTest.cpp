// Calls that break a function's contract are the caller's fault and stop a debug build at once,
// at the call, instead of going on with a null buffer or counts that disagree.
#include <gtest/gtest.h>

#include "ShareTestSupport.h"
#include "share/Base64.h"
#include "share/MailRecipients.h"
#include "share/PictureParts.h"
#include "share/SmtpConnection.h"

using namespace vlm;
using namespace sharetest;

namespace {

TEST(Preconditions, ProgrammerErrorsStopADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are compiled out of this build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  char buffer[8];
  std::size_t length = 0;
  EXPECT_DEATH(EncodeBase64(nullptr, 3, buffer, sizeof buffer, &length), "input");
  std::string message;
  EXPECT_DEATH(AppendBase64Lines(nullptr, 3, message), "input");

  std::vector<MailRecipient> recipients;
  EXPECT_DEATH(ResolveRecipients("a@b.c", 7, recipients, false, MailPrompts{}), "recipientClass");

  // Two attachments announced, one entry given.
  TempDir folder;
  MagickPictureSource source{folder.path};
  EXPECT_DEATH(AppendAttachmentParts(message, 2, source, MimeBoundarySet{}, {"a (1x1)"}, MailPrompts{}),
               "attachmentCount");

  SmtpConnection unconnected(WaitControl{});
  EXPECT_DEATH(unconnected.startTls("localhost", ""), "fd_");
  EXPECT_DEATH(unconnected.connect(), "addresses_");

  // The same calls within their contracts go through.
  EXPECT_EQ(EncodeBase64(nullptr, 0, buffer, sizeof buffer, &length), kBase64Ok);
  EXPECT_EQ(ResolveRecipients("a@b.c", kCc, recipients, false, MailPrompts{}), kResolveDone);
#endif
}

}  // namespace
