/*
 * Decides which residues of a chain belong to its polymer. Residues are added in chain order, each
 * reduced to its standing, backbone flags and CA position. The decision then starts from residues
 * sure by their standing, or from bonded pairs, and spreads to candidates within reach of one
 * already taken.
 */
#include "libvorn/PolymerChain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "libvorn/Atom.h"
#include "libvorn/Residue.h"

namespace vorn {

void PolymerChain::add(const Residue& residue, Standing standing) {
  Link link{standing, false, false, 0, 0, 0};
  bool n = false, c = false;
  for (const Atom& atom : residue) {
    const std::string name = atom.getIdentifier();
    if (name == "N") n = true;
    if (name == "C") c = true;
    // The first CA gives the position; later ones are ignored.
    if (name == "CA" && !link.hasCAlpha) {
      const std::array<double, 3> position = atom.getAtomicCoordinate<double>();
      link.hasCAlpha = true;
      link.x = position[0];
      link.y = position[1];
      link.z = position[2];
    }
  }
  link.hasBackbone = n && c && link.hasCAlpha;
  _links.push_back(link);
}

std::vector<bool> PolymerChain::taken() const {
  std::vector<bool> taken(_links.size(), false);
  for (size_t k = 0; k < _links.size(); k++) {
    const Link& link = _links[k];
    taken[k] = link.standing == Standing::STANDARD ||
               (link.standing == Standing::AMINO_ACID && link.hasCAlpha);
  }
  // A chain of candidates alone has nothing to start from but two
  // consecutive residues bonded to each other.
  if (std::find(taken.begin(), taken.end(), true) == taken.end()) {
    // Writing k + 1 < size keeps an empty chain from underflowing, as size() - 1 would.
    for (size_t k = 0; k + 1 < _links.size(); k++) {
      if (_links[k].hasBackbone && _links[k + 1].hasBackbone && withinStep(k, k + 1)) {
        taken[k] = taken[k + 1] = true;
      }
    }
  }
  // Repeats until a pass adds nothing, since a new residue can bring an earlier one within reach.
  // With candidates 0 and 1 before a standard 2, the first pass may take only 1, and the second
  // takes 0 through it. Flags are never cleared, so the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t k = 0; k < _links.size(); k++) {
      if (taken[k] || _links[k].standing != Standing::CANDIDATE || !_links[k].hasBackbone) continue;
      for (long step : {-1L, 1L}) {
        const long neighbour = nearestTaken(taken, k, step);
        if (neighbour >= 0 && withinStep(k, static_cast<size_t>(neighbour))) {
          taken[k] = true;
          changed = true;
          break;
        }
      }
    }
  }
  return taken;
}

long PolymerChain::nearestTaken(const std::vector<bool>& taken, size_t index, long step) const {
  // The signed index lets a backward walk from 0 stop at -1.
  for (long k = static_cast<long>(index) + step; k >= 0 && k < static_cast<long>(_links.size());
       k += step) {
    if (taken[k] && _links[k].hasCAlpha) return k;
  }
  return -1;
}

// Both residues need a CA, as the coordinates are otherwise just zeros; the callers check this
// first.
bool PolymerChain::withinStep(size_t first, size_t second) const {
  const Link& a = _links[first];
  const Link& b = _links[second];
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= LONGEST_STEP;
}

}  // namespace vorn
