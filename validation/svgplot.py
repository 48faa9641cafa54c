"""A small SVG line plot with a linear x axis and a logarithmic y axis.

plot(series, ...) returns the SVG text. A series is a dict with "label",
"color" and either "curve" (a polyline of (x, y)) or "points" (markers).
Coordinates are printed with two decimals so that the file is the same on
every run.
"""

import math

W, H = 640, 460
LEFT, RIGHT, TOP, BOTTOM = 70, 20, 40, 55


def _esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def plot(series, xlabel, ylabel, xlim, ylim, title):
    x0, x1 = xlim
    ly0, ly1 = math.log10(ylim[0]), math.log10(ylim[1])
    pw, ph = W - LEFT - RIGHT, H - TOP - BOTTOM

    def sx(x):
        return LEFT + pw * (x - x0) / (x1 - x0)

    def sy(y):
        return TOP + ph * (ly1 - math.log10(y)) / (ly1 - ly0)

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'viewBox="0 0 %d %d" font-family="sans-serif" font-size="12">' % (W, H, W, H),
           '<rect width="%d" height="%d" fill="white"/>' % (W, H),
           '<text x="%.2f" y="22" text-anchor="middle" font-size="14">%s</text>'
           % (LEFT + pw / 2, _esc(title))]

    # grid and ticks
    for k in range(11):
        x = x0 + (x1 - x0) * k / 10
        px = sx(x)
        out.append('<line x1="%.2f" y1="%d" x2="%.2f" y2="%d" stroke="#e4e4e4"/>'
                   % (px, TOP, px, TOP + ph))
        out.append('<text x="%.2f" y="%d" text-anchor="middle">%.1f</text>'
                   % (px, TOP + ph + 18, x))
    for dec in range(int(math.floor(ly0)), int(math.ceil(ly1)) + 1):
        for m in range(1, 10):
            y = m * 10.0 ** dec
            if y < ylim[0] * 0.999 or y > ylim[1] * 1.001:
                continue
            py = sy(y)
            color = "#c8c8c8" if m == 1 else "#eeeeee"
            out.append('<line x1="%d" y1="%.2f" x2="%d" y2="%.2f" stroke="%s"/>'
                       % (LEFT, py, LEFT + pw, py, color))
            if m == 1:
                out.append('<text x="%d" y="%.2f" text-anchor="end">%s</text>'
                           % (LEFT - 6, py + 4, ("%g" % y)))
    out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="black"/>'
               % (LEFT, TOP, pw, ph))
    out.append('<text x="%.2f" y="%d" text-anchor="middle">%s</text>'
               % (LEFT + pw / 2, H - 14, _esc(xlabel)))
    out.append('<text x="18" y="%.2f" text-anchor="middle" transform="rotate(-90 18 %.2f)">%s</text>'
               % (TOP + ph / 2, TOP + ph / 2, _esc(ylabel)))

    # data
    for s in series:
        if "curve" in s:
            pts = " ".join("%.2f,%.2f" % (sx(x), sy(y)) for x, y in s["curve"])
            out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="1.8"/>'
                       % (pts, s["color"]))
        else:
            for x, y in s["points"]:
                out.append('<circle cx="%.2f" cy="%.2f" r="4.5" fill="white" stroke="%s" '
                           'stroke-width="1.8"/>' % (sx(x), sy(y), s["color"]))

    # legend, top right
    lx, ly = LEFT + pw - 170, TOP + 18
    for k, s in enumerate(series):
        y = ly + 18 * k
        if "curve" in s:
            out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="1.8"/>'
                       % (lx, y - 4, lx + 24, y - 4, s["color"]))
        else:
            out.append('<circle cx="%d" cy="%d" r="4.5" fill="white" stroke="%s" stroke-width="1.8"/>'
                       % (lx + 12, y - 4, s["color"]))
        out.append('<text x="%d" y="%d">%s</text>' % (lx + 32, y, _esc(s["label"])))
    out.append("</svg>")
    return "\n".join(out) + "\n"
