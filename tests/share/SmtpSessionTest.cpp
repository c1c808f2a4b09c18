// The SMTP session driven by a stand-in for its context, against a real server: what the session
// sends and shows comes from the context alone, with no whole send around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "ShareTestSupport.h"
#include "share/SmtpSession.h"

using namespace vlm;
using namespace sharetest;

namespace {

// A context that records everything the session hands it. It never asks to cancel. Its logon fails
// when no answer is set and counts every call.
struct StandInContext : SmtpSessionContext {
  SmtpEnvelope givenEnvelope;
  std::string givenMessage;
  std::optional<MailLogon> logonAnswer;
  int logonAsked = 0;
  std::vector<std::string> logLines;
  std::vector<std::pair<std::string, StatusAdvance>> statuses;

  void log(const std::string& line) override { logLines.push_back(line); }
  void showStatus(const std::string& text, StatusAdvance advance) override { statuses.emplace_back(text, advance); }
  bool cancelRequested() override { return false; }
  const SmtpEnvelope& envelope() const override { return givenEnvelope; }
  const std::string& message() const override { return givenMessage; }
  // Returns false when there is no answer to give; otherwise copies the answer into the session's
  // logon.
  bool logon(MailLogon& logon) override {
    ++logonAsked;
    if (!logonAnswer) return false;
    logon = *logonAnswer;
    return true;
  }
};

struct SessionRun {
  SendResult result;
  bool greeted = false;
};

// Follows the same order as a full send: lookup, connect, read the greeting, run the dialogue,
// quit. If lookup or connect fails, the result is kMailNotConnected. If the greeting is not a
// positive reply, greeted is false and neither the dialogue nor QUIT runs.
SessionRun runSession(StandInContext& context, int port) {
  WaitControl wait;
  wait.timeout = std::chrono::seconds(20);
  SmtpConnection connection(wait);
  SessionRun run;
  if (connection.lookup("127.0.0.1", port) != kMailOk || connection.connect() != kMailOk) {
    run.result.code = kMailNotConnected;
    return run;
  }
  SmtpSession session(context, connection, MailServerAddress{"127.0.0.1", port}, "");
  run.greeted = session.ReceiveReply(kSmtpPositiveCompletion, run.result);
  if (!run.greeted) return run;
  session.runDialogue(run.result);
  // QUIT follows the dialogue whatever the dialogue's result.
  session.quit();
  return run;
}

TEST(SmtpSession, EnvelopeMessageLogonAndStatusesComeFromTheContext) {
  TempDir out;
  SmtpPeer peer(out.path, {"aiosmtpd", "--auth", "LOGIN", "--user", "joe", "--password", "pw"});
  StandInContext context;
  // The envelope need not match the message's header lines: the session sends what it is given.
  context.givenEnvelope = {"bounce@here.org", {"a@there.org", "b@there.org"}};
  context.givenMessage = "Subject: stand-in\r\n\r\n";
  // 21 header bytes, plus 16 lines of 72 bytes, plus the 14-byte dot line, give 1187 bytes; the
  // assertion below checks that this needs three pieces.
  for (int line = 0; line < 16; ++line) context.givenMessage += std::string(70, 'y') + "\r\n";
  context.givenMessage += ".leading dot\r\n";
  context.logonAnswer = MailLogon{"joe", "pw"};

  SessionRun run = runSession(context, peer.port());
  ASSERT_TRUE(run.greeted) << formatMailFailure(run.result);
  ASSERT_EQ(run.result.code, kMailOk) << formatMailFailure(run.result);
  ASSERT_EQ(peer.messageCount(), 1);
  EXPECT_EQ(peer.message(0), context.givenMessage);
  EXPECT_NE(peer.envelope(0).find("\"mail_from\": \"bounce@here.org\", \"rcpt_tos\": [\"a@there.org\", "
                                  "\"b@there.org\"]"),
            std::string::npos)
      << peer.envelope(0);
  EXPECT_NE(peer.envelope(0).find("\"login\": \"joe\""), std::string::npos) << peer.envelope(0);
  EXPECT_EQ(context.logonAsked, 1);

  using S = std::pair<std::string, StatusAdvance>;
  // The session's statuses begin at "connecting to Mail Server", because resolving and connecting
  // happen outside it. "Authorizing..." uses Stay, so it does not advance the bar.
  std::vector<S> expected = {{"connecting to Mail Server", StatusAdvance::Next},
                             {"Authorizing...", StatusAdvance::Stay},
                             {"sending list of addressee's", StatusAdvance::Next},
                             {"sending message text", StatusAdvance::Next}};
  std::size_t pieces = (context.givenMessage.size() + kSmtpPieceBytes - 1) / kSmtpPieceBytes;
  ASSERT_EQ(pieces, 3u);
  expected.insert(expected.end(), pieces, S{"sending message...", StatusAdvance::Next});
  expected.push_back({"disconnecting...", StatusAdvance::Next});
  EXPECT_EQ(context.statuses, expected);
  EXPECT_EQ(run.result.step, "disconnecting...");

  // Every command and reply reaches the context's log, prefixed by the step it belongs to.
  auto logged = [&](const std::string& line) {
    return std::find(context.logLines.begin(), context.logLines.end(), line) != context.logLines.end();
  };
  EXPECT_TRUE(logged("sending list of addressee's \"Send\" MAIL FROM:<bounce@here.org>\r\n\n"));
  EXPECT_TRUE(logged("sending list of addressee's \"Send\" RCPT TO:<b@there.org>\r\n\n"));
  // AUTH is logged under the mechanism's own step, not under "Authorizing...".
  EXPECT_TRUE(logged("login authorization \"Send\" AUTH LOGIN\r\n\n"));
  EXPECT_TRUE(logged("quitting \"Send\" QUIT\r\n\n"));
}

TEST(SmtpSession, ALogonTheContextCannotGiveEndsBeforeTheEnvelope) {
  TempDir out;
  SmtpPeer peer(out.path, {"aiosmtpd", "--auth", "PLAIN", "--user", "joe", "--password", "pw"});
  // No answer, an empty password and an empty user name all count as no logon.
  const std::optional<MailLogon> answers[] = {std::nullopt, MailLogon{"joe", ""}, MailLogon{"", "pw"}};
  for (const std::optional<MailLogon>& answer : answers) {
    StandInContext context;
    context.givenEnvelope = {"me@here.org", {"you@there.org"}};
    context.givenMessage = "Subject: none\r\n\r\nbody\r\n";
    context.logonAnswer = answer;
    SessionRun run = runSession(context, peer.port());
    EXPECT_EQ(run.result.code, kMailNoLogon);
    EXPECT_EQ(context.logonAsked, 1);
    // The session stops before the envelope, so no MAIL FROM is ever logged.
    for (const std::string& line : context.logLines) EXPECT_EQ(line.find("MAIL FROM"), std::string::npos) << line;
  }
  EXPECT_EQ(peer.messageCount(), 0);
}

}  // namespace
