/*
 * Rethrows the exception in flight to sort it by type. Handlers are tried in order, so the
 * specific ones stand before the general; with no exception in flight, the bare throw would end
 * the program.
 */
#include "core/FailureMessage.h"

#include <exception>

#include "libvorn/Printable.h"
#include "libvorn/exceptions/ParserError.h"

Refusal refusalOfFailure(const std::string& path) {
  try {
    throw;
  } catch (const Refusal& refusal) {
    return refusal;
  } catch (const vorn::ParserError& error) {
    return Refusal(RefusalKind::UNREADABLE,
                   vorn::printable("cannot read \"" + path + "\": " + error.what()));
  } catch (const std::exception& error) {
    return Refusal(RefusalKind::FAULT, vorn::printable("\"" + path + "\": " + error.what()));
  } catch (...) {
    return Refusal(RefusalKind::FAULT, vorn::printable("\"" + path + "\": unexpected failure"));
  }
}
