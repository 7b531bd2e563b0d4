#!/usr/bin/python3
"""Finds the sketch in a screenshot of one output and measures it.

    sketch_frame.py SCREENSHOT.ppm X,Y,WIDTH,HEIGHT [CROP.ppm]

The sketch is framed by a black line one pixel of its bitmap wide around its outermost pixels, the
longest dark lines in the window, whose content lies in the given rectangle of the screenshot. Prints one line of key=value pairs:

  left, top, width, height  the frame's outer edges, in pixels from the rectangle's corner
  top_rows, bottom_rows     how many rows thick the frame's top and bottom lines are
  left_cols, right_cols     how many columns thick its left and right lines are
  dark                      the dark pixels inside the frame and on it

A sketch drawn in the screen's own pixels has a frame one screen pixel thick; one drawn in fewer
pixels and enlarged has it as thick as the enlargement. With CROP, the sketch area is written there.
Exits with 1 when no frame is found.
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos : pos + 3 * width * height]


def main():
    full_width, full_height, full = read_ppm(sys.argv[1])
    x0, y0, width, height = (int(v) for v in sys.argv[2].split(","))
    x0, y0 = max(x0, 0), max(y0, 0)
    width, height = min(width, full_width - x0), min(height, full_height - y0)
    if width <= 0 or height <= 0:
        print("the window is not on this screen", file=sys.stderr)
        return 1
    pixels = b"".join(full[3 * (full_width * y + x0) : 3 * (full_width * y + x0 + width)]
                      for y in range(y0, y0 + height))
    # Dark pixels per row as a bytes-like mask: 1 where dark.
    masks = []
    for y in range(height):
        row = pixels[3 * width * y : 3 * width * (y + 1)]
        masks.append(bytes(1 if row[i] < 80 and row[i + 1] < 80 and row[i + 2] < 80 else 0
                           for i in range(0, 3 * width, 3)))

    def longest_run(mask):
        best, best_start, run, start = 0, 0, 0, 0
        for x, d in enumerate(mask):
            if d:
                if run == 0:
                    start = x
                run += 1
                if run > best:
                    best, best_start = run, start
            else:
                run = 0
        return best, best_start

    runs = [longest_run(m) for m in masks]
    longest = max(r[0] for r in runs)
    if longest < 100:
        print("no sketch frame found", file=sys.stderr)
        return 1
    # The frame's top and bottom lines are the rows with a dark run as long as the longest.
    frame_rows = [y for y, r in enumerate(runs) if r[0] >= longest - 2]
    top, bottom = frame_rows[0], frame_rows[-1]
    left = runs[top][1]
    right = left + runs[top][0] - 1

    def thickness(coords):
        n = 0
        for c in coords:
            if not c:
                break
            n += 1
        return n

    top_rows = thickness(all(masks[y][left:right + 1]) for y in range(top, bottom + 1))
    bottom_rows = thickness(all(masks[y][left:right + 1]) for y in range(bottom, top - 1, -1))
    left_cols = thickness(all(masks[y][x] for y in range(top, bottom + 1)) for x in range(left, right + 1))
    right_cols = thickness(all(masks[y][x] for y in range(top, bottom + 1)) for x in range(right, left - 1, -1))
    count = sum(sum(masks[y][left:right + 1]) for y in range(top, bottom + 1))
    print(f"left={left} top={top} width={right - left + 1} height={bottom - top + 1} "
          f"top_rows={top_rows} bottom_rows={bottom_rows} left_cols={left_cols} right_cols={right_cols} "
          f"dark={count}")
    if len(sys.argv) > 3:
        w, h = right - left + 1, bottom - top + 1
        with open(sys.argv[3], "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (w, h))
            for y in range(top, bottom + 1):
                f.write(pixels[3 * (width * y + left) : 3 * (width * y + right + 1)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
