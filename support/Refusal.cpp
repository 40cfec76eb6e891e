#include "support/Refusal.h"

std::string errorMessage(const std::string& reason) { return "\nError: " + reason + "\n"; }

void fail(const std::string& reason) { throw Refusal(errorMessage(reason)); }

void failVerbatim(const std::string& message) { throw Refusal(message); }
