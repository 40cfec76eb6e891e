#!/usr/bin/python3
"""Draws the tables of a set of fitted structures as one HTML page.

  summary_page.py --summary summary.tsv [--segments segments.tsv]
      --output summary.html [--reports] [--title TEXT]

The page is self-contained (its style, its script and its charts inline;
its content security policy lets no request leave it) and made from the
tables alone, so it serves tables written by another run or machine too.
It shows how many structures were fitted, refused and failed; how bits
per residue are spread against the null model's, segments per 100
residues and curve degrees; the refused and failed structures with their
reasons; and a table of every structure that a search box filters. With
--reports each fitted structure's name links to its own HTML report,
FOLDER/NAME.html beside the page, as the workflow writes it when asked for
html. Text from the tables reaches the page escaped, never as markup.
"""

import argparse
import html
import math
import os
import sys
import urllib.parse
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tables import write_text  # noqa: E402

_UNESCAPES = {"\\": "\\", "t": "\t", "r": "\r", "n": "\n"}

COLOURS = {"fitted": "#2f6db5", "null": "#c9733a", "plain": "#4f8a5b"}
DEGREE_WORDS = {1: "straight", 2: "quadratic", 3: "cubic"}
STATUS_ORDER = ["ok", "refused", "failed", "missing"]
STATUS_WORDS = {"ok": "fitted", "refused": "refused", "failed": "failed", "missing": "missing"}


class TableError(Exception):
    pass


def unescaped(value):
    """A cell as the tables write it, read back."""
    if "\\" not in value:
        return value
    out, k = [], 0
    while k < len(value):
        if value[k] == "\\" and k + 1 < len(value) and value[k + 1] in _UNESCAPES:
            out.append(_UNESCAPES[value[k + 1]])
            k += 2
        else:
            out.append(value[k])
            k += 1
    return "".join(out)


def read_table(path, needed):
    """The rows of a tab-separated table with a header line, as dicts."""
    try:
        with open(path, encoding="utf-8", newline="\n") as table:
            header = table.readline().rstrip("\n").split("\t")
            missing = [column for column in needed if column not in header]
            if missing:
                raise TableError(f"{path}: no column {', '.join(missing)} in the header")
            rows = []
            for number, line in enumerate(table, 2):
                line = line.rstrip("\n")
                if not line:
                    continue
                cells = line.split("\t")
                if len(cells) != len(header):
                    raise TableError(f"{path}: line {number} has {len(cells)} cells, "
                                     f"the header {len(header)}")
                rows.append(dict(zip(header, (unescaped(cell) for cell in cells))))
            return rows
    except OSError as error:
        raise TableError(f"{path}: {error.strerror}") from error
    except UnicodeDecodeError as error:
        raise TableError(f"{path}: not UTF-8 text ({error.reason})") from error


def number(value):
    try:
        result = float(value)
    except (TypeError, ValueError):
        return None
    return result if math.isfinite(result) else None


def escaped(text):
    return html.escape(str(text), quote=True)


def fitted_figures(row):
    """The figures of a fitted structure's row, or None when they are not
    all there."""
    residues = number(row.get("residues"))
    segments = number(row.get("segments"))
    bits = number(row.get("bits_per_residue"))
    null = number(row.get("null_bits_per_residue"))
    if row.get("status") != "ok" or None in (residues, segments, bits, null) or residues <= 0:
        return None
    return {"residues": residues, "segments": segments, "bits": bits, "null": null,
            "per100": 100.0 * segments / residues}


# ---- Charts: small inline SVG drawings of counts in bins.

def nice_step(span, count):
    """A round step (1, 2 or 5 times a power of ten) for about count steps."""
    raw = span / max(count, 1)
    if raw <= 0:
        return 1.0
    power = 10 ** math.floor(math.log10(raw))
    unit = raw / power
    return power * (1 if unit < 1.5 else 2 if unit < 3.5 else 5 if unit < 7.5 else 10)


def tick_text(value):
    return f"{value:.10g}"


def bins_for(values, count=24):
    low, high = min(values), max(values)
    if high - low < 1e-9:
        low, high = low - 0.5, high + 0.5
    step = nice_step(high - low, count)
    start = math.floor(low / step) * step
    edges = [start]
    while edges[-1] <= high:
        edges.append(edges[-1] + step)
    return edges


def counted(values, edges):
    counts = [0] * (len(edges) - 1)
    step = edges[1] - edges[0]
    for value in values:
        at = min(int((value - edges[0]) // step), len(counts) - 1)
        counts[max(at, 0)] += 1
    return counts


WIDTH, HEIGHT = 560, 230
LEFT, RIGHT, TOP, BOTTOM = 52, 12, 12, 44


def value_axis(parts, top):
    step = max(1, int(nice_step(top, 4)))
    plot = HEIGHT - TOP - BOTTOM
    value = 0
    while value <= top:
        y = TOP + plot * (1 - value / top)
        parts.append(f'<line class="grid" x1="{LEFT}" x2="{WIDTH - RIGHT}" y1="{y:.1f}" y2="{y:.1f}"/>')
        parts.append(f'<text x="{LEFT - 6}" y="{y + 4:.1f}" text-anchor="end">{value}</text>')
        value += step
    middle = TOP + plot / 2
    parts.append(f'<text x="14" y="{middle:.1f}" text-anchor="middle" '
                 f'transform="rotate(-90 14 {middle:.1f})">structures</text>')


def histogram(series, label, chart_id):
    """Counts of each series' values in shared bins, the series' bars side
    by side in each bin. series: (name, values, colour) tuples."""
    every = [value for _, values, _ in series for value in values]
    edges = bins_for(every)
    counts = [counted(values, edges) for _, values, _ in series]
    top = max(max(c) for c in counts)
    top = max(top, 1)
    plot_width = WIDTH - LEFT - RIGHT
    plot = HEIGHT - TOP - BOTTOM
    bin_width = plot_width / (len(edges) - 1)
    bar_width = max(bin_width * 0.9 / len(series), 0.5)
    parts = [f'<svg id="{chart_id}" class="chart" width="{WIDTH}" height="{HEIGHT}" '
             f'viewBox="0 0 {WIDTH} {HEIGHT}" role="img" aria-label="{escaped(label)}">']
    value_axis(parts, top)
    for s, (name, _, colour) in enumerate(series):
        for b, count in enumerate(counts[s]):
            if count == 0:
                continue
            x = LEFT + b * bin_width + bin_width * 0.05 + s * bar_width
            height = plot * count / top
            parts.append(f'<rect class="bar" x="{x:.1f}" y="{TOP + plot - height:.1f}" '
                         f'width="{bar_width:.1f}" height="{height:.1f}" fill="{colour}">'
                         f'<title>{escaped(name)}: {count} from {tick_text(edges[b])} '
                         f'to {tick_text(edges[b + 1])}</title></rect>')
    label_step = max(1, math.ceil((len(edges) - 1) / 8))
    for b in range(0, len(edges), label_step):
        x = LEFT + b * bin_width
        parts.append(f'<line class="tick" x1="{x:.1f}" x2="{x:.1f}" y1="{TOP + plot}" y2="{TOP + plot + 4}"/>')
        parts.append(f'<text x="{x:.1f}" y="{TOP + plot + 16}" text-anchor="middle">'
                     f'{tick_text(edges[b])}</text>')
    parts.append(f'<line class="axis" x1="{LEFT}" x2="{WIDTH - RIGHT}" y1="{TOP + plot}" y2="{TOP + plot}"/>')
    parts.append(f'<text x="{LEFT + plot_width / 2:.1f}" y="{HEIGHT - 8}" text-anchor="middle">'
                 f'{escaped(label)}</text>')
    parts.append("</svg>")
    key = "".join(f'<span class="key-item"><span class="swatch" style="background:{colour}"></span>'
                  f'{escaped(name)}</span>' for name, _, colour in series)
    return "\n".join(parts) + (f'\n<p class="key">{key}</p>' if len(series) > 1 else "")


def bar_chart(bars, label, chart_id):
    """Bars with their names beneath; bars: (name, value, text) tuples."""
    top = max([value for _, value, _ in bars] + [1e-9])
    plot_width = WIDTH - LEFT - RIGHT
    plot = HEIGHT - TOP - BOTTOM
    slot = plot_width / max(len(bars), 1)
    parts = [f'<svg id="{chart_id}" class="chart" width="{WIDTH}" height="{HEIGHT}" '
             f'viewBox="0 0 {WIDTH} {HEIGHT}" role="img" aria-label="{escaped(label)}">']
    for k, (name, value, text) in enumerate(bars):
        height = plot * value / top
        x = LEFT + k * slot + slot * 0.2
        parts.append(f'<rect class="bar" x="{x:.1f}" y="{TOP + plot - height:.1f}" width="{slot * 0.6:.1f}" '
                     f'height="{height:.1f}" fill="{COLOURS["plain"]}"><title>{escaped(text)}</title></rect>')
        parts.append(f'<text x="{x + slot * 0.3:.1f}" y="{TOP + plot - height - 4:.1f}" '
                     f'text-anchor="middle">{escaped(text)}</text>')
        parts.append(f'<text x="{x + slot * 0.3:.1f}" y="{TOP + plot + 16}" text-anchor="middle">'
                     f'{escaped(name)}</text>')
    parts.append(f'<line class="axis" x1="{LEFT}" x2="{WIDTH - RIGHT}" y1="{TOP + plot}" y2="{TOP + plot}"/>')
    parts.append(f'<text x="{LEFT + plot_width / 2:.1f}" y="{HEIGHT - 8}" text-anchor="middle">'
                 f'{escaped(label)}</text>')
    parts.append("</svg>")
    return "\n".join(parts)


def degree_figures(summary_rows, segment_rows):
    """Segments and residues of each degree over the fitted structures."""
    segments, residues = Counter(), Counter()
    if segment_rows is not None:
        for row in segment_rows:
            degree, length = number(row.get("degree")), number(row.get("residues"))
            if degree in (1, 2, 3):
                segments[int(degree)] += 1
                residues[int(degree)] += length or 0
    else:
        for row in summary_rows:
            for degree in (1, 2, 3):
                segments[degree] += number(row.get(f"degree{degree}")) or 0
    return segments, residues


def charts(summary_rows, segment_rows):
    fitted = [f for f in (fitted_figures(row) for row in summary_rows) if f]
    if not fitted:
        return '<p class="empty">No structure was fitted: there is nothing to chart.</p>'
    blocks = []
    blocks.append(("Bits per residue",
                   "Each fitted structure's bits per residue, under its fitted curves and under "
                   "the null model (every atom anywhere in the bounding box).",
                   histogram([("fitted curves", [f["bits"] for f in fitted], COLOURS["fitted"]),
                              ("null model", [f["null"] for f in fitted], COLOURS["null"])],
                             "bits per residue", "chart-bits")))
    savings = [100 * (1 - f["bits"] / f["null"]) for f in fitted if f["null"] > 0]
    if savings:
        blocks.append(("Shorter than the null model",
                       "How much shorter each structure's message is under its curves than under "
                       "the null model, in per cent; below zero the curves do worse.",
                       histogram([("structures", savings, COLOURS["fitted"])],
                                 "% shorter than the null model", "chart-saving")))
    blocks.append(("Segments per 100 residues",
                   "How finely the structures are cut: segments for every 100 residues.",
                   histogram([("structures", [f["per100"] for f in fitted], COLOURS["plain"])],
                             "segments per 100 residues", "chart-density")))
    segments, residues = degree_figures(summary_rows, segment_rows)
    total = sum(segments.values()) or 1
    bars = [(f"{degree} ({DEGREE_WORDS[degree]})", segments[degree],
             f"{int(segments[degree])} ({100 * segments[degree] / total:.0f} %)") for degree in (1, 2, 3)]
    text = "Segments of each curve degree over all fitted structures."
    if residues:
        spread = ", ".join(f"degree {d}: {100 * residues[d] / sum(residues.values()):.0f} %"
                           for d in (1, 2, 3))
        text += f" Share of the residues: {spread}."
    blocks.append(("Curve degrees", text, bar_chart(bars, "curve degree", "chart-degrees")))
    return "\n".join(f'<figure><figcaption><strong>{escaped(title)}</strong> {escaped(caption)}'
                     f'</figcaption>\n{svg}\n</figure>' for title, caption, svg in blocks)


# ---- Tables

def structure_name(path):
    """The name tracefit gives a structure's outputs from the path as given:
    the text between its last "/" and its first "."; the whole last
    component when that first dot lies in a folder's name or there is none."""
    slash = path.rfind("/")
    dot = path.find(".")
    return path[slash + 1:dot] if dot > slash else path[slash + 1:]


def report_link(row):
    folder = row.get("folder", "")
    if not folder:
        return None
    # A table written by the tool for several structures names each one's
    # outputs; an older table leaves that to the tool's naming rule.
    output = row.get("output", "")
    name = output.rsplit("/", 1)[-1] if output else structure_name(row["path"])
    target = folder.rstrip("/") + "/" + name + ".html"
    return urllib.parse.quote(target.replace(os.sep, "/"))


def figure_text(value, digits):
    found = number(value)
    return "" if found is None else f"{found:.{digits}f}"


def structure_rows(summary_rows, link_reports):
    lines = []
    for row in summary_rows:
        status = row.get("status", "")
        figures = fitted_figures(row)
        name = escaped(row["path"])
        link = report_link(row) if link_reports and status == "ok" else None
        cell = f'<a href="{escaped(link)}">{name}</a>' if link else name
        saving = ""
        if figures and figures["null"] > 0:
            saving = f"{100 * (1 - figures['bits'] / figures['null']):.1f}"
        cells = [cell, escaped(STATUS_WORDS.get(status, status)), escaped(row.get("chains", "")),
                 escaped(row.get("residues", "")), escaped(row.get("segments", "")),
                 figure_text(figures["per100"], 1) if figures else "",
                 figure_text(row.get("bits_per_residue"), 2) if figures else "",
                 figure_text(row.get("null_bits_per_residue"), 2) if figures else "",
                 saving, escaped(row.get("message", ""))]
        lines.append(f'<tr class="status-{escaped(status)}">' +
                     "".join(f"<td>{text}</td>" for text in cells) + "</tr>")
    return "\n".join(lines)


def problem_rows(summary_rows):
    rows = [row for row in summary_rows if row.get("status") != "ok"]
    if not rows:
        return '<p class="empty">Every structure was fitted.</p>'
    lines = ['<table id="problems"><thead><tr><th scope="col">Structure</th><th scope="col">Status</th>'
             '<th scope="col">Reason</th></tr></thead><tbody>']
    for row in rows:
        status = row.get("status", "")
        lines.append(f'<tr class="status-{escaped(status)}"><td>{escaped(row["path"])}</td>'
                     f'<td>{escaped(STATUS_WORDS.get(status, status))}</td>'
                     f'<td>{escaped(row.get("message", ""))}</td></tr>')
    lines.append("</tbody></table>")
    return "\n".join(lines)


def status_counts(summary_rows):
    counts = Counter(row.get("status", "") for row in summary_rows)
    order = STATUS_ORDER + sorted(status for status in counts if status not in STATUS_ORDER)
    items = [f'<div class="count status-{escaped(status)}" data-status="{escaped(status)}">'
             f'<span class="figure">{counts[status]}</span> {escaped(STATUS_WORDS.get(status, status))}</div>'
             for status in order if status in counts or status in STATUS_ORDER]
    return (f'<div class="count total"><span class="figure">{len(summary_rows)}</span> structures</div>'
            + "".join(items))


STYLE = """
* { box-sizing: border-box; }
body { margin: 0; font: 15px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif;
  color: #1b1b1b; background: #fafafa; }
header { padding: 14px 24px 4px; }
h1 { font-size: 1.45em; margin: 0; overflow-wrap: anywhere; }
h2 { font-size: 1.1em; margin: 0 0 8px; }
main { display: grid; gap: 16px; padding: 12px 24px 24px; }
section { background: #fff; border: 1px solid #d0d0d0; border-radius: 6px; padding: 12px 14px; min-width: 0; }
.counts { display: flex; flex-wrap: wrap; gap: 12px 28px; }
.count .figure { font-size: 1.6em; font-weight: 600; font-variant-numeric: tabular-nums; }
.count.status-refused .figure { color: #a05a00; }
.count.status-failed .figure { color: #b00020; }
.count.status-missing .figure { color: #6b6b6b; }
.charts { display: flex; flex-wrap: wrap; gap: 16px; }
figure { margin: 0; max-width: 580px; }
figcaption { color: #5a5a5a; font-size: 0.88em; margin-bottom: 6px; }
figcaption strong { color: #1b1b1b; display: block; font-size: 1.05em; }
svg.chart { display: block; font-size: 11px; max-width: 100%; height: auto; }
svg.chart text { fill: #444; }
svg.chart .axis, svg.chart .tick { stroke: #777; }
svg.chart .grid { stroke: #eee; }
.key { display: flex; gap: 16px; font-size: 0.88em; margin: 4px 0 0; }
.swatch { display: inline-block; width: 0.9em; height: 0.9em; margin-right: 6px; border-radius: 2px;
  vertical-align: -1px; }
.empty, .hint { color: #5a5a5a; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { padding: 3px 8px; border-bottom: 1px solid #eee; text-align: left; vertical-align: top; }
td { overflow-wrap: anywhere; }
thead th { position: sticky; top: 0; background: #fff; border-bottom: 2px solid #d0d0d0; }
#structures td:nth-child(n+4):nth-child(-n+9) { text-align: right; }
#structures td:nth-child(n+2):nth-child(-n+9), #problems td:nth-child(2) { white-space: nowrap; }
tr.status-refused td:nth-child(2) { color: #a05a00; }
tr.status-failed td:nth-child(2) { color: #b00020; }
tr.status-missing td:nth-child(2) { color: #6b6b6b; }
#structure-box { max-height: 75vh; overflow: auto; }
.search { display: flex; gap: 12px; align-items: center; margin-bottom: 8px; }
.search input { font: inherit; padding: 3px 6px; min-width: 18em; }
"""

# Filters the table's rows by the words typed: a row stays when its text
# holds every word, whatever their case.
SCRIPT = """
(function () {
  'use strict';
  const input = document.getElementById('search');
  const rows = Array.from(document.querySelectorAll('#structures tbody tr'));
  const texts = rows.map(function (row) { return row.textContent.toLowerCase(); });
  const shown = document.getElementById('shown');
  function filter() {
    const words = input.value.toLowerCase().split(/\\s+/).filter(Boolean);
    let count = 0;
    rows.forEach(function (row, k) {
      const keep = words.every(function (word) { return texts[k].includes(word); });
      row.hidden = !keep;
      if (keep) count++;
    });
    shown.textContent = count + ' of ' + rows.length + ' structures shown';
  }
  input.addEventListener('input', filter);
  filter();
  document.body.dataset.state = 'drawn';
})();
"""

HEAD = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:">
<meta name="generator" content="tracefit summary_page.py">
"""


def page(summary_rows, segment_rows, title, link_reports):
    columns = ["Structure", "Status", "Chains", "Residues", "Segments", "Segments per 100 residues",
               "Bits per residue", "Null model", "% shorter", "Message"]
    heading = "".join(f'<th scope="col">{escaped(c)}</th>' for c in columns)
    links = (" Each fitted structure's name links to its own report." if link_reports else "")
    return f"""{HEAD}<title>{escaped(title)}</title>
<style>{STYLE}</style>
</head>
<body>
<header><h1 id="heading">{escaped(title)}</h1></header>
<main>
<section aria-labelledby="counts-title">
<h2 id="counts-title">Structures</h2>
<div class="counts" id="counts">{status_counts(summary_rows)}</div>
</section>
<section aria-labelledby="charts-title">
<h2 id="charts-title">How the fitted structures are spread</h2>
<div class="charts">
{charts(summary_rows, segment_rows)}
</div>
</section>
<section aria-labelledby="problems-title">
<h2 id="problems-title">Refused, failed and missing structures</h2>
{problem_rows(summary_rows)}
</section>
<section aria-labelledby="structures-title">
<h2 id="structures-title">Every structure</h2>
<div class="search"><label for="search">Search</label><input id="search" type="search"
 placeholder="name, status, chain or message"><span class="hint" id="shown"></span></div>
<p class="hint">Bits per residue and the null model's count every residue but a piece's first.{links}</p>
<div id="structure-box">
<table id="structures"><thead><tr>{heading}</tr></thead>
<tbody>
{structure_rows(summary_rows, link_reports)}
</tbody></table>
</div>
</section>
</main>
<script>{SCRIPT}</script>
</body>
</html>
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--summary", required=True, help="the table of structures (summary.tsv)")
    parser.add_argument("--segments", help="the table of segments (segments.tsv)")
    parser.add_argument("--output", required=True, help="the page to write")
    parser.add_argument("--reports", action="store_true",
                        help="link each fitted structure to FOLDER/NAME.html beside the page")
    parser.add_argument("--title", default="tracefit: a set of structures")
    args = parser.parse_args()
    try:
        summary_rows = read_table(args.summary, ["path", "status"])
        segment_rows = read_table(args.segments, ["degree", "residues"]) if args.segments else None
        write_text(args.output, page(summary_rows, segment_rows, args.title, args.reports))
    except TableError as error:
        print(f"Error: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"Error: {args.output}: {error.strerror}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
