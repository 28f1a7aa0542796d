#pragma once
// The four texts typed into the source dialog, and whether they make a source.
//
// A source needs a name that is not empty (nor blanks only), a server and a
// database that are not empty and hold no blank (nor tab), and a port that is a decimal number from 1 to 65535 (digits
// only). The texts are checked in the order the dialog shows them, so the
// first problem reported is the one nearest the top.

#include <optional>
#include <string>

namespace ferret {

/// The texts of the source dialog's input lines.
struct SourceFields {
  std::string name;
  std::string server;
  std::string port;
  std::string database;
};

/// The input lines of the source dialog, top to bottom.
enum class SourceField { kName, kServer, kPort, kDatabase };

/// What is wrong with one field: which one, and the message naming it.
struct SourceFieldProblem {
  SourceField field;
  std::string message;
};

/// The first problem of fields, or none when they make a source.
std::optional<SourceFieldProblem> checkSourceFields(const SourceFields& fields);

/// Whether port is a decimal number from 1 to 65535, digits only.
bool isValidPort(const std::string& port);

}  // namespace ferret
