#!/usr/bin/python3
"""A speech-dispatcher output module that speaks nothing and writes down what it is asked to say.

speech-dispatcher starts it with the path of its configuration file, whose one setting
`CaptureFile "PATH"` names the file that gets each utterance on a line of its own, as the
synthesizer would have received it: the markup taken out, the text itself unchanged. The line is
written and flushed before the module answers, so a test that reads the file while everything
runs sees every utterance said so far. The module tells speech-dispatcher that each message was
begun and ended at once, as a very fast voice would.

The module protocol (speech-dispatcher's side speaks first, one command a line; a block of data
ends with a line holding a single "."):
  INIT, AUDIO, LOGLEVEL, SET, LIST VOICES, SPEAK, CHAR, KEY, SOUND_ICON, STOP, PAUSE, QUIT
"""

import html
import re
import sys

CONFIG = re.compile(r'^\s*CaptureFile\s+"([^"]+)"\s*$')
MARKUP = re.compile(r"<[^>]*>")

# The commands that hand over a block of settings, ended by a line with a lone dot: the reply
# before the block and the reply after it.
SETTINGS_BLOCKS = {
    "AUDIO": ("207 OK RECEIVING AUDIO SETTINGS", "203 OK AUDIO INITIALIZED"),
    "LOGLEVEL": ("207 OK RECEIVING LOGLEVEL SETTINGS", "203 OK LOGLEVEL SET"),
    "SET": ("203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"),
}


def capture_path(config_path):
    with open(config_path, encoding="utf-8") as config:
        for line in config:
            found = CONFIG.match(line)
            if found:
                return found.group(1)
    raise SystemExit("speech_capture: no CaptureFile in %s" % config_path)


def reply(*lines):
    sys.stdout.write("".join(line + "\n" for line in lines))
    sys.stdout.flush()


def read_block():
    """The lines up to the one holding a single "."; a leading ".." stands for ".". None at the
    end of the input."""
    lines = []
    for line in sys.stdin:
        line = line.rstrip("\n")
        if line == ".":
            return lines
        lines.append(line[1:] if line.startswith("..") else line)
    return None


def utterance(lines):
    text = MARKUP.sub("", "\n".join(lines))
    return " ".join(html.unescape(text).split())


def main():
    if len(sys.argv) < 2:
        raise SystemExit("usage: speech_capture.py CONFIG")
    out = open(capture_path(sys.argv[1]), "a", encoding="utf-8")
    for line in sys.stdin:
        command = line.strip()
        if command == "INIT":
            reply("299-Capturing what is said", "299 OK LOADED SUCCESSFULLY")
        elif command in SETTINGS_BLOCKS:
            receiving, received = SETTINGS_BLOCKS[command]
            reply(receiving)
            if read_block() is None:
                return
            reply(received)
        elif command == "LIST VOICES":
            reply("200-capture\tde\tnone", "200 OK VOICE LIST SENT")
        elif command in ("SPEAK", "CHAR", "KEY", "SOUND_ICON"):
            reply("202 OK RECEIVING MESSAGE")
            lines = read_block()
            if lines is None:
                return
            text = utterance(lines)
            if text and command != "SOUND_ICON":
                out.write(text + "\n")
                out.flush()
            reply("200 OK SPEAKING", "701 BEGIN", "702 END")
        elif command in ("STOP", "PAUSE"):
            pass  # every message has ended already
        elif command == "QUIT":
            reply("210 OK QUIT")
            return
        else:
            reply("300 ERR UNKNOWN COMMAND")


if __name__ == "__main__":
    main()
