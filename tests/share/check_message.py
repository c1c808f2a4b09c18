"""Parses a built message with Python's email package and describes what it found.

  check_message.py MESSAGE_FILE

Prints one "key<TAB>value" line per finding (values with \\, \n, \r and \t escaped):
  structure   the content types, nested as type(child,child)
  header      "Name: value" of every top-level header
  plain, html the decoded text parts
  image       Content-Type|filename|Content-Disposition|WIDTHxHEIGHT, the picture decoded by djpeg
  cid         the Content-ID of each image part that has one
  charset     the charset parameter of each text part
  subject     the Subject as a reader shows it (encoded words decoded)
  address     "Name|display name|address" of each mailbox in From, To and Cc
  defect      each defect the parser noted, including those of the strict header parser, and
              LineTooLong for a line of more than 998 octets (RFC 5322)
"""
import email
import email.policy
import subprocess
import sys


def structure(part):
    if part.is_multipart():
        return part.get_content_type() + "(" + ",".join(structure(p) for p in part.get_payload()) + ")"
    return part.get_content_type()


def escaped(text):
    return str(text).replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def jpeg_size(data):
    ppm = subprocess.run(["djpeg", "-pnm"], input=data, capture_output=True, check=True).stdout
    fields = ppm.split(None, 3)
    return "%sx%s" % (int(fields[1]), int(fields[2]))


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    message = email.message_from_bytes(raw, policy=email.policy.compat32)
    lines = [("structure", structure(message))]
    lines += [("header", "%s: %s" % (k, v)) for k, v in message.items()]
    lines += [("defect", type(d).__name__) for part in message.walk() for d in part.defects]
    # The header parser of the current policy is the strict one mail servers resemble.
    strict = email.message_from_bytes(raw, policy=email.policy.default)
    for name, value in strict.items():
        lines += [("defect", "%s: %s" % (name, type(d).__name__)) for d in value.defects]
        if name.lower() == "subject":
            lines.append(("subject", str(value)))
        if name.lower() in ("from", "to", "cc"):
            lines += [("address", "%s|%s|%s" % (name, a.display_name, a.addr_spec)) for a in value.addresses]
    lines += [("defect", "LineTooLong") for line in raw.split(b"\r\n") if len(line) > 998]
    for part in message.walk():
        kind = part.get_content_type()
        if kind in ("text/plain", "text/html"):
            lines.append((kind[5:], part.get_payload(decode=True).decode("latin-1")))
            lines.append(("charset", part.get_content_charset()))
        elif kind == "image/jpeg":
            fields = [part.get("Content-Type"), part.get_param("filename", header="content-disposition"),
                      part.get("Content-Disposition"), jpeg_size(part.get_payload(decode=True))]
            lines.append(("image", "|".join(str(f) for f in fields)))
            if part.get("Content-ID") is not None:
                lines.append(("cid", part.get("Content-ID")))
    for key, value in lines:
        print(key + "\t" + escaped(value))


if __name__ == "__main__":
    main()
