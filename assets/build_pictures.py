#!/usr/bin/python3
"""Builds the ten pictures and the program icon from their SVG sources.

How to run, from the top folder, after editing a source:

    sh tools/deps.sh pictures    # once
    /usr/bin/python3 assets/build_pictures.py

Needs Debian's librsvg2-bin (rsvg-convert), python3-pil, fontconfig (fc-match),
fonts-dejavu-core and fonts-dejavu-extra (DejaVu Sans Condensed). It renders each
assets/src/<name>.svg at its exact size and writes
  assets/pictures/<name>.bmp    8-bit palettized BMP, white only at index 0
  assets/icon/vondrelix.bmp     "MAINICON": 32 x 32, 16 colours, opaque (source vondrelix.svg)
  assets/icon/vondrelix-32.png  the same as PNG
  assets/icon/png/vondrelix-<N>.png  smooth renders of vondrelix.svg, N = 16, 24, 32, 48,
                                64, 128, 256, for the desktop's icon theme
  docs/contact-sheet.png        all ten at 1:1, labelled, on white and on mid-grey
then commit them with the sources: the game's build embeds the BMPs and needs none of these
packages. Running it twice gives the same bytes (check with sha256sum).

Hard edges: each source is rendered at 4x and every 4 x 4 block takes the colour that most of
its samples are nearest to, among the #rrggbb colours written in the SVG plus the eight fixed
ones. So every pixel is a figure colour or pure white, with no pale fringe that the white
colour key would miss. Every colour written in an SVG takes a palette entry, used or not.
Small lettering goes in <text class="pixel-text" ...>: it is drawn with the font's hinted
one-bit glyphs, which stay legible at 1:1 where a thresholded render would not.

Outlines: a figure made of several shapes is drawn twice, first with a black stroke twice
the outline's width, then as <g class="closed" data-close="W" fill="#rrggbb"> over it. The
tool fills such a group as the shapes' union grown by W, with its holes filled, shrunk by W
again: every notch narrower than 2W and every pocket the outline shuts is filled with the
colour, so one clean line of width W runs round the union, with no black wedges where shapes
meet and no white hole. A <clipPath class="closed" data-close="W"> likewise clips to that
filled union (it becomes a mask).
"""

import base64
import html
import io
import os
import re
import struct
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "assets", "src")
OUT = os.path.join(ROOT, "assets", "pictures")
ICON_DIR = os.path.join(ROOT, "assets", "icon")
SHEET = os.path.join(ROOT, "docs", "contact-sheet.png")


def picture_list():
    """The binding order and sizes of the sprite set, from its one list in assets/pictures.h."""
    with open(os.path.join(ROOT, "assets", "pictures.h")) as f:
        found = re.findall(r"^ *PICTURE\(\w+, *(\w+), *(\d+), *(\d+)\)", f.read(), re.M)
    return [(name, int(width), int(height)) for name, width, height in found]


PICTURES = picture_list()

WHITE = (255, 255, 255)
# The first eight entries of every picture's table; index 0 is the colour key.
FIXED_EIGHT = [WHITE, (255, 255, 0), (255, 0, 255), (255, 0, 0), (0, 255, 255), (0, 255, 0),
               (0, 0, 255), (0, 0, 0)]
# The display colour table's own sixteen; "sun" entries 8..247 must avoid them.
DISPLAY_FIXED = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
                 (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
                 (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), WHITE]

SUPERSAMPLE = 4
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
HEX = re.compile(r"#([0-9a-fA-F]{6})\b")


def svg_colours(svg_text):
    """The #rrggbb colours of a source in order of first use, white left out."""
    seen = []
    for match in HEX.finditer(svg_text):
        value = match.group(1)
        rgb = tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
        if rgb != WHITE and rgb not in seen:
            seen.append(rgb)
    return seen


def rsvg(svg_text, width, height, background=None):
    """Rasterises SVG text to an RGBA image of the given pixel size."""
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "in.svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(svg_text)
        png = os.path.join(tmp, "r.png")
        command = ["rsvg-convert", "-w", str(width), "-h", str(height), "-o", png, svg]
        if background:
            command[1:1] = ["-b", background]
        subprocess.run(command, check=True)
        with Image.open(png) as img:
            img.load()
            return img.convert("RGBA")


def render(svg_text, width, height):
    """Rasterises SVG text at SUPERSAMPLE times the size, flattened onto white."""
    rgba = rsvg(svg_text, width * SUPERSAMPLE, height * SUPERSAMPLE, "white")
    ground = Image.new("RGBA", rgba.size, WHITE + (255,))
    return Image.alpha_composite(ground, rgba).convert("RGB")


CLOSED_GROUP = re.compile(r'<g\b([^>]*\bclass="closed"[^>]*)>(.*?)</g>', re.S)
CLOSED_CLIP = re.compile(r'<clipPath\b([^>]*\bclass="closed"[^>]*)>(.*?)</clipPath>', re.S)
SVG_ROOT = re.compile(r"<svg\b[^>]*>")


def dilate(mask, radius):
    """Grows a 0/255 mask by a disc: a union of rows, each the mask grown sideways by the
    disc's half-width at that height. Shifts wrap round, so the caller keeps a border wider
    than the radius whose pixels it then drops."""
    reach = int(radius)
    sideways = [mask]
    for k in range(1, reach + 1):
        sideways.append(ImageChops.lighter(sideways[-1], ImageChops.lighter(
            ImageChops.offset(mask, k, 0), ImageChops.offset(mask, -k, 0))))
    out = mask
    for dy in range(-reach, reach + 1):
        half = int((radius * radius - dy * dy) ** 0.5)
        out = ImageChops.lighter(out, ImageChops.offset(sideways[half], 0, dy))
    return out


def fill_holes(mask):
    """Fills every empty region of a 0/255 mask that does not reach its (empty) border."""
    marked = mask.copy()
    ImageDraw.floodfill(marked, (0, 0), 128)
    return marked.point(lambda v: 0 if v == 128 else 255)


def closed_layer(root, inner, fill, close, width, height):
    """The shapes' union in one colour, grown by a disc of radius `close`, its holes filled,
    shrunk by the same disc: what the outline drawn round it leaves inside. At SUPERSAMPLE
    times the size."""
    margin = int(2 * close) + 1  # unrendered shapes beyond it cannot reach the picture
    doc = SVG_ROOT.sub(
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width + 2 * margin}" '
        f'height="{height + 2 * margin}" viewBox="{-margin} {-margin} {width + 2 * margin} '
        f'{height + 2 * margin}">', root, count=1)
    doc += f'<g fill="#000000" stroke="none">{inner}</g></svg>'
    s = SUPERSAMPLE
    alpha = rsvg(doc, (width + 2 * margin) * s, (height + 2 * margin) * s).getchannel("A")
    radius = close * s
    pad = int(radius) + 1
    mask = Image.new("L", (alpha.width + 2 * pad, alpha.height + 2 * pad), 0)
    mask.paste(alpha.point(lambda a: 255 if a >= 128 else 0), (pad, pad))
    grown = fill_holes(dilate(mask, radius))
    closed = ImageChops.invert(dilate(ImageChops.invert(grown), radius))
    left = (pad + margin * s, pad + margin * s)
    closed = closed.crop(left + (left[0] + width * s, left[1] + height * s))
    layer = Image.new("RGBA", closed.size, (0, 0, 0, 0))
    layer.paste(Image.new("RGBA", closed.size, hex_rgb(fill) + (255,)), (0, 0), closed)
    return layer


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def close_groups(svg_text, width, height):
    """Replaces each <g class="closed" data-close="R" fill="#rrggbb"> by a picture of its
    filled union (closed_layer; R in picture pixels) and each such <clipPath> by a mask of
    it. Such a group holds plain shapes, no nested <g>."""
    root = SVG_ROOT.search(svg_text).group(0)

    def picture(match):
        attrs = match.group(1)
        fill = attribute(attrs, "fill")
        layer = closed_layer(root, match.group(2), fill, float(attribute(attrs, "data-close")),
                             width, height)
        kept = re.sub(r'\s*\b(class|data-close|fill)="[^"]*"', "", attrs)
        return f"<g{kept}>{image(layer)}</g>"

    svg_text = CLOSED_GROUP.sub(picture, svg_text)

    # A clip path of the same kind becomes a mask of its closed union, so that what it
    # clips fills the closed shape exactly.
    def mask(match):
        attrs = match.group(1)
        ident = attribute(attrs, "id")
        layer = closed_layer(root, match.group(2), "#ffffff",
                             float(attribute(attrs, "data-close")), width, height)
        masks.append(ident)
        return (f'<mask id="{ident}" maskUnits="userSpaceOnUse" x="0" y="0" width="{width}" '
                f'height="{height}">{image(layer)}</mask>')

    masks = []
    svg_text = CLOSED_CLIP.sub(mask, svg_text)
    for ident in masks:
        svg_text = svg_text.replace(f'clip-path="url(#{ident})"', f'mask="url(#{ident})"')
    return svg_text


def image(layer):
    """An <image> covering the picture, from a layer at SUPERSAMPLE times its size."""
    buf = io.BytesIO()
    layer.save(buf, format="PNG")
    data = base64.b64encode(buf.getvalue()).decode("ascii")
    width, height = layer.width // SUPERSAMPLE, layer.height // SUPERSAMPLE
    return (f'<image x="0" y="0" width="{width}" height="{height}" '
            f'image-rendering="optimizeSpeed" href="data:image/png;base64,{data}"/>')


PIXEL_TEXT = re.compile(r'<text\b([^>]*\bclass="pixel-text"[^>]*)>(.*?)</text>', re.S)


def attribute(attrs, name, default=None):
    match = re.search(r'\b%s="([^"]*)"' % re.escape(name), attrs)
    return match.group(1) if match else default


def font_file(family, weight):
    pattern = family + (":bold" if weight == "bold" else "")
    out = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True,
                         capture_output=True, text=True)
    return out.stdout


def split_pixel_text(svg_text):
    """Takes out the <text class="pixel-text"> elements: small lettering is drawn with the
    font's own hinted one-bit glyphs, which stay legible at 1:1 where a thresholded
    antialiased render would not."""
    items = []
    for match in PIXEL_TEXT.finditer(svg_text):
        attrs = match.group(1)
        items.append({
            "text": html.unescape(match.group(2).strip()),
            "x": float(attribute(attrs, "x")),
            "y": float(attribute(attrs, "y")),
            "size": float(attribute(attrs, "font-size")),
            "font": font_file(attribute(attrs, "font-family", "DejaVu Sans"),
                              attribute(attrs, "font-weight", "normal")),
            "anchor": {"start": "ls", "middle": "ms", "end": "rs"}[
                attribute(attrs, "text-anchor", "start")],
            "fill": attribute(attrs, "fill", "#000000"),
        })
    return PIXEL_TEXT.sub("", svg_text), items


def draw_pixel_text(indices, width, height, items, inks):
    for item in items:
        mask = Image.new("1", (width, height), 0)
        draw = ImageDraw.Draw(mask)
        draw.fontmode = "1"
        # Basic layout advances by the hinted widths: the complex layout's fractional
        # positions, rounded per glyph, leave gaps of uneven width between one-bit letters.
        font = ImageFont.truetype(item["font"], round(item["size"]),
                                  layout_engine=ImageFont.Layout.BASIC)
        draw.text((item["x"], item["y"]), item["text"], font=font, fill=1,
                  anchor=item["anchor"])
        rgb = tuple(int(item["fill"][i:i + 2], 16) for i in (1, 3, 5))
        index = inks.index(rgb)
        for k, on in enumerate(mask.getdata()):
            if on:
                indices[k] = index


def quantise(big, inks, width, height):
    """Maps the supersampled render onto the inks: one index per output pixel, hard edges."""
    pal_img = Image.new("P", (1, 1))
    flat = []
    for rgb in inks:
        flat.extend(rgb)
    flat.extend(inks[-1] * (256 - len(inks)))  # padding repeats a real ink, never chosen alone
    pal_img.putpalette(flat)
    q = big.quantize(palette=pal_img, dither=Image.Dither.NONE)
    # Padding entries alias the last ink.
    samples = bytes(min(i, len(inks) - 1) for i in q.tobytes())
    bw = width * SUPERSAMPLE
    out = bytearray(width * height)
    s = SUPERSAMPLE
    for y in range(height):
        rows = [samples[(y * s + k) * bw:(y * s + k + 1) * bw] for k in range(s)]
        for x in range(width):
            votes = {}
            for row in rows:
                for v in row[x * s:(x + 1) * s]:
                    votes[v] = votes.get(v, 0) + 1
            # Ties go to the figure, and among figure colours to the lower index (black
            # before fills), so thin outlines stay unbroken.
            best = max(votes.items(), key=lambda kv: (kv[1], kv[0] != 0, -kv[0]))
            out[y * width + x] = best[0]
    return out


def filler_colours(count, taken):
    """Distinct colours for unused palette entries, clear of everything already in use."""
    result = []
    n = 0
    while len(result) < count:
        rgb = ((n * 37 + 11) % 251, (n * 91 + 23) % 241, (n * 53 + 47) % 239)
        n += 1
        if rgb in taken or rgb in result:
            continue
        result.append(rgb)
    return result


def palette_for(inks, forbidden):
    """Fixed eight, then the figure's own inks, then distinct fillers up to 256 entries."""
    pal = list(FIXED_EIGHT)
    for rgb in inks:
        if rgb not in pal:
            pal.append(rgb)
    if len(pal) > 256:
        sys.exit("too many colours")
    pal.extend(filler_colours(256 - len(pal), set(pal) | set(forbidden)))
    return pal


def bmp_bytes(width, height, bpp, palette, indices):
    """An uncompressed palettized BMP with a 40-byte info header and a full table."""
    stride = (width * bpp + 31) // 32 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        line = indices[y * width:(y + 1) * width]
        if bpp == 8:
            packed = bytes(line)
        else:
            packed = bytes((line[i] << 4) | (line[i + 1] if i + 1 < width else 0)
                           for i in range(0, width, 2))
        rows.append(packed + b"\0" * (stride - len(packed)))
    pixels = b"".join(rows)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, len(pixels), 2835, 2835,
                       0, 0)
    return header + info + table + pixels


def write_if_changed(path, data):
    old = None
    if os.path.exists(path):
        with open(path, "rb") as f:
            old = f.read()
    if old != data:
        with open(path, "wb") as f:
            f.write(data)


def build_picture(name, width, height):
    with open(os.path.join(SRC, name + ".svg"), encoding="utf-8") as f:
        svg_text = f.read()
    inks = list(FIXED_EIGHT) + [c for c in svg_colours(svg_text) if c not in FIXED_EIGHT]
    shapes, lettering = split_pixel_text(svg_text)
    shapes = close_groups(shapes, width, height)
    indices = quantise(render(shapes, width, height), inks, width, height)
    draw_pixel_text(indices, width, height, lettering, inks)
    forbidden = DISPLAY_FIXED if name == "sun" else []
    if name == "sun":
        clash = [c for c in inks[8:] if c in DISPLAY_FIXED]
        if clash:
            sys.exit(f"sun uses display table colours {clash}")
    palette = palette_for(inks[8:], forbidden)
    write_if_changed(os.path.join(OUT, name + ".bmp"), bmp_bytes(width, height, 8, palette,
                                                                 indices))
    return palette, indices


def build_icon():
    with open(os.path.join(ICON_DIR, "vondrelix.svg"), encoding="utf-8") as f:
        svg_text = f.read()
    inks = svg_colours(svg_text)
    # The icon is opaque: white is an ordinary colour here, kept only if drawn.
    inks = [(255, 0, 0)] + [c for c in inks if c != (255, 0, 0)]
    if len(inks) > 16:
        sys.exit("icon has more than 16 colours")
    big = render(svg_text, 32, 32)
    indices = quantise(big, inks, 32, 32)
    palette = inks + filler_colours(16 - len(inks), set(inks))
    write_if_changed(os.path.join(ICON_DIR, "vondrelix.bmp"),
                     bmp_bytes(32, 32, 4, palette, indices))
    img = Image.new("RGB", (32, 32))
    img.putdata([palette[i] for i in indices])
    save_png(img, os.path.join(ICON_DIR, "vondrelix-32.png"))
    # Smooth renders of the same drawing for the desktop's icon theme.
    os.makedirs(os.path.join(ICON_DIR, "png"), exist_ok=True)
    for size in ICON_SIZES:
        save_png(rsvg(svg_text, size, size),
                 os.path.join(ICON_DIR, "png", f"vondrelix-{size}.png"))


def save_png(img, path):
    tmp = path + ".tmp"
    img.save(tmp, format="PNG", optimize=False, compress_level=9)
    with open(tmp, "rb") as f:
        data = f.read()
    os.remove(tmp)
    write_if_changed(path, data)


def contact_sheet(built):
    """All ten at 1:1, labelled: on white, then on mid-grey where index 0 shows through."""
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 13)
    pad, label = 12, 18
    # Two rows of small ones, then the two strips, with the intro to the right.
    layout = {}
    x, y = pad, pad + label
    for name in ("sun", "buum1", "buum2", "buum3", "jet", "slepka", "bomba"):
        layout[name] = (x, y)
        x += dict((n, w) for n, w, _ in PICTURES)[name] + pad
    row_w = x
    y2 = y + 274 + pad + label
    layout["more"] = (pad, y2)
    layout["poust"] = (pad, y2 + 40 + pad + label)
    layout["uvod"] = (pad + 640 + pad, y2)
    panel_w = max(row_w + 40, pad + 640 + pad + 366 + pad)  # room for the last label
    panel_h = y2 + 435 + pad
    sheet = Image.new("RGB", (panel_w, panel_h * 2), WHITE)
    draw = ImageDraw.Draw(sheet)
    for panel, ground in enumerate((WHITE, (128, 128, 128))):
        top = panel * panel_h
        draw.rectangle([0, top, panel_w - 1, top + panel_h - 1], fill=ground)
        for name, width, height in PICTURES:
            palette, indices = built[name]
            px, py = layout[name]
            img = Image.new("RGB", (width, height))
            img.putdata([ground if i == 0 else palette[i] for i in indices])
            sheet.paste(img, (px, top + py))
            draw.text((px, top + py - label), f"{name} {width}x{height}", fill=(0, 0, 0),
                      font=font)
    os.makedirs(os.path.dirname(SHEET), exist_ok=True)
    save_png(sheet, SHEET)


def main():
    os.makedirs(OUT, exist_ok=True)
    only = sys.argv[1:]
    built = {}
    for name, width, height in PICTURES:
        if only and name not in only:
            path = os.path.join(OUT, name + ".bmp")
            built[name] = read_bmp(path)
            continue
        built[name] = build_picture(name, width, height)
    build_icon()
    contact_sheet(built)


def read_bmp(path):
    """Palette and indices of one of our own 8-bit BMPs (for partial rebuilds)."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    palette = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(256)]
    stride = (width + 3) // 4 * 4
    indices = bytearray()
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        indices += data[start:start + width]
    return palette, indices


if __name__ == "__main__":
    main()
