#pragma once
// What the tests that run ferret-query as a program share: a private working
// directory, files written and read there, source files naming servers on
// 127.0.0.1, and a run of ferret-query in that directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_directory.h"

namespace ferret::testing {

class QueryRunTest : public ::testing::Test {
 protected:
  /// Writes file (bytes as they are) in the working directory.
  void write(const std::string& file, const std::string& content) const {
    writeFile((directory_ / file).string(), content);
  }
  /// The bytes of file in the working directory; empty when it cannot be read.
  std::string read(const std::string& file) const { return readFile((directory_ / file).string()); }
  /// Writes file as the source description of database on 127.0.0.1:port, shown as headline.
  void writeSource(const std::string& file, const std::string& headline, const std::string& port,
                   const std::string& database) const {
    write(file, "Headline: " + headline + "\n(: source\n\t:ip-name \"127.0.0.1\"\n\t:tcp-port " + port +
                    "\n\t:database-name \"" + database + "\"\n)\n");
  }
  /// Runs ferret-query with arguments in the working directory.
  ProgramRun query(const std::vector<std::string>& arguments) const {
    return runProgram(builtProgram("tools/ferret_query/ferret-query"), arguments, directory_);
  }

  TempDirectory temp_;
  std::filesystem::path directory_{temp_.path()};
};

}  // namespace ferret::testing
