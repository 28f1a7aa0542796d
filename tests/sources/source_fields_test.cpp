/*
 * Checks the validation of a source's four text fields. checkSourceFields returns an empty
 * optional for acceptable fields and otherwise a problem that holds the field at fault and its
 * message; the table fixes both, including which field is named when several are wrong.
 * isValidPort is then tried alone with texts at and beyond its limits.
 */
#include "sources/source_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace ferret {
namespace {

// The order is name, server, port, database, whereas writeSourceFile takes the database second and
// the server last.
const SourceFields kGood{"Weather", "10.0.0.1", "210", "weather-db"};

TEST(SourceFieldsTest, CompleteFieldsMakeASource) {
  EXPECT_FALSE(checkSourceFields(kGood).has_value());
  SourceFields widest = kGood;
  widest.port = "65535";
  EXPECT_FALSE(checkSourceFields(widest).has_value());
  widest.port = "1";
  EXPECT_FALSE(checkSourceFields(widest).has_value());
}

TEST(SourceFieldsTest, EachProblemNamesItsField) {
  struct Case {
    const char* what;
    SourceFields fields;
    SourceField field;
    const char* message;
  };
  // In "server and port" the server, port and database are all wrong, yet only the server is
  // reported, as it is checked before them.
  const Case cases[] = {
      {"empty name", {"", "10.0.0.1", "210", "weather-db"}, SourceField::kName, "Source Name must not be empty"},
      {"blank name", {"   ", "10.0.0.1", "210", "weather-db"}, SourceField::kName, "Source Name must not be empty"},
      {"empty server", {"Weather", "", "210", "weather-db"}, SourceField::kServer, "Server must not be empty"},
      {"empty database", {"Weather", "10.0.0.1", "210", ""}, SourceField::kDatabase, "Database must not be empty"},
      {"blank database", {"Weather", "10.0.0.1", "210", "\t"}, SourceField::kDatabase, "Database must not be empty"},
      {"empty port", {"Weather", "10.0.0.1", "", "weather-db"}, SourceField::kPort,
       "Port must be a number from 1 to 65535"},
      // Everything empty: the topmost field is named first.
      {"all empty", {"", "", "", ""}, SourceField::kName, "Source Name must not be empty"},
      {"server and port", {"Weather", "", "x", ""}, SourceField::kServer, "Server must not be empty"},
      {"blank inside the server", {"Weather", "wais host", "210", "db"}, SourceField::kServer,
       "Server must not contain blanks"},
      {"blank after the server", {"Weather", "host ", "210", "db"}, SourceField::kServer,
       "Server must not contain blanks"},
      {"blank inside the database", {"Weather", "host", "210", "weather db"}, SourceField::kDatabase,
       "Database must not contain blanks"},
      {"tab in the database", {"Weather", "host", "210", "db\t"}, SourceField::kDatabase,
       "Database must not contain blanks"},
  };
  for (const Case& c : cases) {
    const auto problem = checkSourceFields(c.fields);
    // Stops the test here, since reading through an empty optional below would be undefined.
    ASSERT_TRUE(problem.has_value()) << c.what;
    EXPECT_EQ(problem->field, c.field) << c.what;
    EXPECT_EQ(problem->message, c.message) << c.what;
  }
}

TEST(SourceFieldsTest, PortIsADecimalNumberFrom1To65535) {
  // Leading zeros are allowed: "00210" is valid despite its five digits.
  for (const char* port : {"1", "210", "8000", "65535", "00210"})
    EXPECT_TRUE(isValidPort(port)) << port;
  // The last text is 2^64 + 211, so arithmetic that wrapped at 64 bits would take it for port 211.
  // Likewise 99999 would wrap to 34463 in 16 bits. Signs, blanks and hexadecimal are refused as
  // well.
  for (const char* port : {"", "0", "65536", "99999", "123456", "-1", "+210", " 210", "210 ", "21o", "0x10", "2.1",
                           "18446744073709551827"})
    EXPECT_FALSE(isValidPort(port)) << port;
}

}  // namespace
}  // namespace ferret
