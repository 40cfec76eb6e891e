/*
 * Turns stretches of trace residues into PyMOL selection text. The constructor indexes each chain
 * once, by position in model order and by sorted residue number. From then on ofStretch cuts a
 * trace where its chain changes, residuesBetween widens each piece to the model residues between
 * its ends, and rangeIsExact decides between the short range and the list. The static checks of
 * names, chains and residues use no index and take no part in building a selection, so a caller
 * runs them separately.
 */
#include "results/PymolSelection.h"

#include <algorithm>
#include <cctype>

namespace {

// The cast matters because the character functions are undefined for negative values, which a
// plain char above 127 can have.
bool isLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The residue number without its insertion code; false when the identifier
// does not start with one.
bool residueNumber(const std::string& residue, long& number) {
  // The search starts behind a leading minus sign, so "-5A" gives digits = 2 and the number -5. A
  // lone "-" or "-A" ends with digits = 1 and is refused below.
  size_t digits = residue.find_first_not_of("0123456789", residue[0] == '-' ? 1 : 0);
  if (digits == std::string::npos) digits = residue.size();
  if (digits == 0 || (digits == 1 && residue[0] == '-')) return false;
  number = std::stol(residue.substr(0, digits));
  return true;
}

}  // namespace

PymolSelection::PymolSelection(const ChainResidues& chainResidues) {
  for (const auto& entry : chainResidues) {
    ChainIndex& index = chains[entry.first];
    index.residues = entry.second;
    long number = 0;
    for (size_t k = 0; k < index.residues.size(); k++) {
      index.positions.emplace(index.residues[k], k);
      // Residues without a number are left out here, so numbers can be shorter than residues; 52,
      // 52A and 52B add 52 three times.
      if (residueNumber(index.residues[k], number)) index.numbers.push_back(number);
    }
    std::sort(index.numbers.begin(), index.numbers.end());
  }
}

std::string PymolSelection::ofStretch(const std::vector<Identifier>& trace) const {
  struct ChainPart {
    std::string chain, first, last;
  };
  // The trace visits each chain in one run, since a model holds every chain
  // identifier once.
  std::vector<ChainPart> parts;
  for (const auto& id : trace) {
    if (parts.empty() || parts.back().chain != id.getChainID()) {
      parts.push_back({id.getChainID(), id.getResidueID(), id.getResidueID()});
    } else {
      parts.back().last = id.getResidueID();
    }
  }
  // A single chain needs no parentheses. An empty trace has no parts and falls through to an empty
  // text.
  if (parts.size() == 1) return ofChainPart(parts[0].chain, parts[0].first, parts[0].last);
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += " or ";
    text += "(" + ofChainPart(part.chain, part.first, part.last) + ")";
  }
  return text;
}

std::string PymolSelection::ofChainPart(const std::string& chain, const std::string& first,
                                        const std::string& last) const {
  std::string text = chainTerm(chain) + " and resi ";
  std::vector<std::string> residues = residuesBetween(chain, first, last);
  if (rangeIsExact(chain, residues)) return text + residueTerm(first) + "-" + residueTerm(last);
  for (size_t k = 0; k < residues.size(); k++) {
    if (k > 0) text += "+";
    text += residueTerm(residues[k]);
  }
  return text;
}

// Every residue of the chain from first to last in model order, those
// without a C-alpha atom included: they lie inside the stretch.
std::vector<std::string> PymolSelection::residuesBetween(const std::string& chain,
                                                         const std::string& first,
                                                         const std::string& last) const {
  auto found = chains.find(chain);
  if (found != chains.end()) {
    const ChainIndex& index = found->second;
    auto from = index.positions.find(first);
    auto to = index.positions.find(last);
    if (from != index.positions.end() && to != index.positions.end() &&
        to->second >= from->second) {
      // The end is one past the last residue, since the stretch includes both of its ends.
      return std::vector<std::string>(index.residues.begin() + from->second,
                                      index.residues.begin() + to->second + 1);
    }
  }
  // Reached when the chain or an end is not indexed, or the ends stand in reverse model order:
  // only the ends themselves are then known to belong.
  if (first == last) return {first};
  return {first, last};
}

bool PymolSelection::rangeIsExact(const std::string& chain,
                                  const std::vector<std::string>& residues) const {
  long low = 0, high = 0, number = 0;
  if (!residueNumber(residues.front(), low) || !residueNumber(residues.back(), high)) return false;
  if (low > high) return false;
  for (const auto& residue : residues) {
    // Model order need not follow the numbers, so a residue between the ends may lie outside low
    // .. high, where a range would miss it.
    if (!residueNumber(residue, number) || number < low || number > high) return false;
  }
  auto found = chains.find(chain);
  if (found == chains.end()) return true;
  const std::vector<long>& numbers = found->second.numbers;
  const auto inRange = std::upper_bound(numbers.begin(), numbers.end(), high) -
                       std::lower_bound(numbers.begin(), numbers.end(), low);
  // All residues of the stretch are in the range by now, so equal counts mean that it takes no
  // others. In a chain 52, 52A, 52B, 53 the stretch 52A to 53 has three residues but the range
  // 52-53 takes four, so it is listed.
  return static_cast<size_t>(inRange) == residues.size();
}

bool PymolSelection::isSafeName(const std::string& name) {
  for (char c : name) {
    if (!isLetterOrDigit(c) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

bool PymolSelection::isSafeChain(const std::string& chain, bool mmcif) {
  if (!mmcif) return chain.empty() || (chain.size() == 1 && isLetterOrDigit(chain[0]));
  return std::all_of(chain.begin(), chain.end(), isLetterOrDigit);
}

// Numbers of more than nine digits do not fit PyMOL's integer residue field.
bool PymolSelection::isSafeResidue(const std::string& residue, bool mmcif) {
  std::string number = residue;
  if (!number.empty() && std::isupper(static_cast<unsigned char>(number.back()))) {
    number.pop_back();
  }
  size_t digitsFrom = !number.empty() && number[0] == '-' ? 1 : 0;
  // In a PDB file the minus sign uses one of the four columns: "-999" passes and "-1000" does not.
  // For mmCIF the sign comes on top of the nine digits.
  const size_t longest = mmcif ? digitsFrom + 9 : 4;
  if (number.size() <= digitsFrom || number.size() > longest) return false;
  return std::all_of(number.begin() + digitsFrom, number.end(), isDigit);
}

std::string PymolSelection::chainTerm(const std::string& chain) {
  return "chain " + (chain.empty() ? std::string("''") : chain);
}

std::string PymolSelection::residueTerm(const std::string& residue) {
  if (!residue.empty() && residue[0] == '-') return "\\" + residue;
  return residue;
}
