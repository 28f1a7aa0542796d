#pragma once
// The console report of a benchmark program, keeping each benchmark's real
// time per iteration by the name it was registered under, so that the
// program can print its comparisons once every run is done.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ferret {

/// ConsoleReporter that remembers the times; subclasses print from them in Finalize.
class RunTimesReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions the median stands for the benchmark; otherwise its one run.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!run.error_occurred && (median || run.run_type == Run::RT_Iteration))
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }

 protected:
  /// The time of the benchmark registered as name, in its own unit; nullopt
  /// when it did not run or failed.
  std::optional<double> timeOf(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? std::nullopt : std::optional<double>(found->second);
  }
  /// Every time kept, by name.
  const std::map<std::string, double>& times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

}  // namespace ferret
