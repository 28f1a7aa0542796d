/*
 * Turns the command line into QueryOptions or an error text. Parser moves one cursor, next_, over
 * the arguments: parse reads options and source files up to "--", takeValue advances the same
 * cursor when an option's value is a separate argument, and what remains becomes the words. Rules
 * about missing parts or combined options are checked at the end, once everything is read.
 */
#include "tools/ferret_query/query_options.h"

#include <charconv>
#include <climits>
#include <string>
#include <string_view>

#include "session/search_run.h"
#include "session/session.h"

namespace ferret {
namespace {

// from_chars takes no leading blank or plus sign and reports overflow; the end test refuses
// trailing text. So "40" gives 40, while "40x", "+40" and "0" give nothing.
std::optional<int> positiveNumber(std::string_view text) {
  int value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc() || end != text.data() + text.size() || value <= 0)
    return std::nullopt;
  return value;
}

// Splits "--name=value" into name and value; value stays empty without '='.
bool splitInline(std::string_view argument, std::string_view& name, std::string& value) {
  // Short options have no such form: "-o=x" is left whole and later refused as unknown. "--max="
  // does split, with an empty value.
  const std::size_t equals = argument.find('=');
  if (argument.substr(0, 2) != "--" || equals == std::string_view::npos)
    return false;
  name = argument.substr(0, equals);
  value = std::string(argument.substr(equals + 1));
  return true;
}

class Parser {
 public:
  Parser(std::span<const std::string> arguments, std::string& error) : arguments_(arguments), error_(error) {}
  std::optional<QueryOptions> parse();

 private:
  bool takeValue(std::string_view name, std::string& value);
  bool option(std::string_view argument);
  bool fail(const std::string& text) {
    error_ = text;
    return false;
  }
  std::optional<QueryOptions> refuse(const std::string& text) {
    error_ = text;
    return std::nullopt;
  }

  std::span<const std::string> arguments_;
  std::string& error_;
  std::size_t next_ = 0;
  QueryOptions options_;
};

bool Parser::takeValue(std::string_view name, std::string& value) {
  if (next_ >= arguments_.size())
    return fail(std::string(name) + " needs a value");
  // Takes the next argument whatever it looks like, even one beginning with a dash.
  value = arguments_[next_++];
  return true;
}

bool Parser::option(std::string_view argument) {
  std::string_view name = argument;
  std::string value;
  const bool inlineValue = splitInline(argument, name, value);
  // An attached value rules these out, so "--help=1" falls through to the unknown option error.
  if ((name == "--help" || name == "-h") && !inlineValue) {
    options_.help = true;
    return true;
  }
  if (name == "--version" && !inlineValue) {
    options_.version = true;
    return true;
  }
  // Checked before a value is taken, so that an unknown option at the end is called unknown rather
  // than said to lack a value.
  if (name != "--max" && name != "--get" && name != "-o" && name != "--max-searches" && name != "--max-per-server")
    return fail("unknown option: " + std::string(name));
  if (!inlineValue && !takeValue(name, value))
    return false;
  if (name == "-o") {
    options_.outputPath = value;
    return !value.empty() || fail("-o needs a file name");
  }
  const std::optional<int> number = positiveNumber(value);
  if (!number)
    return fail(std::string(name) + " needs a positive number, not '" + value + "'");
  if ((name == "--max-searches" || name == "--max-per-server") && *number > kMostSearchesAtOnce)
    return fail(std::string(name) + " takes at most " + std::to_string(kMostSearchesAtOnce));
  if (name == "--max-searches")
    options_.maxSearches = *number;
  else if (name == "--max-per-server")
    options_.maxSearchesPerServer = *number;
  else if (name == "--max")
    options_.maxDocuments = *number;
  else
    options_.getIndex = *number;
  return true;
}

std::optional<QueryOptions> Parser::parse() {
  bool sawSeparator = false;
  // Ends at the first --help or --version, but a bad option before it is still refused.
  while (next_ < arguments_.size() && !options_.help && !options_.version) {
    const std::string& argument = arguments_[next_++];
    if (argument == "--") {
      sawSeparator = true;
      break;
    }
    // A lone "-" and an empty argument count as source files.
    if (argument.size() > 1 && argument[0] == '-') {
      if (!option(argument))
        return std::nullopt;
    } else {
      options_.sourceFiles.push_back(argument);
    }
  }
  if (options_.help || options_.version)
    return options_;
  for (; next_ < arguments_.size(); ++next_)
    options_.words += (options_.words.empty() ? "" : " ") + arguments_[next_];
  // Without "--" the first loop has used up the arguments and words is empty, so this test must
  // come before the one for words to name the real cause.
  if (!sawSeparator)
    return refuse("missing -- before the words");
  if (options_.sourceFiles.empty())
    return refuse("no source file given");
  if (options_.words.empty())
    return refuse("no words to search for");
  if (options_.words.size() >= kQueryTextCapacity)
    return refuse("the words are longer than " + std::to_string(kQueryTextCapacity - 1) + " characters");
  if (options_.outputPath && !options_.getIndex)
    return refuse("-o needs --get");
  return options_;
}

}  // namespace

std::optional<QueryOptions> parseQueryOptions(std::span<const std::string> arguments, std::string& error) {
  return Parser(arguments, error).parse();
}

}  // namespace ferret
