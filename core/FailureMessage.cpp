#include "core/FailureMessage.h"

#include <exception>

#include "libvorn/Printable.h"
#include "libvorn/exceptions/ParserError.h"
#include "support/Refusal.h"

namespace {

std::string errorLine(const std::string& text) { return errorMessage(vorn::printable(text)); }

}  // namespace

std::string failureMessage(const std::string& path) {
  try {
    throw;
  } catch (const Refusal& refusal) {
    return refusal.text();
  } catch (const vorn::ParserError& error) {
    return errorLine("cannot read \"" + path + "\": " + error.what());
  } catch (const std::exception& error) {
    return errorLine("\"" + path + "\": " + error.what());
  } catch (...) {
    return errorLine("\"" + path + "\": unexpected failure");
  }
}
