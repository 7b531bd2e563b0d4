#!/usr/bin/env python3
"""random_requests.py SEED COUNT: COUNT request lines for tavrelo-replay, the same for the same SEED.

Every function of the "call" requests with random texts and values (the long double and double
values as random bit patterns of every exponent, and angles where the miter lives), and "do"
sequences of the window's typing, selecting and key events. The Linux and Windows replay tools must
answer them byte for byte alike."""
import json
import random
import sys

FIELDS = ["EditEckenanzahl", "EditEckWinkel", "EditGehrungsWinkel", "EditLaengendifferenz", "EditFriesbreite"]


def number_text(rng):
    """A text somewhere between a clean number and junk, as a user types."""
    kind = rng.random()
    if kind < 0.5:
        whole = str(rng.choice([rng.randint(0, 400), rng.randint(0, 10**rng.randint(1, 30))]))
        text = whole
        if rng.random() < 0.7:
            text += rng.choice([".", ","]) + "".join(rng.choice("0123456789") for _ in range(rng.randint(0, 25)))
        if rng.random() < 0.2:
            text += rng.choice("eE") + rng.choice(["", "+", "-"]) + str(rng.randint(0, 6000))
        if rng.random() < 0.2:
            text = "-" + text
        if rng.random() < 0.1:
            text = " " + text + " "
        return text
    alphabet = "0123456789.,+-eE $xXaAfF"
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(0, 12)))


def extended_hex(rng):
    """A long double as hexadecimal text: any exponent, any significand, sometimes inf or nan."""
    pick = rng.random()
    if pick < 0.02:
        return rng.choice(["inf", "-inf", "nan", "0x0p+0", "-0x0p+0"])
    significand = rng.getrandbits(64) | (1 << 63)
    if pick < 0.5:
        exponent = rng.randint(-16445, 16320)
    else:
        exponent = rng.randint(-90, 40)
    return "%s0x%xp%+d" % ("-" if rng.random() < 0.3 else "", significand, exponent)


def double_hex(rng):
    pick = rng.random()
    if pick < 0.02:
        return rng.choice(["inf", "-inf", "nan", "0x0p+0", "-0x0p+0"])
    if pick < 0.4:
        bits = rng.getrandbits(64)
        if (bits >> 52) & 0x7FF == 0x7FF:
            bits &= ~(1 << 62)
        import struct
        return struct.unpack("<d", struct.pack("<Q", bits))[0].hex()
    if pick < 0.7:
        return rng.uniform(-720.0, 720.0).hex()
    return rng.uniform(0.0, 90.0).hex()


def call(rng):
    name = rng.choice(["ParseStrictReal", "ParseLocaleReal", "ParseStrictInteger", "ReplaceFirst",
                       "FormatFixed", "FormatWidth", "SinDeg", "CosDeg", "TanDeg", "DrawGehrung"])
    request = {"call": name}
    if name in ("ParseStrictReal", "ParseLocaleReal"):
        request["text"] = number_text(rng)
    elif name == "ParseStrictInteger":
        request["text"] = rng.choice([number_text(rng), "$" + "%X" % rng.getrandbits(rng.randint(1, 36)),
                                      str(rng.randint(-2**33, 2**33))])
    elif name == "ReplaceFirst":
        request.update(text=number_text(rng), pattern=rng.choice([",", ".", "0", ""]),
                       replacement=rng.choice([".", ",", "", "xy"]))
    elif name == "FormatFixed":
        request.update(value=extended_hex(rng), precision=rng.randint(2, 18), digits=rng.randint(0, 18))
    elif name == "FormatWidth":
        request.update(value=extended_hex(rng), width=rng.randint(0, 40), decimals=rng.randint(0, 30))
    elif name in ("SinDeg", "CosDeg", "TanDeg"):
        request["x"] = double_hex(rng)
    else:
        request.update(m=double_hex(rng), W=rng.randint(0, 800), H=rng.randint(0, 500))
    return request


def window_sequence(rng):
    lines = [{"sep": rng.choice([",", "."])}]
    if rng.random() < 0.3:
        lines.append({"image": [rng.randint(1, 1000), rng.randint(1, 600)]})
    lines.append({"do": "create"})
    for _ in range(rng.randint(1, 12)):
        field = rng.choice(FIELDS)
        pick = rng.random()
        if pick < 0.35:
            lines.append({"do": "type", "field": field, "text": number_text(rng)})
            lines.append({"do": "keyup", "field": field})
        elif pick < 0.45:
            lines.append({"do": "select", "field": field, "start": rng.randint(0, 5), "length": rng.randint(0, 5)})
        elif pick < 0.85:
            key = rng.choice(["6", "a", "Tab", "Escape", "Shift", "Return"])
            lines.append({"do": "keydown", "key": key, "place": rng.choice(FIELDS + ["window"]),
                          "repeat": rng.random() < 0.2})
            if rng.random() < 0.7:
                lines.append({"do": "edit", "field": field, "text": number_text(rng)})
            lines.append({"do": "pressdone"})
            if rng.random() < 0.3:
                lines.append({"do": rng.choice(["windowlost", "menuopened", "tabmoved"])})
            if rng.random() < 0.5:
                lines.append({"do": "due"})
            lines.append({"do": "keyup", "key": key})
        else:
            lines.append({"do": "edit", "field": field, "text": number_text(rng)})
            lines.append({"do": "due"})
    return lines


def main():
    seed, count = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    lines = []
    while len(lines) < count:
        if rng.random() < 0.8:
            lines.append(call(rng))
        else:
            lines.extend(window_sequence(rng))
    for line in lines[:count]:
        sys.stdout.write(json.dumps(line, ensure_ascii=False, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()
