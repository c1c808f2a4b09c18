// Whole sends against real mail servers on 127.0.0.1: aiosmtpd with and without
// authentication and TLS, and small fault servers (tests/share/smtp_peer.py).
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ShareTestSupport.h"
#include "share/HeloName.h"
#include "share/MailLog.h"

using namespace vlm;
using namespace sharetest;

namespace {

// The literal is split in two so the hex escape ends where intended; a hex escape takes every hex
// digit that follows it, and the next letter here is one.
constexpr const char* kPassword = "s\xe9" "cret pa\xdf";  // bytes above 127 must arrive intact

// Each test gets fresh output and config folders, a recording host and a logon store whose file
// lies in the config folder; config is declared before logonStore because logonStore's initializer
// reads config's path.
struct SmtpSend : ::testing::Test {
  TempDir out;
  TempDir config;
  RecordingHost host;
  MailLogonStore logonStore{config.file("Vellumine-mail.conf")};
  MailSendSettings settings;
  // Kept as a member so a test can still read message() and wasCancelled() after send returns;
  // each send replaces it.
  std::unique_ptr<MailSender> sender;

  void SetUp() override {
    // A generous wait for servers on this machine; the timeout test lowers it before its own send.
    settings.timeout = std::chrono::seconds(20);
    settings.logonStore = &logonStore;
  }
  // The to field may hold several addresses joined by "; ". The body has a line starting with a
  // dot and runs to more than 3000 bytes, so the server's copy only matches the built message if
  // the leading dot survives transport and the text crosses several 512-byte pieces.
  MailSendRequest request(const std::string& server, const std::string& to = "you@away.org") {
    MailSendRequest r;
    r.server = server;
    r.fields = {"me@home.org", to, "", "Test message", "me@home.org"};
    r.body = "First line\r\n.second line starts with a dot\r\n" + std::string(3000, 'z');
    return r;
  }
  SendResult send(MailSendRequest r) {
    // Each call builds a new MailSender from the current settings and host, so a test can change
    // settings between sends.
    sender = std::make_unique<MailSender>(std::move(r), settings, host);
    return sender->RunMailSend();
  }
  std::vector<std::string> args(std::initializer_list<std::string> list) { return list; }
};

TEST_F(SmtpSend, PlainServerReceivesExactlyTheBuiltMessage) {
  SmtpPeer peer(out.path, {"aiosmtpd"});
  // Both addresses must reach the server's envelope, in the order given.
  SendResult result = send(request(peer.address(), "you@away.org; cc@away.org"));
  ASSERT_EQ(result.code, 0) << formatMailFailure(result);
  EXPECT_FALSE(sender->wasCancelled());
  ASSERT_EQ(peer.messageCount(), 1);
  // The server's received bytes must equal the message the sender built, byte for byte.
  EXPECT_EQ(peer.message(0), sender->message());
  EXPECT_NE(peer.envelope(0).find("\"mail_from\": \"me@home.org\", \"rcpt_tos\": [\"you@away.org\", \"cc@away.org\"]"),
            std::string::npos)
      << peer.envelope(0);
  // No logon was saved and the plain server offers no authentication, so the dialog is never
  // asked.
  EXPECT_EQ(host.logonAsked, 0);

  // Ceiling division: a 3100-byte message gives (3100 + 511) / 512 = 7 "sending message..."
  // statuses.
  std::size_t pieces = (sender->message().size() + 511) / 512;
  std::vector<std::string> expected = {"Resolving names of addressee...", "connecting to Network",
                                       "connecting to Mail Server", "sending list of addressee's",
                                       "sending message text"};
  expected.insert(expected.end(), pieces, "sending message...");
  expected.push_back("disconnecting...");
  EXPECT_EQ(host.statuses, expected);
  // Every status here moves the bar by one, so status i sits at position i.
  for (std::size_t i = 0; i < host.positions.size(); ++i) EXPECT_EQ(host.positions[i], static_cast<int>(i));
  // The second range uses floor division: for 3100 bytes it is 3100 / 512 + 8 = 14.
  EXPECT_EQ(host.ranges, (std::vector<int>{8, static_cast<int>(sender->message().size() / 512 + 8)}));
}

TEST_F(SmtpSend, EachAuthenticationMechanismLogsOn) {
  // With a logon already saved, the sender takes its values from the store.
  ASSERT_TRUE(logonStore.save({"joe", kPassword}));
  const std::pair<const char*, const char*> mechanisms[] = {
      {"PLAIN", "plain authorization"}, {"LOGIN", "login authorization"}, {"CRAM-MD5", "Cram MD5 authorization"}};
  for (auto [mechanism, step] : mechanisms) {
    SCOPED_TRACE(mechanism);
    TempDir received;
    // Each mechanism gets its own server and received folder, so message(0) is always this round's
    // message.
    SmtpPeer peer(received.path, {"aiosmtpd", "--auth", mechanism, "--user", "joe", "--password", kPassword});
    // The host is reset so statuses and positions from the previous mechanism do not mix into this
    // round.
    host = RecordingHost();
    SendResult result = send(request(peer.address()));
    ASSERT_EQ(result.code, 0) << formatMailFailure(result);
    ASSERT_EQ(peer.messageCount(), 1);
    EXPECT_NE(peer.envelope(0).find("\"authenticated\": true, \"login\": \"joe\""), std::string::npos)
        << peer.envelope(0);
    EXPECT_EQ(peer.message(0), sender->message());
    // "Authorizing..." shows without moving the bar: it takes the position of the step before.
    auto at = std::find(host.statuses.begin(), host.statuses.end(), "Authorizing...");
    ASSERT_NE(at, host.statuses.end());
    std::size_t i = at - host.statuses.begin();
    EXPECT_EQ(host.positions[i], host.positions[i - 1]);
    EXPECT_EQ(host.positions[i + 1], host.positions[i] + 1);

    // The same server refuses a wrong password, reported in that mechanism's step.
    ASSERT_TRUE(logonStore.save({"joe", "wrong"}));
    result = send(request(peer.address()));
    EXPECT_EQ(result.code, kMailServerError);
    EXPECT_EQ(result.step, step);
    EXPECT_EQ(result.detail.substr(0, 3), "535");
    // The correct password is restored for the next mechanism.
    ASSERT_TRUE(logonStore.save({"joe", kPassword}));
  }
}

TEST_F(SmtpSend, TheLogonDialogFillsMissingValuesAndMaySaveThem) {
  SmtpPeer peer(out.path, {"aiosmtpd", "--auth", "PLAIN", "--user", "joe", "--password", kPassword});
  struct Case {
    std::optional<MailLogon> answer;
    bool save;
    int code;
  };
  const Case cases[] = {
      {std::nullopt, false, kMailNoLogon},
      {MailLogon{"joe", ""}, false, kMailNoLogon},
      {MailLogon{"joe", kPassword}, false, 0},
      {MailLogon{"joe", kPassword}, true, 0},
  };
  for (const Case& c : cases) {
    // Removing the store's file means no values are saved, so each case asks the dialog exactly
    // once.
    unlink(logonStore.path().c_str());
    host = RecordingHost();
    host.logonAnswer = c.answer;
    host.saveLogon = c.save;
    EXPECT_EQ(send(request(peer.address())).code, c.code);
    EXPECT_EQ(host.logonAsked, 1);
    // Only a case that answers with a full logon and asks to save it leaves the password in the
    // store; no answer, or an empty password, ends with kMailNoLogon.
    EXPECT_EQ(logonStore.load().password, c.save ? kPassword : "");
  }
}

TEST_F(SmtpSend, StartTlsWithACheckedCertificate) {
  const TestCertificate& cert = testCertificate();
  SmtpPeer peer(out.path, {"aiosmtpd", "--auth", "PLAIN", "--user", "joe", "--password", kPassword, "--starttls",
                           cert.cert, cert.key});
  ASSERT_TRUE(logonStore.save({"joe", kPassword}));

  // Not trusted by the system's store: the send stops before any password goes out.
  MailLog log;
  ASSERT_TRUE(log.open(out.file("untrusted.log")));
  settings.log = &log;
  // No caFile is set yet, so the certificate is checked without the test certificate and is
  // refused.
  SendResult refused = send(request(peer.address()));
  log.close();
  EXPECT_EQ(refused.code, kMailSecureChannelFailed);
  EXPECT_EQ(refused.detail, "self-signed certificate");
  // The log must hold no AUTH command: the secure channel fails before the logon.
  EXPECT_EQ(readFile(out.file("untrusted.log")).find("\"Send\" AUTH"), std::string::npos);
  EXPECT_EQ(peer.messageCount(), 0);

  settings.log = nullptr;
  // Trusting the test certificate through caFile lets the same server pass the check.
  settings.caFile = cert.cert;
  SendResult result = send(request(peer.address()));
  ASSERT_EQ(result.code, 0) << formatMailFailure(result);
  ASSERT_EQ(peer.messageCount(), 1);
  EXPECT_NE(peer.envelope(0).find("\"authenticated\": true, \"login\": \"joe\", \"tls\": true"), std::string::npos)
      << peer.envelope(0);
  EXPECT_EQ(peer.message(0), sender->message());
}

TEST_F(SmtpSend, ImplicitTlsFromTheFirstByte) {
  const TestCertificate& cert = testCertificate();
  SmtpPeer peer(out.path, {"aiosmtpd", "--implicit-tls", cert.cert, cert.key});
  settings.caFile = cert.cert;
  // Naming the peer's port as the implicit TLS port makes the sender start TLS as soon as it
  // connects.
  settings.implicitTlsPort = peer.port();
  SendResult result = send(request(peer.address()));
  ASSERT_EQ(result.code, 0) << formatMailFailure(result);
  ASSERT_EQ(peer.messageCount(), 1);
  EXPECT_NE(peer.envelope(0).find("\"tls\": true"), std::string::npos) << peer.envelope(0);
  EXPECT_EQ(peer.message(0), sender->message());

  // A plain-text server on the TLS port is no secure channel.
  SmtpPeer plain(out.path, {"aiosmtpd"});
  // The plain server's port is now the implicit TLS port, so the sender tries TLS against a server
  // that does not speak it.
  settings.implicitTlsPort = plain.port();
  EXPECT_EQ(send(request(plain.address())).code, kMailSecureChannelFailed);
}

TEST_F(SmtpSend, BlindCopyToTheSenderComesFirst) {
  SmtpPeer peer(out.path, {"aiosmtpd"});
  settings.bccToSender = true;
  ASSERT_EQ(send(request(peer.address())).code, 0);
  // With bccToSender set, the sender's own address is the first RCPT, ahead of the To address.
  EXPECT_NE(peer.envelope(0).find("\"rcpt_tos\": [\"me@home.org\", \"you@away.org\"]"), std::string::npos)
      << peer.envelope(0);
}

TEST_F(SmtpSend, RejectedRecipientFailsWithTheReplyAndStillQuits) {
  // This server refuses one recipient with a 550 reply.
  SmtpPeer peer(out.path, {"aiosmtpd", "--reject-rcpt", "bad@away.org"});
  MailLog log;
  ASSERT_TRUE(log.open(out.file("mail.log")));
  settings.log = &log;
  SendResult result = send(request(peer.address(), "you@away.org; bad@away.org"));
  log.close();
  EXPECT_EQ(result.code, kMailServerError);
  EXPECT_EQ(result.step, "sending list of addressee's");
  // The detail keeps the server's whole reply, including its CRLF.
  EXPECT_EQ(result.detail, "550 5.1.1 Mailbox unavailable\r\n");
  EXPECT_EQ(peer.messageCount(), 0);
  std::string text = readFile(out.file("mail.log"));
  // QUIT still goes out after the refusal. Each logged line is the step, then "Send" or "Receive",
  // then the text, then a newline.
  EXPECT_NE(text.find("quitting \"Send\" QUIT\r\n\nquitting \"Receive\" 221 Bye\r\n\n"), std::string::npos) << text;
}

TEST_F(SmtpSend, FaultServers) {
  struct Case {
    const char* mode;
    int code;
    // A step name is counted as correct if it appears in this list.
    std::vector<std::string> steps;  // a closed connection shows while sending or at the last reply
    bool delivered;
  };
  // one-byte and refuse-ehlo still deliver. close-in-data drops the connection during DATA, so
  // nothing arrives and the code is kMailConnectionReset.
  const Case cases[] = {
      {"one-byte", 0, {"disconnecting..."}, true},
      {"refuse-ehlo", 0, {"disconnecting..."}, true},
      {"close-in-data", kMailConnectionReset, {"sending message...", "disconnecting..."}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TempDir received;
    SmtpPeer peer(received.path, {"fault", c.mode});
    SendResult result = send(request(peer.address()));
    EXPECT_EQ(result.code, c.code) << formatMailFailure(result);
    // The failing step only has to be one of the case's allowed steps.
    EXPECT_NE(std::find(c.steps.begin(), c.steps.end(), result.step), c.steps.end()) << result.step;
    ASSERT_EQ(peer.messageCount(), c.delivered ? 1 : 0);
    if (c.delivered) {
      EXPECT_EQ(peer.message(0), sender->message());
    }
  }
}

// Logging on without TLS: only this machine's own server (127.0.0.1) or the user's explicit
// choice gets the password; elsewhere the send stops before the logon is even asked for, and the
// connection still ends with QUIT. A second loopback address stands in for a remote server.
TEST_F(SmtpSend, APasswordGoesOutInClearOnlyToLoopbackOrWhenAllowed) {
  struct Case {
    const char* host;
    bool allow;
    int code;
    const char* commands;
  };
  const Case cases[] = {
      {"127.0.0.1", false, kMailOk, R"(["EHLO", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"])"},
      {"127.0.0.2", false, kMailClearPasswordRefused, R"(["EHLO", "QUIT"])"},
      {"127.0.0.2", true, kMailOk, R"(["EHLO", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"])"},
  };
  ASSERT_TRUE(logonStore.save({"joe", kPassword}));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + (c.allow ? " allowed" : ""));
    TempDir received;
    SmtpPeer peer(received.path, {"fault", "--host", c.host, "auth"});
    settings.allowClearPassword = c.allow;
    // The address is built from c.host, so the sender connects to that exact loopback address.
    SendResult result = send(request(std::string(c.host) + ":" + std::to_string(peer.port())));
    EXPECT_EQ(result.code, c.code) << formatMailFailure(result);
    EXPECT_EQ(peer.commands(0), c.commands);
    // The logon is saved before the loop, so the dialog is never asked; the refused case stops
    // after EHLO with only QUIT following.
    EXPECT_EQ(host.logonAsked, 0);
  }
  EXPECT_EQ(MailErrorText(kMailClearPasswordRefused),
            "Password not sent: the connection to the mail server is not encrypted");
}

TEST_F(SmtpSend, LogonRefusalsEndWithQuitAndTheirOwnTexts) {
  struct Case {
    const char* label;
    const char* mode;
    bool logOn;
    bool submission;
    int code;
    const char* detail;
    const char* commands;
  };
  const Case cases[] = {
      {"no logon values: no AUTH", "auth", false, false, kMailOk, "", R"(["EHLO", "MAIL", "RCPT", "DATA", "QUIT"])"},
      {"no mechanism in common", "auth-unknown", true, false, kMailNoCommonMechanism, "GSSAPI", R"(["EHLO", "QUIT"])"},
      {"submission port without STARTTLS", "auth", true, true, kMailSecureChannelFailed, "STARTTLS not offered",
       R"(["EHLO", "QUIT"])"},
      {"submission port, nothing to protect", "auth", false, true, kMailOk, "",
       R"(["EHLO", "MAIL", "RCPT", "DATA", "QUIT"])"},
  };
  ASSERT_TRUE(logonStore.save({"joe", kPassword}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir received;
    SmtpPeer peer(received.path, {"fault", c.mode});
    // With logOn false, no AUTH is sent even though the server offers it and a logon is saved.
    settings.logOn = c.logOn;
    // Making the peer's port the submission port puts the connection under the submission rules;
    // otherwise 587 is used, which is not the peer's port.
    settings.submissionPort = c.submission ? peer.port() : 587;
    SendResult result = send(request(peer.address()));
    EXPECT_EQ(result.code, c.code) << formatMailFailure(result);
    EXPECT_EQ(result.detail, c.detail);
    EXPECT_EQ(peer.commands(0), c.commands);
  }
  EXPECT_EQ(MailErrorText(kMailNoCommonMechanism), "No authentication method in common with the mail server");
}

// When EHLO is refused, the session retries with HELO and then sends the message normally.
TEST_F(SmtpSend, EhloRefusedFallsBackToHelo) {
  SmtpPeer peer(out.path, {"fault", "refuse-ehlo"});
  ASSERT_EQ(send(request(peer.address())).code, 0);
  // The commands list must show HELO right after the refused EHLO.
  EXPECT_NE(peer.envelope(0).find("\"commands\": [\"EHLO\", \"HELO\", \"MAIL\", \"RCPT\", \"DATA\"]"),
            std::string::npos)
      << peer.envelope(0);
}

TEST_F(SmtpSend, ASilentServerTimesOutOrIsCancelled) {
  SmtpPeer peer(out.path, {"fault", "silent"});
  // A short timeout. The silent server never sends its greeting, and the greeting is read during
  // "connecting to Network", which is the step that times out.
  settings.timeout = std::chrono::milliseconds(300);
  SendResult timedOut = send(request(peer.address()));
  EXPECT_EQ(timedOut.code, kMailTimedOut);
  EXPECT_EQ(timedOut.step, "connecting to Network");
  EXPECT_FALSE(sender->wasCancelled());

  settings.timeout = std::chrono::hours(1);
  // With a one-hour timeout, only the host's cancel after three pumps can end the wait. A cancel
  // returns code 0 with wasCancelled set, not an error.
  host.cancelAfterPumps = 3;
  SendResult cancelled = send(request(peer.address()));
  EXPECT_EQ(cancelled.code, 0);
  EXPECT_TRUE(sender->wasCancelled());
}

TEST_F(SmtpSend, NobodyListeningIsConnectionRefused) {
  // Binding to port 0 on loopback lets the system pick a free port, and getsockname reads that
  // port back.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&address), &length), 0);
  close(s);  // the port is free again and nothing listens on it
  SendResult result = send(request("127.0.0.1:" + std::to_string(ntohs(address.sin_port))));
  EXPECT_EQ(result.code, 10061);
  EXPECT_EQ(MailErrorText(result.code), "Connection refused");
}

TEST_F(SmtpSend, CancelBetweenStepsSendsNothingMore) {
  const char* points[] = {"Resolving names of addressee...", "connecting to Network", "sending message text",
                          "sending message..."};
  for (const char* point : points) {
    SCOPED_TRACE(point);
    TempDir received;
    SmtpPeer peer(received.path, {"aiosmtpd"});
    host = RecordingHost();
    // The host cancels when this status is shown, so it must also be the last status recorded.
    host.cancelAtStatus = point;
    SendResult result = send(request(peer.address()));
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(sender->wasCancelled());
    // Nothing reaches the server at any of these points, even while the message text is being
    // sent.
    EXPECT_EQ(peer.messageCount(), 0);
    EXPECT_EQ(host.statuses.back(), point);
  }
}

TEST_F(SmtpSend, AnsweringNoToUnresolvedNamesCancelsBeforeConnecting) {
  host.answerYes = false;
  // The second recipient has no address sign, so the host is asked one question. Answering no
  // cancels before any connection is made, so port 1 is never used.
  SendResult result = send(request("127.0.0.1:1", "you@away.org; Joe Bloggs"));
  EXPECT_TRUE(sender->wasCancelled());
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.statuses, (std::vector<std::string>{"Resolving names of addressee..."}));
  (void)result;
}

TEST_F(SmtpSend, TheLogHoldsEveryLinePrefixedByItsStepAndOnlyItsOwnerMayReadIt) {
  SmtpPeer peer(out.path, {"fault", "one-byte"});
  MailLog log;
  // out is a fresh folder, so opening the log must create the missing folders in this path.
  std::string path = out.file("data/Vellumine/VLM e-mail log.txt");
  ASSERT_TRUE(log.open(path));
  settings.log = &log;
  ASSERT_EQ(send(request(peer.address())).code, 0);
  log.close();
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The log may be read and written only by its owner.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::string text = readFile(path);
  std::string server = peer.address();
  // The buffer has one byte more than gethostname may fill, so the name stays terminated even if
  // it is cut short.
  char host_[81] = {};
  gethostname(host_, 80);
  std::string greeting = heloName(host_, "[127.0.0.1]");
  // The log shows the greeting under "connecting to Network" and EHLO under "connecting to Mail
  // Server". Replies keep their CRLF before the newline the log adds.
  const std::string expectedStart =
      "connecting to Network - Server Address = " + server + "\n"
      "connecting to Network - Creating Socket\n"
      "connecting to Network - Connecting to Socket - 127.0.0.1\n"
      "connecting to Network - Connected to Socket, Awaiting response\n"
      "connecting to Network \"Receive\" 220 peer.test ready\r\n\n"
      "connecting to Mail Server \"Send\" EHLO " + greeting + "\r\n\n"
      "connecting to Mail Server \"Receive\" 250-peer.test\r\n250-8BITMIME\r\n250-SIZE 1000000\r\n250 HELP\r\n\n"
      "sending list of addressee's \"Send\" MAIL FROM:<me@home.org>\r\n\n"
      "sending list of addressee's \"Receive\" 250 OK\r\n\n"
      "sending list of addressee's \"Send\" RCPT TO:<you@away.org>\r\n\n"
      "sending list of addressee's \"Receive\" 250 OK\r\n\n"
      "sending message text \"Send\" DATA\r\n\n"
      "sending message text \"Receive\" 354 End data with <CR><LF>.<CR><LF>\r\n\n"
      "sending message... \"Send\" ";
  // Only the beginning is compared; the message text logged after "sending message... \"Send\" "
  // is not checked line by line.
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  // The final dot line and its reply are logged under "disconnecting...", and QUIT under
  // "quitting".
  const std::string expectedEnd =
      "disconnecting... \"Send\" .\r\n\n"
      "disconnecting... \"Receive\" 250 2.0.0 Message accepted\r\n\n"
      "quitting \"Send\" QUIT\r\n\n"
      "quitting \"Receive\" 221 Bye\r\n\n";
  // This check keeps the subtraction below from underflowing when the log is shorter than
  // expected.
  ASSERT_GE(text.size(), expectedEnd.size());
  EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);

  // A new log starts empty.
  ASSERT_TRUE(log.open(path));
  log.close();
  EXPECT_EQ(readFile(path), "");
}

}  // namespace
