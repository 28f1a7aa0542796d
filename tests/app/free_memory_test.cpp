/*
 * Checks the free-memory figure from its source to its display: the parse of the MemAvailable
 * line, the sum of what the system can still give and what the heap holds free, and the text
 * twelve columns wide. Two special totals stand for states without a number and print as words.
 */
#include "app/free_memory.h"

#include <gtest/gtest.h>

namespace ferret {
namespace {

TEST(FreeMemoryText, RightAlignedInTwelveColumns) {
  EXPECT_EQ(freeMemoryText(512), "         512");
  EXPECT_EQ(freeMemoryText(0), "           0");
  EXPECT_EQ(freeMemoryText(25769803776), " 25769803776");
  EXPECT_EQ(freeMemoryText(999999999999), "999999999999");
  EXPECT_EQ(freeMemoryText(1000000000000), "999999999999");  // wider than the field
  EXPECT_EQ(freeMemoryText(kNoHeapTotal), "     No heap");
  EXPECT_EQ(freeMemoryText(kHeapCorruptTotal), "Heap corrupt");
  for (std::int64_t total : {std::int64_t{1}, std::int64_t{123456789}, kNoHeapTotal, kHeapCorruptTotal})
    EXPECT_EQ(freeMemoryText(total).size(), kFreeMemoryTextLength);
}

TEST(FreeMemory, MemAvailableFromMeminfo) {
  const char* meminfo =
      "MemTotal:       24567808 kB\n"
      "MemFree:         1234567 kB\n"
      "MemAvailable:   20000000 kB\n"
      "Buffers:          100000 kB\n";
  // The kB of meminfo are units of 1024 bytes. The product, 20480000000, needs 64 bits.
  EXPECT_EQ(parseMemAvailable(meminfo), std::int64_t{20000000} * 1024);
  EXPECT_EQ(parseMemAvailable("MemTotal: 5 kB\n"), std::nullopt);
  EXPECT_EQ(parseMemAvailable("MemAvailable: lots\n"), std::nullopt);
  // Twenty digits do not fit in 64 bits; the parser must refuse them, not wrap round.
  EXPECT_EQ(parseMemAvailable("MemAvailable: 99999999999999999999 kB\n"), std::nullopt);
  EXPECT_EQ(parseMemAvailable("MemAvailable:"), std::nullopt);
  EXPECT_EQ(parseMemAvailable(""), std::nullopt);
}

TEST(FreeMemory, TotalIsObtainablePlusFreeInHeap) {
  MemoryFigures figures;
  // Fresh figures have no available value, which gives the special total and not 0.
  EXPECT_EQ(freeMemoryTotal(figures), kNoHeapTotal);
  figures.available = 1000;
  figures.freeInHeap = 24;
  EXPECT_EQ(freeMemoryTotal(figures), 1024);
  figures.addressSpaceHeadroom = 100;  // an address-space limit lowers what can be obtained
  // min(1000, 100) + 24: the limit caps what can still be obtained, not what the heap already
  // holds.
  EXPECT_EQ(freeMemoryTotal(figures), 124);
  figures.addressSpaceHeadroom = 5000;
  EXPECT_EQ(freeMemoryTotal(figures), 1024);
}

TEST(FreeMemory, MeasuresThisProcess) {
  const MemoryFigures figures = measureMemoryFigures();
  ASSERT_TRUE(figures.available.has_value());  // Linux has /proc/meminfo
  EXPECT_GT(*figures.available, 0);
  EXPECT_GE(figures.freeInHeap, 0);
  EXPECT_GT(measureFreeMemoryTotal(), 0);
}

}  // namespace
}  // namespace ferret
