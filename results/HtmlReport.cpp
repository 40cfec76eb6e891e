#include "results/HtmlReport.h"

#include <cctype>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "results/JsonResult.h"
#include "results/ReportAssets.h"
#include "results/SegmentPalette.h"
#include "segmentation/TracePiece.h"

using nlohmann::ordered_json;

namespace {

// Coordinates to the thousandth of an angstrom, as a structure file holds
// them: more digits would only make the page larger.
double rounded(double value) { return std::round(value * 1000) / 1000; }

// A script text from a package could in principle hold "</script", which
// would end its element early; written "<\/script" it means the same to
// the script and nothing to the HTML parser.
std::string inertScript(std::string script) {
  for (size_t at = script.find("</"); at != std::string::npos; at = script.find("</", at + 3)) {
    std::string word = script.substr(at + 2, 6);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "script") script.insert(at + 1, "\\");
  }
  return script;
}

// The content security policy allows the page's inline scripts and styles
// and nothing else: no request can leave the page, whatever a script asks.
const char* const PAGE_HEAD = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data: blob:">
<meta name="generator" content="tracefit">
)";

// The page's structure; the script fills every part from the data block.
const char* const PAGE_BODY = R"(<body>
<header><h1 id="heading">tracefit report</h1></header>
<main>
<section id="summary-section" aria-labelledby="summary-title">
<h2 id="summary-title">Summary</h2>
<dl id="summary"></dl>
</section>
<section id="view-section" aria-labelledby="view-title">
<h2 id="view-title">Trace and curves</h2>
<p class="hint">The C-alpha trace is the thin line, each fitted curve the thick tube in its
segment's colour; small spheres are the intermediate control points, joined to their
curve's ends. Drag to turn, scroll to zoom; point at a curve or a table row to pick out
its segment, click to keep it picked.</p>
<div id="view" role="img" aria-label="3D view of the trace and its curves"></div>
</section>
<section id="chart-section" aria-labelledby="chart-title">
<h2 id="chart-title">Bits per residue along the trace</h2>
<div id="chart-box"><svg id="chart" role="img" aria-label="bits per residue of each segment along the trace"></svg></div>
<p id="chart-legend" class="hint"></p>
</section>
<section id="table-section" aria-labelledby="table-title">
<h2 id="table-title">Segments</h2>
<table id="segments">
<thead><tr><th scope="col">Segment</th><th scope="col">First residue</th><th scope="col">Last residue</th><th scope="col">Residues</th><th scope="col">Degree</th><th scope="col">Bits</th><th scope="col">Bits per residue</th></tr></thead>
<tbody></tbody>
</table>
</section>
</main>
)";

}  // namespace

HtmlReport::HtmlReport(const Parameters& parameters, const InputFacts& input,
                       const std::string& name, const std::vector<TraceResidue>& trace,
                       const std::vector<PieceFit>& fits,
                       const std::vector<vorn::SecondaryStructureRange>& secondaryStructure)
    : HtmlReport(JsonResult(parameters, input, trace, fits).document(), name, trace,
                 secondaryStructure) {}

HtmlReport::HtmlReport(ordered_json result, const std::string& name,
                       const std::vector<TraceResidue>& trace,
                       const std::vector<vorn::SecondaryStructureRange>& secondaryStructure)
    : result(std::move(result)), name(name), trace(trace), secondaryStructure(secondaryStructure) {}

ordered_json HtmlReport::pageData() const {
  ordered_json data;
  data["name"] = name;
  data["palette"] = SegmentPalette::colours();
  data["longest_step"] = TracePiece::LONGEST_STEP;
  data["result"] = result;
  data["coordinates"] = coordinates();
  data["breaks"] = breaks();
  data["secondary_structure"] = secondaryStructureRanges();
  return data;
}

void HtmlReport::write(std::ostream& out) const {
  const std::string library = ReportAssets::viewerLibrary();
  out << PAGE_HEAD << "<title>tracefit: " << escapedText(name) << "</title>\n<style>\n"
      << ReportAssets::reportStyle() << "</style>\n</head>\n"
      << PAGE_BODY;
  out << "<script type=\"application/json\" id=\"tracefit-data\">" << scriptSafeJson(pageData())
      << "</script>\n";
  if (!library.empty()) {
    out << "<script>\n"
        << inertScript(ReportAssets::viewerLicence()) << "\n"
        << inertScript(library) << "\n</script>\n";
  }
  out << "<script>\n"
      << inertScript(ReportAssets::reportScript()) << "</script>\n</body>\n</html>\n";
}

std::string HtmlReport::scriptSafeJson(const ordered_json& value) {
  // Text of the input file need not be UTF-8; a byte that is not becomes
  // U+FFFD rather than failing the run.
  const std::string text = value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
  std::string safe;
  safe.reserve(text.size());
  for (size_t k = 0; k < text.size(); k++) {
    const char c = text[k];
    if (c == '<') {
      safe += "\\u003c";
    } else if (c == '>') {
      safe += "\\u003e";
    } else if (c == '&') {
      safe += "\\u0026";
    } else if (text.compare(k, 3, "\xe2\x80\xa8") == 0 || text.compare(k, 3, "\xe2\x80\xa9") == 0) {
      safe += text[k + 2] == '\xa8' ? "\\u2028" : "\\u2029";
      k += 2;
    } else {
      safe += c;
    }
  }
  return safe;
}

std::string HtmlReport::escapedText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

ordered_json HtmlReport::coordinates() const {
  ordered_json points = ordered_json::array();
  for (const TraceResidue& residue : trace) {
    const vorn::Point<double>& p = residue.getPosition();
    points.push_back({rounded(p.x()), rounded(p.y()), rounded(p.z())});
  }
  return points;
}

// Where the trace is broken: the first atom after the end of a chain, or
// after a step longer than a peptide bond spans (a missing stretch) or
// residues left out for their confidence.
ordered_json HtmlReport::breaks() const {
  std::vector<vorn::Point<double>> positions;
  std::vector<std::string> chains;
  std::vector<bool> cuts;
  for (const TraceResidue& residue : trace) {
    positions.push_back(residue.getPosition());
    chains.push_back(residue.getChain());
    cuts.push_back(residue.followsLeftOut());
  }
  ordered_json found = ordered_json::array();
  for (const TracePiece& piece : TracePiece::splitAtGaps(positions, chains, cuts)) {
    const int first = piece.getFirst();
    if (first == 0) continue;
    found.push_back(
        {{"index", first}, {"kind", chains[first] == chains[first - 1] ? "gap" : "chain"}});
  }
  return found;
}

// The file's helices and strands as stretches of the trace; a range whose
// ends are not both in the trace (another chain was chosen, the residues
// have no C-alpha atom) is left out.
ordered_json HtmlReport::secondaryStructureRanges() const {
  // Chain and residue identifier, told apart by a byte no identifier holds.
  auto key = [](const std::string& chain, const std::string& residue) {
    return chain + '\0' + residue;
  };
  std::unordered_map<std::string, int> indexOf;
  for (size_t k = 0; k < trace.size(); k++) {
    const TraceResidue& residue = trace[k];
    indexOf.emplace(key(residue.getChain(), residue.getNumber() + residue.getInsertionCode()),
                    static_cast<int>(k));
  }
  ordered_json ranges = ordered_json::array();
  for (const vorn::SecondaryStructureRange& range : secondaryStructure) {
    auto first = indexOf.find(key(range.firstChain, range.firstResidue));
    auto last = indexOf.find(key(range.lastChain, range.lastResidue));
    if (first == indexOf.end() || last == indexOf.end() || last->second < first->second) continue;
    const bool helix = range.kind == vorn::SecondaryStructureRange::Kind::HELIX;
    ranges.push_back(
        {{"kind", helix ? "helix" : "strand"}, {"first", first->second}, {"last", last->second}});
  }
  return ranges;
}
