// The pieces of the SMTP client that need no server: reply reading, EHLO keywords, CRAM-MD5,
// transparency, server addresses, error texts, and the stored logon.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/stat.h>

#include <cerrno>
#include <tuple>

#include "ShareTestSupport.h"
#include "share/Base64.h"
#include "share/DotStuffer.h"
#include "share/HeloName.h"
#include "share/HmacMd5.h"
#include "share/MailErrors.h"
#include "share/MailLogonStore.h"
#include "share/SmtpConnection.h"
#include "share/SmtpReply.h"
#include "share/StoredPassword.h"

using namespace vlm;
using namespace sharetest;

namespace {

// Feeds text to a reader in pieces of the given size; returns the replies completed on the way.
std::vector<std::string> readReplies(const std::string& text, std::size_t pieceSize) {
  SmtpReplyReader reader;
  std::vector<std::string> replies;
  for (std::size_t at = 0; at < text.size(); at += pieceSize) {
    auto status = reader.add(std::string_view(text).substr(at, pieceSize));
    // One piece can finish several replies, so after each take the loop calls add("") to have the
    // reader report the next complete reply already in its buffer.
    while (status == SmtpReplyReader::Status::Complete) {
      replies.push_back(reader.take());
      status = reader.add("");
    }
  }
  return replies;
}

TEST(SmtpReplyReader, WholeRepliesWhateverThePacketSizes) {
  // The stream has a single-line reply, a multi-line reply joined by "250-" continuations, a bare
  // LF ending, a code with no text and a line with no code; each still comes back as exactly one
  // reply.
  const std::string stream =
      "220 ready\r\n"
      "250-peer.test\r\n250-AUTH PLAIN\r\n250 HELP\r\n"
      "354 go ahead\n"
      "250\r\n"
      "garbage line\r\n";
  const std::vector<std::string> expected = {"220 ready\r\n", "250-peer.test\r\n250-AUTH PLAIN\r\n250 HELP\r\n",
                                             "354 go ahead\n", "250\r\n", "garbage line\r\n"};
  // Sizes from 1 byte to more than the whole stream put the piece boundaries inside every line
  // ending and continuation mark.
  for (std::size_t piece : {1u, 2u, 3u, 7u, 64u, 4096u}) EXPECT_EQ(readReplies(stream, piece), expected) << piece;
}

TEST(SmtpReplyReader, AnEndlessReplyStopsAtTheBound) {
  SmtpReplyReader reader;
  // A "250-" line never ends a reply, so the reader buffers until its bound.
  std::string line = "250-" + std::string(1000, 'x') + "\r\n";
  SmtpReplyReader::Status status = SmtpReplyReader::Status::NeedMore;
  std::size_t fed = 0;
  // The cap of ten bounds keeps the loop finite even if the reader never reports TooLong.
  while (status == SmtpReplyReader::Status::NeedMore && fed < 10 * SmtpReplyReader::kMaxReplyBytes) {
    status = reader.add(line);
    fed += line.size();
  }
  EXPECT_EQ(status, SmtpReplyReader::Status::TooLong);
  EXPECT_LE(reader.pending().size(), SmtpReplyReader::kMaxReplyBytes + 1);
}

// The class is the first digit of the last line, so "250-a\r\n550 no" gives 5; text with no
// three-digit code, and empty text, give nullopt.
TEST(SmtpReply, ClassComesFromTheLastLine) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"250 OK\r\n", 2},          {"354 go\r\n", 3},     {"250-a\r\n550 no\r\n", 5}, {"421\r\n", 4},
      {"OK\r\n", std::nullopt},   {"25\r\n", std::nullopt}, {"", std::nullopt},
  };
  for (auto [reply, expected] : cases) EXPECT_EQ(smtpReplyClass(reply), expected) << reply;
}

TEST(SmtpReply, EhloKeywordsAndTheMechanismChoice) {
  struct Case {
    const char* reply;
    bool startTls;
    bool auth;
    std::optional<std::string> chosen;
  };
  // Keywords are matched without regard to case, and "AUTH=LOGIN" counts as AUTH. When PLAIN,
  // LOGIN and CRAM-MD5 are all offered PLAIN is chosen, and with CRAM-MD5 and LOGIN it is LOGIN.
  // Only unknown mechanisms give auth without a choice, "AUTHX" and "X-PLAIN" are no keywords, and
  // words on the greeting line are never read as keywords.
  const Case cases[] = {
      {"250-peer\r\n250-AUTH LOGIN PLAIN CRAM-MD5\r\n250 HELP\r\n", false, true, "PLAIN"},
      {"250-peer\r\n250 AUTH CRAM-MD5 LOGIN\r\n", false, true, "LOGIN"},
      {"250-peer\r\n250-auth cram-md5\r\n250 8BITMIME\r\n", false, true, "CRAM-MD5"},
      {"250-peer\r\n250-AUTH=LOGIN\r\n250 STARTTLS\r\n", true, true, "LOGIN"},
      {"250-peer\r\n250-AUTH GSSAPI XOAUTH2\r\n250 HELP\r\n", false, true, std::nullopt},
      {"250-peer\r\n250-AUTHX PLAIN\r\n250-X-PLAIN\r\n250 HELP\r\n", false, false, std::nullopt},
      {"250 peer AUTH PLAIN STARTTLS\r\n", false, false, std::nullopt},
      {"250 peer\r\n", false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SmtpCapabilities caps = parseEhloReply(c.reply);
    EXPECT_EQ(caps.startTls, c.startTls) << c.reply;
    EXPECT_EQ(caps.auth, c.auth) << c.reply;
    EXPECT_EQ(chooseAuthMechanism(caps), c.chosen) << c.reply;
  }
}

TEST(CramMd5, Rfc2104AndRfc2195Vectors) {
  EXPECT_EQ(hmacMd5Hex(std::string(16, '\x0b'), "Hi There"), "9294727a3638bb1c13f48ef8158bfc9d");
  EXPECT_EQ(hmacMd5Hex("Jefe", "what do ya want for nothing?"), "750c783e6ab0b503eaa86e310a5db738");
  EXPECT_EQ(hmacMd5Hex(std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"),
            "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
  std::string challenge = "<1896.697170952@postoffice.reston.mci.net>";
  // The answer is the user name, a space and the lowercase hex digest; its base64 form is what a
  // client sends.
  EXPECT_EQ(cramMd5Answer("tim", "tanstaaftanstaaf", challenge), "tim b913a602c7eda7a495b4e6e7334d3890");
  EXPECT_EQ(base64Encode(cramMd5Answer("tim", "tanstaaftanstaaf", challenge)),
            "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw");
}

TEST(CramMd5, ChallengeIsTheBase64AfterTheCode) {
  const std::string encoded = base64Encode("<1.2@host>");
  // The challenge is the base64 after "334 ", with an optional "+ " skipped and the line end
  // optional. Text that is not base64 gives nullopt, as does a challenge that decodes to bytes
  // above 127, while nothing after the code gives an empty challenge.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"334 " + encoded + "\r\n", "<1.2@host>"},
      {"334 + " + encoded + "\r\n", "<1.2@host>"},
      {"334 " + encoded, "<1.2@host>"},
      {"334 not base64!\r\n", std::nullopt},
      {"334 " + base64Encode("\xc3\xa9") + "\r\n", std::nullopt},
      {"334 \r\n", ""},
  };
  for (const auto& [reply, expected] : cases) EXPECT_EQ(cramMd5Challenge(reply), expected) << reply;
}

TEST(DotStuffer, LeadingDotsGetOneMoreAcrossPieceBoundaries) {
  struct Case {
    std::vector<std::string> pieces;
    std::string expected;
  };
  // The stuffer keeps state between pieces: a CRLF split over two pieces still marks a line start,
  // the text begins at a line start, and only a dot that starts a line is doubled, so "a\r\n",
  // ".", "." gives three dots.
  const Case cases[] = {
      {{".first\r\n"}, "..first\r\n"},
      {{"a\r\n.\r\nb"}, "a\r\n..\r\nb"},
      {{"a\r", "\n", ".b"}, "a\r\n..b"},
      {{"a\r\n", ".", "."}, "a\r\n..."},
      {{"a.b\r\nc. d"}, "a.b\r\nc. d"},
  };
  for (const Case& c : cases) {
    DotStuffer stuffer;
    std::string out;
    for (const std::string& piece : c.pieces) out += stuffer.stuff(piece);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(MailServer, HostAndOptionalPort) {
  struct Case {
    const char* text;
    const char* host;
    int port;
  };
  // The port defaults to 25 and spaces around the text are trimmed; bare "::1" has several colons
  // and is taken as a host with no port. An empty, zero, too large or non-numeric port, or an
  // unclosed bracket, gives an empty host, whose port the loop does not check.
  const Case cases[] = {
      {"mail.example.org", "mail.example.org", 25}, {"mail.example.org:587", "mail.example.org", 587},
      {" 127.0.0.1:2525 ", "127.0.0.1", 2525},        {"[::1]:465", "::1", 465},
      {"::1", "::1", 25},                             {"host:", "", 25},
      {"host:0", "", 25},                             {"host:65536", "", 25},
      {"host:25x", "", 25},                           {"[::1", "", 25},
      {"", "", 25},
  };
  for (const Case& c : cases) {
    MailServerAddress a = parseMailServer(c.text);
    EXPECT_EQ(a.host, c.host) << c.text;
    if (!a.host.empty()) {
      EXPECT_EQ(a.port, c.port) << c.text;
    }
  }
}

// Codes without a text give "Unknown error", and socketErrorCode turns errno values into these
// numbers.
TEST(MailErrors, TableTextsAndTheFailureBox) {
  const std::pair<int, const char*> texts[] = {
      {1, "Wrong SMTP server response"}, {3, "SMTP server error response"}, {16, "Authentication infos not supplied"},
      {10040, "Message to long"},        {10048, "Adress already in use - please wait"},
      {10060, "Connection timed out"},   {10061, "Connection refused"},    {10067, ""},
      {11001, "Mail Server not found"},  {2, "Unknown error"},             {99999, "Unknown error"},
  };
  for (auto [code, text] : texts) EXPECT_EQ(MailErrorText(code), text) << code;
  EXPECT_EQ(socketErrorCode(ECONNREFUSED), 10061);
  EXPECT_EQ(socketErrorCode(EPIPE), 10054);
  EXPECT_EQ(MailErrorText(socketErrorCode(ENOEXEC)), "Unknown error");

  const std::string forty(40, 'x');
  // A detail of up to 40 characters is shown whole; a longer one is cut to 40 and followed by
  // "...".
  const std::pair<std::string, std::string> details[] = {
      {forty, forty}, {forty + "y", forty + "..."}, {"", ""}};
  for (const auto& [detail, shown] : details) {
    SendResult r{kMailServerError, "sending list of addressee's", detail};
    EXPECT_EQ(formatMailFailure(r), "An error occurred during sending list of addressee's.\nError Description=SMTP "
                                    "server error response\nMessage content=" +
                                        shown + "\nSend operation aborted");
  }
  EXPECT_EQ(formatMailFailure({kMailProcessLimit, "quitting", ""}),
            "An error occurred during quitting.\nError Description=\nMessage content=\nSend operation aborted");
}

TEST(MailErrors, EveryNameKeepsItsNumberAndText) {
  // The user is shown the text of a number, so a name must never move to another number.
  const std::tuple<MailErrorCode, int, const char*> codes[] = {
      {kMailWrongResponse, 1, "Wrong SMTP server response"},
      {kMailServerError, 3, "SMTP server error response"},
      {kMailSendIncomplete, 4, "Unexpected failure on sending to server"},
      {kMailNoRecipients, 8, "No Recipients specified, send not possible"},
      {kMailNoCommonMechanism, 15, "No authentication method in common with the mail server"},
      {kMailNoLogon, 16, "Authentication infos not supplied"},
      {kMailAuthenticationFailed, 17, "Authentication failed"},
      {kMailClearPasswordRefused, 19, "Password not sent: the connection to the mail server is not encrypted"},
      {kMailInvalidArgument, 10022, "Invalid argument"},
      {kMailNetworkUnreachable, 10051, "Network is unreachable"},
      {kMailConnectionReset, 10054, "Connection reset by peer"},
      {kMailNotConnected, 10057, "Socket is not connected"},
      {kMailTimedOut, 10060, "Connection timed out"},
      {kMailConnectionRefused, 10061, "Connection refused"},
      {kMailProcessLimit, 10067, ""},
      {kMailNotInitialised, 10093, "Successful WSASTARTUP not yet performed"},
      {kMailHostNotFound, 11001, "Mail Server not found"},
      {kMailLookupTryAgain, 11002, "Timeout trying to connect to mail server"},
      {kMailLookupNoRecovery, 11003, "Nonrecoverable errors: FORMERR, REFUSED, NOTIMP"},
      {kMailLookupNoData, 11004, "Valid name, no data record of requested type"},
  };
  for (auto [code, number, text] : codes) {
    EXPECT_EQ(static_cast<int>(code), number) << text;
    EXPECT_EQ(MailErrorText(code), text) << number;
  }

  const std::pair<int, MailErrorCode> lookups[] = {
      {EAI_NONAME, kMailHostNotFound}, {EAI_AGAIN, kMailLookupTryAgain}, {EAI_FAIL, kMailLookupNoRecovery},
      {EAI_MEMORY, kMailNoBufferSpace}, {EAI_SERVICE, kMailInvalidArgument}};
  // getaddrinfo codes map to their own numbers, and EAI_SYSTEM takes its number from the errno
  // passed as the second argument.
  for (auto [eai, code] : lookups) EXPECT_EQ(lookupErrorCode(eai, 0), code) << eai;
  EXPECT_EQ(lookupErrorCode(EAI_SYSTEM, ECONNREFUSED), kMailConnectionRefused);
  // An errno the table has no number for keeps its value beyond the named ones.
  EXPECT_EQ(socketErrorCode(ENOEXEC), kMailUnmappedErrnoBase + ENOEXEC);

  EXPECT_TRUE(isOwnMailCode(kMailSecureChannelFailed));
  EXPECT_FALSE(isOwnMailCode(kMailInterrupted));

  // A connection that never connected answers with "Socket is not connected", not a crash.
  SmtpConnection never(WaitControl{});
  // A default-constructed connection has no socket, and both I/O calls report that instead of
  // failing.
  std::string into;
  EXPECT_EQ(never.sendAll("NOOP\r\n"), kMailNotConnected);
  EXPECT_EQ(never.receiveSome(into), kMailNotConnected);
}

TEST(StoredPassword, EveryByteValueSurvivesAndTheOldFormIsStillRead) {
  std::string every;
  for (int i = 1; i < 256; ++i) every += static_cast<char>(i);
  // The cases are every byte from 1 to 255, a text starting with "=", a zero byte (hence the
  // explicit length 9) and the empty text; every stored form must also be printable.
  for (const std::string& password : {every, std::string("plain"), std::string("=starts with mark"),
                                      std::string("with\0zero", 9), std::string()}) {
    std::string stored = storePassword(password);
    EXPECT_EQ(readStoredPassword(stored), password);
    for (char c : stored) EXPECT_GE(static_cast<unsigned char>(c), 32) << "stored form must be printable";
  }
  // The old form: doubled codes, read by halving; exact for codes below 128.
  EXPECT_EQ(legacyStoredPassword("abc"), "\xc2\xc4\xc6");
  EXPECT_EQ(readStoredPassword("\xc2\xc4\xc6"), "abc");
  EXPECT_EQ(readStoredPassword(legacyStoredPassword("Secret 123!")), "Secret 123!");
  // What the old form did to high codes: 0xE9 came back as 0x69, and 0x80 cut the text.
  EXPECT_EQ(readStoredPassword(legacyStoredPassword("caf\xe9")), "cafi");
  EXPECT_EQ(readStoredPassword(legacyStoredPassword("ab\x80" "cd")), "ab");
}

TEST(MailLogonStore, SavesOwnerOnlyAndReadsBack) {
  TempDir dir;
  // The store's folders do not exist yet, so the save below must create them for stat to find the
  // file.
  MailLogonStore store(dir.file("config/Vellumine/Vellumine-mail.conf"));
  EXPECT_EQ(store.load().user, "");
  // The user name holds a backslash and a newline, and the password high bytes, a zero byte, CR LF
  // and "=" (hence the explicit length 10); all must come back unchanged.
  MailLogon logon{"joe\\smith\nline", std::string("p\xe9\x80s\0s\r\n=", 10)};
  ASSERT_TRUE(store.save(logon));
  struct stat info {};
  ASSERT_EQ(stat(store.path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  MailLogon back = store.load();
  EXPECT_EQ(back.user, logon.user);
  EXPECT_EQ(back.password, logon.password);

  // A file others could read is made owner-only when it is read.
  chmod(store.path().c_str(), 0644);
  store.load();
  ASSERT_EQ(stat(store.path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(MailLogonStore, ParsingToleratesOtherSectionsAndOldValues) {
  // Only keys of the [Vellumine] section count, CRLF line ends are accepted, lines without "=" are
  // skipped, and the password key holds the stored form, here in the old form.
  MailLogon logon = parseMailLogonFile(
      "[Other]\nEMail Logon User=wrong\n"
      "[Vellumine]\r\nEMail Logon User=ann\r\nno equals sign\nEMail FormsLayout=\xc2\xc4\xc6\n");
  EXPECT_EQ(logon.user, "ann");
  EXPECT_EQ(logon.password, "abc");
  EXPECT_EQ(parseMailLogonFile("").user, "");
}

}  // namespace

namespace {

// IPv4 is tried first, then IPv6; the family is set only once the address parsed, and the port
// stays zero. Text that is neither adds a test failure and gives a zeroed address.
sockaddr_storage socketAddress(const char* text) {
  sockaddr_storage storage{};
  auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
  if (inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
  } else if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
  } else {
    ADD_FAILURE() << text;
  }
  return storage;
}

TEST(HeloName, TheHostNameOnlyWhenItIsADomainElseTheAddressLiteral) {
  const std::string label63(63, 'a');
  // Labels are letters, digits and hyphens, 1 to 63 long, with no hyphen at either end, no empty
  // label, no trailing dot and nothing beyond ASCII. The last two cases are 63+1+63+1+63+1+61 =
  // 253 characters, accepted, and 254, refused.
  const std::pair<std::string, bool> names[] = {
      {"mybox", true}, {"mybox.example.org", true}, {"a-1.b2", true}, {std::string(63, 'a') + ".org", true},
      {"my_laptop", false}, {"", false}, {"-box.org", false}, {"box-.org", false}, {"a..b", false},
      {"box.", false}, {std::string(64, 'a'), false}, {"b\xc3\xb6x", false}, {"box org", false},
      {label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b'), true},
      {label63 + "." + label63 + "." + label63 + "." + std::string(62, 'b'), false},
  };
  for (const auto& [name, valid] : names) EXPECT_EQ(isValidDomainName(name), valid) << name;
  // heloName uses the host name only when it is a valid domain name, and the address literal
  // otherwise.
  EXPECT_EQ(heloName("my_laptop", "[127.0.0.1]"), "[127.0.0.1]");
  EXPECT_EQ(heloName("mybox.example.org", "[127.0.0.1]"), "mybox.example.org");
}

TEST(HeloName, AddressLiteralsAndTheLoopbackServer) {
  const std::tuple<const char*, const char*, bool> addresses[] = {
      {"127.0.0.1", "[127.0.0.1]", true},     {"127.0.0.2", "[127.0.0.2]", false},
      {"192.0.2.7", "[192.0.2.7]", false},    {"::1", "[IPv6:::1]", true},
      {"::ffff:127.0.0.1", "[127.0.0.1]", true}, {"::ffff:10.1.2.3", "[10.1.2.3]", false},
      {"2001:db8::5", "[IPv6:2001:db8::5]", false},
  };
  for (const auto& [text, literal, loopback] : addresses) {
    sockaddr_storage address = socketAddress(text);
    EXPECT_EQ(addressLiteral(reinterpret_cast<const sockaddr*>(&address)), literal) << text;
    EXPECT_EQ(isLoopbackServer(reinterpret_cast<const sockaddr*>(&address)), loopback) << text;
  }
}

}  // namespace
